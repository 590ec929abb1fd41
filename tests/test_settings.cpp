#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/rawoutput.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

namespace {

// A vesk that keeps its settings in a file of its folder, one `config --raw` line each, and
// changes them on `config set` and `config reset`. A value from the user's file or the
// environment stays beneath a changed one (in fields 8 and 9, which no reader takes), and a
// reset brings it back; one that had none goes back to its default. Flag files in the folder
// make it fail: raw-fails (config --raw), raw-fails-after-change (from the next change on),
// refuse (changes, printing the file), private-exit (the status of private status, which prints
// private), reset-forgets (a reset gives the default, whatever lay beneath).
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
        F=$([ -f "$d/reset-forgets" ] && echo 1) K=$3 V=$4 A=$2 awk -F'\t' -v OFS='\t' '
            $1 == ENVIRON["K"] && !done {
                if ($3 != "default" && $3 !~ /settings\.rec/) { $8 = $2; $9 = $3 }
                if (ENVIRON["A"] == "set") { $2 = ENVIRON["V"]; $3 = "/home/ana/settings.rec" }
                else if ($9 != "" && ENVIRON["F"] == "") { $2 = $8; $3 = $9 }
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

QString Summary(int count, int notAtDefault, const QString &user)
{
    return QStringLiteral("%1 settings, %2 not at their default. Changes apply to the next vesk "
                          "command. You change them as \"%3\".")
        .arg(count)
        .arg(notAtDefault)
        .arg(Apart(user));
}

// What the filter is for, as a screen reader hears it, and what it adds when no row is left.
QString FilterPurpose()
{
    return QStringLiteral("Shows only the settings that hold this text in their name, value, "
                          "description, kind, From or For");
}
const QString kNoMatch = QStringLiteral("\nNo setting matches the filter");

const QStringList kReRead{QStringLiteral("config --raw"), QStringLiteral("private status")};

// The settings above and one at its default, which a change moves away from it.
const QByteArray kWithDefault = kSettings + "mode\tfast\tdefault\tshared\tchoice:fast,slow\t"
                                            "fast\tHow fast\n";

// The values a list view shows, in its order.
QStringList ListValues(const QAbstractItemView *list)
{
    QStringList values;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        values.append(list->model()->index(row, 0).data().toString());
    return values;
}

// The values it marks as the setting's own.
QStringList MarkedValues(const QAbstractItemView *list)
{
    QStringList marked;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data(Qt::CheckStateRole) == Qt::Checked)
            marked.append(index.data().toString());
    }
    return marked;
}

// A key pressed where the keyboard's focus is, as a user presses it.
void Press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    AwaitRuns();
}

// Opens FValueChoices as a click does, and gives the values it offers. A small kind's menu: an
// entry's text must be its value as shown, a "&" doubled so that it marks no letter, and the
// entries checked go to marked. With pick, that entry is chosen by the keys a user would press;
// else the menu is closed with Escape. A kind of many values opens the list in its place, which
// is closed with Escape.
QStringList OpenChoices(QPushButton *choices, const QString &pick = QString(),
                        QStringList *marked = nullptr)
{
    QStringList values;
    // The menu's own loop runs until it closes; the timer fires in it, once the menu is shown.
    QTimer::singleShot(0, choices, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction *action : menu->actions()) {
            const QString value = action->data().toString();
            values.append(value);
            QCOMPARE(action->text(), QString(value).replace(u'&', QStringLiteral("&&")));
            if (marked != nullptr && action->isChecked())
                marked->append(value);
            if (!pick.isNull() && value == pick)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, pick.isNull() ? Qt::Key_Escape : Qt::Key_Return);
    });
    choices->click();
    AwaitRuns();
    if (auto *popup = QApplication::activePopupWidget()) {
        values = ListValues(Find<QListView>(*popup, "FValueChoicesList"));
        Press(Qt::Key_Escape);
        if (QApplication::activePopupWidget() != nullptr)
            values.append(QStringLiteral("(not closed by Escape)"));
    }
    return values;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void toolTextLeavesTheKindLinesWordsInOrder_data();
    void toolTextLeavesTheKindLinesWordsInOrder();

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

    // Values typed and not saved
    void pendingEditSurvives_data();
    void pendingEditSurvives();
    void reReadKeepsThePendingEdit();
    void questionBeforeDroppingEdits_data();
    void questionBeforeDroppingEdits();
    void closeAsksInTheRealBox();

    // The filter
    void filterShowsOnlyTheRowsItFinds();
    void filterAfterTheSelectionWasTakenAway();
    void reloadKeepsTheFilter();
    void reloadUnderAFilterSelectsAShownRow_data();
    void reloadUnderAFilterSelectsAShownRow();
    void keysInTheFilter();
    void downFromTheFilter_data();
    void downFromTheFilter();
    void arrowsFromARowTheFilterHid_data();
    void arrowsFromARowTheFilterHid();
    void changedOnlyShowsWhatIsNotAtItsDefault();
    void filterSaysWhatItFound_data();
    void filterSaysWhatItFound();

    // Picking a value
    void valuesOffered_data();
    void valuesOffered();
    void pickIsTypedNotSaved();
    void manyValuesOpenAListToFilter();
    void browseGivesTheChosenFolder();
    void keysStepTheValue_data();
    void keysStepTheValue();
    void altDownOpensTheValues();

    // Undo
    void undo_data();
    void undo();
    void undoIsOfferedUntilTheNextAction();
    void undoIsOfferedOnlyWhenItCanBeSent_data();
    void undoIsOfferedOnlyWhenItCanBeSent();
    void ctrlZInTheValueField();

    // Sorting
    void headerSortsTheList();
    void sortedListActsOnTheSettingShown();

    // Copy
    void copyFromTheSettingsList();
    void copyAsCommands();
};

void TestSettings::loadFillsListHeaderEditorAndSummary()
{
    TSettingsVesk fake;
    fake.Write("private", "vesking: on\nnotes\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);

    QCOMPARE(fake.CallLines(), QStringList{"version"} + kReRead);
    QCOMPARE(page.Rows(),
             (QStringList{"user|Åsa|default|every agent",
                          "location|/home/åsa/Väskara|default|every agent",
                          "threads|8|changed|you only", "level|medium|environment|every agent"}));
    QCOMPARE(page.Location->text(), "Veskara at " + Apart("/home/åsa/Väskara"));
    QCOMPARE(page.Private->text(), "Private mode: " + Apart("on  notes"));
    QCOMPARE(page.Private->property("mark").toInt(), 1);
    QCOMPARE(page.SelectedRow(), 0);
    QCOMPARE(page.Editor(), "user|Who makes the changes|A name: letters, digits, dot, dash, "
                            "underscore, colon, slash.   No default.   Stored in: " +
                                Apart("default") + "|Åsa|save|reset");
    QCOMPARE(page.Status->text(), Summary(4, 2, QStringLiteral("Åsa")));
    QCOMPARE(page.Status->property("mark").toInt(), 0);
    QVERIFY(page.List->updatesEnabled());

    page.Select(2);
    QCOMPARE(page.Editor(), "threads|How many|A whole number from " + Apart("1") + " to " +
                                Apart("64") + ".   Default: " + Apart("4") + ".   Stored in: " +
                                Apart("/home/åsa/settings.rec") + "|8|save|reset");
}

namespace {

// Where each character of text stands as the line is drawn left to right, as a label draws it.
QList<qreal> DrawnAt(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    QList<qreal> at;
    for (qsizetype i = 0; i < text.size(); ++i)
        at.append(line.cursorToX(int(i)));
    return at;
}

// Whether the window's words stand in the line in their order, each read left to right and
// each after the one before it.
bool InOrder(const QString &line, const QFont &font, const QStringList &words)
{
    const QList<qreal> at = DrawnAt(line, font);
    qreal last = -1;
    qsizetype from = 0;
    for (const QString &word : words) {
        const qsizetype start = line.indexOf(word, from);
        if (start < 0)
            return false;
        for (qsizetype i = start; i < start + word.size(); ++i) {
            if (at.at(i) <= last)
                return false;
            last = at.at(i);
        }
        from = start + word.size();
    }
    return true;
}

} // namespace

// An override or letters of the other direction in the tool's kind, default or source stay
// within their own piece of the line: "Stored in:" never reads ":ni derotS".
void TestSettings::toolTextLeavesTheKindLinesWordsInOrder_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("defaultValue");
    QTest::addColumn<QByteArray>("source");

    Row("an override in the default", QByteArray("int:1-9"),
        QByteArray("\xe2\x80\xae"
                   "4"),
        QByteArray("/etc/vesk"));
    Row("an override in a choice",
        QByteArray("choice:a,\xe2\x80\xae"
                   "b,c"),
        QByteArray("a"), QByteArray("default"));
    Row("Hebrew choices and default", QByteArray("choice:\xd7\x90,\xd7\x91"),
        QByteArray("\xd7\x91"), QByteArray("default"));
    Row("a stray pop and an override in the source", QByteArray("int:1-9"), QByteArray("4"),
        QByteArray("\xe2\x81\xa9\xe2\x80\xae/etc/vesk"));
}

void TestSettings::toolTextLeavesTheKindLinesWordsInOrder()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, defaultValue);
    QFETCH(QByteArray, source);

    TSettingsVesk fake("s\t1\t" + source + "\tshared\t" + kind + "\t" + defaultValue + "\tHelp\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QCOMPARE(page.SelectedKey(), QStringLiteral("s"));

    const QString line = page.Kind->text();
    QVERIFY2(InOrder(line, page.Kind->font(), {".   Default: ", ".   Stored in: "}),
             qPrintable(line));
    QVERIFY2(!line.contains(QChar(0x202E)), qPrintable(line));
}

