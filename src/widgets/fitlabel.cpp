// A label whose text is drawn whole or as one clean elided line, never cut through.
#include "widgets/fitlabel.h"

#include "core/markup.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

bool TFitLabel::Fits() const
{
    if (wordWrap())
        return heightForWidth(width()) <= height();
    const QSize needed = sizeHint();
    return needed.width() <= width() && needed.height() <= height();
}

QString TFitLabel::ShownText() const
{
    if (Fits())
        return text();
    // Each run of line ends becomes one space. By hand: a regular expression here, the only one
    // a window's start-up would use, brought its engine and its compiler into memory.
    QString line;
    const QString whole = text();
    line.reserve(whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (c != u'\r' && c != u'\n')
            line.append(c);
        else if (i == 0 || (whole.at(i - 1) != u'\r' && whole.at(i - 1) != u'\n'))
            line.append(u' ');
    }
    return fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
}

QSize TFitLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    if (!wordWrap()) {
        const QMargins margins = contentsMargins();
        least.setWidth(qMin(least.width(), fontMetrics().horizontalAdvance(u'…') + margins.left() +
                                               margins.right()));
    }
    return least;
}

int TFitLabel::heightForWidth(int width) const
{
    THeights &kept = FHeights;
    if (kept.Text != text() || kept.Margins != contentsMargins() || kept.Margin != margin() ||
        kept.Indent != indent() || kept.Alignment != alignment() || kept.WordWrap != wordWrap() ||
        kept.Dpi != logicalDpiY()) {
        kept = {text(),      contentsMargins(), margin(),      indent(),
                alignment(), wordWrap(),        logicalDpiY(), {}};
    }
    for (const auto &[asked, height] : kept.ByWidth) {
        if (asked == width)
            return height;
    }
    const int height = QLabel::heightForWidth(width);
    if (kept.ByWidth.size() == 4)
        kept.ByWidth.removeFirst();
    kept.ByWidth.append({width, height});
    return height;
}

void TFitLabel::changeEvent(QEvent *event)
{
    // A font or a style lays the same text out at other heights.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FHeights.ByWidth.clear();
    QLabel::changeEvent(event);
}

void TFitLabel::paintEvent(QPaintEvent *event)
{
    if (Fits()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const int vertical = alignment() & Qt::AlignTop ? Qt::AlignTop : Qt::AlignVCenter;
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | vertical | Qt::TextSingleLine,
                          palette(), isEnabled(), ShownText(), foregroundRole());
}

bool TFitLabel::event(QEvent *event)
{
    // A label with a tooltip of its own keeps it; the others show their whole text when cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (ShownText() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), PlainToolTip(text()),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
