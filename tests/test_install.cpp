// The program as a user gets it: installed with cmake --install into a private root, and packed
// by CPack as a Debian package, each checked with Debian's own validators.

#include "core/commandline.h"
#include "pages/pagetable.h"
#include "table.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Installs the build tree once into a temporary root, then checks that tree and a freshly packed
// .deb against the constants compiled into the program. The tests share the root, filled before
// the first of them runs, and kInstalled, the sorted file list that both the install and the
// package must equal. External tools go through Run, whose Status is 0 only after a normal,
// successful exit; Describe turns a result into the failure message. The small readers return an
// empty string for a missing file or key, so comparisons with expected values fail without a
// separate error path.
const QString kId = QString::fromLatin1(kApplicationId);

// Every file that an install puts under the prefix /usr, and nothing else.
const QStringList kInstalled{
    QStringLiteral("usr/bin/vesk-settings"),
    QStringLiteral("usr/share/applications/org.veskara.Settings.desktop"),
    QStringLiteral("usr/share/doc/vesk-settings/changelog.gz"),
    QStringLiteral("usr/share/doc/vesk-settings/copyright"),
    QStringLiteral("usr/share/icons/hicolor/128x128/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/16x16/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/24x24/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/256x256/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/32x32/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/48x48/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/64x64/apps/org.veskara.Settings.png"),
    QStringLiteral("usr/share/icons/hicolor/scalable/apps/org.veskara.Settings.svg"),
    QStringLiteral("usr/share/man/man1/vesk-settings.1.gz"),
    QStringLiteral("usr/share/metainfo/org.veskara.Settings.metainfo.xml"),
    QStringLiteral("usr/share/vesk-settings/translations/vesk-settings_de.qm"),
};

// Output and Errors hold the two streams separately, because some checks demand silence on one
// while reading the other.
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
    // A missing program fails here. Errors then carries the reason, so a check of Status alone
    // still yields a useful message through Describe.
    if (!process.waitForStarted(10'000)) {
        run.Errors = program + QStringLiteral(" did not start (scripts/deps installs it): ") +
                     process.errorString();
        return run;
    }
    if (!process.waitForFinished(60'000)) {
        // The child has to be reaped after the kill, hence the second wait without a limit;
        // otherwise the QProcess would be destroyed while its process still runs. Whatever the
        // tool had printed is not kept.
        process.kill();
        process.waitForFinished(-1);
        run.Errors = program + QStringLiteral(" did not end within a minute");
        return run;
    }
    run.Output = QString::fromUtf8(process.readAllStandardOutput());
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    // A crash has no meaningful exit code, so Status stays at -1 and "Status == 0" rules out a
    // failed start, a timeout, a crash and an error status in one check.
    if (process.exitStatus() == QProcess::NormalExit)
        run.Status = process.exitCode();
    return run;
}

QString Describe(const TRun &run)
{
    // The two texts are filled in by a single arg call. With one call for each, a "%3" printed by
    // the tool would be taken for a placeholder.
    return QStringLiteral("status %1\n%2%3").arg(run.Status).arg(run.Output, run.Errors);
}

QStringList FilesUnder(const QString &root)
{
    QStringList files;
    // Hidden files are included so that a stray dot file shows up as a difference. Directories are
    // not listed, so an empty one goes unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // QDirIterator promises no order. Sorting compares character by character, which is why
    // kInstalled has 128x128 before 16x16 and 24x24 before 256x256; a new entry there must keep
    // this order.
    files.sort();
    return files;
}

// The value of a key in the [Desktop Entry] group.
QString DesktopValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The "=" keeps longer and localised keys from matching: "Name=" does not match
    // "Name[de]=...". For the key Exec, the line "Exec=vesk-settings" loses its first five
    // characters and gives "vesk-settings".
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
    // atEnd is also true after a parse error, so malformed XML ends the loop and gives an empty
    // string.
    while (!xml.atEnd()) {
        // The first match in document order wins, at any depth.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element) {
            return attribute.isEmpty() ? xml.readElementText()
                                       : xml.attributes().value(attribute).toString();
        }
    }
    return QString();
}

