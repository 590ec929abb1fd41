#pragma once

#include "pages/pagehost.h"

class TMainForm;

// The window as one page sees it: every service of the frame, with the status line as that
// page's own. What the page says is kept for it and shown while it is the page shown, so that
// a message never stands on another page than the one it concerns.
class TFrameHost final : public TPageHost
{
public:
    TFrameHost(TMainForm &form, int page) : FForm(form), FPage(page) {}

    TTask<TRunResult> RunVesk(QStringList arguments, TRunWords words) override;
    bool RefuseNotPassable(const QStringList &arguments) override;
    TTask<TRunResult> RunLiveAction(TLiveAction action, QStringList arguments, TOutputPane *pane,
                                    QString echo) override;
    void SetBusy(bool busy) override;
    bool IsBusy() const override;
    void ShowMessage(const QString &text) override;
    void ShowProblem(const QString &text) override;
    TLineMark StatusMark() const override;
    void OfferUndo(std::function<void()> undo) override;
    TToolFacts &Facts() override;
    TTask<> ReadFacts() override;
    void RestartWindow() override;

private:
    TMainForm &FForm;
    int FPage;
};
