#include "apart.h"
#include "await.h"
#include "core/invocations.h"
#include "core/locate.h"
#include "core/rawoutput.h"
#include "core/run.h"
#include "fakevesk.h"
#include "processes.h"
#include "table.h"
#include "tempfolder.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A text from bytes as the window reads the tool's output and its own inputs: "\xe9" stays that
// byte, where a QString literal would make it U+FFFD.
QString Kept(const char *bytes)
{
    // The byte 0xE9 becomes the lone surrogate U+DCE9 (0xDC00 + 0xE9), which KeptBytes turns back
    // into the same byte. Names built here can therefore pass through QString and still reach the
    // file system exactly.
    return DecodeKeepingBytes(bytes);
}

// Makes path and the folders above it by the exact bytes it stands for.
void MakeFolders(const QByteArray &path)
{
    // The search starts at index 1 to step over the leading slash: "/t/a/b" makes "/t", then
    // "/t/a", and the last call makes "/t/a/b". The results of mkdir go unread because many of
    // these folders exist already; a folder that is really missing shows up when a file or link is
    // made in it.
    for (qsizetype at = path.indexOf('/', 1); at >= 0; at = path.indexOf('/', at + 1))
        ::mkdir(path.left(at).constData(), 0755);
    ::mkdir(path.constData(), 0755);
}

// Stages a file tree under root from entries such as "x bin/vesk" (executable file), "f a/vesk"
// (file without execute permission), "d a/vesk" (directory) and "l a/vesk target" (link). Names
// are made by their exact bytes, so they may hold bytes that are not UTF-8 (see Kept).
void MakeTree(const QString &root, const QStringList &entries)
{
    // Entries are split at blanks, so no name in them may hold a blank. The checks in this loop
    // leave this helper alone on a failure, not the test that called it, so callers look at
    // QTest::currentTestFailed() afterwards.
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u' ');
        const QByteArray path = KeptBytes(root + u'/' + parts.at(1));
        // The parent comes first for all kinds of entry, so a row need not list the folders its
        // files stand in.
        MakeFolders(path.left(path.lastIndexOf('/')));
        const QChar kind = parts.at(0).at(0);
        if (kind == u'd') {
            MakeFolders(path);
        } else if (kind == u'l') {
            // The link's target is written as given once "@" is replaced, and it need not exist.
            // "l env/vesk @/nowhere" relies on that to make a dangling link.
            QCOMPARE(::symlink(KeptBytes(QString(parts.at(2)).replace(u'@', root)).constData(),
                               path.constData()),
                     0);
        } else {
            // Kinds other than "d" and "l" come here, so "x" and "f" differ just in the mode set
            // below. The mode given to open is cut down by the process's umask; fchmod then sets
            // 0710 or 0600 exactly, whatever the umask is.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            // The ten bytes are "#!/bin/sh" and its line end, which make an "x" entry a script the
            // system can start.
            QCOMPARE(::write(fd, "#!/bin/sh\n", 10), ssize_t(10));
            QCOMPARE(::fchmod(fd, kind == u'x' ? 0710 : 0600), 0);
            ::close(fd);
        }
    }
}

// The last line a run's output gets when the time limit ended it. The runs give their limit in
// milliseconds and the text speaks of seconds, so a limit of 1'000 goes with StopLine(1).
QString StopLine(int seconds)
{
    return QStringLiteral("vesk did not finish within %1 s and was stopped.").arg(seconds);
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without it, which then runs once per row, with
// init before and cleanup after each row.
class TestBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void locateVesk_data();
    void locateVesk();
    void locateReadsItsInputsByTheirBytes();
    void toolTakenOnlyWhenItCanRun_data();
    void toolTakenOnlyWhenItCanRun();

    void runOutputAndStatus_data();
    void runOutputAndStatus();
    void captureSaysHowTheToolEnded_data();
    void captureSaysHowTheToolEnded();
    void signalThatEndedTheToolIsNamed_data();
    void signalThatEndedTheToolIsNamed();
    void runReturnsSeveralMegabytesWhole();
    void runKeepsCharactersThatStraddleReads();
    void outputReadInPiecesReadsAsTheWhole_data();
    void outputReadInPiecesReadsAsTheWhole();
    void bytesThatAreNotUtf8AreKept_data();
    void bytesThatAreNotUtf8AreKept();
    void runWaitsForTheToolAfterItClosesItsOutput();
    void runPassesArgumentsByteForByte();
    void runRefusesWhatWouldReachTheToolChanged_data();
    void runRefusesWhatWouldReachTheToolChanged();
    void runInheritsEnvironmentAndFolder();
    void runBareNameOfAFileInTheCurrentFolder_data();
    void runBareNameOfAFileInTheCurrentFolder();
    void runGivesTheToolAnInputAtItsEnd();
    void runWithoutPathStartsNothing();
    void runThatCannotStart_data();
    void runThatCannotStart();
    void runEndsWhenTheChildExitsThoughAGrandchildHoldsThePipe();
    void runIsStoppedAtTheLimit_data();
    void runIsStoppedAtTheLimit();
    void runIsKilledWhenItIgnoresTheStop();
    void stoppedRunTakesItsChildrenWithIt_data();
    void stoppedRunTakesItsChildrenWithIt();
    void stoppedRunLeavesItsChildrenTheirGrace_data();
    void stoppedRunLeavesItsChildrenTheirGrace();
    void runLeadsASessionOfItsOwn();
    void runLongerThanThirtySecondsIsNotCut();
    void trimInPlaceKeepsTheBuffer();

    void invocations_data();
    void invocations();
};

// QProcess prints this warning when its object goes away while the child still runs. Registering
// the pattern makes that a failure instead of a line in the log. Qt forgets such patterns when a
// test function ends, so they are set here anew each time.
void TestBridge::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
}

// After each row no child of this process may be left, neither running nor as a zombie nobody
// waited for. Comparing with an empty list, not just its size, makes a failure print what was
// found.
void TestBridge::cleanup()
{
    QCOMPARE(ChildrenOfThisProcess(), QStringList());
}

