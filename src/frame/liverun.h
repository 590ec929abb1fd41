#pragma once

#include "core/livetext.h"
#include "core/progress.h"
#include "core/run.h"
#include "platform/desktop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QWidget;

// The run strip's bar. Until the tool prints a percentage it pulses: a block that moves one step
// at each Pulse() and stands still in between, so a silent tool costs no repaint. The toolkit's
// busy bar animates by itself many times a second, and some styles animate any bar whose range
// is empty, so a pulsing bar keeps a range and draws its block itself.
class TRunBar : public QProgressBar
{
public:
    explicit TRunBar(QWidget *parent);

    // No percentage yet: the block at its first place, with this text over it.
    void StartPulse();
    void Pulse();
    void SetPulseText(const QString &text);
    bool IsPulsing() const { return FPulsing; }
    int PulseStep() const { return FStep; }
    QString PulseText() const { return FPulseText; }
    // A percentage from 0 to 100 and the text that says it; the pulse ends.
    void ShowPercent(double percent, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FPulsing = false;
    int FStep = 0;
    QString FPulseText;
};

// Writes a live run into its pane by replacing only the pane's end: from the start of the line
// the run last wrote to the end of the document. That also drops whatever another action
// appended meanwhile, so the pane shows its earlier text and the run's output and nothing else.
class TPaneTail
{
public:
    explicit TPaneTail(QPlainTextEdit *pane);

    // Gives how many characters it wrote.
    qsizetype Write(TLiveText &live, qsizetype limit);

private:
    QPlainTextEdit *FPane;
    qsizetype FBase; // where the run's output begins in the pane
};

// The run strip's bar and the launcher's, both read from the line the tool redraws. Until the
// tool prints its first percentage the bar pulses a step for each read of output, at most
// kPulsesPerSecond times a second.
class TRunProgress
{
public:
    TRunProgress(TRunBar *bar, TDesktopBus &bus);

    // The tool wrote something, which may be no more than a carriage return.
    void Alive();
    void Read(const QString &text);
    // The time left moves on between the tool's readings too.
    void Tick();

private:
    void Show();

    TRunBar *FBar;
    QElapsedTimer FClock;
    QElapsedTimer FSincePulse;
    QString FRate;
    TTimeLeft FTimeLeft;
    std::optional<double> FPercent;
    TLauncherProgress FLauncher;
};

// The size of the next part of a backlog, from the pace of the writes so far.
class TPartSize
{
public:
    TPartSize();
    qsizetype Limit() const { return FLimit; }
    void Wrote(qsizetype characters, qint64 nanoseconds);

private:
    qsizetype FLimit;
};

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
    TLiveRun(const QString &program, const QStringList &arguments, QPlainTextEdit *pane,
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
    const QString &Shown() const { return FNotStarted.isEmpty() ? FLive.Text() : FNotStarted; }

private:
    bool Start();
    void ShowStrip(bool shown);
    void Read();
    void WriteLater();
    void Write();
    void Ended();
    void WriteRest();
    int Status() const;

    QString FProgram;
    QPlainTextEdit *FPane;
    TRunStrip FStrip;
    QProcess FProcess;
    TLiveText FLive;
    QString FNotStarted;
    TPaneTail FWriter;
    TRunProgress FProgress;
    TPartSize FPartSize;
    QElapsedTimer FSinceWrite; // from the start of the last write
    QTimer FLater;             // the next write
    QTimer FTick;              // the progress estimate's own pace
    QEventLoop FLoop;
    qint64 FFrameMs;
    bool FClaimed = true; // the pane shows all the run has written, nothing else after it
    bool FEnded = false;
    bool FStopping = false;
    bool FClosing = false;
};
