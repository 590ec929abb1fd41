#pragma once

#include <QWidget>

// Holds a list's repaints until the scope ends, on every path out of it, so a rebuild is
// drawn once and a failing read never leaves the list frozen.
class TBulkUpdate
{
public:
    explicit TBulkUpdate(QWidget *widget) : FWidget(widget) { FWidget->setUpdatesEnabled(false); }
    ~TBulkUpdate() { FWidget->setUpdatesEnabled(true); }
    TBulkUpdate(const TBulkUpdate &) = delete;
    TBulkUpdate &operator=(const TBulkUpdate &) = delete;

private:
    QWidget *FWidget;
};
