#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A report list's rows over a page's records: one row per record, in the order the tool gave
// them, each column a caption and the text it shows of a record. The records are the only copy
// of the facts; what a row shows is made from its record when the view draws it.
// How a column takes its share of a list's width and lines its text up: a plain one is as wide
// as given; the fill column takes what the others leave; figures (sizes) stand right-aligned,
// so that their digits line up.
enum class TColumnShape { Plain, Fill, Figures };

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

    TRecordModel(QList<TColumn> columns, QObject *parent)
        : QAbstractTableModel(parent), FColumns(std::move(columns))
    {}

    const QList<TRecord> &Records() const { return FRecords; }
    const TRecord &Record(int row) const { return FRecords.at(row); }
    qsizetype Size() const { return FRecords.size(); }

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
        if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole) ||
            !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const TColumn &column = FColumns.at(index.column());
        if (role == Qt::DisplayRole)
            return column.Text(FRecords.at(index.row()));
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
    QList<TRecord> FRecords;
};
