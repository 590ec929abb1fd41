/*
 * Reduces the tool's version line to the bare version and words the title and header around it,
 * with an empty version choosing wording that needs no number.
 */
#include "core/version_text.h"

#include "core/commandline.h"
#include "core/rawoutput.h"

#include <QCoreApplication>

QString VersionFromOutput(const QString &output)
{
    // For example, "vesk 1.2 (Veskara)" becomes "1.2 (Veskara)", then "1.2 " with its blank, and
    // trimming leaves "1.2".
    QString version = RemoveFirst(output, QStringLiteral("vesk "));
    version = RemoveFirst(version, QStringLiteral("(Veskara)"));
    return TrimControl(version);
}

QString WindowTitleText(const QString &version)
{
    return version.isEmpty()
               ? QCoreApplication::translate("TMainForm", "Veskara Settings")
               : QCoreApplication::translate("TMainForm", "Veskara Settings %1").arg(version);
}

QString VersionHeaderText(const QString &version)
{
    const QString window = QCoreApplication::translate("TMainForm", "   (settings window %1)")
                               .arg(QString::fromLatin1(kWindowVersion));
    return version.isEmpty()
               ? QCoreApplication::translate("TMainForm",
                                             "Veskara: the vesk command was not found") +
                     window
               : QCoreApplication::translate("TMainForm", "Veskara %1").arg(version) + window;
}
