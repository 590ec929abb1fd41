#pragma once

#include <QString>

// The tool's version from the first line of what `vesk version` printed: its first "vesk " and
// its first "(Veskara)" go, then the blanks and control codes around the rest.
QString VersionFromOutput(const QString &output);

// The window's title and the header's first line, for a version that may be empty (the tool
// was not found or did not answer), the version set apart from the window's words.
QString WindowTitleText(const QString &version);
QString VersionHeaderText(const QString &version);
