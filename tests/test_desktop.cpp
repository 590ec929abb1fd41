#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/settings_text.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "pages/models.h"
#include "platform/desktop.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QTimer>
#include <functional>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace {

// The desktop's side, on a connection of its own to the test's bus: a notification server
// that keeps each call, and a listener for launcher updates.
class TFakeDesktop : public QDBusVirtualObject
{
    Q_OBJECT

public:
    QList<QDBusMessage> Notices;
    QList<QDBusMessage> Updates;
    // What the server says it can do; none: it never answers the question.
    std::optional<QStringList> Capabilities = QStringList{QStringLiteral("actions")};
    std::atomic<int> CapabilityAsks = 0;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == u"GetCapabilities") {
            ++CapabilityAsks;
            if (Capabilities)
                connection.send(message.createReply(QVariant(*Capabilities)));
            return true;
        }
        if (message.member() != u"Notify")
            return false;
        Notices.append(message);
        connection.send(message.createReply(QVariant::fromValue(uint(Notices.size()))));
        return true;
    }

public Q_SLOTS:
    void LauncherUpdate(const QDBusMessage &message) { Updates.append(message); }
};

// The desktop's settings portal: its colour scheme, or no answer at all.
class TFakePortal : public QDBusVirtualObject
{
    Q_OBJECT

public:
    std::optional<uint> Scheme; // none: the Read is never answered
    std::atomic<int> Reads = 0;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != u"Read" || message.arguments().size() != 2 ||
            message.arguments().at(0).toString() != u"org.freedesktop.appearance" ||
            message.arguments().at(1).toString() != u"color-scheme")
            return false;
        ++Reads;
        // As the portal answers Read: the value inside one more variant.
        if (Scheme)
            connection.send(message.createReply(
                QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(*Scheme))))));
        return true;
    }
};

const char kDesktopId[] = "org.veskara.Settings";

// The tool redraws its line three times; "fail" in the fake's folder makes it end badly.
const QByteArray kBehaviour = R"sh(
[ "$1" = --as ] || return 0
for p in 10 50 100; do printf '\rpulling x  %s%%' $p; sleep 0.1; done
echo
[ -e "$FAKE_VESK_DIR/fail" ] && exit 1
true
)sh";

// A bus that takes every connection and never says a word, at a path or an abstract name.
class TSilentBus
{
public:
    explicit TSilentBus(bool abstract = false)
    {
        if (abstract)
            FServer.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        FName = abstract
                    ? QStringLiteral("vesk-silent-bus-%1").arg(QCoreApplication::applicationPid())
                    : FDir.filePath(QStringLiteral("bus"));
        FServer.listen(FName);
        QObject::connect(&FServer, &QLocalServer::newConnection, [this] {
            // Kept open, as children of the server, until the client hangs up.
            while (QLocalSocket *socket = FServer.nextPendingConnection()) {
                ++FConnections;
                QObject::connect(socket, &QLocalSocket::disconnected, [this] {
                    if (FHungUpMs < 0)
                        FHungUpMs = Clock.elapsed();
                });
            }
        });
        Clock.start();
    }

    QElapsedTimer Clock; // from the bus's start

    bool IsListening() const { return FServer.isListening(); }
    QString Address() const
    {
        return (FServer.socketOptions() & QLocalServer::AbstractNamespaceOption
                    ? QStringLiteral("unix:abstract=")
                    : QStringLiteral("unix:path=")) +
               FName;
    }
    int Connections() const { return FConnections; }
    qint64 HungUpMs() const { return FHungUpMs; } // when a client first hung up; -1 before

private:
    QTemporaryDir FDir;
    QString FName;
    QLocalServer FServer;
    int FConnections = 0;
    qint64 FHungUpMs = -1;
};

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void silentBusAtStartUp();
    void silentBus_data();
    void silentBus();
    void answeringBus_data();
    void answeringBus();
    void notice_data();
    void notice();
    void noticeAction_data();
    void noticeAction();
    void noticeBody_data();
    void noticeBody();
    void noticeMarkup_data();
    void noticeMarkup();
    void launcherProgress();
    void aQueueSpeaksAsOne_data();
    void aQueueSpeaksAsOne();
    void desktopColourScheme_data();
    void desktopColourScheme();

private:
    // meanwhile: handled in the download's first turn of the event loop.
    void Download(TMainForm &form, const std::function<void()> &meanwhile = {});

    QProcess FBus;
    QString FAddress;
    TFakeDesktop FDesktop;
    TFakePortal FPortal;
};

