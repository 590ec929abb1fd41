#pragma once

#include "core/update_text.h"
#include "pages/page.h"

#include <QString>

#include <optional>

class QLabel;
class TOutputPane;
class QPushButton;
class TPageHost;

// The Update page: the installed version, a check for a newer one, and the update in place with
// the tool's progress shown live in its pane.
class TUpdatePage : public TPage
{
    Q_OBJECT

public:
    TUpdatePage(TPageHost &host, QWidget *parent);

    TTask<> CheckUpdateButtonClick();
    TTask<> UpdateNowButtonClick();
    void RestartButtonClick();

    TTask<> Load() override;
    TTask<> Shown() override;
    void ApplyColours(const TColourSet &colours) override;
    // Update now comes back only after a check that finds a newer version; Restart now after a
    // run, once an update has succeeded.
    void BusyChanged(bool busy) override;

    // What the page says of itself when it comes to the front or is read again: from what the
    // window knows already (the version, the last check, an update), so it runs nothing.
    QString Summary() const;

private:
    void ShowInstalled();

    TPageHost &FHost;
    bool FNewerFound = false; // the last check found a newer version, and no run came since
    bool FUpdated = false;    // an update succeeded: the new version shows after a restart
    bool FVisited = false;    // the page has been shown
    std::optional<TUpdateCheck> FChecked; // what the last check that answered found

    QWidget *FUpdateTopPanel = nullptr;
    QLabel *FInstalledLabel = nullptr;
    QPushButton *FCheckUpdateButton = nullptr;
    QPushButton *FUpdateNowButton = nullptr;
    QPushButton *FRestartButton = nullptr; // shown once an update has succeeded
    TOutputPane *FUpdateOutput = nullptr;
};
