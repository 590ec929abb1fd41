/*
 * Drives the models page of a real main window against a scripted vesk tool and compares what the
 * user would see with what the tool was asked to do. A test builds a TModelsFixture, which sets
 * the tool's script and the files it answers from, opens the window and drops the calls made at
 * start; the test then clicks or types, waits in AwaitRuns and compares calls, rows, pane and
 * status line. Files written while a run is on act as signals: the bash snippets wait for them, so
 * a test can act at a known point of a download. The prepared confirmation answers and the
 * questions asked live outside the fixture, so init resets them before each test and data row.
 * Addresses opened from the pane land in a TBrowser instead of the desktop.
 */
#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/rawoutput.h"
#include "during.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "shown.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <memory>

namespace {

// The answers of each call come from files the test writes into the fake's folder: "user" for
// the settings read, "models" for the list, "find" for the advice, and bash snippets "pull" and
// "rm" for the live runs.
const QByteArray kBehaviour = R"sh(
d=$FAKE_VESK_DIR
case "$1 $2" in
  "config --raw") [ -f "$d/user" ] && printf 'user\t%s\tdefault\tshared\tname\t\tWho\n' "$(cat "$d/user")" ;;
  "models list") [ -f "$d/list" ] && source "$d/list"; [ -f "$d/models" ] && cat "$d/models" ;;
  "models find") if [ -f "$d/find" ]; then cat "$d/find"; else printf 'Ollama: ollama.com/library\nGGUF: huggingface.co\n'; fi ;;
esac
case "$3 $4" in
  "models pull") [ -f "$d/pull" ] && source "$d/pull" ;;
  "models rm") [ -f "$d/rm" ] && source "$d/rm" ;;
esac
true
)sh";

// A download that says its name and waits for the test's go (at most ten seconds), then adds
// itself to the list.
const QByteArray kQueuedPull =
    "printf 'pulling %s\\n' \"$5\"; for i in $(seq 1000); do [ -e \"$d/go-$5\" ] && break; sleep "
    "0.01; done; printf 'ollama\\t%s\\t1073741824\\n' \"$5\" >>\"$d/models\"";

// What the script prints for "models find" when no "find" file exists, without the final line end;
// the tests add that themselves. It has to stay equal to the printf in kBehaviour.
const QString kFindOutput = QStringLiteral("Ollama: ollama.com/library\nGGUF: huggingface.co");
// The second row matters in many tests: selecting it puts "localai:nomic-embed-text" into the
// field, with a prefix the list does not show. The sizes appear as 1.9 GB (2019393189 / 1024^3 =
// 1.88) and 262 MB (274302450 / 1024^2 = 261.6), together 2.1 GB.
const QByteArray kTwoModels =
    "ollama\tllama3.2:3b\t2019393189\nlocalai\tnomic-embed-text\t274302450\n";

// The expected question in full, compared both with the recorded questions and with the text of
// the real box. The name passes through Apart here too, so an expectation is never the bare name
// between the words.
QString DownloadQuestion(const QString &model)
{
    return QStringLiteral("Download ") + Apart(model) +
           QStringLiteral("?\n\nModels can be large (a 7-8B model is about 5 GB). The download "
                          "runs until it is done.");
}

