#include "core/run.h"

#include "core/isolate.h"
#include "core/rawoutput.h"

#include <QCoreApplication>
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
// The looking is done by a thread of its own: a grace goes on after the window has closed and
// its event loop has ended, while the program waits for it before it ends.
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

QString TRunResult::Problem() const
{
    if (Succeeded())
        return {};
    if (!Output.isEmpty())
        return Output;
    if (Signal > 0)
        return EndedBySignalText(Signal);
    return QCoreApplication::translate("Run", "vesk ended with exit code %1.").arg(ExitCode);
}
