#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The tool's idea of blank: every code from 0 to 32, so control characters go too (unlike
// QString::trimmed, which keeps them and also drops Unicode spaces the tool never trims).
constexpr bool IsBlankCode(char16_t c)
{
    return c <= 32;
}

QString TrimControl(const QString &text);
void TrimControlInPlace(QByteArray &bytes);

// Lines end at LF, CR LF or a lone CR; a line end at the very end makes no extra line, and an
// empty text has no lines.
QStringList SplitLines(const QString &text);

// Every TAB separates two fields, so the result is never empty.
QStringList SplitAtTabs(const QString &line);

// Exact, case-sensitive; later occurrences stay.
QString RemoveFirst(QString text, const QString &part);
