/*
 * Shows the runs of FLog in a list above the text of the selected run, and copies that run or its
 * command line to the clipboard. The list's selection alone says which run is meant: ChosenRow
 * turns it into a row, and the text and both copies read the record at that row from FLog. A
 * selection change leads to ShowChosen, while rows arriving in the log only scroll the list. The
 * main form creates the window on the first request and shows the same one again later.
 */
#include "window/commandlog.h"

#include "bridge/runlog.h"
#include "commandline.h"
#include "window/mainform.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

TCommandLogWindow::TCommandLogWindow(TRunLog *log, QWidget *parent)
    : QWidget(parent, Qt::Window), FLog(log)
{
    setObjectName(QStringLiteral("FCommandLogWindow"));
    // The window name is looked up in the main form's translation context, since tr would search
    // this class's own.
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
    FCommandLogList = new QTreeView(split);
    FCommandLogList->setObjectName(QStringLiteral("FCommandLogList"));
    FCommandLogList->setAccessibleName(tr("Runs of vesk"));
    FCommandLogList->setAccessibleDescription(
        tr("Every run of vesk since the window opened, newest last; the one chosen is shown "
           "below"));
    FCommandLogList->setRootIsDecorated(false);
    FCommandLogList->setItemsExpandable(false);
    FCommandLogList->setUniformRowHeights(true);
    FCommandLogList->setSelectionMode(QAbstractItemView::SingleSelection);
    FCommandLogList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FCommandLogList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FCommandLogList->setModel(FLog);
    FCommandLogList->header()->setSectionsClickable(false);
    FCommandLogList->header()->setStretchLastSection(true);
    for (const auto &[column, width] : {std::pair{TRunLog::TimeColumn, 80},
                                        {TRunLog::KindColumn, 80},
                                        {TRunLog::TookColumn, 80},
                                        {TRunLog::StatusColumn, 60}})
        FCommandLogList->setColumnWidth(column, width);
    // The run chosen stays marked when the focus goes to its text below.
    QPalette palette = FCommandLogList->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    FCommandLogList->setPalette(palette);

    FCommandLogOutput = new QPlainTextEdit(split);
    FCommandLogOutput->setObjectName(QStringLiteral("FCommandLogOutput"));
    FCommandLogOutput->setAccessibleName(tr("The run chosen"));
    FCommandLogOutput->setReadOnly(true);
    FCommandLogOutput->setUndoRedoEnabled(false);
    FCommandLogOutput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    FCommandLogOutput->setFont(font);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    column->addWidget(split, 1);

    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("FCommandLogCloseButton"));
    close->setAccessibleName(close->text());
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(close, 0, Qt::AlignRight);
    // A plain QWidget does not close on Escape as a QDialog does, so the key needs a shortcut.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    FCopyAction = new QAction(tr("Copy"), FCommandLogList);
    FCopyAction->setObjectName(QStringLiteral("FCopyAction"));
    FCopyAction->setShortcut(QKeySequence::Copy);
    // Ctrl+C means this action only while the list itself has the focus; in the text below it
    // still copies the text selected there.
    FCopyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(FCopyAction, &QAction::triggered, this, &TCommandLogWindow::CopyRun);
    FCopyCommandAction = new QAction(tr("Copy command line"), FCommandLogList);
    FCopyCommandAction->setObjectName(QStringLiteral("FCopyCommandAction"));
    connect(FCopyCommandAction, &QAction::triggered, this, &TCommandLogWindow::CopyCommandLine);
    // Adding the actions to the list makes the shortcut work there and also fills the context
    // menu, which ActionsContextMenu builds from the widget's actions.
    FCommandLogList->addActions({FCopyAction, FCopyCommandAction});
    FCommandLogList->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The selection model comes with setModel, so this has to follow it; another setModel would
    // bring a new selection model without this connection.
    connect(FCommandLogList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TCommandLogWindow::ShowChosen);
    // A run that ends while the list shows its end comes into view; one that ends while an
    // earlier run is read leaves the list where it is.
    QScrollBar *scroll = FCommandLogList->verticalScrollBar();
    // The position is taken before the insertion because the new row can raise the maximum: a list
    // at 40 of 40 would then stand at 40 of 41 and no longer count as at its end. A list too short
    // to scroll has 0 for both and follows.
    connect(FLog, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, scroll] { FFollowing = scroll->value() == scroll->maximum(); });
    connect(FLog, &QAbstractItemModel::rowsInserted, this, [this] {
        if (FFollowing)
            FCommandLogList->scrollToBottom();
    });
    // Nothing is selected yet and no signal has come, so this first call disables both copy
    // actions and leaves the text empty. It needs the actions and the output pane to exist.
    ShowChosen();
    resize(860, 520);
}

void TCommandLogWindow::ChooseNewest()
{
    if (FLog->Size() == 0)
        return;
    // The newest run is the last row: with three runs kept, row 2.
    const QModelIndex newest = FLog->index(int(FLog->Size()) - 1, 0);
    // Rows selects the whole row, without which selectedRows would not report it and ChosenRow
    // would return -1. The change of selection fills the text through ShowChosen.
    FCommandLogList->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    FCommandLogList->scrollToBottom();
}

// Returns -1 when nothing is selected; callers must test for it before asking the log for a
// record. Single selection means there is one row at most.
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
    // The list shows FLog directly, with no sorting or filtering between, so a row of the view is
    // also the record's index in the log.
    FCommandLogOutput->setPlainText(row >= 0 ? RunRecordText(FLog->At(row)) : QString());
}

void TCommandLogWindow::CopyRun()
{
    const int row = ChosenRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setText(RunRecordText(FLog->At(row)));
}

void TCommandLogWindow::CopyCommandLine()
{
    const int row = ChosenRow();
    // Only the program and its arguments are copied here, where CopyRun takes the same full text
    // as the pane shows.
    if (row >= 0)
        QGuiApplication::clipboard()->setText(
            ShellCommandLine(FLog->At(row).Program, FLog->At(row).Arguments));
}

void TMainForm::ShowCommandLog()
{
    // Closing the window merely hides it, as it is not set to delete itself, so the pointer stays
    // valid and the selection survives. The newest run is therefore chosen on the first opening
    // only.
    if (FCommandLogWindow == nullptr) {
        FCommandLogWindow = new TCommandLogWindow(FRunLog, this);
        FCommandLogWindow->ChooseNewest();
    }
    FCommandLogWindow->show();
    // For a window already open behind others show changes nothing; raising and activating bring
    // it forward.
    FCommandLogWindow->raise();
    FCommandLogWindow->activateWindow();
}
