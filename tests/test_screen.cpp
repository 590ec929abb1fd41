// Where the window first opens, run once per screen: CTest gives each run an offscreen screen
// of its own size (and scale), and names it so that a screen that failed to load is noticed.

#include "window/mainform.h"

#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class TestScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWhollyOnTheScreenAndCentred();
};

void TestScreen::opensWhollyOnTheScreenAndCentred()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->name(), qEnvironmentVariable("VESK_EXPECT_SCREEN", QStringLiteral("roomy")));
    const QRect area = screen->availableGeometry();

    QTemporaryDir home;
    qputenv("VESK_DEMO_HOME", home.path().toLocal8Bit());
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.findChild<QTreeView *>(QStringLiteral("FSettingsList"))->model()->rowCount() > 0);

    const QRect frame = form.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
    const auto *close = form.findChild<QPushButton *>(QStringLiteral("FCloseButton"));
    QVERIFY(close->isVisible());
    QVERIFY(area.contains(QRect(close->mapToGlobal(QPoint()), close->size())));

    // Centred up to the room kept for a frame that the desktop may draw.
    QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 8 &&
                 qAbs(frame.center().y() - area.center().y()) <= 24,
             qPrintable(QStringLiteral("centre %1,%2 on %3,%4")
                            .arg(frame.center().x())
                            .arg(frame.center().y())
                            .arg(area.center().x())
                            .arg(area.center().y())));

    // Full size where it fits, else nearly all of the free area: never needlessly small.
    const QSize size = form.size();
    QVERIFY2((size.width() == 940 || size.width() >= area.width() - 32) &&
                 (size.height() == 620 || size.height() >= area.height() - 64),
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    if (area.width() >= 1200 && area.height() >= 800)
        QCOMPARE(size, QSize(940, 620));
}

QTEST_MAIN(TestScreen)
#include "test_screen.moc"
