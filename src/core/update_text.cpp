/*
 * Sorts an update check's output into one of three outcomes by fixed phrases, and words the
 * translated messages around a version that passes through Isolated first.
 */
#include "core/update_text.h"

#include "core/isolate.h"

#include <QCoreApplication>

TUpdateCheck ReadUpdateCheck(const QString &output)
{
    if (output.contains(QStringLiteral("newer version is available")))
        return TUpdateCheck::Newer;
    // Case counts: "Up to date" with a capital U matches nothing and ends as Unknown, as empty
    // output does.
    if (output.contains(QStringLiteral("up to date")))
        return TUpdateCheck::UpToDate;
    return TUpdateCheck::Unknown;
}

QString InstalledText(const QString &version)
{
    return QCoreApplication::translate(
               "TUpdateText", "Installed: %1.  Press \"Check for updates\" to look for a newer "
                              "Veskara.")
        .arg(Isolated(version));
}

QString NewerVersionText(const QString &version)
{
    // The version filled in is the installed one; the newer one's number is not passed in.
    return QCoreApplication::translate(
               "TUpdateText",
               "A newer Veskara is available.  Installed: %1.  Press \"Update now\".")
        .arg(Isolated(version));
}

QString UpToDateText(const QString &version)
{
    return QCoreApplication::translate("TUpdateText", "Veskara %1 is up to date.")
        .arg(Isolated(version));
}
