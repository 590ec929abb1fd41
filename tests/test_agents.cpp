/*
 * Drives the whole window on its agents tab and checks what the user gets from a listing: the
 * status message, the rows, the Connect button, the output pane and the arguments the tool
 * received. A test with the fake tool sets its bash behaviour first, then builds the form, whose
 * start reads the list, and waits with AwaitRuns before it looks at the result. Some listings pass
 * through environment variables that the snippet reads at each call, so a test can change the
 * answer between two reads.
 */
#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/rawoutput.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "pages/agents.h"
#include "shown.h"
#include "table.h"
#include "widgets/outputpane.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestAgents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it made.
    void summary_data();
    void summary();
    void selectionEnablesConnect_data();
    void selectionEnablesConnect();
    void selectionStaysOverARead_data();
    void selectionStaysOverARead();
    void aHeaderSortsTheAgents_data();
    void aHeaderSortsTheAgents();
    void connect_data();
    // Hides QObject::connect inside this class, so a signal connection made here needs the
    // qualified name.
    void connect();
    void connectWithoutSelection();
    void slugGoesBackByteForByte_data();
    void slugGoesBackByteForByte();

    void rowIsCopiedAsShown();
    void statusIsReadInWords();
};

void TestAgents::summary_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<TMessage>("status");

    Row("one", "a\tA\tnot connected", AMessage("1 agents listed, 1 installed but not connected."));
    // Of the three agents only B counts as installed but not connected: C is connected already,
    // and a web agent has nothing to install or connect in this count.
    Row("web not counted", "a\tA\tweb\nb\tB\tnot connected\nc\tC\tconnected",
        AMessage("3 agents listed, 1 installed but not connected."));
    // The snippet still exits with 0 here, so the problem comes from the empty listing and not
    // from a failed run.
    Row("none", "", AProblem("No agents listed (is the vesk command found?)."));
}

void TestAgents::summary()
{
    QFETCH(QString, output);
    QFETCH(TMessage, status);

    // Declared before the form, so its constructor has set FAKE_VESK_DIR by the time the form runs
    // the tool, and its folder is removed only after the form is gone.
    TFakeVesk fake;
    // Through the environment the text needs no shell quoting, and its tabs and line ends arrive
    // as they are.
    qputenv("AGENTS", output.toUtf8());
    fake.SetBehaviour(R"sh([ "$1" = agents ] && printf '%s' "$AGENTS"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();

    QCOMPARE(Said(form), status);
    // The last call, so nothing else is run once the list has been read.
    QCOMPARE(fake.Calls().last(), (QStringList{"agents", "--all", "--raw"}));
}

void TestAgents::selectionEnablesConnect_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("enabled");

    Row("not connected", "not connected", false, true);
    Row("web", "web", false, true);
    Row("connected", "connected", false, false);
    Row("not installed", "not installed", false, false);
    // Not one of the plain status words, but it contains "not connected", and that is enough for
    // Connect.
    Row("unknown with phrase", "now not connected", false, true);
    // The same status as the first row, so the busy state alone makes the difference.
    Row("busy", "not connected", true, false);
}

void TestAgents::selectionEnablesConnect()
{
    QFETCH(QString, status);
    QFETCH(bool, busy);
    QFETCH(bool, enabled);

    TFakeVesk fake;
    qputenv("STATUS", status.toUtf8());
    // In the raw string \t stays two characters, which printf turns into a tab; the status goes in
    // by %s and is not interpreted.
    fake.SetBehaviour(
        R"sh([ "$1" = agents ] && printf 'a\tA\t%s\nb\tB\tconnected' "$STATUS"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FAgentsList");
    auto *connectButton = form.findChild<QPushButton *>(QStringLiteral("FConnectButton"));

    // Busy comes before the selection, to show that choosing a row does not enable Connect during
    // an action.
    if (busy)
        form.SetBusy(true);
    SelectRow(list, 0);
    QCOMPARE(connectButton->isEnabled(), enabled);
    list->clearSelection();
    QVERIFY(!connectButton->isEnabled());
    form.SetBusy(false);
}

