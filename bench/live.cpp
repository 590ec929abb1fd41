// Capture and live runs: a capture's speed and memory against a reader that keeps what it
// reads, the live pane against one setPlainText of its text, the pane at ten times the output,
// a silent tool's cost and the delay of a lone line.
#include "bench.h"

#include "core/run.h"
#include "frame/mainform.h"
#include "widgets/outputpane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A reader as plain as one keeping its output can be: the pipe read straight into one buffer
// that doubles as it fills. Gives MB/s, or 0 when the tool could not run.
double KeepingReaderMbPerS(long megabytes)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const QByteArray program = kStandIn.toLocal8Bit();
    const QByteArray amount = QByteArray::number(qlonglong(megabytes));
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("capture"),
                    const_cast<char *>(amount.constData()), nullptr};
    const double start = NowMs();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return 0;
    }
    size_t capacity = 64 * 1024;
    size_t total = 0;
    char *kept = static_cast<char *>(std::malloc(capacity));
    for (;;) {
        if (capacity - total < 64 * 1024) {
            capacity *= 2;
            kept = static_cast<char *>(std::realloc(kept, capacity));
        }
        const ssize_t got = read(pipeEnds[0], kept + total, capacity - total);
        if (got <= 0)
            break;
        total += size_t(got);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = (NowMs() - start) / 1e3;
    // Looked at, so that the reads cannot be thought away.
    const bool whole = total > 0 && kept[total - 1] == '\n';
    std::free(kept);
    return whole ? double(total) / (1024.0 * 1024.0) / seconds : 0;
}

// The longest time the window handled no event: a 1 ms timer that comes late by that much.
class TStallWatch
{
public:
    TStallWatch()
    {
        FTick.setTimerType(Qt::PreciseTimer);
        FTick.setInterval(1);
        QObject::connect(&FTick, &QTimer::timeout, [this] {
            const double now = NowMs();
            FLongest = std::max(FLongest, now - FLast);
            FLast = now;
        });
        FLast = NowMs();
        FTick.start();
    }
    double Longest() const { return FLongest; }

private:
    QTimer FTick;
    double FLast = 0;
    double FLongest = 0;
};

QStringList LiveTab(const QString &vesk)
{
    return {QStringLiteral("--vesk"), vesk, QStringLiteral("--tab"), QStringLiteral("models")};
}

} // namespace

int RunCapture()
{
    const long megabytes = gQuick ? 16 : 256;
    QList<double> ours;
    QList<double> baseline;
    QString output;
    for (int i = 0; i < (gQuick ? 1 : 3); ++i) {
        baseline.append(KeepingReaderMbPerS(megabytes));
        output = QString();
        const double start = NowMs();
        TRunResult run =
            Captured(kStandIn, {QStringLiteral("capture"), QString::number(megabytes)});
        output = std::move(run.Output);
        const double seconds = (NowMs() - start) / 1e3;
        if (!run.Succeeded() || output.size() < megabytes * 1024 * 1024 - 1024) {
            std::fprintf(stderr, "capture: status %d, %lld characters\n", run.ShellStatus(),
                         (long long)output.size());
            return 1;
        }
        ours.append(double(megabytes) / seconds);
    }
    if (baseline.contains(0.0))
        return 1;
    Value("capture_ours", Median(ours));
    Value("capture_base", Median(baseline));
    return 0;
}

// The longest time the window's event loop is held while a read of the settings takes 5 s, beside
// the same window left idle as long, which shows how steady the machine's own timers are.
int RunCapturedStall()
{
    const int delayMs = gQuick ? 300 : 5'000;
    qputenv("VESK_BENCH_SETTINGS", "30");
    TMainForm form({QStringLiteral("--vesk"), kStandIn});
    ShowAndWait(&form);
    qputenv("VESK_BENCH_CONFIG_DELAY_MS", QByteArray::number(delayMs));
    double took = 0;
    {
        const TStallWatch stall;
        const double start = NowMs();
        Await(form.ReloadButtonClick());
        took = NowMs() - start;
        Value("stall_ours", stall.Longest());
    }
    qunsetenv("VESK_BENCH_CONFIG_DELAY_MS");
    if (took < delayMs)
        return 1; // the read did not wait: the stand-in was not slow
    {
        const TStallWatch stall;
        const double start = NowMs();
        while (NowMs() - start < took)
            WaitForEvents();
        Value("stall_idle", stall.Longest());
    }
    return 0;
}

// One capture in a process of its own: how far it raised the peak memory above the window's.
int RunCapturePeak()
{
    const long megabytes = gQuick ? 16 : 256;
    const double before = ResidentMb();
    const TRunResult run =
        Captured(kStandIn, {QStringLiteral("capture"), QString::number(megabytes)});
    if (!run.Succeeded())
        return 1;
    Value("capture_peak", PeakResidentMb() - before);
    Value("capture_size", double(megabytes));
    return 0;
}

