#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/commandline.h"
#include "core/rawoutput.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "frame/restart.h"
#include "pagehost.h"
#include "pages/update.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

const QString kIntro = QStringLiteral(
    "The update downloads the new version, checks its sha256 and runs its setup on this "
    "Veskara folder. Your files stay; only the program is replaced (the old one is kept in "
    "vesk/old/).\n");

const QString kUpdated = QStringLiteral("Updated. Press Restart now to use the new version.");

// The Update page alone, on a host that runs the fake tool: vesk 1.9, changes made as "ana".
struct TUpdatePageFixture : TUpdateControls
{
    // An empty version is allowed and stands for a tool whose version is not known; the "no
    // version" row of check_data() uses it.
    explicit TUpdatePageFixture(const QString &version = QStringLiteral("1.9"))
        : Host(TFakeVesk::Path(), QStringLiteral("vesk %1 (Veskara)").arg(version), version),
          Page(Host, nullptr)
    {
        // Window belongs to the base, which is constructed before Page exists, so it can only be
        // set in the body.
        Window = &Page;
        Host.Serve(&Page);
        // The page alone reads no settings, so the name that updateNow() expects after "--as" is
        // put in by hand.
        Host.Facts().SetUserName(QStringLiteral("ana"));
    }

    // Must stay declared before Page: members are built in this order and destroyed in reverse,
    // and Page is constructed with a reference to Host.
    TFakePageHost Host;
    TUpdatePage Page;
};

// The whole window on the Update page, for what the frame does around it.
struct TUpdateWindowFixture : TUpdateControls
{
    explicit TUpdateWindowFixture(const QStringList &arguments) : Form(arguments)
    {
        AwaitRuns();
        Window = &Form;
    }
    TMainForm Form;
};

QStringList FakeArguments()
{
    // Naming the fake keeps the window from looking for a vesk on this machine. The Update page
    // has no list to load, so start-up makes only the version and settings reads.
    return {QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
            QStringLiteral("update")};
}

// The behaviour of a tool that has a newer version, and an update that gives status.
QByteArray NewerVersionTool(const QByteArray &update)
{
    // The patterns match the whole argument line, so an update under another name or without
    // "--yes" gets no answer. The closing true makes calls succeed unless an arm leaves early: an
    // update that has to fail must end in its own exit, as "exit 1" does in updateNow_data().
    return "case \"$*\" in version) echo 'vesk 1.9 (Veskara)' ;; 'config --raw') "
           "printf 'user\\tana\\tdefault\\tshared\\tname\\t\\tWho\\n' ;; 'update "
           "--check') echo 'newer version is available' ;; '--as ana update --yes') " +
           update + " ;; esac; true";
}

// The window's start of a new one, caught, so that no second window opens: each command line it
// was given, and the answer it gets.
class TCaughtStart
{
public:
    explicit TCaughtStart(bool starts = true, const QString &error = QString())
    {
        // The starter is shared by the whole process and the lambda holds this object's address;
        // hence no copies, and the starter is emptied in the destructor before the address goes
        // stale.
        SetWindowStarter([this, starts, error](const QString &program, const QStringList &arguments,
                                               QString &reason) {
            Calls.append(QStringList{program} + arguments);
            // Handed over whatever the answer is; the form quotes it in its message when the start
            // fails.
            reason = error;
            return starts;
        });
    }
    ~TCaughtStart() { SetWindowStarter({}); }
    TCaughtStart(const TCaughtStart &) = delete;
    TCaughtStart &operator=(const TCaughtStart &) = delete;

    QList<QStringList> Calls;
};

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ClearAskedConfirmations(); }
    void check_data();
    void check();
    void checkTwiceKeepsBothOutputs();
    void summarySaysWhatThePageKnows_data();
    void summarySaysWhatThePageKnows();
    void updateNow_data();
    void updateNow();
    void declinedUpdateRunsNothing();
    void userNameThatIsNotUtf8RunsNothing();
    void restartIsOfferedOnceAnUpdateSucceeded();
    void restartCommandLine_data();
    void restartCommandLine();
    void restartStartsTheWindowAgainAndCloses();
    void restartKeepsTheToolkitsOptions();
    void restartThatCannotStartKeepsTheWindow_data();
    void restartThatCannotStartKeepsTheWindow();
};

