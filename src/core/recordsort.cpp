#include "core/recordsort.h"

#include "core/naturalorder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// More runs of places than this are told as one change of the whole list: the view lays the
// list out again either way, and each run costs it and the selection a pass.
constexpr qsizetype kMostRuns = 32;

void AddToRuns(QList<std::pair<int, int>> &runs, int place)
{
    if (!runs.isEmpty() && runs.last().second == place - 1)
        runs.last().second = place;
    else
        runs.append({place, place});
}

} // namespace

TRecordSort::TRecordSort(QAbstractItemModel *source, TSortKey key, QObject *parent)
    : QAbstractProxyModel(parent), FSource(source), FKey(std::move(key))
{
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        Sort();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                SourceRowsAboutToBeRemoved(first, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { SourceRowsRemoved(first, last); });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) {
                if (!Sorted())
                    beginInsertRows(QModelIndex(), first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { SourceRowsInserted(first, last); });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { SourceLayoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { SourceLayoutChanged(); });
    connect(source, &QAbstractItemModel::dataChanged, this, &TRecordSort::SourceDataChanged);
    Sort();
}

void TRecordSort::NextOrder(int column)
{
    if (column != FColumn)
        Reorder(column, Qt::AscendingOrder);
    else if (FOrder == Qt::AscendingOrder)
        Reorder(column, Qt::DescendingOrder);
    else
        Reorder(-1, Qt::AscendingOrder);
}