int RunLivePane()
{
    const QString lines = gQuick ? QStringLiteral("20000") : QStringLiteral("400000");
    const QString redraws = gQuick ? QStringLiteral("500") : QStringLiteral("10000");
    QList<double> ours;
    QList<double> baseline;
    QList<double> stalls;
    for (int i = 0; i < (gQuick ? 1 : 3); ++i) {
        QString shown;
        {
            TMainForm form(LiveTab(kStandIn));
            ShowAndWait(&form);
            auto *pane = Find<TOutputPane>(&form, "FModelsOutput");
            const TStallWatch stall;
            const double start = NowMs();
            const bool done =
                Await(form.RunVeskLive({QStringLiteral("livepane"), lines, redraws}, pane))
                    .Succeeded();
            QCoreApplication::processEvents();
            ours.append((NowMs() - start) / 1e3);
            stalls.append(stall.Longest());
            if (!done)
                return 1;
            shown = pane->toPlainText();
        }
        {
            // The toolkit's own plain-text edit in the pane's place, of its size and font.
            TMainForm form(LiveTab(QString()));
            ShowAndWait(&form);
            auto *own = Find<TOutputPane>(&form, "FModelsOutput");
            auto *pane = new QPlainTextEdit(own->parentWidget());
            pane->setReadOnly(true);
            pane->setFont(own->font());
            pane->setGeometry(own->geometry());
            own->hide();
            pane->show();
            QCoreApplication::processEvents();
            const double start = NowMs();
            pane->setPlainText(shown);
            pane->moveCursor(QTextCursor::End);
            pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            baseline.append((NowMs() - start) / 1e3);
        }
    }
    Value("live_ours", Median(ours));
    Value("live_base", Median(baseline));
    Value("live_stall", *std::max_element(stalls.cbegin(), stalls.cend()));
    return 0;
}

// One live run of lines (52 bytes each) and 10,000 redraws in a process of its own: its time, its
// longest stall and how far it raised the process's peak memory above the window's own.
int RunLiveLarge()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--lines"));
    const long lines = at >= 0 ? arguments.value(at + 1).toLong() : 0;
    if (lines <= 0)
        return 2;
    TMainForm form(LiveTab(kStandIn));
    ShowAndWait(&form);
    auto *pane = Find<TOutputPane>(&form, "FModelsOutput");
    const double before = ResidentMb();
    const TStallWatch stall;
    const double start = NowMs();
    const bool done = Await(form.RunVeskLive({QStringLiteral("livepane"), QString::number(lines),
                                              QStringLiteral("10000")},
                                             pane))
                          .Succeeded();
    QCoreApplication::processEvents();
    const double took = (NowMs() - start) / 1e3;
    if (!done)
        return 1;
    Value("large_time", took);
    Value("large_stall", stall.Longest());
    Value("large_peak", PeakResidentMb() - before);
    Value("large_bytes", double(lines) * 52 / (1024.0 * 1024.0));
    return 0;
}

// One live run of words in a process of its own: its time for megabytes of them in lines of the
// width given, or with no line end at all.
int RunLiveText()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype megabytes = arguments.indexOf(QStringLiteral("--megabytes"));
    const qsizetype width = arguments.indexOf(QStringLiteral("--width"));
    if (megabytes < 0 || width < 0)
        return 2;
    TMainForm form(LiveTab(kStandIn));
    ShowAndWait(&form);
    auto *pane = Find<TOutputPane>(&form, "FModelsOutput");
    const double start = NowMs();
    const bool done =
        Await(form.RunVeskLive({QStringLiteral("text"), arguments.value(megabytes + 1),
                                arguments.value(width + 1)},
                               pane))
            .Succeeded();
    QCoreApplication::processEvents();
    if (!done)
        return 1;
    Value("text_time", (NowMs() - start) / 1e3);
    return 0;
}

int RunIdle()
{
    TMainForm form(LiveTab(kStandIn));
    ShowAndWait(&form);
    auto *pane = Find<TOutputPane>(&form, "FModelsOutput");
    const double before = CpuSeconds();
    const bool done =
        Await(form.RunVeskLive({QStringLiteral("silent"),
                                gQuick ? QStringLiteral("500") : QStringLiteral("5000")},
                               pane))
            .Succeeded();
    Value("idle_cpu", CpuSeconds() - before);
    return done ? 0 : 1;
}

int RunLatency()
{
    TMainForm form(LiveTab(kStandIn));
    ShowAndWait(&form);
    auto *pane = Find<TOutputPane>(&form, "FModelsOutput");
    QList<double> delays;
    QObject::connect(pane, &TOutputPane::textChanged, [&] {
        bool ok = false;
        const TPaneText &text = pane->Text();
        const long long stamp = text.Line(text.LineCount() - 1).toLongLong(&ok);
        if (!ok)
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        delays.append(double(now.tv_sec * 1'000'000'000LL + now.tv_nsec - stamp) / 1e6);
    });
    const bool done =
        Await(form.RunVeskLive(
                  {QStringLiteral("paced"), gQuick ? QStringLiteral("10") : QStringLiteral("200")},
                  pane))
            .Succeeded();
    if (!done || delays.isEmpty())
        return 1;
    Value("latency_median", Median(delays));
    Value("latency_worst", *std::max_element(delays.cbegin(), delays.cend()));
    return 0;
}