// The rows pin the order of the search: --vesk, then VESK_BIN, then the program's folder, then
// ~/.local/bin under HOME, then PATH. They also pin how strict each source is, for a source may
// take a name as it is, ask for something other than a folder, or ask for a file that may be
// executed.
void TestBridge::locateVesk_data()
{
    // In every string "@" stands for a fresh temporary folder.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("arguments");
    // Each entry has the form NAME=value. A variable that is not listed is not in the search's
    // environment at all; the real environment of the test process plays no part.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("currentDir");
    // An empty string here means that the search found nothing.
    QTest::addColumn<QString>("expected");

    const QStringList noFiles;
    const QStringList noArguments;
    const QString programDir = QStringLiteral("@/prog");
    const QString cwd = QStringLiteral("@/cwd");
    // Listed in the order of the search, which later rows depend on: mid(1) drops the file
    // VESK_BIN names and mid(2) also drops the one beside the program, so the next source has to
    // win. Keep the order when adding one.
    const QStringList everySource{QStringLiteral("x env/vesk"), QStringLiteral("x prog/vesk"),
                                  QStringLiteral("x home/.local/bin/vesk"),
                                  QStringLiteral("x bin/vesk")};
    // Goes with the list above. In rows that leave out env/vesk the variable still names it, which
    // also shows that the search passes over a VESK_BIN that names nothing.
    const QStringList everyVariable{QStringLiteral("VESK_BIN=@/env/vesk"),
                                    QStringLiteral("HOME=@/home"), QStringLiteral("PATH=@/bin")};

    Row("option wins though it names nothing", everySource, QStringList{"--vesk", "/opt/x/vesk"},
        everyVariable, programDir, cwd, "/opt/x/vesk");
    Row("option wins at any place", (everySource + QStringList{"x opt/vesk"}),
        QStringList{"--tab", "update", "--vesk", "@/opt/vesk"}, everyVariable, programDir, cwd,
        "@/opt/vesk");
    // The path goes back neither cleaned nor made absolute, in contrast to results from PATH
    // further down.
    Row("option taken as it is", everySource, QStringList{"--vesk", "./a/../vesk"}, everyVariable,
        programDir, cwd, "./a/../vesk");
    // Nothing follows --vesk here, so there is no value to take and the search goes on to
    // VESK_BIN.
    Row("option last is ignored", everySource, QStringList{"--tab", "--vesk"}, everyVariable,
        programDir, cwd, "@/env/vesk");
    Row("first option wins", everySource, QStringList{"--vesk", "a", "--vesk", "b"}, everyVariable,
        programDir, cwd, "a");
    // An empty value still counts as given: the search ends with nothing although all four other
    // sources hold a vesk.
    Row("empty option means not found", everySource, QStringList{"--vesk", ""}, everyVariable,
        programDir, cwd, "");
    // Another case, a joined "=b" and a single dash each fail to match, so the search falls
    // through to VESK_BIN.
    Row("option matched exactly", everySource, QStringList{"--VESK", "a", "--vesk=b", "-vesk", "c"},
        everyVariable, programDir, cwd, "@/env/vesk");

    Row("VESK_BIN a directory", QStringList{"d env/vesk", "x prog/vesk"}, noArguments,
        everyVariable, programDir, cwd, "@/prog/vesk");
    Row("VESK_BIN a dangling link", QStringList{"l env/vesk @/nowhere", "x prog/vesk"}, noArguments,
        everyVariable, programDir, cwd, "@/prog/vesk");
    Row("VESK_BIN empty", QStringList{"x prog/vesk"}, noArguments, QStringList{"VESK_BIN="},
        programDir, cwd, "@/prog/vesk");
    // A file that may not run is still the answer here, and it hides the good one beside the
    // program. Of the sources, PATH is the one that skips such a file. LocateRunnableVesk is
    // tested below for how it reports this choice.
    Row("VESK_BIN without execute permission", QStringList{"f env/vesk", "x prog/vesk"},
        noArguments, everyVariable, programDir, cwd, "@/env/vesk");
    Row("VESK_BIN a link kept as named",
        QStringList{"x real/tool", "l env/vesk @/real/tool", "x prog/vesk"}, noArguments,
        everyVariable, programDir, cwd, "@/env/vesk");
    // Existence is judged against the CurrentDir of the inputs, for the test does not change its
    // own folder. The result stays relative, just as the variable had it.
    Row("VESK_BIN relative to the current folder", QStringList{"x cwd/tools/vesk", "x prog/vesk"},
        noArguments, QStringList{"VESK_BIN=tools/vesk"}, programDir, cwd, "tools/vesk");

    Row("beside the program before per-user and PATH", everySource.mid(1), noArguments,
        everyVariable, programDir, cwd, "@/prog/vesk");
    Row("beside the program: a directory passed over",
        QStringList{"d prog/vesk", "x home/.local/bin/vesk"}, noArguments, everyVariable,
        programDir, cwd, "@/home/.local/bin/vesk");
    Row("per-user before PATH", everySource.mid(2), noArguments, everyVariable, programDir, cwd,
        "@/home/.local/bin/vesk");
    Row("per-user without execute permission", QStringList{"f home/.local/bin/vesk", "x bin/vesk"},
        noArguments, everyVariable, programDir, cwd, "@/home/.local/bin/vesk");

    Row("PATH: a directory named vesk skipped", QStringList{"d a/vesk", "x b/vesk"}, noArguments,
        QStringList{"PATH=@/a:@/b"}, programDir, cwd, "@/b/vesk");
    Row("PATH: a file without execute permission skipped", QStringList{"f a/vesk", "x b/vesk"},
        noArguments, QStringList{"PATH=@/a:@/b"}, programDir, cwd, "@/b/vesk");
    Row("PATH: links followed, kept as named",
        QStringList{"l a/vesk @/nowhere", "x real/tool", "l b/vesk @/real/tool"}, noArguments,
        QStringList{"PATH=@/a:@/b"}, programDir, cwd, "@/b/vesk");
    // A shell takes an empty PATH entry as the current folder. This search does not, so the vesk
    // that stands ready in @/cwd must not be found.
    Row("PATH: empty entries are not the current folder", QStringList{"x cwd/vesk"}, noArguments,
        QStringList{"PATH=:@/a::"}, programDir, cwd, "");
    Row("PATH: empty entries skipped", QStringList{"x cwd/vesk", "x b/vesk"}, noArguments,
        QStringList{"PATH=::@/b"}, programDir, cwd, "@/b/vesk");
    // PATH results come back absolute: "tools" is joined to @/cwd. A relative VESK_BIN, above,
    // stays as written.
    Row("PATH: relative entry", QStringList{"x cwd/tools/vesk"}, noArguments,
        QStringList{"PATH=@/a:tools"}, programDir, cwd, "@/cwd/tools/vesk");
    // The folder x is really made, so that the uncleaned path "@//x/..//bin/vesk" can be followed
    // on disk as well; the result is then "@/bin/vesk".
    Row("PATH: result made clean", QStringList{"d x", "x bin/vesk"}, noArguments,
        QStringList{"PATH=@//x/..//bin/"}, programDir, cwd, "@/bin/vesk");
    Row("PATH: relative result made absolute and clean", QStringList{"d cwd/x", "x cwd/bin/vesk"},
        noArguments, QStringList{"PATH=./x/../bin/"}, programDir, cwd, "@/cwd/bin/vesk");

    // A path that holds a byte that is not UTF-8 (a Latin-1 name) names the file of those bytes,
    // not the one its UTF-8 reading (with U+FFFD) would name; running it is refused later.
    const QString latin1 = Kept("v\xe9sk");
    Row("option with a byte that is not UTF-8", everySource, QStringList{"--vesk", "@/" + latin1},
        everyVariable, programDir, cwd, "@/" + latin1);
    Row("VESK_BIN with a byte that is not UTF-8", QStringList{"x env/" + latin1, "x prog/vesk"},
        noArguments, QStringList{"VESK_BIN=@/env/" + latin1}, programDir, cwd, "@/env/" + latin1);
    // The reverse of the row before: the file on disk bears U+FFFD in its name and the variable
    // the raw byte. A lossy conversion would match the two, so finding the one beside the program
    // proves that none took place.
    Row("VESK_BIN with such a byte, read as UTF-8 only",
        QStringList{QStringLiteral("x env/v\uFFFDsk"), "x prog/vesk"}, noArguments,
        QStringList{"VESK_BIN=@/env/" + latin1}, programDir, cwd, "@/prog/vesk");
    Row("HOME with such a byte", QStringList{"x " + latin1 + "/.local/bin/vesk", "x bin/vesk"},
        noArguments, QStringList{"HOME=@/" + latin1, "PATH=@/bin"}, programDir, cwd,
        "@/" + latin1 + "/.local/bin/vesk");
    Row("PATH with such a byte", QStringList{"x " + latin1 + "/vesk", "x bin/vesk"}, noArguments,
        QStringList{"PATH=@/" + latin1 + ":@/bin"}, programDir, cwd, "@/" + latin1 + "/vesk");

    Row("nothing anywhere", QStringList{"d cwd", "f bin/other"}, noArguments,
        QStringList{"HOME=@/home", "PATH=@/bin:@/cwd"}, programDir, cwd, "");
    // An empty program folder and an absent PATH must simply offer no candidate. HOME is set, but
    // nothing was made beneath it.
    Row("no program folder, PATH unset", noFiles, noArguments, QStringList{"HOME=@/home"}, "", cwd,
        "");
}

