#pragma once

#include <QString>

class TOutputPane;

// Adds a line break first unless the pane is empty or already ends with one; a text with
// line breaks inside becomes several lines. The end of the pane comes into view.
void AppendLine(TOutputPane *pane, const QString &line);
