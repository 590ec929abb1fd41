// The pages' readers and formatters: the plain functions that turn the tool's output into records
// and records into the texts the window shows. Core library only, no window.
#include "apart.h"
#include "core/agents_text.h"
#include "core/models_text.h"
#include "core/naturalorder.h"
#include "core/rawoutput.h"
#include "core/recordmodel.h"
#include "core/recordsort.h"
#include "core/searchindex.h"
#include "core/settings_text.h"
#include "core/weblinks.h"
#include "table.h"

#include <algorithm>
#include <initializer_list>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMap>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <locale>
#include <stdexcept>

// Checks the readers and formatters by running each over tables of literal inputs and comparing
// what comes back with literal texts. Qt Test runs a slot once for each row that the slot of the
// same name ending in _data adds; a slot with no such partner runs once. Values travel by column
// name, so the QFETCH names and types must match the addColumn calls, and a row's values must
// follow the columns' order. The filter and sort tests compare with a second, freshly built filter
// or a plain search instead of a fixed list. No slot leaves state for another: each builds its own
// models, and the locale test puts the locale back.
class TestReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sorting
    void naturalOrder_data();
    void naturalOrder();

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
    void filterAsTheUserTypes_data();
    void filterAsTheUserTypes();
    void filterTellsOnlyWhatChanged_data();
    void filterTellsOnlyWhatChanged();
    void sortFollowsTheFilter_data();
    void sortFollowsTheFilter();
    void unsortedTellsTheFilterRunsOn();
    void longListSearchedInPlace();
    void foldingIntoAscii();

    // Local models
    void modelSizeText_data();
    void modelSizeText();
    void modelsSummaryAddsTheSizesUp_data();
    void modelsSummaryAddsTheSizesUp();
    void modelSizeTextKeepsThePointInEveryLocale_data();
    void modelSizeTextKeepsThePointInEveryLocale();

    // Agents
    void agentsLines_data();
    void agentsLines();

    // All three
    void rowsOfAList_data();
    void rowsOfAList();

    // The tool's text inside the window's sentences
    void toolTextStandsApart_data();
    void toolTextStandsApart();

    // The output panes
    void webLinks_data();
    void webLinks();
    void webLinkAtACharacter_data();
    void webLinkAtACharacter();
};

void TestReaders::naturalOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1: a first, 0: the same, 1: b first

    Row("names", "gpu_layers", "threads", -1);
    // Compared character by character "16" would come first, as '1' is below '8'; here the run of
    // digits counts as one number, and 8 is below 16.
    Row("numbers by their value", "8", "16", -1);
    Row("a number inside a name", "model10", "model2", 1);
    Row("leading zeros", "007", "7", -1); // the same number: the text decides, zeros first
    // The zeros add nothing to the value: 010 is ten and comes after 9, though the character '0'
    // is below '9'.
    Row("leading zeros, larger", "010", "9", 1);
    Row("case aside", "Apple", "banana", -1);
    // The two differ in case alone, so the tie is broken with the small letter first. That is the
    // reverse of code point order, where 'A' is 65 and 'a' is 97.
    Row("case decides last", "a", "A", 1);
    Row("a start before the whole", "thread", "threads", -1);
    Row("digits before letters", "1a", "a1", -1);
    Row("the same", "x 12 y", "x 12 y", 0);
    Row("empty first", "", "a", -1);
    // Both numbers are beyond 64 bits, so a comparison that converted the digits to an integer
    // would overflow. The first is smaller because it has fewer digits, though its first digit is
    // the larger.
    Row("a number longer than any integer", "99999999999999999999999", "100000000000000000000000",
        -1);
}

void TestReaders::naturalOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);

    // A comparison promises just the sign of its result, not its size, so the sign is what is
    // compared: 5 gives 1 - 0 = 1, -3 gives 0 - 1 = -1, and 0 stays 0.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    QCOMPARE(sign(NaturalCompare(a, b)), order);
    // Swapping the texts must turn the answer round, and leave a tie a tie. A comparison that
    // broke this would give std::stable_sort and the list's sort no consistent order.
    QCOMPARE(sign(NaturalCompare(b, a)), -order);
}

void TestReaders::settingsLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("entries"); // each entry's seven fields joined by "|"

    Row("seven fields", "a\t1\tdefault\tshared\tint:0-9\t1\tHelp",
        QStringList{"a|1|default|shared|int:0-9|1|Help"});
    // The eighth and ninth fields are dropped and not joined to the description, so a line may
    // grow further fields at its end and still be read.
    Row("nine fields", "a\t1\ts\tshared\tk\td\tHelp\tmore\tstill",
        QStringList{"a|1|s|shared|k|d|Help"});
    // The first line has six fields, one short, and the next two have one each; all three go
    // without an error. The last line counts, since an empty default between two TABs is still a
    // field.
    Row("short lines skipped", "a\t1\ts\tshared\tk\td\nplain text\n\nb\t2\ts\tyou\tk\t\tB",
        QStringList{"b|2|s|you|k||B"});
    // Only the ends of the whole output are trimmed, not those of inner lines or fields.
    Row("empty fields and blanks kept",
        "a\t1\ts\tp\tk\td\tA\n  a \t Ab \tDefault\tShared\tList\t 0\t h "
        "\n\t\t\t\t\t\t\nz\t9\ts\tp\tk\td\tZ",
        QStringList{"a|1|s|p|k|d|A", "  a | Ab |Default|Shared|List| 0| h ", "||||||",
                    "z|9|s|p|k|d|Z"});
    // A CR LF pair and a lone CR each end a line as LF does, and no CR is left at the end of a
    // description.
    Row("line ends", "a\t1\ts\tp\tk\td\tA\r\nb\t2\ts\tp\tk\td\tB\rc\t3\ts\tp\tk\td\tC",
        QStringList{"a|1|s|p|k|d|A", "b|2|s|p|k|d|B", "c|3|s|p|k|d|C"});
    // Entries are neither merged nor looked up by key here: both "a" entries come back in the
    // order read, and so does the one whose key is empty.
    Row("duplicate and empty keys", "a\t1\ts\tp\tk\td\tA\n\t2\ts\tp\tk\td\tE\na\t3\ts\tp\tk\td\tA2",
        QStringList{"a|1|s|p|k|d|A", "|2|s|p|k|d|E", "a|3|s|p|k|d|A2"});
    // The TAB that ends the first line is inside the output, so the trim does not reach it and the
    // seventh field is there, empty.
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
    // The trim comes first, as it decides whether the last line still has seven fields. Joining
    // with a bar makes empty fields visible: seven empty ones read as six bars.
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

    // The word is chosen by tests in a fixed order: the exact text "default", then a source that
    // starts with "environment", then one that holds "settings.rec" anywhere. Whatever is left,
    // the empty source included, reads "your file".
    Row("default", "default", "default");
    Row("Default", "Default", "your file");
    Row("default with a blank", "default ", "your file");
    Row("environment", "environment", "environment");
    Row("environment variable", "environment VESK_X", "environment");
    // Both tests would match this source, so the row fixes their order: the start "environment"
    // wins over the file name after it.
    Row("environment and file", "environment settings.rec", "environment");
    Row("environment later", "from environment", "your file");
    Row("file", "/home/ana/Veskara/settings.rec", "changed");
    // The word "environment" does not count here, as it is not at the start, while "settings.rec"
    // counts even as part of a longer name.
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
    // The argument at index 3 is the verb. Only a source read as "changed" had a value of its own
    // to set again; setting one that read "default" would turn it into a changed one, so it is
    // reset.
    QCOMPARE(UndoArguments("ana", before).at(3), word == u"changed" ? "set" : "reset");
}

