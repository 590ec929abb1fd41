/*
 * Turns a tool's output into motion and figures on the run strip's bar and in the launcher. Alive
 * moves a pulse until Read finds a percentage in the last line; from then on Show draws
 * percentage, time left and rate, and Tick repeats it between readings. FPercent is not cleared
 * once set, so the pulse does not come back.
 */
#include "frame/runprogress.h"

#include "widgets/runbar.h"

#include <algorithm>
#include <utility>

namespace {

// A tool that writes without pause moves the pulse no faster than this, which still reads as
// steady motion.
constexpr int kPulsesPerSecond = 10;

} // namespace

TRunProgress::TRunProgress(TRunBar *bar, TDesktopBus &bus, std::shared_ptr<const TRunShare> share)
    : FBar(bar), FShare(std::move(share)), FLauncher(bus)
{
    FClock.start();
    FBar->StartPulse();
}

void TRunProgress::Alive()
{
    if (FPercent)
        return;
    if (FSincePulse.isValid() && FSincePulse.elapsed() < 1000 / kPulsesPerSecond)
        return;
    FSincePulse.start();
    FBar->Pulse();
}

void TRunProgress::Read(QStringView text)
{
    const QStringView line = LastLine(text);
    const QStringView rate = LastRate(line);
    const bool rateChanged = rate != FRate;
    if (rateChanged)
        FRate = rate.toString();
    const std::optional<double> percent = LastPercentage(line);
    if (percent) {
        FPercent = percent;
        FTimeLeft.Read(FClock.elapsed(), *FPercent);
    }
    // Text with neither a percentage nor a new rate redraws nothing.
    if (FPercent && (percent || rateChanged))
        Show();
    else if (!FPercent)
        FBar->SetPulseText(FRate);
}

void TRunProgress::Tick()
{
    if (!FPercent)
        return;
    FTimeLeft.Tick(FClock.elapsed());
    Show();
}

void TRunProgress::Show()
{
    FBar->ShowPercent(*FPercent, ProgressText(*FPercent, FTimeLeft.Seconds(), FRate));
    // Step 1 of 4 at 50 % gives (100 + 50) / 4 = 37.5. Steps is read at each call, as the queue
    // may grow or shrink during the run; max keeps 0 steps from being a divisor.
    if (FShare)
        FLauncher.Show((FShare->Step * 100.0 + *FPercent) / std::max(FShare->Steps, 1));
    else
        FLauncher.Show(*FPercent);
}
