// The window's colours as it paints them, read back from its pixels: every field's edge against
// the panel it stands on, the focus mark of every control that takes the focus, the lists'
// headers, and the toolkit's own controls (buttons, tabs, the run bar, menus, the question box,
// the command log) in the set shown, in both colour sets.
#include "await.h"
#include "controls.h"
#include "fakevesk.h"
#include "frame/liverun.h"
#include "frame/mainform.h"
#include "pages/pagetable.h"
#include "table.h"
#include "widgets/confirm.h"
#include "widgets/runbar.h"
#include "widgets/theme.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <cmath>

namespace {

const QByteArray kEveryPage = R"sh(
case "$*" in
  version) echo "vesk 2.4.1 (Veskara)" ;;
  "config --raw") printf 'user\tana\tdefault\tshared\tname\t\tWho\nlocation\t/home/ana/V\tdefault\tshared\tpath\t\tWhere\n' ;;
  "private status") echo "nothing is private" ;;
  "models list --raw") printf 'ollama\tllama3.2:3b\t2019393189\n' ;;
  "agents --all --raw") printf 'claude\tClaude Code\tconnected\t1.0\t/usr/bin/claude\n' ;;
esac
)sh";

// The Web Content Accessibility Guidelines' relative luminance and contrast ratio, written out
// here rather than taken from the window, so that the test measures it and does not repeat it.
double Luminance(const QColor &colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double x = Luminance(a);
    const double y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The pixels of a widget's outermost ring, or of the ring at depth (0 the outermost), from a
// picture of the whole window.
QList<QColor> Ring(const QImage &shot, const QRect &rect, int depth = 0)
{
    const QRect ring = rect.adjusted(depth, depth, -depth, -depth);
    QList<QColor> pixels;
    for (int x = ring.left(); x <= ring.right(); ++x) {
        pixels.append(shot.pixelColor(x, ring.top()));
        pixels.append(shot.pixelColor(x, ring.bottom()));
    }
    for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
        pixels.append(shot.pixelColor(ring.left(), y));
        pixels.append(shot.pixelColor(ring.right(), y));
    }
    return pixels;
}

double LeastContrast(const QList<QColor> &pixels, const QColor &against)
{
    double least = 21;
    for (const QColor &pixel : pixels)
        least = std::min(least, Contrast(pixel, against));
    return least;
}

QRect RectIn(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The part of a control that shows it holds the focus: a tab bar's current tab, a list's
// current row inside its edge (the edge is a field's, checked apart), else the whole control.
QRect MarkedPart(QWidget *control, const QWidget *window)
{
    if (auto *tabs = qobject_cast<QTabBar *>(control)) {
        const QRect tab = tabs->tabRect(tabs->currentIndex());
        return QRect(tabs->mapTo(window, tab.topLeft()), tab.size());
    }
    if (auto *list = qobject_cast<QTreeView *>(control)) {
        QRect row = list->visualRect(list->currentIndex());
        row.setLeft(0);
        row.setRight(list->viewport()->width() - 1);
        return QRect(list->viewport()->mapTo(window, row.topLeft()), row.size());
    }
    return RectIn(control, window);
}

// How much of a part changes by 3:1 or more between two pictures, as a share of the area of a
// line one pixel wide round the part, a pixel in from its edge: a focus mark as the
// accessibility guidelines ask for it covers at least that.
double MarkedShare(const QImage &focused, const QImage &unfocused, const QRect &part)
{
    int changed = 0;
    for (int x = part.left(); x <= part.right(); ++x) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            if (Contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0)
                ++changed;
        }
    }
    return double(changed) / (2 * (part.width() + part.height()) - 12);
}

QString BaseStyleName()
{
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    return proxy != nullptr ? proxy->baseStyle()->name() : QApplication::style()->name();
}

// The window on a page, in the set asked for, with its content read, active and painted.
class TShownWindow
{
public:
    TShownWindow(const QString &tab, bool dark)
        : FForm({QStringLiteral("--vesk"), TFakeVesk::Path(), QStringLiteral("--tab"), tab})
    {
        FForm.resize(940, 620);
        if (!dark)
            Find<QPushButton>(FForm, "FThemeButton")->click();
        AwaitRuns();
        FForm.show();
        FForm.activateWindow();
    }
    TMainForm &Form() { return FForm; }
    QImage Shot() { return FForm.grab().toImage(); }

private:
    TFakeVesk FFake = [] {
        TFakeVesk fake;
        fake.SetBehaviour(kEveryPage);
        return fake;
    }();
    TMainForm FForm;
};