void TestDesktop::initTestCase()
{
    FBus.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--print-address"),
                QStringLiteral("--nofork")});
    QVERIFY2(FBus.waitForStarted(), "dbus-daemon is missing: scripts/deps installs it");
    while (!FBus.canReadLine())
        QVERIFY(FBus.waitForReadyRead(5'000));
    FAddress = QString::fromUtf8(FBus.readLine().trimmed());
    qputenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toUtf8());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));

    QDBusConnection desktop = QDBusConnection::connectToBus(FAddress, QStringLiteral("desktop"));
    QVERIFY(desktop.isConnected());
    QVERIFY(
        desktop.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &FDesktop));
    QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.Notifications")));
    QVERIFY(
        desktop.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &FPortal));
    QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    QVERIFY(
        desktop.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                        QStringLiteral("Update"), &FDesktop, SLOT(LauncherUpdate(QDBusMessage))));
}

void TestDesktop::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    FBus.terminate();
    FBus.waitForFinished();
}

void TestDesktop::init()
{
    ClearAskedConfirmations();
    FDesktop.Notices.clear();
    FDesktop.Updates.clear();
    FDesktop.Capabilities = QStringList{QStringLiteral("actions")};
    FDesktop.CapabilityAsks = 0;
}

// As a user does it: the page to the front, a model typed, Download.
void TestDesktop::Download(TMainForm &form, const std::function<void()> &meanwhile)
{
    form.findChild<QTabWidget *>(QStringLiteral("FPages"))
        ->setCurrentWidget(Find<TModelsPage>(form, "FModelsTab"));
    AwaitRuns();
    if (meanwhile)
        QTimer::singleShot(0, &form, meanwhile);
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    SetConfirmAnswers({true});
    Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
    AwaitRuns();
}

// A bus that never answers at start-up: the toolkit's own first connection to the session bus
// (the screen readers' bridge makes it as the first window is built) fails at once instead of
// waiting for ever, and the environment is the user's again.
void TestDesktop::silentBusAtStartUp()
{
    TSilentBus silent;
    QVERIFY(silent.IsListening());
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", silent.Address().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("DBUS_SESSION_BUS_ADDRESS", saved); });

    HideSilentSessionBus();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), silent.Address().toUtf8());
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    QTRY_COMPARE(silent.Connections(), 1); // the check, and nothing after it
}

void TestDesktop::silentBus_data()
{
    QTest::addColumn<QByteArray>("seconds"); // how long the tool takes

    Row("the run outlasts the wait for the bus", QByteArray("1.5"));
    Row("the window goes while the bus is waited for", QByteArray("0"));
}

// A bus that takes the connection and never answers holds nothing up: the run starts at once and
// ends as without a bus, the window handles its events all along, nothing more goes to the bus,
// and the window goes at once, also while the bus is still being waited for.
void TestDesktop::silentBus()
{
    QFETCH(QByteArray, seconds);

    TSilentBus silent;
    QVERIFY(silent.IsListening());
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", silent.Address().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("DBUS_SESSION_BUS_ADDRESS", saved); });
    TFakeVesk fake;
    fake.SetBehaviour("[ \"$1\" = --as ] || return 0\nprintf 'pulling x  10%%'\nsleep " + seconds +
                      "\nprintf '\\rpulling x 100%%\\n'\n");
    auto form =
        std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"), TFakeVesk::Path()});
    const auto *bar = form->findChild<QProgressBar *>(QStringLiteral("FRunProgress"));

    // Each turn of the event loop during the run, and when the tool's first figure showed.
    qint64 lastTurnMs = silent.Clock.elapsed(), longestGapMs = 0, firstFigureMs = -1;
    QTimer turn;
    turn.setInterval(10);
    connect(&turn, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, silent.Clock.elapsed() - lastTurnMs);
        lastTurnMs = silent.Clock.elapsed();
        if (firstFigureMs < 0 && bar->format().startsWith(QStringLiteral("10%")))
            firstFigureMs = lastTurnMs;
    });
    turn.start();
    Download(*form);
    turn.stop();

    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(),
             "Done: " + Apart("x"));
    QVERIFY2(longestGapMs < kDesktopBusLimitMs / 2, qPrintable(QString::number(longestGapMs)));
    if (seconds != "0") { // the tool ran while the window still waited for the bus's answer
        QVERIFY(silent.HungUpMs() >= 0);
        QVERIFY2(firstFigureMs >= 0 && firstFigureMs < silent.HungUpMs(),
                 qPrintable(QStringLiteral("%1 %2").arg(firstFigureMs).arg(silent.HungUpMs())));
    }
    QElapsedTimer closing;
    closing.start();
    form.reset();
    QVERIFY2(closing.elapsed() < kDesktopBusLimitMs / 2,
             qPrintable(QString::number(closing.elapsed())));
    // The look at the bus, and nothing after it gave up.
    QTRY_VERIFY(silent.Connections() >= 1);
    QCoreApplication::processEvents();
    QCOMPARE(silent.Connections(), 1);
}

