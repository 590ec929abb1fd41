/*
 * Checks how vesk-settings reads its command line, answers without a window, reports a missing
 * display and ends on a signal. Some tests call the command-line functions directly: Qt's options
 * are taken out first, then the first argument left decides whether a text is the answer. The
 * others run the built program as a child process in a prepared environment and compare its output
 * and exit code. There a fake tool records its calls and leaves files in its folder, and the tests
 * that send a signal first wait for such a trace, so that the signal meets a known stage of the
 * start.
 */
#include "core/commandline.h"
#include "core/rawoutput.h"
#include "fakevesk.h"
#include "table.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Ends with a newline because the program's standard output is compared whole.
const QString kVersionLine =
    QStringLiteral("vesk-settings ") + QLatin1String(kWindowVersion) + u'\n';
// Written out in full, not built from kPages, so a changed key or page shows up as a difference.
// The --tab choices and the "Alt+1 to Alt+4" line must agree with the four pages in kPages.
const QString kUsage = QStringLiteral(
    "vesk-settings [--vesk <path to vesk>] [--tab settings|models|update|agents]\n"
    "  a window for Veskara: settings (vesk config), local models (vesk models), update (vesk "
    "update),\n"
    "  agents (vesk agents, vesk connect)\n"
    "Keys in the window:\n"
    "  F5, Ctrl+R      reload the page shown\n"
    "  Ctrl+F          filter the settings\n"
    "  Alt+G           show only the settings not at their default, or all again\n"
    "  Ctrl+Z          undo the last Save or Reset, outside a text field\n"
    "  Ctrl+C          copy the selected row of a list\n"
    "  Alt+1 to Alt+4  show the Settings, Local models, Update or Agents page\n"
    "  Ctrl+W, Ctrl+Q  close the window, stopping a download or update that runs\n"
    "  F1              show the window's version, the vesk it runs, its licence and these keys\n"
    "  Ctrl+L          show the command log: every run of vesk since the window opened\n");

// The window's pages as the command line names them.
const QList<TPageName> kPages = {{"settings", "Settings"},
                                 {"models", "Local models"},
                                 {"update", "Update"},
                                 {"agents", "Agents"}};

// The macro is joined to the name as adjacent literals, so the build has to define it as a quoted
// string. PATH plays no part in which program is run.
QString Program()
{
    return QStringLiteral(VESK_BUILD_DIR "/vesk-settings");
}

// The environment of a shell with no display: no desktop session reaches it.
QProcessEnvironment WithoutDisplay()
{
    // Everything else of the caller's environment stays. XDG_SESSION_TYPE goes too because it
    // changes which platforms are tried: a row below sets it to wayland and expects "wayland, xcb"
    // where the bare case gives "xcb".
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// A file that cannot be opened reads as empty text, so a test can poll for one that the fake has
// yet to write.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Meant for scope guards: a failed QVERIFY or QCOMPARE returns from the test at once, and the
// guard then ends the child before its QProcess is destroyed.
void StopIfRunning(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    // kill() just sends the signal. Without this wait, with no time limit, the QProcess could be
    // destroyed while the child still runs, and init() makes that warning a failure.
    process.waitForFinished(-1);
}

} // namespace

// Qt Test calls a slot ending in _data before the test of the same name, then runs that test once
// for each row it added.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void withoutQtOptions_data();
    void withoutQtOptions();
    void informationalAnswer_data();
    void informationalAnswer();
    void pagesNameTheirKeys_data();
    void pagesNameTheirKeys();
    void argumentsKeepTheirBytes();

    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void platformNamedIn_data();
    void platformNamedIn();
    void noDisplayText();
    void withoutADisplaySaysWhatIsMissing_data();
    void withoutADisplaySaysWhatIsMissing();
    void otherwiseOpensTheWindow();
    void toolHasNoTerminalAndSignalsCloseTheWindow_data();
    void toolHasNoTerminalAndSignalsCloseTheWindow();
    void signalWhileTheStartWaitsForTheTool();
};

void TestStartup::init()
{
    // Set in init() because such a pattern lasts for one test function run; here it is set again
    // before each of them.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
}

