// Faults of the tool rather than of its answers: a path that cannot run, a tool deleted or
// replaced between two actions, killed while it writes, stopped so that it never ends, leaving a
// child that holds the pipe, and the window closed while a long action runs.

#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/run.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "platform/quitsignals.h"
#include "processes.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

// A stand-alone tool that names itself in every answer: "vesk <name>" as its version, one
// setting whose value is the name, and "<name>: <arguments>" for every other call.
QByteArray NamedTool(const QByteArray &name)
{
    return "#!/bin/bash\n"
           "case \"$1\" in\n"
           "version) echo 'vesk " +
           name +
           " (Veskara)' ;;\n"
           "config) printf 'user\\t" +
           name +
           "\\tdefault\\tpersonal\\tname\\t\\tWho\\n' ;;\n"
           "*) echo \"" +
           name +
           ": $*\" ;;\n"
           "esac\n";
}

bool WriteFile(const QString &path, const QByteArray &content, bool executable = true)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        permissions |= QFileDevice::ExeOwner;
    return file.setPermissions(permissions);
}

QString StopLine(int seconds)
{
    return QStringLiteral("vesk did not finish within %1 s and was stopped.").arg(seconds);
}

// Runs an action once the condition holds, checked every few milliseconds of the event loop.
class TWhen
{
public:
    TWhen(std::function<bool()> condition, std::function<void()> action)
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this, condition, action] {
            if (!condition())
                return;
            FTimer.stop();
            FDone = true;
            action();
        });
        FTimer.start();
    }
    bool Done() const { return FDone; }

private:
    QTimer FTimer;
    bool FDone = false;
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void longActionThatCannotStart_data();
    void longActionThatCannotStart();
    void toolDeletedBetweenActions();
    void toolReplacedBetweenActions_data();
    void toolReplacedBetweenActions();
    void killedWhileWriting_data();
    void killedWhileWriting();
    void stoppedToolMeetsTheLimit_data();
    void stoppedToolMeetsTheLimit();
    void liveRunEndsThoughAGrandchildHoldsThePipe();
    void closeDuringLongAction_data();
    void closeDuringLongAction();
    void signalWhileACapturedRunWaits_data();
    void signalWhileACapturedRunWaits();
};

void TestFaults::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
    ClearAskedConfirmations();
}

