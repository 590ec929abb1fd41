/*
 * Draws a read-only, selectable pane of wrapped text that may run to millions of lines, and serves
 * it to the keyboard, the mouse and screen readers. The text lives in FText. After a change to it,
 * ShowTextChanges drops stale layouts, recounts rows, moves the scroll bar, tells screen readers
 * and emits textChanged. Row counts are estimated from character widths, which gives the scroll
 * bar its range without laying the text out; real layouts are made piece by piece in PieceAt and
 * kept in FLaidOut. LayOutShown turns the scroll bar's value, or FAtEnd when the end is followed,
 * into the list FShown, which painting, hit testing and the caret's rectangle read. Whatever
 * alters text, width, font or scroll position must therefore clear FShownValid.
 */
#include "widgets/outputpane.h"

#include "widgets/keys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

// However low the window is made, a pane keeps this many lines in view.
constexpr int kLeastLines = 3;
// Around the text, as the toolkit's documents keep it.
constexpr int kMargin = 4;
// A line is laid out in pieces of at most this many characters: a line of megabytes is then laid
// out only where it is shown, and each piece begins a row of its own.
constexpr qsizetype kPieceLength = 4096;
// Lines whose rows are added up together, for finding a row.
constexpr qsizetype kBlockLines = 1024;
// The toolkit's own tab stops in a plain-text edit.
constexpr qreal kTabStop = 80;

// The toolkit's own words for the menu's entries, from its catalogue, as the plain-text edit
// shows them; named through variables, so that our catalogue does not take them for ours.
QString ToolkitText(const char *context, const char *text)
{
    // Looked up at run time in the installed translations; where none has the entry, the source
    // text itself comes back, so the menu still has a caption.
    return QCoreApplication::translate(context, text);
}

// The accessibility interfaces and the scroll bar count in int while the text counts in qsizetype.
// A position of 3,000,000,000 becomes 2,147,483,647 instead of wrapping round to a negative
// number.
int ClampToInt(qsizetype value)
{
    return int(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}

} // namespace

// A piece of a line, laid out at the pane's width.
struct TOutputPane::TPiece
{
    qsizetype Line = 0;
    qsizetype Index = 0; // of the piece in its line
    // Layout knows nothing of this offset: its own positions begin at 0, so each use adds or
    // subtracts Start to go between the text's positions and the layout's.
    qsizetype Start = 0; // in the text
    qsizetype Length = 0;
    QTextLayout Layout;
    // The sum of the heights of the laid-out rows, and at least one row's height, so that an empty
    // line still takes its room on the screen.
    qreal Height = 0;
};

namespace {

// The pane to screen readers as the plain-text edit is to them: read-only text, with the
// interface that reads it by characters, words and lines, its selection and where it is drawn.
class TOutputPaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TOutputPaneAccessible(TOutputPane *pane)
        : QAccessibleWidget(pane, QAccessible::EditableText)
    {}

