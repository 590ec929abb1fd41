#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Where the focus may go on the page shown: its first control that Tab reaches, and whether a
// control stands on that page or on one at the back.
struct TFocusPlaces
{
    std::function<QWidget *()> First;
    std::function<bool(const QWidget *)> OnShownPage;
    std::function<bool(const QWidget *)> OnPageAtTheBack;
};

// Keeps the focus where a keyboard user can find it when the window takes away the control that
// held it: a button disabled while a run goes on, Stop or Undo hidden once done, the no-vesk
// notice hidden once a vesk is taken. The toolkit would move the focus on to whatever comes next
// (the theme button, Reload, a control hidden with it). The focus goes back to the last control
// of the page shown that the user gave it: at once when that one can take it; else it waits on
// the page's first control until that one is enabled again, unless the user has put the focus
// elsewhere meanwhile. With none to go back to it stays on the page's first control. A page that
// goes to the back takes its controls with it and is left to the page tabs.
class TFocusReturn : public QObject
{
public:
    TFocusReturn(QWidget *window, TFocusPlaces places);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FocusChanged(QWidget *old, QWidget *now);
    void Wait(QWidget *target);
    void GiveBack();
    // After the toolkit's own move, which comes later in the same change.
    void MoveAsideLater();

    QWidget *FWindow;
    TFocusPlaces FPlaces;
    QList<QPointer<QWidget>> FChosen; // where the user put the focus, the latest last
    QPointer<QWidget> FTarget;        // waiting to take the focus back
    QPointer<QWidget> FLanding;       // where the focus waits meanwhile
    bool FMoving = false;             // the focus moved by this, not by the user
};
