// The bundled demo vesk, run the way the window runs it: every answer must parse as the window
// reads it, refusals must look like the real tool's, and its state must survive between runs.

#include "await.h"
#include "core/invocations.h"
#include "core/rawoutput.h"
#include "core/run.h"
#include "table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

// The name the tests act under. It goes out as the --as name, and the answers to a change must
// contain it.
const QString kUser = QStringLiteral("robin");

// The path comes from the VESK_DEMO macro, a string literal the build must define.
QString Demo()
{
    return QStringLiteral(VESK_DEMO);
}

// What one run leaves behind. The tests tell three statuses apart: 0 for done, 1 for a refusal and
// 2 for a call that was not understood.
struct TRun
{
    int Status = 0;
    QString Output;
};

// Runs the demo to its end and hands back status and output together. What one call changes can
// reach the next only through the state the demo keeps in its folder, so a change followed by a
// read tests that state.
TRun Vesk(const QStringList &arguments)
{
    TRun run;
    run.Status = RunVesk(Demo(), arguments, run.Output);
    return run;
}

// Cuts raw output into rows of fields. Rows keep whatever number of fields they came with, so a
// test either checks the size first or reads with value(), which gives an empty string past the
// end.
QList<QStringList> Rows(const QString &output)
{
    QList<QStringList> rows;
    for (const QString &line : SplitLines(output))
        rows.append(SplitAtTabs(line));
    return rows;
}

// The row whose first field is key, or an empty list.
QStringList RowOf(const QString &output, const QString &key)
{
    for (const QStringList &row : Rows(output))
        if (row.value(0) == key)
            return row;
    return {};
}

// One setting's row, read afresh by a new run. The fields, as the tests use them: 0 key, 1 value,
// 2 source, 3 scope, 4 kind, 5 default, and a last one that must not be empty. An unknown key
// gives an empty list.
QStringList Setting(const QString &key)
{
    return RowOf(Vesk(VeskArgs::ConfigRaw()).Output, key);
}

// Runner and name must match in the same row, so a model of that name under another runner does
// not count.
bool HasModel(const QString &runner, const QString &name)
{
    for (const QStringList &row : Rows(Vesk(VeskArgs::ModelsList()).Output))
        if (row.value(0) == runner && row.value(1) == name)
            return true;
    return false;
}