    // Starts from the toolkit's state for a widget and adds what the role alone does not tell: the
    // role is that of an editable text, so readOnly is what keeps a reader from offering to type
    // here.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Pane()->toPlainText();
        return QAccessibleWidget::text(kind);
    }

    void *interface_cast(QAccessible::InterfaceType kind) override
    {
        // The cast comes before the conversion to void *: with two base classes the text interface
        // lies at another address than the object's first base, and the caller casts the bare
        // pointer straight back to the interface.
        if (kind == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // There is at most one selection, at index 0. With another index or nothing selected, both
        // ends stay 0.
        if (index == 0 && Pane()->SelectionStart() != Pane()->SelectionEnd()) {
            *start = ClampToInt(Pane()->SelectionStart());
            *end = ClampToInt(Pane()->SelectionEnd());
        }
    }
    int selectionCount() const override
    {
        return Pane()->SelectionStart() != Pane()->SelectionEnd() ? 1 : 0;
    }
    void addSelection(int start, int end) override { Pane()->Select(start, end); }
    void removeSelection(int) override
    {
        // Removing the selection means drawing the anchor to the caret; the caret itself stays
        // where it is.
        Pane()->Select(Pane()->CursorPosition(), Pane()->CursorPosition());
    }
    void setSelection(int, int start, int end) override { Pane()->Select(start, end); }
    int cursorPosition() const override { return ClampToInt(Pane()->CursorPosition()); }
    void setCursorPosition(int position) override { Pane()->Select(position, position); }

    QString text(int start, int end) const override
    {
        const qsizetype size = Pane()->Text().Size();
        // The start is brought into the text first and the end is then held between it and the
        // text's size, so a range that is reversed or too long gives a shorter or empty string. In
        // a text of 10, asking for 8 to 50 gives 8 to 10, and 8 to 3 gives nothing.
        start = std::clamp<int>(start, 0, ClampToInt(size));
        end = std::clamp<int>(end, start, ClampToInt(size));
        return Pane()->Text().Text().sliced(start, end - start);
    }
    int characterCount() const override { return ClampToInt(Pane()->Text().Size()); }

    // Read in the line that holds the offset, never the whole text: a pane may hold millions of
    // lines. Lines are the rows as drawn, paragraphs the text's own lines.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        return Around(offset, boundary, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        return Around(offset, boundary, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        return Around(offset, boundary, 1, start, end);
    }

    QRect characterRect(int offset) const override
    {
        // A character out of view has an empty rectangle. It is returned as it is, for mapping it
        // would give a reader a place on the screen where nothing is drawn.
        const QRect rect = Pane()->CharacterRect(offset);
        if (rect.isEmpty())
            return {};
        return QRect(Pane()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return ClampToInt(Pane()->PositionAt(Pane()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { Pane()->ScrollTo(start); }
    // The whole text is one run without attributes. An empty run at each offset, the toolkit's
    // own answer, makes a reader drop the last character of each line it reads.
    QString attributes(int offset, int *start, int *end) const override
    {
        const int size = ClampToInt(Pane()->Text().Size());
        *start = offset >= 0 && offset <= size ? 0 : offset;
        *end = offset >= 0 && offset <= size ? size : offset;
        return {};
    }

private:
    TOutputPane *Pane() const { return static_cast<TOutputPane *>(widget()); }

    // The unit of text at, before (-1) or after (1) the offset.
    QString Around(int offset, QAccessible::TextBoundaryType boundary, int step, int *start,
                   int *end) const
    {
        *start = *end = -1;
        // Both ends were set to -1 just above, which is what the caller sees with every empty
        // answer below that finds no unit. The offset may equal the size, since the caret can
        // stand after the last character.
        const TPaneText &text = Pane()->Text();
        const qsizetype size = text.Size();
        if (boundary == QAccessible::NoBoundary) {
            *start = 0;
            *end = ClampToInt(size);
            return step == 0 ? text.Text() : QString();
        }
        if (offset < 0 || offset > size)
            return {};
        if (boundary == QAccessible::LineBoundary) {
            // The rows as drawn, as a reader's caret moves over them with Up and Down.
            auto [from, to] = Pane()->RowBounds(offset);
            // The position just before a row's start belongs to the row above it, so asking for
            // the bounds there gives the previous row, also across a line end.
            if (step < 0) {
                if (from == 0)
                    return {};
                std::tie(from, to) = Pane()->RowBounds(from - 1);
            } else if (step > 0) {
                // A row's end is where the next row begins, with the line feed counted in the row
                // it closes. On the last row the same row comes back, since no position lies
                // beyond it, and that is how its being the last is noticed.
                const auto [nextFrom, nextTo] = Pane()->RowBounds(to);
                if (nextFrom <= from)
                    return {};
                from = nextFrom;
                to = nextTo;
            }
            *start = ClampToInt(from);
            *end = ClampToInt(to);
            return text.Text().sliced(from, to - from);
        }
        if (boundary == QAccessible::ParagraphBoundary) {
            qsizetype line = text.LineAt(offset) + step;
            if (line < 0 || line >= text.LineCount())
                return {};
            // A line with its line feed, as the toolkit's own text interfaces give it.
            const qsizetype from = text.LineStart(line);
            const qsizetype to = std::min(text.LineEnd(line) + 1, size);
            *start = ClampToInt(from);
            *end = ClampToInt(to);
            return text.Text().sliced(from, to - from);
        }
        if (boundary == QAccessible::CharBoundary) {
            // The character at the offset itself, or the one next to it. The text's end is an
            // allowed offset but has no character, so it gives nothing there.
            const qsizetype at = offset + step;
            if (at < 0 || at >= size)
                return {};
            *start = ClampToInt(at);
            *end = *start + 1;
            return text.Text().sliced(at, 1);
        }
        // Words and sentences within the offset's line: the pieces between its boundaries.
        const qsizetype line = text.LineAt(offset);
        const qsizetype lineStart = text.LineStart(line);
        const QString lineText = text.Line(line).toString();
        QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary
                                       ? QTextBoundaryFinder::Word
                                       : QTextBoundaryFinder::Sentence,
                                   lineText);
        // The boundaries as offsets in the line, with 0 first and the line's length last. For "foo
        // bar" they are 0, 3, 4, 7, so the space is a unit of its own. The finder gives -1 once it
        // has no more, which ends the loop.
        QList<qsizetype> bounds{0};
        for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
            bounds.append(at);
        if (bounds.last() != lineText.size())
            bounds.append(lineText.size());
        const qsizetype at = offset - lineStart;
        // The last boundary not after the offset begins its unit: at 5 in "foo bar" that is 4, the
        // third unit, running from 4 to 7.
        qsizetype piece =
            std::upper_bound(bounds.cbegin(), bounds.cend(), at) - bounds.cbegin() - 1;
        // The line's end, 7 in that example, would begin a unit that does not exist and is counted
        // to the last one instead. In an empty line there is one boundary and no unit, and the
        // test below then gives nothing for any step.
        piece = std::min(piece, bounds.size() - 2) + step;
        if (piece < 0 || piece + 1 >= bounds.size())
            return {};
        *start = ClampToInt(lineStart + bounds.at(piece));
        *end = ClampToInt(lineStart + bounds.at(piece + 1));
        return lineText.sliced(bounds.at(piece), bounds.at(piece + 1) - bounds.at(piece));
    }
};

// The toolkit calls this with a class name for each object it needs an interface for. Null for any
// other class leaves that object to the other factories; the name checked is what makes the cast
// below hold.
QAccessibleInterface *OutputPaneFactory(const QString &key, QObject *object)
{
    if (key != u"TOutputPane")
        return nullptr;
    return new TOutputPaneAccessible(static_cast<TOutputPane *>(object));
}

} // namespace

// Sets up frame, scroll bars and viewport, then counts the rows of the still empty text, so that
// the pane can be asked about positions and sizes before any text arrives.
TOutputPane::TOutputPane(QWidget *parent, int height)
    : QAbstractScrollArea(parent), TFieldEdge(this), FHeight(height)
{
    // A factory is installed for the whole process, so a static made once keeps a second pane from
    // installing it again.
    static const bool accessible = [] {
        QAccessible::installFactory(OutputPaneFactory);
        return true;
    }();
    (void)accessible;
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(TFieldEdge::Width);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the text wraps at the pane's width
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    // Without tracking, moves arrive only while a button is held, and addresses could not be
    // underlined as the pointer passes over them.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The first block begins at row 0. The entry must be there before Relayout, because counting
    // the rows takes the last entry of this list as its start, and the list is never empty from
    // here on.
    FBlockRows.append(0);
    Relayout();
}

TOutputPane::~TOutputPane() = default;

// Replaces the whole text and shows it from its top. The caret goes to the start and following the
// end is switched off before the change is shown, so that ShowTextChanges does not scroll to the
// bottom.
void TOutputPane::setPlainText(const QString &text)
{
    FText.Clear();
    FText.Append(text);
    FAnchor = FCursor = 0;
    FAtEnd = false;
    ShowTextChanges();
    verticalScrollBar()->setValue(0);
}

void TOutputPane::selectAll()
{
    SetSelection(0, FText.Size());
}

// With nothing selected the clipboard keeps what it holds.
void TOutputPane::copy()
{
    if (SelectionStart() != SelectionEnd())
        QGuiApplication::clipboard()->setText(SelectedText());
}

// Brings everything derived from the text up to date after FText has changed. A negative start of
// the change means there is nothing to do, so a call without a change costs little and emits no
// signal.
void TOutputPane::ShowTextChanges()
{
    // The size screen readers were last told of, which is the text's size before this change;
    // Announce needs it to say how much was removed, and it overwrites the field.
    const qsizetype oldSize = FAnnouncedSize;
    const qsizetype from = FText.TakeChangedFrom();
    if (from < 0)
        return;
    // The change may begin past the end of a text that has become shorter, hence the limit to the
    // text's size before the line is looked up.
    const qsizetype line = FText.LineAt(std::min(from, FText.Size()));
    // A piece laid out before the change is out of date from the changed line on.
    FLaidOut.erase(std::remove_if(FLaidOut.begin(), FLaidOut.end(),
                                  [line](const std::shared_ptr<TPiece> &piece) {
                                      return piece->Line >= line;
                                  }),
                   FLaidOut.end());
    FShownValid = false;
    // Text before the change keeps its positions, so the selection stays as it was and is only cut
    // to a shorter text.
    FAnchor = std::min(FAnchor, FText.Size());
    FCursor = std::min(FCursor, FText.Size());
    // The order matters: the scroll bar's range comes from the new row count, and the jump to the
    // maximum further down needs the new range.
    IndexRowsFrom(line);
    UpdateScrollBar();
    // The pane asks for less height while it is empty, so the layout around it is only bothered
    // when it becomes empty or stops being so, not with each line that is added.
    if (FWasEmpty != FText.IsEmpty()) {
        FWasEmpty = FText.IsEmpty();
        updateGeometry();
    }
    if (FAtEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
    // The text under the pointer may be gone or moved: the next move of the pointer finds what
    // is there now.
    Hover({});
    // Screen readers hear of the change after the layout and the selection fit the new text, since
    // they may ask for positions at once. Listeners to textChanged come last and find the same
    // finished state.
    Announce(from, oldSize);
    Q_EMIT textChanged();
}

// Begins to follow the end, so that text added later stays in view. A caret without a selection
// goes along to the end, while a selection is left alone.
void TOutputPane::ScrollToEnd()
{
    if (FAnchor == FCursor)
        FAnchor = FCursor = FText.Size();
    FAtEnd = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // When the bar already stands at its maximum, setting it reports no scroll, and the view would
    // keep its old layout, made from the top and not from the end.
    FShownValid = false;
    viewport()->update();
}

QString TOutputPane::SelectedText() const
{
    return FText.Text().sliced(SelectionStart(), SelectionEnd() - SelectionStart());
}

// For callers whose positions may lie outside the text: both are brought into it before
// SetSelection, which takes them as they are.
void TOutputPane::Select(qsizetype anchor, qsizetype position)
{
    SetSelection(std::clamp<qsizetype>(anchor, 0, FText.Size()),
                 std::clamp<qsizetype>(position, 0, FText.Size()));
}

// All moves of the caret and the selection by key, mouse or screen reader meet here. The anchor
// stays where a selection began and the cursor is the end that moves, so the anchor may be the
// greater of the two.
void TOutputPane::SetSelection(qsizetype anchor, qsizetype cursor)
{
    if (anchor == FAnchor && cursor == FCursor)
        return;
    // Kept from before the change, because a selection that is given up must be told of as well as
    // one that is made.
    const bool hadSelection = FAnchor != FCursor;
    FAnchor = anchor;
    FCursor = cursor;
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, ClampToInt(FCursor));
        QAccessible::updateAccessibility(&moved);
        // A caret that moves with nothing selected before or after changes no selection: a
        // reader would hear of one at each arrow key.
        if (hadSelection || FAnchor != FCursor) {
            QAccessibleTextSelectionEvent selected(this, ClampToInt(SelectionStart()),
                                                   ClampToInt(SelectionEnd()));
            QAccessible::updateAccessibility(&selected);
        }
    }
    if (hadSelection || FAnchor != FCursor)
        Q_EMIT selectionChanged();
}

