#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/livetext.h"
#include "core/run.h"
#include "during.h"
#include "fakevesk.h"
#include "frame/liverun.h"
#include "frame/mainform.h"
#include "pages/models.h"
#include "pages/update.h"
#include "platform/quitsignals.h"
#include "processes.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/runbar.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using TChunks = QList<QByteArray>;

namespace {

// A printf call that writes these bytes exactly, whatever they are.
QByteArray PrintfBytes(const QByteArray &bytes)
{
    QByteArray format;
    for (const char byte : bytes)
        format += '\\' + QByteArray::number(uchar(byte), 8).rightJustified(3, '0');
    return "printf '" + format + "'\n";
}

// A tool that, called as "live", writes the chunks with a pause between them, so each reaches
// the window as a read of its own.
QByteArray PiecesBehaviour(const TChunks &chunks)
{
    QByteArray script = "if [ \"$1\" = live ]; then\n";
    for (const QByteArray &chunk : chunks)
        script += PrintfBytes(chunk) + "sleep 0.1\n";
    return script + "fi\n";
}

// Lets a behaviour wait until the test, which watches the pane, says go.
const QByteArray kWaitFor = R"sh(
waitfor() {
    local i
    for i in $(seq 500); do [ -e "$FAKE_VESK_DIR/$1" ] && return 0; sleep 0.01; done
    return 1
}
)sh";

void Go(const TFakeVesk &fake, const QString &name)
{
    QFile file(fake.Dir() + u'/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// What a pane that held before shows once a run wrote the pieces into it, and the run's output;
// another action appends a line after every piece, which the next piece takes back, and one
// after the run's end, which stays.
QStringList WrittenPane(const QString &before, const TChunks &pieces, bool interrupted)
{
    TPaneText pane;
    pane.Append(before);
    TLiveText live(pane);
    for (const QByteArray &piece : pieces) {
        live.AddBytes(piece);
        if (interrupted)
            pane.Append(u"\nanother action\n");
    }
    live.Finish();
    live.Claim();
    if (interrupted)
        pane.Append(u"\nanother action\n");
    return {pane.Text(), live.Output().toString()};
}

int SignalNamed(const QString &name)
{
    return name == u"SIGINT" ? SIGINT : name == u"SIGHUP" ? SIGHUP : SIGTERM;
}

pid_t ToolPid(const TFakeVesk &fake)
{
    return pid_t(fake.ReadNumber(QStringLiteral("pid")));
}

QStringList LiveArguments()
{
    return {QStringLiteral("live")};
}

QStringList FakeArguments()
{
    return {QStringLiteral("--vesk"), TFakeVesk::Path()};
}

void AddByteCases()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<TChunks>("chunks");
    QTest::addColumn<QString>("after");

    Row("progress ends in its last state", "", TChunks{"50%\r75%\r100%\n"}, "100%\n");
    Row("CR LF is a plain line end", "", TChunks{"abc\r\n"}, "abc\n");
    Row("shorter text replaces the whole line", "", TChunks{"abcdef\rxy"}, "xy");
    Row("several CRs act as one", "", TChunks{"one\ntwo\r\r\rxy"}, "one\nxy");
    Row("CR at the very end changes nothing", "", TChunks{"abc\r"}, "abc");
    Row("CR ending a chunk acts on the next", "", TChunks{"abcdef\r", "xy"}, "xy");
    Row("CR ending a chunk, LF starting the next", "", TChunks{"abc\r", "\nnext"}, "abc\nnext");
    Row("progress redrawn over chunks between lines", "",
        TChunks{"get\n10%", "\r20%", "\r30%\ndone"}, "get\n30%\ndone");
    Row("earlier text kept when output starts with CR", "> vesk models pull x\n",
        TChunks{"\rxy\r", "z"}, "> vesk models pull x\nz");
    Row("output placed right after earlier text", "earlier", TChunks{"out\n"}, "earlierout\n");
    Row("CR does not reach into earlier text", "earlier", TChunks{"abc\rd"}, "earlierd");
    Row("two-byte character split between writes", "", TChunks{"caf\xc3", "\xa9\n"},
        QString::fromUtf8("café\n"));
    Row("three-byte character in three writes", "", TChunks{"\xe2", "\x82", "\xac 5\n"},
        QString::fromUtf8("€ 5\n"));
    Row("bytes that are not UTF-8 show as replacements", "",
        TChunks{"a\xff"
                "b\n",
                "\xc3(c\n"},
        QString::fromUtf8("a\uFFFDb\n\uFFFD(c\n"));
    Row("unfinished character at the end", "", TChunks{"ab\xe2\x82"},
        QString::fromUtf8("ab\uFFFD\uFFFD"));
    Row("NUL and escape bytes pass through", "", TChunks{QByteArray("a\0b\x1b[1m\n", 8)},
        QString::fromUtf8("a\0b\x1b[1m\n", 8));
}

} // namespace

class TestLive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void textRules_data() { AddByteCases(); }
    void textRules();
    void paneRules_data() { AddByteCases(); }
    void paneRules();
    void statusAndFailures_data();
    void statusAndFailures();
    void paneBelongsToTheRun_data();
    void paneBelongsToTheRun();
    void paneIsClaimedAtAReadThatShowsNothing_data();
    void paneIsClaimedAtAReadThatShowsNothing();
    void nestedActions_data();
    void nestedActions();
    void busyButtons_data();
    void busyButtons();
    void busyPointer();
    void liveFrame_data();
    void liveFrame();
    void closeDuringRun_data();
    void closeDuringRun();
    void signalWhileAQuestionIsOpen();
    void closeDuringRunAsksFirst_data();
    void closeDuringRunAsksFirst();
    void closeQuestionAnswersTheRealBox();
    void signalWhileTheCloseQuestionIsOpen();
    void stoppedToolsChildrenKeepTheirGrace_data();
    void stoppedToolsChildrenKeepTheirGrace();
    void runStrip();
    void barIsStillWhileTheToolIs();
    void pulseKeepsItsPaceInAFlood();
    void stopDuringRun_data();
    void stopDuringRun();
    void stripSaysWhatRuns_data();
    void stripSaysWhatRuns();
    void runWithoutSessionBus();
    void runEndStandsOnItsPage_data();
    void runEndStandsOnItsPage();
};

void TestLive::init()
{
    ClearAskedConfirmations();
    SetConfirmAnswers({}); // none left over from a test that asked less than it might have
}

