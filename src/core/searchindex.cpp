#include "core/searchindex.h"

#include <QHash>

#include <algorithm>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A character by its simple case folding; a text all in ASCII, most of what a list holds, goes by
// the short way.
inline char16_t FoldedUnit(char16_t c)
{
    if (c < 0x80)
        return char16_t(c + (char16_t(c - u'A') < 26 ? u'a' - u'A' : 0));
    return QChar::toCaseFolded(c);
}

// The unit at i of text as its folded form has it: a pair of surrogates folds as the character it
// stands for, a lone surrogate stays.
char16_t FoldedAt(const char16_t *text, qsizetype size, qsizetype i)
{
    const char16_t c = text[i];
    if (!QChar::isSurrogate(c))
        return FoldedUnit(c);
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1]))
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1])));
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(text[i - 1]))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(text[i - 1], c)));
    return c;
}

QString Folded(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = FoldedAt(text.utf16(), text.size(), i);
    return folded;
}

// How often a character stands in the words of a list, from the most to the least: a search
// stops only where the filter's rarest character stands. Characters beyond ASCII count as rare.
int Commonness(char16_t c)
{
    static constexpr QStringView kByCommonness = u" etaoinsrhldcu\n.mfpgwyb0v1-2k_:/3456789,x=jqz";
    const qsizetype at = c < 0x80 ? kByCommonness.indexOf(QChar(c)) : -1;
    return at < 0 ? 0 : int(kByCommonness.size() - at);
}

// The characters beyond ASCII that fold to another, by what they fold to: at most three fold to
// any one. Made on the first filter that looks for such a character.
const QHash<char16_t, QList<char16_t>> &FoldedFrom()
{
    static const QHash<char16_t, QList<char16_t>> from = [] {
        QHash<char16_t, QList<char16_t>> made;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            const char16_t unit = char16_t(c);
            if (QChar::isSurrogate(unit))
                continue;
            const char16_t folded = QChar::toCaseFolded(unit);
            if (folded != unit)
                made[folded].append(unit);
        }
        return made;
    }();
    return from;
}

// Every character of a text whose folded form is folded: four at most.
QList<char16_t> UnitsFoldingTo(char16_t folded)
{
    QList<char16_t> units{folded};
    if (folded < 0x80) {
        // Of the characters beyond ASCII only KELVIN SIGN and LONG S fold into it.
        if (folded >= u'a' && folded <= u'z')
            units.append(char16_t(folded - (u'a' - u'A')));
        if (folded == u'k')
            units.append(u'\u212A');
        if (folded == u's')
            units.append(u'\u017F');
        return units;
    }
    units += FoldedFrom().value(folded);
    return units;
}

// The first place in [from, to) holding one of the four units, or -1: the plain way, for what is
// left after the wide ways below, and for machines without them.
qsizetype FindAnyPlain(const char16_t *text, qsizetype from, qsizetype to, const char16_t *units)
{
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i];
        if (c == units[0] || c == units[1] || c == units[2] || c == units[3])
            return i;
    }
    return -1;
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen characters a step: a full search of a long list goes through tens of megabytes.
__attribute__((target("avx2"))) qsizetype FindAnyAvx2(const char16_t *text, qsizetype from,
                                                      qsizetype to, const char16_t *units)
{
    const __m256i c0 = _mm256_set1_epi16(short(units[0]));
    const __m256i c1 = _mm256_set1_epi16(short(units[1]));
    const __m256i c2 = _mm256_set1_epi16(short(units[2]));
    const __m256i c3 = _mm256_set1_epi16(short(units[3]));
    qsizetype i = from;
    for (; i + 16 <= to; i += 16) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i));
        const __m256i hit =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(v, c0), _mm256_cmpeq_epi16(v, c1)),
                            _mm256_or_si256(_mm256_cmpeq_epi16(v, c2), _mm256_cmpeq_epi16(v, c3)));
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(hit)); mask != 0)
            return i + (__builtin_ctz(mask) >> 1);
    }
    return FindAnyPlain(text, i, to, units);
}
#endif

