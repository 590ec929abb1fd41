// The pages' readers and formatters: the plain functions that turn the tool's output into records
// and records into the texts the window shows. Core library only, no window.
#include "bridge/rawoutput.h"
#include "pages/agents_text.h"
#include "pages/models_text.h"
#include "pages/settings_text.h"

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
};

void TestReaders::settingsLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("entries"); // each entry's seven fields joined by "|"

    QTest::newRow("seven fields") << "a\t1\tdefault\tshared\tint:0-9\t1\tHelp"
                                  << QStringList{"a|1|default|shared|int:0-9|1|Help"};
    QTest::newRow("nine fields") << "a\t1\ts\tshared\tk\td\tHelp\tmore\tstill"
                                 << QStringList{"a|1|s|shared|k|d|Help"};
    QTest::newRow("short lines skipped")
        << "a\t1\ts\tshared\tk\td\nplain text\n\nb\t2\ts\tyou\tk\t\tB"
        << QStringList{"b|2|s|you|k||B"};
    // Only the ends of the whole output are trimmed, not those of inner lines or fields.
    QTest::newRow("empty fields and blanks kept")
        << "a\t1\ts\tp\tk\td\tA\n  a \t Ab \tDefault\tShared\tList\t 0\t h "
           "\n\t\t\t\t\t\t\nz\t9\ts\tp\tk\td\tZ"
        << QStringList{"a|1|s|p|k|d|A", "  a | Ab |Default|Shared|List| 0| h ", "||||||",
                       "z|9|s|p|k|d|Z"};
    QTest::newRow("line ends") << "a\t1\ts\tp\tk\td\tA\r\nb\t2\ts\tp\tk\td\tB\rc\t3\ts\tp\tk\td\tC"
                               << QStringList{"a|1|s|p|k|d|A", "b|2|s|p|k|d|B", "c|3|s|p|k|d|C"};
    QTest::newRow("duplicate and empty keys")
        << "a\t1\ts\tp\tk\td\tA\n\t2\ts\tp\tk\td\tE\na\t3\ts\tp\tk\td\tA2"
        << QStringList{"a|1|s|p|k|d|A", "|2|s|p|k|d|E", "a|3|s|p|k|d|A2"};
    QTest::newRow("empty description inside") << "a\t1\ts\tp\tk\td\t\nb\t2\ts\tp\tk\td\tB"
                                              << QStringList{"a|1|s|p|k|d|", "b|2|s|p|k|d|B"};
    // The trim of the whole output takes the last line's final TAB, leaving it six fields.
    QTest::newRow("empty description last") << "b\t2\ts\tp\tk\td\tB\na\t1\ts\tp\tk\td\t\n"
                                            << QStringList{"b|2|s|p|k|d|B"};
    QTest::newRow("UTF-8") << "名前\tÅsa Öberg\t/home/åsa/settings.rec\tshared\tname\t\tWer ändert"
                           << QStringList{"名前|Åsa Öberg|/home/åsa/settings.rec|shared|name||Wer "
                                          "ändert"};
    QTest::newRow("empty output") << "" << QStringList{};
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

    QTest::newRow("default") << "default"
                             << "default";
    QTest::newRow("Default") << "Default"
                             << "your file";
    QTest::newRow("default with a blank") << "default "
                                          << "your file";
    QTest::newRow("environment") << "environment"
                                 << "environment";
    QTest::newRow("environment variable") << "environment VESK_X"
                                          << "environment";
    QTest::newRow("environment and file") << "environment settings.rec"
                                          << "environment";
    QTest::newRow("environment later") << "from environment"
                                       << "your file";
    QTest::newRow("file") << "/home/ana/Veskara/settings.rec"
                          << "changed";
    QTest::newRow("file inside") << "from environment, settings.rec.old"
                                 << "changed";
    QTest::newRow("other file") << "/home/ana/.veskrc"
                                << "your file";
    QTest::newRow("empty") << ""
                           << "your file";
}

void TestReaders::settingFromWord()
{
    QFETCH(QString, source);
    QFETCH(QString, word);
    QCOMPARE(SettingFromWord(source), word);
}