// What an undo left, read again, against the setting before the change: only the value and the
// "From" word count, of the first entry with the key.
void TestReaders::notPutBack_data()
{
    QTest::addColumn<QList<TSettingEntry>>("now");
    QTest::addColumn<QString>("text");

    // The fields that take no part in the comparison are the same in all rows and in the setting
    // before the change, so a difference can come from the key, value or source alone.
    const auto entry = [](const char *key, const char *value, const char *source) {
        return TSettingEntry{key, value, source, "you", "int:1-9", "4", "How many"};
    };
    Row("as it was", QList<TSettingEntry>{entry("a", "1", "x"), entry("k", "8", "/etc/vesk")},
        QString());
    // Two points in one row: /home/ana/.vesk and /etc/vesk both read "your file", so the move
    // between them is no difference, and the second entry for "k", with 9 and default, is not
    // looked at because the first one decides.
    Row("another file, the same word",
        QList<TSettingEntry>{entry("k", "8", "/home/ana/.vesk"), entry("k", "9", "default")},
        QString());
    Row("another value", QList<TSettingEntry>{entry("k", "9", "/etc/vesk")},
        Apart("k") + " was not put back as it was: now \"" + Apart("9") +
            "\" (your file), before the change \"" + Apart("8") + "\" (your file)");
    // The value is 8 both times, yet the setting is not as it was: it now comes from settings.rec
    // and reads "changed", where before it read "your file".
    Row("another word", QList<TSettingEntry>{entry("k", "8", "/a/settings.rec")},
        Apart("k") + " was not put back as it was: now \"" + Apart("8") +
            "\" (changed), before the change \"" + Apart("8") + "\" (your file)");
    // A value may hold what QString::arg takes for a placeholder. Were the sentence filled in by
    // one arg() call after another, the %1 in the value would be replaced by a later text; it must
    // come out as written.
    Row("a value that reads as a placeholder", QList<TSettingEntry>{entry("k", "%1 %5", "default")},
        Apart("k") + " was not put back as it was: now \"" + Apart("%1 %5") +
            "\" (default), before the change \"" + Apart("8") + "\" (your file)");
    // An entry with the same value under another key does not stand in for the missing one; the
    // key alone identifies a setting.
    Row("gone", QList<TSettingEntry>{entry("a", "8", "/etc/vesk")},
        Apart("k") + " was not put back as it was: vesk no longer lists it");
}

void TestReaders::notPutBack()
{
    QFETCH(QList<TSettingEntry>, now);
    QFETCH(QString, text);
    const TSettingEntry before{"k", "8", "/etc/vesk", "you", "int:1-9", "4", "How many"};
    QString output; // the entries as the tool prints them
    // NotPutBackText takes rows read from output, so the entries are first written as lines of
    // TAB-separated fields. The order here must be the one the reader expects, or values would
    // land in the wrong fields.
    for (const TSettingEntry &entry : now)
        output += QStringList{entry.Key,  entry.Value,        entry.Source,     entry.Scope,
                              entry.Kind, entry.DefaultValue, entry.Description}
                      .join(u'\t') +
                  u'\n';
    QCOMPARE(NotPutBackText(before, ReadSettingRows(output)), text);
}

void TestReaders::settingForWord_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("word");

    // Only the exact text "shared" gives "every agent". A capital, a leading blank, another word
    // or nothing at all falls back to the narrower "you only".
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

    // Each piece of the tool's text in the line stands apart from the window's words.
    const QString tail = ".   No default.   Stored in: " + Apart("src");
    // The text after "int:" is split at its first hyphen into the two bounds, 1 and 64. The
    // default and the source follow as parts of their own, three blanks apart.
    Row("int", "int:1-64", "8",
        "A whole number from " + Apart("1") + " to " + Apart("64") + ".   Default: " + Apart("8") +
            ".   Stored in: " + Apart("src"));
    Row("choice", "choice:low,medium,high", "",
        "One of: " + Apart("low") + ", " + Apart("medium") + ", " + Apart("high") + tail);
    Row("autoint", "autoint:1-16", "",
        "auto, or a whole number from " + Apart("1") + " to " + Apart("16") + tail);
    // With no hyphen there is no upper bound, so the " to " goes as well and just the lower one is
    // told.
    Row("int without hyphen", "int:5", "", "A whole number from " + Apart("5") + tail);
    // An empty bound adds nothing, not even the marks that set the tool's text apart, so the
    // sentence runs straight into its full stop.
    Row("int alone", "int:", "", "A whole number from " + tail);
    // The split is at the very first character, which leaves the lower bound empty and makes "5-5"
    // the upper one. The two blanks in the expected text are the place of the empty bound; a minus
    // sign is not understood.
    Row("first hyphen only", "int:-5-5", "", "A whole number from  to " + Apart("5-5") + tail);
    // Options are split at the comma alone, so the blank after it stays part of the second option.
    Row("choice with blank", "choice:a, b", "",
        "One of: " + Apart("a") + ", " + Apart(" b") + tail);
    Row("list", "list", "", "Words separated by single spaces, lower case" + tail);
    Row("slug", "slug", "", "Lower case letters, digits, dot, dash, underscore" + tail);
    Row("path", "path", "", "The full path of a Veskara folder" + tail);
    Row("url", "url", "", "An http:// or https:// address" + tail);
    Row("name", "name", "", "A name: letters, digits, dot, dash, underscore, colon, slash" + tail);
    Row("dir", "dir", "", "auto, or the full path of a folder" + tail);
    // A kind that matches none of the known ones is shown as the tool wrote it. Case counts, so
    // "List" is not "list", and "int" needs its colon to be read as a range.
    Row("List", "List", "", Apart("List") + tail);
    Row("bool", "bool", "", Apart("bool") + tail);
    Row("int without colon", "int", "", Apart("int") + tail);
    Row("empty kind", "", "", tail);
    Row("default as written", "slug", " a b ",
        "Lower case letters, digits, dot, dash, underscore.   "
        "Default: " +
            Apart(" a b ") + ".   Stored in: " + Apart("src"));

    // Cuts come before the replacement, at 50 and 200 bytes of the UTF-8 form.
    const QString x49 = QString(49, u'x');
    // The 50 bytes are counted after the "int:" prefix. 49 letters and the hyphen fill them
    // exactly, so the hyphen is kept and the sentence has a " to " with an empty upper bound.
    Row("range of 50", "int:" + x49 + "-", "", "A whole number from " + Apart(x49) + " to " + tail);
    // Here the hyphen is byte 51 and is cut off with the 9, so the 50 letters before it read as a
    // lower bound with no upper one.
    Row("hyphen beyond the cut", "int:" + x49 + "x-9", "",
        "A whole number from " + Apart(x49 + "x") + tail);
    // "1-" takes 2 bytes and each é takes 2, so the 25 letters would end at byte 52. The cut at 50
    // leaves 24 of them; counting characters instead of bytes would have kept all.
    Row("two-byte letters", "autoint:1-" + QString(25, u'é'), "",
        "auto, or a whole number from " + Apart("1") + " to " + Apart(QString(24, u'é')) + tail);
    // "1-" and 46 letters make 48 bytes, and the three-byte euro sign would take 49 to 51. A
    // character the cut goes through is dropped whole, so no broken half of it is shown.
    Row("letter across the cut", "int:1-" + QString(46, u'x') + "€z", "",
        "A whole number from " + Apart("1") + " to " + Apart(QString(46, u'x')) + tail);
    // After 48 letters the four bytes of the emoji would end at 52, so it goes altogether. In a
    // QString it is a surrogate pair, and neither half may remain.
    Row("emoji across the cut", "int:" + QString(48, u'x') + "😀", "",
        "A whole number from " + Apart(QString(48, u'x')) + tail);
    QString options;
    QStringList spaced;
    // A hundred times "a," is exactly 200 bytes, the most that is read of a choice, so none of the
    // options is lost.
    for (int i = 0; i < 100; ++i) {
        options += QStringLiteral("a,");
        spaced.append(Apart("a"));
    }
    // The last comma is still within the 200 bytes and has nothing after it, which makes an empty
    // last option; the joined text therefore ends in a comma and a blank.
    spaced.append(QString());
    Row("options of 200", "choice:" + options, "", "One of: " + spaced.join(", ") + tail);
    // 200 letters use up the limit, so the comma and the z are cut and one option remains.
    Row("comma beyond the cut", "choice:" + QString(200, u'y') + ",z", "",
        "One of: " + Apart(QString(200, u'y')) + tail);
    // The comma is byte 200 and just kept, while the z after it is cut. This leaves an empty
    // second option, seen as the ", " before the tail.
    Row("comma at the cut", "choice:" + QString(199, u'y') + ",z", "",
        "One of: " + Apart(QString(199, u'y')) + ", " + tail);
}

