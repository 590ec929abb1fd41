#pragma once

#include <QString>

class QWidget;

// Every Yes/No question of the window goes through here, so tests can answer it in advance.
bool Confirm(QWidget *parent, const QString &text);

// Tests: the answers the next questions get without showing a box, and the questions asked.
void SetConfirmAnswers(const QList<bool> &answers);
QStringList AskedConfirmations();
void ClearAskedConfirmations();