// The strongest contrast of any pixel in rect against a colour: a text's strokes at their
// fullest.
double StrongestContrast(const QImage &shot, const QRect &rect, const QColor &against)
{
    double strongest = 1;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            strongest = std::max(strongest, Contrast(shot.pixelColor(x, y), against));
    }
    return strongest;
}

// A button's face where its caption does not reach, a few pixels in from its left edge.
QColor Face(const QImage &shot, const QRect &rect)
{
    return shot.pixelColor(rect.left() + 4, rect.center().y());
}

// A style that keeps its own light buttons whatever the palette, as a desktop's native style
// does.
class TOwnLookStyle : public QProxyStyle
{
public:
    TOwnLookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButtonBevel) {
            painter->fillRect(option->rect, QColor(0xEF, 0xEF, 0xEF));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

class TestColours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldEdgesStandOutFromTheirPanel_data();
    void fieldEdgesStandOutFromTheirPanel();
    void focusMarksEveryControlThatTakesIt_data();
    void focusMarksEveryControlThatTakesIt();
    void listHeadersInTheSetsColours_data();
    void listHeadersInTheSetsColours();
    void toolkitControlsInTheSetsColours_data();
    void toolkitControlsInTheSetsColours();
    void questionBoxInTheSetsColours_data();
    void questionBoxInTheSetsColours();
    void commandLogInTheSetsColours_data();
    void commandLogInTheSetsColours();
    void selectionAndDisabledTextStandOut_data();
    void selectionAndDisabledTextStandOut();
    void setReachesTheWholeApplicationOnlyWhenItChanges();
    void styleThatKeepsItsOwnLookGivesWayToFusion();
};

void TestColours::fieldEdgesStandOutFromTheirPanel_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("dark");

    const QList<std::pair<const char *, QStringList>> pages{
        {"settings", {"FSettingsFilterEdit", "FSettingsList", "FValueEdit"}},
        {"models", {"FModelEdit", "FModelsList", "FModelsOutput"}},
        {"update", {"FUpdateOutput"}},
        {"agents", {"FAgentsList", "FAgentsOutput"}},
    };
    for (const auto &[tab, fields] : pages) {
        for (const QString &field : fields) {
            for (const bool dark : {true, false}) {
                const QByteArray name = (field + (dark ? " dark" : " light")).toUtf8();
                Row(name.constData(), QString::fromLatin1(tab), field, dark);
            }
        }
    }
}

void TestColours::fieldEdgesStandOutFromTheirPanel()
{
    QFETCH(QString, tab);
    QFETCH(QString, field);
    QFETCH(bool, dark);

    TShownWindow window(tab, dark);
    QVERIFY(QTest::qWaitForWindowExposed(&window.Form()));
    QWidget *control = Find<QWidget>(window.Form(), field.toLatin1().constData());
    const QImage shot = window.Shot();
    const QRect rect = RectIn(control, &window.Form());
    const TColourSet &colours = ColourSet(dark);

    // On every side, the panel beside it is the background the set names...
    for (const QPoint &beside :
         {QPoint(rect.left() - 1, rect.center().y()), QPoint(rect.right() + 1, rect.center().y()),
          QPoint(rect.center().x(), rect.top() - 1), QPoint(rect.center().x(), rect.bottom() + 1)})
        QCOMPARE(shot.pixelColor(beside), colours.Background);
    // ...and every pixel of the edge stands 3:1 or more against it.
    const double least = LeastContrast(Ring(shot, rect), colours.Background);
    QVERIFY2(least >= 3.0, qPrintable(QStringLiteral("the edge stands %1:1").arg(least)));
    // The field inside keeps its own colour.
    QCOMPARE(shot.pixelColor(rect.left() + 1, rect.center().y()), colours.Field);
}

void TestColours::focusMarksEveryControlThatTakesIt_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("dark");

    for (const TPageName &page : PageNames()) {
        Row((page.Tab + QStringLiteral(" dark")).toLatin1().constData(), page.Tab, true);
        Row((page.Tab + QStringLiteral(" light")).toLatin1().constData(), page.Tab, false);
    }
}

