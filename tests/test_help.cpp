// Help inside the window: the About box, and the command log with the record of every run it
// lists, the shell quoting of its command lines and its bound.
#include "apart.h"
#include "await.h"
#include "core/commandline.h"
#include "core/rawoutput.h"
#include "core/run.h"
#include "core/runlog.h"
#include "core/savefile.h"
#include "fakevesk.h"
#include "frame/commandlog.h"
#include "frame/mainform.h"
#include "pages/pagetable.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kTool = R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") printf 'user\tana\tdefault\tshared\tname\t\tWho\n' ;;
  "private status") echo "nothing is private" ;;
  "models list --raw") printf 'ollama\tllama3.2:3b\t2019393189\n' ;;
  "--as ana config set user bob") echo "user = bob" ;;
  "--as ana config set user it"?"s me") echo "no quotes in a name"; exit 3 ;;
  "--as ana models pull llama3.2:3b") printf 'pulling  10%%\rpulling 100%%\nsuccess\n' ;;
  "exits 143") echo "leaving as if stopped"; exit 143 ;;
  killed) echo "going"; kill -KILL $$ ;;
  latin) printf 'caf\351\n' ;;
  waits) echo "waiting"; sleep 60 ;;
esac
)sh";

// What a POSIX shell makes of a command line: each word it passes on, as the bytes the program
// gets.
QList<QByteArray> WordsThroughShell(const QString &commandLine)
{
    // printf repeats its format until the words run out, so each word ends in a NUL and may itself
    // hold blanks or newlines. Without any words printf would still write one NUL, which would
    // read as a single empty word.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + commandLine});
    // No time limit: the line given is only printed by the shell, not run as a command of its own.
    shell.waitForFinished(-1);
    QList<QByteArray> words = shell.readAllStandardOutput().split('\0');
    words.removeLast(); // after the last NUL
    return words;
}

// The expected side of a comparison with WordsThroughShell(). It works in bytes because a word
// made by DecodeKeepingBytes() can stand for bytes that are not UTF-8, and toUtf8() would not give
// those back.
QList<QByteArray> Bytes(const QStringList &words)
{
    QList<QByteArray> bytes;
    for (const QString &word : words)
        bytes.append(KeptBytes(word));
    return bytes;
}

// A run that exited with status, or that did not start for -1.
TRunRecord Record(const QStringList &arguments, int status = 0, const QString &output = {})
{
    return {0,
            QStringLiteral("/usr/bin/vesk"),
            arguments,
            TRunKind::Captured,
            5,
            status < 0 ? TEndedBy::NotStarted : TEndedBy::Exit,
            qMax(status, 0),
            0,
            output};
}

TRunResult Exited(int code, const QString &output = {})
{
    TRunResult result;
    result.Started = true;
    result.EndedBy = TEndedBy::Exit;
    result.ExitCode = code;
    result.Output = output;
    return result;
}

// The window's command log, opened as Ctrl+L opens it.
struct TLog
{
    explicit TLog(TMainForm &form)
    {
        QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
        AwaitRuns();
        Window = form.findChild<QWidget *>(QStringLiteral("FCommandLogWindow"));
        if (Window == nullptr)
            return;
        List = Window->findChild<QAbstractItemView *>(QStringLiteral("FCommandLogList"));
        Runs = qobject_cast<TRunLog *>(List->model());
    }

    // The row of the newest run whose command line ends with these words.
    int Row(const QString &ending) const
    {
        // Searches from the newest run back, since the same command can be logged more than once.
        // The program is left out of the line compared, so its path does not matter, but the
        // ending has to be written as the log quotes it: 'it'\''s me' and not it's me.
        for (int row = int(Runs->Size()) - 1; row >= 0; --row) {
            const TRunRecord &run = Runs->At(row);
            if (ShellCommandLine(QString(), run.Arguments).endsWith(ending))
                return row;
        }
        return -1;
    }
    // What the list displays, not the raw field of the record.
    QString Cell(int row, int column) const { return Runs->index(row, column).data().toString(); }

    QWidget *Window = nullptr;
    QAbstractItemView *List = nullptr;
    TRunLog *Runs = nullptr;
};

