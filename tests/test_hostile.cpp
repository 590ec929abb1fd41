// Every page's actions against a tool that prints what no tool should (NUL bytes, broken UTF-8,
// a line of a megabyte, a hundred thousand TABs, two hundred thousand lines, nothing but
// carriage returns, nothing) and ends with any status or a signal.

#include "await.h"
#include "controls.h"
#include "frame/mainform.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

class TestHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyActionEndsWithAMessage();
};

void TestHostile::everyActionEndsWithAMessage()
{
    QTemporaryDir dir;
    qputenv("HOSTILE_DIR", dir.path().toLocal8Bit());
    qputenv("HOSTILE_SEED", "15");
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(VESK_HOSTILE)});
    AwaitRuns();
    // Not shown: laying out these floods in shown panes makes the test about three times as
    // long, which is a matter of speed; this test is about ending every action well.

    auto *pages = Find<QTabWidget>(form, "FPages");
    auto *status = Find<QLabel>(form, "FStatusLabel");
    auto *valueEdit = Find<QLineEdit>(form, "FValueEdit");
    auto *modelEdit = Find<QLineEdit>(form, "FModelEdit");
    auto *modelsOutput = Find<TOutputPane>(form, "FModelsOutput");
    auto *agentsList = Find<QTreeView>(form, "FAgentsList");
    auto *settingsList = Find<QTreeView>(form, "FSettingsList");
    auto *download = Find<QPushButton>(form, "FDownloadButton");
    const QList<TOutputPane *> panes = form.findChildren<TOutputPane *>();

    struct TAction
    {
        const char *Page;
        const char *Button;
        bool ForceEnabled; // enabled only by an answer this tool never gives
    };
    const TAction actions[] = {
        {"FSettingsTab", "FReloadButton", false},
        {"FSettingsTab", "FSaveButton", false},
        {"FSettingsTab", "FResetButton", false},
        {"FModelsTab", "FModelsRefreshButton", false},
        {"FModelsTab", "FDownloadButton", false},
        {"FModelsTab", "FRemoveButton", false},
        {"FModelsTab", "FFindModelsButton", false},
        {"FModelsTab", "FReloadButton", false},
        {"FUpdateTab", "FCheckUpdateButton", false},
        {"FUpdateTab", "FUpdateNowButton", true},
        {"FAgentsTab", "FAgentsRefreshButton", false},
        {"FAgentsTab", "FConnectButton", true},
        {"FAgentsTab", "FReloadButton", false},
    };

    int done = 0;
    for (int round = 0; round < 3; ++round) {
        for (const TAction &action : actions) {
            pages->setCurrentWidget(Find<QWidget>(form, action.Page));
            AwaitRuns();
            auto *button = Find<QPushButton>(form, action.Button);
            valueEdit->setText(QStringLiteral("hostile %1").arg(round));
            modelEdit->setText(QStringLiteral("hostile/model:%1b").arg(round));
            if (RowCount(agentsList) > 0)
                SetCurrentRow(agentsList, 0);
            if (action.ForceEnabled)
                button->setEnabled(true);
            // Nothing to act on, as for a user; Save and Reset after a failed read stay enabled
            // and do nothing, without a word, when no setting is selected.
            const bool settingAction = qstrcmp(action.Button, "FSaveButton") == 0 ||
                                       qstrcmp(action.Button, "FResetButton") == 0;
            if (!button->isEnabled() || (settingAction && SelectedRow(settingsList) < 0))
                continue;
            // Megabytes piling up in a pane from action to action would measure the pane's
            // speed, which is the benchmark's business; each action starts on empty panes.
            for (TOutputPane *pane : panes)
                pane->clear();
            SetConfirmAnswers({true});
            status->clear();
            const qsizetype paneBefore = modelsOutput->Text().Size();

            button->click();
            AwaitRuns();

            const QString what = QString::fromLatin1(action.Button) + QStringLiteral(" in round ") +
                                 QString::number(round);
            // "Where to find models" answers in the pane alone, as it always does.
            if (qstrcmp(action.Button, "FFindModelsButton") == 0)
                QVERIFY2(modelsOutput->Text().Size() > paneBefore, qPrintable(what));
            else
                QVERIFY2(!status->text().isEmpty(), qPrintable(what));
            QVERIFY2(download->isEnabled(), qPrintable(what)); // the busy state is over
            ++done;
        }
    }
    QVERIFY2(done >= 30, qPrintable(QString::number(done)));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The fixed seed has to have brought every output and both kinds of end.
    QFile log(dir.filePath(QStringLiteral("log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QSet<QByteArray> outputs;
    QSet<QByteArray> ends;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2) {
            outputs.insert(words.at(0));
            ends.insert(words.at(1));
        }
    }
    QCOMPARE(outputs.size(), 7);
    QCOMPARE(ends.size(), 2);
}

QTEST_MAIN(TestHostile)
#include "test_hostile.moc"
