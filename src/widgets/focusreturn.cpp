#include "widgets/focusreturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

constexpr qsizetype kKept = 8;

bool CanTakeFocus(const QWidget *widget)
{
    return widget != nullptr && widget->isVisible() && widget->isEnabled() &&
           widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

TFocusReturn::TFocusReturn(QWidget *window, TFocusPlaces places)
    : QObject(window), FWindow(window), FPlaces(std::move(places))
{
    connect(qApp, &QApplication::focusChanged, this, &TFocusReturn::FocusChanged);
}

void TFocusReturn::FocusChanged(QWidget *old, QWidget *now)
{
    if (FMoving)
        return;
    const bool ours = now != nullptr && now->window() == FWindow;
    // Taken away from under the user: disabled or hidden while it held the focus.
    const bool taken = old != nullptr && old->window() == FWindow &&
                       (!old->isVisible() || !old->isEnabled()) && !FPlaces.OnPageAtTheBack(old);
    if (taken) {
        FLanding = now;
        Wait(nullptr);
        // The latest the page still shows; one that is only disabled comes back.
        for (qsizetype i = FChosen.size() - 1; i >= 0; --i) {
            QWidget *chosen = FChosen.at(i);
            if (chosen != nullptr && chosen->isVisible() && FPlaces.OnShownPage(chosen)) {
                Wait(chosen);
                break;
            }
        }
        if (!CanTakeFocus(FTarget))
            MoveAsideLater();
        return;
    }
    if (!ours || now == FTarget)
        return;
    // The window made active again, by the toolkit and not by a click, with the focus moved on
    // while it was not: the control it was taken from is still disabled.
    QWidget *latest = FChosen.isEmpty() ? nullptr : FChosen.last().data();
    if (old == nullptr && QGuiApplication::mouseButtons() == Qt::NoButton && latest != nullptr &&
        latest != now && latest->isVisible() && !latest->isEnabled()) {
        FLanding = now;
        Wait(latest);
        MoveAsideLater();
        return;
    }
    // The user's own choice, which nothing waiting overrules.
    Wait(nullptr);
    FChosen.removeAll(now);
    FChosen.removeAll(nullptr);
    FChosen.append(now);
    if (FChosen.size() > kKept)
        FChosen.removeFirst();
}

void TFocusReturn::Wait(QWidget *target)
{
    if (FTarget != nullptr)
        FTarget->removeEventFilter(this);
    FTarget = target;
    if (target == nullptr)
        return;
    target->installEventFilter(this);
    if (CanTakeFocus(target))
        QMetaObject::invokeMethod(this, &TFocusReturn::GiveBack, Qt::QueuedConnection);
}

bool TFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTarget &&
        (event->type() == QEvent::EnabledChange || event->type() == QEvent::Show) &&
        CanTakeFocus(FTarget))
        QMetaObject::invokeMethod(this, &TFocusReturn::GiveBack, Qt::QueuedConnection);
    return false;
}

void TFocusReturn::MoveAsideLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            QWidget *first = FPlaces.First();
            QWidget *focus = QApplication::focusWidget();
            // Only from where the toolkit left it, or from nowhere in the window.
            const bool left = focus == nullptr || focus == FLanding || focus->window() != FWindow ||
                              !CanTakeFocus(focus);
            if (!left || first == nullptr || !CanTakeFocus(first) || !FWindow->isVisible())
                return;
            FMoving = true;
            first->setFocus(Qt::OtherFocusReason);
            FMoving = false;
            FLanding = first;
        },
        Qt::QueuedConnection);
}

void TFocusReturn::GiveBack()
{
    if (!CanTakeFocus(FTarget))
        return;
    QWidget *focus = QApplication::focusWidget();
    // The focus still where the toolkit left it, or nowhere in the window.
    if (focus == FLanding || focus == nullptr || focus->window() != FWindow) {
        QWidget *target = FTarget;
        Wait(nullptr);
        target->setFocus(Qt::OtherFocusReason);
    }
}
