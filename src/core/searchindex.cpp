#include "core/searchindex.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// As a search that ignores case compares them: each character by its simple case folding, which
// keeps the length, a pair of surrogates as the one character it stands for. A text all in ASCII,
// most of what a list holds, goes by the short way. Returns the end of what it wrote.
char16_t *Fold(QStringView part, char16_t *out)
{
    const char16_t *in = part.utf16();
    const qsizetype size = part.size();
    // Both loops of a text all in ASCII go through many characters a step.
    char16_t any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= in[i];
    if (any < 0x80) {
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = in[i];
            out[i] = char16_t(c + (char16_t(c - u'A') < 26 ? u'a' - u'A' : 0));
        }
        return out + size;
    }
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, in[i + 1]));
            out[i] = QChar::highSurrogate(folded);
            out[++i] = QChar::lowSurrogate(folded);
        } else {
            out[i] = QChar::toCaseFolded(c);
        }
    }
    return out + size;
}

QString Folded(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    Fold(text, reinterpret_cast<char16_t *>(folded.data()));
    return folded;
}

// How often a character stands in the words of a list, from the most to the least: a search
// stops only where the filter's rarest character stands. Characters beyond ASCII count as rare.
int Commonness(QChar c)
{
    static constexpr QStringView kByCommonness = u" etaoinsrhldcu\n.mfpgwyb0v1-2k_:/3456789,x=jqz";
    const qsizetype at = c.unicode() < 0x80 ? kByCommonness.indexOf(c) : -1;
    return at < 0 ? 0 : int(kByCommonness.size() - at);
}

} // namespace

void TSearchIndex::Clear(qsizetype characters)
{
    // The memory of the last read is written again: first touching fresh memory costs more than
    // the folding itself.
    FText.resize(0);
    FRowEnds.resize(0);
    FText.reserve(characters);
}

void TSearchIndex::Build(const TRawRows &rows, TAddSearchTexts add)
{
    // Below that many rows a part is too small for a thread of its own to pay.
    constexpr qsizetype kLeastRowsAPart = 16'384;
    constexpr qsizetype kMostParts = 8;
    const qsizetype size = rows.Size();
    const qsizetype cores = std::max(1U, std::thread::hardware_concurrency());
    const qsizetype parts =
        std::clamp<qsizetype>(size / kLeastRowsAPart, 1, std::min(cores, kMostParts));
    const auto start = [size, parts](qsizetype part) { return size * part / parts; };
    Clear(rows.TextSize());
    if (parts == 1) {
        add(rows, 0, size, *this);
        return;
    }
    std::vector<TSearchIndex> later(size_t(parts - 1));
    std::vector<std::thread> threads;
    const auto addPart = [&rows, add, &later, &start, parts](qsizetype part) {
        TSearchIndex &index = later.at(size_t(part - 1));
        index.Clear(rows.TextSize() / parts);
        add(rows, start(part), start(part + 1), index);
    };
    qsizetype part = 1;
    try {
        for (; part < parts; ++part)
            threads.emplace_back(addPart, part);
    } catch (const std::system_error &) {
        // No thread to be had: the rest of the parts here, one after another.
    }
    for (qsizetype rest = part; rest < parts; ++rest)
        addPart(rest);
    add(rows, 0, start(1), *this);
    for (std::thread &thread : threads)
        thread.join();
    for (const TSearchIndex &piece : later)
        Append(piece);
}

void TSearchIndex::Append(const TSearchIndex &other)
{
    const qsizetype at = FText.size();
    FText.append(other.FText);
    FRowEnds.reserve(FRowEnds.size() + other.FRowEnds.size());
    for (const qsizetype end : other.FRowEnds)
        FRowEnds.append(at + end);
}

void TSearchIndex::AddRow(std::initializer_list<QStringView> texts)
{
    const qsizetype at = FText.size();
    qsizetype size = 0;
    for (QStringView text : texts)
        size += text.size() + 1;
    FText.resize(at + size);
    char16_t *out = reinterpret_cast<char16_t *>(FText.data()) + at;
    for (QStringView text : texts) {
        out = Fold(text, out);
        *out++ = u'\n';
    }
    FRowEnds.append(FText.size());
}

QList<int> TSearchIndex::Narrowed(QStringView filter, const QList<int> &rows) const
{
    QList<int> found;
    // Through most of the rows one search through all of them is quicker than one a row.
    if (rows.size() > Rows() / 2) {
        const QBitArray all = Matches(filter);
        for (const int row : rows) {
            if (row >= 0 && row < all.size() && all.testBit(row))
                found.append(row);
        }
        return found;
    }
    const QString needle = Folded(filter);
    if (needle.contains(u'\n'))
        return found;
    const QStringView text(FText);
    for (const int row : rows) {
        if (row < 0 || row >= Rows())
            continue;
        const qsizetype start = row == 0 ? 0 : FRowEnds.at(row - 1);
        if (text.sliced(start, FRowEnds.at(row) - start).indexOf(needle) >= 0)
            found.append(row);
    }
    return found;
}

QBitArray TSearchIndex::Matches(QStringView filter) const
{
    QBitArray matched(Rows(), filter.isEmpty());
    if (filter.isEmpty() || Rows() == 0)
        return matched;
    const QString needle = Folded(filter);
    if (needle.contains(u'\n'))
        return matched; // a line end stands only between the texts
    // The search stops only where the filter's rarest character stands, found by the toolkit's
    // quick search for one character, and compares the rest there.
    qsizetype pivot = 0;
    for (qsizetype i = 1; i < needle.size(); ++i) {
        if (Commonness(needle.at(i)) < Commonness(needle.at(pivot)))
            pivot = i;
    }
    const QStringView text(FText);
    // From each place the filter's text is found, the search goes on at the next row: a row is
    // found once, and a filter that every row holds costs one short search a row.
    qsizetype from = 0; // where the filter's text may begin
    qsizetype row = 0;
    while (row < Rows()) {
        const qsizetype at = text.indexOf(needle.at(pivot), from + pivot);
        if (at < 0)
            break;
        const qsizetype start = at - pivot;
        if (start + needle.size() > text.size())
            break;
        if (text.sliced(start, needle.size()) != needle) {
            from = start + 1;
            continue;
        }
        while (FRowEnds.at(row) <= start)
            ++row;
        matched.setBit(row);
        from = FRowEnds.at(row++);
    }
    return matched;
}
