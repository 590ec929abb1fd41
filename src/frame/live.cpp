// The frame's side of running the tool: short runs with the window's input held, the busy state
// around a long run, the live run in a page's pane, the run strip and Stop, a close of the window
// during a run, and the report of a long action's end.
#include "frame/mainform.h"

#include "core/run.h"
#include "core/toolfacts.h"
#include "core/veskrun.h"
#include "frame/inputhold.h"
#include "frame/liverun.h"
#include "pages/page.h"
#include "platform/accessible.h"
#include "platform/desktop.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/runbar.h"
#include "widgets/statusline.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoopLocker>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace {

// How long a short run goes before the strip names it and offers Stop: a read that ends sooner
// would only make the bar flicker.
constexpr int kShortRunShownMs = 1'000;

} // namespace

TDesktopBus &TMainForm::DesktopBus()
{
    if (!FDesktopBus) {
        FDesktopBus = new TDesktopBus(this);
        connect(FDesktopBus, &TDesktopBus::NoticeActivated, this, &TMainForm::BringToFront);
    }
    return *FDesktopBus;
}

TTask<TRunResult> TMainForm::RunVesk(QStringList arguments, TRunWords words, int page)
{
    return RunVeskAs(FFacts->Path(), std::move(arguments), std::move(words), page);
}

TTask<TRunResult> TMainForm::RunVeskAs(QString program, QStringList arguments, TRunWords words,
                                       int page, int limitMs)
{
    if (FClosing)
        throw TActionEnded();
    const TRunClock clock;
    if (program.isEmpty()) {
        TRunResult missing;
        missing.Output = MissingToolText();
        missing.LastLine = missing.Output;
        FRunLog->Add(clock.Record(program, arguments, TRunKind::Captured, missing));
        co_return missing;
    }
    // Deleted later: the run's end signal is what resumes this, and this may end inside it.
    auto *run = new TVeskRun(program, arguments, limitMs, this);
    const auto release = qScopeGuard([run] { run->deleteLater(); });
    BeginShortRun(run, words.Doing);
    const auto end = qScopeGuard([this, run] { EndShortRun(run); });
    run->Start();
    const TRunResult result = co_await *run;
    FRunLog->Add(clock.Record(run->Program(), arguments, TRunKind::Captured, result));
    if (result.EndedBy == TEndedBy::Stop) {
        ShowPageStatus(page < 0 ? FPages->currentIndex() : page, tr("Stopped: %1").arg(words.What),
                       TLineMark::Plain);
        throw TActionEnded();
    }
    // A run that the window's close ended is a failure the action says as it says any other;
    // it starts nothing after it.
    co_return result;
}

void TMainForm::BeginShortRun(TVeskRun *run, const QString &doing)
{
    FShortRuns.append({run, doing});
    FInputHold->Hold();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QTimer::singleShot(kShortRunShownMs, run, [this, run, doing] {
        if (!run->IsEnded())
            ShowInStrip(run, doing, false);
    });
}

void TMainForm::EndShortRun(TVeskRun *run)
{
    QApplication::restoreOverrideCursor();
    FInputHold->Release();
    for (qsizetype i = 0; i < FShortRuns.size(); ++i) {
        if (FShortRuns.at(i).Run == run)
            FShortRuns.remove(i);
    }
    if (FStripRun == run) {
        if (FLiveRun != nullptr)
            ShowInStrip(&FLiveRun->Run(), FLiveDoing, true);
        else
            ShowInStrip(nullptr, {}, false);
    }
    // Once what awaited the run has gone on as far as it goes without waiting.
    QTimer::singleShot(0, this, &TMainForm::AfterShortRuns);
}

void TMainForm::ShowInStrip(TVeskRun *run, const QString &doing, bool withBar)
{
    FStripRun = run;
    FRunLabel->setText(doing);
    FRunLabel->setVisible(run != nullptr && !doing.isEmpty());
    FRunProgress->setVisible(run != nullptr && (withBar || FLiveRun != nullptr));
    FStopButton->setVisible(run != nullptr);
}

bool TMainForm::IsHoldingInput() const
{
    return FInputHold->IsHolding();
}

QString TMainForm::NotPassable(const QStringList &arguments) const
{
    return NotPassableText(FFacts->Path(), arguments);
}

