#include "apart.h"
#include "await.h"
#include "controls.h"
#include "core/commandline.h"
#include "core/locate.h"
#include "core/rawoutput.h"
#include "core/runlog.h"
#include "fakevesk.h"
#include "frame/commandlog.h"
#include "frame/mainform.h"
#include "frame/restart.h"
#include "pages/agents.h"
#include "pages/pagetable.h"
#include "platform/accessible.h"
#include "platform/appicon.h"
#include "shown.h"
#include "table.h"
#include "widgets/bartexts.h"
#include "widgets/celldelegate.h"
#include "widgets/confirm.h"
#include "widgets/fitlabel.h"
#include "widgets/focusstyle.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/statusline.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers every query the window makes at start-up and on its pages with a little content.
const QByteArray kEveryPage = R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") printf 'user\tana\tdefault\tshared\tname\t\tWho\nlocation\t/home/ana/V\tdefault\tshared\tpath\t\tWhere\n' ;;
  "private status") echo "nothing is private" ;;
  "models list --raw") printf 'ollama\tllama3.2:3b\t2019393189\n' ;;
  "agents --all --raw") printf 'claude\tClaude Code\tconnected\t1.0\t/usr/bin/claude\n' ;;
esac
)sh";

// Copies the PNG icons that the build made into <hicolor>/<n>x<n>/apps/.
bool CopyBuiltIcons(const QString &hicolor)
{
    const QString built = QStringLiteral(VESK_BUILD_DIR "/data/icons/hicolor");
    QDirIterator it(built, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    int copied = 0;
    while (it.hasNext()) {
        const QString target = hicolor + u'/' + QDir(built).relativeFilePath(it.next());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(it.filePath(), target))
            return false;
        ++copied;
    }
    return copied == 7;
}

// The application's icon drawn at that size: the corners clear, and between the arms of its V
// the colour of its square.
bool IsTheIconAt(const QIcon &icon, int size)
{
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    return image.size() == QSize(size, size) && image.pixelColor(0, 0).alpha() == 0 &&
           image.pixelColor(size / 2, size * 7 / 16) == QColor(0x0B, 0x12, 0x20);
}

QColor TextColour(const QWidget *widget, QPalette::ColorRole role = QPalette::WindowText,
                  QPalette::ColorGroup group = QPalette::Active)
{
    return widget->palette().color(group, role);
}

// A named pipe that tells whether anything opened it to read, as Qt opens the file that an image
// names in a text it takes for HTML. A writer meets each reader at once, so no reader is held.
class TPipeWatch
{
public:
    TPipeWatch() : FPath(FDir.filePath(QStringLiteral("pipe")))
    {
        FMade = ::mkfifo(QFile::encodeName(FPath).constData(), 0600) == 0;
        FWriter = std::thread([this] {
            const QByteArray path = QFile::encodeName(FPath);
            while (true) {
                const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC); // until a reader
                if (fd < 0 && errno != EINTR)
                    return;
                if (fd >= 0)
                    ::close(fd);
                if (FStop)
                    return;
                if (fd >= 0)
                    ++FOpens;
            }
        });
    }
    ~TPipeWatch()
    {
        FStop = true;
        // A reader of its own ends the writer's wait.
        const int fd =
            ::open(QFile::encodeName(FPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FWriter.join();
        if (fd >= 0)
            ::close(fd);
    }
    TPipeWatch(const TPipeWatch &) = delete;
    TPipeWatch &operator=(const TPipeWatch &) = delete;

    bool IsMade() const { return FMade; }
    QString Path() const { return FPath; }
    int Opens() const { return FOpens; } // how often it was opened to read

private:
    QTemporaryDir FDir;
    QString FPath;
    bool FMade = false;
    std::atomic<bool> FStop = false;
    std::atomic<int> FOpens = 0;
    std::thread FWriter;
};

// The tooltip that a hover over the widget at that point shows, as given to Qt; empty for none.
QString HoverTip(QWidget *widget, QPoint at = QPoint(2, 2))
{
    // A tip that was shown fades out for a while; gone at once, it is not taken for a new one.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == u"qtooltip_label")
            top->hide();
    }
    QHelpEvent tip(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &tip);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A tooltip as a user reads it: Qt takes it for HTML whenever it looks like HTML.
QString ReadAsToolTip(const QString &tip)
{
    QTextDocument document;
    if (Qt::mightBeRichText(tip))
        document.setHtml(tip);
    else
        document.setPlainText(tip);
    return document.toPlainText();
}

// Besides every page's reads: a change that the tool refuses (the value "bad") or accepts, a
// connect that starts, and a check for updates that fails.
const QByteArray kPageActions = R"sh(
case "$*" in
  "--as ana config set user bad") echo "vesk: user takes one word"; exit 1 ;;
  "--as ana config set user "*) echo "user = $6" ;;
  "connect claude") echo "a terminal opens" ;;
  "update --check") echo "no network"; exit 1 ;;
esac
)sh";

const QString kSettingsSummary = "2 settings, 0 not at their default. Changes apply to the next "
                                 "vesk command. You change them as \"" +
                                 Apart("ana") + "\".";

const QString kUpdateSummary = "Veskara " + Apart("2.4.1") + " is installed.";

// The handle dragged by dy pixels, as the mouse does it.
void DragHandle(QSplitterHandle *handle, int dy)
{
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    AwaitRuns();
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, dy)),
                     QPointF(handle->mapToGlobal(from + QPoint(0, dy))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy));
    AwaitRuns();
}

// A key pressed in the window, and what it did.
struct TShortcutCase
{
    QString Start;     // the page shown first
    QString From = {}; // the control with the focus; empty: the page tabs
    QString Keys;
    bool Busy = false;      // pressed while a run goes on
    QStringList Calls = {}; // the tool's calls it made
    QString Page;           // shown afterwards
    QString Focus = {};     // afterwards; empty: not looked at
    bool Closed = false;
};

} // namespace

Q_DECLARE_METATYPE(TShortcutCase)

// Events as a screen reader receives them: name changes each with the name it reads at that
// moment; every event with what it is about as the reader sees it then.
struct TEvents
{
    static inline QList<QPair<QObject *, QString>> Names;

    struct TSeen
    {
        QAccessible::Event Type;
        QObject *Object;
        QString Name; // of the object, or of its child that the event names
        QAccessible::Role Role;
        QAccessible::Role ParentRole;
    };
    static inline QList<TSeen> All;

    static void Handler(QAccessibleEvent *event)
    {
        QAccessibleInterface *reader = event->accessibleInterface();
        if (event->type() == QAccessible::NameChanged)
            Names.append({event->object(), reader->text(QAccessible::Name)});
        QAccessibleInterface *parent = reader != nullptr ? reader->parent() : nullptr;
        All.append({event->type(), event->object(),
                    reader != nullptr ? reader->text(QAccessible::Name) : QString(),
                    reader != nullptr ? reader->role() : QAccessible::NoRole,
                    parent != nullptr ? parent->role() : QAccessible::NoRole});
    }

    // The notices that appeared, each after where it belongs: "status bar: " or "window: ".
    static QStringList Notices()
    {
        QStringList notices;
        for (const TSeen &seen : std::as_const(All)) {
            if (seen.Type != QAccessible::ObjectShow || seen.Role != QAccessible::Notification)
                continue;
            const QString owner =
                seen.ParentRole == QAccessible::StatusBar ? QStringLiteral("status bar")
                : seen.ParentRole == QAccessible::Window  ? QStringLiteral("window")
                                                          : QStringLiteral("?");
            notices.append(owner + QStringLiteral(": ") + seen.Name);
        }
        return notices;
    }

    // What the focus events said took the focus, in their order.
    static QStringList Focused()
    {
        QStringList focused;
        for (const TSeen &seen : std::as_const(All)) {
            if (seen.Type == QAccessible::Focus)
                focused.append(seen.Name);
        }
        return focused;
    }

    static QStringList NamesOf(QObject *object)
    {
        QStringList names;
        for (const auto &[from, name] : std::as_const(Names)) {
            if (from == object)
                names.append(name);
        }
        return names;
    }
};

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void versionShowsInTitleHeaderAndUpdatePage_data();
    void versionShowsInTitleHeaderAndUpdatePage();
    void missingToolStillOpensTheWindow();
    void missingToolShowsTheWayIn();
    void chosenToolIsUsedForTheSession_data();
    void chosenToolIsUsedForTheSession();
    void chosenProgramIsTakenOnlyWhenItAnswers_data();
    void chosenProgramIsTakenOnlyWhenItAnswers();
    void lookingAgainFindsANewTool();
    void namedToolThatCannotRunOffersTheWayIn_data();
    void namedToolThatCannotRunOffersTheWayIn();
    void toolPathThatIsNotUtf8IsNamedNotRun_data();
    void toolPathThatIsNotUtf8IsNamedNotRun();
    void tabChoosesTheFirstPage_data();
    void tabChoosesTheFirstPage();
    void startUpRunsTheLoadersOfThePageShown_data();
    void startUpRunsTheLoadersOfThePageShown();
    void pageChangeLoadsEmptyListsAndAlwaysTheSettings();
    void reloadReadsThePageShown();
    void reloadClearsTheMarkButKeepsTheText();
    void messagesStayOnTheirPage();
    void focusGoesBackAfterARun_data();
    void focusGoesBackAfterARun();
    void focusGoesBackAfterUndo();
    void reloadShowsThePageSummaryAgain_data();
    void reloadShowsThePageSummaryAgain();
    void showProblemMarksAndColours_data();
    void showProblemMarksAndColours();
    void themeButtonSwitchesEveryColourRole();
    void controlsAreNamedForTests();
    void labelsAreReadByTheirText_data();
    void labelsAreReadByTheirText();
    void statusLineIsTheStatusBar();
    void statusLineIsKnownByItsType();
    void messagesAreNoticesSpokenOnce();
    void pageComingBackSaysItsMessage();
    void liveRunIsSaidAsItBeginsAndAsItEnds();
    void connectSaysWhenItCanBeReached();
    void findModelsSaysHowMuchItAdded();
    void windowIsAFrameOfNamedPages();
    void valueFieldNamesItsSetting();
    void listsAreEnteredAtTheirCurrentRow();
    void fieldsHaveTheFocusBeforeTheirCaretMoves();
    void fieldsGiveTheirTextAndSelectionByTheirOffsets_data();
    void fieldsGiveTheirTextAndSelectionByTheirOffsets();
    void filterSaysHowManyItShowsWhenTheTypingPauses();
    void menusSayTheirNameAndSizeAndOpenAtTheCheckedEntry();
    void listOfManyValuesSaysWhatItHolds();
    void commandLogSaysWhereItSaved();
    void readersAreSparedWhatTheyDoNotSay();
    void reachableControlsHaveNameAndRole_data();
    void reachableControlsHaveNameAndRole();
    void noReachableControlIsNameless();
    void statusLineTakesASecondLineAndNoMore_data();
    void statusLineTakesASecondLineAndNoMore();
    void longTextsAreDrawnWholeOrOnOneLine_data();
    void longTextsAreDrawnWholeOrOnOneLine();
    void aWordWiderThanItsRoomIsCut();
    void labelHeightsFollowWhatTheyDependOn_data();
    void labelHeightsFollowWhatTheyDependOn();
    void toolTipsShowTheToolsWordsAsTheyAre();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void shortcuts_data();
    void shortcuts();
    void buttonsNameTheirShortcuts();
    void everyPageComesFromTheTable();
    void documentsNameThePagesOfTheTable_data();
    void documentsNameThePagesOfTheTable();
    void readmeDescribesEachPageOfTheTable();
    void focusGoesToThePagesFirstControl_data();
    void focusGoesToThePagesFirstControl();
    void enterPressesTheFocusedButton();
    void windowIconFromTheThemeOrTheInstalledFiles_data();
    void windowIconFromTheThemeOrTheInstalledFiles();
    void widestColumnTakesTheFreeWidth_data();
    void widestColumnTakesTheFreeWidth();
    void sizesStandRightAligned();
    void cutCellShowsItsWholeTextAsItsTooltip();
    void cellsLookAsTheStyleDrawsThem_data();
    void cellsLookAsTheStyleDrawsThem();
    void handleSharesTheRoomOfListAndPane_data();
    void handleSharesTheRoomOfListAndPane();
    void emptyPaneStartsAtAFewLines_data();
    void emptyPaneStartsAtAFewLines();
};

// The toolkit sends accessibility events only while a screen reader listens; the platform is
// told one does, so the events reach the handler as they would reach the desktop's bus.
void TestWindow::initTestCase()
{
    QAccessible::installUpdateHandler(TEvents::Handler);
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform != nullptr);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestWindow::versionShowsInTitleHeaderAndUpdatePage_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("installed");

    const QString window =
        QStringLiteral("   (settings window ") + QLatin1String(kWindowVersion) + u')';
    const QString missing = QStringLiteral("Veskara: the vesk command was not found") + window;
    const auto installed = [](const QString &version) {
        return "Installed: " + version +
               ".  Press \"Check for updates\" to look for a newer Veskara.";
    };
    Row("plain", QByteArray("echo 'vesk 1.9 (Veskara)'"), "Veskara Settings " + Apart("1.9"),
        "Veskara " + Apart("1.9") + window, installed(Apart("1.9")));
    Row("blanks around", QByteArray("printf '\\n  vesk 2.0.1-rc2 (Veskara)\\t\\n'"),
        "Veskara Settings " + Apart("2.0.1-rc2"), "Veskara " + Apart("2.0.1-rc2") + window,
        installed(Apart("2.0.1-rc2")));
    Row("vesk twice", QByteArray("echo 'vesk vesk 3 (Veskara)'"),
        "Veskara Settings " + Apart("vesk 3"), "Veskara " + Apart("vesk 3") + window,
        installed(Apart("vesk 3")));
    Row("other case stays", QByteArray("echo 'Vesk 4 (veskara)'"),
        "Veskara Settings " + Apart("Vesk 4 (veskara)"),
        "Veskara " + Apart("Vesk 4 (veskara)") + window, installed(Apart("Vesk 4 (veskara)")));
    Row("only trimmed", QByteArray("echo ' 5.1 '"), "Veskara Settings " + Apart("5.1"),
        "Veskara " + Apart("5.1") + window, installed(Apart("5.1")));
    Row("failing", QByteArray("echo 'vesk 6 (Veskara)'; exit 1"), "Veskara Settings", missing,
        installed(QString()));
    // The lines after the first, each a line more in the word-wrapped Update page, would push
    // the window's bottom off the screen.
    Row("many lines",
        QByteArray("echo 'vesk 7.2 (Veskara)'; for i in $(seq 80); do echo \"feature $i\"; done"),
        "Veskara Settings " + Apart("7.2"), "Veskara " + Apart("7.2") + window,
        installed(Apart("7.2")));
    // Shown as pictures and set apart, a terminal's codes and an override reorder nothing.
    const QString garbled = QStringLiteral("\u20688.0\u241B[1m-rc\u2407\u2408\u24211\u2069");
    Row("terminal codes and an override",
        QByteArray("printf 'vesk 8.0\\033[1m-rc\\a\\b\\177\\342\\200\\2561 (Veskara)\\n'"),
        "Veskara Settings " + garbled, "Veskara " + garbled + window, installed(garbled));
}