void TestSettings::emptyOutputLeavesNothingSelected()
{
    TSettingsVesk fake("only\ta few\tfields\n\nplain text\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);

    QCOMPARE(RowCount(page.List), 0);
    QCOMPARE(page.SelectedRow(), -1);
    QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
    QCOMPARE(page.Status->text(), Summary(0, 0, QString()));
    QCOMPARE(page.Location->text(), QString());
}

void TestSettings::userAndLocationAreOnlyOverwritten()
{
    TSettingsVesk fake("user\tana\ts\tp\tk\td\th\nlocation\t/a\ts\tp\tk\td\th\n"
                       "user\tbo\ts\tp\tk\td\th\nlocation\t/b\ts\tp\tk\td\th\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    // A later line with the same key wins.
    QCOMPARE(page.Location->text(), "Veskara at " + Apart("/b"));
    QCOMPARE(page.Status->text(), Summary(4, 4, QStringLiteral("bo")));

    fake.Write("settings", "threads\t8\ts\tp\tk\td\th\n");
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Location->text(), "Veskara at " + Apart("/b"));
    QCOMPARE(page.Status->text(), Summary(1, 1, QStringLiteral("bo")));
}

void TestSettings::reloadRestoresTheSelection_data()
{
    QTest::addColumn<int>("selectRow"); // -1: take the selection away
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("value");

    Row("kept", 1, QByteArray("a\t1\ts\tp\tk\td\th\nb\t22\ts\tp\tk\td\th\n"), 1, "22");
    Row("moved", 1, QByteArray("c\t3\ts\tp\tk\td\th\nb\t22\ts\tp\tk\td\th\n"), 1, "22");
    Row("gone", 1, QByteArray("a\t1\ts\tp\tk\td\th\nc\t3\ts\tp\tk\td\th\n"), 0, "1");
    Row("nothing selected", -1, QByteArray("a\t1\ts\tp\tk\td\th\nb\t22\ts\tp\tk\td\th\n"), 0, "1");
    Row("duplicated key", 1,
        QByteArray("b\t5\ts\tp\tk\td\th\na\t1\ts\tp\tk\td\th\nb\t6\ts\tp\tk\td\th\n"), 2, "5");
}

void TestSettings::reloadRestoresTheSelection()
{
    QFETCH(int, selectRow);
    QFETCH(QByteArray, after);
    QFETCH(int, selectedRow);
    QFETCH(QString, value);

    TSettingsVesk fake("a\t1\ts\tp\tk\td\th\nb\t2\ts\tp\tk\td\th\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    if (selectRow < 0)
        page.List->clearSelection();
    else
        page.Select(selectRow);
    page.Edit->setText(QStringLiteral("typed, not saved"));

    fake.Write("settings", after);
    // Dropped by the answer to the question, the typed value gives way to the stored one.
    ClearAskedConfirmations();
    SetUnsavedAnswers({TUnsavedAnswer::Discard});
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(AskedConfirmations(),
             QStringList{QStringLiteral("1 settings have changes that are not saved.")});

    QCOMPARE(page.SelectedRow(), selectedRow);
    QCOMPARE(page.Edit->text(), value);
}

void TestSettings::duplicateKeysUseTheFirstEntry()
{
    TSettingsVesk fake("b\t5\ts\tp\tk\td\tfirst\nb\t6\ts\tp\tk\td\tsecond\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QCOMPARE(page.Rows(), (QStringList{"b|5|your file|you only", "b|6|your file|you only"}));

    page.Select(1);
    QCOMPARE(page.Edit->text(), QStringLiteral("5"));
    QCOMPARE(page.Help->text(), QStringLiteral("first"));
    fake.ClearCalls();
    page.Edit->setText(QStringLiteral("6"));
    page.Save->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "", "config", "set", "b", "6"}));
}

void TestSettings::failedReadKeepsTheRest()
{
    TSettingsVesk fake;
    fake.Write("private", "vesking: on");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    const QString editor = page.Editor();

    fake.Write("raw-fails", "");
    fake.Write("private", "nothing is private");
    fake.ClearCalls();
    form.ReloadButtonClick();
    AwaitRuns();

    const TMessage problem = AProblem(QStringLiteral("vesk: cannot read the settings"));
    QCOMPARE(fake.CallLines(), QStringList{"config --raw"});
    QCOMPARE(RowCount(page.List), 0);
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara: not found"));
    QCOMPARE(page.Private->text(), "Private mode: " + Apart("on"));
    QCOMPARE(page.Private->property("mark").toInt(), 1);
    QCOMPARE(page.Editor(), editor);
    QCOMPARE(Said(form), problem);
    QVERIFY(page.List->updatesEnabled());

    // The user name survives the failed read; the summary does not replace a problem until
    // Reload clears its mark.
    fake.Remove("raw-fails");
    fake.Write("settings", "threads\t8\ts\tp\tk\td\th\n");
    form.PagesChange();
    AwaitRuns();
    QCOMPARE(Said(form), problem);
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Status->text(), Summary(1, 1, QStringLiteral("Åsa")));
}

void TestSettings::missingToolIsAProblem()
{
    TMainForm form({QStringLiteral("--vesk"), QString()});
    AwaitRuns();
    const TSettingsControls page(form);
    QCOMPARE(Said(form), AProblem(QStringLiteral("The vesk command was not found.")));
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara: not found"));
    QCOMPARE(RowCount(page.List), 0);
}

void TestSettings::failingPrivateStatusKeepsTheLine()
{
    TSettingsVesk fake;
    fake.Write("private", "vesking: something is private");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QCOMPARE(page.Private->text(), "Private mode: " + Apart("something is private"));

    fake.Write("private", "nothing is private, but vesk: broken");
    fake.Write("private-exit", "3");
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Private->text(), "Private mode: " + Apart("something is private"));
    QCOMPARE(page.Private->property("mark").toInt(), 1);
    QCOMPARE(page.Status->text(), Summary(4, 2, QStringLiteral("Åsa")));

    fake.Remove("private-exit");
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Private->text(),
             "Private mode: " + Apart("nothing is private, but vesk: broken"));
    QCOMPARE(page.Private->property("mark").toInt(), 0);
}

void TestSettings::losingTheSelectionChangesNothing()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    const QString editor = page.Editor();

    page.List->clearSelection();
    QCOMPARE(page.Editor(), editor);

    // With no row selected, the buttons that still look enabled do nothing.
    fake.ClearCalls();
    const QString status = page.Status->text();
    page.Edit->setText(QStringLiteral("9"));
    page.Save->click();
    AwaitRuns();
    page.Reset->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), status);
}

void TestSettings::save_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("refusal"); // empty: the tool accepts
    QTest::addColumn<QStringList>("call");   // empty: the tool is not run
    QTest::addColumn<TMessage>("status");
    QTest::addColumn<QString>("edit"); // afterwards

    const QStringList none;
    Row("no change", 2, " \t8  ", QByteArray(), none, AMessage("No change."), " \t8  ");
    Row("new value", 2, "12", QByteArray(),
        QStringList{"--as", "Åsa", "config", "set", "threads", "12"},
        AMessage("Saved: " + Apart("vesk: threads = 12")), "12");
    Row("emptied", 2, "", QByteArray(), QStringList{"--as", "Åsa", "config", "set", "threads", ""},
        AMessage("Saved: " + Apart("vesk: threads =")), "");
    Row("only blanks", 2, "   ", QByteArray(),
        QStringList{"--as", "Åsa", "config", "set", "threads", ""},
        AMessage("Saved: " + Apart("vesk: threads =")), "");
    Row("blanks inside", 3, "  very  high, or  low\t", QByteArray(),
        QStringList{"--as", "Åsa", "config", "set", "level", "very  high, or  low"},
        AMessage("Saved: " + Apart("vesk: level = very  high, or  low")), "very  high, or  low");
    Row("UTF-8 path", 1, "/home/åsa/Ny mapp", QByteArray(),
        QStringList{"--as", "Åsa", "config", "set", "location", "/home/åsa/Ny mapp"},
        AMessage("Saved: " + Apart("vesk: location = /home/åsa/Ny mapp")), "/home/åsa/Ny mapp");
    Row("refused", 2, "99", QByteArray("vesk: no such setting\n"),
        QStringList{"--as", "Åsa", "config", "set", "threads", "99"}, AProblem("no such setting"),
        "99");
    Row("vesk: twice", 2, "99", QByteArray("vesk: 99: vesk: out of range"),
        QStringList{"--as", "Åsa", "config", "set", "threads", "99"},
        AProblem("99: vesk: out of range"), "99");
}

void TestSettings::save()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QByteArray, refusal);
    QFETCH(QStringList, call);
    QFETCH(TMessage, status);
    QFETCH(QString, edit);

    TSettingsVesk fake;
    if (!refusal.isEmpty())
        fake.Write("refuse", refusal);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(row);
    const QStringList rowsBefore = page.Rows();
    fake.ClearCalls();

    page.Edit->setText(typed);
    page.Save->click();
    AwaitRuns();

    QList<QStringList> expected;
    if (!call.isEmpty())
        expected.append(call);
    const bool saved = !call.isEmpty() && refusal.isEmpty();
    if (saved)
        expected << QStringList{"config", "--raw"} << QStringList{"private", "status"};
    QCOMPARE(fake.Calls(), expected);
    QCOMPARE(Said(form), status);
    QCOMPARE(page.SelectedRow(), row);
    QCOMPARE(page.Edit->text(), edit);
    if (saved) {
        QCOMPARE(Cell(page.List, row, 2), QStringLiteral("changed"));
        return;
    }
    // Refused, the value stays typed and not saved, and its row says so.
    QStringList rowsAfter = rowsBefore;
    if (!call.isEmpty()) {
        QStringList cells = rowsAfter.at(row).split(u'|');
        cells[1] = Apart(typed) + QStringLiteral(" (not saved)");
        rowsAfter[row] = cells.join(u'|');
    }
    QCOMPARE(page.Rows(), rowsAfter);
}

void TestSettings::renamingTheUserPassesTheOldName()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    fake.ClearCalls();

    page.Edit->setText(QStringLiteral("Björn"));
    page.Save->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "user", "Björn"}));
    QCOMPARE(page.Edit->text(), QStringLiteral("Björn"));

    fake.ClearCalls();
    page.Select(2);
    page.Reset->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Björn", "config", "reset", "threads"}));
}

void TestSettings::emptyUserNameIsPassedAsItIs()
{
    TSettingsVesk fake("threads\t8\ts\tp\tint:1-9\t4\th\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QCOMPARE(page.Status->text(), Summary(1, 1, QString()));
    fake.ClearCalls();

    page.Edit->setText(QStringLiteral("9"));
    page.Save->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "", "config", "set", "threads", "9"}));
    QCOMPARE(page.Status->text(), "Saved: " + Apart("vesk: threads = 9"));
}

void TestSettings::reReadFailingAfterASave()
{
    TSettingsVesk fake;
    fake.Write("raw-fails-after-change", "");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);

    page.Edit->setText(QStringLiteral("12"));
    page.Save->click();
    AwaitRuns();

    QCOMPARE(page.Status->text(), "Saved: " + Apart("vesk: threads = 12"));
    QCOMPARE(page.Status->property("mark").toInt(), 0);
    QCOMPARE(RowCount(page.List), 0);
    QCOMPARE(page.Location->text(), QStringLiteral("Veskara: not found"));
    QVERIFY(page.List->updatesEnabled());
}