// The agent chosen stays chosen by its slug wherever the new read puts it, and Connect follows
// its status as read now.
void TestAgents::selectionStaysOverARead_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("connect");

    // Agent b, chosen at row 1, comes back at row 2. A selection kept by row number would land on
    // a, which is connected, and Connect would be off.
    const QString moved = QStringLiteral("z\tZ\tconnected\na\tA\tconnected\nb\tB\tnot connected");
    Row("Refresh, moved down", QByteArray("FAgentsRefreshButton"), moved, 2, true);
    Row("Reload, moved down", QByteArray("FReloadButton"), moved, 2, true);
    // Here b moves up to row 0 and is connected by now, so it stays chosen while Connect goes off.
    Row("connected meanwhile", QByteArray("FAgentsRefreshButton"),
        "b\tB\tconnected\na\tA\tconnected", 0, false);
    // No row has the slug b any more; -1 is SelectedRow's answer for an empty selection.
    Row("gone", QByteArray("FAgentsRefreshButton"), "a\tA\tconnected", -1, false);
}

void TestAgents::selectionStaysOverARead()
{
    QFETCH(QByteArray, how);
    QFETCH(QString, after);
    QFETCH(int, selected);
    QFETCH(bool, connect);

    TFakeVesk fake;
    qputenv("AGENTS", "a\tA\tconnected\nb\tB\tnot connected");
    fake.SetBehaviour(R"sh([ "$1" = agents ] && printf '%b' "$AGENTS"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FAgentsList");
    auto *connectButton = Find<QPushButton>(form, "FConnectButton");
    SetCurrentRow(list, 1);
    QVERIFY(connectButton->isEnabled());

    // Changes this process's environment, which the next run of the fake inherits; the window
    // learns of it only by reading again.
    qputenv("AGENTS", after.toUtf8());
    Find<QPushButton>(form, how.constData())->click();
    AwaitRuns();

    QCOMPARE(SelectedRow(list), selected);
    QCOMPARE(connectButton->isEnabled(), connect);
}

// Natural order in any case, by a click on a header; Connect follows the row still chosen.
void TestAgents::aHeaderSortsTheAgents_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("slugs");

    // Case is ignored and digits compare by value: a2 comes before A10 as 2 is less than 10, and
    // b007 before b8 as 7 is less than 8.
    Row("Slug: numbers as numbers", 2, 1,
        QStringList{"a2", "A10", "b007", "b8", "gpu_layers", "threads"});
    Row("Slug, reversed", 2, 2, QStringList{"threads", "gpu_layers", "b8", "b007", "A10", "a2"});
    // The third click on the same header ends the sorting instead of starting over with ascending
    // order.
    Row("Slug, the tool's order again", 2, 3,
        QStringList{"threads", "A10", "gpu_layers", "b8", "a2", "b007"});
    // The two web agents show it: b8 stays before b007 as the tool printed them, though by slug
    // b007 would come first.
    Row("Status: ties keep the tool's order", 0, 1,
        QStringList{"A10", "a2", "threads", "gpu_layers", "b8", "b007"});
}

