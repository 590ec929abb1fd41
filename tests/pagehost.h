#pragma once

// A page on its own, without the window around it: a host that runs the tool as the window's
// core does and records what the page asked of it, so that a page's test says exactly what the
// page drives. The live run is captured and its output appended to the pane at its end: a test
// that needs the progress, Stop or the run strip uses the whole window. Like the window, it
// reports a long action's end once what the page did after it has ended.

#include "await.h"
#include "core/linemark.h"
#include "core/run.h"
#include "core/toolfacts.h"
#include "core/veskrun.h"
#include "message.h"
#include "pages/page.h"
#include "pages/pagehost.h"
#include "widgets/pane.h"

#include <QList>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

class TFakePageHost : public TPageHost
{
public:
    using TMessage = ::TMessage;

    // The tool at path, with the version line it would give, and its version as the window reads
    // it. The page that the busy state reaches is set with Serve.
    explicit TFakePageHost(const QString &path, const QString &versionLine = QString(),
                           const QString &version = QString())
    {
        FFacts.SetTool(path, versionLine, version);
    }

    void Serve(TPage *page) { FPage = page; }

    TTask<TRunResult> RunVesk(QStringList arguments, TRunWords words) override
    {
        RunWords.append(words.Doing);
        auto *run = new TVeskRun(FFacts.Path(), arguments);
        ++FShortRuns;
        const auto end = qScopeGuard([this, run] {
            --FShortRuns;
            run->deleteLater();
            QTimer::singleShot(0, &FContext, [this] { ReportWhenIdle(); });
        });
        run->Start();
        co_return co_await *run;
    }

    bool RefuseNotPassable(const QStringList &arguments) override
    {
        const QString problem = NotPassableText(FFacts.Path(), arguments);
        if (!problem.isEmpty())
            ShowProblem(problem);
        return !problem.isEmpty();
    }

    TTask<TRunResult> RunLiveAction(TLiveAction action, QStringList arguments, TOutputPane *pane,
                                    QString echo) override
    {
        LiveActions.append(action.Doing);
        SetBusy(true);
        if (!echo.isEmpty())
            AppendLine(pane, echo);
        TRunResult end;
        {
            auto *run = new TVeskRun(FFacts.Path(), arguments);
            const auto release = qScopeGuard([run] { run->deleteLater(); });
            run->Start();
            end = co_await *run;
        }
        AppendLine(pane, end.Output);
        SetBusy(false);
        FReport = std::pair{action, end};
        QTimer::singleShot(0, &FContext, [this] { ReportWhenIdle(); });
        co_return end;
    }

    void SetBusy(bool busy) override
    {
        BusyCalls.append(busy);
        FBusy = busy;
        if (FPage != nullptr)
            FPage->BusyChanged(busy);
    }
    bool IsBusy() const override { return FBusy; }

    void ShowMessage(const QString &text) override { Messages.append({text, TLineMark::Plain}); }
    void ShowProblem(const QString &text) override { Messages.append({text, TLineMark::Warning}); }
    TLineMark StatusMark() const override
    {
        return Messages.isEmpty() ? TLineMark::Plain : Messages.last().Mark;
    }

    void OfferUndo(std::function<void()> undo) override
    {
        ++UndoOffers;
        Undo = std::move(undo);
    }

    TToolFacts &Facts() override { return FFacts; }
    TTask<> ReadFacts() override
    {
        ++FactsReads;
        co_return;
    }
    void RestartWindow() override { ++Restarts; }

    // What the page asked for, oldest first.
    QList<TMessage> Messages;
    QList<bool> BusyCalls;      // each SetBusy, with its value
    QStringList LiveActions;    // what each long action said it does
    QStringList RunWords;       // what each short run would say it does in the strip
    std::function<void()> Undo; // the last undo offered
    int UndoOffers = 0;
    int FactsReads = 0;
    int Restarts = 0;

private:
    void ReportWhenIdle()
    {
        if (FShortRuns > 0 || !FReport)
            return;
        const auto [action, end] = *std::exchange(FReport, std::nullopt);
        if (end.Succeeded())
            ShowMessage(action.Done);
        else if (end.EndedBy == TEndedBy::Stop)
            ShowMessage(QStringLiteral("Stopped: ") + action.What);
        else
            ShowProblem(action.Failed);
    }

    QObject FContext; // for what the host posts to itself, which goes with it
    int FShortRuns = 0;
    std::optional<std::pair<TLiveAction, TRunResult>> FReport;
    TToolFacts FFacts;
    TPage *FPage = nullptr;
    bool FBusy = false;
};
