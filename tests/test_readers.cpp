// The pages' readers and formatters: the plain functions that turn the tool's output into records
// and records into the texts the window shows. Core library only, no window.
#include "core/agents_text.h"
#include "core/models_text.h"
#include "core/rawoutput.h"
#include "core/settings_text.h"
#include "core/weblinks.h"
#include "table.h"

#include <initializer_list>

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <clocale>
#include <locale>
#include <stdexcept>

class TestReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Settings
    void settingsLines_data();
    void settingsLines();
    void settingFromWord_data();
    void settingFromWord();
    void notPutBack_data();
    void notPutBack();
    void settingForWord_data();
    void settingForWord();
    void settingKinds_data();
    void settingKinds();
    void privateLine_data();
    void privateLine();
    void settingsFilter_data();
    void settingsFilter();

    // Local models
    void modelSizeText_data();
    void modelSizeText();
    void modelSizeTextKeepsThePointInEveryLocale_data();
    void modelSizeTextKeepsThePointInEveryLocale();

    // Agents
    void agentsLines_data();
    void agentsLines();

    // All three
    void readAgainSharesWhatDidNotChange_data();
    void readAgainSharesWhatDidNotChange();

    // The output panes
    void webLinks_data();
    void webLinks();
    void webLinkAtACharacter_data();
    void webLinkAtACharacter();
};

namespace {

// Each record's texts; and that each text equal to the same field of the same earlier record is
// that record's string, not a copy.
template <typename TRecord>
QStringList SharedTexts(const QList<TRecord> &records, const QList<TRecord> &earlier,
                        std::initializer_list<QString TRecord::*> fields)
{
    QStringList texts;
    for (qsizetype i = 0; i < records.size(); ++i) {
        QStringList row;
        for (QString TRecord::*field : fields) {
            const QString &text = records.at(i).*field;
            row.append(text);
            if (i < earlier.size() && text == earlier.at(i).*field &&
                text.constData() != (earlier.at(i).*field).constData())
                row.last() += QStringLiteral(" (a copy)");
        }
        texts.append(row.join(u'|'));
    }
    return texts;
}

template <typename TRecord, typename TRead>
void CompareReadAgain(TRead read, const QString &earlierOutput, const QString &output,
                      std::initializer_list<QString TRecord::*> fields)
{
    const QList<TRecord> earlier = read(earlierOutput, QList<TRecord>());
    const QList<TRecord> fresh = read(output, QList<TRecord>());
    QCOMPARE(SharedTexts(read(output, earlier), earlier, fields),
             SharedTexts(fresh, QList<TRecord>(), fields));
}

} // namespace

void TestReaders::settingsLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("entries"); // each entry's seven fields joined by "|"

    Row("seven fields", "a\t1\tdefault\tshared\tint:0-9\t1\tHelp",
        QStringList{"a|1|default|shared|int:0-9|1|Help"});
    Row("nine fields", "a\t1\ts\tshared\tk\td\tHelp\tmore\tstill",
        QStringList{"a|1|s|shared|k|d|Help"});
    Row("short lines skipped", "a\t1\ts\tshared\tk\td\nplain text\n\nb\t2\ts\tyou\tk\t\tB",
        QStringList{"b|2|s|you|k||B"});
    // Only the ends of the whole output are trimmed, not those of inner lines or fields.
    Row("empty fields and blanks kept",
        "a\t1\ts\tp\tk\td\tA\n  a \t Ab \tDefault\tShared\tList\t 0\t h "
        "\n\t\t\t\t\t\t\nz\t9\ts\tp\tk\td\tZ",
        QStringList{"a|1|s|p|k|d|A", "  a | Ab |Default|Shared|List| 0| h ", "||||||",
                    "z|9|s|p|k|d|Z"});
    Row("line ends", "a\t1\ts\tp\tk\td\tA\r\nb\t2\ts\tp\tk\td\tB\rc\t3\ts\tp\tk\td\tC",
        QStringList{"a|1|s|p|k|d|A", "b|2|s|p|k|d|B", "c|3|s|p|k|d|C"});
    Row("duplicate and empty keys", "a\t1\ts\tp\tk\td\tA\n\t2\ts\tp\tk\td\tE\na\t3\ts\tp\tk\td\tA2",
        QStringList{"a|1|s|p|k|d|A", "|2|s|p|k|d|E", "a|3|s|p|k|d|A2"});
    Row("empty description inside", "a\t1\ts\tp\tk\td\t\nb\t2\ts\tp\tk\td\tB",
        QStringList{"a|1|s|p|k|d|", "b|2|s|p|k|d|B"});
    // The trim of the whole output takes the last line's final TAB, leaving it six fields.
    Row("empty description last", "b\t2\ts\tp\tk\td\tB\na\t1\ts\tp\tk\td\t\n",
        QStringList{"b|2|s|p|k|d|B"});
    Row("UTF-8", "名前\tÅsa Öberg\t/home/åsa/settings.rec\tshared\tname\t\tWer ändert",
        QStringList{"名前|Åsa Öberg|/home/åsa/settings.rec|shared|name||Wer "
                    "ändert"});
    Row("empty output", "", QStringList{});
}