void TestSettings::reset_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<TMessage>("status");
    QTest::addColumn<QString>("row"); // the threads row afterwards

    Row("reset", QByteArray(), AMessage("Reset: " + Apart("vesk: threads back to its default")),
        "threads|4|default|you only");
    Row("refused", QByteArray("vesk: not now"), AProblem("not now"),
        "threads|" + Apart("typed") + " (not saved)|changed|you only");
}

void TestSettings::reset()
{
    QFETCH(QByteArray, refusal);
    QFETCH(TMessage, status);
    QFETCH(QString, row);

    TSettingsVesk fake;
    if (!refusal.isEmpty())
        fake.Write("refuse", refusal);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    page.Edit->setText(QStringLiteral("typed"));
    fake.ClearCalls();

    page.Reset->click();
    AwaitRuns();

    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "reset", "threads"}));
    QCOMPARE(fake.Calls().size(), refusal.isEmpty() ? 3 : 1);
    QCOMPARE(Said(form), status);
    QCOMPARE(page.Rows().at(2), row);
    QCOMPARE(page.SelectedRow(), 2);
    QCOMPARE(page.Edit->text(), refusal.isEmpty() ? QStringLiteral("4") : QStringLiteral("typed"));
}

void TestSettings::locationCannotBeReset()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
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

    Row("Return", int(Qt::Key_Return), int(Qt::NoModifier));
    Row("Shift+Return", int(Qt::Key_Return), int(Qt::ShiftModifier));
    Row("Ctrl+Return", int(Qt::Key_Return), int(Qt::ControlModifier));
    Row("keypad Enter", int(Qt::Key_Enter), int(Qt::KeypadModifier));
}

void TestSettings::keysInTheValueEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    fake.ClearCalls();
    QSignalSpy returnPressed(page.Edit, &QLineEdit::returnPressed);

    page.Edit->selectAll();
    QTest::keyClicks(page.Edit, QStringLiteral("16"));
    AwaitRuns();
    QTest::keyClick(page.Edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    AwaitRuns();

    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "threads", "16"}));
    QCOMPARE(page.Status->text(), "Saved: " + Apart("vesk: threads = 16"));
    QCOMPARE(returnPressed.count(), 0); // consumed before the edit saw it
}

void TestSettings::escapeRestoresTheStoredValue()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    const QString status = page.Status->text();
    fake.ClearCalls();

    QTest::keyClicks(page.Edit, QStringLiteral("123"));
    AwaitRuns();
    QCOMPARE(page.Edit->text(), QStringLiteral("8123"));
    QTest::keyClick(page.Edit, Qt::Key_Escape, Qt::ShiftModifier);
    AwaitRuns();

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
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(0);
    QCOMPARE(page.Edit->text(), QString::fromLatin1(value));
    fake.ClearCalls();

    QTest::keyClick(page.Edit, Qt::Key_Return);
    AwaitRuns();

    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), QStringLiteral("No change."));
}

void TestSettings::withoutASelectedRowNothingRuns()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    fake.Write("raw-fails", "");
    form.ReloadButtonClick();
    AwaitRuns();
    fake.ClearCalls();
    const QString status = page.Status->text();

    page.Edit->setText(QStringLiteral("x"));
    page.Save->click();
    AwaitRuns();
    QTest::keyClick(page.Edit, Qt::Key_Return);
    AwaitRuns();
    page.Reset->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(page.Status->text(), status);

    // Escape shows the selection there is: none.
    QTest::keyClick(page.Edit, Qt::Key_Escape);
    AwaitRuns();
    QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
}

// A key, a user name or a value the tool printed goes back as the very bytes it printed; one with
// a byte that is not UTF-8 (a Latin-1 name), which QProcess would pass as U+FFFD, or with a NUL,
// at which the argument would end, is not sent. Nor is a value of more than one line, which
// `config --raw` would give back as broken lines.
void TestSettings::namesGoBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("reset");             // else Save
    QTest::addColumn<QString>("typed");          // pasted after the value in the edit before Save
    QTest::addColumn<QList<QByteArray>>("sent"); // empty when nothing may be
    QTest::addColumn<QString>("refused");        // the text the status line names then
    QTest::addColumn<QString>("why");            // and what it says of it

    const QByteArray user = "user\tana\tdefault\tshared\tname\t\tWho\n";
    const QList<QByteArray> none;
    const QString notUtf8 =
        QStringLiteral("holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
    const QString nul = QStringLiteral("holds a NUL character, which cannot be passed to it "
                                       "unchanged.");
    const QString lineBreak = QStringLiteral("holds a line break, which a setting's value cannot "
                                             "hold.");
    const QChar nulChar(0);
    Row("Save, a Latin-1 key", user + "mod\xe9l\t1\tdefault\tshared\tk\t\th\n", false, "2", none,
        DecodeKeepingBytes("mod\xe9l"), notUtf8);
    Row("Reset, a Latin-1 key", user + "mod\xe9l\t1\tdefault\tshared\tk\t\th\n", true, "", none,
        DecodeKeepingBytes("mod\xe9l"), notUtf8);
    Row("Save, a Latin-1 user name",
        QByteArray("user\tJos\xe9\tdefault\tshared\tname\t\tWho\nb\t1\td\ts\tk\t\th\n"), false, "2",
        none, DecodeKeepingBytes("Jos\xe9"), notUtf8);
    Row("Save, a Latin-1 value typed on", user + "b\tcaf\xe9\tdefault\tshared\tk\t\th\n", false,
        "s", none, DecodeKeepingBytes("caf\xe9s"), notUtf8);
    Row("Save, a NUL pasted into the value", user + "b\t7\tdefault\tshared\tk\t\th\n", false,
        QString(nulChar) + u'x', none, QStringLiteral("7\u2400x"), nul);
    Row("Reset, a key with a NUL", user + "mo" + '\0' + "de\t1\tdefault\tshared\tk\t\th\n", true,
        "", none, QStringLiteral("mo\u2400de"), nul);
    Row("Save, a line feed pasted into the value", user + "b\t7\tdefault\tshared\tk\t\th\n", false,
        "\nx\n", none, QStringLiteral("7\u240Ax"), lineBreak);
    Row("Save, a carriage return pasted into the value", user + "b\t7\tdefault\tshared\tk\t\th\n",
        false, "\r\nx", none, QStringLiteral("7\u240D\u240Ax"), lineBreak);
    Row("Save, the replacement character printed as UTF-8",
        user + "mod\xef\xbf\xbdl\t1\tdefault\tshared\tk\t\th\n", false, "2",
        QList<QByteArray>{"--as", "ana", "config", "set", "mod\xef\xbf\xbdl", "12"}, QString(),
        QString());
    Row("Reset, Latin-1 written as UTF-8", user + "mod\xc3\xa9l\t1\tdefault\tshared\tk\t\th\n",
        true, "", QList<QByteArray>{"--as", "ana", "config", "reset", "mod\xc3\xa9l"}, QString(),
        QString());
}

void TestSettings::namesGoBackByteForByte()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, reset);
    QFETCH(QString, typed);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QString, refused);
    QFETCH(QString, why);

    TSettingsVesk fake(settings);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(1);
    fake.ClearCalls();
    page.Edit->end(false);
    page.Edit->insert(typed); // as a paste puts it there
    (reset ? page.Reset : page.Save)->click();
    AwaitRuns();

    if (sent.isEmpty()) {
        QCOMPARE(fake.RawCalls().size(), 0);
        QCOMPARE(Said(form), AProblem("vesk was not run: \"" + Apart(refused) + "\" " + why));
    } else {
        QCOMPARE(fake.RawCalls().value(0), sent);
    }
}

// The list holds only the rows the filter finds, and the editor only a setting it shows: when
// the selected row goes, the first row shown takes its place, and with none shown the editor
// empties, so Save, Enter and Reset never act on a setting the user cannot see.
void TestSettings::pendingEditSurvives_data()
{
    QTest::addColumn<QString>("away"); // what takes the editor to another setting
    QTest::addColumn<bool>("enter");   // the edit then saved by Enter; else dropped by Escape

    Row("another setting selected", "select", true);
    Row("the filter moving the editor", "filter", false);
    Row("an undo of an earlier change", "undo", true);
    Row("a re-read", "reread", false);
}

// Typed and left, the value stays the setting's own until it is saved or dropped: its row shows it
// in italics, a screen reader hears that it is not saved, and the field holds it again when the
// setting comes back.
void TestSettings::pendingEditSurvives()
{
    QFETCH(QString, away);
    QFETCH(bool, enter);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    if (away == u"undo") {
        page.Select(3);
        page.Edit->setText(QStringLiteral("high"));
        page.Save->click();
        AwaitRuns();
    }
    page.Select(2);
    QTest::keyClicks(page.Edit, QStringLiteral("0"));
    QCOMPARE(page.Edit->text(), QStringLiteral("80"));

    if (away == u"select") {
        page.Select(0);
    } else if (away == u"filter") {
        page.Filter->setText(QStringLiteral("medium"));
        QCOMPARE(page.SelectedKey(), QStringLiteral("level"));
        page.Filter->clear();
    } else if (away == u"undo") {
        page.Undo->click();
        AwaitRuns();
        QCOMPARE(page.SelectedKey(), QStringLiteral("level"));
    } else {
        page.Select(0);
        ClickTab(form, "FModelsTab");
        AwaitRuns();
        ClickTab(form, "FSettingsTab");
        AwaitRuns();
    }
    QCOMPARE(page.Edit->text(),
             page.SelectedKey() == u"user" ? QStringLiteral("Åsa") : QStringLiteral("medium"));

    const int row = RowWith(page.List, 0, QStringLiteral("threads"));
    // Asked again each time: a read makes the list's rows anew.
    const auto value = [&] {
        return page.List->model()->index(RowWith(page.List, 0, QStringLiteral("threads")), 1);
    };
    QCOMPARE(value().data().toString(), Apart("80") + " (not saved)");
    QVERIFY(value().data(Qt::FontRole).value<QFont>().italic());
    QCOMPARE(value().data(Qt::AccessibleTextRole).toString(),
             "Value: " + Apart("80") + ", not saved");
    QVERIFY(!page.List->model()->index(0, 1).data(Qt::FontRole).value<QFont>().italic());
    page.Select(row);
    QCOMPARE(page.Edit->text(), QStringLiteral("80"));
    fake.ClearCalls();

    QTest::keyClick(page.Edit, enter ? Qt::Key_Return : Qt::Key_Escape);
    AwaitRuns();
    QCOMPARE(page.Edit->text(), enter ? QStringLiteral("80") : QStringLiteral("8"));
    QCOMPARE(fake.Calls().value(0),
             enter ? (QStringList{"--as", "Åsa", "config", "set", "threads", "80"})
                   : QStringList());
    QCOMPARE(value().data().toString(), enter ? QStringLiteral("80") : QStringLiteral("8"));
    QVERIFY(!value().data(Qt::FontRole).value<QFont>().italic());
    // Nothing is left to ask about.
    ClearAskedConfirmations();
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(AskedConfirmations(), QStringList());
}