void TestBridge::locateVesk()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, programDir);
    QFETCH(QString, currentDir);
    QFETCH(QString, expected);

    TTemporaryFolder dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    // The text is taken by value, so replace changes a copy and the row's own strings keep their
    // "@".
    const auto rooted = [&root](QString text) { return text.replace(u'@', root); };
    // Made for each row because many of them name @/cwd as the current folder without listing it.
    // A row that lists "d cwd" too does no harm, since MakeFolders does not mind a folder that
    // exists.
    QDir().mkpath(root + QStringLiteral("/cwd"));
    MakeTree(root, files);
    // A failed check inside MakeTree returns just from MakeTree; without this the search would go
    // on over a half-built tree and report a misleading result.
    if (QTest::currentTestFailed())
        return;

    TLocateInputs inputs;
    for (const QString &argument : arguments)
        inputs.Arguments.append(rooted(argument));
    for (const QString &variable : environment) {
        // The split is at the first "=", so a value may hold more of them. "VESK_BIN=" inserts the
        // variable with an empty value, which is a different case from leaving it out.
        const qsizetype equals = variable.indexOf(u'=');
        inputs.Environment.insert(variable.left(equals), rooted(variable.mid(equals + 1)));
    }
    inputs.ProgramDir = rooted(programDir);
    inputs.CurrentDir = rooted(currentDir);

    QCOMPARE(LocateVesk(inputs), rooted(expected));
}

// Rows give both the path taken and the sentence about the one refused. A path comes with no
// problem. An empty path with a problem means that the search ended at a name that cannot run;
// both empty means there is nothing to say, as after an empty --vesk.
void TestBridge::toolTakenOnlyWhenItCanRun_data()
{
    // "@" stands for a fresh temporary folder, the program's folder is @/prog, the current one
    // @/cwd.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("runnableOnly"); // a search again, past a name that does not run
    QTest::addColumn<QString>("passOver");  // and past this program, which did not start
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem");

    const QStringList none;
    // A good vesk in the per-user place, put into many rows on purpose: where the expected path is
    // still empty, the search stopped at the bad name and did not quietly take this one.
    const QStringList later{"x home/.local/bin/vesk"};
    const QStringList home{"HOME=@/home"};
    const QString noProblem;
    Row("a program that runs", QStringList{"x opt/vesk"}, QStringList{"--vesk", "@/opt/vesk"}, none,
        false, "", "@/opt/vesk", noProblem);
    Row("--vesk naming nothing", later, QStringList{"--vesk", "@/opt/vesk"}, home, false, "", "",
        "Could not run @/opt/vesk: it does not exist.");
    Row("--vesk naming a folder", later, QStringList{"--vesk", "@/home"}, home, false, "", "",
        "Could not run @/home: it is a folder.");
    Row("--vesk naming a file that may not run", QStringList{"f opt/vesk"} + later,
        QStringList{"--vesk", "@/opt/vesk"}, home, false, "", "",
        "Could not run @/opt/vesk: you may not execute it.");
    Row("--vesk naming a device", later, QStringList{"--vesk", "/dev/null"}, home, false, "", "",
        "Could not run /dev/null: it is not a regular file.");
    // A bare name is looked for on PATH to judge whether it can run, yet the path returned is
    // still the bare "tool".
    Row("--vesk naming a program on PATH by its name", QStringList{"x bin/tool"},
        QStringList{"--vesk", "tool"}, QStringList{"PATH=@/bin"}, false, "", "tool", noProblem);
    Row("an empty --vesk names nothing", later, QStringList{"--vesk", ""}, home, false, "", "",
        noProblem);
    Row("VESK_BIN naming a file that may not run", QStringList{"f env/vesk"} + later, none,
        QStringList{"VESK_BIN=@/env/vesk", "HOME=@/home"}, false, "", "",
        "Could not run @/env/vesk: you may not execute it.");
    // Naming nothing does not end the search for VESK_BIN, as it does for --vesk. The next row has
    // no other vesk to offer, and then the reason for VESK_BIN comes out after all.
    Row("VESK_BIN naming nothing, passed over", later, none,
        QStringList{"VESK_BIN=@/env/vesk", "HOME=@/home"}, false, "", "@/home/.local/bin/vesk",
        noProblem);
    Row("VESK_BIN naming nothing, and nothing else", none, none,
        QStringList{"VESK_BIN=@/env/vesk", "HOME=@/home"}, false, "", "",
        "Could not run @/env/vesk: it does not exist.");
    Row("beside the program, a file that may not run", QStringList{"f prog/vesk"} + later, none,
        home, false, "", "", "Could not run @/prog/vesk: you may not execute it.");

    Row("again: past --vesk", later, QStringList{"--vesk", "@/opt/vesk"}, home, true, "",
        "@/home/.local/bin/vesk", noProblem);
    // The first --vesk is the one that counts. The second names a file that runs, but with no HOME
    // set the per-user place cannot offer it either, so the reason for the first is reported.
    Row("again: a later --vesk still not looked at", later,
        QStringList{"--vesk", "@/opt/vesk", "--vesk", "@/home/.local/bin/vesk"}, none, true, "", "",
        "Could not run @/opt/vesk: it does not exist.");
    // The wider search starts from the top again, so a --vesk that has been put right since is
    // taken before the per-user one.
    Row("again: --vesk that runs now", QStringList{"x opt/vesk"} + later,
        QStringList{"--vesk", "@/opt/vesk"}, home, true, "", "@/opt/vesk", noProblem);
    Row("again: past VESK_BIN and beside", QStringList{"f env/vesk", "f prog/vesk"} + later, none,
        QStringList{"VESK_BIN=@/env/vesk", "HOME=@/home"}, true, "", "@/home/.local/bin/vesk",
        noProblem);
    Row("again: past an empty --vesk", later, QStringList{"--vesk", ""}, home, true, "",
        "@/home/.local/bin/vesk", noProblem);
    // With nothing to fall back on, the problem is the one the ordinary search would give for
    // --vesk.
    Row("again, nothing runs: why the first search ends", QStringList{"f opt/vesk"},
        QStringList{"--vesk", "@/opt/vesk"}, home, true, "", "",
        "Could not run @/opt/vesk: you may not execute it.");
    Row("again: past the program that did not start", QStringList{"x opt/vesk"} + later,
        QStringList{"--vesk", "@/opt/vesk"}, home, true, "@/opt/vesk", "@/home/.local/bin/vesk",
        noProblem);
    Row("again: past it on PATH too", QStringList{"x a/vesk", "x b/vesk"}, none,
        QStringList{"PATH=@/a:@/b"}, true, "@/a/vesk", "@/b/vesk", noProblem);
    // The program passed over can run as far as its file shows, so the search has no reason of its
    // own to give and the problem stays empty.
    Row("again: it alone, whose reason the window has", QStringList{"x opt/vesk"},
        QStringList{"--vesk", "@/opt/vesk"}, home, true, "@/opt/vesk", "", noProblem);
}

