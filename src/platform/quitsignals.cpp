#include "platform/quitsignals.h"

#include "core/run.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGHUP, SIGTERM};

int WriteEnd = -1;

// Runs inside the signal: only what is safe there, the rest follows in the event loop, where the
// window's close stops the runs going on. No run starts from here on.
extern "C" void OnQuitSignal(int signal)
{
    const int saved = errno;
    EndCapturedRuns();
    const char number = char(signal);
    if (::write(WriteEnd, &number, 1) < 0) {
        // A full socket already holds a signal that closes the window.
    }
    errno = saved;
}

} // namespace

TQuitSignals::TQuitSignals(QObject *parent) : QObject(parent)
{
    Q_ASSERT(WriteEnd == -1);
    // Close-on-exec, so no tool inherits the window's end of it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, FSockets) != 0) {
        qWarning("vesk-settings: signals will end the window without stopping a run: %s",
                 strerror(errno));
        return;
    }
    WriteEnd = FSockets[1];
    FNotifier = new QSocketNotifier(FSockets[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Read);

    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kQuitSignals[i], &action, &FEarlier[i]);
}

TQuitSignals::~TQuitSignals()
{
    if (FSockets[0] < 0)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kQuitSignals[i], &FEarlier[i], nullptr);
    WriteEnd = -1;
    ResumeCapturedRuns();
    delete FNotifier;
    ::close(FSockets[0]);
    ::close(FSockets[1]);
}

void TQuitSignals::CloseOnSignal(QWidget *window)
{
    FWindow = window;
    if (FReceived)
        QMetaObject::invokeMethod(this, &TQuitSignals::CloseWindow, Qt::QueuedConnection);
}

void TQuitSignals::Read()
{
    char numbers[64];
    ssize_t count = 0;
    while ((count = ::read(FSockets[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT Received(int(numbers[i]));
        FReceived = true;
    }
    if (FReceived)
        CloseWindow();
}

void TQuitSignals::CloseWindow()
{
    if (FWindow.isNull())
        return;
    // A question that is open would keep the application going after the window has closed, and
    // answered later it would start its action for a window that is gone: it is closed first, as
    // by its frame, which answers No.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != FWindow && widget->isVisible() && widget->isModal())
            widget->close();
    }
    FWindow->close();
}