void TestAgents::aHeaderSortsTheAgents()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QStringList, slugs);

    TFakeVesk fake;
    qputenv("AGENTS", "threads\tT\t[-]\nA10\tA\tnot connected\ngpu_layers\tG\t[-]\n"
                      "b8\tB\tweb\na2\tA\tnot connected\nb007\tB\tweb");
    fake.SetBehaviour(R"sh([ "$1" = agents ] && printf '%b' "$AGENTS"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    // The clicks below are aimed at positions in the header, so the window has to be laid out and
    // on the screen.
    QVERIFY(Shown(form));
    auto *list = Find<QTreeView>(form, "FAgentsList");
    SetCurrentRow(list, 1); // A10, which can be connected
    QHeaderView *header = list->header();
    // Ten pixels into the section keeps the click off its edge, where a header takes a press as
    // the start of a resize.
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));

    QStringList shown;
    for (int row = 0; row < RowCount(list); ++row)
        shown.append(Cell(list, row, 2));
    QCOMPARE(shown, slugs);
    // A10 was chosen at row 1 and must still be the one selected, whichever row the sort gave it.
    QCOMPARE(Cell(list, SelectedRow(list), 2), QStringLiteral("A10"));
    list->clearSelection();
    // The list was just found equal to slugs, so an index there is a row here: sorted by slug,
    // threads is row 5 and b8 row 3.
    SetCurrentRow(list, slugs.indexOf(QStringLiteral("threads")));
    QVERIFY(!Find<QPushButton>(form, "FConnectButton")->isEnabled());
    SetCurrentRow(list, slugs.indexOf(QStringLiteral("b8")));
    QVERIFY(Find<QPushButton>(form, "FConnectButton")->isEnabled());
}

void TestAgents::connect_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<TMessage>("status");
    QTest::addColumn<QString>("pane");

    Row("started", QByteArray("echo 'opening a terminal'"),
        AMessage("Started: " + Apart("cl") + " (see the text below)."),
        "> vesk connect cl\nopening a terminal\n");
    // The exit leaves the script before its final true, so the run fails; the pane keeps the
    // echoed command and the tool's output all the same.
    Row("refused", QByteArray("echo 'vesk: no terminal'; exit 1"),
        AProblem("could not connect " + Apart("cl") + " (see the text below)"),
        "> vesk connect cl\nvesk: no terminal\n");
}

void TestAgents::connect()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(TMessage, status);
    QFETCH(QString, pane);

    TFakeVesk fake;
    // Answers both calls of the test: the listing is the same for each data row, and only connect
    // behaves as the row says.
    fake.SetBehaviour("case \"$1\" in agents) printf 'cl\\tClaude\\tnot connected' ;; connect) " +
                      behaviour + " ;; esac; true");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FAgentsList");
    auto *connectButton = form.findChild<QPushButton *>(QStringLiteral("FConnectButton"));
    // Selects without making the row current, so Connect has to go by the selection.
    SelectRow(list, 0);

    connectButton->click();
    AwaitRuns();

    QCOMPARE(fake.Calls().last(), (QStringList{"connect", "cl"}));
    QCOMPARE(Said(form), status);
    QCOMPARE(form.findChild<TOutputPane *>(QStringLiteral("FAgentsOutput"))->toPlainText(), pane);
    // The list is not read again and the agent stays selected.
    QCOMPARE(Cell(list, 0, 0), QStringLiteral("[ ] not connected"));
    // Enabled again after the run, since the agent is still listed as not connected.
    QVERIFY(connectButton->isEnabled());
}

void TestAgents::connectWithoutSelection()
{
    TMainForm form(
        {QStringLiteral("--vesk"), QString(), QStringLiteral("--tab"), QStringLiteral("agents")});
    AwaitRuns();
    // Called directly, because without a selection the button is disabled and a click on it would
    // do nothing.
    Find<TAgentsPage>(form, "FAgentsTab")->ConnectButtonClick();
    AwaitRuns();
    QCOMPARE(Said(form), AProblem(QStringLiteral("Pick an agent in the list first.")));
    // Not even a command line is echoed, so the request stopped before any run.
    QVERIFY(
        form.findChild<TOutputPane *>(QStringLiteral("FAgentsOutput"))->toPlainText().isEmpty());
}

// The slug goes back as the bytes the tool printed; one with a byte that is not UTF-8 is not sent
// at all, since QProcess would pass it as U+FFFD and connect another agent or none.
void TestAgents::slugGoesBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("slug");
    QTest::addColumn<bool>("sent");
    // A lone E9 byte is not valid UTF-8, while EF BF BD is the proper encoding of U+FFFD. Decoded
    // plainly both slugs would read the same, so the page has to tell them apart by their bytes.
    Row("a Latin-1 byte", QByteArray("cl\xe9"), false);
    Row("the replacement character printed as UTF-8", QByteArray("cl\xef\xbf\xbd"), true);
}

