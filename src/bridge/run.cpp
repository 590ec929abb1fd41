#include "bridge/run.h"

#include "bridge/rawoutput.h"

#include <QDeadlineTimer>

QString NotFoundText()
{
    return QStringLiteral("The vesk command was not found.");
}

QString CouldNotRunText(const QString &program, const QProcess &process)
{
    return QStringLiteral("Could not run ") + program + QStringLiteral(": ") +
           process.errorString();
}

void PrepareVesk(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input sees the end of it instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
}

int RunStatus(const QProcess &process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode(); // exitCode() is the signal number here
    return process.exitCode();
}

void StopProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
}

int RunVesk(const QString &program, const QStringList &arguments, QString &output, int limitMs)
{
    output.clear();
    if (program.isEmpty()) {
        output = NotFoundText();
        return kNotStarted;
    }

    QProcess process;
    PrepareVesk(process, program, arguments);
    process.start(QIODevice::ReadOnly);
    // A failed start reports errorOccurred and never finished, so it is asked for here.
    if (!process.waitForStarted(-1)) {
        output = CouldNotRunText(program, process);
        return kNotStarted;
    }

    // The output is decoded as it comes, so it is held once, as text, rather than also whole as
    // bytes in QProcess's buffer and again in one copy of them. QProcess ends each wait when the
    // child exits, not when the pipe closes, so a process the tool leaves behind holding the
    // pipe cannot keep the window waiting.
    const QDeadlineTimer deadline(limitMs);
    TOutputText text;
    while (process.waitForReadyRead(int(deadline.remainingTime())))
        text.Add(process.readAll());
    // The pipe has closed, the child has ended, or the time is up.
    const bool stopped = !process.waitForFinished(int(deadline.remainingTime())) &&
                         process.state() != QProcess::NotRunning;
    if (stopped)
        StopProcess(process, kRunGraceMs);
    text.Add(process.readAll());
    output = text.Finish();

    int status = RunStatus(process);
    if (stopped) {
        if (!output.isEmpty())
            output += u'\n';
        output +=
            QStringLiteral("vesk did not finish within %1 s and was stopped.").arg(limitMs / 1000);
        if (status == 0)
            status = 128 + 15;
    }
    return status;
}