void TestFaults::cleanup()
{
    QCOMPARE(ChildrenOfThisProcess(), QStringList());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestFaults::longActionThatCannotStart_data()
{
    QTest::addColumn<QString>("name"); // in a temporary folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");

    Row("no execute permission", "vesk", QByteArray("#!/bin/sh\necho hi\n"), false);
    Row("not a program", "vesk", QByteArray("echo hi\n"), true);
    Row("a folder", "", QByteArray(), false);
}

// The live runner meets the same start failures as the captured one, and the action still ends
// with its message and the busy state over. The tool ran at start and was replaced since (one
// that cannot run at start gives no Download to press).
void TestFaults::longActionThatCannotStart()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vesk"));
    QVERIFY(WriteFile(path, NamedTool("one")));
    TMainForm form(
        {QStringLiteral("--vesk"), path, QStringLiteral("--tab"), QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(QFile::remove(path));
    if (name.isEmpty())
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(WriteFile(path, content, executable));
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("m"));
    SetConfirmAnswers({true});
    Find<QPushButton>(form, "FDownloadButton")->click();
    AwaitRuns();

    const QString pane = Find<TOutputPane>(form, "FModelsOutput")->toPlainText();
    const QString start =
        QStringLiteral("> vesk models pull m\nCould not run ") + Apart(path) + QStringLiteral(": ");
    QVERIFY2(pane.startsWith(start) && pane.size() > start.size() + 1, qPrintable(pane));
    QCOMPARE(Find<QLabel>(form, "FStatusLabel")->text(),
             "Problem: the download of " + Apart("m") + " did not finish (see the text above)");
    QVERIFY(Find<QPushButton>(form, "FDownloadButton")->isEnabled());
}

// The window keeps only the path: each action finds out afresh whether the tool is there.
void TestFaults::toolDeletedBetweenActions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vesk"));
    QVERIFY(WriteFile(path, NamedTool("one")));
    TMainForm form({QStringLiteral("--vesk"), path});
    AwaitRuns();
    auto *status = Find<QLabel>(form, "FStatusLabel");
    auto *reload = Find<QPushButton>(form, "FReloadButton");
    QVERIFY2(status->text().startsWith(u"1 settings, "), qPrintable(status->text()));

    QVERIFY(QFile::remove(path));
    reload->click();
    AwaitRuns();
    const QString failed = "Problem: Could not run " + Apart(path) + QStringLiteral(": ");
    QVERIFY2(status->text().startsWith(failed), qPrintable(status->text()));
    QCOMPARE(Find<QLabel>(form, "FLocationLabel")->text(), QStringLiteral("Veskara: not found"));
    QCOMPARE(RowCount(Find<QTreeView>(form, "FSettingsList")), 0);

    Find<QTabWidget>(form, "FPages")->setCurrentWidget(Find<QWidget>(form, "FModelsTab"));
    AwaitRuns();
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("m"));
    SetConfirmAnswers({true});
    Find<QPushButton>(form, "FDownloadButton")->click();
    AwaitRuns();
    QVERIFY2(Find<TOutputPane>(form, "FModelsOutput")
                 ->toPlainText()
                 .contains("Could not run " + Apart(path)),
             qPrintable(Find<TOutputPane>(form, "FModelsOutput")->toPlainText()));
    QVERIFY(status->text().startsWith("Problem: the download of " + Apart("m")));

    // Back again, it answers again.
    QVERIFY(WriteFile(path, NamedTool("two")));
    Find<QTabWidget>(form, "FPages")->setCurrentWidget(Find<QWidget>(form, "FSettingsTab"));
    AwaitRuns();
    reload->click();
    AwaitRuns();
    QVERIFY2(status->text().startsWith(u"1 settings, "), qPrintable(status->text()));
    QCOMPARE(Cell(Find<QTreeView>(form, "FSettingsList"), 0, 1), "two");
}

void TestFaults::toolReplacedBetweenActions_data()
{
    QTest::addColumn<bool>("renamed");
    Row("another file renamed over it", true);
    Row("rewritten in place", false);
}

void TestFaults::toolReplacedBetweenActions()
{
    QFETCH(bool, renamed);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vesk"));
    QVERIFY(WriteFile(path, NamedTool("first")));
    TMainForm form({QStringLiteral("--vesk"), path});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FSettingsList");
    QCOMPARE(Cell(list, 0, 1), "first");

    if (renamed) {
        const QString other = dir.filePath(QStringLiteral("other"));
        QVERIFY(WriteFile(other, NamedTool("second")));
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(path).constData()) == 0);
    } else {
        QVERIFY(WriteFile(path, NamedTool("second")));
    }

    Find<QPushButton>(form, "FReloadButton")->click();
    AwaitRuns();
    QCOMPARE(Cell(list, 0, 1), "second");
    Find<QTabWidget>(form, "FPages")->setCurrentWidget(Find<QWidget>(form, "FModelsTab"));
    AwaitRuns();
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("m"));
    SetConfirmAnswers({true});
    Find<QPushButton>(form, "FDownloadButton")->click();
    AwaitRuns();
    QCOMPARE(Find<TOutputPane>(form, "FModelsOutput")->toPlainText(),
             QStringLiteral("> vesk models pull m\nsecond: --as second models pull m\n"));
    QCOMPARE(Find<QLabel>(form, "FStatusLabel")->text(), "Done: " + Apart("m"));
}

void TestFaults::killedWhileWriting_data()
{
    QTest::addColumn<bool>("live");
    Row("captured", false);
    Row("live", true);
}