// --- geometry --------------------------------------------------------------------------------

qreal TOutputPane::AvailableWidth() const
{
    // Never below 1, even for a pane narrower than its margins: row estimates divide by this
    // width.
    return std::max<qreal>(viewport()->width() - 2 * kMargin, 1);
}

qreal TOutputPane::RowHeight() const
{
    return std::max<qreal>(QFontMetricsF(font()).lineSpacing(), 1);
}

int TOutputPane::PageRows() const
{
    // Whole rows that fit between the margins, at least one so that paging always moves. A
    // viewport 200 high with rows of 16 has (200 - 8) / 16 = 12.
    return std::max(1, int((viewport()->height() - 2 * kMargin) / RowHeight()));
}

// An estimate, as if each character were as wide as an "x" and rows broke anywhere: 100 characters
// of 8 in a width of 300 give 2.67, so 3 rows. An empty piece counts as one. Wrapping at words,
// tabs and wide characters make the real count differ, so code that uses it must put up with being
// some rows off.
qsizetype TOutputPane::PieceRows(qsizetype length) const
{
    return std::max<qsizetype>(1, qsizetype(std::ceil(qreal(length) * FCharWidth / FLaidWidth)));
}

// The length divided by the piece length, rounded up: 10000 characters make 3 pieces, of 4096,
// 4096 and 1808. An empty line still has one piece, so there is always a piece to lay out and to
// put the caret in.
qsizetype TOutputPane::PiecesOf(qsizetype line) const
{
    const qsizetype length = FText.LineEnd(line) - FText.LineStart(line);
    return std::max<qsizetype>(1, (length + kPieceLength - 1) / kPieceLength);
}

// Adds up the estimates per piece, not for the line as a whole, because each piece begins on a new
// row and its last row may be partly empty. For 10000 characters that is twice the rows of 4096
// and once those of 1808.
qsizetype TOutputPane::RowsOf(qsizetype line) const
{
    const qsizetype length = FText.LineEnd(line) - FText.LineStart(line);
    if (length <= kPieceLength)
        return PieceRows(length);
    const qsizetype full = length / kPieceLength;
    const qsizetype rest = length % kPieceLength;
    return full * PieceRows(kPieceLength) + (rest > 0 ? PieceRows(rest) : 0);
}

// FBlockRows holds, for each block of lines, the number of rows before it. Only the block with the
// changed line and those after it are counted again, so text added at the end costs at most about
// one block besides the new lines.
void TOutputPane::IndexRowsFrom(qsizetype line)
{
    // The blocks before the changed line keep their counts.
    qsizetype block = std::min(line / kBlockLines, FBlockRows.size() - 1);
    FBlockRows.resize(block + 1);
    qsizetype rows = FBlockRows.last();
    const qsizetype lines = FText.LineCount();
    for (qsizetype at = block * kBlockLines; at < lines; ++at) {
        if (at % kBlockLines == 0 && at / kBlockLines > block) {
            FBlockRows.append(rows);
            block = at / kBlockLines;
        }
        rows += RowsOf(at);
    }
    FTotalRows = rows;
}

// Begins with the stored count of the line's block and adds the lines before it in that block,
// fewer than 1024 in a full one, instead of all lines from the top.
qsizetype TOutputPane::FirstRowOf(qsizetype line) const
{
    const qsizetype block = std::min(line / kBlockLines, FBlockRows.size() - 1);
    qsizetype rows = FBlockRows.at(block);
    for (qsizetype at = block * kBlockLines; at < line; ++at)
        rows += RowsOf(at);
    return rows;
}

