// Compiled into both programs of the new-process start-up figure: once the first window has
// painted, children included, the program prints the monotonic clock and ends at once, so the
// figure is the time from the process's start to its first paint and nothing of its end.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class TFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (FSeen || event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !static_cast<QWidget *>(watched)->isWindow())
            return false;
        FSeen = true;
        // The window's children paint after it in the same pass; the timer comes after all.
        QTimer::singleShot(0, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("PAINTED %.6f\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
            std::fflush(stdout);
            ::_exit(0);
        });
        return false;
    }

private:
    bool FSeen = false;
};

void WatchFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new TFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