// A models page over the fake, whose answers the test writes into the fake's folder.
struct TModelsFixture : TModelsControls
{
    // A null user, unlike an empty one, writes no "user" file, so the script prints no user line
    // at all. The files must be in place before the window is made, because it reads the tool as
    // it starts.
    explicit TModelsFixture(const QByteArray &user = "ana", const QByteArray &models = kTwoModels)
    {
        // The script looks at arguments 1 and 2 for the plain reads ("models list") and at 3 and 4
        // for the live runs, where "--as" and the user stand in front; the model's name is then
        // "$5" inside the snippets.
        Fake.SetBehaviour(kBehaviour);
        if (!user.isNull())
            Write("user", user);
        Write("models", models);
        Form = std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"), TFakeVesk::Path(),
                                                       QStringLiteral("--tab"),
                                                       QStringLiteral("models")});
        // The reads at start have to end here. One still running would record its call after
        // ClearCalls below, and the exact call lists in the tests would no longer match.
        AwaitRuns();
        // A plain pointer for the inherited control lookups; Form keeps the ownership.
        Window = Form.get();
        Fake.ClearCalls();
    }

    // Replaces the whole file, so a second write changes the fake's next answer, and an empty one
    // serves as a go signal. A failed QVERIFY marks the test as failed but leaves only this
    // helper, not the test that called it.
    void Write(const char *name, const QByteArray &bytes) const
    {
        QFile file(Fake.Dir() + u'/' + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Declared before Form, so it is destroyed after it: the window goes first, while the fake
    // tool and its folder are still there.
    TFakeVesk Fake;
    std::unique_ptr<TMainForm> Form;
};

// Clicks the given button of the next real confirmation box and keeps its text, marked when the
// box would read it as markup rather than show it as it is.
void AnswerNextBox(QMessageBox::StandardButton answer, QString *text)
{
    // The zero timer fires when events are next handled, by which time the click that follows this
    // call has opened its box. So this has to be called before that click, and the string has to
    // live until the runs are awaited.
    QTimer::singleShot(0, [answer, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // With no box open the text stays empty, and the caller's comparison with the expected
        // question fails.
        if (box == nullptr)
            return;
        // AutoText lets Qt decide by the look of the text: a name like "x<b>y</b>" would be drawn
        // as bold text and lose its tags, so the user would be asked about a name other than the
        // one that runs.
        const bool plain = box->textFormat() == Qt::PlainText ||
                           (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
        *text = plain ? box->text() : QStringLiteral("(read as markup) ") + box->text();
        box->button(answer)->click();
    });
}

// The read of the list goes without "--as" and a user, unlike the pull and rm calls. It follows a
// finished download or a removal, so many expected call lists end with it.
const QStringList kListCall{"models", "list", "--raw"};

// The advice as the demo vesk gives it: addresses between words, before a ";".
const QByteArray kAdvice = "Where to find models:\n"
                           "  Ollama     https://ollama.com/library; type a name such as "
                           "llama3.2:3b\n"
                           "  llama.cpp  https://huggingface.co/models?library=gguf; type "
                           "hf:<user>/<repo> to list its .gguf files\n"
                           "  LocalAI    https://models.localai.io; type localai:<name>\n"
                           "Not these: ftp://a.org file:///etc/passwd mailto:a@b.org ollama.com\n";

// Stands in for the desktop's browser: every address the window opens, of every scheme the
// tests print, comes here instead.
class TBrowser : public QObject
{
    Q_OBJECT

public:
    // Handlers are found by scheme for the whole application, and Qt calls the slot by its name,
    // so Open has to stay a slot taking one QUrl. The schemes the pane must not open are caught as
    // well: a wrong opening then shows in Opened instead of starting a program.
    TBrowser()
    {
        for (const QString &scheme : Schemes())
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    // The registration outlives the object unless it is taken back, so the same schemes are unset
    // before the next test makes its own TBrowser.
    ~TBrowser() override
    {
        for (const QString &scheme : Schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // In the order of opening, with repeats kept, so two clicks on one address leave two entries.
    QStringList Opened;

public Q_SLOTS:
    void Open(const QUrl &url) { Opened.append(url.toString(QUrl::FullyEncoded)); }

private:
    // One list for the constructor and the destructor, so that what is set is also unset.
    static QStringList Schemes() { return {"http", "https", "ftp", "file", "mailto"}; }
};

// Where the character at a position of the pane's text is drawn: its middle, in the viewport.
QPoint PointOf(TOutputPane *pane, int position)
{
    return pane->CharacterRect(position).center();
}

// Takes the first occurrence and aims at its second character. Text that is not there gives -1 + 1
// = 0, the pane's first character, with no failure, so callers must pass text the pane holds and
// add to it where an earlier match would win, as "ollama.com\n" does.
QPoint PointOf(TOutputPane *pane, const QString &text)
{
    return PointOf(pane, int(pane->toPlainText().indexOf(text)) + 1);
}

// The pointer as a user moves it over the pane, no button held.
void MoveTo(TOutputPane *pane, const QPoint &point)
{
    // Sent straight to the viewport, so the hover has been worked out when this returns and the
    // cursor's shape can be read at once.
    QMouseEvent move(QEvent::MouseMove, point, pane->viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &move);
}

// The pane's context menu as a right click at the point opens it: its entries, and the one
// whose text is choose chosen.
QStringList PaneMenu(TOutputPane *pane, const QPoint &point, const QString &choose = {})
{
    // Both positions are needed: the local one tells the pane which character is meant, the global
    // one where the menu opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, pane->viewport()->mapToGlobal(point));
    QApplication::sendEvent(pane->viewport(), &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // A marker instead of an empty list, so that a menu that did not open cannot pass for one
    // without entries.
    if (menu == nullptr)
        return {QStringLiteral("(no menu)")};
    QStringList entries;
    for (QAction *action : menu->actions()) {
        // Drops the mnemonic sign and the shortcut after the TAB: "&Copy\tCtrl+C" becomes "Copy".
        // An entry is chosen by this bare text too.
        const QString text = action->text().remove(u'&').section(u'\t', 0, 0);
        entries.append(action->isSeparator() ? QStringLiteral("-") : text);
        if (!choose.isEmpty() && text == choose)
            action->trigger();
        // Waits after every entry, so what a triggered one started, such as filling the clipboard,
        // is done before the caller looks.
        AwaitRuns();
    }
    // An open popup would stay the active one and take the mouse and key events sent next.
    menu->close();
    return entries;
}

} // namespace

// Qt Test runs a slot that has a twin ending in _data once for each row the twin adds, with init
// before every one. The fixture is a local of the test, so no window or fake folder is carried
// from one row to the next.
class TestModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears what the previous test asked and the answers it left over. A test that sets no
    // answers afterwards gets the real message box, which is what the AnswerNextBox tests rely on.
    void init()
    {
        ClearAskedConfirmations();
        SetConfirmAnswers({});
    }

    void listReadsTheToolsLines_data();
    void listReadsTheToolsLines();
    void selectionFillsTheModelName_data();
    void selectionFillsTheModelName();

    void selectionStaysOverAReread_data();
    void selectionStaysOverAReread();
    void selectionStaysInView();

    void aHeaderSortsTheList_data();
    void aHeaderSortsTheList();
    void theOrderStaysOverARead();

    void emptyNameRunsNothing_data();
    void emptyNameRunsNothing();
    void downloadAsksUnlessItOnlyLists_data();
    void downloadAsksUnlessItOnlyLists();
    void downloadAnswersTheRealBox_data();
    void downloadAnswersTheRealBox();
    void downloadSucceedsAndReadsTheListAgain();
    void failedDownloadKeepsTheList();
    void emptyUserIsPassedAsAnEmptyArgument();
    void enterInTheFieldDoesWhatDownloadDoes_data();
    void enterInTheFieldDoesWhatDownloadDoes();
    void enterAnswersTheRealBox();
    void queueRunsEachInTurn();
    void queueTakesANameOnce();
    void queueLosesWhatIsTakenOut_data();
    void queueLosesWhatIsTakenOut();
    void closeWhileQueuedAsks_data();
    void closeWhileQueuedAsks();
    void removeReadsTheListWhateverTheStatus_data();
    void removeReadsTheListWhateverTheStatus();
    void removeAsksWithTheSizeTheListShows_data();
    void removeAsksWithTheSizeTheListShows();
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
    void addressesInThePaneOpenByAClick();
    void onlyAClickOnAnAddressOpensIt_data();
    void onlyAClickOnAnAddressOpensIt();
    void theMenuCopiesTheAddressUnderThePointer();
    void addressesAreReachedAndOpenedByKeys();
    void aHostileAddressOpensWhatIsUnderlined_data();
    void aHostileAddressOpensWhatIsUnderlined();
    void everyPaneOpensItsAddresses_data();
    void everyPaneOpensItsAddresses();
    void thePaneStaysATextToReadSelectAndCopy();

    void rowIsCopiedAsShown();
};

void TestModels::listReadsTheToolsLines_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("summary");

    // Expected both for empty output and for an error message on standard output: a line without
    // TABs is no row, so in each case no model is left.
    const QString none = QStringLiteral("No local models found (Ollama not running or empty, no "
                                        ".gguf files). Type one and press Download.");
    // 274302450 bytes are 261.6 MB, shown rounded to a whole number; only the GB sizes in these
    // tests have a decimal.
    Row("localai", QByteArray("localai\tnomic-embed-text\t274302450\n"),
        QStringList{"localai|nomic-embed-text|262 MB"}, "1 local models, 262 MB in all.");
    // CR LF, a lone CR and no line end at all must split alike. The total adds the bytes and not
    // the rounded texts: 1024 + 2048 + 1048576 = 1051648, which is shown as 1 MB.
    Row("in the tool's order, every line end",
        QByteArray("zeta\tb\t1024\r\nalpha\td\t2048\rmid\tf\t1048576"),
        QStringList{"zeta|b|1 KB", "alpha|d|2 KB", "mid|f|1 MB"}, "3 local models, 1 MB in all.");
    // A row needs three fields, so "ollama\tx" is dropped without a trace in the count, and 5
    // bytes round down to 0 KB.
    Row("two fields skipped, empty line skipped", QByteArray("ollama\tx\n\nollama\ty\t5\n"),
        QStringList{"ollama|y|0 KB"}, "1 local models, 0 KB in all.");
    // An empty size in the middle of the output keeps its row. It shows as "-", and the total
    // turns into "at least" because one size is missing from it.
    Row("empty size before another line", QByteArray("ollama\ta\t\nollama\tb\t2048\n"),
        QStringList{"ollama|a|-", "ollama|b|2 KB"}, "2 local models, at least 2 KB in all.");
    // The output is trimmed as a whole before it is split. That takes the last line's final TAB,
    // which leaves two fields, and so the row is skipped, though the same line further up would
    // have been kept.
    Row("last line's trailing TAB trimmed", QByteArray("ollama\ta\t1048576\nollama\tb\t\n"),
        QStringList{"ollama|a|1 MB"}, "1 local models, 1 MB in all.");
    // The same trimming at the front: with the TAB gone, "ollama" is the runner; otherwise the
    // fields would be shifted by one.
    Row("first line's leading TAB trimmed", QByteArray("\tollama\tm\t2048\n"),
        QStringList{"ollama|m|2 KB"}, "1 local models, 2 KB in all.");
    Row("extra fields", QByteArray("ollama\tm\t1024\tQ4\t\tx\n"), QStringList{"ollama|m|1 KB"},
        "1 local models, 1 KB in all.");
    // Fields are kept when empty, and "d" is no number, so both sizes show "-". With no size known
    // the summary gives no total at all.
    Row("empty fields kept", QByteArray("a\t\t\t\nb\tc\td\n"), QStringList{"a||-", "b|c|-"},
        "2 local models.");
    Row("empty", QByteArray(), QStringList{}, none);
    Row("failing tool's message", QByteArray("Error: cannot reach ollama\n"), QStringList{}, none);
}

void TestModels::listReadsTheToolsLines()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, rows);
    QFETCH(QString, summary);

    // The same output is read twice, at the start and by Refresh, so rows left over from the first
    // read would show up as doubles in the comparison below.
    TModelsFixture page("ana", output);
    page.Edit()->setText(QStringLiteral("typed"));
    page.Button("FModelsRefreshButton")->click();
    AwaitRuns();

    QCOMPARE(page.Fake.Calls(), QList<QStringList>{kListCall});
    QCOMPARE(page.Rows(), rows);
    QCOMPARE(page.Status()->text(), summary);
    QCOMPARE(page.Mark(), 0);
    // A list left with updates switched off after being filled would no longer repaint, although
    // its rows compare equal.
    QVERIFY(page.List()->updatesEnabled());
    QCOMPARE(page.Edit()->text(), QStringLiteral("typed"));
}

// The prefix belongs to the runner spelled exactly "localai"; "LocalAI" in the tool's output gives
// the bare name, as ollama does.
void TestModels::selectionFillsTheModelName_data()
{
    QTest::addColumn<QByteArray>("runner");
    QTest::addColumn<QString>("name");

    Row("localai", QByteArray("localai"), "localai:nomic-embed-text");
    Row("LocalAI", QByteArray("LocalAI"), "nomic-embed-text");
    Row("ollama", QByteArray("ollama"), "nomic-embed-text");
}

void TestModels::selectionFillsTheModelName()
{
    QFETCH(QByteArray, runner);
    QFETCH(QString, name);

    // A first row of another model makes sure that the name comes from the row chosen and not just
    // from the top of the list.
    TModelsFixture page("ana", "ollama\tfirst\t1\n" + runner + "\tnomic-embed-text\t274302450\n");
    SetCurrentRow(page.List(), 1);
    QCOMPARE(page.Edit()->text(), name);

    // Losing the selection is no choice of another model, so the field keeps its name, also over
    // the read that follows.
    page.List()->clearSelection();
    QCOMPARE(page.Edit()->text(), name);
    page.Button("FModelsRefreshButton")->click();
    AwaitRuns();
    QCOMPARE(page.Edit()->text(), name);
}

// The model chosen stays chosen by its runner and name, wherever the new read puts it; the field
// keeps what the user typed since.
void TestModels::selectionStaysOverAReread_data()
{
    QTest::addColumn<QByteArray>("how"); // the button that reads again
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("selected"); // in the new read, -1 for none

    // The model "b", selected in row 1 before, stands in row 2 here because "new" is put on top.
    // Keeping the row number instead of the model would select "a".
    const QByteArray moved = "ollama\tnew\t1\nollama\ta\t1\nollama\tb\t2\n";
    Row("Refresh, moved down", QByteArray("FModelsRefreshButton"), moved, 2);
    Row("Reload, moved down", QByteArray("FReloadButton"), moved, 2);
    Row("a download, moved down", QByteArray("FDownloadButton"), moved, 2);
    Row("a removal of another", QByteArray("FRemoveButton"), QByteArray("ollama\tb\t2\n"), 0);
    Row("gone", QByteArray("FModelsRefreshButton"), QByteArray("ollama\ta\t1\n"), -1);
    // The name alone does not identify a model: "b" of llama.cpp is a different one from "b" of
    // ollama, so nothing is selected.
    Row("the same name from another runner", QByteArray("FModelsRefreshButton"),
        QByteArray("ollama\ta\t1\nllama.cpp\tb\t2\n"), -1);
    Row("a read that failed", QByteArray("FModelsRefreshButton"), QByteArray(), -1);
}

void TestModels::selectionStaysOverAReread()
{
    QFETCH(QByteArray, how);
    QFETCH(QByteArray, after);
    QFETCH(int, selected);

    TModelsFixture page("ana", "ollama\ta\t1\nollama\tb\t2\n");
    SetCurrentRow(page.List(), 1);
    // The live runs change the list themselves: the snippet writes the new models file, with a
    // quoted end mark so that bash leaves the text as it is, and the page's read after the run
    // finds it. An empty "after" stands for failure and becomes "exit 3".
    const QByteArray next =
        after.isEmpty() ? QByteArray("exit 3") : "cat > \"$d/models\" <<'E'\n" + after + "E\n";
    page.Write("pull", next);
    page.Write("rm", next);
    if (how == "FModelsRefreshButton" || how == "FReloadButton") {
        page.Write("models", after);
        // An empty models file alone would be a successful read of no models; replacing the whole
        // script is what makes the read fail.
        if (after.isEmpty())
            page.Fake.SetBehaviour("exit 3");
    }
    // The field and the selection differ on purpose: the removal takes out "a", the typed name,
    // while "b" stays selected, and a restored selection must not write "b" into the field.
    page.Edit()->setText(QStringLiteral("a"));
    SetConfirmAnswers({true});
    Find<QPushButton>(*page.Form, how.constData())->click();
    AwaitRuns();

    QCOMPARE(SelectedRow(page.List()), selected);
    // The current row has to move with the selection, since the arrow keys go on from the current
    // row.
    if (selected >= 0)
        QCOMPARE(page.List()->currentIndex().row(), selected);
    QCOMPARE(page.Edit()->text(), QStringLiteral("a"));
}

// Restoring a selection is not enough if the user cannot see it, so the list has to scroll to the
// chosen row after a read.
void TestModels::selectionStaysInView()
{
    QByteArray models;
    for (int i = 0; i < 300; ++i)
        models += "ollama\tm" + QByteArray::number(i) + "\t1\n";
    TModelsFixture page("ana", models);
    QVERIFY(Shown(*page.Form));
    // Row 250 holds "m250", as the names count from 0.
    SetCurrentRow(page.List(), 250);
    // The chosen model comes to the top of the new read, far out of the list's view.
    page.Write("models", "ollama\tm250\t1\n" + models);
    // The start of the list is scrolled away first; row 0 can be in view afterwards only if the
    // page brings it there. The new read holds m250 twice, at rows 0 and 251, and the first one is
    // taken.
    page.List()->scrollToBottom();
    page.Button("FModelsRefreshButton")->click();
    AwaitRuns();

    QCOMPARE(SelectedRow(page.List()), 0);
    const QRect row = page.List()->visualRect(page.List()->currentIndex());
    QVERIFY(page.List()->viewport()->rect().contains(row));
}

// A click on a header sorts by it, the next reverses, the third gives back the tool's order:
// the names in natural order and any case, the sizes by bytes; the header shows it, also to a
// screen reader, and the chosen model stays chosen. The list's menu does the same by keyboard.
void TestModels::aHeaderSortsTheList_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QStringList>("names"); // in the order shown
    QTest::addColumn<QString>("heard");     // the header's description

    // The order in which the tool prints the models, which the third click has to bring back.
    const QStringList tool{"b10", "B9", "a", "c"};
    // Natural order compares the digits as a number and ignores case: B9 comes before b10 because
    // 9 < 10, where a plain text order would put "b10" first.
    Row("Model, once", 1, 1, false, QStringList{"a", "B9", "b10", "c"}, "sorted ascending");
    Row("Model, twice", 1, 2, false, QStringList{"c", "b10", "B9", "a"}, "sorted descending");
    Row("Model, three times", 1, 3, false, tool, "");
    // "a" has no readable size and sorts below the others, then 1024, 1066401792 and 2019393189
    // bytes. By their texts, "1.9 GB" would come before "1017 MB".
    Row("Size, once: bytes, not the text", 2, 1, false, QStringList{"a", "c", "b10", "B9"},
        "sorted ascending");
    Row("Size, twice", 2, 2, false, QStringList{"B9", "b10", "c", "a"}, "sorted descending");
    // llama.cpp, localai, then the two ollama rows: b10 stays ahead of c because the tool printed
    // it first.
    Row("Runner, once: ties keep the tool's order", 0, 1, false, QStringList{"B9", "a", "b10", "c"},
        "sorted ascending");
    Row("Size, by the menu", 2, 1, true, QStringList{"a", "c", "b10", "B9"}, "sorted ascending");
    Row("Size, by the menu three times", 2, 3, true, tool, "");
}