// Tab goes round the page and the frame as a keyboard user's would: each control's focus mark,
// measured from the window's pixels while it holds the focus and once it has passed it on, stands
// 3:1 or more against what was there and goes all round it (a list's current row too); a field's
// edge is then the accent colour, the whole frame wide, and standing out from the panel.
void TestColours::focusMarksEveryControlThatTakesIt()
{
    QFETCH(QString, tab);
    QFETCH(bool, dark);

    TShownWindow window(tab, dark);
    QVERIFY(QTest::qWaitForWindowActive(&window.Form()));
    const TColourSet &colours = ColourSet(dark);
    QVERIFY(Contrast(colours.Accent, colours.Background) >= 3.0);
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first != nullptr);

    QStringList visited;
    QList<std::pair<QWidget *, QImage>> focused;
    // The first control has its focus from the window's start, not from the keyboard, so it is
    // seen focused when Tab comes round to it again.
    const QRect firstPart = MarkedPart(first, &window.Form());
    QTest::keyClick(first, Qt::Key_Tab);
    AwaitRuns();
    QImage firstUnfocused = first->grab().toImage();
    const QImage windowUnfocused = window.Shot();
    for (int step = 0; step < 40; ++step) {
        QWidget *control = QApplication::focusWidget();
        QVERIFY(control != nullptr);
        const QImage marked = control->grab().toImage();
        if (dynamic_cast<TFieldEdge *>(control) != nullptr) {
            const QRect rect = control->rect();
            for (const int depth : {0, 1}) {
                for (const QColor &pixel : Ring(marked, rect, depth))
                    QCOMPARE(pixel, colours.Accent);
            }
        }
        if (control == first) {
            QVERIFY2(marked != firstUnfocused, qPrintable(control->objectName()));
            QVERIFY(MarkedShare(window.Shot(), windowUnfocused, firstPart) >= 1.0);
            break;
        }
        visited.append(control->objectName());
        const QImage before = window.Shot();
        const QRect part = MarkedPart(control, &window.Form());
        QTest::keyClick(control, Qt::Key_Tab);
        AwaitRuns();
        QVERIFY(QApplication::focusWidget() != control);
        QVERIFY2(control->grab().toImage() != marked, qPrintable(control->objectName()));
        const double share = MarkedShare(before, window.Shot(), part);
        QVERIFY2(
            share >= 1.0,
            qPrintable(
                QStringLiteral("%1 marks %2 of its round").arg(control->objectName()).arg(share)));
    }
    QCOMPARE(QApplication::focusWidget(), first);
    // The walk went past the page's fields, which the rows above check closer.
    const auto *page = Find<QTabWidget>(window.Form(), "FPages")->currentWidget();
    for (QWidget *field : page->findChildren<QWidget *>()) {
        if (dynamic_cast<TFieldEdge *>(field) != nullptr && field->isVisible())
            QVERIFY2(visited.contains(field->objectName()), qPrintable(field->objectName()));
    }
}

void TestColours::listHeadersInTheSetsColours_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("dark");

    for (const bool dark : {true, false}) {
        const char *set = dark ? " dark" : " light";
        Row((QByteArray("settings") + set).constData(), QStringLiteral("settings"),
            QStringLiteral("FSettingsList"), dark);
        Row((QByteArray("models") + set).constData(), QStringLiteral("models"),
            QStringLiteral("FModelsList"), dark);
        Row((QByteArray("agents") + set).constData(), QStringLiteral("agents"),
            QStringLiteral("FAgentsList"), dark);
    }
}

