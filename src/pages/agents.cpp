// The Agents page: its list and output pane, reading the agents and connecting one.
#include "pages/agents.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/recordsort.h"
#include "core/toolfacts.h"
#include "pages/pagehost.h"
#include "platform/accessible.h"
#include "widgets/builders.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeView>

namespace {

using TAgentColumn = TRecordModel<TAgentRow>::TColumn;

// The place of Status in AgentColumns; AgentsListSelectItem reads the raw status from this column,
// so the two must move together.
constexpr int kStatusColumn = 0;

const QList<TAgentColumn> &AgentColumns()
{
    // Built at the first call and kept: the captions stay in the language that was set then.
    static const QList<TAgentColumn> columns{
        {TAgentsPage::tr("Status"), 150,
         [](const TRawRows &rows, qsizetype row) {
             return AgentStatusText(rows.Field(row, kAgentStatus));
         },
         TColumnShape::Plain, kAgentStatus,
         [](const TRawRows &rows, qsizetype row) {
             return AgentStatusSpoken(rows.Field(row, kAgentStatus));
         }},
        {TAgentsPage::tr("Agent"), 190,
         [](const TRawRows &rows, qsizetype row) {
             return rows.Field(row, kAgentName).toString();
         }},
        {TAgentsPage::tr("Slug"), 90,
         [](const TRawRows &rows, qsizetype row) {
             return rows.Field(row, kAgentSlug).toString();
         }},
        {TAgentsPage::tr("Version"), 80, AgentVersionTextAt},
        {TAgentsPage::tr("Found at / note"), 360, AgentFoundAtTextAt, TColumnShape::Fill},
    };
    return columns;
}

} // namespace

TAgentsPage::TAgentsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FAgentsTab"));
    const TListPageTop top = NewListPageTop(
        this,
        {QStringLiteral("Agents"), tr("About agents"), tr("Agent actions"),
         tr("The AI agents found on this computer. \"Connected\" = its own global instruction file "
            "points to this Veskara. Pick one that is not connected and press Connect: a terminal "
            "opens with the agent, which reads the setup kit, shows what it will write and waits "
            "for your yes."),
         tr("Divider between the agents and their output")});
    FAgentsTopPanel = top.Panel;
    FAgentsHelpLabel = top.Help;
    FAgentsButtonRow = top.ButtonRow;
    FAgentsRefreshButton =
        AddButton(FAgentsButtonRow, QStringLiteral("FAgentsRefreshButton"), tr("Refresh"), 90, this,
                  &TAgentsPage::AgentsRefreshButtonClick);
    FAgentsRefreshButton->setAccessibleName(tr("Refresh agents"));
    FConnectButton = AddButton(FAgentsButtonRow, QStringLiteral("FConnectButton"), tr("Connect"),
                               110, this, &TAgentsPage::ConnectButtonClick);
    FConnectButton->setEnabled(false);
    // The stretch goes in front of the buttons and takes the spare width, which pushes them to the
    // far end of the row.
    static_cast<QBoxLayout *>(FAgentsButtonRow->layout())->insertStretch(0, 1);

    FAgents = new TRecordModel<TAgentRow>(AgentColumns(), AgentRowAt, this);
    // No column gives a sort key of its own here, unlike the size column of the models list.
    FAgentsSorted = new TRecordSort(
        FAgents, [](int, int) { return QVariant(); }, this);
    FAgentsList = NewReportList(this, QStringLiteral("FAgentsList"), tr("Agents"), FAgentsSorted,
                                FAgents->Widths(), FAgents->FillColumn());
    FAgentsList->setAccessibleDescription(
        tr("The AI agents found on this computer and whether each is connected; choose one that "
           "is not to connect it"));
    MakeSortable(FAgentsList, FAgentsSorted);
    FAgentsOutput = NewOutputPane(this, QStringLiteral("FAgentsOutput"), tr("Agents output"), 130);

    LayOutListPage(this, top, FAgentsList, FAgentsOutput);

    ConnectSelectItem(FAgentsList, this,
                      [this](int row, bool selected) { AgentsListSelectItem(row, selected); });
    // A tool that appears or goes away changes what Refresh may do, so the rule is applied again
    // with the busy state of that moment.
    connect(&FHost.Facts(), &TToolFacts::ToolChanged, this,
            [this] { BusyChanged(FHost.IsBusy()); });
    // Needs both buttons, and gives Refresh its first state: on only if the tool is there already.
    BusyChanged(false);
    SetTabOrder({FConnectButton, FAgentsRefreshButton, FAgentsList, FAgentsOutput});
}

