#include "bridge/run.h"

#include "bridge/rawoutput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

QString NotFoundText()
{
    return QStringLiteral("The vesk command was not found.");
}

QString CouldNotRunText(const QString &program, const QProcess &process)
{
    return QStringLiteral("Could not run ") + program + QStringLiteral(": ") +
           process.errorString();
}

QString NotPassableText(const QString &program, const QStringList &arguments)
{
    if (!PassesUnchanged(program))
        return QCoreApplication::translate("Run", "Could not run %1: its path holds a byte that is "
                                                  "not UTF-8, which cannot be passed on unchanged. "
                                                  "Name vesk by a path in UTF-8 (a link to it will "
                                                  "do).")
            .arg(program);
    for (const QString &argument : arguments) {
        if (!PassesUnchanged(argument))
            return QCoreApplication::translate("Run", "vesk was not run: \"%1\" holds a byte that "
                                                      "is not UTF-8, which cannot be passed to it "
                                                      "unchanged.")
                .arg(argument);
    }
    return {};
}

void PrepareVesk(QProcess &process, const QString &program, const QStringList &arguments)
{
    // A name without a slash would be looked up in PATH only; one that names a file here is
    // that file. Only a name that names no file goes to the PATH search.
    const QFileInfo here(program);
    const bool bareFileHere = !program.contains(u'/') && here.exists() && !here.isDir();
    process.setProgram(bareFileHere ? here.absoluteFilePath() : program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input sees the end of it instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    // Each tool leads a process group of its own, so that stopping it reaches whatever it
    // started too (a downloader, a sleep) instead of leaving that running without a parent.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

int RunStatus(const QProcess &process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode(); // exitCode() is the signal number here
    return process.exitCode();
}

namespace {
void AskGroupToStop(pid_t group)
{
    ::kill(-group, SIGTERM);
    // A stopped process keeps SIGTERM pending until it runs again, and would only ever meet the
    // SIGKILL; so the group is woken, as a shell's kill wakes a stopped job.
    ::kill(-group, SIGCONT);
}
} // namespace

void StopProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The group is the tool's own (see PrepareVesk) and outlives the tool while any of its
    // children do, so its id cannot have been handed to another process meanwhile.
    const pid_t group = pid_t(process.processId());
    AskGroupToStop(group);
    const bool ended = process.waitForFinished(graceMs);
    // Once the tool has ended or had its grace, what is left of the group (the tool itself, or a
    // child that outlived it) is ended for certain: nothing the window stopped keeps running.
    ::kill(-group, SIGKILL);
    if (!ended)
        process.waitForFinished(-1);
}

void StopProcessLater(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The same group rule as StopProcess, with the wait left to the caller's event loop.
    const pid_t group = pid_t(process.processId());
    AskGroupToStop(group);
    // Bound to the process: once it is destroyed, nothing more is sent.
    QObject::connect(&process, &QProcess::finished, &process, [group] { ::kill(-group, SIGKILL); });
    QTimer::singleShot(graceMs, &process, [&process, group] {
        if (process.state() != QProcess::NotRunning)
            ::kill(-group, SIGKILL);
    });
}

int RunVesk(const QString &program, const QStringList &arguments, QString &output, int limitMs)
{
    output.clear();
    if (program.isEmpty()) {
        output = NotFoundText();
        return kNotStarted;
    }
    output = NotPassableText(program, arguments);
    if (!output.isEmpty())
        return kNotStarted;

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
