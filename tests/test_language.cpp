// Which catalogues the window loads for the user's languages, from where, and what the real
// program then says: German under a German locale, its texts as written under C or English.
#include "core/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

const QString kBuilt = QStringLiteral(VESK_BUILD_DIR "/translations");

QString Toolkit()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

void Copy(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    QVERIFY2(QFile::copy(from, to), qPrintable(from + QStringLiteral(" -> ") + to));
}

// A text of ours and one of the toolkit's, as the window would show them now.
QString Ours()
{
    return QCoreApplication::translate("TStartup", "%1 is not set");
}

QString Yes()
{
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

struct TRun
{
    int Status = -1;
    QString Output;
    QString Errors;
};

// The real program where no display can be opened, in the given language environment.
TRun RunWithoutDisplay(const QStringList &languageVariables, const QStringList &arguments = {})
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &variable : languageVariables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VESK_BUILD_DIR "/vesk-settings"), arguments);
    TRun run;
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished(-1);
        return run;
    }
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromUtf8(process.readAllStandardOutput());
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void languageIsTheFirstWeHaveOrEnglish_data();
    void languageIsTheFirstWeHaveOrEnglish();
    void installedFolderBeforeTheBuildTree();
    void germanLoadsOursAndTheToolkitsOwn();
    void englishAndCLoadNothing_data();
    void englishAndCLoadNothing();
    void catalogueInTheInstallWins();
    void programSpeaksTheUsersLanguage_data();
    void programSpeaksTheUsersLanguage();
    void helpInTheUsersLanguage_data();
    void helpInTheUsersLanguage();
};

void TestLanguage::cleanup()
{
    // A translator leaves the application's list when it is deleted.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
    QCOMPARE(Ours(), QStringLiteral("%1 is not set"));
}

void TestLanguage::languageIsTheFirstWeHaveOrEnglish_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("chosen");

    // Catalogues of "de" and "pt_BR" only; as QLocale::uiLanguages lists a user's languages.
    QTest::newRow("C") << QStringList{"C"} << "";
    QTest::newRow("none given") << QStringList() << "";
    QTest::newRow("English") << QStringList{"en-US", "en-Latn-US", "en"} << "";
    QTest::newRow("German") << QStringList{"de-DE", "de-Latn-DE", "de"} << "de";
    QTest::newRow("Austrian German") << QStringList{"de-AT"} << "de";
    QTest::newRow("German from LANGUAGE") << QStringList{"de", "de-Latn-DE", "de-DE"} << "de";
    QTest::newRow("French, then German") << QStringList{"fr", "fr-FR", "de", "de-DE"} << "de";
    QTest::newRow("English, then German") << QStringList{"en-GB", "en", "de-DE"} << "";
    QTest::newRow("French only") << QStringList{"fr-FR", "fr"} << "";
    QTest::newRow("Brazilian Portuguese") << QStringList{"pt-BR"} << "pt_BR";
    QTest::newRow("Portuguese of Portugal") << QStringList{"pt-PT", "pt"} << "";
}

void TestLanguage::languageIsTheFirstWeHaveOrEnglish()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, chosen);

    QTemporaryDir folder;
    Touch(folder.filePath(QStringLiteral("vesk-settings_de.qm")));
    Touch(folder.filePath(QStringLiteral("vesk-settings_pt_BR.qm")));
    QCOMPARE(ChosenLanguage(uiLanguages, {folder.path()}), chosen);
}

void TestLanguage::installedFolderBeforeTheBuildTree()
{
    QCOMPARE(CatalogueFolders(QStringLiteral("/opt/vesk/bin"), QStringLiteral("../share")),
             (QStringList{QStringLiteral("/opt/vesk/share/vesk-settings/translations"),
                          QStringLiteral("/opt/vesk/bin/translations")}));
}

void TestLanguage::germanLoadsOursAndTheToolkitsOwn()
{
    QCOMPARE(
        InstallCatalogues({QStringLiteral("de-DE"), QStringLiteral("de")}, {kBuilt}, Toolkit()),
        QStringLiteral("de"));
    QCOMPARE(Ours(), QStringLiteral("%1 ist nicht gesetzt"));
    QCOMPARE(Yes(), QStringLiteral("&Ja"));
}

void TestLanguage::englishAndCLoadNothing_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::newRow("C") << QStringList{"C"};
    QTest::newRow("English") << QStringList{"en-US", "en"};
    // A language we have no catalogue for: the toolkit's texts stay English too, so that a
    // question never mixes two languages.
    QTest::newRow("French") << QStringList{"fr-FR", "fr"};
}

void TestLanguage::englishAndCLoadNothing()
{
    QFETCH(QStringList, uiLanguages);

    QCOMPARE(InstallCatalogues(uiLanguages, {kBuilt}, Toolkit()), QString());
    QVERIFY(QCoreApplication::instance()->findChildren<QTranslator *>().isEmpty());
    QCOMPARE(Ours(), QStringLiteral("%1 is not set"));
    QCOMPARE(Yes(), QStringLiteral("&Yes"));
}

void TestLanguage::catalogueInTheInstallWins()
{
    // The same name in both folders: the installed one is read, the other not even opened (it
    // is no catalogue at all).
    QTemporaryDir root;
    const QStringList folders =
        CatalogueFolders(root.filePath(QStringLiteral("bin")), QStringLiteral("../share"));
    Copy(kBuilt + QStringLiteral("/vesk-settings_de.qm"),
         folders.at(0) + QStringLiteral("/vesk-settings_de.qm"));
    Touch(folders.at(1) + QStringLiteral("/vesk-settings_de.qm"));
    QCOMPARE(InstallCatalogues({QStringLiteral("de-DE")}, folders, Toolkit()),
             QStringLiteral("de"));
    QCOMPARE(Ours(), QStringLiteral("%1 ist nicht gesetzt"));
}

void TestLanguage::programSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("expected");

    const QString german = QStringLiteral("vesk-settings: es konnte keine Anzeige geöffnet werden");
    const QString english = QStringLiteral("vesk-settings: no display could be opened");
    QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << german;
    QTest::newRow("LC_ALL German over LANG")
        << QStringList{"LANG=C.UTF-8", "LC_ALL=de_AT.UTF-8"} << german;
    QTest::newRow("LANGUAGE French, then German")
        << QStringList{"LANG=C.UTF-8", "LANGUAGE=fr:de"} << german;
    QTest::newRow("C") << QStringList{"LANG=C.UTF-8"} << english;
    QTest::newRow("English") << QStringList{"LANG=en_GB.UTF-8"} << english;
    QTest::newRow("no variable") << QStringList() << english;
}

// The program finds the catalogue beside itself in the build tree, and reads the user's
// language as the desktop gives it.
void TestLanguage::programSpeaksTheUsersLanguage()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, expected);

    const TRun run = RunWithoutDisplay(variables);
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Errors.contains(expected), qPrintable(run.Errors));
}

void TestLanguage::helpInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("keys");
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "Tasten im Fenster:\n";
    QTest::newRow("C") << "C.UTF-8"
                       << "Keys in the window:\n";
}

// The options stay the program's in every language; what they do is said in the user's.
void TestLanguage::helpInTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, keys);

    const TRun run =
        RunWithoutDisplay({QStringLiteral("LANG=") + lang}, {QStringLiteral("--help")});
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Output.startsWith(QStringLiteral("vesk-settings [--vesk <path to vesk>] [--tab "
                                                  "settings|models|update|agents]\n")),
             qPrintable(run.Output));
    QVERIFY2(run.Output.contains(keys), qPrintable(run.Output));
    QCOMPARE(run.Errors, QString());
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
