// The window as a native Wayland client of a real Weston: tests/under-weston starts one on its
// headless back end and runs this program against it.

#include "await.h"
#include "core/commandline.h"
#include "frame/mainform.h"
#include "shown.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class TestWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsFillsTheSettingsAndCloses();
    void programGivesItsApplicationId();

private:
    QTemporaryDir FHome;
};

void TestWayland::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"wayland",
             qPrintable(QStringLiteral("platform %1: run through tests/under-weston")
                            .arg(QGuiApplication::platformName())));
    qputenv("VESK_DEMO_HOME", FHome.path().toLocal8Bit());
}

void TestWayland::showsFillsTheSettingsAndCloses()
{
    // Anything the Wayland plugin complains of (a protocol error, a missing shell) fails, but
    // that EGL cannot start: without Mesa's drivers the window draws in shared memory, as
    // widgets do anyway.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!Failed to initialize EGL display \\w+$)")));

    auto form = std::make_unique<TMainForm>(
        QStringList{QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    AwaitRuns();
    QVERIFY(Shown(*form));

    QCOMPARE(form->findChild<QTreeView *>(QStringLiteral("FSettingsList"))->model()->rowCount(),
             15);
    const QString status = form->findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text();
    QVERIFY2(status.startsWith(QStringLiteral("15 settings, ")), qPrintable(status));

    // With its decorations, which Qt draws itself here, the window fits on the output.
    const QSize frame = form->frameGeometry().size();
    const QSize output = form->screen()->availableGeometry().size();
    QVERIFY2(frame.width() <= output.width() && frame.height() <= output.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(output.width())
                            .arg(output.height())));

    form->findChild<QPushButton *>(QStringLiteral("FCloseButton"))->click();
    AwaitRuns();
    QTRY_VERIFY(!form->isVisible());
    form.reset();
    QTest::qWait(100); // lets the compositor's answers to the closing arrive
}

void TestWayland::programGivesItsApplicationId()
{
    QFile log(qEnvironmentVariable("WESTON_LOG"));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QByteArray announced =
        QByteArrayLiteral("set_app_id(\"") + kApplicationId + QByteArrayLiteral("\")");

    QProcess program;
    program.start(QStringLiteral(VESK_BUILD_DIR "/vesk-settings"),
                  {QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QByteArray seen;
    QTRY_VERIFY_WITH_TIMEOUT((seen += log.readAll()).contains(announced), 20'000);
    program.terminate();
    QVERIFY(program.waitForFinished(10'000));
}

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
