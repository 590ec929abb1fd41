#include "platform/appicon.h"

#include "core/commandline.h"

#include <QFileInfo>

QIcon ApplicationIcon(const QString &programFolder)
{
    const QString id = QString::fromLatin1(kApplicationId);
    const QIcon themed = QIcon::fromTheme(id);
    if (!themed.isNull())
        return themed;

    // VESK_DATA_FROM_PROGRAM is the installed data folder as seen from the program's folder.
    const QString hicolor =
        programFolder + QStringLiteral("/" VESK_DATA_FROM_PROGRAM "/icons/hicolor/");
    // Only files that are there: Qt's SVG reader complains of a missing one.
    QIcon installed;
    for (const int size : {VESK_ICON_SIZES}) {
        const QString png =
            hicolor + QStringLiteral("%1x%1/apps/").arg(size) + id + QStringLiteral(".png");
        if (QFileInfo::exists(png))
            installed.addFile(png, QSize(size, size));
    }
    // The SVG only where no PNG is: drawing it takes Qt's SVG plugin, which not every system
    // has, and where there is one the SVG would set the PNGs aside.
    const QString svg = hicolor + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg");
    if (installed.isNull() && QFileInfo::exists(svg))
        installed.addFile(svg);
    if (!installed.isNull())
        return installed;

    QIcon builtIn;
    for (const int size : {VESK_ICON_SIZES})
        builtIn.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/").arg(size) + id +
                            QStringLiteral(".png"),
                        QSize(size, size));
    return builtIn;
}
