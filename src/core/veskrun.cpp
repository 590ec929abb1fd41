#include "core/veskrun.h"

#include "core/progress.h"

#include <QCoreApplication>

#include <utility>

namespace {

int RunsGoing = 0;

} // namespace

TVeskRun::TVeskRun(const QString &program, const QStringList &arguments, int limitMs,
                   QObject *parent)
    : QObject(parent), FProgram(program), FArguments(arguments), FLimitMs(limitMs)
{
    FLimit.setSingleShot(true);
    // A coarse timer may fire a twentieth early, and the limit is a promise to the tool.
    FLimit.setTimerType(Qt::PreciseTimer);
    connect(&FLimit, &QTimer::timeout, this, [this] {
        FLate = true;
        StopProcess(FProcess, kRunGraceMs);
    });
    connect(&FProcess, &QProcess::readyRead, this, &TVeskRun::Read);
    connect(&FProcess, &QProcess::finished, this, &TVeskRun::Finished);
    connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            FailedToStart();
    });
}

TVeskRun::~TVeskRun()
{
    // A run let go while its tool runs on (the program ending) takes the tool with it; the
    // tool's last signals must not reach a run that is half gone.
    FProcess.disconnect(this);
    if (FProcess.state() != QProcess::NotRunning)
        StopProcess(FProcess, kStopGraceMs);
    if (FCounted)
        --RunsGoing;
}

void TVeskRun::ReadLive(std::function<void(QByteArrayView)> reader)
{
    FReader = std::move(reader);
}

int TVeskRun::Going()
{
    return RunsGoing;
}

void TVeskRun::Start()
{
    const auto refuse = [this](const QString &why) {
        TRunResult result;
        result.Output = why;
        result.LastLine = why;
        EndWith(std::move(result));
    };
    if (FProgram.isEmpty())
        return refuse(NotFoundText());
    if (const QString problem = NotPassableText(FProgram, FArguments); !problem.isEmpty())
        return refuse(problem);
    if (CapturedRunsEnded())
        return refuse(
            QCoreApplication::translate("Run", "vesk was not run: the window is closing."));

    FCounted = true;
    ++RunsGoing;
    PrepareVesk(FProcess, FProgram, FArguments);
    if (FLimitMs > 0)
        FLimit.start(FLimitMs);
    FProcess.start(QIODevice::ReadOnly);
}

void TVeskRun::Stop()
{
    if (FEnded || FStopping || FClosing)
        return; // its grace runs on
    FStopping = true;
    StopProcess(FProcess, kStopGraceMs);
}

void TVeskRun::Close()
{
    if (FEnded || FClosing)
        return;
    FClosing = true;
    if (!FStopping)
        StopProcess(FProcess, kStopGraceMs);
}

void TVeskRun::EndNow()
{
    if (FEnded)
        return;
    Close();
    if (!FCounted) // not started
        return;
    Read();
    FProcess.disconnect(this);
    TRunResult result;
    result.Started = true;
    result.EndedBy = TEndedBy::Close;
    if (!FReader) {
        result.Output = FText.Finish();
        if (!result.Output.isEmpty())
            result.Output += u'\n';
    }
    result.Output += QCoreApplication::translate("Run", "vesk was stopped: the window is closing.");
    result.LastLine = LastLine(result.Output).toString();
    EndWith(std::move(result));
}

// The output is decoded as it comes, so it is held once, as text, rather than also whole as bytes
// in QProcess's buffer and again in one copy of them.
void TVeskRun::Read()
{
    const QByteArray bytes = FProcess.readAll();
    if (bytes.isEmpty())
        return;
    if (FReader)
        FReader(bytes);
    else
        FText.Add(bytes);
}

// QProcess reports the end when the child exits, not when the pipe closes, so a process the tool
// leaves behind holding the pipe cannot keep the run going.
void TVeskRun::Finished()
{
    if (FEnded)
        return;
    Read();
    TRunResult result;
    result.Started = true;
    result.Signal = EndSignal(FProcess);
    result.ExitCode = result.Signal > 0 ? 0 : FProcess.exitCode();
    if (FClosing)
        result.EndedBy = TEndedBy::Close;
    else if (FStopping)
        result.EndedBy = TEndedBy::Stop;
    else if (FLate)
        result.EndedBy = TEndedBy::TimeLimit;
    else
        result.EndedBy = result.Signal > 0 ? TEndedBy::Signal : TEndedBy::Exit;
    if (!FReader) {
        result.Output = FText.Finish();
        if (FLate || FClosing) {
            if (!result.Output.isEmpty())
                result.Output += u'\n';
            result.Output +=
                FLate ? QCoreApplication::translate("Run", "vesk did not finish within %1 s and "
                                                           "was stopped.")
                            .arg(FLimitMs / 1000)
                      : QCoreApplication::translate("Run", "vesk was stopped: the window is "
                                                           "closing.");
        }
        result.LastLine = LastLine(result.Output).toString();
    }
    EndWith(std::move(result));
}

void TVeskRun::FailedToStart()
{
    if (FEnded)
        return;
    TRunResult result;
    result.Output = CouldNotRunText(FProgram, FProcess);
    result.LastLine = result.Output;
    EndWith(std::move(result));
}

void TVeskRun::EndWith(TRunResult result)
{
    FLimit.stop();
    FResult = std::move(result);
    FEnded = true;
    Q_EMIT Ended();
    // Only now, once what awaited the run has gone on as far as it goes without waiting: until
    // then the run counts as going.
    if (std::exchange(FCounted, false))
        --RunsGoing;
}
