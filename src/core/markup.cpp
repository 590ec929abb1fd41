/*
 * Replaces markup characters in one pass over the text, and builds tooltips by wrapping that
 * result in a paragraph.
 */
#include "core/markup.h"

QString EscapeMarkup(const QString &text)
{
    QString escaped;
    // Room for four ampersands, which grow by 4 each; beyond that the string reallocates.
    escaped.reserve(text.size() + 16);
    for (const QChar c : text) {
        // Only source characters are tested, so the ampersand of an entity just written is not
        // escaped again.
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + EscapeMarkup(text) +
           QStringLiteral("</p>");
}
