/*
 * Edits the pane's text in place, then has the change laid out before scrolling to its end.
 */
#include "widgets/pane.h"

#include "widgets/outputpane.h"

void AppendLine(TOutputPane *pane, const QString &line)
{
    TPaneText &text = pane->Text();
    if (!text.IsEmpty() && !text.Text().endsWith(u'\n'))
        text.Append(u"\n");
    text.Append(line);
    text.Append(u"\n");
    pane->ShowTextChanges();
    pane->ScrollToEnd();
}
