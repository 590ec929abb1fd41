// Web addresses in the tool's plain text, so the panes can open them.
#include "core/weblinks.h"

namespace {

// Characters that the text is drawn differently for than it is read: they turn what follows
// them the other way, or show nothing at all, so an address running through one would be drawn
// with another host than it opens.
bool TurnsOrHides(char16_t c)
{
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

// Where an address ends at the latest, whatever stands before it. URLs hold no white space,
// control characters, < > " or ` (RFC 3986 gives them to the text around one, as JSON and the
// shell's quoting put them); a browser reads \ as / in an http address, where the URL parser
// would read it as part of the host, so what follows it is not taken.
bool EndsAddress(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || c.category() == QChar::Other_Control || u == u'<' || u == u'>' ||
           u == u'"' || u == u'`' || u == u'\\' || TurnsOrHides(u);
}

// A scheme's own characters: "xhttps://" and "git+https://" are not web addresses.
bool GoesOnScheme(QChar c)
{
    return c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
}

// The length of "http://" or "https://" at i, or 0.
qsizetype SchemeAt(QStringView text, qsizetype i)
{
    for (const QStringView scheme : {QStringView(u"http://"), QStringView(u"https://")}) {
        if (text.mid(i, scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0)
            return scheme.size();
    }
    return 0;
}

constexpr QStringView kOpeners = u"([{";
constexpr QStringView kClosers = u")]}";

struct TExtent
{
    qsizetype End;  // of the address
    qsizetype Read; // of the text read for it: no address begins inside it
};

// The address whose scheme, schemeLength long, begins at start. Each character after the scheme
// is looked at at most twice, once forwards and once when left out at the end, so that a long
// word costs no more than its length however it is made.
TExtent ExtentAt(QStringView text, qsizetype start, qsizetype schemeLength)
{
    // After a ' or an opening bracket the address ends before the one that closes it; a " or `
    // ends it anyway.
    const QChar before = start > 0 ? text.at(start - 1) : QChar();
    const qsizetype bracket = kOpeners.indexOf(before);
    const bool quoted = before == u'\'';
    qsizetype opened[3] = {0, 0, 0};
    qsizetype closed[3] = {0, 0, 0};
    const qsizetype from = start + schemeLength;
    qsizetype end = from;
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        if (EndsAddress(c) || (quoted && c == u'\''))
            break;
        if (const qsizetype kind = kOpeners.indexOf(c); kind >= 0) {
            ++opened[kind];
        } else if (const qsizetype kind = kClosers.indexOf(c); kind >= 0) {
            if (kind == bracket && closed[kind] == opened[kind])
                break;
            ++closed[kind];
        }
    }
    const qsizetype read = end;
    // What plain text puts after an address: a stop, a quote, a closing bracket that the
    // address does not open itself.
    while (end > from) {
        const QChar last = text.at(end - 1);
        if (QStringView(u".,:;!?'").contains(last)) {
            --end;
            continue;
        }
        const qsizetype kind = kClosers.indexOf(last);
        if (kind < 0 || closed[kind] <= opened[kind])
            break;
        --closed[kind];
        --end;
    }
    return {end, read};
}

} // namespace

QList<TWebLink> WebLinks(QStringView text)
{
    QList<TWebLink> links;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(u"http", from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        from = start + 4;
        const qsizetype scheme = SchemeAt(text, start);
        if (scheme == 0 || (start > 0 && GoesOnScheme(text.at(start - 1))))
            continue;
        const TExtent extent = ExtentAt(text, start, scheme);
        // A word that does not open is no address, nor is any part of it: a reader takes it as
        // one, and its parts would open what its beginning does not show.
        from = extent.Read;
        if (extent.End == start + scheme)
            continue;
        const QUrl url(text.mid(start, extent.End - start).toString(), QUrl::TolerantMode);
        if (!url.isValid() || url.host().isEmpty())
            continue;
        links.append({start, extent.End - start, url});
    }
    return links;
}

TWebLink WebLinkAt(QStringView text, qsizetype index)
{
    if (index < 0 || index >= text.size() || EndsAddress(text.at(index)))
        return {};
    // An address lies inside one run of characters that do not end one: only that run is read,
    // however long the line.
    qsizetype first = index;
    while (first > 0 && !EndsAddress(text.at(first - 1)))
        --first;
    qsizetype last = index;
    while (last < text.size() && !EndsAddress(text.at(last)))
        ++last;
    for (TWebLink link : WebLinks(text.mid(first, last - first))) {
        link.Start += first;
        if (index >= link.Start && index < link.Start + link.Length)
            return link;
    }
    return {};
}
