// The README's two set-up commands: scripts/demo installs and builds only what the window needs,
// and scripts/build, which scripts/test runs first, builds everything, also in a build folder
// that the demo made. Nothing is installed and nothing compiled: dpkg-query, apt-get and sudo are
// stand-ins that record what they are asked, and "cmake --build" only lists the commands ninja
// would run, which the test reads; the configuration is CMake's own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool WriteProgram(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

QStringList Lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Packages only the tests need; the demo must not ask for any of them.
const QStringList kTestPackages{
    "dbus-daemon", "lintian",         "weston",    "xvfb",
    "clang",       "clang-format-14", "appstream", "desktop-file-utils"};

} // namespace

class TestScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demoBuildsOnlyTheWindowAndTheBuildAllOfIt();
    void demoStateLastsAsLongAsARestartedWindow();

private:
    struct TRun
    {
        int Status = -1;
        QString Output;
    };

    // Runs one of the scripts with the stand-ins first on PATH, and the variables of extra; what
    // they recorded last time is cleared first.
    TRun Script(const QString &name, const QStringList &arguments,
                const QProcessEnvironment &extra = {})
    {
        for (const char *record : {"packages", "refused", "plan", "window", "restarted", "end"})
            QFile::remove(FDir.filePath(QString::fromLatin1(record)));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), FDir.filePath(QStringLiteral("bin")) + u':' +
                                                       environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("SHIM_LOG"), FDir.path());
        environment.insert(QStringLiteral("REAL_CMAKE"), QStringLiteral(VESK_CMAKE));
        environment.insert(QStringLiteral("VESK_BUILD_DIR"), BuildDir());
        environment.insert(QStringLiteral("TMPDIR"), FDir.filePath(QStringLiteral("tmp")));
        environment.remove(QStringLiteral("VESK_DEMO_HOME"));
        environment.insert(extra);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VESK_SOURCE_DIR "/scripts/") + name, arguments);
        TRun run;
        if (process.waitForFinished(100'000) && process.exitStatus() == QProcess::NormalExit)
            run.Status = process.exitCode();
        run.Output = QString::fromUtf8(process.readAll());
        return run;
    }

    QString BuildDir() const { return FDir.filePath(QStringLiteral("build")); }
    QStringList Packages() const { return Lines(FDir.filePath(QStringLiteral("packages"))); }
    QStringList Refused() const { return Lines(FDir.filePath(QStringLiteral("refused"))); }
    QStringList Window() const { return Lines(FDir.filePath(QStringLiteral("window"))); }
    // The programs the last build would link and the catalogues it would compile, in the build
    // folder.
    QStringList Planned() const
    {
        static const QRegularExpression linked(QStringLiteral("^: && \\S+ .* -o (\\S+) "));
        static const QRegularExpression compiled(QStringLiteral("/lrelease .* -qm (\\S+)$"));
        QStringList planned;
        for (const QString &line : Lines(FDir.filePath(QStringLiteral("plan")))) {
            for (const QRegularExpression *made : {&linked, &compiled}) {
                const QRegularExpressionMatch match = made->match(line);
                if (match.hasMatch() && !line.contains(u" -c "))
                    planned.append(QDir(BuildDir()).relativeFilePath(match.captured(1)));
            }
        }
        planned.sort();
        return planned;
    }
    QString Testing() const
    {
        for (const QString &line : Lines(BuildDir() + QStringLiteral("/CMakeCache.txt"))) {
            if (line.startsWith(u"BUILD_TESTING:"))
                return line;
        }
        return {};
    }

    QTemporaryDir FDir;
};

void TestScripts::initTestCase()
{
    QVERIFY(FDir.isValid());
    QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("tmp")));
    const QString bin = FDir.filePath(QStringLiteral("bin/"));
    // Every package is there already; the one asked for is the last argument.
    QVERIFY(WriteProgram(bin + QStringLiteral("dpkg-query"),
                         "#!/bin/sh\n"
                         "for word; do :; done\n"
                         "echo \"$word\" >>\"$SHIM_LOG/packages\"\n"
                         "printf 'install ok installed'\n"));
    for (const char *tool : {"apt-get", "sudo"})
        QVERIFY(WriteProgram(bin + QString::fromLatin1(tool),
                             "#!/bin/sh\necho \"$0 $*\" >>\"$SHIM_LOG/refused\"\nexit 1\n"));
    // The build is listed, not run; the window is a stand-in that says how it was started and
    // whether the demo's state folder was there.
    QVERIFY(
        WriteProgram(bin + QStringLiteral("cmake"),
                     "#!/usr/bin/env bash\n"
                     "[ \"${1:-}\" = --build ] || exec \"$REAL_CMAKE\" \"$@\"\n"
                     "dir=$2; shift 2\n"
                     "targets=()\n"
                     "for word; do [ \"$word\" = --target ] || targets+=(\"$word\"); done\n"
                     "ninja -C \"$dir\" -t commands \"${targets[@]}\" >\"$SHIM_LOG/plan\" || exit\n"
                     "cp \"$SHIM_LOG/bin/window\" \"$dir/vesk-settings\"\n"));
    // With SHIM_RESTART set it starts a new window of itself as Restart now does: apart, in a
    // session of its own, with the descriptors it has passed on; that one runs until the test
    // lets it end, and then says whether the state folder was still there.
    QVERIFY(WriteProgram(
        bin + QStringLiteral("window"),
        "#!/bin/sh\n"
        "if [ \"${1:-}\" = restarted ]; then\n"
        "    while [ ! -e \"$SHIM_LOG/end\" ] && [ -d \"$SHIM_LOG\" ]; do sleep 0.05; done\n"
        "    [ -d \"$VESK_DEMO_HOME\" ] && echo \"$VESK_DEMO_HOME\" >\"$SHIM_LOG/restarted\"\n"
        "    exit 0\n"
        "fi\n"
        "printf '%s\\n' \"$@\" >\"$SHIM_LOG/window\"\n"
        "[ -d \"$VESK_DEMO_HOME\" ] && echo \"$VESK_DEMO_HOME\" >>\"$SHIM_LOG/window\"\n"
        "[ -z \"${SHIM_RESTART:-}\" ] || setsid \"$0\" restarted </dev/null >/dev/null 2>&1 &\n"
        "exit 0\n"));
}