void TestLive::cleanup()
{
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The same output fed in the chunks given, whole, byte by byte and split at every place gives
// the same text: nothing of the state may be lost between reads.
void TestLive::textRules()
{
    QFETCH(QString, before);
    QFETCH(TChunks, chunks);
    QFETCH(QString, after);
    const QString expected = after.sliced(before.size());
    const QByteArray whole = chunks.join();

    const auto feed = [](const TChunks &pieces) {
        TPaneText pane;
        TLiveText live(pane);
        for (const QByteArray &piece : pieces)
            live.AddBytes(piece);
        live.Finish();
        return live.Output().toString();
    };
    QCOMPARE(feed(chunks), expected);
    QCOMPARE(feed({whole}), expected);
    TChunks bytes;
    for (const char byte : whole)
        bytes.append(QByteArray(1, byte));
    QCOMPARE(feed(bytes), expected);
    for (qsizetype at = 1; at < whole.size(); ++at)
        QCOMPARE(feed({whole.first(at), whole.sliced(at)}), expected);

    // Into a pane that held text before, which stays; what another action appended after a
    // read goes at the next, and after the last read it stays.
    for (const TChunks &pieces : {chunks, bytes}) {
        QCOMPARE(WrittenPane(before, pieces, false), (QStringList{after, expected}));
        QCOMPARE(WrittenPane(before, pieces, true),
                 (QStringList{after + QStringLiteral("\nanother action\n"), expected}));
    }
}

void TestLive::paneRules()
{
    QFETCH(QString, before);
    QFETCH(TChunks, chunks);
    QFETCH(QString, after);

    TFakeVesk fake;
    fake.SetBehaviour(PiecesBehaviour(chunks));
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    pane->setPlainText(before);

    QCOMPARE(StatusOf(Await(form.RunVeskLive(LiveArguments(), pane))), 0);
    QCOMPARE(pane->toPlainText(), after);
    QCOMPARE(pane->CursorPosition(), pane->Text().Size());
    QCOMPARE(fake.Calls().last(), LiveArguments());
}

void TestLive::statusAndFailures_data()
{
    QTest::addColumn<QString>("vesk"); // empty: the fake tool
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("pane");

    const QString big(300'000, u'x');
    Row("success", "", QByteArray("printf 'done\\n'"), 0, "before\ndone\n");
    Row("exit code", "", QByteArray("printf 'no space'; exit 3"), 3, "before\nno space");
    Row("killed by a signal", "", QByteArray("printf 'half'; kill -KILL $$"), 128 + 9,
        "before\nhalf");
    Row("burst right before the end is all shown", "",
        QByteArray("head -c 300000 /dev/zero | tr '\\0' x; printf '\\nend'"), 0,
        "before\n" + big + "\nend");
    Row("tool not found", "none", QByteArray(), -1, "before\nThe vesk command was not found.\n");
    Row("tool cannot start", VESK_FIXTURES "/missing-vesk", QByteArray(), -1,
        "before\nCould not run " + Apart(VESK_FIXTURES "/missing-vesk") + ": ");
}

void TestLive::statusAndFailures()
{
    QFETCH(QString, vesk);
    QFETCH(QByteArray, behaviour);
    QFETCH(int, status);
    QFETCH(QString, pane);

    TFakeVesk fake;
    fake.SetBehaviour("[ \"$1\" = live ] || return 0\n" + behaviour);
    const QString path = vesk.isEmpty() ? TFakeVesk::Path() : vesk == u"none" ? QString() : vesk;
    TMainForm form({QStringLiteral("--vesk"), path});
    AwaitRuns();
    auto *output = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    output->setPlainText(QStringLiteral("before\n"));

    QCOMPARE(StatusOf(Await(form.RunVeskLive(LiveArguments(), output))), status);
    if (pane.endsWith(u": "))
        QVERIFY2(output->toPlainText().startsWith(pane), qPrintable(output->toPlainText()));
    else
        QCOMPARE(output->toPlainText(), pane);
}

// Lines another action appends to the pane during the run go at the run's next write and stay
// when none follows.
void TestLive::paneBelongsToTheRun_data()
{
    QTest::addColumn<QString>("before");
    Row("empty pane", "");
    Row("pane with earlier lines", "> vesk models pull x\n");
}

void TestLive::paneBelongsToTheRun()
{
    QFETCH(QString, before);

    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + R"sh(
[ "$1" = live ] || return 0
printf '10%%'; waitfor go1
printf '\r20%%\n'; waitfor go2
)sh");
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    pane->setPlainText(before);

    QStringList seen;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    seen.append(pane->toPlainText());
                    AppendLine(pane, QStringLiteral("other"));
                    seen.append(pane->toPlainText());
                    Go(fake, QStringLiteral("go1"));
                });
    during.When([&] { return pane->toPlainText().contains(u"20%"); },
                [&] {
                    seen.append(pane->toPlainText());
                    AppendLine(pane, QStringLiteral("kept"));
                    Go(fake, QStringLiteral("go2"));
                });

    QCOMPARE(StatusOf(Await(form.RunVeskLive(LiveArguments(), pane))), 0);
    QCOMPARE(during.Left(), 0);
    QCOMPARE(seen, QStringList({before + "10%", before + "10%\nother\n", before + "20%\n"}));
    QCOMPARE(pane->toPlainText(), before + "20%\nkept\n");
}

// A read that changes nothing visible (a lone carriage return, the first byte of a character)
// is still a read of the run: the lines another action appended go at it, not later.
void TestLive::paneIsClaimedAtAReadThatShowsNothing_data()
{
    QTest::addColumn<QByteArray>("quiet");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QString>("last");
    Row("carriage return", QByteArray("\r"), QByteArray("20%"), "20%");
    Row("first byte of a character", QByteArray("\xc3"), QByteArray("\xa9"),
        QString::fromUtf8("10%\u00e9"));
}

void TestLive::paneIsClaimedAtAReadThatShowsNothing()
{
    QFETCH(QByteArray, quiet);
    QFETCH(QByteArray, rest);
    QFETCH(QString, last);

    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + "[ \"$1\" = live ] || return 0\nprintf '10%%'; waitfor go1\n" +
                      PrintfBytes(quiet) + "touch \"$FAKE_VESK_DIR/sent\"; waitfor go2\n" +
                      PrintfBytes(rest));
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));

    QString seen;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    AppendLine(pane, QStringLiteral("other"));
                    Go(fake, QStringLiteral("go1"));
                });
    during.When([&] { return QFile::exists(fake.Dir() + QStringLiteral("/sent")); },
                [&] {
                    // Long past the read of the quiet bytes and a frame's delay of its write.
                    QTimer::singleShot(300, [&] {
                        seen = pane->toPlainText();
                        Go(fake, QStringLiteral("go2"));
                    });
                });

    QCOMPARE(StatusOf(Await(form.RunVeskLive(LiveArguments(), pane))), 0);
    QCOMPARE(during.Left(), 0);
    QCOMPARE(seen, QStringLiteral("10%"));
    QCOMPARE(pane->toPlainText(), last);
}

void TestLive::nestedActions_data()
{
    QTest::addColumn<QString>("action");
    Row("page change reloads the agent list", "agents");
    Row("Save on the Settings page", "save");
    Row("theme button", "theme");
}

// A short action started while a live run waits runs to its end, and the run then goes on with
// its own output and its own status.
void TestLive::nestedActions()
{
    QFETCH(QString, action);

    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + R"sh(
case "$*" in
  "config --raw") printf 'user\tana\tdefault\tshared\tname\t\tWho you are\n' ;;
  "agents --all --raw") printf 'cl\tClaude\tnot connected\n' ;;
  "--as ana config set user bo") echo "user = bo" ;;
  live) printf '10%%'; waitfor go; printf '\r100%%\n'; exit 4 ;;