void TestReaders::settingsLines()
{
    QFETCH(QString, output);
    QFETCH(QStringList, entries);

    QStringList read;
    for (const TSettingEntry &e : ReadSettings(TrimControl(output)))
        read.append(
            QStringList{e.Key, e.Value, e.Source, e.Scope, e.Kind, e.DefaultValue, e.Description}
                .join(u'|'));
    QCOMPARE(read, entries);
}

void TestReaders::settingFromWord_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("word");

    Row("default", "default", "default");
    Row("Default", "Default", "your file");
    Row("default with a blank", "default ", "your file");
    Row("environment", "environment", "environment");
    Row("environment variable", "environment VESK_X", "environment");
    Row("environment and file", "environment settings.rec", "environment");
    Row("environment later", "from environment", "your file");
    Row("file", "/home/ana/Veskara/settings.rec", "changed");
    Row("file inside", "from environment, settings.rec.old", "changed");
    Row("other file", "/home/ana/.veskrc", "your file");
    Row("empty", "", "your file");
}

void TestReaders::settingFromWord()
{
    QFETCH(QString, source);
    QFETCH(QString, word);
    QCOMPARE(SettingFromWord(source), word);
    // An undo sets a changed value again and resets any other, so that it reads as it did.
    const TSettingEntry before{"k", "v", source, "p", "k", "d", "h"};
    QCOMPARE(UndoArguments("ana", before).at(3), word == u"changed" ? "set" : "reset");
}

// What an undo left, read again, against the setting before the change: only the value and the
// "From" word count, of the first entry with the key.
void TestReaders::notPutBack_data()
{
    QTest::addColumn<QList<TSettingEntry>>("now");
    QTest::addColumn<QString>("text");

    const auto entry = [](const char *key, const char *value, const char *source) {
        return TSettingEntry{key, value, source, "you", "int:1-9", "4", "How many"};
    };
    Row("as it was", QList<TSettingEntry>{entry("a", "1", "x"), entry("k", "8", "/etc/vesk")},
        QString());
    Row("another file, the same word",
        QList<TSettingEntry>{entry("k", "8", "/home/ana/.vesk"), entry("k", "9", "default")},
        QString());
    Row("another value", QList<TSettingEntry>{entry("k", "9", "/etc/vesk")},
        "k was not put back as it was: now \"9\" (your file), before the change \"8\" (your "
        "file)");
    Row("another word", QList<TSettingEntry>{entry("k", "8", "/a/settings.rec")},
        "k was not put back as it was: now \"8\" (changed), before the change \"8\" (your file)");
    Row("a value that reads as a placeholder", QList<TSettingEntry>{entry("k", "%1 %5", "default")},
        "k was not put back as it was: now \"%1 %5\" (default), before the change \"8\" (your "
        "file)");
    Row("gone", QList<TSettingEntry>{entry("a", "8", "/etc/vesk")},
        "k was not put back as it was: vesk no longer lists it");
}