// A fresh folder from the demo holds the window (with the renderer of the icon it carries), the
// demo vesk and the catalogues, and no test program; the build then adds every test, and the
// demo again keeps them.
void TestScripts::demoBuildsOnlyTheWindowAndTheBuildAllOfIt()
{
    const QStringList window{"demo/vesk", "translations/vesk-settings_de.qm", "vesk-settings",
                             "vesk_icon_png"};

    TRun demo = Script(QStringLiteral("demo"), {QStringLiteral("--tab"), QStringLiteral("models")});
    QVERIFY2(demo.Status == 0, qPrintable(demo.Output));
    QVERIFY(Packages().contains(QStringLiteral("qt6-base-dev")));
    QVERIFY(Packages().contains(QStringLiteral("qt6-tools-dev")));
    QVERIFY(Packages().contains(QStringLiteral("qt6-base-private-dev")));
    for (const QString &package : kTestPackages)
        QVERIFY2(!Packages().contains(package), qPrintable(package));
    QCOMPARE(Refused(), QStringList());
    QCOMPARE(Testing(), QStringLiteral("BUILD_TESTING:BOOL=OFF"));
    QCOMPARE(Planned(), window);
    // Started on the demo vesk with the arguments given, its state in a folder of its own that
    // is gone once the window has closed.
    const QStringList started = Window();
    QCOMPARE(started.mid(0, 4),
             (QStringList{"--vesk", BuildDir() + QStringLiteral("/demo/vesk"), "--tab", "models"}));
    QCOMPARE(started.size(), 5);
    QVERIFY(started.at(4).startsWith(FDir.filePath(QStringLiteral("tmp/vesk-demo."))));
    QTRY_VERIFY(!QFileInfo::exists(started.at(4)));

    const TRun build = Script(QStringLiteral("build"), {});
    QVERIFY2(build.Status == 0, qPrintable(build.Output));
    for (const QString &package : kTestPackages)
        QVERIFY2(Packages().contains(package), qPrintable(package));
    QCOMPARE(Testing(), QStringLiteral("BUILD_TESTING:BOOL=ON"));
    const QStringList everything = Planned();
    for (const QString &program : window + QStringList{"tests/test_models", "tests/test_scripts",
                                                       "tests/test_window", "bench/vesk_bench"})
        QVERIFY2(everything.contains(program), qPrintable(program));

    demo = Script(QStringLiteral("demo"), {});
    QVERIFY2(demo.Status == 0, qPrintable(demo.Output));
    QCOMPARE(Testing(), QStringLiteral("BUILD_TESTING:BOOL=ON"));
    QCOMPARE(Planned(), window);
}

// Restart now starts a new window, which outlives the first: the demo's state (an update made
// in the first window, say) stays while the new one runs, and goes once it has ended. The script
// itself ends with the first window, as the window's own start does.
void TestScripts::demoStateLastsAsLongAsARestartedWindow()
{
    QProcessEnvironment restart;
    restart.insert(QStringLiteral("SHIM_RESTART"), QStringLiteral("1"));
    const auto endWindow = [this] {
        QFile end(FDir.filePath(QStringLiteral("end")));
        QVERIFY(end.open(QIODevice::WriteOnly));
    };
    const auto ending = qScopeGuard(endWindow);

    const TRun demo = Script(QStringLiteral("demo"), {}, restart);
    QVERIFY2(demo.Status == 0, qPrintable(demo.Output));
    const QString state = Window().value(2);
    QVERIFY(state.startsWith(FDir.filePath(QStringLiteral("tmp/vesk-demo."))));
    QVERIFY(QFileInfo(state).isDir());

    endWindow();
    QTRY_COMPARE(Lines(FDir.filePath(QStringLiteral("restarted"))), QStringList{state});
    QTRY_VERIFY(!QFileInfo::exists(state));
}

QTEST_GUILESS_MAIN(TestScripts)
#include "test_scripts.moc"
