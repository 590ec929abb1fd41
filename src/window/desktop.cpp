/*
 * Reports to the desktop over the session bus: progress on the application's launcher entry, and a
 * notification with a summary. Nothing waits for an answer, and without a connection nothing is
 * sent. FShown remembers the last whole percent, so Show can skip repeats and the destructor knows
 * whether there is progress to take back.
 */
#include "window/desktop.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

#include <cmath>

namespace {

QDBusConnection SessionBus()
{
    return QDBusConnection::sessionBus();
}

} // namespace

TLauncherProgress::TLauncherProgress() : FBus(SessionBus())
{
    const QString id = QGuiApplication::desktopFileName();
    if (!id.isEmpty())
        FAppUri = QStringLiteral("application://") + id + QStringLiteral(".desktop");
}

TLauncherProgress::~TLauncherProgress()
{
    if (FShown >= 0)
        Send(0, false);
}

void TLauncherProgress::Show(double percent)
{
    // 41.2 and 41.9 both give 41, so the second sends nothing; the fraction sent for the first is
    // still 0.412.
    const int whole = int(std::floor(percent));
    if (whole == FShown)
        return;
    FShown = whole;
    Send(percent / 100.0, true);
}

void TLauncherProgress::Send(double fraction, bool visible)
{
    // Without a desktop file id no launcher can be matched to the window.
    if (FAppUri.isEmpty() || !FBus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/veskara/Settings"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), fraction);
    properties.insert(QStringLiteral("progress-visible"), visible);
    signal << FAppUri << properties;
    FBus.send(signal);
}

void SendRunNotice(const QString &summary)
{
    QDBusConnection bus = SessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The order and integer types follow the Notify signature: id 0 asks for a new notification,
    // and -1 leaves its duration to the server.
    call << QStringLiteral("Veskara Settings") << uint(0) << QGuiApplication::desktopFileName()
         << summary << QString() << QStringList() << QVariantMap() << int(-1);
    // Sent as a call that wants no reply: a missing or hung notification server costs nothing.
    bus.send(call);
}
