// Where the window first opens and what it shows there, run once per screen: CTest gives each
// run an offscreen screen of its own size (and scale), and names it so that a screen that failed
// to load is noticed.

#include "await.h"
#include "controls.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "pages/agents.h"
#include "pages/models.h"
#include "shown.h"
#include "table.h"
#include "widgets/fitlabel.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class TestScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWhollyOnTheScreenAndCentred();
    void showsEveryPanesLastLineAndEveryHelpText_data();
    void showsEveryPanesLastLineAndEveryHelpText();
    void longHeaderLinesNeverWidenTheWindow();
    void listsHaveTheRoomThatEmptyPanesLeave();
    void staysOnTheScreenWhateverItShows_data();
    void staysOnTheScreenWhateverItShows();
};

namespace {

// The window's font at that many points until the scope ends; 0 keeps it as it is.
[[nodiscard]] auto FontOfSize(int points)
{
    const QFont before = QApplication::font();
    if (points > 0) {
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    return qScopeGuard([before] { QApplication::setFont(before); });
}

QString Where(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRect InWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

// What the page's lists cut short: fewer than five rows in view while a pane below has more than
// its three lines; a column cut other than the widest text column (the list's third column on
// Settings, Value, and the note on Agents); a scroll bar sideways while a column is cut.
QStringList CutLists(const QWidget *page)
{
    const QHash<QString, int> widest{
        {QStringLiteral("FSettingsList"), 1},
        {QStringLiteral("FModelsList"), 1},
        {QStringLiteral("FAgentsList"), 4},
    };
    QStringList cut;
    int paneLines = 0;
    for (const TOutputPane *pane : page->findChildren<TOutputPane *>()) {
        if (pane->isVisible())
            paneLines =
                qMax(paneLines, pane->viewport()->height() / pane->fontMetrics().lineSpacing());
    }
    for (const QTreeView *list : page->findChildren<QTreeView *>()) {
        if (!widest.contains(list->objectName()) || !list->isVisible())
            continue;
        const int rows = qMin(5, list->model()->rowCount());
        const int rowHeight = qMax(1, list->sizeHintForRow(0));
        if (paneLines > 3 && list->viewport()->height() < rows * rowHeight)
            cut.append(QStringLiteral("%1 shows %2 rows beside a pane of %3 lines")
                           .arg(list->objectName())
                           .arg(list->viewport()->height() / rowHeight)
                           .arg(paneLines));
        bool anyCut = false;
        for (int column = 0; column < list->header()->count(); ++column) {
            const int needs =
                static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column);
            if (list->header()->sectionSize(column) >= needs)
                continue;
            anyCut = true;
            if (column != widest.value(list->objectName()))
                cut.append(QStringLiteral("%1 column %2 %3 px wide, its texts need %4")
                               .arg(list->objectName())
                               .arg(column)
                               .arg(list->header()->sectionSize(column))
                               .arg(needs));
        }
        if (anyCut && list->horizontalScrollBar()->isVisible())
            cut.append(list->objectName() + QStringLiteral(" scrolls sideways with a column cut"));
    }
    return cut;
}

// What the page shown hides: a list or pane that runs under the bottom bar or out of the
// window, or has no room for a few lines; the last line of a pane not wholly in view; a wrapped
// label with fewer lines than its text needs.
QStringList Hidden(const QWidget *form)
{
    QStringList hidden;
    const auto *pages = form->findChild<QTabWidget *>(QStringLiteral("FPages"));
    const QWidget *page = pages->currentWidget();
    QRect room = form->rect();
    room.setBottom(
        InWindow(form->findChild<QWidget *>(QStringLiteral("FBottomPanel")), form).top() - 1);
    const auto offRoom = [&](const QWidget *widget, const QRect &rect) {
        if (!room.contains(rect))
            hidden.append(QStringLiteral("%1 at %2 outside %3")
                              .arg(widget->objectName(), Where(rect), Where(room)));
    };

    for (const TOutputPane *pane : page->findChildren<TOutputPane *>()) {
        const QRect viewport = InWindow(pane->viewport(), form);
        offRoom(pane, viewport);
        if (viewport.height() < 3 * pane->fontMetrics().lineSpacing())
            hidden.append(QStringLiteral("%1 under three lines: %2")
                              .arg(pane->objectName(), Where(viewport)));
        // The text ends with a line break: its last line is the one before the empty one.
        const TPaneText &text = pane->Text();
        const QRect last =
            pane->CharacterRect(text.LineStart(std::max<qsizetype>(text.LineCount() - 2, 0)))
                .translated(viewport.topLeft());
        if (!viewport.contains(last))
            hidden.append(QStringLiteral("%1 last line at %2 outside %3")
                              .arg(pane->objectName(), Where(last), Where(viewport)));
    }
    for (const QTreeView *list : page->findChildren<QTreeView *>()) {
        const QRect viewport = InWindow(list->viewport(), form);
        offRoom(list, viewport);
        const int row = RowCount(list) > 0 ? list->visualRect(list->model()->index(0, 0)).height()
                                           : list->fontMetrics().height();
        if (viewport.height() < 3 * row)
            hidden.append(
                QStringLiteral("%1 under three rows: %2").arg(list->objectName(), Where(viewport)));
    }
    for (const TFitLabel *label : page->findChildren<TFitLabel *>()) {
        if (!label->wordWrap() || label->text().isEmpty())
            continue;
        offRoom(label, InWindow(label, form));
        const int needed = label->heightForWidth(label->width());
        if (label->height() < needed || label->ShownText() != label->text())
            hidden.append(QStringLiteral("%1 %2 px high, its text needs %3")
                              .arg(label->objectName())
                              .arg(label->height())
                              .arg(needed));
    }
    hidden += CutLists(page);
    return hidden;
}

} // namespace

void TestScreen::opensWhollyOnTheScreenAndCentred()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->name(), qEnvironmentVariable("VESK_EXPECT_SCREEN", QStringLiteral("roomy")));
    const QRect area = screen->availableGeometry();

    QTemporaryDir home;
    qputenv("VESK_DEMO_HOME", home.path().toLocal8Bit());
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    AwaitRuns();
    QVERIFY(Shown(form));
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