// SIGKILL from outside while the tool floods the pipe: the run ends with the signal's status
// and keeps what came before it.
void TestFaults::killedWhileWriting()
{
    QFETCH(bool, live);

    TFakeVesk fake;
    fake.SetBehaviour("(sleep 0.5; kill -KILL $$) >/dev/null 2>&1 &\n"
                      "while :; do echo output; done");
    int status = 0;
    QString output;
    if (live) {
        TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
        AwaitRuns();
        auto *pane = Find<TOutputPane>(form, "FModelsOutput");
        fake.ClearCalls();
        status = StatusOf(Await(form.RunVeskLive({QStringLiteral("pull")}, pane)));
        output = pane->toPlainText();
    } else {
        status = RunVesk(TFakeVesk::Path(), {QStringLiteral("pull")}, output);
    }
    QCOMPARE(status, 128 + SIGKILL);
    QVERIFY(output.size() > 1000);
    QVERIFY(output.startsWith(u"output\noutput\n"));
    // Every line but a last one cut by the signal is whole.
    const QStringList lines = output.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QCOMPARE(lines.at(i), "output");
}

void TestFaults::stoppedToolMeetsTheLimit_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<bool>("cleansUp"); // its TERM trap ran and left a file

    const QByteArray stop = "echo partial; kill -STOP $$; while :; do sleep 0.05; done";
    Row("stops itself", stop, false);
    Row("stops itself, cleans up on TERM",
        "trap 'echo >\"$FAKE_VESK_DIR/term\"; exit 1' TERM; " + stop, true);
    Row("stops itself, ignores TERM", "trap '' TERM; " + stop, false);
}

// A tool stopped by SIGSTOP never ends by itself; the capture limit ends it, a stopped tool
// too gets its SIGTERM to clean up, and no stopped child is left behind.
void TestFaults::stoppedToolMeetsTheLimit()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(bool, cleansUp);

    TFakeVesk fake;
    fake.SetBehaviour(behaviour);
    QElapsedTimer timer;
    timer.start();
    QString output;
    const int status = RunVesk(TFakeVesk::Path(), {}, output, 1'000);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(output, QStringLiteral("partial\n") + StopLine(1));
    QVERIFY2(status != 0 && status != -1, qPrintable(QString::number(status)));
    QCOMPARE(QFile::exists(fake.Dir() + QStringLiteral("/term")), cleansUp);
    QVERIFY2(elapsed >= 1'000 && elapsed < 20'000, qPrintable(QString::number(elapsed)));
}

