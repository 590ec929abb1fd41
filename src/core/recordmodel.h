#pragma once

#include "core/rawrows.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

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

    TRecordModel(QList<TColumn> columns, TMakeRecord make, QObject *parent)
        : QAbstractTableModel(parent), FColumns(std::move(columns)), FMake(make)
    {}

    const TRawRows &Rows() const { return FRows; }
    // A row made whole: its own copy, which outlives the next read.
    TRecord Record(int row) const { return FMake(FRows, row); }
    qsizetype Size() const { return FRows.Size(); }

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
        if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole) ||
            !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const TColumn &column = FColumns.at(index.column());
        if (role == Qt::DisplayRole)
            return column.Text(FRows, index.row());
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
    TRawRows FRows;
};
