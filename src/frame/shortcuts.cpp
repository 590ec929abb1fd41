// The window-wide keys. The captions carry no mnemonics, so these stand in for them; each acts
// as the control it stands for would, and only while that control can be used.
#include "frame/mainform.h"

#include "pages/page.h"
#include "widgets/focusreturn.h"
#include "widgets/keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

template <typename Action>
void AddShortcut(QWidget *window, const QKeySequence &keys, Action action)
{
    auto *shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

// Enter and the keypad's Enter press the focused button as Space does, in the window and in the
// command log, as a desktop's own programs do; a dialog's buttons do so of themselves, and a
// field keeps its own meaning of Enter, as it has the focus.
class TEnterPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!IsPlainEnter(key))
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button == nullptr || !button->hasFocus() || !button->isEnabled() ||
            qobject_cast<QDialog *>(button->window()) != nullptr)
            return false;
        button->animateClick();
        return true;
    }
};

} // namespace

void TMainForm::BuildKeyboardRules()
{
    qApp->installEventFilter(new TEnterPresses(this));
    const auto onPage = [](const QWidget *widget) -> const TPage * {
        for (; widget != nullptr; widget = widget->parentWidget()) {
            if (const auto *page = qobject_cast<const TPage *>(widget))
                return page;
        }
        return nullptr;
    };
    new TFocusReturn(
        this, {[this] { return FirstControl(); },
               [this, onPage](const QWidget *widget) { return onPage(widget) == ShownPage(); },
               [onPage](const QWidget *widget) {
                   const TPage *page = onPage(widget);
                   return page != nullptr && !page->isVisible();
               }});
}

QWidget *TMainForm::FirstControl() const
{
    TPage *page = ShownPage();
    for (QWidget *widget = page->nextInFocusChain(); widget != page;
         widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) != 0)
            return widget;
    }
    return FPages;
}

void TMainForm::BuildShortcuts()
{
    // click() does nothing on a disabled button, so Reload keeps its busy rule.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)})
        AddShortcut(this, keys, [this] { FReloadButton->click(); });
    FReloadButton->setToolTip(tr("Reload (F5 or Ctrl+R)"));

    // As the frame's close control, not the Close button: that one is off during a live run,
    // and closing then stops the tool.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)})
        AddShortcut(this, keys, [this] { close(); });
    FCloseButton->setToolTip(tr("Close (Ctrl+W or Ctrl+Q)"));

    // The page shown when it has a filter, else the first that has one.
    AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        QList<TPage *> pages = FPageList;
        pages.prepend(ShownPage());
        for (TPage *page : pages) {
            if (page->HasFind()) {
                FPages->setCurrentWidget(page);
                page->FocusFind();
                return;
            }
        }
    });

    AddShortcut(this, QKeySequence(Qt::Key_F1), [this] { ShowAbout(); });
    AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { ShowCommandLog(); });

    for (int page = 0; page < FPages->count() && page < 9; ++page) {
        AddShortcut(this, QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + page)), [this, page] {
            if (FPages->isTabEnabled(page))
                FPages->setCurrentIndex(page);
        });
        FPages->setTabToolTip(page,
                              FPages->tabText(page) + QStringLiteral(" (Alt+%1)").arg(page + 1));
    }
}