esac
)sh");
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    auto *agents = Find<QTreeView>(form, "FAgentsList");
    auto *theme = form.findChild<QPushButton *>(QStringLiteral("FThemeButton"));
    auto *download = form.findChild<QPushButton *>(QStringLiteral("FDownloadButton"));
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    fake.ClearCalls();

    QString effect;
    bool busyAfter = false;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    if (action == u"agents") {
                        pages->setCurrentWidget(
                            form.findChild<QWidget *>(QStringLiteral("FAgentsTab")));
                        AwaitShortRuns(form);
                        effect = RowCount(agents) == 1 ? Cell(agents, 0, 1) : QString();
                    } else if (action == u"save") {
                        form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"))
                            ->setText(QStringLiteral("bo"));
                        form.findChild<QPushButton *>(QStringLiteral("FSaveButton"))->click();
                        AwaitShortRuns(form);
                        effect = status->text();
                    } else {
                        theme->click();
                        effect = theme->text();
                    }
                    busyAfter = form.IsBusy() && !download->isEnabled();
                    Go(fake, QStringLiteral("go"));
                });

    QCOMPARE(EndWord(AwaitValue(
                 form.RunLiveAction(0, {}, LiveArguments(), pane, QStringLiteral("> vesk live")))),
             QStringLiteral("failed"));
    QCOMPARE(during.Left(), 0);
    QVERIFY(busyAfter);
    QCOMPARE(pane->toPlainText(), QStringLiteral("> vesk live\n100%\n"));

    QStringList expected{QStringLiteral("live")};
    if (action == u"agents") {
        QCOMPARE(effect, QStringLiteral("Claude"));
        expected.append(QStringLiteral("agents --all --raw"));
    } else if (action == u"save") {
        QCOMPARE(effect, "Saved: " + Apart("user = bo"));
        expected.append({QStringLiteral("--as ana config set user bo"),
                         QStringLiteral("config --raw"), QStringLiteral("private status")});
    } else {
        QCOMPARE(effect, QStringLiteral("Dark theme"));
    }
    QCOMPARE(fake.CallLines(), expected);
}

void TestLive::busyButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("during");
    QTest::addColumn<bool>("after");

    for (const char *name :
         {"FDownloadButton", "FRemoveButton", "FModelsRefreshButton", "FCheckUpdateButton",
          "FCloseButton", "FReloadButton", "FAgentsRefreshButton"}) {
        QTest::addRow("%s", name) << name << true << false << true;
        QTest::addRow("%s disabled before", name) << name << false << false << true;
    }
    // These come back only by their own rule, never when the busy spell ends.
    for (const char *name : {"FConnectButton", "FUpdateNowButton"}) {
        QTest::addRow("%s enabled before", name) << name << true << false << false;
        QTest::addRow("%s disabled before", name) << name << false << false << false;
    }
    for (const char *name :
         {"FFindModelsButton", "FSaveButton", "FResetButton", "FThemeButton", "FStopButton"}) {
        QTest::addRow("%s", name) << name << true << true << true;
        QTest::addRow("%s disabled before", name) << name << false << false << false;
    }
}

void TestLive::busyButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, before);
    QFETCH(bool, during);
    QFETCH(bool, after);

    TFakeVesk fake;
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *control = form.findChild<QPushButton *>(button);
    QVERIFY(control != nullptr);
    control->setEnabled(before);

    form.SetBusy(true);
    QVERIFY(form.IsBusy());
    QCOMPARE(control->isEnabled(), during);
    form.SetBusy(true);
    QCOMPARE(control->isEnabled(), during);
    form.SetBusy(false);
    QVERIFY(!form.IsBusy());
    QCOMPARE(control->isEnabled(), after);
}

void TestLive::busyPointer()
{
    TFakeVesk fake;
    TMainForm form(FakeArguments());
    AwaitRuns();
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    form.SetBusy(true);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    form.SetBusy(true);
    form.SetBusy(false);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Leaving a busy state that was never entered takes no one else's pointer away.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form.SetBusy(false);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

void TestLive::liveFrame_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("pane");

    Row("echo first", true, "> vesk models pull x", 2, "earlier\n> vesk models pull x\n10%");
    Row("no echo", true, "", 2, "earlier10%");
    Row("tool not found", false, "> vesk models pull x", -1,
        "earlier\n> vesk models pull x\nThe vesk command was not found.\n");
}

// The busy state holds for exactly the run and ends on every path.
void TestLive::liveFrame()
{
    QFETCH(bool, found);
    QFETCH(QString, echo);
    QFETCH(int, status);
    QFETCH(QString, pane);

    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + R"sh(
[ "$1" = live ] || return 0
printf '10%%'; waitfor go; exit 2
)sh");
    TMainForm form({QStringLiteral("--vesk"), found ? TFakeVesk::Path() : QString()});
    AwaitRuns();
    auto *output = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *download = form.findChild<QPushButton *>(QStringLiteral("FDownloadButton"));
    output->setPlainText(QStringLiteral("earlier"));

    bool busyDuring = false;
    TDuringRun during;
    during.When([&] { return output->toPlainText().endsWith(u"10%"); },
                [&] {
                    busyDuring = form.IsBusy() && !download->isEnabled() &&
                                 QApplication::overrideCursor() != nullptr;
                    Go(fake, QStringLiteral("go"));
                });

    QCOMPARE(EndWord(AwaitValue(form.RunLiveAction(0, {}, LiveArguments(), output, echo))),
             status == 0 ? QStringLiteral("finished") : QStringLiteral("failed"));
    QCOMPARE(busyDuring, found);
    QVERIFY(!form.IsBusy());
    QCOMPARE(download->isEnabled(), found); // without a tool, nothing that runs it is offered
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(output->toPlainText(), pane);
}

void TestLive::closeDuringRun_data()
{
    QTest::addColumn<bool>("ignoresTerm");
    QTest::addColumn<QString>("keys"); // empty: the frame's close control
    Row("tool stops on SIGTERM", false, "");
    Row("tool ignores SIGTERM and is killed", true, "");
    // The Close button is off during the run; its keys close as the frame does.
    Row("Ctrl+W", false, "Ctrl+W");
    Row("Ctrl+Q", true, "Ctrl+Q");
    // Ctrl+C or a hang-up of the terminal it was started from, a kill, the session's end.
    Row("SIGINT", false, "SIGINT");
    Row("SIGHUP", true, "SIGHUP");
    Row("SIGTERM", true, "SIGTERM");
}

