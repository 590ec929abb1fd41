#pragma once

#include <QWidget>

// Holds a list's repaints until the scope ends, on every path out of it, so a rebuild is
// drawn once and a failing read never leaves the list frozen. Inside another bulk update it
// leaves the repaints held for the outer one to end.
class TBulkUpdate
{
public:
    explicit TBulkUpdate(QWidget *widget) : FWidget(widget), FHeld(!widget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TBulkUpdate()
    {
        if (!FHeld)
            FWidget->setUpdatesEnabled(true);
    }
    TBulkUpdate(const TBulkUpdate &) = delete;
    TBulkUpdate &operator=(const TBulkUpdate &) = delete;

private:
    QWidget *FWidget;
    bool FHeld; // already held by an outer update
};