void TestBridge::toolTakenOnlyWhenItCanRun()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, runnableOnly);
    QFETCH(QString, passOver);
    QFETCH(QString, path);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    const auto rooted = [&dir](QString text) { return text.replace(u'@', dir.path()); };
    QDir().mkpath(rooted(QStringLiteral("@/cwd")));
    MakeTree(dir.path(), files);
    if (QTest::currentTestFailed())
        return;
    TLocateInputs inputs;
    for (const QString &argument : arguments)
        inputs.Arguments.append(rooted(argument));
    for (const QString &variable : environment) {
        const qsizetype equals = variable.indexOf(u'=');
        inputs.Environment.insert(variable.left(equals), rooted(variable.mid(equals + 1)));
    }
    inputs.ProgramDir = rooted(QStringLiteral("@/prog"));
    inputs.CurrentDir = rooted(QStringLiteral("@/cwd"));
    // The row's two switches for the second search; with false and an empty PassOver the inputs
    // describe an ordinary first one.
    inputs.RunnableOnly = runnableOnly;
    inputs.PassOver = rooted(passOver);

    const TLocatedVesk located = LocateRunnableVesk(inputs);
    QCOMPARE(located.Path, rooted(path));
    // The path stands apart in the sentence that names it.
    static const QRegularExpression named(QStringLiteral("^(Could not run )(.+)(: [^:]+)$"));
    const QString expected = rooted(problem);
    // The last group takes no colon, so the split falls at the last ": " and a path that holds
    // colons stays whole in the middle group. An empty problem does not match and is compared as
    // it stands.
    const QRegularExpressionMatch match = named.match(expected);
    QCOMPARE(located.Problem, match.hasMatch()
                                  ? match.captured(1) + Apart(match.captured(2)) + match.captured(3)
                                  : expected);
}

// The real environment and folder, as the window reads them at start-up.
void TestBridge::locateReadsItsInputsByTheirBytes()
{
    TTemporaryFolder dir;
    const QString here = dir.path() + Kept("/caf\xe9");
    MakeTree(dir.path(), {Kept("x caf\xe9/v\xe9sk")});
    const QByteArray oldBin = qgetenv("VESK_BIN");
    // Declared after the folder, so it runs before the folder is removed, and also when a check
    // fails midway. By then the process has left the folder that is about to go.
    const auto restore = qScopeGuard([&] {
        qputenv("VESK_BIN", oldBin);
        QVERIFY(QDir::setCurrent(QStringLiteral(VESK_BUILD_DIR)));
    });

    // The variable is set from raw bytes: 0xE9 alone is not UTF-8, and a conversion to UTF-8 on
    // the way would put another name into the environment.
    qputenv("VESK_BIN", KeptBytes(here + Kept("/v\xe9sk")));
    QCOMPARE(LocateVesk(QStringList()), here + Kept("/v\xe9sk"));
    // Relative to a current folder whose name is not UTF-8 either.
    QCOMPARE(::chdir(KeptBytes(here).constData()), 0);
    // A relative name comes back as it is. It is found just because the current folder, whose own
    // name holds the byte 0xE9, was read without loss.
    qputenv("VESK_BIN", "v\xe9sk");
    QCOMPARE(LocateVesk(QStringList()), Kept("v\xe9sk"));
}

// The raw strings hand the backslashes to the shell's printf, which turns \303\274 into the two
// bytes of "ü". Where succeeds is false, the exact status is left to the capture test below; here
// it need only differ from 0 and -1.
void TestBridge::runOutputAndStatus_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("output");

    Row("word between blanks", QByteArray(R"(printf ' \t\n\r\n  word\n \n')"), true, "word");
    Row("only blanks", QByteArray(R"(printf ' \n\t \r\n')"), true, "");
    Row("nothing", QByteArray(), true, "");
    // Codes below the blank are trimmed at both ends just as blanks are, escape (\033) among them.
    // The tab between a and b is inside the text and stays.
    Row("control bytes are blanks", QByteArray(R"(printf '\001\033 a\tb \037\n')"), true, "a\tb");
    Row("inner line ends kept as they are", QByteArray(R"(printf 'one\r\ntwo\rthree\n')"), true,
        "one\r\ntwo\rthree");
    // The no-break space at the end stays: trimming takes the control codes and the plain blank,
    // not all that Unicode counts as space.
    Row("UTF-8 unchanged, no-break space kept",
        QByteArray(R"(printf 'gr\303\274\303\237e \342\234\223\302\240\n')"), true,
        QStringLiteral("grüße ✓\u00a0"));
    Row("standard error only", QByteArray("echo 'to standard error' >&2"), true,
        "to standard error");
    Row("both streams in the order written", QByteArray("echo one; echo two >&2; echo three"), true,
        "one\ntwo\nthree");
    Row("exit 3", QByteArray("echo 'it failed'; exit 3"), false, "it failed");
    // 255 is the byte that -1 would leave as an exit status, so this row makes sure that it is not
    // reported as -1, the value for a run that did not start.
    Row("exit 255 is a run, not a failed start", QByteArray("exit 255"), false, "");
    Row("killed by SIGKILL", QByteArray("echo before; kill -KILL $$"), false, "before");
    Row("ended by SIGTERM", QByteArray("kill -TERM $$"), false, "");
}

void TestBridge::runOutputAndStatus()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(bool, succeeds);
    QFETCH(QString, output);

    TFakeVesk fake;
    fake.SetBehaviour(behaviour);
    // The text is filled beforehand to show that a run replaces it. The row that prints nothing
    // would otherwise pass even if the string were left alone.
    QString got = QStringLiteral("left from before");
    const int status = RunVesk(TFakeVesk::Path(), {QStringLiteral("version")}, got);
    QCOMPARE(got, output);
    if (succeeds) {
        QCOMPARE(status, 0);
    } else {
        QVERIFY2(status != 0 && status != -1, qPrintable(QString::number(status)));
    }
}

// A signal is reported as 128 plus its number, as shells do it: SIGKILL gives 137 and SIGTERM 143.
// A tool that exits with 143 by itself has the same status as one ended by SIGTERM, so Signal,
// which is 0 for the first and 15 for the second, tells them apart.
void TestBridge::captureSaysHowTheToolEnded_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("signal");

    Row("exit 0", QByteArray("echo done"), 0, 0);
    Row("exit 143 of its own", QByteArray("exit 143"), 143, 0);
    Row("killed by SIGKILL", QByteArray("echo before; kill -KILL $$"), 128 + 9, 9);
    Row("ended by SIGTERM", QByteArray("kill -TERM $$"), 128 + 15, 15);
}

// The one outcome of a captured run: the same status and output as RunVesk gives, and the
// signal that ended the tool; only the time limit counts as stopped.
void TestBridge::captureSaysHowTheToolEnded()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(int, status);
    QFETCH(int, signal);

    TFakeVesk fake;
    fake.SetBehaviour(behaviour);
    const TRunResult capture = Captured(TFakeVesk::Path(), {});
    QCOMPARE(StatusOf(capture), status);
    QCOMPARE(capture.Signal, signal);
    QVERIFY(capture.EndedBy == TEndedBy::Exit || capture.EndedBy == TEndedBy::Signal);
    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), status);
    QCOMPARE(capture.Output, output);

    // With no path nothing is started, yet the result is complete: its output holds the message to
    // show and its signal is 0.
    const TRunResult none = Captured(QString(), {});
    QVERIFY(!none.Started);
    QVERIFY(none.EndedBy == TEndedBy::NotStarted);
    QCOMPARE(none.Output, NotFoundText());
    QCOMPARE(none.Signal, 0);
}

// The expected texts hold Linux's numbers, where SIGUSR1 is 10 on x86 and ARM. The last row has no
// name to give, so the brackets are left out too.
void TestBridge::signalThatEndedTheToolIsNamed_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("text");

    Row("SIGKILL", int(SIGKILL), "the tool was ended by signal 9 (Killed)");
    Row("SIGSEGV", int(SIGSEGV), "the tool was ended by signal 11 (Segmentation fault)");
    Row("one the window names not itself", int(SIGUSR1),
        "the tool was ended by signal 10 (User defined signal 1)");
    Row("a number the system does not know", 200, "the tool was ended by signal 200");
}