// For a change of width or font, on which every layout and every row count depends. Both measures
// are stored first, since PieceRows reads them while the rows are counted.
void TOutputPane::Relayout()
{
    FLaidWidth = AvailableWidth();
    FCharWidth = QFontMetricsF(font()).horizontalAdvance(u'x');
    FLaidOut.clear();
    FShownValid = false;
    IndexRowsFrom(0);
    UpdateScrollBar();
    if (FAtEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

// The scroll bar counts rows, not pixels. With 100 rows and 12 to a page its values go from 0 to
// 88, so the last page still fills the view; a text shorter than the page has the range 0 to 0.
void TOutputPane::UpdateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int page = PageRows();
    bar->setRange(0, ClampToInt(std::max<qsizetype>(FTotalRows - page, 0)));
    bar->setPageStep(page);
    bar->setSingleStep(1);
}

// Gives the laid-out piece from the cache or lays it out now. The pointer is shared, so a caller
// may go on using its piece after the cache has dropped it, as RowsAway does while it walks over
// many rows.
std::shared_ptr<TOutputPane::TPiece> TOutputPane::PieceAt(qsizetype line, qsizetype index) const
{
    for (const std::shared_ptr<TPiece> &piece : FLaidOut) {
        if (piece->Line == line && piece->Index == index)
            return piece;
    }
    auto piece = std::make_shared<TPiece>();
    piece->Line = line;
    piece->Index = index;
    const qsizetype lineStart = FText.LineStart(line);
    // In a line that begins at 500 and is 10000 long, piece 2 begins at 500 + 2 * 4096 = 8692, and
    // its length is what is left of the line, 1808.
    piece->Start = lineStart + index * kPieceLength;
    piece->Length = std::min(FText.LineEnd(line) - piece->Start, kPieceLength);
    piece->Layout.setText(FText.Text().sliced(piece->Start, piece->Length));
    piece->Layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    piece->Layout.setTextOption(option);
    piece->Layout.setCacheEnabled(true);
    piece->Layout.beginLayout();
    qreal height = 0;
    for (QTextLine row = piece->Layout.createLine(); row.isValid();
         row = piece->Layout.createLine()) {
        // With the leading counted in, a row is as high as the font's line spacing, which
        // RowHeight and so the page size are reckoned by.
        row.setLeadingIncluded(true);
        row.setLineWidth(AvailableWidth());
        row.setPosition(QPointF(0, height));
        height += row.height();
    }
    piece->Layout.endLayout();
    piece->Height = std::max(height, RowHeight());
    // Rows that a screen reader or the caret asked for beyond those shown are kept a while.
    if (FLaidOut.size() > 256)
        FLaidOut.removeFirst();
    FLaidOut.append(piece);
    return piece;
}

// Fills FShown with the pieces that touch the view, from top to bottom, each with the height at
// which it is drawn. It costs nothing while FShownValid holds, so the methods that need it simply
// call it first.
void TOutputPane::LayOutShown() const
{
    if (FShownValid)
        return;
    FShownValid = true;
    FShown.clear();
    const qreal viewHeight = viewport()->height();
    const QScrollBar *bar = verticalScrollBar();
    const qsizetype lines = FText.LineCount();
    // Following the end, the text's last row sits at the bottom however its lines wrapped, and
    // a text lower than the view stands at its top.
    if (FAtEnd) {
        // Goes upwards from the bottom margin, placing each piece above the one before, until the
        // top of the view is passed. The first piece may begin above the view, with a negative Y.
        // Only real heights are used here, so wrong row estimates cannot hide the last row.
        qreal bottom = viewHeight - kMargin;
        for (qsizetype line = lines - 1; line >= 0 && bottom > 0; --line) {
            for (qsizetype index = PiecesOf(line) - 1; index >= 0 && bottom > 0; --index) {
                std::shared_ptr<TPiece> piece = PieceAt(line, index);
                bottom -= piece->Height;
                FShown.prepend({piece, bottom});
            }
        }
        const bool whole = !FShown.isEmpty() && FShown.first().Piece->Line == 0 &&
                           FShown.first().Piece->Index == 0 && bottom > kMargin;
        // The pieces were placed from the bottom and room is left above them, so all move up by
        // it. In a view 100 high, two rows of 16 end at 64; moved up by 60, they stand at 4 and
        // 20.
        if (whole) {
            for (TShown &shown : FShown)
                shown.Y -= bottom - kMargin;
        }
    } else {
        // The line and the row in it that the scroll bar's value names.
        const qsizetype row = bar->value();
        qsizetype line = 0;
        const auto block = std::upper_bound(FBlockRows.cbegin(), FBlockRows.cend(), row) - 1;
        line = (block - FBlockRows.cbegin()) * kBlockLines;
        qsizetype rows = *block;
        // Walks over whole lines while they end at or before the row, and stops at the last line
        // even if the row lies beyond it.
        while (line + 1 < lines && rows + RowsOf(line) <= row) {
            rows += RowsOf(line);
            ++line;
        }
        qsizetype skip = row - rows; // rows of the line above the view
        qsizetype index = 0;
        // The same within a long line: pieces wholly above the view are passed over without being
        // laid out.
        while (index + 1 < PiecesOf(line) && skip >= PieceRows(kPieceLength)) {
            skip -= PieceRows(kPieceLength);
            ++index;
        }
        // The margin above the text scrolls away with it, so it is only there at the very top.
        qreal y = row == 0 ? kMargin : 0;
        bool first = true;
        for (; line < lines && y < viewHeight; ++line, index = 0) {
            for (; index < PiecesOf(line) && y < viewHeight; ++index) {
                std::shared_ptr<TPiece> piece = PieceAt(line, index);
                if (first && skip > 0) {
                    // The row to skip is an estimate and the piece may have fewer real rows, hence
                    // the limit to its last one. The piece is moved up by that row's own position,
                    // so the row stands at the view's top.
                    const int above = int(std::min<qsizetype>(skip, piece->Layout.lineCount() - 1));
                    y -= piece->Layout.lineAt(above).y();
                }
                first = false;
                FShown.append({piece, y});
                y += piece->Height;
            }
        }
    }
    // Only what is shown stays laid out.
    QList<std::shared_ptr<TPiece>> kept;
    for (const TShown &shown : std::as_const(FShown))
        kept.append(shown.Piece);
    FLaidOut = kept;
}

// A height below the last piece gives the last piece, and one above the first gives the first, so
// a click outside the text still finds the nearest. Null only comes when nothing at all is shown.
const TOutputPane::TShown *TOutputPane::ShownAt(qreal y) const
{
    LayOutShown();
    if (FShown.isEmpty())
        return nullptr;
    for (const TShown &shown : std::as_const(FShown)) {
        if (y < shown.Y + shown.Piece->Height)
            return &shown;
    }
    return &FShown.last();
}

// The position in the text nearest to a point in the viewport: the piece by its height, then the
// row within it, then the place between two characters. Below a piece's last row that row is
// taken, so each point has an answer.
qsizetype TOutputPane::PositionAt(const QPoint &point) const
{
    const TShown *shown = ShownAt(point.y());
    if (shown == nullptr)
        return 0;
    const TPiece &piece = *shown->Piece;
    if (point.y() < shown->Y)
        return piece.Start;
    const qreal y = point.y() - shown->Y;
    for (int i = 0; i < piece.Layout.lineCount(); ++i) {
        const QTextLine row = piece.Layout.lineAt(i);
        if (y < row.y() + row.height() || i + 1 == piece.Layout.lineCount())
            return piece.Start + row.xToCursor(point.x() - kMargin);
    }
    return piece.Start;
}

// The rectangle of one character in viewport coordinates, empty when it is not shown. An empty
// line counts as one character long here, so that its only position has a rectangle as well.
QRect TOutputPane::CharacterRect(qsizetype position) const
{
    LayOutShown();
    for (const TShown &shown : std::as_const(FShown)) {
        const TPiece &piece = *shown.Piece;
        if (position < piece.Start ||
            position >= piece.Start + std::max<qsizetype>(piece.Length, 1))
            continue;
        const int at = int(position - piece.Start);
        const QTextLine row = piece.Layout.lineForTextPosition(at);
        if (!row.isValid())
            return {};
        const qreal left = row.cursorToX(at);
        const qreal right =
            at + 1 < row.textStart() + row.textLength() ? row.cursorToX(at + 1) : left + 1;
        // In text that runs from right to left the second edge lies left of the first, so the
        // lesser of the two is the left one. The width is at least 1, for a rectangle of none
        // would be taken as not shown.
        return QRectF(kMargin + std::min(left, right), shown.Y + row.y(),
                      std::max<qreal>(std::abs(right - left), 1), row.height())
            .toAlignedRect();
    }
    return {};
}

// Does nothing when the character is already wholly in view. Otherwise the first row of its line
// goes to the top, as far as the scroll bar's range allows.
void TOutputPane::ScrollTo(qsizetype position)
{
    const qsizetype line = FText.LineAt(std::clamp<qsizetype>(position, 0, FText.Size()));
    const QRect shown = CharacterRect(position);
    if (!shown.isEmpty() && viewport()->rect().contains(shown))
        return;
    // Following the end must stop before the bar moves, or the view would go on being laid out
    // from the last line upwards, whatever the bar says.
    FAtEnd = false;
    verticalScrollBar()->setValue(ClampToInt(FirstRowOf(line)));
}

// --- the caret ------------------------------------------------------------------------------

TOutputPane::TRow TOutputPane::RowAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, FText.Size());
    const qsizetype line = FText.LineAt(position);
    // The end of a line that fills its pieces exactly belongs to the last piece: at 4096 in a line
    // of 4096 characters the division gives 1, but there is only piece 0.
    const qsizetype index =
        std::min((position - FText.LineStart(line)) / kPieceLength, PiecesOf(line) - 1);
    TRow row{PieceAt(line, index), 0};
    const QTextLine drawn = row.Piece->Layout.lineForTextPosition(int(position - row.Piece->Start));
    row.Index = drawn.isValid() ? drawn.lineNumber() : 0;
    return row;
}

