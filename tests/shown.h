#pragma once

// The window on the screen as a user has it, for tests of what it paints or where keys and the
// focus go: shown, and for keys the active window. Each gives false when the platform did not get
// there; a test checks it with QVERIFY before it goes on.

#include <QTest>
#include <QWidget>

[[nodiscard]] inline bool Shown(QWidget &window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

[[nodiscard]] inline bool ShownActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