void TestWindow::versionShowsInTitleHeaderAndUpdatePage()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, title);
    QFETCH(QString, header);
    QFETCH(QString, installed);

    TFakeVesk fake;
    fake.SetBehaviour("[ \"$1\" = version ] && { " + behaviour + "; }\ntrue\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();

    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FTitleLabel"))->text(), header);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FInstalledLabel"))->text(), installed);
    QCOMPARE(fake.Calls().first(), QStringList{QStringLiteral("version")});
    QCOMPARE(form.size(), QSize(940, 620));
}

// The file dialog that code opens next, answered with path once it shows (or cancelled when
// path is empty), as a user types it into the name field: selectFile() leaves a field that has
// the focus as it is.
void AnswerFileDialog(const QString &path)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->deleteLater();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(10);
}

// Without vesk every page says so, nothing that would run it is offered, and the notice under
// the header tells what is missing and how to get it.
void TestWindow::missingToolShowsTheWayIn()
{
    TMainForm form(
        {QStringLiteral("--vesk"), QString(), QStringLiteral("--tab"), QStringLiteral("models")});
    AwaitRuns();
    auto *notice = Find<QWidget>(form, "FNoVeskPanel");
    QVERIFY(!notice->isHidden());
    QVERIFY(Find<QLabel>(form, "FNoVeskHelpLabel")->text().contains(u"~/.local/bin"));
    QVERIFY(Find<QLabel>(form, "FNoVeskHelpLabel")->text().contains(u"VESK_BIN"));
    QVERIFY(Find<QPushButton>(form, "FChooseVeskButton")->isEnabled());
    QVERIFY(Find<QPushButton>(form, "FLookAgainButton")->isEnabled());
    for (const char *name :
         {"FDownloadButton", "FRemoveButton", "FModelsRefreshButton", "FFindModelsButton",
          "FCheckUpdateButton", "FUpdateNowButton", "FAgentsRefreshButton", "FConnectButton",
          "FSaveButton", "FResetButton"})
        QVERIFY2(!Find<QPushButton>(form, name)->isEnabled(), name);
    // Not the runners' empty list: the tool itself is missing.
    QCOMPARE(Find<QLabel>(form, "FStatusLabel")->text(),
             QStringLiteral("Problem: The vesk command was not found."));
    QCOMPARE(Find<QLabel>(form, "FInstalledLabel")->text(),
             QStringLiteral("The vesk command was not found."));

    // The notice comes first, its buttons in their order on the screen, and its first button
    // says what the notice says.
    QVERIFY(ShownActive(form));
    auto *choose = Find<QPushButton>(form, "FChooseVeskButton");
    QCOMPARE(QApplication::focusWidget(), choose);
    QCOMPARE(QAccessible::queryAccessibleInterface(choose)->text(QAccessible::Description),
             "The vesk command was not found. " + Find<QLabel>(form, "FNoVeskHelpLabel")->text());
    QStringList visited;
    for (const Qt::Key key :
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, (QStringList{"FLookAgainButton",
                                   Find<QTabWidget>(form, "FPages")->tabBar()->objectName(),
                                   "FLookAgainButton", "FChooseVeskButton", "FHelpButton"}));
}

void TestWindow::chosenToolIsUsedForTheSession_data()
{
    QTest::addColumn<QString>("chosen"); // "fake", "text file", "cancel"
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("status");

    QTest::newRow("the fake vesk") << "fake" << true << kSettingsSummary;
    QTest::newRow("a file that does not run")
        << "text file" << false << "Problem: Could not run %1: you may not execute it.";
    QTest::newRow("cancelled") << "cancel" << false << "Problem: The vesk command was not found.";
}

// A program chosen by hand is used at once, as if it had been found at start; anything else
// changes nothing.
void TestWindow::chosenToolIsUsedForTheSession()
{
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    QFETCH(QString, status);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    TMainForm form({QStringLiteral("--vesk"), QString()});
    AwaitRuns();
    AnswerFileDialog(chosen == u"fake"     ? TFakeVesk::Path()
                     : chosen == u"cancel" ? QString()
                                           : text);
    Find<QPushButton>(form, "FChooseVeskButton")->click();
    AwaitRuns();

    QCOMPARE(Find<QWidget>(form, "FNoVeskPanel")->isHidden(), taken);
    QCOMPARE(Find<QLabel>(form, "FStatusLabel")->text(),
             status.contains(u"%1") ? status.arg(Apart(text)) : status);
    QCOMPARE(form.windowTitle(),
             taken ? "Veskara Settings " + Apart("2.4.1") : QStringLiteral("Veskara Settings"));
    QCOMPARE(Find<QPushButton>(form, "FDownloadButton")->isEnabled(), taken);
    QCOMPARE(RowCount(Find<QTreeView>(form, "FSettingsList")), taken ? 2 : 0);
    if (taken) {
        QCOMPARE(Find<QLabel>(form, "FLocationLabel")->text().contains(u"/home/ana/V"), true);
        // Its answer to the check is the version shown: asked once, and logged as every run is.
        QCOMPARE(fake.CallLines(), QStringList({"version", "config --raw", "private status"}));
        const TRunLog *log = form.findChild<TRunLog *>();
        QCOMPARE(log->At(log->Size() - 3).Program, TFakeVesk::Path());
        QCOMPARE(log->At(log->Size() - 3).Arguments, QStringList{"version"});
        // A restart after an update runs the same program again, which the arguments do not name.
        QList<QStringList> started;
        SetWindowStarter([&](const QString &program, const QStringList &arguments, QString &) {
            started.append(QStringList{program} + arguments);
            return true;
        });
        const auto realStart = qScopeGuard([] { SetWindowStarter({}); });
        form.RestartWindow();
        QCOMPARE(started,
                 (QList<QStringList>{{QCoreApplication::applicationFilePath(), "--vesk",
                                      TFakeVesk::Path(), "--vesk", "", "--tab", "settings"}}));
    }
}

void TestWindow::chosenProgramIsTakenOnlyWhenItAnswers_data()
{
    QTest::addColumn<QString>("program"); // empty: the fake, doing what behaviour says
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<int>("limitMs");    // 0: the window's own
    QTest::addColumn<QString>("status"); // "@" is the program; one ending in ": " is the start

    Row("false", "/usr/bin/false", QByteArray(), 0,
        "Problem: @ was not taken: asked for its version, it ended with status 1 and printed "
        "nothing.");
    Row("a failure with a word", "",
        QByteArray("printf '\\n usage: frob [x]\\r\\nmore\\n'; exit 3"), 0,
        "Problem: @ was not taken: asked for its version, it ended with status 3: " +
            Apart("usage: frob [x]"));
    Row("killed", "", QByteArray("kill -KILL $$"), 0,
        "Problem: @ was not taken: asked for its version, it was ended by signal 9.");
    Row("no answer", "", QByteArray("exec sleep 60"), 1000,
        "Problem: @ was not taken: asked for its version, it did not answer within 1 s.");
    Row("does not start", "not a program", QByteArray(), 0, "Problem: Could not run @: ");
}

// A chosen program that does not answer `vesk version` with status 0 in time is not taken: the
// status line says why, and the notice stays for another choice, which is then taken.
void TestWindow::chosenProgramIsTakenOnlyWhenItAnswers()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, behaviour);
    QFETCH(int, limitMs);
    QFETCH(QString, status);

    TFakeVesk fake;
    fake.SetBehaviour("[ \"$1\" = version ] && { " + behaviour + "; }\ntrue\n");
    if (program.isEmpty()) {
        program = TFakeVesk::Path();
    } else if (program == u"not a program") {
        program = fake.Dir() + QStringLiteral("/vesk");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("echo hi\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TMainForm form({QStringLiteral("--vesk"), QString()});
    AwaitRuns();
    if (limitMs > 0)
        form.SetChosenToolLimitMs(limitMs);
    const TRunLog *log = form.findChild<TRunLog *>();
    const qsizetype runsBefore = log->Size();
    AnswerFileDialog(program);
    Find<QPushButton>(form, "FChooseVeskButton")->click();
    AwaitRuns();

    const QString text = Find<QLabel>(form, "FStatusLabel")->text();
    status.replace(u'@', Apart(program));
    if (status.endsWith(u": "))
        QVERIFY2(text.startsWith(status) && text.size() > status.size(), qPrintable(text));
    else
        QCOMPARE(text, status);
    QVERIFY(!Find<QWidget>(form, "FNoVeskPanel")->isHidden());
    QVERIFY(Find<QPushButton>(form, "FChooseVeskButton")->isEnabled());
    QVERIFY(Find<QPushButton>(form, "FLookAgainButton")->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("Veskara Settings"));
    QVERIFY(!Find<QPushButton>(form, "FDownloadButton")->isEnabled());
    // The check ran once, and the log has it.
    QCOMPARE(log->Size(), runsBefore + 1);
    QCOMPARE(log->At(log->Size() - 1).Program, program);
    QCOMPARE(log->At(log->Size() - 1).Arguments, QStringList{"version"});
    QCOMPARE(fake.CallLines(),
             program == TFakeVesk::Path() ? QStringList{"version"} : QStringList());

    fake.SetBehaviour(kEveryPage);
    fake.ClearCalls();
    AnswerFileDialog(TFakeVesk::Path());
    Find<QPushButton>(form, "FChooseVeskButton")->click();
    AwaitRuns();
    QVERIFY(Find<QWidget>(form, "FNoVeskPanel")->isHidden());
    QCOMPARE(form.windowTitle(), "Veskara Settings " + Apart("2.4.1"));
    QCOMPARE(fake.CallLines(), QStringList({"version", "config --raw", "private status"}));
}

// F5 looks for the tool again in the usual order while none is found: here VESK_BIN, set after
// the window opened.
void TestWindow::lookingAgainFindsANewTool()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/vesk")) ||
        QFileInfo::exists(QStringLiteral("/bin/vesk")))
        QSKIP("a vesk is installed on this machine");
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    QTemporaryDir home;
    const QByteArray path = qgetenv("PATH");
    const QByteArray homeDir = qgetenv("HOME");
    qunsetenv("VESK_BIN");
    qputenv("PATH", "/usr/bin:/bin"); // the fake's own tools, and no vesk
    qputenv("HOME", home.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        qputenv("HOME", homeDir);
        qunsetenv("VESK_BIN");
    });
    TMainForm form({QStringLiteral("--tab"), QStringLiteral("agents")});
    AwaitRuns();
    QVERIFY(!Find<QWidget>(form, "FNoVeskPanel")->isHidden());
    QVERIFY(Shown(form));

    QTest::keyClick(&form, Qt::Key_F5);
    AwaitRuns();
    QVERIFY(!Find<QWidget>(form, "FNoVeskPanel")->isHidden());
    QCOMPARE(Find<QLabel>(form, "FStatusLabel")->text(),
             QStringLiteral("Problem: The vesk command was not found."));

    qputenv("VESK_BIN", TFakeVesk::Path().toLocal8Bit());
    QTest::keyClick(&form, Qt::Key_F5);
    AwaitRuns();
    QVERIFY(Find<QWidget>(form, "FNoVeskPanel")->isHidden());
    // Loaded as at start, with the page shown.
    QCOMPARE(fake.CallLines(),
             QStringList({"version", "config --raw", "private status", "agents --all --raw"}));
    QCOMPARE(RowCount(Find<QTreeView>(form, "FAgentsList")), 1);
    QVERIFY(Find<QPushButton>(form, "FAgentsRefreshButton")->isEnabled());
}

void TestWindow::namedToolThatCannotRunOffersTheWayIn_data()
{
    QTest::addColumn<bool>("option");   // else VESK_BIN
    QTest::addColumn<QString>("named"); // in a temporary folder
    QTest::addColumn<QString>("why");   // one ending in ": " is the start of it

    const QString missing = QStringLiteral(": it does not exist.");
    const QString mayNotRun = QStringLiteral(": you may not execute it.");
    Row("--vesk naming nothing", true, "missing", missing);
    Row("--vesk naming a file that may not run", true, "text", mayNotRun);
    Row("--vesk naming a folder", true, "folder", QStringLiteral(": it is a folder."));
    Row("--vesk naming a file that does not start", true, "not a program", QStringLiteral(": "));
    Row("VESK_BIN naming nothing", false, "missing", missing);
    Row("VESK_BIN naming a file that may not run", false, "text", mayNotRun);
}

// A --vesk or VESK_BIN that names nothing the window can run counts as no tool: the notice names
// it and says why, nothing that would run it is offered, and Look again searches on past it.
void TestWindow::namedToolThatCannotRunOffersTheWayIn()
{
    QFETCH(bool, option);
    QFETCH(QString, named);
    QFETCH(QString, why);

    if (QFileInfo::exists(QStringLiteral("/usr/bin/vesk")) ||
        QFileInfo::exists(QStringLiteral("/bin/vesk")))
        QSKIP("a vesk is installed on this machine");
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    QTemporaryDir home;
    const QString path = home.filePath(named == u"folder" ? QStringLiteral(".") : named);
    if (named == u"text" || named == u"not a program") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("echo hi\n");
        file.setPermissions(named == u"text" ? QFile::ReadOwner | QFile::WriteOwner
                                             : QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("PATH", "/usr/bin:/bin"); // the fake's own tools, and no vesk
    qputenv("HOME", home.path().toLocal8Bit());
    if (option)
        qunsetenv("VESK_BIN");
    else
        qputenv("VESK_BIN", path.toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", oldPath);
        qputenv("HOME", oldHome);
        qunsetenv("VESK_BIN");
    });
    const QStringList arguments =
        option ? QStringList{QStringLiteral("--vesk"), path} : QStringList();
    TMainForm form(arguments);
    AwaitRuns();

    const QString reason = "Could not run " + Apart(path) + why;
    const auto saysWhy = [&](const QString &text) {
        return why == u": " ? text.startsWith(reason) && text.size() > reason.size()
                            : text == reason;
    };
    const auto offersTheWayIn = [&] {
        QVERIFY(!Find<QWidget>(form, "FNoVeskPanel")->isHidden());
        const QString notice = Find<QLabel>(form, "FNoVeskLabel")->text();
        QVERIFY2(saysWhy(notice), qPrintable(notice));
        QCOMPARE(Find<QLabel>(form, "FStatusLabel")->text(), QStringLiteral("Problem: ") + notice);
        // As the notice appears, its first button takes the focus and says why.
        auto *choose = Find<QPushButton>(form, "FChooseVeskButton");
        QCOMPARE(form.focusWidget(), choose);
        QVERIFY(choose->accessibleDescription().startsWith(notice + u' '));
        QVERIFY(Find<QPushButton>(form, "FChooseVeskButton")->isEnabled());
        QVERIFY(Find<QPushButton>(form, "FLookAgainButton")->isEnabled());
        for (const char *name :
             {"FDownloadButton", "FRemoveButton", "FModelsRefreshButton", "FCheckUpdateButton",
              "FAgentsRefreshButton", "FSaveButton", "FResetButton"})
            QVERIFY2(!Find<QPushButton>(form, name)->isEnabled(), name);
    };
    offersTheWayIn();
    // Every run says the same, and none is started.
    const TRunLog *log = form.findChild<TRunLog *>();
    for (qsizetype run = 0; run < log->Size(); ++run) {
        QVERIFY(log->At(run).EndedBy == TEndedBy::NotStarted);
        QVERIFY2(saysWhy(log->At(run).Output), qPrintable(log->At(run).Output));
    }

    // With nothing else to be found it stays so; then a vesk in ~/.local/bin is found past it.
    Find<QPushButton>(form, "FLookAgainButton")->click();
    AwaitRuns();
    offersTheWayIn();
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".local/bin"))));
    const QString found = home.filePath(QStringLiteral(".local/bin/vesk"));
    QVERIFY(QFile::link(TFakeVesk::Path(), found));
    Find<QPushButton>(form, "FLookAgainButton")->click();
    AwaitRuns();
    QVERIFY(Find<QWidget>(form, "FNoVeskPanel")->isHidden());
    QCOMPARE(fake.CallLines(), QStringList({"version", "config --raw", "private status"}));
    QCOMPARE(form.windowTitle(), "Veskara Settings " + Apart("2.4.1"));
    QVERIFY(Find<QPushButton>(form, "FDownloadButton")->isEnabled());
    // A restart after an update finds it again, past the name that did not run.
    QStringList started;
    SetWindowStarter([&](const QString &, const QStringList &startedWith, QString &) {
        started = startedWith;
        return true;
    });
    const auto realStart = qScopeGuard([] { SetWindowStarter({}); });
    form.RestartWindow();
    QCOMPARE(LocateVesk(started), found);
}