// A live run's newest lines are at the bottom of its pane, and each page's help says all it has
// to say: on every screen, at the opening size and the least the window can be made, also with
// a larger font.
void TestScreen::showsEveryPanesLastLineAndEveryHelpText_data()
{
    QTest::addColumn<int>("points"); // 0: the toolkit's own
    QTest::addColumn<bool>("least");

    QTest::newRow("opening size") << 0 << false;
    QTest::newRow("least size") << 0 << true;
    QTest::newRow("13 pt, opening size") << 13 << false;
    QTest::newRow("13 pt, least size") << 13 << true;
}

void TestScreen::showsEveryPanesLastLineAndEveryHelpText()
{
    QFETCH(int, points);
    QFETCH(bool, least);

    const auto restore = FontOfSize(points);
    QTemporaryDir home;
    qputenv("VESK_DEMO_HOME", home.path().toLocal8Bit());
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    AwaitRuns();
    QVERIFY(Shown(form));
    Find<TModelsPage>(form, "FModelsTab")->LoadModels();
    AwaitRuns();
    Find<TAgentsPage>(form, "FAgentsTab")->LoadAgents();
    AwaitRuns();
    for (auto *pane : form.findChildren<TOutputPane *>()) {
        for (int i = 1; i <= 40; ++i)
            AppendLine(pane, QStringLiteral("line %1 of a long run").arg(i));
    }

    // Narrower or lower than its layout needs, the window would squeeze its pages.
    const QSize needed(form.layout()->totalMinimumSize().width(),
                       form.layout()->totalMinimumHeightForWidth(form.minimumWidth()));
    QVERIFY2(form.minimumWidth() >= needed.width() && form.minimumHeight() >= needed.height(),
             qPrintable(QStringLiteral("least %1x%2, the layout needs %3x%4")
                            .arg(form.minimumWidth())
                            .arg(form.minimumHeight())
                            .arg(needed.width())
                            .arg(needed.height())));
    // Even where the window cannot fit, its title bar is on the screen for moving it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(form.frameGeometry().topLeft()),
             qPrintable(Where(form.frameGeometry()) + QStringLiteral(" on ") + Where(area)));
    if (least)
        form.resize(form.minimumSize());

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    auto *settings = Find<QTreeView>(form, "FSettingsList");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        AwaitRuns();
        // The Settings page is looked at with each of the demo's settings in its editor.
        const int rows = page == 0 ? RowCount(settings) : 1;
        for (int row = 0; row < rows; ++row) {
            if (page == 0)
                SetCurrentRow(settings, row);
            for (auto *pane : pages->currentWidget()->findChildren<TOutputPane *>())
                pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
            // The layout settles over a few posted events; a fault never does.
            QTRY_VERIFY2(Hidden(&form).isEmpty(),
                         qPrintable(QStringLiteral("%1 (%2x%3): ")
                                        .arg(pages->tabText(page))
                                        .arg(form.width())
                                        .arg(form.height()) +
                                    Hidden(&form).join(QStringLiteral("; "))));
        }
    }
}