// The titles stand on the panel's colour in the text colour, ruled off from the rows.
void TestColours::listHeadersInTheSetsColours()
{
    QFETCH(QString, tab);
    QFETCH(QString, list);
    QFETCH(bool, dark);

    TShownWindow window(tab, dark);
    QVERIFY(QTest::qWaitForWindowExposed(&window.Form()));
    const QHeaderView *header =
        Find<QTreeView>(window.Form(), list.toLatin1().constData())->header();
    const QImage shot = window.Shot();
    const QRect rect = RectIn(header, &window.Form());
    const TColourSet &colours = ColourSet(dark);

    for (int section = 0; section < header->count(); ++section) {
        const int left = rect.left() + header->sectionViewportPosition(section);
        const int right = std::min(left + header->sectionSize(section), rect.right()) - 1;
        // Past the title's end (a title over figures stands at the right), the header's own
        // colour.
        const bool figures =
            header->model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).isValid();
        QCOMPARE(shot.pixelColor(figures ? left + 2 : right - 2, rect.center().y()),
                 colours.Background);
        QCOMPARE(shot.pixelColor(right - 2, rect.bottom()), colours.Edge);
        double strongest = 1;
        for (int x = left; x < right; ++x) {
            for (int y = rect.top(); y < rect.bottom(); ++y)
                strongest =
                    std::max(strongest, Contrast(shot.pixelColor(x, y), colours.Background));
        }
        QVERIFY2(strongest >= 7.0,
                 qPrintable(
                     QStringLiteral("section %1's title stands %2:1").arg(section).arg(strongest)));
    }
}

void TestColours::toolkitControlsInTheSetsColours_data()
{
    QTest::addColumn<bool>("dark");
    Row("dark", true);
    Row("light", false);
}

// Buttons (an enabled and a disabled one), the help button, the page tabs, the run bar, the
// Choose menu and a tooltip: each in the set shown, its text standing out from its face.
void TestColours::toolkitControlsInTheSetsColours()
{
    QFETCH(bool, dark);

    TShownWindow window(QStringLiteral("models"), dark);
    QVERIFY(QTest::qWaitForWindowExposed(&window.Form()));
    const TColourSet &colours = ColourSet(dark);
    auto *busy = Find<QPushButton>(window.Form(), "FDownloadButton");
    busy->setEnabled(false); // as while a download runs
    auto *bar = Find<TRunBar>(window.Form(), "FRunProgress");
    bar->show();
    bar->ShowPercent(40, QStringLiteral("40%"));
    const QImage shot = window.Shot();

    const auto rect = [&window](const QWidget *control) { return RectIn(control, &window.Form()); };
    // The faces keep the set's button colour, give or take the style's shading, and stand apart
    // from the panel on the dark set, where no outline marks them.
    for (const char *name : {"FReloadButton", "FThemeButton", "FModelsRefreshButton",
                             "FDownloadButton", "FHelpButton"}) {
        const QRect button = rect(Find<QWidget>(window.Form(), name));
        const QColor face = Face(shot, button);
        QVERIFY2(Contrast(face, colours.Button) < 1.5, name);
        if (dark)
            QVERIFY2(Contrast(face, colours.Background) >= 1.3, name);
        const double caption = StrongestContrast(shot, button.adjusted(6, 4, -6, -4), face);
        const bool enabled = Find<QWidget>(window.Form(), name)->isEnabled();
        QVERIFY2(caption >= (enabled ? 7.0 : 3.0),
                 qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(name)).arg(caption)));
        if (!enabled)
            QVERIFY2(caption < 7.0, name); // reads as off
    }

    // Every tab, the one shown and the others, in the set, its caption standing out.
    const QTabBar *tabs = Find<QTabWidget>(window.Form(), "FPages")->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QRect shape(tabs->mapTo(&window.Form(), tabs->tabRect(tab).topLeft()),
                          tabs->tabRect(tab).size());
        const QColor face = Face(shot, shape);
        QVERIFY2(std::min(Contrast(face, colours.Background), Contrast(face, colours.Button)) < 1.5,
                 qPrintable(QString::number(tab)));
        QVERIFY2(StrongestContrast(shot, shape.adjusted(6, 4, -6, -4), face) >= 7.0,
                 qPrintable(QString::number(tab)));
    }

    // The run bar: its done part in the selection colour under the text colour, the rest of its
    // groove the field's colour, never the toolkit's white.
    const QRect groove = rect(bar);
    const QColor done = shot.pixelColor(groove.left() + 4, groove.center().y());
    const QColor rest = shot.pixelColor(groove.right() - 4, groove.center().y());
    QVERIFY2(Contrast(done, colours.Selection) < 1.5, qPrintable(done.name()));
    QVERIFY2(Contrast(rest, colours.Field) < 1.2, qPrintable(rest.name()));
    QVERIFY(Contrast(done, rest) >= 1.5);

    // The menu of a button and the tooltips take the set too.
    auto *help = Find<QToolButton>(window.Form(), "FHelpButton");
    const QImage menu = help->menu()->grab().toImage();
    const QColor menuFace = menu.pixelColor(menu.width() - 6, menu.height() / 2);
    QVERIFY2(Contrast(menuFace, colours.Button) < 1.3, qPrintable(menuFace.name()));
    QVERIFY(StrongestContrast(menu, menu.rect().adjusted(2, 2, -2, -2), menuFace) >= 7.0);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), colours.Field);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), colours.Text);
}

