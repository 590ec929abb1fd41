// The builders every page and the frame use, so each kind of control is made one way.
#include "widgets/builders.h"

#include "platform/accessible.h"

#include "core/recordsort.h"

#include "core/markup.h"
#include "widgets/celldelegate.h"
#include "widgets/fitlabel.h"
#include "widgets/outputpane.h"
#include "widgets/theme.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// However low the window is made, a list keeps this many rows in view and a pane this many
// lines: a live run's newest lines, its progress line among them, stay readable.
constexpr int kLeastLines = 3;
// Rows a list keeps in view before the pane below it has more than its least lines.
constexpr int kListRows = 5;
// The widest text column gives way down to this many characters, cut with "…", before any other
// column is cut or the list scrolls sideways.
constexpr int kFillLeastCharacters = 8;
// The height that the rows of buttons were laid out for, less a pixel above and below.
constexpr int kButtonHeight = 28;

// A list's header in the colours of its set (its palette's button roles, the rule below and
// between the titles in its dark role), drawn the same under every widget style.
class TReportHeader : public QHeaderView
{
public:
    explicit TReportHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the toolkit's own header of a tree view.
        setSectionsMovable(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const QPalette &colours = palette();
        painter->save();
        painter->fillRect(rect, colours.color(QPalette::Button));
        painter->setPen(colours.color(QPalette::Dark));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (visualIndex(logicalIndex) < count() - 1) {
            // Fainter between the titles, where a full line would read as a letter.
            painter->setOpacity(0.5);
            painter->drawLine(rect.right(), rect.top() + 4, rect.right(), rect.bottom() - 4);
            painter->setOpacity(1);
        }
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        const QRect label = rect.adjusted(margin, 0, -margin, 0);
        const QString caption =
            model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        // Over a column of figures, right-aligned as they are.
        const QVariant alignment =
            model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        painter->setPen(colours.color(QPalette::ButtonText));
        painter->drawText(label,
                          alignment.isValid() ? int(alignment.value<Qt::Alignment>())
                                              : int(defaultAlignment()),
                          fontMetrics().elidedText(caption, Qt::ElideRight, label.width()));
        painter->restore();
    }
};

// A list wants no more than its few rows: the height its page has to spare goes to it through
// its stretch, after the page's pane has had the height it asks for. One column may take the
// width the others leave, never less than its own.
class TFieldList : public QTreeView, public TFieldEdge
{
public:
    explicit TFieldList(QWidget *parent) : QTreeView(parent), TFieldEdge(this)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(TFieldEdge::Width);
        setHeader(new TReportHeader(this));
        // A column the user widens or narrows gives or takes the width of the filling one.
        connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
            if (column != FFillColumn)
                FitFillColumn();
        });
    }

    void SetFillColumn(int column, const QList<int> &widths)
    {
        FFillColumn = column;
        FWidths = widths;
        FFillLeast =
            qMin(widths.value(column), kFillLeastCharacters * fontMetrics().averageCharWidth());
        header()->setStretchLastSection(false);
        FitFillColumn();
    }

    // The height of the header and so many rows, inside the frame.
    int RowsHeight(int rows) const
    {
        const int row = qMax(fontMetrics().height(), sizeHintForRow(0));
        return header()->sizeHint().height() + rows * row + 2 * frameWidth();
    }

    QSize minimumSizeHint() const override
    {
        const int row = qMax(fontMetrics().height(), sizeHintForRow(0));
        // Room for a scroll bar below the rows, as the columns may be wider than the list.
        const int height = header()->sizeHint().height() + kLeastLines * row +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) +
                           2 * frameWidth();
        return QSize(QTreeView::minimumSizeHint().width(), height);
    }
    QSize sizeHint() const override
    {
        return QSize(QTreeView::sizeHint().width(), minimumSizeHint().height());
    }

    // The rows are laid out as soon as a filter's key has changed which are shown, rather than on
    // the view's next turn: laid out later, a long list was laid out once more and painted twice
    // for each key.
    void setModel(QAbstractItemModel *model) override
    {
        disconnect(FLayoutChanged);
        disconnect(FReset);
        QTreeView::setModel(model);
        if (model != nullptr) {
            FLayoutChanged = connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
                if (isVisible())
                    executeDelayedItemsLayout();
            });
            FReset = connect(model, &QAbstractItemModel::modelReset, this,
                             [this] { FitColumnsToTheirTexts(); });
        }
    }