void TestFaults::liveRunEndsThoughAGrandchildHoldsThePipe()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"(sleep 60 & echo $! >"$FAKE_VESK_DIR/grandchild"; echo started)");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *pane = Find<TOutputPane>(form, "FModelsOutput");
    QFile::remove(fake.Dir() + QStringLiteral("/grandchild"));
    pid_t grandchild = 0;
    const auto killGrandchild = qScopeGuard([&grandchild] {
        if (grandchild > 0)
            ::kill(grandchild, SIGKILL);
    });

    QElapsedTimer timer;
    timer.start();
    const int status = StatusOf(Await(form.RunVeskLive({QStringLiteral("pull")}, pane)));
    const qint64 elapsed = timer.elapsed();
    QFile file(fake.Dir() + QStringLiteral("/grandchild"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    grandchild = pid_t(file.readAll().trimmed().toLong());
    QVERIFY(grandchild > 0);

    QCOMPARE(status, 0);
    QCOMPARE(pane->toPlainText(), QStringLiteral("started\n"));
    QVERIFY2(elapsed < 20'000, qPrintable(QString::number(elapsed)));
    QVERIFY(!ProcessGone(grandchild)); // still running: the run did not wait for it
}

void TestFaults::closeDuringLongAction_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("stopped"); // the tool has stopped itself with SIGSTOP

    for (const bool stopped : {false, true}) {
        const char *how = stopped ? ", tool stopped" : ", tool running";
        QTest::addRow("download%s", how) << "FDownloadButton"
                                         << "FModelsOutput" << stopped;
        QTest::addRow("remove%s", how) << "FRemoveButton"
                                       << "FModelsOutput" << stopped;
        QTest::addRow("update%s", how) << "FUpdateNowButton"
                                       << "FUpdateOutput" << stopped;
    }
}

// Closing the window (and answering Stop and close) ends the tool of whichever long action runs,
// even one that can no longer run to handle a signal, and the application's loop ends as after a
// normal close.
void TestFaults::closeDuringLongAction()
{
    QFETCH(QString, button);
    QFETCH(QString, pane);
    QFETCH(bool, stopped);

    TFakeVesk fake;
    qputenv("STOP_ITSELF", stopped ? "1" : "");
    fake.SetBehaviour(R"sh(
[ "$1" = --as ] || return 0
echo $$ >"$FAKE_VESK_DIR/pid"
echo running
[ -n "$STOP_ITSELF" ] && kill -STOP $$
while :; do sleep 0.05; done
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *output = Find<TOutputPane>(form, qPrintable(pane));
    auto *start = Find<QPushButton>(form, qPrintable(button));
    auto *status = Find<QLabel>(form, "FStatusLabel");
    Find<QTabWidget>(form, "FPages")->setCurrentWidget(output->parentWidget());
    AwaitRuns();
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("m"));
    const QString statusBefore = status->text();
    QVERIFY(Shown(form));

    start->setEnabled(true);
    SetConfirmAnswers({true, true});
    QTimer::singleShot(0, start, &QPushButton::click);
    TWhen close([&] { return output->toPlainText().endsWith(u"running\n"); },
                [&] { form.close(); });
    QTimer hang; // a run that does not end fails here instead of at the test's time limit
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(20'000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(close.Done());
    QFile pidFile(fake.Dir() + QStringLiteral("/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLong());
    QVERIFY(pid > 0);
    QVERIFY(ProcessGone(pid));
    QVERIFY(!form.isVisible());
    QCOMPARE(status->text(), statusBefore);
    QVERIFY(Find<QPushButton>(form, "FDownloadButton")->isEnabled()); // the busy state is over
}

void TestFaults::signalWhileACapturedRunWaits_data()
{
    QTest::addColumn<QByteArray>("signal"); // as kill names it
    QTest::addColumn<bool>("ignoresTerm");
    Row("SIGTERM", QByteArray("TERM"), false);
    Row("SIGINT", QByteArray("INT"), false);
    Row("SIGHUP", QByteArray("HUP"), false);
    Row("SIGTERM, tool ignores it and is killed", QByteArray("TERM"), true);
}

// A signal while the window waits for a tool that hangs (a settings read) stops the tool as Stop
// would, says so, starts nothing after it, and closes the window, rather than waiting for the
// tool to end on its own.
void TestFaults::signalWhileACapturedRunWaits()
{
    QFETCH(QByteArray, signal);
    QFETCH(bool, ignoresTerm);

    TFakeVesk fake;
    qputenv("QUIT_SIGNAL", signal);
    qputenv("IGNORE_TERM", ignoresTerm ? "1" : "");
    // The tool sends the window its signal once it is under way, so the signal comes while the
    // window waits for it; the window is its parent.
    fake.SetBehaviour(R"sh(
[ "$1 $2" = "config --raw" ] && [ -e "$FAKE_VESK_DIR/hang" ] || return 0
if [ -n "$IGNORE_TERM" ]; then trap '' TERM; else trap 'echo >"$FAKE_VESK_DIR/term"; exit 1' TERM; fi
echo $$ >"$FAKE_VESK_DIR/pid"
echo reading
kill -"$QUIT_SIGNAL" $PPID
sleep 20 & wait
echo finished
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    TQuitSignals quitSignals;
    quitSignals.CloseOnSignal(&form);
    auto *status = Find<QLabel>(form, "FStatusLabel");
    QVERIFY(Shown(form));
    QVERIFY(WriteFile(fake.Dir() + QStringLiteral("/hang"), QByteArray(), false));
    fake.ClearCalls();

    QTimer::singleShot(0, Find<QPushButton>(form, "FReloadButton"), &QPushButton::click);
    QTimer hang; // a window that does not close fails here instead of at the test's time limit
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(20'000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(fake.CallLines(), QStringList{QStringLiteral("config --raw")});
    QCOMPARE(status->text(),
             QStringLiteral("Problem: reading\nvesk was stopped: the window is closing."));
    const pid_t pid = pid_t(fake.ReadNumber(QStringLiteral("pid")));
    QVERIFY(pid > 0);
    QVERIFY(ProcessGone(pid));
    QCOMPARE(QFile::exists(fake.Dir() + QStringLiteral("/term")), !ignoresTerm);
}

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
