#pragma once

// How a list draws a cell: as the style draws it, but with its text laid out once. The toolkit's
// own delegate lays a cell's text out three times at each paint (to size it, to cut it and to
// draw it), and in a list that the filter changes at each key that was most of the key's time.

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <utility>

#include <functional>
#include <memory>

class QTextLayout;

class TCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~TCellDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // As the style sizes the cell, kept by its text and font: a list fits its columns to the
    // texts of a thousand rows at each read, where a column of a few words has only a few sizes.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where a cell's text stands: within the margins of the style's focus frame, as the style
    // puts it; a text wider is cut.
    static QRect TextRoom(const QStyle *style, const QWidget *widget, const QRect &cell);

private:
    // A cell's text laid out for its room, as last drawn: a list that the filter changes at each
    // key draws its cells anew, and the same texts (a column of a few words, the rows kept in
    // sight) come again and again, where laying them out is most of drawing them.
    struct TLaidOut
    {
        int Width;
        int Shape; // direction, alignment and where it is cut
        std::shared_ptr<QTextLayout> Layout;
    };
    const TLaidOut &LaidOut(const QString &text, const QFont &font, int width, int shape,
                            const std::function<std::shared_ptr<QTextLayout>()> &make) const;
    mutable QHash<QString, TLaidOut> FLaidOut;
    mutable QFont FLaidOutFont;
    mutable QHash<std::pair<QString, QFont>, QSize> FSized;
    mutable const QStyle *FSizedBy = nullptr;
};
