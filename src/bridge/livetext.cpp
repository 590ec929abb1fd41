#include "bridge/livetext.h"

#include <algorithm>

namespace {

// How many bytes at the end are a UTF-8 sequence begun but not finished: a lead byte with
// fewer continuation bytes after it than it announces. Bytes that can never start a sequence
// are left to the decoder, which shows them as replacement characters.
qsizetype UnfinishedTail(QByteArrayView data)
{
    for (qsizetype back = 1; back <= 3 && back <= data.size(); ++back) {
        const uchar byte = uchar(data.at(data.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const qsizetype length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                 : byte >= 0xE0 && byte <= 0xEF ? 3
                                 : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

void TLiveText::AddBytes(QByteArrayView bytes)
{
    // The split sequence is carried here rather than in a stateful QStringDecoder: Qt 6.4's
    // swallows the byte after a sequence that the next read does not complete, a line feed too.
    QByteArray joined;
    if (!FPartial.isEmpty()) {
        joined = FPartial;
        joined += bytes;
        bytes = joined;
    }
    const qsizetype keep = UnfinishedTail(bytes);
    FPartial = bytes.last(keep).toByteArray();
    AddText(QString::fromUtf8(bytes.chopped(keep)));
}

void TLiveText::AddText(QStringView text)
{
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
    AddText(QString::fromUtf8(FPartial));
    FPartial.clear();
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