void TestUpdate::check_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("updateNow");
    QTest::addColumn<TMessage>("status");

    const QString start = ("Installed: " + Apart("1.9") + "." +
                           "  Press \"Check for updates\" to look for a newer Veskara.");
    Row("newer", QStringLiteral("1.9"), QByteArray("echo 'A newer version is available: 2.0'"),
        "A newer Veskara is available.  Installed: " + Apart("1.9") + ".  Press \"Update now\".",
        true, TMessage{"A newer version is available. Update now is ready."});
    Row("both phrases", QStringLiteral("1.9"),
        QByteArray("echo 'up to date? no: newer version is "
                   "available'"),
        "A newer Veskara is available.  Installed: " + Apart("1.9") + "." +
            "  Press "
            "\"Update now\".",
        true, TMessage{"A newer version is available. Update now is ready."});
    Row("current, failing", QStringLiteral("1.9"),
        QByteArray("echo 'Veskara is up to date'; exit 4"),
        "Veskara " + Apart("1.9") + " is up to date.", false, TMessage{"Up to date."});
    Row("no version", QString(), QByteArray("echo 'up to date'"), "Veskara  is up to date.", false,
        TMessage{"Up to date."});
    Row("capital U", QStringLiteral("1.9"), QByteArray("echo 'Up to date'"), start, false,
        TMessage{"could not check for updates (see the text below)", TLineMark::Warning});
}

void TestUpdate::check()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, check);
    QFETCH(QString, label);
    QFETCH(bool, updateNow);
    QFETCH(TMessage, status);

    TFakeVesk fake;
    fake.SetBehaviour("case \"$1\" in update) " + check + " ;; esac; true");
    TUpdatePageFixture page(version);

    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();

    QCOMPARE(fake.Calls(), (QList<QStringList>{{"update", "--check"}}));
    QCOMPARE(page.Host.BusyCalls, (QList<bool>{true, false}));
    QCOMPARE(page.Label("FInstalledLabel")->text(), label);
    QCOMPARE(page.Button("FUpdateNowButton")->isEnabled(), updateNow);
    QCOMPARE(page.Host.Messages, QList<TMessage>{status});
    QVERIFY(page.Pane().startsWith(kIntro));
    QVERIFY(page.Button("FCheckUpdateButton")->isEnabled());
}

void TestUpdate::summarySaysWhatThePageKnows_data()
{
    QTest::addColumn<QByteArray>("update"); // the tool's answers; empty for no check
    QTest::addColumn<bool>("busyAfter");    // a run went on after the check
    QTest::addColumn<bool>("updateNow");
    QTest::addColumn<QString>("summary");

    const QString installed = "Veskara " + Apart("1.9") + " is installed.";
    Row("no check", QByteArray(), false, false, installed);
    Row("newer", QByteArray("echo 'newer version is available'"), false, false,
        "A newer version is available. Update now is ready.");
    // Another update needs another check first.
    Row("newer, then a run", QByteArray("echo 'newer version is available'"), true, false,
        "A newer version is available.");
    Row("up to date", QByteArray("echo 'up to date'"), false, false,
        "Veskara " + Apart("1.9") + " is up to date.");
    Row("no answer", QByteArray("echo 'no network'; exit 1"), false, false, installed);
    Row("updated",
        QByteArray("case \"$*\" in *--yes) echo installed ;; *) echo 'newer version is "
                   "available' ;; esac"),
        false, true, "Updated. Restart now opens the new version.");
}

