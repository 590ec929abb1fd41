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

qsizetype TRawRows::Start(qsizetype row) const
{
    return FFarStarts.isEmpty() ? qsizetype(FStarts.at(row)) : FFarStarts.at(row);
}

QStringView TRawRows::Line(qsizetype row) const
{
    const QStringView rest = QStringView(FText).sliced(Start(row));
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'\n' && rest[end] != u'\r')
        ++end;
    return rest.first(end);
}

void TRawRows::Fields(qsizetype row, TFieldViews &fields) const
{
    fields.clear();
    const QChar *at = FText.constData() + Start(row);
    const QChar *const end = FText.constData() + FText.size();
    const QChar *field = at;
    for (; at < end; ++at) {
        const char16_t c = at->unicode();
        if (c > u'\r')
            continue;
        if (c == u'\n' || c == u'\r')
            break;
        if (c == u'\t') {
            fields.append(QStringView(field, at - field));
            field = at + 1;
        }
    }
    fields.append(QStringView(field, at - field));
}

QStringView TRawRows::Field(qsizetype row, qsizetype i) const
{
    // Read only as far as the field: the list's own columns come first on a line.
    const QChar *at = FText.constData() + Start(row);
    const QChar *const end = FText.constData() + FText.size();
    const QChar *field = at;
    for (; at < end; ++at) {
        const char16_t c = at->unicode();
        if (c > u'\r')
            continue;
        if (c == u'\n' || c == u'\r')
            break;
        if (c == u'\t') {
            if (i == 0)
                break;
            --i;
            field = at + 1;
        }
    }
    return i == 0 ? QStringView(field, at - field) : QStringView();
}
