#pragma once

#include "core/linemark.h"

#include <QWidget>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class TRunLog;
struct TColourSet;

// Every run of the tool since the window opened, newest last: the list of them, and below it the
// run chosen, whole. It only shows and copies what the log holds; nothing in it reaches the tool.
class TCommandLogWindow : public QWidget
{
    Q_OBJECT

public:
    TCommandLogWindow(TRunLog *log, QWidget *parent);

    // Chooses the newest run and brings it into view.
    void ChooseNewest();
    // The fields' colours, their edges and focus marks: the rest follows the application's.
    void ApplyColours(const TColourSet &colours);
    // Asks for a file, then writes every run to it as plain text.
    void SaveButtonClick();
    void SaveTo(const QString &path);

private:
    int ChosenRow() const;
    void ShowChosen();
    void CopyRun();
    void CopyCommandLine();

    TRunLog *FLog;
    QTreeView *FCommandLogList = nullptr;
    QPlainTextEdit *FCommandLogOutput = nullptr;
    QPushButton *FCommandLogSaveButton = nullptr;
    QLabel *FCommandLogSaveLabel = nullptr; // where the log went, or why it did not
    QAction *FCopyAction = nullptr;
    QAction *FCopyCommandAction = nullptr;
    bool FFollowing = true; // the list shows its end, and keeps showing it as runs come
    const TColourSet *FColours = nullptr;
    TLineMark FSaveMark = TLineMark::Plain; // a save that failed
};
