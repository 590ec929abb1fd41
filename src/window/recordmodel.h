#pragma once

#include <QAbstractTableModel>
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
        if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) ||
            !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const TColumn &column = FColumns.at(index.column());
        const QString text = column.Text(FRecords.at(index.row()));
        return role == Qt::DisplayRole ? text : CellReadAloud(column.Caption, text);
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
    QList<TRecord> FRecords;
};