void TestModels::aHeaderSortsTheList()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(bool, byMenu);
    QFETCH(QStringList, names);
    QFETCH(QString, heard);

    // 1017 MB, 1.9 GB, a size that is not a number, 1 KB.
    TModelsFixture page("ana", "ollama\tb10\t1066401792\nllama.cpp\tB9\t2019393189\n"
                               "localai\ta\tbig\nollama\tc\t1024\n");
    QVERIFY(Shown(*page.Form));
    // Selects B9. The text is typed only after this, because selecting a row fills the field.
    SetCurrentRow(page.List(), 1);
    page.Edit()->setText(QStringLiteral("typed"));
    QHeaderView *header = page.List()->header();
    for (int i = 0; i < clicks; ++i) {
        if (byMenu) {
            QVERIFY(ChooseFromSortMenu(
                page.List(), page.List()->model()->headerData(column, Qt::Horizontal).toString()));
        } else {
            // Ten pixels into the section and halfway down, clear of its edge, where a press would
            // start resizing the column.
            const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        }
    }

    QStringList shown;
    for (int row = 0; row < RowCount(page.List()); ++row)
        shown.append(Cell(page.List(), row, 1));
    QCOMPARE(shown, names);
    // The third click has to take the arrow away again, as the list is back in the tool's order
    // and no column sorts it.
    QCOMPARE(header->isSortIndicatorShown(), !heard.isEmpty());
    if (!heard.isEmpty()) {
        QCOMPARE(header->sortIndicatorSection(), column);
        // Only one or two clicks get here: the rows with three expect an empty description.
        QCOMPARE(header->sortIndicatorOrder(),
                 clicks == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    QCOMPARE(page.List()
                 ->model()
                 ->headerData(column, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                 .toString(),
             heard);
    // Sorting moves B9 to another row, so the selection is looked up by the name in it and not by
    // its number.
    QCOMPARE(Cell(page.List(), SelectedRow(page.List()), 1), QStringLiteral("B9"));
    QVERIFY(page.List()->viewport()->rect().contains(
        page.List()->visualRect(page.List()->currentIndex())));
    // Moving the selected row must not count as a new choice, which would replace the typed text
    // with the row's name.
    QCOMPARE(page.Edit()->text(), QStringLiteral("typed"));
}

// The order chosen holds for what a new read brings, and the chosen model is still found.
void TestModels::theOrderStaysOverARead()
{
    TModelsFixture page("ana", "ollama\tb\t2048\nollama\ta\t1024\n");
    QVERIFY(Shown(*page.Form));
    QHeaderView *header = page.List()->header();
    // One click on Size sorts ascending: a (1024) in row 0 and b (2048) in row 1, the reverse of
    // the tool's order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    SetCurrentRow(page.List(), 1); // b
    page.Write("models", "ollama\tc\t4096\nollama\tb\t2048\nollama\td\t1\n");
    Find<QPushButton>(*page.Form, "FReloadButton")->click();
    AwaitRuns();

    // The tool printed c, b, d; by size that is d (1 byte), b, c.
    QCOMPARE(page.Rows(), (QStringList{"ollama|d|0 KB", "ollama|b|2 KB", "ollama|c|4 KB"}));
    QCOMPARE(SelectedRow(page.List()), 1);
    QVERIFY(header->isSortIndicatorShown());
    // Row 2 as shown is c, but the tool's third line is d: the field proves that a shown row is
    // mapped back to its own model.
    SetCurrentRow(page.List(), 2);
    QCOMPARE(page.Edit()->text(), QStringLiteral("c"));
}

// Blank text counts as empty, so spaces and a TAB give the same message as nothing at all. The two
// buttons word it differently, because a removal needs a model that is there.
void TestModels::emptyNameRunsNothing_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TMessage>("status");

    const TMessage download =
        AProblem(QStringLiteral("Type a model name first (see \"Where to find models\")."));
    const TMessage remove = AProblem(QStringLiteral("Pick a model in the list first."));
    Row("download, empty", QByteArray("FDownloadButton"), "", download);
    Row("download, blank", QByteArray("FDownloadButton"), " \t ", download);
    Row("remove, empty", QByteArray("FRemoveButton"), "", remove);
    Row("remove, blank", QByteArray("FRemoveButton"), "   ", remove);
}

// The check comes before everything else: no question is asked, nothing is run and the pane gets
// no command line.
void TestModels::emptyNameRunsNothing()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, typed);
    QFETCH(TMessage, status);

    TModelsFixture page;
    page.Edit()->setText(typed);
    page.Button(button.constData())->click();
    AwaitRuns();

    QCOMPARE(page.Said(), status);
    QVERIFY(page.Fake.Calls().isEmpty());
    QVERIFY(AskedConfirmations().isEmpty());
    QVERIFY(page.Pane()->toPlainText().isEmpty());
}

// What decides is the exact spelling: "hf:" in small letters without a name ending in ".gguf" only
// lists files. "x.GGUF" does not count as a file and so is not asked about, while "HF:" is not the
// prefix and is treated as a download.
void TestModels::downloadAsksUnlessItOnlyLists_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("asks");

    Row("repository", "hf:bartowski/Llama-3.2-3B-GGUF", false);
    Row("capital GGUF", "hf:bartowski/Llama-3.2-3B-GGUF/x.GGUF", false);
    Row("file", "hf:bartowski/Llama-3.2-3B-GGUF/x-Q4_K_M.gguf", true);
    Row("capital HF", "HF:bartowski/Llama-3.2-3B-GGUF", true);
    Row("link", "https://example.org/m.gguf", true);
    Row("ollama", "llama3.2:3b", true);
}

// Declining runs nothing and says nothing; a name that only lists runs without a question.
void TestModels::downloadAsksUnlessItOnlyLists()
{
    QFETCH(QString, model);
    QFETCH(bool, asks);

    TModelsFixture page;
    const QString before = page.Status()->text();
    // One refusal is prepared in all rows. Where a question comes, it stops the run; where none
    // may come, the run goes ahead in spite of it.
    SetConfirmAnswers({false});
    page.Edit()->setText(model);
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    QCOMPARE(AskedConfirmations(), asks ? QStringList{DownloadQuestion(model)} : QStringList{});
    if (asks) {
        QVERIFY(page.Fake.Calls().isEmpty());
        QCOMPARE(page.Status()->text(), before);
        QVERIFY(page.Pane()->toPlainText().isEmpty());
    } else {
        // Only the first call is looked at; the read of the list may follow it.
        QCOMPARE(page.Fake.Calls().value(0), (QStringList{"--as", "ana", "models", "pull", model}));
    }
}

// The box shows the name the user is about to download exactly as it will run, markup or not.
void TestModels::downloadAnswersTheRealBox_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("model");
    Row("yes", true, "llama3.2:3b");
    Row("no", false, "llama3.2:3b");
    Row("tags in the name", true, "x<b>y</b>");
    Row("entity in the name", false, "a&lt;b");
}

// Sets no prepared answers, so a real QMessageBox opens. The names with "<b>" and "&lt;" show that
// the box neither interprets nor changes them.
void TestModels::downloadAnswersTheRealBox()
{
    QFETCH(bool, yes);
    QFETCH(QString, model);

    TModelsFixture page;
    page.Write("pull", "echo pulled");
    const QString before = page.Status()->text();
    page.Edit()->setText(model);
    QString asked;
    // Armed before the click, as the box is there to be answered only after it.
    AnswerNextBox(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    // The empty line between question and note is the box's own text, not a layout trick.
    QCOMPARE(asked, DownloadQuestion(model));
    if (yes) {
        QCOMPARE(page.Fake.Calls().value(0), (QStringList{"--as", "ana", "models", "pull", model}));
        QCOMPARE(page.Status()->text(), "Done: " + Apart(model));
    } else {
        QVERIFY(page.Fake.Calls().isEmpty());
        QCOMPARE(page.Status()->text(), before);
    }
}

// Follows one download from the typed name to the new row. The snippet appends the model to the
// file the list is read from, so the row can appear only through the second read.
void TestModels::downloadSucceedsAndReadsTheListAgain()
{
    TModelsFixture page("ana", "ollama\told\t1024\n");
    page.Write("pull",
               "printf 'pulling 50%%\\rpulling 100%%\\n'; printf 'ollama\\tnew\\t1048576\\n' "
               ">>\"$d/models\"");
    // Ends without a line end, so the run has to start a new line of its own before its command.
    page.Pane()->setPlainText(QStringLiteral("earlier"));
    SetConfirmAnswers({true});
    // The blanks are cut off for the tool's argument only; the field must still hold them at the
    // end.
    page.Edit()->setText(QStringLiteral("  new \t"));
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    QCOMPARE(page.Fake.Calls(),
             (QList<QStringList>{{"--as", "ana", "models", "pull", "new"}, kListCall}));
    // The carriage return after "50%" starts its line over, so "pulling 100%" replaces it and only
    // the last state of the progress stays.
    QCOMPARE(page.Pane()->toPlainText(),
             QStringLiteral("earlier\n> vesk models pull new\npulling 100%\n"));
    QCOMPARE(page.Rows(), (QStringList{"ollama|old|1 KB", "ollama|new|1 MB"}));
    QCOMPARE(page.Status()->text(), "Done: " + Apart("new"));
    QCOMPARE(page.Mark(), 0);
    QCOMPARE(page.Edit()->text(), QStringLiteral("  new \t"));
    QVERIFY(page.Idle());
}

// A failed download changes nothing in the list, so the page does not read it again, and the
// status line points to the tool's own message in the pane.
void TestModels::failedDownloadKeepsTheList()
{
    TModelsFixture page;
    page.Write("pull", "echo 'Error: pull model manifest: file does not exist'; exit 1");
    // Emptied behind the page's back: a read after the failure would leave no rows, so the two
    // rows found below show that there was none.
    page.Write("models", "");
    SetConfirmAnswers({true});
    page.Edit()->setText(QStringLiteral("nosuch:7b"));
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    QCOMPARE(page.Fake.Calls(),
             (QList<QStringList>{{"--as", "ana", "models", "pull", "nosuch:7b"}}));
    QCOMPARE(page.Pane()->toPlainText(),
             QStringLiteral("> vesk models pull nosuch:7b\nError: pull model manifest: file does "
                            "not exist\n"));
    QCOMPARE(RowCount(page.List()), 2);
    QCOMPARE(page.Said(), AProblem("the download of " + Apart("nosuch:7b") +
                                   " did not finish (see the text above)"));
    QVERIFY(page.Idle());
}

// With no user known, "--as" is still followed by an argument, an empty one. Leaving it out would
// make the tool take "models" as the user's name.
void TestModels::emptyUserIsPassedAsAnEmptyArgument()
{
    // Braces, because with round brackets this line would declare a function. The null array means
    // that no "user" file is written.
    TModelsFixture page{QByteArray()};
    SetConfirmAnswers({true, true});
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    page.Button("FDownloadButton")->click();
    AwaitRuns();
    page.Button("FRemoveButton")->click();
    AwaitRuns();

    const QList<QStringList> calls = page.Fake.Calls();
    // Two calls per action: pull, list, rm, list. So the ones with a user are at 0 and 2.
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls.at(0), (QStringList{"--as", "", "models", "pull", "llama3.2:3b"}));
    QCOMPARE(calls.at(2), (QStringList{"--as", "", "models", "rm", "llama3.2:3b", "--yes"}));
}

