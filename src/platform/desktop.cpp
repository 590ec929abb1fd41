#include "platform/desktop.h"

#include "core/markup.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QThread>
#include <QVariantMap>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How often a wait on the bus looks whether its thread is asked to stop.
constexpr int kWaitSliceMs = 50;
// A bus's first answer is one short line; more without a line end is not a bus.
constexpr qsizetype kMaxAnswer = 512;
// A notice shows a few lines; a tool's line can be megabytes long.
constexpr qsizetype kNoticeLineMax = 200;

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColourScheme = QStringLiteral("color-scheme");

// The session bus as the bus library finds it: the variable, or else the user's runtime folder.
QString SessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QString();
    return QStringLiteral("unix:path=") +
           QString::fromLatin1(
               QFile::encodeName(runtime + QStringLiteral("/bus")).toPercentEncoding("/", "~"));
}

// The socket of one address entry: a path, or an abstract name with its leading NUL byte.
// Empty for every other transport, and for unix entries that only a server can use.
QByteArray UnixSocketOf(const QString &entry)
{
    if (!entry.startsWith(QStringLiteral("unix:")))
        return QByteArray();
    QByteArray socket;
    for (const QString &pair : entry.sliced(5).split(u',')) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView key = QStringView(pair).first(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.sliced(equals + 1).toUtf8());
        if (key == u"path" && !value.isEmpty() && !value.contains('\0'))
            socket = value;
        else if (key == u"abstract")
            socket = '\0' + value;
    }
    return socket;
}

bool Stopping(QDeadlineTimer deadline)
{
    return deadline.hasExpired() || QThread::currentThread()->isInterruptionRequested();
}

// Waits until the socket is ready for these events, in short slices so that a request to stop
// the thread is seen at once.
bool WaitFor(int fd, short events, QDeadlineTimer deadline)
{
    while (!Stopping(deadline)) {
        pollfd entry{fd, events, 0};
        const int slice = int(std::clamp<qint64>(deadline.remainingTime(), 0, kWaitSliceMs));
        const int ready = ::poll(&entry, 1, slice);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

enum class TGreeting { Unreached, Silent, Answered };

// How the bus on this socket meets a client's greeting (a NUL byte, then a request for the ways
// it may log in, which every bus answers with one line): not at all, because nothing is there
// or it hung up; with silence until the deadline or a request to stop; or with an answer.
TGreeting Greet(const QByteArray &socket, QDeadlineTimer deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const bool abstract = socket.startsWith('\0');
    // A path keeps its closing NUL byte; an abstract name is exactly its bytes.
    if (socket.size() + (abstract ? 0 : 1) > qsizetype(sizeof address.sun_path))
        return TGreeting::Unreached;
    std::memcpy(address.sun_path, socket.constData(), size_t(socket.size()));
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + size_t(socket.size()) + (abstract ? 0 : 1));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return TGreeting::Unreached;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0)
        return TGreeting::Unreached;

    static const char kGreeting[] = "\0AUTH\r\n";
    qsizetype sent = 0;
    while (sent < qsizetype(sizeof kGreeting - 1)) {
        if (!WaitFor(fd, POLLOUT, deadline))
            return TGreeting::Silent;
        const ssize_t written =
            ::send(fd, kGreeting + sent, sizeof kGreeting - 1 - size_t(sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return TGreeting::Unreached;
        sent += std::max<ssize_t>(written, 0);
    }
    QByteArray answer;
    while (!answer.contains("\r\n")) {
        if (answer.size() >= kMaxAnswer)
            return TGreeting::Unreached;
        if (!WaitFor(fd, POLLIN, deadline))
            return TGreeting::Silent;
        char bytes[kMaxAnswer];
        const ssize_t read = ::recv(fd, bytes, sizeof bytes, 0);
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EINTR))
            return TGreeting::Unreached;
        answer.append(bytes, std::max<ssize_t>(read, 0));
    }
    return TGreeting::Answered;
}

QString NextConnectionName()
{
    static QAtomicInt count;
    return QStringLiteral("vesk-settings-desktop-%1").arg(count.fetchAndAddRelaxed(1) + 1);
}

} // namespace

std::optional<QString> AnsweringBus(const QString &addresses, QDeadlineTimer deadline)
{
    for (const QString &entry : addresses.split(u';', Qt::SkipEmptyParts)) {
        const QByteArray socket = UnixSocketOf(entry);
        if (!socket.isEmpty() && Greet(socket, deadline) == TGreeting::Answered)
            return entry;
        if (Stopping(deadline))
            break;
    }
    return std::nullopt;
}

