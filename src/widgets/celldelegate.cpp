#include "widgets/celldelegate.h"

#include "widgets/focusstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace {

// About two screens of cells: what a list shows, and what it showed before a key.
constexpr qsizetype kMostLaidOut = 512;
// The sizes of a few thousand texts: those of the rows a list measures at a read, and more.
constexpr qsizetype kMostSized = 4096;

// The name of the style that draws an item's text: our focus style only rings buttons and tabs
// and draws the rest as the style under it, whose name is the one that tells how.
QString TextStyleName(const QStyle *style)
{
    if (const auto *focus = dynamic_cast<const TFocusStyle *>(style); focus != nullptr)
        style = focus->baseStyle();
    return style->name();
}

} // namespace

TCellDelegate::~TCellDelegate() = default;

const TCellDelegate::TLaidOut &
TCellDelegate::LaidOut(const QString &text, const QFont &font, int width, int shape,
                       const std::function<std::shared_ptr<QTextLayout>()> &make) const
{
    if (font != FLaidOutFont || FLaidOut.size() >= kMostLaidOut) {
        FLaidOut.clear();
        FLaidOutFont = font;
    }
    auto kept = FLaidOut.find(text);
    if (kept == FLaidOut.end() || kept->Width != width || kept->Shape != shape)
        kept = FLaidOut.insert(text, {width, shape, make()});
    return *kept;
}

QSize TCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const QVariant own = index.data(Qt::SizeHintRole); own.isValid())
        return qvariant_cast<QSize>(own);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = cell.widget;
    const QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    // Only a cell of one line of text is sized by its text and font alone.
    if ((cell.features & QStyleOptionViewItem::WrapText) ||
        (cell.features & QStyleOptionViewItem::HasDecoration) ||
        (cell.features & QStyleOptionViewItem::HasCheckIndicator))
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget);
    if (style != FSizedBy || FSized.size() >= kMostSized) {
        FSized.clear();
        FSizedBy = style;
    }
    const std::pair<QString, QFont> key{cell.text, cell.font};
    if (const auto kept = FSized.constFind(key); kept != FSized.cend())
        return *kept;
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget);
    FSized.insert(key, size);
    return size;
}

QRect TCellDelegate::TextRoom(const QStyle *style, const QWidget *widget, const QRect &cell)
{
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return cell.adjusted(margin, 0, -margin, 0);
}

void TCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = cell.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    // A cell with anything but one line of text goes the style's whole way, and so does every
    // cell under a style that may draw an item's text its own way: only the toolkit's own
    // styles are known to draw it as below.
    const QString styleName = TextStyleName(style);
    const bool known = styleName.compare(u"fusion", Qt::CaseInsensitive) == 0 ||
                       styleName.compare(u"windows", Qt::CaseInsensitive) == 0;
    if (!known || cell.text.isEmpty() || (cell.features & QStyleOptionViewItem::WrapText) ||
        (cell.features & QStyleOptionViewItem::HasDecoration) ||
        (cell.features & QStyleOptionViewItem::HasCheckIndicator) ||
        (cell.state & QStyle::State_Editing) || cell.text.contains(QChar::LineSeparator) ||
        cell.text.contains(u'\n')) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    const QString text = cell.text;
    // The background, the selection and the focus frame, as the style draws them.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // The text where and as the style puts it: inside the margins of a focus frame, cut with
    // "…" at the side the view asks when it does not fit.
    const QRect room = TextRoom(style, widget, cell.rect);
    QTextOption shape;
    shape.setWrapMode(QTextOption::ManualWrap);
    shape.setTextDirection(cell.direction);
    shape.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    const auto laidOut = [&](const QString &line, QTextLayout &layout) {
        layout.setText(line);
        layout.setFont(cell.font);
        layout.setTextOption(shape);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(room.width());
        layout.endLayout();
        return first;
    };
    const int shapeKey =
        int(cell.direction) | int(cell.displayAlignment) << 2 | int(cell.textElideMode) << 16;
    const TLaidOut &kept = LaidOut(text, cell.font, room.width(), shapeKey, [&] {
        auto layout = std::make_shared<QTextLayout>();
        const QTextLine whole = laidOut(text, *layout);
        if (whole.naturalTextWidth() > room.width()) {
            const QString cut =
                QFontMetrics(cell.font).elidedText(text, cell.textElideMode, room.width());
            laidOut(cut, *layout);
        }
        return layout;
    });
    const QTextLayout &layout = *kept.Layout;
    const QTextLine line = layout.lineAt(0);

    QPalette::ColorGroup group =
        (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(cell.palette.color(
        group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    const int height = int(std::floor(line.height()));
    const QRect placed = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                             QSize(room.width(), height), room);
    layout.draw(painter, placed.topLeft());
    painter->restore();
}
