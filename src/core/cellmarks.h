#pragma once

#include <QIdentityProxyModel>
#include <QVariant>

#include <functional>
#include <utility>

// A list's cells as its model gives them, with what a page adds to some of them while they are
// shown (a font, a longer text, what a screen reader hears), asked of the page for each cell the
// view draws: the rows stay the model's, and nothing is kept here.
class TMarkedCells : public QIdentityProxyModel
{
public:
    // What the page gives for a cell and a role, or an invalid value to leave the model's.
    using TMark = std::function<QVariant(const QModelIndex &source, int role)>;

    TMarkedCells(QAbstractItemModel *source, TMark mark, QObject *parent)
        : QIdentityProxyModel(parent), FMark(std::move(mark))
    {
        setSourceModel(source);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const QModelIndex source = mapToSource(index);
        if (QVariant marked = FMark(source, role); marked.isValid())
            return marked;
        return source.data(role);
    }

    // A mark changed for these rows: the view draws them again.
    void MarksChanged(int firstRow, int lastRow)
    {
        if (firstRow <= lastRow && lastRow < rowCount())
            Q_EMIT dataChanged(index(firstRow, 0), index(lastRow, columnCount() - 1));
    }

private:
    TMark FMark;
};
