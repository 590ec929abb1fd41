#pragma once

#include "widgets/theme.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPlainTextEdit;

// A long action in the words the window shows for it: in the run strip while it runs, and in the
// status line and the desktop's notice once it has ended.
struct TLiveAction
{
    QString Doing; // "Downloading llama3.2:3b"
    QString What;  // what ran, as it reads after "Stopped: ": "the download of llama3.2:3b"
};

// What a page asks of the window it stands in: the tool, the status line, the busy state and
// the user that changes are made as. A page reaches the rest of the window only through here,
// and never another page.
class TPageHost
{
public:
    // The tool, waited for: its run status and its whole output, trimmed.
    virtual int RunVesk(const QStringList &arguments, QString &output) = 0;
    // Before an action that sends back what the tool printed: when an argument (or the path)
    // holds a byte that would reach the tool changed, says so in the status line and gives true.
    virtual bool RefuseNotPassable(const QStringList &arguments) = 0;
    // A long action shown live in the page's pane: the window busy, the echo line first when
    // it is not empty, the run named in the strip, the window idle again on every path. The
    // window may have been closed during the run: the caller returns at once when IsClosing(),
    // reporting nothing.
    virtual int RunLiveAction(const TLiveAction &action, const QStringList &arguments,
                              QPlainTextEdit *pane, const QString &echo) = 0;
    virtual bool IsClosing() const = 0;
    // The last live action ended because the user pressed Stop: asked for, so no problem.
    virtual bool WasStopped() const = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;

    // The one message of an action in the status line, marked when it is a problem.
    virtual void ShowProblem(const QString &text, bool problem) = 0;
    virtual TLineMark StatusMark() const = 0;

    // After a change the tool accepted: the Undo button beside the status line and Ctrl+Z run
    // undo once, until the next message in the status line, a Reload or a long action takes the
    // offer back. Nothing is offered while the window is busy.
    virtual void OfferUndo(std::function<void()> undo) = 0;

    // The name that every changing command passes after "--as", as the settings last gave it.
    virtual QString UserName() const = 0;

protected:
    ~TPageHost() = default;
};
