#pragma once

// How a list draws a cell: as the style draws it, but with its text laid out once. The toolkit's
// own delegate lays a cell's text out three times at each paint (to size it, to cut it and to
// draw it), and in a list that the filter changes at each key that was most of the key's time.

#include <QStyledItemDelegate>

class TCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Where a cell's text stands: within the margins of the style's focus frame, as the style
    // puts it; a text wider is cut.
    static QRect TextRoom(const QStyle *style, const QWidget *widget, const QRect &cell);
};