// Closing the window during an update, once the user says Stop and close, ends the tool and what
// it started, the handler reports nothing to a window that is gone, and the application's loop
// ends as it does when the window closes normally. A signal to the window closes it in the same
// way without asking.
void TestLive::closeDuringRun()
{
    QFETCH(bool, ignoresTerm);
    QFETCH(QString, keys);
    const bool bySignal = keys.startsWith(u"SIG");

    TFakeVesk fake;
    qputenv("IGNORE_TERM", ignoresTerm ? "1" : "");
    fake.SetBehaviour(R"sh(
[ "$1" = --as ] || return 0
echo $$ >"$FAKE_VESK_DIR/pid"
[ -n "$IGNORE_TERM" ] && trap '' TERM
sleep 60 & echo $! >"$FAKE_VESK_DIR/child"
echo running
while :; do sleep 0.05; done
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("update")});
    AwaitRuns();
    TQuitSignals quitSignals;
    quitSignals.CloseOnSignal(&form);
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FUpdateOutput"));
    auto *updateNow = form.findChild<QPushButton *>(QStringLiteral("FUpdateNowButton"));
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    const QString statusBefore = status->text();
    QVERIFY(ShownActive(form));

    updateNow->setEnabled(true);
    // The update's question, then the close's, which a signal does not ask: asked, it would show
    // a box that nothing answers.
    SetConfirmAnswers(bySignal ? QList<bool>{true} : QList<bool>{true, true});
    QTimer::singleShot(0, updateNow, &QPushButton::click);
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"running\n"); },
                [&] {
                    if (keys.isEmpty())
                        form.close();
                    else if (bySignal)
                        ::kill(::getpid(), SignalNamed(keys));
                    else
                        QTest::keySequence(&form, QKeySequence(keys));
                });
    QTimer hang; // a run that does not end fails here instead of at the test's time limit
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(20'000);

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(during.Left(), 0);
    QCOMPARE(fake.Calls().last(), QStringList({"--as", "", "update", "--yes"}));
    QFile pidFile(fake.Dir() + QStringLiteral("/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLong());
    QVERIFY(pid > 0);
    QVERIFY(ProcessGone(pid));
    const qint64 child = fake.ReadNumber(QStringLiteral("child")); // the tool's own child goes too
    QVERIFY(child > 0);
    QTRY_VERIFY(ProcessEnded(child));
    QVERIFY(form.IsClosing());
    QVERIFY(!form.IsBusy());
    QVERIFY(!form.isVisible());
    QCOMPARE(status->text(), statusBefore);
    QCOMPARE(AskedConfirmations().size(), bySignal ? 1 : 2);
}

// A signal while a question is open closes the question as its frame would, which answers No,
// and then the window: nothing is started for a window that has gone.
void TestLive::signalWhileAQuestionIsOpen()
{
    TFakeVesk fake;
    TMainForm form(FakeArguments());
    AwaitRuns();
    TQuitSignals quitSignals;
    quitSignals.CloseOnSignal(&form);
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    QVERIFY(Shown(form));
    fake.ClearCalls();

    auto *models = Find<TModelsPage>(form, "FModelsTab");
    QTimer::singleShot(0, models, &TModelsPage::DownloadButtonClick);
    bool asked = false; // the real question box is open
    TDuringRun during;
    during.When(
        [&] {
            asked = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
            return asked;
        },
        [] { ::kill(::getpid(), SIGTERM); });
    QTimer hang;
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(20'000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(asked);
    QCOMPARE(AskedConfirmations().size(), 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(fake.Calls(), QList<QStringList>());
}

namespace {

// A long action that prints 10% and ends at go (within 20 s), with a model list to read after it.
const QByteArray kUntilGo = R"sh(
if [ "$1" != --as ]; then
    [ "$*" = "models list --raw" ] && printf 'ollama\tm1\t1000\n'
    return 0
fi
echo $$ >"$FAKE_VESK_DIR/pid"
printf 'working  10%%'
for i in $(seq 1000); do [ -e "$FAKE_VESK_DIR/go" ] && break; sleep 0.02; done
printf '\rworking 100%%\n'
)sh";

// The window on the page of the action, as a user has it.
QStringList ArgumentsFor(const QString &action)
{
    return FakeArguments() + QStringList{QStringLiteral("--tab"), action == u"update"
                                                                      ? QStringLiteral("update")
                                                                      : QStringLiteral("models")};
}

TOutputPane *PaneFor(TMainForm &form, const QString &action)
{
    return Find<TOutputPane>(form, action == u"update" ? "FUpdateOutput" : "FModelsOutput");
}

// Starts the action through its page, as its button does, and returns once it has ended.
void RunAction(TMainForm &form, const QString &action)
{
    if (action == u"remove") {
        Find<TModelsPage>(form, "FModelsTab")->RemoveButtonClick();
        AwaitRuns();
    } else if (action == u"download") {
        Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
        AwaitRuns();
    } else {
        Find<QPushButton>(form, "FUpdateNowButton")->setEnabled(true);
        Find<TUpdatePage>(form, "FUpdateTab")->UpdateNowButtonClick();
        AwaitRuns();
    }
}

} // namespace

void TestLive::closeDuringRunAsksFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stop"); // the answer: Stop and close, else Keep running
    QTest::addColumn<QString>("question");

    for (const bool stop : {false, true}) {
        const char *answer = stop ? "Stop and close" : "Keep running";
        QTest::addRow("download, %s", answer)
            << "download" << stop << "A download is running. Stop it and close the window?";
        QTest::addRow("remove, %s", answer)
            << "remove" << stop << "A removal is running. Stop it and close the window?";
        QTest::addRow("update, %s", answer)
            << "update" << stop << "An update is running. Stop it and close the window?";
    }
}

// A close during a long action asks, naming the action. Keep running leaves the window and the
// run as they were; Stop and close ends the tool as Stop does and closes, reporting nothing.
// Once nothing runs, a close asks nothing.
void TestLive::closeDuringRunAsksFirst()
{
    QFETCH(QString, action);
    QFETCH(bool, stop);
    QFETCH(QString, question);

    TFakeVesk fake;
    fake.SetBehaviour(kUntilGo);
    TMainForm form(ArgumentsFor(action));
    AwaitRuns();
    auto *pane = PaneFor(form, action);
    auto *status = Find<QLabel>(form, "FStatusLabel");
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("x"));
    QVERIFY(Shown(form));
    const QString statusBefore = status->text();

    bool closed = !stop;
    bool shownAfter = !stop;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    ClearAskedConfirmations();
                    SetConfirmAnswers({stop});
                    closed = form.close();
                    shownAfter = form.isVisible();
                    Go(fake, QStringLiteral("go"));
                });
    SetConfirmAnswers({true});
    RunAction(form, action);

    QCOMPARE(during.Left(), 0);
    QCOMPARE(AskedConfirmations().value(0), question);
    QCOMPARE(closed, stop);
    QCOMPARE(shownAfter, !stop);
    QCOMPARE(form.IsClosing(), stop);
    QVERIFY(!form.IsBusy());
    QVERIFY(ProcessGone(ToolPid(fake)));
    if (stop) {
        QVERIFY(pane->toPlainText().endsWith(u"working  10%"));
        QCOMPARE(status->text(), statusBefore);
        return;
    }
    // The run went on to its end and reported it.
    QVERIFY(pane->toPlainText().endsWith(u"working 100%\n"));
    QVERIFY(status->text() != statusBefore);
    QCOMPARE(form.StatusMark(), TLineMark::Plain);
    ClearAskedConfirmations();
    QVERIFY(form.close());
    QCOMPARE(AskedConfirmations(), QStringList());
}