// A deep Veskara folder makes a header line longer than any screen is wide: it is cut at the
// window's edge, and the window's least width stays what the rest of it needs.
void TestScreen::longHeaderLinesNeverWidenTheWindow()
{
    QTemporaryDir home;
    qputenv("VESK_DEMO_HOME", home.path().toLocal8Bit());
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    AwaitRuns();
    QVERIFY(Shown(form));
    const QSize least = form.minimumSize();
    const QSize size = form.size();

    auto *location = form.findChild<TFitLabel *>(QStringLiteral("FLocationLabel"));
    location->setText(QStringLiteral("Veskara at /home/") + QString(400, u'd') +
                      QStringLiteral("/Veskara"));
    // A change of needs climbs one layout a request: the label's row, then the window, which
    // then takes up what its layout needs. Each round hands out the requests made in the last.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(form.minimumSize(), least);
    QCOMPARE(form.size(), size);
    QVERIFY(location->ShownText().endsWith(u'…'));
}

// Where the window opens as high as on 1366 x 768 at 150 % or higher, every list shows at least
// eight rows while the pane below it is empty; the pane keeps a few lines.
void TestScreen::listsHaveTheRoomThatEmptyPanesLeave()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.height() < 512)
        QSKIP("a screen lower than 1366 x 768 at 150 %");
    QTemporaryDir home;
    qputenv("VESK_DEMO_HOME", home.path().toLocal8Bit());
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    AwaitRuns();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("FPages"));
    for (const char *name : {"FSettingsTab", "FModelsTab", "FAgentsTab"}) {
        ClickTab(form, name);
        AwaitRuns();
        QWidget *page = pages->currentWidget();
        const QTreeView *list = page->findChild<QTreeView *>();
        QVERIFY(RowCount(list) > 0);
        for (const TOutputPane *pane : page->findChildren<TOutputPane *>())
            QVERIFY(pane->Text().IsEmpty());
        const auto rows = [list] {
            return list->viewport()->height() /
                   list->visualRect(list->model()->index(0, 0)).height();
        };
        QTRY_VERIFY2(rows() >= 8, qPrintable(QStringLiteral("%1: %2 rows in %3x%4")
                                                 .arg(QLatin1String(name))
                                                 .arg(rows())
                                                 .arg(form.width())
                                                 .arg(form.height())));
        for (const TOutputPane *pane : page->findChildren<TOutputPane *>()) {
            const int lines = pane->viewport()->height() / pane->fontMetrics().lineSpacing();
            QVERIFY2(lines >= 3 && lines <= 4, qPrintable(QString::number(lines)));
        }
    }
}

// Neither a tool's long version text nor a font too large for the screen makes the window ask
// for more than the screen's free area. A version's lines beyond its first have no room to take:
// the window opens as it does for any version, its bottom bar wholly on the screen. A font that
// needs more than the screen has gets the free area, within the frame the desktop adds.
void TestScreen::staysOnTheScreenWhateverItShows_data()
{
    QTest::addColumn<QByteArray>("version"); // what `vesk version` does
    QTest::addColumn<int>("points");         // 0: the toolkit's own

    Row("a version of 81 lines",
        QByteArray("echo 'vesk 2.3.1 (Veskara)'; for i in $(seq 80); do echo \"built with part $i "
                   "of the many parts that this build was made with\"; done"),
        0);
    Row("a font too large for the screen", QByteArray("echo 'vesk 2.3.1 (Veskara)'"), 30);
}

void TestScreen::staysOnTheScreenWhateverItShows()
{
    QFETCH(QByteArray, version);
    QFETCH(int, points);

    const auto restore = FontOfSize(points);
    TFakeVesk fake;
    fake.SetBehaviour("[ \"$1\" = version ] && { " + version + "; }\ntrue\n");
    TMainForm form({QStringLiteral("--vesk"), TFakeVesk::Path()});
    AwaitRuns();
    QVERIFY(Shown(form));
    // A change of needs climbs one layout a request, up to the window.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString where = Where(form.geometry()) + QStringLiteral(" on ") + Where(area);
    QVERIFY2(form.width() <= area.width() && form.height() <= area.height(), qPrintable(where));
    QVERIFY2(form.minimumWidth() <= area.width() && form.minimumHeight() <= area.height(),
             qPrintable(where));
    if (points > 0)
        return;
    QVERIFY2(area.contains(form.frameGeometry()), qPrintable(where));
    for (const char *name : {"FStatusLabel", "FReloadButton", "FCloseButton"}) {
        const QWidget *widget = Find<QWidget>(form, name);
        const QRect rect(widget->mapToGlobal(QPoint()), widget->size());
        QVERIFY2(widget->isVisible() && area.contains(rect),
                 qPrintable(QLatin1String(name) + u' ' + Where(rect) + QStringLiteral(" on ") +
                            Where(area)));
    }
}

QTEST_MAIN(TestScreen)
#include "test_screen.moc"
