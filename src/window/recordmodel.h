#pragma once

#include "core/searchindex.h"

#include <QAbstractTableModel>
#include <QBitArray>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>

#include <utility>

// A report list's rows over a page's records: one row per record, in the order the tool gave
// them, each column a caption and the text it shows of a record. The records are the only copy
// of the facts; what a row shows is made from its record when the view draws it.
template <typename TRecord> class TRecordModel : public QAbstractTableModel
{
public:
    struct TColumn
    {
        QString Caption;
        int Width; // the view's, in pixels
        QString (*Text)(const TRecord &record);
    };
    // What a filter of the list looks through, put into the index for all the records of a read.
    using TSearchTexts = void (*)(const QList<TRecord> &records, TSearchIndex &index);

    TRecordModel(QList<TColumn> columns, QObject *parent, TSearchTexts searchTexts = nullptr)
        : QAbstractTableModel(parent), FColumns(std::move(columns)), FSearchTexts(searchTexts)
    {}

    const QList<TRecord> &Records() const { return FRecords; }
    const TRecord &Record(int row) const { return FRecords.at(row); }
    qsizetype Size() const { return FRecords.size(); }
    const TSearchIndex &Search() const { return FSearch; }
    // Counts the reads, so that what was made of an earlier one is known to be out of date.
    quint64 Reads() const { return FReads; }

    QList<int> Widths() const
    {
        QList<int> widths;
        for (const TColumn &column : FColumns)
            widths.append(column.Width);
        return widths;
    }

    // A whole new read: one model reset, so the view lays its rows out once.
    void Reset(QList<TRecord> records)
    {
        beginResetModel();
        FRecords = std::move(records);
        FSearch.Clear();
        if (FSearchTexts != nullptr)
            FSearchTexts(FRecords, FSearch);
        ++FReads;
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
        if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        return FColumns.at(index.column()).Text(FRecords.at(index.row()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= FColumns.size())
            return QVariant();
        return FColumns.at(section).Caption;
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
    TSearchIndex FSearch;
    quint64 FReads = 0;
};

// The rows of a record model whose search texts hold a filter's text, in any case, in the
// model's order. A list shows it in front of the model, so that the view never hides rows itself
// and a row it shows is always one the filter finds.
template <typename TRecord> class TRecordFilter : public QSortFilterProxyModel
{
public:
    TRecordFilter(TRecordModel<TRecord> *records, QObject *parent)
        : QSortFilterProxyModel(parent), FRecords(records)
    {
        setSourceModel(records);
    }

    // The rows are matched once for the new text, and the view is told of them in one change:
    // told row by row, as the proxy's own filters do, a long list would be laid out again for
    // each run of rows that came or went.
    void SetFilter(const QString &filter)
    {
        if (filter == FFilter)
            return;
        FFilter = filter;
        FMatchedRead = 0;
        invalidate();
    }

    int SourceRow(int row) const { return mapToSource(index(row, 0)).row(); }
    // The shown row's record.
    const TRecord &Record(int row) const { return FRecords->Record(SourceRow(row)); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        if (FFilter.isEmpty())
            return true;
        // The proxy asks about a new read's rows before anyone else hears of the read.
        if (FMatchedRead != FRecords->Reads() + 1) {
            FMatched = FRecords->Search().Matches(FFilter);
            FMatchedRead = FRecords->Reads() + 1;
        }
        return FMatched.testBit(sourceRow);
    }

private:
    TRecordModel<TRecord> *FRecords;
    QString FFilter;
    mutable QBitArray FMatched;       // by source row, for FFilter
    mutable quint64 FMatchedRead = 0; // the read FMatched was made for, plus one; 0 for none
};
