#include "core/run.h"

#include "core/isolate.h"
#include "core/rawoutput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

QString NotFoundText()
{
    return QCoreApplication::translate("Run", "The vesk command was not found.");
}

QString CouldNotRunText(const QString &program, const QProcess &process)
{
    return QCoreApplication::translate("Run", "Could not run %1: %2")
        .arg(Isolated(program), process.errorString());
}

QString EndedBySignalText(int signal)
{
    // The signals that end a tool in practice, in the window's language; glibc's own words for
    // them follow the locale's, which may not be the window's.
    static const std::map<int, const char *> kDescriptions = {
        {SIGHUP, QT_TRANSLATE_NOOP("Run", "Hangup")},
        {SIGINT, QT_TRANSLATE_NOOP("Run", "Interrupt")},
        {SIGQUIT, QT_TRANSLATE_NOOP("Run", "Quit")},
        {SIGILL, QT_TRANSLATE_NOOP("Run", "Illegal instruction")},
        {SIGABRT, QT_TRANSLATE_NOOP("Run", "Aborted")},
        {SIGBUS, QT_TRANSLATE_NOOP("Run", "Bus error")},
        {SIGFPE, QT_TRANSLATE_NOOP("Run", "Floating point exception")},
        {SIGKILL, QT_TRANSLATE_NOOP("Run", "Killed")},
        {SIGSEGV, QT_TRANSLATE_NOOP("Run", "Segmentation fault")},
        {SIGPIPE, QT_TRANSLATE_NOOP("Run", "Broken pipe")},
        {SIGALRM, QT_TRANSLATE_NOOP("Run", "Alarm clock")},
        {SIGTERM, QT_TRANSLATE_NOOP("Run", "Terminated")},
        {SIGXCPU, QT_TRANSLATE_NOOP("Run", "CPU time limit exceeded")},
        {SIGXFSZ, QT_TRANSLATE_NOOP("Run", "File size limit exceeded")},
    };
    QString description;
    if (const auto known = kDescriptions.find(signal); known != kDescriptions.end())
        description = QCoreApplication::translate("Run", known->second);
    else if (::sigdescr_np(signal) != nullptr) // else strsignal only repeats the number
        description = QString::fromLocal8Bit(::strsignal(signal));
    if (description.isEmpty())
        return QCoreApplication::translate("Run", "the tool was ended by signal %1").arg(signal);
    return QCoreApplication::translate("Run", "the tool was ended by signal %1 (%2)")
        .arg(QString::number(signal), description);
}

QString NotPassableText(const QString &program, const QStringList &arguments)
{
    if (!PassesUnchanged(program))
        return QCoreApplication::translate("Run", "Could not run %1: its path holds a byte that is "
                                                  "not UTF-8, which cannot be passed on unchanged. "
                                                  "Name vesk by a path in UTF-8 (a link to it will "
                                                  "do).")
            .arg(Isolated(program));
    return NotPassableText(arguments);
}

QString NotPassableText(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (!PassesUnchanged(argument))
            return QCoreApplication::translate("Run", "vesk was not run: \"%1\" holds a byte that "
                                                      "is not UTF-8, which cannot be passed to it "
                                                      "unchanged.")
                .arg(Isolated(argument));
        // An argument reaches the tool as a C string, which ends at the first NUL.
        if (argument.contains(QChar(0)))
            return QCoreApplication::translate("Run", "vesk was not run: \"%1\" holds a NUL "
                                                      "character, which cannot be passed to it "
                                                      "unchanged.")
                .arg(Isolated(argument));
    }
    return {};
}

QString NotOneLineText(const QString &value)
{
    if (!value.contains(u'\n') && !value.contains(u'\r'))
        return {};
    return QCoreApplication::translate("Run", "vesk was not run: \"%1\" holds a line break, which "
                                              "a setting's value cannot hold.")
        .arg(Isolated(value));
}

QString ProgramToRun(const QString &program)
{
    // A name without a slash would be looked up in PATH only; one that names a file here is
    // that file. Only a name that names no file goes to the PATH search.
    const QFileInfo here(program);
    const bool bareFileHere = !program.contains(u'/') && here.exists() && !here.isDir();
    return bareFileHere ? here.absoluteFilePath() : program;
}

