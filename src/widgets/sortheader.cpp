/*
 * Turns clicks on a list's column titles into sorts, reading the order in force from the rows at
 * each click.
 */
#include "widgets/sortheader.h"

#include "core/sortedrows.h"

#include <QHeaderView>
#include <QTreeView>

void SortByHeader(QTreeView *list, TSortedRows *rows)
{
    QHeaderView *header = list->header();
    header->setSectionsClickable(true);
    // The header's own indicator would flip at each click, whatever the order then is.
    header->setSortIndicatorShown(false);
    QObject::connect(header, &QHeaderView::sectionClicked, list, [list, rows, header](int column) {
        int by = column;
        Qt::SortOrder order = Qt::AscendingOrder;
        // Clicks on column 2 give ascending, descending, then -1 for no column; a click on another
        // column starts at ascending.
        if (rows->sortColumn() == column) {
            if (rows->sortOrder() == Qt::AscendingOrder)
                order = Qt::DescendingOrder;
            else
                by = -1;
        }
        rows->sort(by, order);
        header->setSortIndicator(by, order);
        // At -1 no column is sorted, so the indicator is hidden.
        header->setSortIndicatorShown(by >= 0);
        if (list->currentIndex().isValid())
            list->scrollTo(list->currentIndex());
    });
}