void TestBridge::signalThatEndedTheToolIsNamed()
{
    QFETCH(int, signal);
    QFETCH(QString, text);

    QCOMPARE(EndedBySignalText(signal), text);
}

void TestBridge::runReturnsSeveralMegabytesWhole()
{
    TFakeVesk fake;
    // The numbers and their line ends come to almost seven million bytes, far more than a pipe
    // holds at once. The tool would block in its write if the run did not read while it waits.
    fake.SetBehaviour(R"(printf ' \n'; seq 1 1000000; printf '\n\t ')");
    QString expected;
    for (int i = 1; i <= 1000000; ++i) {
        expected += QString::number(i);
        if (i < 1000000)
            expected += u'\n';
    }

    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), 0);
    // The sizes are compared first, so that a cut output is reported with two readable numbers.
    QCOMPARE(output.size(), expected.size());
    QVERIFY(output == expected); // QCOMPARE would print megabytes on a mismatch
}

void TestBridge::runKeepsCharactersThatStraddleReads()
{
    // Ten bytes a line, so the pipe's reads end inside characters of two, three and four bytes.
    TFakeVesk fake;
    // A line is 2 + 3 + 4 bytes and its end. A read of 65536 bytes, for one, would stop after 6553
    // lines and 6 bytes, which is one byte into the four-byte character.
    fake.SetBehaviour("yes '\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80' | head -n 300000");
    QString expected;
    for (int i = 0; i < 300000; ++i)
        expected += QStringLiteral("\u00E9\u20AC\U0001F600\n");
    // The run trims the last line end, so the expected text drops it as well.
    expected.chop(1);

    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), 0);
    QCOMPARE(output.size(), expected.size());
    QVERIFY(output == expected);
}

// The rows aim at what a reader fed in pieces must hold back until more arrives: an unfinished
// character, blanks that may prove to be the last ones, and a byte order mark whose three bytes
// come apart.
void TestBridge::outputReadInPiecesReadsAsTheWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    Row("byte order mark first", QByteArray("\xEF\xBB\xBF  abc"));
    Row("blanks, then the mark", QByteArray(" \n\xEF\xBB\xBF abc\t\n"));
    // The length is given because the text holds a NUL, at which a plain literal would end: 3
    // bytes of mark, 2 control codes and 7 for " vesk 2" make 12.
    Row("the mark, then control codes", QByteArray("\xEF\xBB\xBF\0\x01 vesk 2", 12));
    Row("the mark, then only blanks", QByteArray("\xEF\xBB\xBF \n"));
    Row("the mark twice", QByteArray("\xEF\xBB\xBF \xEF\xBB\xBF x"));
    Row("the mark inside", QByteArray("ab\xEF\xBB\xBF\xEF\xBB\xBF"));
    Row("several bytes a character", QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    Row("bytes that are not UTF-8",
        QByteArray("a\xC3(b\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80z\x80"));
    Row("unfinished at the end", QByteArray("abc\xF0\x9F\x98"));
    Row("unfinished before blanks", QByteArray("abc\xE2\x82 \r\n"));
    Row("control codes inside", QByteArray("\x01a\x1F b\x7F\x01"));
    Row("only blanks", QByteArray(" \t\r\n\x01"));
}

void TestBridge::outputReadInPiecesReadsAsTheWhole()
{
    QFETCH(QByteArray, bytes);
    // Works out the expected text on the whole input: trim, drop one byte order mark if it now
    // stands first, and trim what stood behind it. For " \n", the mark and " abc\t\n" this leaves
    // "abc". A second mark is not dropped, so it stays in the text.
    QByteArray trimmed = bytes;
    TrimControlInPlace(trimmed);
    if (trimmed.startsWith("\xEF\xBB\xBF")) {
        trimmed.remove(0, 3);
        TrimControlInPlace(trimmed);
    }
    const QString whole = DecodeKeepingBytes(trimmed);
    // Cut in two at every place, and byte by byte.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        // A new reader for each cut, since Finish ends its text. The first and last cuts give one
        // empty piece, which must change nothing.
        TOutputText text;
        text.Add(QByteArrayView(bytes).first(cut));
        text.Add(QByteArrayView(bytes).sliced(cut));
        QCOMPARE(text.Finish(), whole);
    }
    // One byte at a time splits each character and the mark at all their inner places in a single
    // run.
    TOutputText text;
    for (const char byte : bytes)
        text.Add(QByteArrayView(&byte, 1));
    QCOMPARE(text.Finish(), whole);
}

// Each byte that is not part of a well-formed character is kept, so the bytes come back exactly;
// well-formed UTF-8 reads as the toolkit reads it.
void TestBridge::bytesThatAreNotUtf8AreKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A byte maps to a lone low surrogate, 0x80 to U+DC80 and 0xFF to U+DCFF. Well-formed UTF-8
    // cannot yield one by itself, so a kept byte cannot be mistaken for a character of the text.
    const auto kept = [](uchar byte) { return QChar(char16_t(0xDC00 + byte)); };
    Row("UTF-8 of one to four bytes", QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
        QStringLiteral("aé€😀"));
    Row("the replacement character itself", QByteArray("mod\xEF\xBF\xBDl"),
        QStringLiteral("mod\uFFFDl"));
    // Two literals, because "\xBFa" in one would be read as a single, longer hex escape. The plain
    // decoder keeps the mark at the start too; dropping it is the work of TOutputText.
    Row("byte order marks",
        QByteArray("\xEF\xBB\xBF"
                   "a\xEF\xBB\xBF"),
        QStringLiteral("\uFEFFa\uFEFF"));
    Row("a Latin-1 name", QByteArray("mod\xE9l.gguf"),
        QStringLiteral("mod") + kept(0xE9) + QStringLiteral("l.gguf"));
    // Just the lead byte is kept as a byte. The "(" after it is a character in its own right and
    // must not be swallowed with it.
    Row("lead without its continuation", QByteArray("\xC3("), QString(kept(0xC3)) + u'(');
    Row("lone continuation", QByteArray("\x80"), QString(kept(0x80)));
    Row("overlong slash", QByteArray("\xC0\xAF"), QString(kept(0xC0)) + kept(0xAF));
    // These three bytes would spell U+D800 and the four of the next row 0x110000. Neither is valid
    // UTF-8, so they are kept byte by byte instead of as one character.
    Row("surrogate written as UTF-8", QByteArray("\xED\xA0\x80"),
        QString(kept(0xED)) + kept(0xA0) + kept(0x80));
    Row("beyond U+10FFFF", QByteArray("\xF4\x90\x80\x80"),
        QString(kept(0xF4)) + kept(0x90) + kept(0x80) + kept(0x80));
    Row("unfinished at the end", QByteArray("ab\xF0\x9F\x98"),
        QStringLiteral("ab") + kept(0xF0) + kept(0x9F) + kept(0x98));
    Row("bytes that never begin one", QByteArray("\xF5\xFE\xFF"),
        QString(kept(0xF5)) + kept(0xFE) + kept(0xFF));
}

