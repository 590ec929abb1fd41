#pragma once

#include <QStringView>

// The order a person reads names and numbers in: a run of digits counts as the number it
// writes, so "gpu_layers" < "threads", "8" < "16" and "model2" < "model10"; letters compare
// without regard to case, which decides only between texts that are otherwise the same.
// Negative, zero or positive as a is before, the same as or after b.
int NaturalCompare(QStringView a, QStringView b);
