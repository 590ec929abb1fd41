// The frame's side of a long run: the busy state around it, the live run in a page's pane, and
// Stop or a close of the window during it.
#include "frame/mainform.h"

#include "core/run.h"
#include "core/toolfacts.h"
#include "frame/liverun.h"
#include "pages/page.h"
#include "platform/desktop.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

TDesktopBus &TMainForm::DesktopBus()
{
    if (!FDesktopBus) {
        FDesktopBus = new TDesktopBus(this);
        connect(FDesktopBus, &TDesktopBus::NoticeActivated, this, &TMainForm::BringToFront);
    }
    return *FDesktopBus;
}

TRunResult TMainForm::RunVesk(const QStringList &arguments)
{
    const TRunClock clock;
    TRunResult result;
    if (FFacts->HasTool())
        result = CaptureVesk(FFacts->Path(), arguments);
    else
        result.Output = MissingToolText();
    FRunLog->Add(clock.Record(FFacts->Path(), arguments, TRunKind::Captured, result.Status,
                              result.Output, result.Ending));
    return result;
}

QString TMainForm::NotPassable(const QStringList &arguments) const
{
    return NotPassableText(FFacts->Path(), arguments);
}

int TMainForm::RunVeskLive(const QStringList &arguments, TOutputPane *pane, const QString &doing)
{
    const TRunClock clock;
    const QString &program = FFacts->Path();
    const auto refused = [&](const QString &reason) {
        AppendLine(pane, reason);
        FRunLog->Add(clock.Record(program, arguments, TRunKind::Live, kNotStarted, reason));
        FLastLine = reason;
        FLastSignal = 0;
        return kNotStarted;
    };
    if (program.isEmpty())
        return refused(MissingToolText());
    if (const QString problem = NotPassableText(program, arguments); !problem.isEmpty())
        return refused(problem);
    FRunLabel->setText(doing);
    TLiveRun run(program, arguments, pane, {FRunLabel, FRunProgress, FStopButton}, DesktopBus());
    FLiveRun = &run;
    const int status = run.Exec();
    FLiveRun = nullptr;
    FLastStopped = run.IsStopping();
    FLastSignal = run.Ending().Signal;
    FLastLine = LastLine(run.Shown()).toString();
    FRunLog->Add(clock.Record(program, arguments, TRunKind::Live, status, KeptOutput(run.Shown()),
                              run.Ending()));
    return status;
}

void TMainForm::SetBusy(bool busy)
{
    const bool wasBusy = FBusy;
    FBusy = busy;
    if (busy)
        WithdrawUndo();
    for (QPushButton *button : {FCloseButton, FReloadButton})
        button->setEnabled(!busy);
    for (TPage *page : FPageList)
        page->BusyChanged(busy);
    // The window stays usable during a live run, so the pointer that says so.
    if (busy && !wasBusy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (!busy && wasBusy)
        QApplication::restoreOverrideCursor();
}

TLiveEnd TMainForm::RunLiveAction(const TLiveAction &action, const QStringList &arguments,
                                  TOutputPane *pane, const QString &echo)
{
    // The bus is looked for beside the run, which starts now whether the desktop answers or not.
    DesktopBus().Connect();
    SetBusy(true);
    FLastStopped = false;
    int status = kNotStarted;
    {
        FLiveRunning = action.Running;
        const auto unbusy = qScopeGuard([this] {
            FLiveRunning.clear();
            SetBusy(false);
        });
        if (!echo.isEmpty())
            AppendLine(pane, echo);
        status = RunVeskLive(arguments, pane, action.Doing);
    }
    if (FClosing)
        return TLiveEnd::Closed;
    if (FLastStopped)
        return TLiveEnd::Stopped;
    return status == 0 ? TLiveEnd::Finished : TLiveEnd::Failed;
}

void TMainForm::ReportLiveEndOn(int page, const TLiveAction &action, TLiveEnd end)
{
    QString title;
    switch (end) {
    case TLiveEnd::Closed:
        return;
    case TLiveEnd::Finished:
        title = action.Done;
        ShowPageStatus(page, title, TLineMark::Plain);
        break;
    case TLiveEnd::Stopped:
        title = tr("Stopped: %1").arg(action.What);
        ShowPageStatus(page, title, TLineMark::Plain);
        break;
    case TLiveEnd::Failed:
        // Nothing the tool printed says why a signal ended it.
        title = ProblemText(
            FLastSignal > 0
                ? tr("%1 did not finish: %2").arg(action.What, EndedBySignalText(FLastSignal))
                : action.Failed);
        ShowPageStatus(page, title, TLineMark::Warning);
        break;
    }
    // The notice carries what the status line says, and goes only to a user who is looking
    // elsewhere.
    if (isActiveWindow())
        return;
    const TRunEnd runEnd = end == TLiveEnd::Stopped    ? TRunEnd::Stopped
                           : end == TLiveEnd::Finished ? TRunEnd::Finished
                                                       : TRunEnd::Failed;
    const QString body = RunNoticeBody(action.What, runEnd, FLastLine);
    QTimer::singleShot(0, this, [this, title, body] { DesktopBus().Notify(title, body); });
}

void TMainForm::BringToFront(const QString &activationToken)
{
    if (FClosing || isHidden())
        return;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    // A Wayland desktop lets a window come to the front only with the token that the notice's
    // server gave for the click, which the toolkit takes from the environment as it activates
    // the window. It must not reach the tool or anything else the window starts later.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    activateWindow();
    qunsetenv("XDG_ACTIVATION_TOKEN");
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

// An update or a removal stopped half-way can leave the installation or the runner's store
// broken, and a download stopped loses what it fetched: a close during a live run asks first. A
// quit signal is obeyed at once.
void TMainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (FLiveRun == nullptr || FClosing)
        return;
    // The program is quitting on a signal: no question. One that comes while the question is
    // open closes it (No), and its own close of the window is lost in this one, which goes on.
    if (!CapturedRunsEnded() && !ConfirmStopAndClose() && !CapturedRunsEnded()) {
        event->ignore();
        return;
    }
    if (FLiveRun == nullptr || FClosing) // nothing is left to stop
        return;
    FClosing = true;
    // The window goes at once; a tool that is slow to stop must not keep it on the screen.
    hide();
    FLiveRun->Close();
}

bool TMainForm::ConfirmStopAndClose()
{
    const QString running = FLiveRunning.isEmpty() ? tr("A command is running.") : FLiveRunning;
    return Confirm(this, tr("%1 Stop it and close the window?").arg(running), TDefaultAnswer::No,
                   tr("Stop and close"), tr("Keep running"));
}