void TestReaders::notPutBack()
{
    QFETCH(QList<TSettingEntry>, now);
    QFETCH(QString, text);
    const TSettingEntry before{"k", "8", "/etc/vesk", "you", "int:1-9", "4", "How many"};
    QCOMPARE(NotPutBackText(before, now), text);
}

void TestReaders::settingForWord_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("word");

    Row("shared", "shared", "every agent");
    Row("Shared", "Shared", "you only");
    Row("shared with a blank", " shared", "you only");
    Row("other", "user", "you only");
    Row("empty", "", "you only");
}

void TestReaders::settingForWord()
{
    QFETCH(QString, scope);
    QFETCH(QString, word);
    QCOMPARE(SettingForWord(scope), word);
}

void TestReaders::settingKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("text");

    const QString tail = QStringLiteral(".   No default.   Stored in: src");
    Row("int", "int:1-64", "8", "A whole number from 1 to 64.   Default: 8.   Stored in: src");
    Row("choice", "choice:low,medium,high", "", "One of: low, medium, high" + tail);
    Row("autoint", "autoint:1-16", "", "auto, or a whole number from 1 to 16" + tail);
    Row("int without hyphen", "int:5", "", "A whole number from 5" + tail);
    Row("int alone", "int:", "", "A whole number from " + tail);
    Row("first hyphen only", "int:-5-5", "", "A whole number from  to 5-5" + tail);
    Row("choice with blank", "choice:a, b", "", "One of: a,  b" + tail);
    Row("list", "list", "", "Words separated by single spaces, lower case" + tail);
    Row("slug", "slug", "", "Lower case letters, digits, dot, dash, underscore" + tail);
    Row("path", "path", "", "The full path of a Veskara folder" + tail);
    Row("url", "url", "", "An http:// or https:// address" + tail);
    Row("name", "name", "", "A name: letters, digits, dot, dash, underscore, colon, slash" + tail);
    Row("dir", "dir", "", "auto, or the full path of a folder" + tail);
    Row("List", "List", "", "List" + tail);
    Row("bool", "bool", "", "bool" + tail);
    Row("int without colon", "int", "", "int" + tail);
    Row("empty kind", "", "", tail);
    Row("default as written", "slug", " a b ",
        "Lower case letters, digits, dot, dash, underscore.   "
        "Default:  a b .   Stored in: src");

    // Cuts come before the replacement, at 50 and 200 bytes of the UTF-8 form.
    const QString x49 = QString(49, u'x');
    Row("range of 50", "int:" + x49 + "-", "", "A whole number from " + x49 + " to " + tail);
    Row("hyphen beyond the cut", "int:" + x49 + "x-9", "",
        "A whole number from " + x49 + "x" + tail);
    Row("two-byte letters", "autoint:1-" + QString(25, u'é'), "",
        "auto, or a whole number from 1 to " + QString(24, u'é') + tail);
    Row("letter across the cut", "int:1-" + QString(46, u'x') + "€z", "",
        "A whole number from 1 to " + QString(46, u'x') + tail);
    Row("emoji across the cut", "int:" + QString(48, u'x') + "😀", "",
        "A whole number from " + QString(48, u'x') + tail);
    QString options;
    for (int i = 0; i < 100; ++i)
        options += QStringLiteral("a,");
    const QString spaced = QString(options).replace(u',', QStringLiteral(", "));
    Row("options of 200", "choice:" + options, "", "One of: " + spaced + tail);
    Row("comma beyond the cut", "choice:" + QString(200, u'y') + ",z", "",
        "One of: " + QString(200, u'y') + tail);
    Row("comma at the cut", "choice:" + QString(199, u'y') + ",z", "",
        "One of: " + QString(199, u'y') + ", " + tail);
}

