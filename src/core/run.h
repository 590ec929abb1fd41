#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A captured run that has not ended by then is stopped; nothing the tool does legitimately
// without showing progress takes this long.
inline constexpr int kRunLimitMs = 120'000;
// How long a stopped tool, and whatever it started, get between SIGTERM and SIGKILL.
inline constexpr int kRunGraceMs = 2'000;
// The same for a tool that the user stopped, by Stop, by closing the window or by a signal that
// closes it: as closing a terminal ends its command.
inline constexpr int kStopGraceMs = 3'000;

// Status of a run that started no child.
inline constexpr int kNotStarted = -1;

// How a run ended beyond its status: the signal that ended the tool (0 when it exited), and
// whether the window stopped it (Stop, a close of the window or a quit signal, a captured run's
// time limit).
struct TRunEnding
{
    int Signal = 0;
    bool Stopped = false;
};

// How a captured run went: whether a child ran, its run status, its whole output, trimmed (or
// why it did not start), and how it ended.
struct TRunResult
{
    bool Started = false;
    int Status = kNotStarted;
    QString Output;
    TRunEnding Ending;

    // The tool ran and exited normally with code 0.
    bool Succeeded() const { return Started && Status == 0; }
};

QString NotFoundText();
QString CouldNotRunText(const QString &program, const QProcess &process);
// Why a tool that a signal ended did not finish: "the tool was ended by signal 9 (Killed)".
QString EndedBySignalText(int signal);
// Why the tool is not started with this program and these arguments, or an empty text when it
// can be: one of them holds a byte that is not UTF-8 (see DecodeKeepingBytes), which QProcess
// would pass on changed, so that the tool would act on a name that does not exist.
QString NotPassableText(const QString &program, const QStringList &arguments);
// The same for the arguments alone; an argument with a NUL cannot be passed either, since the
// tool would receive it cut short at the NUL.
QString NotPassableText(const QStringList &arguments);
// Why a setting's value is not sent, or an empty text when it can be: a line break in it would
// come back from `vesk config --raw` as broken lines.
QString NotOneLineText(const QString &value);

// The program a run starts: a bare name that names a file in the current folder is that file.
QString ProgramToRun(const QString &program);

// The one way both runners set a child up: arguments as they are (no shell), output and error
// merged, standard input at end of file from the start, environment and folder inherited.
void PrepareVesk(QProcess &process, const QString &program, const QStringList &arguments);

// 0 exactly for a normal exit with code 0; never 0 for a crash, whatever the signal number.
int RunStatus(const QProcess &process);
// The signal that ended the process; 0 when it exited, or never ran.
int EndSignal(const QProcess &process);

// SIGTERM to the tool's process group now, SIGKILL to whatever of the group is still there when
// the grace period has passed; returns once the tool itself has ended. What the tool started is
// not cut off when the tool ends: it keeps the rest of the grace to clean up, and a watcher of
// this library's own sends it that SIGKILL. A group that is being stopped already keeps its
// first grace. Only a tool that is stopped is signalled: what a tool that ends by itself leaves
// behind on purpose keeps running.
void StopProcess(QProcess &process, int graceMs);
// The same without waiting, for a caller whose event loop goes on: the tool's end shows in the
// process's own signals.
void StopProcessLater(QProcess &process, int graceMs);
// Returns once every group stopped so far has ended or had its SIGKILL at the end of its grace.
// A program calls it before it ends, so that nothing it stopped outlives it; the library calls
// it too as the program ends.
void AwaitStoppedGroups();

// The program is quitting (SIGINT, SIGHUP, SIGTERM): the captured run going on is stopped as
// Stop stops a live run, within a tenth of a second, and none is started after it, so the window
// can close at once rather than when the tool ends. Safe to call inside a signal handler and from
// any thread. ResumeCapturedRuns lets runs start again.
void EndCapturedRuns();
void ResumeCapturedRuns();
bool CapturedRunsEnded();

// Runs program with arguments until it has exited and what it wrote is read, and gives its
// status and its output, trimmed. A program that does not exit within limitMs is stopped and
// reported in the output; so is one that EndCapturedRuns stops.
int RunVesk(const QString &program, const QStringList &arguments, QString &output,
            int limitMs = kRunLimitMs);

// The same run as one outcome.
TRunResult CaptureVesk(const QString &program, const QStringList &arguments,
                       int limitMs = kRunLimitMs);
