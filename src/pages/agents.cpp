// The Agents page: its list and output pane, reading the agents and connecting one.
#include "pages/agents.h"

#include "bridge/invocations.h"
#include "window/builders.h"
#include "window/pagehost.h"
#include "window/pane.h"
#include "window/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

namespace {

using TAgentColumn = TRecordModel<TAgentRow>::TColumn;

const QList<TAgentColumn> &AgentColumns()
{
    static const QList<TAgentColumn> columns{
        {TAgentsPage::tr("Status"), 150, [](const TAgentRow &row) { return row.Status; }},
        {TAgentsPage::tr("Agent"), 190, [](const TAgentRow &row) { return row.Name; }},
        {TAgentsPage::tr("Slug"), 90, [](const TAgentRow &row) { return row.Slug; }},
        {TAgentsPage::tr("Version"), 80, [](const TAgentRow &row) { return row.Version; }},
        {TAgentsPage::tr("Found at / note"), 360, [](const TAgentRow &row) { return row.FoundAt; }},
    };
    return columns;
}

} // namespace

TAgentsPage::TAgentsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FAgentsTab"));
    setAccessibleName(tr("Agents"));
    auto *page = NewColumn(this, QMargins(4, 4, 4, 4), 4);

    FAgentsTopPanel = NewPanel(this, QStringLiteral("FAgentsTopPanel"), tr("About agents"));
    FAgentsTopPanel->setMinimumHeight(56); // higher when the help needs it
    auto *top = NewColumn(FAgentsTopPanel, QMargins(0, 0, 0, 0), 0);
    FAgentsHelpLabel = NewLabel(FAgentsTopPanel, QStringLiteral("FAgentsHelpLabel"), QString());
    FAgentsHelpLabel->setWordWrap(true);
    FAgentsHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FAgentsHelpLabel->setText(
        tr("The AI agents found on this computer. \"Connected\" = its own global instruction file "
           "points to this Veskara. Pick one that is not connected and press Connect: a terminal "
           "opens with the agent, which reads the setup kit, shows what it will write and waits "
           "for your yes."));
    top->addWidget(FAgentsHelpLabel, 1);

    FAgentsButtonRow = NewPanel(this, QStringLiteral("FAgentsButtonRow"), tr("Agent actions"));
    FAgentsButtonRow->setFixedHeight(32);
    NewRow(FAgentsButtonRow);
    FAgentsRefreshButton = AddButton(FAgentsButtonRow, tr("Refresh"), 90, this,
                                     &TAgentsPage::AgentsRefreshButtonClick);
    FAgentsRefreshButton->setObjectName(QStringLiteral("FAgentsRefreshButton"));
    FAgentsRefreshButton->setAccessibleName(tr("Refresh agents"));
    FConnectButton =
        AddButton(FAgentsButtonRow, tr("Connect"), 110, this, &TAgentsPage::ConnectButtonClick);
    FConnectButton->setObjectName(QStringLiteral("FConnectButton"));
    FConnectButton->setEnabled(false);
    static_cast<QBoxLayout *>(FAgentsButtonRow->layout())->insertStretch(0, 1);

    FAgents = new TRecordModel<TAgentRow>(AgentColumns(), this);
    FAgentsList = NewReportList(this, QStringLiteral("FAgentsList"), tr("Agents"), FAgents,
                                FAgents->Widths());
    FAgentsList->setAccessibleDescription(
        tr("The AI agents found on this computer and whether each is connected; choose one that "
           "is not to connect it"));
    FAgentsOutput = NewOutputPane(this, QStringLiteral("FAgentsOutput"), tr("Agents output"), 130);

    page->addWidget(FAgentsTopPanel);
    page->addWidget(FAgentsButtonRow);
    page->addWidget(FAgentsList, 1);
    page->addWidget(FAgentsOutput);

    ConnectSelectItem(FAgentsList, this,
                      [this](int row, bool selected) { AgentsListSelectItem(row, selected); });
    SetTabOrder({FConnectButton, FAgentsRefreshButton, FAgentsList, FAgentsOutput});
}

void TAgentsPage::LoadAgents()
{
    {
        // The wait pointer while the read blocks the window, restored however it ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        QString output;
        FHost.RunVesk(VeskArgs::AgentsList(), output);
        FAgents->Reset(ReadAgents(output, FAgents->Records()));
    }
    FConnectButton->setEnabled(false);
    bool problem = false;
    const QString summary = AgentsSummary(FAgents->Records(), &problem);
    FHost.ShowProblem(summary, problem);
}

void TAgentsPage::AgentsRefreshButtonClick()
{
    LoadAgents();
}

void TAgentsPage::AgentsListSelectItem(int row, bool selected)
{
    FConnectButton->setEnabled(selected && row >= 0 && !FHost.IsBusy() &&
                               CanConnect(FAgents->Record(row).Status));
}

void TAgentsPage::ConnectButtonClick()
{
    const int row = SelectedListRow(FAgentsList);
    if (row < 0) {
        FHost.ShowProblem(tr("Pick an agent in the list first."), true);
        return;
    }
    const QString slug = FAgents->Record(row).Slug;
    const QStringList arguments = VeskArgs::Connect(slug);
    if (FHost.RefuseNotPassable(arguments))
        return;
    AppendLine(FAgentsOutput, QStringLiteral("> vesk connect ") + slug);
    QString output;
    if (FHost.RunVesk(arguments, output) == 0)
        FHost.ShowProblem(tr("Started: %1 (see the text below).").arg(slug), false);
    else
        FHost.ShowProblem(tr("could not connect %1 (see the text below)").arg(slug), true);
    AppendLine(FAgentsOutput, output);
}

void TAgentsPage::ApplyColours(const TColourSet &colours)
{
    for (QWidget *widget : {static_cast<QWidget *>(this), FAgentsTopPanel, FAgentsButtonRow})
        PaintBackground(widget, colours.Background);
    PaintField(FAgentsList, colours);
    PaintField(FAgentsOutput, colours);
    PaintText(FAgentsHelpLabel, colours.Text);
}

void TAgentsPage::BusyChanged(bool busy)
{
    FAgentsRefreshButton->setEnabled(!busy);
    if (busy)
        FConnectButton->setEnabled(false);
}
