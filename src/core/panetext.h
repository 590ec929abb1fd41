#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The text of an output pane: one piece of text in lines, each ended by a line feed, and where
// each line starts, so that a pane of millions of lines finds any of them at once and costs
// little beyond the text itself. A carriage return, alone or with the line feed after it in the
// same piece of text, and the paragraph and line separators end a line as a line feed does, as
// the toolkit's text documents take them; the text holds a line feed in their place.
class TPaneText
{
public:
    const QString &Text() const { return FText; }
    qsizetype Size() const { return FText.size(); }
    bool IsEmpty() const { return FText.isEmpty(); }

    // At least one: an empty text is one empty line, and a text that ends with a line feed has
    // an empty line after it.
    qsizetype LineCount() const { return FStarts.size() + 1; }
    qsizetype LineStart(qsizetype line) const { return line == 0 ? 0 : FStarts.at(line - 1); }
    // Where the line's text ends, before its line feed.
    qsizetype LineEnd(qsizetype line) const;
    QStringView Line(qsizetype line) const;
    // The line that holds the character at position; the last line for the end of the text.
    qsizetype LineAt(qsizetype position) const;

    void Append(QStringView text);
    // Cuts the text back to its first size characters.
    void Truncate(qsizetype size);
    void Clear() { Truncate(0); }

    // The first position changed since the last call, or -1 when nothing changed: what a view
    // of the text has to draw again.
    qsizetype TakeChangedFrom();

private:
    void Changed(qsizetype from);

    QString FText;
    QList<qsizetype> FStarts; // where each line after the first starts, just after a line feed
    qsizetype FChangedFrom = -1;
};
