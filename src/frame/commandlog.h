#pragma once

#include <QWidget>

class QAction;
class QPlainTextEdit;
class QTreeView;
class TRunLog;

// Every run of the tool since the window opened, newest last: the list of them, and below it the
// run chosen, whole. It only shows and copies what the log holds; nothing in it reaches the tool.
class TCommandLogWindow : public QWidget
{
    Q_OBJECT

public:
    TCommandLogWindow(TRunLog *log, QWidget *parent);

    // Chooses the newest run and brings it into view.
    void ChooseNewest();

private:
    int ChosenRow() const;
    void ShowChosen();
    void CopyRun();
    void CopyCommandLine();

    TRunLog *FLog;
    QTreeView *FCommandLogList = nullptr;
    QPlainTextEdit *FCommandLogOutput = nullptr;
    QAction *FCopyAction = nullptr;
    QAction *FCopyCommandAction = nullptr;
    bool FFollowing = true; // the list shows its end, and keeps showing it as runs come
};
