#include "core/searchindex.h"

#include <QStringMatcher>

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
    FText.reserve(characters);
}

void TSearchIndex::AddRow(std::initializer_list<QStringView> texts)
{
    for (QStringView text : texts) {
        AppendFolded(FText, text);
        FText.append(u'\n');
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
    // From each place the text is found, the search goes on at the next row: a row is found once,
    // and a filter that every row holds costs one short search a row.
    const QStringMatcher matcher(needle);
    qsizetype from = 0;
    qsizetype row = 0;
    while (row < Rows()) {
        const qsizetype at =
            needle.size() == 1 ? FText.indexOf(needle.front(), from) : matcher.indexIn(FText, from);
        if (at < 0)
            break;
        while (FRowEnds.at(row) <= at)
            ++row;
        matched.setBit(row);
        from = FRowEnds.at(row++);
    }
    return matched;
}
