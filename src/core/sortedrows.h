#pragma once

#include "core/naturalorder.h"

#include <QHash>
#include <QSortFilterProxyModel>

#include <functional>
#include <utility>

// A list's rows in the order the user chose by a column, or in its model's order (the tool's)
// when none is chosen: a column's text in natural order, unless the page gives the column an
// order of its own (a size by its bytes). The order is kept over a new read of the rows.
class TSortedRows : public QSortFilterProxyModel
{
public:
    // Negative, zero or positive as the row of a is before, with or after that of b.
    using TCompare = std::function<int(const QModelIndex &a, const QModelIndex &b)>;

    TSortedRows(QAbstractItemModel *rows, QObject *parent) : QSortFilterProxyModel(parent)
    {
        setSourceModel(rows);
        setDynamicSortFilter(true);
    }

    void SetCompare(int column, TCompare compare) { FCompares[column] = std::move(compare); }

protected:
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        const auto own = FCompares.constFind(a.column());
        const int order = own != FCompares.cend()
                              ? (*own)(a, b)
                              : NaturalCompare(a.data().toString(), b.data().toString());
        // Rows that compare the same keep the model's order, either way round.
        if (order == 0)
            return sortOrder() == Qt::AscendingOrder ? a.row() < b.row() : a.row() > b.row();
        return order < 0;
    }

private:
    QHash<int, TCompare> FCompares;
};
