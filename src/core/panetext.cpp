#include "core/panetext.h"

#include <algorithm>

namespace {

constexpr qsizetype kLargeText = 1024 * 1024;
constexpr qsizetype kLargeTextRoom = 32 * 1024 * 1024; // characters: untouched room costs no memory

bool EndsLine(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

} // namespace

qsizetype TPaneText::LineEnd(qsizetype line) const
{
    return line + 1 < LineCount() ? LineStart(line + 1) - 1 : FText.size();
}

QStringView TPaneText::Line(qsizetype line) const
{
    const qsizetype start = LineStart(line);
    return QStringView(FText).sliced(start, LineEnd(line) - start);
}

qsizetype TPaneText::LineAt(qsizetype position) const
{
    return std::upper_bound(FStarts.cbegin(), FStarts.cend(), position) - FStarts.cbegin();
}

void TPaneText::Append(QStringView text)
{
    if (text.isEmpty())
        return;
    Changed(FText.size());
    // A long text takes its room in large steps: the allocator maps a buffer that large on its
    // own and grows it by remapping, where a smaller one is copied whole at each growth, which
    // held the window for tens of milliseconds once the text ran to megabytes.
    const qsizetype needed = FText.size() + text.size();
    if (needed > FText.capacity() && needed > kLargeText)
        FText.reserve(std::max(needed * 2, kLargeTextRoom));
    const qsizetype size = text.size();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c > u'\r' && c != u'\u2028' && c != u'\u2029')
            continue;
        if (!EndsLine(c))
            continue;
        FText += text.sliced(copied, i - copied);
        FText += u'\n';
        FStarts.append(FText.size());
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        copied = i + 1;
    }
    FText += text.sliced(copied);
}

void TPaneText::Truncate(qsizetype size)
{
    if (size >= FText.size())
        return;
    Changed(size);
    FText.truncate(std::max<qsizetype>(size, 0));
    // A line starts after the line feed before it: one that started past the new end is gone.
    while (!FStarts.isEmpty() && FStarts.last() > FText.size())
        FStarts.removeLast();
}

qsizetype TPaneText::TakeChangedFrom()
{
    return std::exchange(FChangedFrom, -1);
}

void TPaneText::Changed(qsizetype from)
{
    FChangedFrom = FChangedFrom < 0 ? from : std::min(FChangedFrom, from);
}
