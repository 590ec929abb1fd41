// The real program on a real X server: tests/under-xvfb starts a private Xvfb and runs this
// program against it. Its window must carry the application's icon in _NET_WM_ICON, the pixels
// that X11 task bars draw, as xprop reads them.

#include "table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

struct TIcon
{
    int Width = 0;
    int Height = 0;
    QList<quint32> Pixels; // ARGB, row by row
};

// The standard output of a short X tool; empty when it fails or finds nothing.
QString Output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished(-1);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The program's top-level window once the server shows it: the one of its X11 class that
// carries the program's process id and is viewable. Empty until then.
QString MappedWindowOf(qint64 pid)
{
    static const QRegularExpression ofTheClass(
        QStringLiteral(R"(^\s*(0x[0-9a-f]+) .*\("vesk-settings" "vesk-settings"\))"),
        QRegularExpression::MultilineOption);
    const QString tree = Output(QStringLiteral("xwininfo"), {"-root", "-tree"});
    for (const QRegularExpressionMatch &match : ofTheClass.globalMatch(tree)) {
        const QString window = match.captured(1);
        const QString owner =
            Output(QStringLiteral("xprop"), {"-id", window, "-notype", "_NET_WM_PID"});
        if (owner.trimmed() != QStringLiteral("_NET_WM_PID = %1").arg(pid))
            continue;
        if (Output(QStringLiteral("xwininfo"), {"-id", window})
                .contains(QStringLiteral("Map State: IsViewable")))
            return window;
    }
    return QString();
}

// _NET_WM_ICON of a window as xprop prints it in full: width, height and the pixels of each
// icon in turn. Empty while the window has none, or when the numbers do not add up.
QList<TIcon> IconsOf(const QString &window)
{
    const QString text =
        Output(QStringLiteral("xprop"), {"-id", window, "-len", "67108864", "-notype", "-f",
                                         "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON"});
    const qsizetype equals = text.indexOf(QStringLiteral(" = "));
    if (!text.startsWith(QStringLiteral("_NET_WM_ICON")) || equals < 0)
        return {};
    QList<quint32> numbers;
    for (const QString &number : text.mid(equals + 3).split(u',')) {
        bool ok = false;
        numbers.append(number.trimmed().toUInt(&ok));
        if (!ok)
            return {};
    }
    QList<TIcon> icons;
    for (qsizetype at = 0; at + 2 <= numbers.size();) {
        TIcon icon{int(numbers[at]), int(numbers[at + 1]), {}};
        const qsizetype count = qsizetype(icon.Width) * icon.Height;
        at += 2;
        if (count == 0 || at + count > numbers.size())
            return {};
        icon.Pixels = numbers.mid(at, count);
        at += count;
        icons.append(icon);
    }
    return icons;
}

// The application's icon, as data/org.veskara.Settings.svg draws it: the corners clear, and
// between the arms of its V, below the dot, the colour of its square.
bool IsTheIcon(const TIcon &icon)
{
    const auto pixel = [&icon](int x, int y) { return icon.Pixels[y * icon.Width + x]; };
    return icon.Width == icon.Height && pixel(0, 0) >> 24 == 0 &&
           pixel(icon.Width / 2, icon.Height * 7 / 16) == 0xFF0B1220u;
}

bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(content) == content.size();
}

} // namespace

class TestX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void serverOutlivesItsLastClient();
    void windowCarriesTheIcon_data();
    void windowCarriesTheIcon();

private:
    QTemporaryDir FRoot; // an install of the build, under usr/
    QTemporaryDir FHome; // the program's home, data folders and demo state
};

