/*
 * Cuts the bare version out of the tool's output and words the window title and header with it; an
 * empty version gives a title without one and a header saying vesk was not found.
 */
#include "bridge/version_text.h"

#include "bridge/rawoutput.h"
#include "commandline.h"

QString VersionFromOutput(const QString &output)
{
    // "vesk 1.2 (Veskara)" becomes "1.2 (Veskara)", then "1.2 ", and trimming leaves "1.2".
    QString version = RemoveFirst(output, QStringLiteral("vesk "));
    version = RemoveFirst(version, QStringLiteral("(Veskara)"));
    return TrimControl(version);
}

QString WindowTitleText(const QString &version)
{
    return version.isEmpty() ? QStringLiteral("Veskara Settings")
                             : QStringLiteral("Veskara Settings ") + version;
}

QString VersionHeaderText(const QString &version)
{
    const QString window =
        QStringLiteral("   (settings window ") + QString::fromLatin1(kWindowVersion) + u')';
    return version.isEmpty() ? QStringLiteral("Veskara: the vesk command was not found") + window
                             : QStringLiteral("Veskara ") + version + window;
}
