// The output pane on its own: its text in lines, and what a user does with it, as the toolkit's
// plain-text edit lets them: wrapping at its width, the end in view, selecting by mouse, copying,
// its menu, scrolling by keys and the wheel, zoom, and its text to screen readers.
#include "await.h"
#include "core/panetext.h"
#include "table.h"
#include "widgets/outputpane.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

class TestPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void truncateKeepsLinesBefore();
    void wrapsAtItsWidth();
    void endStaysInView_data();
    void endStaysInView();
    void selectsByMouse();
    void copiesAndSelectsAll();
    void menuOffersCopyAndSelectAll();
    void caretMovesByKeys();
    void caretGoesOverWrappedRows();
    void wheelScrollsAndZooms();
    void screenReadersReadItsText();
    void lineOfMegabytesIsShownAtItsEnd();
};

namespace {

QFont Monospace()
{
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// A shown pane of this size with the text.
struct TShownPane
{
    explicit TShownPane(const QString &text, QSize size = QSize(400, 200))
    {
        Pane.setFont(Monospace());
        Pane.resize(size);
        Pane.Text().Append(text);
        Pane.ShowTextChanges();
        Pane.ScrollToEnd();
        Pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Pane));
    }
    // Where the character at a position is drawn, its middle.
    QPoint At(qsizetype position) const { return Pane.CharacterRect(position).center(); }

    TOutputPane Pane{nullptr, 0};
};

QString Numbered(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

} // namespace

// Line ends as the toolkit's documents take them: LF, CR LF within one piece, a lone CR and the
// separators; an empty text is one empty line, and one ending with a line break has one after.
void TestPane::lines_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    Row("nothing", QStringList{}, "", QStringList{""});
    Row("one line", QStringList{"abc"}, "abc", QStringList{"abc"});
    Row("ending with a break", QStringList{"a\nb\n"}, "a\nb\n", QStringList{"a", "b", ""});
    Row("empty lines", QStringList{"\n\n"}, "\n\n", QStringList{"", "", ""});
    Row("CR LF and a lone CR", QStringList{"a\r\nb\rc"}, "a\nb\nc", QStringList{"a", "b", "c"});
    Row("CR and LF in two pieces", QStringList{"a\r", "\nb"}, "a\n\nb", QStringList{"a", "", "b"});
    Row("separators", QStringList{QStringLiteral("a\u2028b\u2029c")}, "a\nb\nc",
        QStringList{"a", "b", "c"});
    Row("pieces joined", QStringList{"ab", "c\nd", "", "e"}, "abc\nde", QStringList{"abc", "de"});
}

void TestPane::lines()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    TPaneText pane;
    for (const QString &piece : pieces)
        pane.Append(piece);
    QCOMPARE(pane.Text(), text);
    QStringList read;
    for (qsizetype line = 0; line < pane.LineCount(); ++line) {
        read.append(pane.Line(line).toString());
        for (qsizetype at = pane.LineStart(line); at <= pane.LineEnd(line); ++at)
            QCOMPARE(pane.LineAt(at), line);
    }
    QCOMPARE(read, lines);
    QCOMPARE(pane.LineAt(pane.Size()), pane.LineCount() - 1);
}

void TestPane::truncateKeepsLinesBefore()
{
    TPaneText pane;
    pane.Append(u"one\ntwo\nthree");
    QCOMPARE(pane.TakeChangedFrom(), 0);
    QCOMPARE(pane.TakeChangedFrom(), -1);
    pane.Truncate(8);
    QCOMPARE(pane.Text(), QStringLiteral("one\ntwo\n"));
    QCOMPARE(pane.LineCount(), 3);
    QCOMPARE(pane.TakeChangedFrom(), 8);
    pane.Truncate(5);
    pane.Append(u"X");
    QCOMPARE(pane.Text(), QStringLiteral("one\ntX"));
    QCOMPARE(pane.LineCount(), 2);
    QCOMPARE(pane.Line(1).toString(), QStringLiteral("tX"));
    QCOMPARE(pane.TakeChangedFrom(), 5);
}

