#include "bridge/rawoutput.h"
#include "fakevesk.h"
#include "pages/models_text.h"
#include "window/confirm.h"
#include "window/mainform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <clocale>
#include <locale>
#include <memory>
#include <stdexcept>

namespace {

// The answers of each call come from files the test writes into the fake's folder: "user" for
// the settings read, "models" for the list, and bash snippets "pull" and "rm" for the live runs.
const QByteArray kBehaviour = R"sh(
d=$FAKE_VESK_DIR
case "$1 $2" in
  "config --raw") [ -f "$d/user" ] && printf 'user\t%s\tdefault\tshared\tname\t\tWho\n' "$(cat "$d/user")" ;;
  "models list") [ -f "$d/models" ] && cat "$d/models" ;;
  "models find") printf 'Ollama: ollama.com/library\nGGUF: huggingface.co\n' ;;
esac
case "$3 $4" in
  "models pull") [ -f "$d/pull" ] && source "$d/pull" ;;
  "models rm") [ -f "$d/rm" ] && source "$d/rm" ;;
esac
true
)sh";

const QString kFindOutput = QStringLiteral("Ollama: ollama.com/library\nGGUF: huggingface.co");
const QByteArray kTwoModels =
    "ollama\tllama3.2:3b\t2019393189\nlocalai\tnomic-embed-text\t274302450\n";

QString DownloadQuestion(const QString &model)
{
    return QStringLiteral("Download ") + model +
           QStringLiteral("?\n\nModels can be large (a 7-8B model is about 5 GB). The download "
                          "runs until it is done.");
}

struct TModelsPage
{
    explicit TModelsPage(const QByteArray &user = "ana", const QByteArray &models = kTwoModels)
    {
        Fake.SetBehaviour(kBehaviour);
        if (!user.isNull())
            Write("user", user);
        Write("models", models);
        Form = std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"), TFakeVesk::Path(),
                                                       QStringLiteral("--tab"),
                                                       QStringLiteral("models")});
        Fake.ClearCalls();
    }

    void Write(const char *name, const QByteArray &bytes) const
    {
        QFile file(Fake.Dir() + u'/' + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QPushButton *Button(const char *name) const
    {
        return Form->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QLineEdit *Edit() const { return Form->findChild<QLineEdit *>(QStringLiteral("FModelEdit")); }
    QTreeWidget *List() const
    {
        return Form->findChild<QTreeWidget *>(QStringLiteral("FModelsList"));
    }
    QPlainTextEdit *Pane() const
    {
        return Form->findChild<QPlainTextEdit *>(QStringLiteral("FModelsOutput"));
    }
    QLabel *Status() const { return Form->findChild<QLabel *>(QStringLiteral("FStatusLabel")); }
    int Mark() const { return Status()->property("mark").toInt(); }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = List()->topLevelItem(i);
            rows.append(item->text(0) + u'|' + item->text(1) + u'|' + item->text(2));
        }
        return rows;
    }

    // Nothing may stay disabled or keep the busy pointer once an action has ended.
    bool Idle() const
    {
        return Button("FDownloadButton")->isEnabled() && Button("FRemoveButton")->isEnabled() &&
               Button("FModelsRefreshButton")->isEnabled() &&
               QApplication::overrideCursor() == nullptr;
    }

    TFakeVesk Fake;
    std::unique_ptr<TMainForm> Form;
};

// Clicks the given button of the next real confirmation box and keeps its text, marked when the
// box would read it as markup rather than show it as it is.
void AnswerNextBox(QMessageBox::StandardButton answer, QString *text)
{
    QTimer::singleShot(0, [answer, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        const bool plain = box->textFormat() == Qt::PlainText ||
                           (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
        *text = plain ? box->text() : QStringLiteral("(read as markup) ") + box->text();
        box->button(answer)->click();
    });
}

const QStringList kListCall{"models", "list", "--raw"};

} // namespace

class TestModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ClearAskedConfirmations();
        SetConfirmAnswers({});
    }

    void sizeText_data();
    void sizeText();
    void sizeTextKeepsThePointInEveryLocale_data();
    void sizeTextKeepsThePointInEveryLocale();

    void listReadsTheToolsLines_data();
    void listReadsTheToolsLines();
    void selectionFillsTheModelName_data();
    void selectionFillsTheModelName();

    void emptyNameRunsNothing_data();
    void emptyNameRunsNothing();
    void downloadAsksUnlessItOnlyLists_data();
    void downloadAsksUnlessItOnlyLists();
    void downloadAnswersTheRealBox_data();
    void downloadAnswersTheRealBox();
    void downloadSucceedsAndReadsTheListAgain();
    void failedDownloadKeepsTheList();
    void emptyUserIsPassedAsAnEmptyArgument();
    void removeReadsTheListWhateverTheStatus_data();
    void removeReadsTheListWhateverTheStatus();
    void removeAnswersTheRealBox_data();
    void removeAnswersTheRealBox();
    void aKeyPressAnswersTheBoxsDefault_data();
    void aKeyPressAnswersTheBoxsDefault();
    void closingDuringARemovalReportsNothing();
    void namesGoBackByteForByte_data();
    void namesGoBackByteForByte();
    void liveRunRefusesWhatWouldReachTheToolChanged();

    void findModelsAppendsOnANewLine_data();
    void findModelsAppendsOnANewLine();
    void findModelsDuringADownloadVanishesAtItsNextChunk();
};

void TestModels::sizeText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("1 byte") << "1"
                            << "0 KB";
    QTest::newRow("1023") << "1023"
                          << "0 KB";
    QTest::newRow("1024") << "1024"
                          << "1 KB";
    QTest::newRow("just under 1 MB") << "1048575"
                                     << "1023 KB";
    QTest::newRow("1 MB") << "1048576"
                          << "1 MB";
    QTest::newRow("2.5 MB rounds up") << "2621440"
                                      << "3 MB";
    QTest::newRow("just under 2.5 MB") << "2621439"
                                       << "2 MB";
    QTest::newRow("nomic") << "274302450"
                           << "262 MB";
    QTest::newRow("just under 1 GB") << "1073741823"
                                     << "1024 MB";
    QTest::newRow("1 GB") << "1073741824"
                          << "1.0 GB";
    QTest::newRow("1.25 GB rounds up") << "1342177280"
                                       << "1.3 GB";
    QTest::newRow("llama") << "2019393189"
                           << "1.9 GB";
    QTest::newRow("carries into the units") << "2147483647"
                                            << "2.0 GB";
    QTest::newRow("just under a half, petabytes") << "62998486935876404"
                                                  << "58671913.0 GB";
    QTest::newRow("largest") << "9223372036854775807"
                             << "8589934592.0 GB";
    QTest::newRow("zero") << "0"
                          << "-";
    QTest::newRow("negative") << "-5"
                              << "-";
    QTest::newRow("smallest") << "-9223372036854775808"
                              << "-";
    QTest::newRow("not a number") << "big"
                                  << "-";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("decimal") << "12.5"
                             << "-";
    QTest::newRow("too large") << "9223372036854775808"
                               << "-";
    // Qt reads digits only up to a NUL, which must not make the rest vanish.
    QTest::newRow("digits, NUL, more") << QString::fromUtf8("2048\0\t9", 6) << "-";
}

void TestModels::sizeText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QCOMPARE(ModelSizeText(ModelSizeBytes(field)), text);
}

void TestModels::sizeTextKeepsThePointInEveryLocale_data()
{
    QTest::addColumn<bool>("cLocale");
    QTest::newRow("Qt German") << false;
    QTest::newRow("C and C++ de_DE.UTF-8") << true;
}

void TestModels::sizeTextKeepsThePointInEveryLocale()
{
    QFETCH(bool, cLocale);

    const std::locale before;
    const auto restore = qScopeGuard([&before] {
        QLocale::setDefault(QLocale::c());
        std::locale::global(before);
        std::setlocale(LC_ALL, "C");
    });
    QLocale::setDefault(QLocale(QLocale::German));
    if (cLocale) {
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error &) {
            QSKIP("the de_DE.UTF-8 locale is not installed");
        }
    }

    QCOMPARE(ModelSizeText(1342177280), QStringLiteral("1.3 GB"));
    QCOMPARE(ModelSizeText(2019393189), QStringLiteral("1.9 GB"));
    QCOMPARE(ModelSizeText(2621440), QStringLiteral("3 MB"));
    QCOMPARE(ModelSizeBytes(QStringLiteral("1.024")), 0);
}

