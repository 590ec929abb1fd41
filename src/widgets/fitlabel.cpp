// A label whose text is drawn whole or as one clean elided line, never cut through.
#include "widgets/fitlabel.h"

#include "core/markup.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace {

// Each run of line ends becomes one space. By hand: a regular expression here, the only one a
// window's start-up would use, brought its engine and its compiler into memory.
QString OneLine(const QString &whole)
{
    QString line;
    line.reserve(whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (c != u'\r' && c != u'\n')
            line.append(c);
        else if (i == 0 || (whole.at(i - 1) != u'\r' && whole.at(i - 1) != u'\n'))
            line.append(u' ');
    }
    return line;
}

} // namespace

void TFitLabel::SetMostLines(int lines)
{
    FMostLines = lines;
    FHeights.ByWidth.clear();
    updateGeometry();
    update();
}

int TFitLabel::WidthForLines(int lines) const
{
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    int fits = fontMetrics().horizontalAdvance(text()) + extra + 1;
    // The toolkit lets a word wider than the label run past its edge rather than break it.
    int short_ =
        std::max(fontMetrics().horizontalAdvance(u'…'), wordWrap() ? WidestWord() : 0) + extra - 1;
    const int height = LinesHeight(lines);
    while (fits - short_ > 1) {
        const int width = (fits + short_) / 2;
        if (QLabel::heightForWidth(width) <= height)
            fits = width;
        else
            short_ = width;
    }
    return fits;
}

int TFitLabel::WidestWord() const
{
    int widest = 0;
    for (const QString &word : OneLine(text()).split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    return widest;
}

int TFitLabel::LinesHeight(int lines) const
{
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

bool TFitLabel::Fits() const
{
    if (wordWrap()) {
        return QLabel::heightForWidth(width()) <= height() &&
               WidestWord() <= contentsRect().width() - 2 * margin();
    }
    const QSize needed = sizeHint();
    return needed.width() <= width() && needed.height() <= height();
}

QString TFitLabel::ShownText() const
{
    if (Fits())
        return text();
    if (wordWrap() && FMostLines > 1) {
        const int room = (contentsRect().height() - 2 * margin()) / fontMetrics().lineSpacing();
        if (room > 1)
            return ElidedLines(qMin(room, FMostLines));
    }
    return fontMetrics().elidedText(OneLine(text()), Qt::ElideRight, contentsRect().width());
}

// The text wrapped at the label's width as the toolkit wraps it, the lines after the first few
// joined onto the last, which is elided.
QString TFitLabel::ElidedLines(int lines) const
{
    const QString whole = OneLine(text());
    const int width = contentsRect().width() - 2 * margin();
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            shown.append(fontMetrics().elidedText(whole.mid(line.textStart()).trimmed(),
                                                  Qt::ElideRight, width));
            break;
        }
        // A word longer than the room stands alone on its line and is cut there too.
        shown.append(fontMetrics().elidedText(
            whole.mid(line.textStart(), line.textLength()).trimmed(), Qt::ElideRight, width));
    }
    layout.endLayout();
    return shown.join(u'\n');
}

QSize TFitLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    if (!wordWrap() || FMostLines > 0) {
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
    int height = QLabel::heightForWidth(width);
    if (FMostLines > 0 && wordWrap())
        height = qMin(height, LinesHeight(FMostLines));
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
    const QString shown = ShownText();
    const int lines = shown.contains(u'\n') ? 0 : int(Qt::TextSingleLine);
    style()->drawItemText(
        &painter, contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin())),
        int(alignment() & Qt::AlignHorizontal_Mask) | vertical | lines, palette(), isEnabled(),
        shown, foregroundRole());
}

bool TFitLabel::event(QEvent *event)
{
    // A label with a tooltip of its own keeps it; the others show their whole text when cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // ShownText gives back the text itself when it fits, so only a cut or joined text differs.
        if (ShownText() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), PlainToolTip(text()),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
