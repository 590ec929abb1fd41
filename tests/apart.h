#pragma once

#include "core/isolate.h"

#include <QString>

// A piece of the tool's text as the window's own sentences hold it, set apart from their words:
// an expected message names it so.
inline QString Apart(const QString &text)
{
    return Isolated(text);
}