#if defined(__SSE2__)
qsizetype FindAnySse2(const char16_t *text, qsizetype from, qsizetype to, const char16_t *units)
{
    const __m128i c0 = _mm_set1_epi16(short(units[0]));
    const __m128i c1 = _mm_set1_epi16(short(units[1]));
    const __m128i c2 = _mm_set1_epi16(short(units[2]));
    const __m128i c3 = _mm_set1_epi16(short(units[3]));
    qsizetype i = from;
    for (; i + 8 <= to; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, c0), _mm_cmpeq_epi16(v, c1)),
                         _mm_or_si128(_mm_cmpeq_epi16(v, c2), _mm_cmpeq_epi16(v, c3)));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
    return FindAnyPlain(text, i, to, units);
}
#endif

using TFindAny = qsizetype (*)(const char16_t *, qsizetype, qsizetype, const char16_t *);

// The widest way the machine has, chosen once.
TFindAny FindAnyWay()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2"))
        return FindAnyAvx2;
#endif
#if defined(__SSE2__)
    return FindAnySse2;
#else
    return FindAnyPlain;
#endif
}

const TFindAny FindAnyFar = FindAnyWay();

// A filter found in most rows is found a few characters on, where a call of the widest way costs
// more than it saves: the first stretch is looked through here, the rest the widest way.
inline qsizetype FindAny(const char16_t *text, qsizetype from, qsizetype to, const char16_t *units)
{
#if defined(__SSE2__)
    constexpr qsizetype kNear = 64;
    const qsizetype near = std::min(to, from + kNear);
    if (const qsizetype found = FindAnySse2(text, from, near, units); found >= 0)
        return found;
    return FindAnyFar(text, near, to, units);
#else
    return FindAnyFar(text, from, to, units);
#endif
}

// The field of the line starting at lineStart that the place at is in, counted from 0; -1 when a
// line end stands before it, so that it is not in that line.
inline int FieldAt(const char16_t *text, qsizetype lineStart, qsizetype at)
{
    int field = 0;
    qsizetype i = lineStart;
#if defined(__SSE2__)
    // Eight characters a step: a row's first fields are short, but every row found is asked.
    const __m128i tab = _mm_set1_epi16(short(u'\t'));
    const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
    const __m128i carriageReturn = _mm_set1_epi16(short(u'\r'));
    for (; i + 8 <= at; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i ends =
            _mm_or_si128(_mm_cmpeq_epi16(v, lineFeed), _mm_cmpeq_epi16(v, carriageReturn));
        if (_mm_movemask_epi8(ends) != 0)
            return -1;
        for (unsigned tabs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, tab))) & 0x5555U;
             tabs != 0; tabs &= tabs - 1)
            ++field;
    }
#endif
    for (; i < at; ++i) {
        const char16_t c = text[i];
        if (c > u'\r')
            continue;
        if (c == u'\t')
            ++field;
        else if (c == u'\n' || c == u'\r')
            return -1;
    }
    return field;
}

// A field's few values, each given a number as it is first met: a short list looked through
// before a hash, for most rows share one of a handful of values.
class TValueNumbers
{
public:
    // Its number, and whether it is new.
    std::pair<quint32, bool> Number(QStringView value)
    {
        for (const auto &[seen, number] : FRecent) {
            if (seen == value)
                return {number, false};
        }
        if (FRecent.size() < kRecent) {
            const quint32 number = FCount++;
            FRecent.append({value, number});
            return {number, true};
        }
        auto found = FMore.constFind(value);
        if (found != FMore.cend())
            return {*found, false};
        const quint32 number = FCount++;
        FMore.insert(value, number);
        return {number, true};
    }

private:
    static constexpr qsizetype kRecent = 16;
    QList<std::pair<QStringView, quint32>> FRecent;
    QHash<QStringView, quint32> FMore;
    quint32 FCount = 0;
};

} // namespace

