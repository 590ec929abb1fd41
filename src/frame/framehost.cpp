/*
 * Passes each page's calls on to the main form they share, adding the page's index to status
 * texts, run reports and fact reads so the form knows which page speaks.
 */
#include "frame/framehost.h"

#include "frame/mainform.h"

TRunResult TFrameHost::RunVesk(const QStringList &arguments)
{
    return FForm.RunVesk(arguments);
}

bool TFrameHost::RefuseNotPassable(const QStringList &arguments)
{
    const QString problem = FForm.NotPassable(arguments);
    if (problem.isEmpty())
        return false;
    ShowProblem(problem);
    return true;
}

TLiveEnd TFrameHost::RunLiveAction(const TLiveAction &action, const QStringList &arguments,
                                   TOutputPane *pane, const QString &echo)
{
    return FForm.RunLiveAction(action, arguments, pane, echo);
}

void TFrameHost::ReportLiveEnd(const TLiveAction &action, TLiveEnd end)
{
    FForm.ReportLiveEndOn(FPage, action, end);
}

void TFrameHost::SetBusy(bool busy)
{
    // A flag, not a count: one false ends the busy state however many true calls came before.
    FForm.SetBusy(busy);
}

bool TFrameHost::IsBusy() const
{
    return FForm.IsBusy();
}

void TFrameHost::ShowMessage(const QString &text)
{
    FForm.ShowPageStatus(FPage, text, TLineMark::Plain);
}

void TFrameHost::ShowProblem(const QString &text)
{
    FForm.ShowPageStatus(FPage, TMainForm::ProblemText(text), TLineMark::Warning);
}

TLineMark TFrameHost::StatusMark() const
{
    return FForm.PageStatusMark(FPage);
}

void TFrameHost::OfferUndo(std::function<void()> undo)
{
    // Must follow the message it belongs to, since a text reaching the status line withdraws the
    // standing offer.
    FForm.OfferUndo(std::move(undo));
}

TToolFacts &TFrameHost::Facts()
{
    return FForm.Facts();
}

void TFrameHost::ReadFacts()
{
    // During this read, what the facts-reading page says goes to FPage's status instead of its
    // own.
    FForm.ReadFactsFor(FPage);
}

void TFrameHost::RestartWindow()
{
    FForm.RestartWindow();
}