// A line longer than the pane is wide goes on in the rows below, broken at a blank; the pane
// never scrolls sideways.
void TestPane::wrapsAtItsWidth()
{
    QString line;
    for (int i = 0; i < 60; ++i)
        line += QStringLiteral("word%1 ").arg(i);
    TShownPane shown(line.trimmed() + u'\n', QSize(300, 400));
    const QRect first = shown.Pane.CharacterRect(0);
    const QRect last = shown.Pane.CharacterRect(line.size() - 2);
    QVERIFY(!first.isEmpty() && !last.isEmpty());
    QVERIFY2(last.top() > first.bottom(), "the line is drawn in several rows");
    QVERIFY(last.right() <= shown.Pane.viewport()->width());
    QVERIFY(!shown.Pane.horizontalScrollBar()->isVisible());
    // Each row starts at a word.
    const qsizetype at = shown.Pane.PositionAt(QPoint(1, last.center().y()));
    QVERIFY2(at > 0 && line.at(at - 1) == u' ', qPrintable(QString::number(at)));
}

// Written to as a live run writes, the pane keeps its end in view: the last line, however many
// came before it and however they wrapped, until the user scrolls away.
void TestPane::endStaysInView_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("width");
    Row("a few lines", 3, 400);
    Row("more than the pane shows", 500, 400);
    Row("wrapped", 500, 90);
}

void TestPane::endStaysInView()
{
    QFETCH(int, lines);
    QFETCH(int, width);
    TShownPane shown{QString(), QSize(width, 150)};
    for (int i = 0; i < lines; ++i) {
        shown.Pane.Text().Append(QStringLiteral("progress line number %1\n").arg(i));
        shown.Pane.ShowTextChanges();
        shown.Pane.ScrollToEnd();
    }
    QApplication::processEvents();
    const TPaneText &text = shown.Pane.Text();
    const qsizetype lastLine = text.LineCount() - 2;
    const QRect last = shown.Pane.CharacterRect(text.LineEnd(lastLine) - 1);
    QVERIFY2(!last.isEmpty() && shown.Pane.viewport()->rect().contains(last),
             qPrintable(QStringLiteral("%1,%2").arg(last.top()).arg(last.bottom())));
    QScrollBar *bar = shown.Pane.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    if (bar->maximum() == 0)
        return;
    // Scrolled to the top, the first line shows and stays there while text comes.
    bar->setValue(0);
    shown.Pane.Text().Append(u"more\n");
    shown.Pane.ShowTextChanges();
    QApplication::processEvents();
    QVERIFY(shown.Pane.viewport()->rect().contains(shown.Pane.CharacterRect(0)));
    QCOMPARE(bar->value(), 0);
}

// Pressed and dragged, the mouse selects what it passed; a double click a word, a triple click
// the line with its break, and a click with Shift extends the selection.
void TestPane::selectsByMouse()
{
    TShownPane shown(QStringLiteral("first line here\nsecond words line\n"));
    QWidget *viewport = shown.Pane.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.At(6));
    AwaitRuns();
    QTest::mouseMove(viewport, shown.At(23));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.At(23));
    AwaitRuns();
    QCOMPARE(shown.Pane.SelectedText(), QStringLiteral("line here\nsecond "));

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, shown.At(25));
    AwaitRuns();
    QCOMPARE(shown.Pane.SelectedText(), QStringLiteral("words"));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.At(25));
    AwaitRuns();
    QCOMPARE(shown.Pane.SelectedText(), QStringLiteral("second words line\n"));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.At(0), 1000);
    AwaitRuns();
    QCOMPARE(shown.Pane.SelectedText(), QString());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, shown.At(5));
    AwaitRuns();
    QCOMPARE(shown.Pane.SelectedText(), QStringLiteral("first"));
}

void TestPane::copiesAndSelectsAll()
{
    TShownPane shown(QStringLiteral("alpha\nbeta\n"));
    shown.Pane.setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&shown.Pane, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString()); // nothing selected, nothing copied
    QTest::keyClick(&shown.Pane, Qt::Key_A, Qt::ControlModifier);
    AwaitRuns();
    QTest::keyClick(&shown.Pane, Qt::Key_C, Qt::ControlModifier);
    AwaitRuns();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha\nbeta\n"));
}

