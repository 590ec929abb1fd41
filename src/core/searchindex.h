#pragma once

#include "core/rawrows.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// What a list's filter looks through in each row: some of its fields where the tool's output
// holds them, and texts the row shows that are made from a field (a word for a code the tool
// wrote), each made once for each value the field takes.
struct TSearchFields
{
    struct TMadeText
    {
        int Field;
        QString (*Text)(QStringView field);
    };
    QList<int> Held;
    QList<TMadeText> Made;
    // A field the rows are looked up by, -1 for none: each row keeps a byte of its hash.
    int Keyed = -1;
};

// A filter's text as the search compares it: each character by its simple case folding, which
// keeps the length, a pair of surrogates as the one character it stands for.
class TFoldedNeedle
{
public:
    // commonness: how often each ASCII character (folded) stands in the text to be searched,
    // for the search to look first for the rarest of the filter's; without, an English text's.
    explicit TFoldedNeedle(QStringView filter, const quint32 *commonness = nullptr);
    // An empty filter is held by every text; one with a TAB or a line end by none of a row's
    // texts, which never hold them.
    bool IsEmpty() const { return FNeedle.isEmpty(); }
    bool Impossible() const { return FImpossible; }
    // Where in text, from from on and ending by to, the filter's text next begins, in any case;
    // -1 for nowhere.
    qsizetype FindIn(QStringView text, qsizetype from, qsizetype to) const;
    bool FoundIn(QStringView text) const { return FindIn(text, 0, text.size()) >= 0; }

private:
    friend class TSearchIndex;
    qsizetype Find(QStringView text, qsizetype from, qsizetype to) const;
    bool MatchesAt(const char16_t *text, qsizetype size, qsizetype start) const;

    QString FNeedle;
    QString FPadded;
    bool FImpossible = false;
    qsizetype FPivot = 0; // the character a search looks for first: the rarest; -1 for none
    // The characters of a text that fold to it (at most four), the first repeated to fill.
    char16_t FPivotUnits[4] = {};
};

// How a read's rows are searched, without a copy of their text: the held fields are searched
// in the output as it is, and each made text is found once among the few distinct ones, each
// row holding a small number for its own. Made once for a read, before the first key.
class TSearchIndex
{
public:
    void Build(const TRawRows &rows, const TSearchFields &fields);
    void Clear();
    qsizetype Rows() const { return FRows; }

    // For each row, whether one of its texts holds filter, in any case; an empty filter is held
    // by every row. rows: the read it was built for.
    QBitArray Matches(const TRawRows &rows, QStringView filter) const;
    // Of shown (in ascending order), those whose texts hold filter: a key typed at the end of the
    // filter looks only through the rows still shown.
    QList<int> Narrowed(const TRawRows &rows, QStringView filter, const QList<int> &shown) const;
    // Whether the row's keyed field may be key: false only when it cannot, by the byte kept of its
    // hash, so that a row is found by it without reading every row's line.
    bool KeyMayBe(qsizetype row, QStringView key) const { return KeyByteMayBe(row, KeyByte(key)); }
    // The same by the key's byte, made once for a look through many rows.
    bool KeyByteMayBe(qsizetype row, char keyByte) const
    {
        return FKeys.isEmpty() || row < 0 || row >= FKeys.size() || FKeys.at(row) == keyByte;
    }
    static char KeyByte(QStringView key);

private:
    // Each row's number of one made text: in a byte a row while there are few texts.
    struct TMadeColumn
    {
        QStringList Texts; // by number
        QByteArray Small;
        QList<quint32> Large;
        quint32 At(qsizetype row) const
        {
            return Large.isEmpty() ? quint8(Small.at(row)) : Large.at(row);
        }
    };

    // For each made text that holds the filter somewhere, which of its numbers do (one byte for
    // each); none when no made text does.
    struct TMadeHeld
    {
        const TMadeColumn *Column;
        QByteArray Holds;
    };
    QList<TMadeHeld> MadeHeld(const TFoldedNeedle &needle) const;
    static bool MadeHolds(const QList<TMadeHeld> &held, qsizetype row);
    // Whether the held fields of row hold the needle, searched from its line's start to limit.
    bool RowHolds(const TRawRows &rows, const TFoldedNeedle &needle, qsizetype row) const;

    qsizetype FRows = 0;
    quint32 FHeldMask = 0; // bit i: field i is searched as held
    // How often each ASCII character stands, folded, in a sample of the output.
    quint32 FCommonness[128] = {};
    QList<TMadeColumn> FMade;
    QByteArray FKeys; // by row, the byte of the keyed field's hash
};