void TestWindow::missingToolStillOpensTheWindow()
{
    TMainForm form({QStringLiteral("--vesk"), QString()});
    AwaitRuns();

    QCOMPARE(form.windowTitle(), QStringLiteral("Veskara Settings"));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FTitleLabel"))->text(),
             QStringLiteral("Veskara: the vesk command was not found   (settings window ") +
                 QLatin1String(kWindowVersion) + u')');
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(),
             QStringLiteral("Problem: The vesk command was not found."));
}

// A --vesk or VESK_BIN path with a byte that is not UTF-8 (a Latin-1 folder name) is the tool
// the user chose, but QProcess could only start it by another name: every run says so, and
// neither the file at that other name nor a vesk found further on is run in its place.
void TestWindow::toolPathThatIsNotUtf8IsNamedNotRun_data()
{
    QTest::addColumn<bool>("option"); // else VESK_BIN
    Row("--vesk", true);
    Row("VESK_BIN", false);
}

void TestWindow::toolPathThatIsNotUtf8IsNamedNotRun()
{
    QFETCH(bool, option);

    TFakeVesk fake;
    const QByteArray dir = fake.Dir().toUtf8();
    for (const QByteArray name : {"/v\xe9sk", "/v\xef\xbf\xbdsk"})
        QCOMPARE(::symlink(VESK_FIXTURES "/fakevesk", (dir + name).constData()), 0);
    QVERIFY(QDir().mkpath(fake.Dir() + QStringLiteral("/path")));
    QCOMPARE(::symlink(VESK_FIXTURES "/fakevesk", (dir + "/path/vesk").constData()), 0);
    const QByteArray oldPath = qgetenv("PATH");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", oldPath);
        qunsetenv("VESK_BIN");
    });
    qputenv("PATH", dir + "/path:" + oldPath);
    const QString path = DecodeKeepingBytes(dir + "/v\xe9sk");
    if (!option)
        qputenv("VESK_BIN", KeptBytes(path));

    TMainForm form(option ? QStringList{QStringLiteral("--vesk"), path} : QStringList());
    AwaitRuns();

    QCOMPARE(fake.RawCalls().size(), 0);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))->text(),
             "Problem: Could not run " + Apart(path) +
                 ": its path holds a byte that is not UTF-8, which cannot be passed on unchanged. "
                 "Name vesk by a path in UTF-8 (a link to it will do).");
}

void TestWindow::tabChoosesTheFirstPage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("page");

    Row("none", QStringList{}, "FSettingsTab");
    Row("models", QStringList{"--tab", "models"}, "FModelsTab");
    Row("update", QStringList{"--tab", "update"}, "FUpdateTab");
    Row("agents", QStringList{"--tab", "agents"}, "FAgentsTab");
    Row("settings", QStringList{"--tab", "models", "--tab", "settings"}, "FModelsTab");
    Row("wrong case", QStringList{"--tab", "Models"}, "FSettingsTab");
    Row("later wins", QStringList{"--tab", "agents", "--tab", "models"}, "FModelsTab");
    Row("last --tab ignored", QStringList{"--tab", "agents", "--tab"}, "FAgentsTab");
    Row("lone --tab", QStringList{"--tab"}, "FSettingsTab");
    Row("--version later", QStringList{"--tab", "update", "--version"}, "FUpdateTab");
}

void TestWindow::tabChoosesTheFirstPage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, page);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form(QStringList{QStringLiteral("--vesk"), TFakeVesk::Path()} + arguments);
    AwaitRuns();

    QCOMPARE(form.findChild<QTabWidget *>(QStringLiteral("FPages"))->currentWidget()->objectName(),
             page);
}

void TestWindow::startUpRunsTheLoadersOfThePageShown_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("calls");

    const QStringList settings{"version", "config --raw", "private status"};
    Row("settings", QStringList{}, settings);
    Row("models", QStringList{"--tab", "models"}, settings + QStringList{"models list --raw"});
    Row("agents", QStringList{"--tab", "agents"}, settings + QStringList{"agents --all --raw"});
    Row("update", QStringList{"--tab", "update"}, settings);
}

void TestWindow::startUpRunsTheLoadersOfThePageShown()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, calls);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form(QStringList{QStringLiteral("--vesk"), TFakeVesk::Path()} + arguments);
    AwaitRuns();

    QCOMPARE(fake.CallLines(), calls);
}

void TestWindow::pageChangeLoadsEmptyListsAndAlwaysTheSettings()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    auto *models = form.findChild<QWidget *>(QStringLiteral("FModelsTab"));
    auto *agents = form.findChild<QWidget *>(QStringLiteral("FAgentsTab"));
    auto *settings = form.findChild<QWidget *>(QStringLiteral("FSettingsTab"));
    auto *update = form.findChild<QWidget *>(QStringLiteral("FUpdateTab"));

    fake.ClearCalls();
    pages->setCurrentWidget(models);
    AwaitRuns();
    pages->setCurrentWidget(agents);
    AwaitRuns();
    pages->setCurrentWidget(update);
    AwaitRuns();
    QCOMPARE(fake.CallLines(), (QStringList{"models list --raw", "agents --all --raw"}));

    // Lists with rows are not read again; the settings are, every time.
    fake.ClearCalls();
    pages->setCurrentWidget(models);
    AwaitRuns();
    pages->setCurrentWidget(agents);
    AwaitRuns();
    pages->setCurrentWidget(settings);
    AwaitRuns();
    pages->setCurrentWidget(update);
    AwaitRuns();
    pages->setCurrentWidget(settings);
    AwaitRuns();
    QCOMPARE(fake.CallLines(),
             (QStringList{"config --raw", "private status", "config --raw", "private status"}));

    // An empty list is read again each time its page is shown.
    fake.SetBehaviour("true");
    form.findChild<QPushButton *>(QStringLiteral("FModelsRefreshButton"))->click();
    AwaitRuns();
    fake.ClearCalls();
    pages->setCurrentWidget(models);
    AwaitRuns();
    pages->setCurrentWidget(update);
    AwaitRuns();
    pages->setCurrentWidget(models);
    AwaitRuns();
    QCOMPARE(fake.CallLines(), (QStringList{"models list --raw", "models list --raw"}));
}

void TestWindow::reloadReadsThePageShown()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    auto *reload = form.findChild<QPushButton *>(QStringLiteral("FReloadButton"));

    const QList<QPair<QString, QStringList>> cases{
        {QStringLiteral("FModelsTab"), {"models list --raw"}},
        {QStringLiteral("FAgentsTab"), {"agents --all --raw"}},
        {QStringLiteral("FUpdateTab"), {"config --raw", "private status"}},
        {QStringLiteral("FSettingsTab"), {"config --raw", "private status"}},
    };
    for (const auto &[page, calls] : cases) {
        pages->setCurrentWidget(form.findChild<QWidget *>(page));
        AwaitRuns();
        fake.ClearCalls();
        reload->click();
        AwaitRuns();
        QCOMPARE(fake.CallLines(), calls);
    }
}

void TestWindow::reloadClearsTheMarkButKeepsTheText()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("update")});
    AwaitRuns();
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    const TColourSet &dark = ColourSet(true);

    // The loader's summary replaces a problem once Reload has cleared the mark.
    form.ShowProblem(QStringLiteral("it broke"));
    form.findChild<QPushButton *>(QStringLiteral("FReloadButton"))->click();
    AwaitRuns();
    QCOMPARE(status->property("mark").toInt(), 0);
    QVERIFY(!status->text().startsWith(QStringLiteral("Problem: ")));
    QCOMPARE(TextColour(status), dark.Accent);

    // With the settings failing, the re-read's own problem stands.
    fake.SetBehaviour("echo 'vesk: broken'; exit 1");
    form.findChild<QPushButton *>(QStringLiteral("FReloadButton"))->click();
    AwaitRuns();
    QCOMPARE(status->text(), QStringLiteral("Problem: vesk: broken"));
    QCOMPARE(status->property("mark").toInt(), 1);
}

// Each page keeps its own last message: a page brought to the front shows what was said on it,
// never what another page said, and the offer to undo goes with the message it stood beside.
void TestWindow::focusGoesBackAfterARun_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("asked"); // the real question box, answered Yes by its button

    Row("Download, the run ends", QStringLiteral("FDownloadButton"), false, false);
    Row("Download, stopped", QStringLiteral("FDownloadButton"), true, false);
    Row("Download, asked first", QStringLiteral("FDownloadButton"), false, true);
    Row("the model field, stopped", QStringLiteral("FModelEdit"), true, false);
}

// The focus goes back to where the user acted from once the run is over, not to the control the
// toolkit moved it on to while that one was disabled, nor to where Stop handed it on.
void TestWindow::focusGoesBackAfterARun()
{
    QFETCH(QString, from);
    QFETCH(bool, stopped);
    QFETCH(bool, asked);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + R"sh(
case "$*" in
  "--as ana models pull"*)
    printf 'pulling  10%%'
    until [ -e "$FAKE_VESK_DIR/go" ]; do sleep 0.01; done ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    QVERIFY(ShownActive(form));
    AwaitRuns();
    auto *download = Find<QPushButton>(form, "FDownloadButton");
    auto *edit = Find<QLineEdit>(form, "FModelEdit");
    auto *pane = Find<TOutputPane>(form, "FModelsOutput");
    auto *stop = Find<QPushButton>(form, "FStopButton");
    QWidget *acted = Find<QWidget>(form, from.toLatin1().constData());
    edit->setText(QStringLiteral("new:1b"));
    acted->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), acted);
    if (!asked)
        SetConfirmAnswers({true});

    bool reached = false;
    QWidget *duringRun = nullptr;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, &form, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        if (!pane->toPlainText().endsWith(u"10%") || reached)
            return;
        reached = true;
        duringRun = QApplication::focusWidget();
        if (stopped) {
            stop->setFocus(Qt::TabFocusReason);
            stop->click();
        } else {
            QFile go(fake.Dir() + QStringLiteral("/go"));
            QVERIFY(go.open(QIODevice::WriteOnly));
        }
    });
    watch.start();
    if (acted == edit)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        download->click();
    AWAIT_RUNS();
    watch.stop();
    QVERIFY(reached);
    // Download stays usable during its own run, to add to the queue, and keeps the focus then.
    QCOMPARE(duringRun == download, acted == download);
    QTRY_COMPARE(QApplication::focusWidget(), acted);
}

// Undo hides its button as it is taken: the focus goes back to the value field the change was
// typed in, not on to the next button.
void TestWindow::focusGoesBackAfterUndo()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + kPageActions);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    QVERIFY(ShownActive(form));
    AwaitRuns();
    auto *value = Find<QLineEdit>(form, "FValueEdit");
    auto *undo = Find<QPushButton>(form, "FUndoButton");
    value->setFocus(Qt::TabFocusReason);
    value->setText(QStringLiteral("bo"));
    QTest::keyClick(value, Qt::Key_Return);
    AwaitRuns();
    QVERIFY(!undo->isHidden());
    undo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(undo, Qt::Key_Space);
    QTRY_VERIFY(undo->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), value);
}

void TestWindow::messagesStayOnTheirPage()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + kPageActions);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *status = Find<QLabel>(form, "FStatusLabel");
    auto *undo = Find<QPushButton>(form, "FUndoButton");
    auto *value = Find<QLineEdit>(form, "FValueEdit");
    auto *save = Find<QPushButton>(form, "FSaveButton");
    const QString models = QStringLiteral("1 local models, 1.9 GB in all.");
    const QString agents = QStringLiteral("1 agents listed, 0 installed but not connected.");
    const QString refused = QStringLiteral("Problem: user takes one word");
    const QString started = ("Started: " + Apart("claude") + " (see the text below).");
    QCOMPARE(status->text(), kSettingsSummary);

    value->setText(QStringLiteral("bo"));
    save->click();
    AwaitRuns();
    QCOMPARE(status->text(), "Saved: " + Apart("user = bo"));
    QVERIFY(!undo->isHidden());
    ClickTab(form, "FModelsTab");
    AwaitRuns();
    QCOMPARE(status->text(), models);
    QVERIFY(undo->isHidden());
    // Settings is read again as it comes back, and says so; the offer stays withdrawn.
    ClickTab(form, "FSettingsTab");
    AwaitRuns();
    QCOMPARE(status->text(), kSettingsSummary);
    QVERIFY(undo->isHidden());

    value->setText(QStringLiteral("bad"));
    save->click();
    AwaitRuns();
    QCOMPARE(status->text(), refused);
    ClickTab(form, "FModelsTab");
    AwaitRuns();
    QCOMPARE(status->text(), models);
    QCOMPARE(status->property("mark").toInt(), 0);
    ClickTab(form, "FAgentsTab");
    AwaitRuns();
    QCOMPARE(status->text(), agents);
    SelectRow(Find<QTreeView>(form, "FAgentsList"), 0);
    Find<TAgentsPage>(form, "FAgentsTab")->ConnectButtonClick();
    AwaitRuns();
    QCOMPARE(status->text(), started);
    // The first visit to Update says what the window knows of the version, and runs nothing.
    const qsizetype calls = fake.Calls().size();
    ClickTab(form, "FUpdateTab");
    AwaitRuns();
    QCOMPARE(status->text(), kUpdateSummary);
    QCOMPARE(status->property("mark").toInt(), 0);
    QCOMPARE(fake.Calls().size(), calls);
    ClickTab(form, "FModelsTab");
    AwaitRuns();
    QCOMPARE(status->text(), models);
    ClickTab(form, "FAgentsTab");
    AwaitRuns();
    QCOMPARE(status->text(), started);
    // The read as Settings comes back leaves its problem standing, marked.
    ClickTab(form, "FSettingsTab");
    AwaitRuns();
    QCOMPARE(status->text(), refused);
    QCOMPARE(status->property("mark").toInt(), 1);
    QCOMPARE(TextColour(status), ColourSet(true).Warning);
}

void TestWindow::reloadShowsThePageSummaryAgain_data()
{
    QTest::addColumn<QString>("page"); // after --tab
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("summary");

    QTest::newRow("settings") << "settings"
                              << "Problem: user takes one word" << kSettingsSummary;
    QTest::newRow("models") << "models"
                            << "Problem: Type a model name first (see \"Where to find models\")."
                            << "1 local models, 1.9 GB in all.";
    QTest::newRow("agents") << "agents"
                            << "Problem: Pick an agent in the list first."
                            << "1 agents listed, 0 installed but not connected.";
    // Reload there reads the settings, and the page then speaks for itself.
    QTest::newRow("update") << "update"
                            << "Problem: could not check for updates (see the text below)"
                            << kUpdateSummary;
}

