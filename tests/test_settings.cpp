#include "bridge/rawoutput.h"
#include "fakevesk.h"
#include "pages/settings_text.h"
#include "window/mainform.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// A vesk that keeps its settings in a file of its folder, one `config --raw` line each, and
// changes them on `config set` and `config reset`. Flag files in the folder make it fail:
// raw-fails (config --raw), raw-fails-after-change (from the next change on), refuse (changes,
// printing the file), private-exit (the status of private status, which prints private).
const QByteArray kBehaviour = R"sh(
d=$FAKE_VESK_DIR
[ "$1" = --as ] && shift 2
case "$1" in
version) echo "vesk 2.0 (Veskara)" ;;
private)
    if [ -f "$d/private" ]; then cat "$d/private"; else echo "nothing is private"; fi
    exit "$(cat "$d/private-exit" 2>/dev/null || echo 0)" ;;
config)
    case "$2" in
    --raw)
        if [ -f "$d/raw-fails" ]; then echo "vesk: cannot read the settings"; exit 1; fi
        cat "$d/settings" ;;
    set|reset)
        if [ -f "$d/refuse" ]; then cat "$d/refuse"; exit 1; fi
        if ! cut -f1 "$d/settings" | grep -qxF -- "$3"; then echo "vesk: no such setting"; exit 1; fi
        K=$3 V=$4 A=$2 awk -F'\t' -v OFS='\t' '
            $1 == ENVIRON["K"] && !done {
                if (ENVIRON["A"] == "set") { $2 = ENVIRON["V"]; $3 = "/home/ana/settings.rec" }
                else { $2 = $6; $3 = "default" }
                done = 1
            }
            { print }' "$d/settings" >"$d/settings.new" && mv "$d/settings.new" "$d/settings"
        if [ "$2" = set ]; then echo "vesk: $3 = $4"; else echo "vesk: $3 back to its default"; fi
        [ -f "$d/raw-fails-after-change" ] && touch "$d/raw-fails"
        ;;
    esac ;;
esac
true
)sh";

const QByteArray kSettings = "user\tÅsa\tdefault\tshared\tname\t\tWho makes the changes\n"
                             "location\t/home/åsa/Väskara\tdefault\tshared\tpath\t\tThe folder\n"
                             "threads\t8\t/home/åsa/settings.rec\tyou\tint:1-64\t4\tHow many\n"
                             "level\tmedium\tenvironment VESK_LEVEL\tshared\tchoice:low,medium,"
                             "high\tmedium\tHow careful\n";

class TSettingsVesk : public TFakeVesk
{
public:
    explicit TSettingsVesk(const QByteArray &settings = kSettings)
    {
        SetBehaviour(kBehaviour);
        Write("settings", settings);
    }

    void Write(const char *name, const QByteArray &bytes) const
    {
        QFile file(Dir() + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void Remove(const char *name) const { QFile::remove(Dir() + u'/' + QLatin1String(name)); }
};

// The Settings page's controls, found the way a screen reader or a test finds them.
struct TPage
{
    explicit TPage(TMainForm &form)
        : Filter(form.findChild<QLineEdit *>(QStringLiteral("FSettingsFilterEdit"))),
          List(form.findChild<QTreeWidget *>(QStringLiteral("FSettingsList"))),
          Edit(form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"))),
          Name(form.findChild<QLabel *>(QStringLiteral("FSettingNameLabel"))),
          Help(form.findChild<QLabel *>(QStringLiteral("FSettingHelpLabel"))),
          Kind(form.findChild<QLabel *>(QStringLiteral("FSettingKindLabel"))),
          Status(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))),
          Location(form.findChild<QLabel *>(QStringLiteral("FLocationLabel"))),
          Private(form.findChild<QLabel *>(QStringLiteral("FPrivateLabel"))),
          Save(form.findChild<QPushButton *>(QStringLiteral("FSaveButton"))),
          Reset(form.findChild<QPushButton *>(QStringLiteral("FResetButton")))
    {}

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = List->topLevelItem(i);
            rows.append(
                QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|'));
        }
        return rows;
    }

    // Asked of the selection itself, which also holds a row that the filter hides.
    int SelectedRow() const
    {
        const QModelIndexList selected = List->selectionModel()->selectedRows();
        if (selected.size() != 1)
            return selected.isEmpty() ? -1 : -2;
        return selected.first().row();
    }

    // The keys of the rows the filter leaves shown.
    QStringList Shown() const
    {
        QStringList keys;
        for (int i = 0; i < List->topLevelItemCount(); ++i) {
            if (!List->topLevelItem(i)->isHidden())
                keys.append(List->topLevelItem(i)->text(0));
        }
        return keys;
    }