namespace {

// What an action left behind: the tool's calls, the questions asked, the status line and its
// mark, and the pane.
QString Outcome(const TModelsFixture &page)
{
    // Put into one string so that two ways of doing a thing can be compared as a whole, and a
    // difference in any part shows in the failure message.
    return QStringList{page.Fake.CallLines().join(u'|'), AskedConfirmations().join(u'|'),
                       page.Status()->text(), QString::number(page.Mark()),
                       page.Pane()->toPlainText()}
        .join(u'\n');
}

} // namespace

// Enter, on the main keys or the keypad's, with any text the field may hold and any answer to
// the question, ends as a click on Download ends.
void TestModels::enterInTheFieldDoesWhatDownloadDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<TMessage>("status");

    const TMessage empty =
        AProblem(QStringLiteral("Type a model name first (see \"Where to find models\")."));
    Row("Return, yes", int(Qt::Key_Return), " llama3.2:3b ", true,
        AMessage("Done: " + Apart("llama3.2:3b")));
    Row("keypad Enter, yes", int(Qt::Key_Enter), "llama3.2:3b", true,
        AMessage("Done: " + Apart("llama3.2:3b")));
    // Declining leaves the summary from the start in place: 2019393189 + 274302450 bytes are 2.1
    // GB.
    Row("Return, no", int(Qt::Key_Return), "llama3.2:3b", false,
        AMessage("2 local models, 2.1 GB in all."));
    // The prepared answer is no, yet the run goes ahead, because a name that only lists is not
    // asked about.
    Row("Return, a name that only lists", int(Qt::Key_Return), "hf:bartowski/Llama-3.2-3B-GGUF",
        false, AMessage("Done: " + Apart("hf:bartowski/Llama-3.2-3B-GGUF")));
    Row("Return, empty", int(Qt::Key_Return), "", true, empty);
    Row("keypad Enter, blank", int(Qt::Key_Enter), "  ", true, empty);
    Row("Return, the tool fails", int(Qt::Key_Return), "nosuch:7b", true,
        AProblem("the download of " + Apart("nosuch:7b") + " did not finish (see the text above)"));
}

void TestModels::enterInTheFieldDoesWhatDownloadDoes()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(TMessage, status);

    QStringList outcomes;
    // The click comes first and is the pattern: outcomes holds it at 0 and the key's result at 1.
    for (const bool byKey : {false, true}) {
        // init runs once per data row, not per round of this loop, so the questions of the first
        // round have to be dropped here or the second outcome would hold both.
        ClearAskedConfirmations();
        TModelsFixture page;
        // Fails for one name only; the other rows print a line and succeed.
        page.Write("pull", "echo pulled; [ \"$5\" != nosuch:7b ] || exit 1");
        SetConfirmAnswers({yes});
        page.Edit()->setText(typed);
        if (byKey)
            QTest::keyClick(page.Edit(), Qt::Key(key));
        else
            page.Button("FDownloadButton")->click();
        AwaitRuns();
        QCOMPARE(page.Said(), status);
        QVERIFY(page.Idle());
        outcomes.append(Outcome(page));
    }
    QCOMPARE(outcomes.at(1), outcomes.at(0));
}

// Enter in the field leads to the same real box as the button. It is armed for Yes before the key
// is pressed, since the key opens it.
void TestModels::enterAnswersTheRealBox()
{
    TModelsFixture page;
    page.Write("pull", "echo pulled");
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    QString asked;
    AnswerNextBox(QMessageBox::Yes, &asked);
    QTest::keyClick(page.Edit(), Qt::Key_Return);
    AwaitRuns();

    QCOMPARE(asked, DownloadQuestion(QStringLiteral("llama3.2:3b")));
    QCOMPARE(page.Fake.CallLines(),
             (QStringList{"--as ana models pull llama3.2:3b", "models list --raw"}));
    QCOMPARE(page.Status()->text(), "Done: " + Apart("llama3.2:3b"));
}

// While a download runs, Download takes names for a queue, asking first; each starts as the
// one before it ends, a Stop ends only the one running, and the queue goes with the last.
void TestModels::queueRunsEachInTurn()
{
    TModelsFixture page;
    page.Write("pull", kQueuedPull);
    // One answer for the running download and one for each of the two names queued; queued names
    // are not asked about again when their turn comes.
    SetConfirmAnswers({true, true, true});
    auto *download = page.Button("FDownloadButton");
    QString caption;
    bool enabled = false;
    QString queued;
    QString heard;
    QString added;
    QStringList removeNames;
    QString whileSecond;
    bool hiddenWhileLast = false;
    TDuringRun during;
    // The three steps hang on names printed by the snippet. The second name appears only after the
    // first step writes its go file, and the third only after the second step presses Stop, so the
    // order is fixed without any sleeping.
    during.When([&] { return page.Pane()->toPlainText().contains(u"pulling llama3.2:3b"); },
                [&] {
                    // The state is copied out while the download is still held and compared after
                    // the runs, when the caption and the queue have changed again.
                    caption = download->text();
                    enabled = download->isEnabled();
                    page.Edit()->setText(QStringLiteral("mistral:7b"));
                    QTest::keyClick(page.Edit(), Qt::Key_Return);
                    page.Edit()->setText(QStringLiteral("gemma2:2b"));
                    download->click();
                    queued = page.QueueText();
                    heard = page.Queue()->accessibleDescription();
                    added = page.Status()->text();
                    for (QPushButton *remove : page.RemoveButtons())
                        removeNames.append(remove->accessibleName());
                    // Lets the first download end. The file's name is "go-" and the model's name,
                    // just as the snippet looks for it.
                    page.Write("go-llama3.2:3b", "");
                });
    during.When([&] { return page.Pane()->toPlainText().contains(u"pulling mistral:7b"); },
                [&] {
                    whileSecond = page.QueueText();
                    // No go file is written for mistral:7b, so it ends through Stop; the queue
                    // still has to go on to gemma2:2b.
                    page.Button("FStopButton")->click();
                });
    during.When([&] { return page.Pane()->toPlainText().contains(u"pulling gemma2:2b"); },
                [&] {
                    // The last name has left the queue once its download runs, so the row has
                    // nothing to show and is hidden before the run is over.
                    hiddenWhileLast = page.Queue()->isHidden();
                    page.Write("go-gemma2:2b", "");
                });
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    download->click();
    AwaitRuns();

    // Zero means that all three steps ran. Otherwise the variables below would still hold their
    // starting values and the failures would point the wrong way.
    QCOMPARE(during.Left(), 0);
    QCOMPARE(caption, QStringLiteral("Add to queue"));
    QVERIFY(enabled);
    QCOMPARE(AskedConfirmations(),
             (QStringList{DownloadQuestion("llama3.2:3b"), DownloadQuestion("mistral:7b"),
                          DownloadQuestion("gemma2:2b")}));
    QCOMPARE(queued, "Next: " + Apart("mistral:7b") + ", " + Apart("gemma2:2b"));
    QCOMPARE(heard, queued);
    QCOMPARE(added, "Added to the queue: " + Apart("gemma2:2b"));
    QCOMPARE(removeNames, (QStringList{"Remove " + Apart("mistral:7b") + " from the queue",
                                       "Remove " + Apart("gemma2:2b") + " from the queue"}));
    QCOMPARE(whileSecond, "Next: " + Apart("gemma2:2b"));
    QVERIFY(hiddenWhileLast);
    // The list is read after the first and the last download but not after mistral:7b, which was
    // stopped.
    QCOMPARE(page.Fake.CallLines(),
             (QStringList{"--as ana models pull llama3.2:3b", "models list --raw",
                          "--as ana models pull mistral:7b", "--as ana models pull gemma2:2b",
                          "models list --raw"}));
    QVERIFY(
        page.Pane()->toPlainText().contains(u"> vesk models pull mistral:7b\npulling "
                                            u"mistral:7b\nStopped.\n> vesk models pull gemma2:2b"));
    QCOMPARE(page.Status()->text(), "Done: " + Apart("gemma2:2b"));
    QCOMPARE(download->text(), QStringLiteral("Download"));
    QVERIFY(page.Queue()->isHidden());
    QVERIFY(page.Idle());
}

// A name goes into the queue once; one that only lists is asked nothing, as Download does; an
// "&" in a name marks no key on its button.
void TestModels::queueTakesANameOnce()
{
    TModelsFixture page;
    page.Write("pull", kQueuedPull);
    SetConfirmAnswers({true, true});
    QStringList said;
    QStringList captions;
    TDuringRun during;
    during.When([&] { return page.Pane()->toPlainText().contains(u"pulling llama3.2:3b"); },
                [&] {
                    // Three cases in turn: the name that is running, a new one, and that one
                    // again. The running download counts as queued, so it is refused just like a
                    // repeated name.
                    for (const char *name : {"llama3.2:3b", "hf:me&x", "hf:me&x"}) {
                        page.Edit()->setText(QString::fromLatin1(name));
                        QTest::keyClick(page.Edit(), Qt::Key_Return);
                        said.append(page.Status()->text());
                    }
                    for (QPushButton *remove : page.RemoveButtons())
                        captions.append(remove->text());
                    // Both go files are written only after the last name was tried, so neither
                    // download can end in between.
                    page.Write("go-llama3.2:3b", "");
                    page.Write("go-hf:me&x", "");
                });
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    // Exactly one button, for the one name taken. A single "&" in a button's text is read as the
    // mark of a shortcut key and not drawn, so it has to be doubled.
    QCOMPARE(captions, QStringList{QStringLiteral("\u00d7 ") +
                                   Apart("hf:me&x").replace(u'&', QStringLiteral("&&"))});
    QCOMPARE(said, (QStringList{Apart("llama3.2:3b") + " is in the queue already.",
                                "Added to the queue: " + Apart("hf:me&x"),
                                Apart("hf:me&x") + " is in the queue already."}));
    // Two answers were prepared but only the first name was asked about: "hf:me&x" only lists, and
    // the repeated names are refused without a question.
    QCOMPARE(AskedConfirmations(), QStringList{DownloadQuestion("llama3.2:3b")});
    QCOMPARE(page.Fake.CallLines(),
             (QStringList{"--as ana models pull llama3.2:3b", "models list --raw",
                          "--as ana models pull hf:me&x", "models list --raw"}));
}

