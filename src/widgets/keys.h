#pragma once

#include <QKeyEvent>

// The keypad's Enter arrives as a key of its own; the window means by it what it means by
// Return, so a handler that takes Return is given Return for either.
inline int KeyMeant(const QKeyEvent *press)
{
    return press->key() == Qt::Key_Enter ? int(Qt::Key_Return) : press->key();
}

// Return or the keypad's Enter, with no modifier beyond the keypad's own.
inline bool IsPlainEnter(const QKeyEvent *press)
{
    return KeyMeant(press) == Qt::Key_Return && (press->modifiers() & ~Qt::KeypadModifier) == 0;
}
