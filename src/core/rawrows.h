#pragma once

#include "core/rawoutput.h"

#include <QList>
#include <QString>
#include <QStringView>

// A list as the tool printed it: the output kept whole, one piece of text, and where each row's
// line begins in it. A row is a line with at least a given number of TAB-separated fields; its
// fields are views into the output, found when asked for. So a long list costs its own text and
// a number a row, where strings for every field cost several times the output, and a read makes
// no string at all: a view draws its rows' texts when it shows them.
class TRawRows
{
public:
    TRawRows() = default;
    // The lines of output (trimmed as a whole, as a captured run gives it) that have at least
    // fields fields; lines end at LF, CR LF or a lone CR.
    TRawRows(QString output, int fields);

    qsizetype Size() const;
    bool IsEmpty() const { return Size() == 0; }
    // Of the whole output, in characters.
    qsizetype TextSize() const { return FText.size(); }
    // The whole output, and where in it a row's line starts, for a search through it as it is.
    QStringView Text() const { return FText; }
    qsizetype LineStart(qsizetype row) const { return Start(row); }
    QStringView Line(qsizetype row) const;
    // Field i (from 0) of the row's line; empty for a field past the line's last.
    QStringView Field(qsizetype row, qsizetype i) const;
    // All the fields of the row's line, in one pass, for a reader of most of them.
    void Fields(qsizetype row, TFieldViews &fields) const;

private:
    qsizetype Start(qsizetype row) const
    {
        return FFarStarts.isEmpty() ? qsizetype(FStarts.at(row)) : FFarStarts.at(row);
    }

    QString FText;
    // Where each row's line starts in FText: in four bytes a row, or, in a text too long for
    // them, in eight.
    QList<quint32> FStarts;
    QList<qsizetype> FFarStarts;
};