void HideSilentSessionBus()
{
    // The bus library takes the first entry it can reach. Nothing there fails at once by itself;
    // an entry reached some other way than a unix socket cannot be checked, and is left alone.
    const QDeadlineTimer deadline(kDesktopBusLimitMs);
    TGreeting greeting = TGreeting::Unreached;
    for (const QString &entry : SessionBusAddress().split(u';', Qt::SkipEmptyParts)) {
        const QByteArray socket = UnixSocketOf(entry);
        if (socket.isEmpty())
            return;
        greeting = Greet(socket, deadline);
        if (greeting != TGreeting::Unreached)
            break;
    }
    if (greeting != TGreeting::Silent)
        return;
    // The toolkit makes its session bus connection once and keeps it, also one that failed: an
    // address the bus library cannot use fails at once, and then the real one goes back.
    const char *const name = "DBUS_SESSION_BUS_ADDRESS";
    const bool wasSet = qEnvironmentVariableIsSet(name);
    const QByteArray address = qgetenv(name);
    qputenv(name, "disabled:");
    QDBusConnection::sessionBus();
    if (wasSet)
        qputenv(name, address);
    else
        qunsetenv(name);
}

// What a worker found, read by the window once the worker has ended.
struct TDesktopBus::TAttempt
{
    QString Name;
    std::optional<QDBusConnection> Bus;
};

TDesktopBus::TDesktopBus(QObject *parent) : QObject(parent)
{
    FLimit.setSingleShot(true);
    connect(&FLimit, &QTimer::timeout, this, &TDesktopBus::GiveUp);
}

TDesktopBus::~TDesktopBus()
{
    if (FWorker) {
        FWorker->requestInterruption();
        // A look at the bus stops within a moment once asked. Only a bus that answered and then
        // froze can hold the toolkit's own connect longer; that thread is left to itself, since
        // destroying a running thread would end the program, and so are the connections, since
        // closing one would wait on it too.
        if (!FWorker->wait(QDeadlineTimer(kDesktopBusLimitMs)))
            return;
        if (FAttempt->Bus)
            QDBusConnection::disconnectFromBus(FAttempt->Name);
        delete FWorker;
    }
    if (FBus)
        QDBusConnection::disconnectFromBus(FName);
}

void TDesktopBus::Connect()
{
    if (FState == TState::Connected && FBus->isConnected())
        return;
    // An earlier look still under way keeps its place: one that outlived its time limit is held
    // inside the toolkit's connect, and another would only queue up behind it.
    if (FState == TState::Connecting || FWorker)
        return;
    if (FBus) { // the bus went away
        QDBusConnection::disconnectFromBus(FName);
        FBus.reset();
        FState = TState::None;
    }
    const QString addresses = SessionBusAddress();
    if (addresses.isEmpty())
        return;

    auto attempt = std::make_shared<TAttempt>();
    attempt->Name = NextConnectionName();
    FAttempt = attempt;
    const QDeadlineTimer deadline(kDesktopBusLimitMs);
    FWorker = QThread::create([attempt, addresses, deadline] {
        const std::optional<QString> address = AnsweringBus(addresses, deadline);
        if (!address)
            return;
        const QDBusConnection bus = QDBusConnection::connectToBus(*address, attempt->Name);
        if (bus.isConnected())
            attempt->Bus = bus;
        else
            QDBusConnection::disconnectFromBus(attempt->Name);
    });
    connect(FWorker, &QThread::finished, this, &TDesktopBus::Looked);
    FState = TState::Connecting;
    FLimit.start(kDesktopBusLimitMs);
    FWorker->start();
}

void TDesktopBus::Send(const QDBusMessage &message)
{
    if (FState == TState::Connecting)
        FWaiting.append(message);
    else if (FState == TState::Connected && FBus->isConnected())
        Deliver(message);
}

void TDesktopBus::Notify(const QString &summary, const QString &body)
{
    if (FState == TState::None || (FState == TState::Connected && !FBus->isConnected()))
        return;
    FNoticesWaiting.append({summary, body});
    if (FState == TState::Connected)
        SendNotices();
}