// Names can be taken out one at a time or all at once, by mouse or by keyboard. Whatever is taken
// out must vanish from the row's text and must not be downloaded later.
void TestModels::queueLosesWhatIsTakenOut_data()
{
    QTest::addColumn<QByteArray>("control"); // the object name, the n-th of that name
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QStringList>("pulled");

    Row("the first, by mouse", QByteArray("FQueueRemoveButton"), 0, false,
        "Next: " + Apart("gemma2:2b"), QStringList{"llama3.2:3b", "gemma2:2b"});
    Row("the last, by keyboard", QByteArray("FQueueRemoveButton"), 1, true,
        "Next: " + Apart("mistral:7b"), QStringList{"llama3.2:3b", "mistral:7b"});
    Row("Clear queue, by mouse", QByteArray("FClearQueueButton"), 0, false, "",
        QStringList{"llama3.2:3b"});
    Row("Clear queue, by keyboard", QByteArray("FClearQueueButton"), 0, true, "",
        QStringList{"llama3.2:3b"});
}

void TestModels::queueLosesWhatIsTakenOut()
{
    QFETCH(QByteArray, control);
    QFETCH(int, nth);
    QFETCH(bool, keyboard);
    QFETCH(QString, left);
    QFETCH(QStringList, pulled);

    TModelsFixture page;
    // The window has to be active and not just visible, or no widget in it would get the keyboard
    // focus that is checked below.
    QVERIFY(ShownActive(*page.Form));
    page.Write("pull", kQueuedPull);
    // These go files are there from the start, so a queued download that does run ends at once;
    // only llama3.2:3b holds the queue until the step is done.
    page.Write("go-mistral:7b", "");
    page.Write("go-gemma2:2b", "");
    SetConfirmAnswers({true, true, true});
    QString shown;
    bool hidden = false;
    bool focusKept = false;
    TDuringRun during;
    during.When(
        [&] { return page.Pane()->toPlainText().contains(u"pulling llama3.2:3b"); },
        [&] {
            for (const char *name : {"mistral:7b", "gemma2:2b"}) {
                page.Edit()->setText(QString::fromLatin1(name));
                page.Button("FDownloadButton")->click();
            }
            // Looks in the whole window, as the buttons of the queue all share one object name;
            // nth picks among them, and a number past the end gives null.
            QPushButton *button =
                page.Form->findChildren<QPushButton *>(QString::fromLatin1(control)).value(nth);
            QVERIFY(button != nullptr);
            if (keyboard) {
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                button->click();
            }
            shown = page.QueueText();
            hidden = page.Queue()->isHidden();
            // Taking a name out leaves the focus in the row; clearing it, in the field.
            QWidget *focus = QApplication::focusWidget();
            // With the mouse the focus is not judged. By keyboard it must not be lost along with
            // the button that had it: it stays within the queue's row while names are left and
            // goes to the field when the queue is empty.
            focusKept = !keyboard ||
                        (left.isEmpty() ? focus == page.Edit() : page.Queue()->isAncestorOf(focus));
            page.Write("go-llama3.2:3b", "");
        });
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    QCOMPARE(during.Left(), 0);
    QCOMPARE(shown, left);
    QCOMPARE(hidden, left.isEmpty());
    QVERIFY(focusKept);
    QStringList pulls;
    // Argument 3 is "pull" only in calls that start with "--as" and a user; "models list --raw"
    // has three arguments, for which value(3) gives an empty string.
    for (const QStringList &call : page.Fake.Calls()) {
        if (call.value(3) == u"pull")
            pulls.append(call.value(4));
    }
    QCOMPARE(pulls, pulled);
}

// A close while names wait asks as for a running download, also between two downloads, where
// only the list's read runs; Keep running lets the queue go on.
void TestModels::closeWhileQueuedAsks_data()
{
    QTest::addColumn<bool>("between");
    QTest::addColumn<bool>("stop");

    Row("during a download, Keep running", false, false);
    Row("during a download, Stop and close", false, true);
    Row("between two downloads, Keep running", true, false);
    Row("between two downloads, Stop and close", true, true);
}

void TestModels::closeWhileQueuedAsks()
{
    QFETCH(bool, between);
    QFETCH(bool, stop);

    TModelsFixture page;
    page.Form->show();
    page.Write("pull", kQueuedPull);
    // Written after the start's read, so that one is not held. The first read afterwards leaves
    // the file "listing" as a sign that it has begun and waits for "go-list", at most 1000 times
    // 0.01 seconds; later reads end at once.
    page.Write("list", "[ -e \"$d/listing\" ] && exit 0; : >\"$d/listing\"; for i in $(seq 1000); "
                       "do [ -e \"$d/go-list\" ] && break; sleep 0.01; done");
    // Two answers for the downloads, the third for the question on closing.
    SetConfirmAnswers({true, true, stop});
    bool closed = false;
    TDuringRun during;
    during.When([&] { return page.Pane()->toPlainText().contains(u"pulling llama3.2:3b"); },
                [&] {
                    page.Edit()->setText(QStringLiteral("mistral:7b"));
                    page.Button("FDownloadButton")->click();
                    // Lets the first download end, so the page moves on to the held read of the
                    // list. Otherwise the close comes while llama3.2:3b is still running.
                    if (between)
                        page.Write("go-llama3.2:3b", "");
                });
    // Between two downloads the moment is known by the file the read leaves; during a download
    // there is nothing more to wait for.
    during.When([&] { return !between || QFile::exists(page.Fake.Dir() + "/listing"); },
                [&] {
                    // close() returns false when the window refuses to go, which is what Keep
                    // running has to lead to.
                    closed = page.Form->close();
                    // Releases everything that may still wait, whichever row is tested, so that
                    // the runs end soon.
                    for (const char *go : {"go-llama3.2:3b", "go-list", "go-mistral:7b"})
                        page.Write(go, "");
                });
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    QCOMPARE(during.Left(), 0);
    // The third question, after the two for the downloads. Its wording is the same between
    // downloads, although just the read of the list is running then.
    QCOMPARE(AskedConfirmations().value(2),
             QStringLiteral("A download is running. Stop it and close the window?"));
    QCOMPARE(closed, stop);
    // The queued download starts if and only if the window stayed open.
    QCOMPARE(page.Fake.CallLines().contains(u"--as ana models pull mistral:7b"), !stop);
    QCOMPARE(page.Form->IsClosing(), stop);
}

// Both snippets empty the models file, and the second then reports failure. A removal may have
// taken files away before it failed, so the list must be read again in either case.
void TestModels::removeReadsTheListWhateverTheStatus_data()
{
    QTest::addColumn<QByteArray>("rm");
    QTest::addColumn<TMessage>("status");

    Row("removed", QByteArray("echo deleted; : >\"$d/models\""),
        AMessage("Removed: " + Apart("localai:nomic-embed-text")));
    Row("failed", QByteArray("echo deleted; : >\"$d/models\"; exit 2"),
        AProblem("could not remove " + Apart("localai:nomic-embed-text")));
}

// Selects the LocalAI model, so the question, the command and the status line all have to carry
// the prefixed name and not the one in the row.
void TestModels::removeReadsTheListWhateverTheStatus()
{
    QFETCH(QByteArray, rm);
    QFETCH(TMessage, status);

    TModelsFixture page;
    page.Write("rm", rm);
    page.Pane()->setPlainText(QStringLiteral("before\n"));
    SetCurrentRow(page.List(), 1);
    SetConfirmAnswers({true});
    page.Button("FRemoveButton")->click();
    AwaitRuns();

    QCOMPARE(AskedConfirmations(), QStringList{"Remove " + Apart("localai:nomic-embed-text") +
                                               " (262 MB) from this computer?"});
    QCOMPARE(page.Fake.Calls(),
             (QList<QStringList>{
                 {"--as", "ana", "models", "rm", "localai:nomic-embed-text", "--yes"}, kListCall}));
    // Unlike a download, a removal writes no command line into the pane; its output follows the
    // text that was there.
    QCOMPARE(page.Pane()->toPlainText(), QStringLiteral("before\ndeleted\n"));
    QCOMPARE(RowCount(page.List()), 0);
    QCOMPARE(page.Said(), status);
    // The name stays in the field although its row is gone.
    QCOMPARE(page.Edit()->text(), QStringLiteral("localai:nomic-embed-text"));
    QVERIFY(page.Idle());
}

// The size is a help to the user, so it is given only when it surely belongs to the name asked
// about. In all other cases the question leaves it out instead of guessing.
void TestModels::removeAsksWithTheSizeTheListShows_data()
{
    QTest::addColumn<QByteArray>("models");
    QTest::addColumn<int>("selected"); // -1: the name is typed
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("question");

    // One name under two runners, with 1.9 GB and 262 MB, so the name alone cannot tell which size
    // is meant.
    const QByteArray twoRunners = "ollama\tm\t2019393189\nllama.cpp\tm\t274302450\n";
    Row("typed, listed", kTwoModels, -1, "llama3.2:3b",
        "Remove " + Apart("llama3.2:3b") + " (1.9 GB) from this computer?");
    Row("selected, LocalAI's prefix", kTwoModels, 1, "",
        "Remove " + Apart("localai:nomic-embed-text") + " (262 MB) from this computer?");
    Row("not listed", kTwoModels, -1, "gemma2:2b",
        "Remove " + Apart("gemma2:2b") + " from this computer?");
    // LocalAI's model goes by "localai:nomic-embed-text"; the bare name matches no row, although
    // the list shows exactly that text.
    Row("LocalAI's name without its prefix", kTwoModels, -1, "nomic-embed-text",
        "Remove " + Apart("nomic-embed-text") + " from this computer?");
    Row("size not known", QByteArray("ollama\tm\tbig\n"), -1, "m",
        "Remove " + Apart("m") + " from this computer?");
    // Here the selection decides between the two: row 1 is llama.cpp's, with 262 MB.
    Row("two runners, the selected one's", twoRunners, 1, "",
        "Remove " + Apart("m") + " (262 MB) from this computer?");
    Row("two runners, typed: not one size", twoRunners, -1, "m",
        "Remove " + Apart("m") + " from this computer?");
    // The text in the field goes before the selection: row 1 is selected, but the question names
    // the typed model and gives its 1.9 GB.
    Row("selected, then another name typed", kTwoModels, 1, "llama3.2:3b",
        "Remove " + Apart("llama3.2:3b") + " (1.9 GB) from this computer?");
}

void TestModels::removeAsksWithTheSizeTheListShows()
{
    QFETCH(QByteArray, models);
    QFETCH(int, selected);
    QFETCH(QString, model);
    QFETCH(QString, question);

    TModelsFixture page("ana", models);
    // Selecting comes first and typing second, as selecting fills the field and would overwrite
    // the typed name.
    if (selected >= 0)
        SetCurrentRow(page.List(), selected);
    if (!model.isEmpty())
        page.Edit()->setText(model);
    // Declined in every row: only the wording is of interest, and nothing may reach the tool.
    SetConfirmAnswers({false});
    page.Button("FRemoveButton")->click();
    AwaitRuns();

    QCOMPARE(AskedConfirmations(), QStringList{question});
    QVERIFY(page.Fake.Calls().isEmpty());
}

void TestModels::removeAnswersTheRealBox_data()
{
    QTest::addColumn<bool>("yes");
    Row("yes", true);
    Row("no", false);
}

