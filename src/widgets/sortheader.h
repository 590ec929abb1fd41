#pragma once

class QTreeView;
class TSortedRows;

// A click on a column's title sorts the list by it, a second click the other way round, a third
// gives back the model's own order; the title shows the order, and the selected row stays
// selected and in view. The order lasts while the list does, over every new read.
void SortByHeader(QTreeView *list, TSortedRows *rows);
