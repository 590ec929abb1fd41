#include "core/rawrows.h"

#include <limits>

namespace {

// The start of every line of text that has at least fields fields.
template <typename TOffset> void FindRows(QStringView text, int fields, QList<TOffset> &starts)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        // One pass over the line: its end, and whether it has tabs enough before it.
        int tabs = 0;
        qsizetype end = start;
        for (; end < size; ++end) {
            const char16_t c = text[end].unicode();
            if (c > u'\r')
                continue;
            if (c == u'\t')
                ++tabs;
            else if (c == u'\n' || c == u'\r')
                break;
        }
        if (tabs + 1 >= fields)
            starts.append(TOffset(start));
        if (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    starts.squeeze();
}

} // namespace

TRawRows::TRawRows(QString output, int fields) : FText(std::move(output))
{
    if (FText.size() <= qsizetype(std::numeric_limits<quint32>::max()))
        FindRows(FText, fields, FStarts);
    else
        FindRows(FText, fields, FFarStarts);
}

qsizetype TRawRows::Size() const
{
    return FStarts.size() + FFarStarts.size();
}

QStringView TRawRows::Line(qsizetype row) const
{
    const QStringView rest = QStringView(FText).sliced(Start(row));
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'\n' && rest[end] != u'\r')
        ++end;
    return rest.first(end);
}

namespace {

// Gives take each field of the line that starts at from, in order, until take says it has
// enough: one pass that stops at the line's end.
template <typename TTake> void TakeFields(const QString &text, qsizetype from, TTake take)
{
    const QChar *at = text.constData() + from;
    const QChar *const end = text.constData() + text.size();
    const QChar *field = at;
    for (; at < end; ++at) {
        const char16_t c = at->unicode();
        if (c > u'\r')
            continue;
        if (c == u'\n' || c == u'\r')
            break;
        if (c == u'\t') {
            if (!take(QStringView(field, at - field)))
                return;
            field = at + 1;
        }
    }
    take(QStringView(field, at - field));
}

} // namespace

void TRawRows::Fields(qsizetype row, TFieldViews &fields) const
{
    fields.clear();
    TakeFields(FText, Start(row), [&fields](QStringView field) {
        fields.append(field);
        return true;
    });
}

QStringView TRawRows::Field(qsizetype row, qsizetype i) const
{
    // Read only as far as the field: the list's own columns come first on a line.
    QStringView found;
    TakeFields(FText, Start(row), [&found, &i](QStringView field) {
        if (i-- > 0)
            return true;
        found = field;
        return false;
    });
    return found;
}