void TestDesktop::answeringBus_data()
{
    // {bus}: the test's bus; {escaped}: the same with every byte of its path escaped; {silent}:
    // a bus that never answers.
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("answered"); // empty: none
    QTest::addColumn<bool>("abstract");    // where the silent bus listens

    Row("the bus", "{bus}", "{bus}", false);
    Row("nothing at the first entry", "unix:path=/nonexistent/bus;{bus}", "{bus}", false);
    Row("other transports are passed over", "tcp:host=127.0.0.1,port=9;unix:tmpdir=/tmp;{bus}",
        "{bus}", false);
    Row("an escaped path", "{escaped}", "{escaped}", false);
    Row("silent", "{silent}", "", false);
    Row("silent, at an abstract name", "{silent}", "", true);
    Row("no address", "", "", false);
}

void TestDesktop::answeringBus()
{
    QFETCH(QString, addresses);
    QFETCH(QString, answered);
    QFETCH(bool, abstract);

    TSilentBus silent(abstract);
    QVERIFY(silent.IsListening());
    const qsizetype comma = FAddress.indexOf(u',');
    QVERIFY(FAddress.startsWith(QStringLiteral("unix:path=")) && comma > 0);
    QString escaped = QStringLiteral("unix:path=");
    for (const char byte : FAddress.sliced(10, comma - 10).toUtf8())
        escaped += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QChar(u'0'));
    escaped += FAddress.sliced(comma);
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("{escaped}"), escaped)
            .replace(QStringLiteral("{silent}"), silent.Address())
            .replace(QStringLiteral("{bus}"), FAddress);
    };

    const std::optional<QString> found =
        AnsweringBus(fill(addresses), QDeadlineTimer(kDesktopBusLimitMs));
    QCOMPARE(found.value_or(QString()), fill(answered));
    if (addresses == u"{silent}") // reached, and then silent
        QTRY_COMPARE(silent.Connections(), 1);
}

void TestDesktop::notice_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("summary"); // empty: no notice
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("elsewhere"); // the user on the Settings page as the run ends

    Row("away, done", false, false, "Done: " + Apart("x"),
        "The download of " + Apart("x") + " finished.\npulling x  100%", false);
    Row("away, failed", false, true,
        "Problem: the download of " + Apart("x") + " did not finish (see the text above)",
        "The download of " + Apart("x") + " did not finish.\npulling x  100%", false);
    Row("away, on another page", false, false, "Done: " + Apart("x"),
        "The download of " + Apart("x") + " finished.\npulling x  100%", true);
    Row("looking at the window", true, false, "", "", false);
}

