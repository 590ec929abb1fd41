#include "frame/liverun.h"

#include "core/run.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/runbar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kProgressTickMs = 1'000;

} // namespace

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