    // The key of the selected row, shown or hidden; empty when none is.
    QString SelectedKey() const
    {
        const int row = SelectedRow();
        return row >= 0 ? List->topLevelItem(row)->text(0) : QString();
    }

    void Select(int row) const { List->setCurrentItem(List->topLevelItem(row)); }

    // What the editor shows: name, help, kind line, value, and whether Save and Reset work.
    QString Editor() const
    {
        return QStringList{Name->text(),
                           Help->text(),
                           Kind->text(),
                           Edit->text(),
                           Save->isEnabled() ? QStringLiteral("save") : QStringLiteral("-"),
                           Reset->isEnabled() ? QStringLiteral("reset") : QStringLiteral("-")}
            .join(u'|');
    }

    QLineEdit *Filter;
    QTreeWidget *List;
    QLineEdit *Edit;
    QLabel *Name, *Help, *Kind, *Status, *Location, *Private;
    QPushButton *Save, *Reset;
};

QString Summary(int count, const QString &user)
{
    return QStringLiteral("%1 settings. Changes apply to the next vesk command. You change them "
                          "as \"%2\".")
        .arg(count)
        .arg(user);
}

const QStringList kReRead{QStringLiteral("config --raw"), QStringLiteral("private status")};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The readers and formatters
    void readsLines_data();
    void readsLines();
    void fromWord_data();
    void fromWord();
    void forWord_data();
    void forWord();
    void describesKinds_data();
    void describesKinds();
    void privateLine_data();
    void privateLine();
    void filterMatches_data();
    void filterMatches();

    // Reading into the window
    void loadFillsListHeaderEditorAndSummary();
    void emptyOutputLeavesNothingSelected();
    void userAndLocationAreOnlyOverwritten();
    void reloadRestoresTheSelection_data();
    void reloadRestoresTheSelection();
    void duplicateKeysUseTheFirstEntry();
    void failedReadKeepsTheRest();
    void missingToolIsAProblem();
    void failingPrivateStatusKeepsTheLine();
    void losingTheSelectionChangesNothing();

    // Saving and resetting
    void save_data();
    void save();
    void renamingTheUserPassesTheOldName();
    void emptyUserNameIsPassedAsItIs();
    void reReadFailingAfterASave();
    void reset_data();
    void reset();
    void locationCannotBeReset();
    void keysInTheValueEdit_data();
    void keysInTheValueEdit();
    void escapeRestoresTheStoredValue();
    void longValueSurvivesEnterWithoutAnEdit();
    void withoutASelectedRowNothingRuns();
    void namesGoBackByteForByte_data();
    void namesGoBackByteForByte();

    // The filter
    void filterHidesRowsAndLeavesTheEditor();
    void reloadKeepsTheFilter();
    void reloadUnderAFilterSelectsAShownRow_data();
    void reloadUnderAFilterSelectsAShownRow();
    void keysInTheFilter();
    void downFromTheFilter_data();
    void downFromTheFilter();
    void arrowsFromAHiddenRow_data();
    void arrowsFromAHiddenRow();
};

void TestSettings::readsLines_data()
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

void TestSettings::readsLines()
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

void TestSettings::fromWord_data()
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

void TestSettings::fromWord()
{
    QFETCH(QString, source);
    QFETCH(QString, word);
    QCOMPARE(SettingFromWord(source), word);
}

void TestSettings::forWord_data()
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

void TestSettings::forWord()
{
    QFETCH(QString, scope);
    QFETCH(QString, word);
    QCOMPARE(SettingForWord(scope), word);
}

void TestSettings::describesKinds_data()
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

void TestSettings::describesKinds()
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

void TestSettings::privateLine_data()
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

void TestSettings::privateLine()
{
    QFETCH(QString, output);
    QFETCH(QString, text);
    QFETCH(int, mark);
    QCOMPARE(PrivateLineText(output), text);
    QCOMPARE(PrivateLineMark(output), mark);
}

void TestSettings::filterMatches_data()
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

void TestSettings::filterMatches()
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

