#include "frame/inputhold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

TInputHold::TInputHold(QWidget *window, QWidget *letThrough)
    : QObject(window), FWindow(window), FLetThrough(letThrough)
{}

void TInputHold::Hold()
{
    ++FHolds;
    Filter(true);
}

void TInputHold::Release()
{
    if (FHolds == 0 || --FHolds > 0)
        return;
    if (FKeys.isEmpty())
        Filter(false);
    else
        // Once what awaited the run has gone on: it may hold again, and the keys wait for that.
        QMetaObject::invokeMethod(this, &TInputHold::GiveKeysBack, Qt::QueuedConnection);
}

void TInputHold::DropKeys()
{
    FKeys.clear();
    Filter(FHolds > 0);
}

void TInputHold::Filter(bool on)
{
    if (on == FFiltering)
        return;
    FFiltering = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

// In their order, each handled whole before the next, with all that a typed key gets: the
// window's shortcuts, the focus as it is by then, a question box that an earlier key opened. A
// key that starts another run has the keys after it held again, behind it.
void TInputHold::GiveKeysBack()
{
    while (FHolds == 0 && !FKeys.isEmpty()) {
        if (!FWindow->isVisible())
            break;
        // To the window it was typed in, also while the focus is between windows (a question box
        // just closed), or to a box or menu that an earlier key opened over it.
        QWidget *over = QApplication::activePopupWidget();
        if (over == nullptr)
            over = QApplication::activeModalWidget();
        QWindow *window = (over != nullptr ? over : FWindow)->windowHandle();
        if (window == nullptr)
            break;
        const THeldKey key = FKeys.takeFirst();
        FGiving = true;
        // The screen reader's bridge has heard a key already, if it listens: the key is sent on
        // past it, as the bridge itself hands on what it has heard.
        const bool shortcut =
            key.Type == QEvent::KeyPress &&
            QWindowSystemInterface::handleShortcutEvent(
                window, key.Timestamp, key.Key, key.Modifiers, key.ScanCode, key.VirtualKey,
                key.NativeModifiers, key.Text, key.AutoRepeat, key.Count);
        if (!shortcut) {
            QKeyEvent event(key.Type, key.Key, key.Modifiers, key.ScanCode, key.VirtualKey,
                            key.NativeModifiers, key.Text, key.AutoRepeat, key.Count);
            event.setTimestamp(key.Timestamp);
            QCoreApplication::sendEvent(window, &event);
        }
        FGiving = false;
        // What a typed key sets going runs before the next key, as between two keys typed by
        // hand: a list lays out the rows a filter left before a Down moves into them. Keys
        // typed meanwhile stay in the display's queue, or are held behind these.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Gone with the window, or to nowhere the window could take them.
    if (FHolds == 0)
        DropKeys();
}

bool TInputHold::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::ShortcutOverride ||
                     event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        break;
    default:
        return false;
    }
    // Until the held keys have been given back, keys typed since wait for their turn behind them.
    // One given back passes, and so does what a question box that it opened is typed meanwhile.
    if ((FGiving && key) || (FHolds == 0 && !key))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr || widget->window() != FWindow || widget == FLetThrough)
        return false;
    // A key taken here must not reach a shortcut of the window either: an accepted override
    // tells the toolkit that the focused control wants the key, which it then gets as a press,
    // and that is kept.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
    } else if (key) {
        const auto *press = static_cast<const QKeyEvent *>(event);
        FKeys.append({event->type(), press->key(), press->modifiers(), press->nativeScanCode(),
                      press->nativeVirtualKey(), press->nativeModifiers(), press->text(),
                      press->isAutoRepeat(), static_cast<ushort>(press->count()),
                      press->timestamp()});
    }
    return true;
}
