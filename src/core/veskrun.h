#pragma once

#include "core/rawoutput.h"
#include "core/run.h"

#include <QByteArrayView>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// moc cannot read the standard library's concepts, which this header brings in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <functional>

// One run of the tool, captured or live, on the thread that starts it, which it never holds: the
// child is started, its output read as it arrives, a captured run stopped at its time limit, and
// the run ends with one outcome and the Ended signal. A captured run keeps its output, decoded as
// it comes; a live run hands each piece to its reader instead.
class TVeskRun : public QObject
{
    Q_OBJECT

public:
    // limitMs: how long a captured run may take; 0 for none, as for a live run.
    TVeskRun(const QString &program, const QStringList &arguments, int limitMs = kRunLimitMs,
             QObject *parent = nullptr);
    ~TVeskRun() override;

    // Each piece of output as it comes, for a live run; set before Start.
    void ReadLive(std::function<void(QByteArrayView)> reader);

    // Starts the tool. A run that cannot start (no tool, an argument it cannot take, the program
    // quitting, a failed start) has ended when this returns, or ends soon after.
    void Start();
    // Stop, and the window's close: SIGTERM to the tool's group now, SIGKILL once the 3 s grace
    // has passed. A run already being stopped keeps its grace; a close after Stop counts as the
    // close.
    void Stop();
    void Close();
    // The same as Close, and the run ends now rather than with the tool: for a window that is
    // going, whose runs' awaiters must end before it. The tool gets its grace all the same
    // unless this run is deleted first.
    void EndNow();

    bool IsEnded() const { return FEnded; }
    bool IsStopping() const { return FStopping || FClosing; }
    const QString &Program() const { return FProgram; }
    const QStringList &Arguments() const { return FArguments; }
    // Once ended.
    const TRunResult &Result() const { return FResult; }

    // Runs that have started and whose end has not yet been handed on to what awaits it, in
    // this program.
    static int Going();

    // co_await run: goes on once the run has ended, with its outcome.
    auto operator co_await() noexcept
    {
        struct TAwaiter
        {
            TVeskRun &Run;
            bool await_ready() const noexcept { return Run.IsEnded(); }
            void await_suspend(std::coroutine_handle<> awaiting)
            {
                QObject::connect(
                    &Run, &TVeskRun::Ended, &Run, [awaiting] { awaiting.resume(); },
                    Qt::SingleShotConnection);
            }
            TRunResult await_resume() const { return Run.Result(); }
        };
        return TAwaiter{*this};
    }

Q_SIGNALS:
    // Once, at the end; what awaits the run goes on inside it. The run is not deleted there.
    void Ended();

private:
    void Read();
    void Finished();
    void FailedToStart();
    void EndWith(TRunResult result);

    QString FProgram;
    QStringList FArguments;
    int FLimitMs;
    std::function<void(QByteArrayView)> FReader;
    QProcess FProcess;
    QTimer FLimit;
    TOutputText FText;
    TRunResult FResult;
    bool FCounted = false;
    bool FEnded = false;
    bool FStopping = false;
    bool FClosing = false;
    bool FLate = false;
};