// The first visit and each Reload say the page's own state, from what the window knows: the
// visit runs nothing, and a later visit leaves the page's last message standing.
void TestUpdate::summarySaysWhatThePageKnows()
{
    QFETCH(QByteArray, update);
    QFETCH(bool, busyAfter);
    QFETCH(bool, updateNow);
    QFETCH(QString, summary);

    TFakeVesk fake;
    fake.SetBehaviour("case \"$1\" in update) " + (update.isEmpty() ? "true" : update) +
                      " ;; esac; true");
    TUpdatePageFixture page;
    if (!update.isEmpty()) {
        page.Button("FCheckUpdateButton")->click();
        AwaitRuns();
    }
    if (updateNow) {
        SetConfirmAnswers({true});
        page.Button("FUpdateNowButton")->click();
        AwaitRuns();
    }
    if (busyAfter) {
        page.Host.SetBusy(true);
        page.Host.SetBusy(false);
    }
    const qsizetype calls = fake.Calls().size();
    page.Host.Messages.clear();

    Await(page.Page.Shown());
    QCOMPARE(page.Host.Messages, QList<TMessage>{TMessage{summary}});
    Await(page.Page.Shown());
    QCOMPARE(page.Host.Messages.size(), 1);
    QCOMPARE(fake.Calls().size(), calls);

    page.Host.Messages.clear();
    Await(page.Page.Load());
    QCOMPARE(page.Host.Messages, QList<TMessage>{TMessage{summary}});
    QCOMPARE(page.Host.FactsReads, 1);
}

void TestUpdate::checkTwiceKeepsBothOutputs()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh([ "$1" = update ] && printf 'line one\nup to date\n'; true)sh");
    TUpdatePageFixture page;

    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();

    QCOMPARE(page.Pane(), kIntro + QStringLiteral("line one\nup to date\nline one\nup to date\n"));
}

void TestUpdate::updateNow_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<TMessage>("status");
    QTest::addColumn<bool>("restart"); // Restart now offered

    Row("done", QByteArray("echo installed"), kUpdated,
        TMessage{"Updated. Restart now opens the new version."}, true);
    Row("failed", QByteArray("echo 'vesk: checksum mismatch'; exit 1"),
        "A newer Veskara is available.  Installed: " + Apart("1.9") + "." +
            "  Press \"Update "
            "now\".",
        TMessage{"the update did not finish (see the text below); "
                 "nothing was changed if the check failed",
                 TLineMark::Warning},
        false);
}

void TestUpdate::updateNow()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, label);
    QFETCH(TMessage, status);
    QFETCH(bool, restart);

    TFakeVesk fake;
    fake.SetBehaviour(NewerVersionTool(behaviour));
    TUpdatePageFixture page;
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    page.Host.BusyCalls.clear();

    // The real box, answered Yes.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        box->button(QMessageBox::Yes)->click();
    });
    page.Button("FUpdateNowButton")->click();
    AwaitRuns();

    QCOMPARE(AskedConfirmations(),
             QStringList{"Update Veskara now?\n\nYour files stay; only the program is replaced. "
                         "When it is done, Restart now opens the window again on the new "
                         "version."});
    QCOMPARE(fake.Calls().last(), (QStringList{"--as", "ana", "update", "--yes"}));
    QCOMPARE(page.Host.LiveActions, QStringList{"Updating Veskara"});
    QCOMPARE(page.Host.BusyCalls, (QList<bool>{true, false}));
    QVERIFY(page.Pane().contains(QStringLiteral("> vesk update --yes\n")));
    QCOMPARE(page.Label("FInstalledLabel")->text(), label);
    QCOMPARE(page.Host.Messages.last(), status);
    QVERIFY(!page.Button("FUpdateNowButton")->isEnabled());
    QCOMPARE(!page.Button("FRestartButton")->isHidden(), restart);
    QCOMPARE(page.Button("FRestartButton")->isEnabled(), restart);
}

