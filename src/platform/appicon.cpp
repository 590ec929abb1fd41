#include "platform/appicon.h"

#include "core/commandline.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace {

// The installed PNGs, each read only when its size is first drawn. QIcon reads every file it is
// given at once, and first asks each image plugin of the system whether it reads the file: for
// seven sizes that cost a new window more time than all the rest of its own start-up. The files
// are PNGs, which the toolkit reads itself, so no plugin is asked.
class TIconFiles : public QIconEngine
{
public:
    explicit TIconFiles(std::map<int, QString> files) : FFiles(std::move(files)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = Nearest(std::max(size.width(), size.height()));
        auto loaded = FLoaded.find(side);
        if (loaded == FLoaded.end()) {
            QPixmap read;
            read.load(FFiles.at(side), "PNG");
            loaded = FLoaded.emplace(side, read).first;
        }
        QPixmap shown = loaded->second;
        if (!shown.isNull() && shown.size() != size)
            shown = shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A disabled or selected look is made as the toolkit makes it for any icon.
        return mode == QIcon::Normal ? shown : QIcon(shown).pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatioF();
        QPixmap drawn = pixmap(rect.size() * scale, mode, state);
        drawn.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, drawn);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = Nearest(std::max(size.width(), size.height()));
        return side <= std::max(size.width(), size.height()) ? QSize(side, side) : size;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto &[side, file] : FFiles)
            sizes.append(QSize(side, side));
        return sizes;
    }

    bool isNull() override { return FFiles.empty(); }
    QString key() const override { return QStringLiteral("TIconFiles"); }
    QIconEngine *clone() const override { return new TIconFiles(*this); }

private:
    // The smallest file at least as large as asked for, else the largest.
    int Nearest(int side) const
    {
        const auto larger = FFiles.lower_bound(side);
        return larger != FFiles.end() ? larger->first : FFiles.rbegin()->first;
    }

    std::map<int, QString> FFiles;
    std::map<int, QPixmap> FLoaded;
};

} // namespace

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
    std::map<int, QString> pngs;
    for (const int size : {VESK_ICON_SIZES}) {
        const QString png =
            hicolor + QStringLiteral("%1x%1/apps/").arg(size) + id + QStringLiteral(".png");
        if (QFileInfo::exists(png))
            pngs.emplace(size, png);
    }
    if (!pngs.empty())
        return QIcon(new TIconFiles(std::move(pngs)));
    // The SVG only where no PNG is: drawing it takes Qt's SVG plugin, which not every system
    // has, and where there is one the SVG would set the PNGs aside.
    const QString svg = hicolor + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg");
    QIcon installed;
    if (QFileInfo::exists(svg))
        installed.addFile(svg);
    if (!installed.isNull())
        return installed;

    QIcon builtIn;
    for (const int size : {VESK_ICON_SIZES})
        builtIn.addFile(QStringLiteral(":/vesk-settings/hicolor/%1x%1/apps/").arg(size) + id +
                            QStringLiteral(".png"),
                        QSize(size, size));
    return builtIn;
}