void TestSettings::loadFillsListHeaderEditorAndSummary()
{
    TSettingsVesk fake;
    fake.Write("private", "vesking: on\nnotes\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);

    QCOMPARE(fake.CallLines(), QStringList{"version"} + kReRead);
    QCOMPARE(page.Rows(),
             (QStringList{"user|Åsa|default|every agent",
                          "location|/home/åsa/Väskara|default|every agent",
                          "threads|8|changed|you only", "level|medium|environment|every agent"}));
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara at /home/åsa/Väskara"));
    QCOMPARE(page.Private->text(), QStringLiteral("Private mode: on  notes"));
    QCOMPARE(page.Private->property("mark").toInt(), 1);
    QCOMPARE(page.SelectedRow(), 0);
    QCOMPARE(page.Editor(), QStringLiteral("user|Who makes the changes|A name: letters, digits, "
                                           "dot, dash, underscore, colon, slash.   No default.   "
                                           "Stored in: default|Åsa|save|reset"));
    QCOMPARE(page.Status->text(), Summary(4, QStringLiteral("Åsa")));
    QCOMPARE(page.Status->property("mark").toInt(), 0);
    QVERIFY(page.List->updatesEnabled());

    page.Select(2);
    QCOMPARE(page.Editor(), QStringLiteral("threads|How many|A whole number from 1 to 64.   "
                                           "Default: 4.   Stored in: /home/åsa/settings.rec|8|"
                                           "save|reset"));
}

void TestSettings::emptyOutputLeavesNothingSelected()
{
    TSettingsVesk fake("only\ta few\tfields\n\nplain text\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);

    QCOMPARE(page.List->topLevelItemCount(), 0);
    QCOMPARE(page.SelectedRow(), -1);
    QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
    QCOMPARE(page.Status->text(), Summary(0, QString()));
    QCOMPARE(page.Location->text(), QString());
}

void TestSettings::userAndLocationAreOnlyOverwritten()
{
    TSettingsVesk fake("user\tana\ts\tp\tk\td\th\nlocation\t/a\ts\tp\tk\td\th\n"
                       "user\tbo\ts\tp\tk\td\th\nlocation\t/b\ts\tp\tk\td\th\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    // A later line with the same key wins.
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara at /b"));
    QCOMPARE(page.Status->text(), Summary(4, QStringLiteral("bo")));

    fake.Write("settings", "threads\t8\ts\tp\tk\td\th\n");
    form.ReloadButtonClick();
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara at /b"));
    QCOMPARE(page.Status->text(), Summary(1, QStringLiteral("bo")));
}

void TestSettings::reloadRestoresTheSelection_data()
{
    QTest::addColumn<int>("selectRow"); // -1: take the selection away
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("value");

    QTest::newRow("kept") << 1 << QByteArray("a\t1\ts\tp\tk\td\th\nb\t22\ts\tp\tk\td\th\n") << 1
                          << "22";
    QTest::newRow("moved") << 1 << QByteArray("c\t3\ts\tp\tk\td\th\nb\t22\ts\tp\tk\td\th\n") << 1
                           << "22";
    QTest::newRow("gone") << 1 << QByteArray("a\t1\ts\tp\tk\td\th\nc\t3\ts\tp\tk\td\th\n") << 0
                          << "1";
    QTest::newRow("nothing selected")
        << -1 << QByteArray("a\t1\ts\tp\tk\td\th\nb\t22\ts\tp\tk\td\th\n") << 0 << "1";
    QTest::newRow("duplicated key")
        << 1 << QByteArray("b\t5\ts\tp\tk\td\th\na\t1\ts\tp\tk\td\th\nb\t6\ts\tp\tk\td\th\n") << 2
        << "5";
}

void TestSettings::reloadRestoresTheSelection()
{
    QFETCH(int, selectRow);
    QFETCH(QByteArray, after);
    QFETCH(int, selectedRow);
    QFETCH(QString, value);

    TSettingsVesk fake("a\t1\ts\tp\tk\td\th\nb\t2\ts\tp\tk\td\th\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    if (selectRow < 0)
        page.List->clearSelection();
    else
        page.Select(selectRow);
    page.Edit->setText(QStringLiteral("typed, not saved"));

    fake.Write("settings", after);
    form.ReloadButtonClick();

    QCOMPARE(page.SelectedRow(), selectedRow);
    QCOMPARE(page.Edit->text(), value);
}

void TestSettings::duplicateKeysUseTheFirstEntry()
{
    TSettingsVesk fake("b\t5\ts\tp\tk\td\tfirst\nb\t6\ts\tp\tk\td\tsecond\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    QCOMPARE(page.Rows(), (QStringList{"b|5|your file|you only", "b|6|your file|you only"}));

    page.Select(1);
    QCOMPARE(page.Edit->text(), QStringLiteral("5"));
    QCOMPARE(page.Help->text(), QStringLiteral("first"));
    fake.ClearCalls();
    page.Edit->setText(QStringLiteral("6"));
    page.Save->click();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "", "config", "set", "b", "6"}));
}

void TestSettings::failedReadKeepsTheRest()
{
    TSettingsVesk fake;
    fake.Write("private", "vesking: on");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(2);
    const QString editor = page.Editor();

    fake.Write("raw-fails", "");
    fake.Write("private", "nothing is private");
    fake.ClearCalls();
    form.ReloadButtonClick();

    const QString problem = QStringLiteral("Problem: vesk: cannot read the settings");
    QCOMPARE(fake.CallLines(), QStringList{"config --raw"});
    QCOMPARE(page.List->topLevelItemCount(), 0);
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara: not found"));
    QCOMPARE(page.Private->text(), QStringLiteral("Private mode: on"));
    QCOMPARE(page.Private->property("mark").toInt(), 1);
    QCOMPARE(page.Editor(), editor);
    QCOMPARE(page.Status->text(), problem);
    QCOMPARE(page.Status->property("mark").toInt(), 1);
    QVERIFY(page.List->updatesEnabled());

    // The user name survives the failed read; the summary does not replace a problem until
    // Reload clears its mark.
    fake.Remove("raw-fails");
    fake.Write("settings", "threads\t8\ts\tp\tk\td\th\n");
    form.PagesChange();
    QCOMPARE(page.Status->text(), problem);
    form.ReloadButtonClick();
    QCOMPARE(page.Status->text(), Summary(1, QStringLiteral("Åsa")));
}

void TestSettings::missingToolIsAProblem()
{
    TMainForm form({QStringLiteral("--vesk"), QString()});
    const TPage page(form);
    QCOMPARE(page.Status->text(), QStringLiteral("Problem: The vesk command was not found."));
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara: not found"));
    QCOMPARE(page.List->topLevelItemCount(), 0);
}

void TestSettings::failingPrivateStatusKeepsTheLine()
{
    TSettingsVesk fake;
    fake.Write("private", "vesking: something is private");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    QCOMPARE(page.Private->text(), QStringLiteral("Private mode: something is private"));

    fake.Write("private", "nothing is private, but vesk: broken");
    fake.Write("private-exit", "3");
    form.ReloadButtonClick();
    QCOMPARE(page.Private->text(), QStringLiteral("Private mode: something is private"));
    QCOMPARE(page.Private->property("mark").toInt(), 1);
    QCOMPARE(page.Status->text(), Summary(4, QStringLiteral("Åsa")));

    fake.Remove("private-exit");
    form.ReloadButtonClick();
    QCOMPARE(page.Private->text(), QStringLiteral("Private mode: nothing is private, but vesk: "
                                                  "broken"));
    QCOMPARE(page.Private->property("mark").toInt(), 0);
}

void TestSettings::losingTheSelectionChangesNothing()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(2);
    const QString editor = page.Editor();

    page.List->clearSelection();
    QCOMPARE(page.Editor(), editor);

    // With no row selected, the buttons that still look enabled do nothing.
    fake.ClearCalls();
    const QString status = page.Status->text();
    page.Edit->setText(QStringLiteral("9"));
    page.Save->click();
    page.Reset->click();
    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), status);
}

