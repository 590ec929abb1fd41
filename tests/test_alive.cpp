#include "apart.h"
#include "await.h"
#include "controls.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <string>

// A short run of the tool that takes its time, as a slow disk or network gives it: the window
// goes on living, takes no input that would start another action, names the run and offers
// Stop after a second, and Stop or a close of the window end it.

namespace {

// Every page answers at once, but the read of the settings and the check for updates wait three
// seconds once the file "slow" is there.
const QByteArray kSlowTool = R"sh(
slow() { [ -e "$FAKE_VESK_DIR/slow" ] && { sleep 3 & wait; }; }
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") slow; printf 'user\tana\tdefault\tshared\tname\t\tWho\nlocation\t/home/ana/V\tdefault\tshared\tpath\t\tWhere\n' ;;
  "private status") echo "nothing is private" ;;
  "update --check") slow; echo "Veskara is up to date" ;;
esac
true
)sh";

// Watches the window while the run goes: its timers, its paints.
class TWatch : public QObject
{
public:
    explicit TWatch(QWidget *window) : FWindow(window)
    {
        FTick.setInterval(20);
        connect(&FTick, &QTimer::timeout, this, [this] {
            ++Ticks;
            // A paint asked for, as a change of a control asks for one.
            FWindow->update();
        });
        FTick.start();
        window->installEventFilter(this);
    }

    int Ticks = 0;
    int Paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow && event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }

private:
    QWidget *FWindow;
    QTimer FTick;
};

} // namespace

class TestAlive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slowRunKeepsTheWindowAlive_data();
    void slowRunKeepsTheWindowAlive();
    void shortActionDuringADownloadEndsBeforeTheDownloadsEnd();
    void keysTypedDuringARunComeAfterIt();
};

void TestAlive::slowRunKeepsTheWindowAlive_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("button"); // what starts the run
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("doing");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("close"); // else Stop

    for (const bool close : {false, true}) {
        const char *how = close ? ", closed" : ", stopped";
        Row((std::string("Reload of the settings") + how).c_str(), QStringLiteral("settings"),
            QStringLiteral("FReloadButton"), QStringLiteral("config --raw"),
            QStringLiteral("Reading the settings"), QStringLiteral("the read of the settings"),
            close);
        Row((std::string("check for updates") + how).c_str(), QStringLiteral("update"),
            QStringLiteral("FCheckUpdateButton"), QStringLiteral("update --check"),
            QStringLiteral("Checking for updates"), QStringLiteral("the check for updates"), close);
    }
}

void TestAlive::slowRunKeepsTheWindowAlive()
{
    QFETCH(QString, tab);
    QFETCH(QString, button);
    QFETCH(QString, command);
    QFETCH(QString, doing);
    QFETCH(QString, what);
    QFETCH(bool, close);

    TFakeVesk fake;
    fake.SetBehaviour(kSlowTool);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), tab});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *list = Find<QTreeView>(form, "FSettingsList");
    auto *status = Find<QLabel>(form, "FStatusLabel");
    auto *save = Find<QPushButton>(form, "FSaveButton");
    auto *runLabel = Find<QLabel>(form, "FRunLabel");
    auto *stop = Find<QPushButton>(form, "FStopButton");
    auto *pages = Find<QTabWidget>(form, "FPages");
    const QStringList rows = RowTexts(list);
    QCOMPARE(rows.size(), 2);
    // An edit that Save would send, were it let through.
    Find<QLineEdit>(form, "FValueEdit")->setText(QStringLiteral("bo"));
    // Let go when Reload asks about it; it plays no part here.
    SetUnsavedAnswers({TUnsavedAnswer::Discard});
    const auto noAnswersLeft = qScopeGuard([] { SetUnsavedAnswers({}); });
    QVERIFY(QFile(fake.Dir() + QStringLiteral("/slow")).open(QIODevice::WriteOnly));
    fake.ClearCalls();

    const int page = pages->currentIndex();
    Find<QPushButton>(form, qPrintable(button))->click();
    QVERIFY(form.IsHoldingInput());
    QVERIFY(QApplication::overrideCursor() != nullptr); // the busy pointer from the start
    QVERIFY(runLabel->isHidden() && stop->isHidden());
    TWatch watch(&form);
    QElapsedTimer sinceStart;
    sinceStart.start();

    // Input that would start another action meanwhile starts nothing: a click on Save and on
    // another page's tab, Reload's key.
    if (save->isVisible())
        QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect((page + 1) % pages->count()).center());
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(pages->currentIndex(), page);

    // After a second the strip says what runs, with Stop.
    QTRY_VERIFY_WITH_TIMEOUT(!stop->isHidden(), 2'500);
    QVERIFY2(sinceStart.elapsed() >= 900, qPrintable(QString::number(sinceStart.elapsed())));
    QCOMPARE(runLabel->text(), doing);
    QVERIFY(!runLabel->isHidden());
    // The window lived meanwhile: its timers fired and it painted.
    QVERIFY2(watch.Ticks >= 10, qPrintable(QString::number(watch.Ticks)));
    QTRY_VERIFY(watch.Paints > 0);
    QCOMPARE(fake.CallLines(), QStringList{command});

    QElapsedTimer sinceEnd;
    sinceEnd.start();
    if (close) {
        QVERIFY(form.close());
        QVERIFY(!form.isVisible()); // at once
    } else {
        // Stop is the one control let through.
        QTest::mouseClick(stop, Qt::LeftButton);
    }
    AwaitRuns();
    QVERIFY2(sinceEnd.elapsed() < 1'000, qPrintable(QString::number(sinceEnd.elapsed())));
    QVERIFY(!form.IsHoldingInput());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(runLabel->isHidden() && stop->isHidden());
    // Nothing started after the run, nor from what was held during it.
    QCOMPARE(fake.CallLines(), QStringList{command});
    QCOMPARE(pages->currentIndex(), page);
    if (close) {
        QVERIFY(form.IsClosing());
        QVERIFY(!form.isVisible());
    } else {
        // An ordinary message, and nothing else changed: the edit stays typed and not saved
        // where no Reload let it go.
        QStringList expected = rows;
        if (tab != u"settings")
            expected[0].replace(QStringLiteral("|ana|"), "|" + Apart("bo") + " (not saved)|");
        QCOMPARE(RowTexts(list), expected);
        QCOMPARE(status->text(), QStringLiteral("Stopped: ") + what);
        QCOMPARE(status->property("mark").toInt(), 0);
        QVERIFY(form.isVisible());
        QVERIFY(save->isEnabled());
    }
}

// A read of the settings that the user started during a download, by bringing the Settings page
// to the front, is still going when the download ends: the read goes to its end first, then the
// download's own next step (its list read again) and its report, as if the read had held the
// window while the download waited.
void TestAlive::shortActionDuringADownloadEndsBeforeTheDownloadsEnd()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
waitfor() { until [ -e "$FAKE_VESK_DIR/$1" ]; do sleep 0.01; done; }
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") [ -e "$FAKE_VESK_DIR/downloading" ] && waitfor read-go
                  printf 'user\tana\tdefault\tshared\tname\t\tWho\n' ;;
  "--as ana models pull x") : >"$FAKE_VESK_DIR/downloading"; printf 'pulling x  10%%\n'
                            waitfor pull-go; echo 'pulling x 100%' ;;
