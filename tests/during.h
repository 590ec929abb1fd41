/*
 * Polls a queue of conditions from a 5 ms timer and runs at most one step per tick, in the order
 * they were added.
 */
#pragma once

#include <QList>
#include <QTimer>

#include <functional>
#include <utility>

// Steps taken while a live run goes on: each waits until its condition holds, then acts.
class TDuringRun
{
public:
    TDuringRun()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (FSteps.isEmpty()) {
                FTimer.stop();
                return;
            }
            if (!FSteps.first().first())
                return;
            // Taken off the list before it runs, so an action that lets events through is not
            // started a second time.
            const std::function<void()> action = FSteps.takeFirst().second;
            action();
        });
        FTimer.start();
    }

    void When(std::function<bool()> condition, std::function<void()> action)
    {
        // Does not restart a timer that an empty list has stopped.
        FSteps.append({std::move(condition), std::move(action)});
    }
    qsizetype Left() const { return FSteps.size(); }

private:
    QTimer FTimer;
    QList<std::pair<std::function<bool()>, std::function<void()>>> FSteps;
};