void TestReaders::settingKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, defaultValue);
    QFETCH(QString, text);

    TSettingEntry entry;
    entry.Kind = kind;
    entry.DefaultValue = defaultValue;
    entry.Source = QStringLiteral("src");
    QCOMPARE(DescribeKind(entry), text);
}

void TestReaders::privateLine_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mark");

    Row("two lines", "vesking: on\nnotes", "Private mode: on  notes", 1);
    Row("nothing private", "nothing is private", "Private mode: nothing is private", 0);
    Row("first prefix only", "vesking: nothing is private\nvesking: x",
        "Private mode: nothing is private  vesking: x", 0);
    Row("other case", "Nothing is private", "Private mode: Nothing is private", 1);
    Row("empty", "", "Private mode: ", 1);
}

void TestReaders::privateLine()
{
    QFETCH(QString, output);
    QFETCH(QString, text);
    QFETCH(int, mark);
    QCOMPARE(PrivateLineText(output), text);
    QCOMPARE(PrivateLineMark(output), mark);
}

void TestReaders::settingsFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("shown");

    Row("empty", "", true);
    Row("key", "thread", true);
    Row("key, other case", "THREADS", true);
    Row("value", "é8", true);
    Row("value, other case", "É8", true);
    Row("description", "many workers", true);
    Row("kind text", "whole number", true);
    Row("kind text, its range", "1 to 64", true);
    Row("From word", "changed", true);
    Row("For word", "YOU ONLY", true);
    Row("across two fields", "threadsé8", false);
    // Only what the row and the editor show in words counts, not the tool's codes behind them.
    Row("kind code", "int:", false);
    Row("source path", "settings.rec", false);
    Row("scope code", "mine", false);
    Row("default value", "sixteen", false);
    Row("no match", "nothing like it", false);
}

void TestReaders::settingsFilter()
{
    QFETCH(QString, filter);
    QFETCH(bool, shown);

    const TSettingEntry entry{QStringLiteral("threads"),
                              QStringLiteral("é8"),
                              QStringLiteral("/home/ana/settings.rec"),
                              QStringLiteral("mine"),
                              QStringLiteral("int:1-64"),
                              QStringLiteral("sixteen"),
                              QStringLiteral("How many workers")};
    QCOMPARE(SettingMatchesFilter(entry, filter), shown);
}

void TestReaders::modelSizeText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    Row("1 byte", "1", "0 KB");
    Row("1023", "1023", "0 KB");
    Row("1024", "1024", "1 KB");
    Row("just under 1 MB", "1048575", "1023 KB");
    Row("1 MB", "1048576", "1 MB");
    Row("2.5 MB rounds up", "2621440", "3 MB");
    Row("just under 2.5 MB", "2621439", "2 MB");
    Row("nomic", "274302450", "262 MB");
    Row("just under 1 GB", "1073741823", "1024 MB");
    Row("1 GB", "1073741824", "1.0 GB");
    Row("1.25 GB rounds up", "1342177280", "1.3 GB");
    Row("llama", "2019393189", "1.9 GB");
    Row("carries into the units", "2147483647", "2.0 GB");
    Row("just under a half, petabytes", "62998486935876404", "58671913.0 GB");
    Row("largest", "9223372036854775807", "8589934592.0 GB");
    Row("zero", "0", "-");
    Row("negative", "-5", "-");
    Row("smallest", "-9223372036854775808", "-");
    Row("not a number", "big", "-");
    Row("empty", "", "-");
    Row("decimal", "12.5", "-");
    Row("too large", "9223372036854775808", "-");
    // Qt reads digits only up to a NUL, which must not make the rest vanish.
    Row("digits, NUL, more", QString::fromUtf8("2048\0\t9", 6), "-");
}

void TestReaders::modelSizeText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QCOMPARE(ModelSizeText(ModelSizeBytes(field)), text);
}