protected:
    // The frame is painted here; the rows, in the viewport, never reach it.
    bool event(QEvent *event) override
    {
        const bool handled = QTreeView::event(event);
        if (event->type() == QEvent::Paint)
            PaintEdge();
        return handled;
    }

    // Also when a scroll bar comes or goes, which changes the viewport alone.
    void resizeEvent(QResizeEvent *event) override
    {
        QTreeView::resizeEvent(event);
        FitFillColumn();
    }

private:
    // The columns other than the widest as wide as their texts, never narrower than they were
    // laid out for: a size, where a value comes from and whom it applies to are never cut.
    void FitColumnsToTheirTexts()
    {
        if (FFillColumn < 0)
            return;
        for (int column = 0; column < header()->count(); ++column) {
            if (column == FFillColumn || header()->isSectionHidden(column))
                continue;
            const int width = std::max({FWidths.value(column), sizeHintForColumn(column),
                                        header()->sectionSizeHint(column)});
            if (header()->sectionSize(column) < width)
                header()->resizeSection(column, width);
        }
        FitFillColumn();
    }

    void FitFillColumn()
    {
        if (FFillColumn < 0 || FFillColumn >= header()->count())
            return;
        int others = 0;
        for (int column = 0; column < header()->count(); ++column) {
            if (column != FFillColumn && !header()->isSectionHidden(column))
                others += header()->sectionSize(column);
        }
        const int width = qMax(FFillLeast, viewport()->width() - others);
        if (header()->sectionSize(FFillColumn) != width)
            header()->resizeSection(FFillColumn, width);
    }

    int FFillColumn = -1;
    int FFillLeast = 0;
    QList<int> FWidths;
    QMetaObject::Connection FLayoutChanged;
    QMetaObject::Connection FReset;
};

// The pages' lists: they copy their rows, and a cell cut short shows its whole text as its
// tooltip.
class TReportList : public TFieldList
{
    Q_DECLARE_TR_FUNCTIONS(TReportList)

public:
    explicit TReportList(QWidget *parent) : TFieldList(parent) {}

    struct TCopyEntry
    {
        QString Caption;
        std::function<QString(int row)> Copied;
    };
    QList<TCopyEntry> CopyEntries; // after "Copy" in the context menu
    TRecordSort *Sort = nullptr;   // "Sort by" in the context menu, when the list sorts

    // As a click on the column's header does.
    void SortBy(int column)
    {
        Sort->NextOrder(column);
        if (Sort->SortColumn() < 0) {
            header()->setSortIndicatorShown(false);
        } else {
            header()->setSortIndicatorShown(true);
            header()->setSortIndicator(Sort->SortColumn(), Sort->Order());
        }
        if (currentIndex().isValid())
            scrollTo(currentIndex());
    }

protected:
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            ShowCutCell(static_cast<QHelpEvent *>(event));
            return true;
        }
        return TFieldList::viewportEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // The view's own Copy would take the current cell alone.
        if (event->matches(QKeySequence::Copy)) {
            CopyRow();
            event->accept();
            return;
        }
        // The view stays where it is; a reader would hear nothing at all.
        if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier &&
            currentIndex().isValid() && AtLastShownRow()) {
            Announce(this, tr("end of list"));
            event->accept();
            return;
        }
        // The menu key's other form, which the toolkit leaves to the program.
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            const QRect row = visualRect(currentIndex());
            const QPoint at = row.isValid() ? row.center() : QPoint();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
            contextMenuEvent(&menu);
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }

    // Shown without a loop of its own, so a live run going on is not held up until it closes.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setAccessibleName(accessibleName());
        ReadMenuOnOpening(menu);
        QAction *copy = menu->addAction(tr("Copy"), this, [this] { CopyRow(); });
        copy->setShortcut(QKeySequence::Copy);
        for (const TCopyEntry &entry : CopyEntries)
            menu->addAction(entry.Caption, this, [this, copied = entry.Copied] { Copy(copied); });
        const bool any = SelectedListRow(this) >= 0;
        for (QAction *action : menu->actions())
            action->setEnabled(any);
        // The keyboard's way to what a click on a header does, whichever order the list keeps.
        if (header()->sectionsClickable()) {
            menu->addSeparator();
            QMenu *sortBy = menu->addMenu(tr("Sort by"));
            ReadMenuOnOpening(sortBy);
            for (int column = 0; column < model()->columnCount(); ++column) {
                QAction *action =
                    sortBy->addAction(model()->headerData(column, Qt::Horizontal).toString(), this,
                                      [this, column] { Q_EMIT header()->sectionClicked(column); });
                action->setCheckable(true);
                action->setChecked(header()->isSortIndicatorShown() &&
                                   header()->sortIndicatorSection() == column);
            }
        }
        menu->popup(event->globalPos());
        event->accept();
    }