// A read that finds another stored value keeps what was typed and says so once; one that finds
// the value stored as typed leaves nothing to save, and one that no longer lists the setting
// drops the edit with a word.
void TestSettings::reReadKeepsThePendingEdit()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    page.Edit->setText(QStringLiteral("12"));
    page.Select(0);
    const auto reRead = [&] {
        ClickTab(form, "FModelsTab");
        AwaitRuns();
        ClickTab(form, "FSettingsTab");
        AwaitRuns();
    };

    QByteArray changed = kSettings;
    changed.replace("threads\t8\t", "threads\t16\t");
    fake.Write("settings", changed);
    reRead();
    QCOMPARE(page.Status->text(), "Changed meanwhile in vesk: " + Apart("threads") +
                                      ". What you typed is kept, not saved.");
    QCOMPARE(Cell(page.List, 2, 1), Apart("12") + " (not saved)");
    reRead();
    QCOMPARE(page.Status->text(), Summary(4, 2, QStringLiteral("Åsa")));
    page.Select(2);
    QCOMPARE(page.Edit->text(), QStringLiteral("12"));

    // Typed over again, and gone from the list.
    page.Edit->setText(QStringLiteral("20"));
    page.Select(0);
    fake.Write("settings", QByteArray(kSettings).replace("threads\t8\t", "threads\t20\t"));
    reRead();
    QCOMPARE(page.Status->text(), Summary(4, 2, QStringLiteral("Åsa")));
    QCOMPARE(Cell(page.List, 2, 1), QStringLiteral("20"));
    page.Select(3);
    page.Edit->setText(QStringLiteral("low"));
    page.Select(0);
    fake.Write("settings", kSettings.left(kSettings.indexOf("level\t")));
    reRead();
    QCOMPARE(page.Status->text(),
             "No longer listed by vesk: " + Apart("level") + ". What you typed for it is dropped.");
    ClearAskedConfirmations();
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(AskedConfirmations(), QStringList());
}

void TestSettings::questionBeforeDroppingEdits_data()
{
    QTest::addColumn<QString>("action");     // close, reload or choose (another tool)
    QTest::addColumn<int>("answer");         // a TUnsavedAnswer
    QTest::addColumn<QByteArray>("refusal"); // the tool refuses the save of level
    QTest::addColumn<QStringList>("calls");  // the changes sent
    QTest::addColumn<bool>("wentOn");        // the window closed, read again, took the tool
    QTest::addColumn<int>("left");           // edits still not saved

    const QStringList both{"config set threads 12", "config set level high"};
    const QStringList threads{"config set threads 12"};
    const int saveAll = int(TUnsavedAnswer::SaveAll);
    const int discard = int(TUnsavedAnswer::Discard);
    const int cancel = int(TUnsavedAnswer::Cancel);
    const QByteArray none;
    const QByteArray refusal("vesk: level is locked");
    const QStringList noCalls;
    for (const char *action : {"close", "reload", "choose"}) {
        const QByteArray name(action);
        Row((name + ", save all").constData(), QString::fromLatin1(action), saveAll, none, both,
            true, 0);
        Row((name + ", save all refused").constData(), QString::fromLatin1(action), saveAll,
            refusal, both, false, 1);
        Row((name + ", discard").constData(), QString::fromLatin1(action), discard, none, noCalls,
            true, 0);
        Row((name + ", cancel").constData(), QString::fromLatin1(action), cancel, none, noCalls,
            false, 2);
    }
}

// Asked with the count, Save all saves in the list's order, as Save does, and stops at the first
// the tool refuses; Discard lets every one go; Cancel keeps them, and the action is not taken.
void TestSettings::questionBeforeDroppingEdits()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(QByteArray, refusal);
    QFETCH(QStringList, calls);
    QFETCH(bool, wentOn);
    QFETCH(int, left);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(Shown(form));
    // Typed in the other order than the list's.
    page.Select(3);
    page.Edit->setText(QStringLiteral("high"));
    page.Select(2);
    page.Edit->setText(QStringLiteral("12"));
    page.Select(0);
    if (!refusal.isEmpty()) {
        // Only the save of level is refused.
        fake.SetBehaviour("[ \"$4\" = set ] && [ \"$5\" = level ] && { echo 'vesk: level is "
                          "locked'; exit 1; }\n" +
                          kBehaviour);
    }
    fake.ClearCalls();
    ClearAskedConfirmations();
    SetUnsavedAnswers({TUnsavedAnswer(answer)});
    if (action == u"close") {
        form.close();
    } else if (action == u"reload") {
        form.ReloadButtonClick();
    } else {
        // A program chosen in the file dialog that answers as vesk does.
        auto *poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            poll->deleteLater();
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(TFakeVesk::Path());
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll->start(10);
        form.ChooseVeskButtonClick();
    }
    AwaitRuns();
    SetUnsavedAnswers({});

    QCOMPARE(AskedConfirmations(),
             QStringList{QStringLiteral("2 settings have changes that are not saved.")});
    QStringList sent;
    for (const QString &call : fake.CallLines()) {
        if (call.contains(u"config set"))
            sent.append(call.mid(call.indexOf(u"config set")));
    }
    QCOMPARE(sent, calls);
    if (action == u"close")
        QCOMPARE(form.isVisible(), !wentOn);
    else
        QCOMPARE(fake.CallLines().contains(QStringLiteral("config --raw")),
                 wentOn || !calls.isEmpty());
    if (!refusal.isEmpty())
        QCOMPARE(Said(form), AProblem(QStringLiteral("level is locked")));
    int marked = 0;
    for (int row = 0; row < RowCount(page.List); ++row)
        marked += Cell(page.List, row, 1).endsWith(u" (not saved)") ? 1 : 0;
    QCOMPARE(marked, left);
}

// The box itself: its buttons, Cancel the default, and the window staying on Cancel.
void TestSettings::closeAsksInTheRealBox()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(Shown(form));
    page.Select(2);
    page.Edit->setText(QStringLiteral("12"));
    QStringList buttons;
    QString defaultButton;
    const auto answer = [&](const QString &caption) {
        QTimer::singleShot(0, &form, [&, caption] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            QCOMPARE(box->text(), QStringLiteral("1 settings have changes that are not saved."));
            buttons.clear();
            for (QAbstractButton *button : box->buttons())
                buttons.append(button->text());
            defaultButton = box->defaultButton()->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == caption)
                    button->click();
            }
        });
    };

    answer(QStringLiteral("Cancel"));
    QVERIFY(!form.close());
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Save all"}));
    QCOMPARE(defaultButton, QStringLiteral("Cancel"));
    QVERIFY(form.isVisible());
    QCOMPARE(page.Edit->text(), QStringLiteral("12"));

    answer(QStringLiteral("Discard"));
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(fake.CallLines().filter(QStringLiteral("config set")), QStringList());
}

void TestSettings::filterShowsOnlyTheRowsItFinds()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QCOMPARE(page.Filter->placeholderText(), QStringLiteral("Filter settings"));
    QVERIFY(page.Filter->isClearButtonEnabled());
    page.Select(2);
    const QString status = page.Status->text();

    page.Filter->setText(QStringLiteral("CAREFUL"));
    QCOMPARE(page.Rows(), QStringList{"level|medium|environment|every agent"});
    QCOMPARE(page.SelectedKey(), QStringLiteral("level"));
    QCOMPARE(page.Editor(), "level|How careful|One of: " + Apart("low") + ", " + Apart("medium") +
                                ", " + Apart("high") + ".   Default: " + Apart("medium") +
                                ".   Stored in: " + Apart("environment VESK_LEVEL") +
                                "|medium|save|reset");
    QCOMPARE(page.Status->text(), status);
    QVERIFY(page.List->updatesEnabled());

    page.Filter->setText(QStringLiteral("åsa"));
    QCOMPARE(page.Shown(), (QStringList{"user", "location"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("user"));
    page.Select(1);
    // A row still shown keeps the selection and the editor, typed text and all.
    page.Edit->setText(QStringLiteral("/home/åsa/Ny"));
    page.Filter->setText(QStringLiteral("every agent"));
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "level"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("location"));
    QCOMPARE(page.Edit->text(), QStringLiteral("/home/åsa/Ny"));

    // Save and Reset act on the row shown and selected, and the re-read keeps it.
    fake.ClearCalls();
    page.Select(2);
    page.Edit->setText(QStringLiteral("high"));
    page.Save->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "level", "high"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("level"));
    QCOMPARE(page.Edit->text(), QStringLiteral("high"));
    QCOMPARE(page.Status->text(), "Saved: " + Apart("vesk: level = high"));
    fake.ClearCalls();
    page.Reset->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "reset", "level"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("level"));

    // No row left: the list shows none, the editor is empty, nothing is saved or reset, and the
    // field says so to a screen reader.
    QCOMPARE(page.Filter->accessibleDescription(), FilterPurpose());
    page.Filter->setText(QStringLiteral("no such thing"));
    QCOMPARE(page.Shown(), QStringList{});
    QCOMPARE(page.Filter->accessibleDescription(), FilterPurpose() + kNoMatch);
    QCOMPARE(page.SelectedRow(), -1);
    QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
    fake.ClearCalls();
    page.Edit->setText(QStringLiteral("16"));
    page.Save->click();
    AwaitRuns();
    QTest::keyClick(page.Edit, Qt::Key_Return);
    AwaitRuns();
    page.Reset->click();
    AwaitRuns();
    QCOMPARE(fake.Calls().size(), 0);

    page.Filter->clear();
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "threads", "level"}));
    QCOMPARE(page.Filter->accessibleDescription(), FilterPurpose());
    QCOMPARE(page.SelectedKey(), QStringLiteral("user"));
    QCOMPARE(page.Name->text(), QStringLiteral("user"));
}

