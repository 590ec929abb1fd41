#include "frame/inputhold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TInputHold::TInputHold(QWidget *window, QWidget *letThrough)
    : QObject(window), FWindow(window), FLetThrough(letThrough)
{}

void TInputHold::Hold()
{
    if (FHolds++ == 0)
        QCoreApplication::instance()->installEventFilter(this);
}

void TInputHold::Release()
{
    if (FHolds > 0 && --FHolds == 0)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TInputHold::eventFilter(QObject *watched, QEvent *event)
{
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
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr || widget->window() != FWindow || widget == FLetThrough)
        return false;
    // A key taken here must not reach a shortcut of the window either: an accepted override
    // tells the toolkit that the focused control wants the key, which it then gets as a press,
    // and that is held too.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}
