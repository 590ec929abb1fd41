#pragma once

#include "core/progress.h"
#include "platform/desktop.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class TRunBar;

// The run strip's bar and the launcher's, both read from the line the tool redraws. Until the
// tool prints its first percentage the bar pulses a step for each read of output, at most
// kPulsesPerSecond times a second.
class TRunProgress
{
public:
    // The launcher's bar shows the run as its share of the whole; the strip's, the run alone.
    TRunProgress(TRunBar *bar, TDesktopBus &bus, std::shared_ptr<const TRunShare> share = {});

    // The tool wrote something, which may be no more than a carriage return.
    void Alive();
    void Read(QStringView text);
    // The time left moves on between the tool's readings too.
    void Tick();

private:
    void Show();

    TRunBar *FBar;
    std::shared_ptr<const TRunShare> FShare; // null: the run is the whole
    QElapsedTimer FClock;
    QElapsedTimer FSincePulse;
    QString FRate;
    TTimeLeft FTimeLeft;
    std::optional<double> FPercent;
    TLauncherProgress FLauncher;
};
