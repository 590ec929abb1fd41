// Whole flows of the window against the bundled demo vesk, one per page.

#include "apart.h"
#include "await.h"
#include "controls.h"
#include "frame/mainform.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Drives the real main window by its widgets' object names and checks what the user would then
// read in the status line, lists and output panes. Qt Test calls init before and cleanup after
// each flow, so a flow gets its own temporary home and builds its own window through Open. A flow
// then repeats one pattern: set the input, click, call AwaitRuns, and only then compare. Without
// that wait the checks could read the widgets before the tool has answered.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Runs after a failed flow too, since QVERIFY and QCOMPARE merely return from the slot. The
    // window is gone before the next init replaces the home folder.
    void cleanup() { FForm.reset(); }
    void changeAndResetASetting();
    void downloadAndRemoveAModel();
    void checkAndApplyAnUpdate();
    void connectAnAgent();

private:
    // The leading :: is needed: inside the class the plain name would find this member and hide
    // the global helper.
    template <typename T> T *Find(const char *name) { return ::Find<T>(*FForm, name); }
    QString Status() { return Find<QLabel>("FStatusLabel")->text(); }
    void Open(const QString &tab)
    {
        // VESK_BUILD_DIR must expand to a string literal, as it is joined to the path at compile
        // time. The environment set in init has to be in place before this line starts anything.
        FForm = std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"),
                                                        QStringLiteral(VESK_BUILD_DIR "/demo/vesk"),
                                                        QStringLiteral("--tab"), tab});
        AwaitRuns();
        FForm->show();
    }

    // Declared before FForm so that it is destroyed after it; the folder outlives the window.
    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<TMainForm> FForm;
};

void TestEndToEnd::init()
{
    FHome = std::make_unique<QTemporaryDir>();
    qputenv("VESK_DEMO_HOME", FHome->path().toLocal8Bit());
    qputenv("VESK_DEMO_FAST", "1");
    // The list of asked questions outlasts a single flow, so it is emptied here for the count at
    // the end of the model flow to hold.
    ClearAskedConfirmations();
}

void TestEndToEnd::changeAndResetASetting()
{
    Open(QStringLiteral("settings"));
    auto *list = Find<QTreeView>("FSettingsList");
    auto *edit = Find<QLineEdit>("FValueEdit");
    QVERIFY(Find<QLabel>("FTitleLabel")->text().startsWith("Veskara " + Apart("2.3.1") + "   "));
    QVERIFY(Find<QLabel>("FLocationLabel")->text().startsWith(QStringLiteral("Veskara at ")));

    int row = RowWith(list, 0, QStringLiteral("context_tokens"));
    QVERIFY(row >= 0);
    SetCurrentRow(list, row);
    QCOMPARE(edit->text(), QStringLiteral("8192"));
    QVERIFY(Find<QLabel>("FSettingKindLabel")
                ->text()
                .startsWith("A whole number from " + Apart("512") + " to " + Apart("131072")));

    edit->setText(QStringLiteral("16384"));
    // Return in the field saves just as the Save button does; the refused value below goes through
    // the button, so both ways are covered.
    QTest::keyClick(edit, Qt::Key_Return);
    AwaitRuns();
    QVERIFY2(Status().startsWith(QStringLiteral("Saved: ")), qPrintable(Status()));
    // Looked up again rather than reusing the old number, so the check holds even if saving
    // refills the list in another order.
    row = RowWith(list, 0, QStringLiteral("context_tokens"));
    QCOMPARE(Cell(list, row, 1), QStringLiteral("16384"));
    QCOMPARE(Cell(list, row, 2), QStringLiteral("changed"));
    QVERIFY(IsRowSelected(list, row));

    // The demo refuses a value out of range; the typed text stays for the user to fix.
    edit->setText(QStringLiteral("12"));
    Find<QPushButton>("FSaveButton")->click();
    AwaitRuns();
    QVERIFY2(Status().startsWith(QStringLiteral("Problem: ")), qPrintable(Status()));
    // The tool's own "vesk: " prefix must not reach the user behind "Problem: ".
    QVERIFY(!Status().startsWith(QStringLiteral("Problem: vesk: ")));
    QCOMPARE(edit->text(), QStringLiteral("12"));

    // The stored value is still 16384, as 12 is below the minimum of 512 and was refused. Reset
    // must bring back 8192 in the list and also replace the 12 left in the field.
    Find<QPushButton>("FResetButton")->click();
    AwaitRuns();
    QVERIFY2(Status().startsWith(QStringLiteral("Reset: ")), qPrintable(Status()));
    row = RowWith(list, 0, QStringLiteral("context_tokens"));
    QCOMPARE(Cell(list, row, 1), QStringLiteral("8192"));
    QCOMPARE(Cell(list, row, 2), QStringLiteral("default"));
    QCOMPARE(edit->text(), QStringLiteral("8192"));
}