const QRegularExpression kTime(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
// Milliseconds or seconds with one decimal, but no minutes: a run of 59.95 s or longer would not
// match.
const QRegularExpression kTook(QStringLiteral("^(\\d+ ms|\\d+\\.\\d s)$"));

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// An older log that a save is to replace, and a newer one bigger than QSaveFile's buffer.
const QByteArray kOldLog = QByteArray("Time: 09:00:00\nCommand: vesk version\n").repeated(40);
const QByteArray kNewLog = QByteArray("Time: 10:00:00\nCommand: vesk models list\n").repeated(1000);

// How a stand-in for write(2) behaves: as a disk that fills or a drive that fails, or as an
// interrupted or slow one that still takes every byte.
enum class TWriteFault { FullAtOnce, FullAfterAPart, DriveFails, OverQuota, Interrupted, FewBytes };
TWriteFault gWriteFault = TWriteFault::FullAtOnce;
int gWrites = 0;

ssize_t FaultyWrite(int descriptor, const void *data, size_t size)
{
    const int call = gWrites++;
    const auto fail = [](int error) {
        errno = error;
        return ssize_t(-1);
    };
    switch (gWriteFault) {
    case TWriteFault::FullAtOnce:
        return fail(ENOSPC);
    case TWriteFault::FullAfterAPart:
        return call == 0 ? ::write(descriptor, data, std::min<size_t>(size, 4096)) : fail(ENOSPC);
    case TWriteFault::DriveFails:
        return call == 0 ? ::write(descriptor, data, std::min<size_t>(size, 4096)) : fail(EIO);
    case TWriteFault::OverQuota:
        return fail(EDQUOT);
    case TWriteFault::Interrupted:
        return call == 0 ? fail(EINTR) : ::write(descriptor, data, size);
    case TWriteFault::FewBytes:
        return ::write(descriptor, data, std::min<size_t>(size, 1000));
    }
    return fail(EINVAL);
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. A failed check returns from its test at once, so
    // clearing at the end of a test could be skipped; doing it here keeps an unused answer from
    // settling the next test's question.
    void init()
    {
        ClearAskedConfirmations();
        SetConfirmAnswers({});
    }

    void shellQuoting_data();
    void shellQuoting();
    void commandLineNamesTheProgram_data();
    void commandLineNamesTheProgram();
    void recordNamesTheFileThatRan();
    void durationText_data();
    void durationText();
    void keptOutput_data();
    void keptOutput();
    void logKeepsTheLast200();

    void aboutBoxShowsWhatTheWindowRuns_data();
    void aboutBoxShowsWhatTheWindowRuns();
    void helpButtonOpensAboutAndTheLog();
    void logListsASaveAndARefusedSave();
    void logListsADownloadAsThePaneShowsIt();
    void logListsFailedStarts();
    void logRowCopies();
    void statusText_data();
    void statusText();
    void logSaysHowARunEnded();
    void logSavesEveryRunToAFile();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
    void logSaveLeavesPipesAndDevicesAsTheyAre_data();
    void logSaveLeavesPipesAndDevicesAsTheyAre();
    void saveKeepsTheOldFileWhenAWriteFails_data();
    void saveKeepsTheOldFileWhenAWriteFails();
    void logSaveOnAFullDiskKeepsTheOldFile();
};

// The second column serves twice: it is the text expected from ShellQuoted() and the command line
// handed to the shell.
void TestHelp::shellQuoting_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << "config"
                           << "config";
    QTest::newRow("option") << "--as"
                            << "--as";
    QTest::newRow("model with colon and point") << "llama3.2:3b"
                                                << "llama3.2:3b";
    QTest::newRow("path") << "/usr/bin/vesk"
                          << "/usr/bin/vesk";
    // Needs no quotes as an argument. As the first word of a line it would, which is why
    // commandLineNamesTheProgram_data() expects 'a=b' for a program.
    QTest::newRow("assignment-like") << "key=value"
                                     << "key=value";
    // Without the pair of quotes the word would vanish from the line and the arguments after it
    // would each move up by one.
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("blank") << "two words"
                           << "'two words'";
    // A single quote cannot be written inside single quotes, so they are closed, the quote is
    // escaped on its own, and they are opened again: 'it' then \' then 's'.
    QTest::newRow("single quote") << "it's"
                                  << "'it'\\''s'";
    // The same rule with nothing on either side: an empty '' before, \' in the middle, an empty ''
    // after.
    QTest::newRow("only a quote") << "'"
                                  << "''\\'''";
    QTest::newRow("double quote") << "say \"hi\""
                                  << "'say \"hi\"'";
    QTest::newRow("dollar and backquote") << "$HOME`id`"
                                          << "'$HOME`id`'";
    QTest::newRow("backslash") << "a\\b"
                               << "'a\\b'";
    QTest::newRow("glob") << "*.gguf"
                          << "'*.gguf'";
    // Bare, the shell would replace the tilde with the home folder.
    QTest::newRow("tilde") << "~/models"
                           << "'~/models'";
    QTest::newRow("semicolon and ampersand") << "a;b&c"
                                             << "'a;b&c'";
    QTest::newRow("non-ASCII") << "Zoë 名前"
                               << "'Zoë 名前'";
    // A letter outside ASCII is quoted too, though it is a letter: only a plain ASCII word may
    // stay bare.
    QTest::newRow("non-ASCII letter alone") << "naïve"
                                            << "'naïve'";
    QTest::newRow("newline") << "one\ntwo"
                             << "'one\ntwo'";
    QTest::newRow("tab") << "a\tb"
                         << "'a\tb'";
    // At the start of a word a bare # would turn the rest of the line into a comment.
    QTest::newRow("hash") << "#1"
                          << "'#1'";
    // Such a byte cannot be shown as text, so the line has printf make it: 0xE9 is 233, octal 351.
    // The double quotes keep the shell from splitting or expanding what comes out.
    QTest::newRow("a byte that is not UTF-8")
        << DecodeKeepingBytes("caf\xE9") << "'caf'\"$(printf '\\351')\"";
    // Each byte gets a substitution of its own: 0xFF is octal 377 and 0x80 is octal 200. No empty
    // '' is put around or between them.
    QTest::newRow("only such bytes")
        << DecodeKeepingBytes("\xFF\x80") << "\"$(printf '\\377')\"\"$(printf '\\200')\"";
    // The text on each side of the byte is quoted separately, so the quote in "it's" still gets
    // its own escape and the ! after the byte opens a new quoted part.
    QTest::newRow("such a byte among quotes")
        << DecodeKeepingBytes("it's \xFF!") << "'it'\\''s '\"$(printf '\\377')\"'!'";
    // A pair of surrogates in UTF-16, which must stay together as text. Only a lone surrogate
    // stands for a kept byte.
    QTest::newRow("a character beyond the basic plane") << "\U0001F600"
                                                        << "'\U0001F600'";
}