void TestUpdate::declinedUpdateRunsNothing()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh([ "$1" = update ] && echo 'newer version is available'; true)sh");
    TUpdatePageFixture page;
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    const QString before = page.Pane();
    const qsizetype calls = fake.Calls().size();

    SetConfirmAnswers({false});
    page.Button("FUpdateNowButton")->click();
    AwaitRuns();

    QCOMPARE(fake.Calls().size(), calls);
    QCOMPARE(page.Pane(), before);
    QVERIFY(page.Button("FUpdateNowButton")->isEnabled());
    QVERIFY(page.Button("FRestartButton")->isHidden());
}

// The name after "--as" would reach the tool as U+FFFD, so the update is neither asked about nor
// run. The name comes from the settings read, so the whole window is there.
void TestUpdate::userNameThatIsNotUtf8RunsNothing()
{
    TFakeVesk fake;
    fake.SetBehaviour(
        "case \"$1\" in config) printf 'user\\tJos\\351\\tdefault\\tshared\\tname\\t\\tW' "
        ";; update) echo 'newer version is available' ;; esac; true");
    TUpdateWindowFixture page(FakeArguments());
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    const QString before = page.Pane();
    fake.ClearCalls();

    SetConfirmAnswers({true});
    page.Button("FUpdateNowButton")->click();
    AwaitRuns();

    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(AskedConfirmations(), QStringList());
    QCOMPARE(page.Pane(), before);
    QCOMPARE(Said(page.Form),
             AProblem("vesk was not run: \"" + Apart(DecodeKeepingBytes("Jos\xe9")) +
                      QStringLiteral("\" holds a byte that is not UTF-8, which cannot be passed "
                                     "to it unchanged.")));
}

// Restart now stands on the page only once an update has succeeded, and is off while any run
// goes on: a restart then would cut that run off.
void TestUpdate::restartIsOfferedOnceAnUpdateSucceeded()
{
    TFakeVesk fake;
    fake.SetBehaviour(NewerVersionTool("echo installed"));
    TUpdatePageFixture page;
    QPushButton *restart = page.Button("FRestartButton");
    QCOMPARE(restart->text(), QStringLiteral("Restart now"));
    QVERIFY(restart->isHidden());
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    QVERIFY(restart->isHidden());

    SetConfirmAnswers({true});
    page.Button("FUpdateNowButton")->click();
    AwaitRuns();
    QVERIFY(!restart->isHidden());
    QVERIFY(restart->isEnabled());
    // The page's own label and message stay as they were.
    QCOMPARE(page.Label("FInstalledLabel")->text(), kUpdated);

    page.Host.SetBusy(true); // a run on this page or another
    QVERIFY(!restart->isEnabled());
    restart->click();
    AwaitRuns();
    QCOMPARE(page.Host.Restarts, 0);
    page.Host.SetBusy(false);
    QVERIFY(restart->isEnabled());
    // A later check leaves the offer: the new version still shows only after a restart.
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    QVERIFY(restart->isEnabled());

    restart->click();
    AwaitRuns();
    QCOMPARE(page.Host.Restarts, 1);
}

