#include "frame/liverun.h"

#include "core/progress.h"
#include "core/runlog.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/runbar.h"

#include <QCoreApplication>

namespace {

constexpr int kProgressTickMs = 1'000;

} // namespace

TLiveRun::TLiveRun(const QString &program, const QStringList &arguments, TOutputPane *pane,
                   TRunBar *bar, TDesktopBus &bus, std::shared_ptr<const TRunShare> share,
                   QObject *parent)
    : QObject(parent), FPane(pane), FRun(program, arguments, 0), FLive(pane->Text()),
      FProgress(bar, bus, std::move(share))
{
    FTick.setInterval(kProgressTickMs);
    connect(&FTick, &QTimer::timeout, this, [this] { FProgress.Tick(); });
    FRun.ReadLive([this](QByteArrayView bytes) {
        if (FClosing)
            return;
        Show(bytes);
        // After the text, which the user waits for more than for the bar.
        FProgress.Alive();
    });
    // Made before any await of the run, so the pane is complete before the awaiting goes on.
    connect(&FRun, &TVeskRun::Ended, this, &TLiveRun::Ended);
}

void TLiveRun::Start()
{
    FRun.Start();
    if (!FRun.IsEnded())
        FTick.start();
}

void TLiveRun::Close()
{
    FClosing = true;
    FRun.Close();
}

// Each read goes into the pane at once: the pane lays out only what it shows, so a flood of
// output costs the window no more than its reading. Every read takes the pane back, also one
// that shows nothing new (a lone carriage return, the first byte of a character).
void TLiveRun::Show(QByteArrayView bytes)
{
    FLive.AddBytes(bytes);
    FPane->ShowTextChanges();
    FPane->ScrollToEnd();
    FProgress.Read(FLive.Output());
}

// What the tool wrote last, whole, and the word that Stop ended it.
void TLiveRun::Ended()
{
    FTick.stop();
    FResult = FRun.Result();
    if (!FResult.Started) {
        if (!FClosing)
            AppendLine(FPane, FResult.Output);
        return;
    }
    if (!FClosing) {
        FLive.Finish();
        FPane->ShowTextChanges();
        FPane->ScrollToEnd();
        if (FResult.EndedBy == TEndedBy::Stop)
            AppendLine(FPane, QCoreApplication::translate("TLiveRun", "Stopped."));
    }
    FResult.Output = KeptOutput(FLive.Output());
    FResult.LastLine = LastLine(FLive.Output()).toString();
}