// A run that ends while the user is elsewhere is told once: what the status line says, what ran
// and how it ended with the tool's last line, under the application's entry, with a default
// action; the window awaits the server's answer without blocking on it.
void TestDesktop::notice()
{
    QFETCH(bool, active);
    QFETCH(bool, fails);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(bool, elsewhere);

    TFakeVesk fake;
    fake.SetBehaviour(kBehaviour);
    if (fails)
        QFile(fake.Dir() + QStringLiteral("/fail")).open(QIODevice::WriteOnly);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QWidget other;
    form.show();
    other.show();
    QWidget *front = active ? static_cast<QWidget *>(&form) : &other;
    front->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(front));

    // Handled in the run's first turn of the event loop, long before the tool's end.
    Download(form, [&form, elsewhere] {
        if (elsewhere)
            ClickTab(form, "FSettingsTab");
    });
    QCOMPARE(form.isActiveWindow(), active);
    auto *label = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    const QString status = label->text();
    if (summary.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(FDesktop.Notices.size(), 0);
        return;
    }
    // The notice says what the run's own page says, also while another page is shown.
    if (elsewhere) {
        QCOMPARE(status, SettingsSummary(0, 0, QString()));
        ClickTab(form, "FModelsTab");
        AwaitRuns();
        QCOMPARE(label->text(), summary);
    } else {
        QCOMPARE(status, summary);
    }
    QTRY_COMPARE(FDesktop.Notices.size(), 1);
    const QList<QVariant> arguments = FDesktop.Notices.first().arguments();
    QCOMPARE(FDesktop.Notices.first().signature(), QStringLiteral("susssasa{sv}i"));
    QCOMPARE(arguments.at(0).toString(), QStringLiteral("Veskara Settings"));
    QCOMPARE(arguments.at(1).toUInt(), 0u);
    QCOMPARE(arguments.at(2).toString(), QString::fromLatin1(kDesktopId));
    QCOMPARE(arguments.at(3).toString(), summary);
    QCOMPARE(arguments.at(4).toString(), body);
    QCOMPARE(qdbus_cast<QStringList>(arguments.at(5)),
             QStringList({QStringLiteral("default"), QStringLiteral("Show the window")}));
    const auto hints = qdbus_cast<QVariantMap>(arguments.at(6));
    QCOMPARE(hints.keys(), QStringList({QStringLiteral("desktop-entry")}));
    QCOMPARE(hints.value(QStringLiteral("desktop-entry")).toString(),
             QString::fromLatin1(kDesktopId));
    QCOMPARE(arguments.at(7).toInt(), -1);
    QTest::qWait(200);
    QCOMPARE(FDesktop.Notices.size(), 1);
}

void TestDesktop::noticeAction_data()
{
    QTest::addColumn<QString>("sender"); // "server", or another connection to the bus
    QTest::addColumn<int>("idOffset");   // from the id the server gave the notice
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("token"); // empty: none sent
    QTest::addColumn<bool>("raised");

    Row("default action", "server", 0, "default", "", true);
    Row("default action with an activation token", "server", 0, "default", "token-1", true);
    Row("another action", "server", 0, "other", "", false);
    Row("another notice", "server", 7, "default", "", false);
    Row("someone else in the server's name", "other", 0, "default", "", false);
}

// Taking the notice's default action brings the window to the front; nothing else does.
void TestDesktop::noticeAction()
{
    QFETCH(QString, sender);
    QFETCH(int, idOffset);
    QFETCH(QString, action);
    QFETCH(QString, token);
    QFETCH(bool, raised);

    TFakeVesk fake;
    fake.SetBehaviour(kBehaviour);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QWidget elsewhere;
    form.show();
    QVERIFY(ShownActive(elsewhere));
    Download(form);
    QTRY_COMPARE(FDesktop.Notices.size(), 1);
    QVERIFY(!form.isActiveWindow());

    const uint id = uint(FDesktop.Notices.size() + idOffset); // as the fake server answered
    QDBusConnection server = QDBusConnection::connectToBus(
        FAddress, sender == u"server" ? QStringLiteral("desktop") : QStringLiteral("intruder"));
    const auto closeIntruder =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("intruder")); });
    const auto emitSignal = [&](const char *member, const QString &text) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QString::fromLatin1(member));
        signal << id << text;
        QVERIFY(server.send(signal));
    };
    if (!token.isEmpty())
        emitSignal("ActivationToken", token);
    emitSignal("ActionInvoked", action);

    if (raised) {
        QTRY_VERIFY(form.isActiveWindow());
    } else {
        QTest::qWait(300);
        QVERIFY(!form.isActiveWindow());
    }
    // The token served the activation and reaches nothing the window starts afterwards.
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
}

void TestDesktop::noticeBody_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("body");

    const int finished = int(TEndedBy::Exit), failed = int(TEndedBy::Signal),
              stopped = int(TEndedBy::Stop);
    Row("finished", "the update", finished, "Veskara 2.4 is installed",
        "The update finished.\nVeskara 2.4 is installed");
    Row("failed", "the removal of " + Apart("x"), failed, "no such model",
        "The removal of " + Apart("x") + " did not finish.\nno such model");
    Row("stopped", "the download of " + Apart("x"), stopped, "pulling x  42%",
        "The download of " + Apart("x") + " was stopped.\npulling x  42%");
    Row("no last line", "the update", finished, "", "The update finished.");
    Row("blanks around the line", "the update", finished, "  done \t",
        "The update finished.\ndone");
    Row("control characters left out, tabs as blanks", "the update", failed,
        QString::fromUtf8("\x1b[1mbold\x1b[0m\tand\x07 \xef\xbf\xbd"),
        "The update did not finish.\n[1mbold[0m and");
    Row("a long line cut", "the update", failed, QString(5'000, u'x'),
        "The update did not finish.\n" + QString(199, u'x') + QString::fromUtf8("\u2026"));
}