// The question's real box: its own buttons, Keep running the default, so Enter keeps the run;
// Stop and close then closes.
void TestLive::closeQuestionAnswersTheRealBox()
{
    TFakeVesk fake;
    fake.SetBehaviour(kUntilGo);
    TMainForm form(ArgumentsFor(QStringLiteral("download")));
    AwaitRuns();
    auto *pane = PaneFor(form, QStringLiteral("download"));
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("x"));
    QVERIFY(ShownActive(form));

    struct TBoxSeen
    {
        QString Text;
        QStringList Buttons;
        QString Default;
    };
    QList<TBoxSeen> seen;
    // Looks at the box once it is open, then answers it with the key or the button given.
    const auto answer = [&](std::function<void(QMessageBox *)> press) {
        QTimer::singleShot(0, [&, press] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            TBoxSeen look{
                box->text(), {}, box->defaultButton() ? box->defaultButton()->text() : ""};
            for (QAbstractButton *button : box->buttons())
                look.Buttons.append(button->text());
            look.Buttons.sort();
            seen.append(look);
            press(box);
        });
    };
    bool firstClosed = true, shownAfterFirst = false, secondClosed = false;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    answer([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
                    firstClosed = form.close();
                    shownAfterFirst = form.isVisible();
                    answer([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
                    secondClosed = form.close();
                });
    SetConfirmAnswers({true}); // the download's own question
    RunAction(form, QStringLiteral("download"));

    QCOMPARE(during.Left(), 0);
    QCOMPARE(seen.size(), 2);
    for (const TBoxSeen &look : seen) {
        QCOMPARE(look.Text, QStringLiteral("A download is running. Stop it and close the window?"));
        QCOMPARE(look.Buttons, QStringList({"Keep running", "Stop and close"}));
        QCOMPARE(look.Default, QStringLiteral("Keep running"));
    }
    QVERIFY(!firstClosed);
    QVERIFY(shownAfterFirst);
    QVERIFY(secondClosed);
    QVERIFY(form.IsClosing());
    QVERIFY(!form.isVisible());
    QVERIFY(ProcessGone(ToolPid(fake)));
}

// A quit signal while the close's question is open closes the question and the window, stopping
// the tool rather than waiting for it: the signal's close is not lost in the one that asked.
void TestLive::signalWhileTheCloseQuestionIsOpen()
{
    TFakeVesk fake;
    fake.SetBehaviour(kUntilGo);
    TMainForm form(ArgumentsFor(QStringLiteral("update")));
    AwaitRuns();
    TQuitSignals quitSignals;
    quitSignals.CloseOnSignal(&form);
    auto *pane = PaneFor(form, QStringLiteral("update"));
    QVERIFY(ShownActive(form));

    bool asked = false;
    QTimer::singleShot(0, [&] {
        SetConfirmAnswers({true}); // the update's own question
        RunAction(form, QStringLiteral("update"));
    });
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    QTimer::singleShot(0, [&] {
                        asked = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        ::kill(::getpid(), SIGTERM);
                    });
                    form.close();
                });
    QTimer hang;
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(20'000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(asked);
    QCOMPARE(AskedConfirmations().size(), 2);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form.IsClosing());
    QVERIFY(!form.isVisible());
    QVERIFY(ProcessGone(ToolPid(fake)));
}

void TestLive::stoppedToolsChildrenKeepTheirGrace_data()
{
    QTest::addColumn<bool>("close");    // else Stop
    QTest::addColumn<bool>("cleansUp"); // else the child ignores SIGTERM
    QTest::newRow("Stop, child cleans up") << false << true;
    QTest::newRow("Stop, child ignores SIGTERM") << false << false;
    QTest::newRow("close, child cleans up") << true << true;
    QTest::newRow("close, child ignores SIGTERM") << true << false;
}

// Stop and closing the window end the run when the tool ends on SIGTERM; what the tool started
// is not cut off with it but keeps the rest of the 3 s to clean up, and whatever of it is still
// there then gets SIGKILL.
void TestLive::stoppedToolsChildrenKeepTheirGrace()
{
    QFETCH(bool, close);
    QFETCH(bool, cleansUp);

    TFakeVesk fake;
    qputenv("CHILD_CLEANS_UP", cleansUp ? "1" : "");
    // Its own sleep gets the group's SIGTERM too, so the cleaning child's trap runs at once. The
    // percentage that sets off the stop is printed only once the child has set its trap, or the
    // stop could reach the child before it.
    fake.SetBehaviour(R"sh(
[ "$1" = live ] || return 0
ready="$FAKE_VESK_DIR/ready"
if [ -n "$CHILD_CLEANS_UP" ]; then
    (trap 'sleep 1; echo >"$FAKE_VESK_DIR/cleaned"; exit 0' TERM; sleep 60 & echo >"$ready"; wait) &
else
    (trap '' TERM; echo >"$ready"; exec sleep 60) &
fi
echo $! >"$FAKE_VESK_DIR/child"
until [ -e "$ready" ]; do sleep 0.01; done
printf 'working  10%%'
wait
)sh");
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *stop = form.findChild<QPushButton *>(QStringLiteral("FStopButton"));
    pid_t child = 0;
    const auto killChild = qScopeGuard([&child] {
        if (child > 0)
            ::kill(child, SIGKILL);
    });
    QElapsedTimer sinceStop;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    sinceStop.start();
                    if (close) {
                        SetConfirmAnswers({true});
                        form.close();
                    } else {
                        stop->click();
                    }
                });

    const QString end =
        EndWord(AwaitValue(form.RunLiveAction(0, {}, LiveArguments(), pane, QString())));
    child = pid_t(fake.ReadNumber(QStringLiteral("child")));
    QCOMPARE(during.Left(), 0);
    QCOMPARE(end, close ? QStringLiteral("closed") : QStringLiteral("stopped"));
    QVERIFY(child > 0);
    QVERIFY(!ProcessEnded(child));

    AwaitStoppedGroups();
    const qint64 elapsed = sinceStop.elapsed();
    QTRY_VERIFY(ProcessEnded(child));
    QCOMPARE(QFile::exists(fake.Dir() + QStringLiteral("/cleaned")), cleansUp);
    if (!cleansUp)
        QVERIFY2(elapsed >= 3'000, qPrintable(QString::number(elapsed)));
}

