#pragma once

// The mark of a line of the window: the status line (a problem) or the private-mode line
// (something is private), drawn in the warning colour.
enum class TLineMark { Plain = 0, Warning = 1 };
