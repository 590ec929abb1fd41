#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// A list's rows in the order the user chose by a column: a click on its header sorts by it
// ascending, the next descending, the third gives back the tool's order. What a cell sorts by is
// a number (a size in bytes) or a text in natural order ("gpu_layers" < "threads", "8" < "16");
// rows that sort the same keep the tool's order. The order holds over every new read and every
// change of a filter in front of it: rows that go or come are told in the fewest runs of places
// they take in the order shown, the selected row keeping its place. In the tool's order it keeps
// no list and tells on what its model tells, run for run.
class TRecordSort : public QAbstractProxyModel
{
public:
    // What the cell of a model's row in a column sorts by: a qint64, a text, or invalid for the
    // text the model shows in it.
    using TSortKey = std::function<QVariant(int sourceRow, int column)>;

    TRecordSort(QAbstractItemModel *source, TSortKey key, QObject *parent);

    // A click on the column's header: ascending, descending, then the tool's order.
    void NextOrder(int column);
    // -1 for the tool's order.
    int SortColumn() const { return FColumn; }
    Qt::SortOrder Order() const { return FOrder; }

    // -1 for a row that is not there.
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
    struct TKey
    {
        bool IsNumber = false;
        qint64 Number = 0;
        QString Text;
    };
    // Runs of places (first, last), in ascending order.
    using TRuns = QList<std::pair<int, int>>;

    bool Sorted() const { return FColumn >= 0; }
    TKey KeyOf(int sourceRow) const;
    // Negative or positive as the row of a comes before or after that of b in the order chosen;
    // zero only for the same row.
    int Compare(const TKey &a, int rowA, const TKey &b, int rowB) const;
    void Sort();
    void Reorder(int column, Qt::SortOrder order);
    const QList<int> &RowOf() const;

    void SourceRowsAboutToBeRemoved(int first, int last);
    void SourceRowsRemoved(int first, int last);
    void SourceRowsInserted(int first, int last);
    void SourceLayoutAboutToBeChanged();
    void SourceLayoutChanged();
    void SourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);
    // The list's places become rows: the persistent indexes go from each model's row to where
    // it is shown now, or are let go for one no longer shown.
    void Relayout(QList<int> rows);

    QAbstractItemModel *FSource;
    TSortKey FKey;
    // The model's rows and columns as it last told them: asked of every row a view lays out.
    int FSourceRows = 0;
    int FColumns = 0;
    int FColumn = -1;
    Qt::SortOrder FOrder = Qt::AscendingOrder;
    QList<int> FRows; // the model's rows in the order shown, while sorted
    // By the model's row, where it is shown; made again only when asked after a change.
    mutable QList<int> FRowOf;
    mutable bool FRowOfMade = false;
    // Over a change of the model's layout: the indexes held, and the model's rows they stand on.
    QModelIndexList FHeld;
    QList<QPersistentModelIndex> FHeldSources;
};