// What the log shows is what a shell needs: quoted, each word comes back as it was.
void TestHelp::shellQuoting()
{
    QFETCH(QString, word);
    QFETCH(QString, quoted);

    // The first check pins the exact spelling, the second asks a real shell whether that spelling
    // gives the word back, so a wrong entry in the table is caught as well.
    QCOMPARE(ShellQuoted(word), quoted);
    QCOMPARE(WordsThroughShell(quoted), Bytes({word}));
}

void TestHelp::commandLineNamesTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("line");

    QTest::newRow("path") << "/usr/bin/vesk"
                          << "/usr/bin/vesk --as '' config set user 'it'\\''s me'";
    QTest::newRow("path with a blank")
        << "/opt/my tools/vesk"
        << "'/opt/my tools/vesk' --as '' config set user 'it'\\''s me'";
    // A shell takes a=b at the start of a line as a variable to set, and would then try to run
    // --as as the command.
    QTest::newRow("a name that reads as an assignment")
        << "a=b"
        << "'a=b' --as '' config set user 'it'\\''s me'";
    // With no program the line still starts with a name, so it can be read and pasted.
    QTest::newRow("none found") << ""
                                << "vesk --as '' config set user 'it'\\''s me'";
}

void TestHelp::commandLineNamesTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, line);

    // An empty word, a blank and a quote in one line: the cases where a missing quote would change
    // the number of arguments.
    const QStringList arguments{"--as", "", "config", "set", "user", "it's me"};
    QCOMPARE(ShellCommandLine(program, arguments), line);
    // The program's word is dropped before comparing, because for an empty program the line says
    // vesk and so differs from the column.
    QCOMPARE(WordsThroughShell(line).mid(1), Bytes(arguments));
}

// A bare name that names a file here runs that file, not one found in PATH: so does the log's
// command line.
void TestHelp::recordNamesTheFileThatRan()
{
    QTemporaryDir folder;
    QFile(folder.filePath(QStringLiteral("vesk"))).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const TRunClock clock;
    const QString here =
        clock.Record(QStringLiteral("vesk"), {}, TRunKind::Captured, Exited(0)).Program;
    const QString elsewhere =
        clock.Record(QStringLiteral("not-here"), {}, TRunKind::Captured, Exited(0)).Program;
    QDir::setCurrent(before);
    QCOMPARE(here, QDir(folder.path()).absoluteFilePath(QStringLiteral("vesk")));
    QCOMPARE(elsewhere, QStringLiteral("not-here"));
}

void TestHelp::durationText_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << qint64(0) << "0 ms";
    QTest::newRow("under a second") << qint64(999) << "999 ms";
    QTest::newRow("a second") << qint64(1000) << "1.0 s";
    QTest::newRow("rounded") << qint64(2449) << "2.4 s";
    QTest::newRow("just under a minute") << qint64(59'949) << "59.9 s";
    // 59.95 s rounds to 60.0, so the unit has to be chosen after rounding; chosen before, this
    // would read "60.0 s". One millisecond less still gives 59.9 s.
    QTest::newRow("rounds up to a minute") << qint64(59'950) << "1 min 0 s";
    // 125.4 s is two minutes and 5.4 s; from a minute on the seconds are whole.
    QTest::newRow("minutes") << qint64(125'400) << "2 min 5 s";
}

void TestHelp::durationText()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);

    QCOMPARE(DurationText(milliseconds), text);
}

// The limit counts UTF-16 units and is split into two halves, one for the head and one for the
// tail. The note between them comes on top of the limit and counts what was dropped.
void TestHelp::keptOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<QString>("kept");

    const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units
    const QString kept = DecodeKeepingBytes("\xE9");    // one, a lone low surrogate
    QTest::newRow("within") << "abcdefgh" << qsizetype(8) << "abcdefgh";
    // Ten units with a limit of 4: two kept at each end, six left out.
    QTest::newRow("head and tail")
        << "abcdefghij" << qsizetype(4) << "ab\n[6 characters left out here]\nij";
    // Ten units again. A head of two would end in the first half of the emoji, so it shrinks to
    // "a"; the tail keeps two, and 10 - 1 - 2 = 7 are left out.
    QTest::newRow("a pair at the head's end")
        << "a" + emoji + "bcdefgh" << qsizetype(4) << "a\n[7 characters left out here]\ngh";
    // The mirror case: a tail of two would start with the second half of the emoji, so it shrinks
    // to "h", and 10 - 2 - 1 = 7 are left out.
    QTest::newRow("a pair at the tail's start")
        << "abcdefg" + emoji + "h" << qsizetype(4) << "ab\n[7 characters left out here]\nh";
    // A lone low surrogate at the cut is no broken pair but a byte of the tool's, so it stays:
    // nine units less two at each end leaves 5. Dropping it would lose a byte of output.
    QTest::newRow("a byte kept at the tail's start")
        << "abcdefg" + kept + "h" << qsizetype(4)
        << "ab\n[5 characters left out here]\n" + kept + "h";
}

void TestHelp::keptOutput()
{
    QFETCH(QString, output);
    QFETCH(qsizetype, limit);
    QFETCH(QString, kept);

    const QString result = KeptOutput(output, limit);
    QCOMPARE(result, kept);
    // Comparing the two pointers compares addresses, not text, which shows that output within the
    // limit shares its buffer.
    if (output.size() <= limit) // shared, not copied
        QCOMPARE(result.constData(), output.constData());
}

