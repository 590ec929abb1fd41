/*
 * Hands a page's calls on to the main form. Runs, live actions, status messages and the reading of
 * facts take the page's number along, so the form knows whose they are; the busy state, undo, the
 * facts themselves and the restart are passed on without it.
 */
#include "frame/framehost.h"

#include "frame/mainform.h"

TTask<TRunResult> TFrameHost::RunVesk(QStringList arguments, TRunWords words)
{
    return FForm.RunVesk(std::move(arguments), std::move(words), FPage);
}

// True means refused: the reason is then already in the page's status as a warning, and the caller
// has only to stop. An empty answer from the form means that the arguments can be passed.
bool TFrameHost::RefuseNotPassable(const QStringList &arguments)
{
    const QString problem = FForm.NotPassable(arguments);
    if (problem.isEmpty())
        return false;
    ShowProblem(problem);
    return true;
}

TTask<TRunResult> TFrameHost::RunLiveAction(TLiveAction action, QStringList arguments,
                                            TOutputPane *pane, QString echo)
{
    return FForm.RunLiveAction(FPage, std::move(action), std::move(arguments), pane,
                               std::move(echo));
}

void TFrameHost::SetBusy(bool busy)
{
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
    FForm.ShowPageStatus(FPage, text, TLineMark::Warning);
}

TLineMark TFrameHost::StatusMark() const
{
    return FForm.PageStatusMark(FPage);
}

void TFrameHost::OfferUndo(std::function<void()> undo)
{
    FForm.OfferUndo(std::move(undo));
}

TToolFacts &TFrameHost::Facts()
{
    return FForm.Facts();
}

TTask<> TFrameHost::ReadFacts()
{
    return FForm.ReadFactsFor(FPage);
}

void TFrameHost::RestartWindow()
{
    FForm.RestartWindow();
}