void TestReaders::settingKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, defaultValue);
    QFETCH(QString, text);

    // The fields left unset stay empty; the text is made from these three. The source "src" is the
    // one the expected tails name.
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
    QTest::addColumn<TLineMark>("mark");

    // The leading "vesking: " is taken off and the line end becomes two blanks, so the output fits
    // the window's single line.
    Row("two lines", "vesking: on\nnotes", "Private mode: " + Apart("on  notes"),
        TLineMark::Warning);
    Row("nothing private", "nothing is private", "Private mode: " + Apart("nothing is private"),
        TLineMark::Plain);
    // Only the prefix at the very start goes; the one on the second line is text like any other.
    // What follows "nothing is private" does not turn the plain mark into a warning.
    Row("first prefix only", "vesking: nothing is private\nvesking: x",
        "Private mode: " + Apart("nothing is private  vesking: x"), TLineMark::Plain);
    // The mark is plain for the exact wording alone. Any doubt, such as a capital letter here or
    // an empty output below, falls on the side of the warning.
    Row("other case", "Nothing is private", "Private mode: " + Apart("Nothing is private"),
        TLineMark::Warning);
    Row("empty", "", "Private mode: ", TLineMark::Warning);
}

void TestReaders::privateLine()
{
    QFETCH(QString, output);
    QFETCH(QString, text);
    QFETCH(TLineMark, mark);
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
    // Case is ignored beyond ASCII too: É must find é.
    Row("value, other case", "É8", true);
    Row("description", "many workers", true);
    Row("kind text", "whole number", true);
    Row("kind text, its range", "1 to 64", true);
    // The entry holds no such word. It is made from the source, which contains settings.rec, just
    // as "you only" is made from a scope that is not "shared".
    Row("From word", "changed", true);
    Row("For word", "YOU ONLY", true);
    // Key and value stand next to each other in the entry, and joined without a separator they
    // would hold this text. The fields must be searched one at a time.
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

    // The values are chosen so that a filter can match in one place alone: the default is the word
    // "sixteen", not a number that the range could hold, and "mine" appears in no text the row
    // shows.
    const TSettingEntry entry{QStringLiteral("threads"),
                              QStringLiteral("é8"),
                              QStringLiteral("/home/ana/settings.rec"),
                              QStringLiteral("mine"),
                              QStringLiteral("int:1-64"),
                              QStringLiteral("sixteen"),
                              QStringLiteral("How many workers")};
    QCOMPARE(SettingMatchesFilter(entry, filter), shown);
}

namespace {

// A list of names, each row found by its name, for a filter's tests apart from any page.
using TNameModel = TRecordModel<QString>;

// Builds a model of one column whose records are the names themselves, so one lambda serves as the
// cell's text and as the record. Field 0 is searched as written, and no field goes through a word
// function. The names are joined by line ends and read as lines of one field, so a name must not
// hold a line end. The parent owns the model.
TNameModel *NewNameModel(const QStringList &names, QObject *parent)
{
    const auto name = [](const TRawRows &rows, qsizetype row) {
        return rows.Field(row, 0).toString();
    };
    auto *model =
        new TNameModel({{QStringLiteral("Name"), 100, name}}, name, parent, TSearchFields{{0}, {}});
    model->Reset(TRawRows(names.join(u'\n'), 1));
    return model;
}

// The names the filter shows, top to bottom, taken from its records and not from the cells.
QStringList Shown(const TRecordFilter<QString> &filter)
{
    QStringList shown;
    for (int row = 0; row < filter.rowCount(); ++row)
        shown.append(filter.Record(row));
    return shown;
}

} // namespace

// Each key looks only through the rows the filter showed before it where the new text holds the
// old one, so the rows it shows must always be those a filter given the whole text at once shows.
void TestReaders::filterAsTheUserTypes_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("typed"); // the filter's texts, one after another

    // The names differ in where "read" stands in them, in case and in accents, so that a step can
    // keep some rows and drop others: "adread" holds "read" but not "hread".
    const QStringList names{QStringLiteral("threads"),    QStringLiteral("Thread pool"),
                            QStringLiteral("read ahead"), QStringLiteral("ÉTÉ"),
                            QStringLiteral("été long"),   QStringLiteral("model"),
                            QStringLiteral("adread")};
    // More rows than half of them, then fewer: both ways of looking.
    Row("typed on at the end", names, QStringList{"r", "re", "rea", "read", "reads"});
    // Letters added in front also make a text that holds the old one, as "read" holds "ead". The
    // last step does not: "tread" shows no row, and "hread" must bring back "threads" and "Thread
    // pool" by looking at all rows again.
    Row("typed at the start", names, QStringList{"ead", "read", "tread", "hread"});
    // A shorter text may match rows that are hidden at the moment, so looking through the shown
    // ones is not enough. The empty text shows every row.
    Row("taken back", names, QStringList{"threads", "thread", "t", ""});
    // "ÉT" holds "é" when case is ignored, and the rows found must be the same whichever case was
    // typed before.
    Row("other case", names, QStringList{"é", "ÉT", "été", "ÉTÉ L"});
    Row("nothing, then something", names, QStringList{"x", "xz", "z", "mod"});
    // A row is one line, so no row can hold a line end and the second text shows none. Searching
    // the output as one long text must not let it match between two rows; the third text brings
    // the rows back.
    Row("a line end", names, QStringList{"read", "read\n", "read"});
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("row %1").arg(i));
    Row("long list", many, QStringList{"1", "12", "123", "2", "29", "row 29", "row 2"});
}

void TestReaders::filterAsTheUserTypes()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, typed);

    // Declared before the filters, so it outlives them; a filter on the stack leaves its parent
    // when it is destroyed and is not deleted twice. The models made for the filters are deleted
    // with the owner.
    QObject owner;
    TRecordFilter<QString> filter(NewNameModel(names, &owner), &owner);
    // Every change it tells a view of is one the view can follow.
    QAbstractItemModelTester tester(&filter,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString &text : typed) {
        filter.SetFilter(text);
        // The reference has a model of its own and is given this text and no other, so it has no
        // earlier rows to narrow down from.
        TRecordFilter<QString> fresh(NewNameModel(names, &owner), &owner);
        fresh.SetFilter(text);
        QCOMPARE(Shown(filter), Shown(fresh));
    }
    // A new read looks through every row again.
    filter.SetFilter(QStringLiteral("read"));
    auto *model = static_cast<TNameModel *>(filter.sourceModel());
    // The new text below holds "read", which would allow a look through the rows shown so far, but
    // those row numbers belong to the old read. In the long list no row held "read", so keeping
    // them would miss "reader".
    model->Reset(TRawRows(QStringLiteral("bread\nrye\nreader"), 1));
    filter.SetFilter(QStringLiteral("reade"));
    QCOMPARE(Shown(filter), QStringList{QStringLiteral("reader")});
}

