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