TFoldedNeedle::TFoldedNeedle(QStringView filter, const quint32 *commonness)
    : FNeedle(Folded(filter))
{
    FImpossible = FNeedle.contains(u'\t') || FNeedle.contains(u'\n') || FNeedle.contains(u'\r');
    // Characters beyond ASCII count as the rarest.
    const auto often = [commonness](char16_t c) -> quint32 {
        if (c >= 0x80)
            return 0;
        return commonness != nullptr ? commonness[c] + 1 : quint32(Commonness(c)) + 1;
    };
    FPivot = -1;
    for (qsizetype i = 0; i < FNeedle.size(); ++i) {
        const char16_t c = FNeedle.at(i).unicode();
        if (QChar::isSurrogate(c))
            continue;
        if (FPivot < 0 || often(c) < often(FNeedle.at(FPivot).unicode()))
            FPivot = i;
    }
    // Its characters again, followed by nothing, so that a comparison eight at a time may read
    // past its end.
    FPadded = FNeedle + QString(8, QChar(0));
    if (FPivot >= 0) {
        const QList<char16_t> units = UnitsFoldingTo(FNeedle.at(FPivot).unicode());
        for (qsizetype i = 0; i < 4; ++i)
            FPivotUnits[i] = units.value(i, units.first());
    }
}

inline bool TFoldedNeedle::MatchesAt(const char16_t *text, qsizetype size, qsizetype start) const
{
    const char16_t *needle = reinterpret_cast<const char16_t *>(FNeedle.constData());
    const qsizetype length = FNeedle.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters a step while they are all ASCII, as most of a list is, folded on the way;
    // the first beyond it, and the rest, one at a time.
    const __m128i upperA = _mm_set1_epi16(short(u'A' - 1));
    const __m128i upperZ = _mm_set1_epi16(short(u'Z' + 1));
    const __m128i caseBit = _mm_set1_epi16(short(u'a' - u'A'));
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (length > 1 && i < length && start + i + 8 <= size) {
        const qsizetype step = std::min<qsizetype>(8, length - i);
        const unsigned wanted = (1U << (2 * step)) - 1;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + start + i));
        const unsigned ascii =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, beyondAscii), zero)));
        if ((ascii & wanted) != wanted)
            break;
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, upperA), _mm_cmplt_epi16(v, upperZ));
        const __m128i folded = _mm_add_epi16(v, _mm_and_si128(upper, caseBit));
        const __m128i want =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(FPadded.constData() + i));
        if ((unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(folded, want))) & wanted) != wanted)
            return false;
        i += step;
    }
#endif
    for (; i < length; ++i) {
        const char16_t c = text[start + i];
        const char16_t folded = c < 0x80 ? FoldedUnit(c) : FoldedAt(text, size, start + i);
        if (folded != needle[i])
            return false;
    }
    return true;
}

qsizetype TFoldedNeedle::FindIn(QStringView text, qsizetype from, qsizetype to) const
{
    return Find(text, from, to);
}

// Inlined in the searches of a whole list, where it is called once for each row found.
__attribute__((always_inline)) inline qsizetype
TFoldedNeedle::Find(QStringView text, qsizetype from, qsizetype to) const
{
    const qsizetype size = FNeedle.size();
    if (FImpossible || to - from < size)
        return -1;
    if (size == 0)
        return from;
    const char16_t *data = text.utf16();
    const qsizetype lastStart = to - size;
    if (FPivot < 0) {
        // Only characters beyond the Basic Multilingual Plane: each place in turn.
        for (qsizetype start = from; start <= lastStart; ++start) {
            if (MatchesAt(data, text.size(), start))
                return start;
        }
        return -1;
    }
    qsizetype search = from + FPivot;
    while (search <= lastStart + FPivot) {
        const qsizetype at = FindAny(data, search, lastStart + FPivot + 1, FPivotUnits);
        if (at < 0)
            return -1;
        // A filter of one character is the character found.
        if (size == 1 || MatchesAt(data, text.size(), at - FPivot))
            return at - FPivot;
        search = at + 1;
    }
    return -1;
}

char TSearchIndex::KeyByte(QStringView key)
{
    return char(qHash(key) & 0xFF);
}

void TSearchIndex::Clear()
{
    FRows = 0;
    FHeldMask = 0;
    FMade.clear();
    FKeys.clear();
    std::fill(std::begin(FCommonness), std::end(FCommonness), 0);
}

