#include "widgets/bartexts.h"

#include "widgets/fitlabel.h"

#include <QEvent>

TBarTexts::TBarTexts(QWidget *parent, TFitLabel *status, TFitLabel *running)
    : QWidget(parent), FStatus(status), FRunning(running)
{
    for (TFitLabel *label : {status, running}) {
        label->setParent(this);
        label->setWordWrap(true);
        label->SetMostLines(2);
        label->installEventFilter(this);
    }
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

int TBarTexts::Need(const TFitLabel *label) const
{
    return label->isHidden() || label->text().isEmpty() ? 0 : label->WidthForLines(2);
}

int TBarTexts::NeededWidth() const
{
    const int status = Need(FStatus);
    const int running = Need(FRunning);
    return status + running + (status > 0 && running > 0 ? kSpacing : 0);
}

int TBarTexts::NeededHeight() const
{
    int height = 0;
    for (const TFitLabel *label : {FStatus, FRunning}) {
        if (!label->isHidden())
            height = qMax(height, label->heightForWidth(qMax(1, label->width())));
    }
    return height;
}

void TBarTexts::LayOut()
{
    const int status = Need(FStatus);
    const int running = Need(FRunning);
    const int room = width() - (FRunning->isHidden() ? 0 : kSpacing);
    int runningWidth = 0;
    if (!FRunning->isHidden()) {
        // One line where the status line leaves room for it, two where not; where the two are
        // short of room even so, the status line keeps its own and the run's name, which the
        // run bar and the pane say too, has what is left, or nothing where that would show
        // no more than a letter or two.
        if (status + running > room) {
            runningWidth = qMax(0, room - status);
            if (runningWidth < FRunning->fontMetrics().horizontalAdvance(QStringLiteral("Dow…")))
                runningWidth = 0;
        } else {
            runningWidth = qMax(running, qMin(FRunning->WidthForLines(1), room - status));
        }
    }
    const int statusWidth = qMax(0, room - runningWidth);
    FStatus->setGeometry(0, 0, statusWidth, height());
    FRunning->setGeometry(width() - runningWidth, 0, runningWidth, height());
}

void TBarTexts::resizeEvent(QResizeEvent *)
{
    LayOut();
}

// A text changed: its label asks its parent for another layout.
bool TBarTexts::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        LayOut();
        updateGeometry();
    }
    return QWidget::event(event);
}

// The run's name came or went.
bool TBarTexts::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        LayOut();
        updateGeometry();
    }
    return false;
}
