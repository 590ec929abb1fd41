// The program as a user gets it: installed with cmake --install into a private root, and packed
// by CPack as a Debian package, each checked with Debian's own validators.

#include "commandline.h"
#include "table.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kId = QString::fromLatin1(kApplicationId);

// Every file that an install puts under the prefix /usr, and nothing else.
const QStringList kInstalled{
    QStringLiteral("usr/bin/vesk-settings"),
    QStringLiteral("usr/share/applications/org.veskara.Settings.desktop"),
    QStringLiteral("usr/share/doc/vesk-settings/changelog.gz"),
    QStringLiteral("usr/share/doc/vesk-settings/copyright"),
    QStringLiteral("usr/share/icons/hicolor/scalable/apps/org.veskara.Settings.svg"),
    QStringLiteral("usr/share/man/man1/vesk-settings.1.gz"),
    QStringLiteral("usr/share/metainfo/org.veskara.Settings.metainfo.xml"),
};

struct TRun
{
    int Status = -1; // -1: the program did not start or did not end in time
    QString Output;
    QString Errors;
};

// Runs a tool that the checks rely on; one that is missing fails the test, since the README's
// set-up installs every one of them.
TRun Run(const QString &program, const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    TRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10'000)) {
        run.Errors = program + QStringLiteral(" did not start (scripts/deps installs it): ") +
                     process.errorString();
        return run;
    }
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished(-1);
        run.Errors = program + QStringLiteral(" did not end within a minute");
        return run;
    }
    run.Output = QString::fromUtf8(process.readAllStandardOutput());
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        run.Status = process.exitCode();
    return run;
}

QString Describe(const TRun &run)
{
    return QStringLiteral("status %1\n%2%3").arg(run.Status).arg(run.Output, run.Errors);
}

QStringList FilesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The value of a key in the [Desktop Entry] group.
QString DesktopValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString prefix = key + u'=';
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

// The text of the first element of that name, or of its attribute when one is named.
QString XmlValue(const QString &path, const QString &element, const QString &attribute = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element) {
            return attribute.isEmpty() ? xml.readElementText()
                                       : xml.attributes().value(attribute).toString();
        }
    }
    return QString();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void installsEveryFileAndNoOther();
    void validatorsFindNothing_data();
    void validatorsFindNothing();
    void filesNameOneApplication();
    void installedProgramAnswers_data();
    void installedProgramAnswers();
    void packageHoldsTheSameFilesAndPassesLintian();

private:
    QString Installed(const QString &file) const { return FRoot.filePath(file); }

    QTemporaryDir FRoot;
};

void TestInstall::initTestCase()
{
    QVERIFY(FRoot.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), FRoot.path());
    const TRun run = Run(QStringLiteral(VESK_CMAKE),
                         {QStringLiteral("--install"), QStringLiteral(VESK_BUILD_DIR),
                          QStringLiteral("--prefix"), QStringLiteral("/usr")},
                         environment);
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
}

void TestInstall::installsEveryFileAndNoOther()
{
    QCOMPARE(FilesUnder(FRoot.path()), kInstalled);
    const QFileInfo program(Installed(QStringLiteral("usr/bin/vesk-settings")));
    QVERIFY(program.isExecutable());
    for (const QString &file : kInstalled) {
        if (file != u"usr/bin/vesk-settings")
            QVERIFY2(!QFileInfo(Installed(file)).isExecutable(), qPrintable(file));
    }
}

void TestInstall::validatorsFindNothing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");

    Row("desktop entry", "desktop-file-validate", QStringList(),
        "usr/share/applications/org.veskara.Settings.desktop");
    Row("metainfo", "appstreamcli", QStringList{"validate", "--no-net"},
        "usr/share/metainfo/org.veskara.Settings.metainfo.xml");
    Row("manual page", "man", QStringList{"--warnings", "-l"},
        "usr/share/man/man1/vesk-settings.1.gz");
}