void TRecordSort::Reorder(int column, Qt::SortOrder order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> sourceRows;
    for (const QModelIndex &index : before)
        sourceRows.append(SourceRow(index.row()));
    FColumn = column >= 0 && column < FColumns ? column : -1;
    FOrder = order;
    Sort();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(createIndex(ShownRow(sourceRows.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TRecordSort::TKey TRecordSort::KeyOf(int sourceRow) const
{
    TKey key;
    const QVariant own = FKey ? FKey(sourceRow, FColumn) : QVariant();
    if (own.typeId() == QMetaType::LongLong) {
        key.IsNumber = true;
        key.Number = own.toLongLong();
    } else if (own.typeId() == QMetaType::QString) {
        key.Text = own.toString();
    } else {
        key.Text = FSource->index(sourceRow, FColumn).data(Qt::DisplayRole).toString();
    }
    return key;
}

int TRecordSort::Compare(const TKey &a, int rowA, const TKey &b, int rowB) const
{
    int order = 0;
    // A column of texts with a few numbers among them: the numbers first.
    if (a.IsNumber != b.IsNumber)
        order = a.IsNumber ? -1 : 1;
    else if (a.IsNumber)
        order = a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
    else
        order = NaturalCompare(a.Text, b.Text);
    if (FOrder == Qt::DescendingOrder)
        order = -order;
    if (order != 0)
        return order;
    return rowA < rowB ? -1 : rowA > rowB ? 1 : 0;
}

// Each row's key is made once: the texts are taken from the model once, not for every
// comparison of a long list.
void TRecordSort::Sort()
{
    FSourceRows = FSource->rowCount();
    FColumns = FSource->columnCount();
    FRows.clear();
    FRowOfMade = false;
    if (!Sorted())
        return;
    const int count = FSource->rowCount();
    FRows.resize(count);
    std::iota(FRows.begin(), FRows.end(), 0);
    std::vector<TKey> keys(count);
    for (int row = 0; row < count; ++row)
        keys[row] = KeyOf(row);
    std::sort(FRows.begin(), FRows.end(), [this, &keys](int left, int right) {
        return Compare(keys[left], left, keys[right], right) < 0;
    });
}

const QList<int> &TRecordSort::RowOf() const
{
    if (!FRowOfMade) {
        FRowOf.fill(-1, FSource->rowCount());
        for (int shown = 0; shown < FRows.size(); ++shown) {
            if (FRows.at(shown) < FRowOf.size())
                FRowOf[FRows.at(shown)] = shown;
        }
        FRowOfMade = true;
    }
    return FRowOf;
}

// While sorted the rows go before the model lets go of them, while the rows shown still stand
// on the model's rows as they were.
void TRecordSort::SourceRowsAboutToBeRemoved(int first, int last)
{
    if (!Sorted()) {
        beginRemoveRows(QModelIndex(), first, last);
        return;
    }
    TRuns runs;
    for (int shown = 0; shown < FRows.size(); ++shown) {
        if (FRows.at(shown) >= first && FRows.at(shown) <= last)
            AddToRuns(runs, shown);
    }
    if (runs.size() > kMostRuns) {
        QList<int> rows = FRows;
        rows.removeIf([first, last](int row) { return row >= first && row <= last; });
        Relayout(std::move(rows));
        return;
    }
    // From the last, so that the places of those before stay as they were.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->second);
        FRows.remove(run->first, run->second - run->first + 1);
        FRowOfMade = false;
        endRemoveRows();
    }
}

void TRecordSort::SourceRowsRemoved(int first, int last)
{
    FSourceRows = FSource->rowCount();
    if (!Sorted()) {
        endRemoveRows();
        return;
    }
    const int count = last - first + 1;
    for (int &row : FRows) {
        if (row > last)
            row -= count;
    }
    FRowOfMade = false;
}

// The rows that came each take the place the order gives them among those shown: found by a
// search of the order for a few, by one walk along it for many.
void TRecordSort::SourceRowsInserted(int first, int last)
{
    FSourceRows = FSource->rowCount();
    if (!Sorted()) {
        endInsertRows();
        return;
    }
    const int count = last - first + 1;
    for (int &row : FRows) {
        if (row >= first)
            row += count;
    }
    FRowOfMade = false;
    std::vector<TKey> keys(count);
    QList<int> added(count);
    for (int i = 0; i < count; ++i) {
        keys[i] = KeyOf(first + i);
        added[i] = first + i;
    }
    std::sort(added.begin(), added.end(), [this, &keys, first](int left, int right) {
        return Compare(keys[left - first], left, keys[right - first], right) < 0;
    });
    // For each row that came, in the order shown, how many of those shown come before it.
    QList<int> before(count);
    const int shown = int(FRows.size());
    if (double(count) * std::log2(double(shown) + 2) < double(shown)) {
        auto from = FRows.cbegin();
        for (int i = 0; i < count; ++i) {
            const int row = added.at(i);
            const TKey &key = keys[row - first];
            from = std::partition_point(from, FRows.cend(), [this, &key, row](int other) {
                return Compare(KeyOf(other), other, key, row) < 0;
            });
            before[i] = int(from - FRows.cbegin());
        }
    } else {
        std::vector<TKey> shownKeys(shown);
        for (int i = 0; i < shown; ++i)
            shownKeys[i] = KeyOf(FRows.at(i));
        int at = 0;
        for (int i = 0; i < count; ++i) {
            const int row = added.at(i);
            while (at < shown && Compare(shownKeys[at], FRows.at(at), keys[row - first], row) < 0)
                ++at;
            before[i] = at;
        }
    }
    qsizetype runs = 0;
    for (int i = 0; i < count; ++i)
        runs += i == 0 || before.at(i) != before.at(i - 1) ? 1 : 0;
    if (runs > kMostRuns) {
        QList<int> rows;
        rows.reserve(shown + count);
        int at = 0;
        for (int i = 0; i < count; ++i) {
            while (at < before.at(i))
                rows.append(FRows.at(at++));
            rows.append(added.at(i));
        }
        while (at < shown)
            rows.append(FRows.at(at++));
        Relayout(std::move(rows));
        return;
    }
    // From the first, so that the rows before each run are in their places already.
    int place = 0;
    for (int i = 0; i < count;) {
        int end = i + 1;
        while (end < count && before.at(end) == before.at(i))
            ++end;
        const int at = before.at(i) + place;
        beginInsertRows(QModelIndex(), at, at + (end - i) - 1);
        FRows.insert(at, end - i, 0);
        for (int j = i; j < end; ++j)
            FRows[at + (j - i)] = added.at(j);
        FRowOfMade = false;
        endInsertRows();
        place += end - i;
        i = end;
    }
}

void TRecordSort::Relayout(QList<int> rows)
{
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<int> sourceRows;
    for (const QModelIndex &index : before)
        sourceRows.append(SourceRow(index.row()));
    FRows = std::move(rows);
    FRowOfMade = false;
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = ShownRow(sourceRows.at(i));
        after.append(row >= 0 ? createIndex(row, before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void TRecordSort::SourceLayoutAboutToBeChanged()
{
    Q_EMIT layoutAboutToBeChanged();
    FHeld = persistentIndexList();
    FHeldSources.clear();
    for (const QModelIndex &index : std::as_const(FHeld))
        FHeldSources.append(QPersistentModelIndex(mapToSource(index)));
}

// The model keeps its own indexes over the change; ours follow the rows they stand on.
void TRecordSort::SourceLayoutChanged()
{
    Sort();
    QModelIndexList after;
    for (qsizetype i = 0; i < FHeld.size(); ++i) {
        const QModelIndex shown = mapFromSource(FHeldSources.at(i));
        after.append(shown.isValid() ? createIndex(shown.row(), FHeld.at(i).column())
                                     : QModelIndex());
    }
    changePersistentIndexList(FHeld, after);
    FHeld.clear();
    FHeldSources.clear();
    Q_EMIT layoutChanged();
}

// A cell's data changes only in what a page adds to it, never in what it sorts by: it is told
// on, and the order stays.
void TRecordSort::SourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                    const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid() || rowCount() == 0)
        return;
    int first = topLeft.row();
    int last = bottomRight.row();
    if (Sorted() && first == last) {
        first = ShownRow(first);
        last = first;
    } else if (Sorted()) {
        first = 0;
        last = rowCount() - 1;
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()),
                           roles);
}

int TRecordSort::SourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return Sorted() ? FRows.at(row) : row;
}

int TRecordSort::ShownRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= FSourceRows)
        return -1;
    return Sorted() ? RowOf().value(sourceRow, -1) : sourceRow;
}

QModelIndex TRecordSort::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

int TRecordSort::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return Sorted() ? int(FRows.size()) : FSourceRows;
}

int TRecordSort::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FColumns;
}

bool TRecordSort::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex TRecordSort::mapToSource(const QModelIndex &proxy) const
{
    if (!proxy.isValid() || proxy.model() != this)
        return QModelIndex();
    return FSource->index(SourceRow(proxy.row()), proxy.column());
}

QModelIndex TRecordSort::mapFromSource(const QModelIndex &source) const
{
    const int row = source.isValid() ? ShownRow(source.row()) : -1;
    return row >= 0 ? createIndex(row, source.column()) : QModelIndex();
}

// A record list's cells are each selectable, never edited and without children, as its model
// has them: asked of every row a view lays out, they are not asked of the model by way of its
// index, most of what laying out a long list cost.
Qt::ItemFlags TRecordSort::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QVariant TRecordSort::headerData(int section, Qt::Orientation orientation, int role) const
{
    // What the header's arrow shows, for a screen reader.
    if (role == Qt::AccessibleDescriptionRole && orientation == Qt::Horizontal &&
        section == FColumn)
        return FOrder == Qt::AscendingOrder
                   ? QCoreApplication::translate("TRecordSort", "sorted ascending")
                   : QCoreApplication::translate("TRecordSort", "sorted descending");
    return FSource->headerData(section, orientation, role);
}