void TestBridge::bytesThatAreNotUtf8AreKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(DecodeKeepingBytes(bytes), text);
    QCOMPARE(KeptBytes(text), bytes);
    // PassesUnchanged must agree with the validity of the bytes: a text passes exactly when no
    // byte in it had to be kept. U+FFFD that really came as UTF-8 passes.
    QCOMPARE(PassesUnchanged(text), QByteArrayView(bytes).isValidUtf8());
    // As a captured run reads it, whatever pieces the pipe gives.
    TOutputText output;
    for (const char byte : bytes)
        output.Add(QByteArrayView(&byte, 1));
    // TOutputText drops a mark at the start, so three bytes fewer come back in that row. It would
    // trim outer blanks as well, but no row here has any.
    QCOMPARE(KeptBytes(output.Finish()), bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

void TestBridge::runWaitsForTheToolAfterItClosesItsOutput()
{
    TFakeVesk fake;
    // Closing both streams ends the pipe a second before the tool ends. Were the end of output
    // taken for the end of the run, the file "ended" would not exist yet when the test looks for
    // it.
    fake.SetBehaviour(R"(echo early; exec >&- 2>&-; sleep 1; echo >"$FAKE_VESK_DIR/ended")");
    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), 0);
    QCOMPARE(output, QStringLiteral("early"));
    QVERIFY(QFile::exists(fake.Dir() + QStringLiteral("/ended")));
}

void TestBridge::runPassesArgumentsByteForByte()
{
    TFakeVesk fake;
    // Two of the arguments would create this file if a shell expanded them. That it is missing at
    // the end shows that none stood between the run and the tool.
    const QString marker = fake.Dir() + QStringLiteral("/expanded");
    // The empty argument stands first, where a command line put together as one text would lose
    // it. The others hold blanks, quotes, a line end and signs that a shell would act on.
    const QStringList arguments{QString(),
                                QStringLiteral("two words"),
                                QStringLiteral("  padded  "),
                                QStringLiteral("it's \"quoted\""),
                                QStringLiteral("$(touch ") + marker + u')',
                                QStringLiteral("`touch ") + marker + u'`',
                                QStringLiteral("a;b && c | d"),
                                QStringLiteral("first line\nsecond line"),
                                QStringLiteral("*"),
                                QStringLiteral("$HOME ~ \\n"),
                                QStringLiteral("--as"),
                                QStringLiteral("grüße")};
    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), arguments, output), 0);
    QCOMPARE(fake.Calls(), QList<QStringList>{arguments});
    QVERIFY(!QFile::exists(marker));
}

// QProcess passes each argument and the program as UTF-8, so a byte that is not UTF-8 would reach
// the tool as U+FFFD: the tool is not run at all, and the output says why.
void TestBridge::runRefusesWhatWouldReachTheToolChanged_data()
{
    QTest::addColumn<QString>("program"); // "@" is the fake's folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");

    const QString name = Kept("mod\xe9l.gguf");
    // The message quotes the argument at fault, set apart by Apart, wherever it stands in the
    // list. Nothing is run, though the arguments before it are in order.
    Row("an argument", TFakeVesk::Path(), QStringList{"--as", "ana", "models", "rm", name, "--yes"},
        "vesk was not run: \"" + Apart(name) +
            "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
    Row("the first argument", TFakeVesk::Path(),
        QStringList{"--as", Kept("Jos\xe9"), "config", "reset", "x"},
        "vesk was not run: \"" + Apart(Kept("Jos\xe9")) +
            "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
    // C strings end at a NUL: "llama3<NUL>-evil" would reach the tool as "llama3", another
    // model. It is named with the NUL's picture, so that the message shows where it stands.
    Row("an argument with a NUL", TFakeVesk::Path(),
        QStringList{"--as", "ana", "models", "rm", QStringLiteral("llama3") + QChar(0) + "-evil",
                    "--yes"},
        QStringLiteral("vesk was not run: \"\u2068llama3\u2400-evil\u2069\" holds a NUL character, "
                       "which cannot be passed to it unchanged."));
    Row("a NUL alone", TFakeVesk::Path(), QStringList{"config", "set", "x", QString(QChar(0))},
        QStringLiteral("vesk was not run: \"\u2068\u2400\u2069\" holds a NUL character, which "
                       "cannot be passed to it unchanged."));
    // A vesk at the path's UTF-8 reading exists too, and is not run in its place.
    Row("the program's path", Kept("@/v\xe9sk"), QStringList{"version"},
        "Could not run " + Apart(Kept("@/v\xe9sk")) +
            ": its path holds a byte that is not UTF-8, which cannot be passed on unchanged. "
            "Name vesk by a path in UTF-8 (a link to it will do).");
}

void TestBridge::runRefusesWhatWouldReachTheToolChanged()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);

    TFakeVesk fake;
    for (const char *name : {"/v\xe9sk", "/v\xef\xbf\xbdsk"})
        QCOMPARE(::symlink(VESK_FIXTURES "/fakevesk", (fake.Dir().toUtf8() + name).constData()), 0);
    program.replace(u'@', fake.Dir());
    output.replace(u'@', fake.Dir());
    QString got;
    QCOMPARE(RunVesk(program, arguments, got), -1);
    QCOMPARE(got, output);
    QCOMPARE(fake.RawCalls().size(), 0);

    // The same names printed as UTF-8 (U+FFFD itself, say) go as they are, byte for byte.
    QCOMPARE(RunVesk(TFakeVesk::Path(), {"rm", QStringLiteral("mod\uFFFDl é")}, got), 0);
    // Compared as raw bytes, for as QString a U+FFFD that was sent and one that came from a lossy
    // reading would look the same.
    const QList<QByteArray> sent{"rm", "mod\xef\xbf\xbdl \xc3\xa9"};
    QCOMPARE(fake.RawCalls(), QList<QList<QByteArray>>{sent});
}

void TestBridge::runInheritsEnvironmentAndFolder()
{
    TFakeVesk fake;
    qputenv("VESK_TEST_MARK", "a b");
    const auto unset = qScopeGuard([] { qunsetenv("VESK_TEST_MARK"); });
    // pwd -P prints the folder with its links resolved, which is why the expected side uses
    // canonicalPath.
    fake.SetBehaviour(R"(echo "$VESK_TEST_MARK"; pwd -P)");
    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), 0);
    QCOMPARE(output, QStringLiteral("a b\n") + QDir::current().canonicalPath());
}

// A bare name such as "vesk" (from --vesk or VESK_BIN) that names a file in the current folder
// runs that file; only a name that names no file is looked up in PATH.
void TestBridge::runBareNameOfAFileInTheCurrentFolder_data()
{
    // What stands under the name vesk in the current folder: "file" for a script, "directory" for
    // a folder, and empty for nothing.
    QTest::addColumn<QString>("here");
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<QString>("output");
    Row("file here and on PATH", "file", true, "here");
    Row("file here, none on PATH", "file", false, "here");
    Row("directory here", "directory", true, "path");
    Row("nothing here", "", true, "path");
}

void TestBridge::runBareNameOfAFileInTheCurrentFolder()
{
    QFETCH(QString, here);
    QFETCH(bool, onPath);
    QFETCH(QString, output);

    QTemporaryDir dir;
    // The script prints the word it is given, so the output alone tells which of the two was run.
    const auto writeTool = [](const QString &path, const QByteArray &word) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho " + word + "\n");
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    };
    QDir().mkpath(dir.filePath(QStringLiteral("here")));
    if (here == u"file")
        writeTool(dir.filePath(QStringLiteral("here/vesk")), "here");
    else if (here == u"directory")
        QDir().mkpath(dir.filePath(QStringLiteral("here/vesk")));
    if (onPath)
        writeTool(dir.filePath(QStringLiteral("bin/vesk")), "path");

    const QString oldDir = QDir::currentPath();
    const QByteArray oldPath = qgetenv("PATH");
    // Runs before the temporary folder is removed, being declared after it, and brings back the
    // folder and PATH even when a check below fails.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(oldDir);
        qputenv("PATH", oldPath);
    });
    QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("here"))));
    // The temporary bin folder comes first, so its vesk wins over one the system may have. In the
    // row without a tool there, that folder is not even made, which PATH allows.
    qputenv("PATH",
            (dir.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());

    QString got;
    QCOMPARE(RunVesk(QStringLiteral("vesk"), {}, got), 0);
    QCOMPARE(got, output);
}