// The body of a notice reads as a sentence, then the tool's last line in a size a notice shows.
void TestDesktop::noticeBody()
{
    QFETCH(QString, what);
    QFETCH(int, end);
    QFETCH(QString, lastLine);
    QFETCH(QString, body);

    TRunResult run;
    run.Started = true;
    run.EndedBy = TEndedBy(end);
    run.Signal = run.EndedBy == TEndedBy::Exit ? 0 : 15;
    run.LastLine = lastLine;
    QCOMPARE(RunNoticeBody(what, run), body);
}

void TestDesktop::noticeMarkup_data()
{
    QTest::addColumn<QStringList>("capabilities"); // {"silent"}: no answer
    QTest::addColumn<QString>("lastLine");         // as the notice's body carries it
    QTest::addColumn<int>("asks");                 // of the server's capabilities, for two notices

    const QString markup = QStringLiteral("<a href=\"https://example.org/\">here</a> <img src=\"/"
                                          "tmp/x.png\"> & done");
    const QString escaped = QStringLiteral("&lt;a href=\"https://example.org/\"&gt;here&lt;/a&gt; "
                                           "&lt;img src=\"/tmp/x.png\"&gt; &amp; done");
    Row("a server that reads markup", QStringList{"actions", "body", "body-markup"}, escaped, 1);
    Row("a server that shows the body as it is", QStringList{"actions", "body"}, markup, 1);
    Row("a server that does not say", QStringList{"silent"}, escaped, 2);
}

// The tool's markup never reaches the desktop as markup: a server that reads markup in the body
// gets it escaped, any other gets it as it is. The server is asked once for the connection, the
// window going on meanwhile; one that does not answer gets it escaped, and is asked again.
void TestDesktop::noticeMarkup()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, lastLine);
    QFETCH(int, asks);

    if (capabilities == QStringList{"silent"})
        FDesktop.Capabilities.reset();
    else
        FDesktop.Capabilities = capabilities;
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
[ "$1" = --as ] || return 0
printf '%s\n' '<a href="https://example.org/">here</a> <img src="/tmp/x.png"> & done'
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QWidget elsewhere;
    form.show();
    QVERIFY(ShownActive(elsewhere));

    for (int notice = 1; notice <= 2; ++notice) {
        Download(form);
        QTRY_COMPARE_WITH_TIMEOUT(FDesktop.Notices.size(), notice, 3 * kDesktopBusLimitMs);
        QCOMPARE(FDesktop.Notices.last().arguments().at(4).toString(),
                 "The download of " + Apart("x") + " finished.\n" + lastLine);
    }
    QCOMPARE(FDesktop.CapabilityAsks, asks);
}

// The launcher follows the tool's percentage and lets go of the bar when the run ends.
void TestDesktop::launcherProgress()
{
    TFakeVesk fake;
    fake.SetBehaviour(kBehaviour);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    Download(form);

    QStringList seen;
    QTRY_COMPARE(FDesktop.Updates.size(), 4);
    for (const QDBusMessage &update : std::as_const(FDesktop.Updates)) {
        QCOMPARE(update.signature(), QStringLiteral("sa{sv}"));
        QCOMPARE(update.arguments().at(0).toString(),
                 QStringLiteral("application://org.veskara.Settings.desktop"));
        const auto properties = qdbus_cast<QVariantMap>(update.arguments().at(1));
        const QVariant progress = properties.value(QStringLiteral("progress"));
        const QVariant visible = properties.value(QStringLiteral("progress-visible"));
        QCOMPARE(progress.typeId(), QMetaType::Double);
        QCOMPARE(visible.typeId(), QMetaType::Bool);
        seen.append(QString::number(progress.toDouble()) + (visible.toBool() ? " shown" : " gone"));
    }
    QCOMPARE(seen, QStringList({"0.1 shown", "0.5 shown", "1 shown", "0 gone"}));
}

// Three downloads of a queue: one notice once the last has ended, for the three, and the
// launcher's bar over the whole queue, never going back.
void TestDesktop::aQueueSpeaksAsOne_data()
{
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<QString>("summary");
    Row("all finish", false, "Done: 3 models");
    Row("the second fails", true, "Done: 2 of 3 models");
}