private:
    bool AtLastShownRow() const
    {
        for (int row = model()->rowCount() - 1; row > currentIndex().row(); --row) {
            if (!isRowHidden(row, QModelIndex()))
                return false;
        }
        return true;
    }

    // As the toolkit's delegate lays a cell out: its text between two margins, on one line.
    void ShowCutCell(const QHelpEvent *event)
    {
        const QModelIndex index = indexAt(event->pos());
        const QString text = index.data().toString();
        const QRect cell = visualRect(index);
        if (!index.isValid() || fontMetrics().horizontalAdvance(text) <=
                                    TCellDelegate::TextRoom(style(), this, cell).width()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(event->globalPos(), PlainToolTip(text), viewport(), cell);
    }

    void CopyRow()
    {
        Copy([this](int) { return SelectedRowText(this); });
    }
    // The row is looked up when the entry is chosen: the list may have been read again while
    // the menu was open.
    void Copy(const std::function<QString(int row)> &copied)
    {
        const int row = SelectedListRow(this);
        if (row < 0)
            return;
        QGuiApplication::clipboard()->setText(copied(row));
        Announce(this, tr("Copied"));
    }
};

// Its dots in the set's muted colour, which stands out of both sets' backgrounds as the style's
// faint ones do not.
class TGripHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor dots = palette().color(QPalette::PlaceholderText);
        constexpr int kDots = 6, kDot = 2, kGap = 3;
        const int width = kDots * kDot + (kDots - 1) * kGap;
        const QPoint start = rect().center() - QPoint(width / 2, kDot / 2);
        for (int i = 0; i < kDots; ++i)
            painter.fillRect(QRect(start + QPoint(i * (kDot + kGap), 0), QSize(kDot, kDot)), dots);
    }
};

// The handle's name reaches screen readers, which show it as a grip between the two.
class TListSplit : public QSplitter
{
public:
    TListSplit(QWidget *parent, QWidget *list, QWidget *pane)
        : QSplitter(Qt::Vertical, parent), FPane(pane)
    {
        setChildrenCollapsible(false);
        addWidget(list);
        addWidget(pane);
        setStretchFactor(0, 1);
        setStretchFactor(1, 0);
        // Only a drag of the handle says so; the window's own sizing never does.
        connect(this, &QSplitter::splitterMoved, this, [this] { FMoved = true; });
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QSplitter::event(event);
        // The pane asks for another height: text came into it, another setting is edited.
        if (event->type() == QEvent::LayoutRequest)
            Fit();
        return handled;
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        Fit();
    }
    QSplitterHandle *createHandle() override { return new TGripHandle(orientation(), this); }

private:
    // Until the user has moved the handle, the pane has the height it asks for, as far as the
    // list keeps its least; the list has the rest.
    void Fit()
    {
        if (FMoved || count() != 2)
            return;
        const int room = height() - handleWidth();
        int listLeast = qMax(widget(0)->minimumSizeHint().height(), widget(0)->minimumHeight());
        const int paneLeast = qMax(FPane->minimumSizeHint().height(), FPane->minimumHeight());
        if (room < listLeast + paneLeast)
            return; // the splitter shares it out by the least of each
        // A few rows more in view before the pane has more than its least.
        if (const auto *list = dynamic_cast<const TFieldList *>(widget(0)))
            listLeast = qBound(listLeast, list->RowsHeight(kListRows), room - paneLeast);
        const int pane = qBound(paneLeast, FPane->sizeHint().height(), room - listLeast);
        if (sizes() != QList<int>{room - pane, pane})
            setSizes({room - pane, pane});
    }