TTask<TRunResult> TMainForm::RunVeskLive(QStringList arguments, TOutputPane *pane, QString doing,
                                         std::shared_ptr<const TRunShare> share)
{
    if (FClosing)
        throw TActionEnded();
    const TRunClock clock;
    if (!FFacts->HasTool()) {
        TRunResult missing;
        missing.Output = MissingToolText();
        missing.LastLine = missing.Output;
        AppendLine(pane, missing.Output);
        FRunLog->Add(clock.Record(FFacts->Path(), arguments, TRunKind::Live, missing));
        co_return missing;
    }
    auto *run = new TLiveRun(FFacts->Path(), arguments, pane, FRunProgress, DesktopBus(),
                             std::move(share), this);
    const auto release = qScopeGuard([this, run] {
        FLiveRun = nullptr;
        if (FStripRun == &run->Run())
            ShowInStrip(nullptr, {}, false);
        run->deleteLater();
        QTimer::singleShot(0, this, &TMainForm::AfterShortRuns);
    });
    FLiveRun = run;
    FLiveDoing = doing;
    run->Start();
    if (!run->Run().IsEnded() && FStripRun == nullptr)
        ShowInStrip(&run->Run(), doing, true);
    const TRunResult result = co_await *run;
    FRunLog->Add(clock.Record(run->Run().Program(), arguments, TRunKind::Live, result));
    if (result.EndedBy == TEndedBy::Close)
        throw TActionEnded();
    co_return result;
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

TTask<TRunResult> TMainForm::RunLiveAction(int page, TLiveAction action, QStringList arguments,
                                           TOutputPane *pane, QString echo)
{
    if (FClosing)
        throw TActionEnded();
    // The bus is looked for beside the run, which starts now whether the desktop answers or not.
    DesktopBus().Connect();
    TRunResult end;
    {
        SetBusy(true);
        FLiveRunning = action.Running;
        FRunProgress->setAccessibleName(action.Bar.isEmpty() ? action.Doing : action.Bar);
        const auto unbusy = qScopeGuard([this] {
            FLiveRunning.clear();
            FRunProgress->setAccessibleName(tr("Progress"));
            SetBusy(false);
        });
        // The strip shows the run where the focus is not: a reader hears that it began.
        Announce(this, action.Doing);
        if (!echo.isEmpty())
            AppendLine(pane, echo);
        end = co_await RunVeskLive(arguments, pane, action.Doing, action.Queue.Share);
        // A short action started during the run goes to its end first, the window busy until
        // then, as it would have been had the run waited for it.
        co_await ShortRunsEnded();
    }
    if (FClosing)
        throw TActionEnded();
    FLiveReport = TLiveReport{page, action, end};
    QTimer::singleShot(0, this, &TMainForm::AfterShortRuns);
    co_return end;
}

void TMainForm::AfterShortRuns()
{
    if (!FShortRuns.isEmpty())
        return;
    while (!FAfterShortRuns.empty()) {
        const std::coroutine_handle<> waiting = FAfterShortRuns.front();
        FAfterShortRuns.erase(FAfterShortRuns.begin());
        waiting.resume();
        if (!FShortRuns.isEmpty())
            return;
    }
    if (FLiveReport && !FClosing) {
        const TLiveReport report = *std::exchange(FLiveReport, std::nullopt);
        ReportLiveEnd(report.Page, report.Action, report.End);
    }
    AnnounceWhenIdle();
    // The program may end now, its window closed.
    if (FLiveRun == nullptr && FAfterShortRuns.empty())
        FQuitLock.reset();
}

void TMainForm::ReportLiveEnd(int page, const TLiveAction &action, const TRunResult &end)
{
    // The notice's title is what the status line says, a problem as a problem.
    QString message;
    QString title;
    const bool problem = !end.Succeeded() && end.EndedBy != TEndedBy::Stop;
    if (end.Succeeded()) {
        message = title = action.Done;
    } else if (end.EndedBy == TEndedBy::Stop) {
        message = title = tr("Stopped: %1").arg(action.What);
    } else {
        // Nothing the tool printed says why a signal ended it.
        message = end.EndedBy == TEndedBy::Signal
                      ? tr("%1 did not finish: %2").arg(action.What, EndedBySignalText(end.Signal))
                      : action.Failed;
        title = tr("Problem: %1").arg(message);
    }
    ShowPageStatus(page, message, problem ? TLineMark::Warning : TLineMark::Plain);
    // The status line keeps it for its page, but a reader hears the end as it comes.
    if (SpeakingPage(page) != FPages->currentIndex())
        AnnounceStatus(FStatusLabel, title, problem);
    // The notice carries what the status line says, and goes only to a user who is looking
    // elsewhere. A queue's action says nothing while the next one runs; the last speaks for
    // them all.
    const TLiveQueue &queue = action.Queue;
    if (queue.Share && FLiveRun != nullptr)
        return;
    if (queue.Share && queue.Done != nullptr && queue.Share->Step > 0)
        title = queue.Done(queue.Finished + (end.Succeeded() ? 1 : 0), queue.Share->Step + 1);
    if (isActiveWindow())
        return;
    const QString body = RunNoticeBody(action.What, end);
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
    // What was typed behind the run was typed for what came after it, which Stop calls off.
    FInputHold->DropKeys();
    if (FStripRun != nullptr)
        FStripRun->Stop();
}

bool TMainForm::IsStopping() const
{
    return FStripRun != nullptr && FStripRun->IsStopping();
}

// The window closes at once and the runs get their stop; the program ends once they have ended,
// which a tool that ignores SIGTERM makes wait for its SIGKILL at the end of the grace. An update
// or a removal stopped half-way can leave the installation or the runner's store broken, and a
// download stopped loses what it fetched: a close during a live run asks first. A quit signal is
// obeyed at once, and so is a close during a short run, which Stop would end as well.
void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!FClosing && !CloseWithUnsaved()) {
        event->ignore();
        return;
    }
    if (FShortRuns.isEmpty() && FLiveRun == nullptr) {
        event->accept();
        return;
    }
    event->accept();
    if (FClosing)
        return;
    // One quit signal that comes while the question is open closes it (No), and its own close of
    // the window is lost in this one, which goes on.
    // Between two downloads of a queue only the list's read runs, and the queue would be lost.
    const bool asks = FLiveRun != nullptr || !PagesWaiting().isEmpty();
    if (asks && !CapturedRunsEnded() && !ConfirmStopAndClose() && !CapturedRunsEnded()) {
        event->ignore();
        return;
    }
    if (FShortRuns.isEmpty() && FLiveRun == nullptr) // it ended while the question was open
        return;
    FClosing = true;
    FInputHold->DropKeys();
    for (const TShortRun &run : FShortRuns)
        run.Run->Close();
    if (FLiveRun != nullptr)
        FLiveRun->Close();
    // The closed window would end the event loop at once, and with it the program, before the
    // tools had their grace.
    FQuitLock = std::make_unique<QEventLoopLocker>();
}

