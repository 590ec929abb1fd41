#pragma once

#include "core/livetext.h"
#include "core/veskrun.h"
#include "frame/runprogress.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class TRunBar;
class TOutputPane;

// One run of the tool shown live in a pane: its output as it arrives, as a terminal shows it, and
// its progress in the run strip's bar. Awaited, it gives its outcome once all the tool wrote is
// in the pane, with the pane's view of the output and its last line.
class TLiveRun : public QObject
{
public:
    TLiveRun(const QString &program, const QStringList &arguments, TOutputPane *pane, TRunBar *bar,
             TDesktopBus &bus, std::shared_ptr<const TRunShare> share, QObject *parent);

    // A run that cannot start says why in the pane.
    void Start();
    // The window is closing: the tool is stopped as by Stop, and the pane is written no more.
    void Close();

    // Stop goes to the run itself.
    TVeskRun &Run() { return FRun; }
    // Once ended: the outcome, its output what the run put in its pane (as much of it as the
    // command log keeps), or why it did not start.
    const TRunResult &Result() const { return FResult; }

    auto operator co_await() noexcept
    {
        struct TAwaiter
        {
            TLiveRun &Live;
            bool await_ready() const noexcept { return Live.FRun.IsEnded(); }
            void await_suspend(std::coroutine_handle<> awaiting)
            {
                QObject::connect(
                    &Live.FRun, &TVeskRun::Ended, &Live, [awaiting] { awaiting.resume(); },
                    Qt::SingleShotConnection);
            }
            TRunResult await_resume() const { return Live.FResult; }
        };
        return TAwaiter{*this};
    }

private:
    void Show(QByteArrayView bytes);
    void Ended();

    TOutputPane *FPane;
    TVeskRun FRun;
    TLiveText FLive;
    TRunProgress FProgress;
    QTimer FTick; // the progress estimate's own pace
    TRunResult FResult;
    bool FClosing = false;
};
