// A label whose text is drawn whole or as one clean elided line, never cut through.
#include "widgets/fitlabel.h"

#include "core/markup.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

// A wrapped label is held to its height alone: what its text needs at the present width. An
// unwrapped one must fit both ways, so a hint of 120 by 16 does not fit in a label 100 by 20.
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
    // A run of line breaks becomes one space, so that the text can be elided as a single line.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QString line = text();
    line.replace(lineBreaks, QStringLiteral(" "));
    return fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
}

QSize TFitLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    // qMin leaves a label whose own minimum is already narrower than the ellipsis as it is.
    if (!wordWrap()) {
        const QMargins margins = contentsMargins();
        least.setWidth(qMin(least.width(), fontMetrics().horizontalAdvance(u'…') + margins.left() +
                                               margins.right()));
    }
    return least;
}

void TFitLabel::paintEvent(QPaintEvent *event)
{
    if (Fits()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // A label aligned to the top keeps its cut line there; any other centres it vertically.
    const int vertical = alignment() & Qt::AlignTop ? Qt::AlignTop : Qt::AlignVCenter;
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | vertical | Qt::TextSingleLine,
                          palette(), isEnabled(), ShownText(), foregroundRole());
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
