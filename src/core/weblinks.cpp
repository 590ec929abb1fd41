// Web addresses in the tool's plain text, so the panes can open them.
#include "core/weblinks.h"

namespace {

// Where an address ends at the latest: URLs hold none of these, and RFC 3986 gives < and > to
// plain text as the marks around one.
bool EndsAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>';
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

// The end of the address at [start, end) once what plain text puts after one is left out.
qsizetype TrimmedEnd(QStringView text, qsizetype start, qsizetype end)
{
    while (end > start) {
        const QStringView link = text.mid(start, end - start);
        const QChar last = link.back();
        bool drop = false;
        if (QStringView(u".,:;!?").contains(last)) {
            drop = true;
        } else if (const qsizetype closer = QStringView(u")]}").indexOf(last); closer >= 0) {
            drop = link.count(last) > link.count(QStringView(u"([{").at(closer));
        } else if (QStringView(u"\"'`").contains(last)) {
            drop = link.count(last) % 2 != 0;
        }
        if (!drop)
            break;
        --end;
    }
    return end;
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
        qsizetype end = start + scheme;
        while (end < text.size() && !EndsAddress(text.at(end)))
            ++end;
        end = TrimmedEnd(text, start + scheme, end);
        if (end == start + scheme)
            continue;
        const QUrl url(text.mid(start, end - start).toString(), QUrl::TolerantMode);
        if (!url.isValid() || url.host().isEmpty())
            continue;
        links.append({start, end - start, url});
        from = end;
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
