#include "widgets/statusline.h"

#include "platform/accessible.h"
#include "widgets/theme.h"

#include <utility>

TStatusLine::TStatusLine(QWidget *parent) : TFitLabel(parent)
{
    setTextFormat(Qt::PlainText); // the tool's texts are shown as they are, never as HTML
    SetLineMark(this, FMark);
}

void TStatusLine::ShowMessage(const QString &text, TLineMark mark)
{
    FMessage = text;
    FMark = mark;
    setText(mark == TLineMark::Warning ? tr("Problem: %1").arg(text) : text);
    SetLineMark(this, mark);
    // A page that has said nothing yet leaves the reader silent.
    FUnsaid = !text.isEmpty();
    Paint();
}

void TStatusLine::ApplyColours(const TColourSet &colours)
{
    FPlain = StatusColour(colours, TLineMark::Plain);
    FWarning = StatusColour(colours, TLineMark::Warning);
    Paint();
}

void TStatusLine::AnnounceMessage()
{
    if (!std::exchange(FUnsaid, false))
        return;
    AnnounceStatus(this, text(), FMark == TLineMark::Warning);
}

// A message changes the line's colour only: the rest of the window keeps its paint.
void TStatusLine::Paint()
{
    const QColor &colour = FMark == TLineMark::Warning ? FWarning : FPlain;
    if (colour.isValid())
        PaintText(this, colour);
}
