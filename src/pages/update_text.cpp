/*
 * Sorts the output of an update check into three results by the phrases in it, and builds the
 * label texts around a version string.
 */
#include "pages/update_text.h"

TUpdateCheck ReadUpdateCheck(const QString &output)
{
    // Tested first, so output with both phrases counts as Newer; empty output matches neither and
    // is Unknown.
    if (output.contains(QStringLiteral("newer version is available")))
        return TUpdateCheck::Newer;
    if (output.contains(QStringLiteral("up to date")))
        return TUpdateCheck::UpToDate;
    return TUpdateCheck::Unknown;
}

QString InstalledText(const QString &version)
{
    return QStringLiteral("Installed: ") + version +
           QStringLiteral(".  Press \"Check for updates\" to look for a newer Veskara.");
}

QString NewerVersionText(const QString &version)
{
    return QStringLiteral("A newer Veskara is available.  Installed: ") + version +
           QStringLiteral(".  Press \"Update now\".");
}

QString UpToDateText(const QString &version)
{
    return QStringLiteral("Veskara ") + version + QStringLiteral(" is up to date.");
}