    QWidget *FPane;
    bool FMoved = false;
};

class TFittedPanel : public QWidget
{
public:
    TFittedPanel(QWidget *parent, int most) : QWidget(parent), FMost(most) {}

    QSize sizeHint() const override
    {
        return QSize(QWidget::sizeHint().width(), minimumSizeHint().height());
    }
    QSize minimumSizeHint() const override
    {
        return QSize(QWidget::minimumSizeHint().width(), qMin(FMost, Need()));
    }

protected:
    // A narrower panel wraps its labels into more lines.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

private:
    int Need() const
    {
        const QLayout *column = layout();
        if (column == nullptr)
            return QWidget::sizeHint().height();
        return column->hasHeightForWidth() ? column->totalHeightForWidth(width())
                                           : column->totalSizeHint().height();
    }

    int FMost;
};

class TFieldEdit : public QLineEdit, public TFieldEdge
{
public:
    explicit TFieldEdit(QWidget *parent) : QLineEdit(parent), TFieldEdge(this) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        PaintEdge();
    }
};

} // namespace

namespace {

QWidget *SetUpPanel(QWidget *panel, const QString &name, const QString &accessibleName)
{
    panel->setObjectName(name);
    panel->setAccessibleName(accessibleName);
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

QWidget *NewPanel(QWidget *parent, const QString &name, const QString &accessibleName)
{
    return SetUpPanel(new QWidget(parent), name, accessibleName);
}

QWidget *NewFittedPanel(QWidget *parent, const QString &name, const QString &accessibleName,
                        int most)
{
    return SetUpPanel(new TFittedPanel(parent, most), name, accessibleName);
}

QLabel *NewLabel(QWidget *parent, const QString &name, const QString &purpose, bool bold)
{
    auto *label = new TFitLabel(parent);
    label->setObjectName(name);
    label->setAccessibleDescription(purpose);
    label->setTextFormat(Qt::PlainText); // the tool's texts are shown as they are, never as HTML
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QVBoxLayout *NewColumn(QWidget *owner, const QMargins &margins, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *NewRow(QWidget *owner)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QLineEdit *NewFieldEdit(QWidget *parent, const QString &name, const QString &accessibleName)
{
    auto *edit = new TFieldEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLineEdit *NewLineEdit(QWidget *row, const QString &name, const QString &accessibleName)
{
    QLineEdit *edit = NewFieldEdit(row, name, accessibleName);
    // The toolkit would cut the text at 32,767 characters; a setting's value or a model name is
    // taken whole, so that an unchanged value is never stored shortened.
    edit->setMaxLength(std::numeric_limits<int>::max());
    static_cast<QBoxLayout *>(row->layout())->insertWidget(0, edit, 1);
    return edit;
}

void FillRow(QWidget *row, QWidget *filler)
{
    static_cast<QBoxLayout *>(row->layout())->insertWidget(0, filler, 1);
}

int LeastButtonWidth(QPushButton *button)
{
    // Fusion's hint leaves a long caption (German) a few pixels from the edges, which it then
    // seems to touch: two characters' width on each side.
    button->ensurePolished();
    const QFontMetrics metrics = button->fontMetrics();
    const int captioned =
        metrics.horizontalAdvance(button->text()) + 4 * metrics.averageCharWidth();
    return qMax(button->sizeHint().width(), captioned);
}

QPushButton *NewButton(QWidget *row, const QString &name, const QString &caption, int width)
{
    auto *button = new QPushButton(caption, row);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    SizeButton(button, width);
    button->setAutoDefault(false);
    static_cast<QBoxLayout *>(row->layout())->insertWidget(0, button, 0, Qt::AlignVCenter);
    return button;
}

void SizeButton(QPushButton *button, int width)
{
    // The width the row was laid out for, or what a longer caption needs (another language, a
    // larger font): a caption is never cut.
    button->setFixedWidth(qMax(width, LeastButtonWidth(button)));
    // One height for every button, the rows' own: a row higher than that (a help text that wraps
    // beside the buttons) centres them rather than stretching them to its height.
    button->setFixedHeight(qMax(kButtonHeight, button->sizeHint().height()));
}

namespace {

void SetUpList(TFieldList *list, const QString &name, const QString &accessibleName,
               QAbstractItemModel *model)
{
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Every row is one line of the same font: the view need not measure each of a long list.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The current row's focus mark goes round the whole row, not round one cell of it.
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->setItemDelegate(new TCellDelegate(list));
    list->setModel(model);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
}

} // namespace

QTreeView *NewReportList(QWidget *page, const QString &name, const QString &accessibleName,
                         QAbstractItemModel *model, const QList<int> &widths, int fillColumn)
{
    auto *list = new TReportList(page);
    SetUpList(list, name, accessibleName, model);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    if (fillColumn >= 0)
        list->SetFillColumn(fillColumn, widths);
    return list;
}

QTreeView *NewFieldList(QWidget *parent, const QString &name, const QString &accessibleName,
                        QAbstractItemModel *model)
{
    auto *list = new TFieldList(parent);
    SetUpList(list, name, accessibleName, model);
    return list;
}

void ConnectSelectItem(QTreeView *list, QObject *context,
                       const std::function<void(int row, bool selected)> &handler)
{
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, context,
                     [list, handler] {
                         const int row = SelectedListRow(list);
                         if (row >= 0)
                             handler(row, true);
                         else
                             handler(list->currentIndex().row(), false);
                     });
}

int SelectedListRow(const QTreeView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SelectListRow(QTreeView *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    if (!index.isValid())
        return;
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    list->scrollTo(index);
}

void MakeSortable(QTreeView *list, TRecordSort *sort)
{
    auto *reportList = dynamic_cast<TReportList *>(list);
    Q_ASSERT(reportList != nullptr); // a list made by NewReportList
    reportList->Sort = sort;
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [reportList](int column) { reportList->SortBy(column); });
}

QString SelectedRowText(const QTreeView *list)
{
    const int row = SelectedListRow(list);
    if (row < 0)
        return QString();
    const QAbstractItemModel *model = list->model();
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells.append(model->index(row, column).data().toString());
    return cells.join(u'\t');
}

void AddCopyEntry(QTreeView *list, const QString &caption, std::function<QString(int row)> copied)
{
    auto *reportList = dynamic_cast<TReportList *>(list);
    Q_ASSERT(reportList != nullptr); // a list made by NewReportList
    reportList->CopyEntries.append({caption, std::move(copied)});
}

TOutputPane *NewOutputPane(QWidget *page, const QString &name, const QString &accessibleName,
                           int height)
{
    auto *pane = new TOutputPane(page, height);
    pane->setObjectName(name);
    pane->setAccessibleName(accessibleName);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    pane->setFont(font);
    return pane;
}

TListPageTop NewListPageTop(QWidget *page, const TListPageTexts &texts)
{
    const QString name = QStringLiteral("F%1%2").arg(texts.Prefix);
    TListPageTop top{};
    top.Prefix = texts.Prefix;
    top.Divider = texts.Divider;
    top.Panel = NewPanel(page, name.arg(u"TopPanel"), texts.About);
    auto *column = NewColumn(top.Panel, QMargins(0, 0, 0, 0), 0);
    top.Help = NewLabel(top.Panel, name.arg(u"HelpLabel"), QString());
    top.Help->setWordWrap(true);
    top.Help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top.Help->setText(texts.Help);
    column->addWidget(top.Help, 1);

    top.ButtonRow = NewPanel(page, name.arg(u"ButtonRow"), texts.Actions);
    top.ButtonRow->setFixedHeight(32);
    NewRow(top.ButtonRow);
    return top;
}

void LayOutListPage(QWidget *page, const TListPageTop &top, QTreeView *list, TOutputPane *pane)
{
    auto *column = NewColumn(page, QMargins(4, 4, 4, 4), 4);
    column->addWidget(top.Panel);
    column->addWidget(top.ButtonRow);
    column->addWidget(
        NewListSplit(page, QStringLiteral("F%1Splitter").arg(top.Prefix), top.Divider, list, pane),
        1);
}

QSplitter *NewListSplit(QWidget *page, const QString &name, const QString &handleName,
                        QWidget *list, QWidget *pane)
{
    auto *split = new TListSplit(page, list, pane);
    split->setObjectName(name);
    QSplitterHandle *handle = split->handle(1);
    handle->setObjectName(name + QStringLiteral("Handle"));
    handle->setAccessibleName(handleName);
    return split;
}

void SetTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
