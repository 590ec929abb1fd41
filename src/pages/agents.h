#pragma once

#include "core/agents_text.h"
#include "core/recordmodel.h"

#include "pages/page.h"

class QLabel;
class TOutputPane;
class QPushButton;
class QTreeView;
class TPageHost;
class TRecordSort;

// The Agents page: the agents found on this computer and whether each is connected, and
// connecting one.
class TAgentsPage : public TPage
{
    Q_OBJECT

public:
    TAgentsPage(TPageHost &host, QWidget *parent);

    TTask<> LoadAgents();
    TTask<> AgentsRefreshButtonClick();
    void AgentsListSelectItem(int row, bool selected);
    TTask<> ConnectButtonClick();

    TTask<> Load() override;
    TTask<> Shown() override;
    void ApplyColours(const TColourSet &colours) override;
    // Connect comes back only when a row that can be connected is selected again.
    void BusyChanged(bool busy) override;

private:
    TPageHost &FHost;
    bool FReading = false; // a read puts the chosen agent back: no move of the user's
    TRecordModel<TAgentRow> *FAgents = nullptr; // the list's rows, as the last read gave them
    TRecordSort *FAgentsSorted = nullptr;       // the rows in the order the user chose

    QWidget *FAgentsTopPanel = nullptr;
    QLabel *FAgentsHelpLabel = nullptr;
    QWidget *FAgentsButtonRow = nullptr;
    QPushButton *FAgentsRefreshButton = nullptr;
    QPushButton *FConnectButton = nullptr;
    QTreeView *FAgentsList = nullptr;
    TOutputPane *FAgentsOutput = nullptr;
};
