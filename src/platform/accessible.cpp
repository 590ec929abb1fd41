#include "platform/accessible.h"

#include "widgets/outputpane.h"
#include "widgets/runbar.h"
#include "widgets/statusline.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace {

// A notice that a screen reader speaks as it appears. It has no widget, so nothing on the
// screen moves; the widget it belongs to (the status line, the window) lists it among its
// accessible children, where the reader looks for it.
class TNotice : public QObject
{
public:
    explicit TNotice(QWidget *owner) : QObject(owner) {}

    QWidget *Owner() const { return static_cast<QWidget *>(parent()); }

    QString Text;
};

// The notices among an owner's children, in the order they were made.
QList<TNotice *> NoticesOf(const QObject *owner)
{
    QList<TNotice *> notices;
    for (QObject *child : owner->children()) {
        if (auto *notice = dynamic_cast<TNotice *>(child))
            notices.append(notice);
    }
    return notices;
}

class TNoticeAccessible : public QAccessibleObject
{
public:
    explicit TNoticeAccessible(TNotice *notice) : QAccessibleObject(notice) {}

    TNotice *Notice() const { return static_cast<TNotice *>(object()); }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(Notice()->Owner());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? Notice()->Text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // Never on the screen: a reader's "read the status bar" reads the status line's own text,
    // not the notice again, while the notice's appearing is spoken all the same.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    QRect rect() const override
    {
        const QAccessibleInterface *owner = parent();
        return owner != nullptr ? owner->rect() : QRect();
    }
};

// A widget whose accessible children are its child widgets and then its notices. The status
// line is a status bar whose name is the message it shows: a label's own interface would give
// it the static-text role, which no reader looks at for the status.
class TNoticeOwnerAccessible : public QAccessibleWidget
{
public:
    TNoticeOwnerAccessible(QWidget *widget, QAccessible::Role role, bool namedByText)
        : QAccessibleWidget(widget, role), FNamedByText(namedByText)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (FNamedByText && kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(NoticesOf(widget()).size());
    }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const QList<TNotice *> notices = NoticesOf(widget());
        return index - widgets < notices.size()
                   ? QAccessible::queryAccessibleInterface(notices.at(index - widgets))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int index =
            int(NoticesOf(widget()).indexOf(dynamic_cast<TNotice *>(child->object())));
        return index >= 0 ? QAccessibleWidget::childCount() + index
                          : QAccessibleWidget::indexOfChild(child);
    }

private:
    bool FNamedByText;
};

// A bar without a value (before the tool's first percentage) is said to have an amount that is
// not known yet, rather than 0 %; it keeps its range on the screen, so it is still there.
class TProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TProgressAccessible(QProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {}

    QProgressBar *Bar() const { return static_cast<QProgressBar *>(widget()); }
    bool Known() const { return Bar()->value() >= Bar()->minimum() && Bar()->maximum() > 0; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Known() ? Bar()->text() : QString();
        // A reader's own word for an update of the bar is its percentage alone; the rest of the
        // text goes with the bar where the reader reads it whole.
        if (kind == QAccessible::Description) {
            if (const auto *run = dynamic_cast<const TRunBar *>(Bar()))
                return Known() ? run->Detail() : QString();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkStateMixed = !Known();
        return state;
    }

    QVariant currentValue() const override { return Known() ? Bar()->value() : 0; }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return Known() ? Bar()->maximum() : 0; }
    QVariant minimumValue() const override { return Known() ? Bar()->minimum() : 0; }
    QVariant minimumStepSize() const override { return 0; }
};