QString ReadText(const QString &path)
{
    // An unreadable file gives an empty string, which the size checks in
    // licenceIsStatedAlikeEverywhere then reject.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The paragraphs of a machine-readable Debian copyright file, each a map of its fields; a
// field's continuation lines follow its first line, one to a line, a lone "." as a blank line.
QList<QMap<QString, QString>> Dep5Paragraphs(const QString &text)
{
    // For example, the lines "License: Expat", " First.", " ." and " Second." give the field
    // License the value "Expat\nFirst.\n\nSecond.", so the licence text comes out with the same
    // blank lines as in a plain text file.
    QList<QMap<QString, QString>> paragraphs;
    for (const QString &block : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QMap<QString, QString> fields;
        QString field;
        for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u' ') && !field.isEmpty()) {
                // Just one space is removed, so deeper indentation in the text survives.
                const QString more = line.mid(1);
                fields[field] += u'\n' + (more == u"." ? QString() : more);
            } else {
                // Only the first colon separates name from value; a value with colons of its own,
                // such as a URL, stays whole.
                field = line.section(u':', 0, 0);
                fields[field] = line.section(u':', 1).trimmed();
            }
        }
        paragraphs.append(fields);
    }
    return paragraphs;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each row that the partner adds.
class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before all the tests; if it fails, Qt Test runs none of them, so they can rely on a
    // complete install.
    void initTestCase();

    void installsEveryFileAndNoOther();
    void validatorsFindNothing_data();
    void validatorsFindNothing();
    void pngIconsAreTheSvgAtTheirSize_data();
    void pngIconsAreTheSvgAtTheirSize();
    void filesNameOneApplication();
    void filesStateTheVersionOfTheBuild_data();
    void filesStateTheVersionOfTheBuild();
    void licenceIsStatedAlikeEverywhere();
    void installedProgramAnswers_data();
    void installedProgramAnswers();
    void packageHoldsTheSameFilesAndPassesLintian();

private:
    // Takes a path in the form used by kInstalled, without a leading slash: QTemporaryDir refuses
    // absolute paths and returns an empty string.
    QString Installed(const QString &file) const { return FRoot.filePath(file); }

    // Filled by initTestCase and deleted with the test object, so nothing of the install outlives
    // the run.
    QTemporaryDir FRoot;
};

void TestInstall::initTestCase()
{
    QVERIFY(FRoot.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DESTDIR is put in front of the prefix: files land in <root>/usr/... while the install itself
    // still sees /usr as its prefix. The build must be finished beforehand, as cmake --install
    // builds nothing.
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
    // This relies on the comparison above: a missing file would also count as not executable and
    // slip through.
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
    // Without --no-net the result would depend on the network, since appstreamcli checks the URLs
    // in the file.
    Row("metainfo", "appstreamcli", QStringList{"validate", "--no-net"},
        "usr/share/metainfo/org.veskara.Settings.metainfo.xml");
    // The -l makes man read the given file instead of searching for an installed page of that
    // name.
    Row("manual page", "man", QStringList{"--warnings", "-l"},
        "usr/share/man/man1/vesk-settings.1.gz");
}

void TestInstall::validatorsFindNothing()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // man formats to the terminal's width unless told otherwise; a fixed width makes its
    // line-breaking warnings the same everywhere.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    const TRun run = Run(program, arguments << Installed(file), environment);
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    if (program == u"man") {
        // The page itself goes to standard output; groff's warnings to standard error.
        QCOMPARE(run.Errors, QString());
        // Silence on standard error would prove little if no page had been rendered.
        QVERIFY(run.Output.contains(QStringLiteral("vesk-settings")));
    } else if (program == u"appstreamcli") {
        // It passes with warnings too, so any finding above the pedantic level fails here; the
        // one pedantic note is the capital letter that reverse-DNS ids commonly have.
        QVERIFY2(run.Output.contains(QStringLiteral("Validation was successful")),
                 qPrintable(Describe(run)));
        // MultilineOption lets ^ match at the start of each line, not just at the start of the
        // output. A line beginning "P: " does not match.
        static const QRegularExpression finding(QStringLiteral("^[EWI]: "),
                                                QRegularExpression::MultilineOption);
        QVERIFY2(!run.Output.contains(finding), qPrintable(Describe(run)));
    } else {
        // desktop-file-validate can print warnings and still exit with 0, so both streams must be
        // empty.
        QCOMPARE(run.Output + run.Errors, QString());
    }
}

void TestInstall::pngIconsAreTheSvgAtTheirSize_data()
{
    QTest::addColumn<int>("size");
    // These are the sizes of the PNG files in kInstalled; a size added there needs a row here to
    // have its picture checked.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
}