void TestEndToEnd::downloadAndRemoveAModel()
{
    Open(QStringLiteral("models"));
    auto *list = Find<QTreeView>("FModelsList");
    auto *edit = Find<QLineEdit>("FModelEdit");
    auto *pane = Find<TOutputPane>("FModelsOutput");
    const int before = RowCount(list);
    QVERIFY2(Status().startsWith(QStringLiteral("%1 local models, ").arg(before)) &&
                 Status().endsWith(QStringLiteral(" in all.")),
             qPrintable(Status()));
    // RowWith gives -1 for no match. The model must be absent at first, or finding it later would
    // not prove the download.
    QCOMPARE(RowWith(list, 1, QStringLiteral("gemma2:2b")), -1);

    // The spaces are deliberate: the command and status checked below hold the trimmed name.
    edit->setText(QStringLiteral("  gemma2:2b "));
    // The answer has to be set before the click, which asks the question.
    SetConfirmAnswers({true});
    Find<QPushButton>("FDownloadButton")->click();
    AwaitRuns();
    QCOMPARE(Status(), "Done: " + Apart("gemma2:2b"));
    QVERIFY(pane->toPlainText().contains(QStringLiteral("> vesk models pull gemma2:2b\n")));
    const int row = RowWith(list, 1, QStringLiteral("gemma2:2b"));
    QVERIFY(row >= 0);
    QCOMPARE(Cell(list, row, 0), QStringLiteral("ollama"));
    QVERIFY(Cell(list, row, 2).endsWith(QStringLiteral(" GB")) ||
            Cell(list, row, 2).endsWith(QStringLiteral(" MB")));

    // Emptied so that the name seen next can only have come from selecting the row.
    edit->clear();
    SetCurrentRow(list, row);
    QCOMPARE(edit->text(), QStringLiteral("gemma2:2b"));
    SetConfirmAnswers({true});
    Find<QPushButton>("FRemoveButton")->click();
    AwaitRuns();
    QCOMPARE(Status(), "Removed: " + Apart("gemma2:2b"));
    QCOMPARE(RowWith(list, 1, QStringLiteral("gemma2:2b")), -1);
    QCOMPARE(RowCount(list), before);
    // One question for the download and one for the removal.
    QCOMPARE(AskedConfirmations().size(), 2);
}

void TestEndToEnd::checkAndApplyAnUpdate()
{
    Open(QStringLiteral("update"));
    auto *updateNow = Find<QPushButton>("FUpdateNowButton");
    auto *label = Find<QLabel>("FInstalledLabel");

    Find<QPushButton>("FCheckUpdateButton")->click();
    AwaitRuns();
    QCOMPARE(Status(), QStringLiteral("A newer version is available. Update now is ready."));
    QVERIFY(updateNow->isEnabled());

    SetConfirmAnswers({true});
    updateNow->click();
    AwaitRuns();
    QCOMPARE(Status(), QStringLiteral("Updated. Restart now opens the new version."));
    QCOMPARE(label->text(), QStringLiteral("Updated. Press Restart now to use the new version."));
    QVERIFY(!updateNow->isEnabled());
    QVERIFY(Find<TOutputPane>("FUpdateOutput")
                ->toPlainText()
                .contains(QStringLiteral("> vesk update --yes\n")));

    // Asking again after the update must give a different answer from the first check, in the same
    // window.
    Find<QPushButton>("FCheckUpdateButton")->click();
    AwaitRuns();
    QCOMPARE(Status(), QStringLiteral("Up to date."));
    QCOMPARE(label->text(), "Veskara " + Apart("2.3.1") + " is up to date.");
    QCOMPARE(FForm->windowTitle(), "Veskara Settings " + Apart("2.3.1"));
}

void TestEndToEnd::connectAnAgent()
{
    Open(QStringLiteral("agents"));
    auto *list = Find<QTreeView>("FAgentsList");
    auto *connectButton = Find<QPushButton>("FConnectButton");
    QVERIFY2(Status().endsWith(QStringLiteral(" installed but not connected.")),
             qPrintable(Status()));

    SetCurrentRow(list, RowWith(list, 2, QStringLiteral("claude")));
    QVERIFY(!connectButton->isEnabled());
    SetCurrentRow(list, RowWith(list, 2, QStringLiteral("codex")));
    QVERIFY(connectButton->isEnabled());

    connectButton->click();
    AwaitRuns();
    QCOMPARE(Status(), "Started: " + Apart("codex") + " (see the text below).");
    QVERIFY(Find<TOutputPane>("FAgentsOutput")
                ->toPlainText()
                .startsWith(QStringLiteral("> vesk connect codex\n")));
    // Connecting alone leaves the list as it was; the new state shows only after Refresh reads it
    // again.
    QCOMPARE(Cell(list, RowWith(list, 2, QStringLiteral("codex")), 0),
             QStringLiteral("[ ] not connected"));

    Find<QPushButton>("FAgentsRefreshButton")->click();
    AwaitRuns();
    QCOMPARE(Cell(list, RowWith(list, 2, QStringLiteral("codex")), 0),
             QStringLiteral("[ok] connected"));
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