// The menu of the plain-text edit: Copy, on while text is selected, and Select All.
void TestPane::menuOffersCopyAndSelectAll()
{
    TShownPane shown(QStringLiteral("alpha\nbeta\n"));
    for (const bool selected : {false, true}) {
        shown.Pane.Select(0, selected ? 5 : 0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, shown.At(1),
                                shown.Pane.viewport()->mapToGlobal(shown.At(1)));
        QApplication::sendEvent(shown.Pane.viewport(), &event);
        auto *menu = shown.Pane.findChild<QMenu *>();
        QVERIFY(menu != nullptr);
        QStringList entries;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries.append(action->objectName() + (action->isEnabled() ? "" : " (off)"));
        }
        QCOMPARE(entries, (QStringList{selected ? "edit-copy" : "edit-copy (off)", "select-all"}));
        if (selected) {
            QGuiApplication::clipboard()->clear();
            menu->findChild<QAction *>(QStringLiteral("edit-copy"))->trigger();
            AwaitRuns();
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha"));
        }
        menu->close();
        delete menu;
    }
}

// The caret, drawn while the pane has the focus: Left and Right by a character, Ctrl with them
// by a word, Up and Down by a row as drawn, keeping the column, Home and End to the row's ends,
// the page keys by a page and Ctrl+Home and Ctrl+End to the text's ends; Shift with any of them
// selects. The view follows the caret; Space scrolls by a page.
void TestPane::caretMovesByKeys()
{
    TShownPane shown(Numbered(300));
    shown.Pane.setFocus();
    QScrollBar *bar = shown.Pane.verticalScrollBar();
    const int end = bar->maximum();
    QVERIFY(end > 0);
    QCOMPARE(bar->value(), end);
    const QString text = shown.Pane.toPlainText();
    QCOMPARE(shown.Pane.CursorPosition(), text.size());
    const auto caretAt = [&](const QString &before) {
        return shown.Pane.CursorPosition() == text.indexOf(before) + before.size();
    };

    QTest::keyClick(&shown.Pane, Qt::Key_Up);
    QVERIFY(caretAt(QStringLiteral("line 298\n")));
    QCOMPARE(bar->value(), end); // in view already
    QTest::keyClick(&shown.Pane, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(caretAt(QStringLiteral("line 298\nline ")));
    QTest::keyClick(&shown.Pane, Qt::Key_Right);
    QTest::keyClick(&shown.Pane, Qt::Key_Up);
    QVERIFY(caretAt(QStringLiteral("line 297\nline 2")));
    QTest::keyClick(&shown.Pane, Qt::Key_End);
    QVERIFY(caretAt(QStringLiteral("line 298")));
    QTest::keyClick(&shown.Pane, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(shown.Pane.SelectedText(), QStringLiteral("line 298"));
    QTest::keyClick(&shown.Pane, Qt::Key_Left, Qt::ControlModifier);
    QVERIFY(caretAt(QStringLiteral("line 297")));
    QCOMPARE(shown.Pane.SelectedText(), QString());

    QTest::keyClick(&shown.Pane, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(shown.Pane.CursorPosition(), 0);
    QCOMPARE(bar->value(), 0);
    QApplication::processEvents();
    QVERIFY(shown.Pane.viewport()->rect().contains(shown.Pane.CharacterRect(0)));
    const int page = bar->pageStep();
    for (int i = 0; i < page; ++i)
        QTest::keyClick(&shown.Pane, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(shown.Pane.SelectedText(), Numbered(page));
    QCOMPARE(bar->value(), 1); // the caret's row came into view at the bottom
    QTest::keyClick(&shown.Pane, Qt::Key_PageDown);
    QVERIFY(caretAt(Numbered(2 * page)));
    QCOMPARE(bar->value(), 1 + page);
    QTest::keyClick(&shown.Pane, Qt::Key_Space);
    QCOMPARE(bar->value(), 1 + 2 * page);
    QTest::keyClick(&shown.Pane, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown.Pane.SelectedText(),
             text.sliced(text.indexOf(Numbered(2 * page)) + Numbered(2 * page).size()));
    QCOMPARE(bar->value(), end);
}

// Up and Down go over the rows of a line that wraps, keeping the column, and End stays on the
// row; a screen reader reads the row the caret is on as its line.
void TestPane::caretGoesOverWrappedRows()
{
    const QString line = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    TShownPane shown(line + QStringLiteral("\nnext\n"), QSize(160, 200));
    shown.Pane.setFocus();
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(&shown.Pane)->textInterface();
    QTest::keyClick(&shown.Pane, Qt::Key_Home, Qt::ControlModifier);
    int start = 0;
    int end = 0;
    const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    QVERIFY2(first.size() < line.size() && line.startsWith(first), qPrintable(first));
    QCOMPARE(start, 0);
    QTest::keyClick(&shown.Pane, Qt::Key_Right);
    QTest::keyClick(&shown.Pane, Qt::Key_Down);
    QCOMPARE(shown.Pane.CursorPosition(), end + 1);
    const QString second = text->textAtOffset(int(shown.Pane.CursorPosition()),
                                              QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, first.size());
    QCOMPARE(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end), first);
    QTest::keyClick(&shown.Pane, Qt::Key_End);
    QVERIFY(shown.Pane.CursorPosition() < first.size() + second.size());
    QCOMPARE(text->textAtOffset(int(shown.Pane.CursorPosition()), QAccessible::LineBoundary, &start,
                                &end),
             second);
    QCOMPARE(text->textAtOffset(int(line.size() + 2), QAccessible::ParagraphBoundary, &start, &end),
             QStringLiteral("next\n"));
}

void TestPane::wheelScrollsAndZooms()
{
    TShownPane shown(Numbered(300));
    QScrollBar *bar = shown.Pane.verticalScrollBar();
    const int end = bar->value();
    const QPoint middle = shown.Pane.viewport()->rect().center();
    QWheelEvent up(middle, shown.Pane.viewport()->mapToGlobal(middle), {}, QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.Pane.viewport(), &up);
    QCOMPARE(bar->value(), end - QApplication::wheelScrollLines());

    const qreal size = shown.Pane.font().pointSizeF();
    QWheelEvent zoom(middle, shown.Pane.viewport()->mapToGlobal(middle), {}, QPoint(0, 120),
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.Pane.viewport(), &zoom);
    QCOMPARE(shown.Pane.font().pointSizeF(), size + 1);
}

// A screen reader finds read-only text, as the plain-text edit is to it, and reads it by lines,
// words and characters, and the selection.
void TestPane::screenReadersReadItsText()
{
    TShownPane shown(QStringLiteral("first line\nsecond words line\n"));
    shown.Pane.setAccessibleName(QStringLiteral("Models output"));
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(&shown.Pane);
    QVERIFY(pane != nullptr);
    QCOMPARE(pane->role(), QAccessible::EditableText);
    QVERIFY(pane->state().readOnly && pane->state().multiLine);
    QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("Models output"));
    QCOMPARE(pane->text(QAccessible::Value), shown.Pane.toPlainText());
    QAccessibleTextInterface *text = pane->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 29);
    QCOMPARE(text->text(6, 10), QStringLiteral("line"));

    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(14, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("second words line\n"));
    QCOMPARE(start, 11);
    QCOMPARE(end, 29);
    QCOMPARE(text->textBeforeOffset(14, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("first line\n"));
    QCOMPARE(text->textAtOffset(19, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("words"));
    QCOMPARE(start, 18);
    QCOMPARE(text->textAfterOffset(19, QAccessible::WordBoundary, &start, &end),
             QStringLiteral(" "));
    QCOMPARE(text->textAtOffset(3, QAccessible::CharBoundary, &start, &end), QStringLiteral("s"));

    text->setSelection(0, 0, 5);
    QCOMPARE(shown.Pane.SelectedText(), QStringLiteral("first"));
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 5);
    const QRect drawn = text->characterRect(12);
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(text->offsetAtPoint(drawn.center()), 12);
}

// A line of megabytes without a break, as a tool may print one: its end is shown, at once.
void TestPane::lineOfMegabytesIsShownAtItsEnd()
{
    QString line(1024 * 1024, u'x');
    line += QStringLiteral("END");
    TShownPane shown{QString()};
    shown.Pane.Text().Append(line);
    shown.Pane.ShowTextChanges();
    shown.Pane.ScrollToEnd();
    QApplication::processEvents();
    const QRect end = shown.Pane.CharacterRect(line.size() - 1);
    QVERIFY(!end.isEmpty() && shown.Pane.viewport()->rect().contains(end));
    QCOMPARE(shown.Pane.PositionAt(end.center()), line.size() - 1);
    // Its start too, scrolled to.
    shown.Pane.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QVERIFY(shown.Pane.viewport()->rect().contains(shown.Pane.CharacterRect(0)));
}

QTEST_MAIN(TestPane)
#include "test_pane.moc"
