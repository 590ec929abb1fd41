#pragma once

// The pieces every page and the frame are made of, so each control of a kind looks and reads
// the same wherever it stands.

#include <QMargins>
#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeView;
class TRecordSort;
class QVBoxLayout;
class QWidget;
class TOutputPane;

QWidget *NewPanel(QWidget *parent, const QString &name, const QString &accessibleName);
// Labels show the tool's texts as they are, never as HTML, and whole or as one elided line. A
// screen reader reads a label's text as its name, so the label gets none of its own; what it is
// for, when that helps, goes to its description.
QLabel *NewLabel(QWidget *parent, const QString &name, const QString &purpose, bool bold = false);
QVBoxLayout *NewColumn(QWidget *owner, const QMargins &margins, int spacing);
QHBoxLayout *NewRow(QWidget *owner);
// An edit with the edge and focus mark of every field.
QLineEdit *NewFieldEdit(QWidget *parent, const QString &name, const QString &accessibleName);
// Such an edit that fills its row left of the row's buttons.
QLineEdit *NewLineEdit(QWidget *row, const QString &name, const QString &accessibleName);
// The row's filling control takes the space the buttons leave to their left.
void FillRow(QWidget *row, QWidget *filler);

// Every button of the window: against the right edge of its row, left of those made before it,
// of a fixed width and the style's own height, centred in its row, named by its caption for
// screen readers and by name for the code.
QPushButton *NewButton(QWidget *row, const QString &name, const QString &caption, int width);
// The least width that shows a button's caption with room on either side.
int LeastButtonWidth(QPushButton *button);
// The same, its clicks going to a handler of owner. A handler that awaits runs goes on by itself
// after the click has returned.
template <typename TOwner, typename TResult>
QPushButton *AddButton(QWidget *row, const QString &name, const QString &caption, int width,
                       TOwner *owner, TResult (TOwner::*handler)())
{
    QPushButton *button = NewButton(row, name, caption, width);
    QObject::connect(button, &QPushButton::clicked, owner,
                     [owner, handler] { (owner->*handler)(); });
    return button;
}
// A button made elsewhere sized as those: as wide as width or as its caption needs, of the rows'
// height.
void SizeButton(QPushButton *button, int width = 0);

// A report list over a table model: whole rows, one selected at a time, in the model's order
// (unless MakeSortable lets the user sort it), never edited, the columns as wide as given, and
// the fill column as wide as the others leave room for (at least as given). A cell cut short
// shows its whole text as its tooltip.
QTreeView *NewReportList(QWidget *page, const QString &name, const QString &accessibleName,
                         QAbstractItemModel *model, const QList<int> &widths, int fillColumn);
// Such a list with the edge of every field but none of a report list's own ways (copying, the
// tooltips of cut cells), its last column to the list's edge.
QTreeView *NewFieldList(QWidget *parent, const QString &name, const QString &accessibleName,
                        QAbstractItemModel *model);
// The list's select-item event, from its selection model: the row that became selected and
// true, or, when the selection is left empty, the current row (-1 for none) and false.
void ConnectSelectItem(QTreeView *list, QObject *context,
                       const std::function<void(int row, bool selected)> &handler);
// The selected row, or -1. A list hides no rows of its own: a filter stands in front of its
// model, so the row is one the list shows.
int SelectedListRow(const QTreeView *list);
// The row (of the list's model) selected and made current, and brought into view; -1 selects
// nothing.
void SelectListRow(QTreeView *list, int row);

// The list sorts by a column as sort orders it, by a click on the column's header or by "Sort
// by" in the list's context menu; the header shows the order, and the selected row stays
// selected and in view.
void MakeSortable(QTreeView *list, TRecordSort *sort);

// The selected row as the list shows it, its cells separated by tabs; empty when no row is
// selected.
QString SelectedRowText(const QTreeView *list);
// Every report list copies its selected row by Ctrl+C and by "Copy" in its context menu; this
// adds an entry after "Copy" that copies what copied gives of the selected row. The entries are
// off while no row is selected.
void AddCopyEntry(QTreeView *list, const QString &caption, std::function<QString(int row)> copied);

// A read-only pane of monospace text that wraps at its width. height:
// what the pane asks for once it holds text, when the page has room (while it is empty, a few
// lines); 0 for a pane that fills its page.
TOutputPane *NewOutputPane(QWidget *page, const QString &name, const QString &accessibleName,
                           int height = 0);

// A list over the pane that goes with it (an output pane, an editor), split by a handle that the
// user drags and a screen reader names by handleName. The list takes what the pane does not
// need: the pane has the height it asks for until the user moves the handle, and the list
// whatever height the window gains. Neither can be dragged shut. Nothing of it is kept.
QSplitter *NewListSplit(QWidget *page, const QString &name, const QString &handleName,
                        QWidget *list, QWidget *pane);
// A panel that asks for the height its contents need at its width, up to most: where they need
// more, and it is not given more, its wrapped labels are cut to one line.
QWidget *NewFittedPanel(QWidget *parent, const QString &name, const QString &accessibleName,
                        int most);

// The shape that the pages which list records share: a panel with the page's help on top, as
// high as the help needs, a row for the page's buttons below it, then the list over the page's
// output pane, split by a handle; the list has the height left. Named F<Prefix>TopPanel,
// F<Prefix>HelpLabel, F<Prefix>ButtonRow and F<Prefix>Splitter.
struct TListPageTexts
{
    QString Prefix;  // "Models"
    QString About;   // what the top panel is, for screen readers
    QString Actions; // what the button row is
    QString Help;
    QString Divider; // what the handle between the list and the pane is, for screen readers
};
struct TListPageTop
{
    QString Prefix;
    QString Divider;
    QWidget *Panel;
    QLabel *Help;
    QWidget *ButtonRow;
};
TListPageTop NewListPageTop(QWidget *page, const TListPageTexts &texts);
// Lays the page out, once its buttons, list and pane are made.
void LayOutListPage(QWidget *page, const TListPageTop &top, QTreeView *list, TOutputPane *pane);

// Tab goes through the widgets in this order: each row's buttons are made from its right edge
// inwards, so the order of making alone would send Tab backwards through every row.
void SetTabOrder(std::initializer_list<QWidget *> widgets);