void TestSettings::save_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("refusal"); // empty: the tool accepts
    QTest::addColumn<QStringList>("call");   // empty: the tool is not run
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("edit"); // afterwards

    const QStringList none;
    QTest::newRow("no change") << 2 << " \t8  " << QByteArray() << none << "No change."
                               << " \t8  ";
    QTest::newRow("new value") << 2 << "12" << QByteArray()
                               << QStringList{"--as", "Åsa", "config", "set", "threads", "12"}
                               << "Saved: vesk: threads = 12"
                               << "12";
    QTest::newRow("emptied") << 2 << "" << QByteArray()
                             << QStringList{"--as", "Åsa", "config", "set", "threads", ""}
                             << "Saved: vesk: threads ="
                             << "";
    QTest::newRow("only blanks") << 2 << "   " << QByteArray()
                                 << QStringList{"--as", "Åsa", "config", "set", "threads", ""}
                                 << "Saved: vesk: threads ="
                                 << "";
    QTest::newRow("blanks inside")
        << 3 << "  very  high, or  low\t" << QByteArray()
        << QStringList{"--as", "Åsa", "config", "set", "level", "very  high, or  low"}
        << "Saved: vesk: level = very  high, or  low"
        << "very  high, or  low";
    QTest::newRow("UTF-8 path") << 1 << "/home/åsa/Ny mapp" << QByteArray()
                                << QStringList{"--as", "Åsa",      "config",
                                               "set",  "location", "/home/åsa/Ny mapp"}
                                << "Saved: vesk: location = /home/åsa/Ny mapp"
                                << "/home/åsa/Ny mapp";
    QTest::newRow("refused") << 2 << "99" << QByteArray("vesk: no such setting\n")
                             << QStringList{"--as", "Åsa", "config", "set", "threads", "99"}
                             << "Problem: no such setting"
                             << "99";
    QTest::newRow("vesk: twice") << 2 << "99" << QByteArray("vesk: 99: vesk: out of range")
                                 << QStringList{"--as", "Åsa", "config", "set", "threads", "99"}
                                 << "Problem: 99: vesk: out of range"
                                 << "99";
}

