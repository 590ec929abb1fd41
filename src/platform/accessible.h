#pragma once

// Makes the status line known to screen readers as the window's status bar, so their "read
// status bar" command finds it and reads its message. The label raises the name-change event
// at each new text by itself, as long as it has no accessible name of its own. Safe to call
// more than once.
void InstallStatusLineAccessible();
