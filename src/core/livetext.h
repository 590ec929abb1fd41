#pragma once

#include "core/panetext.h"
#include "core/rawoutput.h"

#include <QByteArrayView>
#include <QStringView>

// What a live run prints, written into its pane's text as a terminal shows it: a carriage return
// makes the next character start the current line over, a line feed ends the line. The run's
// output goes after the text the pane held when the run began, which it never touches; the
// pane's text is the only copy of it.
class TLiveText
{
public:
    explicit TLiveText(TPaneText &pane);

    // Bytes as they came from the pipe; a UTF-8 sequence split between two calls is joined, and
    // bytes that are not UTF-8 become replacement characters.
    void AddBytes(QByteArrayView bytes);
    void AddText(QStringView text);
    // The end of the output: the bytes of an unfinished UTF-8 sequence left over become
    // replacement characters, as they would have in the middle.
    void Finish();
    // Takes the pane back: what another action appended after the run's output goes, and the
    // pane shows its earlier text and the run's output alone. Every addition does it first.
    void Claim();

    // The run's output as the pane shows it.
    QStringView Output() const;

private:
    void Apply(QStringView text);

    TPaneText &FPane;
    TUtf8Pieces FPieces;
    qsizetype FBase;      // where the run's output begins in the pane
    qsizetype FLineStart; // where its current line begins
    qsizetype FEnd;       // where its output ends
    bool FPendingCR = false;
};
