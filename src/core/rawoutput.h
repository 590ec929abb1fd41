#pragma once

#include <utility>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

// The tool's idea of blank: every code from 0 to 32, so control characters go too (unlike
// QString::trimmed, which keeps them and also drops Unicode spaces the tool never trims).
constexpr bool IsBlankCode(char16_t c)
{
    return c <= 32;
}

QString TrimControl(const QString &text);
void TrimControlInPlace(QByteArray &bytes);

// Bytes that ought to be UTF-8 but need not be (the tool's output, a path from the command line
// or the environment, a Latin-1 file name in either) are read with each byte that is not part of
// a well-formed character kept as a stand-in of its own: byte b as U+DC00 + b, a lone surrogate
// that no UTF-8 can give. So KeptBytes gives back exactly the bytes read, and a name the tool
// printed can be recognised as one that cannot be passed back. Qt draws a stand-in as it draws
// the replacement character.
constexpr bool IsKeptByte(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}
QString DecodeKeepingBytes(QByteArrayView bytes);
QByteArray KeptBytes(QStringView text);
// Whether a child process receives this text as the bytes it stands for: QProcess passes every
// program and argument as UTF-8, which has no form for a lone surrogate and so for no kept byte.
bool PassesUnchanged(QStringView text);

// UTF-8 as it comes from a pipe, piece by piece: a character cut between two pieces is held back
// and joined to the next, so each piece decoded on its own reads as the whole would.
class TUtf8Pieces
{
public:
    // The bytes held back before, then these, without the start of a character they leave
    // unfinished; valid until the next call.
    QByteArrayView Next(QByteArrayView bytes);
    // At the end of the output: what is still held back, a character that never finished.
    QByteArray Rest() { return std::exchange(FHeld, QByteArray()); }

private:
    QByteArray FHeld;
    QByteArray FJoined;
};

// A run's output read piece by piece, decoded as it comes: the text is what DecodeKeepingBytes
// gives for all the bytes at once, trimmed as TrimControlInPlace trims them and without a byte
// order mark at its start, and the bytes are never held whole beside it.
class TOutputText
{
public:
    void Add(QByteArrayView bytes);
    QString Finish();

private:
    void Decode(QByteArrayView bytes);

    QString FText;
    TUtf8Pieces FPieces;
    bool FStarted = false;  // a byte that is not blank has come
    bool FPastMark = false; // the byte order mark that may open the output is behind us
    // Keeps a byte order mark wherever it stands: only the one that begins the trimmed output
    // goes, as QString::fromUtf8 drops it. Only well-formed UTF-8 is left to it.
    QStringDecoder FDecoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom};
};

// Lines end at LF, CR LF or a lone CR; a line end at the very end makes no extra line, and an
// empty text has no lines.
QStringList SplitLines(const QString &text);

// The same lines as views into text, for readers of long outputs: a copy of each line and a list
// of them would cost more than the rows made from them.
template <typename Visit> void ForEachLine(QStringView text, Visit &&visit)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        visit(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        visit(text.sliced(start));
}

// Every TAB separates two fields, so the result is never empty.
QStringList SplitAtTabs(const QString &line);
// The same fields as views into line; fields is emptied first.
using TFieldViews = QVarLengthArray<QStringView, 8>;
void SplitAtTabs(QStringView line, TFieldViews &fields);

// A list read again mostly repeats the last read: a field that holds the same text as the same
// field of the same row before takes that row's string, so a refresh of an unchanged list makes
// no new strings and frees no old ones. earlier is null for a row the last read did not have.
inline QString Again(QStringView field, const QString *earlier)
{
    if (earlier != nullptr && *earlier == field)
        return *earlier;
    return field.toString();
}

// Fields of a column that repeats a few words (a source, a kind, a runner) share one string per
// word, so a long output costs one string for each of them rather than one a row.
class TRepeatedWords
{
public:
    QString Take(QStringView field)
    {
        for (const QString &known : FKnown) {
            if (known == field)
                return known;
        }
        QString made = field.toString();
        if (FKnown.size() < FKnown.capacity())
            FKnown.append(made);
        return made;
    }

private:
    QVarLengthArray<QString, 8> FKnown;
};

// Exact, case-sensitive; later occurrences stay.
QString RemoveFirst(QString text, const QString &part);