// A problem from the page's own action gives way to its summary once Reload has read it again,
// also after a visit to another page.
void TestWindow::reloadShowsThePageSummaryAgain()
{
    QFETCH(QString, page);
    QFETCH(QString, problem);
    QFETCH(QString, summary);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + kPageActions);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), page});
    AwaitRuns();
    auto *status = Find<QLabel>(form, "FStatusLabel");
    // The first page speaks for itself, as after a restart on it.
    QCOMPARE(status->text(), summary);
    if (page == u"settings") {
        Find<QLineEdit>(form, "FValueEdit")->setText(QStringLiteral("bad"));
        Find<QPushButton>(form, "FSaveButton")->click();
        AwaitRuns();
    } else if (page == u"models") {
        Find<QPushButton>(form, "FDownloadButton")->click();
        AwaitRuns();
    } else if (page == u"agents") {
        Find<TAgentsPage>(form, "FAgentsTab")->ConnectButtonClick();
        AwaitRuns();
    } else {
        Find<QPushButton>(form, "FCheckUpdateButton")->click();
        AwaitRuns();
    }
    QCOMPARE(status->text(), problem);
    const char *other = page == u"models" ? "FAgentsTab" : "FModelsTab";
    const char *own = page == u"settings" ? "FSettingsTab"
                      : page == u"models" ? "FModelsTab"
                      : page == u"agents" ? "FAgentsTab"
                                          : "FUpdateTab";
    ClickTab(form, other);
    AwaitRuns();
    ClickTab(form, own);
    AwaitRuns();
    QCOMPARE(status->text(), problem);
    QCOMPARE(status->property("mark").toInt(), 1);

    // The refused value, still typed, is let go when Reload asks.
    SetUnsavedAnswers({TUnsavedAnswer::Discard});
    Find<QPushButton>(form, "FReloadButton")->click();
    AwaitRuns();
    SetUnsavedAnswers({});
    QCOMPARE(status->text(), summary);
    QCOMPARE(status->property("mark").toInt(), 0);
    QCOMPARE(TextColour(status), ColourSet(true).Accent);
}

void TestWindow::showProblemMarksAndColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("problem");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mark");

    Row("dark problem", true, true, "Problem: T", 1);
    Row("dark message", true, false, "T", 0);
    Row("light problem", false, true, "Problem: T", 1);
    Row("light message", false, false, "T", 0);
}

void TestWindow::showProblemMarksAndColours()
{
    QFETCH(bool, dark);
    QFETCH(bool, problem);
    QFETCH(QString, text);
    QFETCH(int, mark);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    if (!dark)
        form.ThemeButtonClick();
    AwaitRuns();
    if (problem)
        form.ShowProblem(QStringLiteral("T"));
    else
        form.ShowMessage(QStringLiteral("T"));

    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    const TColourSet &colours = ColourSet(dark);
    QCOMPARE(status->text(), text);
    QCOMPARE(status->property("mark").toInt(), mark);
    const QColor expected = problem ? colours.Warning : colours.Accent;
    QCOMPARE(TextColour(status), expected);
    QCOMPARE(TextColour(status, QPalette::WindowText, QPalette::Inactive), expected);

    // A problem keeps the warning colour of whichever set is shown next.
    form.ThemeButtonClick();
    AwaitRuns();
    const TColourSet &other = ColourSet(!dark);
    QCOMPARE(TextColour(status), problem ? other.Warning : other.Accent);
}

void TestWindow::themeButtonSwitchesEveryColourRole()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *button = form.findChild<QPushButton *>(QStringLiteral("FThemeButton"));
    auto *panel = form.findChild<QWidget *>(QStringLiteral("FModelsTopPanel"));
    auto *list = Find<QTreeView>(form, "FSettingsList");
    auto *filter = form.findChild<QLineEdit *>(QStringLiteral("FSettingsFilterEdit"));
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FUpdateOutput"));
    auto *title = form.findChild<QLabel *>(QStringLiteral("FTitleLabel"));
    auto *kind = form.findChild<QLabel *>(QStringLiteral("FSettingKindLabel"));
    auto *help = form.findChild<QLabel *>(QStringLiteral("FModelsHelpLabel"));
    auto *agentsHelp = form.findChild<QLabel *>(QStringLiteral("FAgentsHelpLabel"));
    auto *privateLine = form.findChild<QLabel *>(QStringLiteral("FPrivateLabel"));

    for (const bool dark : {true, false, true}) {
        const TColourSet &colours = ColourSet(dark);
        QCOMPARE(button->text(),
                 dark ? QStringLiteral("Light theme") : QStringLiteral("Dark theme"));
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(TextColour(&form, QPalette::Window, group), colours.Background);
            QCOMPARE(TextColour(panel, QPalette::Window, group), colours.Background);
            QCOMPARE(TextColour(list, QPalette::Base, group), colours.Field);
            QCOMPARE(TextColour(list, QPalette::Text, group), colours.Text);
            QCOMPARE(TextColour(filter, QPalette::Base, group), colours.Field);
            QCOMPARE(TextColour(filter, QPalette::Text, group), colours.Text);
            QCOMPARE(TextColour(filter, QPalette::PlaceholderText, group), colours.Muted);
            QCOMPARE(TextColour(pane, QPalette::Base, group), colours.Field);
            QCOMPARE(TextColour(title, QPalette::WindowText, group), colours.Text);
            QCOMPARE(TextColour(agentsHelp, QPalette::WindowText, group), colours.Text);
            QCOMPARE(TextColour(kind, QPalette::WindowText, group), colours.Muted);
            QCOMPARE(TextColour(help, QPalette::WindowText, group), colours.Muted);
            QCOMPARE(TextColour(privateLine, QPalette::WindowText, group), colours.Muted);
        }
        // Buttons, and whatever else the toolkit draws, in the set too.
        QCOMPARE(button->palette().color(QPalette::Button), colours.Button);
        QCOMPARE(QApplication::palette().color(QPalette::Button), colours.Button);
        button->click();
        AwaitRuns();
    }
}

void TestWindow::controlsAreNamedForTests()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();

    const QStringList fields{"FHeaderPanel",      "FTitleLabel",
                             "FLocationLabel",    "FPrivateLabel",
                             "FBottomPanel",      "FStatusLabel",
                             "FReloadButton",     "FThemeButton",
                             "FCloseButton",      "FPages",
                             "FSettingsTab",      "FModelsTab",
                             "FUpdateTab",        "FAgentsTab",
                             "FSettingsList",     "FEditorPanel",
                             "FSettingNameLabel", "FSettingHelpLabel",
                             "FSettingKindLabel", "FEditRow",
                             "FValueEdit",        "FSaveButton",
                             "FResetButton",      "FModelsTopPanel",
                             "FModelsHelpLabel",  "FModelsButtonRow",
                             "FModelEdit",        "FDownloadButton",
                             "FRemoveButton",     "FModelsRefreshButton",
                             "FFindModelsButton", "FModelsList",
                             "FModelsOutput",     "FUpdateTopPanel",
                             "FInstalledLabel",   "FCheckUpdateButton",
                             "FUpdateNowButton",  "FUpdateOutput",
                             "FAgentsTopPanel",   "FAgentsHelpLabel",
                             "FAgentsButtonRow",  "FAgentsRefreshButton",
                             "FConnectButton",    "FAgentsList",
                             "FAgentsOutput",     "FSettingsFilterEdit",
                             "FHelpButton",       "FValueChoices",
                             "FBrowseButton",     "FUndoButton"};
    for (const QString &field : fields) {
        const QList<QWidget *> found = form.findChildren<QWidget *>(field);
        QVERIFY2(found.size() == 1, qPrintable(field));
    }

    QVERIFY(!form.findChild<QPushButton *>(QStringLiteral("FUpdateNowButton"))->isEnabled());
    QVERIFY(!form.findChild<QPushButton *>(QStringLiteral("FConnectButton"))->isEnabled());
    QCOMPARE(form.findChild<TOutputPane *>(QStringLiteral("FUpdateOutput"))->toPlainText(),
             QStringLiteral("The update downloads the new version, checks its sha256 and runs "
                            "its setup on this Veskara folder. Your files stay; only the "
                            "program is replaced (the old one is kept in vesk/old/).\n"));
}

// The status bar and the setting editor have a fixed height: a text too long for its label is
// drawn as one line ending in "…" with the whole text in the tooltip, never with a line cut
// through, and what the label holds stays the whole text.
void TestWindow::statusLineTakesASecondLineAndNoMore_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("lines"); // that the bar shows
    QTest::addColumn<bool>("cut");

    Row("one line", 4, 1, false);
    Row("two lines", 12, 2, false);
    Row("more than two", 200, 2, true);
}

// At the least size, a message longer than its room wraps onto a second line and the bar grows
// by that line alone; a longer one is cut at the end of the second, with the whole text in its
// tooltip and to screen readers.
void TestWindow::statusLineTakesASecondLineAndNoMore()
{
    QFETCH(int, words);
    QFETCH(int, lines);
    QFETCH(bool, cut);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    form.resize(720, 480);
    QVERIFY(Shown(form));
    // The start-up reads' summary would take the status line from the test's message.
    AwaitRuns();
    auto *bar = Find<QWidget>(form, "FBottomPanel");
    auto *status = form.findChild<TFitLabel *>(QStringLiteral("FStatusLabel"));
    const int oneLine = bar->height();
    QStringList text;
    for (int i = 0; i < words; ++i)
        text.append(QStringLiteral("word%1").arg(i));
    form.ShowMessage(text.join(u' '));

    // Higher only by what a second line needs, if at all.
    const int lineHeight = status->fontMetrics().lineSpacing();
    QTRY_VERIFY(status->height() >= lines * lineHeight);
    QVERIFY2(bar->height() <= qMax(oneLine, 2 * lineHeight + 2),
             qPrintable(QString::number(bar->height())));
    QCOMPARE(form.height(), 480);
    const QString shown = status->ShownText();
    QCOMPARE(shown != status->text(), cut);
    QCOMPARE(status->text(), text.join(u' '));
    if (cut) {
        QCOMPARE(shown.count(u'\n'), 1);
        QVERIFY(shown.endsWith(u'…'));
        QCOMPARE(ReadAsToolTip(HoverTip(status)), status->text());
    }
    // What a screen reader reads is the whole text.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(status);
    QVERIFY(read != nullptr);
    QCOMPARE(read->text(QAccessible::Name), status->text());
    // Drawn in full within the label: no line cut through.
    const QRect needed =
        status->fontMetrics().boundingRect(QRect(0, 0, status->contentsRect().width(), 100'000),
                                           (cut ? 0 : int(Qt::TextWordWrap)), shown);
    QVERIFY(needed.height() <= status->contentsRect().height());
}

// The toolkit lets a word wider than a wrapped label run past its edge, where it was drawn cut
// through ("ng" of "Downloading" beside the run bar): such a label is elided like any other, asks
// for the width of its widest word, and beside the status line the run's name gives way whole.
void TestWindow::aWordWiderThanItsRoomIsCut()
{
    TFitLabel label(QStringLiteral("Downloading llama3.2:1b"));
    label.setWordWrap(true);
    label.SetMostLines(2);
    const int widest = label.fontMetrics().horizontalAdvance(QStringLiteral("Downloading"));
    QVERIFY(label.WidthForLines(2) >= widest);
    label.resize(widest / 2, 2 * label.fontMetrics().lineSpacing() + 4);
    const QString shown = label.ShownText();
    QVERIFY2(shown != label.text() && shown.contains(u'…'), qPrintable(shown));
    for (const QString &line : shown.split(u'\n'))
        QVERIFY2(label.fontMetrics().horizontalAdvance(line) <= label.contentsRect().width(),
                 qPrintable(line));

    QWidget bar;
    auto *status = new TFitLabel(QStringLiteral("7 local models, 11.8 GB in all."));
    auto *running = new TFitLabel(label.text());
    auto *texts = new TBarTexts(&bar, status, running);
    bar.show();
    // Room for the status line's two lines and two letters more.
    texts->setGeometry(0, 0,
                       status->WidthForLines(2) +
                           running->fontMetrics().horizontalAdvance(QStringLiteral("Do")),
                       40);
    QCOMPARE(status->ShownText(), status->text());
    QCOMPARE(running->width(), 0);
    texts->setGeometry(0, 0, status->WidthForLines(2) + running->WidthForLines(2) + 20, 40);
    QCOMPARE(status->ShownText(), status->text());
    QCOMPARE(running->ShownText(), running->text());
}

void TestWindow::longTextsAreDrawnWholeOrOnOneLine_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("cut");

    QString paragraph;
    for (int i = 0; i < 150; ++i) // many lines at the window's width
        paragraph += QStringLiteral("word%1 ").arg(i);
    Row("short texts", "How many threads", "Saved: vesk: threads = 4", false);
    Row("refusal of three lines, description of many", paragraph.trimmed(),
        "vesk: no\nbecause of this\nand that", true);
}

void TestWindow::longTextsAreDrawnWholeOrOnOneLine()
{
    QFETCH(QString, description);
    QFETCH(QString, status);
    QFETCH(bool, cut);

    TFakeVesk fake;
    fake.SetBehaviour("[ \"$*\" = 'config --raw' ] && printf 'threads\\t4\\tdefault\\tshared\\t"
                      "int:1-64\\t4\\t%s\\n' '" +
                      description.toUtf8() + "'; true");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(Shown(form));
    SelectRow(Find<QTreeView>(form, "FSettingsList"), 0);
    form.ShowProblem(status);
    QApplication::processEvents();

    auto *help = form.findChild<TFitLabel *>(QStringLiteral("FSettingHelpLabel"));
    auto *bar = form.findChild<TFitLabel *>(QStringLiteral("FStatusLabel"));
    QVERIFY(help && bar);
    QCOMPARE(help->text(), description);
    QCOMPARE(bar->text(), QStringLiteral("Problem: ") + status);
    for (const char *name :
         {"FSettingNameLabel", "FSettingHelpLabel", "FSettingKindLabel", "FStatusLabel"}) {
        auto *label = form.findChild<TFitLabel *>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        const QString shown = label->ShownText();
        const int flags = label->wordWrap() && shown == label->text() ? Qt::TextWordWrap : 0;
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100'000),
                                                               flags | Qt::TextExpandTabs, shown);
        QVERIFY2(needed.height() <= room.height(), qPrintable(QStringLiteral("%1: %2 of %3 px")
                                                                  .arg(name)
                                                                  .arg(needed.height())
                                                                  .arg(room.height())));
    }
    QCOMPARE(help->ShownText() != help->text(), cut);
    QCOMPARE(bar->ShownText() != bar->text(), cut);
    if (cut) {
        QVERIFY(help->ShownText().endsWith(u'…'));
        // Its three lines joined, on no more than two.
        QVERIFY(bar->ShownText().count(u'\n') <= 1);
        QCOMPARE(ReadAsToolTip(HoverTip(help)), description);
        QCOMPARE(ReadAsToolTip(HoverTip(bar)), bar->text());
    } else {
        QCOMPARE(HoverTip(bar), QString());
    }
}

// A label keeps the heights it was asked for: each must still be the toolkit's own once the text,
// the font or the room around the text has changed.
void TestWindow::labelHeightsFollowWhatTheyDependOn_data()
{
    QTest::addColumn<int>("change");
    const char *const changes[] = {"text", "font", "margins", "indent", "alignment", "no wrap"};
    for (int change = 0; change < int(std::size(changes)); ++change)
        QTest::newRow(changes[change]) << change;
}

