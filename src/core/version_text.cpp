#include "core/version_text.h"

#include "core/commandline.h"
#include "core/isolate.h"
#include "core/rawoutput.h"

#include <QCoreApplication>

QString VersionFromOutput(const QString &output)
{
    // A build's notes or a changelog after the first line are no part of the version, and the
    // labels that show it would grow by a line each.
    const QString text = TrimControl(output);
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
        ++end;
    QString version = RemoveFirst(text.first(end), QStringLiteral("vesk "));
    version = RemoveFirst(version, QStringLiteral("(Veskara)"));
    return TrimControl(version);
}

QString WindowTitleText(const QString &version)
{
    return version.isEmpty() ? QCoreApplication::translate("TVersionText", "Veskara Settings")
                             : QCoreApplication::translate("TVersionText", "Veskara Settings %1")
                                   .arg(Isolated(version));
}

QString VersionHeaderText(const QString &version)
{
    const QString window = QCoreApplication::translate("TVersionText", "   (settings window %1)")
                               .arg(QString::fromLatin1(kWindowVersion));
    return version.isEmpty()
               ? QCoreApplication::translate("TVersionText",
                                             "Veskara: the vesk command was not found") +
                     window
               : QCoreApplication::translate("TVersionText", "Veskara %1").arg(Isolated(version)) +
                     window;
}
