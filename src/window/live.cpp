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
#include <QPlainTextEdit>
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

int TMainForm::RunVesk(const QStringList &arguments, QString &output)
{
    const TRunClock clock;
    TCapture capture = CaptureVesk(FVeskPath, arguments);
    output = std::move(capture.Output);
    FRunLog->Add(clock.Record(FVeskPath, arguments, TRunKind::Captured, capture.Status, output,
                              capture.Ending));
    return capture.Status;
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
    const TRunClock clock;
    const auto refused = [&](const QString &reason) {
        AppendLine(pane, reason);
        FRunLog->Add(clock.Record(FVeskPath, arguments, TRunKind::Live, kNotStarted, reason));
        FLastLine = reason;
        return kNotStarted;
    };
    if (FVeskPath.isEmpty())
        return refused(NotFoundText());
    if (const QString problem = NotPassableText(FVeskPath, arguments); !problem.isEmpty())
        return refused(problem);
    FRunLabel->setText(doing);
    FRunLabel->setToolTip(doing); // the whole text, when the bar cuts it
    TLiveRun run(FVeskPath, arguments, pane, {FRunLabel, FRunProgress, FStopButton}, DesktopBus());
    FLiveRun = &run;
    const int status = run.Exec();
    FLiveRun = nullptr;
    FStopped = run.IsStopping();
    FLastLine = LastLine(run.Shown()).toString();
    FRunLog->Add(
        clock.Record(FVeskPath, arguments, TRunKind::Live, status, run.Shown(), run.Ending()));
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
    int status = kNotStarted;
    const auto unbusy = qScopeGuard([this, &status, &action] {
        SetBusy(false);
        // The caller reports once this returns; the notice carries what the status line says
        // then, and goes only to a user who is looking elsewhere.
        if (FClosing || isActiveWindow())
            return;
        const TRunEnd end = FStopped      ? TRunEnd::Stopped
                            : status == 0 ? TRunEnd::Finished
                                          : TRunEnd::Failed;
        const QString body = RunNoticeBody(action.What, end, FLastLine);
        QTimer::singleShot(0, this,
                           [this, body] { DesktopBus().Notify(FStatusLabel->text(), body); });
    });
    if (!echo.isEmpty())
        AppendLine(pane, echo);
    status = RunVeskLive(arguments, pane, action.Doing);
    return status;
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
