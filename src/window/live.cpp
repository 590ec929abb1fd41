// The live-run frame: a long run shown in its pane as it happens, its progress in the run strip,
// the busy state around it, and a stop or a close of the window during it.
#include "window/mainform.h"

#include "bridge/livetext.h"
#include "bridge/progress.h"
#include "bridge/run.h"
#include "window/desktop.h"
#include "window/pane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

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
// Stop and closing the window end a live run as closing a terminal ends its command.
constexpr int kCloseGraceMs = 3'000;
// The time left moves on between the tool's readings too.
constexpr int kProgressTickMs = 1'000;

int DocumentLength(const QTextDocument *document)
{
    return document->characterCount() - 1; // without the paragraph end that always closes it
}

// Writes a live run into its pane by replacing only the pane's end: from the start of the line
// the run last wrote to the end of the document. That also drops whatever another action
// appended meanwhile, so the pane shows its earlier text and the run's output and nothing else.
class TPaneTail
{
public:
    explicit TPaneTail(QPlainTextEdit *pane) : FPane(pane), FBase(DocumentLength(pane->document()))
    {}

    // Gives how many characters it wrote.
    qsizetype Write(TLiveText &live, qsizetype limit)
    {
        const TLiveText::TTail part = live.TakeTail(limit);
        QTextDocument *document = FPane->document();
        const int length = DocumentLength(document);
        qsizetype start = FBase + part.From;
        QStringView tail = QStringView(live.Text()).sliced(part.From, part.To - part.From);
        if (start > length) {
            // Text the run wrote is gone from the pane: write the run again after what is left
            // of the earlier text.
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

private:
    QPlainTextEdit *FPane;
    qsizetype FBase; // where the run's output begins in the pane
};

// The run strip's bar and the launcher's, both read from the line the tool redraws. The bar
// stays busy (the toolkit's animation) until the tool prints its first percentage.
class TRunProgress
{
public:
    TRunProgress(QProgressBar *bar, TDesktopBus &bus) : FBar(bar), FLauncher(bus)
    {
        FClock.start();
        FBar->setRange(0, 0);
        FBar->setFormat(QString());
    }

    void Read(const QString &text)
    {
        const std::optional<double> percent = LastPercentage(LastLine(text));
        if (!percent)
            return;
        FPercent = percent;
        FTimeLeft.Read(FClock.elapsed(), *FPercent);
        Show();
    }

    void Tick()
    {
        if (!FPercent)
            return;
        FTimeLeft.Tick(FClock.elapsed());
        Show();
    }

private:
    void Show()
    {
        FBar->setRange(0, 1000);
        FBar->setValue(int(std::lround(*FPercent * 10)));
        FBar->setFormat(ProgressText(*FPercent, FTimeLeft.Seconds()));
        FLauncher.Show(*FPercent);
    }

    QProgressBar *FBar;
    QElapsedTimer FClock;
    TTimeLeft FTimeLeft;
    std::optional<double> FPercent;
    TLauncherProgress FLauncher;
};

// The size of the next part of a backlog, from the pace of the writes so far.
class TPartSize
{
public:
    qsizetype Limit() const { return FLimit; }
    void Wrote(qsizetype characters, qint64 nanoseconds)
    {
        if (characters < kLivePartMin || nanoseconds <= 0)
            return; // too little to tell the pace by
        const double perMs = double(characters) * 1e6 / double(nanoseconds);
        FLimit = std::clamp(qsizetype(perMs * kLivePartMs), kLivePartMin, kLivePartMax);
    }

private:
    qsizetype FLimit = kLivePartFirst;
};

} // namespace

TDesktopBus &TMainForm::DesktopBus()
{
    if (!FDesktopBus)
        FDesktopBus = new TDesktopBus(this);
    return *FDesktopBus;
}

int TMainForm::RunVesk(const QStringList &arguments, QString &output)
{
    const TRunClock clock;
    const int status = ::RunVesk(FVeskPath, arguments, output);
    FRunLog->Add(clock.Record(FVeskPath, arguments, TRunKind::Captured, status, output));
    return status;
}

bool TMainForm::RefuseNotPassable(const QStringList &arguments)
{
    const QString problem = NotPassableText(FVeskPath, arguments);
    if (problem.isEmpty())
        return false;
    ShowProblem(problem, true);
    return true;
}

int TMainForm::RunVeskLive(const QStringList &arguments, QPlainTextEdit *pane)
{
    const TRunClock clock;
    QString shown;
    const int status = RunLive(arguments, pane, shown);
    FRunLog->Add(clock.Record(FVeskPath, arguments, TRunKind::Live, status, shown));
    return status;
}

int TMainForm::RunLive(const QStringList &arguments, QPlainTextEdit *pane, QString &shown)
{
    if (FVeskPath.isEmpty()) {
        shown = NotFoundText();
        AppendLine(pane, shown);
        return kNotStarted;
    }
    shown = NotPassableText(FVeskPath, arguments);
    if (!shown.isEmpty()) {
        AppendLine(pane, shown);
        return kNotStarted;
    }

    QProcess process;
    PrepareVesk(process, FVeskPath, arguments);
    TLiveText live;
    TPaneTail writer(pane);
    TRunProgress progress(FRunProgress, DesktopBus());
    TPartSize partSize;
    QElapsedTimer sinceWrite; // from the start of the last write
    QTimer later;
    later.setSingleShot(true);
    later.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    bool ended = false;

    // A write that took long (a line of megabytes is laid out whole each time) is followed by as
    // long a pause before the next, so what the tool sends meanwhile goes out in one write
    // instead of a pipe's worth at a time, and the window has half of the time to answer.
    qint64 frameMs = kLiveWriteMs;
    const auto writeLater = [&] {
        if (!later.isActive())
            later.start(int(std::max<qint64>(0, frameMs - sinceWrite.elapsed())));
    };
    // Every read claims the pane back, also one that shows nothing new (a lone carriage return,
    // the first byte of a character): what another action appended goes at the next write.
    bool claimed = true;
    const auto write = [&] {
        if (live.HasUnwritten() || !claimed) {
            claimed = true;
            sinceWrite.start();
            const qsizetype written = writer.Write(live, partSize.Limit());
            partSize.Wrote(written, sinceWrite.nsecsElapsed());
            frameMs = std::max<qint64>(kLiveWriteMs, 2 * sinceWrite.elapsed());
            progress.Read(live.Text());
        }
        if (FClosing || (ended && !live.HasUnwritten()))
            loop.quit();
        else if (live.HasUnwritten()) // a backlog: its next part once pending events are handled
            later.start(0);
    };
    const auto read = [&] {
        const QByteArray bytes = process.readAll();
        if (bytes.isEmpty())
            return;
        live.AddBytes(bytes);
        claimed = false;
        if (later.isActive())
            return;
        // Output after a quiet spell goes out at once, so a lone progress line shows without
        // delay; a burst waits for the rest of its frame.
        if (!sinceWrite.isValid() || sinceWrite.elapsed() >= frameMs)
            write();
        else
            writeLater();
    };
    const auto end = [&] {
        if (ended || process.state() != QProcess::NotRunning)
            return;
        ended = true;
        const QByteArray rest = process.readAll();
        if (!rest.isEmpty())
            claimed = false;
        live.AddBytes(rest);
        live.Finish();
        if (!later.isActive())
            write();
    };
    connect(&later, &QTimer::timeout, &loop, write);
    connect(&process, &QProcess::readyRead, &loop, read);
    connect(&process, &QProcess::finished, &loop, end);
    connect(&process, &QProcess::errorOccurred, &loop, end);

    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        shown = CouldNotRunText(FVeskPath, process);
        AppendLine(pane, shown);
        return kNotStarted;
    }