void TestInstall::validatorsFindNothing()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    const TRun run = Run(program, arguments << Installed(file), environment);
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    if (program == u"man") {
        // The page itself goes to standard output; groff's warnings to standard error.
        QCOMPARE(run.Errors, QString());
        QVERIFY(run.Output.contains(QStringLiteral("vesk-settings")));
    } else if (program == u"appstreamcli") {
        // It passes with warnings too, so any finding above the pedantic level fails here; the
        // one pedantic note is the capital letter that reverse-DNS ids commonly have.
        QVERIFY2(run.Output.contains(QStringLiteral("Validation was successful")),
                 qPrintable(Describe(run)));
        static const QRegularExpression finding(QStringLiteral("^[EWI]: "),
                                                QRegularExpression::MultilineOption);
        QVERIFY2(!run.Output.contains(finding), qPrintable(Describe(run)));
    } else {
        QCOMPARE(run.Output + run.Errors, QString());
    }
}

void TestInstall::filesNameOneApplication()
{
    const QString entry =
        Installed(QStringLiteral("usr/share/applications/") + kId + QStringLiteral(".desktop"));
    const QString metainfo =
        Installed(QStringLiteral("usr/share/metainfo/") + kId + QStringLiteral(".metainfo.xml"));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("id")), kId);
    QCOMPARE(XmlValue(metainfo, QStringLiteral("launchable")), kId + QStringLiteral(".desktop"));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("binary")), QString::fromLatin1(kProgramName));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("release"), QStringLiteral("version")),
             QString::fromLatin1(kWindowVersion));
    QCOMPARE(DesktopValue(entry, QStringLiteral("Icon")), kId);
    QCOMPARE(DesktopValue(entry, QStringLiteral("Exec")), QString::fromLatin1(kProgramName));
    // Qt names the window's X11 class after the application name, which main sets to this.
    QCOMPARE(DesktopValue(entry, QStringLiteral("StartupWMClass")),
             QString::fromLatin1(kProgramName));
    QCOMPARE(DesktopValue(entry, QStringLiteral("StartupNotify")), QStringLiteral("true"));
}

void TestInstall::installedProgramAnswers_data()
{
    QTest::addColumn<QString>("option");
    Row("--version", "--version");
    Row("--help", "--help");
}

void TestInstall::installedProgramAnswers()
{
    QFETCH(QString, option);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const TRun run = Run(Installed(QStringLiteral("usr/bin/vesk-settings")), {option}, environment);
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    QCOMPARE(run.Output, InformationalAnswer({option}));
    QCOMPARE(run.Errors, QString());
}

void TestInstall::packageHoldsTheSameFilesAndPassesLintian()
{
    QTemporaryDir out;
    TRun run = Run(QStringLiteral(VESK_CPACK),
                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                    QStringLiteral(VESK_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                    out.path()});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    const QStringList made = QDir(out.path())
                                 .entryList({QStringLiteral("vesk-settings_%1_*.deb")
                                                 .arg(QString::fromLatin1(kWindowVersion))});
    QVERIFY2(made.size() == 1, qPrintable(Describe(run)));
    const QString package = out.filePath(made.first());

    run = Run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), package});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    QStringList files;
    for (const QString &line : run.Output.split(u'\n', Qt::SkipEmptyParts)) {
        const QString path = line.section(u' ', -1);
        QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
        if (!path.endsWith(u'/'))
            files.append(path.mid(2)); // ./usr/...
    }
    files.sort();
    QCOMPARE(files, kInstalled);

    run = Run(QStringLiteral("dpkg-deb"),
              {QStringLiteral("--field"), package, QStringLiteral("Section"),
               QStringLiteral("Recommends"), QStringLiteral("Depends")});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    QVERIFY2(run.Output.contains(QStringLiteral("Section: utils\n")), qPrintable(run.Output));
    QVERIFY2(run.Output.contains(QStringLiteral("Recommends: qt6-wayland\n")),
             qPrintable(run.Output));
    // Computed from the program's libraries, not written by hand.
    QVERIFY2(run.Output.contains(QStringLiteral("libqt6widgets6 (>=")), qPrintable(run.Output));

    run = Run(QStringLiteral("lintian"),
              {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), package});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    static const QRegularExpression finding(QStringLiteral("^[EW]: "),
                                            QRegularExpression::MultilineOption);
    QVERIFY2(!run.Output.contains(finding), qPrintable(Describe(run)));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
