/*
 * Turns keys and the wheel over a value field into number steps or a call that opens the choices.
 * ValueBehaviours picks the objects for a setting's kind; each handler returns true only when it
 * acted.
 */
#include "widgets/valuebehaviour.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

bool TNumberSteps::KeyPress(QLineEdit &field, const QKeyEvent &key)
{
    // Alt+Down must fall through here, since an AutoInt field with a range also has a TChoicesKey
    // that answers it.
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
        return Step(field, 1);
    case Qt::Key_Down:
        return Step(field, -1);
    case Qt::Key_PageUp:
        return Step(field, PageStep(FKind));
    case Qt::Key_PageDown:
        return Step(field, -PageStep(FKind));
    default:
        return false;
    }
}

bool TNumberSteps::Wheel(QLineEdit &field, const QWheelEvent &wheel)
{
    const int turn = wheel.angleDelta().y();
    // Only the sign counts: a delta of 120 or of 15 is one step up, and 0, a sideways turn, is
    // left unused.
    return turn != 0 && Step(field, turn > 0 ? 1 : -1);
}

bool TNumberSteps::Step(QLineEdit &field, qint64 steps) const
{
    const QString value = SteppedValue(FKind, field.text(), steps);
    // An empty result leaves the text untouched and the event unused.
    if (value.isEmpty())
        return false;
    // As if typed over the field: the field's own undo takes it back.
    field.selectAll();
    field.insert(value);
    return true;
}

bool TChoicesKey::KeyPress(QLineEdit &, const QKeyEvent &key)
{
    if (key.key() != Qt::Key_Down || !(key.modifiers() & Qt::AltModifier))
        return false;
    FOpen();
    return true;
}

std::vector<std::unique_ptr<TValueBehaviour>> ValueBehaviours(const TSettingKind &kind,
                                                              std::function<void()> openChoices)
{
    using TSort = TSettingKind::TSort;
    std::vector<std::unique_ptr<TValueBehaviour>> behaviours;
    // An AutoInt with a range gets both behaviours, without one only the choices; an Int without a
    // range gets none.
    if ((kind.Sort == TSort::Int || kind.Sort == TSort::AutoInt) && kind.HasRange())
        behaviours.push_back(std::make_unique<TNumberSteps>(kind));
    if (kind.Sort == TSort::Choice || kind.Sort == TSort::AutoInt)
        behaviours.push_back(std::make_unique<TChoicesKey>(std::move(openChoices)));
    return behaviours;
}
