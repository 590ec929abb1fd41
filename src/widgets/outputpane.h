#pragma once

#include "core/panetext.h"
#include "core/weblinks.h"
#include "widgets/theme.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QTextLayout;

// An output pane: read-only text in the monospace font that wraps at the pane's width, for the
// tool's output of any length. It keeps the text once, in lines, and lays out only the lines it
// shows, so that a run printing hundreds of megabytes costs little beyond its text and never
// holds the window while the text grows; the toolkit's text document would keep each line as a
// block of its own and copy its whole text at each growth. A user has what the plain-text edit
// gives: selection by mouse (a word by a double click, a line by a triple one), Copy by Ctrl+C
// and the context menu, Select All, the selection for X11's middle button, scrolling by the
// wheel, the scroll bar and the keys, zoom by Ctrl and the wheel, and the text to screen readers;
// a caret, drawn while the pane has the focus, that the arrows, Home, End and the page keys move
// over the rows as drawn (with Shift they select), which screen readers follow; and a web address
// in the text opens in the desktop's browser by a click, or by Enter once Tab and Shift+Tab,
// which go from address to address, have selected it.
class TOutputPane : public QAbstractScrollArea, public TFieldEdge
{
    Q_OBJECT

public:
    // height: what the pane asks for when its page has room; 0 for a pane that fills its page.
    TOutputPane(QWidget *parent, int height);
    ~TOutputPane() override;

    // Named as the plain-text edit names them.
    QString toPlainText() const { return FText.Text(); }
    void setPlainText(const QString &text);
    void clear() { setPlainText(QString()); }
    void selectAll();
    void copy();

    // For a writer that changes the text in place (a live run): ShowTextChanges() after each
    // change lays out and shows what changed, and then signals textChanged.
    TPaneText &Text() { return FText; }
    const TPaneText &Text() const { return FText; }
    void ShowTextChanges();
    // The end of the text in view, and the cursor there unless text is selected.
    void ScrollToEnd();

    qsizetype CursorPosition() const { return FCursor; }
    qsizetype SelectionStart() const { return std::min(FAnchor, FCursor); }
    qsizetype SelectionEnd() const { return std::max(FAnchor, FCursor); }
    QString SelectedText() const;
    // Selects from anchor to position, each held within the text.
    void Select(qsizetype anchor, qsizetype position);

    // Where a character is drawn, in the viewport's coordinates; an empty rectangle for one not
    // in view. The position in the text nearest a point of the viewport.
    QRect CharacterRect(qsizetype position) const;
    qsizetype PositionAt(const QPoint &point) const;
    // Brings a position of the text into view.
    void ScrollTo(qsizetype position);
    // The row as drawn that holds a position, from its first character to its end, with the
    // line feed for the last row of a line: what a screen reader reads as a line.
    std::pair<qsizetype, qsizetype> RowBounds(qsizetype position) const;
    // The address underlined under the pointer; an empty one when the pointer is on none.
    const TWebLink &HoveredLink() const { return FHovered; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged();
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct TPiece;
    struct TShown
    {
        std::shared_ptr<TPiece> Piece;
        qreal Y; // of its top in the viewport
    };

    // The geometry every line is laid out with; a change of it lays every line out anew.
    void Relayout();
    qreal AvailableWidth() const;
    qreal RowHeight() const;
    int PageRows() const;
    // The rows a line takes, as far as they can be told without laying it out: the font is
    // monospaced, so its length tells.
    qsizetype RowsOf(qsizetype line) const;
    qsizetype PieceRows(qsizetype length) const;
    void IndexRowsFrom(qsizetype line);
    qsizetype FirstRowOf(qsizetype line) const;
    void UpdateScrollBar();
    std::shared_ptr<TPiece> PieceAt(qsizetype line, qsizetype piece) const;
    qsizetype PiecesOf(qsizetype line) const;
    // Lays out what the viewport shows, from the scroll bar's row, or from the end upwards when
    // the scroll bar stands at its end.
    void LayOutShown() const;
    const TShown *ShownAt(qreal y) const;
    // A row as drawn: the piece of a line it is in, and its index among the piece's rows.
    struct TRow
    {
        std::shared_ptr<TPiece> Piece;
        int Index = 0;
        bool IsValid() const { return Piece != nullptr; }
    };
    TRow RowAt(qsizetype position) const;
    // The row above (step -1) or below (1); an invalid one past the text's first or last row.
    TRow RowBeside(const TRow &row, int step) const;
    // The position rows away from position, as near the column of FGoalX as the row allows.
    qsizetype RowsAway(qsizetype position, qsizetype rows);
    qsizetype WordAway(qsizetype position, int step) const;
    qsizetype CharacterAway(qsizetype position, int step) const;
    // Where the caret at a position is drawn, in the viewport; empty for one not in view.
    QRect CaretRect(qsizetype position) const;
    // The caret moved by a key: to position, selecting from the anchor with Shift, in view.
    void MoveCaret(qsizetype position, bool select);
    void ShowCaret();
    void Announce(qsizetype changedFrom, qsizetype oldSize);
    void SetSelection(qsizetype anchor, qsizetype cursor);
    void SelectWordAt(qsizetype position);
    void SelectLineAt(qsizetype position);
    void Zoom(qreal points);
    // The address that the character at a position is part of, its Start in the text; the one
    // drawn under a point of the viewport, where the nearest place between two characters is
    // not enough, as the pointer may be past the end of a line or below the text.
    TWebLink LinkAtPosition(qsizetype position) const;
    TWebLink LinkAt(const QPoint &point) const;
    // The address that the keyboard acts on: the one selected, or the one the caret is in or
    // just after.
    TWebLink LinkAtCaret() const;
    // The first address after position (step 1), or the last one before it (-1).
    TWebLink LinkBeside(qsizetype position, int step) const;
    // The pointing hand over an address, and the address underlined, as a browser shows it.
    void Hover(const TWebLink &link);

    TPaneText FText;
    int FHeight;
    qsizetype FAnchor = 0;
    qsizetype FCursor = 0;
    // Rows before the first line of each block of lines, so that a row is found in a long text
    // without adding up every line before it.
    QList<qsizetype> FBlockRows;
    qsizetype FTotalRows = 1;
    mutable QList<TShown> FShown;
    mutable QList<std::shared_ptr<TPiece>> FLaidOut; // what the last layout made, to reuse
    mutable bool FShownValid = false;
    bool FSelecting = false;
    qreal FGoalX = -1;     // the column that Up and Down keep, once one of them moved the caret
    bool FWasEmpty = true; // the text was empty at the last change, and the size hint with it
    TWebLink FHovered;     // the address under the pointer
    TWebLink FPressed;     // the address the left button went down on
    bool FAtEnd = true;    // the view follows the end of the text
    qreal FLaidWidth = 1;  // the width the rows were counted at
    qreal FCharWidth = 1;  // of the font, at which they were counted
    int FRelayouts = 0;
    QElapsedTimer FLastDouble; // for a triple click, the double click before it
    QString FAnnouncedTail;    // the last line as screen readers last heard of it, when short
    qsizetype FAnnouncedTailStart = 0;
    qsizetype FAnnouncedSize = 0;
};