void TestReaders::modelSizeTextKeepsThePointInEveryLocale_data()
{
    QTest::addColumn<bool>("cLocale");
    Row("Qt German", false);
    Row("C and C++ de_DE.UTF-8", true);
}

void TestReaders::modelSizeTextKeepsThePointInEveryLocale()
{
    QFETCH(bool, cLocale);

    const std::locale before;
    const auto restore = qScopeGuard([&before] {
        QLocale::setDefault(QLocale::c());
        std::locale::global(before);
        std::setlocale(LC_ALL, "C");
    });
    QLocale::setDefault(QLocale(QLocale::German));
    if (cLocale) {
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error &) {
            QSKIP("the de_DE.UTF-8 locale is not installed");
        }
    }

    QCOMPARE(ModelSizeText(1342177280), QStringLiteral("1.3 GB"));
    QCOMPARE(ModelSizeText(2019393189), QStringLiteral("1.9 GB"));
    QCOMPARE(ModelSizeText(2621440), QStringLiteral("3 MB"));
    QCOMPARE(ModelSizeBytes(QStringLiteral("1.024")), 0);
}

void TestReaders::agentsLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("rows"); // each row's five columns joined by "|"

    Row("three fields", "s\tA\tconnected", QStringList{"[ok] connected|A|s|-|"});
    Row("statuses", "a\tA\tnot connected\t1.2\nb\tB\tnot installed\nc\tC\tweb\nd\tD\tConnected",
        QStringList{"[ ] not connected|A|a|1.2|", "[-] not installed|B|b|-|",
                    "[web] web chat|C|c|-|", "Connected|D|d|-|"});
    Row("found at and note",
        "a\tA\tweb\t\tweb\tin the "
        "browser\nb\tB\tconnected\t2\t/opt/b\tbeta\nc\tC\tconnected\t3\t\tno "
        "path\nd\tD\tweb\t\tweb\ne\tE\tweb\t\tweb\tn\textra",
        QStringList{"[web] web chat|A|a|-|in the browser", "[ok] connected|B|b|2|/opt/b  (beta)",
                    "[ok] connected|C|c|3|(no path)", "[web] web chat|D|d|-|web",
                    "[web] web chat|E|e|-|n"});
    Row("short lines skipped", "a\tA\n\nplain text\nb\tB\tconnected\r\nc\tC\tweb",
        QStringList{"[ok] connected|B|b|-|", "[web] web chat|C|c|-|"});
    // The whole output's trim takes the TAB that ends the last line with it.
    Row("empty status inside", "s\tA\t\nt\tB\tconnected",
        QStringList{"|A|s|-|", "[ok] connected|B|t|-|"});
    Row("empty output", "", QStringList{});
}

void TestReaders::agentsLines()
{
    QFETCH(QString, output);
    QFETCH(QStringList, rows);

    QStringList shown;
    for (const TAgentRow &row : ReadAgents(output))
        shown.append(
            QStringList{row.Status, row.Name, row.Slug, row.Version, row.FoundAt}.join(u'|'));
    QCOMPARE(shown, rows);
}