void TestWindow::labelHeightsFollowWhatTheyDependOn()
{
    QFETCH(int, change);
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    TFitLabel kept;
    QLabel plain;
    for (QLabel *label : {static_cast<QLabel *>(&kept), &plain}) {
        label->setWordWrap(true);
        label->setText(text);
    }
    const QList<int> widths{80, 200, 640};
    for (const int width : widths)
        QCOMPARE(kept.heightForWidth(width), plain.heightForWidth(width));
    for (QLabel *label : {static_cast<QLabel *>(&kept), &plain}) {
        QFont larger = label->font();
        switch (change) {
        case 0:
            label->setText(text + text);
            break;
        case 1:
            larger.setPointSizeF(larger.pointSizeF() * 2);
            label->setFont(larger);
            break;
        case 2:
            label->setContentsMargins(30, 10, 30, 10);
            break;
        case 3:
            label->setIndent(60);
            break;
        case 4:
            label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
            break;
        default:
            label->setWordWrap(false);
        }
    }
    for (const int width : widths)
        QCOMPARE(kept.heightForWidth(width), plain.heightForWidth(width));
}

// Where a tooltip carries the tool's words or the user's, it reads as they are: no tag in them is
// drawn, and no image in them is loaded, which for a named pipe would hold the window for good.
void TestWindow::toolTipsShowTheToolsWordsAsTheyAre()
{
    TPipeWatch pipe;
    QVERIFY(pipe.IsMade());
    // Too long for any of the lines, so that each is cut and shows its whole text on a hover.
    const QString words = QStringLiteral("<img src=\"%1\"> <b>bold</b> &amp; <a href=\"https://"
                                         "example.org/\">link</a> & more ")
                              .arg(pipe.Path()) +
                          QString(300, u'x');
    TFakeVesk fake;
    QFile file(fake.Dir() + QStringLiteral("/words"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(words.toUtf8()) > 0);
    file.close();
    fake.SetBehaviour(R"sh(
words=$(cat "$FAKE_VESK_DIR/words")
case "$1" in
  config) printf 'location\t%s\tdefault\tshared\tpath\t\tWhere\n' "$words" ;;
  private) printf '%s\n' "$words" ;;
  live) echo pulling; while [ ! -e "$FAKE_VESK_DIR/go" ]; do sleep 0.01; done ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(Shown(form));
    form.ShowProblem(words);
    QApplication::processEvents();

    QStringList seen; // what each hover showed that differs from the text it is over
    const auto hover = [&](const char *where, QWidget *widget, const QString &text, QPoint at) {
        const int opens = pipe.Opens();
        const QString tip = HoverTip(widget, at);
        if (pipe.Opens() != opens)
            seen.append(QLatin1String(where) + QStringLiteral(": opened the pipe"));
        if (ReadAsToolTip(tip) != text)
            seen.append(QLatin1String(where) + QStringLiteral(": ") + ReadAsToolTip(tip).left(60));
    };
    for (const char *name : {"FLocationLabel", "FPrivateLabel", "FStatusLabel"}) {
        auto *label = Find<TFitLabel>(form, name);
        QVERIFY2(label->text().contains(words) && label->ShownText() != label->text(), name);
        hover(name, label, label->text(), QPoint(2, 2));
    }

    // The run strip names the run while it goes, in the words the user typed.
    auto *runLabel = Find<TFitLabel>(form, "FRunLabel");
    bool hovered = false;
    QTimer during;
    during.setInterval(5);
    connect(&during, &QTimer::timeout, [&] {
        if (!runLabel->isVisible() || hovered)
            return;
        hovered = true;
        QVERIFY(runLabel->ShownText() != runLabel->text());
        hover("FRunLabel", runLabel, runLabel->text(), QPoint(2, 2));
        QFile(fake.Dir() + QStringLiteral("/go")).open(QIODevice::WriteOnly);
    });
    during.start();
    QCOMPARE(StatusOf(Await(form.RunVeskLive({QStringLiteral("live"), words},
                                             Find<TOutputPane>(form, "FModelsOutput"),
                                             QStringLiteral("Downloading ") + words))),
             0);
    QVERIFY(hovered);

    // The command log's command column, which holds the run's arguments.
    form.ShowCommandLog();
    auto *log = Find<QTreeView>(form, "FCommandLogList");
    QVERIFY(QTest::qWaitForWindowExposed(log->window()));
    const QModelIndex last = log->model()->index(RowCount(log) - 1, TRunLog::CommandColumn);
    QVERIFY(last.data().toString().contains(words));
    log->scrollTo(last);
    hover("FCommandLogList", log->viewport(), last.data().toString(),
          log->visualRect(last).topLeft() + QPoint(2, 2));

    QCOMPARE(seen.join(u'\n'), QString());
}

// A label is read by what it shows; a name of its own would be read in place of its text, so
// a screen reader would say "Status" and never the message.
void TestWindow::labelsAreReadByTheirText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("role");

    const int text = QAccessible::StaticText;
    Row("title", "FTitleLabel", "Veskara version", text);
    Row("location", "FLocationLabel", "Veskara folder", text);
    Row("private mode", "FPrivateLabel", "Private mode", text);
    Row("setting name", "FSettingNameLabel", "Setting name", text);
    Row("setting help", "FSettingHelpLabel", "Setting description", text);
    Row("setting kind", "FSettingKindLabel", "Values it takes", text);
    Row("installed", "FInstalledLabel", "Installed version", text);
    Row("models help", "FModelsHelpLabel", "", text);
    Row("agents help", "FAgentsHelpLabel", "", text);
    Row("status", "FStatusLabel", "Status", int(QAccessible::StatusBar));
}

void TestWindow::labelsAreReadByTheirText()
{
    QFETCH(QString, field);
    QFETCH(QString, description);
    QFETCH(int, role);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *label = form.findChild<QLabel *>(field);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);

    QVERIFY(!label->text().isEmpty());
    QCOMPARE(label->accessibleName(), QString());
    QCOMPARE(reader->text(QAccessible::Name), label->text());
    QCOMPARE(reader->text(QAccessible::Description), description);
    QCOMPARE(int(reader->role()), role);
}

// A screen reader's "read status bar" looks for the status-bar role in the window and reads its
// name; it learns of a new message from the name-change event.
void TestWindow::statusLineIsTheStatusBar()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));

    QList<QAccessibleInterface *> bars;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (node->role() == QAccessible::StatusBar)
            bars.append(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    QVERIFY(Shown(form));
    walk(QAccessible::queryAccessibleInterface(&form));
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->object(), status);

    TEvents::Names.clear();
    form.ShowMessage(QStringLiteral("Saved: user = bo"));
    QCOMPARE(bars.first()->text(QAccessible::Name), QStringLiteral("Saved: user = bo"));
    form.ShowProblem(QStringLiteral("no such setting"));
    QCOMPARE(bars.first()->text(QAccessible::Name), QStringLiteral("Problem: no such setting"));
    QCOMPARE(TEvents::NamesOf(status),
             (QStringList{"Saved: user = bo", "Problem: no such setting"}));
}

// The status line alone makes a message's look from its text and mark, and is the status bar
// and the place of every notice by its type, whatever it is called: a window with no other
// control says it all the same.
void TestWindow::statusLineIsKnownByItsType()
{
    InstallAccessibility();
    QWidget window;
    auto *line = new TStatusLine(&window);
    auto *other = new QLabel(QStringLiteral("Ready"), &window);
    other->setObjectName(QStringLiteral("FStatusLabel"));
    line->ApplyColours(ColourSet(true));
    QVERIFY(ShownActive(window));
    QCoreApplication::processEvents();
    TEvents::All.clear();

    line->ShowMessage(QStringLiteral("T"), TLineMark::Warning);
    QCOMPARE(line->text(), QStringLiteral("Problem: T"));
    QCOMPARE(line->Message(), QStringLiteral("T"));
    QCOMPARE(line->property("mark").toInt(), 1);
    QCOMPARE(TextColour(line), ColourSet(true).Warning);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Problem: T"));
    QCOMPARE(QAccessible::queryAccessibleInterface(other)->role(), QAccessible::StaticText);
    line->AnnounceMessage();
    line->AnnounceMessage(); // said once
    QTRY_COMPARE(TEvents::Notices(), QStringList{"window: Problem: T"});

    line->ShowMessage(QStringLiteral("T"), TLineMark::Plain);
    QCOMPARE(line->text(), QStringLiteral("T"));
    QCOMPARE(line->property("mark").toInt(), 0);
    QCOMPARE(TextColour(line), ColourSet(true).Accent);
    Announce(other, QStringLiteral("3 of 15 settings shown"));
    QTRY_COMPARE(TEvents::Notices(),
                 (QStringList{"window: Problem: T", "status bar: 3 of 15 settings shown"}));
}

// Every message is said once as it appears, without the focus moving: an ordinary one as a notice
// of the status bar, a problem as a notification of the window. The messages of one action are
// one message, its last; a reader that reads the status bar reads the message, not the notice.
void TestWindow::messagesAreNoticesSpokenOnce()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + R"sh(
[ "$1 $2 $3" = "--as ana config" ] && [ "$4" = set ] && { echo "user is now $6"; exit 0; }
true
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *value = form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"));
    value->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), value);
    QCoreApplication::processEvents();
    TEvents::All.clear();

    // Save by Enter: "Saved", the summary of the read after it, then "Saved" again.
    value->setText(QStringLiteral("bo"));
    QTest::keyClick(value, Qt::Key_Return);
    AwaitRuns();
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    QCOMPARE(status->text(), "Saved: " + Apart("user is now bo"));
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: Saved: " + Apart("user is now bo")});

    form.ShowProblem(QStringLiteral("no such setting"));
    QTRY_COMPARE(TEvents::Notices(), (QStringList{"status bar: Saved: " + Apart("user is now bo"),
                                                  "window: Problem: no such setting"}));
    QCOMPARE(QApplication::focusWidget(), value);
    QVERIFY(TEvents::Focused().isEmpty());

    // The same message again is a new message, said again.
    form.ShowProblem(QStringLiteral("no such setting"));
    QTRY_COMPARE(TEvents::Notices().size(), 3);

    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Problem: no such setting"));
    for (int i = 0; i < bar->childCount(); ++i)
        QVERIFY(bar->child(i)->state().invisible);

    // A message given just before a reader listens, as the window's first is while the toolkit
    // still connects to the reader, is said once it does.
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    platform->setActive(false);
    form.ShowMessage(QStringLiteral("2 settings."));
    QCoreApplication::processEvents();
    platform->setActive(true);
    QTRY_COMPARE(TEvents::Notices().size(), 4);
    QCOMPARE(TEvents::Notices().last(), QStringLiteral("status bar: 2 settings."));
}

// A page brought to the front says its own message again, as the status line shows it anew; one
// shown for the first time says its summary.
void TestWindow::pageComingBackSaysItsMessage()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + kPageActions);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    SelectRow(Find<QTreeView>(form, "FAgentsList"), 0);
    QCoreApplication::processEvents();
    TEvents::All.clear();

    Find<TAgentsPage>(form, "FAgentsTab")->ConnectButtonClick();
    AwaitRuns();
    const QString started = ("status bar: Started: " + Apart("claude") + " (see the text below).");
    QTRY_COMPARE(TEvents::Notices(), QStringList{started});
    ClickTab(form, "FUpdateTab");
    AwaitRuns();
    QCoreApplication::processEvents();
    ClickTab(form, "FAgentsTab");
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices(),
                 (QStringList{started, "status bar: " + kUpdateSummary, started}));
}

// A download is said as it begins, and its bar is named for it, with the time left and the rate
// beyond its percentage; its end is said at once while another page is in front, though the
// status line keeps it for its own page.
void TestWindow::liveRunIsSaidAsItBeginsAndAsItEnds()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + R"sh(
case "$*" in
  "--as ana models pull"*)
    printf 'pulling  42%%  3.1 MB/s\n'
    until [ -e "$FAKE_VESK_DIR/go" ]; do sleep 0.01; done ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *status = Find<QLabel>(form, "FStatusLabel");
    QAccessibleInterface *bar =
        QAccessible::queryAccessibleInterface(Find<QProgressBar>(form, "FRunProgress"));
    QCoreApplication::processEvents();
    TEvents::All.clear();

    Find<QLineEdit>(form, "FModelEdit")->setText(QStringLiteral("new:1b"));
    SetConfirmAnswers({true});
    Find<QPushButton>(form, "FDownloadButton")->click();
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: Downloading " + Apart("new:1b")});
    QCOMPARE(bar->text(QAccessible::Name), "Download of " + Apart("new:1b"));
    QTRY_COMPARE(bar->text(QAccessible::Description), QStringLiteral("3.1 MB/s"));

    ClickTab(form, "FSettingsTab");
    QTRY_COMPARE(status->text(), kSettingsSummary);
    QFile go(fake.Dir() + QStringLiteral("/go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    AwaitRuns();
    QTRY_VERIFY(TEvents::Notices().contains("status bar: Done: " + Apart("new:1b")));
    QCOMPARE(status->text(), kSettingsSummary);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Progress"));
    ClickTab(form, "FModelsTab");
    AwaitRuns();
    QCOMPARE(status->text(), "Done: " + Apart("new:1b"));
}

// Connect stands above the list and is out of the Tab order while off: a move through the list
// that turns it on says so, once; a move that keeps it on, or a read that selects a row, does not.
void TestWindow::connectSaysWhenItCanBeReached()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "agents --all --raw") printf 'claude\tClaude\tconnected\t1\t/c\ncodex\tCodex\tnot connected\t1\t/x\ngemini\tGemini\tnot connected\t1\t/g\n' ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("agents")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *list = Find<QTreeView>(form, "FAgentsList");
    list->setFocus(Qt::TabFocusReason);
    SelectRow(list, 0);
    QCoreApplication::processEvents();
    TEvents::All.clear();

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(Find<QPushButton>(form, "FConnectButton")->isEnabled());
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: Connect is ready."});
    Find<QPushButton>(form, "FAgentsRefreshButton")->click();
    AwaitRuns();
    QCoreApplication::processEvents();
    QCOMPARE(TEvents::Notices().filter(QStringLiteral("Connect")).size(), 1);
}

// The look-up adds its text to the pane, where the focus is not, and says nothing else: how many
// lines it added is said.
void TestWindow::findModelsSaysHowMuchItAdded()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + R"sh(
case "$*" in
  "models find") printf 'Ollama  https://ollama.com/library\nllama.cpp  https://huggingface.co\nLocalAI\n' ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    QCoreApplication::processEvents();
    TEvents::All.clear();

    Find<QPushButton>(form, "FFindModelsButton")->click();
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices(),
                 QStringList{"status bar: Where to find models: 3 lines in the output below"});
}

// The window is a frame, where a reader looks for its title and status bar; each page a page
// named after its tab, which a reader says as the focus goes into it; the stack that holds the
// pages no container of its own ("layered pane").
void TestWindow::windowIsAFrameOfNamedPages()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), form.windowTitle());

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    QCOMPARE(QAccessible::queryAccessibleInterface(pages->currentWidget()->parentWidget())->role(),
             QAccessible::Client);
    for (int i = 0; i < pages->count(); ++i) {
        QAccessibleInterface *page = QAccessible::queryAccessibleInterface(pages->widget(i));
        QCOMPARE(page->role(), QAccessible::PropertyPage);
        QCOMPARE(page->text(QAccessible::Name), pages->tabText(i));
    }
}