void TestAgents::slugGoesBackByteForByte()
{
    QFETCH(QByteArray, slug);
    QFETCH(bool, sent);

    TFakeVesk fake;
    qputenv("SLUG", slug);
    fake.SetBehaviour(
        R"sh([ "$1" = agents ] && printf '%s\tClaude\tnot connected' "$SLUG"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FAgentsList");
    SelectRow(list, 0);
    // Drops the calls made while the form started, so that what is counted below comes from the
    // click alone.
    fake.ClearCalls();

    form.findChild<QPushButton *>(QStringLiteral("FConnectButton"))->click();
    AwaitRuns();

    const auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FAgentsOutput"));
    if (sent) {
        // Compared as raw bytes, since Calls decodes as UTF-8 and would hide a changed byte behind
        // U+FFFD.
        QCOMPARE(fake.RawCalls(), QList<QList<QByteArray>>{(QList<QByteArray>{"connect", slug})});
    } else {
        QCOMPARE(fake.RawCalls().size(), 0);
        QCOMPARE(Said(form),
                 AProblem("vesk was not run: \"" + Apart(DecodeKeepingBytes(slug)) +
                          "\" holds a byte that is not UTF-8, which cannot be passed to it "
                          "unchanged."));
        // The refusal comes before the command is echoed, so only the status line tells of it.
        QCOMPARE(pane->toPlainText(), QString());
    }
}

// The row as the list shows it, every cell.
void TestAgents::rowIsCopiedAsShown()
{
    TFakeVesk fake;
    fake.SetBehaviour(
        R"sh([ "$1" = agents ] && printf 'cl\tClaude Code\tnot connected\n'; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FAgentsList");
    // The row must be current and not just selected, for the context menu is opened at the current
    // row.
    SetCurrentRow(list, 0);

    // A disabled entry would carry " (off)", so this also checks that Copy and "Sort by" can be
    // used.
    QCOMPARE(ContextMenuEntries(list), (QStringList{"Copy", "", "Sort by"}));
    QVERIFY(ChooseFromContextMenu(list, QStringLiteral("Copy")));
    // The status and version as the list shows them; an empty last cell still has its tab.
    QCOMPARE(Clipboard(), QStringLiteral("[ ] not connected\tClaude Code\tcl\t-\t"));
}

// The cell shows its sign; a screen reader hears the status in words alone, as the tool's own
// word when the window knows no other.
void TestAgents::statusIsReadInWords()
{
    TFakeVesk fake;
    // The last status, "[x] odd", is a word the window does not know and has a sign of its own: it
    // is shown unchanged, and the spoken text keeps its brackets too.
    fake.SetBehaviour("case \"$1\" in agents) printf 'a\\tA\\tconnected\\nb\\tB\\tnot connected\\n"
                      "c\\tC\\tnot installed\\nd\\tD\\tweb\\ne\\tE\\t[x] odd\\n' ;; esac; true");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FAgentsList");
    QStringList shown;
    QStringList heard;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex cell = list->model()->index(row, 0);
        shown.append(cell.data().toString());
        // The text a screen reader is given, which the model supplies apart from the one it
        // displays.
        heard.append(cell.data(Qt::AccessibleTextRole).toString());
    }
    QCOMPARE(shown, (QStringList{"[ok] connected", "[ ] not connected", "[-] not installed",
                                 "[web] web chat", "[x] odd"}));
    QCOMPARE(heard, (QStringList{"Status: connected", "Status: not connected",
                                 "Status: not installed", "Status: web chat", "Status: [x] odd"}));
}

// Creates the application object that the widgets need; the moc file is included below because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestAgents)
#include "test_agents.moc"
