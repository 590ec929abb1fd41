#include "widgets/valuepicker.h"

#include "core/isolate.h"
#include "core/searchindex.h"
#include "platform/accessible.h"
#include "widgets/builders.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>

namespace {

// However many values there are, the popup shows this many at a time and scrolls through the
// rest.
constexpr int kRowsInView = 12;

// The values one a line, each ended by a line feed, as the rows of a list: a value, a field of the
// tool's line, holds no line end and no TAB.
QString ValueAt(const TRawRows &rows, qsizetype row)
{
    return rows.Field(row, 0).toString();
}

// The filter looks through the value itself.
const TSearchFields kValueSearch{{0}, {}};

class TValueList : public QListView, public TFieldEdge
{
public:
    explicit TValueList(QWidget *parent) : QListView(parent), TFieldEdge(this)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(TFieldEdge::Width);
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QListView::event(event);
        if (event->type() == QEvent::Paint)
            PaintEdge();
        return handled;
    }
};

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The values in the kind's order, the one the setting has now checked and in bold: a screen
// reader says "checked" of it, as of the checked entry of the small kinds' menu.
class TValuePicker::TValueRows : public TRecordModel<QString>
{
public:
    explicit TValueRows(QObject *parent)
        : TRecordModel<QString>({{QString(), 0, ValueAt}}, ValueAt, parent, kValueSearch)
    {}

    void Reset(const QList<QString> &values, int marked)
    {
        FMarked = marked;
        QString lines;
        for (const QString &value : values)
            lines += value + u'\n';
        TRecordModel<QString>::Reset(TRawRows(std::move(lines), 1));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && index.row() == FMarked) {
            if (role == Qt::CheckStateRole)
                return Qt::Checked;
            if (role == Qt::FontRole) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
        }
        return TRecordModel<QString>::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Checkable only so that its mark is read out; nothing changes it.
        const Qt::ItemFlags flags = TRecordModel<QString>::flags(index);
        return index.isValid() && index.row() == FMarked ? flags | Qt::ItemIsUserCheckable : flags;
    }

private:
    int FMarked = -1;
};

TValuePicker::TValuePicker(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("FValueChoicesPopup"));
    setAccessibleName(tr("Values"));
    setContentsMargins(1, 1, 1, 1); // room for the edge paintEvent draws
    auto *column = NewColumn(this, QMargins(4, 4, 4, 4), 4);

    FFilterEdit = NewFieldEdit(this, QStringLiteral("FValueChoicesFilter"), tr("Filter values"));
    FFilterEdit->setPlaceholderText(tr("Filter values"));
    FValues = new TValueRows(this);
    FShown = new TRecordFilter<QString>(FValues, this);
    FList = new TValueList(this);
    FList->setObjectName(QStringLiteral("FValueChoicesList"));
    FList->setAccessibleName(tr("Values"));
    // Every value is one line: the list lays out tens of thousands without measuring each.
    FList->setUniformItemSizes(true);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setModel(FShown);
    column->addWidget(FFilterEdit);
    column->addWidget(FList, 1);

    connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { FilterEditChanged(); });
    connect(FList, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &row) { Take(row); });
    FFilterEdit->installEventFilter(this);
    FList->installEventFilter(this);
}

void TValuePicker::Open(const QWidget *anchor, const QStringList &values, const QString &current)
{
    {
        const QSignalBlocker quiet(FFilterEdit);
        FFilterEdit->clear();
    }
    FShown->SetFilter(QString());
    const int marked = int(values.indexOf(current));
    FValues->Reset(values, marked);
    FList->setCurrentIndex(FShown->index(qMax(marked, 0), 0));

    const int rowHeight = qMax(FList->sizeHintForRow(0), fontMetrics().height());
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const int height = margins.top() + FFilterEdit->sizeHint().height() + layout()->spacing() +
                       kRowsInView * rowHeight + 2 * FList->frameWidth() + margins.bottom();
    const QSize size(qMax(320, anchor->width()), height);
    const QRect screen = anchor->screen()->availableGeometry();
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - size.width(), anchor->height()));
    if (at.y() + size.height() > screen.bottom())
        at.setY(anchor->mapToGlobal(QPoint()).y() - size.height());
    at.setX(qBound(screen.left(), at.x(), qMax(screen.left(), screen.right() - size.width())));
    at.setY(qMax(at.y(), screen.top()));
    setGeometry(QRect(at, size));
    show();
    FFilterEdit->setFocus(Qt::PopupFocusReason);
    FList->scrollTo(FList->currentIndex(), QAbstractItemView::PositionAtCenter);
    // What a reader would learn of a list of values that it has not entered yet.
    Announce(parentWidget(), marked >= 0
                                 ? tr("Values, %n items, %1 checked; type to narrow, Down to go in",
                                      nullptr, int(values.size()))
                                       .arg(Isolated(current))
                                 : tr("Values, %n items; type to narrow, Down to go in", nullptr,
                                      int(values.size())));
}

void TValuePicker::ApplyColours(const TColourSet &colours)
{
    FEdge = colours.Edge;
    update();
    PaintField(FFilterEdit, colours);
    PaintHint(FFilterEdit, colours.Muted);
    PaintField(FList, colours);
}

// The first value that holds the text is the one Enter takes, as in the list of settings.
void TValuePicker::FilterEditChanged()
{
    FShown->SetFilter(FFilterEdit->text());
    FList->setCurrentIndex(FShown->index(0, 0));
    Announce(parentWidget(), tr("%n items", nullptr, FShown->rowCount()));
}

void TValuePicker::Take(const QModelIndex &row)
{
    if (!row.isValid())
        return;
    const QString value = FShown->Record(row.row());
    close();
    Q_EMIT Picked(value);
}

// An edge in the fields' colour, where a frame's line in the text colour would glare.
void TValuePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(FEdge);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TValuePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const QModelIndex current = FList->currentIndex();
    if (watched == FFilterEdit) {
        if (IsEnter(key)) {
            Take(current.isValid() ? current : FShown->index(0, 0));
            return true;
        }
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && FShown->rowCount() > 0) {
            if (!current.isValid())
                FList->setCurrentIndex(FShown->index(0, 0));
            FList->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (watched == FList) {
        if (IsEnter(key)) {
            Take(current);
            return true;
        }
        // Up from the first value goes back to the typing.
        if (key == Qt::Key_Up && (!current.isValid() || current.row() == 0)) {
            FFilterEdit->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