esac
true
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(Shown(form));
    auto *pane = Find<TOutputPane>(form, "FModelsOutput");
    auto *pages = Find<QTabWidget>(form, "FPages");
    auto *status = Find<QLabel>(form, "FStatusLabel");
    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("x"));
    SetConfirmAnswers({true});
    fake.ClearCalls();

    Find<QPushButton>(form, "FDownloadButton")->click();
    QTRY_VERIFY(pane->toPlainText().endsWith(u"10%\n"));
    ClickTab(form, "FSettingsTab");
    QVERIFY(form.IsHoldingInput()); // the read waits
    QVERIFY(QFile(fake.Dir() + QStringLiteral("/pull-go")).open(QIODevice::WriteOnly));
    // The download has ended; its report waits for the read.
    QTRY_VERIFY(pane->toPlainText().endsWith(u"100%\n"));
    QTest::qWait(100);
    QVERIFY(form.IsHoldingInput());
    QVERIFY(form.IsBusy());
    QCOMPARE(fake.CallLines().size(), 2);

    QVERIFY(QFile(fake.Dir() + QStringLiteral("/read-go")).open(QIODevice::WriteOnly));
    AwaitRuns();
    QCOMPARE(fake.CallLines(), (QStringList{"--as ana models pull x", "config --raw",
                                            "private status", "models list --raw"}));
    QVERIFY(!form.IsBusy());
    // The Settings page shown says its own summary; the download's page has its report.
    QVERIFY2(status->text().startsWith(QStringLiteral("1 settings")), qPrintable(status->text()));
    ClickTab(form, "FModelsTab");
    AwaitRuns();
    QCOMPARE(status->text(), "Done: " + Apart("x"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("FModelsTab"));
}

// Keys typed while a read goes are not lost: once it has ended they come in their order, with
// their shortcuts, as a window busy in its own thread would get them from the display. One that
// starts another read has the keys after it wait for that one.
void TestAlive::keysTypedDuringARunComeAfterIt()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") [ -e "$FAKE_VESK_DIR/hold" ] && until [ -e "$FAKE_VESK_DIR/go" ]; do sleep 0.01; done
                  printf 'user\tana\tdefault\tshared\tname\t\tWho\nthreads\t8\tdefault\tshared\tint\t\tHow many\n' ;;
esac
true
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *filter = Find<QLineEdit>(form, "FSettingsFilterEdit");
    QVERIFY(QFile(fake.Dir() + QStringLiteral("/hold")).open(QIODevice::WriteOnly));
    fake.ClearCalls();

    Find<QPushButton>(form, "FReloadButton")->click();
    QVERIFY(form.IsHoldingInput());
    const auto type = [](QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    };
    type(Qt::CTRL | Qt::Key_F); // to the filter
    type(QKeyCombination(Qt::Key_T));
    type(QKeyCombination(Qt::Key_F5)); // another read
    type(QKeyCombination(Qt::Key_H));
    QVERIFY(!filter->hasFocus());
    QCOMPARE(filter->text(), QString());

    QVERIFY(QFile(fake.Dir() + QStringLiteral("/go")).open(QIODevice::WriteOnly));
    AwaitRuns();
    QVERIFY(!form.IsHoldingInput());
    QVERIFY(filter->hasFocus());
    QCOMPARE(filter->text(), QStringLiteral("th"));
    const QStringList reload = fake.CallLines();
    QCOMPARE(reload.count(QStringLiteral("config --raw")), 2);
    QCOMPARE(RowTexts(Find<QTreeView>(form, "FSettingsList")).size(), 1);
}

QTEST_MAIN(TestAlive)
#include "test_alive.moc"
