/*
 * Lists the runs that the log holds, shows the chosen one whole, and copies or saves them. The
 * list's selection is the one record of what is chosen: a change of it refreshes the pane and the
 * two copy actions, and each copy asks it again for the row. Saving goes from the button through a
 * dialog that does not block to SaveTo, which writes the log and reports in the label. The mark of
 * the last save is kept so that a later change of colours paints the label rightly.
 */
#include "frame/commandlog.h"

#include "core/commandline.h"
#include "core/rawoutput.h"
#include "core/runlog.h"
#include "core/savefile.h"
#include "platform/accessible.h"
#include "widgets/builders.h"
#include "widgets/outputpane.h"
#include "widgets/theme.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

// A window of its own although it has a parent, which still deletes it. Closing only hides it, so
// the run chosen and the last save's message are there when it is shown again.
TCommandLogWindow::TCommandLogWindow(TRunLog *log, QWidget *parent)
    : QWidget(parent, Qt::Window), FLog(log)
{
    setObjectName(QStringLiteral("FCommandLogWindow"));
    setWindowTitle(
        tr("Command log: %1").arg(QCoreApplication::translate("TMainForm", kWindowName)));
    auto *column = new QVBoxLayout(this);

    auto *help = new QLabel(
        tr("Every run of vesk since the window opened, newest last; the last %1 are kept. "
           "Copy a run with Ctrl+C or its context menu.")
            .arg(TRunLog::kCapacity),
        this);
    help->setObjectName(QStringLiteral("FCommandLogHelpLabel"));
    help->setWordWrap(true);
    column->addWidget(help);

    auto *split = new QSplitter(Qt::Vertical, this);
    FCommandLogList =
        NewFieldList(split, QStringLiteral("FCommandLogList"), tr("Runs of vesk"), FLog);
    FCommandLogList->setAccessibleDescription(
        tr("Every run of vesk since the window opened, newest last; the one chosen is shown "
           "below"));
    // In this loop column is a column of the list and hides the layout of that name. Only the
    // first entry spells out std::pair: the list's type is deduced from it, and the bare braces
    // after it are converted to that.
    for (const auto &[column, width] : {std::pair{TRunLog::TimeColumn, 80},
                                        {TRunLog::KindColumn, 80},
                                        {TRunLog::TookColumn, 80},
                                        {TRunLog::StatusColumn, 80}})
        FCommandLogList->setColumnWidth(column, width);

    FCommandLogOutput =
        NewOutputPane(split, QStringLiteral("FCommandLogOutput"), tr("The run chosen"));
    // One part to two, in the stretch as in the starting sizes, so the output gets the larger
    // share of added height.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({150, 300}); // the list's own wish is its least, a few rows
    column->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    FCommandLogSaveButton = new QPushButton(tr("Save log..."), this);
    FCommandLogSaveButton->setObjectName(QStringLiteral("FCommandLogSaveButton"));
    FCommandLogSaveButton->setAccessibleName(FCommandLogSaveButton->text());
    FCommandLogSaveButton->setAccessibleDescription(
        tr("Save every run with its command line and output to a text file"));
    FCommandLogSaveButton->setAutoDefault(false);
    connect(FCommandLogSaveButton, &QPushButton::clicked, this,
            &TCommandLogWindow::SaveButtonClick);
    FCommandLogSaveLabel =
        NewLabel(this, QStringLiteral("FCommandLogSaveLabel"), tr("Where the log was saved"));
    // A long path must not widen the window; it is cut at the row's edge instead.
    FCommandLogSaveLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("FCommandLogCloseButton"));
    close->setAccessibleName(close->text());
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(FCommandLogSaveButton);
    buttons->addWidget(FCommandLogSaveLabel, 1);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    FCopyAction = new QAction(tr("Copy"), FCommandLogList);
    FCopyAction->setObjectName(QStringLiteral("FCopyAction"));
    FCopyAction->setShortcut(QKeySequence::Copy);
    // The copy key works only while the list itself has the focus, so in the output pane it still
    // copies the text selected there.
    FCopyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(FCopyAction, &QAction::triggered, this, &TCommandLogWindow::CopyRun);
    FCopyCommandAction = new QAction(tr("Copy command line"), FCommandLogList);
    FCopyCommandAction->setObjectName(QStringLiteral("FCopyCommandAction"));
    connect(FCopyCommandAction, &QAction::triggered, this, &TCommandLogWindow::CopyCommandLine);
    // Being added to the list both makes the shortcut work and puts the actions in its context
    // menu, which is made of the widget's own actions.
    FCommandLogList->addActions({FCopyAction, FCopyCommandAction});
    FCommandLogList->setContextMenuPolicy(Qt::ActionsContextMenu);

    // A view gets a new selection model whenever its model is set, so this must follow the making
    // of the list, and would be lost if the list were given another model.
    connect(FCommandLogList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TCommandLogWindow::ShowChosen);
    // A run that ends while the list shows its end comes into view; one that ends while an
    // earlier run is read leaves the list where it is.
    QScrollBar *scroll = FCommandLogList->verticalScrollBar();
    // Asked before the row goes in, because the row can raise the maximum: a bar at 12 of 12 would
    // stand at 12 of 13 afterwards and seem to have left the end. A list too short to scroll has 0
    // of 0 and counts as at its end.
    connect(FLog, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, scroll] { FFollowing = scroll->value() == scroll->maximum(); });
    connect(FLog, &QAbstractItemModel::rowsInserted, this, [this] {
        if (FFollowing)
            FCommandLogList->scrollToBottom();
    });
    // No selection has changed yet, so this first call sets the actions and the pane to match what
    // is chosen, if anything.
    ShowChosen();
    resize(860, 520);
}