void TestInstall::pngIconsAreTheSvgAtTheirSize()
{
    QFETCH(int, size);

    const QString path =
        Installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kId));
    const QImage icon(path, "PNG");
    // A file that is missing or cannot be decoded gives a null image of size 0x0 and fails here,
    // before any pixel is read.
    QCOMPARE(icon.size(), QSize(size, size));
    // The SVG's rounded square leaves the corners clear, and between the arms of its V, below
    // the dot, shows its own colour.
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    // Multiplying before dividing keeps the integer result useful: size 16 reads the pixel (8, 7),
    // size 24 (12, 10) and size 256 (128, 112).
    QCOMPARE(icon.pixelColor(size / 2, size * 7 / 16), QColor(0x0B, 0x12, 0x20));
}

void TestInstall::filesNameOneApplication()
{
    // Both paths are built from kId, so a file installed under another id reads as empty and fails
    // the comparisons.
    const QString entry =
        Installed(QStringLiteral("usr/share/applications/") + kId + QStringLiteral(".desktop"));
    const QString metainfo =
        Installed(QStringLiteral("usr/share/metainfo/") + kId + QStringLiteral(".metainfo.xml"));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("id")), kId);
    QCOMPARE(XmlValue(metainfo, QStringLiteral("launchable")), kId + QStringLiteral(".desktop"));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("binary")), QString::fromLatin1(kProgramName));
    QCOMPARE(DesktopValue(entry, QStringLiteral("Icon")), kId);
    QCOMPARE(DesktopValue(entry, QStringLiteral("Exec")), QString::fromLatin1(kProgramName));
    // Qt names the window's X11 class after the application name, which main sets to this.
    QCOMPARE(DesktopValue(entry, QStringLiteral("StartupWMClass")),
             QString::fromLatin1(kProgramName));
    QCOMPARE(DesktopValue(entry, QStringLiteral("StartupNotify")), QStringLiteral("true"));
    // GNOME offers its notification settings for the applications that say they send notices.
    QCOMPARE(DesktopValue(entry, QStringLiteral("X-GNOME-UsesNotifications")),
             QStringLiteral("true"));
}

void TestInstall::filesStateTheVersionOfTheBuild_data()
{
    // The first capture group of each pattern must be the version and nothing else, as it is
    // compared whole.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pattern");

    // The newest release comes first in both lists.
    Row("metainfo release", "usr/share/metainfo/org.veskara.Settings.metainfo.xml",
        R"re(<release version="([^"]*)")re");
    Row("changelog", "usr/share/doc/vesk-settings/changelog.gz",
        R"re(^vesk-settings \(([^)]*)\) )re");
    // The "re" delimiter is needed because the pattern contains )" itself, which would end a plain
    // raw string.
    Row("manual page footer", "usr/share/man/man1/vesk-settings.1.gz",
        R"re(^\.TH \S+ 1 "[^"]*" "vesk-settings ([^"]*)")re");
}

// The version is set once, in project(): the manual page is made with it, and the release
// notes written by hand for each release must name it.
void TestInstall::filesStateTheVersionOfTheBuild()
{
    QFETCH(QString, file);
    QFETCH(QString, pattern);

    QString text;
    if (file.endsWith(QStringLiteral(".gz"))) {
        // The -c sends the text to standard output and leaves the .gz in place; without it gzip
        // would replace the installed file.
        const TRun run = Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), Installed(file)});
        QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
        text = run.Output;
    } else {
        QFile read(Installed(file));
        QVERIFY2(read.open(QIODevice::ReadOnly), qPrintable(read.fileName()));
        text = QString::fromUtf8(read.readAll());
    }
    // Only the first match counts, so an older release further down neither helps nor harms.
    const QRegularExpressionMatch match =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text.left(400)));
    QCOMPARE(match.captured(1), QString::fromLatin1(kWindowVersion));
}