// The same check as for downloads, on the removal's real box. The typed name is in the list, so
// the question includes its size.
void TestModels::removeAnswersTheRealBox()
{
    QFETCH(bool, yes);

    TModelsFixture page;
    const QString before = page.Status()->text();
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    QString asked;
    AnswerNextBox(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
    page.Button("FRemoveButton")->click();
    AwaitRuns();

    QCOMPARE(asked, "Remove " + Apart("llama3.2:3b") + " (1.9 GB) from this computer?");
    if (yes) {
        QCOMPARE(page.Fake.Calls().value(0),
                 (QStringList{"--as", "ana", "models", "rm", "llama3.2:3b", "--yes"}));
        QCOMPARE(page.Status()->text(), "Removed: " + Apart("llama3.2:3b"));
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

    // Empty: no call at all, neither a removal nor a read of the list.
    const QList<QStringList> kept;
    Row("remove, Return", QByteArray("FRemoveButton"), int(Qt::Key_Return), kept);
    Row("remove, keypad Enter", QByteArray("FRemoveButton"), int(Qt::Key_Enter), kept);
    Row("remove, Space", QByteArray("FRemoveButton"), int(Qt::Key_Space), kept);
    // For a download Enter means yes, so the pull runs and the list is read after it.
    Row("download, Return", QByteArray("FDownloadButton"), int(Qt::Key_Return),
        QList<QStringList>{{"--as", "ana", "models", "pull", "llama3.2:3b"}, kListCall});
}

void TestModels::aKeyPressAnswersTheBoxsDefault()
{
    QFETCH(QByteArray, button);
    QFETCH(int, key);
    QFETCH(QList<QStringList>, calls);

    TModelsFixture page;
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
        // The box itself takes the key if none of its controls has the focus.
        QWidget *focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
        QTest::keyClick(focus, Qt::Key(key));
        pressed = true;
        if (box->isVisible()) // a key that answers nothing must not leave the test waiting
            static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
    });
    page.Button(button.constData())->click();
    AwaitRuns();

    // Without this, a box that never opened would pass as a model kept, since the expected calls
    // are empty there too.
    QVERIFY(pressed);
    QCOMPARE(page.Fake.Calls(), calls);
    if (calls.isEmpty())
        QCOMPARE(page.Status()->text(), before);
}

// A name the tool printed goes back to it as the very bytes it printed; one with a byte that is
// not UTF-8 (a Latin-1 file name), which QProcess would pass as U+FFFD, or with a NUL, at which
// the argument would end, is not sent at all, and nothing is asked first.
void TestModels::namesGoBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QList<QByteArray>>("sent"); // empty when nothing may be
    QTest::addColumn<QByteArray>("refused");     // the text the status line names then
    QTest::addColumn<QString>("why");            // and what it says of it

    const QList<QByteArray> none;
    const QString notUtf8 =
        QStringLiteral("holds a byte that is not UTF-8, which cannot be passed to it unchanged.");
    const QString nul = QStringLiteral("holds a NUL character, which cannot be passed to it "
                                       "unchanged.");
    // UTF-8 for U+2400, a visible sign for NUL, so the message can show where in the name the
    // character stands.
    const QByteArray nulPicture = "\xe2\x90\x80";
    // The byte 0xE9 is a letter in Latin-1, but in UTF-8 it opens a sequence of three bytes, and
    // the "l" after it cannot continue one.
    Row("Remove, a Latin-1 name", QByteArray("ana"), QByteArray("mod\xe9l.gguf"),
        QByteArray("FRemoveButton"), none, QByteArray("mod\xe9l.gguf"), notUtf8);
    Row("Download, a Latin-1 name", QByteArray("ana"), QByteArray("mod\xe9l.gguf"),
        QByteArray("FDownloadButton"), none, QByteArray("mod\xe9l.gguf"), notUtf8);
    // The user's name is an argument as well, so it is held to the same rule although the model's
    // name is fine.
    Row("Remove, a Latin-1 user name", QByteArray("Jos\xe9"), QByteArray("llama3.2:3b"),
        QByteArray("FRemoveButton"), none, QByteArray("Jos\xe9"), notUtf8);
    // The length is given because the array would otherwise end at the NUL: 6 characters, the NUL
    // and 5 more make 12.
    Row("Remove, a name with a NUL", QByteArray("ana"), QByteArray("llama3\0-evil", 12),
        QByteArray("FRemoveButton"), none, "llama3" + nulPicture + "-evil", nul);
    Row("Download, a name with a NUL", QByteArray("ana"), QByteArray("llama3\0-evil", 12),
        QByteArray("FDownloadButton"), none, "llama3" + nulPicture + "-evil", nul);
    // U+FFFD printed by the tool as proper UTF-8 is an ordinary character and is sent. It must not
    // be confused with the U+FFFD that a decoder puts in place of a bad byte.
    Row("Remove, the replacement character printed as UTF-8", QByteArray("ana"),
        QByteArray("mod\xef\xbf\xbdl.gguf"), QByteArray("FRemoveButton"),
        QList<QByteArray>{"--as", "ana", "models", "rm", "mod\xef\xbf\xbdl.gguf", "--yes"},
        QByteArray(), QString());
    Row("Download, Latin-1 written as UTF-8", QByteArray("Jos\xc3\xa9"),
        QByteArray("mod\xc3\xa9l.gguf"), QByteArray("FDownloadButton"),
        QList<QByteArray>{"--as", "Jos\xc3\xa9", "models", "pull", "mod\xc3\xa9l.gguf"},
        QByteArray(), QString());
}

void TestModels::namesGoBackByteForByte()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, button);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QByteArray, refused);
    QFETCH(QString, why);

    TModelsFixture page(user, "llama.cpp\t" + model + "\t2019393189\n");
    SetCurrentRow(page.List(), 0);
    // The bytes come back from the field's text unchanged, so a byte that is not UTF-8 survives
    // the way from the output over the list to the field. Without that, the page could not tell
    // which names to refuse.
    QCOMPARE(KeptBytes(page.Edit()->text()), model);
    SetConfirmAnswers({true});
    page.Button(button.constData())->click();
    AwaitRuns();

    if (sent.isEmpty()) {
        // Compared as raw bytes here and below, since decoding the arguments first could hide the
        // very change the test looks for.
        QCOMPARE(page.Fake.RawCalls().size(), 0);
        QCOMPARE(AskedConfirmations(), QStringList());
        QCOMPARE(page.Said(), AProblem("vesk was not run: \"" + Apart(DecodeKeepingBytes(refused)) +
                                       "\" " + why));
        QCOMPARE(page.Rows().size(), 1);
    } else {
        QCOMPARE(page.Fake.RawCalls().value(0), sent);
    }
    QVERIFY(page.Idle());
}

// Behind every action's own check, the live runner sends nothing changed either.
void TestModels::liveRunRefusesWhatWouldReachTheToolChanged()
{
    TModelsFixture page;
    page.Pane()->setPlainText(QStringLiteral("before"));
    const QString name = DecodeKeepingBytes("mod\xe9l.gguf");
    // Calls the runner directly, past the buttons and their checks. A refused run ends with the
    // status -1, without starting the tool.
    QCOMPARE(StatusOf(Await(page.Form->RunVeskLive(
                 {QStringLiteral("models"), QStringLiteral("rm"), name}, page.Pane()))),
             -1);
    QCOMPARE(page.Fake.RawCalls().size(), 0);
    // Here the refusal goes into the pane, on a line of its own after the open "before", whereas
    // the buttons report it in the status line.
    QCOMPARE(page.Pane()->toPlainText(),
             "before\nvesk was not run: \"" + Apart(name) +
                 "\" holds a byte that is not UTF-8, which cannot be passed to it unchanged.\n");
}

// The window is gone: nothing more is run or shown once the tool has been stopped.
void TestModels::closingDuringARemovalReportsNothing()
{
    TModelsFixture page;
    // exec puts the sleep in the shell's place, so stopping the tool's process ends the sleep too
    // and leaves no child behind.
    page.Write("rm", "echo start; exec sleep 30");
    page.Form->show();
    const QString before = page.Status()->text();
    page.Edit()->setText(QStringLiteral("llama3.2:3b"));
    SetConfirmAnswers({true, true}); // remove it; then Stop and close
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (page.Pane()->toPlainText().contains(u"start")) {
            // Stopped before closing: the close asks a question and waits for the run to end, and
            // a further tick would close the window a second time.
            poll.stop();
            page.Form->close();
        }
    });
    poll.start();
    page.Button("FRemoveButton")->click();
    AwaitRuns();

    // The removal is the only call: the read of the list that normally follows is left out once
    // the window is closing.
    QCOMPARE(page.Fake.CallLines(), QStringList{"--as ana models rm llama3.2:3b --yes"});
    QCOMPARE(page.Status()->text(), before);
    QCOMPARE(RowCount(page.List()), 2);
}

void TestModels::findModelsAppendsOnANewLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The three states the pane can be in. Only an open line gets a line end first, so no empty
    // line appears in an empty pane or after a finished one.
    Row("empty pane", "", kFindOutput + u'\n');
    Row("open line", "earlier", "earlier\n" + kFindOutput + u'\n');
    Row("ended line", "earlier\n", "earlier\n" + kFindOutput + u'\n');
}

void TestModels::findModelsAppendsOnANewLine()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    TModelsFixture page;
    page.Button("FDownloadButton")->click(); // a problem in the status line, to see it stay
    AwaitRuns();
    page.Pane()->setPlainText(before);
    const QString status = page.Status()->text();
    page.Button("FFindModelsButton")->click();
    AwaitRuns();

    // The advice needs no user, so "--as" is not passed.
    QCOMPARE(page.Fake.Calls(), (QList<QStringList>{{"models", "find"}}));
    QCOMPARE(page.Pane()->toPlainText(), after);
    QCOMPARE(page.Status()->text(), status);
    // The mark left by the empty name is still there: showing the advice neither clears nor
    // replaces the status.
    QCOMPARE(page.Mark(), 1);
}

// The live run owns its pane: what another action adds meanwhile goes at its next chunk. A row
// selected meanwhile changes the field, not the running command.
void TestModels::findModelsDuringADownloadVanishesAtItsNextChunk()
{
    TModelsFixture page;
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
        // Only the short runs can be awaited here: the download ends after the go file, which is
        // written further down.
        AwaitShortRuns(*page.Form);
        // Puts the LocalAI name into the field while the download of llama3.2:3b goes on.
        SetCurrentRow(page.List(), 1);
        during = page.Pane()->toPlainText();
        page.Write("go", "");
    });
    poll.start();
    page.Button("FDownloadButton")->click();
    AwaitRuns();

    QVERIFY(findEnabled);
    QVERIFY(downloadEnabled); // to add to the queue
    QCOMPARE(during,
             QStringLiteral("> vesk models pull llama3.2:3b\npart one\n") + kFindOutput + u'\n');
    // The advice, which stood after "part one" a moment ago, is gone: the run writes its own text
    // anew and not whatever the pane holds.
    QCOMPARE(page.Pane()->toPlainText(),
             QStringLiteral("> vesk models pull llama3.2:3b\npart one\npart two\n"));
    QCOMPARE(page.Edit()->text(), QStringLiteral("localai:nomic-embed-text"));
    // Names the model the download was started with, although the field holds another one by now.
    QCOMPARE(page.Status()->text(), "Done: " + Apart("llama3.2:3b"));
    QCOMPARE(page.Fake.CallLines(),
             (QStringList{"--as ana models pull llama3.2:3b", "models find", "models list --raw"}));
}