void TCommandLogWindow::ChooseNewest()
{
    if (FLog->Size() == 0)
        return;
    // Rows count from 0 and the newest is last: with 5 runs it is row 4.
    const QModelIndex newest = FLog->index(int(FLog->Size()) - 1, 0);
    // The whole row must be selected, as ChosenRow finds only rows selected in all their columns.
    // The change of selection then fills the pane through ShowChosen.
    FCommandLogList->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    FCommandLogList->scrollToBottom();
}

// The row chosen, or -1 for none. Callers ask anew each time and must test for -1 before they
// index the log.
int TCommandLogWindow::ChosenRow() const
{
    const QModelIndexList rows = FCommandLogList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TCommandLogWindow::ShowChosen()
{
    const int row = ChosenRow();
    FCopyAction->setEnabled(row >= 0);
    FCopyCommandAction->setEnabled(row >= 0);
    FCommandLogOutput->setPlainText(row >= 0 ? RunRecordText(FLog->At(row)) : QString());
}

// Copies the same text that the pane shows for the run.
void TCommandLogWindow::CopyRun()
{
    const int row = ChosenRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setText(RunRecordText(FLog->At(row)));
}

void TCommandLogWindow::CopyCommandLine()
{
    const int row = ChosenRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setText(
            ShellCommandLine(FLog->At(row).Program, FLog->At(row).Arguments));
}

void TCommandLogWindow::SaveButtonClick()
{
    // Qt's dialog goes through the desktop's portal or its own chooser where one runs. Opened
    // without a loop of its own, so that a live run going on ends when it ends; the log is
    // taken as it is when a file is chosen.
    auto *dialog = new QFileDialog(this, tr("Save the command log"),
                                   QDir(QDir::homePath()).filePath(tr("vesk-command-log.txt")));
    dialog->setObjectName(QStringLiteral("FCommandLogSaveDialog"));
    // Each click makes a new dialog, which deletes itself once closed. A cancelled one never emits
    // fileSelected, so nothing is written and the label keeps its last message.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({tr("Text files (*.txt *.log)"), tr("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &TCommandLogWindow::SaveTo);
    dialog->open();
}

void TCommandLogWindow::SaveTo(const QString &path)
{
    if (path.isEmpty())
        return;
    // The bytes the tool wrote, as it wrote them; a file that was there stays whole on a failure.
    const QString why = SaveWhole(path, KeptBytes(FLog->Text()));
    // Only for the message; the file is written under the path as it was given.
    const QString shown = QDir::toNativeSeparators(path);
    // Both texts go in by one call of arg, so that a path with %2 in its name is shown as it is
    // and not filled in with the reason.
    FCommandLogSaveLabel->setText(why.isEmpty() ? tr("Saved to %1").arg(shown)
                                                : tr("Could not save %1: %2").arg(shown, why));
    // Set before the colours are applied below, as ApplyColours picks the label's colour from it.
    FSaveMark = why.isEmpty() ? TLineMark::Plain : TLineMark::Warning;
    SetLineMark(FCommandLogSaveLabel, FSaveMark);
    Announce(FCommandLogSaveLabel, FCommandLogSaveLabel->text());
    // Null until the first ApplyColours, and then there is no set to paint with.
    if (FColours != nullptr)
        ApplyColours(*FColours);
}

void TCommandLogWindow::ApplyColours(const TColourSet &colours)
{
    // Kept by address and used again after a save, so the set must outlive the window.
    FColours = &colours;
    PaintField(FCommandLogList, colours);
    PaintField(FCommandLogOutput, colours);
    PaintText(FCommandLogSaveLabel, StatusColour(colours, FSaveMark));
}
