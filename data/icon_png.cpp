// Renders the SVG icon as a square PNG of one size, for the hicolor sizes that the build
// installs (desktops look for PNGs in hicolor beside the SVG).
//   vesk_icon_png <icon.svg> <size in pixels> <out.png>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: vesk_icon_png <icon.svg> <size in pixels> <out.png>\n", stderr);
        return 2;
    }
    bool number = false;
    const int size = QByteArray(argv[2]).toInt(&number);
    if (!number || size < 1 || size > 1024) {
        std::fprintf(stderr, "vesk_icon_png: not a size from 1 to 1024: %s\n", argv[2]);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "vesk_icon_png: cannot read %s as SVG\n", argv[1]);
        return 1;
    }
    svg.setAspectRatioMode(Qt::KeepAspectRatio);

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "vesk_icon_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
