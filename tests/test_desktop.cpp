#include "controls.h"
#include "fakevesk.h"
#include "pages/models.h"
#include "table.h"
#include "window/confirm.h"
#include "window/mainform.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

// The desktop's side, on a connection of its own to the test's bus: a notification server
// that keeps each call, and a listener for launcher updates.
class TFakeDesktop : public QDBusVirtualObject
{
    Q_OBJECT

public:
    QList<QDBusMessage> Notices;
    QList<QDBusMessage> Updates;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != u"Notify")
            return false;
        Notices.append(message);
        connection.send(message.createReply(QVariant::fromValue(uint(Notices.size()))));
        return true;
    }

public Q_SLOTS:
    void LauncherUpdate(const QDBusMessage &message) { Updates.append(message); }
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

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void notice_data();
    void notice();
    void launcherProgress();

private:
    void Download(TMainForm &form);

    QProcess FBus;
    QString FAddress;
    TFakeDesktop FDesktop;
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
    QVERIFY(QDBusConnection::sessionBus().isConnected());

    QDBusConnection desktop = QDBusConnection::connectToBus(FAddress, QStringLiteral("desktop"));
    QVERIFY(desktop.isConnected());
    QVERIFY(
        desktop.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &FDesktop));
    QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.Notifications")));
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
}

void TestDesktop::Download(TMainForm &form)
{
    form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(QStringLiteral("x"));
    SetConfirmAnswers({true});
    Find<TModelsPage>(form, "FModelsTab")->DownloadButtonClick();
}

void TestDesktop::notice_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("summary"); // empty: no notice

    Row("away, done", false, false, "Done: x");
    Row("away, failed", false, true,
        "Problem: the download of x did not finish (see the text above)");
    Row("looking at the window", true, false, "");
}

// A run that ends while the user is elsewhere is told once, with what the status line says.
void TestDesktop::notice()
{
    QFETCH(bool, active);
    QFETCH(bool, fails);
    QFETCH(QString, summary);

    TFakeVesk fake;
    fake.SetBehaviour(kBehaviour);
    if (fails)
        QFile(fake.Dir() + QStringLiteral("/fail")).open(QIODevice::WriteOnly);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    QWidget elsewhere;
    form.show();
    elsewhere.show();
    QWidget *front = active ? static_cast<QWidget *>(&form) : &elsewhere;
    front->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(front));

    Download(form);
    QCOMPARE(form.isActiveWindow(), active);
    const QString status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text();
    if (summary.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(FDesktop.Notices.size(), 0);
        return;
    }
    QCOMPARE(status, summary);
    QTRY_COMPARE(FDesktop.Notices.size(), 1);
    const QList<QVariant> arguments = FDesktop.Notices.first().arguments();
    QCOMPARE(FDesktop.Notices.first().signature(), QStringLiteral("susssasa{sv}i"));
    QVERIFY(!FDesktop.Notices.first().isReplyRequired()); // the window never waits for the server
    QCOMPARE(arguments.at(0).toString(), QStringLiteral("Veskara Settings"));
    QCOMPARE(arguments.at(1).toUInt(), 0u);
    QCOMPARE(arguments.at(2).toString(), QString::fromLatin1(kDesktopId));
    QCOMPARE(arguments.at(3).toString(), summary);
    QCOMPARE(arguments.at(4).toString(), QString());
    QCOMPARE(qdbus_cast<QStringList>(arguments.at(5)), QStringList());
    QCOMPARE(arguments.at(7).toInt(), -1);
    QTest::qWait(200);
    QCOMPARE(FDesktop.Notices.size(), 1);
}

// The launcher follows the tool's percentage and lets go of the bar when the run ends.
void TestDesktop::launcherProgress()
{
    TFakeVesk fake;
    fake.SetBehaviour(kBehaviour);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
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

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