void TestModels::listReadsTheToolsLines_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("localai") << QByteArray("localai\tnomic-embed-text\t274302450\n")
                             << QStringList{"localai|nomic-embed-text|262 MB"};
    QTest::newRow("in the tool's order, every line end")
        << QByteArray("zeta\tb\t1024\r\nalpha\td\t2048\rmid\tf\t1048576")
        << QStringList{"zeta|b|1 KB", "alpha|d|2 KB", "mid|f|1 MB"};
    QTest::newRow("two fields skipped, empty line skipped")
        << QByteArray("ollama\tx\n\nollama\ty\t5\n") << QStringList{"ollama|y|0 KB"};
    QTest::newRow("empty size before another line") << QByteArray("ollama\ta\t\nollama\tb\t2048\n")
                                                    << QStringList{"ollama|a|-", "ollama|b|2 KB"};
    QTest::newRow("last line's trailing TAB trimmed")
        << QByteArray("ollama\ta\t1048576\nollama\tb\t\n") << QStringList{"ollama|a|1 MB"};
    QTest::newRow("first line's leading TAB trimmed")
        << QByteArray("\tollama\tm\t2048\n") << QStringList{"ollama|m|2 KB"};
    QTest::newRow("extra fields") << QByteArray("ollama\tm\t1024\tQ4\t\tx\n")
                                  << QStringList{"ollama|m|1 KB"};
    QTest::newRow("empty fields kept")
        << QByteArray("a\t\t\t\nb\tc\td\n") << QStringList{"a||-", "b|c|-"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("failing tool's message")
        << QByteArray("Error: cannot reach ollama\n") << QStringList{};
}

void TestModels::listReadsTheToolsLines()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, rows);

    TModelsPage page("ana", output);
    page.Edit()->setText(QStringLiteral("typed"));
    page.Button("FModelsRefreshButton")->click();

    QCOMPARE(page.Fake.Calls(), QList<QStringList>{kListCall});
    QCOMPARE(page.Rows(), rows);
    QCOMPARE(page.Status()->text(),
             rows.isEmpty() ? QStringLiteral("No local models found (Ollama not running or empty, "
                                             "no .gguf files). Type one and press Download.")
                            : QString::number(rows.size()) + QStringLiteral(" local models."));
    QCOMPARE(page.Mark(), 0);
    QVERIFY(page.List()->updatesEnabled());
    QCOMPARE(page.Edit()->text(), QStringLiteral("typed"));
}

void TestModels::selectionFillsTheModelName_data()
{
    QTest::addColumn<QByteArray>("runner");
    QTest::addColumn<QString>("name");

    QTest::newRow("localai") << QByteArray("localai") << "localai:nomic-embed-text";
    QTest::newRow("LocalAI") << QByteArray("LocalAI") << "nomic-embed-text";
    QTest::newRow("ollama") << QByteArray("ollama") << "nomic-embed-text";
}

void TestModels::selectionFillsTheModelName()
{
    QFETCH(QByteArray, runner);
    QFETCH(QString, name);

    TModelsPage page("ana", "ollama\tfirst\t1\n" + runner + "\tnomic-embed-text\t274302450\n");
    page.List()->setCurrentItem(page.List()->topLevelItem(1));
    QCOMPARE(page.Edit()->text(), name);

    page.List()->clearSelection();
    QCOMPARE(page.Edit()->text(), name);
    page.Button("FModelsRefreshButton")->click();
    QCOMPARE(page.Edit()->text(), name);
}

void TestModels::emptyNameRunsNothing_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");

    const QString download =
        QStringLiteral("Problem: Type a model name first (see \"Where to find models\").");
    const QString remove = QStringLiteral("Problem: Pick a model in the list first.");
    QTest::newRow("download, empty") << QByteArray("FDownloadButton") << "" << download;
    QTest::newRow("download, blank") << QByteArray("FDownloadButton") << " \t " << download;
    QTest::newRow("remove, empty") << QByteArray("FRemoveButton") << "" << remove;
    QTest::newRow("remove, blank") << QByteArray("FRemoveButton") << "   " << remove;
}

void TestModels::emptyNameRunsNothing()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, typed);
    QFETCH(QString, status);

    TModelsPage page;
    page.Edit()->setText(typed);
    page.Button(button.constData())->click();

    QCOMPARE(page.Status()->text(), status);
    QCOMPARE(page.Mark(), 1);
    QVERIFY(page.Fake.Calls().isEmpty());
    QVERIFY(AskedConfirmations().isEmpty());
    QVERIFY(page.Pane()->toPlainText().isEmpty());
}

