#pragma once

#include <QIcon>
#include <QString>

// The window's icon, for the task bars of X11, which take it from the window itself (those of
// Wayland find it through the app id). The icon theme's icon of the application id comes
// first, so that a theme can draw it in its own style; where no theme holds it (an install
// under a prefix that XDG_DATA_DIRS does not name), the PNGs that the install put beside
// programFolder, or its SVG where there are none; where nothing is there (the build tree, a
// program copied elsewhere), the PNGs built into the program.
QIcon ApplicationIcon(const QString &programFolder);
