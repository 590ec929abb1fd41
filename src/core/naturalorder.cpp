/*
 * Walks both texts in step, digit runs as numbers and other characters case-folded, with an exact
 * comparison to settle ties.
 */
#include "core/naturalorder.h"

namespace {

bool IsDigit(QChar c)
{
    // ASCII digits only; other scripts' digits compare as ordinary characters.
    return c >= u'0' && c <= u'9';
}

// The run of digits from at, without its leading zeros.
QStringView DigitRun(QStringView text, qsizetype &at)
{
    // A zero with no digit after it stays, so "007" gives "7" and "000" gives "0".
    while (at < text.size() && text.at(at) == u'0' && at + 1 < text.size() &&
           IsDigit(text.at(at + 1)))
        ++at;
    const qsizetype first = at;
    while (at < text.size() && IsDigit(text.at(at)))
        ++at;
    return text.sliced(first, at - first);
}

} // namespace

int NaturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a.at(i)) && IsDigit(b.at(j))) {
            const QStringView x = DigitRun(a, i);
            const QStringView y = DigitRun(b, j);
            // Without leading zeros the longer run is the larger number.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            // At equal length, character order is numeric order, and no conversion can overflow on
            // long runs.
            if (const int order = x.compare(y); order != 0)
                return order;
            continue;
        }
        const char32_t x = QChar::toCaseFolded(a.at(i).unicode());
        const char32_t y = QChar::toCaseFolded(b.at(j).unicode());
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Zero only for identical texts: "a01" and "a1" tie until here, where "a01" goes first.
    return a.compare(b, Qt::CaseSensitive);
}