// The strip shows for exactly the run: busy until the first percentage, then the value of the
// line the tool redraws, down as well as up.
void TestLive::runStrip()
{
    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + R"sh(
[ "$1" = live ] || return 0
printf 'pulling manifest\n'; waitfor go1
printf 'pulling a [###...]  10%%  1 MB / 10 MB'; waitfor go2
printf '\rpulling a [#####.]  42.5%%'; waitfor go3
printf '\rpulling b [......]   3%%'; waitfor go4
printf '\rpulling b [......]  -5%%'; waitfor go5
)sh");
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *bar = form.findChild<QProgressBar *>(QStringLiteral("FRunProgress"));
    auto *stop = form.findChild<QPushButton *>(QStringLiteral("FStopButton"));
    QVERIFY(bar && stop);
    QCOMPARE(bar->accessibleName(), QStringLiteral("Progress"));
    QCOMPARE(stop->accessibleName(), QStringLiteral("Stop"));
    QCOMPARE(stop->text(), QStringLiteral("Stop"));
    QVERIFY(bar->isHidden() && stop->isHidden());

    struct TSeen
    {
        bool Shown;
        bool Pulsing;
        int Maximum;
        int Value;
        QString Text;
        // As a screen reader reads the bar: whether the amount is known, and its value of what.
        bool Unknown;
        double ReadValue;
        double ReadMaximum;
    };
    QList<TSeen> seen;
    const auto look = [&] {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(bar);
        seen.append({!bar->isHidden() && !stop->isHidden() && stop->isEnabled(),
                     static_cast<TRunBar *>(bar)->IsPulsing(), bar->maximum(), bar->value(),
                     bar->text(), bool(reader->state().checkStateMixed),
                     reader->valueInterface()->currentValue().toDouble(),
                     reader->valueInterface()->maximumValue().toDouble()});
    };
    TDuringRun during;
    const auto step = [&](const char *shown, const char *go) {
        during.When([&, shown] { return pane->toPlainText().endsWith(QLatin1String(shown)); },
                    [&, go] {
                        look();
                        Go(fake, QLatin1String(go));
                    });
    };
    step("manifest\n", "go1");
    step("1 MB / 10 MB", "go2");
    step("42.5%", "go3");
    step("3%", "go4");
    step("-5%", "go5");

    QCOMPARE(EndWord(AwaitValue(form.RunLiveAction(0, {}, LiveArguments(), pane, QString()))),
             QStringLiteral("finished"));
    QCOMPARE(during.Left(), 0);
    QCOMPARE(seen.size(), 5);
    QVERIFY(seen.at(0).Shown);
    QVERIFY(seen.at(0).Pulsing);
    QVERIFY(seen.at(0).Maximum > 0); // never the toolkit's busy bar, which animates by itself
    QCOMPARE(seen.at(0).Text, QString());
    // ...though a screen reader is told the amount is not known yet, not that it is 0 %.
    QVERIFY(seen.at(0).Unknown);
    QCOMPARE(seen.at(0).ReadMaximum, 0.0);
    QVERIFY(!seen.at(1).Pulsing);
    QVERIFY(!seen.at(1).Unknown);
    QCOMPARE(seen.at(1).ReadValue / seen.at(1).ReadMaximum, 0.1);
    QCOMPARE(seen.at(1).Value * 100 / seen.at(1).Maximum, 10);
    QCOMPARE(seen.at(1).Text, QStringLiteral("10%"));
    QCOMPARE(seen.at(2).Value * 1000 / seen.at(2).Maximum, 425);
    QCOMPARE(seen.at(2).Text, QStringLiteral("42%"));
    QCOMPARE(seen.at(3).Value * 100 / seen.at(3).Maximum, 3);
    // A signed figure is no percentage: the bar keeps what it showed.
    QCOMPARE(seen.at(4).Value * 100 / seen.at(4).Maximum, 3);
    QCOMPARE(seen.at(4).Text, QStringLiteral("3%"));
    for (const TSeen &each : seen)
        QVERIFY(each.Shown);
    QVERIFY(bar->isHidden() && stop->isHidden());

    // A run that never starts leaves the strip hidden.
    TMainForm none({QStringLiteral("--vesk"), QString()});
    AwaitRuns();
    auto *noneBar = none.findChild<QProgressBar *>(QStringLiteral("FRunProgress"));
    QCOMPARE(EndWord(AwaitValue(none.RunLiveAction(
                 0, {}, LiveArguments(),
                 none.findChild<TOutputPane *>(QStringLiteral("FModelsOutput")), QString()))),
             QStringLiteral("failed"));
    QVERIFY(noneBar->isHidden());
}

namespace {

// Counts the paint events a widget gets.
class TPaintCount : public QObject
{
public:
    explicit TPaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int Count = 0;
    QElapsedTimer SinceLast; // from the last paint

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Count;
            SinceLast.start();
        }
        return false;
    }
};

} // namespace

// Before the first percentage the bar moves a step at each read of output, a read that shows
// nothing included, and not at all while the tool is silent: nothing of its own repaints it.
void TestLive::barIsStillWhileTheToolIs()
{
    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + R"sh(
[ "$1" = live ] || return 0
printf 'pulling manifest\n'; waitfor go1
printf 'a\n'; waitfor go2
printf '\r'; waitfor go3
printf 'b 1.5 MB/s'; waitfor go4
printf '\rb 20%% 2 MB/s'; waitfor go5
)sh");
    TMainForm form(FakeArguments());
    AwaitRuns();
    QVERIFY(Shown(form));
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *bar = Find<TRunBar>(form, "FRunProgress");
    const TPaintCount paints(bar);

    int paintedBefore = -1, paintedAfter = -1;
    QStringList seen; // after each read: the step, whether it was painted, the bar's text
    int mark = 0;
    TDuringRun during;
    // The strip's showing lays the bottom bar out again, which may paint the bar more than once.
    during.When(
        [&] {
            return bar->PulseStep() == 1 && paints.Count > 0 && paints.SinceLast.elapsed() > 300;
        },
        [&] {
            paintedBefore = paints.Count;
            QTimer::singleShot(1'000, [&] {
                paintedAfter = paints.Count;
                mark = paints.Count;
                Go(fake, QStringLiteral("go1"));
            });
        });
    // Each go comes long after the read before it, so the pulse's pace lets every read count.
    const auto afterRead = [&](int step, const char *go) {
        during.When([&, step] { return bar->PulseStep() == step || !bar->IsPulsing(); },
                    [&, go] {
                        QTimer::singleShot(250, [&, go] {
                            seen.append(
                                QStringLiteral("%1 %2 %3")
                                    .arg(bar->IsPulsing() ? bar->PulseStep() : -1)
                                    .arg(paints.Count > mark ? "painted" : "still")
                                    .arg(bar->IsPulsing() ? bar->PulseText() : bar->text()));
                            mark = paints.Count;
                            Go(fake, QLatin1String(go));
                        });
                    });
    };
    afterRead(2, "go2");
    afterRead(3, "go3");
    afterRead(4, "go4");
    afterRead(5, "go5");

    QCOMPARE(EndWord(AwaitValue(form.RunLiveAction(0, {}, LiveArguments(), pane, QString()))),
             QStringLiteral("finished"));
    QCOMPARE(during.Left(), 0);
    QVERIFY(paintedBefore > 0);
    QCOMPARE(paintedAfter, paintedBefore);
    QCOMPARE(seen, QStringList({"2 painted ", "3 painted ", "4 painted 1.5 MB/s",
                                "-1 painted 20%  \u00b7  2 MB/s"}));
}