void TestModels::downloadAsksUnlessItOnlyLists_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("asks");

    QTest::newRow("repository") << "hf:bartowski/Llama-3.2-3B-GGUF" << false;
    QTest::newRow("capital GGUF") << "hf:bartowski/Llama-3.2-3B-GGUF/x.GGUF" << false;
    QTest::newRow("file") << "hf:bartowski/Llama-3.2-3B-GGUF/x-Q4_K_M.gguf" << true;
    QTest::newRow("capital HF") << "HF:bartowski/Llama-3.2-3B-GGUF" << true;
    QTest::newRow("link") << "https://example.org/m.gguf" << true;
    QTest::newRow("ollama") << "llama3.2:3b" << true;
}

// Declining runs nothing and says nothing; a name that only lists runs without a question.
void TestModels::downloadAsksUnlessItOnlyLists()
{
    QFETCH(QString, model);
    QFETCH(bool, asks);

    TModelsPage page;
    const QString before = page.Status()->text();
    SetConfirmAnswers({false});
    page.Edit()->setText(model);
    page.Button("FDownloadButton")->click();

    QCOMPARE(AskedConfirmations(), asks ? QStringList{DownloadQuestion(model)} : QStringList{});
    if (asks) {
        QVERIFY(page.Fake.Calls().isEmpty());
        QCOMPARE(page.Status()->text(), before);
        QVERIFY(page.Pane()->toPlainText().isEmpty());
    } else {
        QCOMPARE(page.Fake.Calls().value(0), (QStringList{"--as", "ana", "models", "pull", model}));
    }
}

// The box shows the name the user is about to download exactly as it will run, markup or not.
void TestModels::downloadAnswersTheRealBox_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("model");
    QTest::newRow("yes") << true << "llama3.2:3b";
    QTest::newRow("no") << false << "llama3.2:3b";
    QTest::newRow("tags in the name") << true << "x<b>y</b>";
    QTest::newRow("entity in the name") << false << "a&lt;b";
}

void TestModels::downloadAnswersTheRealBox()
{
    QFETCH(bool, yes);
    QFETCH(QString, model);

    TModelsPage page;
    page.Write("pull", "echo pulled");
    const QString before = page.Status()->text();
    page.Edit()->setText(model);
    QString asked;
    AnswerNextBox(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
    page.Button("FDownloadButton")->click();

    // The empty line between question and note is the box's own text, not a layout trick.
    QCOMPARE(asked, DownloadQuestion(model));
    if (yes) {
        QCOMPARE(page.Fake.Calls().value(0), (QStringList{"--as", "ana", "models", "pull", model}));
        QCOMPARE(page.Status()->text(), QStringLiteral("Done: ") + model);
    } else {
        QVERIFY(page.Fake.Calls().isEmpty());
        QCOMPARE(page.Status()->text(), before);
    }
}

void TestModels::downloadSucceedsAndReadsTheListAgain()
{
    TModelsPage page("ana", "ollama\told\t1024\n");
    page.Write("pull",
               "printf 'pulling 50%%\\rpulling 100%%\\n'; printf 'ollama\\tnew\\t1048576\\n' "
               ">>\"$d/models\"");
    page.Pane()->setPlainText(QStringLiteral("earlier"));
    SetConfirmAnswers({true});
    page.Edit()->setText(QStringLiteral("  new \t"));
    page.Button("FDownloadButton")->click();

    QCOMPARE(page.Fake.Calls(),
             (QList<QStringList>{{"--as", "ana", "models", "pull", "new"}, kListCall}));
    QCOMPARE(page.Pane()->toPlainText(),
             QStringLiteral("earlier\n> vesk models pull new\npulling 100%\n"));
    QCOMPARE(page.Rows(), (QStringList{"ollama|old|1 KB", "ollama|new|1 MB"}));
    QCOMPARE(page.Status()->text(), QStringLiteral("Done: new"));
    QCOMPARE(page.Mark(), 0);
    QCOMPARE(page.Edit()->text(), QStringLiteral("  new \t"));
    QVERIFY(page.Idle());
}

void TestModels::failedDownloadKeepsTheList()
{
    TModelsPage page;
    page.Write("pull", "echo 'Error: pull model manifest: file does not exist'; exit 1");
    page.Write("models", "");
    SetConfirmAnswers({true});
    page.Edit()->setText(QStringLiteral("nosuch:7b"));
    page.Button("FDownloadButton")->click();

    QCOMPARE(page.Fake.Calls(),
             (QList<QStringList>{{"--as", "ana", "models", "pull", "nosuch:7b"}}));
    QCOMPARE(page.Pane()->toPlainText(),
             QStringLiteral("> vesk models pull nosuch:7b\nError: pull model manifest: file does "
                            "not exist\n"));
    QCOMPARE(page.List()->topLevelItemCount(), 2);
    QCOMPARE(page.Status()->text(),
             QStringLiteral("Problem: the download of nosuch:7b did not finish (see the text "
                            "above)"));
    QCOMPARE(page.Mark(), 1);
    QVERIFY(page.Idle());
}

void TestModels::emptyUserIsPassedAsAnEmptyArgument()
{
    TModelsPage page{QByteArray()};
    SetConfirmAnswers({true, true});
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    page.Button("FDownloadButton")->click();
    page.Button("FRemoveButton")->click();

    const QList<QStringList> calls = page.Fake.Calls();
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls.at(0), (QStringList{"--as", "", "models", "pull", "llama3.2:3b"}));
    QCOMPARE(calls.at(2), (QStringList{"--as", "", "models", "rm", "llama3.2:3b", "--yes"}));
}