TTask<> TAgentsPage::LoadAgents()
{
    // The chosen row is looked up only after this wait, so a choice made while the read was
    // running is the one kept.
    const TRunResult list = co_await FHost.RunVesk(
        VeskArgs::AgentsList(), TRunWords(tr("Reading the agents"), tr("the read of the agents")));
    // The agent the user chose stays chosen (and in view) when it is still there, by its slug;
    // Connect then follows its status as read now.
    const int before = FAgentsSorted->SourceRow(SelectedListRow(FAgentsList));
    // Taken out as a string before Reset replaces the rows; the row number would mean nothing
    // afterwards, as the new list may have another order or length.
    const QString slug =
        before >= 0 ? FAgents->Rows().Field(before, kAgentSlug).toString() : QString();
    {
        // Covers the reset and the selection put back, during which Connect may go off and on
        // again; AgentsListSelectItem then does not announce it as news.
        const QScopedValueRollback reading(FReading, true);
        // A failed read empties the list instead of leaving old statuses in view.
        FAgents->Reset(list.Succeeded() ? ReadAgentRows(list.Output) : TRawRows());
        // Off first, so that Connect comes back only through AgentsListSelectItem, when the agent
        // is selected again and its new status allows it. An agent that is gone leaves it off.
        FConnectButton->setEnabled(false);
        if (before >= 0)
            SelectListRow(FAgentsList,
                          FAgentsSorted->ShownRow(FindAgentRow(FAgents->Rows(), slug)));
    }
    if (!list.Succeeded()) {
        FHost.ShowProblem(list.Problem());
        co_return;
    }
    bool problem = false;
    const QString summary = AgentsSummary(FAgents->Rows(), &problem);
    if (problem)
        FHost.ShowProblem(summary);
    else
        FHost.ShowMessage(summary);
}

TTask<> TAgentsPage::AgentsRefreshButtonClick()
{
    return LoadAgents();
}

// The row is the one shown, in the user's sort order, so it is read through FAgentsSorted and not
// from FAgents. Connect needs a selected row, an idle host and a status that CanConnect accepts;
// any other call, a deselection included, turns it off.
void TAgentsPage::AgentsListSelectItem(int row, bool selected)
{
    // Kept to tell a change from off to on: moving from one agent that can be connected to another
    // announces nothing.
    const bool before = FConnectButton->isEnabled();
    FConnectButton->setEnabled(
        selected && row >= 0 && !FHost.IsBusy() &&
        CanConnect(FAgentsSorted->index(row, kStatusColumn).data(kRawValueRole).toString()));
    // Off, Connect was out of the Tab order: a user moving through the list learns that it can
    // be reached now, above the list.
    if (!before && FConnectButton->isEnabled() && FAgentsList->hasFocus() && !FReading)
        Announce(FAgentsList, tr("Connect is ready."));
}

TTask<> TAgentsPage::ConnectButtonClick()
{
    // From the row shown to the row in FAgents: with the list sorted the two differ, and the wrong
    // one would connect another agent.
    const int row = FAgentsSorted->SourceRow(SelectedListRow(FAgentsList));
    if (row < 0) {
        FHost.ShowProblem(tr("Pick an agent in the list first."));
        co_return;
    }
    const QString slug = FAgents->Rows().Field(row, kAgentSlug).toString();
    const QStringList arguments = VeskArgs::Connect(slug);
    // Comes before the output line, so a refused command leaves no trace of a run in the pane.
    if (FHost.RefuseNotPassable(arguments))
        co_return;
    AppendLine(FAgentsOutput, QStringLiteral("> vesk connect ") + slug);
    // The slug was copied out above, so the messages after this wait do not depend on the rows
    // still being there.
    const TRunResult connect = co_await FHost.RunVesk(
        arguments, TRunWords(tr("Connecting %1").arg(Isolated(slug)),
                             tr("the connection of %1").arg(Isolated(slug))));
    // Success means started, not connected: the agent still waits for the user's yes in its
    // terminal. The list is not read again here, so its status stays as last read until a Refresh.
    if (connect.Succeeded())
        FHost.ShowMessage(tr("Started: %1 (see the text below).").arg(Isolated(slug)));
    else
        FHost.ShowProblem(tr("could not connect %1 (see the text below)").arg(Isolated(slug)));
    // Added after success and failure alike, since both messages point to the text below.
    AppendLine(FAgentsOutput, connect.Output);
}

TTask<> TAgentsPage::Load()
{
    return LoadAgents();
}

// The list is read when the page first comes to the front, and again only when asked.
TTask<> TAgentsPage::Shown()
{
    // Tests for rows, not for an earlier read: one that failed or found no agents is made again
    // the next time the page is shown.
    if (FAgents->Size() == 0)
        co_await LoadAgents();
}

void TAgentsPage::ApplyColours(const TColourSet &colours)
{
    // The cast gives the braced list a single element type, QWidget *, without which the loop
    // would not compile.
    for (QWidget *widget : {static_cast<QWidget *>(this), FAgentsTopPanel, FAgentsButtonRow})
        PaintBackground(widget, colours.Background);
    PaintField(FAgentsList, colours);
    PaintField(FAgentsOutput, colours);
    PaintText(FAgentsHelpLabel, colours.Text);
}

// Runs on a change of the tool as well as of the busy state. Refresh follows both at once, while
// Connect is only ever turned off here: turning it on needs the status of the selected row, which
// AgentsListSelectItem checks.
void TAgentsPage::BusyChanged(bool busy)
{
    FAgentsRefreshButton->setEnabled(!busy && FHost.Facts().HasTool());
    if (busy)
        FConnectButton->setEnabled(false);
}
