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

// Tests: the answers the next questions get without showing a box, and the questions asked.
void SetConfirmAnswers(const QList<bool> &answers);
QStringList AskedConfirmations();
void ClearAskedConfirmations();