void TestModels::removeReadsTheListWhateverTheStatus_data()
{
    QTest::addColumn<QByteArray>("rm");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("mark");

    QTest::newRow("removed") << QByteArray("echo deleted; : >\"$d/models\"")
                             << "Removed: localai:nomic-embed-text" << 0;
    QTest::newRow("failed") << QByteArray("echo deleted; : >\"$d/models\"; exit 2")
                            << "Problem: could not remove localai:nomic-embed-text" << 1;
}

void TestModels::removeReadsTheListWhateverTheStatus()
{
    QFETCH(QByteArray, rm);
    QFETCH(QString, status);
    QFETCH(int, mark);

    TModelsPage page;
    page.Write("rm", rm);
    page.Pane()->setPlainText(QStringLiteral("before\n"));
    page.List()->setCurrentItem(page.List()->topLevelItem(1));
    SetConfirmAnswers({true});
    page.Button("FRemoveButton")->click();

    QCOMPARE(AskedConfirmations(),
             QStringList{"Remove localai:nomic-embed-text from this computer?"});
    QCOMPARE(page.Fake.Calls(),
             (QList<QStringList>{
                 {"--as", "ana", "models", "rm", "localai:nomic-embed-text", "--yes"}, kListCall}));
    QCOMPARE(page.Pane()->toPlainText(), QStringLiteral("before\ndeleted\n"));
    QCOMPARE(page.List()->topLevelItemCount(), 0);
    QCOMPARE(page.Status()->text(), status);
    QCOMPARE(page.Mark(), mark);
    QCOMPARE(page.Edit()->text(), QStringLiteral("localai:nomic-embed-text"));
    QVERIFY(page.Idle());
}

void TestModels::removeAnswersTheRealBox_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestModels::removeAnswersTheRealBox()
{
    QFETCH(bool, yes);

    TModelsPage page;
    const QString before = page.Status()->text();
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    QString asked;
    AnswerNextBox(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
    page.Button("FRemoveButton")->click();

    QCOMPARE(asked, QStringLiteral("Remove llama3.2:3b from this computer?"));
    if (yes) {
        QCOMPARE(page.Fake.Calls().value(0),
                 (QStringList{"--as", "ana", "models", "rm", "llama3.2:3b", "--yes"}));
        QCOMPARE(page.Status()->text(), QStringLiteral("Removed: llama3.2:3b"));
    } else {
        QVERIFY(page.Fake.Calls().isEmpty());
        QCOMPARE(page.Status()->text(), before);
    }
}

// Enter, or a stray key, keeps the model: only a download, which takes nothing away, goes ahead
// on Enter.
void TestModels::aKeyPressAnswersTheBoxsDefault_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<QStringList>>("calls");

    const QList<QStringList> kept;
    QTest::newRow("remove, Return") << QByteArray("FRemoveButton") << int(Qt::Key_Return) << kept;
    QTest::newRow("remove, keypad Enter")
        << QByteArray("FRemoveButton") << int(Qt::Key_Enter) << kept;
    QTest::newRow("remove, Space") << QByteArray("FRemoveButton") << int(Qt::Key_Space) << kept;
    QTest::newRow("download, Return")
        << QByteArray("FDownloadButton") << int(Qt::Key_Return)
        << QList<QStringList>{{"--as", "ana", "models", "pull", "llama3.2:3b"}, kListCall};
}