// The value field says what it edits: the setting by name, and the help and kind line that the
// labels above it show, which Tab passes by.
void TestWindow::valueFieldNamesItsSetting()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *list = form.findChild<QTreeView *>(QStringLiteral("FSettingsList"));
    QAccessibleInterface *value = QAccessible::queryAccessibleInterface(
        form.findChild<QLineEdit *>(QStringLiteral("FValueEdit")));
    const auto kindLine = [&] {
        return form.findChild<QLabel *>(QStringLiteral("FSettingKindLabel"))->text();
    };

    QCOMPARE(value->text(QAccessible::Name), "Value of " + Apart("user"));
    QCOMPARE(value->text(QAccessible::Description), QStringLiteral("Who\n") + kindLine());
    SetCurrentRow(list, 1);
    QCOMPARE(value->text(QAccessible::Name), "Value of " + Apart("location"));
    QCOMPARE(value->text(QAccessible::Description), QStringLiteral("Where\n") + kindLine());
}

// A list that takes the focus says so at its current row, read with its columns' names; a
// current row that moves while the list does not hold the focus says nothing, or the reader
// would leave the field the user is in.
void TestWindow::listsAreEnteredAtTheirCurrentRow()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *list = form.findChild<QTreeView *>(QStringLiteral("FSettingsList"));
    auto *filter = form.findChild<QLineEdit *>(QStringLiteral("FSettingsFilterEdit"));
    filter->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), filter);
    TEvents::All.clear();

    SetCurrentRow(list, 1);
    QCOMPARE(TEvents::Focused(), QStringList());

    QTest::keyClick(filter, Qt::Key_Down);
    AwaitRuns();
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(TEvents::Focused(), QStringList{"Setting: location"});
    QTest::keyClick(list, Qt::Key_Up);
    AwaitRuns();
    QCOMPARE(TEvents::Focused(), (QStringList{"Setting: location", "Setting: user"}));

    QAccessibleInterface *cells = QAccessible::queryAccessibleInterface(list);
    QStringList row;
    for (int column = 0; column < 4; ++column)
        row.append(cells->tableInterface()->cellAt(0, column)->text(QAccessible::Name));
    QCOMPARE(row,
             (QStringList{"Setting: user", "Value: ana", "From: default", "For: every agent"}));
}

// A field that takes the focus moves its caret as it selects its text; a reader would take that
// move for the field being entered and then not say the field. The move comes after the focus.
void TestWindow::fieldsGiveTheirTextAndSelectionByTheirOffsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectedFrom"); // -1: nothing selected
    QTest::addColumn<int>("selectedLength");
    QTest::newRow("all selected, as Tab leaves it") << "robin" << 0 << 5;
    QTest::newRow("one character") << "8" << 0 << 1;
    QTest::newRow("part selected") << "folder one" << 2 << 4;
    QTest::newRow("nothing selected") << "quiet" << -1 << 0;
    QTest::newRow("empty") << "" << -1 << 0;
    QTest::newRow("beyond one unit") << QStringLiteral("f\u00fcr \U0001F600") << 0 << 6;
}

// A reader reads a field's line where its caret stands, the end of the text included, and its
// selection by the same offsets.
void TestWindow::fieldsGiveTheirTextAndSelectionByTheirOffsets()
{
    QFETCH(QString, text);
    QFETCH(int, selectedFrom);
    QFETCH(int, selectedLength);
    InstallAccessibility();
    // Shown: the toolkit finds a field's lines by where its characters stand.
    QLineEdit field;
    field.resize(200, field.sizeHint().height());
    field.setText(text);
    QVERIFY(Shown(field));
    if (selectedFrom >= 0)
        field.setSelection(selectedFrom, selectedLength);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&field);
    QVERIFY(reader != nullptr);
    QAccessibleTextInterface *read = reader->textInterface();
    QVERIFY(read != nullptr);
    QCOMPARE(read->characterCount(), text.size());
    QCOMPARE(read->text(0, read->characterCount()), text);
    for (const int at : {0, int(text.size()) - 1, int(text.size())}) {
        int start = -2;
        int end = -2;
        QCOMPARE(read->textAtOffset(qMax(at, 0), QAccessible::LineBoundary, &start, &end), text);
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
    }
    // By words too, to the end, where the caret stands after typing.
    int start = -2;
    int end = -2;
    QCOMPARE(read->textAtOffset(int(text.size()), QAccessible::WordBoundary, &start, &end),
             QString());
    QCOMPARE(start, text.size());
    if (!text.isEmpty()) {
        const QString first = text.section(u' ', 0, 0);
        QCOMPARE(read->textAtOffset(0, QAccessible::WordBoundary, &start, &end), first);
        QCOMPARE(end, first.size());
    }
    QCOMPARE(read->selectionCount(), selectedFrom >= 0 ? 1 : 0);
    if (selectedFrom >= 0) {
        int start = -2;
        int end = -2;
        read->selection(0, &start, &end);
        QCOMPARE(start, selectedFrom);
        QCOMPARE(end, selectedFrom + selectedLength);
        QCOMPARE(read->text(start, end), text.mid(selectedFrom, selectedLength));
    }
    QCOMPARE(read->cursorPosition(), field.cursorPosition());
    QCOMPARE(reader->text(QAccessible::Value), text);
}

void TestWindow::fieldsHaveTheFocusBeforeTheirCaretMoves()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    QWidget *tabs = form.findChild<QTabWidget *>(QStringLiteral("FPages"))->tabBar();
    auto *filter = form.findChild<QLineEdit *>(QStringLiteral("FSettingsFilterEdit"));
    QTRY_COMPARE(QApplication::focusWidget(), tabs);
    TEvents::All.clear();

    // The focus and the moves of the caret (and of the selection, with selections) of a field.
    const auto order = [](const QObject *field, bool selections) {
        QStringList order;
        for (const TEvents::TSeen &seen : std::as_const(TEvents::All)) {
            if (seen.Object != field)
                continue;
            if (seen.Type == QAccessible::Focus)
                order.append(QStringLiteral("focus"));
            else if (seen.Type == QAccessible::TextCaretMoved ||
                     (selections && seen.Type == QAccessible::TextSelectionChanged))
                order.append(QStringLiteral("caret"));
        }
        return order;
    };

    // The first time a field takes the focus its caret moves, if only to where it is.
    QTest::keyClick(tabs, Qt::Key_Tab);
    AwaitRuns();
    QCOMPARE(QApplication::focusWidget(), filter);
    QCOMPARE(order(filter, false), (QStringList{"focus", "caret"}));

    // Tab selects a field's text: the reader hears it with the field, not once before it too.
    auto *list = form.findChild<QTreeView *>(QStringLiteral("FSettingsList"));
    list->setFocus();
    AwaitRuns();
    TEvents::All.clear();
    QTest::keyClick(list, Qt::Key_Tab);
    AwaitRuns();
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("FValueEdit"));
    QVERIFY(QApplication::focusWidget()->property("selectedText").toString().size() > 0);
    QCOMPARE(order(QApplication::focusWidget(), true), QStringList{"focus"});

    // Enter in the filter fills the value field and then puts the focus there.
    auto *value = form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"));
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("loc"));
    AwaitRuns();
    TEvents::All.clear();
    QTest::keyClick(filter, Qt::Key_Return);
    AwaitRuns();
    QCOMPARE(QApplication::focusWidget(), value);
    QCOMPARE(value->text(), QStringLiteral("/home/ana/V"));
    QVERIFY(!order(value, false).isEmpty());
    QCOMPARE(order(value, false).first(), QStringLiteral("focus"));
}

// A menu opening is said with its name and the entries it holds, and starts at its checked
// entry; its closing gives the focus back to the reader.
void TestWindow::menusSayTheirNameAndSizeAndOpenAtTheCheckedEntry()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") printf 'log_level\tverbose\tchanged\tpersonal\tchoice:quiet,normal,verbose,debug\t\tHow much\n' ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *list = form.findChild<QTreeView *>(QStringLiteral("FSettingsList"));
    auto *field = form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"));
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    AwaitRuns();
    QCoreApplication::processEvents();

    TEvents::All.clear();
    QMenu *menu = OpenContextMenu(list, QContextMenuEvent::Keyboard);
    QVERIFY(menu != nullptr);
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: Settings, 6 items"});
    QCOMPARE(menu->activeAction(), nullptr); // nothing checked: no entry is taken for the user
    menu->close();

    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCoreApplication::processEvents();
    TEvents::All.clear();
    QString active;
    // The menu's own loop runs until it closes; the timer fires in it, once the menu is shown.
    QTimer::singleShot(0, field, [&] {
        auto *values = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(values != nullptr);
        QTRY_VERIFY(values->activeAction() != nullptr);
        active = values->activeAction()->text();
        QTest::keyClick(values, Qt::Key_Escape);
    });
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    AwaitRuns();
    QCOMPARE(active, QStringLiteral("verbose"));
    QTRY_COMPARE(TEvents::Notices(),
                 QStringList{"status bar: Values of " + Apart("log_level") + ", 4 items"});
    QTRY_COMPARE(TEvents::Focused().value(TEvents::Focused().size() - 1),
                 QStringLiteral("Value of ") + Apart("log_level"));

    auto *help = form.findChild<QToolButton *>(QStringLiteral("FHelpButton"));
    TEvents::All.clear();
    QTimer::singleShot(0, help, [] {
        QVERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    help->showMenu();
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: Help, 2 items"});
}

// The list of many values says on opening how many it holds, which is checked and how to go
// on; after each change of its filter how many are left; and is entered at its current value,
// read as the value alone.
void TestWindow::listOfManyValuesSaysWhatItHolds()
{
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") printf 'colour\topt25\tchanged\tpersonal\tchoice:%s\t\tWhich\n' "$(seq -s, -f 'opt%g' 1 40)" ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *field = form.findChild<QLineEdit *>(QStringLiteral("FValueEdit"));
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCoreApplication::processEvents();
    TEvents::All.clear();

    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    AwaitRuns();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup != nullptr);
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: Values, 40 items, " + Apart("opt25") +
                                                 " checked; type to narrow, Down to go in"});
    auto *filter = popup->findChild<QLineEdit *>(QStringLiteral("FValueChoicesFilter"));
    QTest::keyClicks(filter, QStringLiteral("3"));
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices().size(), 2);
    QCOMPARE(TEvents::Notices().last(), QStringLiteral("status bar: 13 items"));
    TEvents::All.clear();
    QTest::keyClick(filter, Qt::Key_Down);
    AwaitRuns();
    QCOMPARE(TEvents::Focused(), QStringList{"opt3"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    AwaitRuns();
}

// The command log has no status line of its own: its window says where it saved.
void TestWindow::commandLogSaysWhereItSaved()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    AwaitRuns();
    auto *log = form.findChild<TCommandLogWindow *>(QStringLiteral("FCommandLogWindow"));
    QVERIFY(log != nullptr);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("runs.txt"));
    TEvents::All.clear();
    log->SaveTo(path);
    QTRY_COMPARE(TEvents::Notices(), QStringList{"window: Saved to " + path});
    log->close();
}

// A pause in the typing says how many settings the filter leaves, once.
void TestWindow::filterSaysHowManyItShowsWhenTheTypingPauses()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *filter = form.findChild<QLineEdit *>(QStringLiteral("FSettingsFilterEdit"));
    filter->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), filter);
    QCoreApplication::processEvents();
    TEvents::All.clear();

    QTest::keyClicks(filter, QStringLiteral("loc"));
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices(), QStringList{"status bar: 1 of 2 settings shown"});
    QTest::keyClicks(filter, QStringLiteral("zz"));
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices().size(), 2);
    // The list's place says that none is left; the reader hears it with the count.
    QCOMPARE(TEvents::Notices().last(),
             "status bar: 0 of 2 settings shown. No setting matches \"" + Apart("loczz") + "\".");
    QCOMPARE(filter->accessibleDescription(),
             QStringLiteral("Shows only the settings that hold this text in their name, value, "
                            "description, kind, From or For\nNo setting matches the filter"));
    // The status line itself keeps its message.
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))
                ->text()
                .startsWith(QStringLiteral("2 settings, ")));

    // Changed only, by its key, says what it leaves at once: the typing has not paused.
    filter->clear();
    AwaitRuns();
    TEvents::All.clear();
    QTest::keyClick(filter, Qt::Key_G, Qt::AltModifier);
    AwaitRuns();
    QTRY_COMPARE(TEvents::Notices(),
                 QStringList{"status bar: 0 of 2 settings shown. No setting differs from its "
                             "default."});
}

// A reader says nothing of the text of a field the user is not in, and speaks a bar's progress at
// its own pace: a live run's pane, rewritten many times a second, and its bar, moving by
// thousandths, would flood it, and Orca drops the notices that come in a flood.
void TestWindow::readersAreSparedWhatTheyDoNotSay()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    const auto textEvents = [pane] {
        return std::count_if(TEvents::All.cbegin(), TEvents::All.cend(), [pane](const auto &seen) {
            return seen.Object == pane && (seen.Type == QAccessible::TextInserted ||
                                           seen.Type == QAccessible::TextRemoved ||
                                           seen.Type == QAccessible::TextUpdated ||
                                           seen.Type == QAccessible::TextCaretMoved);
        });
    };
    TEvents::All.clear();
    AppendLine(pane, QStringLiteral("pulling a  10%"));
    QCOMPARE(textEvents(), 0);
    pane->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), pane);
    AppendLine(pane, QStringLiteral("pulling a  11%"));
    QVERIFY(textEvents() > 0);

    auto *bar = form.findChild<QProgressBar *>(QStringLiteral("FRunProgress"));
    bar->show(); // as during a run
    TEvents::All.clear();
    for (int value = 100; value <= 110; ++value)
        bar->setValue(value); // of 1000
    QCOMPARE(std::count_if(TEvents::All.cbegin(), TEvents::All.cend(),
                           [](const auto &seen) { return seen.Type == QAccessible::ValueChanged; }),
             2);
}

void TestWindow::reachableControlsHaveNameAndRole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");

    const int edit = QAccessible::EditableText;
    const int list = QAccessible::Tree;
    Row("filter", "FSettingsFilterEdit", "Filter settings", edit);
    Row("settings", "FSettingsList", "Settings", list);
    Row("value", "FValueEdit", "Value of " + Apart("user"), edit);
    Row("model", "FModelEdit", "Model", edit);
    Row("models", "FModelsList", "Local models", list);
    Row("agents", "FAgentsList", "Agents", list);
    Row("models output", "FModelsOutput", "Models output", edit);
    Row("update output", "FUpdateOutput", "Update output", edit);
    Row("agents output", "FAgentsOutput", "Agents output", edit);
    Row("a button", "FSaveButton", "Save", int(QAccessible::Button));
    Row("a refresh button", "FModelsRefreshButton", "Refresh models", int(QAccessible::Button));
}

void TestWindow::reachableControlsHaveNameAndRole()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(int, role);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QAccessibleInterface *reader =
        QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(field));
    QCOMPARE(reader->text(QAccessible::Name), name);
    QCOMPARE(int(reader->role()), role);
}

