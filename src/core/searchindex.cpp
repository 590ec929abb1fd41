#include "core/searchindex.h"

namespace {

// As a search that ignores case compares them: each character by its simple case folding, which
// keeps the length, a pair of surrogates as the one character it stands for. Letters of ASCII,
// most of what a list holds, go by the short way.
void AppendFolded(QString &text, QStringView part)
{
    const qsizetype at = text.size();
    text.resize(at + part.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + at;
    const char16_t *in = part.utf16();
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < part.size() &&
                   QChar::isLowSurrogate(in[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, in[i + 1]));
            out[i] = QChar::highSurrogate(folded);
            out[++i] = QChar::lowSurrogate(folded);
        } else {
            out[i] = QChar::toCaseFolded(c);
        }
    }
}

} // namespace

void TSearchIndex::Clear(qsizetype characters)
{
    FText.clear();
    FRowEnds.clear();
    FCounts.fill(0);
    FText.reserve(characters);
}

void TSearchIndex::AddRow(std::initializer_list<QStringView> texts)
{
    const qsizetype from = FText.size();
    for (QStringView text : texts) {
        AppendFolded(FText, text);
        FText.append(u'\n');
    }
    for (QChar c : QStringView(FText).sliced(from)) {
        if (c.unicode() < FCounts.size())
            ++FCounts[c.unicode()];
    }
    FRowEnds.append(FText.size());
}

QBitArray TSearchIndex::Matches(QStringView filter) const
{
    QBitArray matched(Rows(), filter.isEmpty());
    if (filter.isEmpty() || Rows() == 0)
        return matched;
    QString needle;
    AppendFolded(needle, filter);
    if (needle.contains(u'\n'))
        return matched; // a line end stands only between the texts
    // The search stops only where the filter's rarest character stands, found by the toolkit's
    // quick search for one character, and compares the rest there. A character beyond ASCII
    // counts as rare.
    qsizetype pivot = 0;
    for (qsizetype i = 1; i < needle.size(); ++i) {
        const auto count = [this](QChar c) {
            return c.unicode() < FCounts.size() ? FCounts[c.unicode()] : 0;
        };
        if (count(needle.at(i)) < count(needle.at(pivot)))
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