void TestModels::aKeyPressAnswersTheBoxsDefault()
{
    QFETCH(QByteArray, button);
    QFETCH(int, key);
    QFETCH(QList<QStringList>, calls);

    TModelsPage page;
    page.Write("rm", "echo deleted");
    page.Write("pull", "echo pulled");
    const QString before = page.Status()->text();
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    bool pressed = false;
    // The key goes where a user's would: to the control of the box that has the focus.
    QTimer::singleShot(0, [key, &pressed] {
        QWidget *box = QApplication::activeModalWidget();
        if (qobject_cast<QMessageBox *>(box) == nullptr)
            return;
        QWidget *focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
        QTest::keyClick(focus, Qt::Key(key));
        pressed = true;
        if (box->isVisible()) // a key that answers nothing must not leave the test waiting
            static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
    });
    page.Button(button.constData())->click();

    QVERIFY(pressed);
    QCOMPARE(page.Fake.Calls(), calls);
    if (calls.isEmpty())
        QCOMPARE(page.Status()->text(), before);
}

// A name the tool printed goes back to it as the very bytes it printed; one with a byte that is
// not UTF-8 (a Latin-1 file name), which QProcess would pass as U+FFFD, is not sent at all, and
// nothing is asked first.
void TestModels::namesGoBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QList<QByteArray>>("sent"); // empty when nothing may be
    QTest::addColumn<QByteArray>("refused");     // the text the status line names then

    const QList<QByteArray> none;
    QTest::newRow("Remove, a Latin-1 name")
        << QByteArray("ana") << QByteArray("mod\xe9l.gguf") << QByteArray("FRemoveButton") << none
        << QByteArray("mod\xe9l.gguf");
    QTest::newRow("Download, a Latin-1 name")
        << QByteArray("ana") << QByteArray("mod\xe9l.gguf") << QByteArray("FDownloadButton") << none
        << QByteArray("mod\xe9l.gguf");
    QTest::newRow("Remove, a Latin-1 user name")
        << QByteArray("Jos\xe9") << QByteArray("llama3.2:3b") << QByteArray("FRemoveButton") << none
        << QByteArray("Jos\xe9");
    QTest::newRow("Remove, the replacement character printed as UTF-8")
        << QByteArray("ana") << QByteArray("mod\xef\xbf\xbdl.gguf") << QByteArray("FRemoveButton")
        << QList<QByteArray>{"--as", "ana", "models", "rm", "mod\xef\xbf\xbdl.gguf", "--yes"}
        << QByteArray();
    QTest::newRow("Download, Latin-1 written as UTF-8")
        << QByteArray("Jos\xc3\xa9") << QByteArray("mod\xc3\xa9l.gguf")
        << QByteArray("FDownloadButton")
        << QList<QByteArray>{"--as", "Jos\xc3\xa9", "models", "pull", "mod\xc3\xa9l.gguf"}
        << QByteArray();
}

void TestModels::namesGoBackByteForByte()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, button);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QByteArray, refused);

    TModelsPage page(user, "llama.cpp\t" + model + "\t2019393189\n");
    page.List()->setCurrentItem(page.List()->topLevelItem(0));
    SetConfirmAnswers({true});
    page.Button(button.constData())->click();

    if (sent.isEmpty()) {
        QCOMPARE(page.Fake.RawCalls().size(), 0);
        QCOMPARE(AskedConfirmations(), QStringList());
        QCOMPARE(page.Status()->text(),
                 "Problem: vesk was not run: \"" + DecodeKeepingBytes(refused) +
                     "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
        QCOMPARE(page.Rows().size(), 1);
    } else {
        QCOMPARE(page.Fake.RawCalls().value(0), sent);
    }
    QVERIFY(page.Idle());
}