void TestSettings::save()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QByteArray, refusal);
    QFETCH(QStringList, call);
    QFETCH(QString, status);
    QFETCH(QString, edit);

    TSettingsVesk fake;
    if (!refusal.isEmpty())
        fake.Write("refuse", refusal);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(row);
    const QStringList rowsBefore = page.Rows();
    fake.ClearCalls();

    page.Edit->setText(typed);
    page.Save->click();

    QList<QStringList> expected;
    if (!call.isEmpty())
        expected.append(call);
    const bool saved = !call.isEmpty() && refusal.isEmpty();
    if (saved)
        expected << QStringList{"config", "--raw"} << QStringList{"private", "status"};
    QCOMPARE(fake.Calls(), expected);
    QCOMPARE(page.Status->text(), status);
    QCOMPARE(page.Status->property("mark").toInt(), status.startsWith(u"Problem: ") ? 1 : 0);
    QCOMPARE(page.SelectedRow(), row);
    QCOMPARE(page.Edit->text(), edit);
    if (saved)
        QCOMPARE(page.List->topLevelItem(row)->text(2), QStringLiteral("changed"));
    else
        QCOMPARE(page.Rows(), rowsBefore);
}

void TestSettings::renamingTheUserPassesTheOldName()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    fake.ClearCalls();

    page.Edit->setText(QStringLiteral("Björn"));
    page.Save->click();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "user", "Björn"}));
    QCOMPARE(page.Edit->text(), QStringLiteral("Björn"));

    fake.ClearCalls();
    page.Select(2);
    page.Reset->click();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Björn", "config", "reset", "threads"}));
}

void TestSettings::emptyUserNameIsPassedAsItIs()
{
    TSettingsVesk fake("threads\t8\ts\tp\tint:1-9\t4\th\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    QCOMPARE(page.Status->text(), Summary(1, QString()));
    fake.ClearCalls();

    page.Edit->setText(QStringLiteral("9"));
    page.Save->click();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "", "config", "set", "threads", "9"}));
    QCOMPARE(page.Status->text(), QStringLiteral("Saved: vesk: threads = 9"));
}

void TestSettings::reReadFailingAfterASave()
{
    TSettingsVesk fake;
    fake.Write("raw-fails-after-change", "");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(2);

    page.Edit->setText(QStringLiteral("12"));
    page.Save->click();

    QCOMPARE(page.Status->text(), QStringLiteral("Saved: vesk: threads = 12"));
    QCOMPARE(page.Status->property("mark").toInt(), 0);
    QCOMPARE(page.List->topLevelItemCount(), 0);
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara: not found"));
    QVERIFY(page.List->updatesEnabled());
}

void TestSettings::reset_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("row"); // the threads row afterwards

    QTest::newRow("reset") << QByteArray() << "Reset: vesk: threads back to its default"
                           << "threads|4|default|you only";
    QTest::newRow("refused") << QByteArray("vesk: not now") << "Problem: not now"
                             << "threads|8|changed|you only";
}

void TestSettings::reset()
{
    QFETCH(QByteArray, refusal);
    QFETCH(QString, status);
    QFETCH(QString, row);

    TSettingsVesk fake;
    if (!refusal.isEmpty())
        fake.Write("refuse", refusal);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(2);
    page.Edit->setText(QStringLiteral("typed"));
    fake.ClearCalls();

    page.Reset->click();

    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "reset", "threads"}));
    QCOMPARE(fake.Calls().size(), refusal.isEmpty() ? 3 : 1);
    QCOMPARE(page.Status->text(), status);
    QCOMPARE(page.Rows().at(2), row);
    QCOMPARE(page.SelectedRow(), 2);
    QCOMPARE(page.Edit->text(), refusal.isEmpty() ? QStringLiteral("4") : QStringLiteral("typed"));
}

void TestSettings::locationCannotBeReset()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(1);
    QVERIFY(page.Save->isEnabled());
    QVERIFY(!page.Reset->isEnabled());
    page.Select(2);
    QVERIFY(page.Reset->isEnabled());
}

void TestSettings::keysInTheValueEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestSettings::keysInTheValueEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(2);
    fake.ClearCalls();
    QSignalSpy returnPressed(page.Edit, &QLineEdit::returnPressed);

    page.Edit->selectAll();
    QTest::keyClicks(page.Edit, QStringLiteral("16"));
    QTest::keyClick(page.Edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "threads", "16"}));
    QCOMPARE(page.Status->text(), QStringLiteral("Saved: vesk: threads = 16"));
    QCOMPARE(returnPressed.count(), 0); // consumed before the edit saw it
}

void TestSettings::escapeRestoresTheStoredValue()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(2);
    const QString status = page.Status->text();
    fake.ClearCalls();

    QTest::keyClicks(page.Edit, QStringLiteral("123"));
    QCOMPARE(page.Edit->text(), QStringLiteral("8123"));
    QTest::keyClick(page.Edit, Qt::Key_Escape, Qt::ShiftModifier);

    QCOMPARE(page.Edit->text(), QStringLiteral("8"));
    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), status);
}

