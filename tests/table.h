#pragma once

#include <QTest>

// One row of a data table, written on one line: the row's name, then its values in the order of
// the table's columns.
template <typename... Values> void Row(const char *name, const Values &...values)
{
    (QTest::newRow(name) << ... << values);
}
