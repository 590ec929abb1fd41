#include "commandline.h"
#include "fakevesk.h"
#include "table.h"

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
    Row("none", QStringList(), QStringList());
    Row("the window's own kept", window, window);
    Row("unknown ones kept",
        QStringList{"-v", "--Version", "--version=1", "-x", "-", "--", "-platformx"},
        QStringList{"-v", "--Version", "--version=1", "-x", "-", "--", "-platformx"});
    Row("-platform X", QStringList{"-platform", "offscreen", "--version"},
        QStringList{"--version"});
    Row("--platform X", QStringList{"--platform", "offscreen", "-V"}, QStringList{"-V"});
    Row("-display X", QStringList{"-display", ":1", "--help"}, QStringList{"--help"});
    Row("--display X", QStringList{"--display", ":1", "-h"}, QStringList{"-h"});
    Row("-style X", QStringList{"-style", "Fusion", "--tab", "models"},
        QStringList{"--tab", "models"});
    Row("-style=X", QStringList{"-style=Fusion", "-V"}, QStringList{"-V"});
    Row("--style=X", QStringList{"--style=Fusion", "-V"}, QStringList{"-V"});
    Row("-geometry X", QStringList{"-geometry", "800x600+0+0", "-V"}, QStringList{"-V"});
    Row("--geometry X", QStringList{"--geometry", "800x600", "-V"}, QStringList{"-V"});
    Row("-reverse", QStringList{"-reverse", "--version"}, QStringList{"--version"});
    Row("--reverse", QStringList{"--reverse", "--version"}, QStringList{"--version"});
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
    Row("between the window's own",
        QStringList{"--tab", "agents", "-platform", "offscreen", "--vesk", "/v", "-reverse"},
        QStringList{"--tab", "agents", "--vesk", "/v"});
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

    Row("none", QStringList(), QString());
    Row("--version", QStringList{"--version"}, kVersionLine);
    Row("-V with more after it", QStringList{"-V", "--help", "--tab", "models"}, kVersionLine);
    Row("--help", QStringList{"--help"}, kUsage);
    Row("-h", QStringList{"-h"}, kUsage);
    Row("--help before --version", QStringList{"--help", "--version"}, kUsage);
    Row("not first", QStringList{"--tab", "update", "--version"}, QString());
    Row("capital", QStringList{"--Version"}, QString());
    Row("-v", QStringList{"-v"}, QString());
    Row("-H", QStringList{"-H"}, QString());
    Row("--version=1", QStringList{"--version=1"}, QString());
    Row("--help=x", QStringList{"--help=x"}, QString());
    Row("blank around", QStringList{" --version"}, QString());
    Row("after a Qt option", WithoutQtOptions({"-platform", "offscreen", "--version"}),
        kVersionLine);
}

void TestStartup::informationalAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(InformationalAnswer(arguments), expected);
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
