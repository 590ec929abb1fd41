#pragma once

#include <QDBusConnection>
#include <QString>

// The desktop's view of a long run, over the session bus: the progress bar that docks and task
// bars draw on the window's launcher, and a notice when a run ends while the user is elsewhere.
// Both are sent without waiting for an answer, and skipped when there is no session bus: the
// window never waits on the desktop.

// The launcher's progress for one run; the bar goes again when the run ends, on every path.
class TLauncherProgress
{
public:
    TLauncherProgress();
    ~TLauncherProgress();
    TLauncherProgress(const TLauncherProgress &) = delete;
    TLauncherProgress &operator=(const TLauncherProgress &) = delete;

    // percent from 0 to 100; sent only when its whole part changes, which is all a launcher
    // can show.
    void Show(double percent);

private:
    void Send(double fraction, bool visible);

    QDBusConnection FBus;
    QString FAppUri;
    int FShown = -1; // the whole percent last sent; -1 while the bar is not shown
};

// One desktop notification with this summary, no actions and the server's own timeout.
void SendRunNotice(const QString &summary);