// Each address the advice gives opens in the browser, with the hand over it while the pointer is
// on it and the pane's own pointer elsewhere.
void TestModels::addressesInThePaneOpenByAClick()
{
    TModelsFixture page;
    page.Write("find", kAdvice);
    QVERIFY(Shown(*page.Form));
    page.Button("FFindModelsButton")->click();
    AwaitRuns();
    TOutputPane *pane = page.Pane();
    QWidget *viewport = pane->viewport();
    // The pane takes its room once it holds text, as the page lays itself out again: the
    // pointer goes only where the advice is in view.
    QTRY_VERIFY(viewport->rect().contains(pane->CharacterRect(0)));
    const Qt::CursorShape resting = viewport->cursor().shape();
    QCOMPARE(resting, Qt::IBeamCursor);

    TBrowser browser;
    const QStringList addresses{"https://ollama.com/library",
                                "https://huggingface.co/models?library=gguf",
                                "https://models.localai.io"};
    for (const QString &address : addresses) {
        const int start = int(pane->toPlainText().indexOf(address));
        // The first and the last character of the address, so that being off by one at either end
        // is noticed.
        for (const int position : {start, start + int(address.size()) - 1}) {
            MoveTo(pane, PointOf(pane, position));
            QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(viewport, Qt::LeftButton, {}, PointOf(pane, position));
            AwaitRuns();
        }
        // The ";" after it is the text's own.
        MoveTo(pane, PointOf(pane, start + int(address.size())));
        QCOMPARE(viewport->cursor().shape(), resting);
    }
    MoveTo(pane, PointOf(pane, QStringLiteral("ollama.com")));
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    // When the pointer leaves the pane no further move arrives, so the hand has to be taken back
    // on the leave event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QCOMPARE(viewport->cursor().shape(), resting);
    // Each address is there twice, once for each end that was clicked.
    QCOMPARE(browser.Opened, (QStringList{addresses.at(0), addresses.at(0), addresses.at(1),
                                          addresses.at(1), addresses.at(2), addresses.at(2)}));
    QCOMPARE(page.Fake.CallLines(), QStringList{"models find"});
}

// Nothing else opens: other schemes, a name without one, the room past a line's end or below
// the text, a button other than the left, and a press that drags a selection off the address.
void TestModels::onlyAClickOnAnAddressOpensIt_data()
{
    QTest::addColumn<QString>("where");

    Row("ftp", "ftp://a.org");
    Row("file", "file:///etc");
    Row("mailto", "mailto:a@b.org");
    Row("no scheme", "ollama.com\n");
    Row("a word", "Where to find");
    Row("past the end of a line with an address at its end", "past the end");
    Row("below the text", "below");
    Row("the right button", "right button");
    Row("the middle button", "middle button");
    Row("a drag from the address", "drag");
}

void TestModels::onlyAClickOnAnAddressOpensIt()
{
    QFETCH(QString, where);

    TModelsFixture page;
    // Adds a last line that ends with an address and has no line end, which the rows for "past the
    // end" and "below" need.
    page.Write("find", kAdvice + "https://a.org/end");
    QVERIFY(Shown(*page.Form));
    page.Button("FFindModelsButton")->click();
    AwaitRuns();
    TOutputPane *pane = page.Pane();
    QWidget *viewport = pane->viewport();

    TBrowser browser;
    const QPoint onAddress = PointOf(pane, QStringLiteral("ollama.com/library"));
    QPoint at;
    Qt::MouseButton button = Qt::LeftButton;
    if (where == u"past the end") {
        const TPaneText &text = pane->Text();
        const QRect end = pane->CharacterRect(text.LineStart(text.LineCount() - 1));
        // Level with the last line but near the right edge. Taking the nearest character there
        // would hit the address, so the pane has to check that the pointer is really on one.
        at = QPoint(viewport->width() - 8, end.center().y());
        QVERIFY(at.x() > pane->CharacterRect(pane->CursorPosition()).right() +
                             40); // well past "https://a.org/end"
    } else if (where == u"below") {
        // The pane takes its room once it holds text, as the page lays itself out again.
        QTRY_VERIFY(viewport->height() - 4 >
                    pane->CharacterRect(pane->CursorPosition()).bottom() + 20);
        // Straight below the address, so that only the height is wrong.
        at = QPoint(PointOf(pane, QStringLiteral("a.org/end")).x(), viewport->height() - 4);
    } else if (where == u"right button" || where == u"middle button") {
        at = onAddress;
        button = where == u"right button" ? Qt::RightButton : Qt::MiddleButton;
    } else if (where == u"drag") {
        QTest::mousePress(viewport, Qt::LeftButton, {}, onAddress);
        AwaitRuns();
        // Made by hand to say that the left button is held while the pointer moves 40 pixels down.
        QMouseEvent drag(QEvent::MouseMove, onAddress + QPoint(0, 40),
                         viewport->mapToGlobal(onAddress + QPoint(0, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drag);
        // Released on the address where the press was, so the places of press and release look
        // like a click; only the selection made in between tells it from one.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onAddress);
        AwaitRuns();
        QVERIFY(pane->SelectionStart() != pane->SelectionEnd());
    } else {
        at = PointOf(pane, where);
    }
    if (where != u"drag") {
        MoveTo(pane, at);
        // The right and the middle button are used on a real address, where the hand is correct,
        // so the shape is checked for the left button only.
        if (button == Qt::LeftButton)
            QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
        QTest::mouseClick(viewport, button, {}, at);
        AwaitRuns();
    }
    // A right click may have opened the menu; left open, it would take the events of the next row.
    if (where == u"right button") {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    }
    QCOMPARE(browser.Opened, QStringList());
}

// "Open link" and "Copy link address" stand after Copy in the menu only over an address, or with
// the caret in one when the menu comes from the keyboard, and copy what a click would open.
void TestModels::theMenuCopiesTheAddressUnderThePointer()
{
    TModelsFixture page;
    page.Write("find", kAdvice);
    QVERIFY(Shown(*page.Form));
    page.Button("FFindModelsButton")->click();
    AwaitRuns();
    TOutputPane *pane = page.Pane();
    // Emptied first, so that the address found later can only come from the menu.
    QGuiApplication::clipboard()->clear();

    const QStringList plain = PaneMenu(pane, PointOf(pane, QStringLiteral("type a name")));
    QVERIFY(!plain.contains(QStringLiteral("Copy link address")));
    QVERIFY(plain.contains(QStringLiteral("Copy")));
    QVERIFY(!PaneMenu(pane, PointOf(pane, QStringLiteral("ftp://"))).contains("Copy link address"));

    const QPoint address = PointOf(pane, QStringLiteral("huggingface.co/models"));
    QStringList withLink = plain;
    // The expected menu is the plain one with two entries put in after Copy, so the test also
    // notices when the other entries change over an address.
    withLink.insert(plain.indexOf(QStringLiteral("Copy")) + 1, QStringLiteral("Open link"));
    withLink.insert(plain.indexOf(QStringLiteral("Copy")) + 2, QStringLiteral("Copy link address"));
    QCOMPARE(PaneMenu(pane, address, QStringLiteral("Copy link address")), withLink);
    QCOMPARE(Clipboard(), QStringLiteral("https://huggingface.co/models?library=gguf"));

    const qsizetype inAddress = pane->toPlainText().indexOf(u"models.localai");
    // An empty selection, which is just the caret inside the address; from the keyboard the menu
    // goes by that place.
    pane->Select(inAddress, inAddress);
    const QPoint cursor = pane->CharacterRect(inAddress).center();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, cursor,
                          pane->viewport()->mapToGlobal(cursor));
    QApplication::sendEvent(pane->viewport(), &key);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    for (QAction *action : menu->actions()) {
        if (action->text() == u"Copy link address")
            action->trigger();
        AwaitRuns();
    }
    menu->close();
    QCOMPARE(Clipboard(), QStringLiteral("https://models.localai.io"));
}

// Tab and Shift+Tab go from address to address in the pane, selecting each, and leave it past
// the last; Enter opens the one selected, and so does "Open link" in the menu that Shift+F10
// opens at the caret.
void TestModels::addressesAreReachedAndOpenedByKeys()
{
    TModelsFixture page;
    page.Write("find", kAdvice);
    QVERIFY(ShownActive(*page.Form));
    AwaitRuns();
    page.Button("FFindModelsButton")->click();
    AwaitRuns();
    TOutputPane *pane = page.Pane();
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    TBrowser browser;
    QTest::keyClick(pane, Qt::Key_Return);
    QCOMPARE(browser.Opened, QStringList()); // the caret at the end, in no address
    // The caret goes to the start of the text, so the first Tab has to find the first address.
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    // Sends the key to whatever has the focus and tells where it led: the text now selected, or
    // "(left)" once the pane has lost the focus. Qt reports Shift+Tab as a key of its own,
    // Backtab.
    const auto tab = [pane](bool back = false) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        return pane->hasFocus() ? pane->SelectedText() : QStringLiteral("(left)");
    };
    QCOMPARE(tab(), QStringLiteral("https://ollama.com/library"));
    QCOMPARE(tab(), QStringLiteral("https://huggingface.co/models?library=gguf"));
    QCOMPARE(tab(true), QStringLiteral("https://ollama.com/library"));
    // The keypad's Enter has its own key code and modifier and must work like Return.
    QTest::keyClick(pane, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(browser.Opened, QStringList{"https://ollama.com/library"});
    // Opening an address leaves it selected, so Tab goes on from there to the second one.
    QCOMPARE(tab(), QStringLiteral("https://huggingface.co/models?library=gguf"));
    QCOMPARE(tab(), QStringLiteral("https://models.localai.io"));

    // Set up before the key is sent, so that it fires once the menu is open, as with the
    // confirmation boxes.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries.append(action->text().remove(u'&'));
            if (action->text() == u"Open link")
                action->trigger();
        }
        // With the separators left out, the two link entries follow Copy at places 1 and 2.
        QCOMPARE(entries.mid(1, 2), (QStringList{"Open link", "Copy link address"}));
        menu->close();
    });
    QTest::keyClick(pane, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(browser.Opened.size(), 2);
    QCOMPARE(browser.Opened.last(), QStringLiteral("https://models.localai.io"));
    // The offscreen platform gives the window no focus back after a menu.
    QVERIFY(ShownActive(*page.Form));
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    // Using the menu has left the last address selected, so Return opens it again.
    QTest::keyClick(pane, Qt::Key_Return);
    QCOMPARE(browser.Opened.size(), 3);
    QCOMPARE(tab(), QStringLiteral("(left)"));
}

