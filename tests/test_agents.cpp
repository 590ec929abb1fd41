#include "bridge/rawoutput.h"
#include "fakevesk.h"
#include "pages/agents_text.h"
#include "window/mainform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class TestAgents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsLines_data();
    void readsLines();
    void summary_data();
    void summary();
    void selectionEnablesConnect_data();
    void selectionEnablesConnect();
    void connect_data();
    void connect();
    void connectWithoutSelection();
    void slugGoesBackByteForByte_data();
    void slugGoesBackByteForByte();
};

void TestAgents::readsLines_data()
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

void TestAgents::readsLines()
{
    QFETCH(QString, output);
    QFETCH(QStringList, rows);

    QStringList shown;
    for (const TAgentRow &row : ReadAgents(output))
        shown.append(
            QStringList{row.Status, row.Name, row.Slug, row.Version, row.FoundAt}.join(u'|'));
    QCOMPARE(shown, rows);
}

void TestAgents::summary_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("status");

    QTest::newRow("one") << "a\tA\tnot connected"
                         << "1 agents listed, 1 installed but not connected.";
    QTest::newRow("web not counted") << "a\tA\tweb\nb\tB\tnot connected\nc\tC\tconnected"
                                     << "3 agents listed, 1 installed but not connected.";
    QTest::newRow("none") << ""
                          << "Problem: No agents listed (is the vesk command found?).";
}

void TestAgents::summary()
{
    QFETCH(QString, output);
    QFETCH(QString, status);

    TFakeVesk fake;
    qputenv("AGENTS", output.toUtf8());
    fake.SetBehaviour(R"sh([ "$1" = agents ] && printf '%s' "$AGENTS"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});

    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(), status);
    QCOMPARE(fake.Calls().last(), (QStringList{"agents", "--all", "--raw"}));
}

void TestAgents::selectionEnablesConnect_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("not connected") << "not connected" << false << true;
    QTest::newRow("web") << "web" << false << true;
    QTest::newRow("connected") << "connected" << false << false;
    QTest::newRow("not installed") << "not installed" << false << false;
    QTest::newRow("unknown with phrase") << "now not connected" << false << true;
    QTest::newRow("busy") << "not connected" << true << false;
}

void TestAgents::selectionEnablesConnect()
{
    QFETCH(QString, status);
    QFETCH(bool, busy);
    QFETCH(bool, enabled);

    TFakeVesk fake;
    qputenv("STATUS", status.toUtf8());
    fake.SetBehaviour(
        R"sh([ "$1" = agents ] && printf 'a\tA\t%s\nb\tB\tconnected' "$STATUS"; true)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("FAgentsList"));
    auto *connectButton = form.findChild<QPushButton *>(QStringLiteral("FConnectButton"));

    if (busy)
        form.SetBusy(true);
    list->topLevelItem(0)->setSelected(true);
    QCOMPARE(connectButton->isEnabled(), enabled);
    list->clearSelection();
    QVERIFY(!connectButton->isEnabled());
    form.SetBusy(false);
}

void TestAgents::connect_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("pane");

    QTest::newRow("started") << QByteArray("echo 'opening a terminal'")
                             << "Started: cl (see the text below)."
                             << "> vesk connect cl\nopening a terminal\n";
    QTest::newRow("refused") << QByteArray("echo 'vesk: no terminal'; exit 1")
                             << "Problem: could not connect cl (see the text below)"
                             << "> vesk connect cl\nvesk: no terminal\n";
}

void TestAgents::connect()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, status);
    QFETCH(QString, pane);

    TFakeVesk fake;
    fake.SetBehaviour("case \"$1\" in agents) printf 'cl\\tClaude\\tnot connected' ;; connect) " +
                      behaviour + " ;; esac; true");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("FAgentsList"));
    auto *connectButton = form.findChild<QPushButton *>(QStringLiteral("FConnectButton"));
    list->topLevelItem(0)->setSelected(true);

    connectButton->click();

    QCOMPARE(fake.Calls().last(), (QStringList{"connect", "cl"}));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(), status);
    QCOMPARE(form.findChild<QPlainTextEdit *>(QStringLiteral("FAgentsOutput"))->toPlainText(),
             pane);
    // The list is not read again and the agent stays selected.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("[ ] not connected"));
    QVERIFY(connectButton->isEnabled());
}

void TestAgents::connectWithoutSelection()
{
    TMainForm form({QStringLiteral("--vesk"), QString()});
    form.ConnectButtonClick();
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(),
             QStringLiteral("Problem: Pick an agent in the list first."));
    QVERIFY(
        form.findChild<QPlainTextEdit *>(QStringLiteral("FAgentsOutput"))->toPlainText().isEmpty());
}

// The slug goes back as the bytes the tool printed; one with a byte that is not UTF-8 is not sent
// at all, since QProcess would pass it as U+FFFD and connect another agent or none.
void TestAgents::slugGoesBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("slug");
    QTest::addColumn<bool>("sent");
    QTest::newRow("a Latin-1 byte") << QByteArray("cl\xe9") << false;
    QTest::newRow("the replacement character printed as UTF-8")
        << QByteArray("cl\xef\xbf\xbd") << true;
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
    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("FAgentsList"));
    list->topLevelItem(0)->setSelected(true);
    fake.ClearCalls();

    form.findChild<QPushButton *>(QStringLiteral("FConnectButton"))->click();

    const auto *pane = form.findChild<QPlainTextEdit *>(QStringLiteral("FAgentsOutput"));
    if (sent) {
        QCOMPARE(fake.RawCalls(), QList<QList<QByteArray>>{(QList<QByteArray>{"connect", slug})});
    } else {
        QCOMPARE(fake.RawCalls().size(), 0);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(),
                 "Problem: vesk was not run: \"" + DecodeKeepingBytes(slug) +
                     "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
        QCOMPARE(pane->toPlainText(), QString());
    }
}

QTEST_MAIN(TestAgents)
#include "test_agents.moc"