// A view is told only what changed: nothing while the same rows stay, the rows that go or come in
// their runs, and one change of the whole list when the rows a view holds on to go or the runs
// are too many to tell one by one.
void TestReaders::filterTellsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("held");     // the row a view holds on to, -1 for none
    QTest::addColumn<QString>("told"); // what it is told: how many runs go or come, or "layout"

    // "row 0" to "row 299", and "other" after every fifth.
    Row("the same rows", "row", "ro", -1, "");
    // Both kinds of name hold an "o", so all 360 rows stay and a view must hear nothing, though
    // the filter's text changed.
    Row("every row, then every row", "", "o", -1, "");
    // What stays is row 1, rows 10 to 19 and rows 100 to 199. The runs that go are row 0, the
    // stretch from 2 to 9, the "other" after 14, the stretch from 19 to 100, the 19 single "other"
    // after 104, 109 and so on to 194, and the end from 199: 24 in all.
    Row("runs go", "", "row 1", -1, "removed 24");
    // With "row" no "other" is shown, so the gaps they made are missing and four runs go: row 0, 2
    // to 9, 20 to 99 and 200 to 299.
    Row("runs go from some", "row", "row 1", -1, "removed 4");
    Row("they come back", "row 1", "row", -1, "inserted 4");
    // Row 0 is "row 0", which "row 1" hides. The same step as above is then told as one layout
    // change because a view holds on to a row that goes.
    Row("a held row goes", "", "row 1", 0, "layout");
    Row("a held row stays", "", "row 1", 1, "removed 24");
    Row("some go, some come", "row 1", "row 2", -1, "layout");
    // The 300 numbered rows go in 60 runs of five, one before each "other". That is past the
    // limit, where the 24 runs above are not.
    Row("too many runs", "", "other", -1, "layout");
}

void TestReaders::filterTellsOnlyWhatChanged()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, held);
    QFETCH(QString, told);

    QStringList names;
    for (int i = 0; i < 300; ++i) {
        names.append(QStringLiteral("row %1").arg(i));
        // After rows 4, 9, 14 and so on to 299: 60 more names, 360 in all.
        if (i % 5 == 4)
            names.append(QStringLiteral("other"));
    }
    QObject owner;
    TRecordFilter<QString> filter(NewNameModel(names, &owner), &owner);
    QAbstractItemModelTester tester(&filter,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    filter.SetFilter(from);
    // A persistent index is what makes the filter count this row as held, and the filter has to
    // keep it up to date. The name is noted beside it, since the row number may change with the
    // next text.
    const QPersistentModelIndex kept = held >= 0 ? filter.index(held, 0) : QModelIndex();
    const QString keptName = held >= 0 ? filter.Record(held) : QString();
    // Connected after the first text is set, so that change is not counted. A reset is counted as
    // well, though no row expects one, and would show up in the text and fail the comparison. The
    // map is sorted by key, which gives the text a fixed order.
    QMap<QString, int> signals;
    QObject::connect(&filter, &QAbstractItemModel::rowsRemoved, &owner,
                     [&signals] { ++signals[QStringLiteral("removed")]; });
    QObject::connect(&filter, &QAbstractItemModel::rowsInserted, &owner,
                     [&signals] { ++signals[QStringLiteral("inserted")]; });
    QObject::connect(&filter, &QAbstractItemModel::layoutChanged, &owner,
                     [&signals] { ++signals[QStringLiteral("layout")]; });
    QObject::connect(&filter, &QAbstractItemModel::modelReset, &owner,
                     [&signals] { ++signals[QStringLiteral("reset")]; });
    filter.SetFilter(to);
    QStringList said;
    // A single layout change reads "layout"; a second one would read "layout 2" and fail. The
    // other signals always carry their count, one for each run.
    for (auto it = signals.cbegin(); it != signals.cend(); ++it)
        said.append(it.key() == u"layout" && it.value() == 1
                        ? it.key()
                        : it.key() + u' ' + QString::number(it.value()));
    QCOMPARE(said.join(u' '), told);
    TRecordFilter<QString> fresh(NewNameModel(names, &owner), &owner);
    fresh.SetFilter(to);
    QCOMPARE(Shown(filter), Shown(fresh));
    // A row held on to that stays is where it is now shown; one that goes is let go.
    if (held >= 0) {
        // The index is valid exactly when the new text still shows the name: losing a row that
        // stays is as wrong as keeping one that goes.
        QCOMPARE(kept.isValid(), Shown(fresh).contains(keptName));
        if (kept.isValid())
            QCOMPARE(filter.Record(kept.row()), keptName);
    }
}

namespace {

// Names whose order sorted is far from the tool's: ten in no order, fifty even and fifty odd
// numbers apart, then three hundred in order.
QStringList SortFixture()
{
    QStringList names;
    // Steps of three modulo ten give 0, 3, 6, 9, 2, 5, 8, 1, 4, 7: each digit once and out of
    // order.
    for (int i = 0; i < 10; ++i)
        names.append(QStringLiteral("x%1").arg((i * 3) % 10));
    // The even numbers from 0 to 98 stand together in the model, and the odd ones follow in a
    // block of their own. Sorted, the two interleave, so one run of the filter becomes fifty
    // separate places in the sort.
    for (int i = 0; i < 50; ++i)
        names.append(QStringLiteral("z%1 even").arg(2 * i));
    for (int i = 0; i < 50; ++i)
        names.append(QStringLiteral("z%1 odd").arg(2 * i + 1));
    // These stand last in the model but sort before the z names, so a row's place in the two
    // orders is far apart.
    for (int i = 0; i < 300; ++i)
        names.append(QStringLiteral("y%1").arg(i));
    return names;
}

// The same for any model, read through the display text of the first column. A filter given by its
// own type takes the overload above; the sort comes here.
QStringList Shown(const QAbstractItemModel &rows)
{
    QStringList shown;
    for (int row = 0; row < rows.rowCount(); ++row)
        shown.append(rows.index(row, 0).data().toString());
    return shown;
}

} // namespace

// Whatever the filter in front of it does, the sort shows the rows a fresh filter finds, in the
// order chosen, and the row selected and current stays so while the filter shows it.
void TestReaders::sortFollowsTheFilter_data()
{
    QTest::addColumn<int>("clicks"); // on the header: none, ascending, descending
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("reRead");  // the model read again, its rows the other way round
    QTest::addColumn<QString>("held"); // selected and current before; empty for none

    // The same changes are tried in the tool's order and in both sorted orders, as the sort has to
    // place coming and going rows differently in each.
    for (const int clicks : {0, 1, 2}) {
        const QByteArray order = clicks == 0   ? "unsorted"
                                 : clicks == 1 ? "ascending"
                                               : "descending";
        const auto row = [&order](const char *change) { return order + ", " + change; };
        // Runs that go in the model's order, and in the order shown too.
        Row(row("narrowing to a few runs").constData(), clicks, "", "y1", false, "y15");
        // One run of the model's, fifty places apart sorted.
        Row(row("narrowing to every other").constData(), clicks, "", "even", false, "z40 even");
        // "y1" shows 111 of the 300 y names, so 189 come in at once, and the selected one must
        // move with its row.
        Row(row("widening, many come").constData(), clicks, "y1", "y", false, "y150");
        // Ten rows come among three hundred, a hundred among them elsewhere.
        Row(row("widening, a few come").constData(), clicks, "y", "", false, "y7");
        // The fifty odd names are one run in the model, but sorted each of them falls after an
        // even one.
        Row(row("widening, every other comes").constData(), clicks, "even", "z", false, "z2 even");
        Row(row("cleared").constData(), clicks, "y1", "", false, "y1");
        Row(row("some go, some come").constData(), clicks, "even", "2", false, "z12 even");
        // The selected name is an even one and the new text shows the odd ones alone, so the
        // selection must end up empty.
        Row(row("a held row goes").constData(), clicks, "", "odd", false, "z40 even");
        // No row is held here, since a model that is reset drops the selection. The text is the
        // same before and after, so the difference comes from the new order of the rows.
        Row(row("rows re-read").constData(), clicks, "y1", "y1", true, "");
    }
}

