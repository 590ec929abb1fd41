#pragma once

// What the window's tests share: a control found by its object name, as a screen reader or a
// test finds it; a list's rows read and chosen through its model, never through widget items;
// and each page's controls in one object.

#include "message.h"
#include "widgets/outputpane.h"
#include "widgets/statusline.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWidget>

template <typename T> T *Find(const QObject &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

// The message the status line shows, as the page shown gave it.
inline TMessage Said(const QObject &window)
{
    const auto *line = Find<TStatusLine>(window, "FStatusLabel");
    return {line->Message(), line->Mark()};
}

// --- lists -------------------------------------------------------------------------------

inline int RowCount(const QTreeView *list)
{
    return list->model()->rowCount();
}

inline QString Cell(const QTreeView *list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

// Each row's cells joined by "|", in the list's order.
inline QStringList RowTexts(const QTreeView *list)
{
    QStringList rows;
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(Cell(list, row, column));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The first row whose cell in column holds exactly text, or -1.
inline int RowWith(const QTreeView *list, int column, const QString &text)
{
    for (int row = 0; row < RowCount(list); ++row) {
        if (Cell(list, row, column) == text)
            return row;
    }
    return -1;
}

// As a click does: the row becomes the current one and the only one selected.
inline void SetCurrentRow(QTreeView *list, int row)
{
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Adds the row to the selection without moving the current row.
inline void SelectRow(QTreeView *list, int row)
{
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Asked of the selection itself: -1 for none, -2 for more than one.
inline int SelectedRow(const QTreeView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.size() != 1)
        return selected.isEmpty() ? -1 : -2;
    return selected.first().row();
}

inline bool IsRowSelected(const QTreeView *list, int row)
{
    return list->selectionModel()->isRowSelected(row, QModelIndex());
}

// The first cells of the rows the list shows: those of its model, as a filter in front of the
// records leaves them, for the view hides no row itself.
inline QStringList ShownRows(const QTreeView *list)
{
    QStringList shown;
    for (int row = 0; row < RowCount(list); ++row) {
        if (list->isRowHidden(row, QModelIndex()))
            shown.append(QStringLiteral("(hidden by the view)"));
        shown.append(Cell(list, row, 0));
    }
    return shown;
}

// The list's context menu, opened on its current row by the mouse or the keyboard; null when
// none opened.
inline QMenu *OpenContextMenu(QTreeView *list, QContextMenuEvent::Reason reason)
{
    const QPoint at = list->visualRect(list->currentIndex()).center();
    QContextMenuEvent event(reason, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The list's context menu as a right click on its current row opens it, and its entries, each
// its text, and "(off)" after it when it is disabled. The menu is closed again.
inline QStringList ContextMenuEntries(QTreeView *list)
{
    QMenu *menu = OpenContextMenu(list, QContextMenuEvent::Mouse);
    if (menu == nullptr)
        return {QStringLiteral("(no menu)")};
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries.append(action->text() +
                       (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
    menu->close();
    return entries;
}

// Chooses an entry of the list's context menu, as a click on it does; false when it is not
// there or is off.
inline bool ChooseFromContextMenu(QTreeView *list, const QString &text)
{
    QMenu *menu = OpenContextMenu(list, QContextMenuEvent::Mouse);
    if (menu == nullptr)
        return false;
    bool chosen = false;
    for (QAction *action : menu->actions()) {
        if (action->text() == text && action->isEnabled()) {
            action->trigger();
            chosen = true;
        }
    }
    menu->close();
    return chosen;
}

// Chooses the column's entry of "Sort by" in the list's context menu, as the keyboard does.
inline bool ChooseFromSortMenu(QTreeView *list, const QString &column)
{
    QMenu *menu = OpenContextMenu(list, QContextMenuEvent::Keyboard);
    if (menu == nullptr)
        return false;
    bool chosen = false;
    for (QAction *action : menu->actions()) {
        if (action->text() != QStringLiteral("Sort by") || action->menu() == nullptr)
            continue;
        for (QAction *entry : action->menu()->actions()) {
            if (entry->text() == column && entry->isEnabled()) {
                entry->trigger();
                chosen = true;
            }
        }
    }
    menu->close();
    return chosen;
}

inline QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// --- pages -------------------------------------------------------------------------------

// As the user brings a page to the front: a click on its tab.
inline void ClickTab(const QWidget &window, const char *page)
{
    auto *pages = Find<QTabWidget>(window, "FPages");
    const int index = pages->indexOf(Find<QWidget>(window, page));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(index).center());
    QCOMPARE(pages->currentIndex(), index);
}

// The Settings page's controls and the header lines its reads fill.
struct TSettingsControls
{
    explicit TSettingsControls(const QWidget &window)
        : Filter(Find<QLineEdit>(window, "FSettingsFilterEdit")),
          List(Find<QTreeView>(window, "FSettingsList")),
          Edit(Find<QLineEdit>(window, "FValueEdit")),
          Name(Find<QLabel>(window, "FSettingNameLabel")),
          Help(Find<QLabel>(window, "FSettingHelpLabel")),
          Kind(Find<QLabel>(window, "FSettingKindLabel")),
          Status(Find<QLabel>(window, "FStatusLabel")),
          Location(Find<QLabel>(window, "FLocationLabel")),
          Private(Find<QLabel>(window, "FPrivateLabel")),
          Save(Find<QPushButton>(window, "FSaveButton")),
          Reset(Find<QPushButton>(window, "FResetButton")),
          Choices(Find<QPushButton>(window, "FValueChoices")),
          Browse(Find<QPushButton>(window, "FBrowseButton")),
          Undo(Find<QPushButton>(window, "FUndoButton"))
    {}

    QStringList Rows() const { return RowTexts(List); }
    int SelectedRow() const { return ::SelectedRow(List); }
    // The keys of the rows the filter leaves shown.
    QStringList Shown() const { return ShownRows(List); }
    // The key of the selected row; empty when none is.
    QString SelectedKey() const
    {
        const int row = SelectedRow();
        return row >= 0 ? Cell(List, row, 0) : QString();
    }
    void Select(int row) const { SetCurrentRow(List, row); }

    // What the editor shows: name, help, kind line, value, and whether Save and Reset work.
    QString Editor() const
    {
        return QStringList{Name->text(),
                           Help->text(),
                           Kind->text(),
                           Edit->text(),
                           Save->isEnabled() ? QStringLiteral("save") : QStringLiteral("-"),
                           Reset->isEnabled() ? QStringLiteral("reset") : QStringLiteral("-")}
            .join(u'|');
    }

    QLineEdit *Filter;
    QTreeView *List;
    QLineEdit *Edit;
    QLabel *Name, *Help, *Kind, *Status, *Location, *Private;
    QPushButton *Save, *Reset, *Choices, *Browse, *Undo;
};

// The Local models page's controls, looked up at each use in Window.
struct TModelsControls
{
    QPushButton *Button(const char *name) const { return Find<QPushButton>(*Window, name); }
    QLineEdit *Edit() const { return Find<QLineEdit>(*Window, "FModelEdit"); }
    QTreeView *List() const { return Find<QTreeView>(*Window, "FModelsList"); }
    TOutputPane *Pane() const { return Find<TOutputPane>(*Window, "FModelsOutput"); }
    QLabel *Status() const { return Find<QLabel>(*Window, "FStatusLabel"); }
    int Mark() const { return Status()->property("mark").toInt(); }
    TMessage Said() const { return ::Said(*Window); }
    QStringList Rows() const { return RowTexts(List()); }
    QWidget *Queue() const { return Find<QWidget>(*Window, "FDownloadQueuePanel"); }
    QString QueueText() const { return Find<QLabel>(*Window, "FQueueLabel")->text(); }
    QList<QPushButton *> RemoveButtons() const
    {
        return Window->findChildren<QPushButton *>(QStringLiteral("FQueueRemoveButton"));
    }

    // Nothing may stay disabled or keep the busy pointer once an action has ended.
    bool Idle() const
    {
        return Button("FDownloadButton")->isEnabled() && Button("FRemoveButton")->isEnabled() &&
               Button("FModelsRefreshButton")->isEnabled() &&
               QApplication::overrideCursor() == nullptr;
    }

    QWidget *Window = nullptr;
};

// The Update page's controls, looked up at each use in Window.
struct TUpdateControls
{
    QLabel *Label(const char *name) const { return Find<QLabel>(*Window, name); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(*Window, name); }
    QString Pane() const { return Find<TOutputPane>(*Window, "FUpdateOutput")->toPlainText(); }

    QWidget *Window = nullptr;
};
