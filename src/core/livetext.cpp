#include "core/livetext.h"

#include <algorithm>

namespace {
constexpr qsizetype kLargeText = 1024 * 1024;
constexpr qsizetype kLargeTextRoom = 32 * 1024 * 1024; // characters: untouched room costs no memory
} // namespace

void TLiveText::AddBytes(QByteArrayView bytes)
{
    // The split character is carried by TUtf8Pieces rather than a stateful QStringDecoder: Qt
    // 6.4's swallows the byte after a sequence that the next read does not complete, a line feed
    // too.
    AddText(QString::fromUtf8(FPieces.Next(bytes)));
}

void TLiveText::AddText(QStringView text)
{
    // A long output takes its room in one large step: the allocator maps a buffer that large on
    // its own and grows it by remapping, where a smaller one is copied whole at each growth,
    // which held the window for tens of milliseconds once the text ran to megabytes.
    const qsizetype needed = FText.size() + text.size();
    if (needed > FText.capacity() && needed > kLargeText)
        FText.reserve(std::max(needed * 2, kLargeTextRoom));
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            FPendingCR = true;
            ++i;
            continue;
        }
        if (c == u'\n') {
            FText += c;
            FLineStart = FText.size();
            FPendingCR = false;
            FDirty = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        if (FPendingCR) {
            FText.truncate(FLineStart);
            FPendingCR = false;
        }
        FText += text.sliced(i, end - i);
        FDirty = true;
        i = end;
    }
}

void TLiveText::Finish()
{
    AddText(QString::fromUtf8(FPieces.Rest()));
}

TLiveText::TTail TLiveText::TakeTail(qsizetype limit)
{
    TTail tail{FWrittenLineStart, FText.size()};
    if (tail.To - tail.From > limit && tail.From < FLineStart) {
        // Cut after the last whole line that fits, or after the first line when none does.
        const qsizetype last =
            FText.lastIndexOf(u'\n', std::min(tail.From + limit, FLineStart) - 1);
        tail.To = (last >= tail.From ? last : FText.indexOf(u'\n', tail.From)) + 1;
    }
    FWrittenLineStart = tail.To == FText.size() ? FLineStart : tail.To;
    FDirty = tail.To != FText.size();
    return tail;
}