void TestInstall::licenceIsStatedAlikeEverywhere()
{
    // LICENSE: "MIT License", the holder's line, then the terms.
    const QStringList licence = ReadText(QStringLiteral(VESK_SOURCE_DIR "/LICENSE"))
                                    .trimmed()
                                    .split(QStringLiteral("\n\n"));
    // Guards the indexes below. An unreadable LICENSE splits into one empty part and stops here.
    QVERIFY(licence.size() > 2);
    QCOMPARE(licence[0], QStringLiteral("MIT License"));
    QVERIFY2(licence[1].startsWith(QStringLiteral("Copyright ")), qPrintable(licence[1]));
    const QString holder = licence[1].mid(QStringLiteral("Copyright ").size());
    // The trim above matters here: the text built by Dep5Paragraphs has no final newline, so one
    // left on the terms would break the comparison.
    const QString terms = licence.mid(2).join(QStringLiteral("\n\n"));

    const QList<QMap<QString, QString>> copyright = Dep5Paragraphs(
        ReadText(Installed(QStringLiteral("usr/share/doc/vesk-settings/copyright"))));
    QVERIFY(copyright.size() > 1);
    QCOMPARE(copyright[0].value(QStringLiteral("Format")),
             QStringLiteral("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    QMap<QString, QString> licenceOf; // by the Files field
    QMap<QString, QString> textOf;    // of each stand-alone License paragraph, by its name
    for (const QMap<QString, QString> &paragraph : copyright.mid(1)) {
        // The field's first line is the licence's short name and the lines after it are the text:
        // "Expat\nFirst." splits into "Expat" and "First.".
        const QString name = paragraph.value(QStringLiteral("License")).section(u'\n', 0, 0);
        if (paragraph.contains(QStringLiteral("Files"))) {
            licenceOf[paragraph.value(QStringLiteral("Files"))] = name;
            QCOMPARE(paragraph.value(QStringLiteral("Copyright")), holder);
        } else {
            textOf[name] = paragraph.value(QStringLiteral("License")).section(u'\n', 1);
        }
    }
    // Expat is the name the format gives the MIT licence.
    QCOMPARE(licenceOf.value(QStringLiteral("*")), QStringLiteral("Expat"));
    QCOMPARE(textOf.value(QStringLiteral("Expat")), terms);

    const QString metainfo =
        Installed(QStringLiteral("usr/share/metainfo/") + kId + QStringLiteral(".metainfo.xml"));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("project_license")), QStringLiteral("MIT"));
    QCOMPARE(XmlValue(metainfo, QStringLiteral("metadata_license")), QStringLiteral("CC0-1.0"));
    // Files patterns refer to the source tree, hence data/ and not the installed path.
    QCOMPARE(licenceOf.value(QStringLiteral("data/") + kId + QStringLiteral(".metainfo.xml")),
             QStringLiteral("CC0-1.0"));
    QVERIFY(textOf.contains(QStringLiteral("CC0-1.0")));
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
    // With no display to reach and no platform chosen from outside, an answer shows that the
    // program prints it without needing a window system.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const TRun run = Run(Installed(QStringLiteral("usr/bin/vesk-settings")), {option}, environment);
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    // The expected text comes from the program's own function and page table, so this checks that
    // the installed binary prints exactly that, down to the last newline.
    QCOMPARE(run.Output, InformationalAnswer({option}, PageNames()));
    QCOMPARE(run.Errors, QString());
}

void TestInstall::packageHoldsTheSameFilesAndPassesLintian()
{
    QTemporaryDir out;
    // CPack reads the configuration from the build tree, while -B sends the package to the
    // temporary directory, where no earlier package can be mistaken for this one.
    TRun run = Run(QStringLiteral(VESK_CPACK),
                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                    QStringLiteral(VESK_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                    out.path()});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    const QStringList made = QDir(out.path())
                                 .entryList({QStringLiteral("vesk-settings_%1_*.deb")
                                                 .arg(QString::fromLatin1(kWindowVersion))});
    // Exactly one match is required before first() is used; none means that CPack gave the package
    // another name or version.
    QVERIFY2(made.size() == 1, qPrintable(Describe(run)));
    const QString package = out.filePath(made.first());

    run = Run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), package});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    QStringList files;
    for (const QString &line : run.Output.split(u'\n', Qt::SkipEmptyParts)) {
        // A line ends like "root/root 1234 <date> <time> ./usr/bin/vesk-settings"; the part after
        // the last space is the path, and dropping "./" gives the form of kInstalled. This works
        // only for paths without spaces.
        const QString path = line.section(u' ', -1);
        // Directories are held to root ownership too, since this comes before they are left out.
        QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
        if (!path.endsWith(u'/'))
            files.append(path.mid(2)); // ./usr/...
    }
    files.sort();
    QCOMPARE(files, kInstalled);

    // Given several field names, dpkg-deb prints each as "Name: value", which the checks below
    // match; for a single one it would print the bare value.
    run = Run(QStringLiteral("dpkg-deb"),
              {QStringLiteral("--field"), package, QStringLiteral("Section"),
               QStringLiteral("Recommends"), QStringLiteral("Depends")});
    QVERIFY2(run.Status == 0, qPrintable(Describe(run)));
    // The newline in the pattern pins the end of the value, so "utils" with anything after it
    // fails.
    QVERIFY2(run.Output.contains(QStringLiteral("Section: utils\n")), qPrintable(run.Output));
    QVERIFY2(
        run.Output.contains(QStringLiteral("Recommends: qt6-wayland, qt6-translations-l10n\n")),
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

// The guiless main creates a QCoreApplication, so the tests need no display; QImage works without
// a GUI application.
QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