// A click that only took the selection away leaves the editor on its setting while the filter
// shows it; once the filter hides that setting, the first row shown takes its place.
void TestSettings::filterAfterTheSelectionWasTakenAway()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    page.List->clearSelection();
    const QString editor = page.Editor();

    page.Filter->setText(QStringLiteral("how many"));
    QCOMPARE(page.Shown(), QStringList{"threads"});
    QCOMPARE(page.SelectedRow(), -1);
    QCOMPARE(page.Editor(), editor);

    page.List->clearSelection();
    page.Filter->setText(QStringLiteral("careful"));
    QCOMPARE(page.SelectedKey(), QStringLiteral("level"));
    QCOMPARE(page.Name->text(), QStringLiteral("level"));
}

void TestSettings::reloadKeepsTheFilter()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Filter->setText(QStringLiteral("how"));
    QCOMPARE(page.Shown(), (QStringList{"threads", "level"}));

    fake.Write("settings", "a\t1\ts\tp\tk\td\tHow so\nb\t2\ts\tp\tk\td\tnot this\n"
                           "c\thow\ts\tp\tk\td\th\n");
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Filter->text(), QStringLiteral("how"));
    QCOMPARE(page.Shown(), (QStringList{"a", "c"}));
    // The summary counts every setting, shown or not.
    QCOMPARE(page.Status->text(), Summary(3, 3, QStringLiteral("Åsa")));

    fake.Write("settings", "b\t2\ts\tp\tk\td\tnot this\n");
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Shown(), QStringList{});
    QCOMPARE(page.Filter->accessibleDescription(), FilterPurpose() + kNoMatch);
    QCOMPARE(page.Status->text(), Summary(1, 1, QStringLiteral("Åsa")));

    // A failed read leaves no row to match either.
    page.Filter->setText(QStringLiteral("b"));
    QCOMPARE(page.Shown(), QStringList{"b"});
    QCOMPARE(page.Filter->accessibleDescription(), FilterPurpose());
    fake.Write("raw-fails", "");
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(RowCount(page.List), 0);
    QCOMPARE(page.Filter->text(), QStringLiteral("b"));
    QCOMPARE(page.Filter->accessibleDescription(), FilterPurpose() + kNoMatch);
}

void TestSettings::keysInTheFilter()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    fake.ClearCalls();

    // Enter takes the first row shown into the editor and the focus to its value.
    page.Filter->setFocus();
    QTest::keyClicks(page.Filter, QStringLiteral("a"));
    AwaitRuns();
    QCOMPARE(page.Shown(), (QStringList{"user", "location", "threads", "level"}));
    QTest::keyClicks(page.Filter, QStringLiteral("ny"));
    AwaitRuns();
    QCOMPARE(page.Shown(), QStringList{"threads"});
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    page.Edit->setText(QStringLiteral("typed"));
    QTest::keyClick(page.Filter, Qt::Key_Return);
    AwaitRuns();
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    QCOMPARE(page.Edit->text(), QStringLiteral("typed")); // the setting was in the editor already
    QCOMPARE(page.Edit->selectedText(), QStringLiteral("typed"));
    QCOMPARE(QApplication::focusWidget(), page.Edit);
    QCOMPARE(fake.Calls().size(), 0); // nothing is saved

    // With nothing shown, Enter leaves the empty editor and the focus alone.
    page.Filter->setFocus();
    page.Filter->setText(QStringLiteral("no such thing"));
    QTest::keyClick(page.Filter, Qt::Key_Enter, Qt::KeypadModifier);
    AwaitRuns();
    QCOMPARE(page.SelectedRow(), -1);
    QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
    QCOMPARE(QApplication::focusWidget(), page.Filter);

    QTest::keyClick(page.Filter, Qt::Key_Escape);
    AwaitRuns();
    QCOMPARE(page.Filter->text(), QString());
    QCOMPARE(page.Shown().size(), 4);
    QCOMPARE(page.SelectedKey(), QStringLiteral("user"));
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

    Row("selected row shown: kept", 1, "every agent", "location");
    Row("selected row hidden: the first shown", 2, "every agent", "user");
    Row("first row hidden", 0, "how", "threads");
    Row("nothing shown: nothing selected", 2, "no such thing", "");
}

void TestSettings::reloadUnderAFilterSelectsAShownRow()
{
    QFETCH(int, selected);
    QFETCH(QString, filter);
    QFETCH(QString, expected);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(selected);
    page.Filter->setText(filter);
    form.ReloadButtonClick();
    AwaitRuns();

    QCOMPARE(page.SelectedKey(), expected);
    if (expected.isEmpty()) {
        QCOMPARE(page.Editor(), QStringLiteral("||||-|-"));
        // Nothing the user cannot see is saved or reset.
        fake.ClearCalls();
        page.Edit->setText(QStringLiteral("16"));
        page.Save->click();
        AwaitRuns();
        QTest::keyClick(page.Edit, Qt::Key_Return);
        AwaitRuns();
        page.Reset->click();
        AwaitRuns();
        QCOMPARE(fake.Calls().size(), 0);
    } else {
        QCOMPARE(page.Name->text(), expected);
        QVERIFY(page.Shown().contains(expected));
    }
    QCOMPARE(page.Status->text(), Summary(4, 2, QStringLiteral("Åsa")));
}

// Down in the filter goes into the list at the selected row, which the filter shows; the list's
// own Down then goes on from there.
void TestSettings::downFromTheFilter_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("afterDown"); // the key selected once Down has gone into the list
    QTest::addColumn<QString>("nextDown");  // and after one more Down there

    Row("selected row hidden", 2, "every agent", "user", "location");
    Row("selected row shown", 1, "every agent", "location", "level");
    Row("one row shown", 2, "CAREFUL", "level", "level");
    Row("nothing shown", 2, "no such thing", "", "");
}

void TestSettings::downFromTheFilter()
{
    QFETCH(int, selected);
    QFETCH(QString, filter);
    QFETCH(QString, afterDown);
    QFETCH(QString, nextDown);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    page.Select(selected);
    page.Filter->setFocus();
    page.Filter->setText(filter);

    QTest::keyClick(page.Filter, Qt::Key_Down);
    AwaitRuns();
    QCOMPARE(QApplication::focusWidget(), page.List);
    QCOMPARE(page.SelectedKey(), afterDown);
    QCOMPARE(page.Name->text(), afterDown);
    QTest::keyClick(page.List, Qt::Key_Down);
    AwaitRuns();
    QCOMPARE(page.SelectedKey(), nextDown);
    QCOMPARE(page.Name->text(), nextDown);
}

// Reached by Tab once the filter has hidden the row that was selected, the list's arrows start
// from the first row shown, which took its place: none is skipped, and a single one shown stays
// selected whichever is pressed.
void TestSettings::arrowsFromARowTheFilterHid_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    const QString three = QStringLiteral("every agent"); // user, location and level
    Row("Down", three, int(Qt::Key_Down), "location");
    Row("Up", three, int(Qt::Key_Up), "user");
    Row("Home", three, int(Qt::Key_Home), "user");
    Row("End", three, int(Qt::Key_End), "level");
    const QString one = QStringLiteral("CAREFUL"); // level alone
    Row("one shown, Down", one, int(Qt::Key_Down), "level");
    Row("one shown, Up", one, int(Qt::Key_Up), "level");
    Row("one shown, Home", one, int(Qt::Key_Home), "level");
    Row("one shown, End", one, int(Qt::Key_End), "level");
}

void TestSettings::arrowsFromARowTheFilterHid()
{
    QFETCH(QString, filter);
    QFETCH(int, key);
    QFETCH(QString, expected);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    page.Select(2);
    page.Filter->setText(filter);
    page.List->setFocus(Qt::TabFocusReason);

    QTest::keyClick(page.List, Qt::Key(key));
    AwaitRuns();
    QCOMPARE(page.SelectedKey(), expected);
    QCOMPARE(page.Name->text(), expected);
    // From there the arrows go through the rows shown, as in any list.
    QTest::keyClick(page.List, Qt::Key_Down);
    AwaitRuns();
    QVERIFY(page.Shown().contains(page.SelectedKey()));
}

// Together with the filter's text, the toggle leaves the settings whose value comes from
// anywhere but the default; those rows are marked in the list whether it is on or not, and the
// summary counts them.
void TestSettings::changedOnlyShowsWhatIsNotAtItsDefault()
{
    TSettingsVesk fake(kWithDefault);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    auto *changedOnly = Find<QPushButton>(form, "FChangedOnlyButton");
    QCOMPARE(page.Status->text(), Summary(5, 2, QStringLiteral("Åsa")));
    const auto fromCell = [&](const char *key) {
        return page.List->model()->index(RowWith(page.List, 0, QString::fromLatin1(key)), 2);
    };
    QVERIFY(fromCell("threads").data(Qt::FontRole).value<QFont>().weight() > QFont::Normal);
    QCOMPARE(fromCell("level").data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Not at its default"));
    QVERIFY(!fromCell("user").data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(fromCell("user").data(Qt::AccessibleDescriptionRole), QVariant());
    QCOMPARE(page.SelectedKey(), QStringLiteral("user"));

    changedOnly->click();
    QVERIFY(changedOnly->isChecked());
    QCOMPARE(page.Shown(), (QStringList{"threads", "level"}));
    // The setting in the editor went; the first shown took its place.
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    page.Filter->setText(QStringLiteral("medium"));
    QCOMPARE(page.Shown(), QStringList{"level"});
    page.Filter->clear();

    // A save moves a setting away from its default, and the list shows it after the read.
    changedOnly->click();
    page.Select(RowWith(page.List, 0, QStringLiteral("mode")));
    page.Edit->setText(QStringLiteral("slow"));
    page.Save->click();
    AwaitRuns();
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    QVERIFY(changedOnly->isChecked());
    QCOMPARE(page.Shown(), (QStringList{"threads", "level", "mode"}));
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(page.Status->text(), Summary(5, 3, QStringLiteral("Åsa")));
    QCOMPARE(page.Shown(), (QStringList{"threads", "level", "mode"}));
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    QVERIFY(!changedOnly->isChecked());
    QCOMPARE(RowCount(page.List), 5);
}

void TestSettings::filterSaysWhatItFound_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("changedOnly");
    QTest::addColumn<QString>("shown");   // beside the filter; empty: hidden
    QTest::addColumn<QString>("noMatch"); // in the list's place; empty: hidden

    Row("no filter", "", false, "", "");
    Row("the text narrows", "8", false, "1 of 4 settings shown", "");
    Row("the text finds all", "a", false, "4 of 4 settings shown", "");
    Row("changed only", "", true, "2 of 4 settings shown", "");
    Row("both", "medium", true, "1 of 4 settings shown", "");
    Row("nothing found", "zzz", false, "0 of 4 settings shown",
        "No setting matches \"" + Apart("zzz") + "\".");
    Row("nothing changed found", "user", true, "0 of 4 settings shown",
        "No setting matches \"" + Apart("user") + "\".");
}

// While the filter or Changed only narrows the list, the count stands beside them; a list left
// empty says why in its own place.
void TestSettings::filterSaysWhatItFound()
{
    QFETCH(QString, filter);
    QFETCH(bool, changedOnly);
    QFETCH(QString, shown);
    QFETCH(QString, noMatch);

    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(Shown(form));
    page.Filter->setText(filter);
    if (changedOnly)
        Find<QPushButton>(form, "FChangedOnlyButton")->click();
    auto *count = Find<QLabel>(form, "FSettingsShownLabel");
    auto *empty = Find<QLabel>(form, "FNoMatchLabel");
    QCOMPARE(count->isVisible() ? count->text() : QString(), shown);
    QCOMPARE(empty->isVisible() ? empty->text() : QString(), noMatch);
    // A read keeps saying it.
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(count->isVisible() ? count->text() : QString(), shown);
    QCOMPARE(empty->isVisible() ? empty->text() : QString(), noMatch);
}

void TestSettings::valuesOffered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("values"); // empty: FValueChoices hidden
    QTest::addColumn<bool>("browse");

    QStringList many;
    QByteArray manyKind = "choice:";
    for (int i = 0; i < 120; ++i) { // far beyond the 200 bytes the kind line shows
        many.append(QStringLiteral("option%1").arg(i));
        manyKind += (i > 0 ? "," : "") + many.last().toLatin1();
    }
    const QStringList none;
    Row("choice", "choice:low,medium,high", QStringList{"low", "medium", "high"}, false);
    Row("choice, long", QString::fromLatin1(manyKind), many, false);
    Row("choice as written", "choice:R&D,a b, c", QStringList{"R&D", "a b", " c"}, false);
    Row("choice, empty and repeated", "choice:a,,b,a,", QStringList{"a", "b"}, false);
    Row("choice, nothing", "choice:", none, false);
    Row("autoint", "autoint:1-16", QStringList{"auto"}, false);
    Row("dir", "dir", QStringList{"auto"}, true);
    Row("path", "path", none, true);
    Row("int", "int:1-64", none, false);
    Row("name", "name", none, false);
    Row("other case", "Choice:a,b", none, false);
    Row("Dir", "Dir", none, false);
    Row("empty", "", none, false);
}