// Text made to mislead or to hold the window: the pointer at a character underlines an address
// exactly where the text drawn left to right shows one, a click there opens that address and
// the menu copies the same, fully encoded. A word of a million characters made to cost the most
// is read in one go by each of hover, press, release and the menu: read again for every
// character left out, or from every scheme on, it would hold the test past its time.
void TestModels::aHostileAddressOpensWhatIsUnderlined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");        // the character under the pointer
    QTest::addColumn<int>("start");     // of the address underlined
    QTest::addColumn<int>("length");    // 0: none
    QTest::addColumn<QString>("opens"); // and the menu copies; empty: none

    // 18 characters long: 8 for the scheme, 9 for the host and the slash. The rows below expect
    // exactly these to be underlined.
    const QString address = QStringLiteral("https://a.example/");
    // A closing bracket without its opening one is not part of the address, so all million of them
    // are dropped from its end.
    Row("an address then a million )", address + QString(1'000'000, u')'), 10, 0, 18, address);
    Row("an address then ). half a million times", address + QStringLiteral(").").repeated(500'000),
        10, 0, 18, address);
    // Nine characters repeated 111112 times, just over a million: every repeat looks like the
    // start of an address, and none is one.
    Row("https://[ over a million characters", QStringLiteral("https://[").repeated(111'112), 10, 0,
        0, QString());

    // The override at index 8 stops the address right after the scheme. No host is left, so
    // neither side of it is a link, although the text could be drawn as if an ordinary host stood
    // there.
    const QString turned = QStringLiteral("https://\u202Emoc.elgoog@elpmaxe.live");
    Row("a right-to-left override after the scheme", turned, 12, 0, 0, QString());
    Row("the scheme before it", turned, 2, 0, 0, QString());
    // The address ends before the invisible character: it starts after "see " at 4 and is 8 + 9 +
    // 2 = 19 characters long.
    Row("a zero-width space in the path", QStringLiteral("see https://a.example/x\u200By"), 8, 4,
        19, QStringLiteral("https://a.example/x"));
    // The isolate stands at index 17, so the address is the 17 characters before it, and "/evil"
    // at index 20 belongs to none.
    const QString isolated = QStringLiteral("https://a.example\u2066/evil");
    Row("the host before a left-to-right isolate", isolated, 10, 0, 17,
        QStringLiteral("https://a.example"));
    Row("what follows the isolate", isolated, 20, 0, 0, QString());

    // A JSON line has no spaces, so only the quotation marks can end an address; the pointer's
    // place decides which of the two is meant.
    const QString json = QStringLiteral(
        "{\"a\":\"https://ollama.example/library\",\"b\":\"https://hf.example/models?x=1\"}");
    const int first = int(json.indexOf(u"https://ollama"));
    const int second = int(json.indexOf(u"https://hf"));
    Row("the first address of a JSON line", json, first + 10, first, 30,
        QStringLiteral("https://ollama.example/library"));
    Row("the second address of a JSON line", json, second + 10, second, 29,
        QStringLiteral("https://hf.example/models?x=1"));
    Row("between them", json, int(json.indexOf(u",\"b")) + 2, 0, 0, QString());
    // Quotes, commas and brackets around the addresses are left out, but a pair of brackets inside
    // one is kept: "(z)" belongs to the third address while the ")" after it does not.
    const QString quoted = QStringLiteral("['https://a.example/x','https://b.example/y'] "
                                          "(https://c.example/(z))(https://d.example/)");
    for (const char *inQuotes : {"https://a.example/x", "https://b.example/y",
                                 "https://c.example/(z)", "https://d.example/"}) {
        const QString in = QString::fromLatin1(inQuotes);
        const int from = int(quoted.indexOf(in));
        Row(inQuotes, quoted, from + 8, from, int(in.size()), in);
    }

    // Browsers read a backslash in a web address as a slash, other parsers do not, so the host
    // after "@" could be taken for the real one or not. The address therefore ends before it, at 8
    // + 14 = 22 characters.
    const QString backslash = QStringLiteral("https://google.example\\@evil.example/");
    Row("the host before a backslash", backslash, 10, 0, 22,
        QStringLiteral("https://google.example"));
    Row("what follows the backslash", backslash, 26, 0, 0, QString());

    // Percent signs in the text are kept as they are: encoding them again would turn "%20" into
    // "%2520" and open another page.
    const QString encoded = QStringLiteral("https://a.example/a%20b%E2%80%AEc");
    Row("encoded in the text", encoded, 20, 0, int(encoded.size()), encoded);
    // 29 characters are underlined as drawn, while the string opened is longer, with the host in
    // its xn-- form and the last word percent-encoded.
    Row("beyond ASCII in the text", QStringLiteral("https://b\u00FCcher.example/stra\u00DFe"), 10,
        0, 29, QStringLiteral("https://xn--bcher-kva.example/stra%C3%9Fe"));
}

void TestModels::aHostileAddressOpensWhatIsUnderlined()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, opens);

    TModelsFixture page;
    QVERIFY(Shown(*page.Form));
    TOutputPane *pane = page.Pane();
    pane->setPlainText(text);
    // Brings the character into view, as only a visible one has a place on the viewport to point
    // at.
    pane->ScrollTo(at);
    QWidget *viewport = pane->viewport();
    // The pane takes its room once it holds text, as the page lays itself out again.
    QTRY_VERIFY(viewport->rect().contains(pane->CharacterRect(at)));
    const QPoint point = PointOf(pane, at);

    MoveTo(pane, point);
    // With no address under the pointer both numbers are 0, whatever start the row names.
    QCOMPARE(pane->HoveredLink().Start, length == 0 ? 0 : start);
    QCOMPARE(pane->HoveredLink().Length, length);
    QCOMPARE(viewport->cursor().shape(), length == 0 ? Qt::IBeamCursor : Qt::PointingHandCursor);

    TBrowser browser;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    AwaitRuns();
    QCOMPARE(browser.Opened, opens.isEmpty() ? QStringList() : QStringList{opens});

    QGuiApplication::clipboard()->clear();
    // Opens the menu at the same point and picks the entry if it is there; when it is not, the
    // clipboard stays empty, as does the expected text.
    const QStringList menu = PaneMenu(pane, point, QStringLiteral("Copy link address"));
    QCOMPARE(menu.contains(QStringLiteral("Copy link address")), !opens.isEmpty());
    QCOMPARE(Clipboard(), opens);
}

// The pane of every page is made the same way: an address in the update's or the agents' output
// opens as well.
void TestModels::everyPaneOpensItsAddresses_data()
{
    QTest::addColumn<QByteArray>("pane");
    Row("models", QByteArray("FModelsOutput"));
    Row("update", QByteArray("FUpdateOutput"));
    Row("agents", QByteArray("FAgentsOutput"));
}

void TestModels::everyPaneOpensItsAddresses()
{
    QFETCH(QByteArray, pane);

    TModelsFixture page;
    page.Form->show();
    auto *output = Find<TOutputPane>(*page.Form, pane.constData());
    QTabWidget *tabs = page.Form->findChild<QTabWidget *>();
    // Climbs from the pane to the widget that is itself a page of the tabs; for anything in
    // between indexOf gives -1. That way the test need not know how deep the pane sits in its
    // page.
    QWidget *own = output;
    while (tabs->indexOf(own) < 0)
        own = own->parentWidget();
    tabs->setCurrentWidget(own);
    AwaitRuns();
    QVERIFY(QTest::qWaitForWindowExposed(page.Form.get()));
    QTRY_VERIFY(output->isVisible());
    output->setPlainText(QStringLiteral("Release notes: https://veskara.example/notes/1.6\n"));

    TBrowser browser;
    QTest::mouseClick(output->viewport(), Qt::LeftButton, {},
                      PointOf(output, QStringLiteral("veskara.example")));
    AwaitRuns();
    QCOMPARE(browser.Opened, QStringList{"https://veskara.example/notes/1.6"});
}

// Links change nothing else: the pane stays read-only plain text that a drag selects, Ctrl+C
// copies, the keys move the caret over and a screen reader reads whole.
void TestModels::thePaneStaysATextToReadSelectAndCopy()
{
    TModelsFixture page;
    // Two hundred lines, more than fit into the view, so that paging has something to move over.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += "line " + QByteArray::number(i) + " https://a.org/" + QByteArray::number(i) + "\n";
    page.Write("find", many);
    QVERIFY(Shown(*page.Form));
    page.Button("FFindModelsButton")->click();
    AwaitRuns();
    TOutputPane *pane = page.Pane();
    QWidget *viewport = pane->viewport();
    QScrollBar *bar = pane->verticalScrollBar();
    bar->setValue(0);

    TBrowser browser;
    // The line end in the search text keeps "a.org/1" apart from "a.org/10" and the others that
    // start alike.
    const QPoint from = PointOf(pane, QStringLiteral("a.org/0\n"));
    const QPoint to = PointOf(pane, QStringLiteral("a.org/1\n"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    AwaitRuns();
    QMouseEvent drag(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    AwaitRuns();
    // Both points are on the dot after "a", one character into the search text. So the selection
    // runs from the dot in the first line up to, but without, the dot in the second.
    QCOMPARE(pane->SelectedText(), QStringLiteral(".org/0\nline 1 https://a"));
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(Clipboard(), QStringLiteral(".org/0\nline 1 https://a"));
    // The drag starts and ends on addresses, yet opens neither.
    QCOMPARE(browser.Opened, QStringList());

    bar->setValue(0);
    pane->setFocus();
    pane->Select(0, 0);
    QTest::keyClick(pane, Qt::Key_PageDown);
    AwaitRuns();
    const int onePage = bar->value();
    QVERIFY(onePage > 0);
    const QString lines = pane->toPlainText();
    // The caret's line is the number of line ends before it, counted from 0.
    const auto lineOfCaret = [&] { return lines.left(pane->CursorPosition()).count(u'\n'); };
    const qsizetype paged = lineOfCaret();
    QVERIFY(paged > 0);
    QTest::keyClick(pane, Qt::Key_Down);
    QCOMPARE(lineOfCaret(), paged + 1);
    QTest::keyClick(pane, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(lineOfCaret(), 1);

    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(pane);
    QVERIFY(reader->textInterface() != nullptr);
    const QString text = pane->toPlainText();
    // A screen reader must get all of the text, including the lines scrolled out of view.
    QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), text);
    QCOMPARE(int(reader->role()), int(QAccessible::EditableText));
}

// The size as the list shows it, not the tool's count of bytes.
void TestModels::rowIsCopiedAsShown()
{
    TModelsFixture page;
    SetCurrentRow(page.List(), 1);

    // The empty entry stands for the separator.
    QCOMPARE(ContextMenuEntries(page.List()), (QStringList{"Copy", "", "Sort by"}));
    QVERIFY(ChooseFromContextMenu(page.List(), QStringLiteral("Copy")));
    // The cells are joined by TABs as in the tool's output, but the name comes without the
    // "localai:" that the field would show.
    QCOMPARE(Clipboard(), QStringLiteral("localai\tnomic-embed-text\t262 MB"));
    SetCurrentRow(page.List(), 0);
    QTest::keyClick(page.List(), Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(Clipboard(), QStringLiteral("ollama\tllama3.2:3b\t1.9 GB"));

    page.List()->clearSelection();
    // With no row selected there is nothing to copy, so the entry is there but disabled; sorting
    // needs no selection.
    QCOMPARE(ContextMenuEntries(page.List()), (QStringList{"Copy (off)", "", "Sort by"}));
}

// Makes the main function, with a QApplication, that runs the slots of TestModels. The include
// after it is needed because the classes with Q_OBJECT are declared in a source file, so moc's
// code for them has to be compiled along with it.
QTEST_MAIN(TestModels)
#include "test_models.moc"
