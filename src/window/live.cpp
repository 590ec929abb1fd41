// The frame's side of a long run: the busy state around it, the live run in a page's pane, and
// Stop or a close of the window during it.
#include "window/mainform.h"

#include "bridge/run.h"
#include "window/desktop.h"
#include "window/liverun.h"
#include "window/page.h"
#include "window/pane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

TDesktopBus &TMainForm::DesktopBus()
{
    if (!FDesktopBus)
        FDesktopBus = new TDesktopBus(this);
    return *FDesktopBus;
}

int TMainForm::RunVesk(const QStringList &arguments, QString &output)
{
    return ::RunVesk(FVeskPath, arguments, output);
}

bool TMainForm::RefuseNotPassable(const QStringList &arguments)
{
    const QString problem = NotPassableText(FVeskPath, arguments);
    if (problem.isEmpty())
        return false;
    ShowProblem(problem, true);
    return true;
}

int TMainForm::RunVeskLive(const QStringList &arguments, QPlainTextEdit *pane, const QString &doing)
{
    FStopped = false;
    if (FVeskPath.isEmpty()) {
        AppendLine(pane, NotFoundText());
        return kNotStarted;
    }
    if (const QString problem = NotPassableText(FVeskPath, arguments); !problem.isEmpty()) {
        AppendLine(pane, problem);
        return kNotStarted;
    }
    FRunLabel->setText(doing);
    FRunLabel->setToolTip(doing); // the whole text, when the bar cuts it
    TLiveRun run(FVeskPath, arguments, pane, {FRunLabel, FRunProgress, FStopButton}, DesktopBus());
    FLiveRun = &run;
    const int status = run.Exec();
    FLiveRun = nullptr;
    FStopped = run.IsStopping();
    return status;
}

void TMainForm::SetBusy(bool busy)
{
    const bool wasBusy = FBusy;
    FBusy = busy;
    for (QPushButton *button : {FCloseButton, FReloadButton})
        button->setEnabled(!busy);
    for (TPage *page : Pages())
        page->BusyChanged(busy);
    // The window stays usable during a live run, so the pointer that says so.
    if (busy && !wasBusy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (!busy && wasBusy)
        QApplication::restoreOverrideCursor();
}

int TMainForm::RunLiveAction(const TLiveAction &action, const QStringList &arguments,
                             QPlainTextEdit *pane, const QString &echo)
{
    // The bus is looked for beside the run, which starts now whether the desktop answers or not.
    DesktopBus().Connect();
    SetBusy(true);
    const auto unbusy = qScopeGuard([this] {
        SetBusy(false);
        // The caller reports once this returns; the notice carries what the status line says
        // then, and goes only to a user who is looking elsewhere.
        if (!FClosing && !isActiveWindow())
            QTimer::singleShot(0, this,
                               [this] { SendRunNotice(DesktopBus(), FStatusLabel->text()); });
    });
    if (!echo.isEmpty())
        AppendLine(pane, echo);
    return RunVeskLive(arguments, pane, action.Doing);
}

void TMainForm::StopButtonClick()
{
    if (FLiveRun != nullptr)
        FLiveRun->Stop();
}

bool TMainForm::IsStopping() const
{
    return FLiveRun != nullptr && FLiveRun->IsStopping();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (FLiveRun == nullptr)
        return;
    FClosing = true;
    // The window goes at once; a tool that is slow to stop must not keep it on the screen.
    hide();
    FLiveRun->Close();
}
