#pragma once

#include <QString>

// The tool's words, or the user's, where the reader takes text as markup: escaped, so that they
// read as they are and no tag in them is followed.

// `&`, `<` and `>` as entities: text for any reader of HTML-like markup (Qt's rich text, the
// body of a desktop notice).
QString EscapeMarkup(const QString &text);

// A tooltip that reads as the text it is given. Qt shows any tooltip that looks like HTML as
// HTML, and loads the files its images name as it shows it; so the text goes in escaped, in a
// paragraph that keeps its blanks and line breaks. Empty for an empty text: no tooltip.
QString PlainToolTip(const QString &text);
