#pragma once

#include "core/rawrows.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>

// What a list's filter looks through: the texts of each row, case folded once when the list is
// read, one after another in a single text, so that a key typed in the filter costs one search
// through it rather than a fold of every text.
class TSearchIndex;

// Adds to an index the texts of a read's rows from from to to (not included), a row at a time.
using TAddSearchTexts = void (*)(const TRawRows &rows, qsizetype from, qsizetype to,
                                 TSearchIndex &index);

class TSearchIndex
{
public:
    // Empties it and adds the texts of every row: a long list in parts side by side on the
    // machine's cores, for the fold of a long list is what the first key after a read waits for.
    void Build(const TRawRows &rows, TAddSearchTexts add);
    // Empties it; characters: about how many the rows will hold, to grow the text once.
    void Clear(qsizetype characters = 0);
    // The next row's texts. None may hold a line end, which stands between them (a row read from
    // a line of the tool's output never does).
    void AddRow(std::initializer_list<QStringView> texts);
    qsizetype Rows() const { return FRowEnds.size(); }

    // For each row, whether one of its texts holds filter, in any case; an empty filter is held
    // by every row.
    QBitArray Matches(QStringView filter) const;
    // Of rows (in ascending order), those whose texts hold filter. For a filter that holds an
    // earlier one, the rows that one found: a key typed at the end of the filter looks only
    // through the rows still shown.
    QList<int> Narrowed(QStringView filter, const QList<int> &rows) const;

private:
    // Its rows after these, the other's texts moved on by what these hold.
    void Append(const TSearchIndex &other);

    QString FText;
    QList<qsizetype> FRowEnds; // where each row's texts end in FText
};