// Behind every action's own check, the live runner sends nothing changed either.
void TestModels::liveRunRefusesWhatWouldReachTheToolChanged()
{
    TModelsPage page;
    page.Pane()->setPlainText(QStringLiteral("before"));
    const QString name = DecodeKeepingBytes("mod\xe9l.gguf");
    QCOMPARE(
        page.Form->RunVeskLive({QStringLiteral("models"), QStringLiteral("rm"), name}, page.Pane()),
        -1);
    QCOMPARE(page.Fake.RawCalls().size(), 0);
    QCOMPARE(page.Pane()->toPlainText(),
             "before\nvesk was not run: \"" + name +
                 "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.\n");
}

// The window is gone: nothing more is run or shown once the tool has been stopped.
void TestModels::closingDuringARemovalReportsNothing()
{
    TModelsPage page;
    page.Write("rm", "echo start; exec sleep 30");
    page.Form->show();
    const QString before = page.Status()->text();
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    SetConfirmAnswers({true});
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (page.Pane()->toPlainText().contains(u"start")) {
            poll.stop();
            page.Form->close();
        }
    });
    poll.start();
    page.Button("FRemoveButton")->click();

    QCOMPARE(page.Fake.CallLines(), QStringList{"--as ana models rm llama3.2:3b --yes"});
    QCOMPARE(page.Status()->text(), before);
    QCOMPARE(page.List()->topLevelItemCount(), 2);
}

void TestModels::findModelsAppendsOnANewLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty pane") << "" << kFindOutput + u'\n';
    QTest::newRow("open line") << "earlier"
                               << "earlier\n" + kFindOutput + u'\n';
    QTest::newRow("ended line") << "earlier\n"
                                << "earlier\n" + kFindOutput + u'\n';
}

void TestModels::findModelsAppendsOnANewLine()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    TModelsPage page;
    page.Button("FDownloadButton")->click(); // a problem in the status line, to see it stay
    page.Pane()->setPlainText(before);
    const QString status = page.Status()->text();
    page.Button("FFindModelsButton")->click();

    QCOMPARE(page.Fake.Calls(), (QList<QStringList>{{"models", "find"}}));
    QCOMPARE(page.Pane()->toPlainText(), after);
    QCOMPARE(page.Status()->text(), status);
    QCOMPARE(page.Mark(), 1);
}

// The live run owns its pane: what another action adds meanwhile goes at its next chunk. A row
// selected meanwhile changes the field, not the running command.
void TestModels::findModelsDuringADownloadVanishesAtItsNextChunk()
{
    TModelsPage page;
    // Waits (at most ten seconds) for the test to say go, so the click lands between chunks.
    page.Write("pull", "printf 'part one\\n'; for i in $(seq 200); do [ -f \"$d/go\" ] && break; "
                       "sleep 0.05; done; printf 'part two\\n'");
    SetConfirmAnswers({true});
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));

    QString during;
    bool findEnabled = false;
    bool downloadEnabled = true;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!page.Pane()->toPlainText().contains(u"part one"))
            return;
        poll.stop();
        findEnabled = page.Button("FFindModelsButton")->isEnabled();
        downloadEnabled = page.Button("FDownloadButton")->isEnabled();
        page.Button("FFindModelsButton")->click();
        page.List()->setCurrentItem(page.List()->topLevelItem(1));
        during = page.Pane()->toPlainText();
        page.Write("go", "");
    });
    poll.start();
    page.Button("FDownloadButton")->click();

    QVERIFY(findEnabled);
    QVERIFY(!downloadEnabled);
    QCOMPARE(during,
             QStringLiteral("> vesk models pull llama3.2:3b\npart one\n") + kFindOutput + u'\n');
    QCOMPARE(page.Pane()->toPlainText(),
             QStringLiteral("> vesk models pull llama3.2:3b\npart one\npart two\n"));
    QCOMPARE(page.Edit()->text(), QStringLiteral("localai:nomic-embed-text"));
    QCOMPARE(page.Status()->text(), QStringLiteral("Done: llama3.2:3b"));
    QCOMPARE(page.Fake.CallLines(),
             (QStringList{"--as ana models pull llama3.2:3b", "models find", "models list --raw"}));
}

QTEST_MAIN(TestModels)
#include "test_models.moc"
