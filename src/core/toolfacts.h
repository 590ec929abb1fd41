#pragma once

#include "core/linemark.h"

#include <QObject>
#include <QString>

// What the window knows of the tool, which several pages, the header and the About box show:
// its path and version line from start-up, and from the last settings read the user that every
// change is made as and the header's folder and private-mode lines. The settings read writes
// it; everything else reads it, so no page asks another for a fact.
class TToolFacts : public QObject
{
    Q_OBJECT

public:
    explicit TToolFacts(QObject *parent = nullptr) : QObject(parent) {}

    const QString &Path() const { return FVeskPath; }
    // Some vesk was found or given; without one nothing the tool does can be offered.
    bool HasTool() const { return !FVeskPath.isEmpty(); }
    // What `vesk version` printed, trimmed; empty when it failed.
    const QString &VersionLine() const { return FVersionLine; }
    // The version as the title, the header and the Update page show it.
    const QString &Version() const { return FVeskVersion; }
    // The value of the setting "user" from the last read that had one; empty before.
    const QString &UserName() const { return FUserName; }
    const QString &Location() const { return FLocation; }
    const QString &PrivateMode() const { return FPrivateMode; }
    TLineMark PrivateMark() const { return FPrivateMark; }

    void SetTool(const QString &path, const QString &versionLine, const QString &version);
    void SetUserName(const QString &name);
    void SetLocation(const QString &text);
    void SetPrivateMode(const QString &text, TLineMark mark);

Q_SIGNALS:
    void ToolChanged();
    void LocationChanged(const QString &text);
    void PrivateModeChanged(const QString &text, TLineMark mark);

private:
    QString FVeskPath;
    QString FVersionLine;
    QString FVeskVersion;
    QString FUserName;
    QString FLocation;
    QString FPrivateMode;
    TLineMark FPrivateMark = TLineMark::Plain;
};
