#pragma once

// Waiting in a test as the window's handlers wait: for the runs of the tool to end, with the event
// loop going meanwhile, rather than for a fixed time.

#include "core/task.h"
#include "core/veskrun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <optional>

#include <utility>

// Long enough for the slowest run a test makes under the sanitizers.
inline constexpr int kAwaitMs = 60'000;

// Handles the events that come, waiting for one without using the processor. processEvents with
// a time ignores WaitForMoreEvents and spins; a timer wakes this wait instead, so that a caller
// can look at its deadline.
inline void WaitForEvents()
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(100);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Until no run of the tool goes in this program and what awaited the last one has gone on as far
// as it goes: an action started by a click has then ended. False when that took too long.
[[nodiscard]] inline bool RunsEnded(int timeoutMs = kAwaitMs)
{
    // A click that started no run leaves the events as they were.
    if (TVeskRun::Going() == 0)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (TVeskRun::Going() > 0) {
            if (deadline.hasExpired())
                return false;
            WaitForEvents();
        }
        // What a run's end posts for later (a long action's report) comes next.
        QCoreApplication::processEvents();
        if (TVeskRun::Going() == 0)
            return true;
    }
}

// For a test function: fails it when the runs did not end.
#define AWAIT_RUNS() QVERIFY2(RunsEnded(), "the runs of the tool did not end")

// Until the task has ended, and the runs it started with it.
template <typename T> void AwaitDone(const TTask<T> &task)
{
    const QDeadlineTimer deadline(kAwaitMs);
    while (!task.IsDone() && !deadline.hasExpired())
        WaitForEvents();
    if (!task.IsDone())
        qFatal("a task did not end");
    (void)RunsEnded();
}

// A task's value once it has ended; the runs it started have ended too.
template <typename T> T Await(TTask<T> task)
{
    AwaitDone(task);
    return task.Result();
}

// Whether Stop or a close of the window ended the task.
template <typename T> bool AwaitEnded(TTask<T> task)
{
    AwaitDone(task);
    return task.WasEnded();
}

// One captured run of program, awaited: what the window's short runs give.
inline TRunResult Captured(const QString &program, const QStringList &arguments,
                           int limitMs = kRunLimitMs)
{
    TVeskRun run(program, arguments, limitMs);
    QEventLoop loop;
    QObject::connect(&run, &TVeskRun::Ended, &loop, &QEventLoop::quit);
    run.Start();
    if (!run.IsEnded())
        loop.exec();
    return run.Result();
}

// The same inside any function of a test: a failure is recorded, and the test goes on to what it
// checks next.
inline void AwaitRuns()
{
    if (!RunsEnded())
        QTest::qFail("the runs of the tool did not end", __FILE__, __LINE__);
}

// A run's status as the shell reads it, as the bridge's tests read it: -1 when no child ran, the
// exit code, 128 and the signal's number; a run that the window stopped never reads as 0.
inline int StatusOf(const TRunResult &run)
{
    if (!run.Started)
        return -1;
    const bool stopped = run.EndedBy == TEndedBy::Stop || run.EndedBy == TEndedBy::Close ||
                         run.EndedBy == TEndedBy::TimeLimit;
    return stopped && run.ShellStatus() == 0 ? 128 + 15 : run.ShellStatus();
}

// One captured run: its status as StatusOf gives it, its output into output.
inline int RunVesk(const QString &program, const QStringList &arguments, QString &output,
                   int limitMs = kRunLimitMs)
{
    output.clear();
    const TRunResult run = Captured(program, arguments, limitMs);
    output = run.Output;
    return StatusOf(run);
}

// A task's value, or none when Stop or a close of the window ended it.
template <typename T> std::optional<T> AwaitValue(TTask<T> task)
{
    const QDeadlineTimer deadline(kAwaitMs);
    while (!task.IsDone() && !deadline.hasExpired())
        WaitForEvents();
    if (!task.IsDone())
        qFatal("a task did not end");
    (void)RunsEnded();
    if (task.WasEnded())
        return std::nullopt;
    return task.Result();
}

// How a long action ended, as its report reads it: "finished", "failed", "stopped", or "closed"
// for one the window's close ended.
inline QString EndWord(const std::optional<TRunResult> &end)
{
    if (!end)
        return QStringLiteral("closed");
    if (end->Succeeded())
        return QStringLiteral("finished");
    return end->EndedBy == TEndedBy::Stop ? QStringLiteral("stopped") : QStringLiteral("failed");
}

// Inside a live run, for an action started during it: until the short runs it started have
// ended (the window holds its input meanwhile), while the live run goes on.
template <typename TForm> void AwaitShortRuns(const TForm &form)
{
    const QDeadlineTimer deadline(kAwaitMs);
    while (form.IsHoldingInput() && !deadline.hasExpired())
        WaitForEvents();
    if (form.IsHoldingInput())
        QTest::qFail("the short runs did not end", __FILE__, __LINE__);
}
