#include "widgets/pane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void AppendLine(QPlainTextEdit *pane, const QString &line)
{
    QTextDocument *document = pane->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // The last block is empty exactly when the text is empty or ends with a line break.
    QString text;
    if (!document->lastBlock().text().isEmpty())
        text += u'\n';
    text += line;
    text += u'\n';
    cursor.insertText(text);
    pane->moveCursor(QTextCursor::End);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}
