#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Gives the focus back to the control the user acted from when the window took away the one
// that held it: a button disabled while a run goes on, Stop or Undo hidden once done. The
// toolkit then moves the focus on to whatever comes next (the theme button, Reload), where a
// keyboard user would have to look for it and find the way back. The focus goes back to the
// last control the user gave it that the window still shows: at once when it can take the focus,
// else as soon as it is enabled again, unless the user has put the focus elsewhere meanwhile.
class TFocusReturn : public QObject
{
public:
    explicit TFocusReturn(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FocusChanged(QWidget *old, QWidget *now);
    void Wait(QWidget *target);
    void GiveBack();

    QWidget *FWindow;
    QList<QPointer<QWidget>> FChosen; // where the user put the focus, the latest last
    QPointer<QWidget> FTarget;        // waiting to take the focus back
    QPointer<QWidget> FLanding;       // where the toolkit moved it
};
