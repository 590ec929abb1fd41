#include "bridge/rawoutput.h"
#include "commandline.h"
#include "fakevesk.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString kVersionLine = QStringLiteral("vesk-settings 1.5.0\n");
const QString kUsage = QStringLiteral(
    "vesk-settings [--vesk <path to vesk>] [--tab settings|models|update|agents]\n"
    "  a window for Veskara: settings (vesk config), local models (vesk models), update (vesk "
    "update),\n"
    "  agents (vesk agents, vesk connect)\n"
    "Keys in the window:\n"
    "  F5, Ctrl+R      reload the page shown\n"
    "  Ctrl+F          filter the settings\n"
    "  Alt+1 to Alt+4  show the Settings, Local models, Update or Agents page\n"
    "  Ctrl+W, Ctrl+Q  close the window, stopping a download or update that runs\n");

QString Program()
{
    return QStringLiteral(VESK_BUILD_DIR "/vesk-settings");
}

void StopIfRunning(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(-1);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void withoutQtOptions_data();
    void withoutQtOptions();
    void informationalAnswer_data();
    void informationalAnswer();
    void argumentsKeepTheirBytes();

    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void otherwiseOpensTheWindow();
};

void TestStartup::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
}

void TestStartup::withoutQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    const QStringList window{"--vesk", "/opt/v/vesk", "--tab", "update", "--version", "x"};
    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("the window's own kept") << window << window;
    QTest::newRow("unknown ones kept")
        << QStringList{"-v", "--Version", "--version=1", "-x", "-", "--", "-platformx"}
        << QStringList{"-v", "--Version", "--version=1", "-x", "-", "--", "-platformx"};
    QTest::newRow("-platform X") << QStringList{"-platform", "offscreen", "--version"}
                                 << QStringList{"--version"};
    QTest::newRow("--platform X") << QStringList{"--platform", "offscreen", "-V"}
                                  << QStringList{"-V"};
    QTest::newRow("-display X") << QStringList{"-display", ":1", "--help"} << QStringList{"--help"};
    QTest::newRow("--display X") << QStringList{"--display", ":1", "-h"} << QStringList{"-h"};
    QTest::newRow("-style X") << QStringList{"-style", "Fusion", "--tab", "models"}
                              << QStringList{"--tab", "models"};
    QTest::newRow("-style=X") << QStringList{"-style=Fusion", "-V"} << QStringList{"-V"};
    QTest::newRow("--style=X") << QStringList{"--style=Fusion", "-V"} << QStringList{"-V"};
    QTest::newRow("-geometry X") << QStringList{"-geometry", "800x600+0+0", "-V"}
                                 << QStringList{"-V"};
    QTest::newRow("--geometry X") << QStringList{"--geometry", "800x600", "-V"}
                                  << QStringList{"-V"};
    QTest::newRow("-reverse") << QStringList{"-reverse", "--version"} << QStringList{"--version"};
    QTest::newRow("--reverse") << QStringList{"--reverse", "--version"} << QStringList{"--version"};
    QTest::newRow("the rest Qt takes") << QStringList{"-platformpluginpath",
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
                                                      "-V"}
                                       << QStringList{"-V"};
    QTest::newRow("between the window's own")
        << QStringList{"--tab", "agents", "-platform", "offscreen", "--vesk", "/v", "-reverse"}
        << QStringList{"--tab", "agents", "--vesk", "/v"};
    QTest::newRow("a value that looks like an option")
        << QStringList{"-style", "--version", "-h"} << QStringList{"-h"};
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

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << kVersionLine;
    QTest::newRow("-V with more after it")
        << QStringList{"-V", "--help", "--tab", "models"} << kVersionLine;
    QTest::newRow("--help") << QStringList{"--help"} << kUsage;
    QTest::newRow("-h") << QStringList{"-h"} << kUsage;
    QTest::newRow("--help before --version") << QStringList{"--help", "--version"} << kUsage;
    QTest::newRow("not first") << QStringList{"--tab", "update", "--version"} << QString();
    QTest::newRow("capital") << QStringList{"--Version"} << QString();
    QTest::newRow("-v") << QStringList{"-v"} << QString();
    QTest::newRow("-H") << QStringList{"-H"} << QString();
    QTest::newRow("--version=1") << QStringList{"--version=1"} << QString();
    QTest::newRow("--help=x") << QStringList{"--help=x"} << QString();
    QTest::newRow("blank around") << QStringList{" --version"} << QString();
    QTest::newRow("after a Qt option")
        << WithoutQtOptions({"-platform", "offscreen", "--version"}) << kVersionLine;
}

void TestStartup::informationalAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(InformationalAnswer(arguments), expected);
}

// What the window gets once Qt has taken its options off argv: a --vesk path in a Latin-1 folder
// keeps its byte, where QCoreApplication::arguments() would make it U+FFFD and name another file.
void TestStartup::argumentsKeepTheirBytes()
{
    const char *const argv[] = {
        "vesk-settings", "--vesk", "/opt/caf\xe9/vesk", "--tab", "models", "\xc3\xa9t\xc3\xa9", ""};
    const QStringList arguments = ArgumentsKeepingBytes(7, argv);
    QCOMPARE(arguments.size(), 6);
    QCOMPARE(arguments.mid(0, 1) + arguments.mid(2),
             (QStringList{"--vesk", "--tab", "models", "été", ""}));
    QCOMPARE(KeptBytes(arguments.at(1)), QByteArray("/opt/caf\xe9/vesk"));
    QVERIFY(!PassesUnchanged(arguments.at(1)));
}

void TestStartup::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("--version") << QStringList{"--version"} << kVersionLine;
    QTest::newRow("-V") << QStringList{"-V", "--tab", "models"} << kVersionLine;
    QTest::newRow("--help") << QStringList{"--help"} << kUsage;
    QTest::newRow("-h") << QStringList{"-h", "--version"} << kUsage;
    QTest::newRow("-platform offscreen --version")
        << QStringList{"-platform", "offscreen", "--version"} << kVersionLine;
    // Starting the GUI with a platform that does not exist would fail, so no GUI is started.
    QTest::newRow("a platform that does not exist")
        << QStringList{"-platform", "nosuchplatform", "-h"} << kUsage;
}

void TestStartup::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    process.setProcessEnvironment(environment);
    process.start(Program(), arguments);
    QVERIFY2(process.waitForFinished(30'000), qPrintable(process.errorString()));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), expected);
    QCOMPARE(process.exitCode(), 0);
}

void TestStartup::otherwiseOpensTheWindow()
{
    TFakeVesk fake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    const auto stop = qScopeGuard([&process] { StopIfRunning(process); });
    process.setProcessEnvironment(environment);
    process.start(Program(), {"--tab", "update", "--version", "--vesk", TFakeVesk::Path()});
    QVERIFY(process.waitForStarted(30'000));

    // The window's constructor asks the tool for its version: the window is being built.
    QTRY_VERIFY_WITH_TIMEOUT(!fake.Calls().isEmpty(), 30'000);
    QCOMPARE(fake.Calls().first(), QStringList{"version"});
    QCOMPARE(process.state(), QProcess::Running);
    StopIfRunning(process);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QString());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