void TestDesktop::aQueueSpeaksAsOne()
{
    QFETCH(bool, secondFails);
    QFETCH(QString, summary);

    TFakeVesk fake;
    fake.SetBehaviour(
        QByteArray(kBehaviour).replace("$FAKE_VESK_DIR/fail", "$FAKE_VESK_DIR/fail-$5"));
    if (secondFails)
        QFile(fake.Dir() + QStringLiteral("/fail-y")).open(QIODevice::WriteOnly);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QWidget other;
    form.show();
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    Download(form, [&form] {
        SetConfirmAnswers({true, true});
        for (const char *name : {"y", "z"}) {
            form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))
                ->setText(QString::fromLatin1(name));
            Find<QPushButton>(form, "FDownloadButton")->click();
        }
    });
    QCOMPARE(fake.CallLines().filter(QStringLiteral("models pull")).size(), 3);

    QTRY_COMPARE(FDesktop.Notices.size(), 1);
    QCOMPARE(FDesktop.Notices.first().arguments().at(3).toString(), summary);
    QCOMPARE(FDesktop.Notices.first().arguments().at(4).toString(),
             "The download of " + Apart("z") + " finished.\npulling x  100%");
    QTRY_COMPARE(FDesktop.Updates.size(), 12);
    QList<double> shown;
    int gone = 0;
    for (const QDBusMessage &update : std::as_const(FDesktop.Updates)) {
        const auto properties = qdbus_cast<QVariantMap>(update.arguments().at(1));
        if (properties.value(QStringLiteral("progress-visible")).toBool())
            shown.append(properties.value(QStringLiteral("progress")).toDouble());
        else
            ++gone;
    }
    QCOMPARE(gone, 3);
    QCOMPARE(shown.size(), 9);
    QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
    QVERIFY(shown.at(2) < 0.34); // the first download's end is a third of the whole
    QCOMPARE(shown.last(), 1.0);
    QCOMPARE(FDesktop.Notices.size(), 1);
}

void TestDesktop::desktopColourScheme_data()
{
    QTest::addColumn<int>("scheme"); // -1: the portal never answers
    QTest::addColumn<bool>("dark");  // the set the window is in once the portal has answered

    Row("prefers dark", 1, true);
    Row("prefers light", 2, false);
    Row("no preference", 0, true);
    Row("no answer", -1, true);
}

// The window opens in the set the desktop's settings portal prefers, without waiting for it,
// follows a change while it runs, and the theme button still switches for the session.
void TestDesktop::desktopColourScheme()
{
    QFETCH(int, scheme);
    QFETCH(bool, dark);

    FPortal.Reads = 0;
    FPortal.Scheme = scheme < 0 ? std::nullopt : std::optional<uint>(uint(scheme));
    TFakeVesk fake;
    QElapsedTimer clock;
    clock.start();
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    QVERIFY(clock.elapsed() < kDesktopBusLimitMs); // the window did not wait for the portal
    auto *theme = Find<QPushButton>(form, "FThemeButton");
    const auto isDark = [theme] { return theme->text() == u"Light theme"; };
    QVERIFY(isDark());
    QTRY_COMPARE(FPortal.Reads.load(), 1);
    if (scheme < 0) {
        QVERIFY(isDark()); // as it opened, while the question goes unanswered
        return;
    }
    QTRY_COMPARE(isDark(), dark);
    QCOMPARE(form.palette().color(QPalette::Window), ColourSet(dark).Background);

    // The desktop changes its choice, and again; another program's word for it counts for
    // nothing.
    const auto changed = [](QDBusConnection connection, uint to) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(to));
        QVERIFY(connection.send(signal));
    };
    const QDBusConnection portal(QStringLiteral("desktop"));
    changed(portal, 2);
    QTRY_VERIFY(!isDark());
    changed(portal, 1);
    QTRY_VERIFY(isDark());
    QDBusConnection other = QDBusConnection::connectToBus(FAddress, QStringLiteral("other"));
    const auto hangUp =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("other")); });
    QSignalSpy chosen(form.findChild<TDesktopBus *>(), &TDesktopBus::ColourSchemeChosen);
    changed(other, 2);
    // A call the bus answers only once it has passed the signal on, so the window has it first.
    QVERIFY(other.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
    changed(portal, 0); // no preference: the set stays
    changed(portal, 1);
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toBool(), true);
    QVERIFY(isDark());

    theme->click();
    QVERIFY(!isDark());
}

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
