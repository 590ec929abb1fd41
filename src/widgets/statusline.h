#pragma once

#include "core/linemark.h"
#include "widgets/fitlabel.h"

#include <QColor>
#include <QString>

struct TColourSet;

// The status line of the bottom bar. It is given a message and its mark, and is the one place
// that decides how a mark looks: a problem reads "Problem: " first and stands in the warning
// colour, an ordinary message in the accent colour; the "mark" property carries the mark for
// those who look at the window's objects. A screen reader finds it by its type as the window's
// status bar, named by what it shows, and hears each message as a notice, a problem as an alert.
class TStatusLine : public TFitLabel
{
    Q_OBJECT

public:
    explicit TStatusLine(QWidget *parent);

    void ShowMessage(const QString &text, TLineMark mark);
    // The message as it was given, without what its mark adds.
    QString Message() const { return FMessage; }
    TLineMark Mark() const { return FMark; }

    void ApplyColours(const TColourSet &colours);

    // Tells a screen reader the message given last, once: the window calls it when the action
    // that gave the message has ended, so that an action that says several things in turn is
    // heard once, with what stands at its end. A message said already, or an empty one, is not
    // said again.
    void AnnounceMessage();

private:
    void Paint();

    QString FMessage;
    TLineMark FMark = TLineMark::Plain;
    bool FUnsaid = false;
    QColor FPlain;
    QColor FWarning;
};
