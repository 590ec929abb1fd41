#pragma once

#include <QObject>
#include <QPointer>

#include <csignal>

class QSocketNotifier;
class QWidget;

// SIGINT, SIGHUP and SIGTERM (Ctrl+C or a hang-up of the terminal the window was started from, a
// kill, the end of the desktop session) close the window as its close control does, so a live
// run and its tool's group are stopped before the application ends. Left to their default
// action they would end the window alone and leave the tool running. A captured run that waits
// for the tool is stopped first, and none starts after it. One at a time; the handlers that were
// there before, and captured runs, come back when it is destroyed.
class TQuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit TQuitSignals(QObject *parent = nullptr);
    ~TQuitSignals() override;

    // A signal that came before this is called closes the window as soon as the event loop runs.
    void CloseOnSignal(QWidget *window);

Q_SIGNALS:
    void Received(int signal);

private:
    void Read();
    void CloseWindow();

    int FSockets[2] = {-1, -1}; // the handler writes each signal's number to the second
    QSocketNotifier *FNotifier = nullptr;
    struct sigaction FEarlier[3] = {};
    QPointer<QWidget> FWindow;
    bool FReceived = false;
};