// A value longer than a line edit keeps by default must reach the field whole, or Enter without
// an edit would store it cut.
void TestSettings::longValueSurvivesEnterWithoutAnEdit()
{
    QByteArray value;
    for (int i = 0; value.size() < 100'000; ++i)
        value += QByteArray::number(i) + ' ';
    value.truncate(100'000 - 1);
    value += 'x'; // no blank at the end, which Save would trim off
    TSettingsVesk fake("prompt\t" + value + "\tdefault\tshared\ttext\t\tThe prompt\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(0);
    QCOMPARE(page.Edit->text(), QString::fromLatin1(value));
    fake.ClearCalls();

    QTest::keyClick(page.Edit, Qt::Key_Return);

    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), QStringLiteral("No change."));
}

void TestSettings::withoutASelectedRowNothingRuns()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    fake.Write("raw-fails", "");
    form.ReloadButtonClick();
    fake.ClearCalls();
    const QString status = page.Status->text();

    page.Edit->setText(QStringLiteral("x"));
    page.Save->click();
    QTest::keyClick(page.Edit, Qt::Key_Return);
    page.Reset->click();
    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), status);

    // Escape shows the selection there is: none.
    QTest::keyClick(page.Edit, Qt::Key_Escape);
    QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
}

// A key, a user name or a value the tool printed goes back as the very bytes it printed; one with
// a byte that is not UTF-8 (a Latin-1 name), which QProcess would pass as U+FFFD, is not sent.
void TestSettings::namesGoBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("reset");             // else Save
    QTest::addColumn<QString>("typed");          // added to the value in the edit before Save
    QTest::addColumn<QList<QByteArray>>("sent"); // empty when nothing may be
    QTest::addColumn<QByteArray>("refused");     // the text the status line names then

    const QByteArray user = "user\tana\tdefault\tshared\tname\t\tWho\n";
    const QList<QByteArray> none;
    QTest::newRow("Save, a Latin-1 key") << user + "mod\xe9l\t1\tdefault\tshared\tk\t\th\n"
                                         << false << "2" << none << QByteArray("mod\xe9l");
    QTest::newRow("Reset, a Latin-1 key") << user + "mod\xe9l\t1\tdefault\tshared\tk\t\th\n"
                                          << true << "" << none << QByteArray("mod\xe9l");
    QTest::newRow("Save, a Latin-1 user name")
        << QByteArray("user\tJos\xe9\tdefault\tshared\tname\t\tWho\nb\t1\td\ts\tk\t\th\n") << false
        << "2" << none << QByteArray("Jos\xe9");
    QTest::newRow("Save, a Latin-1 value typed on")
        << user + "b\tcaf\xe9\tdefault\tshared\tk\t\th\n"
        << false << "s" << none << QByteArray("caf\xe9s");
    QTest::newRow("Save, the replacement character printed as UTF-8")
        << user + "mod\xef\xbf\xbdl\t1\tdefault\tshared\tk\t\th\n"
        << false << "2"
        << QList<QByteArray>{"--as", "ana", "config", "set", "mod\xef\xbf\xbdl", "12"}
        << QByteArray();
    QTest::newRow("Reset, Latin-1 written as UTF-8")
        << user + "mod\xc3\xa9l\t1\tdefault\tshared\tk\t\th\n"
        << true << "" << QList<QByteArray>{"--as", "ana", "config", "reset", "mod\xc3\xa9l"}
        << QByteArray();
}

void TestSettings::namesGoBackByteForByte()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, reset);
    QFETCH(QString, typed);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QByteArray, refused);

    TSettingsVesk fake(settings);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(1);
    fake.ClearCalls();
    page.Edit->setText(page.Edit->text() + typed);
    (reset ? page.Reset : page.Save)->click();

    if (sent.isEmpty()) {
        QCOMPARE(fake.RawCalls().size(), 0);
        QCOMPARE(page.Status->text(),
                 "Problem: vesk was not run: \"" + DecodeKeepingBytes(refused) +
                     "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
    } else {
        QCOMPARE(fake.RawCalls().value(0), sent);
    }
}