// Only a server that says it reads markup in the body gets it escaped: to any other, an escaped
// `&` would show as "&amp;". One that does not say, in time or at all, gets it escaped too, and
// is asked again at the next notice: no markup of the tool's ever reaches a server as markup.
void TDesktopBus::SendNotices()
{
    if (FBodyMarkup == TMarkup::Asking || FNoticesWaiting.isEmpty())
        return;
    if (FBodyMarkup == TMarkup::Unknown) {
        FBodyMarkup = TMarkup::Asking;
        const QDBusMessage ask = QDBusMessage::createMethodCall(
            kNotifications, kNotificationsPath, kNotifications, QStringLiteral("GetCapabilities"));
        auto *watcher = new QDBusPendingCallWatcher(FBus->asyncCall(ask, kDesktopBusLimitMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, connection = FName](QDBusPendingCallWatcher *watcher) {
                    Told(watcher, connection);
                });
        return;
    }
    DeliverNotices(FBodyMarkup == TMarkup::Read);
}

void TDesktopBus::DeliverNotices(bool escaped)
{
    for (const auto &[summary, body] : std::exchange(FNoticesWaiting, {}))
        Deliver(NoticeCall(summary, escaped ? EscapeMarkup(body) : body));
}

void TDesktopBus::Told(QDBusPendingCallWatcher *watcher, const QString &connection)
{
    watcher->deleteLater();
    // An answer over a connection given up since: the notices wait for the one there now.
    if (FState != TState::Connected || connection != FName)
        return;
    const QDBusPendingReply<QStringList> reply = *watcher;
    if (reply.isError()) {
        FBodyMarkup = TMarkup::Unknown;
        DeliverNotices(true);
        return;
    }
    FBodyMarkup =
        reply.value().contains(QStringLiteral("body-markup")) ? TMarkup::Read : TMarkup::NotRead;
    DeliverNotices(FBodyMarkup == TMarkup::Read);
}

QDBusMessage TDesktopBus::NoticeCall(const QString &summary, const QString &body) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(kNotifications, kNotificationsPath,
                                                       kNotifications, QStringLiteral("Notify"));
    const QString id = QGuiApplication::desktopFileName();
    QVariantMap hints;
    // The server shows the notice under the application's name and icon from its entry.
    if (!id.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), id);
    call << QCoreApplication::translate("TMainForm", "Veskara Settings") << uint(0) << id << summary
         << body << QStringList{QStringLiteral("default"), tr("Show the window")} << hints
         << int(-1);
    return call;
}

void TDesktopBus::Looked()
{
    if (!FWorker)
        return;
    FWorker->wait();
    delete FWorker;
    FWorker = nullptr;
    const std::shared_ptr<TAttempt> attempt = std::exchange(FAttempt, nullptr);
    if (FState != TState::Connecting) { // too late: what waited is gone already
        if (attempt->Bus)
            QDBusConnection::disconnectFromBus(attempt->Name);
        return;
    }
    FLimit.stop();
    const QList<QDBusMessage> waiting = std::exchange(FWaiting, {});
    if (!attempt->Bus) {
        FState = TState::None;
        FNoticesWaiting.clear();
        return;
    }
    FBus = attempt->Bus;
    FName = attempt->Name;
    FState = TState::Connected;
    FBodyMarkup = TMarkup::Unknown;
    Listen();
    for (const QDBusMessage &message : waiting)
        Deliver(message);
    SendNotices();
    if (FFollowScheme)
        AskColourScheme();
}

void TDesktopBus::FollowColourScheme()
{
    FFollowScheme = true;
    if (FState == TState::Connected && FBus->isConnected())
        AskColourScheme();
    else
        Connect();
}

