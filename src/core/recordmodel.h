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

#include <algorithm>
#include <functional>
#include <numeric>

#include <optional>
#include <utility>

// A cell as a screen reader reads it: after its column's caption, for a reader reads a row's
// cells one after the other and names no column. A column without a caption (a list of one)
// reads as its text alone.
inline QString CellReadAloud(const QString &caption, const QString &text)
{
    if (caption.isEmpty())
        return text;
    return QCoreApplication::translate("TRecordModel", "%1: %2").arg(caption, text);
}

// The role under which a cell gives the tool's own field that it shows, as the tool wrote it and
// never translated: what code that decides on a row's facts asks for, rather than its text.
inline constexpr int kRawValueRole = Qt::UserRole + 1;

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
        int Field = -1; // the tool's field it shows, for kRawValueRole; -1 for none
        // What a screen reader says of a cell whose text shows a sign it would read out as
        // punctuation; none: its text.
        QString (*Spoken)(const TRawRows &rows, qsizetype row) = nullptr;
    };
    using TMakeRecord = TRecord (*)(const TRawRows &rows, qsizetype row);
    // What a page adds to a row's cell while it is shown (a font, a longer text, what a screen
    // reader hears) for a role, or an invalid value to leave the cell as the output gives it.
    using TMark = std::function<QVariant(int row, int column, int role)>;

    // search: what a filter of the list looks through, if it has one.
    TRecordModel(QList<TColumn> columns, TMakeRecord make, QObject *parent,
                 std::optional<TSearchFields> search = std::nullopt)
        : QAbstractTableModel(parent), FColumns(std::move(columns)), FMake(make),
          FSearchFields(std::move(search))
    {}

    const TRawRows &Rows() const { return FRows; }
    // A row made whole: its own copy, which outlives the next read.
    TRecord Record(int row) const { return FMake(FRows, row); }
    qsizetype Size() const { return FRows.Size(); }
    // For each row, whether the filter finds it (TSearchIndex::Matches).
    QBitArray Matches(QStringView filter) const { return FSearch.Matches(FRows, filter); }
    // Of the rows shown, in ascending order, those the filter finds.
    QList<int> Narrowed(QStringView filter, const QList<int> &shown) const
    {
        return FSearch.Narrowed(FRows, filter, shown);
    }
    // Whether the row's keyed field may be the key of the byte (TSearchIndex::KeyByteMayBe).
    bool KeyByteMayBe(qsizetype row, char keyByte) const
    {
        return FSearch.KeyByteMayBe(row, keyByte);
    }

    void SetMarks(TMark mark) { FMark = std::move(mark); }
    // A mark changed: the views draw the rows again.
    void MarksChanged()
    {
        if (FRows.Size() > 0)
            Q_EMIT dataChanged(index(0, 0), index(int(FRows.Size()) - 1, Columns() - 1));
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

    // A whole new read: one model reset, so the view lays its rows out once. What its filter
    // looks through is made here, so that the first key after a read costs no more than the next.
    void Reset(TRawRows rows)
    {
        beginResetModel();
        FRows = std::move(rows);
        if (FSearchFields)
            FSearch.Build(FRows, *FSearchFields);
        else
            FSearch.Clear();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FRows.Size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns();
    }
    int Columns() const { return int(FColumns.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (FMark && checkIndex(index, CheckIndexOption::IndexIsValid)) {
            if (QVariant marked = FMark(index.row(), index.column(), role); marked.isValid())
                return marked;
        }
        if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole &&
             role != Qt::AccessibleTextRole && role != kRawValueRole) ||
            !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const TColumn &column = FColumns.at(index.column());
        if (role == kRawValueRole)
            return column.Field >= 0 ? QVariant(FRows.Field(index.row(), column.Field).toString())
                                     : QVariant();
        if (role == Qt::DisplayRole)
            return column.Text(FRows, index.row());
        if (role == Qt::AccessibleTextRole)
            return CellReadAloud(column.Caption, column.Spoken != nullptr
                                                     ? column.Spoken(FRows, index.row())
                                                     : column.Text(FRows, index.row()));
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
    TMark FMark;
    std::optional<TSearchFields> FSearchFields;
    TRawRows FRows;
    TSearchIndex FSearch;
};

// The rows of a record model whose search texts hold a filter's text, in any case, in the
// model's order. A list shows it in front of the model, so that the view never hides rows itself
// and a row it shows is always one the filter finds. The rows are kept as a plain list of the
// model's rows, which a record model changes only by a whole reset: a view lays out a long list
// through it about as fast as through the model itself. While every row is shown (no filter, or
// one that every row holds) it keeps no list: a long list read costs nothing more for its filter.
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
            Take(Match());
            endResetModel();
        });
        // A mark of the model's changed: the rows it shows of those are drawn again.
        QObject::connect(records, &QAbstractItemModel::dataChanged, this,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                const QList<int> &roles) {
                             const int first = FAll ? topLeft.row() : FirstShownFrom(topLeft.row());
                             const int last = FAll ? bottomRight.row()
                                                   : FirstShownFrom(bottomRight.row() + 1) - 1;
                             if (first <= last)
                                 Q_EMIT dataChanged(index(first, topLeft.column()),
                                                    index(last, bottomRight.column()), roles);
                         });
        Take(Match());
    }

    // The rows are matched once for the new text, and the view is told only what changed:
    // nothing when the same rows stay, the rows that went or came in a few runs, else one change
    // of the whole list, the selected row keeping its place when the filter still shows it.
    void SetFilter(const QString &filter)
    {
        if (filter == FFilter)
            return;
        const QString earlier = std::exchange(FFilter, filter);
        Show(Match(earlier));
    }

    // A test of the model's row that a row must pass as well as the filter's text (a page's
    // toggle), or none.
    void SetRowTest(std::function<bool(int sourceRow)> test)
    {
        FRowTest = std::move(test);
        Show(Match());
    }

    int SourceRow(int row) const { return FAll ? row : FRows.at(row); }
    // The shown row's record.
    TRecord Record(int row) const { return FRecords->Record(SourceRow(row)); }

    // Asked of every row a view lays out: kept to the few tests it needs.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= Shown() || column < 0 ||
            column >= FRecords->Columns())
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
        return parent.isValid() ? 0 : Shown();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FRecords->Columns();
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
    // The rows a filter shows: every row, or those listed.
    struct TShown
    {
        bool All = true;
        QList<int> Rows;
    };

    // More runs of rows going or coming than this are told as one change of the whole list: the
    // view lays the list out again either way, and each run costs it and the selection a pass.
    static constexpr qsizetype kMostRuns = 32;

    int Shown() const { return FAll ? int(FRecords->Size()) : int(FRows.size()); }

    // Where the model's row is shown; -1 where it is not.
    int ShownRow(int sourceRow) const
    {
        if (FAll)
            return sourceRow >= 0 && sourceRow < FRecords->Size() ? sourceRow : -1;
        const auto found = std::lower_bound(FRows.cbegin(), FRows.cend(), sourceRow);
        return found != FRows.cend() && *found == sourceRow ? int(found - FRows.cbegin()) : -1;
    }

    // The first place that shows the model's row or one after it.
    int FirstShownFrom(int sourceRow) const
    {
        return int(std::lower_bound(FRows.cbegin(), FRows.cend(), sourceRow) - FRows.cbegin());
    }

    // From the rows the filter showed before where it held the text it now holds, as it does
    // while the user types on; from every row after a new read or any other change.
    TShown Match(const QString &earlier = QString()) const
    {
        const qsizetype count = FRecords->Size();
        TShown shown;
        if (FFilter.isEmpty() && !FRowTest)
            return shown;
        if (!FAll && !earlier.isEmpty() && FFilter.contains(earlier)) {
            shown.Rows = FRecords->Narrowed(FFilter, FRows);
        } else {
            const QBitArray found = FRecords->Matches(FFilter);
            const qsizetype held = found.count(true);
            if (held == count && !FRowTest)
                return shown;
            shown.Rows.reserve(held);
            // A byte of the bits at a time: most of a long list's are in runs of rows not shown.
            const auto *bits = reinterpret_cast<const uchar *>(found.bits());
            for (qsizetype byte = 0; byte < (found.size() + 7) / 8; ++byte) {
                for (unsigned set = bits[byte]; set != 0; set &= set - 1)
                    shown.Rows.append(int(byte * 8 + qCountTrailingZeroBits(set)));
            }
            if (FRowTest)
                shown.Rows.removeIf([this](int row) { return !FRowTest(row); });
        }
        shown.All = shown.Rows.size() == count;
        if (shown.All)
            shown.Rows = QList<int>();
        return shown;
    }

    void Take(TShown shown)
    {
        FAll = shown.All;
        FRows = std::move(shown.Rows);
    }

    // The runs of shown places (first, last) of before that the rows of after lack, and those of
    // after that before lacks; both in ascending order of the model's rows.
    struct TChanges
    {
        QList<std::pair<int, int>> Gone;
        QList<std::pair<int, int>> Come;
    };
    TChanges Changes(const TShown &after) const
    {
        const int count = int(FRecords->Size());
        const int before = rowCount();
        const int later = after.All ? count : int(after.Rows.size());
        const auto at = [](const TShown &shown, int i) { return shown.All ? i : shown.Rows.at(i); };
        const TShown now{FAll, FRows};
        TChanges changes;
        const auto add = [](QList<std::pair<int, int>> &runs, int place) {
            if (!runs.isEmpty() && runs.last().second == place - 1)
                runs.last().second = place;
            else
                runs.append({place, place});
        };
        int i = 0;
        int j = 0;
        while (i < before || j < later) {
            if (changes.Gone.size() > kMostRuns || changes.Come.size() > kMostRuns)
                break;
            if (j >= later || (i < before && at(now, i) < at(after, j))) {
                add(changes.Gone, i++);
            } else if (i >= before || at(after, j) < at(now, i)) {
                add(changes.Come, j++);
            } else {
                ++i;
                ++j;
            }
        }
        return changes;
    }

    void Show(TShown after)
    {
        if (after.All && FAll)
            return;
        const TChanges changes = Changes(after);
        if (changes.Gone.isEmpty() && changes.Come.isEmpty()) {
            Take(std::move(after)); // the same rows, perhaps kept another way
            return;
        }
        // A view moves its current row to the next when the row goes, where the list's owner
        // would have the first row shown take its place: a row that goes that the view holds on
        // to is told as a change of the whole list, which lets go of it.
        const QModelIndexList held = persistentIndexList();
        const bool heldGoes =
            std::any_of(held.cbegin(), held.cend(), [&changes](const QModelIndex &index) {
                return std::any_of(changes.Gone.cbegin(), changes.Gone.cend(),
                                   [&index](const auto &run) {
                                       return index.row() >= run.first && index.row() <= run.second;
                                   });
            });
        // One run needs no list between the rows before and after: a long list's first key, which
        // takes a row or two away from every row, makes none.
        if (changes.Gone.size() + changes.Come.size() == 1 && !heldGoes) {
            const auto [first, last] =
                changes.Gone.isEmpty() ? changes.Come.first() : changes.Gone.first();
            if (changes.Gone.isEmpty())
                beginInsertRows(QModelIndex(), first, last);
            else
                beginRemoveRows(QModelIndex(), first, last);
            Take(std::move(after));
            if (changes.Gone.isEmpty())
                endInsertRows();
            else
                endRemoveRows();
            return;
        }
        if (changes.Come.isEmpty() && changes.Gone.size() <= kMostRuns && !heldGoes) {
            if (FAll) {
                FRows.resize(FRecords->Size());
                std::iota(FRows.begin(), FRows.end(), 0);
                FAll = false;
            }
            // From the last, so that the places of those before stay as they were.
            for (auto run = changes.Gone.crbegin(); run != changes.Gone.crend(); ++run) {
                beginRemoveRows(QModelIndex(), run->first, run->second);
                FRows.remove(run->first, run->second - run->first + 1);
                endRemoveRows();
            }
            Take(std::move(after));
            return;
        }
        if (changes.Gone.isEmpty() && changes.Come.size() <= kMostRuns) {
            // From the first, so that the rows before each run are those of after already.
            for (const auto &[first, last] : changes.Come) {
                beginInsertRows(QModelIndex(), first, last);
                FRows.insert(first, last - first + 1, 0);
                for (int place = first; place <= last; ++place)
                    FRows[place] = after.All ? place : after.Rows.at(place);
                endInsertRows();
            }
            Take(std::move(after));
            return;
        }
        Q_EMIT layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QList<int> sourceRows;
        for (const QModelIndex &index : before)
            sourceRows.append(SourceRow(index.row()));
        Take(std::move(after));
        QModelIndexList moved;
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int row = ShownRow(sourceRows.at(i));
            moved.append(row >= 0 ? createIndex(row, before.at(i).column()) : QModelIndex());
        }
        changePersistentIndexList(before, moved);
        Q_EMIT layoutChanged();
    }

    TRecordModel<TRecord> *FRecords;
    QString FFilter;
    std::function<bool(int sourceRow)> FRowTest;
    bool FAll = true; // every row of the model, where the model has it
    QList<int> FRows; // the model's rows shown, in order, unless all are
};
