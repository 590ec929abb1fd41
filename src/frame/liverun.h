#pragma once

#include "core/livetext.h"
#include "core/run.h"
#include "frame/runprogress.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QLabel;
class TRunBar;
class TOutputPane;
class QWidget;

// The run strip's controls, shown for exactly the run.
struct TRunStrip
{
    QLabel *Label; // what runs
    TRunBar *Bar;
    QWidget *Stop;
};

// One run of the tool shown live in a pane: its output as it arrives, its progress in the run
// strip, Stop, and a close of the window during it. The window goes on handling its events while
// the run waits, so short actions started meanwhile run to their end inside it.
class TLiveRun : public QObject
{
public:
    TLiveRun(const QString &program, const QStringList &arguments, TOutputPane *pane,
             const TRunStrip &strip, TDesktopBus &bus);
    ~TLiveRun() override;

    // Starts the tool and returns once it has ended and all it wrote is in the pane: its run
    // status, or kNotStarted with the reason in the pane. A run that Stop ended counts as
    // failed even when the tool exits with 0 on SIGTERM.
    int Exec();

    // Stop: SIGTERM to the tool now, SIGKILL once the grace period has passed. A second call
    // while the tool is stopping changes nothing.
    void Stop();
    // The window is closing: the tool is stopped before this returns, and the pane is written
    // no more.
    void Close();

    bool IsStopping() const { return FStopping; }
    // Once Exec has returned: the signal that ended the tool, and whether Stop or a close of the
    // window did.
    TRunEnding Ending() const { return {EndSignal(FProcess), FStopping || FClosing}; }
    // What the run put in its pane: the tool's output as the pane shows it, or why it did not
    // start.
    QStringView Shown() const { return FNotStarted.isEmpty() ? FLive.Output() : FNotStarted; }

private:
    bool Start();
    void ShowStrip(bool shown);
    void Read();
    void Show(QByteArrayView bytes);
    void Ended();
    void WriteRest();
    int Status() const;

    QString FProgram;
    TOutputPane *FPane;
    TRunStrip FStrip;
    QProcess FProcess;
    TLiveText FLive;
    QString FNotStarted;
    TRunProgress FProgress;
    QTimer FTick; // the progress estimate's own pace
    QEventLoop FLoop;
    bool FEnded = false;
    bool FStopping = false;
    bool FClosing = false;
};