// Newest last, the oldest going once 200 are held, each change told to the list as it happens.
void TestHelp::logKeepsTheLast200()
{
    TRunLog log;
    QAbstractItemModelTester tester(&log, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 1; i <= 205; ++i)
        log.Add(Record({QString::number(i)}));

    QCOMPARE(log.rowCount(), 200);
    QCOMPARE(log.At(0).Arguments, QStringList{"6"});
    QCOMPARE(log.At(199).Arguments, QStringList{"205"});
    QCOMPARE(log.index(199, TRunLog::CommandColumn).data().toString(),
             QStringLiteral("/usr/bin/vesk 205"));

    // A huge output is kept cut, so a full log stays small.
    log.Add(TRunClock().Record(QStringLiteral("vesk"), {}, TRunKind::Live,
                               Exited(0, QString(10 * kKeptOutputLimit, u'x'))));
    QVERIFY(log.At(199).Output.size() < kKeptOutputLimit + 100);
}

void TestHelp::aboutBoxShowsWhatTheWindowRuns_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("version"); // how the tool answers `vesk version`
    QTest::addColumn<QString>("line");       // the version line the box shows; empty: none

    QTest::newRow("a vesk that answers")
        << true << QByteArray("echo 'vesk 2.4.1 (Veskara)'") << "vesk 2.4.1 (Veskara)";
    // Blanks and empty lines around the version line go, while everything within it stays, the
    // build number included.
    QTest::newRow("blanks around its line, more than the header shows")
        << true << QByteArray(R"(printf ' \tvesk 2.4.1-rc1 (Veskara) build 7\n\n')")
        << "vesk 2.4.1-rc1 (Veskara) build 7";
    // The tool's error text must not be taken for a version, so the box says that there was none.
    QTest::newRow("a vesk that gives no version")
        << true << QByteArray("echo 'vesk: no such command'; exit 2")
        << "\"vesk version\" gave no version line.";
    QTest::newRow("no vesk") << false << QByteArray() << "";
}

