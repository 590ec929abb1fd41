/*
 * Builds the About box and the header's help button, which share nothing but the window's name.
 * The box is filled once, in its constructor, from the two strings given and the table of keys, so
 * what changes later does not reach a box already made. The button holds no action of its own: its
 * menu calls one of the two functions it was given.
 */
#include "frame/about.h"

#include "pages/pagetable.h"

#include "core/commandline.h"
#include "core/isolate.h"
#include "pages/pagetable.h"
#include "platform/accessible.h"
#include "widgets/builders.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The box's texts can be selected and copied, for a report; they are never read as HTML.
QLabel *AddLine(QWidget *box, QLayout *layout, const QString &name, const QString &text,
                bool bold = false)
{
    auto *label = new QLabel(text, box);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Wrapping makes a label's height depend on its width, which the constructor allows for when
    // it sizes the box.
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    layout->addWidget(label);
    return label;
}

} // namespace

TAboutBox::TAboutBox(const QString &versionLine, const QString &toolPath, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FAboutBox"));
    // The window's name is looked up in the main form's context, since tr() here would search that
    // of TAboutBox and miss its translation.
    setWindowTitle(tr("About %1").arg(QCoreApplication::translate("TMainForm", kWindowName)));
    auto *column = new QVBoxLayout(this);

    AddLine(this, column, QStringLiteral("FAboutNameLabel"),
            tr("%1 %2").arg(QCoreApplication::translate("TMainForm", kWindowName),
                            QString::fromLatin1(kWindowVersion)),
            true);
    AddLine(this, column, QStringLiteral("FAboutPurposeLabel"),
            tr("A window over vesk, the command-line tool of Veskara."));
    AddLine(this, column, QStringLiteral("FAboutPathLabel"),
            toolPath.isEmpty() ? tr("The vesk it runs: none was found")
                               : tr("The vesk it runs: %1").arg(Isolated(toolPath)));
    QLabel *version = AddLine(
        this, column, QStringLiteral("FAboutToolLabel"),
        !versionLine.isEmpty() ? versionLine : tr("\"vesk version\" gave no version line."));
    // With no path the line about a missing version would blame a tool that was never found. An
    // explicitly hidden label stays hidden when the box is shown, and takes no room in the column.
    if (toolPath.isEmpty())
        version->hide();
    AddLine(this, column, QStringLiteral("FAboutLicenceLabel"),
            tr("Copyright 2026 The Veskara developers. Free software under the MIT licence."));

    column->addSpacing(6);
    AddLine(this, column, QStringLiteral("FAboutKeysLabel"), tr("Keys in the window:"), true);
    auto *keys = new QWidget(this);
    keys->setObjectName(QStringLiteral("FAboutKeys"));
    keys->setAccessibleName(tr("Keys in the window"));
    auto *grid = new QGridLayout(keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const TWindowKey &key : WindowKeys(PageNames())) {
        auto *what = new QLabel(key.What, keys);
        auto *which = new QLabel(key.Keys, keys);
        // A screen reader reads the box's lines one by one and passes over those of a word or
        // two, as the keys alone are: each half of a row reads as the whole row.
        const QString spoken = tr("%1: %2").arg(which->text(), what->text());
        for (QLabel *label : {which, what}) {
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAccessibleName(spoken);
        }
        what->setWordWrap(true);
        // Keeps the keys level with the first line of a description that wraps onto several.
        grid->addWidget(which, row, 0, Qt::AlignTop);
        grid->addWidget(what, row, 1);
        ++row;
    }
    column->addWidget(keys);
    // Spare height gathers here, above the buttons, so that the lines stay together when the box
    // is made taller.
    column->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("FAboutButtons"));
    // Close has the reject role, so a click on it arrives as rejected, and ends the box just as
    // Escape does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // As high as its wrapped lines need at its width, not as the toolkit's first guess.
    setMinimumWidth(520);
    // Comes last, since the height is reckoned from all that the column holds by then. The box
    // opens 560 wide and can be narrowed to 520, where lines may wrap once more.
    resize(560,
           column->hasHeightForWidth() ? column->totalHeightForWidth(560) : sizeHint().height());
}

QToolButton *NewHelpButton(QWidget *parent, const std::function<void()> &about,
                           const std::function<void()> &commandLog)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("FHelpButton"));
    button->setText(QStringLiteral("?"));
    button->setAccessibleName(QCoreApplication::translate("THelpButton", "Help"));
    button->setToolTip(QCoreApplication::translate(
        "THelpButton", "Help: about this window (F1), the command log (Ctrl+L)"));
    button->setPopupMode(QToolButton::InstantPopup);

    // The button owns the menu as its parent; setMenu below does not take it over.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("FHelpMenu"));
    menu->setAccessibleName(button->accessibleName());
    ReadMenuOnOpening(menu);
    // The keys are the window's own shortcuts; here they are only named, beside the caption.
    QAction *aboutAction =
        menu->addAction(QCoreApplication::translate("THelpButton", "About %1")
                            .arg(QCoreApplication::translate("TMainForm", kWindowName)) +
                        QStringLiteral("\tF1"));
    aboutAction->setObjectName(QStringLiteral("FAboutAction"));
    QAction *logAction =
        menu->addAction(QCoreApplication::translate("THelpButton", "Command log") + u'\t' +
                        QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText));
    logAction->setObjectName(QStringLiteral("FCommandLogAction"));
    // The button is the context of both connections, so they end with it. Whatever the two
    // functions capture must live as long as the button does.
    QObject::connect(aboutAction, &QAction::triggered, button, about);
    QObject::connect(logAction, &QAction::triggered, button, commandLog);
    button->setMenu(menu);
    return button;
}