int TMainForm::UnsavedCount() const
{
    int count = 0;
    for (const TPage *page : FPageList)
        count += page->UnsavedCount();
    return count;
}

TUnsavedAnswer TMainForm::AskAboutUnsavedEdits(int count)
{
    FAskingUnsaved = true;
    FClosedWhileAsking = false;
    const TUnsavedAnswer answer =
        AskAboutUnsaved(this, tr("%n settings have changes that are not saved.", nullptr, count));
    FAskingUnsaved = false;
    return answer;
}

void TMainForm::DropUnsavedEdits()
{
    for (TPage *page : FPageList)
        page->DropUnsaved();
}

TTask<bool> TMainForm::SettleUnsaved()
{
    const int count = UnsavedCount();
    if (count == 0)
        co_return true;
    const TUnsavedAnswer answer = AskAboutUnsavedEdits(count);
    if (answer == TUnsavedAnswer::Cancel || FClosedWhileAsking)
        co_return false;
    if (answer == TUnsavedAnswer::Discard) {
        DropUnsavedEdits();
        co_return true;
    }
    for (TPage *page : FPageList) {
        const bool saved = co_await page->SaveUnsaved();
        if (!saved)
            co_return false;
    }
    co_return true;
}

// Nothing typed is kept on disk, so a close asks first as a Reload does. A second close while the
// question is open (a quit signal, which closes the question first) is obeyed: the edits go.
bool TMainForm::CloseWithUnsaved()
{
    if (FAskingUnsaved) {
        FClosedWhileAsking = true;
        DropUnsavedEdits();
        return true;
    }
    const int count = UnsavedCount();
    if (count == 0)
        return true;
    const TUnsavedAnswer answer = AskAboutUnsavedEdits(count);
    if (FClosedWhileAsking)
        return false; // closed already
    if (answer == TUnsavedAnswer::Discard) {
        DropUnsavedEdits();
        return true;
    }
    // The saves run the tool, which a close event cannot wait for: the window closes again once
    // every one has been taken.
    if (answer == TUnsavedAnswer::SaveAll)
        SaveUnsavedAndClose();
    return false;
}

TTask<> TMainForm::SaveUnsavedAndClose()
{
    for (TPage *page : FPageList) {
        const bool saved = co_await page->SaveUnsaved();
        if (!saved)
            co_return;
    }
    close();
}

void TMainForm::EndEveryRun()
{
    FClosing = true;
    while (!FShortRuns.isEmpty() || FLiveRun != nullptr || !FAfterShortRuns.empty()) {
        if (!FShortRuns.isEmpty())
            FShortRuns.last().Run->EndNow();
        else if (FLiveRun != nullptr) {
            FLiveRun->Close();
            FLiveRun->Run().EndNow();
        } else {
            const std::coroutine_handle<> waiting = FAfterShortRuns.front();
            FAfterShortRuns.erase(FAfterShortRuns.begin());
            waiting.resume();
        }
    }
}

QString TMainForm::PagesWaiting() const
{
    for (const TPage *page : FPageList) {
        const QString waiting = page->Waiting();
        if (!waiting.isEmpty())
            return waiting;
    }
    return QString();
}

bool TMainForm::ConfirmStopAndClose()
{
    QString running = FLiveRunning.isEmpty() ? PagesWaiting() : FLiveRunning;
    if (running.isEmpty())
        running = tr("A command is running.");
    return Confirm(this, tr("%1 Stop it and close the window?").arg(running), TDefaultAnswer::No,
                   tr("Stop and close"), tr("Keep running"));
}