void TestStartup::withoutQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    // Values stay next to their options and the order is kept. --version stays as well although it
    // is not first: position matters to InformationalAnswer, not to this filter.
    const QStringList window{"--vesk", "/opt/v/vesk", "--tab", "update", "--version", "x"};
    Row("none", QStringList(), QStringList());
    Row("the window's own kept", window, window);
    // Names must match exactly: -platformx begins like -platform but is kept, and so are the bare
    // dashes.
    Row("unknown ones kept",
        QStringList{"-v", "--Version", "--version=1", "-x", "-", "--", "-platformx"},
        QStringList{"-v", "--Version", "--version=1", "-x", "-", "--", "-platformx"});
    // An option with a separate value takes two arguments away, so three become one.
    Row("-platform X", QStringList{"-platform", "offscreen", "--version"},
        QStringList{"--version"});
    Row("--platform X", QStringList{"--platform", "offscreen", "-V"}, QStringList{"-V"});
    Row("-display X", QStringList{"-display", ":1", "--help"}, QStringList{"--help"});
    Row("--display X", QStringList{"--display", ":1", "-h"}, QStringList{"-h"});
    Row("-style X", QStringList{"-style", "Fusion", "--tab", "models"},
        QStringList{"--tab", "models"});
    // With "=" the value is in the same argument. Were the next one dropped too, -V would be lost.
    Row("-style=X", QStringList{"-style=Fusion", "-V"}, QStringList{"-V"});
    Row("--style=X", QStringList{"--style=Fusion", "-V"}, QStringList{"-V"});
    Row("-geometry X", QStringList{"-geometry", "800x600+0+0", "-V"}, QStringList{"-V"});
    Row("--geometry X", QStringList{"--geometry", "800x600", "-V"}, QStringList{"-V"});
    // A flag without a value removes itself alone, and --version after it stays.
    Row("-reverse", QStringList{"-reverse", "--version"}, QStringList{"--version"});
    Row("--reverse", QStringList{"--reverse", "--version"}, QStringList{"--version"});
    // One argument must survive. If an option such as -visual were taken for a flag, its value "v"
    // would be left in the result; if -qmljsdebugger=port:1 were thought to need a value, it would
    // swallow -V.
    Row("the rest Qt takes",
        QStringList{"-platformpluginpath",
                    "p",
                    "-platformtheme",
                    "t",
                    "-plugin",
                    "p",
                    "-qwindowgeometry",
                    "1x1",
                    "-qwindowicon",
                    "i",
                    "-qwindowtitle",
                    "t",
                    "-session",
                    "s",
                    "-stylesheet",
                    "s",
                    "-stylesheet=s",
                    "-name",
                    "n",
                    "-title",
                    "t",
                    "-icon",
                    "i",
                    "-visual",
                    "v",
                    "-widgetcount",
                    "-nograb",
                    "-dograb",
                    "-testability",
                    "-qmljsdebugger=port:1",
                    "-V"},
        QStringList{"-V"});
    // Options are removed from the middle without parting --tab from agents or --vesk from /v.
    Row("between the window's own",
        QStringList{"--tab", "agents", "-platform", "offscreen", "--vesk", "/v", "-reverse"},
        QStringList{"--tab", "agents", "--vesk", "/v"});
    // What follows -style is its value whatever it looks like, so --version goes with it and -h is
    // left. The program would then answer with the usage, not the version.
    Row("a value that looks like an option", QStringList{"-style", "--version", "-h"},
        QStringList{"-h"});
}

void TestStartup::withoutQtOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(WithoutQtOptions(arguments), expected);
}

