#pragma once

// A page on its own, without the window around it: a host that runs the tool as the window's
// core does and records what the page asked of it, so that a page's test says exactly what the
// page drives. The live run is captured and its output appended to the pane at its end: a test
// that needs the progress, Stop or the run strip uses the whole window.

#include "core/linemark.h"
#include "core/run.h"
#include "core/toolfacts.h"
#include "pages/page.h"
#include "pages/pagehost.h"
#include "widgets/pane.h"

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

class TFakePageHost : public TPageHost
{
public:
    // One message for the status line, as the page gave it: its text, and a problem's mark.
    struct TMessage
    {
        QString Text;
        TLineMark Mark = TLineMark::Plain;

        friend bool operator==(const TMessage &, const TMessage &) = default;
        friend char *toString(const TMessage &message)
        {
            const char *kind = message.Mark == TLineMark::Warning ? "problem" : "message";
            return QTest::toString(QStringLiteral("%1: %2").arg(QLatin1String(kind), message.Text));
        }
    };

    // The tool at path, with the version line it would give, and its version as the window reads
    // it. The page that the busy state reaches is set with Serve.
    explicit TFakePageHost(const QString &path, const QString &versionLine = QString(),
                           const QString &version = QString())
    {
        FFacts.SetTool(path, versionLine, version);
    }

    void Serve(TPage *page) { FPage = page; }

    TRunResult RunVesk(const QStringList &arguments) override
    {
        return CaptureVesk(FFacts.Path(), arguments);
    }

    bool RefuseNotPassable(const QStringList &arguments) override
    {
        const QString problem = NotPassableText(FFacts.Path(), arguments);
        if (!problem.isEmpty())
            ShowProblem(problem);
        return !problem.isEmpty();
    }

    TLiveEnd RunLiveAction(const TLiveAction &action, const QStringList &arguments,
                           QPlainTextEdit *pane, const QString &echo) override
    {
        LiveActions.append(action.Doing);
        SetBusy(true);
        if (!echo.isEmpty())
            AppendLine(pane, echo);
        const TRunResult run = RunVesk(arguments);
        AppendLine(pane, run.Output);
        SetBusy(false);
        return run.Succeeded() ? TLiveEnd::Finished : TLiveEnd::Failed;
    }

    void ReportLiveEnd(const TLiveAction &action, TLiveEnd end) override
    {
        switch (end) {
        case TLiveEnd::Closed:
            break;
        case TLiveEnd::Finished:
            ShowMessage(action.Done);
            break;
        case TLiveEnd::Stopped:
            ShowMessage(QStringLiteral("Stopped: ") + action.What);
            break;
        case TLiveEnd::Failed:
            ShowProblem(action.Failed);
            break;
        }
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
    void ReadFacts() override { ++FactsReads; }
    void RestartWindow() override { ++Restarts; }

    // What the page asked for, oldest first.
    QList<TMessage> Messages;
    QList<bool> BusyCalls;      // each SetBusy, with its value
    QStringList LiveActions;    // what each long action said it does
    std::function<void()> Undo; // the last undo offered
    int UndoOffers = 0;
    int FactsReads = 0;
    int Restarts = 0;

private:
    TToolFacts FFacts;
    TPage *FPage = nullptr;
    bool FBusy = false;
};

Q_DECLARE_METATYPE(TFakePageHost::TMessage)
