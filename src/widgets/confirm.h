#pragma once

#include <QString>

class QWidget;

// The button that has the focus and that Enter presses, so it is also what a key press meant
// for the window behind the box answers. A question whose Yes takes something away has No.
enum class TDefaultAnswer { Yes, No };

// Every Yes/No question of the window goes through here, so tests can answer it in advance. yes
// and no, when given, are the buttons' captions in place of Yes and No.
bool Confirm(QWidget *parent, const QString &text, TDefaultAnswer defaultAnswer,
             const QString &yes = QString(), const QString &no = QString());

// The three answers to a question about changes not saved yet.
enum class TUnsavedAnswer { SaveAll, Discard, Cancel };

// Asked before what would drop changes the user typed and has not saved: Save all, Discard or
// Cancel, Cancel the default, for neither of the others can be taken back. Closing the box by its
// frame or Escape is Cancel.
TUnsavedAnswer AskAboutUnsaved(QWidget *parent, const QString &text);

// Tests: the answers the next questions get without showing a box, and the questions asked.
void SetConfirmAnswers(const QList<bool> &answers);
void SetUnsavedAnswers(const QList<TUnsavedAnswer> &answers);
QStringList AskedConfirmations();
void ClearAskedConfirmations();
