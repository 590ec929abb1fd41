// How fast a tool's output reaches a live pane, and whether the window keeps up meanwhile.
// Each case runs in a process of its own, so its peak memory is its own.
#include "window/mainform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// One row of the table. Both members stay text because they go unchanged onto the child's command
// line; Amount counts lines for "paced" and megabytes for the other kinds.
struct TCase
{
    const char *Kind;
    const char *Amount;
};

constexpr TCase kCases[] = {{"lines", "20"}, {"progress", "20"}, {"mixed", "20"}, {"paced", "100"}};

// CLOCK_MONOTONIC is one clock for the whole machine, so a stamp taken in the tool's process can
// be subtracted from a time read here; a wall clock could be set back in between.
long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Runs one case in this process and prints one RESULT line for the parent. The lambdas below fill
// counters that are locals of this scope, so the run has to end before it is left.
int RunCase(const QString &kind, const QString &amount)
{
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral(BENCH_FLOOD)});
    form.show();
    auto *pane = form.findChild<QPlainTextEdit *>(QStringLiteral("FModelsOutput"));
    const bool paced = kind == u"paced";

    int writes = 0;
    double delaySum = 0;
    double delayMax = 0;
    QObject::connect(pane->document(), &QTextDocument::contentsChanged, [&] {
        ++writes;
        if (!paced)
            return;
        // The last block parses as a number only while a stamped line is the newest; an empty
        // block, as after the closing newline, fails and is left out of the sum.
        bool ok = false;
        const long long stamp = pane->document()->lastBlock().text().toLongLong(&ok);
        if (!ok)
            return;
        const double delay = double(MonotonicNs() - stamp) / 1e6;
        delaySum += delay;
        delayMax = std::max(delayMax, delay);
    });

    // The longest time the window handled no event: a 1 ms timer that is late by that much.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // With ticks at 5 ms and 35 ms the gap is 30 ms, and it replaces a shorter one.
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });

    clock.start();
    tick.start();
    const int status = form.RunVeskLive({QStringLiteral("flood"), kind, amount}, pane);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // main() splits this line at spaces and reads it by position: RESULT is field 0, the status 1
    // and the largest delay 8. Adding or moving a value means changing the indexes and the count
    // of nine there.
    std::printf("RESULT %d %.3f %lld %d %.1f %.1f %.2f %.2f\n", status, seconds,
                (long long)pane->document()->characterCount(), writes, double(longestStall) / 1e6,
                double(usage.ru_maxrss) / 1024.0, writes > 0 ? delaySum / writes : 0.0, delayMax);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == u"--case")
        return RunCase(arguments.at(2), arguments.at(3));

    std::printf("%-9s %-10s %8s %10s %8s %12s %9s  %s\n", "case", "output", "time", "rate",
                "writes", "max stall", "peak RSS", "display delay (mean / max)");
    for (const TCase &item : kCases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QApplication::applicationFilePath(),
                    {QStringLiteral("--case"), QString::fromLatin1(item.Kind),
                     QString::fromLatin1(item.Amount)});
        child.waitForFinished(-1);
        QList<QByteArray> fields;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("RESULT "))
                fields = line.split(' ');
        }
        // A child that died before printing leaves fields empty; the size is tested first so that
        // at(1) is never out of range.
        if (fields.size() != 9 || fields.at(1) != "0") {
            std::printf("%-9s failed\n", item.Kind);
            continue;
        }
        const bool paced = qstrcmp(item.Kind, "paced") == 0;
        const double seconds = fields.at(2).toDouble();
        const QByteArray output =
            paced ? QByteArray(item.Amount) + " lines" : QByteArray(item.Amount) + " MB";
        // Twenty megabytes in 2.5 s read 8.0 MB/s. The paced case has no rate, as the pauses
        // between its lines set its time.
        const QByteArray rate =
            paced ? QByteArray("-")
                  : QByteArray::number(atof(item.Amount) / seconds, 'f', 1) + " MB/s";
        const QByteArray delay = paced ? fields.at(7) + " / " + fields.at(8) + " ms" : "-";
        std::printf("%-9s %-10s %7.2fs %10s %8s %9s ms %6s MB  %s\n", item.Kind, output.constData(),
                    seconds, rate.constData(), fields.at(4).constData(), fields.at(5).constData(),
                    fields.at(6).constData(), delay.constData());
        std::fflush(stdout);
    }
    return 0;
}
