// The web addresses of the panes: each lies inside the text, after the one before it, begins
// with http:// or https:// that goes on no word, holds nothing that ends an address (a quote,
// a backslash, a character that turns the text or hides) and ends on nothing that plain text
// puts after one, and opens an http or https address with a host;
// WebLinkAt gives it at each of its characters and nothing between the addresses.
#include "core/weblinks.h"
#include "fuzz.h"

namespace {

bool EndsAddress(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || c.category() == QChar::Other_Control ||
           QStringView(u"<>\"`\\").contains(c) || u == 0x061C || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<TWebLink> links = WebLinks(text);
    qsizetype after = 0; // the end of the last address
    for (const TWebLink &link : links) {
        FUZZ_CHECK(link.Start >= after && link.Length > 0 &&
                   link.Start + link.Length <= text.size());
        const QStringView shown = QStringView(text).mid(link.Start, link.Length);
        FUZZ_CHECK(shown.startsWith(u"http://", Qt::CaseInsensitive) ||
                   shown.startsWith(u"https://", Qt::CaseInsensitive));
        if (link.Start > 0) {
            const QChar before = text.at(link.Start - 1);
            FUZZ_CHECK(!before.isLetterOrNumber() && before != u'+' && before != u'-' &&
                       before != u'.');
        }
        for (const QChar c : shown)
            FUZZ_CHECK(!EndsAddress(c));
        FUZZ_CHECK(!QStringView(u".,:;!?'").contains(shown.back()));
        FUZZ_CHECK(link.Url.isValid() && !link.Url.host().isEmpty());
        FUZZ_CHECK(link.Url.scheme() == u"http" || link.Url.scheme() == u"https");
        for (qsizetype i = after; i < link.Start + link.Length; ++i) {
            const TWebLink at = WebLinkAt(text, i);
            if (i < link.Start) {
                FUZZ_CHECK(at.IsEmpty());
            } else {
                FUZZ_CHECK(at.Start == link.Start && at.Length == link.Length &&
                           at.Url == link.Url);
            }
        }
        after = link.Start + link.Length;
    }
    for (qsizetype i = after; i <= text.size(); ++i)
        FUZZ_CHECK(WebLinkAt(text, i).IsEmpty());
    return 0;
}