// Everything Tab can reach, and each page tab, says what it is and what it is called.
void TestWindow::noReachableControlIsNameless()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    form.findChild<QPushButton *>(QStringLiteral("FUpdateNowButton"))->setEnabled(true);
    form.findChild<QPushButton *>(QStringLiteral("FConnectButton"))->setEnabled(true);

    int reachable = 0;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) == 0 || widget->focusProxy() != nullptr)
            continue;
        ++reachable;
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
        const QString what = widget->objectName() + u' ' + widget->metaObject()->className();
        QVERIFY2(!reader->text(QAccessible::Name).isEmpty(), qPrintable(what));
        QVERIFY2(reader->role() != QAccessible::NoRole && reader->role() != QAccessible::Client,
                 qPrintable(what));
    }
    // The tab strip, the 29 controls in the tab order (Restart now among them, shown once an
    // update succeeded), the strip's own scroll arrows, the two buttons of the notice shown while
    // no vesk is found, the field and list of the popup that a kind of many values opens, and
    // Clear queue, shown while downloads wait.
    QCOMPARE(reachable, 37);

    // Buttons a mouse or a screen reader reaches without Tab, such as the filter's clear button.
    int buttons = 0;
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        ++buttons;
        QVERIFY2(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty(),
                 qPrintable(button->objectName() + u' ' + button->metaObject()->className()));
    }
    // 22 push buttons (Clear queue among them), the help button, the two scroll arrows and the
    // clear button
    QCOMPARE(buttons, 26);

    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(
        form.findChild<QTabWidget *>(QStringLiteral("FPages"))->tabBar());
    QStringList names;
    for (int i = 0; i < tabs->childCount(); ++i) {
        QVERIFY(!tabs->child(i)->text(QAccessible::Name).isEmpty());
        if (tabs->child(i)->role() == QAccessible::PageTab)
            names.append(tabs->child(i)->text(QAccessible::Name));
    }
    QStringList captions;
    for (const TPageName &page : PageNames())
        captions.append(page.Caption);
    QCOMPARE(names, captions);
}

void TestWindow::tabFollowsTheScreen_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QStringList>("order");

    // The bottom bar, then the header's help button above the page tabs.
    const QStringList bar{"FReloadButton", "FThemeButton", "FCloseButton", "FHelpButton"};
    Row("settings", "settings",
        QStringList{"FSettingsFilterEdit", "FChangedOnlyButton", "FSettingsList", "FValueEdit",
                    "FSaveButton", "FResetButton"} +
            bar);
    Row("models", "models",
        QStringList{"FModelEdit", "FDownloadButton", "FRemoveButton", "FModelsRefreshButton",
                    "FFindModelsButton", "FModelsList", "FModelsOutput"} +
            bar);
    Row("update", "update", QStringList{"FCheckUpdateButton", "FUpdateOutput"} + bar);
    Row("agents, Connect disabled", "agents",
        QStringList{"FAgentsRefreshButton", "FAgentsList", "FAgentsOutput"} + bar);
}

// Keyboard users start on the page tabs, not on Close, and Tab moves as the page reads.
void TestWindow::tabFollowsTheScreen()
{
    QFETCH(QString, tab);
    QFETCH(QStringList, order);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), tab});
    AwaitRuns();
    QVERIFY(ShownActive(form));

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    QCOMPARE(QApplication::focusWidget(), pages->tabBar());
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        AwaitRuns();
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    AwaitRuns();
    QCOMPARE(QApplication::focusWidget(), pages->tabBar());
}

void TestWindow::shortcuts_data()
{
    QTest::addColumn<TShortcutCase>("row");

    const QStringList none;
    const QStringList settings{"config --raw", "private status"};
    for (const bool busy : {false, true}) {
        const char *mode = busy ? " busy" : "";
        // Reload is off during a live run, and so are its keys.
        for (const char *keys : {"F5", "Ctrl+R"})
            QTest::addRow("%s%s", keys, mode) << TShortcutCase{.Start = "update",
                                                               .Keys = keys,
                                                               .Busy = busy,
                                                               .Calls = busy ? none : settings,
                                                               .Page = "FUpdateTab"};
        QTest::addRow("Alt+1%s", mode) << TShortcutCase{.Start = "update",
                                                        .Keys = "Alt+1",
                                                        .Busy = busy,
                                                        .Calls = settings,
                                                        .Page = "FSettingsTab"};
        QTest::addRow("Alt+2%s", mode) << TShortcutCase{.Start = "update",
                                                        .Keys = "Alt+2",
                                                        .Busy = busy,
                                                        .Calls = {"models list --raw"},
                                                        .Page = "FModelsTab"};
        QTest::addRow("Alt+3%s", mode) << TShortcutCase{
            .Start = "agents", .Keys = "Alt+3", .Busy = busy, .Page = "FUpdateTab"};
        QTest::addRow("Alt+4%s", mode) << TShortcutCase{.Start = "update",
                                                        .Keys = "Alt+4",
                                                        .Busy = busy,
                                                        .Calls = {"agents --all --raw"},
                                                        .Page = "FAgentsTab"};
        QTest::addRow("Ctrl+F%s", mode) << TShortcutCase{.Start = "update",
                                                         .Keys = "Ctrl+F",
                                                         .Busy = busy,
                                                         .Calls = settings,
                                                         .Page = "FSettingsTab",
                                                         .Focus = "FSettingsFilterEdit"};
        // As the frame's close control, which a live run does not turn off.
        for (const char *keys : {"Ctrl+W", "Ctrl+Q"})
            QTest::addRow("%s%s", keys, mode) << TShortcutCase{.Start = "update",
                                                               .Keys = keys,
                                                               .Busy = busy,
                                                               .Page = "FUpdateTab",
                                                               .Closed = true};
    }
    QTest::newRow("Ctrl+F on the Settings page") << TShortcutCase{.Start = "settings",
                                                                  .From = "FValueEdit",
                                                                  .Keys = "Ctrl+F",
                                                                  .Page = "FSettingsTab",
                                                                  .Focus = "FSettingsFilterEdit"};
    QTest::newRow("F5 while typing a filter") << TShortcutCase{.Start = "settings",
                                                               .From = "FSettingsFilterEdit",
                                                               .Keys = "F5",
                                                               .Calls = settings,
                                                               .Page = "FSettingsTab"};
    QTest::newRow("Alt+3 while typing a value") << TShortcutCase{
        .Start = "settings", .From = "FValueEdit", .Keys = "Alt+3", .Page = "FUpdateTab"};
    QTest::newRow("Ctrl+W while typing a model") << TShortcutCase{.Start = "models",
                                                                  .From = "FModelEdit",
                                                                  .Keys = "Ctrl+W",
                                                                  .Page = "FModelsTab",
                                                                  .Closed = true};
}

void TestWindow::shortcuts()
{
    QFETCH(TShortcutCase, row);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form(
        {QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), row.Start});
    AwaitRuns();
    QVERIFY(ShownActive(form));
    if (!row.From.isEmpty())
        form.findChild<QWidget *>(row.From)->setFocus();
    if (row.Busy)
        form.SetBusy(true);
    fake.ClearCalls();

    QTest::keySequence(QApplication::focusWidget(), QKeySequence(row.Keys));
    AwaitRuns();
    const bool wasClosed = !form.isVisible();
    const QString focused =
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    form.SetBusy(false);

    QCOMPARE(fake.CallLines(), row.Calls);
    QCOMPARE(form.findChild<QTabWidget *>(QStringLiteral("FPages"))->currentWidget()->objectName(),
             row.Page);
    if (!row.Focus.isEmpty())
        QCOMPARE(focused, row.Focus);
    QCOMPARE(wasClosed, row.Closed);
}

// A control that is hidden or turned off while it has the focus gives it to the page's first
// control, whatever follows it in the Tab order; and only on the page shown.
void TestWindow::focusGoesToThePagesFirstControl_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("first");
    QTest::newRow("Download turned off") << "models"
                                         << "FDownloadButton" << false << "FModelEdit";
    QTest::newRow("Remove hidden") << "models"
                                   << "FRemoveButton" << true << "FModelEdit";
    QTest::newRow("Reload turned off") << "settings"
                                       << "FReloadButton" << false << "FSettingsFilterEdit";
    QTest::newRow("the value field hidden") << "settings"
                                            << "FValueEdit" << true << "FSettingsFilterEdit";
}

void TestWindow::focusGoesToThePagesFirstControl()
{
    QFETCH(QString, tab);
    QFETCH(QString, control);
    QFETCH(bool, hidden);
    QFETCH(QString, first);
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), tab});
    QVERIFY(ShownActive(form));
    // The start-up reads' end turns the page's buttons on again, which would undo the test's own.
    AwaitRuns();
    auto *widget = form.findChild<QWidget *>(control);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    if (hidden)
        widget->hide();
    else
        widget->setEnabled(false);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), first);

    // A page going to the back hides its controls: the page that comes takes the focus its way.
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    pages->setFocus();
    QTRY_VERIFY(pages->hasFocus());
    QTest::keyClick(pages, Qt::Key_Right);
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), pages->tabBar());
}

// Enter and the keypad's Enter press the focused button in the window as Space does; in a field
// Enter keeps its own meaning.
void TestWindow::enterPressesTheFocusedButton()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    QVERIFY(ShownActive(form));
    AwaitRuns();
    auto *download = form.findChild<QPushButton *>(QStringLiteral("FDownloadButton"));
    auto *reload = form.findChild<QPushButton *>(QStringLiteral("FReloadButton"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QSignalSpy clicked(reload, &QPushButton::clicked);
        reload->setFocus();
        QTRY_VERIFY(reload->hasFocus());
        QTest::keyClick(reload, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_COMPARE(clicked.size(), 1);
        AwaitRuns();
    }
    auto *field = form.findChild<QLineEdit *>(QStringLiteral("FModelEdit"));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Return); // Download, by the field's own rule
    QTRY_VERIFY(form.findChild<QLabel *>(QStringLiteral("FStatusLabel"))
                    ->text()
                    .contains(QStringLiteral("Type a model name first")));
    QVERIFY(field->hasFocus());
    QVERIFY(download != nullptr);
}

// The keys are told where the mouse user looks, since the captions carry no mnemonics.
void TestWindow::buttonsNameTheirShortcuts()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *reload = form.findChild<QPushButton *>(QStringLiteral("FReloadButton"));
    auto *close = form.findChild<QPushButton *>(QStringLiteral("FCloseButton"));
    QCOMPARE(reload->text(), QStringLiteral("Reload"));
    QCOMPARE(reload->toolTip(), QStringLiteral("Reload (F5 or Ctrl+R)"));
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QCOMPARE(close->toolTip(), QStringLiteral("Close (Ctrl+W or Ctrl+Q)"));
    for (const QPushButton *button : form.findChildren<QPushButton *>())
        QVERIFY2(!button->text().contains(u'&'), qPrintable(button->objectName()));

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    QStringList tips;
    for (int i = 0; i < pages->count(); ++i) {
        QVERIFY(!pages->tabText(i).contains(u'&'));
        tips.append(pages->tabToolTip(i));
    }
    QStringList expected;
    for (const TPageName &page : PageNames())
        expected.append(page.Caption + QStringLiteral(" (Alt+%1)").arg(expected.size() + 1));
    QCOMPARE(tips.first(), QStringLiteral("Settings (Alt+1)"));
    QCOMPARE(tips, expected);
}

// A page is made from its line in the table of pages, or not at all: each page class under
// src/pages is a tab of the window, in the table's order, named by its line.
void TestWindow::everyPageComesFromTheTable()
{
    QStringList classes;
    static const QRegularExpression page(QStringLiteral(R"(class (T\w+) : public TPage\b)"));
    QDirIterator headers(QStringLiteral(VESK_SOURCE_DIR "/src/pages"), {QStringLiteral("*.h")});
    while (headers.hasNext()) {
        QFile header(headers.next());
        QVERIFY(header.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch &match :
             page.globalMatch(QString::fromUtf8(header.readAll())))
            classes.append(match.captured(1));
    }
    QVERIFY(!classes.isEmpty());

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    const QList<TPageName> names = PageNames();
    QStringList made;
    QCOMPARE(pages->count(), names.size());
    for (int i = 0; i < pages->count(); ++i) {
        auto *shown = qobject_cast<TPage *>(pages->widget(i));
        QVERIFY(shown != nullptr);
        made.append(QString::fromLatin1(shown->metaObject()->className()));
        QCOMPARE(shown->TabName(), names.at(i).Tab);
        QCOMPARE(pages->tabText(i), names.at(i).Caption);
        QCOMPARE(shown->accessibleName(), names.at(i).Caption);
    }
    classes.sort();
    made.sort();
    QCOMPARE(made, classes);
}

// The manual page and the README name the pages as the table has them: their --tab names,
// their captions, how many there are and the keys that show them.
void TestWindow::documentsNameThePagesOfTheTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pattern"); // each match's first group is one listing
    QTest::addColumn<QString>("expected");

    const QList<TPageName> names = PageNames();
    QStringList tabs;
    QStringList captions;
    for (const TPageName &name : names) {
        tabs.append(name.Tab);
        captions.append(name.Caption);
    }
    const QStringList words{"no",   "one", "two",   "three", "four",
                            "five", "six", "seven", "eight", "nine"};
    const QString count = words.value(names.size());
    const QString last = QString::number(names.size());
    QString keys;
    for (const TWindowKey &key : WindowKeys(names)) {
        if (key.Keys.startsWith(u"Alt+1"))
            keys = key.What;
    }

    const QString man = QStringLiteral("data/vesk-settings.1.in");
    Row("manual page, --tab", man, R"(\[--vesk path\] \[--tab ([^\]]*)\])", tabs.join(u'|'));
    Row("manual page, captions", man, R"(on \w+ pages \(([^)]*)\))", captions.join(", "));
    Row("manual page, how many", man, R"(on (\w+) pages \()", count);
    Row("manual page, keys", man, R"(Alt\+1 " to " Alt\+(\d))", last);
    Row("manual page, what the keys do", man, R"(\n(Show the [^.\n]* page)\.)",
        keys.left(1).toUpper() + keys.mid(1));
    const QString readme = QStringLiteral("README.md");
    Row("README, --tab", readme, R"(\[--vesk <path to vesk>\] \[--tab ([^\]]*)\])",
        tabs.join(u'|'));
    Row("README, how many", readme, R"(Its (\w+) pages)", count);
    Row("README, keys", readme, R"(Alt\+1 to Alt\+(\d))", last);
}

