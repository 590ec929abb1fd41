#include "core/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

namespace {

const QString kOurs = QStringLiteral("vesk-settings_");
const QString kToolkit = QStringLiteral("qtbase_");

// "de-Latn-DE" as the names a catalogue may have, the most specific first: de_Latn_DE,
// de_Latn, de.
QStringList Candidates(const QString &uiLanguage)
{
    QStringList parts = uiLanguage.split(u'-', Qt::SkipEmptyParts);
    QStringList names;
    while (!parts.isEmpty()) {
        names.append(parts.join(u'_'));
        parts.removeLast();
    }
    return names;
}

bool IsSourceLanguage(const QString &uiLanguage)
{
    const QString language = uiLanguage.section(u'-', 0, 0);
    return language == u"en" || language == u"C" || language == u"POSIX";
}

QString CatalogueFile(const QString &folder, const QString &prefix, const QString &language)
{
    return QDir(folder).filePath(prefix + language + QStringLiteral(".qm"));
}

bool Install(const QString &file)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QStringList CatalogueFolders(const QString &programFolder, const QString &dataFromProgram)
{
    const QDir program(programFolder);
    return {QDir::cleanPath(
                program.filePath(dataFromProgram + QStringLiteral("/vesk-settings/translations"))),
            program.filePath(QStringLiteral("translations"))};
}

QString ChosenLanguage(const QStringList &uiLanguages, const QStringList &folders)
{
    for (const QString &uiLanguage : uiLanguages) {
        if (IsSourceLanguage(uiLanguage))
            return {};
        for (const QString &language : Candidates(uiLanguage)) {
            for (const QString &folder : folders) {
                if (QFileInfo::exists(CatalogueFile(folder, kOurs, language)))
                    return language;
            }
        }
    }
    return {};
}

QString InstallCatalogues(const QStringList &uiLanguages, const QStringList &folders,
                          const QString &qtFolder)
{
    const QString language = ChosenLanguage(uiLanguages, folders);
    if (language.isEmpty())
        return {};
    auto *ours = new QTranslator(QCoreApplication::instance());
    bool loaded = false;
    for (const QString &folder : folders) {
        const QString file = CatalogueFile(folder, kOurs, language);
        if (QFileInfo::exists(file)) {
            loaded = ours->load(file);
            break;
        }
    }
    if (!loaded) {
        delete ours;
        return {};
    }
    // The toolkit's texts (Yes, No, the edit fields' menus) in the window's language, never in
    // another one the user also reads: "pt_BR" takes qtbase_pt_BR, else qtbase_pt. Installed
    // before ours, which is then looked in first, for the window's own many texts.
    for (const QString &name : Candidates(QString(language).replace(u'_', u'-'))) {
        if (Install(CatalogueFile(qtFolder, kToolkit, name)))
            break;
    }
    QCoreApplication::installTranslator(ours);
    return language;
}
