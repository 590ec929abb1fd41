#pragma once

#include <QColor>

struct TColourSet
{
    QColor Background; // window, panels, tab pages
    QColor Field;      // lists, edit fields, output panes
    QColor Text;
    QColor Muted;   // secondary labels
    QColor Warning; // a problem in the status line; private mode
    QColor Accent;  // an ordinary status message
};

const TColourSet &ColourSet(bool dark);

class QLabel;

// The mark of the status line (a problem) or of the private-mode line (something is private),
// drawn in the warning colour. It is kept as a number in the label's "mark" property, where the
// tests and the theme read it.
enum class TLineMark { Plain = 0, Warning = 1 };

void SetLineMark(QLabel *label, TLineMark mark);
TLineMark LineMark(const QLabel *label);