void PrepareVesk(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProgram(ProgramToRun(program));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input sees the end of it instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    // Each tool leads a session of its own, and so a process group of its own, so that stopping
    // it reaches whatever it started too (a downloader, a sleep) instead of leaving that running
    // without a parent. A session has no controlling terminal: a tool that reads /dev/tty (a
    // password prompt) fails at once instead of being stopped for ever by SIGTTIN, and a signal
    // from the terminal the window was started from reaches the window alone, which stops the
    // tool in its own way.
    process.setChildProcessModifier([] { ::setsid(); });
}

int RunStatus(const QProcess &process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode(); // exitCode() is the signal number here
    return process.exitCode();
}

int EndSignal(const QProcess &process)
{
    return process.exitStatus() == QProcess::CrashExit ? process.exitCode() : 0;
}

namespace {

using TClock = std::chrono::steady_clock;

// How often a stopped group is looked at during its grace, and the longest pause between two
// looks after which its id is no longer known to be its own (the window was suspended, say).
constexpr auto kGroupLook = std::chrono::milliseconds(20);
constexpr auto kGroupTrust = std::chrono::milliseconds(500);

void AskGroupToStop(pid_t group)
{
    ::kill(-group, SIGTERM);
    // A stopped process keeps SIGTERM pending until it runs again, and would only ever meet the
    // SIGKILL; so the group is woken, as a shell's kill wakes a stopped job.
    ::kill(-group, SIGCONT);
}

// Whether the process with this id is a child of this program that has not been reaped: a tool
// that still leads its group, whose id therefore cannot have gone to another process.
bool IsOurChild(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    // The command name in parentheses may hold blanks: the state and the parent follow it.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 && fields.at(1).toLongLong() == qint64(::getpid());
}

// The groups of stopped tools in their grace. Each is looked at until it has no member left or
// its grace is over, when whatever is left of it gets SIGKILL. A group's id is its own while the
// group has a member, even after the tool that led it has ended: the number is handed out again
// only once the last member has gone, and then only after every other free number, since the
// kernel hands them out in turn. Looked at every 20 ms, a group that has gone is let go long
// before its number can lead another group, so the SIGKILL never reaches a stranger; after a
// longer pause nothing is known of a group whose tool has ended, and it is let go unsignalled.
// The looking is done by a thread of its own: a timer of the window's thread would stand still
// while a captured run holds that thread, which may last longer than the grace.
class TStoppedGroups
{
public:
    ~TStoppedGroups()
    {
        Await();
        {
            const std::lock_guard lock(FMutex);
            FEnding = true;
        }
        FChanged.notify_all();
        if (FWatcher.joinable())
            FWatcher.join();
    }

    // For a group whose tool has not been reaped yet. Gives the end of the group's grace: the
    // first one when the group is being stopped already.
    TClock::time_point Add(pid_t group, int graceMs)
    {
        const std::lock_guard lock(FMutex);
        const TClock::time_point now = TClock::now();
        const auto [entry, added] =
            FGroups.try_emplace(group, TGroup{now + std::chrono::milliseconds(graceMs), now});
        entry->second.Known = now;
        if (!FWatcher.joinable())
            FWatcher = std::thread([this] { Watch(); });
        if (added)
            FChanged.notify_all();
        return entry->second.End;
    }

    void Await()
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FGroups.empty(); });
    }

private:
    void Watch()
    {
        std::unique_lock lock(FMutex);
        while (!FEnding) {
            const TClock::time_point now = TClock::now();
            TClock::time_point next = now + kGroupLook;
            for (auto entry = FGroups.begin(); entry != FGroups.end();) {
                const pid_t group = entry->first;
                TGroup &grace = entry->second;
                const bool lost = now - grace.Known > kGroupTrust && !IsOurChild(group);
                // A group none of whose members may be signalled (a root helper) still counts.
                const bool gone = lost || (::kill(-group, 0) == -1 && errno == ESRCH);
                if (!gone && now >= grace.End)
                    ::kill(-group, SIGKILL);
                if (gone || now >= grace.End) {
                    entry = FGroups.erase(entry);
                    continue;
                }
                grace.Known = now;
                next = std::min(next, grace.End);
                ++entry;
            }
            if (FGroups.empty()) {
                FChanged.notify_all();
                FChanged.wait(lock, [this] { return FEnding || !FGroups.empty(); });
            } else {
                FChanged.wait_until(lock, next);
            }
        }
    }

    std::mutex FMutex;
    std::condition_variable FChanged;
    struct TGroup
    {
        TClock::time_point End;   // of its grace
        TClock::time_point Known; // when it was last seen to be the tool's group still
    };
    std::map<pid_t, TGroup> FGroups;
    bool FEnding = false;
    std::thread FWatcher;
};

