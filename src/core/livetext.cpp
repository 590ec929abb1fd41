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
        if (text.at(i) == u'\r') {
            FPendingCR = true;
            ++i;
            continue;
        }
        // After a carriage return a line feed ends the line as it stands; anything else starts
        // it over.
        if (FPendingCR && text.at(i) != u'\n')
            FPane.Truncate(FLineStart);
        FPendingCR = false;
        // Up to the next carriage return, in one piece: a flood of lines goes in at once.
        const qsizetype cr = text.indexOf(u'\r', i);
        const QStringView part = text.sliced(i, (cr < 0 ? size : cr) - i);
        FPane.Append(part);
        const qsizetype lineFeed = part.lastIndexOf(u'\n');
        if (lineFeed >= 0)
            FLineStart = FPane.Size() - (part.size() - lineFeed - 1);
        i += part.size();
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
