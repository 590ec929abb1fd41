#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the window starts a new one of itself: detached, so that it outlives this one. Gives false
// and the reason when it did not start.
using TWindowStarter =
    std::function<bool(const QString &program, const QStringList &arguments, QString &error)>;

// Tests: a start of their own in place of the real one, so that no second window opens; an empty
// one puts the real start back.
void SetWindowStarter(TWindowStarter starter);
