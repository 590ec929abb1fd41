#pragma once

#include "core/rawoutput.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What a live run has printed, as a terminal would show it: a carriage return makes the next
// character start the current line over, a line feed ends the line. Only the run's own output
// is held, all of it, so a pane that lost some can be written again; the pane's earlier text
// lies before it and is never touched.
//
// The pane writer does not redraw everything: it replaces the pane from the start of the
// current line as it last wrote it, so each write costs the size of what changed.
class TLiveText
{
public:
    // Bytes as they came from the pipe; a UTF-8 sequence split between two calls is joined, and
    // bytes that are not UTF-8 become replacement characters.
    void AddBytes(QByteArrayView bytes);
    void AddText(QStringView text);
    // The end of the output: the bytes of an unfinished UTF-8 sequence left over become
    // replacement characters, as they would have in the middle.
    void Finish();

    const QString &Text() const { return FText; }

    // The part of Text to write next: the writer replaces the pane from From (the line start as
    // last written) to its end with Text[From, To).
    struct TTail
    {
        qsizetype From = 0;
        qsizetype To = 0;
    };

    // True while some of Text is not written yet.
    bool HasUnwritten() const { return FDirty; }
    // The next part to write, of at most limit characters where whole lines allow: a longer
    // backlog is written over several calls, so no single write keeps the window busy for long.
    // A single line longer than the limit goes whole.
    TTail TakeTail(qsizetype limit);

private:
    TUtf8Pieces FPieces;
    QString FText;
    qsizetype FLineStart = 0;
    qsizetype FWrittenLineStart = 0;
    bool FPendingCR = false;
    bool FDirty = false;
};