// Rows are hidden, never removed: the selection, the editor, Save and Reset stay on the row
// the user chose, whether the filter shows it or not.
void TestSettings::filterHidesRowsAndLeavesTheEditor()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    QCOMPARE(page.Filter->placeholderText(), QStringLiteral("Filter settings"));
    QVERIFY(page.Filter->isClearButtonEnabled());
    page.Select(2);
    const QString editor = page.Editor();
    const QStringList rows = page.Rows();
    const QString status = page.Status->text();

    page.Filter->setText(QStringLiteral("CAREFUL"));
    QCOMPARE(page.Shown(), QStringList{"level"});
    QCOMPARE(page.Rows(), rows);
    QCOMPARE(page.SelectedRow(), 2);
    QCOMPARE(page.Editor(), editor);
    QCOMPARE(page.Status->text(), status);
    QVERIFY(page.List->updatesEnabled());

    page.Filter->setText(QStringLiteral("åsa"));
    QCOMPARE(page.Shown(), (QStringList{"user", "location"}));
    page.Filter->setText(QStringLiteral("every agent"));
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "level"}));

    // The hidden row is the one saved and reset; the re-read that follows selects a row the
    // filter shows.
    fake.ClearCalls();
    page.Edit->setText(QStringLiteral("16"));
    page.Save->click();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "threads", "16"}));
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "level"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("user"));
    QCOMPARE(page.Edit->text(), QStringLiteral("Åsa"));
    QCOMPARE(page.Status->text(), QStringLiteral("Saved: vesk: threads = 16"));
    page.Select(2);
    fake.ClearCalls();
    page.Reset->click();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "reset", "threads"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("user"));

    // No row left: the list shows none, and the field says so to a screen reader.
    QCOMPARE(page.Filter->accessibleDescription(), QString());
    page.Filter->setText(QStringLiteral("no such thing"));
    QCOMPARE(page.Shown(), QStringList{});
    QCOMPARE(page.Filter->accessibleDescription(), QStringLiteral("No setting matches the filter"));
    QCOMPARE(page.SelectedRow(), 0);
    page.Filter->clear();
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "threads", "level"}));
    QCOMPARE(page.Filter->accessibleDescription(), QString());
}

void TestSettings::reloadKeepsTheFilter()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Filter->setText(QStringLiteral("how"));
    QCOMPARE(page.Shown(), (QStringList{"threads", "level"}));

    fake.Write("settings", "a\t1\ts\tp\tk\td\tHow so\nb\t2\ts\tp\tk\td\tnot this\n"
                           "c\thow\ts\tp\tk\td\th\n");
    form.ReloadButtonClick();
    QCOMPARE(page.Filter->text(), QStringLiteral("how"));
    QCOMPARE(page.Shown(), (QStringList{"a", "c"}));
    // The summary counts every setting, shown or not.
    QCOMPARE(page.Status->text(), Summary(3, QStringLiteral("Åsa")));

    fake.Write("settings", "b\t2\ts\tp\tk\td\tnot this\n");
    form.ReloadButtonClick();
    QCOMPARE(page.Shown(), QStringList{});
    QCOMPARE(page.Filter->accessibleDescription(), QStringLiteral("No setting matches the filter"));
    QCOMPARE(page.Status->text(), Summary(1, QStringLiteral("Åsa")));

    // A failed read leaves no row to match either.
    page.Filter->setText(QStringLiteral("b"));
    QCOMPARE(page.Shown(), QStringList{"b"});
    QCOMPARE(page.Filter->accessibleDescription(), QString());
    fake.Write("raw-fails", "");
    form.ReloadButtonClick();
    QCOMPARE(page.List->topLevelItemCount(), 0);
    QCOMPARE(page.Filter->text(), QStringLiteral("b"));
    QCOMPARE(page.Filter->accessibleDescription(), QStringLiteral("No setting matches the filter"));
}

void TestSettings::keysInTheFilter()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    fake.ClearCalls();

    // Enter takes the first row shown into the editor and the focus to its value.
    page.Filter->setFocus();
    QTest::keyClicks(page.Filter, QStringLiteral("a"));
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "threads", "level"}));
    QTest::keyClicks(page.Filter, QStringLiteral("ny"));
    QCOMPARE(page.Shown(), QStringList{"threads"});
    QCOMPARE(page.SelectedRow(), 0);
    QTest::keyClick(page.Filter, Qt::Key_Return);
    QCOMPARE(page.SelectedRow(), 2);
    QCOMPARE(page.Edit->text(), QStringLiteral("8"));
    QCOMPARE(QApplication::focusWidget(), page.Edit);
    QCOMPARE(fake.Calls().size(), 0); // nothing is saved

    // With nothing shown, Enter leaves the selection, the editor and the focus alone.
    page.Filter->setFocus();
    page.Filter->setText(QStringLiteral("no such thing"));
    QTest::keyClick(page.Filter, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(page.SelectedRow(), 2);
    QCOMPARE(page.Edit->text(), QStringLiteral("8"));
    QCOMPARE(QApplication::focusWidget(), page.Filter);

    QTest::keyClick(page.Filter, Qt::Key_Escape);
    QCOMPARE(page.Filter->text(), QString());
    QCOMPARE(page.Shown().size(), 4);
    QCOMPARE(QApplication::focusWidget(), page.Filter);
    QCOMPARE(fake.Calls().size(), 0);
}