// The row above or below as drawn: first within the piece, then in the line's next or previous
// piece, then in the next or previous line. Past the text's first or last row the answer holds no
// piece, which the caller must test for.
TOutputPane::TRow TOutputPane::RowBeside(const TRow &row, int step) const
{
    const TPiece &piece = *row.Piece;
    const int index = row.Index + step;
    if (index >= 0 && index < piece.Layout.lineCount())
        return {row.Piece, index};
    if (step > 0) {
        if (piece.Index + 1 < PiecesOf(piece.Line))
            return {PieceAt(piece.Line, piece.Index + 1), 0};
        if (piece.Line + 1 < FText.LineCount())
            return {PieceAt(piece.Line + 1, 0), 0};
        return {};
    }
    std::shared_ptr<TPiece> above;
    if (piece.Index > 0)
        above = PieceAt(piece.Line, piece.Index - 1);
    else if (piece.Line > 0)
        above = PieceAt(piece.Line - 1, PiecesOf(piece.Line - 1) - 1);
    else
        return {};
    return {above, std::max(above->Layout.lineCount() - 1, 0)};
}

// Start and end of the row that holds the position, as positions in the text. The end is where the
// next row begins.
std::pair<qsizetype, qsizetype> TOutputPane::RowBounds(qsizetype position) const
{
    const TRow row = RowAt(position);
    const TPiece &piece = *row.Piece;
    if (piece.Layout.lineCount() == 0)
        return {piece.Start, piece.Start};
    const QTextLine drawn = piece.Layout.lineAt(row.Index);
    const qsizetype start = piece.Start + drawn.textStart();
    qsizetype end = start + drawn.textLength();
    // The last row of a line takes in the line feed, so that rows follow on each other without a
    // gap; the text's last line has none, hence the limit to its size.
    if (row.Index + 1 == piece.Layout.lineCount() && piece.Index + 1 == PiecesOf(piece.Line))
        end = std::min(FText.LineEnd(piece.Line) + 1, FText.Size());
    return {start, end};
}

// Where the caret goes when it moves some rows up (negative) or down. It walks row by row over
// real layouts, so wrong estimates of the row count do not matter here.
qsizetype TOutputPane::RowsAway(qsizetype position, qsizetype rows)
{
    TRow row = RowAt(position);
    if (row.Piece->Layout.lineCount() == 0)
        return position;
    // The horizontal place the caret aims for is taken at the first of several moves up or down
    // and kept, so that passing through a short row does not pull it to the left for good. Below 0
    // means there is none yet.
    if (FGoalX < 0)
        FGoalX = row.Piece->Layout.lineAt(row.Index).cursorToX(int(position - row.Piece->Start));
    const int step = rows < 0 ? -1 : 1;
    for (qsizetype moved = 0; moved != rows; moved += step) {
        const TRow next = RowBeside(row, step);
        // With no row at all in that direction the caret goes to the text's start or end. If it
        // has moved at least one row, it stays at the last place reached: a page down of 12 rows
        // with 5 left ends in the last row, at the same horizontal place.
        if (!next.IsValid()) {
            // Past the first or last row, the caret goes to the text's start or end.
            return moved == 0 ? (step < 0 ? 0 : FText.Size()) : position;
        }
        row = next;
        const QTextLine drawn = row.Piece->Layout.lineAt(row.Index);
        int at = drawn.xToCursor(FGoalX);
        // The end of a row that wraps is where the next one begins: the caret stays on its row.
        if (row.Index + 1 < row.Piece->Layout.lineCount() &&
            at >= drawn.textStart() + drawn.textLength())
            at = drawn.textStart() + drawn.textLength() - 1;
        position = row.Piece->Start + at;
    }
    return position;
}

qsizetype TOutputPane::CharacterAway(qsizetype position, int step) const
{
    const QString &text = FText.Text();
    // With a character of two halves at 1 and 2, a step forward from 1 comes to 2, between the
    // halves, and so goes on to 3. The position is held within the text at both ends.
    qsizetype at = std::clamp<qsizetype>(position + step, 0, text.size());
    // Never between the halves of a character beyond the first plane.
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() &&
        text.at(at - 1).isHighSurrogate())
        at += step;
    return std::clamp<qsizetype>(at, 0, text.size());
}

// To the start of the next or this or the previous word, within the line, and over a line's
// end to the next or previous line, as the plain-text edit moves.
qsizetype TOutputPane::WordAway(qsizetype position, int step) const
{
    const qsizetype line = FText.LineAt(position);
    const qsizetype lineStart = FText.LineStart(line);
    const qsizetype lineEnd = FText.LineEnd(line);
    // At a line's end or start one step passes over the line feed only, and stops at the text's
    // end or start.
    if (step > 0 && position >= lineEnd)
        return std::min(position + 1, FText.Size());
    if (step < 0 && position <= lineStart)
        return std::max<qsizetype>(position - 1, 0);
    const QString text = FText.Line(line).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(position - lineStart);
    for (;;) {
        const qsizetype at = step > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
        if (at <= 0)
            return lineStart;
        if (at >= text.size())
            return lineEnd;
        // Boundaries where no word begins are passed over. From 0 in "foo bar" the finder stops at
        // 3, the end of a word, and then at 4, where "bar" begins, which is the answer.
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return lineStart + at;
    }
}

// Unlike CharacterRect, this also answers for the place after a line's last character. Where two
// pieces meet, the position belongs to the later one: 4096 in a longer line is the start of piece
// 1, not the end of piece 0.
QRect TOutputPane::CaretRect(qsizetype position) const
{
    LayOutShown();
    for (const TShown &shown : std::as_const(FShown)) {
        const TPiece &piece = *shown.Piece;
        const bool lastOfLine = piece.Index + 1 == PiecesOf(piece.Line);
        if (position < piece.Start || position > piece.Start + piece.Length ||
            (position == piece.Start + piece.Length && !lastOfLine))
            continue;
        const QTextLine row = piece.Layout.lineForTextPosition(int(position - piece.Start));
        if (!row.isValid())
            return {};
        const qreal x = kMargin + row.cursorToX(int(position - piece.Start));
        return QRectF(x, shown.Y + row.y(), 1, row.height()).toAlignedRect();
    }
    return {};
}

