// The window-wide keys. The captions carry no mnemonics, so these stand in for them; each acts
// as the control it stands for would, and only while that control can be used.
#include "frame/mainform.h"

#include "pages/page.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace {

template <typename Action>
void AddShortcut(QWidget *window, const QKeySequence &keys, Action action)
{
    auto *shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

} // namespace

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

    static constexpr Qt::Key kDigits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    for (int page = 0; page < FPages->count() && page < 4; ++page) {
        AddShortcut(this, QKeySequence(Qt::ALT | kDigits[page]), [this, page] {
            if (FPages->isTabEnabled(page))
                FPages->setCurrentIndex(page);
        });
        FPages->setTabToolTip(page,
                              FPages->tabText(page) + QStringLiteral(" (Alt+%1)").arg(page + 1));
    }
}
