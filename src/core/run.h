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

// How a run ended.
enum class TEndedBy {
    NotStarted, // no child ran: no tool, an argument it could not take, a failed start
    Exit,       // the tool exited, with its exit code
    Signal,     // a signal that the window did not send ended the tool
    Stop,       // the user's Stop
    Close,      // the window closed, or the program is quitting
    TimeLimit,  // a captured run that did not end within its limit
};

// The one outcome of every run, captured or live: whether a child ran, how it ended, its exit
// code or the signal that ended it, its whole output, trimmed (or why it did not start), and
// its last line, which the desktop's notice of a long run shows.
struct TRunResult
{
    bool Started = false;
    TEndedBy EndedBy = TEndedBy::NotStarted;
    int ExitCode = 0; // as the tool exited; 0 when a signal ended it
    int Signal = 0;   // the signal that ended the tool, also one the window sent; 0 for an exit
    QString Output;
    QString LastLine;

    // The tool ran, was not stopped and exited normally with code 0.
    bool Succeeded() const { return EndedBy == TEndedBy::Exit && ExitCode == 0; }
    // Stop or the window's close ended it.
    bool WasEnded() const { return EndedBy == TEndedBy::Stop || EndedBy == TEndedBy::Close; }
    // The run as the shell gives it in $?: the exit code, or 128 and the signal's number.
    int ShellStatus() const { return Signal > 0 ? 128 + Signal : ExitCode; }
    // What a page says of a run that did not succeed, the same on every page: what the tool
    // wrote (or why it did not run), or when it wrote nothing, how it ended. Empty when it
    // succeeded.
    QString Problem() const;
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

// The signal that ended the process; 0 when it exited, or never ran.
int EndSignal(const QProcess &process);

// SIGTERM to the tool's process group now, and SIGKILL to whatever of the group is still there
// when the grace period has passed, the tool itself included; the tool's end shows in the
// process's own signals. What the tool started is not cut off when the tool ends: it keeps the
// rest of the grace to clean up, and a watcher of this library's own sends it that SIGKILL. A
// group that is being stopped already keeps its first grace. Only a tool that is stopped is
// signalled: what a tool that ends by itself leaves behind on purpose keeps running.
void StopProcess(QProcess &process, int graceMs);
// Returns once every group stopped so far has ended or had its SIGKILL at the end of its grace.
// A program calls it before it ends, so that nothing it stopped outlives it; the library calls
// it too as the program ends.
void AwaitStoppedGroups();

// The program is quitting (SIGINT, SIGHUP, SIGTERM): no run starts after it, and the window's
// close stops those going on. Safe to call inside a signal handler and from any thread.
// ResumeCapturedRuns lets runs start again.
void EndCapturedRuns();
void ResumeCapturedRuns();
bool CapturedRunsEnded();
