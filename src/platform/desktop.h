#pragma once

#include "core/run.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

class QDBusPendingCallWatcher;
class QThread;

// The desktop's view of a long run, over the session bus: the progress bar that docks and task
// bars draw on the window's launcher, and a notice when a run ends while the user is elsewhere.
// Both are sent without waiting for an answer, and dropped when there is no session bus or it
// does not answer in time: the window never waits on the desktop.

// How long a bus has to answer before the window goes on without it.
inline constexpr int kDesktopBusLimitMs = 1'000;

// The first entry of a bus address list (`;`-separated, as DBUS_SESSION_BUS_ADDRESS holds it)
// whose bus answers a client's greeting before the deadline. Only unix sockets are tried, by
// path= or abstract=. Blocks until then, so it is for a worker thread; it gives up early when
// that thread is asked to stop.
std::optional<QString> AnsweringBus(const QString &addresses, QDeadlineTimer deadline);

// The toolkit's own parts (the screen readers' bridge among them) connect to the session bus
// on the GUI thread as the first window is built, and would wait there for ever on a bus that
// takes the connection and never answers. Before the application is made, this checks the bus
// and, when it is silent, has the toolkit take it as missing; the environment stays as it was,
// for the tool and whatever else the window starts.
void HideSilentSessionBus();

// The session bus of one window. The toolkit's own connection cannot be given a time limit and
// waits for ever on a bus that takes the connection and never answers, inside a thread that
// the application's exit then waits for too; so a worker first checks that the bus answers, and
// only then connects, and the window goes on meanwhile.
class TDesktopBus : public QObject
{
    Q_OBJECT

public:
    explicit TDesktopBus(QObject *parent = nullptr);
    ~TDesktopBus() override;

    // Looks for the bus, unless it is there already or a look is under way; what is sent in the
    // next kDesktopBusLimitMs waits for the bus, and goes with it or not at all.
    void Connect();
    void Send(const QDBusMessage &message);
    // A desktop notice with a default action, which NoticeActivated reports when the user takes
    // it. The server's answer, which names the notice, is awaited without blocking. Both texts
    // are plain: to a server that reads markup in the body, the body goes escaped. Whether it
    // does is asked once a connection, before its first notice, also without blocking.
    void Notify(const QString &summary, const QString &body);
    // The desktop's colour choice, as its settings portal states it, asked for as soon as the bus
    // is there and followed while the window runs, without blocking; a portal that does not
    // answer in time, or is not there, leaves it unsaid.
    void FollowColourScheme();

Q_SIGNALS:
    // activationToken: what the server gave for the click, with which a Wayland desktop lets
    // the window come to the front; may be empty.
    void NoticeActivated(const QString &activationToken);
    // What the desktop prefers: dark or light; sent once it is known and at each change, never
    // when it states no preference.
    void ColourSchemeChosen(bool dark);

private Q_SLOTS:
    void NotificationSignal(const QDBusMessage &message);
    void PortalSettingSignal(const QDBusMessage &message);

private:
    struct TAttempt;
    void Looked();
    void GiveUp();
    void Deliver(const QDBusMessage &message);
    void Listen();
    void Answered(QDBusPendingCallWatcher *watcher);
    void SendNotices();
    void DeliverNotices(bool escaped);
    void Told(QDBusPendingCallWatcher *watcher, const QString &connection);
    QDBusMessage NoticeCall(const QString &summary, const QString &body) const;
    void AskColourScheme();
    void TakeColourScheme(const QVariant &value);

    enum class TState { None, Connecting, Connected };
    TState FState = TState::None;
    std::optional<QDBusConnection> FBus;
    QString FName; // of the connection FBus, for closing it
    QList<QDBusMessage> FWaiting;
    // Whether the server on FBus reads markup in a notice's body, and the notices that wait to
    // know it, each its summary and body.
    enum class TMarkup { Unknown, Asking, Read, NotRead };
    TMarkup FBodyMarkup = TMarkup::Unknown;
    QList<std::pair<QString, QString>> FNoticesWaiting;
    // The notices the server has named, each with the token it gave for a click, and the
    // server's own name on the bus: another program's notices, or signals sent in the server's
    // name by anyone else, are not the window's.
    QHash<uint, QString> FNotices;
    QString FServer;
    bool FFollowScheme = false;
    QString FPortal; // the portal's own name on the bus, once it has answered
    QThread *FWorker = nullptr;
    std::shared_ptr<TAttempt> FAttempt;
    QTimer FLimit;
};

// The launcher's progress for one run; the bar goes again when the run ends, on every path.
class TLauncherProgress
{
public:
    explicit TLauncherProgress(TDesktopBus &bus);
    ~TLauncherProgress();
    TLauncherProgress(const TLauncherProgress &) = delete;
    TLauncherProgress &operator=(const TLauncherProgress &) = delete;

    // percent from 0 to 100; sent only when its whole part changes, which is all a launcher
    // can show.
    void Show(double percent);

private:
    void Send(double fraction, bool visible);

    TDesktopBus &FBus;
    QString FAppUri;
    int FShown = -1; // the whole percent last sent; -1 while the bar is not shown
};

// The body of the notice at a run's end: what ran and how it ended, then the tool's last line,
// cut to a length a notice can show and without control characters.
QString RunNoticeBody(const QString &what, const TRunResult &end);