// A refresh reads again what it read before: what did not change keeps the earlier string, and
// what the rows hold is what a first read gives, whatever moved, came or went.
void TestReaders::readAgainSharesWhatDidNotChange_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("output");

    const QString settings = "a\t1\ts\tshared\tint:1-9\t4\tA\nb\t2\tdefault\tyou\tslug\t\tB";
    Row("settings unchanged", "settings", settings, settings);
    Row("a setting changed", "settings", settings,
        "a\t7\tsettings.rec\tshared\tint:1-9\t5\tA\nb\t2\tdefault\tyou\tslug\t\tB");
    Row("a setting first", "settings", settings, "z\t0\ts\tp\tk\td\tZ\n" + settings);
    Row("fewer settings", "settings", settings, "a\t1\ts\tshared\tint:1-9\t4\tA");
    Row("no earlier settings", "settings", "", settings);

    const QString models = "ollama\tllama3.2:3b\t2019393189\nlocalai\tnomic\t274302450";
    Row("models unchanged", "models", models, models);
    Row("a model's size changed", "models", models,
        "ollama\tllama3.2:3b\t2019393189\nlocalai\tnomic\t0");
    Row("a model first", "models", models, "llamacpp\tx.gguf\t1024\n" + models);
    Row("more models", "models", models, models + "\nollama\tgemma2:2b\t1600000000");

    const QString agents = "cl\tClaude\tconnected\t2.0\t/opt/cl\tbeta\n"
                           "gpt\tChatGPT\tweb\t\tweb\tin the browser\nco\tCodex\tnot connected";
    Row("agents unchanged", "agents", agents, agents);
    Row("an agent connected", "agents", agents,
        "cl\tClaude\tconnected\t2.0\t/opt/cl\tbeta\n"
        "gpt\tChatGPT\tweb\t\tweb\tin the browser\nco\tCodex\tconnected\t1.1\t/opt/co");
    Row("an agent first", "agents", agents, "ai\tAider\tnot installed\n" + agents);
}

void TestReaders::readAgainSharesWhatDidNotChange()
{
    QFETCH(QString, reader);
    QFETCH(QString, earlier);
    QFETCH(QString, output);

    if (reader == u"settings") {
        CompareReadAgain<TSettingEntry>(
            [](const QString &text, const QList<TSettingEntry> &before) {
                return ReadSettings(text, before);
            },
            earlier, output,
            {&TSettingEntry::Key, &TSettingEntry::Value, &TSettingEntry::Source,
             &TSettingEntry::Scope, &TSettingEntry::Kind, &TSettingEntry::DefaultValue,
             &TSettingEntry::Description});
    } else if (reader == u"models") {
        CompareReadAgain<TModelRow>(
            [](const QString &text, const QList<TModelRow> &before) {
                return ReadModels(text, before);
            },
            earlier, output, {&TModelRow::Runner, &TModelRow::Name, &TModelRow::Size});
    } else {
        CompareReadAgain<TAgentRow>(
            [](const QString &text, const QList<TAgentRow> &before) {
                return ReadAgents(text, before);
            },
            earlier, output,
            {&TAgentRow::Status, &TAgentRow::Name, &TAgentRow::Slug, &TAgentRow::Version,
             &TAgentRow::FoundAt});
    }
}

