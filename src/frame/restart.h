#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How the window starts a new one of itself: detached, so that it outlives this one. Gives false
// and the reason when it did not start.
using TWindowStarter =
    std::function<bool(const QString &program, const QStringList &arguments, QString &error)>;

// Tests: a start of their own in place of the real one, so that no second window opens; an empty
// one puts the real start back.
void SetWindowStarter(TWindowStarter starter);

// The program's command line as it was given, before Qt took its own options off it (-display,
// -platform, -reverse, ...): a new window starts with it, so that it opens where and as this one
// did. main keeps it before the application is made; a window made without it (tests) starts
// again with its own arguments. nullopt forgets it.
void KeepGivenCommandLine(std::optional<QStringList> arguments);
