#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QVariant>

#include <functional>

// A list's rows in the order the user chose by a column: a click on its header sorts by it
// ascending, the next descending, the third gives back the tool's order. What a cell sorts by is
// a number (a size in bytes) or its text in natural order ("gpu_layers" < "threads", "8" <
// "16"), any case; rows that sort the same keep the tool's order. The order holds over every new
// read of the model, which only ever resets as a whole; a change of order tells the view the
// rows' new places, so the selected row stays selected. In the tool's order it keeps no list and
// shows the model's rows as they are.
class TRecordSort : public QAbstractProxyModel
{
public:
    // What the cell of a model's row in a column sorts by: a qint64, or invalid for its text.
    using TSortKey = std::function<QVariant(int sourceRow, int column)>;

    TRecordSort(QAbstractItemModel *source, TSortKey key, QObject *parent);

    // A click on the column's header: ascending, descending, then the tool's order.
    void NextOrder(int column);
    // -1 for the tool's order.
    int SortColumn() const { return FColumn; }
    Qt::SortOrder Order() const { return FOrder; }

    int SourceRow(int row) const;
    int ShownRow(int sourceRow) const;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    QModelIndex sibling(int row, int column, const QModelIndex &) const override
    {
        return index(row, column);
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxy) const override;
    QModelIndex mapFromSource(const QModelIndex &source) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void Sort();
    void Reorder(int column, Qt::SortOrder order);

    QAbstractItemModel *FSource;
    TSortKey FKey;
    int FColumn = -1;
    Qt::SortOrder FOrder = Qt::AscendingOrder;
    QList<int> FRows;  // the model's rows in the order shown; empty in the tool's order
    QList<int> FRowOf; // by the model's row, where it is shown
};