    FLiveProcess = &process;
    FStopping = false;
    FRunProgress->show();
    FStopButton->show();
    const auto hideStrip = qScopeGuard([this] {
        FRunProgress->hide();
        FStopButton->hide();
    });
    QTimer tick;
    tick.setInterval(kProgressTickMs);
    connect(&tick, &QTimer::timeout, &loop, [&] { progress.Tick(); });
    tick.start();
    // The window goes on handling events here; short actions started meanwhile run to their
    // end inside this loop. Only the child's signals, the writes it causes, the progress tick,
    // a close of the window or the application's end wake it; it returns once the child has
    // ended and all it wrote is in the pane. Stop ends the child, and so the loop.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    FLiveProcess = nullptr;
    const bool stopped = std::exchange(FStopping, false);
    tick.stop();
    later.stop();
    if (process.state() != QProcess::NotRunning) // the application is ending without a close
        StopProcess(process, kCloseGraceMs);

    if (!FClosing) {
        const QByteArray rest = process.readAll();
        if (!rest.isEmpty())
            claimed = false;
        live.AddBytes(rest);
        live.Finish();
        while (live.HasUnwritten() || !claimed) {
            claimed = true;
            writer.Write(live, std::numeric_limits<qsizetype>::max());
        }
        if (stopped)
            AppendLine(pane, QStringLiteral("Stopped."));
    }
    shown = live.Text();
    const int status = RunStatus(process);
    // A tool that ends cleanly on SIGTERM, or on its own just as Stop was pressed, still did not
    // finish what it was asked to do.
    return stopped && status == 0 ? 128 + 15 : status;
}

void TMainForm::SetBusy(bool busy)
{
    const bool wasBusy = FBusy;
    FBusy = busy;
    for (QPushButton *button :
         {FDownloadButton, FRemoveButton, FModelsRefreshButton, FCheckUpdateButton, FCloseButton,
          FReloadButton, FAgentsRefreshButton})
        button->setEnabled(!busy);
    // Each of these comes back only by its own rule, never by the end of a busy spell.
    if (busy) {
        FConnectButton->setEnabled(false);
        FUpdateNowButton->setEnabled(false);
    }
    // The window stays usable during a live run, so the pointer that says so.
    if (busy && !wasBusy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (!busy && wasBusy)
        QApplication::restoreOverrideCursor();
}

int TMainForm::RunLiveAction(const QStringList &arguments, QPlainTextEdit *pane,
                             const QString &echo)
{
    // The bus is looked for beside the run, which starts now whether the desktop answers or not.
    DesktopBus().Connect();
    SetBusy(true);
    const auto unbusy = qScopeGuard([this] {
        SetBusy(false);
        // The caller reports once this returns; the notice carries what the status line says
        // then, and goes only to a user who is looking elsewhere.
        if (!FClosing && !isActiveWindow())
            QTimer::singleShot(0, this,
                               [this] { SendRunNotice(DesktopBus(), FStatusLabel->text()); });
    });
    if (!echo.isEmpty())
        AppendLine(pane, echo);
    return RunVeskLive(arguments, pane);
}

void TMainForm::StopButtonClick()
{
    // A second press while the tool is stopping changes nothing: its grace period runs on.
    if (FLiveProcess == nullptr || FStopping || FLiveProcess->state() == QProcess::NotRunning)
        return;
    FStopping = true;
    StopProcessLater(*FLiveProcess, kCloseGraceMs);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!FLiveProcess)
        return;
    FClosing = true;
    // The window goes at once; a tool that is slow to stop must not keep it on the screen.
    hide();
    StopProcess(*FLiveProcess, kCloseGraceMs);
}