// The third field of the agent's row. A slug that is not listed gives an empty string, which
// equals none of the statuses the tests expect.
QString AgentStatus(const QString &slug)
{
    return RowOf(Vesk(VeskArgs::AgentsList()).Output, slug).value(2);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Replaces the whole content. The function returns void because QVERIFY leaves by a plain return
// when it fails.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Qt Test calls initTestCase() once, then init() before each test and before each row of a test
// with data. A test therefore never sees the state another one left, and has to make whatever
// changes it builds on itself.
class TestDemo : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can put a new folder in its place; letting go of the old one
    // deletes it with the state inside.
    std::unique_ptr<QTemporaryDir> FDir;
    // The demo's state folder, below FDir. init() only names it; the demo has to create it.
    QString FHome;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here stops the run before any test, so a demo that was not built shows as one
        // clear failure instead of one per test.
        QVERIFY(QFileInfo(Demo()).isExecutable());
        // Set in this process's own environment, which the processes it starts inherit.
        qputenv("VESK_DEMO_FAST", "1");
    }

    // Each test starts from the demo's first content, in a folder that does not exist yet.
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // Two levels deep with neither there yet, so the demo must create the parent folder as
        // well.
        FHome = FDir->filePath(QStringLiteral("state/demo"));
        qputenv("VESK_DEMO_HOME", FHome.toLocal8Bit());
    }

    void versionLine()
    {
        const TRun run = Vesk(VeskArgs::Version());
        QCOMPARE(run.Status, 0);
        // The pattern is anchored at both ends: "vesk 2.4.1 (Veskara)" passes, while a line with
        // no version or with words after the bracket fails.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^vesk \S+ \(Veskara\)$)"))
                     .match(run.Output)
                     .hasMatch(),
                 qPrintable(run.Output));
        // Even asking for the version sets up the state folder. Other tests count on this when
        // they call Version() first to have files to look at.
        QVERIFY(QFileInfo(FHome).isDir());
    }

    // Gathers what the rows show into sets and checks the sets at the end, so the demo's content
    // may change as long as each kind, source and scope still turns up somewhere.
    void configRawCoversEveryKindSourceAndScope()
    {
        const TRun run = Vesk(VeskArgs::ConfigRaw());
        QCOMPARE(run.Status, 0);
        const QList<QStringList> rows = Rows(run.Output);
        QVERIFY(rows.size() >= 12);

        // The sets drop repeats, so their sizes below count different values, not rows.
        QSet<QString> keys, kinds, sources, scopes;
        bool withDefault = false, withoutDefault = false;
        for (const QStringList &row : rows) {
            // Exactly seven: a missing last field would lose the row to the trim of the output.
            QCOMPARE(row.size(), 7);
            // RowOf() stops at the first match, so a second row with the same key would never be
            // seen.
            QVERIFY2(!keys.contains(row[0]), qPrintable(row[0]));
            keys.insert(row[0]);
            QVERIFY2(!row[6].isEmpty(), qPrintable(row[0]));

            const QString kind = row[4];
            // Numbers at both ends of the range are required: "int:1-9" and "autoint:1-9" match,
            // "int:1-" does not.
            static const QRegularExpression range(QStringLiteral(R"(^(auto)?int:\d+-\d+$)"));
            // A choice needs at least two options, none empty: "choice:a,b" matches, "choice:a"
            // and "choice:a,,b" do not.
            static const QRegularExpression options(QStringLiteral(R"(^choice:[^,]+(,[^,]+)+$)"));
            if (kind.contains(u':')) {
                QVERIFY2(range.match(kind).hasMatch() || options.match(kind).hasMatch(),
                         qPrintable(kind));
                // Only the part before the colon is kept, so "int:1-9" and "int:5-50" both count
                // as "int".
                kinds.insert(kind.section(u':', 0, 0));
            } else {
                kinds.insert(kind);
            }

            // Sorts the source into one of four groups. Anything that is not the default, the
            // environment or settings.rec counts as coming from a file, so the last branch also
            // takes wordings not listed here.
            const QString source = row[2];
            if (source == u"default")
                sources.insert(QStringLiteral("default"));
            else if (source.startsWith(u"environment"))
                sources.insert(QStringLiteral("environment"));
            else if (source.contains(u"settings.rec"))
                sources.insert(QStringLiteral("changed"));
            else
                sources.insert(QStringLiteral("file"));

            scopes.insert(row[3] == u"shared" ? QStringLiteral("shared") : QStringLiteral("own"));
            (row[5].isEmpty() ? withoutDefault : withDefault) = true;
        }

        // remove() returns whether the kind was there, so this both proves that each known kind
        // turned up and takes it out of the set.
        for (const char *kind :
             {"int", "list", "slug", "path", "url", "name", "dir", "choice", "autoint"})
            QVERIFY2(kinds.remove(QString::fromLatin1(kind)), kind);
        // What is left after the removals is a kind outside the list above. At least one must
        // remain, so that the window's handling of such a kind can be seen in the demo.
        QVERIFY2(!kinds.isEmpty(), "no kind that the window does not know");
        QCOMPARE(sources.size(), 4);
        QCOMPARE(scopes.size(), 2);
        QVERIFY(withDefault && withoutDefault);
        QVERIFY(!RowOf(run.Output, QStringLiteral("user")).value(1).isEmpty());
        QVERIFY(QFileInfo(RowOf(run.Output, QStringLiteral("location")).value(1)).isDir());
    }

    // Off, on and off again, each state read by a separate run. The two wordings must exclude each
    // other, so the old one is also checked to be gone.
    void privateStatusFollowsTheSetting()
    {
        TRun run = Vesk(VeskArgs::PrivateStatus());
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Output.contains(u"nothing is private"), qPrintable(run.Output));

        QCOMPARE(Vesk(VeskArgs::ConfigSet(kUser, QStringLiteral("private"), QStringLiteral("on")))
                     .Status,
                 0);
        run = Vesk(VeskArgs::PrivateStatus());
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Output.startsWith(u"vesking: "), qPrintable(run.Output));
        QVERIFY(!run.Output.contains(u"nothing is private"));

        QCOMPARE(Vesk(VeskArgs::ConfigReset(kUser, QStringLiteral("private"))).Status, 0);
        QVERIFY(Vesk(VeskArgs::PrivateStatus()).Output.contains(u"nothing is private"));
    }

    // One value that must be accepted per kind, with the edges where kinds differ. An autoint
    // takes a number or "auto", and 0 is allowed for gpu_layers though refusals_data() expects it
    // refused for threads: the lowest value belongs to the setting, not to the kind.
    void setAndResetPersist_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        Row("int", "history_days", "7");
        Row("autoint number", "threads", "12");
        Row("autoint auto", "threads", "auto");
        Row("autoint lowest", "gpu_layers", "0");
        Row("list", "languages", "de en");
        Row("slug", "workspace", "lab-2.b_c");
        Row("name", "default_model", "Org/mistral:7b");
        Row("url", "models_url", "https://ollama.lan:11434");
        Row("dir", "models_dir", "/srv/models");
        Row("choice", "log_level", "debug");
        Row("bool", "private", "on");
        Row("user", "user", "ada");
    }

    void setAndResetPersist()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The whole row is kept, not just the value, because the reset is judged by the source and
        // the default too.
        const QStringList before = Setting(key);
        QCOMPARE(before.size(), 7);

        TRun run = Vesk(VeskArgs::ConfigSet(kUser, key, value));
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Output.contains(kUser), qPrintable(run.Output));
        QStringList now = Setting(key);
        QCOMPARE(now.value(1), value);
        // The source must now name settings.rec, which shows that the value was stored as a
        // change.
        QVERIFY2(now.value(2).contains(u"settings.rec"), qPrintable(now.value(2)));

        // Reset under another name than the set, so the answer has to name whoever made this call.
        run = Vesk(VeskArgs::ConfigReset(QStringLiteral("ada"), key));
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Output.contains(u"ada"), qPrintable(run.Output));
        // A setting changed before goes back to its default, any other to where it was.
        now = Setting(key);
        // The first content already holds some changed settings. For those the row before the set
        // is itself a change, so a reset goes past it to the default in field 5. For the others
        // the whole row must come back, source included.
        if (before.value(2).contains(u"settings.rec")) {
            QCOMPARE(now.value(1), before.value(5));
            QCOMPARE(now.value(2), QStringLiteral("default"));
        } else {
            QCOMPARE(now, before);
        }
    }

    // The folder has to exist, so the test's own temporary one is used. The refused reset must
    // leave that value standing.
    void locationTakesAnExistingFolderAndIsNeverReset()
    {
        const QString folder = FDir->path();
        QCOMPARE(Vesk(VeskArgs::ConfigSet(kUser, QStringLiteral("location"), folder)).Status, 0);
        QCOMPARE(Setting(QStringLiteral("location")).value(1), folder);

        const TRun run = Vesk(VeskArgs::ConfigReset(kUser, QStringLiteral("location")));
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Output.startsWith(u"vesk: "), qPrintable(run.Output));
        QCOMPARE(Setting(QStringLiteral("location")).value(1), folder);
    }

    // Every refusal names itself as the tool's, fails, and leaves every state file as it was.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Shortens the rows below, which differ only in key and value.
        auto set = [](const char *key, const QString &value) {
            return VeskArgs::ConfigSet(kUser, QString::fromLatin1(key), value);
        };
        QTest::newRow("int not a number") << set("history_days", "a week");
        QTest::newRow("int above range") << set("history_days", "366");
        QTest::newRow("int below range") << set("context_tokens", "511");
        // Number parsers often skip leading blanks; the demo must not.
        QTest::newRow("int with blank") << set("history_days", " 7");
        QTest::newRow("autoint zero") << set("threads", "0");
        QTest::newRow("autoint Auto") << set("threads", "Auto");
        QTest::newRow("choice other") << set("log_level", "loud");
        // Only part of a word, so it catches a check that looks for the value inside the list of
        // options instead of comparing whole options.
        QTest::newRow("choice part") << set("sandbox", "fold");
        QTest::newRow("url scheme") << set("update_url", "ftp://releases.example");
        QTest::newRow("url bare") << set("models_url", "localhost:11434");
        QTest::newRow("slug capital") << set("workspace", "Lab");
        QTest::newRow("slug blank") << set("workspace", "my lab");
        QTest::newRow("list capital") << set("languages", "en FR");
        // Two blanks in a row would make an empty entry between them.
        QTest::newRow("list two blanks") << set("languages", "en  fr");
        QTest::newRow("name blank") << set("user", "ada lovelace");
        QTest::newRow("name empty") << set("user", "");
        QTest::newRow("path relative") << set("location", "Veskara");
        QTest::newRow("path missing") << set("location", "/no/such/folder/here");
        QTest::newRow("dir relative") << set("models_dir", "models");
        QTest::newRow("bool yes") << set("private", "yes");
        // TAB separates fields and LF separates rows in the raw output, so a value holding either
        // would break the table for its reader.
        QTest::newRow("value with TAB") << set("history_days", "7\t8");
        QTest::newRow("value with LF") << set("user", "ada\nbob");
        QTest::newRow("unknown key") << set("no_such_setting", "1");
        QTest::newRow("key in other case") << set("User", "ada");
        QTest::newRow("reset unknown") << VeskArgs::ConfigReset(kUser, QStringLiteral("nope"));
        QTest::newRow("reset location") << VeskArgs::ConfigReset(kUser, QStringLiteral("location"));
        // Written out by hand, since VeskArgs::ConfigSet() takes the name and this call must go
        // without it.
        Row("set without --as", QStringList{QStringLiteral("config"), QStringLiteral("set"),
                                            QStringLiteral("history_days"), QStringLiteral("7")});
        QTest::newRow("empty --as") << VeskArgs::ConfigSet({}, QStringLiteral("threads"), "4");
        QTest::newRow("pull unknown") << VeskArgs::ModelsPull(kUser, QStringLiteral("nope:1b"));
        Row("pull unknown repo",
            VeskArgs::ModelsPull(kUser, QStringLiteral("hf:nobody/nothing-GGUF")));
        // The repository is one that pullThenRemove_data() downloads from; only the file is
        // unknown.
        Row("pull unknown file",
            VeskArgs::ModelsPull(kUser, QStringLiteral("hf:larchlab/wren-0.5b-GGUF/x.gguf")));
        Row("pull other link",
            VeskArgs::ModelsPull(kUser, QStringLiteral("https://example.com/model.gguf")));
        Row("pull without --as", QStringList{QStringLiteral("models"), QStringLiteral("pull"),
                                             QStringLiteral("llama3.2:1b")});
        QTest::newRow("rm unknown") << VeskArgs::ModelsRm(kUser, QStringLiteral("nope:1b"));
        // A localai model is removed by its name with "localai:" in front, as pullThenRemove()
        // does; the bare name must not be enough.
        Row("rm localai without prefix", VeskArgs::ModelsRm(kUser, QStringLiteral("whisper-base")));
        Row("rm without --yes", QStringList{QStringLiteral("--as"), kUser, QStringLiteral("models"),
                                            QStringLiteral("rm"), QStringLiteral("llama3.2:3b")});
        Row("update without --as", QStringList{QStringLiteral("update"), QStringLiteral("--yes")});
        QTest::newRow("connect unknown") << VeskArgs::Connect(QStringLiteral("nobody"));
        QTest::newRow("connect not installed") << VeskArgs::Connect(QStringLiteral("aider"));
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        // Without this first run the refused call itself might fill the folder, and the comparison
        // below would have nothing to hold it against.
        QCOMPARE(Vesk(VeskArgs::Version()).Status, 0); // the first content is in place
        // Hidden files are listed too, so a leftover with a leading dot shows up as a change.
        const QStringList files = QDir(FHome).entryList(QDir::Files | QDir::Hidden);
        QList<QByteArray> before;
        for (const QString &file : files)
            before.append(ReadAll(FHome + u'/' + file));

        const TRun run = Vesk(arguments);
        // Status 1 means the call was understood and turned down; usageOnStandardError() expects 2
        // for one that was not.
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Output.startsWith(u"vesk: "), qPrintable(run.Output));
        QVERIFY2(!run.Output.contains(u'\n'), qPrintable(run.Output));

        // The names are compared first, so a file added or removed fails here before the contents
        // are compared one by one.
        QCOMPARE(QDir(FHome).entryList(QDir::Files | QDir::Hidden), files);
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(ReadAll(FHome + u'/' + files[i]), before[i]);
    }

    // Calls of the wrong shape, as opposed to the wrong values in refusals_data(). The line
    // between them is fine: config set without --as is a refusal, but --as without a name, or
    // after the command, is a usage error.
    void usageOnStandardError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--verbose")};
        QTest::newRow("config alone") << QStringList{QStringLiteral("config")};
        QTest::newRow("extra argument") << (VeskArgs::ConfigRaw() << QStringLiteral("extra"));
        Row("set without value",
            QStringList{QStringLiteral("--as"), kUser, QStringLiteral("config"),
                        QStringLiteral("set"), QStringLiteral("threads")});
        QTest::newRow("--as without name") << QStringList{QStringLiteral("--as")};
        Row("--as after command", QStringList{QStringLiteral("update"), QStringLiteral("--as"),
                                              kUser, QStringLiteral("--yes")});
        Row("rm with other flag",
            QStringList{QStringLiteral("--as"), kUser, QStringLiteral("models"),
                        QStringLiteral("rm"), QStringLiteral("llama3.2:3b"),
                        QStringLiteral("--force")});
        Row("agents without --all", QStringList{QStringLiteral("agents"), QStringLiteral("--raw")});
    }

    // Starts the process directly instead of through Vesk(), because the two output streams have
    // to be told apart.
    void usageOnStandardError()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.start(Demo(), arguments);
        QVERIFY(process.waitForFinished());
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QByteArray error = process.readAllStandardError();
        QVERIFY2(error.startsWith("vesk: ") && error.contains("usage: vesk"), error.constData());
        QVERIFY(!QFileInfo::exists(FHome)); // a call it did not understand touched nothing
    }

    // The next init() sets the variable again, so taking it away here does not reach other tests.
    void withoutAStateFolderItRefuses()
    {
        qunsetenv("VESK_DEMO_HOME");
        const TRun run = Vesk(VeskArgs::Version());
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Output.startsWith(u"vesk: VESK_DEMO_HOME"), qPrintable(run.Output));
    }

    void modelsListCoversTheThreeRunners()
    {
        const TRun run = Vesk(VeskArgs::ModelsList());
        QCOMPARE(run.Status, 0);
        QSet<QString> runners;
        for (const QStringList &row : Rows(run.Output)) {
            QCOMPARE(row.size(), 3);
            QVERIFY(!row[1].isEmpty());
            bool number = false;
            // The conversion runs first and sets number, which the right-hand side then reads, so
            // the order matters. A size written as "2.0 GB" converts to 0 and fails; one of
            // 2019393189 passes.
            QVERIFY2(row[2].toLongLong(&number) > 1'000'000 && number, qPrintable(row[2]));
            runners.insert(row[0]);
        }
        // The set must match exactly, so a fourth runner fails as well as a missing one. The outer
        // brackets keep the macro from splitting its arguments at the commas.
        QCOMPARE(runners, (QSet<QString>{QStringLiteral("ollama"), QStringLiteral("llama.cpp"),
                                         QStringLiteral("localai")}));
    }

    // What is asked for and what is listed differ: a Hugging Face path or link ends up under
    // llama.cpp by its file name alone, and "localai:piper-en-amy" is listed under localai as
    // "piper-en-amy".
    void pullThenRemove_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("runner");
        QTest::addColumn<QString>("name");
        Row("ollama", "llama3.2:1b", "ollama", "llama3.2:1b");
        Row("hf file", "hf:quillworks/sparrow-1.5b-instruct-GGUF/sparrow-1.5b-instruct-Q8_0.gguf",
            "llama.cpp", "sparrow-1.5b-instruct-Q8_0.gguf");
        Row("https link",
            "https://huggingface.co/larchlab/wren-0.5b-GGUF/resolve/main/wren-0.5b-Q8_0.gguf",
            "llama.cpp", "wren-0.5b-Q8_0.gguf");
        Row("localai", "localai:piper-en-amy", "localai", "piper-en-amy");
    }

    void pullThenRemove()
    {
        QFETCH(QString, model);
        QFETCH(QString, runner);
        QFETCH(QString, name);
        // Were the model there from the start, finding it after the pull would prove nothing.
        QVERIFY(!HasModel(runner, name));

        TRun run = Vesk(VeskArgs::ModelsPull(kUser, model));
        QCOMPARE(run.Status, 0);
        // A carriage return without a new line is how a progress line is drawn over itself, and
        // the window has to cope with it.
        QVERIFY2(run.Output.contains(u'\r'), "no progress line redrawn in place");
        const QString last = SplitLines(run.Output).constLast();
        QVERIFY2(last.contains(name) && last.contains(kUser), qPrintable(last));
        QVERIFY(HasModel(runner, name));

        // Turns the listed name back into the one the remove takes: "piper-en-amy" becomes
        // "localai:piper-en-amy", the others stay as they are.
        const QString removable = runner == u"localai" ? QStringLiteral("localai:") + name : name;
        run = Vesk(VeskArgs::ModelsRm(kUser, removable));
        QCOMPARE(run.Status, 0);
        QVERIFY2(SplitLines(run.Output).constLast().contains(kUser), qPrintable(run.Output));
        QVERIFY(!HasModel(runner, name));
    }

    // A repository named without a file is a question, not a download: the answer names at least
    // three files, shows no progress line and leaves the list of models as it was.
    void hfRepositoryOnlyListsItsFiles()
    {
        const QString before = Vesk(VeskArgs::ModelsList()).Output;
        const TRun run =
            Vesk(VeskArgs::ModelsPull(kUser, QStringLiteral("hf:larchlab/heron-7b-chat-GGUF")));
        QCOMPARE(run.Status, 0);
        QVERIFY(run.Output.count(QStringLiteral(".gguf")) >= 3);
        QVERIFY(!run.Output.contains(u'\r'));
        QCOMPARE(Vesk(VeskArgs::ModelsList()).Output, before);
    }

    void modelsFindAdvises()
    {
        const TRun run = Vesk(VeskArgs::ModelsFind());
        QCOMPARE(run.Status, 0);
        QVERIFY(SplitLines(run.Output).size() >= 3);
    }

    // Follows one update through: offered, applied, no longer offered. The version line must
    // differ afterwards but keep its form, and each check is a new run, so the update has to be
    // stored.
    void updateIsNewerUntilApplied()
    {
        const QString installed = Vesk(VeskArgs::Version()).Output;
        TRun run = Vesk(VeskArgs::UpdateCheck());
        QVERIFY2(run.Output.contains(u"newer version is available"), qPrintable(run.Output));
        QVERIFY(!run.Output.contains(u"up to date"));

        run = Vesk(VeskArgs::UpdateYes(kUser));
        QCOMPARE(run.Status, 0);
        QVERIFY(run.Output.contains(u'\r'));
        QVERIFY2(SplitLines(run.Output).constLast().contains(kUser), qPrintable(run.Output));

        run = Vesk(VeskArgs::UpdateCheck());
        QVERIFY2(run.Output.contains(u"up to date"), qPrintable(run.Output));
        QVERIFY(!run.Output.contains(u"newer version is available"));
        const QString updated = Vesk(VeskArgs::Version()).Output;
        QVERIFY(updated != installed);
        QVERIFY(QRegularExpression(QStringLiteral(R"(^vesk \S+ \(Veskara\)$)"))
                    .match(updated)
                    .hasMatch());
        QCOMPARE(Vesk(VeskArgs::UpdateYes(kUser)).Status, 0); // nothing left to do is no failure
    }

    void agentsInEveryStatus()
    {
        const TRun run = Vesk(VeskArgs::AgentsList());
        QCOMPARE(run.Status, 0);
        QSet<QString> statuses;
        for (const QStringList &row : Rows(run.Output)) {
            // At least five, not exactly: further fields are allowed here, unlike in the settings'
            // rows.
            QVERIFY(row.size() >= 5);
            QVERIFY(!row[0].isEmpty() && !row[1].isEmpty());
            statuses.insert(row[2]);
            // The last two checked fields depend on the status. A web agent says "web" in the
            // fifth, an installed one fills both the fourth and the fifth, and one that is not
            // installed may leave them empty.
            if (row[2] == u"web")
                QCOMPARE(row[4], QStringLiteral("web"));
            else if (row[2] != u"not installed")
                QVERIFY(!row[3].isEmpty() && !row[4].isEmpty());
        }
        QCOMPARE(statuses,
                 (QSet<QString>{QStringLiteral("connected"), QStringLiteral("not connected"),
                                QStringLiteral("not installed"), QStringLiteral("web")}));
    }

    // Connecting succeeds in all three cases but changes the status in the first only; a web agent
    // stays "web".
    void connectMarksTheAgent_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        Row("not connected", "codex", "not connected", "connected");
        Row("already connected", "claude", "connected", "connected");
        Row("web", "chatgpt", "web", "web");
    }

    void connectMarksTheAgent()
    {
        QFETCH(QString, slug);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Makes sure the demo's first content has the agent in the state the row is about.
        QCOMPARE(AgentStatus(slug), before);
        const TRun run = Vesk(VeskArgs::Connect(slug));
        QCOMPARE(run.Status, 0);
        QVERIFY(!run.Output.isEmpty());
        QCOMPARE(AgentStatus(slug), after);
    }

    // A replaced file is a new file: a reader holding the old one, or a run killed half-way,
    // never sees a mix of the two.
    void stateIsReplacedNotRewritten()
    {
        QCOMPARE(Vesk(VeskArgs::Version()).Status, 0);
        const QString settings = FHome + QStringLiteral("/settings.rec");
        const QString held = FDir->filePath(QStringLiteral("held"));
        // A hard link is a second name for the same file, not a copy. Writing into settings.rec in
        // place would change what is read through held; putting a new file under the old name
        // leaves held with the old bytes. Both names lie under FDir, since a hard link cannot
        // cross file systems.
        std::filesystem::create_hard_link(settings.toStdString(), held.toStdString());
        const QByteArray old = ReadAll(settings);

        QCOMPARE(Vesk(VeskArgs::ConfigSet(kUser, QStringLiteral("threads"), "16")).Status, 0);
        QCOMPARE(ReadAll(held), old);
        QVERIFY(ReadAll(settings).contains("threads\t16"));

        // These commands change the models, the agents and the version, so the search for
        // leftovers covers more than the settings.
        QCOMPARE(Vesk(VeskArgs::ModelsPull(kUser, QStringLiteral("gemma2:2b"))).Status, 0);
        QCOMPARE(Vesk(VeskArgs::Connect(QStringLiteral("gemini"))).Status, 0);
        QCOMPARE(Vesk(VeskArgs::UpdateYes(kUser)).Status, 0);
        const QStringList left = QDir(FHome).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.filter(QStringLiteral(".tmp")).isEmpty(), qPrintable(left.join(u' ')));
    }

    // Reading must get through damaged files with status 0, while a change that cannot find its
    // model or agent is refused with 1. A crash would give neither.
    void damagedStateIsReadWithoutACrash()
    {
        QCOMPARE(Vesk(VeskArgs::Version()).Status, 0);
        // Each line is wrong in its own way: no tabs, empty, only tabs, bytes that are not valid
        // UTF-8, a lone "#".
        const QByteArray junk("\x01\x02no tabs here\n\n\t\t\n\xff\xfe\tx\n#\n");
        for (const char *file : {"settings.rec", "profile.conf", "models.tsv", "agents.tsv"})
            WriteAll(FHome + u'/' + QString::fromLatin1(file), junk);
        for (const QStringList &arguments :
             {VeskArgs::ConfigRaw(), VeskArgs::PrivateStatus(), VeskArgs::ModelsList(),
              VeskArgs::AgentsList(), VeskArgs::UpdateCheck()})
            QCOMPARE(Vesk(arguments).Status, 0);
        QCOMPARE(Vesk(VeskArgs::ModelsRm(kUser, QStringLiteral("x"))).Status, 1);
        QCOMPARE(Vesk(VeskArgs::Connect(QStringLiteral("x"))).Status, 1);

        // With an empty version line there is nothing to answer, so here the right outcome is a
        // refusal, not success.
        WriteAll(FHome + QStringLiteral("/version"), "\n");
        const TRun run = Vesk(VeskArgs::Version());
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Output.startsWith(u"vesk: "), qPrintable(run.Output));
    }
};

// Needs no display: the guiless main sets up a QCoreApplication, which is enough to run processes
// and read files.
QTEST_GUILESS_MAIN(TestDemo)
#include "await.h"
#include "test_demo.moc"