void TestWindow::documentsNameThePagesOfTheTable()
{
    QFETCH(QString, file);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QFile document(QStringLiteral(VESK_SOURCE_DIR "/") + file);
    QVERIFY(document.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(document.readAll());
    // The manual page's fonts and hyphens.
    for (const char *font : {"\\fB", "\\fR", "\\fI"})
        text.remove(QLatin1String(font));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    int listings = 0;
    for (const QRegularExpressionMatch &match : QRegularExpression(pattern).globalMatch(text)) {
        QCOMPARE(match.captured(1), expected);
        ++listings;
    }
    QVERIFY2(listings > 0, qPrintable(pattern));
}

// The README describes each page under its caption, in the table's order, before it goes on to
// installing.
void TestWindow::readmeDescribesEachPageOfTheTable()
{
    QFile readme(QStringLiteral(VESK_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).section(QStringLiteral("\n## "), 0, 0);
    QStringList described;
    static const QRegularExpression page(QStringLiteral(R"(^- \*\*([^*]+)\*\*:)"),
                                         QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : page.globalMatch(text))
        described.append(match.captured(1));
    QStringList captions;
    for (const TPageName &name : PageNames())
        captions.append(name.Caption);
    QCOMPARE(described, captions);
}

void TestWindow::windowIconFromTheThemeOrTheInstalledFiles_data()
{
    QTest::addColumn<bool>("inTheme");
    QTest::addColumn<bool>("pngsBeside");
    QTest::addColumn<bool>("svgBeside");

    Row("in the icon theme", true, false, false);
    Row("installed beside the program", false, true, true);
    Row("only the SVG beside the program", false, false, true);
    Row("the theme first", true, true, true);
    Row("nowhere: built into the program", false, false, false);
}

void TestWindow::windowIconFromTheThemeOrTheInstalledFiles()
{
    QFETCH(bool, inTheme);
    QFETCH(bool, pngsBeside);
    QFETCH(bool, svgBeside);

    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QApplication::setWindowIcon(QIcon());
    });
    QTemporaryDir themes;
    QTemporaryDir install;
    const QString program = install.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(program));
    if (inTheme) {
        // The theme lists only its 16 px folder, so that its icon differs from the files beside
        // the program, which hold every size.
        const QString hicolor = themes.filePath(QStringLiteral("hicolor"));
        QVERIFY(CopyBuiltIcons(hicolor));
        QFile index(hicolor + QStringLiteral("/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps\n\n"
                    "[16x16/apps]\nSize=16\nType=Fixed\n");
    }
    const QString beside =
        QDir::cleanPath(program + QStringLiteral("/" VESK_DATA_FROM_PROGRAM "/icons/hicolor"));
    if (pngsBeside)
        QVERIFY(CopyBuiltIcons(beside));
    if (svgBeside) {
        QVERIFY(QDir().mkpath(beside + QStringLiteral("/scalable/apps")));
        QVERIFY(QFile::copy(QStringLiteral(VESK_SOURCE_DIR "/data/org.veskara.Settings.svg"),
                            beside + QStringLiteral("/scalable/apps/org.veskara.Settings.svg")));
    }
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const QIcon icon = ApplicationIcon(program);
    QVERIFY(!icon.isNull());
    // The theme's icon goes by the application id; the installed or built-in files make one of
    // no name.
    QCOMPARE(icon.name(), inTheme ? QStringLiteral("org.veskara.Settings") : QString());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    // The PNGs give their sizes as they are; the SVG is drawn at any size asked for.
    if (inTheme)
        QCOMPARE(sizes, QList<QSize>{QSize(16, 16)});
    else if (pngsBeside || !svgBeside)
        QCOMPARE(sizes,
                 (QList<QSize>{
                     {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    for (const int size : inTheme ? QList<int>{16} : QList<int>{16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(IsTheIconAt(icon, size), qPrintable(QString::number(size)));

    // The window takes the application's icon as its own.
    QApplication::setWindowIcon(icon);
    TMainForm form({QStringLiteral("--vesk"), QString()});
    AwaitRuns();
    QCOMPARE(form.windowIcon().name(), icon.name());
    QCOMPARE(form.windowIcon().availableSizes(), icon.availableSizes());
}

void TestWindow::widestColumnTakesTheFreeWidth_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("column"); // the widest text
    QTest::addColumn<int>("least");  // its width in a window of the usual size

    Row("settings: Value", "settings", "FSettingsList", 1, 320);
    Row("models: Model", "models", "FModelsList", 1, 480);
    Row("agents: the note", "agents", "FAgentsList", 4, 360);
}

// As the window grows, the widest text column takes the width the others leave, and gives it
// back as it shrinks, below its own width too; the other columns keep theirs, also one the user
// has dragged.
void TestWindow::widestColumnTakesTheFreeWidth()
{
    QFETCH(QString, tab);
    QFETCH(QString, list);
    QFETCH(int, column);
    QFETCH(int, least);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), tab});
    AwaitRuns();
    form.resize(940, 620);
    QVERIFY(Shown(form));
    auto *view = Find<QTreeView>(form, list.toLatin1().constData());
    const QHeaderView *header = view->header();
    const auto others = [header, column] {
        QList<int> widths;
        for (int i = 0; i < header->count(); ++i) {
            if (i != column)
                widths.append(header->sectionSize(i));
        }
        return widths;
    };
    const QList<int> before = others();
    const auto fillsTheList = [&] { return header->length() == view->viewport()->width(); };

    for (const QSize size : {QSize(940, 620), QSize(1800, 1000), QSize(1200, 700)}) {
        form.resize(size);
        QTRY_VERIFY2(fillsTheList(), qPrintable(QStringLiteral("%1 px wide: %2 of %3 px")
                                                    .arg(size.width())
                                                    .arg(header->length())
                                                    .arg(view->viewport()->width())));
        QVERIFY(header->sectionSize(column) >= least);
        QCOMPARE(others(), before);
    }
    const int wide = header->sectionSize(column);
    QVERIFY(wide > least + 200);

    // A column the user narrows gives its width to the widest one.
    const int first = column == 0 ? 1 : 0;
    view->header()->resizeSection(first, header->sectionSize(first) - 40);
    QCOMPARE(header->sectionSize(column), wide + 40);
    QVERIFY(fillsTheList());

    // Narrower than the columns were laid out for, the widest gives way, cut with "…", and the
    // list does not scroll sideways; the others keep theirs.
    form.resize(form.minimumSize());
    QTRY_VERIFY(fillsTheList());
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
    // Narrower than its own width, and than the list's, it is cut rather than scrolled to.
    const auto rest = [&] { return header->length() - header->sectionSize(column); };
    view->header()->resizeSection(first, view->viewport()->width() - rest() +
                                             header->sectionSize(first) - 60);
    QTRY_VERIFY(fillsTheList());
    QVERIFY(header->sectionSize(column) < least);
    QVERIFY(header->sectionSize(column) >= 60);
}

void TestWindow::sizesStandRightAligned()
{
    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"),
                    QStringLiteral("models")});
    AwaitRuns();
    auto *list = Find<QTreeView>(form, "FModelsList");
    const QAbstractItemModel *model = list->model();
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
    const auto alignment = [](const QVariant &value) {
        return value.isValid() ? value.value<Qt::Alignment>() : Qt::Alignment();
    };
    QCOMPARE(alignment(model->index(0, 2).data(Qt::TextAlignmentRole)),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(alignment(model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)),
             Qt::AlignRight | Qt::AlignVCenter);
    for (const int text : {0, 1})
        QCOMPARE(alignment(model->index(0, text).data(Qt::TextAlignmentRole)), Qt::Alignment());
}

// A cell cut short with "…" shows its whole text as its tooltip, as plain text: what looks like
// markup reads as it is. A cell shown whole has none.
void TestWindow::cutCellShowsItsWholeTextAsItsTooltip()
{
    const QString value = QStringLiteral("<b>not bold</b>  &amp; ") + QString(200, u'x');
    TFakeVesk fake;
    fake.SetBehaviour(R"sh(
case "$*" in
  "config --raw") printf 'user\tana\tdefault\tshared\tname\t\tWho\nlong\t%s\tdefault\tshared\tpath\t\tWhere\n' "<b>not bold</b>  &amp; $(printf 'x%.0s' $(seq 200))" ;;
esac
)sh");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    form.resize(940, 620);
    QVERIFY(Shown(form));
    auto *list = Find<QTreeView>(form, "FSettingsList");
    QCOMPARE(Cell(list, 1, 1), value);

    const auto hover = [list](int row, int column) {
        const QPoint at = list->visualRect(list->model()->index(row, column)).center();
        QHelpEvent tip(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &tip);
    };
    hover(1, 1);
    QTRY_VERIFY(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), value);
    QVERIFY(Qt::mightBeRichText(QToolTip::text())); // so it is read as the escaped text it is

    hover(0, 1); // "ana", whole
    QTRY_VERIFY(!QToolTip::isVisible());
    hover(1, 0); // "long", whole
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The lists' cells lay their text out once, but look exactly as the style's own drawing of
// them: text, alignment, the cut with "…", selection and focus, in either colour set.
void TestWindow::cellsLookAsTheStyleDrawsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("style");

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    struct TCase
    {
        const char *Name;
        QString Text;
        int Alignment;
        bool Selected;
        bool Dark;
    };
    const TCase cases[] = {
        {"plain", QStringLiteral("threads"), left, false, false},
        {"a figure, right-aligned", QStringLiteral("4 GB"), right, false, false},
        {"cut", QStringLiteral("a value far too long for its column ") + QString(40, u'x'), left,
         false, false},
        {"cut, right-aligned", QString(60, u'9'), right, false, false},
        {"selected", QStringLiteral("llama3.2:1b"), left, true, false},
        {"dark, selected and cut", QString(80, u'w'), left, true, true},
        {"beyond ASCII", QStringLiteral("été ✓ 模型"), left, false, false},
        {"right to left", QStringLiteral("שלום עולם"), left, false, false},
        {"empty", QString(), left, false, false},
    };
    // The toolkit's own styles, whose drawing of a cell's text the delegate does itself, and the
    // window's, which rings the focus over one of them.
    for (const char *style : {"Fusion", "Windows", "Fusion, ringed"}) {
        for (const TCase &cell : cases) {
            QTest::addRow("%s, %s", style, cell.Name)
                << cell.Text << cell.Alignment << cell.Selected << cell.Dark
                << QString::fromLatin1(style);
        }
    }
}

void TestWindow::cellsLookAsTheStyleDrawsThem()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, selected);
    QFETCH(bool, dark);
    QFETCH(QString, style);

    const bool ringed = style.endsWith(QStringLiteral(", ringed"));
    QStyle *base = QStyleFactory::create(style.section(u',', 0, 0));
    QVERIFY(base != nullptr);
    const std::unique_ptr<QStyle> drawing(ringed ? new TFocusStyle(base) : base);
    QStandardItemModel model(3, 2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto *item = new QStandardItem(text);
            item->setData(alignment, Qt::TextAlignmentRole);
            model.setItem(row, column, item);
        }
    }
    QPalette palette = QApplication::palette();
    if (dark) {
        palette.setColor(QPalette::Base, QColor(0x20, 0x22, 0x26));
        palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    }
    const auto drawn = [&](QAbstractItemDelegate *delegate) {
        QTreeView view;
        view.setStyle(drawing.get());
        view.setPalette(palette);
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setItemDelegate(delegate);
        delegate->setParent(&view);
        view.setModel(&model);
        view.setColumnWidth(0, 90);
        view.resize(320, 120);
        if (selected)
            view.selectionModel()->select(model.index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.setCurrentIndex(model.index(1, 1));
        view.setFocus();
        return view.grab().toImage();
    };
    const QImage ours = drawn(new TCellDelegate);
    const QImage styles = drawn(new QStyledItemDelegate);
    QCOMPARE(ours.size(), styles.size());
    QVERIFY(ours == styles);
}

void TestWindow::handleSharesTheRoomOfListAndPane_data()
{
    QTest::addColumn<QString>("page"); // after --tab
    QTest::addColumn<QString>("splitter");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("divider");

    Row("settings", "settings", "FSettingsSplitter", "FSettingsList", "FEditorPanel",
        "Divider between the settings and the editor");
    Row("models", "models", "FModelsSplitter", "FModelsList", "FModelsOutput",
        "Divider between the models and their output");
    Row("agents", "agents", "FAgentsSplitter", "FAgentsList", "FAgentsOutput",
        "Divider between the agents and their output");
}

// A drag of the handle gives the one what it takes from the other, never shutting either; the
// height the user chose stays as text comes into the pane, and the list takes what the window
// gains.
void TestWindow::handleSharesTheRoomOfListAndPane()
{
    QFETCH(QString, page);
    QFETCH(QString, splitter);
    QFETCH(QString, list);
    QFETCH(QString, pane);
    QFETCH(QString, divider);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), page});
    AwaitRuns();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *split = form.findChild<QSplitter *>(splitter);
    QVERIFY(split);
    QWidget *above = split->widget(0);
    QWidget *below = split->widget(1);
    QCOMPARE(above->objectName(), list);
    QCOMPARE(below->objectName(), pane);
    QVERIFY(!split->childrenCollapsible());

    QSplitterHandle *handle = split->handle(1);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(handle);
    QCOMPARE(reader->text(QAccessible::Name), divider);
    QCOMPARE(reader->role(), QAccessible::Grip);
    QAccessibleInterface *splitReader = QAccessible::queryAccessibleInterface(split);
    QCOMPARE(splitReader->indexOfChild(reader) >= 0, true);

    const int room = above->height() + below->height();
    const int listBefore = above->height();
    const int paneBefore = below->height();
    DragHandle(handle, -40);
    QCOMPARE(above->height(), listBefore - 40);
    QCOMPARE(below->height(), paneBefore + 40);
    DragHandle(handle, 25);
    QCOMPARE(above->height(), listBefore - 15);
    QCOMPARE(below->height(), paneBefore + 15);
    QCOMPARE(above->height() + below->height(), room);

    if (auto *output = qobject_cast<TOutputPane *>(below)) {
        for (int i = 0; i < 20; ++i)
            AppendLine(output, QStringLiteral("line %1").arg(i));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(below->height(), paneBefore + 15);
    }
    form.resize(form.width(), form.height() + 60);
    QTRY_COMPARE(above->height(), listBefore - 15 + 60);
    QCOMPARE(below->height(), paneBefore + 15);

    // Neither side shuts: each keeps the least it asks for.
    DragHandle(handle, -2000);
    QCOMPARE(above->height(), above->minimumSizeHint().height());
    QVERIFY(above->height() > 0);
    DragHandle(handle, 4000);
    QCOMPARE(below->height(), below->minimumSizeHint().height());
    QVERIFY(below->height() > 0);
}

void TestWindow::emptyPaneStartsAtAFewLines_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("button"); // the action that writes into the pane
    QTest::addColumn<int>("height");     // what the pane then asks for

    Row("models", "models", "FModelsOutput", "FFindModelsButton", 150);
    Row("agents", "agents", "FAgentsOutput", "FConnectButton", 130);
}

// An empty pane keeps a few lines and leaves the rest to the list; once it holds text it takes
// the height it asks for, and the list the rest.
void TestWindow::emptyPaneStartsAtAFewLines()
{
    QFETCH(QString, page);
    QFETCH(QString, pane);
    QFETCH(QString, button);
    QFETCH(int, height);

    TFakeVesk fake;
    fake.SetBehaviour(kEveryPage + "[ \"$*\" = 'models find' ] && echo 'ollama.com/library'\n" +
                      kPageActions);
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), page});
    AwaitRuns();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.size() == QSize(940, 620));
    auto *output = form.findChild<TOutputPane *>(pane);
    auto *split = qobject_cast<QSplitter *>(output->parentWidget());
    QVERIFY(split);
    QWidget *list = split->widget(0);
    const int room = list->height() + output->height();
    QVERIFY(output->Text().IsEmpty());
    const int lines = output->viewport()->height() / output->fontMetrics().lineSpacing();
    QVERIFY2(lines >= 3 && lines <= 4, qPrintable(QString::number(lines)));
    QCOMPARE(list->height(), room - output->height());

    SelectRow(Find<QTreeView>(form, qPrintable(list->objectName())), 0);
    auto *write = form.findChild<QPushButton *>(button);
    write->setEnabled(true);
    write->click();
    AwaitRuns();
    QVERIFY(!output->Text().IsEmpty());
    QTRY_COMPARE(output->height(), height);
    QCOMPARE(list->height(), room - height);
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
