#pragma once

// What every figure of vesk_bench shares: the clock, medians, the values a figure's child
// process hands back to the table, and showing a window until its first paint.

#include "core/task.h"
#include "core/veskrun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

class QWidget;

extern const QString kStandIn;
extern bool gQuick;

double NowMs();
double Median(QList<double> values);
double CpuSeconds();
double ResidentMb();
// The process's peak resident memory so far.
double PeakResidentMb();
// A figure's child hands its values to the table on standard output.
void Value(const char *key, double value);
void Value(const QByteArray &key, double value);

template <typename T> T *Find(QObject *form, const char *name)
{
    T *child = form->findChild<T *>(QString::fromLatin1(name));
    if (child == nullptr) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(2);
    }
    return child;
}

// Shows the window and returns once its first paint, children included, is done.
void ShowAndWait(QWidget *widget);
// Handles what is pending, painting included.
void Settle();

// Handles the events that come, waiting for one without using the processor (processEvents
// with a time ignores WaitForMoreEvents and spins).
void WaitForEvents();
// Until no run of the tool goes and what awaited the last one has gone on: the window's start-up
// and the actions of a click have then ended.
void AwaitRuns();
// A task's value once it has ended, the event loop going meanwhile.
template <typename T> T Await(TTask<T> task)
{
    while (!task.IsDone())
        WaitForEvents();
    AwaitRuns();
    return task.Result();
}
// One captured run as the window's short runs make it, awaited.
TRunResult Captured(const QString &program, const QStringList &arguments);

// A run of the stand-in with nothing of ours around it.
QByteArray BareRun(const QStringList &arguments);
QStringList Args(std::initializer_list<const char *> words);

QByteArray Thousands(long number);

// The figures, each run in a child process of its own; each gives 0 when it measured.
int RunStartup();
int RunStartupGerman();
int RunReload();
// platform: the toolkit's platform the two programs start on; empty for the figure's own.
int RunNewProcess(const QString &platform);
int RunCapture();
int RunCapturePeak();
int RunCapturedStall();
int RunLivePane();
int RunLiveLarge();
int RunLiveText();
int RunIdle();
int RunLatency();
int RunList(const QString &list, const QString &read, long count);
int RunListMemory(const QString &list, long count);
int RunFilter(long count);
int RunHover(const QString &shape, long length);
int RunResidentOurs();
int RunResidentBaseline();