void TestSettings::valuesOffered()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, values);
    QFETCH(bool, browse);

    TSettingsVesk fake("plain\tx\tdefault\tshared\tname\t\tFirst\n"
                       "picked\tx\tdefault\tshared\t" +
                       kind.toUtf8() + "\t\tSecond\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(1);

    QCOMPARE(!page.Choices->isHidden(), !values.isEmpty());
    QCOMPARE(!page.Browse->isHidden(), browse);
    if (!values.isEmpty())
        QCOMPARE(OpenChoices(page.Choices), values);
    // The menu is always that of the setting shown, and no choice is left over for another.
    page.Select(0);
    QVERIFY(page.Choices->isHidden());
    QVERIFY(page.Browse->isHidden());
    QCOMPARE(page.Edit->text(), QStringLiteral("x"));
}

void TestSettings::pickIsTypedNotSaved()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    page.Select(3); // level: choice:low,medium,high, now medium
    fake.ClearCalls();
    // Tab goes from the value to the picker and on to the buttons of the row.
    QCOMPARE(page.Edit->nextInFocusChain(), page.Choices);
    QCOMPARE(page.Choices->nextInFocusChain(), page.Browse);
    QCOMPARE(page.Browse->nextInFocusChain(), page.Save);
    QCOMPARE(page.Choices->accessibleName(), QStringLiteral("Choose"));

    QStringList marked;
    QCOMPARE(OpenChoices(page.Choices, QStringLiteral("high"), &marked),
             (QStringList{"low", "medium", "high"}));
    QCOMPARE(marked, QStringList{"medium"});
    QCOMPARE(page.Edit->text(), QStringLiteral("high"));
    QCOMPARE(form.focusWidget(), page.Edit); // the window's, to go to once the menu is gone
    QCOMPARE(fake.Calls().size(), 0);
    // The field's own undo takes a pick back, as it would typing; Escape the stored value.
    QTest::keyClick(page.Edit, Qt::Key_Z, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(page.Edit->text(), QStringLiteral("medium"));
    OpenChoices(page.Choices, QStringLiteral("low"));
    // The value in the field is the one marked, picked or typed, as Save would send it.
    marked.clear();
    OpenChoices(page.Choices, QString(), &marked);
    QCOMPARE(marked, QStringList{"low"});
    QTest::keyClicks(page.Edit, QStringLiteral(" "));
    AwaitRuns();
    marked.clear();
    OpenChoices(page.Choices, QString(), &marked);
    QCOMPARE(marked, QStringList{"low"});
    QTest::keyClicks(page.Edit, QStringLiteral("er"));
    AwaitRuns();
    marked.clear();
    OpenChoices(page.Choices, QString(), &marked);
    QCOMPARE(marked, QStringList{});
    QTest::keyClick(page.Edit, Qt::Key_Escape);
    AwaitRuns();
    QCOMPARE(page.Edit->text(), QStringLiteral("medium"));
    QCOMPARE(fake.Calls().size(), 0);

    // The value picked is sent as it is, by Enter as by Save.
    OpenChoices(page.Choices, QStringLiteral("low"));
    QTest::keyClick(page.Edit, Qt::Key_Return);
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "Åsa", "config", "set", "level", "low"}));
    QCOMPARE(page.Status->text(), "Saved: " + Apart("vesk: level = low"));
    QCOMPARE(page.Rows().at(3), QStringLiteral("level|low|changed|every agent"));
}

// Beyond a few dozen values a menu would take seconds to open and be read through entry by
// entry: the values come in a list under a field that narrows it, picked by keys or a click.
void TestSettings::manyValuesOpenAListToFilter()
{
    QStringList values;
    for (int i = 0; i < 40; ++i)
        values.append(QStringLiteral("opt%1").arg(i));
    TSettingsVesk fake("plain\tx\tdefault\tshared\tname\t\tFirst\n"
                       "big\topt25\tdefault\tshared\tchoice:" +
                       values.join(u',').toUtf8() + "\t\tMany\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    page.Select(1);
    fake.ClearCalls();

    const auto open = [&]() -> QListView * {
        // A menu in its place would hold the test in its loop.
        QTimer::singleShot(0, page.Choices, [] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                menu->close();
        });
        page.Choices->click();
        AwaitRuns();
        QWidget *popup = QApplication::activePopupWidget();
        if (popup == nullptr || popup->objectName() != u"FValueChoicesPopup")
            return nullptr;
        return Find<QListView>(*popup, "FValueChoicesList");
    };
    QListView *list = open();
    QVERIFY(list != nullptr);
    auto *field = Find<QLineEdit>(*list->window(), "FValueChoicesFilter");
    QCOMPARE(field->accessibleName(), QStringLiteral("Filter values"));
    QCOMPARE(list->accessibleName(), QStringLiteral("Values"));
    QCOMPARE(list->window()->accessibleName(), QStringLiteral("Values"));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(ListValues(list), values);
    QCOMPARE(MarkedValues(list), QStringList{"opt25"});
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("opt25"));
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));

    // Typing narrows the list; Down goes into it, Up from its first value back to the field.
    QTest::keyClicks(field, QStringLiteral("3"));
    AwaitRuns();
    QCOMPARE(ListValues(list),
             (QStringList{"opt3", "opt13", "opt23", "opt30", "opt31", "opt32", "opt33", "opt34",
                          "opt35", "opt36", "opt37", "opt38", "opt39"}));
    QCOMPARE(MarkedValues(list), QStringList{});
    Press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("opt3"));
    Press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), field);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("opt13"));
    // Enter takes it into the field, as if typed there, and closes the list.
    Press(Qt::Key_Return);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(page.Edit->text(), QStringLiteral("opt13"));
    QCOMPARE(QApplication::focusWidget(), page.Edit);

    // Opened again, it marks the value in the field; Escape closes it and leaves the field.
    list = open();
    QVERIFY(list != nullptr);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QString());
    QCOMPARE(MarkedValues(list), QStringList{"opt13"});
    QTest::keyClicks(field, QStringLiteral("xyz"));
    AwaitRuns();
    QCOMPARE(ListValues(list), QStringList{});
    Press(Qt::Key_Return); // nothing to take
    QVERIFY(list->isVisible());
    Press(Qt::Key_Escape);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(page.Edit->text(), QStringLiteral("opt13"));

    // Enter in the field takes the first value that holds the text, in any case.
    list = open();
    QVERIFY(list != nullptr);
    QTest::keyClicks(field, QStringLiteral("PT2"));
    AwaitRuns();
    Press(Qt::Key_Enter);
    QCOMPARE(page.Edit->text(), QStringLiteral("opt2"));

    // A click takes the value clicked.
    list = open();
    QVERIFY(list != nullptr);
    const QModelIndex seventh = list->model()->index(7, 0);
    list->scrollTo(seventh);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(seventh).center());
    AwaitRuns();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(page.Edit->text(), QStringLiteral("opt7"));
    QCOMPARE(fake.Calls().size(), 0);

    QTest::keyClick(page.Edit, Qt::Key_Return);
    AwaitRuns();
    QCOMPARE(fake.Calls().first(), (QStringList{"--as", "", "config", "set", "big", "opt7"}));
}

