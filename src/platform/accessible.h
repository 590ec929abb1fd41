#pragma once

#include <QString>

class QLabel;
class QMenu;
class QWidget;

// What the window tells screen readers beyond what the toolkit's own interfaces say: the window
// is a frame with a status bar, each page is a named page, the page stack is no container of its
// own, and a progress bar without a value says its amount is unknown. Safe to call more than
// once.
void InstallAccessibility();

// Says a new message of the status line to a screen reader once, as the message appears,
// without moving the focus: an ordinary one as a notice of the status bar, a problem as an
// alert. Messages given before the window next handles its events are one message, the last.
void AnnounceStatus(QLabel *statusLine, const QString &text, bool problem);

// Says text once to a screen reader as an ordinary message of the status line is said, and
// shows it nowhere: what a control would have heard that the screen shows in its own way (how
// many rows a filter leaves). widget: any widget of the window; in a window without a status
// line, the window says it as its own notice.
void Announce(const QWidget *widget, const QString &text);

// A menu that says, as it opens, its accessible name and how many entries it holds ("Values of
// log_level, 4 items"), and that opens at its checked entry, which the reader then reads, rather
// than at its first. The toolkit tells a reader of the entry alone: its menu has no place among
// the application's windows, so a reader says nothing of it.
void ReadMenuOnOpening(QMenu *menu);

// As Announce, unless a message is waiting to be said, which keeps its place: for what a reader
// may well miss (where in a list the focus went).
void AnnounceAside(const QWidget *widget, const QString &text);