// A field's text as the toolkit's own interface gives it, but for what that gets wrong: asked
// for the line at an offset, it gives the text without its last character, which a reader says
// on every focus ("robi selected" of "robin"). A field holds one line, so the line is its text.
class TFieldAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    explicit TFieldAccessible(QLineEdit *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {}

    QLineEdit *Field() const { return static_cast<QLineEdit *>(widget()); }
    QString Shown() const
    {
        return Field()->echoMode() == QLineEdit::Normal ? Field()->text() : Field()->displayText();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Field()->echoMode() == QLineEdit::Normal ? Field()->text()
                                                            : Field()->displayText();
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind).isEmpty() ? Field()->placeholderText()
                                                           : QAccessibleWidget::text(kind);
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind == QAccessible::Value && !Field()->isReadOnly())
            Field()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (Field()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        if (Field()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        return state;
    }

    // QAccessibleTextInterface
    int characterCount() const override { return int(Shown().size()); }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index != 0 || !Field()->hasSelectedText())
            return;
        *startOffset = Field()->selectionStart();
        *endOffset = Field()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            Field()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0)
            Field()->setSelection(startOffset, endOffset - startOffset);
    }
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = Shown();
        startOffset = qBound(0, startOffset, int(shown.size()));
        endOffset =
            endOffset < 0 ? int(shown.size()) : qBound(startOffset, endOffset, int(shown.size()));
        return shown.mid(startOffset, endOffset - startOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        Unit(offset, boundary, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        Unit(offset, boundary, &start, &end);
        if (start <= 0) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        Unit(start - 1, boundary, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        Unit(offset, boundary, &start, &end);
        if (end >= characterCount() || end <= offset) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        Unit(end, boundary, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    // From where the caret stands, by the widths of the text between it and the offset.
    QRect characterRect(int offset) const override
    {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QRect caret = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics = Field()->fontMetrics();
        const int caretAt = Field()->cursorPosition();
        const int x = caret.x() - metrics.horizontalAdvance(shown.left(caretAt)) +
                      metrics.horizontalAdvance(shown.left(offset));
        const QRect character(x, caret.y(), metrics.horizontalAdvance(shown.at(offset)),
                              caret.height());
        return QRect(Field()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = Field()->mapFromGlobal(point);
        return Field()->rect().contains(local) ? Field()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int, int endIndex) override { Field()->setCursorPosition(endIndex); }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (Field()->isReadOnly())
            return;
        Field()->setSelection(startOffset, endOffset - startOffset);
        Field()->insert(text);
    }

private:
    // The character, word or sentence at the offset, by the text's own boundaries; a field
    // holds one line, so a line or paragraph is its whole text. (The toolkit's own search for a
    // word at the end of the text never ends, and holds the window with it.)
    void Unit(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
              int *endOffset) const
    {
        const QString shown = Shown();
        const int length = int(shown.size());
        QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
        switch (boundary) {
        case QAccessible::CharBoundary:
            break;
        case QAccessible::WordBoundary:
            type = QTextBoundaryFinder::Word;
            break;
        case QAccessible::SentenceBoundary:
            type = QTextBoundaryFinder::Sentence;
            break;
        default:
            *startOffset = 0;
            *endOffset = length;
            return;
        }
        if (offset < 0 || offset >= length) {
            *startOffset = *endOffset = length;
            return;
        }
        QTextBoundaryFinder finder(type, shown);
        finder.setPosition(offset);
        const qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
        finder.setPosition(offset);
        const qsizetype end = finder.toNextBoundary();
        *startOffset = int(qMax<qsizetype>(start, 0));
        *endOffset = int(end < 0 ? length : end);
    }
};

QAccessibleInterface *WindowFactory(const QString &key, QObject *object)
{
    if (key == u"QObject") {
        if (auto *notice = dynamic_cast<TNotice *>(object))
            return new TNoticeAccessible(notice);
        return nullptr;
    }
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (key == u"TStatusLine")
        return new TNoticeOwnerAccessible(widget, QAccessible::StatusBar, true);
    // A window of plain widgets is a frame, as one of a main-window class would be: a reader
    // looks for the status bar and the title in the frame.
    if (key == u"QWidget" && widget->isWindow())
        return new TNoticeOwnerAccessible(widget, QAccessible::Window, false);
    // The tab widget's stack of pages holds nothing to read, so it is no container of its own;
    // each page is one, named after its tab, which a reader says as the focus goes into it.
    if (key == u"QStackedWidget" && object->objectName() == u"qt_tabwidget_stackedwidget")
        return new QAccessibleWidget(widget, QAccessible::Client);
    if (key == u"TPage")
        return new QAccessibleWidget(widget, QAccessible::PropertyPage);
    if (key == u"QLineEdit" && object->objectName() != u"qt_spinbox_lineedit")
        return new TFieldAccessible(static_cast<QLineEdit *>(widget));
    if (key == u"QProgressBar")
        return new TProgressAccessible(static_cast<QProgressBar *>(widget));
    return nullptr;
}

// Raises the notice of the last message given since the window last handled its events. A
// message given just before a reader began to listen (the window's first, as it opens, while the
// toolkit still connects to the reader) is said once the reader listens.
class TAnnouncer : public QObject, public QAccessible::ActivationObserver
{
public:
    // statusLine: the window's status line, or a window that has none (the command log), whose
    // notices are its own.
    explicit TAnnouncer(QWidget *statusLine) : QObject(statusLine), FStatusLine(statusLine)
    {
        FLater.setSingleShot(true);
        FLater.setInterval(0);
        connect(&FLater, &QTimer::timeout, this, &TAnnouncer::Raise);
        QAccessible::installActivationObserver(this);
    }
    ~TAnnouncer() override { QAccessible::removeActivationObserver(this); }

    // A message given and not yet said, which a new one would take the place of.
    bool Waiting() const { return FLater.isActive(); }

    void Say(const QString &text, bool problem)
    {
        FText = text;
        FProblem = problem;
        FGiven.start();
        FLater.start();
    }

    void accessibilityActiveChanged(bool active) override
    {
        if (active && FGiven.isValid() && FGiven.elapsed() < kLateMs)
            FLater.start();
    }

private:
    static constexpr qint64 kLateMs = 10'000;

    static TNotice *NoticeOf(QWidget *owner)
    {
        const QList<TNotice *> notices = NoticesOf(owner);
        if (!notices.isEmpty())
            return notices.first();
        auto *notice = new TNotice(owner);
        // The owner has one more child.
        QAccessibleEvent created(notice, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
        return notice;
    }

    // An ordinary message is a notice of the status bar, which a reader says as it is; a
    // problem one of the window, which it says as a notification.
    void Raise()
    {
        if (!QAccessible::isActive())
            return;
        FGiven.invalidate(); // said
        TNotice *notice =
            NoticeOf(FProblem || FStatusLine->isWindow() ? FStatusLine->window() : FStatusLine);
        notice->Text = FText;
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QWidget *FStatusLine;
    QTimer FLater;
    QString FText;
    bool FProblem = false;
    QElapsedTimer FGiven; // since the message not yet said was given
};

int CurrentTreeCellChild(const QTreeView *view);

// The current row's place among the rows shown, from 1, and how many are shown; 0: none current.
std::pair<int, int> RowPosition(const QAbstractItemView *view)
{
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const auto *list = qobject_cast<const QListView *>(view);
    const auto hidden = [&](int row) {
        return tree != nullptr ? tree->isRowHidden(row, QModelIndex())
                               : list != nullptr && list->isRowHidden(row);
    };
    const QModelIndex current = view->currentIndex();
    int place = 0;
    int shown = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (hidden(row))
            continue;
        ++shown;
        if (row == current.row())
            place = shown;
    }
    return {current.isValid() ? place : 0, shown};
}

// The child of a list that its current cell is, as the view's own interface counts its
// children: a tree view's header's cells first, then the shown rows' cells, row by row.
int CurrentCellChild(const QAbstractItemView *view)
{
    if (const auto *list = qobject_cast<const QListView *>(view)) {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid() || list->isRowHidden(current.row()))
            return -1;
        int row = 0;
        for (int above = 0; above < current.row(); ++above) {
            if (!list->isRowHidden(above))
                ++row;
        }
        return row;
    }
    const auto *tree = qobject_cast<const QTreeView *>(view);
    if (tree == nullptr)
        return -1;
    return CurrentTreeCellChild(tree);
}

int CurrentTreeCellChild(const QTreeView *view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || view->isRowHidden(current.row(), current.parent()))
        return -1;
    int row = 0;
    for (int above = 0; above < current.row(); ++above) {
        if (!view->isRowHidden(above, current.parent()))
            ++row;
    }
    const QHeaderView *header = view->header();
    return (row + (header->isHidden() ? 0 : 1)) * header->count() +
           header->visualIndex(current.column());
}

// What the toolkit tells screen readers, put right where the reader would be misled.
class TReaderEvents : public QObject
{
public:
    static void Install()
    {
        static TReaderEvents *events = nullptr;
        if (events != nullptr || qApp == nullptr)
            return;
        events = new TReaderEvents(qApp);
        qApp->installEventFilter(events);
        FNext = QAccessible::installUpdateHandler(&TReaderEvents::Handle);
    }

protected:
    // A field that takes the focus moves its caret and selects its text before the toolkit says
    // it has the focus; a reader takes the move for the field being entered, and then says
    // nothing of the field when the focus arrives, and it says the text selected once alone
    // and once more with the field. So the move waits for the focus, and the selection is said
    // with the field only.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive() &&
            (qobject_cast<QLineEdit *>(watched) != nullptr ||
             qobject_cast<TOutputPane *>(watched) != nullptr ||
             qobject_cast<QTextEdit *>(watched) != nullptr)) {
            Enter(watched);
            // A focus the toolkit does not announce (the window coming back to the front)
            // lets the move go after the event.
            QTimer::singleShot(0, this, [] { Entered(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    static void Handle(QAccessibleEvent *event)
    {
        QObject *object = event->object();
        switch (event->type()) {
        case QAccessible::Focus:
            if (auto *view = qobject_cast<QAbstractItemView *>(object)) {
                // The toolkit says the focus went to each new current row, also while the view
                // does not hold the focus: the reader would leave the field the user is in.
                if (!view->hasFocus())
                    return;
                // A list that takes the focus is entered at its current row, which is read.
                if (event->child() < 0) {
                    const int cell = CurrentCellChild(view);
                    if (cell >= 0) {
                        QAccessibleEvent entered(view, QAccessible::Focus);
                        entered.setChild(cell);
                        Forward(&entered);
                        // Where in the list, as a reader that counts rows would say.
                        const auto [row, rows] = RowPosition(view);
                        if (row > 0)
                            AnnounceAside(
                                view, QCoreApplication::translate("TReaderEvents", "row %1 of %2")
                                          .arg(row)
                                          .arg(rows));
                        return;
                    }
                }
            }
            if (object == FEntering) {
                Forward(event);
                Entered();
                return;
            }
            break;
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            // Of a field the user is not in, a reader says nothing; a live run's pane rewrites
            // its end many times a second, a flood in which Orca drops the notices that come
            // with it, the run's end among them. And a field filled while the user is
            // elsewhere moves its caret: a reader that learns of the move only once the focus
            // has gone there takes the move for the focus.
            if (object != nullptr && object->isWidgetType() &&
                !static_cast<QWidget *>(object)->hasFocus())
                return;
            if (event->type() == QAccessible::TextCaretMoved && object != nullptr &&
                object == FEntering) {
                FCaretMoved = true;
                return;
            }
            if (event->type() == QAccessible::TextSelectionChanged && object != nullptr &&
                object == FEntering)
                return;
            break;
        case QAccessible::ValueChanged:
            // A bar's value moves by thousandths; a reader speaks it at its own pace, so it
            // hears of each whole percent only.
            if (auto *bar = qobject_cast<QProgressBar *>(object)) {
                const int range = bar->maximum() - bar->minimum();
                const int percent = range > 0 && bar->value() >= bar->minimum()
                                        ? int((qint64(bar->value() - bar->minimum()) * 100) / range)
                                        : -1;
                if (bar->property(kReadPercent).isValid() &&
                    bar->property(kReadPercent).toInt() == percent)
                    return;
                bar->setProperty(kReadPercent, percent);
            }
            break;
        default:
            break;
        }
        Forward(event);
    }

    static constexpr const char *kReadPercent = "readerPercent";

    static void Forward(QAccessibleEvent *event)
    {
        if (FNext != nullptr) {
            FNext(event);
            return;
        }
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(&TReaderEvents::Handle);
    }

    static void Enter(QObject *field)
    {
        Entered();
        FEntering = field;
    }

    // The move held back, to where the caret is now.
    static void Entered()
    {
        const QPointer<QObject> field = FEntering;
        FEntering = nullptr;
        if (!std::exchange(FCaretMoved, false) || field == nullptr)
            return;
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(field);
        if (reader == nullptr || reader->textInterface() == nullptr)
            return;
        QAccessibleTextCursorEvent caret(field, reader->textInterface()->cursorPosition());
        Forward(&caret);
    }

    static inline QAccessible::UpdateHandler FNext = nullptr;
    static inline QPointer<QObject> FEntering;
    static inline bool FCaretMoved = false;
};

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
    TReaderEvents::Install();
}

namespace {

TAnnouncer *AnnouncerOf(QWidget *statusLine)
{
    for (QObject *child : statusLine->children()) {
        if (auto *announcer = dynamic_cast<TAnnouncer *>(child))
            return announcer;
    }
    return new TAnnouncer(statusLine);
}

} // namespace

void AnnounceStatus(QLabel *statusLine, const QString &text, bool problem)
{
    AnnouncerOf(statusLine)->Say(text, problem);
}

void Announce(const QWidget *widget, const QString &text)
{
    auto *statusLine = widget->window()->findChild<TStatusLine *>();
    AnnouncerOf(statusLine != nullptr ? static_cast<QWidget *>(statusLine) : widget->window())
        ->Say(text, false);
}

void AnnounceAside(const QWidget *widget, const QString &text)
{
    auto *statusLine = widget->window()->findChild<TStatusLine *>();
    TAnnouncer *announcer =
        AnnouncerOf(statusLine != nullptr ? static_cast<QWidget *>(statusLine) : widget->window());
    if (!announcer->Waiting())
        announcer->Say(text, false);
}

namespace {

class TMenuOpening : public QObject
{
public:
    explicit TMenuOpening(QMenu *menu) : QObject(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            Opened(static_cast<QMenu *>(watched));
        else if (event->type() == QEvent::Hide && watched == parent())
            QTimer::singleShot(0, qApp, &TMenuOpening::Closed);
        return QObject::eventFilter(watched, event);
    }

private:
    static void Opened(QMenu *menu)
    {
        int entries = 0;
        QAction *checked = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            ++entries;
            if (checked == nullptr && action->isChecked() && action->isEnabled())
                checked = action;
        }
        // The window's status line says it: a menu is a window of its own, and a submenu's
        // parent is its menu.
        const QWidget *owner = menu->parentWidget();
        while (qobject_cast<const QMenu *>(owner) != nullptr)
            owner = owner->parentWidget();
        const QString name = menu->accessibleName().isEmpty() ? QString(menu->title()).remove(u'&')
                                                              : menu->accessibleName();
        if (owner != nullptr && !name.isEmpty())
            Announce(
                owner,
                QCoreApplication::translate("TMenu", "%1, %n items", nullptr, entries).arg(name));
        // After the name, which the status line says from a timer of its own started before
        // this one (a zero single shot would be a posted call, run before any timer).
        if (checked != nullptr) {
            auto *later = new QTimer(menu);
            later->setSingleShot(true);
            QObject::connect(later, &QTimer::timeout, menu,
                             [menu, later, checked = QPointer<QAction>(checked)] {
                                 later->deleteLater();
                                 if (checked != nullptr && menu->isVisible())
                                     menu->setActiveAction(checked);
                             });
            later->start(0);
        }
    }

    // The focus comes back from the menu to where it was, of which the toolkit tells a reader
    // nothing: the focus widget never changed. The reader would stay in the menu that has gone.
    static void Closed()
    {
        if (!QAccessible::isActive() || QApplication::activePopupWidget() != nullptr)
            return;
        if (QWidget *focus = QApplication::focusWidget()) {
            QAccessibleEvent back(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&back);
        }
    }
};

} // namespace

void ReadMenuOnOpening(QMenu *menu)
{
    new TMenuOpening(menu);
}
