#include "bridge/run.h"

#include "bridge/rawoutput.h"

#include <csignal>
#include <sys/types.h>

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
    // A stopped child keeps SIGTERM pending until it runs again, and would only ever meet the
    // SIGKILL; so it is woken, as a shell's kill wakes a stopped job.
    ::kill(pid_t(process.processId()), SIGCONT);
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

    // QProcess ends the wait when the child exits, not when the pipe closes, so a process the
    // tool leaves behind holding the pipe cannot keep the window waiting.
    const bool stopped =
        !process.waitForFinished(limitMs) && process.state() != QProcess::NotRunning;
    if (stopped)
        StopProcess(process, kRunGraceMs);

    QByteArray bytes = process.readAll();
    TrimControlInPlace(bytes); // in place: a copy would double the peak for large outputs
    output = QString::fromUtf8(bytes);
    bytes = QByteArray();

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
