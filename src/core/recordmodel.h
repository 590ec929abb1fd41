#pragma once

#include "core/rawrows.h"
#include "core/searchindex.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QBitArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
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

// A report list's rows over the tool's output as it printed it: one row per row of a page's
// read, in the order the tool gave them, each column a caption and the text it shows of a row.
// The output is the only copy of the facts; what a row shows is made from it when the view draws
// the row, and a whole record only when a handler asks for one.
template <typename TRecord> class TRecordModel : public QAbstractTableModel
{
public:
    struct TColumn
    {
        QString Caption;
        int Width; // the view's, in pixels; for the fill column its least
        QString (*Text)(const TRawRows &rows, qsizetype row);
        TColumnShape Shape = TColumnShape::Plain;
    };
    using TMakeRecord = TRecord (*)(const TRawRows &rows, qsizetype row);
    // What a filter of the list looks through, put into the index for the rows of a read.
    using TSearchTexts = TAddSearchTexts;

    TRecordModel(QList<TColumn> columns, TMakeRecord make, QObject *parent,
                 TSearchTexts searchTexts = nullptr)
        : QAbstractTableModel(parent), FColumns(std::move(columns)), FMake(make),
          FSearchTexts(searchTexts)
    {}

    const TRawRows &Rows() const { return FRows; }
    // A row made whole: its own copy, which outlives the next read.
    TRecord Record(int row) const { return FMake(FRows, row); }
    qsizetype Size() const { return FRows.Size(); }
    // Made on the first search after a read, so that a read no filter looks through costs
    // nothing more.
    const TSearchIndex &Search() const
    {
        if (!FSearched) {
            if (FSearchTexts != nullptr)
                FSearch.Build(FRows, FSearchTexts);
            else
                FSearch.Clear();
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
    void Reset(TRawRows rows)
    {
        beginResetModel();
        FRows = std::move(rows);
        FSearched = false;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FRows.Size());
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
            return column.Text(FRows, index.row());
        if (role == Qt::AccessibleTextRole)
            return CellReadAloud(column.Caption, column.Text(FRows, index.row()));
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
    TMakeRecord FMake;
    TSearchTexts FSearchTexts;
    TRawRows FRows;
    mutable TSearchIndex FSearch;
    mutable bool FSearched = false;
};

// The rows of a record model whose search texts hold a filter's text, in any case, in the
// model's order. A list shows it in front of the model, so that the view never hides rows itself
// and a row it shows is always one the filter finds. The rows are kept as a plain list of the
// model's rows, which a record model changes only by a whole reset: a view lays out a long list
// through it about as fast as through the model itself. Without a filter it shows every row as
// the model has it, and keeps no list: a long list read costs nothing more for its filter.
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
        const QString earlier = std::exchange(FFilter, filter);
        Rematch(earlier);
    }

    // A test of the model's row that a row must pass as well as the filter's text (a page's
    // toggle), or none.
    void SetRowTest(std::function<bool(int sourceRow)> test)
    {
        FRowTest = std::move(test);
        Rematch(QString());
    }

    int SourceRow(int row) const { return FAll ? row : FRows.at(row); }
    // The shown row's record.
    TRecord Record(int row) const { return FRecords->Record(SourceRow(row)); }

private:
    void Rematch(const QString &earlier)
    {
        Q_EMIT layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QList<int> sourceRows;
        for (const QModelIndex &index : before)
            sourceRows.append(SourceRow(index.row()));
        Match(earlier);
        QModelIndexList after;
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int row = ShownRow(sourceRows.at(i));
            after.append(row >= 0 ? createIndex(row, before.at(i).column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    }

public:
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 ||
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
        return parent.isValid() ? 0 : FAll ? int(FRecords->Size()) : int(FRows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FRecords->columnCount();
    }
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override
    {
        return !parent.isValid() && rowCount() > 0;
    }
    QModelIndex mapToSource(const QModelIndex &proxy) const override
    {
        if (!proxy.isValid() || proxy.model() != this)
            return QModelIndex();
        return FRecords->index(SourceRow(proxy.row()), proxy.column());
    }
    QModelIndex mapFromSource(const QModelIndex &source) const override
    {
        const int row = source.isValid() ? ShownRow(source.row()) : -1;
        return row >= 0 ? createIndex(row, source.column()) : QModelIndex();
    }
    // The model's, asked here of every row the view lays out: the base class went by way of the
    // model's index for each, a large part of laying out a long list.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? FRecords->flags(index) : Qt::NoItemFlags;
    }
    // The titles stay when the filter shows no row.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return FRecords->headerData(section, orientation, role);
    }

private:
    // Where the model's row is shown; -1 where it is not.
    int ShownRow(int sourceRow) const
    {
        if (FAll)
            return sourceRow >= 0 && sourceRow < FRecords->Size() ? sourceRow : -1;
        return FRowOf.value(sourceRow, -1);
    }

    // From the rows the filter showed before where it held the text it now holds, as it does
    // while the user types on; from every row after a new read or any other change.
    void Match(const QString &earlier = QString())
    {
        const int count = int(FRecords->Size());
        const bool narrowing = !FAll && !earlier.isEmpty() && FFilter.contains(earlier);
        FAll = FFilter.isEmpty() && !FRowTest;
        if (FAll) {
            FRows.clear();
            FRowOf.clear();
            FRows.squeeze();
            FRowOf.squeeze();
            return;
        }
        if (narrowing) {
            FRows = FRecords->Search().Narrowed(FFilter, FRows);
        } else {
            FRows.clear();
            const QBitArray found = FRecords->Search().Matches(FFilter);
            for (int row = 0; row < count && row < found.size(); ++row) {
                if (found.testBit(row) && (!FRowTest || FRowTest(row)))
                    FRows.append(row);
            }
        }
        FRowOf.fill(-1, count);
        for (int shown = 0; shown < FRows.size(); ++shown)
            FRowOf[FRows.at(shown)] = shown;
    }

    TRecordModel<TRecord> *FRecords;
    QString FFilter;
    std::function<bool(int sourceRow)> FRowTest;
    bool FAll = true;  // no filter: every row, where the model has it
    QList<int> FRows;  // the model's rows shown, in order
    QList<int> FRowOf; // by the model's row, where it is shown; -1 where it is not
};