void TestReaders::sortFollowsTheFilter()
{
    QFETCH(int, clicks);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, reRead);
    QFETCH(QString, held);

    QStringList names = SortFixture();
    QObject owner;
    TRecordFilter<QString> filter(NewNameModel(names, &owner), &owner);
    TRecordSort sort(&filter, nullptr, &owner);
    // Every change it tells a view of is one the view can follow.
    QAbstractItemModelTester tester(&sort, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // No click leaves the tool's order, the first sorts ascending and the second descending.
    for (int click = 0; click < clicks; ++click)
        sort.NextOrder(0);
    filter.SetFilter(from);
    QItemSelectionModel selection(&sort);
    if (!held.isEmpty()) {
        // The row is looked up in the sorted order, which differs from its row in the filter. If
        // the fixture did not show the name, the index would be -1 and the check below ends the
        // test there.
        const int at = int(Shown(sort).indexOf(held));
        QVERIFY(at >= 0);
        selection.setCurrentIndex(sort.index(at, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Watched from here on, so setting up the first text does not count.
    QSignalSpy resets(&sort, &QAbstractItemModel::modelReset);

    if (reRead) {
        // The names themselves are turned round and not just the model, because the fresh filter
        // below is built from them and has to expect the new order.
        std::reverse(names.begin(), names.end());
        static_cast<TNameModel *>(filter.sourceModel())->Reset(TRawRows(names.join(u'\n'), 1));
    }
    filter.SetFilter(to);

    TRecordFilter<QString> fresh(NewNameModel(names, &owner), &owner);
    fresh.SetFilter(to);
    QStringList expected = Shown(fresh);
    // Descending swaps the two names in the comparison instead of reversing the sorted list, so
    // names that compare equal would stay in the order they were read.
    if (clicks > 0)
        std::stable_sort(
            expected.begin(), expected.end(), [clicks](const QString &a, const QString &b) {
                return clicks == 1 ? NaturalCompare(a, b) < 0 : NaturalCompare(b, a) < 0;
            });
    QCOMPARE(Shown(sort), expected);
    // The cell texts could be right while the way back is wrong. A page takes its record through
    // this mapping, so each shown row must lead to the record with the same name.
    for (int row = 0; row < sort.rowCount(); ++row)
        QCOMPARE(filter.Record(sort.SourceRow(row)), expected.at(row));
    // A new read resets the sort exactly once. A change of the filter must not, as a reset would
    // take the selection from a view.
    QCOMPARE(resets.size(), reRead ? 1 : 0);
    if (held.isEmpty())
        return;
    // A row that goes is let go; where the current row moves then is the view's to say.
    const bool stays = expected.contains(held);
    QCOMPARE(selection.currentIndex().data().toString() == held, stays);
    QCOMPARE(selection.selectedRows().size(), stays ? 1 : 0);
    if (stays)
        QCOMPARE(selection.selectedRows().first().data().toString(), held);
}

// In the tool's order the filter's runs reach the view as the filter told them: the same rows
// going and coming, never a change of the whole list the filter did not make.
void TestReaders::unsortedTellsTheFilterRunsOn()
{
    QObject owner;
    TRecordFilter<QString> filter(NewNameModel(SortFixture(), &owner), &owner);
    TRecordSort sort(&filter, nullptr, &owner);
    QAbstractItemModelTester tester(&sort, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Keeps a list of the runs a model tells of, written like "removed 3-7". The list is on the
    // heap because the connected lambdas outlive this call; it is deleted with the model, so it
    // can be read as long as the model lives.
    const auto told = [](QAbstractItemModel *rows) {
        auto *said = new QStringList;
        const auto add = [said](const char *what) {
            return [said, what](const QModelIndex &, int first, int last) {
                said->append(QStringLiteral("%1 %2-%3").arg(what).arg(first).arg(last));
            };
        };
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, rows, add("removed"));
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, rows, add("inserted"));
        QObject::connect(rows, &QObject::destroyed, [said] { delete said; });
        return said;
    };
    const QStringList *byFilter = told(&filter);
    const QStringList *bySort = told(&sort);
    QSignalSpy layouts(&sort, &QAbstractItemModel::layoutChanged);
    QSignalSpy resets(&sort, &QAbstractItemModel::modelReset);
    // Each step either takes rows away or brings some in, not both, and in few runs, so the filter
    // has no need of a layout change. "even" to "z" brings the fifty odd names as one run, since
    // they stand together in the model.
    for (const char *text : {"y", "y1", "y12", "y1", "", "z", "even", "z"})
        filter.SetFilter(QString::fromLatin1(text));
    // Two empty lists would also be equal, so the filter must have told something before the
    // comparison means anything.
    QVERIFY(byFilter->size() > 4);
    QCOMPARE(*bySort, *byFilter);
    QCOMPARE(layouts.size(), 0);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(Shown(sort), Shown(filter));
}

// A long list is searched where the output holds it: the rows found are those where a plain
// search of each text a row shows finds the filter, ignoring case, and never a line that is no
// row, a field that is not looked through, or a text across two fields.
void TestReaders::longListSearchedInPlace()
{
    // Turns the code in field 1 into the word shown for it. The second word begins its "key" with
    // U+212A, the Kelvin sign, which folds to "k", so the filter "KEY" has to find a letter
    // outside ASCII.
    QString (*const word)(QStringView code) = [](QStringView code) {
        return code == u"a" ? QStringLiteral("Alpha") : QStringLiteral("Beta \u212Aey");
    };
    // A line without TABs has too few fields to be a row, but it holds "SEVEN". A search through
    // the raw output meets it first and must not count it for any row.
    QString output = QStringLiteral("a line before the rows, SEVEN\n");
    QList<QStringList> shown; // each row's texts as the list shows them
    for (int i = 0; i < 60'000; ++i) {
        const QString name =
            QStringLiteral("Row %1 of %2").arg(i).arg(i % 7 == 0 ? "SEVEN" : "other");
        const QString code = i % 5 == 0 ? QStringLiteral("a") : QStringLiteral("b");
        // One letter beyond the first 65536 code points, stored as a surrogate pair, and a long s
        // that folds to "s". The ß stays one letter under case folding, so "sTraße" finds this
        // text and "STRASSE" does not.
        const QString note = i % 1000 == 0 ? QStringLiteral("\U00010400 ſtraße") : QString();
        output +=
            name + u'\t' + code + u'\t' + QStringLiteral("hidden %1").arg(i) + u'\t' + note + u'\n';
        // The field with "hidden" is left out, as it is not shown; searching for that word must
        // find nothing though every row's line holds it.
        shown.append({name, word(code), note});
        // Lines that are no rows stand between the rows, so a place in the output cannot be turned
        // into a row by counting line ends.
        if (i % 9 == 0)
            output += QStringLiteral("no row: seven %1\n").arg(i);
    }
    const TRawRows rows(output, 4);
    QCOMPARE(rows.Size(), 60'000);
    // Fields 0 and 3 are searched as they are written and field 1 through its word. Field 2 is in
    // neither list and is therefore not looked through.
    const TSearchFields fields{{0, 3}, {{1, word}}};
    TSearchIndex index;
    index.Build(rows, fields);
    // Among these, "row 30000 " with its blank fits one row alone, "row 59999" is the last row,
    // "other\ta" would match across the TAB between two fields, and the empty text must find all
    // rows.
    for (const QString &filter :
         {QStringLiteral("row 1"), QStringLiteral("7499"), QStringLiteral("row 30000 "),
          QStringLiteral("row 59999"), QStringLiteral("seven"), QStringLiteral("alpha"),
          QStringLiteral("KEY"), QStringLiteral("beta k"), QStringLiteral("hidden"),
          QStringLiteral("other\ta"), QStringLiteral("\U00010428"), QStringLiteral("STRASSE"),
          QStringLiteral("sTraße"), QStringLiteral("nowhere"), QString()}) {
        const QBitArray found = index.Matches(rows, filter);
        QCOMPARE(found.size(), 60'000);
        QList<int> expected;
        for (int row = 0; row < shown.size(); ++row) {
            const QStringList &texts = shown.at(row);
            if (std::any_of(texts.cbegin(), texts.cend(), [&filter](const QString &text) {
                    return text.contains(filter, Qt::CaseInsensitive);
                }))
                expected.append(row);
        }
        QList<int> rowsFound;
        for (int row = 0; row < found.size(); ++row) {
            if (found.testBit(row))
                rowsFound.append(row);
        }
        QCOMPARE(rowsFound, expected);
        // Row by row, as a key typed on looks through the rows still shown.
        const QList<int> some{0, 1, 7, 1000, 29'999, 30'000, 59'999};
        QList<int> someExpected;
        for (const int row : some) {
            if (expected.contains(row))
                someExpected.append(row);
        }
        // The answer must hold those of the given rows that match, in the order given, and no
        // other row even if it matches.
        QCOMPARE(index.Narrowed(rows, filter, some), someExpected);
    }
}

// Where a search through the output looks for a character in any case: beyond ASCII only these
// two fold to a letter of ASCII.
void TestReaders::foldingIntoAscii()
{
    QList<char16_t> into;
    // The counter is wider than 16 bits on purpose: a char16_t would go from 0xFFFF back to 0 and
    // the loop would not end. Surrogates are left out because alone they are not characters.
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (!QChar::isSurrogate(c) && QChar::toCaseFolded(c) < 0x80)
            into.append(char16_t(c));
    }
    // The long s folds to "s" and the Kelvin sign to "k". If a Qt with newer Unicode data adds a
    // third, this fails, and a search that relies on there being two has to learn it.
    QCOMPARE(into, (QList<char16_t>{u'\u017F', u'\u212A'}));
}

void TestReaders::modelSizeText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // Below 1 MB whole KB are counted and the rest is dropped, so 1023 bytes are 0 KB, and 1048575
    // bytes, which is 1023.999 KB, stay 1023 KB.
    Row("1 byte", "1", "0 KB");
    Row("1023", "1023", "0 KB");
    Row("1024", "1024", "1 KB");
    Row("just under 1 MB", "1048575", "1023 KB");
    Row("1 MB", "1048576", "1 MB");
    // From 1 MB on the number is rounded, a half going up: 2621440 is exactly 2.5 MB and gives 3,
    // one byte less gives 2.
    Row("2.5 MB rounds up", "2621440", "3 MB");
    Row("just under 2.5 MB", "2621439", "2 MB");
    Row("nomic", "274302450", "262 MB");
    // The unit is chosen from the bytes before any rounding. One byte short of 1 GB is still told
    // in MB, and 1023.999 rounds up to 1024.
    Row("just under 1 GB", "1073741823", "1024 MB");
    Row("1 GB", "1073741824", "1.0 GB");
    // 1342177280 bytes are exactly 1.25 GB. A half goes up here too, where the usual formatting of
    // a floating point number would round this one to the even digit and give 1.2.
    Row("1.25 GB rounds up", "1342177280", "1.3 GB");
    Row("llama", "2019393189", "1.9 GB");
    Row("carries into the units", "2147483647", "2.0 GB");
    Row("just under a half, petabytes", "62998486935876404", "58671913.0 GB");
    // The largest qint64, 2^63 - 1, over 2^30 is just short of 2^33, which is 8589934592. Adding
    // something for the rounding before dividing would overflow here.
    Row("largest", "9223372036854775807", "8589934592.0 GB");
    Row("zero", "0", "-");
    Row("negative", "-5", "-");
    Row("smallest", "-9223372036854775808", "-");
    Row("not a number", "big", "-");
    Row("empty", "", "-");
    Row("decimal", "12.5", "-");
    // One more than a qint64 holds: the conversion fails, and the size counts as unknown instead
    // of being wrapped or capped.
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

void TestReaders::modelsSummaryAddsTheSizesUp_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("summary");

    const QString gb = QStringLiteral("2019393189"); // 1.9 GB
    Row("one", "o\ta\t" + gb, "1 local models, 1.9 GB in all.");
    // Three times 1.5 GB. The sum is taken over the bytes and formatted once at the end.
    Row("added up in bytes, not as shown", "o\ta\t1610612736\no\tb\t1610612736\no\tc\t1610612736",
        "3 local models, 4.5 GB in all.");
    // 1066401792 bytes are 1017 MB, so each alone would be told in MB. Together they are 2034 MB,
    // or 1.986 GB, which is told as 2.0 GB.
    Row("megabytes make gigabytes", "o\ta\t1066401792\no\tb\t1066401792",
        "2 local models, 2.0 GB in all.");
    // Zero is a number that was read, so the total stays exact. The size list shows "-" for it all
    // the same, as it does for a size it cannot read.
    Row("a zero size counts as known", "o\ta\t0\no\tb\t" + gb, "2 local models, 1.9 GB in all.");
    // A size that cannot be read leaves the total too low by an unknown amount, which "at least"
    // tells. An empty or a negative one is treated alike.
    Row("a size that is not a number", "o\ta\tbig\no\tb\t" + gb,
        "2 local models, at least 1.9 GB in all.");
    Row("an empty size", "o\ta\t\no\tb\t" + gb, "2 local models, at least 1.9 GB in all.");
    Row("a negative size", "o\ta\t-5\no\tb\t" + gb, "2 local models, at least 1.9 GB in all.");
    // The sum is 0, so there is no size worth telling and the sentence ends after the count.
    Row("no size known", "o\ta\tbig\no\tb\t0", "2 local models.");
    // The sum would overflow a qint64 and could turn negative. It stops at the largest value
    // instead, which is why two such models show the same total as one.
    Row("more than a qint64 holds", "o\ta\t9223372036854775807\no\tb\t9223372036854775807",
        "2 local models, 8589934592.0 GB in all.");
    Row("none", "",
        "No local models found (Ollama not running or empty, no .gguf files). Type "
        "one and press Download.");
}

void TestReaders::modelsSummaryAddsTheSizesUp()
{
    QFETCH(QString, output);
    QFETCH(QString, summary);
    QCOMPARE(ModelsSummary(ReadModelRows(output)), summary);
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

    // A default-constructed std::locale is a copy of the global one at this moment, so it must be
    // taken before the change below.
    const std::locale before;
    // A guard and not a line at the end, because a failed QCOMPARE and a QSKIP both return from
    // the function at once. Without it the slots after this one would run with a German locale.
    const auto restore = qScopeGuard([&before] {
        QLocale::setDefault(QLocale::c());
        std::locale::global(before);
        std::setlocale(LC_ALL, "C");
    });
    QLocale::setDefault(QLocale(QLocale::German));
    if (cLocale) {
        try {
            // Setting a named C++ locale as the global one sets the C library's as well, so both
            // streams and printf would write a decimal comma. The constructor throws when the
            // system lacks the locale; that skips the row instead of failing it.
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error &) {
            QSKIP("the de_DE.UTF-8 locale is not installed");
        }
    }

    // In German 1.3 is written "1,3", so a formatter that asked the locale would fail here.
    QCOMPARE(ModelSizeText(1342177280), QStringLiteral("1.3 GB"));
    QCOMPARE(ModelSizeText(2019393189), QStringLiteral("1.9 GB"));
    QCOMPARE(ModelSizeText(2621440), QStringLiteral("3 MB"));
    // In German the point groups thousands, and "1.024" would read as 1024. The tool's numbers do
    // not follow the locale, so this is no whole number and gives 0.
    QCOMPARE(ModelSizeBytes(QStringLiteral("1.024")), 0);
}

void TestReaders::agentsLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("rows"); // each row's five columns joined by "|"

    Row("three fields", "s\tA\tconnected", QStringList{"[ok] connected|A|s|-|"});
    // Known statuses get a mark in brackets, and "web" also a longer wording. "Connected" with a
    // capital is not known and is shown as the tool wrote it. A version that is missing becomes
    // "-".
    Row("statuses", "a\tA\tnot connected\t1.2\nb\tB\tnot installed\nc\tC\tweb\nd\tD\tConnected",
        QStringList{"[ ] not connected|A|a|1.2|", "[-] not installed|B|b|-|",
                    "[web] web chat|C|c|-|", "Connected|D|d|-|"});
    // The last column joins two fields. For a web agent the note takes the place of the found
    // path, or the path stays if there is no note; for the others the note follows the path in
    // brackets, or stands alone in them if the path is empty. The seventh field of the last line
    // is ignored.
    Row("found at and note",
        "a\tA\tweb\t\tweb\tin the "
        "browser\nb\tB\tconnected\t2\t/opt/b\tbeta\nc\tC\tconnected\t3\t\tno "
        "path\nd\tD\tweb\t\tweb\ne\tE\tweb\t\tweb\tn\textra",
        QStringList{"[web] web chat|A|a|-|in the browser", "[ok] connected|B|b|2|/opt/b  (beta)",
                    "[ok] connected|C|c|3|(no path)", "[web] web chat|D|d|-|web",
                    "[web] web chat|E|e|-|n"});
    // Three fields are enough for an agent, so the lines with two, one and none are left out. The
    // CR LF inside must not end up in the status.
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

// A list's rows are the lines with fields enough, each field a view of the line; a field past
// the line's last is empty.
void TestReaders::rowsOfAList_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QStringList>("rows"); // each row's first fields, and one more, joined by "|"

    Row("every line", "a\tb\nc\td", 2, QStringList{"a|b|", "c|d|"});
    // The last line counts, since its two TABs make three fields, two of them empty. What matters
    // is the number of fields and not whether they hold text.
    Row("short lines skipped", "a\tb\tc\nd\te\n\nf\n\t\tg", 3, QStringList{"a|b|c|", "||g|"});
    Row("more fields than needed", "a\tb\tc\td", 2, QStringList{"a|b|c"});
    // Between the third and the fourth row stands an empty line; it has one field where two are
    // needed and is left out.
    Row("line ends", "a\tb\r\nc\td\re\tf\n\r\ng\th", 2,
        QStringList{"a|b|", "c|d|", "e|f|", "g|h|"});
    Row("empty fields", "\t\n\t\t", 2, QStringList{"||", "||"});
    // With one field needed an empty line is a row too, holding one empty field. An output that is
    // empty altogether still gives no row.
    Row("one field a line", "a\n\nb", 1, QStringList{"a|", "|", "b|"});
    const QString kept(QChar(0xDCFF)); // a byte that was not UTF-8
    Row("UTF-16 and kept bytes", QStringLiteral("名前\tÅ") + kept + QStringLiteral("\tz"), 2,
        QStringList{QStringLiteral("名前|Å") + kept + QStringLiteral("|z")});
    Row("empty output", "", 1, QStringList{});
}

void TestReaders::rowsOfAList()
{
    QFETCH(QString, output);
    QFETCH(int, fields);
    QFETCH(QStringList, rows);

    const TRawRows read(output, fields);
    QStringList shown;
    for (qsizetype row = 0; row < read.Size(); ++row) {
        QStringList texts;
        // Goes one field past the number needed, to show that asking for it is allowed: it gives
        // an empty text, or the further field where the line has one.
        for (int i = 0; i <= fields; ++i)
            texts.append(read.Field(row, i).toString());
        shown.append(texts.join(u'|'));
        QVERIFY(!read.Line(row).contains(u'\n') && !read.Line(row).contains(u'\r'));
        // All of them in one pass, as the plain split gives them.
        TFieldViews all;
        // Two ways lead to a row's fields, one at a time or all at once. Both have to split the
        // line alike, so the result is held against the plain split too, with the number of fields
        // included.
        read.Fields(row, all);
        QStringList allTexts;
        for (const QStringView field : all)
            allTexts.append(field.toString());
        QCOMPARE(allTexts, SplitAtTabs(read.Line(row).toString()));
    }
    QCOMPARE(shown, rows);
    QCOMPARE(read.IsEmpty(), rows.isEmpty());
}

// Each address found as "text -> what it opens"; only http and https, ended where a URL ends in
// plain text.
// What stands between U+2068 and U+2069: the text's own letters, marks and kept bytes as they
// are, a picture for each control, nothing of its own levels, which could reach past the pop.
void TestReaders::toolTextStandsApart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("isolated");

    Row("plain", "2.3.1", QStringLiteral("\u20682.3.1\u2069"));
    // Nothing to set apart gives nothing, not an empty pair of marks. The sentences with a missing
    // bound above depend on the same rule.
    Row("empty", "", QString());
    // Each control becomes the picture at U+2400 plus its code: ESC, 0x1B, gives U+241B and BEL,
    // 7, gives U+2407. DEL is the exception, as 0x7F has its picture at U+2421.
    Row("terminal codes", "\x1b[31mred\x1b[0m\a\b\x7f",
        QStringLiteral("\u2068\u241B[31mred\u241B[0m\u2407\u2408\u2421\u2069"));
    // The length is given because the text holds a NUL, at which it would otherwise end.
    Row("NUL, TAB and line ends", QString::fromUtf16(u"a\0b\tc\nd\re", 9),
        QStringLiteral("\u2068a\u2400b\u2409c\u240Ad\u240De\u2069"));
    Row("unit separator, the last C0", "\x1f", QStringLiteral("\u2068\u241F\u2069"));
    // These three break a line as LF does but lie outside the ASCII controls, so they have no
    // pictures of their own and share U+2424.
    Row("line and paragraph separators", QStringLiteral("a\u0085b\u2028c\u2029d"),
        QStringLiteral("\u2068a\u2424b\u2424c\u2424d\u2069"));
    Row("an override left open", QStringLiteral("\u202Emoc.elgoog"),
        QStringLiteral("\u2068moc.elgoog\u2069"));
    Row("every embedding and override", QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee"),
        QStringLiteral("\u2068abcde\u2069"));
    // A U+2069 left in the text would close the isolate early, and the override after it would
    // then turn the window's own words. Both are removed.
    Row("a pop that would close the isolate", QStringLiteral("x\u2069\u202Ey"),
        QStringLiteral("\u2068xy\u2069"));
    Row("isolates left open", QStringLiteral("\u2066a\u2067b\u2068c"),
        QStringLiteral("\u2068abc\u2069"));
    // The text was not empty, so the pair of marks stays, though nothing is left between them.
    Row("only controls of levels", QStringLiteral("\u202E\u2069"), QStringLiteral("\u2068\u2069"));
    const QString kept = DecodeKeepingBytes("\xe9"); // a Latin-1 byte the tool printed
    Row("marks, letters of both directions and a kept byte",
        QStringLiteral("\u200E\u05E9\u05DC\u05D5\u05DD\u200F \u00E5 \U0001F600 ") + kept,
        QStringLiteral("\u2068\u200E\u05E9\u05DC\u05D5\u05DD\u200F \u00E5 \U0001F600 ") + kept +
            QChar(0x2069));
    Row("placeholders stay text", "%1 %2", QStringLiteral("\u2068%1 %2\u2069"));
}

void TestReaders::toolTextStandsApart()
{
    QFETCH(QString, text);
    QFETCH(QString, isolated);
    QCOMPARE(Isolated(text), isolated);
}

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
    // The text found is kept as written, while the QUrl puts scheme and host in small letters. The
    // path keeps its capital, since there case can matter.
    Row("the scheme and host in capitals", "HTTPS://Example.ORG/A",
        QStringList{"HTTPS://Example.ORG/A -> https://example.org/A"});
    // Punctuation at the end is taken off one character after another, so both the comma and the
    // question mark before it go. It belongs to the sentence around the address.
    Row("trailing punctuation", "see https://a.org/x... or https://b.org/?, https://c.org/!",
        QStringList{"https://a.org/x -> https://a.org/x", "https://b.org/ -> https://b.org/",
                    "https://c.org/ -> https://c.org/"});
    Row("inner punctuation kept", "https://a.org/a.b,c;d:e!f?g=h",
        QStringList{"https://a.org/a.b,c;d:e!f?g=h -> https://a.org/a.b,c;d:e!f?g=h"});
    // A closing bracket with no opening one inside the address belongs to the text around it and
    // is left out, together with the full stop after it.
    Row("in brackets", "(see https://a.org/x). [https://b.org/y] {https://c.org/z}",
        QStringList{"https://a.org/x -> https://a.org/x", "https://b.org/y -> https://b.org/y",
                    "https://c.org/z -> https://c.org/z"});
    // The brackets inside the address are counted in pairs: the first ")" closes "(bar" and stays,
    // the second has no partner and goes.
    Row("its own brackets kept", "(https://en.wikipedia.org/wiki/Foo_(bar)) https://a.org/[1]",
        QStringList{"https://en.wikipedia.org/wiki/Foo_(bar) -> "
                    "https://en.wikipedia.org/wiki/Foo_(bar)",
                    "https://a.org/[1] -> https://a.org/[1]"});
    Row("in quotes", "\"https://a.org/q\", 'https://b.org/r' `https://c.org/s`",
        QStringList{"https://a.org/q -> https://a.org/q", "https://b.org/r -> https://b.org/r",
                    "https://c.org/s -> https://c.org/s"});
    // An apostrophe ends an address just where one stands right before it. A double quote or a
    // backtick ends it in any case, as the next row shows.
    Row("its own ' kept", "https://en.wikipedia.example/wiki/Ender's_Game",
        QStringList{"https://en.wikipedia.example/wiki/Ender's_Game -> "
                    "https://en.wikipedia.example/wiki/Ender's_Game"});
    Row("up to a \" or `", "https://a.org/say\"hi\" https://b.org/x`y`",
        QStringList{"https://a.org/say -> https://a.org/say",
                    "https://b.org/x -> https://b.org/x"});
    Row("a JSON line",
        "{\"a\":\"https://ollama.example/library\",\"b\":\"https://hf.example/models?x=1\"}",
        QStringList{"https://ollama.example/library -> https://ollama.example/library",
                    "https://hf.example/models?x=1 -> https://hf.example/models?x=1"});
    Row("up to the quote or bracket that closes the one before",
        "['https://a.org/x','https://b.org/y'] (https://c.org/(z))(https://d.org/) "
        "{https://e.org/}{https://f.org/}",
        QStringList{"https://a.org/x -> https://a.org/x", "https://b.org/y -> https://b.org/y",
                    "https://c.org/(z) -> https://c.org/(z)", "https://d.org/ -> https://d.org/",
                    "https://e.org/ -> https://e.org/", "https://f.org/ -> https://f.org/"});
    Row("up to a backslash", "https://google.example\\@evil.example/ http://a.org/b\\c",
        QStringList{"https://google.example -> https://google.example",
                    "http://a.org/b -> http://a.org/b"});
    Row("in angle brackets", "<https://a.org/x>",
        QStringList{"https://a.org/x -> https://a.org/x"});
    Row("up to a control character", "https://a.org/x\x1b[0m done",
        QStringList{"https://a.org/x -> https://a.org/x"});
    // The place in the text covers the letters as shown. What is opened has the host in its ASCII
    // form and the ß as its two UTF-8 bytes, because the test asks for the fully encoded URL.
    Row("beyond ASCII", "https://bücher.example/straße",
        QStringList{"https://bücher.example/straße -> https://xn--bcher-kva.example/stra%C3%9Fe"});
    Row("an IPv6 host", "http://[::1]:8080/x",
        QStringList{"http://[::1]:8080/x -> http://[::1]:8080/x"});
    Row("other schemes",
        "ftp://a.org file:///etc/passwd mailto:a@b.org javascript:alert(1) "
        "data:text/html,x ssh://a.org",
        QStringList{});
    Row("no scheme", "ollama.com/library www.example.org huggingface.co", QStringList{});
    // A scheme must start a word: a letter, a digit or a plus sign before it makes it part of
    // something longer.
    Row("part of a word or another scheme", "xhttps://a.org git+https://a.org 1http://a.org",
        QStringList{});
    Row("no host", "https:// http://. https://:80/x http:/a.org https:a.org", QStringList{});
    // The port is above 65535 and the IPv6 bracket is not closed, so QUrl accepts neither.
    Row("not a URL", "https://a.org:99999/ http://[::1/", QStringList{});
    // The search goes on after the whole word that was refused and not inside it, so the good
    // address further on in the same word is not offered.
    Row("nor any part of a word that is not one",
        "https://a.org:99999/https://b.org/ http://[::1/(https://c.org/)", QStringList{});
    Row("none", "", QStringList{});

    // Drawn otherwise than read: each ends an address, and one after the scheme leaves no host.
    QString turned = QStringLiteral("https://\u202Emoc.elgoog@elpmaxe.live");
    // Holds nothing for the address the text starts with: the override right after its scheme ends
    // it before any host.
    QStringList cut;
    const QList<char16_t> turning{0x061C, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B,
                                  0x202C, 0x202D, 0x202E, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064,
                                  0x2065, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF};
    for (const char16_t c : turning) {
        const QString address = QStringLiteral("https://a.org/%1").arg(int(c), 0, 16);
        turned += u' ' + address + QChar(c) + QStringLiteral("x.example");
        cut.append(address + QStringLiteral(" -> ") + address);
    }
    Row("up to a character that turns the text or hides", turned, cut);
}

