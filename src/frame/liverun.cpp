#include "frame/liverun.h"

#include "core/run.h"
#include "widgets/pane.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A tool that writes without pause is shown at most once per frame; each write costs a layout
// and a repaint, which per read would fall far behind the tool.
constexpr int kLiveWriteMs = 16;
// A backlog goes out in parts that each take about this long to lay out, one after the other
// with the window's events handled between them, so it keeps answering while a flood of lines
// is shown. How many characters that is depends on the machine and the font, so it is learnt
// from the writes themselves.
constexpr double kLivePartMs = 6;
constexpr qsizetype kLivePartFirst = 32 * 1024;
constexpr qsizetype kLivePartMin = 4 * 1024;
constexpr qsizetype kLivePartMax = 1024 * 1024;
constexpr int kProgressTickMs = 1'000;
// A tool that writes without pause moves the pulse no faster than this, which still reads as
// steady motion.
constexpr int kPulsesPerSecond = 10;
// The pulse's block is this share of the bar, and crosses it in this many steps.
constexpr int kPulseBlockShare = 5;
constexpr int kPulseSteps = 10;
// A pulsing bar's range: any but an empty one.
constexpr int kBarRange = 1000;

int DocumentLength(const QTextDocument *document)
{
    return document->characterCount() - 1; // without the paragraph end that always closes it
}

} // namespace

TPaneTail::TPaneTail(QPlainTextEdit *pane) : FPane(pane), FBase(DocumentLength(pane->document())) {}

qsizetype TPaneTail::Write(TLiveText &live, qsizetype limit)
{
    const TLiveText::TTail part = live.TakeTail(limit);
    QTextDocument *document = FPane->document();
    const int length = DocumentLength(document);
    qsizetype start = FBase + part.From;
    QStringView tail = QStringView(live.Text()).sliced(part.From, part.To - part.From);
    if (start > length) {
        // Text the run wrote is gone from the pane: write the run again after what is left of
        // the earlier text.
        FBase = std::min<qsizetype>(FBase, length);
        start = FBase;
        tail = QStringView(live.Text()).first(part.To);
    }
    QTextCursor cursor(document);
    cursor.setPosition(int(start));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(tail.toString());
    FPane->moveCursor(QTextCursor::End);
    FPane->verticalScrollBar()->setValue(FPane->verticalScrollBar()->maximum());
    return tail.size();
}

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

void TRunProgress::Read(const QString &text)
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

TPartSize::TPartSize() : FLimit(kLivePartFirst) {}

void TPartSize::Wrote(qsizetype characters, qint64 nanoseconds)
{
    if (characters < kLivePartMin || nanoseconds <= 0)
        return; // too little to tell the pace by
    const double perMs = double(characters) * 1e6 / double(nanoseconds);
    FLimit = std::clamp(qsizetype(perMs * kLivePartMs), kLivePartMin, kLivePartMax);
}

TLiveRun::TLiveRun(const QString &program, const QStringList &arguments, QPlainTextEdit *pane,
                   const TRunStrip &strip, TDesktopBus &bus)
    : FProgram(program), FPane(pane), FStrip(strip), FWriter(pane), FProgress(strip.Bar, bus),
      FFrameMs(kLiveWriteMs)
{
    PrepareVesk(FProcess, program, arguments);
    FLater.setSingleShot(true);
    FLater.setTimerType(Qt::PreciseTimer);
    FTick.setInterval(kProgressTickMs);
    connect(&FLater, &QTimer::timeout, this, &TLiveRun::Write);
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
    FLater.stop();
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
    if (bytes.isEmpty())
        return;
    FLive.AddBytes(bytes);
    // Every read claims the pane back, also one that shows nothing new (a lone carriage return,
    // the first byte of a character): what another action appended goes at the next write.
    FClaimed = false;
    // Output after a quiet spell goes out at once, so a lone progress line shows without delay;
    // a burst waits for the rest of its frame.
    if (!FLater.isActive()) {
        if (!FSinceWrite.isValid() || FSinceWrite.elapsed() >= FFrameMs)
            Write();
        else
            WriteLater();
    }
    // After the text, which the user waits for more than for the bar.
    FProgress.Alive();
}

void TLiveRun::WriteLater()
{
    if (!FLater.isActive())
        FLater.start(int(std::max<qint64>(0, FFrameMs - FSinceWrite.elapsed())));
}

void TLiveRun::Write()
{
    if (FLive.HasUnwritten() || !FClaimed) {
        FClaimed = true;
        FSinceWrite.start();
        const qsizetype written = FWriter.Write(FLive, FPartSize.Limit());
        FPartSize.Wrote(written, FSinceWrite.nsecsElapsed());
        // A write that took long (a line of megabytes is laid out whole each time) is followed
        // by as long a pause before the next, so what the tool sends meanwhile goes out in one
        // write instead of a pipe's worth at a time, and the window has half of the time to
        // answer.
        FFrameMs = std::max<qint64>(kLiveWriteMs, 2 * FSinceWrite.elapsed());
        FProgress.Read(FLive.Text());
    }
    if (FClosing || (FEnded && !FLive.HasUnwritten()))
        FLoop.quit();
    else if (FLive.HasUnwritten()) // a backlog: its next part once pending events are handled
        FLater.start(0);
}

void TLiveRun::Ended()
{
    if (FEnded || FProcess.state() != QProcess::NotRunning)
        return;
    FEnded = true;
    const QByteArray rest = FProcess.readAll();
    if (!rest.isEmpty())
        FClaimed = false;
    FLive.AddBytes(rest);
    FLive.Finish();
    if (!FLater.isActive())
        Write();
}

// What the tool wrote last, whole, and the word that Stop ended it.
void TLiveRun::WriteRest()
{
    const QByteArray rest = FProcess.readAll();
    if (!rest.isEmpty())
        FClaimed = false;
    FLive.AddBytes(rest);
    FLive.Finish();
    while (FLive.HasUnwritten() || !FClaimed) {
        FClaimed = true;
        FWriter.Write(FLive, std::numeric_limits<qsizetype>::max());
    }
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