// Read rather than the newer ReadOne, which older portals lack; its answer is the value inside
// one more variant.
void TDesktopBus::AskColourScheme()
{
    FPortal.clear();
    FBus->connect(QString(), kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                  SLOT(PortalSettingSignal(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortal, kPortalPath, kPortalSettings,
                                                       QStringLiteral("Read"));
    read << kAppearance << kColourScheme;
    auto *watcher = new QDBusPendingCallWatcher(FBus->asyncCall(read, kDesktopBusLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, connection = FName](QDBusPendingCallWatcher *watcher) {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (connection != FName)
                    return;
                // A portal without the setting says so, and may still state it later.
                if (reply.type() == QDBusMessage::ReplyMessage ||
                    reply.errorName() == u"org.freedesktop.portal.Error.NotFound")
                    FPortal = reply.service();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    TakeColourScheme(reply.arguments().constFirst());
            });
}

// 1 prefers dark, 2 light; 0 states no preference, and anything else is not understood.
void TDesktopBus::TakeColourScheme(const QVariant &value)
{
    QVariant inner = value;
    for (int depth = 0; depth < 3 && inner.canConvert<QDBusVariant>() &&
                        inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        inner = inner.value<QDBusVariant>().variant();
    bool read = false;
    const uint scheme = inner.toUInt(&read);
    if (read && (scheme == 1 || scheme == 2))
        Q_EMIT ColourSchemeChosen(scheme == 1);
}

void TDesktopBus::PortalSettingSignal(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    // Only the portal that answered speaks for the desktop, not whoever else sends the signal.
    if (arguments.size() != 3 || FPortal.isEmpty() || message.service() != FPortal ||
        arguments.at(0).toString() != kAppearance || arguments.at(1).toString() != kColourScheme)
        return;
    TakeColourScheme(arguments.at(2));
}

// The hooks name no sender: for a well-known name the toolkit would ask the bus who owns it and
// wait for the answer on the GUI thread. The sender is checked against the one that answered.
void TDesktopBus::Listen()
{
    FNotices.clear();
    FServer.clear();
    for (const QString &member :
         {QStringLiteral("ActionInvoked"), QStringLiteral("ActivationToken"),
          QStringLiteral("NotificationClosed")})
        FBus->connect(QString(), kNotificationsPath, kNotifications, member, this,
                      SLOT(NotificationSignal(QDBusMessage)));
}

void TDesktopBus::Deliver(const QDBusMessage &message)
{
    if (message.type() != QDBusMessage::MethodCallMessage) {
        FBus->send(message);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(FBus->asyncCall(message, kDesktopBusLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &TDesktopBus::Answered);
}

void TDesktopBus::Answered(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError())
        return; // no server, or one that did not answer in time: the notice is just not there
    FServer = reply.reply().service();
    FNotices.insert(reply.value(), QString());
}

void TDesktopBus::NotificationSignal(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || message.service() != FServer)
        return;
    const uint id = arguments.at(0).toUInt();
    const auto notice = FNotices.find(id);
    if (notice == FNotices.end())
        return;
    const QString member = message.member();
    if (member == u"ActivationToken") {
        *notice = arguments.at(1).toString();
    } else if (member == u"ActionInvoked") {
        if (arguments.at(1).toString() == u"default")
            Q_EMIT NoticeActivated(*notice);
    } else if (member == u"NotificationClosed") {
        FNotices.erase(notice);
    }
}

void TDesktopBus::GiveUp()
{
    if (FState != TState::Connecting)
        return;
    FState = TState::None;
    FWaiting.clear();
    FNoticesWaiting.clear();
}

TLauncherProgress::TLauncherProgress(TDesktopBus &bus) : FBus(bus)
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
    const int whole = int(std::floor(percent));
    if (whole == FShown)
        return;
    FShown = whole;
    Send(percent / 100.0, true);
}

void TLauncherProgress::Send(double fraction, bool visible)
{
    // Without a desktop file id no launcher can be matched to the window.
    if (FAppUri.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/veskara/Settings"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), fraction);
    properties.insert(QStringLiteral("progress-visible"), visible);
    signal << FAppUri << properties;
    FBus.Send(signal);
}

QString RunNoticeBody(const QString &what, const TRunResult &end)
{
    // "the download of x" opens the sentence.
    QString subject = what;
    if (!subject.isEmpty())
        subject[0] = subject.at(0).toUpper();
    QString body;
    if (end.Succeeded())
        body = QCoreApplication::translate("TDesktopBus", "%1 finished.").arg(subject);
    else if (end.EndedBy == TEndedBy::Stop)
        body = QCoreApplication::translate("TDesktopBus", "%1 was stopped.").arg(subject);
    else
        body = QCoreApplication::translate("TDesktopBus", "%1 did not finish.").arg(subject);
    QString line;
    for (const QChar c : end.LastLine) {
        if (c == u'\t')
            line += u' ';
        else if (c.category() != QChar::Other_Control && c != QChar::ReplacementCharacter)
            line += c;
        if (line.size() > kNoticeLineMax)
            break;
    }
    line = line.trimmed();
    if (line.size() > kNoticeLineMax)
        line = line.first(kNoticeLineMax - 1) + u'\u2026';
    if (!line.isEmpty())
        body += u'\n' + line;
    return body;
}