void TestReaders::webLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);

    QStringList found;
    // Start and length count in the text as given, which lets the window mark the address where it
    // stands; the URL is compared apart from it.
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
    // The first "h" of this text is the one of "https", and the first ";" is the character right
    // after the address.
    const int start = int(advice.indexOf(u'h'));
    const int end = int(advice.indexOf(u';'));
    Row("its first character", advice, start, "https://ollama.com/library");
    Row("its last character", advice, end - 1, "https://ollama.com/library");
    Row("the ; after it", advice, end, "");
    Row("the space before it", advice, start - 1, "");
    Row("a word before it", advice, 2, "");
    // One past the last character, as a click to the right of a line may give. It and -1 must find
    // nothing and not read outside the text.
    Row("past the end", advice, int(advice.size()), "");
    Row("before the start", advice, -1, "");
    Row("the second of two", "https://a.org https://b.org", 20, "https://b.org");
    // Each costs its length once; read again for every character left out, or from every
    // scheme on, each would take hours.
    const QString address = QStringLiteral("https://a.example/");
    // None of the brackets has a partner, so all million are taken off the end. Counting the pairs
    // afresh for each one would make the work grow with the square of the length.
    Row("an address then a million )", address + QString(1'000'000, u')'), 5, address);
    Row("an address then ). half a million times", address + QStringLiteral(").").repeated(500'000),
        5, address);
    // 111112 times nine characters is just over a million. Every scheme in it starts an address
    // that is not one, and no later one may be tried, as they are all part of the same word.
    Row("https://[ over a million characters", QStringLiteral("https://[").repeated(111'112), 5,
        "");
    // The x take places 0 to 999999 and the blank 1000000, so the address starts at 1000001 and
    // index 1000005 is the "s" of its scheme.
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
    // Where no address is expected, the link returned must cut an empty text out of the line and
    // also call itself empty. Its URL is compared only when there is one.
    QCOMPARE(text.mid(found.Start, found.Length), link);
    QCOMPARE(found.IsEmpty(), link.isEmpty());
    if (!link.isEmpty())
        QCOMPARE(found.Url, QUrl(link));
}

// Makes a main with a QCoreApplication and no window system, which is enough for the core library.
// The moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestReaders)
#include "test_readers.moc"
