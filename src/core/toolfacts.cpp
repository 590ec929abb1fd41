/*
 * Stores each fact before announcing it, so a slot that reads the getters during the signal finds
 * the new value; the user name alone changes without a signal.
 */
#include "core/toolfacts.h"

void TToolFacts::SetTool(const QString &path, const QString &versionLine, const QString &version)
{
    FVeskPath = path;
    FVersionLine = versionLine;
    FVeskVersion = version;
    Q_EMIT ToolChanged();
}

void TToolFacts::SetUserName(const QString &name)
{
    FUserName = name;
}

void TToolFacts::SetLocation(const QString &text)
{
    FLocation = text;
    Q_EMIT LocationChanged(text);
}

void TToolFacts::SetPrivateMode(const QString &text, TLineMark mark)
{
    FPrivateMode = text;
    FPrivateMark = mark;
    Q_EMIT PrivateModeChanged(text, mark);
}
