#include "controls.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "table.h"
#include "widgets/confirm.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kIntro = QStringLiteral(
    "The update downloads the new version, checks its sha256 and runs its setup on this\n"
    "Veskara folder. Your files stay; only the program is replaced (the old one is kept in "
    "vesk/old/).\n");

struct TUpdateFixture : TUpdateControls
{
    explicit TUpdateFixture(const QStringList &arguments) : Form(arguments) { Window = &Form; }
    TMainForm Form;
};

QStringList FakeArguments()
{
    return {QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
            QStringLiteral("update")};
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ClearAskedConfirmations(); }
    void check_data();
    void check();
    void checkTwiceKeepsBothOutputs();
    void updateNow_data();
    void updateNow();
    void declinedUpdateRunsNothing();
    void userNameThatIsNotUtf8RunsNothing();
};

void TestUpdate::check_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("updateNow");
    QTest::addColumn<QString>("status");

    const QString start =
        QStringLiteral("Installed: 1.9.  Press \"Check for updates\" to look for a newer Veskara.");
    Row("newer", QByteArray("echo 'vesk 1.9 (Veskara)'"),
        QByteArray("echo 'A newer version is available: 2.0'"),
        "A newer Veskara is available.  Installed: 1.9.  Press \"Update now\".", true,
        "A newer version is available.");
    Row("both phrases", QByteArray("echo 'vesk 1.9 (Veskara)'"),
        QByteArray("echo 'up to date? no: newer version is "
                   "available'"),
        "A newer Veskara is available.  Installed: 1.9.  Press "
        "\"Update now\".",
        true, "A newer version is available.");
    Row("current, failing", QByteArray("echo 'vesk 1.9 (Veskara)'"),
        QByteArray("echo 'Veskara is up to date'; exit 4"), "Veskara 1.9 is up to date.", false,
        "Up to date.");
    Row("no version", QByteArray("exit 1"), QByteArray("echo 'up to date'"),
        "Veskara  is up to date.", false, "Up to date.");
    Row("capital U", QByteArray("echo 'vesk 1.9 (Veskara)'"), QByteArray("echo 'Up to date'"),
        start, false, "Problem: could not check for updates (see the text below)");
}

void TestUpdate::check()
{
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, check);
    QFETCH(QString, label);
    QFETCH(bool, updateNow);
    QFETCH(QString, status);

    TFakeVesk fake;
    fake.SetBehaviour("case \"$1\" in version) " + version + " ;; update) " + check +
                      " ;; esac; true");
    TUpdateFixture page(FakeArguments());

    page.Button("FCheckUpdateButton")->click();

    QCOMPARE(fake.Calls().last(), (QStringList{"update", "--check"}));
    QCOMPARE(page.Label("FInstalledLabel")->text(), label);
    QCOMPARE(page.Button("FUpdateNowButton")->isEnabled(), updateNow);
    QCOMPARE(page.Label("FStatusLabel")->text(), status);
    QVERIFY(page.Pane().startsWith(kIntro));
    QVERIFY(page.Button("FCheckUpdateButton")->isEnabled());
}

void TestUpdate::checkTwiceKeepsBothOutputs()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh([ "$1" = update ] && printf 'line one\nup to date\n'; true)sh");
    TUpdateFixture page(FakeArguments());

    page.Button("FCheckUpdateButton")->click();
    page.Button("FCheckUpdateButton")->click();

    QCOMPARE(page.Pane(), kIntro + QStringLiteral("line one\nup to date\nline one\nup to date\n"));
}

void TestUpdate::updateNow_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("status");

    Row("done", QByteArray("echo installed"),
        "Updated. Close this window and open it again to use the new version.",
        "Updated. Close and open the window again.");
    Row("failed", QByteArray("echo 'vesk: checksum mismatch'; exit 1"),
        "A newer Veskara is available.  Installed: 1.9.  Press \"Update "
        "now\".",
        "Problem: the update did not finish (see the text below); "
        "nothing was changed if the check failed");
}

void TestUpdate::updateNow()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, label);
    QFETCH(QString, status);

    TFakeVesk fake;
    fake.SetBehaviour("case \"$*\" in version) echo 'vesk 1.9 (Veskara)' ;; 'config --raw') "
                      "printf 'user\\tana\\tdefault\\tshared\\tname\\t\\tWho\\n' ;; 'update "
                      "--check') echo 'newer version is available' ;; '--as ana update --yes') " +
                      behaviour + " ;; esac; true");
    TUpdateFixture page(FakeArguments());
    page.Button("FCheckUpdateButton")->click();

    // The real box, answered Yes.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        box->button(QMessageBox::Yes)->click();
    });
    page.Button("FUpdateNowButton")->click();

    QCOMPARE(AskedConfirmations(),
             QStringList{"Update Veskara now?\n\nYour files stay; only the program is replaced. "
                         "When it is done, close this window and open it again."});
    QCOMPARE(fake.Calls().last(), (QStringList{"--as", "ana", "update", "--yes"}));
    QVERIFY(page.Pane().contains(QStringLiteral("> vesk update --yes\n")));
    QCOMPARE(page.Label("FInstalledLabel")->text(), label);
    QCOMPARE(page.Label("FStatusLabel")->text(), status);
    QVERIFY(!page.Button("FUpdateNowButton")->isEnabled());
    QCOMPARE(page.Form.windowTitle(), QStringLiteral("Veskara Settings 1.9"));
}

void TestUpdate::declinedUpdateRunsNothing()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh([ "$1" = update ] && echo 'newer version is available'; true)sh");
    TUpdateFixture page(FakeArguments());
    page.Button("FCheckUpdateButton")->click();
    const QString before = page.Pane();
    const qsizetype calls = fake.Calls().size();

    SetConfirmAnswers({false});
    page.Button("FUpdateNowButton")->click();

    QCOMPARE(fake.Calls().size(), calls);
    QCOMPARE(page.Pane(), before);
    QVERIFY(page.Button("FUpdateNowButton")->isEnabled());
}

// The name after "--as" would reach the tool as U+FFFD, so the update is neither asked about nor
// run.
void TestUpdate::userNameThatIsNotUtf8RunsNothing()
{
    TFakeVesk fake;
    fake.SetBehaviour(
        "case \"$1\" in config) printf 'user\\tJos\\351\\tdefault\\tshared\\tname\\t\\tW' "
        ";; update) echo 'newer version is available' ;; esac; true");
    TUpdateFixture page(FakeArguments());
    page.Button("FCheckUpdateButton")->click();
    const QString before = page.Pane();
    fake.ClearCalls();

    SetConfirmAnswers({true});
    page.Button("FUpdateNowButton")->click();

    QCOMPARE(fake.Calls().size(), 0);
    QCOMPARE(AskedConfirmations(), QStringList());
    QCOMPARE(page.Pane(), before);
    QCOMPARE(page.Label("FStatusLabel")->text(),
             QStringLiteral("Problem: vesk was not run: \"Jos") + QChar(0xDCE9) +
                 QStringLiteral("\" holds a byte that is not UTF-8, which cannot be passed to it "
                                "unchanged."));
}

QTEST_MAIN(TestUpdate)
#include "test_update.moc"