// The chooser is Qt's own where no desktop offers one, as here; the test answers it as a user
// would, by going to a folder and choosing it.
void TestSettings::browseGivesTheChosenFolder()
{
    QTemporaryDir folders;
    QVERIFY(QDir(folders.path()).mkpath(QStringLiteral("cache/models")));
    const QString start = folders.filePath(QStringLiteral("cache"));
    const QString chosen = folders.filePath(QStringLiteral("cache/models"));
    TSettingsVesk fake("store\t" + start.toUtf8() +
                       "/not yet\tdefault\tshared\tdir\tauto\tWhere models go\n"
                       "other\tx\tdefault\tshared\tname\t\tSomething else\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(Shown(form));
    fake.ClearCalls();

    const auto openChooser = [&]() -> QFileDialog * {
        page.Browse->click();
        AwaitRuns();
        QFileDialog *dialog = nullptr;
        [&] {
            QTRY_VERIFY(dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        }();
        return dialog;
    };

    // Opened at the nearest folder of the value that exists; cancelled, it leaves the field.
    QFileDialog *dialog = openChooser();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QCOMPARE(dialog->directory().absolutePath(), start);
    dialog->reject();
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(page.Edit->text(), start + QStringLiteral("/not yet"));

    dialog = openChooser();
    QVERIFY(dialog != nullptr);
    dialog->setDirectory(chosen);
    QMetaObject::invokeMethod(dialog, "accept"); // its Choose button
    QTRY_COMPARE(page.Edit->text(), chosen);
    QCOMPARE(fake.Calls().size(), 0); // in the field only, to be saved or not

    // A chooser still open while another setting came into the editor gives it nothing.
    dialog = openChooser();
    QVERIFY(dialog != nullptr);
    page.Select(1);
    dialog->setDirectory(chosen);
    QMetaObject::invokeMethod(dialog, "accept"); // its Choose button
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(page.Edit->text(), QStringLiteral("x"));
}

void TestSettings::keysStepTheValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // a Qt::Key; 0: the wheel turned up, -1: down
    QTest::addColumn<QString>("field");

    const int wheelUp = 0;
    const int wheelDown = -1;
    Row("up", "int:1-64", "8", int(Qt::Key_Up), "9");
    Row("down", "int:1-64", "8", int(Qt::Key_Down), "7");
    Row("up at the top stays", "int:1-64", "64", int(Qt::Key_Up), "64");
    Row("down at the bottom stays", "int:1-64", "1", int(Qt::Key_Down), "1");
    Row("page up by a tenth", "int:0-100", "50", int(Qt::Key_PageUp), "60");
    Row("page down to the bottom", "int:0-100", "5", int(Qt::Key_PageDown), "0");
    Row("a tenth of a small range is one", "int:1-5", "2", int(Qt::Key_PageUp), "3");
    Row("no number starts at the bottom", "int:1-64", "many", int(Qt::Key_Up), "1");
    Row("far outside comes back in", "int:1-64", "500", int(Qt::Key_Down), "63");
    Row("negative ends", "int:-10--2", "-5", int(Qt::Key_Up), "-4");
    Row("wheel up", "int:1-64", "8", wheelUp, "9");
    Row("wheel down", "int:1-64", "8", wheelDown, "7");
    Row("autoint: up from auto", "autoint:1-16", "auto", int(Qt::Key_Up), "1");
    Row("autoint: down from the bottom", "autoint:1-16", "1", int(Qt::Key_Down), "auto");
    Row("autoint: down from auto stays", "autoint:1-16", "auto", int(Qt::Key_Down), "auto");
    Row("autoint: up", "autoint:1-16", "4", int(Qt::Key_Up), "5");
    Row("autoint: wheel down to auto", "autoint:1-16", "1", wheelDown, "auto");
    // Kinds without a range to step in leave the keys to the field.
    Row("ends that are no numbers", "int:a-b", "8", int(Qt::Key_Up), "8");
    Row("no range", "int:5", "8", int(Qt::Key_Up), "8");
    Row("a choice", "choice:low,high", "low", int(Qt::Key_Up), "low");
    Row("a name", "name", "x", int(Qt::Key_Down), "x");
}

// In the value field of a whole number, Up, Down, Page Up, Page Down and the wheel step the value
// within its range, as if typed: nothing is saved, and the row shows it as not saved.
void TestSettings::keysStepTheValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, field);

    TSettingsVesk fake(("x\tstored\tdefault\tshared\t" + kind + "\t\tHelp\n").toUtf8());
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(Shown(form));
    page.Select(0);
    page.Edit->setText(typed);
    fake.ClearCalls();
    if (key > 0) {
        QTest::keyClick(page.Edit, Qt::Key(key));
    } else {
        const QPoint at = page.Edit->rect().center();
        QWheelEvent wheel(at, page.Edit->mapToGlobal(at), QPoint(),
                          QPoint(0, key == 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.Edit, &wheel);
    }
    AwaitRuns();

    QCOMPARE(page.Edit->text(), field);
    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(Cell(page.List, 0, 1), Apart(field) + " (not saved)");
}

// Alt+Down in the field opens the values a choice or an autoint offers, as a combo box opens.
void TestSettings::altDownOpensTheValues()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    page.Select(3); // level: low, medium, high
    page.Edit->setFocus();
    QStringList offered;
    QTimer::singleShot(0, &form, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction *action : menu->actions())
            offered.append(action->data().toString());
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(page.Edit, Qt::Key_Down, Qt::AltModifier);
    AwaitRuns();
    QCOMPARE(offered, (QStringList{"low", "medium", "high"}));
    QCOMPARE(page.Edit->text(), QStringLiteral("low"));
}

void TestSettings::undo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");   // empty: Reset in place of Save
    QTest::addColumn<QByteArray>("flag"); // a flag file of the fake's, written before the undo
    QTest::addColumn<QByteArray>("flagText");
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<TMessage>("status");
    QTest::addColumn<QString>("row"); // afterwards; empty when the list is

    const QByteArray none;
    const QStringList setThreads{"--as", "Åsa", "config", "set", "threads", "8"};
    const auto reset = [](const char *key) {
        return QStringList{"--as", "Åsa", "config", "reset", QString::fromLatin1(key)};
    };
    Row("a changed value saved", "threads", "12", none, none, setThreads,
        AMessage("Undone: " + Apart("vesk: threads = 8")), "threads|8|changed|you only");
    Row("a value at its default saved", "mode", "slow", none, none, reset("mode"),
        AMessage("Undone: " + Apart("vesk: mode back to its default")),
        "mode|fast|default|every agent");
    Row("a changed value reset", "threads", "", none, none, setThreads,
        AMessage("Undone: " + Apart("vesk: threads = 8")), "threads|8|changed|you only");
    Row("a value at its default reset", "mode", "", none, none, reset("mode"),
        AMessage("Undone: " + Apart("vesk: mode back to its default")),
        "mode|fast|default|every agent");
    // Set again, a value from the environment or the user's file would be pinned among the
    // changed settings, where the variable or the file no longer counts.
    Row("a value from the environment saved", "level", "high", none, none, reset("level"),
        AMessage("Undone: " + Apart("vesk: level back to its default")),
        "level|medium|environment|every agent");
    Row("a value from your file saved", "style", "bold", none, none, reset("style"),
        AMessage("Undone: " + Apart("vesk: style back to its default")),
        "style|plain|your file|you only");
    // The tool accepted the undo but the setting did not come back as it was.
    Row("the same value from elsewhere", "level", "high", QByteArray("reset-forgets"), none,
        reset("level"),
        AProblem(Apart("level") + " was not put back as it was: now \"" + Apart("medium") +
                 "\" (default), before the change \"" + Apart("medium") + "\" (environment)"),
        "level|medium|default|every agent");
    Row("another value", "style", "bold", QByteArray("reset-forgets"), none, reset("style"),
        AProblem(Apart("style") + " was not put back as it was: now \"" + Apart("fancy") +
                 "\" (default), before the change \"" + Apart("plain") + "\" (your file)"),
        "style|fancy|default|you only");
    // Whether it came back cannot be told: the read says why.
    Row("the re-read failing", "style", "bold", QByteArray("raw-fails-after-change"), none,
        reset("style"), AProblem("vesk: cannot read the settings"), "");
    Row("the undo refused", "threads", "12", QByteArray("refuse"),
        QByteArray("vesk: the file is locked"), setThreads, AProblem("the file is locked"),
        "threads|12|changed|you only");
}

void TestSettings::undo()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QByteArray, flag);
    QFETCH(QByteArray, flagText);
    QFETCH(QStringList, call);
    QFETCH(TMessage, status);
    QFETCH(QString, row);

    TSettingsVesk fake(kWithDefault + "style\tplain\t/home/åsa/.config/vesk\tyou\t"
                                      "choice:plain,fancy,bold\tfancy\tHow it looks\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    const int at = RowWith(page.List, 0, key);
    page.Select(at);
    QVERIFY(page.Undo->isHidden());
    page.Edit->setText(typed);
    (typed.isEmpty() ? page.Reset : page.Save)->click();
    AwaitRuns();
    QVERIFY(!page.Undo->isHidden());
    QCOMPARE(page.Undo->text(), QStringLiteral("Undo"));
    // Another row in the editor meanwhile: the undo still puts back the setting it changed.
    page.Select(0);
    if (!flag.isEmpty())
        fake.Write(flag.constData(), flagText);
    fake.ClearCalls();

    page.Undo->click();
    AwaitRuns();

    const bool refused = flag == "refuse";
    const bool readFails = flag == "raw-fails-after-change";
    QCOMPARE(fake.Calls().first(), call);
    QCOMPARE(fake.CallLines().mid(1), refused     ? QStringList()
                                      : readFails ? QStringList{"config --raw"}
                                                  : kReRead);
    QCOMPARE(Said(form), status);
    QCOMPARE(page.Rows().value(at), row);
    // Sent, it is gone: one step back. Refused, nothing was put back, and it may be tried again.
    QCOMPARE(page.Undo->isHidden(), !refused);
    QCOMPARE(page.SelectedKey(), refused ? QStringLiteral("user") : readFails ? QString() : key);
    fake.ClearCalls();
    if (!refused) {
        page.Undo->click();
        AwaitRuns();
        QCOMPARE(fake.Calls().size(), 0);
    }
}

void TestSettings::undoIsOfferedUntilTheNextAction()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);
    const auto save = [&](const char *value) {
        page.Edit->setText(QString::fromLatin1(value));
        page.Save->click();
        AwaitRuns();
    };

    save("12");
    QVERIFY(!page.Undo->isHidden());
    save("12"); // "No change." is the next message
    QVERIFY(page.Undo->isHidden());

    save("13");
    fake.Write("refuse", "vesk: not now");
    save("14"); // a refusal offers nothing, and the earlier offer is gone with its message
    QCOMPARE(Said(form), AProblem(QStringLiteral("not now")));
    QVERIFY(page.Undo->isHidden());
    fake.Remove("refuse");

    save("15");
    form.ReloadButtonClick();
    AwaitRuns();
    QVERIFY(page.Undo->isHidden());

    save("16");
    form.SetBusy(true); // a long action begins
    QVERIFY(page.Undo->isHidden());
    save("17"); // Save goes on working during it, but offers no undo
    QCOMPARE(page.Status->text(), "Saved: " + Apart("vesk: threads = 17"));
    QVERIFY(page.Undo->isHidden());
    fake.ClearCalls();
    form.UndoButtonClick();
    AwaitRuns();
    QCOMPARE(fake.Calls().size(), 0);
    form.SetBusy(false);
}