// A reload never puts a row the filter hides into the editor: the setting kept by its key when
// it is shown, else the first row shown, else none at all.
void TestSettings::reloadUnderAFilterSelectsAShownRow_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected"); // the key selected after the reload, empty for none

    QTest::newRow("selected row shown: kept") << 1 << "every agent"
                                              << "location";
    QTest::newRow("selected row hidden: the first shown") << 2 << "every agent"
                                                          << "user";
    QTest::newRow("first row hidden") << 0 << "how"
                                      << "threads";
    QTest::newRow("nothing shown: nothing selected") << 2 << "no such thing"
                                                     << "";
}

void TestSettings::reloadUnderAFilterSelectsAShownRow()
{
    QFETCH(int, selected);
    QFETCH(QString, filter);
    QFETCH(QString, expected);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    page.Select(selected);
    page.Filter->setText(filter);
    form.ReloadButtonClick();

    QCOMPARE(page.SelectedKey(), expected);
    if (expected.isEmpty()) {
        QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
        // Nothing the user cannot see is saved or reset.
        fake.ClearCalls();
        page.Edit->setText(QStringLiteral("16"));
        page.Save->click();
        QTest::keyClick(page.Edit, Qt::Key_Return);
        page.Reset->click();
        QCOMPARE(fake.Calls().size(), 0);
    } else {
        QCOMPARE(page.Name->text(), expected);
        QVERIFY(page.Shown().contains(expected));
    }
    QCOMPARE(page.Status->text(), Summary(4, QStringLiteral("Åsa")));
}

// Down in the filter goes into the list at a row the user can see, selecting it as a click would
// when the selected row is hidden; the list's own Down then goes on from there.
void TestSettings::downFromTheFilter_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("afterDown"); // the key selected once Down has gone into the list
    QTest::addColumn<QString>("nextDown");  // and after one more Down there

    QTest::newRow("selected row hidden") << 2 << "every agent"
                                         << "user"
                                         << "location";
    QTest::newRow("selected row shown") << 1 << "every agent"
                                        << "location"
                                        << "level";
    QTest::newRow("one row shown") << 2 << "CAREFUL"
                                   << "level"
                                   << "level";
    QTest::newRow("nothing shown") << 2 << "no such thing"
                                   << "threads"
                                   << "threads";
}

void TestSettings::downFromTheFilter()
{
    QFETCH(int, selected);
    QFETCH(QString, filter);
    QFETCH(QString, afterDown);
    QFETCH(QString, nextDown);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    page.Select(selected);
    page.Filter->setFocus();
    page.Filter->setText(filter);

    QTest::keyClick(page.Filter, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), page.List);
    QCOMPARE(page.SelectedKey(), afterDown);
    QCOMPARE(page.Name->text(), afterDown);
    QTest::keyClick(page.List, Qt::Key_Down);
    QCOMPARE(page.SelectedKey(), nextDown);
    QCOMPARE(page.Name->text(), nextDown);
}

// Reached with the selected row hidden (by Tab, say), the list's arrows start from the rows the
// filter shows: none is skipped, and a single one shown is selected by any of them.
void TestSettings::arrowsFromAHiddenRow_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    const QString three = QStringLiteral("every agent"); // user, location and level
    QTest::newRow("Down") << three << int(Qt::Key_Down) << "user";
    QTest::newRow("Up") << three << int(Qt::Key_Up) << "user";
    QTest::newRow("Home") << three << int(Qt::Key_Home) << "user";
    QTest::newRow("End") << three << int(Qt::Key_End) << "level";
    const QString one = QStringLiteral("CAREFUL"); // level alone
    QTest::newRow("one shown, Down") << one << int(Qt::Key_Down) << "level";
    QTest::newRow("one shown, Up") << one << int(Qt::Key_Up) << "level";
    QTest::newRow("one shown, Home") << one << int(Qt::Key_Home) << "level";
    QTest::newRow("one shown, End") << one << int(Qt::Key_End) << "level";
}

void TestSettings::arrowsFromAHiddenRow()
{
    QFETCH(QString, filter);
    QFETCH(int, key);
    QFETCH(QString, expected);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    const TPage page(form);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    page.Select(2);
    page.Filter->setText(filter);
    page.List->setFocus(Qt::TabFocusReason);

    QTest::keyClick(page.List, Qt::Key(key));
    QCOMPARE(page.SelectedKey(), expected);
    QCOMPARE(page.Name->text(), expected);
    // From there the arrows go through the rows shown, as in any list.
    QTest::keyClick(page.List, Qt::Key_Down);
    QVERIFY(page.Shown().contains(page.SelectedKey()));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
