#include "core/livetext.h"

#include <algorithm>

TLiveText::TLiveText(TPaneText &pane)
    : FPane(pane), FBase(pane.Size()), FLineStart(FBase), FEnd(FBase)
{}

void TLiveText::AddBytes(QByteArrayView bytes)
{
    // A read that shows nothing yet (the first byte of a character) takes the pane back too.
    if (bytes.isEmpty())
        return;
    Claim();
    // The split character is carried by TUtf8Pieces rather than a stateful QStringDecoder: Qt
    // 6.4's swallows the byte after a sequence that the next read does not complete, a line feed
    // too.
    Apply(QString::fromUtf8(FPieces.Next(bytes)));
}

void TLiveText::AddText(QStringView text)
{
    if (text.isEmpty())
        return;
    Claim();
    Apply(text);
}

void TLiveText::Apply(QStringView text)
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
            FPane.Append(u"\n");
            FLineStart = FPane.Size();
            FPendingCR = false;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        if (FPendingCR) {
            FPane.Truncate(FLineStart);
            FPendingCR = false;
        }
        FPane.Append(text.sliced(i, end - i));
        i = end;
    }
    FEnd = FPane.Size();
}

void TLiveText::Finish()
{
    AddText(QString::fromUtf8(FPieces.Rest()));
}

void TLiveText::Claim()
{
    if (FPane.Size() > FEnd) {
        FPane.Truncate(FEnd);
    } else if (FPane.Size() < FEnd) {
        // Cut by another hand: the run goes on after what is left.
        FEnd = FPane.Size();
        FLineStart = std::min(FLineStart, FEnd);
        FBase = std::min(FBase, FEnd);
    }
}

QStringView TLiveText::Output() const
{
    return QStringView(FPane.Text()).sliced(FBase, FEnd - FBase);
}
