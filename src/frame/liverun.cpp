#include "frame/liverun.h"

#include "core/run.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kProgressTickMs = 1'000;
// A tool that writes without pause moves the pulse no faster than this, which still reads as
// steady motion.
constexpr int kPulsesPerSecond = 10;
// The pulse's block is this share of the bar, and crosses it in this many steps.
constexpr int kPulseBlockShare = 5;
constexpr int kPulseSteps = 10;
// A pulsing bar's range: any but an empty one.
constexpr int kBarRange = 1000;

} // namespace

TRunBar::TRunBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, kBarRange);
}

void TRunBar::StartPulse()
{
    FPulsing = true;
    FStep = 0;
    FPulseText.clear();
    // No value: the bar says no percentage to a screen reader, and paints none of its own.
    reset();
    setFormat(QString());
    update();
}

void TRunBar::Pulse()
{
    ++FStep;
    update();
}

void TRunBar::SetPulseText(const QString &text)
{
    if (text == FPulseText)
        return;
    FPulseText = text;
    update();
}

void TRunBar::ShowPercent(double percent, const QString &text)
{
    if (FPulsing) {
        FPulsing = false;
        update();
    }
    setValue(int(std::lround(percent * kBarRange / 100)));
    setFormat(text);
}

void TRunBar::paintEvent(QPaintEvent *event)
{
    if (!FPulsing) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar bar;
    initStyleOption(&bar);
    // Without a style object the style keeps no animation of its own for this bar.
    bar.styleObject = nullptr;
    bar.minimum = 0;
    bar.maximum = 1;
    bar.progress = 0;
    bar.text = FPulseText;
    bar.textVisible = !FPulseText.isEmpty();
    painter.drawControl(QStyle::CE_ProgressBarGroove, bar);

    // Back and forth, as a pendulum: steps 0 to kPulseSteps, then back to 0.
    const int phase = FStep % (2 * kPulseSteps);
    const int place = phase <= kPulseSteps ? phase : 2 * kPulseSteps - phase;
    QStyleOptionProgressBar block = bar;
    const QRect contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &bar, this);
    const int width = std::max(1, contents.width() / kPulseBlockShare);
    block.rect = QRect(contents.left() + (contents.width() - width) * place / kPulseSteps,
                       contents.top(), width, contents.height());
    block.progress = 1;
    painter.drawControl(QStyle::CE_ProgressBarContents, block);
    if (bar.textVisible) {
        bar.rect = style()->subElementRect(QStyle::SE_ProgressBarLabel, &bar, this);
        painter.drawControl(QStyle::CE_ProgressBarLabel, bar);
    }
}

TRunProgress::TRunProgress(TRunBar *bar, TDesktopBus &bus) : FBar(bar), FLauncher(bus)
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
    FLauncher.Show(*FPercent);
}

TLiveRun::TLiveRun(const QString &program, const QStringList &arguments, TOutputPane *pane,
                   const TRunStrip &strip, TDesktopBus &bus)
    : FProgram(program), FPane(pane), FStrip(strip), FLive(pane->Text()), FProgress(strip.Bar, bus)
{
    PrepareVesk(FProcess, program, arguments);
    FTick.setInterval(kProgressTickMs);
    connect(&FTick, &QTimer::timeout, this, [this] { FProgress.Tick(); });
    connect(&FProcess, &QProcess::readyRead, this, &TLiveRun::Read);
    connect(&FProcess, &QProcess::finished, this, &TLiveRun::Ended);
    connect(&FProcess, &QProcess::errorOccurred, this, &TLiveRun::Ended);
}

TLiveRun::~TLiveRun()
{
    // The tool's last signals must not reach a run that is half gone.
    FProcess.disconnect(this);
}

int TLiveRun::Exec()
{
    if (!Start())
        return kNotStarted;
    ShowStrip(true);
    const auto hideStrip = qScopeGuard([this] { ShowStrip(false); });
    FTick.start();
    // Only the child's signals, the writes they cause, the progress tick, a close of the window
    // or the application's end wake the loop; it returns once the child has ended and all it
    // wrote is in the pane. Stop ends the child, and so the loop.
    if (FProcess.state() != QProcess::NotRunning)
        FLoop.exec();
    FTick.stop();
    if (FProcess.state() != QProcess::NotRunning) // the application is ending without a close
        StopProcess(FProcess, kStopGraceMs);
    if (!FClosing)
        WriteRest();
    return Status();
}

void TLiveRun::Stop()
{
    if (FStopping || FProcess.state() == QProcess::NotRunning)
        return; // its grace period runs on
    FStopping = true;
    StopProcessLater(FProcess, kStopGraceMs);
}

void TLiveRun::Close()
{
    FClosing = true;
    StopProcess(FProcess, kStopGraceMs);
    FLoop.quit();
}

bool TLiveRun::Start()
{
    FProcess.start(QIODevice::ReadOnly);
    if (FProcess.waitForStarted(-1))
        return true;
    FNotStarted = CouldNotRunText(FProgram, FProcess);
    AppendLine(FPane, FNotStarted);
    return false;
}

void TLiveRun::ShowStrip(bool shown)
{
    FStrip.Label->setVisible(shown && !FStrip.Label->text().isEmpty());
    FStrip.Bar->setVisible(shown);
    FStrip.Stop->setVisible(shown);
}

void TLiveRun::Read()
{
    const QByteArray bytes = FProcess.readAll();
    if (bytes.isEmpty() || FClosing)
        return;
    Show(bytes);
    // After the text, which the user waits for more than for the bar.
    FProgress.Alive();
}

// Each read goes into the pane at once: the pane lays out only what it shows, so a flood of
// output costs the window no more than its reading. Every read takes the pane back, also one
// that shows nothing new (a lone carriage return, the first byte of a character).
void TLiveRun::Show(QByteArrayView bytes)
{
    FLive.AddBytes(bytes);
    FPane->TextChanged();
    FPane->ScrollToEnd();
    FProgress.Read(FLive.Output());
}

void TLiveRun::Ended()
{
    if (FEnded || FProcess.state() != QProcess::NotRunning)
        return;
    FEnded = true;
    if (!FClosing) {
        Show(FProcess.readAll());
        FLive.Finish();
        FPane->TextChanged();
    }
    FLoop.quit();
}

// What the tool wrote last, whole, and the word that Stop ended it.
void TLiveRun::WriteRest()
{
    Show(FProcess.readAll());
    FLive.Finish();
    FPane->TextChanged();
    if (FStopping)
        AppendLine(FPane, QCoreApplication::translate("TLiveRun", "Stopped."));
}

int TLiveRun::Status() const
{
    const int status = RunStatus(FProcess);
    // A tool that ends cleanly on SIGTERM, or on its own just as Stop was pressed, still did not
    // finish what it was asked to do.
    return FStopping && status == 0 ? 128 + 15 : status;
}
