/*
 * Works in one pass over the UTF-16 units: each is copied, swapped for one picture or dropped, so
 * the result is at most two units longer than the text.
 */
#include "core/isolate.h"

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;

// LRE, RLE, PDF, LRO, RLO and LRI, RLI, FSI, PDI: the controls that open or close a level.
constexpr bool OpensOrClosesLevel(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

constexpr bool BreaksLine(char16_t c)
{
    return c == 0x0085 || c == 0x2028 || c == 0x2029;
}

} // namespace

QString Isolated(QStringView text)
{
    if (text.isEmpty())
        return {};
    QString isolated;
    isolated.reserve(text.size() + 2);
    isolated.append(QChar(kFirstStrongIsolate));
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Control pictures follow code order from 0x2400: a tab, 0x09, becomes 0x2409 and a line
        // feed 0x240A. DEL lies outside that run.
        if (code < 0x20)
            isolated.append(QChar(char16_t(0x2400 + code)));
        else if (code == 0x7F)
            isolated.append(QChar(char16_t(0x2421)));
        else if (BreaksLine(code))
            isolated.append(QChar(char16_t(0x2424)));
        else if (!OpensOrClosesLevel(code))
            isolated.append(c);
    }
    isolated.append(QChar(kPopIsolate));
    return isolated;
}
