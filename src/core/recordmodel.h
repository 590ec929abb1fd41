#pragma once

#include "core/searchindex.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QBitArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A cell as a screen reader reads it: after its column's caption, for a reader reads a row's
// cells one after the other and names no column.
inline QString CellReadAloud(const QString &caption, const QString &text)
{
    return QCoreApplication::translate("TRecordModel", "%1: %2").arg(caption, text);
}

// How a column takes its share of a list's width and lines its text up: a plain one is as wide
// as given; the fill column takes what the others leave; figures (sizes) stand right-aligned,
// so that their digits line up.
enum class TColumnShape { Plain, Fill, Figures };

// A report list's rows over a page's records: one row per record, in the order the tool gave
// them, each column a caption and the text it shows of a record. The records are the only copy
// of the facts; what a row shows is made from its record when the view draws it.
template <typename TRecord> class TRecordModel : public QAbstractTableModel
{
public:
    struct TColumn
    {
        QString Caption;
        int Width; // the view's, in pixels; for the fill column its least
        QString (*Text)(const TRecord &record);
        TColumnShape Shape = TColumnShape::Plain;
    };
    // What a filter of the list looks through, put into the index for all the records of a read.
    using TSearchTexts = void (*)(const QList<TRecord> &records, TSearchIndex &index);

    TRecordModel(QList<TColumn> columns, QObject *parent, TSearchTexts searchTexts = nullptr)
        : QAbstractTableModel(parent), FColumns(std::move(columns)), FSearchTexts(searchTexts)
    {}

    const QList<TRecord> &Records() const { return FRecords; }
    const TRecord &Record(int row) const { return FRecords.at(row); }
    qsizetype Size() const { return FRecords.size(); }
    // Made on the first search after a read, so that a read no filter looks through costs
    // nothing more.
    const TSearchIndex &Search() const
    {
        if (!FSearched) {
            FSearch.Clear();
            if (FSearchTexts != nullptr)
                FSearchTexts(FRecords, FSearch);
            FSearched = true;
        }
        return FSearch;
    }

    QList<int> Widths() const
    {
        QList<int> widths;
        for (const TColumn &column : FColumns)
            widths.append(column.Width);
        return widths;
    }

    // The column that takes the width the others leave, or -1.
    int FillColumn() const
    {
        for (int i = 0; i < FColumns.size(); ++i) {
            if (FColumns.at(i).Shape == TColumnShape::Fill)
                return i;
        }
        return -1;
    }

    // A whole new read: one model reset, so the view lays its rows out once.
    void Reset(QList<TRecord> records)
    {
        beginResetModel();
        FRecords = std::move(records);
        FSearched = false;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FRecords.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FColumns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole &&
             role != Qt::AccessibleTextRole) ||
            !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const TColumn &column = FColumns.at(index.column());
        if (role == Qt::DisplayRole)
            return column.Text(FRecords.at(index.row()));
        if (role == Qt::AccessibleTextRole)
            return CellReadAloud(column.Caption, column.Text(FRecords.at(index.row())));
        if (role == Qt::TextAlignmentRole && column.Shape == TColumnShape::Figures)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= FColumns.size())
            return QVariant();
        if (role == Qt::DisplayRole)
            return FColumns.at(section).Caption;
        if (role == Qt::TextAlignmentRole && FColumns.at(section).Shape == TColumnShape::Figures)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

private:
    QList<TColumn> FColumns;
    TSearchTexts FSearchTexts;
    QList<TRecord> FRecords;
    mutable TSearchIndex FSearch;
    mutable bool FSearched = false;
};

// The rows of a record model whose search texts hold a filter's text, in any case, in the
// model's order. A list shows it in front of the model, so that the view never hides rows itself
// and a row it shows is always one the filter finds. The rows are kept as a plain list of the
// model's rows, which a record model changes only by a whole reset: a view lays out a long list
// through it about as fast as through the model itself.
template <typename TRecord> class TRecordFilter : public QAbstractProxyModel
{
public:
    TRecordFilter(TRecordModel<TRecord> *records, QObject *parent)
        : QAbstractProxyModel(parent), FRecords(records)
    {
        setSourceModel(records);
        QObject::connect(records, &QAbstractItemModel::modelAboutToBeReset, this,
                         [this] { beginResetModel(); });
        QObject::connect(records, &QAbstractItemModel::modelReset, this, [this] {
            Match();
            endResetModel();
        });
        Match();
    }

    // The rows are matched once for the new text, and the view is told of them in one change,
    // the selected row keeping its place when the filter still shows it.
    void SetFilter(const QString &filter)
    {
        if (filter == FFilter)
            return;
        FFilter = filter;
        Q_EMIT layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QList<int> sourceRows;
        for (const QModelIndex &index : before)
            sourceRows.append(FRows.at(index.row()));
        Match();
        QModelIndexList after;
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int row = FRowOf.at(sourceRows.at(i));
            after.append(row >= 0 ? createIndex(row, before.at(i).column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    }

    int SourceRow(int row) const { return FRows.at(row); }
    // The shown row's record.
    const TRecord &Record(int row) const { return FRecords->Record(FRows.at(row)); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= FRows.size() || column < 0 ||
            column >= columnCount())
            return QModelIndex();
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    QModelIndex sibling(int row, int column, const QModelIndex &) const override
    {
        return index(row, column);
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FRows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FRecords->columnCount();
    }
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override
    {
        return !parent.isValid() && !FRows.isEmpty();
    }
    QModelIndex mapToSource(const QModelIndex &proxy) const override
    {
        if (!proxy.isValid() || proxy.model() != this)
            return QModelIndex();
        return FRecords->index(FRows.at(proxy.row()), proxy.column());
    }
    QModelIndex mapFromSource(const QModelIndex &source) const override
    {
        const int row = source.isValid() ? FRowOf.value(source.row(), -1) : -1;
        return row >= 0 ? createIndex(row, source.column()) : QModelIndex();
    }
    // The titles stay when the filter shows no row.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return FRecords->headerData(section, orientation, role);
    }

private:
    void Match()
    {
        const int count = int(FRecords->Size());
        const QBitArray found =
            FFilter.isEmpty() ? QBitArray(count, true) : FRecords->Search().Matches(FFilter);
        FRows.clear();
        FRowOf.fill(-1, count);
        for (int row = 0; row < count && row < found.size(); ++row) {
            if (found.testBit(row)) {
                FRowOf[row] = int(FRows.size());
                FRows.append(row);
            }
        }
    }

    TRecordModel<TRecord> *FRecords;
    QString FFilter;
    QList<int> FRows;  // the model's rows shown, in order
    QList<int> FRowOf; // by the model's row, where it is shown; -1 where it is not
};
