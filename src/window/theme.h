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
class QLineEdit;
class QWidget;

// Each control's colours from a set, the same in the active and the inactive group so that an
// unfocused window keeps its look: the window and its panels, the fields (lists, edits, output
// panes, whose selected row stays as visible without the focus), a label's text, and an edit's
// hint.
void PaintBackground(QWidget *widget, const QColor &background);
void PaintField(QWidget *widget, const QColor &field, const QColor &text);
void PaintText(QLabel *label, const QColor &text);
void PaintHint(QLineEdit *edit, const QColor &hint);

// The mark of the status line (a problem) or of the private-mode line (something is private),
// drawn in the warning colour. It is kept as a number in the label's "mark" property, where the
// tests and the theme read it.
enum class TLineMark { Plain = 0, Warning = 1 };

void SetLineMark(QLabel *label, TLineMark mark);
TLineMark LineMark(const QLabel *label);
