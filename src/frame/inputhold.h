#pragma once

#include <QObject>

class QWidget;

// While a short run goes, the window takes no input that could start another action: clicks,
// keys, the wheel, touches and context menus for its controls are held back, as a modal box
// holds them, all but those for the one control let through (Stop). The window goes on
// repainting, following the pointer and answering the desktop, and its close still arrives.
class TInputHold : public QObject
{
public:
    TInputHold(QWidget *window, QWidget *letThrough);

    // Counted: the input comes back once every Hold has had its Release.
    void Hold();
    void Release();
    bool IsHolding() const { return FHolds > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    QWidget *FLetThrough;
    int FHolds = 0;
};