// A tool that writes without pause moves the pulse about ten times a second, not at each read.
void TestLive::pulseKeepsItsPaceInAFlood()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
[ "$1" = live ] || return 0
for i in $(seq 150); do echo "line $i"; sleep 0.005; done
)sh");
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *bar = Find<TRunBar>(form, "FRunProgress");
    int reads = 0;
    QElapsedTimer clock;
    connect(pane, &TOutputPane::textChanged, [&] {
        if (reads++ == 0)
            clock.start();
    });

    QCOMPARE(EndWord(AwaitValue(form.RunLiveAction(0, {}, LiveArguments(), pane, QString()))),
             QStringLiteral("finished"));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(reads > 20, qPrintable(QString::number(reads)));
    // The first read pulses at once; each later pulse waits a tenth of a second.
    QVERIFY2(bar->PulseStep() >= 2 && bar->PulseStep() <= elapsed / 100 + 2,
             qPrintable(QStringLiteral("%1 steps in %2 ms").arg(bar->PulseStep()).arg(elapsed)));
}

void TestLive::stopDuringRun_data()
{
    QTest::addColumn<QString>("action");
    // How the run ends; "fails", "killed", "terminated": on its own, without Stop.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<TMessage>("status");
    QTest::addColumn<bool>("reread");

    const TMessage removeStopped = AMessage("Stopped: the removal of " + Apart("x"));
    Row("remove, tool stops on SIGTERM", "remove", "", removeStopped, true);
    Row("remove, tool ignores SIGTERM and is killed", "remove", "ignore", removeStopped, true);
    Row("remove, tool exits by itself as Stop is pressed", "remove", "exits", removeStopped, true);
    Row("download", "download", "", AMessage("Stopped: the download of " + Apart("x")), false);
    Row("update", "update", "", AMessage("Stopped: the update"), false);
    Row("remove fails on its own", "remove", "fails", AProblem("could not remove " + Apart("x")),
        true);
    Row("download fails on its own", "download", "fails",
        AProblem("the download of " + Apart("x") + " did not finish (see the text above)"), false);
    Row("update fails on its own", "update", "fails",
        AProblem("the update did not finish (see the text below); nothing was changed if the "
                 "check failed"),
        false);
    // Nothing the tool printed says why it ended; a SIGTERM that the window did not send is no
    // Stop.
    Row("download ended by a signal", "download", "killed",
        AProblem("the download of " + Apart("x") +
                 " did not finish: the tool was ended by signal 9 (Killed)"),
        false);
    Row("remove ended by a signal", "remove", "terminated",
        AProblem("the removal of " + Apart("x") +
                 " did not finish: the tool was ended by signal 15 (Terminated)"),
        true);
    Row("update ended by a signal", "update", "killed",
        AProblem("the update did not finish: the tool was ended by signal 9 (Killed)"), false);
}

// Stop ends the tool, the pane says so after the tool's last words, and the page says what was
// stopped as an ordinary message and re-reads as it does for any failed run; a run that fails
// by itself is still reported as a problem.
void TestLive::stopDuringRun()
{
    QFETCH(QString, action);
    QFETCH(QString, mode);
    QFETCH(TMessage, status);
    QFETCH(bool, reread);

    TFakeVesk fake;
    qputenv("STOP_MODE", mode.toLatin1());
    fake.SetBehaviour(kWaitFor + R"sh(
if [ "$1" != --as ]; then
    [ "$*" = "models list --raw" ] && printf 'ollama\tm1\t1000\n'
    return 0
fi
echo $$ >"$FAKE_VESK_DIR/pid"
[ "$STOP_MODE" = ignore ] && trap '' TERM
printf 'working  10%%'
case "$STOP_MODE" in
  exits) waitfor go; exit 0 ;;
  fails) waitfor go; exit 3 ;;
  killed) waitfor go; kill -KILL $$ ;;
  terminated) waitfor go; kill -TERM $$ ;;
esac
while :; do sleep 0.05; done
)sh");
    // The status line read below is that of the page the action runs on.
    TMainForm form(FakeArguments() + QStringList{QStringLiteral("--tab"),
                                                 action == u"update" ? QStringLiteral("update")
                                                                     : QStringLiteral("models")});
    AwaitRuns();
    auto *models = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    auto *update = form.findChild<TOutputPane *>(QStringLiteral("FUpdateOutput"));
    auto *pane = action == u"update" ? update : models;
    auto *stop = form.findChild<QPushButton *>(QStringLiteral("FStopButton"));
    auto *bar = form.findChild<QProgressBar *>(QStringLiteral("FRunProgress"));
    auto *label = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    pane->clear();
    fake.ClearCalls();

    const bool onItsOwn = mode == u"fails" || mode == u"killed" || mode == u"terminated";
    pid_t pid = 0;
    bool aliveInGrace = true;
    QElapsedTimer sinceStop;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    pid = ToolPid(fake);
                    if (onItsOwn) {
                        Go(fake, QStringLiteral("go"));
                        return;
                    }
                    if (mode == u"exits") {
                        // The tool ends on its own; the window has not seen it yet when Stop
                        // is pressed, since it handles no event until this step returns.
                        Go(fake, QStringLiteral("go"));
                        QElapsedTimer waited;
                        waited.start();
                        while (!ProcessEnded(pid) && waited.elapsed() < 5'000)
                            QThread::msleep(5);
                    }
                    sinceStop.start();
                    stop->click();
                    stop->click(); // a second press while it stops changes nothing
                });
    if (mode == u"ignore") {
        during.When([&] { return sinceStop.isValid() && sinceStop.elapsed() > 1'000; },
                    [&] {
                        aliveInGrace = !ProcessEnded(pid);
                        stop->click();
                    });
    }

    SetConfirmAnswers({true});
    if (action == u"remove") {
        Find<TModelsPage>(form, "FModelsTab")->RemoveButtonClick();
        AwaitRuns();
    } else if (action == u"download") {
        Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
        AwaitRuns();
    } else {
        form.findChild<QPushButton *>(QStringLiteral("FUpdateNowButton"))->setEnabled(true);
        Find<TUpdatePage>(form, "FUpdateTab")->UpdateNowButtonClick();
        AwaitRuns();
    }

    QCOMPARE(during.Left(), 0);
    QVERIFY(pid > 0);
    QVERIFY(ProcessGone(pid));
    QVERIFY(aliveInGrace);
    if (onItsOwn) {
        QVERIFY(pane->toPlainText().endsWith(u"working  10%"));
        QVERIFY(!label->text().startsWith(u"Stopped: "));
    } else {
        QVERIFY(pane->toPlainText().endsWith(u"working  10%\nStopped.\n"));
        QCOMPARE(pane->toPlainText().count(u"Stopped."), 1);
        QVERIFY(label->text().startsWith(u"Stopped: "));
    }
    QCOMPARE(Said(form), status);
    QCOMPARE(fake.CallLines().contains(QStringLiteral("models list --raw")), reread);
    QVERIFY(!form.IsBusy());
    QVERIFY(!form.IsStopping());
    QVERIFY(bar->isHidden() && stop->isHidden());
}