void TestReaders::settingForWord_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("word");

    QTest::newRow("shared") << "shared"
                            << "every agent";
    QTest::newRow("Shared") << "Shared"
                            << "you only";
    QTest::newRow("shared with a blank") << " shared"
                                         << "you only";
    QTest::newRow("other") << "user"
                           << "you only";
    QTest::newRow("empty") << ""
                           << "you only";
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
    QTest::newRow("int") << "int:1-64"
                         << "8"
                         << "A whole number from 1 to 64.   Default: 8.   Stored in: src";
    QTest::newRow("choice") << "choice:low,medium,high"
                            << ""
                            << "One of: low, medium, high" + tail;
    QTest::newRow("autoint") << "autoint:1-16"
                             << ""
                             << "auto, or a whole number from 1 to 16" + tail;
    QTest::newRow("int without hyphen") << "int:5"
                                        << ""
                                        << "A whole number from 5" + tail;
    QTest::newRow("int alone") << "int:"
                               << ""
                               << "A whole number from " + tail;
    QTest::newRow("first hyphen only") << "int:-5-5"
                                       << ""
                                       << "A whole number from  to 5-5" + tail;
    QTest::newRow("choice with blank") << "choice:a, b"
                                       << ""
                                       << "One of: a,  b" + tail;
    QTest::newRow("list") << "list"
                          << ""
                          << "Words separated by single spaces, lower case" + tail;
    QTest::newRow("slug") << "slug"
                          << ""
                          << "Lower case letters, digits, dot, dash, underscore" + tail;
    QTest::newRow("path") << "path"
                          << ""
                          << "The full path of a Veskara folder" + tail;
    QTest::newRow("url") << "url"
                         << ""
                         << "An http:// or https:// address" + tail;
    QTest::newRow("name") << "name"
                          << ""
                          << "A name: letters, digits, dot, dash, underscore, colon, slash" + tail;
    QTest::newRow("dir") << "dir"
                         << ""
                         << "auto, or the full path of a folder" + tail;
    QTest::newRow("List") << "List"
                          << ""
                          << "List" + tail;
    QTest::newRow("bool") << "bool"
                          << ""
                          << "bool" + tail;
    QTest::newRow("int without colon") << "int"
                                       << ""
                                       << "int" + tail;
    QTest::newRow("empty kind") << ""
                                << "" << tail;
    QTest::newRow("default as written") << "slug"
                                        << " a b "
                                        << "Lower case letters, digits, dot, dash, underscore.   "
                                           "Default:  a b .   Stored in: src";

    // Cuts come before the replacement, at 50 and 200 bytes of the UTF-8 form.
    const QString x49 = QString(49, u'x');
    QTest::newRow("range of 50") << "int:" + x49 + "-"
                                 << ""
                                 << "A whole number from " + x49 + " to " + tail;
    QTest::newRow("hyphen beyond the cut") << "int:" + x49 + "x-9"
                                           << ""
                                           << "A whole number from " + x49 + "x" + tail;
    QTest::newRow("two-byte letters")
        << "autoint:1-" + QString(25, u'é') << ""
        << "auto, or a whole number from 1 to " + QString(24, u'é') + tail;
    QTest::newRow("letter across the cut")
        << "int:1-" + QString(46, u'x') + "€z"
        << ""
        << "A whole number from 1 to " + QString(46, u'x') + tail;
    QTest::newRow("emoji across the cut") << "int:" + QString(48, u'x') + "😀"
                                          << ""
                                          << "A whole number from " + QString(48, u'x') + tail;
    QString options;
    for (int i = 0; i < 100; ++i)
        options += QStringLiteral("a,");
    QTest::newRow("options of 200")
        << "choice:" + options << ""
        << "One of: " + options.replace(u',', QStringLiteral(", ")) + tail;
    QTest::newRow("comma beyond the cut") << "choice:" + QString(200, u'y') + ",z"
                                          << ""
                                          << "One of: " + QString(200, u'y') + tail;
    QTest::newRow("comma at the cut") << "choice:" + QString(199, u'y') + ",z"
                                      << ""
                                      << "One of: " + QString(199, u'y') + ", " + tail;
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

    QTest::newRow("two lines") << "vesking: on\nnotes"
                               << "Private mode: on  notes" << 1;
    QTest::newRow("nothing private") << "nothing is private"
                                     << "Private mode: nothing is private" << 0;
    QTest::newRow("first prefix only") << "vesking: nothing is private\nvesking: x"
                                       << "Private mode: nothing is private  vesking: x" << 0;
    QTest::newRow("other case") << "Nothing is private"
                                << "Private mode: Nothing is private" << 1;
    QTest::newRow("empty") << ""
                           << "Private mode: " << 1;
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

    QTest::newRow("empty") << "" << true;
    QTest::newRow("key") << "thread" << true;
    QTest::newRow("key, other case") << "THREADS" << true;
    QTest::newRow("value") << "é8" << true;
    QTest::newRow("value, other case") << "É8" << true;
    QTest::newRow("description") << "many workers" << true;
    QTest::newRow("kind text") << "whole number" << true;
    QTest::newRow("kind text, its range") << "1 to 64" << true;
    QTest::newRow("From word") << "changed" << true;
    QTest::newRow("For word") << "YOU ONLY" << true;
    QTest::newRow("across two fields") << "threadsé8" << false;
    // Only what the row and the editor show in words counts, not the tool's codes behind them.
    QTest::newRow("kind code") << "int:" << false;
    QTest::newRow("source path") << "settings.rec" << false;
    QTest::newRow("scope code") << "mine" << false;
    QTest::newRow("default value") << "sixteen" << false;
    QTest::newRow("no match") << "nothing like it" << false;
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

    QTest::newRow("1 byte") << "1"
                            << "0 KB";
    QTest::newRow("1023") << "1023"
                          << "0 KB";
    QTest::newRow("1024") << "1024"
                          << "1 KB";
    QTest::newRow("just under 1 MB") << "1048575"
                                     << "1023 KB";
    QTest::newRow("1 MB") << "1048576"
                          << "1 MB";
    QTest::newRow("2.5 MB rounds up") << "2621440"
                                      << "3 MB";
    QTest::newRow("just under 2.5 MB") << "2621439"
                                       << "2 MB";
    QTest::newRow("nomic") << "274302450"
                           << "262 MB";
    QTest::newRow("just under 1 GB") << "1073741823"
                                     << "1024 MB";
    QTest::newRow("1 GB") << "1073741824"
                          << "1.0 GB";
    QTest::newRow("1.25 GB rounds up") << "1342177280"
                                       << "1.3 GB";
    QTest::newRow("llama") << "2019393189"
                           << "1.9 GB";
    QTest::newRow("carries into the units") << "2147483647"
                                            << "2.0 GB";
    QTest::newRow("just under a half, petabytes") << "62998486935876404"
                                                  << "58671913.0 GB";
    QTest::newRow("largest") << "9223372036854775807"
                             << "8589934592.0 GB";
    QTest::newRow("zero") << "0"
                          << "-";
    QTest::newRow("negative") << "-5"
                              << "-";
    QTest::newRow("smallest") << "-9223372036854775808"
                              << "-";
    QTest::newRow("not a number") << "big"
                                  << "-";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("decimal") << "12.5"
                             << "-";
    QTest::newRow("too large") << "9223372036854775808"
                               << "-";
    // Qt reads digits only up to a NUL, which must not make the rest vanish.
    QTest::newRow("digits, NUL, more") << QString::fromUtf8("2048\0\t9", 6) << "-";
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
    QTest::newRow("Qt German") << false;
    QTest::newRow("C and C++ de_DE.UTF-8") << true;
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

    QTest::newRow("three fields") << "s\tA\tconnected" << QStringList{"[ok] connected|A|s|-|"};
    QTest::newRow("statuses")
        << "a\tA\tnot connected\t1.2\nb\tB\tnot installed\nc\tC\tweb\nd\tD\tConnected"
        << QStringList{"[ ] not connected|A|a|1.2|", "[-] not installed|B|b|-|",
                       "[web] web chat|C|c|-|", "Connected|D|d|-|"};
    QTest::newRow("found at and note")
        << "a\tA\tweb\t\tweb\tin the browser\nb\tB\tconnected\t2\t/opt/b\tbeta\n"
           "c\tC\tconnected\t3\t\tno path\nd\tD\tweb\t\tweb\ne\tE\tweb\t\tweb\tn\textra"
        << QStringList{"[web] web chat|A|a|-|in the browser", "[ok] connected|B|b|2|/opt/b  (beta)",
                       "[ok] connected|C|c|3|(no path)", "[web] web chat|D|d|-|web",
                       "[web] web chat|E|e|-|n"};
    QTest::newRow("short lines skipped")
        << "a\tA\n\nplain text\nb\tB\tconnected\r\nc\tC\tweb"
        << QStringList{"[ok] connected|B|b|-|", "[web] web chat|C|c|-|"};
    // The whole output's trim takes the TAB that ends the last line with it.
    QTest::newRow("empty status inside")
        << "s\tA\t\nt\tB\tconnected" << QStringList{"|A|s|-|", "[ok] connected|B|t|-|"};
    QTest::newRow("empty output") << "" << QStringList{};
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

QTEST_GUILESS_MAIN(TestReaders)
#include "test_readers.moc"