void TestHelp::aboutBoxShowsWhatTheWindowRuns()
{
    QFETCH(bool, found);
    QFETCH(QByteArray, version);
    QFETCH(QString, line);

    TFakeVesk fake;
    fake.SetBehaviour("if [ \"$*\" = version ]; then " + version + "; exit $?; fi\n" + kTool);
    TMainForm form({QStringLiteral("--vesk"), found ? TFakeVesk::Path() : QString()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    QTest::keyClick(&form, Qt::Key_F1);
    AwaitRuns();

    auto *box = form.findChild<QWidget *>(QStringLiteral("FAboutBox"));
    QVERIFY(box != nullptr);
    QTRY_VERIFY(box->isVisible());
    const auto text = [box](const char *name) {
        return box->findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(text("FAboutNameLabel"), QStringLiteral("Veskara Settings 1.5.0"));
    QCOMPARE(text("FAboutPathLabel"), found ? "The vesk it runs: " + Apart(TFakeVesk::Path())
                                            : QStringLiteral("The vesk it runs: none was found"));
    // The tool's own line, under its path.
    auto *tool = box->findChild<QLabel *>(QStringLiteral("FAboutToolLabel"));
    QCOMPARE(tool->isVisible() ? tool->text() : QString(), line);
    if (found) {
        auto *column = box->layout();
        QCOMPARE(column->indexOf(tool),
                 column->indexOf(box->findChild<QLabel *>(QStringLiteral("FAboutPathLabel"))) + 1);
    }
    QVERIFY(text("FAboutLicenceLabel").contains(QStringLiteral("MIT licence")));

    // The keys as --help lists them, line for line.
    auto *grid = qobject_cast<QGridLayout *>(
        box->findChild<QWidget *>(QStringLiteral("FAboutKeys"))->layout());
    QStringList shown;
    QStringList spoken; // a screen reader reads each half of a row as the whole row
    for (int row = 0; row < grid->rowCount(); ++row) {
        const auto cell = [grid, row](int column) {
            return qobject_cast<QLabel *>(grid->itemAtPosition(row, column)->widget());
        };
        shown.append(QStringLiteral("  ") + cell(0)->text().leftJustified(15) + u' ' +
                     cell(1)->text());
        QCOMPARE(cell(0)->accessibleName(), cell(1)->accessibleName());
        spoken.append(cell(1)->accessibleName());
    }
    QCOMPARE(spoken.first(), QStringLiteral("F5, Ctrl+R: reload the page shown"));
    QCOMPARE(spoken.last(), QStringLiteral("Ctrl+L: show the command log: every run of vesk "
                                           "since the window opened"));
    const QString help = InformationalAnswer({QStringLiteral("--help")}, PageNames());
    QStringList listed = help.sliced(help.indexOf(u"Keys in the window:\n") + 20).split(u'\n');
    listed.removeLast();
    QCOMPARE(shown, listed);
    QVERIFY(listed.contains(u"  F1              show the window's version, the vesk it runs, "
                            u"its licence and these keys"));
    QVERIFY(listed.size() == 9);

    // F1 once it is closed shows the same box again rather than a second one.
    box->close();
    QVERIFY(ShownActive(form));
    QTest::keyClick(&form, Qt::Key_F1);
    AwaitRuns();
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(form.findChildren<QWidget *>(QStringLiteral("FAboutBox")).size(), 1);
}

void TestHelp::helpButtonOpensAboutAndTheLog()
{
    TFakeVesk fake;
    fake.SetBehaviour(kTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));

    auto *button = form.findChild<QToolButton *>(QStringLiteral("FHelpButton"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Help"));
    QVERIFY(button->isVisible());
    QStringList entries;
    for (QAction *action : button->menu()->actions())
        entries.append(action->text());
    QCOMPARE(entries, (QStringList{"About Veskara Settings\tF1", "Command log\tCtrl+L"}));

    button->menu()->actions().at(1)->trigger();
    AwaitRuns();
    auto *log = form.findChild<QWidget *>(QStringLiteral("FCommandLogWindow"));
    QVERIFY(log != nullptr);
    QTRY_VERIFY(log->isVisible());
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("FAboutBox")) == nullptr);
    button->menu()->actions().at(0)->trigger();
    AwaitRuns();
    QTRY_VERIFY(form.findChild<QWidget *>(QStringLiteral("FAboutBox"))->isVisible());
    // The log closed and opened again is the same window, with the runs it had.
    log->close();
    QVERIFY(ShownActive(form));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    AwaitRuns();
    QTRY_VERIFY(log->isVisible());
    QCOMPARE(form.findChildren<QWidget *>(QStringLiteral("FCommandLogWindow")).size(), 1);
}

// A Save and a refused Save, logged while the log is open: each row as the run went, newest
// last, the start-up's runs before them.
void TestHelp::logListsASaveAndARefusedSave()
{
    TFakeVesk fake;
    fake.SetBehaviour(kTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    const TLog log(form);
    QVERIFY(log.Window != nullptr);
    QCOMPARE(log.Runs->Size(), 3);
    QCOMPARE(log.Cell(0, TRunLog::CommandColumn), TFakeVesk::Path() + QStringLiteral(" version"));
    QCOMPARE(log.Cell(1, TRunLog::CommandColumn).section(u' ', 1), QStringLiteral("config --raw"));
    QCOMPARE(log.Cell(2, TRunLog::CommandColumn).section(u' ', 1),
             QStringLiteral("private status"));

    auto *settings = form.findChild<QAbstractItemView *>(QStringLiteral("FSettingsList"));
    settings->setCurrentIndex(settings->model()->index(0, 0));
    AwaitRuns();
    auto *value = form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"));
    auto *save = form.findChild<QPushButton *>(QStringLiteral("FSaveButton"));
    value->setText(QStringLiteral("bob"));
    save->click();
    AwaitRuns();
    value->setText(QStringLiteral("it's me"));
    save->click();
    AwaitRuns();

    const int saved = log.Row(QStringLiteral("config set user bob"));
    const int refused = log.Row(QStringLiteral("config set user 'it'\\''s me'"));
    QVERIFY(saved >= 3 && refused > saved);
    QCOMPARE(refused, int(log.Runs->Size()) - 1); // the refusal reads nothing again
    QCOMPARE(log.List->model()->rowCount(), int(log.Runs->Size()));
    const auto row = [&log](int at) {
        QStringList cells;
        for (int column = 0; column < TRunLog::ColumnCount; ++column)
            cells.append(log.Cell(at, column));
        return cells;
    };
    const QStringList savedRow = row(saved);
    QVERIFY2(kTime.match(savedRow.at(TRunLog::TimeColumn)).hasMatch(), qPrintable(savedRow.at(0)));
    QVERIFY2(kTook.match(savedRow.at(TRunLog::TookColumn)).hasMatch(), qPrintable(savedRow.at(2)));
    QCOMPARE(savedRow.mid(TRunLog::KindColumn, 1), QStringList{"captured"});
    QCOMPARE(savedRow.at(TRunLog::StatusColumn), QStringLiteral("0"));
    QCOMPARE(savedRow.at(TRunLog::CommandColumn),
             TFakeVesk::Path() + QStringLiteral(" --as ana config set user bob"));
    QCOMPARE(log.Runs->At(saved).Output, QStringLiteral("user = bob"));

    QCOMPARE(row(refused).at(TRunLog::StatusColumn), QStringLiteral("3"));
    QCOMPARE(log.Runs->At(refused).Output, QStringLiteral("no quotes in a name"));
    // Its command line, run from a terminal, gives the tool the same arguments.
    const QList<QByteArray> words = WordsThroughShell(row(refused).at(TRunLog::CommandColumn));
    QCOMPARE(words, Bytes(QStringList{TFakeVesk::Path()} + fake.Calls().last()));
}

void TestHelp::logListsADownloadAsThePaneShowsIt()
{
    TFakeVesk fake;
    fake.SetBehaviour(kTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))
        ->setText(QStringLiteral("llama3.2:3b"));
    SetConfirmAnswers({true});
    form.findChild<QPushButton *>(QStringLiteral("FDownloadButton"))->click();
    AwaitRuns();

    const TLog log(form);
    const int row = log.Row(QStringLiteral("--as ana models pull llama3.2:3b"));
    QVERIFY(row >= 0);
    QCOMPARE(log.Cell(row, TRunLog::KindColumn), QStringLiteral("live"));
    QCOMPARE(log.Cell(row, TRunLog::StatusColumn), QStringLiteral("0"));
    QVERIFY(kTook.match(log.Cell(row, TRunLog::TookColumn)).hasMatch());
    // The redrawn progress line as the pane shows it, once.
    QCOMPARE(log.Runs->At(row).Output, QStringLiteral("pulling 100%\nsuccess\n"));
    const QString pane =
        form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"))->toPlainText();
    QVERIFY2(pane.contains(log.Runs->At(row).Output), qPrintable(pane));
    // The list read again after it comes next, captured.
    QCOMPARE(log.Cell(row + 1, TRunLog::KindColumn), QStringLiteral("captured"));
}

// A tool that cannot be started, captured and live: status -1 and the message the window showed.
void TestHelp::logListsFailedStarts()
{
    // A tool that ran at start and may not be run since.
    QTemporaryDir dir;
    QFile notRunnable(dir.filePath(QStringLiteral("vesk")));
    QVERIFY(notRunnable.open(QIODevice::WriteOnly));
    notRunnable.write("#!/bin/sh\n");
    notRunnable.close();
    notRunnable.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TMainForm form({QStringLiteral("--vesk"), notRunnable.fileName(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    notRunnable.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    form.ReloadButtonClick();
    AwaitRuns();
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    SetConfirmAnswers({true});
    form.findChild<QPushButton *>(QStringLiteral("FDownloadButton"))->click();
    AwaitRuns();

    const TLog log(form);
    const QString message = "Could not run " + Apart(notRunnable.fileName()) + u':';
    const int captured = log.Row(QStringLiteral("models list --raw"));
    const int live = log.Row(QStringLiteral("models pull x"));
    QVERIFY(captured >= 0 && live > captured);
    for (const int row : {captured, live}) {
        QCOMPARE(log.Cell(row, TRunLog::StatusColumn), QStringLiteral("not started"));
        QVERIFY2(log.Runs->At(row).Output.startsWith(message),
                 qPrintable(log.Runs->At(row).Output));
    }
    QCOMPARE(log.Cell(live, TRunLog::KindColumn), QStringLiteral("live"));
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    QVERIFY(pane->toPlainText().contains(log.Runs->At(live).Output));

    // A name that cannot be passed on unchanged is not run at all, and says why.
    const QStringList arguments{QStringLiteral("pull"), DecodeKeepingBytes("caf\xE9")};
    QCOMPARE(StatusOf(Await(form.RunVeskLive(arguments, pane))), -1);
    const TRunRecord &refused = log.Runs->At(log.Runs->Size() - 1);
    QCOMPARE(refused.Arguments, arguments);
    QVERIFY(refused.EndedBy == TEndedBy::NotStarted);
    QCOMPARE(refused.Output, NotPassableText(notRunnable.fileName(), arguments));
    QVERIFY(pane->toPlainText().endsWith(refused.Output + u'\n'));
}

// The run chosen shows whole below the list, and Ctrl+C or the context menu copies it.
void TestHelp::logRowCopies()
{
    TFakeVesk fake;
    fake.SetBehaviour(kTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    const TLog log(form);
    QTRY_VERIFY(log.Window->isActiveWindow());

    // Opened on the newest run.
    QCOMPARE(log.List->currentIndex().row(), int(log.Runs->Size()) - 1);
    log.List->setCurrentIndex(log.Runs->index(0, 0));
    AwaitRuns();
    const QString whole = RunRecordText(log.Runs->At(0));
    QCOMPARE(whole.section(u'\n', 1, 1), "Command: " + TFakeVesk::Path() + " version");
    QCOMPARE(whole.section(u'\n', 2), QStringLiteral("Run: captured\nTook: %1\nStatus: 0\nOutput:\n"
                                                     "vesk 2.4.1 (Veskara)\n")
                                          .arg(log.Cell(0, TRunLog::TookColumn)));
    QCOMPARE(
        log.Window->findChild<TOutputPane *>(QStringLiteral("FCommandLogOutput"))->toPlainText(),
        whole);

    QGuiApplication::clipboard()->clear();
    log.List->setFocus();
    QTest::keyClick(log.List, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);

    QStringList entries;
    for (QAction *action : log.List->actions())
        entries.append(action->text());
    QCOMPARE(log.List->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(entries, (QStringList{"Copy", "Copy command line"}));
    log.List->actions().at(1)->trigger();
    AwaitRuns();
    QCOMPARE(QGuiApplication::clipboard()->text(), TFakeVesk::Path() + QStringLiteral(" version"));
}

void TestHelp::statusText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("text");

    Row("finished", 0, 0, false, "0");
    Row("failed", 3, 0, false, "3");
    Row("exit code 143 of its own", 143, 0, false, "143");
    Row("not started", -1, 0, false, "not started");
    Row("killed", 137, 9, false, "signal 9");
    Row("crashed", 139, 11, false, "signal 11");
    Row("stopped, ended by SIGTERM", 143, 15, true, "stopped");
    Row("stopped, exited cleanly on SIGTERM", 143, 0, true, "stopped");
}

// The status the list shows, and the record's text: the status itself only for a tool that
// exited of its own.
void TestHelp::statusText()
{
    QFETCH(int, status);
    QFETCH(int, signal);
    QFETCH(bool, stopped);
    QFETCH(QString, text);

    TRunRecord record = Record({QStringLiteral("version")}, status);
    record.Signal = signal;
    if (stopped)
        record.EndedBy = TEndedBy::Stop;
    else if (signal > 0)
        record.EndedBy = TEndedBy::Signal;
    if (signal > 0 || stopped)
        record.ExitCode = 0;
    QCOMPARE(RunStatusText(record), text);
    QVERIFY(RunRecordText(record).contains(QStringLiteral("\nStatus: ") + text + u'\n'));
    TRunLog log;
    log.Add(record);
    QCOMPARE(log.index(0, TRunLog::StatusColumn).data().toString(), text);
}

// As the window ran them: an exit with 143 of the tool's own, a tool a signal ended, and a live
// run the user stopped.
void TestHelp::logSaysHowARunEnded()
{
    TFakeVesk fake;
    fake.SetBehaviour(kTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    QCOMPARE(Await(form.RunVesk({QStringLiteral("exits"), QStringLiteral("143")})).ShellStatus(),
             143);
    QCOMPARE(Await(form.RunVesk({QStringLiteral("killed")})).ShellStatus(), 128 + 9);

    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *stop = form.findChild<QPushButton *>(QStringLiteral("FStopButton"));
    QTimer watch;
    connect(&watch, &QTimer::timeout, &form, [&] {
        if (pane->toPlainText().contains(u"waiting")) {
            watch.stop();
            stop->click();
        }
    });
    watch.start(10);
    Await(form.RunVeskLive({QStringLiteral("waits")}, pane));

    const TLog log(form);
    QCOMPARE(log.Cell(log.Row(QStringLiteral("exits 143")), TRunLog::StatusColumn),
             QStringLiteral("143"));
    QCOMPARE(log.Cell(log.Row(QStringLiteral("killed")), TRunLog::StatusColumn),
             QStringLiteral("signal 9"));
    const int stopped = log.Row(QStringLiteral("waits"));
    QCOMPARE(log.Cell(stopped, TRunLog::StatusColumn), QStringLiteral("stopped"));
    QVERIFY(RunRecordText(log.Runs->At(stopped)).contains(u"\nStatus: stopped\n"));
}

// Save log... asks for a file, in Qt's own dialog here (the desktop's where it has one), and
// writes every run into it as the log shows them, the bytes the tool wrote as it wrote them.
// A file that cannot be written says so, and nothing is left half written.
void TestHelp::logSavesEveryRunToAFile()
{
    TFakeVesk fake;
    fake.SetBehaviour(kTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    Await(form.RunVesk({QStringLiteral("latin")}));
    Await(form.RunVesk({QStringLiteral("killed")}));
    const TLog log(form);
    auto *window = qobject_cast<TCommandLogWindow *>(log.Window);
    QVERIFY(window != nullptr);
    auto *save = window->findChild<QPushButton *>(QStringLiteral("FCommandLogSaveButton"));
    auto *said = window->findChild<QLabel *>(QStringLiteral("FCommandLogSaveLabel"));
    QCOMPARE(save->text(), QStringLiteral("Save log..."));
    QCOMPARE(save->accessibleName(), QStringLiteral("Save log..."));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("runs.txt"));
    save->click();
    AwaitRuns();
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY(dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // As a user types it: selectFile() leaves the name field as it is once that has the focus,
    // which the dialog gives it as it becomes active.
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
    QMetaObject::invokeMethod(dialog, "accept"); // its Save button
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QCOMPARE(said->text(), QStringLiteral("Saved to ") + path);
    // Every row, oldest first, each whole, a blank line between them.
    QCOMPARE(saved.count("\nCommand: "), log.Runs->Size());
    qsizetype from = 0;
    for (qsizetype row = 0; row < log.Runs->Size(); ++row) {
        const QByteArray record = KeptBytes(RunRecordText(log.Runs->At(row)));
        const qsizetype at = saved.indexOf(record, from);
        QVERIFY2(at == from, qPrintable(QString::number(row)));
        from = at + record.size() + 1;
    }
    QCOMPARE(from, saved.size() + 1);
    QVERIFY(saved.startsWith("Time: "));
    QVERIFY(
        saved.contains("\nCommand: " + TFakeVesk::Path().toUtf8() + " version\nRun: captured\n"));
    QVERIFY(saved.contains("\nStatus: 0\nOutput:\nvesk 2.4.1 (Veskara)\n\nTime: "));
    QVERIFY(saved.contains(" latin\nRun: captured\n"));
    QVERIFY(saved.contains("\nOutput:\ncaf\xE9\n\nTime: "));
    QVERIFY(saved.contains("\nStatus: signal 9\nOutput:\ngoing\n"));

    // A folder in the file's place: the folder stays, and the label says why nothing was saved.
    window->SaveTo(folder.path());
    QVERIFY(said->text().startsWith(QStringLiteral("Could not save ") + folder.path() + u':'));
    QVERIFY(QFileInfo(folder.path()).isDir());
    QCOMPARE(said->property("mark").toInt(), 1);
}

void TestHelp::saveRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("refused");

    const QString device = QStringLiteral("it is a device, not a file");
    const QString pipe = QStringLiteral("it is a named pipe, not a file");
    const QString folder = QStringLiteral("it is a folder");
    Row("a file", "file", "");
    Row("a new name", "new.txt", "");
    Row("a link to a file, written through", "link-to-file", "");
    Row("a link to nothing yet, whose target is made", "link-to-nothing", "");
    Row("a folder", "folder", folder);
    Row("a link to a folder", "link-to-folder", folder);
    Row("a named pipe", "pipe", pipe);
    Row("a link to a named pipe", "link-to-pipe", pipe);
    Row("the system's null device", "/dev/null", device);
    Row("a link to it", "link-to-null", device);
    Row("a name under a file", "file/log.txt", "Not a directory");
}

// Only a regular file or a new name takes the log. What a name stands for is only looked at,
// never opened: so the machine's own /dev/null is safe to ask about here.
void TestHelp::saveRefusesWhatIsNotAFile()
{
    QFETCH(QString, entry);
    QFETCH(QString, refused);

    QTemporaryDir folder;
    const QString root = folder.path() + u'/';
    WriteFile(root + QStringLiteral("file"), kOldLog);
    QVERIFY(QDir(root).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("pipe")).constData(), 0600), 0);
    for (const char *name : {"file", "nothing", "folder", "pipe"})
        QVERIFY(QFile::link(root + QLatin1String(name),
                            root + QStringLiteral("link-to-") + QLatin1String(name)));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), root + QStringLiteral("link-to-null")));

    QCOMPARE(RefusedSaveTarget(entry.startsWith(u'/') ? entry : root + entry), refused);
}

void TestHelp::logSaveLeavesPipesAndDevicesAsTheyAre_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused");

    Row("a named pipe", "pipe", "it is a named pipe, not a file");
    Row("a link to a named pipe", "link", "it is a named pipe, not a file");
    Row("a device node like /dev/null", "null", "it is a device, not a file");
}

// Save log... onto a named pipe or a device says why it does not, and leaves it as it was: not
// replaced by a file of its name (root's choice of /dev/null would have replaced the system's),
// and not opened, which for a pipe without a reader would wait for ever.
void TestHelp::logSaveLeavesPipesAndDevicesAsTheyAre()
{
    QFETCH(QString, name);
    QFETCH(QString, refused);

    QTemporaryDir folder;
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    QVERIFY(QFile::link(QString::fromUtf8(pipe), folder.filePath(QStringLiteral("link"))));
    // The same device as /dev/null, made in the test's own folder: only root may make one.
    const QByteArray null = QFile::encodeName(folder.filePath(QStringLiteral("null")));
    if (name == u"null" && ::mknod(null.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    // A reader of the pipe's own, so that a save that wrongly opened it would not hang the test
    // but leave its bytes here.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    const QStringList entries = Entries(folder.path());

    TRunLog log;
    log.Add(Record({QStringLiteral("version")}, 0, QStringLiteral("vesk 2.4.1")));
    TCommandLogWindow window(&log, nullptr);
    auto *said = window.findChild<QLabel *>(QStringLiteral("FCommandLogSaveLabel"));
    const QString path = folder.filePath(name);
    window.SaveTo(path);

    QCOMPARE(said->text(),
             QStringLiteral("Could not save ") + path + QStringLiteral(": ") + refused);
    QCOMPARE(said->property("mark").toInt(), 1);
    struct stat status
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(name == u"null" ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
    char byte = 0;
    QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // no writer came
    QCOMPARE(Entries(folder.path()), entries);
}

void TestHelp::saveKeepsTheOldFileWhenAWriteFails_data()
{
    QTest::addColumn<TWriteFault>("fault");
    QTest::addColumn<QString>("why");

    Row("full at the first write", TWriteFault::FullAtOnce, "No space left on device");
    Row("full after a part was written", TWriteFault::FullAfterAPart, "No space left on device");
    Row("the drive fails", TWriteFault::DriveFails, "Input/output error");
    Row("over the quota", TWriteFault::OverQuota, "Disk quota exceeded");
    Row("interrupted, then taken whole", TWriteFault::Interrupted, "");
    Row("taken a few bytes at a time", TWriteFault::FewBytes, "");
}

// A write that fails at any point leaves the old file as it was, byte for byte, and nothing
// beside it, and says why in the system's words; one interrupted or taken in parts still saves
// the whole.
void TestHelp::saveKeepsTheOldFileWhenAWriteFails()
{
    QFETCH(TWriteFault, fault);
    QFETCH(QString, why);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    WriteFile(path, kOldLog);
    gWriteFault = fault;
    gWrites = 0;

    QCOMPARE(SaveWhole(path, kNewLog, FaultyWrite), why);
    QCOMPARE(FileBytes(path), why.isEmpty() ? kNewLog : kOldLog);
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("log.txt")});
}

// On a file system that is full, the log saved there before stays as it was, byte for byte,
// whether the new one would fit QSaveFile's buffer or not, and the window says why in the
// system's words; with room again the save goes through. The file system is a small tmpfs of the
// test's own, which it may mount only as root where mounts are allowed.
void TestHelp::logSaveOnAFullDiskKeepsTheOldFile()
{
    QTemporaryDir folder;
    const QByteArray mountPoint = QFile::encodeName(folder.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("a small file system of the test's own cannot be mounted "
                                        "here: ") +
                         qt_error_string(errno)));
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    WriteFile(path, kOldLog);
    const QByteArray fill = QFile::encodeName(folder.filePath(QStringLiteral("fill")));
    const int filler = ::open(fill.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(filler >= 0);
    const QByteArray block(4096, 'f');
    while (::write(filler, block.constData(), size_t(block.size())) > 0) {
    }
    QCOMPARE(errno, ENOSPC);
    ::close(filler);

    TRunLog log;
    log.Add(Record({QStringLiteral("version")}, 0, QStringLiteral("vesk 2.4.1")));
    TCommandLogWindow window(&log, nullptr);
    auto *said = window.findChild<QLabel *>(QStringLiteral("FCommandLogSaveLabel"));
    QVERIFY(KeptBytes(log.Text()).size() < 16 * 1024);
    window.SaveTo(path);
    QCOMPARE(said->text(), QStringLiteral("Could not save ") + path +
                               QStringLiteral(": No space left on device"));
    QCOMPARE(said->property("mark").toInt(), 1);
    QCOMPARE(FileBytes(path), kOldLog);
    QCOMPARE(SaveWhole(path, kNewLog), QStringLiteral("No space left on device"));
    QCOMPARE(FileBytes(path), kOldLog);
    QCOMPARE(Entries(folder.path()),
             QStringList({QStringLiteral("fill"), QStringLiteral("log.txt")}));

    QCOMPARE(::unlink(fill.constData()), 0);
    window.SaveTo(path);
    QCOMPARE(said->text(), QStringLiteral("Saved to ") + path);
    QCOMPARE(said->property("mark").toInt(), 0);
    QCOMPARE(FileBytes(path), KeptBytes(log.Text()));
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
