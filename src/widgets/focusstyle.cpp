#include "widgets/focusstyle.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

TFocusStyle::TFocusStyle(QStyle *base) : QProxyStyle(base) {}

void TFocusStyle::SetRingColours(const QColor &ring, const QColor &onSelection)
{
    FRing = ring;
    FOnSelection = onSelection;
}

void TFocusStyle::DrawRing(QPainter *painter, const QRect &rect, const QColor &colour) const
{
    if (!colour.isValid() || rect.width() <= 2 * Width || rect.height() <= 2 * Width)
        return;
    painter->save();
    // Filled, not stroked: a pen's line would be shaded at its ends under a scaled screen.
    const QRegion ring =
        QRegion(rect).subtracted(QRegion(rect.adjusted(Width, Width, -Width, -Width)));
    painter->setClipRegion(ring, Qt::IntersectClip);
    painter->fillRect(rect, colour);
    painter->restore();
}

void TFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Buttons and tabs are ringed whole where they are drawn; the style's mark round their
    // caption would stand inside the ring.
    if (qobject_cast<const QPushButton *>(widget) != nullptr ||
        qobject_cast<const QToolButton *>(widget) != nullptr ||
        qobject_cast<const QTabBar *>(widget) != nullptr)
        return;
    // A list's current row, the whole row wide, says what it stands on when it is selected.
    const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option);
    const bool selected = (option->state & State_Selected) != 0 ||
                          (focus != nullptr && focus->backgroundColor.isValid() &&
                           focus->backgroundColor == option->palette.color(QPalette::Highlight));
    DrawRing(painter, option->rect, selected ? FOnSelection : FRing);
}

void TFocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if ((option->state & State_HasFocus) == 0)
        return;
    if (element == CE_PushButton)
        DrawRing(painter, option->rect.adjusted(1, 1, -1, -1), FRing);
    else if (element == CE_TabBarTab)
        DrawRing(painter, option->rect.adjusted(2, 2, -2, 0), FRing);
}

void TFocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton && (option->state & State_HasFocus) != 0)
        DrawRing(painter, option->rect.adjusted(1, 1, -1, -1), FRing);
}