void TestUpdate::restartCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QStringList>("expected"); // after the program

    Row("no arguments", QStringList(), "update", QStringList{"--tab", "update"});
    Row("--vesk", QStringList{"--vesk", "/opt/v"}, "update",
        QStringList{"--vesk", "/opt/v", "--tab", "update"});
    Row("--tab replaced", QStringList{"--vesk", "/opt/v", "--tab", "models"}, "update",
        QStringList{"--vesk", "/opt/v", "--tab", "update"});
    Row("every --tab", QStringList{"--tab", "agents", "--vesk", "/opt/v", "--tab", "models"},
        "update", QStringList{"--vesk", "/opt/v", "--tab", "update"});
    Row("the page shown", QStringList{"--tab", "update"}, "settings",
        QStringList{"--tab", "settings"});
    Row("a lone --tab at the end", QStringList{"--vesk", "/opt/v", "--tab"}, "update",
        QStringList{"--vesk", "/opt/v", "--tab", "update"});
    Row("a --tab naming --tab", QStringList{"--tab", "--tab", "models"}, "update",
        QStringList{"--tab", "update"});
    Row("others stay in their order", QStringList{"x", "--vesk", "/opt/v", "y", "--vesk", "/w"},
        "update", QStringList{"x", "--vesk", "/opt/v", "y", "--vesk", "/w", "--tab", "update"});
    Row("an empty --vesk", QStringList{"--vesk", ""}, "update",
        QStringList{"--vesk", "", "--tab", "update"});
    // A --tab with no value of its own before --vesk: the window reads the --vesk.
    Row("a --tab before --vesk", QStringList{"--tab", "--vesk", "/opt/v"}, "update",
        QStringList{"--vesk", "/opt/v", "--tab", "update"});
    // The window reads "--tab" here as the path of vesk; the new --tab then has none.
    Row("a vesk named --tab", QStringList{"--vesk", "--tab"}, "update",
        QStringList{"--vesk", "--tab", "--tab", "update"});
    // It would take the new --tab as its path.
    Row("a --vesk with nothing after it", QStringList{"--tab", "models", "--vesk"}, "update",
        QStringList{"--tab", "update"});
    // As the first argument it would answer in place of the window.
    Row("--help brought to the front", QStringList{"--tab", "models", "--help", "-V", "x"},
        "agents", QStringList{"x", "--tab", "agents"});
    // Qt's own options stay as given, each with its value, in one dash or two.
    Row("Qt's options",
        QStringList{"-platform", "xcb", "-display", ":53", "--tab", "models", "-reverse", "--vesk",
                    "/opt/v", "--style", "Fusion", "-qwindowgeometry", "640x480+0+0",
                    "-style=Fusion"},
        "update",
        QStringList{"-platform", "xcb", "-display", ":53", "-reverse", "--vesk", "/opt/v",
                    "--style", "Fusion", "-qwindowgeometry", "640x480+0+0", "-style=Fusion",
                    "--tab", "update"});
    // Qt takes the first --tab as the name; the window reads the second.
    Row("a Qt value that reads --tab", QStringList{"-name", "--tab", "--tab", "models"}, "update",
        QStringList{"-name", "--tab", "--tab", "update"});
    Row("a Qt value that reads --vesk", QStringList{"-title", "--vesk", "/opt/v"}, "update",
        QStringList{"-title", "--vesk", "/opt/v", "--tab", "update"});
    // Qt drops it; at the end it would take the new --tab as its display.
    Row("a Qt option without its value", QStringList{"--tab", "models", "-display"}, "update",
        QStringList{"--tab", "update"});
    Row("--version brought to the front behind a Qt option",
        QStringList{"-reverse", "--tab", "models", "--version", "x"}, "update",
        QStringList{"-reverse", "x", "--tab", "update"});
    Row("a --vesk with only Qt's after it", QStringList{"--tab", "models", "--vesk", "-reverse"},
        "update", QStringList{"-reverse", "--tab", "update"});
}

void TestUpdate::restartCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, tab);
    QFETCH(QStringList, expected);

    // Only builds the command line, so neither a fake tool nor a window is needed.
    const TCommandLine line = RestartCommandLine(arguments, tab);

    QCOMPARE(line.Program, QCoreApplication::applicationFilePath());
    QCOMPARE(line.Arguments, expected);
}