// Lives until the program's end, which it holds back until every stopped group is gone.
TStoppedGroups &StoppedGroups()
{
    static TStoppedGroups groups;
    return groups;
}

// The tool leads its group (see PrepareVesk); while the tool has not been reaped, the group's id
// cannot have been handed to another process.
TClock::time_point StopGroup(const QProcess &process, int graceMs)
{
    const pid_t group = pid_t(process.processId());
    AskGroupToStop(group);
    return StoppedGroups().Add(group, graceMs);
}

} // namespace

void StopProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(process.processId());
    const TClock::time_point end = StopGroup(process, graceMs);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - TClock::now()).count();
    if (process.waitForFinished(int(std::max<qint64>(0, left))))
        return;
    // The tool itself has had its grace: it goes with its group now rather than at the
    // watcher's next look, and it is certainly still the group's leader.
    ::kill(-group, SIGKILL);
    process.waitForFinished(-1);
}

void StopProcessLater(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    StopGroup(process, graceMs);
}

void AwaitStoppedGroups()
{
    StoppedGroups().Await();
}

namespace {

// Set inside a signal handler: lock-free, so that setting it takes no lock the interrupted
// thread may hold.
std::atomic<bool> RunsEnded{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How long a captured run waits for the tool between two looks at RunsEnded. No event loop runs
// during a captured run, so nothing else could tell it of a quit.
constexpr qint64 kQuitLookMs = 100;

int NextWaitMs(const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime(); // -1: no limit
    return int(left < 0 ? kQuitLookMs : std::min(left, kQuitLookMs));
}

} // namespace

void EndCapturedRuns()
{
    RunsEnded.store(true);
}

void ResumeCapturedRuns()
{
    RunsEnded.store(false);
}

bool CapturedRunsEnded()
{
    return RunsEnded.load();
}

int RunVesk(const QString &program, const QStringList &arguments, QString &output, int limitMs)
{
    output.clear(); // not held beside the new output
    TRunResult capture = CaptureVesk(program, arguments, limitMs);
    output = std::move(capture.Output);
    return capture.Status;
}

TRunResult CaptureVesk(const QString &program, const QStringList &arguments, int limitMs)
{
    TRunResult capture;
    QString &output = capture.Output;
    if (program.isEmpty()) {
        output = NotFoundText();
        return capture;
    }
    output = NotPassableText(program, arguments);
    if (!output.isEmpty())
        return capture;
    if (CapturedRunsEnded()) {
        output = QCoreApplication::translate("Run", "vesk was not run: the window is closing.");
        return capture;
    }

    QProcess process;
    PrepareVesk(process, program, arguments);
    process.start(QIODevice::ReadOnly);
    // A failed start reports errorOccurred and never finished, so it is asked for here.
    if (!process.waitForStarted(-1)) {
        output = CouldNotRunText(program, process);
        return capture;
    }

    // The output is decoded as it comes, so it is held once, as text, rather than also whole as
    // bytes in QProcess's buffer and again in one copy of them. QProcess ends each wait when the
    // child exits, not when the pipe closes, so a process the tool leaves behind holding the
    // pipe cannot keep the window waiting.
    const QDeadlineTimer deadline(limitMs);
    TOutputText text;
    bool quit = false;
    while (!(quit = CapturedRunsEnded())) {
        if (process.waitForReadyRead(NextWaitMs(deadline)))
            text.Add(process.readAll());
        else if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            break;
    }
    // The child has ended, the time is up, or the program is quitting.
    const bool running = !process.waitForFinished(quit ? 0 : int(deadline.remainingTime())) &&
                         process.state() != QProcess::NotRunning;
    const bool late = running && !quit;
    const bool ended = running && quit; // a tool that had ended already reports its own end
    if (running)
        StopProcess(process, ended ? kStopGraceMs : kRunGraceMs);
    text.Add(process.readAll());
    output = text.Finish();

    capture.Started = true;
    capture.Status = RunStatus(process);
    capture.Ending = {EndSignal(process), running};
    if (running) {
        if (!output.isEmpty())
            output += u'\n';
        output += late ? QCoreApplication::translate("Run", "vesk did not finish within %1 s and "
                                                            "was stopped.")
                             .arg(limitMs / 1000)
                       : QCoreApplication::translate("Run", "vesk was stopped: the window is "
                                                            "closing.");
        if (capture.Status == 0)
            capture.Status = 128 + 15;
    }
    return capture;
}