void TestX11::initTestCase()
{
    QVERIFY2(qEnvironmentVariable("QT_QPA_PLATFORM") == u"xcb" &&
                 !qEnvironmentVariableIsEmpty("DISPLAY"),
             "run through tests/under-xvfb");
    QVERIFY(FRoot.isValid() && FHome.isValid());

    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), FRoot.path());
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral(VESK_CMAKE),
                  {"--install", VESK_BUILD_DIR, "--prefix", QStringLiteral("/usr")});
    QVERIFY(install.waitForFinished(60'000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    // The hicolor theme's index, as a desktop's icon theme package brings it, with only the
    // folders the install fills.
    QByteArray index = "[Icon Theme]\nName=Hicolor\nDirectories=";
    QByteArray folders;
    const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    for (const int size : sizes) {
        const QByteArray folder = QByteArray::number(size) + 'x' + QByteArray::number(size);
        index += folder + "/apps,";
        folders += "\n[" + folder + "/apps]\nSize=" + QByteArray::number(size) + "\nType=Fixed\n";
    }
    index.chop(1);
    QVERIFY(WriteFile(FRoot.filePath(QStringLiteral("usr/share/icons/hicolor/index.theme")),
                      index + '\n' + folders));
    QVERIFY(QDir().mkpath(FHome.filePath(QStringLiteral("nothing"))));
}

// An Xvfb that resets when its last client leaves refuses the connections that come during the
// reset: the test's own xprop, often that last client, made the window's start fail now and then.
// A reset also drops the root window's properties, which shows it at once.
void TestX11::serverOutlivesItsLastClient()
{
    const QString mark = QStringLiteral("VESK_TEST_MARK");
    QVERIFY(Output(QStringLiteral("xprop"), {"-root", "-f", mark, "8s", "-set", mark, "kept"})
                .isEmpty());
    QCOMPARE(Output(QStringLiteral("xprop"), {"-root", "-notype", mark}),
             mark + QStringLiteral(" = \"kept\"\n"));
}

void TestX11::windowCarriesTheIcon_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dataFolders");

    // The build's own program has no icon files beside it: the theme gives the icon, or without
    // one the icon built into the program, as when scripts/demo opens it.
    Row("found by the icon theme", QStringLiteral(VESK_BUILD_DIR "/vesk-settings"),
        FRoot.filePath("usr/share"));
    Row("built into the program", QStringLiteral(VESK_BUILD_DIR "/vesk-settings"),
        FHome.filePath("nothing"));
    // An install under a prefix that no data folder names, as under /opt.
    Row("beside the installed program", FRoot.filePath("usr/bin/vesk-settings"),
        FHome.filePath("nothing"));
}

void TestX11::windowCarriesTheIcon()
{
    QFETCH(QString, program);
    QFETCH(QString, dataFolders);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No desktop's own theme plugin, and no icons of whoever runs the tests.
    for (const char *name : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_DATA_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), FHome.path());
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataFolders);
    environment.insert(QStringLiteral("VESK_DEMO_HOME"), FHome.filePath(QStringLiteral("demo")));

    QProcess window;
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(program, {QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    QVERIFY2(window.waitForStarted(10'000), qPrintable(window.errorString()));
    const auto stop = qScopeGuard([&window] {
        window.terminate();
        if (!window.waitForFinished(10'000)) {
            window.kill();
            window.waitForFinished(-1);
        }
    });

    // A program that ends at start fails at once rather than at the end of the wait.
    QString id;
    QTRY_VERIFY_WITH_TIMEOUT(window.state() != QProcess::Running ||
                                 !(id = MappedWindowOf(window.processId())).isEmpty(),
                             30'000);
    QVERIFY2(window.state() == QProcess::Running,
             qPrintable(QStringLiteral("the program ended with %1").arg(window.exitCode())));
    QList<TIcon> icons;
    QTRY_VERIFY_WITH_TIMEOUT(!(icons = IconsOf(id)).isEmpty(), 10'000);

    QList<int> sizes;
    for (const TIcon &icon : std::as_const(icons)) {
        QVERIFY2(IsTheIcon(icon), qPrintable(QStringLiteral("%1 px").arg(icon.Width)));
        if (!sizes.contains(icon.Width))
            sizes.append(icon.Width);
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}

QTEST_GUILESS_MAIN(TestX11)
#include "table.h"
#include "test_x11.moc"
