#pragma once

#include "core/linemark.h"
#include "core/progress.h"
#include "core/run.h"
#include "core/task.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class TOutputPane;
class TToolFacts;

// A long action's place in a queue of such actions that run one after the other: its share of
// the queue, which the queue's owner changes as the queue does, and how many of those before it
// finished. The launcher's bar speaks for the whole queue; the desktop's notice waits for the
// last, and then says Done of the queue.
struct TLiveQueue
{
    std::shared_ptr<const TRunShare> Share; // null for an action of no queue
    int Finished = 0;
    QString (*Done)(int finished, int ran) = nullptr;
};

// A long action in the words the window shows for it: in the run strip while it runs, and in the
// status line and the desktop's notice once it has ended.
struct TLiveAction
{
    QString Doing;  // "Downloading llama3.2:3b"
    QString What;   // what ran, as it reads after "Stopped: ": "the download of llama3.2:3b"
    QString Done;   // the message once it finished: "Done: llama3.2:3b"
    QString Failed; // the problem once it failed
    // What runs, as the question names it when the window is closed during it: "A download is
    // running."
    QString Running;
    TLiveQueue Queue;
    // The run bar's name to a screen reader while it runs: "Download of llama3.2:3b"; the
    // strip's words when empty.
    QString Bar;
};

// A short run in the words the window shows for it: in the run strip once it has lasted a second
// ("Reading the settings"), and after "Stopped: " when Stop ended it ("the read of the
// settings").
// Made by its constructor, never from a braced list: g++ 12 destroys the temporaries of a braced
// list in a co_await expression twice.
struct TRunWords
{
    TRunWords() = default;
    explicit TRunWords(QString doing, QString what) : Doing(std::move(doing)), What(std::move(what))
    {}

    QString Doing;
    QString What;
};

// What a page asks of the window it stands in: the tool, the status line, the busy state and
// the tool's facts. A page reaches the rest of the window only through here, and never another
// page.
class TPageHost
{
public:
    // The tool, awaited: the window stays alive meanwhile, and takes no input that would start
    // another action until the run has ended. Stop ends the action that awaits it, with the
    // message "Stopped: " and the run's words; a close of the window ends it without one.
    // Coroutines take their arguments by value, so that they outlive the caller's.
    virtual TTask<TRunResult> RunVesk(QStringList arguments, TRunWords words) = 0;
    // Before an action that sends back what the tool printed: when an argument (or the path)
    // could not reach the tool as it is, says so in the status line and gives true.
    virtual bool RefuseNotPassable(const QStringList &arguments) = 0;
    // A long action shown live in the page's pane: the window busy, the echo line first when
    // it is not empty, the run named in the strip, the window idle again on every path. Its
    // outcome comes once every short action started meanwhile has ended; the one message of
    // its end, from the action's texts, follows once what the page does next has ended too. A
    // close of the window ends the action.
    virtual TTask<TRunResult> RunLiveAction(TLiveAction action, QStringList arguments,
                                            TOutputPane *pane, QString echo) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;

    // The one message of an action in the status line: an ordinary one, or a problem, which is
    // marked and reads "Problem: " first. The message is the page's own: it shows while the
    // page is shown, and again when the page comes back. StatusMark is the mark of the page's
    // last message.
    virtual void ShowMessage(const QString &text) = 0;
    virtual void ShowProblem(const QString &text) = 0;
    virtual TLineMark StatusMark() const = 0;

    // After a change the tool accepted: the Undo button beside the status line and Ctrl+Z run
    // undo once, until the next message in the status line (another page's, when one is brought
    // to the front), a Reload or a long action takes the offer back. Nothing is offered while the
    // window is busy.
    virtual void OfferUndo(std::function<void()> undo) = 0;

    // The tool's path, version, user and header lines; the settings read writes them.
    virtual TToolFacts &Facts() = 0;
    // The settings read again, which renews the facts: Reload on a page that shows only them.
    virtual TTask<> ReadFacts() = 0;

    // The window started again with its arguments on the page shown, so that a new version of
    // the tool shows; this one closes once the new one has started, and stays, saying why, when
    // it could not start.
    virtual void RestartWindow() = 0;

protected:
    ~TPageHost() = default;
};