void TestBridge::runGivesTheToolAnInputAtItsEnd()
{
    TFakeVesk fake;
    // cat returns at once only if the input is at its end, and read then fails, which prints the
    // line that is looked for.
    fake.SetBehaviour("cat; read -r line || echo 'input ended'");
    QString output;
    // With an open input the tool would wait for ever; the limit turns that into a failure.
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output, 20'000), 0);
    QCOMPARE(output, QStringLiteral("input ended"));
}

void TestBridge::runWithoutPathStartsNothing()
{
    QString output = QStringLiteral("left from before");
    QCOMPARE(RunVesk(QString(), {QStringLiteral("version")}, output), -1);
    QCOMPARE(output, QStringLiteral("The vesk command was not found."));
}

void TestBridge::runThatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");

    // "@" is a temporary folder; content, when given, is written to the program's path.
    Row("missing file", "@/missing/vesk", QByteArray(), false);
    Row("name on no PATH entry", "vesk-on-no-path-entry", QByteArray(), false);
    Row("no execute permission", "@/vesk", QByteArray("#!/bin/sh\necho hi\n"), false);
    // May be executed but has no "#!" line, so the system refuses to start it. A shell would run
    // such a file itself; the run must report a failed start instead.
    Row("not a program", "@/vesk", QByteArray("echo hi\n"), true);
    Row("a folder", "@", QByteArray(), false);
}