void TestLive::stripSaysWhatRuns_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("line"); // the tool's progress line
    QTest::addColumn<QString>("doing");
    QTest::addColumn<QString>("figures");

    Row("download", "download", QByteArray("pulling 8eeb52  42%  1.3 GB/2.0 GB"),
        "Downloading " + Apart("x"), "42%");
    Row("download with a rate", "download",
        QByteArray("pulling 8eeb52  42%  1.3 GB/2.0 GB  12 MB/s"), "Downloading " + Apart("x"),
        QString::fromUtf8("42%  \u00b7  12 MB/s"));
    Row("remove", "remove", QByteArray("deleting  42%"), "Removing " + Apart("x"), "42%");
    Row("remove with a rate", "remove", QByteArray("deleting  42% 800kB/s"),
        "Removing " + Apart("x"), QString::fromUtf8("42%  \u00b7  800kB/s"));
    Row("update", "update", QByteArray("fetching veskara 42%"), "Updating Veskara", "42%");
    Row("update with a rate", "update", QByteArray("fetching veskara 42% (3.5 MiB/s)"),
        "Updating Veskara", QString::fromUtf8("42%  \u00b7  3.5 MiB/s"));
}

// While an action runs, the strip names it, then gives the tool's percentage and, when the
// tool's line holds one, its rate as the tool wrote it; the strip goes with the run.
void TestLive::stripSaysWhatRuns()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, line);
    QFETCH(QString, doing);
    QFETCH(QString, figures);

    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + "[ \"$1\" = --as ] || return 0\n" + PrintfBytes(line) +
                      "waitfor go\n");
    TMainForm form(FakeArguments());
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(
        action == u"update" ? QStringLiteral("FUpdateOutput") : QStringLiteral("FModelsOutput"));
    auto *runLabel = Find<QLabel>(form, "FRunLabel");
    auto *bar = Find<QProgressBar>(form, "FRunProgress");
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    QVERIFY(runLabel->isHidden());

    QString seenDoing, seenFigures;
    bool shown = false;
    TDuringRun during;
    during.When([&] { return pane->toPlainText().contains(u"42%"); },
                [&] {
                    shown = !runLabel->isHidden();
                    seenDoing = runLabel->text();
                    seenFigures = bar->text();
                    Go(fake, QStringLiteral("go"));
                });
    SetConfirmAnswers({true});
    if (action == u"remove") {
        Find<TModelsPage>(form, "FModelsTab")->RemoveButtonClick();
        AwaitRuns();
    } else if (action == u"download") {
        Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
        AwaitRuns();
    } else {
        form.findChild<QPushButton *>(QStringLiteral("FUpdateNowButton"))->setEnabled(true);
        Find<TUpdatePage>(form, "FUpdateTab")->UpdateNowButtonClick();
        AwaitRuns();
    }

    QCOMPARE(during.Left(), 0);
    QVERIFY(shown);
    QCOMPARE(seenDoing, doing);
    QCOMPARE(seenFigures, figures);
    QVERIFY(runLabel->isHidden());
}

// Without a session bus the launcher's bar and the notice are skipped and the run is as ever.
void TestLive::runWithoutSessionBus()
{
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
[ "$1" = --as ] || return 0
printf 'pulling x  10%%'; sleep 0.1; printf '\rpulling x 100%%\n'
)sh");
    // Never shown, so never the active window.
    TMainForm form(FakeArguments() +
                   QStringList{QStringLiteral("--tab"), QStringLiteral("models")});
    AwaitRuns();
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    SetConfirmAnswers({true});
    Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
    AwaitRuns();
    QTest::qWait(50); // the notice goes out once the handler has reported
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(),
             "Done: " + Apart("x"));
    QCOMPARE(form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"))->toPlainText(),
             QStringLiteral("> vesk models pull x\npulling x 100%\n"));
}

void TestLive::runEndStandsOnItsPage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("ending"); // "go": the tool ends by itself; "fail"; "stop"
    QTest::addColumn<TMessage>("message");

    Row("download done", "download", "go", AMessage("Done: " + Apart("x")));
    Row("download failed", "download", "fail",
        AProblem("the download of " + Apart("x") + " did not finish (see the text above)"));
    Row("download stopped from another page", "download", "stop",
        AMessage("Stopped: the download of " + Apart("x")));
    Row("update done", "update", "go", AMessage("Updated. Restart now opens the new version."));
}

// A run that ends while the user is on another page leaves that page's status line alone; its
// end is shown on its own page when the user comes back.
void TestLive::runEndStandsOnItsPage()
{
    QFETCH(QString, action);
    QFETCH(QString, ending);
    QFETCH(TMessage, message);

    TFakeVesk fake;
    fake.SetBehaviour(kWaitFor + R"sh(
[ "$1" = --as ] || return 0
printf 'working  10%%'
waitfor go && { printf '\rworking 100%%\n'; exit 0; }
waitfor fail && exit 3
while :; do sleep 0.05; done
)sh");
    const bool update = action == u"update";
    TMainForm form(FakeArguments() + QStringList{QStringLiteral("--tab"),
                                                 action == u"update" ? QStringLiteral("update")
                                                                     : QStringLiteral("models")});
    AwaitRuns();
    auto *pane = form.findChild<TOutputPane *>(update ? QStringLiteral("FUpdateOutput")
                                                      : QStringLiteral("FModelsOutput"));
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    const QString settingsSummary = QStringLiteral(
        "0 settings, 0 not at their default. Changes apply to the next vesk command. You "
        "change them as \"\".");
    TDuringRun during;
    during.When([&] { return pane->toPlainText().endsWith(u"10%"); },
                [&] {
                    ClickTab(form, "FSettingsTab");
                    AwaitShortRuns(form);
                    if (ending == u"stop")
                        form.findChild<QPushButton *>(QStringLiteral("FStopButton"))->click();
                    else
                        Go(fake, ending);
                });

    SetConfirmAnswers({true});
    if (update) {
        form.findChild<QPushButton *>(QStringLiteral("FUpdateNowButton"))->setEnabled(true);
        Find<TUpdatePage>(form, "FUpdateTab")->UpdateNowButtonClick();
        AwaitRuns();
    } else {
        form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
        Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
        AwaitRuns();
    }
    QCOMPARE(during.Left(), 0);
    QVERIFY(!form.IsBusy());
    QCOMPARE(status->text(), settingsSummary);
    QCOMPARE(status->property("mark").toInt(), 0);

    ClickTab(form, update ? "FUpdateTab" : "FModelsTab");
    AwaitRuns();
    QCOMPARE(Said(form), message);
}

QTEST_MAIN(TestLive)
#include "test_live.moc"
