#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QToolButton;

// What the window is and what it runs: its name and version, the tool's path and its version
// line as the tool printed it, the licence, and the window's keys as --help lists them. Only
// shown; nothing in it reaches the tool.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    // versionLine: what `vesk version` printed, trimmed; empty when it failed or printed nothing.
    TAboutBox(const QString &versionLine, const QString &toolPath, QWidget *parent);
};

// The header's small help button: its menu opens the About box and the command log.
QToolButton *NewHelpButton(QWidget *parent, const std::function<void()> &about,
                           const std::function<void()> &commandLog);
