#pragma once

#include <QString>

class QPlainTextEdit;

// Adds a line break first unless the pane is empty or already ends with one; a text with
// line breaks inside becomes several lines.
void AppendLine(QPlainTextEdit *pane, const QString &line);