void TestStartup::informationalAnswer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // An empty expected text stands for no answer.
    Row("none", QStringList(), QString());
    Row("--version", QStringList{"--version"}, kVersionLine);
    // The first argument alone decides, so the --help after -V changes nothing.
    Row("-V with more after it", QStringList{"-V", "--help", "--tab", "models"}, kVersionLine);
    Row("--help", QStringList{"--help"}, kUsage);
    Row("-h", QStringList{"-h"}, kUsage);
    Row("--help before --version", QStringList{"--help", "--version"}, kUsage);
    // --version is third here and is not answered; otherwiseOpensTheWindow checks the same with
    // the real program.
    Row("not first", QStringList{"--tab", "update", "--version"}, QString());
    Row("capital", QStringList{"--Version"}, QString());
    Row("-v", QStringList{"-v"}, QString());
    Row("-H", QStringList{"-H"}, QString());
    Row("--version=1", QStringList{"--version=1"}, QString());
    Row("--help=x", QStringList{"--help=x"}, QString());
    // The argument is compared as it stands, with no blanks trimmed.
    Row("blank around", QStringList{" --version"}, QString());
    // Chains both functions. Without the filter, -platform would be the first argument and there
    // would be no answer.
    Row("after a Qt option", WithoutQtOptions({"-platform", "offscreen", "--version"}),
        kVersionLine);
}

void TestStartup::informationalAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(InformationalAnswer(arguments, kPages), expected);
}

// --help and the key list name the pages they are given: one page has one key, and a list of
// them reads as a list.
void TestStartup::pagesNameTheirKeys_data()
{
    QTest::addColumn<QList<TPageName>>("pages");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("keys");

    // The key column is 16 characters wide: "Alt+1" gets eleven blanks after it, "Alt+1 to Alt+2"
    // gets two, and the descriptions line up.
    Row("one", QList<TPageName>{{"a", "A"}}, "[--tab a]", "  Alt+1           show the A page\n");
    Row("two", QList<TPageName>{{"a", "A"}, {"b", "B c"}}, "[--tab a|b]",
        "  Alt+1 to Alt+2  show the A or B c page\n");
    // Commas part the names except the last two, which are joined by "or" with no comma before it.
    Row("five", QList<TPageName>{{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}},
        "[--tab a|b|c|d|e]", "  Alt+1 to Alt+5  show the A, B, C, D or E page\n");
}

void TestStartup::pagesNameTheirKeys()
{
    QFETCH(QList<TPageName>, pages);
    QFETCH(QString, usage);
    QFETCH(QString, keys);

    const QString help = InformationalAnswer({QStringLiteral("--help")}, pages);
    // The whole first line is compared, so nothing may follow the --tab choices.
    QCOMPARE(help.section(u'\n', 0, 0), "vesk-settings [--vesk <path to vesk>] " + usage);
    // The lines before and after are part of the text looked for, which fixes the place of the
    // page keys and leaves no room for a second line about them.
    QVERIFY2(help.contains("  Ctrl+C          copy the selected row of a list\n" + keys +
                           "  Ctrl+W, Ctrl+Q"),
             qPrintable(help));
}

// What the window gets once Qt has taken its options off argv: a --vesk path in a Latin-1 folder
// keeps its byte, where QCoreApplication::arguments() would make it U+FFFD and name another file.
void TestStartup::argumentsKeepTheirBytes()
{
    // The byte e9 is é in Latin-1 but not valid UTF-8 by itself, while c3 a9 is é in UTF-8. A hex
    // escape runs on through any hex digits after it, so the character following each one here
    // must not be such a digit.
    const char *const argv[] = {
        "vesk-settings", "--vesk", "/opt/caf\xe9/vesk", "--tab", "models", "\xc3\xa9t\xc3\xa9", ""};
    const QStringList arguments = ArgumentsKeepingBytes(7, argv);
    // Seven entries less the program's name; the empty last argument counts.
    QCOMPARE(arguments.size(), 6);
    // Leaves out index 1, the path, whose bytes are compared separately below.
    QCOMPARE(arguments.mid(0, 1) + arguments.mid(2),
             (QStringList{"--vesk", "--tab", "models", "été", ""}));
    QCOMPARE(KeptBytes(arguments.at(1)), QByteArray("/opt/caf\xe9/vesk"));
    QVERIFY(!PassesUnchanged(arguments.at(1)));
}