// Without select the anchor comes along and nothing is selected; with it the anchor stays and the
// selection grows or shrinks to the new caret.
void TOutputPane::MoveCaret(qsizetype position, bool select)
{
    SetSelection(select ? FAnchor : position, position);
    ShowCaret();
}

// The caret's row comes into view at the edge it left by, as in any text field.
void TOutputPane::ShowCaret()
{
    // Row numbers are estimates, so one jump may miss. After each move the view is laid out again
    // and the caret looked for, three times at most.
    for (int tries = 0; tries < 3; ++tries) {
        const QRect caret = CaretRect(FCursor);
        if (!caret.isEmpty() && caret.top() >= 0 && caret.bottom() < viewport()->height())
            return;
        const TRow row = RowAt(FCursor);
        const qsizetype at =
            FirstRowOf(row.Piece->Line) + row.Piece->Index * PieceRows(kPieceLength) + row.Index;
        QScrollBar *bar = verticalScrollBar();
        const bool above = caret.isEmpty() ? at < bar->value() : caret.top() < 0;
        const int value = bar->value();
        // A caret that is not laid out is jumped to: at the top when it lies above, else on the
        // page's last row, so row 50 with 12 to a page sets the bar to 39. One that is only partly
        // in view moves the bar by a single row.
        if (caret.isEmpty())
            bar->setValue(ClampToInt(above ? at : std::max<qsizetype>(at - PageRows() + 1, 0)));
        else
            bar->setValue(value + (above ? -1 : 1));
        LayOutShown();
        // The bar stands at the end of its range, or already where it was sent, and trying again
        // would change nothing.
        if (bar->value() == value)
            return;
    }
}

QSize TOutputPane::minimumSizeHint() const
{
    return QSize(QAbstractScrollArea::minimumSizeHint().width(),
                 kLeastLines * fontMetrics().lineSpacing() + 2 * kMargin + 2 * frameWidth());
}

// An empty pane has nothing to show in the height it would like, which the list then has.
QSize TOutputPane::sizeHint() const
{
    const QSize hint = QAbstractScrollArea::sizeHint();
    // Without a height of its own, the pane takes the size any scroll area would like.
    if (FHeight <= 0)
        return hint;
    const int least = minimumSizeHint().height();
    return QSize(hint.width(), FText.IsEmpty() ? least : qMax(FHeight, least));
}

// --- painting --------------------------------------------------------------------------------

void TOutputPane::paintEvent(QPaintEvent *)
{
    LayOutShown();
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qsizetype from = SelectionStart();
    const qsizetype to = SelectionEnd();
    for (const TShown &shown : std::as_const(FShown)) {
        const TPiece &piece = *shown.Piece;
        QList<QTextLayout::FormatRange> selections;
        // The selection is given in the text's positions and may reach over many pieces; each
        // piece draws its share, cut to its bounds and moved to its layout's own positions.
        const qsizetype start = std::max(from, piece.Start);
        const qsizetype end = std::min(to, piece.Start + piece.Length);
        if (start < end) {
            QTextLayout::FormatRange range;
            range.start = int(start - piece.Start);
            range.length = int(end - start);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(range);
        }
        const qsizetype linkStart = std::max(FHovered.Start, piece.Start);
        const qsizetype linkEnd =
            std::min(FHovered.Start + FHovered.Length, piece.Start + piece.Length);
        if (!FHovered.IsEmpty() && linkStart < linkEnd) {
            QTextLayout::FormatRange range;
            range.start = int(linkStart - piece.Start);
            range.length = int(linkEnd - linkStart);
            range.format.setFontUnderline(true);
            selections.append(range);
        }
        piece.Layout.draw(&painter, QPointF(kMargin, shown.Y), selections);
        // A selected line end shows as a little room, as in the plain-text edit.
        if (to > piece.Start + piece.Length && from <= piece.Start + piece.Length &&
            piece.Index + 1 == PiecesOf(piece.Line) && piece.Line + 1 < FText.LineCount()) {
            const QTextLine last = piece.Layout.lineAt(piece.Layout.lineCount() - 1);
            painter.fillRect(QRectF(kMargin + last.naturalTextWidth(), shown.Y + last.y(),
                                    QFontMetricsF(font()).horizontalAdvance(u' '), last.height()),
                             palette().brush(QPalette::Highlight));
        }
    }
    // The caret is drawn only with the focus, which is why gaining or losing the focus repaints
    // the viewport. When it is out of view its rectangle is empty and nothing is filled.
    if (hasFocus())
        painter.fillRect(CaretRect(FCursor), palette().brush(QPalette::Text));
}

bool TOutputPane::event(QEvent *event)
{
    // The paint event that comes here is the pane's own, for its frame; the viewport's goes to
    // paintEvent. The edge is painted after the base class has drawn the frame, or the frame would
    // cover it.
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Paint)
        PaintEdge();
    return handled;
}

void TOutputPane::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A scroll bar that comes or goes with the new rows narrows or widens the text once more;
    // a width that keeps bringing it back and taking it away again settles at the narrower.
    if (FLaidWidth != AvailableWidth() && FRelayouts < 2) {
        ++FRelayouts;
        Relayout();
        --FRelayouts;
    } else {
        UpdateScrollBar();
        if (FAtEnd)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        FShownValid = false;
    }
}

void TOutputPane::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
}

// Nothing is shifted by pixels, as the bar counts rows; the view is laid out and drawn anew. This
// is also where following is switched: the bar at its maximum turns it on, any other value turns
// it off.
void TOutputPane::scrollContentsBy(int, int)
{
    const QScrollBar *bar = verticalScrollBar();
    FAtEnd = bar->value() >= bar->maximum();
    FShownValid = false;
    viewport()->update();
}

// --- input -----------------------------------------------------------------------------------