void TestColours::questionBoxInTheSetsColours_data()
{
    toolkitControlsInTheSetsColours_data();
}

// The real box, as a Remove asks it: its panel, text and buttons in the set.
void TestColours::questionBoxInTheSetsColours()
{
    QFETCH(bool, dark);

    TShownWindow window(QStringLiteral("models"), dark);
    QVERIFY(QTest::qWaitForWindowExposed(&window.Form()));
    const TColourSet &colours = ColourSet(dark);
    QImage shot;
    QList<QRect> buttons;
    QTimer::singleShot(0, &window.Form(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shot = box->grab().toImage();
        for (const QAbstractButton *button : box->buttons())
            buttons.append(QRect(button->mapTo(box, QPoint()), button->size()));
        box->reject();
    });
    Confirm(&window.Form(), QStringLiteral("Remove llama3.2:3b from this computer?"),
            TDefaultAnswer::No);
    QVERIFY(!shot.isNull());
    QCOMPARE(buttons.size(), 2);

    QCOMPARE(shot.pixelColor(2, shot.height() / 2), colours.Background);
    QVERIFY(StrongestContrast(shot, QRect(0, 0, shot.width(), buttons.first().top()),
                              colours.Background) >= 7.0);
    for (const QRect &button : buttons) {
        const QColor face = Face(shot, button);
        QVERIFY2(Contrast(face, colours.Button) < 1.5, qPrintable(face.name()));
        QVERIFY(StrongestContrast(shot, button.adjusted(6, 4, -6, -4), face) >= 7.0);
    }
}

void TestColours::commandLogInTheSetsColours_data()
{
    toolkitControlsInTheSetsColours_data();
}

// The log's window: its panel, its list and the run chosen as the page's fields are, each with
// the edge that stands out from the panel, and its buttons; also after the set changes with the
// log open.
void TestColours::commandLogInTheSetsColours()
{
    QFETCH(bool, dark);

    TShownWindow window(QStringLiteral("settings"), !dark);
    QVERIFY(QTest::qWaitForWindowExposed(&window.Form()));
    window.Form().ShowCommandLog();
    Find<QPushButton>(window.Form(), "FThemeButton")->click();
    AwaitRuns();
    auto *log = Find<QWidget>(window.Form(), "FCommandLogWindow");
    QVERIFY(QTest::qWaitForWindowExposed(log));
    const TColourSet &colours = ColourSet(dark);
    const QImage shot = log->grab().toImage();

    QCOMPARE(shot.pixelColor(2, shot.height() / 2), colours.Background);
    for (const char *name : {"FCommandLogList", "FCommandLogOutput"}) {
        const QWidget *field = Find<QWidget>(*log, name);
        const QRect rect(field->mapTo(log, QPoint()), field->size());
        const double least = LeastContrast(Ring(shot, rect), colours.Background);
        QVERIFY2(least >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(least)));
        QCOMPARE(shot.pixelColor(rect.right() - 4, rect.bottom() - 4), colours.Field);
    }
    const auto *list = Find<QTreeView>(*log, "FCommandLogList");
    const QRect header(list->header()->mapTo(log, QPoint()), list->header()->size());
    QCOMPARE(shot.pixelColor(header.right() - 4, header.center().y()), colours.Background);
    // The chosen run's row under the text, legible.
    const QRect chosen =
        list->visualRect(list->currentIndex()).translated(list->viewport()->mapTo(log, QPoint()));
    const QColor row = shot.pixelColor(chosen.right() - 4, chosen.center().y());
    QVERIFY2(Contrast(row, colours.Selection) < 1.1, qPrintable(row.name()));
    QVERIFY(StrongestContrast(shot, chosen, row) >= 4.5);
    for (const char *name : {"FCommandLogSaveButton", "FCommandLogCloseButton"}) {
        const QWidget *button = Find<QWidget>(*log, name);
        const QColor face = Face(shot, QRect(button->mapTo(log, QPoint()), button->size()));
        QVERIFY2(Contrast(face, colours.Button) < 1.5, name);
    }
}