void TestStartup::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    Row("--version", QStringList{"--version"}, kVersionLine);
    Row("-V", QStringList{"-V", "--tab", "models"}, kVersionLine);
    Row("--help", QStringList{"--help"}, kUsage);
    Row("-h", QStringList{"-h", "--version"}, kUsage);
    Row("-platform offscreen --version", QStringList{"-platform", "offscreen", "--version"},
        kVersionLine);
    // Starting the GUI with a platform that does not exist would fail, so no GUI is started.
    Row("a platform that does not exist", QStringList{"-platform", "nosuchplatform", "-h"}, kUsage);
}

void TestStartup::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    // If the program started its GUI before looking for an answer, it would find no display here
    // and fail.
    process.setProcessEnvironment(WithoutDisplay());
    process.start(Program(), arguments);
    // Also fails when the program could not be started at all, and errorString() then tells why.
    QVERIFY2(process.waitForFinished(30'000), qPrintable(process.errorString()));

    // Compared before the exit code, which means something only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), expected);
    QCOMPARE(process.exitCode(), 0);
}

void TestStartup::platformNamedIn_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("platform");
    // The first quoted text is the name; the empty quotes after "in" must not be taken for it.
    Row("could not load",
        "Could not load the Qt platform plugin \"xcb\" in \"\" even "
        "though it was found.",
        "xcb");
    // A name with a blank in it is returned whole.
    Row("could not find", "Could not find the Qt platform plugin \"no such\" in \"\"", "no such");
    Row("another message", "could not connect to display :1", "");
}

void TestStartup::platformNamedIn()
{
    QFETCH(QString, message);
    QFETCH(QString, platform);
    QCOMPARE(PlatformNamedIn(message), platform);
}

void TestStartup::noDisplayText()
{
    // Starts empty instead of from the system, so the text does not depend on where the test runs.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb"));
    QCOMPARE(NoDisplayText({"wayland", "xcb"}, environment),
             QStringLiteral(
                 "vesk-settings: no display could be opened (platforms tried: wayland, xcb).\n"
                 "DISPLAY is \":1\", WAYLAND_DISPLAY is not set, QT_QPA_PLATFORM is "
                 "\"wayland;xcb\".\n"
                 "Run it inside a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY "
                 "(Wayland) to a display\n"
                 "you may use; QT_QPA_PLATFORM=xcb or QT_QPA_PLATFORM=wayland picks the platform.\n"
                 "--version and --help work without a display.\n"));
    // With no platforms the bracketed list is left out altogether, rather than shown empty.
    QVERIFY(NoDisplayText({}, {}).startsWith(
        u"vesk-settings: no display could be opened.\nDISPLAY is not set, WAYLAND_DISPLAY is not "
        u"set, QT_QPA_PLATFORM is not set.\n"));
}

void TestStartup::withoutADisplaySaysWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tried");

    const QStringList none;
    // No X server listens there, nor a compositor.
    const QString deadDisplay = QStringLiteral("DISPLAY=:7391");
    const QString deadWayland = QStringLiteral("WAYLAND_DISPLAY=vesk-test-no-compositor");
    // The last value is the list as the message prints it, in that order.
    Row("no display at all", none, none, "xcb");
    Row("a display that does not answer", QStringList{deadDisplay}, none, "xcb");
    // A Wayland session puts wayland first and still falls back to xcb.
    Row("a Wayland session without its compositor",
        QStringList{"XDG_SESSION_TYPE=wayland", deadWayland}, none, "wayland, xcb");
    // A platform named by the user is the only one tried: DISPLAY is set too, yet xcb is not in
    // the list.
    Row("the platform chosen by hand",
        QStringList{"QT_QPA_PLATFORM=wayland", deadWayland, deadDisplay}, none, "wayland");
    Row("the platform chosen by its option", QStringList{deadDisplay},
        QStringList{"-platform", "xcb", "--tab", "models"}, "xcb");
    Row("a platform that does not exist", QStringList{"QT_QPA_PLATFORM=nosuchplatform"}, none,
        "nosuchplatform");
}