// An undo whose arguments could not reach the tool unchanged is not offered: pressing it would
// only show the refusal. A reset sends no value, so the value's bytes do not matter then.
void TestSettings::undoIsOfferedOnlyWhenItCanBeSent_data()
{
    QTest::addColumn<QByteArray>("line"); // the setting b
    QTest::addColumn<bool>("reset");      // else Save of a new value
    QTest::addColumn<bool>("offered");

    const QByteArray changed = "\t/home/ana/settings.rec\tyou\tk\td\th\n";
    Row("a changed value not UTF-8, saved", "b\tcaf\xe9" + changed, false, false);
    Row("a changed value not UTF-8, reset", "b\tcaf\xe9" + changed, true, false);
    Row("a changed value with a NUL, saved", "b\t7" + QByteArray(1, '\0') + "x" + changed, false,
        false);
    Row("a value not UTF-8 from your file",
        QByteArray("b\tcaf\xe9\t/home/ana/vesk.conf\tyou\tk\td\th\n"), false, true);
    Row("a value with a NUL at its default",
        "b\t7" + QByteArray(1, '\0') + "x\tdefault\tyou\tk\td\th\n", false, true);
}

void TestSettings::undoIsOfferedOnlyWhenItCanBeSent()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, reset);
    QFETCH(bool, offered);

    TSettingsVesk fake("user\tana\tdefault\tshared\tname\t\tWho\n" + line);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(1);
    page.Edit->setText(QStringLiteral("tea"));
    (reset ? page.Reset : page.Save)->click();
    AwaitRuns();
    QCOMPARE(page.Status->text(), reset ? "Reset: " + Apart("vesk: b back to its default")
                                        : "Saved: " + Apart("vesk: b = tea"));

    QCOMPARE(page.Undo->isHidden(), !offered);
    fake.ClearCalls();
    form.UndoButtonClick(); // Ctrl+Z
    AwaitRuns();
    const QStringList undo{"--as", "ana", "config", "reset", "b"};
    QCOMPARE(fake.Calls().value(0), offered ? undo : QStringList());
}

// Ctrl+Z undoes the last Save or Reset wherever no field takes it. In the value field it is the
// field's own undo of its typing while there is any: after a Save by Enter there is none, and
// Ctrl+Z there undoes the Save. The filter keeps its own, which never sends anything to the tool.
void TestSettings::ctrlZInTheValueField()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(ShownActive(form));
    page.Select(2);
    const auto saveByEnter = [&](const char *value) {
        page.Edit->setFocus();
        page.Edit->selectAll();
        QTest::keyClicks(page.Edit, QString::fromLatin1(value));
        QTest::keyClick(page.Edit, Qt::Key_Return);
        AwaitRuns();
        QVERIFY(!page.Undo->isHidden());
        fake.ClearCalls();
    };
    const QStringList putBack{"--as", "Åsa", "config", "set", "threads", "8"};

    saveByEnter("12");
    QTest::keyClick(page.Edit, Qt::Key_Z, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(fake.Calls().value(0), putBack);
    QCOMPARE(page.Status->text(), "Undone: " + Apart("vesk: threads = 8"));
    QCOMPARE(page.Edit->text(), QStringLiteral("8"));
    QVERIFY(page.Undo->isHidden());

    saveByEnter("13");
    QTest::keyClicks(page.Edit, QStringLiteral("4"));
    AwaitRuns();
    QTest::keyClick(page.Edit, Qt::Key_Z, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(page.Edit->text(), QStringLiteral("13"));
    QTest::keyClick(page.Filter, Qt::Key_Z, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(fake.Calls().size(), 0);
    QVERIFY(!page.Undo->isHidden());
    QTest::keyClick(page.Edit, Qt::Key_Z, Qt::ControlModifier); // its typing undone already
    AwaitRuns();
    QCOMPARE(fake.Calls().value(0), putBack);
    QVERIFY(page.Undo->isHidden());

    saveByEnter("14");
    page.List->setFocus();
    QTest::keyClick(page.List, Qt::Key_Z, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(fake.Calls().value(0), putBack);
    QCOMPARE(page.Status->text(), "Undone: " + Apart("vesk: threads = 8"));
    QVERIFY(page.Undo->isHidden());
}

// A click on a column's title sorts by it, names and values in natural order, a second click the
// other way round, a third gives back the tool's order; the selected setting stays selected, and
// the order stays over a Reload.
void TestSettings::headerSortsTheList()
{
    TSettingsVesk fake(kSettings + "gpu_layers\t16\tdefault\tshared\tautoint:0-99\tauto\tLayers\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    QVERIFY(Shown(form));
    QHeaderView *header = page.List->header();
    const auto click = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    const auto column = [&](int at) {
        QStringList cells;
        for (int row = 0; row < RowCount(page.List); ++row)
            cells.append(Cell(page.List, row, at));
        return cells;
    };
    const QStringList toolOrder{"user", "location", "threads", "level", "gpu_layers"};
    page.Select(2);
    QCOMPARE(column(0), toolOrder);
    QVERIFY(!header->isSortIndicatorShown());

    click(0);
    QCOMPARE(column(0), (QStringList{"gpu_layers", "level", "location", "threads", "user"}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    QCOMPARE(page.Edit->text(), QStringLiteral("8"));
    click(0);
    QCOMPARE(column(0), (QStringList{"user", "threads", "location", "level", "gpu_layers"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    click(0);
    QCOMPARE(column(0), toolOrder);
    QVERIFY(!header->isSortIndicatorShown());
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));

    // Values as numbers where they are: 8 before 16.
    click(1);
    QCOMPARE(column(1), (QStringList{"/home/åsa/Väskara", "8", "16", "medium", "Åsa"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    // Kept over a read, the selection with it, and under the filter.
    form.ReloadButtonClick();
    AwaitRuns();
    QCOMPARE(column(1), (QStringList{"/home/åsa/Väskara", "8", "16", "medium", "Åsa"}));
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    page.Filter->setText(QStringLiteral("e"));
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    QVERIFY(page.List->visualRect(page.List->currentIndex()).isValid());

    // The keyboard's way: "Sort by" in the list's menu does what a click on the header does.
    page.Filter->clear();
    QVERIFY(
        ChooseFromSortMenu(page.List, header->model()->headerData(0, Qt::Horizontal).toString()));
    QCOMPARE(column(0), (QStringList{"gpu_layers", "level", "location", "threads", "user"}));
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
}

// Sorted, every row still stands for its own setting: a value typed and not saved marks the
// row of the setting it was typed for, and an undo selects the setting it put back.
void TestSettings::sortedListActsOnTheSettingShown()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    const QString name = page.List->model()->headerData(0, Qt::Horizontal).toString();
    QVERIFY(ChooseFromSortMenu(page.List, name));
    QVERIFY(ChooseFromSortMenu(page.List, name));
    const QStringList descending{"user", "threads", "location", "level"};
    QCOMPARE(page.Shown(), descending);

    page.Select(1);
    page.Edit->setText(QStringLiteral("12"));
    QCOMPARE(Cell(page.List, 1, 1), Apart("12") + QStringLiteral(" (not saved)"));
    QCOMPARE(Cell(page.List, 2, 1), QStringLiteral("/home/åsa/Väskara"));
    page.Save->click();
    AwaitRuns();
    QCOMPARE(page.Shown(), descending);
    page.Select(0);
    page.Undo->click();
    AwaitRuns();
    QCOMPARE(page.Status->text(), "Undone: " + Apart("vesk: threads = 8"));
    QCOMPARE(page.SelectedKey(), QStringLiteral("threads"));
    QCOMPARE(page.Edit->text(), QStringLiteral("8"));
}

void TestSettings::copyFromTheSettingsList()
{
    TSettingsVesk fake;
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(2);

    // The row as shown: the From and For words, not what the tool wrote.
    QCOMPARE(ContextMenuEntries(page.List),
             (QStringList{"Copy", "Copy name", "Copy value", "Copy as command",
                          "Copy changed settings as commands", "", "Sort by"}));
    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy")));
    QCOMPARE(Clipboard(), QStringLiteral("threads\t8\tchanged\tyou only"));
    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy name")));
    QCOMPARE(Clipboard(), QStringLiteral("threads"));
    page.Select(1);
    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy value")));
    QCOMPARE(Clipboard(), QStringLiteral("/home/åsa/Väskara"));

    // Ctrl+C copies the whole row, not the one cell the list's own key would.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(page.List, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(Clipboard(), QStringLiteral("location\t/home/åsa/Väskara\tdefault\tevery agent"));

    // A row the filter hides is never the one copied: the row shown that took its place is, and
    // with none shown nothing is.
    page.Filter->setText(QStringLiteral("medium"));
    QCOMPARE(page.SelectedKey(), QStringLiteral("level"));
    QTest::keyClick(page.List, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(Clipboard(), QStringLiteral("level\tmedium\tenvironment\tevery agent"));
    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy value")));
    QCOMPARE(Clipboard(), QStringLiteral("medium"));
    page.Filter->setText(QStringLiteral("no such thing"));
    QCOMPARE(
        ContextMenuEntries(page.List),
        (QStringList{"Copy (off)", "Copy name (off)", "Copy value (off)", "Copy as command (off)",
                     "Copy changed settings as commands (off)", "", "Sort by"}));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(page.List, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(Clipboard(), QStringLiteral("kept"));
}

// The changes taken elsewhere: one vesk config set line per setting that reads "changed", each
// word quoted as the command log quotes it, and the selected setting alone.
void TestSettings::copyAsCommands()
{
    TSettingsVesk fake(kSettings +
                       "greeting\tit's a \"day\"\t/home/åsa/settings.rec\tyou\tname\t\tHi\n"
                       "empty\t\t/home/åsa/settings.rec\tyou\tname\tx\tNone\n"
                       "threads\t99\t/home/åsa/settings.rec\tyou\tint:1-64\t4\tTwice\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    const TSettingsControls page(form);
    page.Select(0);
    // A value typed and not saved is not among them.
    page.Edit->setText(QStringLiteral("bo"));

    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy changed settings as commands")));
    QCOMPARE(Clipboard(), QStringLiteral("vesk config set threads 8\n"
                                         "vesk config set greeting 'it'\\''s a \"day\"'\n"
                                         "vesk config set empty ''\n"));
    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy as command")));
    QCOMPARE(Clipboard(), QStringLiteral("vesk config set user 'Åsa'"));
    page.Select(1);
    QVERIFY(ChooseFromContextMenu(page.List, QStringLiteral("Copy as command")));
    QCOMPARE(Clipboard(), QStringLiteral("vesk config set location '/home/åsa/Väskara'"));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