void TestColours::selectionAndDisabledTextStandOut_data()
{
    toolkitControlsInTheSetsColours_data();
}

// What the toolkit draws in its own colours otherwise: a selection's text 4.5:1 against it, and
// a control that is off in text 3:1 against what it stands on, and weaker than the text of one
// that is on; the same in an unfocused window. Qt's own file dialog takes the same palette.
void TestColours::selectionAndDisabledTextStandOut()
{
    QFETCH(bool, dark);

    const TColourSet &colours = ColourSet(dark);
    const QPalette palette = ToolkitPalette(colours);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::Highlight), colours.Selection);
        QVERIFY(Contrast(palette.color(group, QPalette::HighlightedText),
                         palette.color(group, QPalette::Highlight)) >= 4.5);
        // The selected row stands out from the rows around it.
        QVERIFY(Contrast(colours.Selection, colours.Field) >= 2.0);
        QCOMPARE(palette.color(group, QPalette::Window), colours.Background);
        QCOMPARE(palette.color(group, QPalette::Base), colours.Field);
        QCOMPARE(palette.color(group, QPalette::Button), colours.Button);
    }
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::PlaceholderText, QPalette::Base},
    };
    for (const auto &[text, on] : pairs) {
        const QColor ground = palette.color(QPalette::Disabled, on);
        const double off = Contrast(palette.color(QPalette::Disabled, text), ground);
        QVERIFY2(off >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(int(text)).arg(off)));
        QVERIFY(off < Contrast(palette.color(QPalette::Active, text), ground) ||
                text == QPalette::PlaceholderText);
    }

    TShownWindow window(QStringLiteral("settings"), dark);
    QFileDialog dialog(&window.Form());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (const QWidget *part : dialog.findChildren<QWidget *>()) {
        QCOMPARE(part->palette().color(QPalette::Base), colours.Field);
        QCOMPARE(part->palette().color(QPalette::Button), colours.Button);
    }
}

// The set goes over the application when it changes, and a message leaves the toolkit's
// controls as they are.
void TestColours::setReachesTheWholeApplicationOnlyWhenItChanges()
{
    TShownWindow window(QStringLiteral("settings"), true);
    QVERIFY(QTest::qWaitForWindowExposed(&window.Form()));
    struct TCounter : QObject
    {
        int Changes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ApplicationPaletteChange ||
                event->type() == QEvent::StyleChange)
                ++Changes;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < 3; ++i) {
        window.Form().ShowProblem(QStringLiteral("T"));
        window.Form().ShowMessage(QStringLiteral("T"));
    }
    QCOMPARE(counter.Changes, 0);
    QCOMPARE(QApplication::palette().color(QPalette::Button), ColourSet(true).Button);

    Find<QPushButton>(window.Form(), "FThemeButton")->click();
    AwaitRuns();
    QVERIFY(counter.Changes > 0);
    QCOMPARE(QApplication::palette().color(QPalette::Button), ColourSet(false).Button);
    QCOMPARE(QApplication::palette().color(QPalette::Window), ColourSet(false).Background);
    qApp->removeEventFilter(&counter);
}

// A desktop style that keeps its own look on the dark panels is left for Fusion, which draws in
// the set; one that draws in the palette, as Qt's Windows style does, stays.
void TestColours::styleThatKeepsItsOwnLookGivesWayToFusion()
{
    QApplication::setStyle(new TOwnLookStyle);
    {
        TShownWindow window(QStringLiteral("settings"), true);
        QCOMPARE(BaseStyleName(), QStringLiteral("fusion"));
        QVERIFY(dynamic_cast<TOwnLookStyle *>(QApplication::style()) == nullptr);
    }
    QApplication::setStyle(QStringLiteral("Windows"));
    {
        TShownWindow window(QStringLiteral("settings"), true);
        QCOMPARE(BaseStyleName(), QStringLiteral("windows"));
        QCOMPARE(QApplication::palette().color(QPalette::Button), ColourSet(true).Button);
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QTEST_MAIN(TestColours)
#include "test_colours.moc"