// Without a display the window says what is missing and how to run it, and ends with status 1
// instead of the toolkit's abort.
void TestStartup::withoutADisplaySaysWhatIsMissing()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, tried);

    TFakeVesk fake;
    QProcessEnvironment environment = WithoutDisplay();
    // Splits at the first "=" and keeps any later ones in the value: "DISPLAY=:7391" gives DISPLAY
    // and ":7391".
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    process.setProcessEnvironment(environment);
    process.start(Program(), arguments + QStringList{"--vesk", TFakeVesk::Path()});
    QVERIFY2(process.waitForFinished(30'000), qPrintable(process.errorString()));

    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // The message is checked by its first line and its end, so other text may stand before it.
    QVERIFY2(error.contains(QStringLiteral("vesk-settings: no display could be opened (platforms "
                                           "tried: ") +
                            tried + QStringLiteral(").\n")),
             qPrintable(error));
    QVERIFY2(error.endsWith(u"--version and --help work without a display.\n"), qPrintable(error));
    // The word comes from Qt's own message about a platform plugin that fails to load, which this
    // text is to replace.
    QVERIFY2(!error.contains(u"Reinstalling"), qPrintable(error));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(fake.Calls(), QList<QStringList>()); // nothing was run
}

void TestStartup::otherwiseOpensTheWindow()
{
    TFakeVesk fake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, so the window can open on a machine without one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    process.setProcessEnvironment(environment);
    // --version comes after --tab update and so must not be answered; the empty standard output at
    // the end confirms it.
    process.start(Program(), {"--tab", "update", "--version", "--vesk", TFakeVesk::Path()});
    QVERIFY(process.waitForStarted(30'000));

    // The window's constructor asks the tool for its version: the window is being built.
    QTRY_VERIFY_WITH_TIMEOUT(!fake.Calls().isEmpty(), 30'000);
    QCOMPARE(fake.Calls().first(), QStringList{"version"});
    QCOMPARE(process.state(), QProcess::Running);
    // Closed as a quit signal closes it, which stops the run going on and waits for it: killed,
    // the window would leave that run to write into the fake's folder after the test removed it.
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QString());
}

void TestStartup::toolHasNoTerminalAndSignalsCloseTheWindow_data()
{
    // The first three rows are sent with kill; the last two act through the terminal.
    QTest::addColumn<QString>("how");
    Row("kill -TERM", "TERM");
    Row("kill -INT", "INT");
    Row("kill -HUP", "HUP");
    Row("Ctrl+C in its terminal", "Ctrl+C");
    Row("its terminal hangs up", "hang-up");
}

// Started from a terminal, the window runs the tool with no terminal: a read of /dev/tty fails at
// once instead of stopping the tool for ever. Ctrl+C, a hang-up or a kill then closes the window
// as its close control does, and it ends as after a close.
void TestStartup::toolHasNoTerminalAndSignalsCloseTheWindow()
{
    QFETCH(QString, how);

    // Asked for its version, the tool notes its ids in "session", then the outcome of the terminal
    // read in "tty". The stat line is cut after its last ")" because a command name may itself
    // hold blanks or brackets; what remains becomes $1 onwards, so $3 is the group, $4 the session
    // and $5 the terminal.
    TFakeVesk fake;
    // The fields after the command name: state, parent, group, session, terminal.
    fake.SetBehaviour(R"sh(
[ "$1" = version ] || return 0
stat=$(</proc/$$/stat); set -- ${stat##*) }
echo "$$ $3 $4 $5" >"$FAKE_VESK_DIR/session"
if read -r line </dev/tty; then echo read; else echo failed; fi >"$FAKE_VESK_DIR/tty" 2>/dev/null
echo 'vesk 2.0.0 (Veskara)'
)sh");
    // A terminal of the test's own, made the window's controlling one, as a shell's would be.
    int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // O_NOCTTY keeps this terminal from becoming the test's own. O_CLOEXEC keeps the descriptor
    // out of the window's process: with a copy open there, closing it here would not hang the
    // terminal up.
    QVERIFY(terminal >= 0);
    // Captures by reference because the hang-up row closes the descriptor early and sets it to -1;
    // a second close could hit a number in use again by then.
    const auto closeTerminal = qScopeGuard([&terminal] {
        if (terminal >= 0)
            ::close(terminal);
    });
    // The other side of the terminal cannot be opened before it is unlocked.
    QVERIFY(::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
    // ptsname() returns a buffer that a later call overwrites, so the name is copied.
    const QByteArray side = ::ptsname(terminal);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    process.setProcessEnvironment(environment);
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed; the
    // name is therefore prepared beforehand. setsid() comes first because only a session leader
    // without a terminal can take one.
    process.setChildProcessModifier([side] {
        ::setsid();
        // The descriptor is needed just for the ioctl: the session keeps its controlling terminal
        // after the close.
        const int descriptor = ::open(side.constData(), O_RDWR);
        ::ioctl(descriptor, TIOCSCTTY, 0);
        ::close(descriptor);
    });
    process.start(Program(), {"--vesk", TFakeVesk::Path()});
    QVERIFY(process.waitForStarted(30'000));

    // The script writes "tty" after "session", so once this text is there the other file is
    // complete.
    QTRY_COMPARE_WITH_TIMEOUT(ReadText(fake.Dir() + QStringLiteral("/tty")),
                              QStringLiteral("failed\n"), 30'000);
    const QStringList session =
        ReadText(fake.Dir() + QStringLiteral("/session")).trimmed().split(u' ');
    QCOMPARE(session.size(), 4);
    // A process whose group and session ids equal its own id leads both, so a signal from the
    // window's terminal does not reach it directly.
    QCOMPARE(session.at(1), session.at(0));       // its own group
    QCOMPARE(session.at(2), session.at(0));       // and session
    QCOMPARE(session.at(3), QStringLiteral("0")); // without a terminal

    // The window's start goes on after the tool's version; the signal is handled from there.
    if (how == u"Ctrl+C") {
        // Written to this side, the byte counts as typed: the terminal turns it into SIGINT for
        // its foreground group, which is the window's.
        QCOMPARE(::write(terminal, "\x03", 1), ssize_t(1));
    } else if (how == u"hang-up") {
        ::close(std::exchange(terminal, -1));
    } else {
        // Names other than INT and HUP end up as SIGTERM, so a row for a further signal needs a
        // case here.
        const int signal = how == u"INT" ? SIGINT : how == u"HUP" ? SIGHUP : SIGTERM;
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    }
    QVERIFY(process.waitForFinished(30'000));
    // A signal left to its default action would end the program as a crash exit instead.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(fake.CallLines().first(), QStringLiteral("version"));
}

// A signal while the window's start waits for a tool that hangs stops the tool and ends the
// program as after a close, with nothing more run, instead of when the tool ends by itself.
void TestStartup::signalWhileTheStartWaitsForTheTool()
{
    // The version call returns at once and "config --raw" hangs. The trap is set before the id is
    // written, so a tool whose id can be read is ready for TERM. The sleep runs in the background
    // because a shell puts off a trap until its foreground command ends, whereas wait is
    // interrupted at once.
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
[ "$1 $2" = "config --raw" ] || return 0
trap 'echo >"$FAKE_VESK_DIR/term"; exit 1' TERM
echo $$ >"$FAKE_VESK_DIR/pid"
sleep 60 & wait
)sh");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    process.setProcessEnvironment(environment);
    process.start(Program(), {"--vesk", TFakeVesk::Path()});
    QVERIFY(process.waitForStarted(30'000));

    // The id shows that the start has reached the hanging call.
    QTRY_VERIFY_WITH_TIMEOUT(fake.ReadNumber(QStringLiteral("pid")) > 0, 30'000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    // Half of the tool's 60 seconds: a window that waited for the tool to end by itself would fail
    // here.
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Written by the trap, so the tool was asked to stop with SIGTERM and had time to react, not
    // killed outright.
    QVERIFY(QFile::exists(fake.Dir() + QStringLiteral("/term")));
    // The whole list is compared: a further call after the stop would show.
    QCOMPARE(fake.CallLines(), QStringList({"version", "config --raw"}));
}

// The test itself needs no GUI; the windows belong to the child processes, so it runs without a
// display.
QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
