#pragma once

#include "core/linemark.h"

#include <QColor>

class QPalette;

struct TColourSet
{
    QColor Background; // window, panels, tab pages
    QColor Field;      // lists, edit fields, output panes
    QColor Text;
    QColor Muted;   // secondary labels
    QColor Warning; // a problem in the status line; private mode
    QColor Accent;  // an ordinary status message; the focus mark of a field
    // Derived from the six: the edge of every field. The field colour itself stands too close
    // to the panels' for the toolkit's outline to show, so the edge is the muted colour blended
    // into the background just far enough to stand 3.5:1 against it.
    QColor Edge;
    // The face of buttons, tabs and scroll-bar handles, a shade off the panels (more on the dark
    // ones, where the toolkit's outline of a button is lost).
    QColor Button;
    // Selected rows and text, under the text colour: the field blended towards the accent just
    // far enough to stand 2:1 against the rows around it.
    QColor Selection;
};

const TColourSet &ColourSet(bool dark);

// The contrast of two opaque colours as the Web Content Accessibility Guidelines define it,
// from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);

// The toolkit's palette made from a set, for everything the window and its dialogs draw with
// the toolkit's own controls (buttons, tabs, menus, boxes, tooltips, scroll bars, Qt's own file
// dialog): the same in the active and the inactive group, disabled text standing 3:1 against
// what it is drawn on.
QPalette ToolkitPalette(const TColourSet &colours);
// The set over the whole application. The first time, the style becomes Fusion when the
// desktop's own does not draw a button in the palette's colours. Only a change of the set
// reaches the widgets: the theme is applied on every message.
void ApplyToolkitColours(const TColourSet &colours);

class QLabel;
class QLineEdit;
class QWidget;

// A field (a list, an edit, an output pane) draws its own edge, the same under every widget
// style: a line of the edge colour round it, and while it holds the focus a line of the accent
// colour as wide as the whole frame. The field calls PaintEdge last in its own painting; the
// toolkit repaints a widget whenever it gains or loses the focus.
class TFieldEdge
{
public:
    // The frame that a field keeps free for its edge: the focus mark is this wide, the plain
    // edge its outer pixel, with the field's own colour inside it.
    static constexpr int Width = 2;

    explicit TFieldEdge(QWidget *field) : FField(field) {}
    virtual ~TFieldEdge() = default;
    TFieldEdge(const TFieldEdge &) = delete;
    TFieldEdge &operator=(const TFieldEdge &) = delete;

    // Repaints the edge only when a colour changed: the theme is applied on every message.
    void SetEdgeColours(const QColor &edge, const QColor &focus);

protected:
    void PaintEdge() const;

private:
    QWidget *FField;
    QColor FEdge;
    QColor FFocus;
};

// Each control's colours from a set, the same in the active and the inactive group so that an
// unfocused window keeps its look: the window and its panels, the fields (lists, edits, output
// panes; their edge and focus mark; a list's header), a label's text, and an edit's hint.
void PaintBackground(QWidget *widget, const QColor &background);
void PaintField(QWidget *widget, const TColourSet &colours);
void PaintText(QLabel *label, const QColor &text);
void PaintHint(QLineEdit *edit, const QColor &hint);

// A line's mark, shown as a number in the label's "mark" property for those who look at the
// label from outside (tests, tools); the window keeps its own and never reads it back.
void SetLineMark(QLabel *label, TLineMark mark);
// The colours of the status line and the private-mode line by their mark.
QColor StatusColour(const TColourSet &colours, TLineMark mark);
QColor PrivateColour(const TColourSet &colours, TLineMark mark);