void TSearchIndex::Build(const TRawRows &rows, const TSearchFields &fields)
{
    Clear();
    FRows = rows.Size();
    for (const int field : fields.Held)
        FHeldMask |= 1U << field;
    // A search stops only where the filter's rarest character stands: the rarest in this very
    // output, as a sample of its start counts them. Digits, say, are rare in words but may stand
    // several times in every row of a list.
    const QStringView sample = rows.Text().first(std::min<qsizetype>(rows.TextSize(), 1 << 18));
    for (const QChar c : sample) {
        const char16_t folded = FoldedUnit(c.unicode());
        if (folded < 0x80)
            ++FCommonness[folded];
    }
    if (fields.Made.isEmpty() && fields.Keyed < 0)
        return;
    int lastField = std::max(0, fields.Keyed);
    for (const TSearchFields::TMadeText &made : fields.Made)
        lastField = std::max(lastField, made.Field);
    if (fields.Keyed >= 0)
        FKeys.resize(FRows);
    FMade.resize(fields.Made.size());
    QList<TValueNumbers> numbers(fields.Made.size());
    for (TMadeColumn &column : FMade)
        column.Small.resize(FRows);

    const QStringView text = rows.Text();
    const char16_t *data = text.utf16();
    QVarLengthArray<QStringView, 8> views(lastField + 1);
    for (qsizetype row = 0; row < FRows; ++row) {
        // The row's fields up to the last one a made text needs, in one pass.
        qsizetype at = rows.LineStart(row);
        qsizetype fieldStart = at;
        int field = 0;
        bool lineEnded = false;
        const auto fieldEnds = [&](qsizetype end, char16_t c) {
            views[field++] = text.sliced(fieldStart, end - fieldStart);
            fieldStart = end + 1;
            lineEnded = c != u'\t';
        };
#if defined(__SSE2__)
        // Eight characters a step, to each TAB or line end among them.
        const __m128i tab = _mm_set1_epi16(short(u'\t'));
        const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
        const __m128i carriageReturn = _mm_set1_epi16(short(u'\r'));
        for (; field <= lastField && !lineEnded && at + 8 <= text.size(); at += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
            unsigned ends = unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi16(v, tab),
                _mm_or_si128(_mm_cmpeq_epi16(v, lineFeed), _mm_cmpeq_epi16(v, carriageReturn)))));
            for (ends &= 0x5555U; ends != 0 && field <= lastField && !lineEnded; ends &= ends - 1) {
                const qsizetype end = at + (__builtin_ctz(ends) >> 1);
                fieldEnds(end, data[end]);
            }
        }
#endif
        while (field <= lastField && !lineEnded) {
            const char16_t c = at < text.size() ? data[at] : u'\n';
            if (c == u'\t' || c == u'\n' || c == u'\r')
                fieldEnds(at, c);
            ++at;
        }
        for (; field <= lastField; ++field)
            views[field] = QStringView();
        if (fields.Keyed >= 0)
            FKeys[row] = KeyByte(views[fields.Keyed]);
        for (qsizetype i = 0; i < fields.Made.size(); ++i) {
            const TSearchFields::TMadeText &made = fields.Made.at(i);
            TMadeColumn &column = FMade[i];
            const auto [number, isNew] = numbers[i].Number(views[made.Field]);
            if (isNew)
                column.Texts.append(Folded(made.Text(views[made.Field])));
            if (column.Large.isEmpty() && number > 0xFF) {
                // Past a byte's numbers: every row's number in four.
                column.Large.reserve(FRows);
                for (qsizetype earlier = 0; earlier < row; ++earlier)
                    column.Large.append(quint8(column.Small.at(earlier)));
                column.Large.resize(FRows);
                column.Small.clear();
                column.Small.squeeze();
            }
            if (column.Large.isEmpty())
                column.Small[row] = char(quint8(number));
            else
                column.Large[row] = number;
        }
    }
}

QList<TSearchIndex::TMadeHeld> TSearchIndex::MadeHeld(const TFoldedNeedle &needle) const
{
    QList<TMadeHeld> held;
    for (const TMadeColumn &column : FMade) {
        QByteArray holds(column.Texts.size(), 0);
        bool any = false;
        for (qsizetype i = 0; i < column.Texts.size(); ++i) {
            // The made texts are folded already, and fold to themselves.
            if (needle.FoundIn(column.Texts.at(i))) {
                holds[i] = 1;
                any = true;
            }
        }
        if (any)
            held.append({&column, holds});
    }
    return held;
}

bool TSearchIndex::MadeHolds(const QList<TMadeHeld> &held, qsizetype row)
{
    for (const TMadeHeld &made : held) {
        if (made.Holds.at(made.Column->At(row)) != 0)
            return true;
    }
    return false;
}