void TOutputPane::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    // The keys that move the caret by rows or pages keep the horizontal place it aims for. Any
    // other key forgets it, so that the next move up or down starts from where the caret then
    // stands.
    const bool vertical = event->matches(QKeySequence::MoveToPreviousLine) ||
                          event->matches(QKeySequence::SelectPreviousLine) ||
                          event->matches(QKeySequence::MoveToNextLine) ||
                          event->matches(QKeySequence::SelectNextLine) ||
                          event->matches(QKeySequence::MoveToPreviousPage) ||
                          event->matches(QKeySequence::SelectPreviousPage) ||
                          event->matches(QKeySequence::MoveToNextPage) ||
                          event->matches(QKeySequence::SelectNextPage);
    if (!vertical)
        FGoalX = -1;
    // Gives 1 for the key that moves, 2 for the one that moves and selects, and 0 for neither, so
    // that each branch below tests both and hands MoveCaret whether to select.
    const auto moves = [event](QKeySequence::StandardKey move, QKeySequence::StandardKey select) {
        if (event->matches(move))
            return 1;
        return event->matches(select) ? 2 : 0;
    };
    int how = 0;
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if ((how = moves(QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar))) {
        MoveCaret(CharacterAway(FCursor, -1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar))) {
        MoveCaret(CharacterAway(FCursor, 1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord))) {
        MoveCaret(WordAway(FCursor, -1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord))) {
        MoveCaret(WordAway(FCursor, 1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine))) {
        MoveCaret(RowsAway(FCursor, -1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine))) {
        MoveCaret(RowsAway(FCursor, 1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage))) {
        // The view turns a page first and the caret follows by as many rows, so it keeps about its
        // height in the view; ShowCaret then corrects what the estimates got wrong.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        MoveCaret(RowsAway(FCursor, -PageRows()), how == 2);
    } else if ((how = moves(QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage))) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        MoveCaret(RowsAway(FCursor, PageRows()), how == 2);
    } else if ((how = moves(QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine))) {
        MoveCaret(RowBounds(FCursor).first, how == 2);
    } else if ((how = moves(QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine))) {
        const auto [start, end] = RowBounds(FCursor);
        // Before the line feed, or before the last character of a row that wraps, so that the
        // caret stays on its row.
        const qsizetype lineEnd = FText.LineEnd(FText.LineAt(start));
        // In a wrapped row from 0 to 40 the caret goes to 39, since 40 already belongs to the next
        // row. In a line's last row the bounds take in the line feed, so the line's end is used
        // instead.
        MoveCaret(end >= lineEnd ? lineEnd : std::max(start, end - 1), how == 2);
    } else if ((how = moves(QKeySequence::MoveToStartOfDocument,
                            QKeySequence::SelectStartOfDocument))) {
        MoveCaret(0, how == 2);
    } else if ((how =
                    moves(QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument))) {
        MoveCaret(FText.Size(), how == 2);
    } else if (IsPlainEnter(event) && !LinkAtCaret().IsEmpty()) {
        // Reached only when an address is at the caret; otherwise Enter goes to the base class
        // like any key not used here.
        QDesktopServices::openUrl(LinkAtCaret().Url);
    } else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The menu key's other form, which the toolkit leaves to the program.
        const QRect caret = CaretRect(FCursor);
        const QPoint at = caret.isEmpty() ? QPoint(kMargin, kMargin) : caret.bottomLeft();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menu);
    } else if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::ShiftModifier) == 0) {
        bar->triggerAction(event->modifiers() & Qt::ShiftModifier
                               ? QAbstractSlider::SliderPageStepSub
                               : QAbstractSlider::SliderPageStepAdd);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        // Returns without accepting the event, so that a key the base class leaves alone can still
        // reach the window.
        return;
    }
    event->accept();
}

