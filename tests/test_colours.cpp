// The window's colours as it paints them, read back from its pixels: every field's edge against
// the panel it stands on, the focus mark of every control that takes the focus, and the lists'
// headers, in both colour sets.
#include "controls.h"
#include "fakevesk.h"
#include "frame/mainform.h"
#include "table.h"
#include "widgets/theme.h"

#include <QHeaderView>
#include <QImage>
#include <QTabWidget>
#include <QTest>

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

    for (const char *tab : {"settings", "models", "update", "agents"}) {
        Row((QByteArray(tab) + " dark").constData(), QString::fromLatin1(tab), true);
        Row((QByteArray(tab) + " light").constData(), QString::fromLatin1(tab), false);
    }
}

// Tab goes round the page and the frame as a keyboard user's would: each control looks
// different while it holds the focus than once it has passed it on, and a field's edge is then
// the accent colour, the whole frame wide, and standing out from the panel.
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
    QTest::keyClick(first, Qt::Key_Tab);
    QImage firstUnfocused = first->grab().toImage();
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
            break;
        }
        visited.append(control->objectName());
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != control);
        QVERIFY2(control->grab().toImage() != marked, qPrintable(control->objectName()));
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
        // Past the title's end, the header's own colour.
        QCOMPARE(shot.pixelColor(right - 2, rect.center().y()), colours.Background);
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

QTEST_MAIN(TestColours)
#include "test_colours.moc"