bool TSearchIndex::RowHolds(const TRawRows &rows, const TFoldedNeedle &needle, qsizetype row) const
{
    const QStringView text = rows.Text();
    const qsizetype start = rows.LineStart(row);
    const qsizetype limit = row + 1 < rows.Size() ? rows.LineStart(row + 1) : text.size();
    qsizetype from = start;
    while (true) {
        const qsizetype at = needle.Find(text, from, limit);
        if (at < 0)
            return false;
        const int field = FieldAt(text.utf16(), start, at);
        if (field < 0 || field >= 32)
            return false;
        if ((FHeldMask >> field) & 1U)
            return true;
        from = at + 1;
    }
}

QBitArray TSearchIndex::Matches(const TRawRows &rows, QStringView filter) const
{
    const qsizetype count = std::min(FRows, rows.Size());
    if (filter.isEmpty() || count == 0)
        return QBitArray(count, filter.isEmpty());
    const TFoldedNeedle needle(filter, FCommonness);
    if (needle.Impossible())
        return QBitArray(count);
    // The bits in a plain buffer while they are set, one row after another.
    std::vector<uchar> bits(size_t((count + 7) / 8), 0);
    const auto testBit = [&bits](qsizetype row) {
        return (bits[size_t(row >> 3)] >> (row & 7)) & 1;
    };
    const auto setBit = [&bits](qsizetype row) {
        bits[size_t(row >> 3)] |= uchar(1U << (row & 7));
    };
    // The rows whose made texts hold it, a column at a time.
    for (const TMadeHeld &made : MadeHeld(needle)) {
        const char *holds = made.Holds.constData();
        if (made.Column->Large.isEmpty()) {
            const char *numbers = made.Column->Small.constData();
            for (qsizetype row = 0; row < count; ++row) {
                if (holds[quint8(numbers[row])] != 0)
                    setBit(row);
            }
        } else {
            const quint32 *numbers = made.Column->Large.constData();
            for (qsizetype row = 0; row < count; ++row) {
                if (holds[numbers[row]] != 0)
                    setBit(row);
            }
        }
    }
    // One search through the whole output. From each place the filter's text is found, it goes
    // on at the next row: a row is found once, and a filter that every row holds costs one short
    // search a row.
    const QStringView text = rows.Text();
    const char16_t *data = text.utf16();
    const qsizetype end = text.size();
    qsizetype row = 0;
    qsizetype from = rows.LineStart(0);
    while (true) {
        const qsizetype at = needle.Find(text, from, end);
        if (at < 0)
            break;
        while (row + 1 < count && rows.LineStart(row + 1) <= at)
            ++row;
        const qsizetype next = row + 1 < count ? rows.LineStart(row + 1) : end;
        if (at < rows.LineStart(row)) {
            from = rows.LineStart(row); // in a line before the first row
            continue;
        }
        if (testBit(row)) {
            from = next;
            continue;
        }
        const int field = FieldAt(data, rows.LineStart(row), at);
        if (field < 0 || field >= 32) {
            from = next; // in a line after the row's that is no row, or past the fields looked at
            continue;
        }
        if ((FHeldMask >> field) & 1U) {
            setBit(row);
            from = next;
            continue;
        }
        from = at + 1;
    }
    return QBitArray::fromBits(reinterpret_cast<const char *>(bits.data()), count);
}

QList<int> TSearchIndex::Narrowed(const TRawRows &rows, QStringView filter,
                                  const QList<int> &shown) const
{
    QList<int> found;
    const qsizetype count = std::min(FRows, rows.Size());
    // Through most of the rows one search through all of them is quicker than one a row.
    if (shown.size() > count / 2) {
        const QBitArray all = Matches(rows, filter);
        for (const int row : shown) {
            if (row >= 0 && row < all.size() && all.testBit(row))
                found.append(row);
        }
        return found;
    }
    const TFoldedNeedle needle(filter, FCommonness);
    if (needle.Impossible())
        return found;
    const QList<TMadeHeld> made = MadeHeld(needle);
    for (const int row : shown) {
        if (row < 0 || row >= count)
            continue;
        if (needle.IsEmpty() || MadeHolds(made, row) || RowHolds(rows, needle, row))
            found.append(row);
    }
    return found;
}
