#include "core/recordsort.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

TRecordSort::TRecordSort(QAbstractItemModel *source, TSortKey key, QObject *parent)
    : QAbstractProxyModel(parent), FSource(source), FKey(std::move(key))
{
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        Sort();
        endResetModel();
    });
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
    FColumn = column;
    FOrder = order;
    Sort();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(createIndex(ShownRow(sourceRows.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

namespace {

// Natural order in any case: runs of digits compare as the numbers they write, the rest letter
// by letter, case-folded. Made by hand, so that the order is the same whatever the locale and
// whichever collation the toolkit was built with.
int NaturalCompare(QStringView left, QStringView right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (left[i].isDigit() && right[j].isDigit()) {
            qsizetype iEnd = i;
            qsizetype jEnd = j;
            while (iEnd < left.size() && left[iEnd].isDigit())
                ++iEnd;
            while (jEnd < right.size() && right[jEnd].isDigit())
                ++jEnd;
            // Leading zeros say nothing of the number.
            while (i + 1 < iEnd && left[i] == u'0')
                ++i;
            while (j + 1 < jEnd && right[j] == u'0')
                ++j;
            if (iEnd - i != jEnd - j)
                return iEnd - i < jEnd - j ? -1 : 1;
            const int digits = left.sliced(i, iEnd - i).compare(right.sliced(j, jEnd - j));
            if (digits != 0)
                return digits;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const char16_t a = left[i].toCaseFolded().unicode();
        const char16_t b = right[j].toCaseFolded().unicode();
        if (a != b)
            return a < b ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < left.size() || j < right.size())
        return i < left.size() ? 1 : -1;
    return 0;
}

} // namespace

// Each row's key is made once: the texts are taken from the model once, not for every
// comparison of a long list.
void TRecordSort::Sort()
{
    FRows.clear();
    FRowOf.clear();
    const int count = FSource->rowCount();
    if (FColumn < 0 || FColumn >= FSource->columnCount() || count == 0)
        return;
    FRows.resize(count);
    std::iota(FRows.begin(), FRows.end(), 0);
    std::vector<qint64> numbers(count);
    std::vector<QString> texts(count);
    std::vector<bool> isNumber(count);
    for (int row = 0; row < count; ++row) {
        const QVariant key = FKey ? FKey(row, FColumn) : QVariant();
        isNumber[row] = key.typeId() == QMetaType::LongLong;
        if (isNumber[row])
            numbers[row] = key.toLongLong();
        else
            texts[row] = FSource->index(row, FColumn).data(Qt::DisplayRole).toString();
    }
    const auto less = [&](int left, int right) {
        // A column of texts with a few numbers among them: the numbers first.
        if (isNumber[left] != isNumber[right])
            return bool(isNumber[left]);
        if (isNumber[left])
            return numbers[left] < numbers[right];
        return NaturalCompare(texts[left], texts[right]) < 0;
    };
    if (FOrder == Qt::AscendingOrder)
        std::stable_sort(FRows.begin(), FRows.end(), less);
    else
        std::stable_sort(FRows.begin(), FRows.end(),
                         [&less](int left, int right) { return less(right, left); });
    FRowOf.resize(count);
    for (int shown = 0; shown < count; ++shown)
        FRowOf[FRows.at(shown)] = shown;
}

int TRecordSort::SourceRow(int row) const
{
    return FRows.isEmpty() ? row : FRows.value(row, -1);
}

int TRecordSort::ShownRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= FSource->rowCount())
        return -1;
    return FRowOf.isEmpty() ? sourceRow : FRowOf.at(sourceRow);
}

QModelIndex TRecordSort::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

int TRecordSort::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FSource->rowCount();
}

int TRecordSort::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FSource->columnCount();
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

Qt::ItemFlags TRecordSort::flags(const QModelIndex &index) const
{
    return index.isValid() ? FSource->flags(mapToSource(index)) : Qt::NoItemFlags;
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