// Each address found as "text -> what it opens"; only http and https, ended where a URL ends in
// plain text.
void TestReaders::webLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");

    Row("the demo's advice, before a ;",
        "  Ollama     https://ollama.com/library; type a name such as llama3.2:3b",
        QStringList{"https://ollama.com/library -> https://ollama.com/library"});
    Row("a query, a port", "https://huggingface.co/models?library=gguf; or http://127.0.0.1:11434",
        QStringList{"https://huggingface.co/models?library=gguf -> "
                    "https://huggingface.co/models?library=gguf",
                    "http://127.0.0.1:11434 -> http://127.0.0.1:11434"});
    Row("at the line's ends, by a tab", "https://a.org\thttp://b.org/x",
        QStringList{"https://a.org -> https://a.org", "http://b.org/x -> http://b.org/x"});
    Row("the scheme and host in capitals", "HTTPS://Example.ORG/A",
        QStringList{"HTTPS://Example.ORG/A -> https://example.org/A"});
    Row("trailing punctuation", "see https://a.org/x... or https://b.org/?, https://c.org/!",
        QStringList{"https://a.org/x -> https://a.org/x", "https://b.org/ -> https://b.org/",
                    "https://c.org/ -> https://c.org/"});
    Row("inner punctuation kept", "https://a.org/a.b,c;d:e!f?g=h",
        QStringList{"https://a.org/a.b,c;d:e!f?g=h -> https://a.org/a.b,c;d:e!f?g=h"});
    Row("in brackets", "(see https://a.org/x). [https://b.org/y] {https://c.org/z}",
        QStringList{"https://a.org/x -> https://a.org/x", "https://b.org/y -> https://b.org/y",
                    "https://c.org/z -> https://c.org/z"});
    Row("its own brackets kept", "(https://en.wikipedia.org/wiki/Foo_(bar)) https://a.org/[1]",
        QStringList{"https://en.wikipedia.org/wiki/Foo_(bar) -> "
                    "https://en.wikipedia.org/wiki/Foo_(bar)",
                    "https://a.org/[1] -> https://a.org/[1]"});
    Row("in quotes", "\"https://a.org/q\", 'https://b.org/r' `https://c.org/s`",
        QStringList{"https://a.org/q -> https://a.org/q", "https://b.org/r -> https://b.org/r",
                    "https://c.org/s -> https://c.org/s"});
    Row("its own quotes kept", "https://a.org/say\"hi\"",
        QStringList{"https://a.org/say\"hi\" -> https://a.org/say%22hi%22"});
    Row("in angle brackets", "<https://a.org/x>",
        QStringList{"https://a.org/x -> https://a.org/x"});
    Row("up to a control character", "https://a.org/x\x1b[0m done",
        QStringList{"https://a.org/x -> https://a.org/x"});
    Row("beyond ASCII", "https://bücher.example/straße",
        QStringList{"https://bücher.example/straße -> https://xn--bcher-kva.example/stra%C3%9Fe"});
    Row("an IPv6 host", "http://[::1]:8080/x",
        QStringList{"http://[::1]:8080/x -> http://[::1]:8080/x"});
    Row("other schemes",
        "ftp://a.org file:///etc/passwd mailto:a@b.org javascript:alert(1) "
        "data:text/html,x ssh://a.org",
        QStringList{});
    Row("no scheme", "ollama.com/library www.example.org huggingface.co", QStringList{});
    Row("part of a word or another scheme", "xhttps://a.org git+https://a.org 1http://a.org",
        QStringList{});
    Row("no host", "https:// http://. https://:80/x http:/a.org https:a.org", QStringList{});
    Row("not a URL", "https://a.org:99999/ http://[::1/", QStringList{});
    Row("none", "", QStringList{});
}

void TestReaders::webLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);

    QStringList found;
    for (const TWebLink &link : WebLinks(text))
        found.append(text.mid(link.Start, link.Length) + QStringLiteral(" -> ") +
                     link.Url.toString(QUrl::FullyEncoded));
    QCOMPARE(found, links);
}

// The address a character is part of, and none beside it, on a line of any length.
void TestReaders::webLinkAtACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("link");

    const QString advice = QStringLiteral("  Ollama     https://ollama.com/library; type");
    const int start = int(advice.indexOf(u'h'));
    const int end = int(advice.indexOf(u';'));
    Row("its first character", advice, start, "https://ollama.com/library");
    Row("its last character", advice, end - 1, "https://ollama.com/library");
    Row("the ; after it", advice, end, "");
    Row("the space before it", advice, start - 1, "");
    Row("a word before it", advice, 2, "");
    Row("past the end", advice, int(advice.size()), "");
    Row("before the start", advice, -1, "");
    Row("the second of two", "https://a.org https://b.org", 20, "https://b.org");
    Row("in a line of a million characters",
        QString(1'000'000, u'x') + " https://a.org/" + QString(1'000'000, u'y'), 1'000'005,
        QStringLiteral("https://a.org/") + QString(1'000'000, u'y'));
}

void TestReaders::webLinkAtACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, link);

    const TWebLink found = WebLinkAt(text, index);
    QCOMPARE(text.mid(found.Start, found.Length), link);
    QCOMPARE(found.IsEmpty(), link.isEmpty());
    if (!link.isEmpty())
        QCOMPARE(found.Url, QUrl(link));
}

QTEST_GUILESS_MAIN(TestReaders)
#include "test_readers.moc"
