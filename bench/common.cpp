/*
 * Measures time, processor use and memory, hands values to the table, and drives the event loop
 * until something has finished. The waits build on each other: WaitForEvents handles one batch,
 * AwaitRuns repeats it until TVeskRun counts no run going, and ShowAndWait calls AwaitRuns before
 * showing a window, so that earlier runs don't fall into its first paint. Value prints the lines
 * that the table's process reads from a child's standard output.
 */
#include "bench.h"

#include <QEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

const QString kStandIn = QStringLiteral(BENCH_STANDIN);
bool gQuick = false;

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    // Sorts the function's own copy: 4, 1, 3, 2 becomes 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values.at(middle)
                                  : (values.at(middle - 1) + values.at(middle)) / 2;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kilobytes, so one division gives megabytes.
    return double(usage.ru_maxrss) / 1024.0;
}

void Value(const char *key, double value)
{
    // RunFigure splits this line at spaces and accepts exactly three fields, so a key must not
    // contain a space.
    std::printf("VALUE %s %.6f\n", key, value);
    std::fflush(stdout);
}

void Value(const QByteArray &key, double value)
{
    Value(key.constData(), value);
}

namespace {

class TPaintWatch : public QObject
{
public:
    explicit TPaintWatch(QWidget *widget) : FWidget(widget) { widget->installEventFilter(this); }
    void ShowAndWait()
    {
        FWidget->show();
        while (!FPainted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the widget paints, but the loop tests FPainted after
        // processEvents returns, when the painting is done.
        if (watched == FWidget && event->type() == QEvent::Paint)
            FPainted = true;
        return false;
    }

private:
    QWidget *FWidget;
    bool FPainted = false;
};

} // namespace

void WaitForEvents()
{
    // Ends the wait below after about 100 ms when no other event comes, so that callers test their
    // condition again.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(100);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void AwaitRuns()
{
    do {
        while (TVeskRun::Going() > 0)
            WaitForEvents();
        // Code that awaited a run may go on here and start another, hence the second look at the
        // count.
        QCoreApplication::processEvents();
    } while (TVeskRun::Going() > 0);
}

TRunResult Captured(const QString &program, const QStringList &arguments)
{
    TVeskRun run(program, arguments);
    QEventLoop loop;
    QObject::connect(&run, &TVeskRun::Ended, &loop, &QEventLoop::quit);
    run.Start();
    // A run that ended inside Start has already sent its signal, and exec would then wait for a
    // quit that doesn't come.
    if (!run.IsEnded())
        loop.exec();
    return run.Result();
}

void ShowAndWait(QWidget *widget)
{
    AwaitRuns();
    TPaintWatch watch(widget);
    watch.ShowAndWait();
}

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArray BareRun(const QStringList &arguments)
{
    QProcess process;
    process.start(kStandIn, arguments);
    process.waitForFinished(-1);
    return process.readAll();
}

QStringList Args(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list.append(QString::fromLatin1(word));
    return list;
}

QByteArray Thousands(long number)
{
    QByteArray digits = QByteArray::number(qlonglong(number));
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return digits;
}
