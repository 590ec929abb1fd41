#pragma once

#include <QString>
#include <QStringList>

// Where our catalogues are looked for, in this order: the installed data folder as seen from
// the program's own (dataFromProgram, "../share" for bin/), then a translations folder beside
// the program, where the build tree has them.
QStringList CatalogueFolders(const QString &programFolder, const QString &dataFromProgram);

// The language the window speaks, as its catalogue names it ("de", "pt_BR"), chosen from the
// user's languages in their order of preference (QLocale::uiLanguages: "de-DE", "en-GB"...): the
// first that is English, the language the texts are written in, or that has a catalogue of ours
// in one of the folders. Empty when English, C or none of them comes first: then every text
// stays as written.
QString ChosenLanguage(const QStringList &uiLanguages, const QStringList &folders);

// Installs our catalogue in the chosen language and the toolkit's own in the same one (from
// qtFolder, where it may be missing), owned by the application. Returns the language, or an
// empty text when nothing was loaded. Needs the application object.
QString InstallCatalogues(const QStringList &uiLanguages, const QStringList &folders,
                          const QString &qtFolder);
