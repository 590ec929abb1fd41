/*
 * Runs vesk for the window without live output: RunVesk captures a whole run through the free
 * function, the live calls start nothing and return kNotStarted, and closing is accepted even
 * while FBusy is set.
 */
#include "window/mainform.h"

#include "bridge/run.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

int TMainForm::RunVesk(const QStringList &arguments, QString &output)
{
    return ::RunVesk(FVeskPath, arguments, output);
}

int TMainForm::RunVeskLive(const QStringList &, QPlainTextEdit *) { return kNotStarted; }

void TMainForm::SetBusy(bool busy) { FBusy = busy; }

int TMainForm::RunLiveAction(const QStringList &arguments, QPlainTextEdit *pane,
                             const QString &echo)
{
    (void)echo;
    return RunVeskLive(arguments, pane);
}

void TMainForm::closeEvent(QCloseEvent *event) { event->accept(); }