void TestBridge::runThatCannotStart()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);

    QTemporaryDir dir;
    program.replace(u'@', dir.path());
    if (!content.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Without this the owner may read and write the file but not execute it, which is the "no
        // execute permission" row.
        if (executable)
            permissions |= QFileDevice::ExeOwner;
        QVERIFY(file.setPermissions(permissions));
    }

    // A failed start never reports finished: waiting for it would run into the limit.
    QString output;
    QCOMPARE(RunVesk(program, {QStringLiteral("version")}, output, 10'000), -1);
    // The reason after the colon is not compared, as it differs from row to row; the second
    // condition just asks that there is one.
    const QString prefix = QStringLiteral("Could not run ") + Apart(program) + QStringLiteral(": ");
    QVERIFY2(output.startsWith(prefix) && output.size() > prefix.size(), qPrintable(output));
}

void TestBridge::runEndsWhenTheChildExitsThoughAGrandchildHoldsThePipe()
{
    TFakeVesk fake;
    // The background sleep inherits the tool's output, so the pipe stays open for a minute after
    // the tool has exited. The run has to end with the tool's exit, not with the end of the pipe.
    fake.SetBehaviour(R"(sleep 60 & echo $! >"$FAKE_VESK_DIR/grandchild"; echo started)");
    qint64 grandchild = 0;
    // The sleep is meant to outlive the run, so the test ends it itself. The number is 0 until it
    // has been read, and a kill with 0 would hit the test's own process group, hence the check.
    const auto killGrandchild = qScopeGuard([&grandchild] {
        if (grandchild > 0)
            ::kill(pid_t(grandchild), SIGKILL);
    });

    QString output;
    const int status = RunVesk(TFakeVesk::Path(), {QStringLiteral("connect"), "x"}, output);
    QFile file(fake.Dir() + QStringLiteral("/grandchild"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    grandchild = file.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 0);

    QCOMPARE(status, 0);
    QCOMPARE(output, QStringLiteral("started"));
    QCOMPARE(::kill(pid_t(grandchild), 0), 0); // still running, so the run did not wait for it
}

void TestBridge::runIsStoppedAtTheLimit_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("output");

    const QString stop = StopLine(1);
    // exec puts the sleep in the shell's place, so there is one process to stop and the stop line
    // is the whole output.
    Row("silent", QByteArray("exec sleep 60"), stop);
    Row("output kept", QByteArray("echo partial; exec sleep 60"),
        QStringLiteral("partial\n") + stop);
    // Its background sleep must go too, or it would hold the pipe for a minute. The group's
    // SIGTERM may have ended that sleep already, so the trap's own kill is kept quiet.
    Row("exits with 0 when asked to stop",
        QByteArray(R"(trap 'kill $! 2>/dev/null; echo stopping; exit 0' TERM; echo partial; )"
                   R"(sleep 60 & wait)"),
        QStringLiteral("partial\nstopping\n") + stop);
}

void TestBridge::runIsStoppedAtTheLimit()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, output);

    TFakeVesk fake;
    fake.SetBehaviour(behaviour);
    QElapsedTimer timer;
    timer.start();
    const TRunResult capture = Captured(TFakeVesk::Path(), {}, 1'000);
    QCOMPARE(capture.Output, output);
    // A tool that exits with 0 after the stop was asked for must not look like a success, and -1
    // would claim that it had not started.
    QVERIFY2(StatusOf(capture) != 0 && StatusOf(capture) != -1,
             qPrintable(QString::number(StatusOf(capture))));
    QVERIFY(capture.EndedBy == TEndedBy::TimeLimit); // also a tool that exits with 0 on SIGTERM
    // Far below the tool's minute, and below the 30 s that a wait without a limit gives up at.
    QVERIFY2(timer.elapsed() < 20'000, qPrintable(QString::number(timer.elapsed())));
}

void TestBridge::runIsKilledWhenItIgnoresTheStop()
{
    TFakeVesk fake;
    fake.SetBehaviour(
        // Its sleep gets the stop too; waiting for it in the background keeps bash from
        // reporting that sleep's end in the output.
        R"(trap 'echo "ignoring TERM"' TERM; echo partial; while :; do sleep 0.2 & wait $!; done)");
    QElapsedTimer timer;
    timer.start();
    QString output;
    const int status = RunVesk(TFakeVesk::Path(), {}, output, 1'000);
    const qint64 elapsed = timer.elapsed();
    // The trap's line stands there once, so the tool was sent one SIGTERM, not one after another.
    // What it printed after the stop was asked for is still collected, and the stop line comes
    // last.
    QCOMPARE(output, QStringLiteral("partial\nignoring TERM\n") + StopLine(1));
    QVERIFY2(status != 0 && status != -1, qPrintable(QString::number(status)));
    // SIGKILL only after the grace period that follows the limit.
    QVERIFY2(elapsed >= 2'500 && elapsed < 20'000, qPrintable(QString::number(elapsed)));
}

// A tool stuck in a child of its own (a downloader, a sleep) must not leave that child running
// once the window stops the tool, whether or not the child heeds SIGTERM.
void TestBridge::stoppedRunTakesItsChildrenWithIt_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    Row("child ends on SIGTERM", QByteArray(R"(sleep 60 & echo $! >"$FAKE_VESK_DIR/child"; wait)"));
    // An ignored signal stays ignored across exec, so this sleep outlasts SIGTERM and just SIGKILL
    // ends it. The shell around it keeps the default and ends at once.
    Row("child ignores SIGTERM",
        QByteArray(R"((trap '' TERM; exec sleep 60) & echo $! >"$FAKE_VESK_DIR/child"; wait)"));
}

void TestBridge::stoppedRunTakesItsChildrenWithIt()
{
    QFETCH(QByteArray, behaviour);

    TFakeVesk fake;
    fake.SetBehaviour(behaviour);
    qint64 child = 0;
    // Ends the sleep if the run under test did not, so that a failure leaves no process behind for
    // a minute.
    const auto killChild = qScopeGuard([&child] {
        if (child > 0)
            ::kill(pid_t(child), SIGKILL);
    });
    QString output;
    const int status = RunVesk(TFakeVesk::Path(), {}, output, 1'000);
    child = fake.ReadNumber(QStringLiteral("child"));
    QVERIFY(child > 0);
    QVERIFY(status != 0);
    QCOMPARE(output, StopLine(1));
    // Tried again for a while because the run returns when the tool itself ends, while a child
    // that ignores SIGTERM is killed later, once the grace is over.
    QTRY_VERIFY(ProcessEnded(child));
}

void TestBridge::stoppedRunLeavesItsChildrenTheirGrace_data()
{
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<bool>("cleansUp");
    // Its own sleep gets the group's SIGTERM too, so the trap runs at once.
    Row("child cleans up on SIGTERM",
        QByteArray(
            R"(trap 'sleep 1; echo >"$FAKE_VESK_DIR/cleaned"; exit 0' TERM; sleep 60 & wait)"),
        true);
    // This one has no clean-up and does not end by itself within the grace, so its end can be put
    // down to SIGKILL.
    Row("child ignores SIGTERM", QByteArray("trap '' TERM; exec sleep 60"), false);
}

// The run ends when the tool ends on SIGTERM; what the tool started is not cut off with it but
// keeps the rest of the grace to clean up, and whatever of it is still there when the grace is
// over gets SIGKILL.
void TestBridge::stoppedRunLeavesItsChildrenTheirGrace()
{
    QFETCH(QByteArray, child);
    QFETCH(bool, cleansUp);

    TFakeVesk fake;
    // The raw string opens with the ")" that closes the subshell, so the child's script runs in
    // the background and $! is its process number. The tool then waits with the default action for
    // SIGTERM, which ends it at once.
    fake.SetBehaviour("(" + child + R"() & echo $! >"$FAKE_VESK_DIR/child"; wait)");
    pid_t pid = 0;
    const auto killChild = qScopeGuard([&pid] {
        if (pid > 0)
            ::kill(pid, SIGKILL);
    });
    QElapsedTimer timer;
    timer.start();
    QString output;
    const int status = RunVesk(TFakeVesk::Path(), {}, output, 1'000);
    pid = pid_t(fake.ReadNumber(QStringLiteral("child")));
    QVERIFY(pid > 0);
    // 143: the tool itself died of SIGTERM. Were SIGKILL sent to it, the status would be 137.
    QCOMPARE(status, 128 + 15);
    QCOMPARE(output, StopLine(1));
    // The child is still there when the run returns, which is the grace it is given. The first
    // row's child is then in its one-second clean-up, the second's ignores the signal.
    QVERIFY(!ProcessEnded(pid));

    AwaitStoppedGroups();
    // Taken once the stopped groups have been dealt with, so that it covers the limit and the
    // grace, which are both counted from the start of the run.
    const qint64 elapsed = timer.elapsed();
    QTRY_VERIFY(ProcessEnded(pid));
    // The file is written after the one-second sleep in the trap, so it shows that the child got
    // through its clean-up and was not cut off in it.
    QCOMPARE(QFile::exists(fake.Dir() + QStringLiteral("/cleaned")), cleansUp);
    if (!cleansUp) // no SIGKILL before the limit and the grace after it have passed
        QVERIFY2(elapsed >= 1'000 + kRunGraceMs, qPrintable(QString::number(elapsed)));
}

// Each run leads a session of its own: its group is its own, and it has no controlling terminal.
void TestBridge::runLeadsASessionOfItsOwn()
{
    TFakeVesk fake;
    // The fields after the command name: state, parent, group, session, terminal.
    fake.SetBehaviour(R"(stat=$(</proc/$$/stat); set -- ${stat##*) }; echo "$$ $3 $4 $5")");
    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), 0);
    const QStringList fields = output.split(u' ');
    QCOMPARE(fields.size(), 4);
    // Its group and its session both bear the tool's own process number, which makes it the leader
    // of both. A terminal field of 0 stands for none.
    QCOMPARE(fields.at(1), fields.at(0));
    QCOMPARE(fields.at(2), fields.at(0));
    QCOMPARE(fields.at(3), QStringLiteral("0"));
}

void TestBridge::runLongerThanThirtySecondsIsNotCut()
{
    TFakeVesk fake;
    // QProcess's own waits give up after 30 seconds unless told otherwise. One second more shows
    // that a run without a limit does not take over that default.
    fake.SetBehaviour("sleep 31; echo done");
    QString output;
    QCOMPARE(RunVesk(TFakeVesk::Path(), {}, output), 0);
    QCOMPARE(output, QStringLiteral("done"));
}

void TestBridge::trimInPlaceKeepsTheBuffer()
{
    // Four megabytes between short blank ends. The lengths are spelled out so that the ends have
    // exactly the bytes meant.
    QByteArray bytes = QByteArray(" \n", 2) + QByteArray(4 << 20, 'x') + QByteArray("\n\t ", 3);
    // The bounds are noted before trimming, as plain addresses; afterwards they serve for
    // comparison alone and are not read through.
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    TrimControlInPlace(bytes);
    QCOMPARE(bytes.size(), qsizetype(4 << 20));
    QVERIFY(bytes.startsWith('x') && bytes.endsWith('x'));
    // Still inside the first buffer: no copy of the whole output was made.
    QVERIFY(bytes.constData() >= begin && bytes.constData() + bytes.size() <= end);
}

// Pins the exact argument lists. Commands that change settings or models, and the update itself,
// begin with --as and the user; those that list or check, and connect, name no user. A name with a
// blank, such as "ana lee", remains one argument and is not quoted.
void TestBridge::invocations_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    const QString user = QStringLiteral("ana lee");
    Row("version", VeskArgs::Version(), QStringList{"version"});
    Row("config --raw", VeskArgs::ConfigRaw(), QStringList{"config", "--raw"});
    Row("private status", VeskArgs::PrivateStatus(), QStringList{"private", "status"});
    Row("config set", VeskArgs::ConfigSet(user, "user", "Ana Lee Jr."),
        QStringList{"--as", "ana lee", "config", "set", "user", "Ana Lee Jr."});
    // An empty user or value is still passed as an empty argument. Left out, --as would take
    // "config" for the user and the proxy would have no value.
    Row("config set, empty user and value", VeskArgs::ConfigSet("", "proxy", ""),
        QStringList{"--as", "", "config", "set", "proxy", ""});
    Row("config reset", VeskArgs::ConfigReset(user, "theme"),
        QStringList{"--as", "ana lee", "config", "reset", "theme"});
    Row("models list --raw", VeskArgs::ModelsList(), QStringList{"models", "list", "--raw"});
    Row("models pull", VeskArgs::ModelsPull(user, "llama3.2:3b"),
        QStringList{"--as", "ana lee", "models", "pull", "llama3.2:3b"});
    Row("models rm", VeskArgs::ModelsRm(user, "qwen 2"),
        QStringList{"--as", "ana lee", "models", "rm", "qwen 2", "--yes"});
    Row("models find", VeskArgs::ModelsFind(), QStringList{"models", "find"});
    Row("update --check", VeskArgs::UpdateCheck(), QStringList{"update", "--check"});
    Row("update --yes", VeskArgs::UpdateYes(user),
        QStringList{"--as", "ana lee", "update", "--yes"});
    Row("update --yes, empty user", VeskArgs::UpdateYes(""),
        QStringList{"--as", "", "update", "--yes"});
    Row("agents --all --raw", VeskArgs::AgentsList(), QStringList{"agents", "--all", "--raw"});
    Row("connect", VeskArgs::Connect("claude code"), QStringList{"connect", "claude code"});
}

void TestBridge::invocations()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(arguments, expected);
}

// Starts without a display, as nothing here needs a window; a core application is enough for
// QProcess.
QTEST_GUILESS_MAIN(TestBridge)
#include "test_bridge.moc"
