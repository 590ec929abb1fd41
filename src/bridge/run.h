#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A captured run that has not ended by then is stopped; nothing the tool does legitimately
// without showing progress takes this long.
inline constexpr int kRunLimitMs = 120'000;
// How long a stopped tool gets between SIGTERM and SIGKILL.
inline constexpr int kRunGraceMs = 2'000;

// Status of a run that started no child.
inline constexpr int kNotStarted = -1;

QString NotFoundText();
QString CouldNotRunText(const QString &program, const QProcess &process);
// Why the tool is not started with this program and these arguments, or an empty text when it
// can be: one of them holds a byte that is not UTF-8 (see DecodeKeepingBytes), which QProcess
// would pass on changed, so that the tool would act on a name that does not exist.
QString NotPassableText(const QString &program, const QStringList &arguments);

// The one way both runners set a child up: arguments as they are (no shell), output and error
// merged, standard input at end of file from the start, environment and folder inherited.
void PrepareVesk(QProcess &process, const QString &program, const QStringList &arguments);

// 0 exactly for a normal exit with code 0; never 0 for a crash, whatever the signal number.
int RunStatus(const QProcess &process);

// SIGTERM to the tool's process group, then SIGKILL to what is left of it when the grace period
// passes; returns once the child is reaped. Only a tool that is stopped is signalled: what a tool
// that ends by itself leaves behind on purpose keeps running.
void StopProcess(QProcess &process, int graceMs);
// The same without waiting, for a caller whose event loop goes on: SIGTERM to the group now,
// SIGKILL to what is left of it once the tool has ended or the grace period has passed. The end
// shows in the process's own signals.
void StopProcessLater(QProcess &process, int graceMs);

// Runs program with arguments until it has exited and what it wrote is read, and gives its
// status and its output, trimmed. A program that does not exit within limitMs is stopped and
// reported in the output.
int RunVesk(const QString &program, const QStringList &arguments, QString &output,
            int limitMs = kRunLimitMs);