// Tab and Shift+Tab go from address to address, selecting each, and on to the next control
// past the first or the last one.
bool TOutputPane::focusNextPrevChild(bool next)
{
    if (hasFocus()) {
        // The search starts at the selection's edge, so an address that is already selected is not
        // found again and the next one is.
        const TWebLink link =
            next ? LinkBeside(SelectionEnd(), 1) : LinkBeside(SelectionStart(), -1);
        if (!link.IsEmpty()) {
            FGoalX = -1;
            SetSelection(link.Start, link.Start + link.Length);
            ShowCaret();
            // True tells the toolkit that the focus has been dealt with, and the pane keeps it.
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// The nearest address that begins at or after the position (step 1) or ends at or before it (step
// -1), searched line by line until the text runs out. Addresses are found in single lines, so the
// line's start is added to give a position in the text.
TWebLink TOutputPane::LinkBeside(qsizetype position, int step) const
{
    if (FText.IsEmpty())
        return {};
    position = std::clamp<qsizetype>(position, 0, FText.Size());
    const qsizetype lines = FText.LineCount();
    for (qsizetype line = FText.LineAt(position); line >= 0 && line < lines; line += step) {
        const qsizetype start = FText.LineStart(line);
        const QList<TWebLink> links = WebLinks(FText.Line(line));
        for (qsizetype i = step > 0 ? 0 : links.size() - 1; i >= 0 && i < links.size(); i += step) {
            TWebLink link = links.at(i);
            link.Start += start;
            if (step > 0 ? link.Start >= position : link.Start + link.Length <= position)
                return link;
        }
    }
    return {};
}

TWebLink TOutputPane::LinkAtCaret() const
{
    // A selection counts only if it lies within one address. The address is looked for at the
    // selection's start and must reach at least to its end.
    if (SelectionStart() != SelectionEnd()) {
        const TWebLink link = LinkAtPosition(SelectionStart());
        return link.Start + link.Length >= SelectionEnd() ? link : TWebLink{};
    }
    const TWebLink link = LinkAtPosition(FCursor);
    // A caret just after an address's last character still means that address, so the character
    // before it is tried too.
    return link.IsEmpty() ? LinkAtPosition(FCursor - 1) : link;
}

void TOutputPane::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TOutputPane::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TOutputPane::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch reports 120, so each notch makes the text one point larger or smaller, and
        // finer steps from a touchpad change it by fractions.
        Zoom(event->angleDelta().y() / 120.0);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TOutputPane::Zoom(qreal points)
{
    QFont larger = font();
    // Held at one point at least, as a font size must be above zero. Setting the font brings a
    // font change event, and changeEvent then lays everything out again.
    larger.setPointSizeF(std::max<qreal>(larger.pointSizeF() + points, 1));
    setFont(larger);
}

void TOutputPane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Kept until the button is let go: the address opens only if the release finds the same one.
    FPressed = LinkAt(event->position().toPoint());
    const qsizetype at = PositionAt(event->position().toPoint());
    // The toolkit has no event for a third click, so a press soon enough after a double click is
    // taken as one. The timer is cleared right after, and a fourth click then counts as a plain
    // one.
    const bool triple =
        FLastDouble.isValid() &&
        FLastDouble.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    FLastDouble.invalidate();
    if (triple)
        SelectLineAt(at);
    else if (event->modifiers() & Qt::ShiftModifier)
        SetSelection(FAnchor, at);
    else
        SetSelection(at, at);
    // After a triple click the line stays selected: a small move before the button is let go must
    // not start a new selection.
    FSelecting = !triple;
    event->accept();
}

void TOutputPane::mouseMoveEvent(QMouseEvent *event)
{
    // A drag that selects text is not pointing at an address.
    Hover(event->buttons() == Qt::NoButton ? LinkAt(event->position().toPoint()) : TWebLink{});
    if (!FSelecting || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    QPoint point = event->position().toPoint();
    // Dragged past the top or the bottom, the view follows.
    QScrollBar *bar = verticalScrollBar();
    // One row for each move event past the edge. The point is then brought back into the view, so
    // the selection reaches to the row at that edge.
    if (point.y() < 0)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > viewport()->height())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    point.setY(std::clamp(point.y(), 0, viewport()->height() - 1));
    SetSelection(FAnchor, PositionAt(point));
    event->accept();
}

void TOutputPane::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    FSelecting = false;
    // What is selected goes to X11's selection, for the middle button.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && SelectionStart() != SelectionEnd())
        clipboard->setText(SelectedText(), QClipboard::Selection);
    event->accept();
    // An address opens as a browser's does: pressed and let go on it, without selecting text.
    const TWebLink pressed = std::exchange(FPressed, TWebLink{});
    if (pressed.IsEmpty() || SelectionStart() != SelectionEnd())
        return;
    const TWebLink released = LinkAt(event->position().toPoint());
    // Start and address are both compared, because the text may have changed or moved under the
    // pointer while the button was down.
    if (released.Start == pressed.Start && released.Url == pressed.Url)
        QDesktopServices::openUrl(released.Url);
}

bool TOutputPane::viewportEvent(QEvent *event)
{
    // No move comes once the pointer has left, so the underline and the hand would otherwise stay.
    if (event->type() == QEvent::Leave)
        Hover({});
    return QAbstractScrollArea::viewportEvent(event);
}

// The address that covers a position, or an empty one when there is none or the position is
// outside the text. Callers may thus pass one before the caret without a test, even at 0.
TWebLink TOutputPane::LinkAtPosition(qsizetype position) const
{
    if (position < 0 || position >= FText.Size())
        return {};
    const qsizetype line = FText.LineAt(position);
    const qsizetype start = FText.LineStart(line);
    TWebLink link = WebLinkAt(FText.Line(line), position - start);
    if (!link.IsEmpty())
        link.Start += start;
    return link;
}

// PositionAt gives the gap nearest to the point, so the character under the pointer is the one
// before or after it. Its rectangle must hold the point, or the blank room right of a line that
// ends in an address would count as the address.
TWebLink TOutputPane::LinkAt(const QPoint &point) const
{
    const qsizetype at = PositionAt(point);
    for (const qsizetype index : {at - 1, at}) {
        const TWebLink link = LinkAtPosition(index);
        if (!link.IsEmpty() && CharacterRect(index).contains(point))
            return link;
    }
    return {};
}

void TOutputPane::Hover(const TWebLink &link)
{
    // The same address as before, or none as before, changes nothing, so moving the pointer does
    // not repaint the pane each time.
    if (link.IsEmpty() ? FHovered.IsEmpty()
                       : link.Start == FHovered.Start && link.Length == FHovered.Length)
        return;
    FHovered = link;
    viewport()->setCursor(link.IsEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    viewport()->update();
}

void TOutputPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    SelectWordAt(PositionAt(event->position().toPoint()));
    // Starts the time within which the next press counts as a triple click.
    FLastDouble.start();
    FSelecting = false;
    event->accept();
}

void TOutputPane::SelectWordAt(qsizetype position)
{
    const qsizetype line = FText.LineAt(position);
    const qsizetype lineStart = FText.LineStart(line);
    const QString text = FText.Line(line).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(position - lineStart);
    // On a word's first character the word begins right there; elsewhere the finder steps back to
    // the boundary before. In "foo bar" both 1 and 3, the end of "foo", step back to 0, and the
    // next boundary from there is 3, so "foo" is selected.
    qsizetype start =
        finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            ? finder.position()
            : finder.toPreviousBoundary();
    qsizetype end = finder.toNextBoundary();
    if (start < 0)
        start = 0;
    if (end < 0)
        end = text.size();
    SetSelection(lineStart + start, lineStart + end);
}

void TOutputPane::SelectLineAt(qsizetype position)
{
    const qsizetype line = FText.LineAt(position);
    // Takes in the line feed, so that copied lines keep their ends; the last line has none and
    // stops at the text's end.
    SetSelection(FText.LineStart(line), std::min(FText.LineEnd(line) + 1, FText.Size()));
}

// Shown without a loop of its own, so a live run going on is not held up until it closes.
void TOutputPane::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    // The menu outlives this call, so it deletes itself when it closes instead of gathering under
    // the pane with each opening.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copyAction =
        menu->addAction(ToolkitText("QWidgetTextControl", "&Copy"), this, [this] { copy(); });
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(SelectionStart() != SelectionEnd());
    menu->addSeparator();
    QAction *all = menu->addAction(ToolkitText("QWidgetTextControl", "Select All"), this,
                                   [this] { selectAll(); });
    all->setObjectName(QStringLiteral("select-all"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!FText.IsEmpty());
    // From the keyboard, the address is the one selected or at the caret; after Copy, where a
    // browser puts it.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    // The event's place is turned from the screen's coordinates into the pane's and then the
    // viewport's, which begins inside the frame and is what LinkAt works in.
    const TWebLink link = byMouse
                              ? LinkAt(viewport()->mapFrom(this, mapFromGlobal(event->globalPos())))
                              : LinkAtCaret();
    if (!link.IsEmpty()) {
        auto *open = new QAction(tr("Open link"), menu);
        // The address is copied into the handler, as link is gone by the time the user picks an
        // entry, and the text may have changed as well.
        connect(open, &QAction::triggered, this,
                [url = link.Url] { QDesktopServices::openUrl(url); });
        auto *copyLink = new QAction(tr("Copy link address"), menu);
        connect(copyLink, &QAction::triggered, this,
                [address = link.Address()] { QGuiApplication::clipboard()->setText(address); });
        // At this point the menu holds Copy, a separator and Select All. Entry 1 is the separator,
        // and the two new ones go in before it.
        menu->insertActions(menu->actions().value(1), {open, copyLink});
    }
    // From the keyboard, at the caret, as the plain-text edit opens it.
    QPoint at = event->globalPos();
    if (!byMouse) {
        const QRect caret = CaretRect(FCursor);
        if (!caret.isEmpty())
            at = viewport()->mapToGlobal(caret.bottomLeft());
    }
    menu->popup(at);
    // Opened from the keyboard, it starts at its first entry, which a screen reader then says.
    if (!byMouse) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                menu->setActiveAction(action);
                break;
            }
        }
    }
    event->accept();
}

// --- screen readers --------------------------------------------------------------------------

void TOutputPane::Announce(qsizetype changedFrom, qsizetype oldSize)
{
    // Describes the change to screen readers as a replacement: from changedFrom on the old text
    // went and the new text, up to its end, came.
    if (QAccessible::isActive()) {
        // What was removed is known for a short last line, where a live run redraws its
        // progress; of other text only how much.
        QString removed;
        // The kept tail is the old last line. If that began at 1000 and the change begins at 1003,
        // what follows its third character was removed. Text from before the tail is no longer at
        // hand, and spaces of the same number stand for it, so that the reader's count of
        // characters stays right.
        if (oldSize > changedFrom && changedFrom >= FAnnouncedTailStart)
            removed = FAnnouncedTail.sliced(changedFrom - FAnnouncedTailStart);
        else if (oldSize > changedFrom)
            removed = QString(oldSize - changedFrom, u' ');
        const QString inserted = FText.Text().sliced(std::min(changedFrom, FText.Size()));
        QAccessibleTextUpdateEvent update(this, ClampToInt(changedFrom), removed, inserted);
        QAccessible::updateAccessibility(&update);
    }
    // Done even when no reader is listening, so that the first change after one starts is measured
    // against the right size and tail.
    FAnnouncedSize = FText.Size();
    const qsizetype tailStart = FText.LineStart(FText.LineCount() - 1);
    if (FText.Size() - tailStart <= kPieceLength) {
        FAnnouncedTailStart = tailStart;
        FAnnouncedTail = FText.Text().sliced(tailStart);
    } else {
        // A long last line is not kept, to save copying it at each change. The tail then starts at
        // the text's end, so a later removal always begins before it and is told of in spaces.
        FAnnouncedTailStart = FText.Size();
        FAnnouncedTail.clear();
    }
}
