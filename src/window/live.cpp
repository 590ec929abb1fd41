// The live-run frame: a long run shown in its pane as it happens, the busy state around it,
// and a close of the window during it.
#include "window/mainform.h"

#include "bridge/livetext.h"
#include "bridge/run.h"
#include "window/pane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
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
// Closing the window stops a live run as closing a terminal stops its command.
constexpr int kCloseGraceMs = 3'000;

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

int TMainForm::RunVesk(const QStringList &arguments, QString &output)
{
    return ::RunVesk(FVeskPath, arguments, output);
}

int TMainForm::RunVeskLive(const QStringList &arguments, QPlainTextEdit *pane)
{
    if (FVeskPath.isEmpty()) {
        AppendLine(pane, NotFoundText());
        return kNotStarted;
    }

    QProcess process;
    PrepareVesk(process, FVeskPath, arguments);
    TLiveText live;
    TPaneTail writer(pane);
    TPartSize partSize;
    QElapsedTimer sinceWrite; // from the start of the last write
    QTimer later;
    later.setSingleShot(true);
    later.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    bool ended = false;

    const auto writeLater = [&] {
        if (!later.isActive())
            later.start(int(std::max<qint64>(0, kLiveWriteMs - sinceWrite.elapsed())));
    };
    const auto write = [&] {
        if (live.HasUnwritten()) {
            sinceWrite.start();
            const qsizetype written = writer.Write(live, partSize.Limit());
            partSize.Wrote(written, sinceWrite.nsecsElapsed());
        }
        if (FClosing || (ended && !live.HasUnwritten()))
            loop.quit();
        else if (live.HasUnwritten()) // a backlog: its next part once pending events are handled
            later.start(0);
    };
    const auto read = [&] {
        live.AddBytes(process.readAll());
        if (!live.HasUnwritten() || later.isActive())
            return;
        // Output after a quiet spell goes out at once, so a lone progress line shows without
        // delay; a burst waits for the rest of its frame.
        if (!sinceWrite.isValid() || sinceWrite.elapsed() >= kLiveWriteMs)
            write();
        else
            writeLater();
    };
    const auto end = [&] {
        if (ended || process.state() != QProcess::NotRunning)
            return;
        ended = true;
        live.AddBytes(process.readAll());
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
        AppendLine(pane, CouldNotRunText(FVeskPath, process));
        return kNotStarted;
    }

    FLiveProcess = &process;
    // The window goes on handling events here; short actions started meanwhile run to their
    // end inside this loop. Only the child's signals, the writes it causes, a close of the window
    // or the application's end wake it; it returns once the child has ended and all it wrote is
    // in the pane.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    FLiveProcess = nullptr;
    later.stop();
    if (process.state() != QProcess::NotRunning) // the application is ending without a close
        StopProcess(process, kCloseGraceMs);

    if (!FClosing) {
        live.AddBytes(process.readAll());
        live.Finish();
        while (live.HasUnwritten())
            writer.Write(live, std::numeric_limits<qsizetype>::max());
    }
    return RunStatus(process);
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
    SetBusy(true);
    const auto unbusy = qScopeGuard([this] { SetBusy(false); });
    if (!echo.isEmpty())
        AppendLine(pane, echo);
    return RunVeskLive(arguments, pane);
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