// The press starts this program again on the Update page, with the window's own arguments, and
// this window closes as its Close does. Nothing of the update's end is changed by the offer.
void TestUpdate::restartStartsTheWindowAgainAndCloses()
{
    TFakeVesk fake;
    fake.SetBehaviour(NewerVersionTool("echo installed"));
    TUpdateWindowFixture page({QStringLiteral("--tab"), QStringLiteral("models"),
                               QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                               QStringLiteral("update")});
    QVERIFY(Shown(page.Form));
    page.Button("FCheckUpdateButton")->click();
    AwaitRuns();
    SetConfirmAnswers({true});
    page.Button("FUpdateNowButton")->click();
    AwaitRuns();
    QCOMPARE(page.Label("FStatusLabel")->text(),
             QStringLiteral("Updated. Restart now opens the new version."));
    QCOMPARE(page.Form.windowTitle(), "Veskara Settings " + Apart("1.9"));
    QPushButton *restart = page.Button("FRestartButton");
    QVERIFY(restart->isVisible());
    // The step that comes next takes the focus, as the message names it.
    QCOMPARE(page.Form.focusWidget(), restart);
    page.Form.SetBusy(true);
    QVERIFY(!restart->isEnabled());
    page.Form.SetBusy(false);
    QVERIFY(restart->isEnabled());
    const qsizetype calls = fake.Calls().size();

    TCaughtStart start;
    restart->click();
    AwaitRuns();

    QCOMPARE(start.Calls, (QList<QStringList>{{QCoreApplication::applicationFilePath(), "--vesk",
                                               TFakeVesk::Path(), "--tab", "update"}}));
    QVERIFY(!page.Form.isVisible());
    QCOMPARE(fake.Calls().size(), calls);
}

// The new window starts with the command line as the program was given it, before Qt took its
// own options: on the same display, platform and geometry, right to left as this one, on the page
// shown.
void TestUpdate::restartKeepsTheToolkitsOptions()
{
    TFakeVesk fake;
    fake.SetBehaviour(NewerVersionTool("echo installed"));
    const QStringList given{"-platform",       "offscreen",        "-reverse",      "--tab",
                            "models",          "-display",         ":53",           "--vesk",
                            TFakeVesk::Path(), "-qwindowgeometry", "700x500+10+10", "--tab",
                            "update"};
    KeepGivenCommandLine(given);
    const auto forget = qScopeGuard([] { KeepGivenCommandLine(std::nullopt); });
    TUpdateWindowFixture page(WithoutQtOptions(given));
    QVERIFY(Shown(page.Form));
    TCaughtStart start;

    page.Form.RestartWindow();

    QCOMPARE(start.Calls,
             (QList<QStringList>{{QCoreApplication::applicationFilePath(), "-platform", "offscreen",
                                  "-reverse", "-display", ":53", "--vesk", TFakeVesk::Path(),
                                  "-qwindowgeometry", "700x500+10+10", "--tab", "update"}}));
    QVERIFY(!page.Form.isVisible());
}

void TestUpdate::restartThatCannotStartKeepsTheWindow_data()
{
    QTest::addColumn<QString>("extra"); // an argument of the window's beside --vesk
    QTest::addColumn<int>("starts");    // the tries at a start
    QTest::addColumn<TMessage>("status");

    Row("the start fails", QStringLiteral("x"), 1,
        AProblem(QStringLiteral("Could not start the window again (execv: No such file or "
                                "directory). Close this window and open it again.")));
    // QProcess would pass it on as U+FFFD.
    Row("an argument that is not UTF-8", DecodeKeepingBytes("caf\xE9"), 0,
        AProblem(QStringLiteral("The window was not started again: \"caf") + QChar(0xDCE9) +
                 QStringLiteral("\" holds a byte that is not UTF-8, which cannot be passed on "
                                "unchanged. Close this window and open it again.")));
}

void TestUpdate::restartThatCannotStartKeepsTheWindow()
{
    QFETCH(QString, extra);
    QFETCH(int, starts);
    QFETCH(TMessage, status);

    TFakeVesk fake;
    fake.SetBehaviour(NewerVersionTool("echo installed"));
    TUpdateWindowFixture page(FakeArguments() << extra);
    QVERIFY(Shown(page.Form));
    TCaughtStart start(false, QStringLiteral("execv: No such file or directory"));

    page.Form.RestartWindow();

    QCOMPARE(start.Calls.size(), starts);
    QVERIFY(page.Form.isVisible());
    QCOMPARE(Said(page.Form), status);
}

QTEST_MAIN(TestUpdate)
#include "test_update.moc"
