// The Agents page: its list and output pane, reading the agents and connecting one.
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "pages/agents_text.h"
#include "window/builders.h"
#include "window/bulkupdate.h"
#include "window/pane.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

void TMainForm::BuildAgentsPage()
{
    auto *page = NewColumn(FAgentsTab, QMargins(4, 4, 4, 4), 4);

    FAgentsTopPanel =
        NewPanel(FAgentsTab, QStringLiteral("FAgentsTopPanel"), QStringLiteral("About agents"));
    FAgentsTopPanel->setMinimumHeight(56); // higher when the help needs it
    auto *top = NewColumn(FAgentsTopPanel, QMargins(0, 0, 0, 0), 0);
    FAgentsHelpLabel = NewLabel(FAgentsTopPanel, QStringLiteral("FAgentsHelpLabel"), QString());
    FAgentsHelpLabel->setWordWrap(true);
    FAgentsHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FAgentsHelpLabel->setText(QStringLiteral(
        "The AI agents found on this computer. \"Connected\" = its own global instruction file "
        "points to this Veskara. Pick one that is not connected and press Connect: a terminal "
        "opens with the agent, which reads the setup kit, shows what it will write and waits "
        "for your yes."));
    top->addWidget(FAgentsHelpLabel, 1);

    FAgentsButtonRow =
        NewPanel(FAgentsTab, QStringLiteral("FAgentsButtonRow"), QStringLiteral("Agent actions"));
    FAgentsButtonRow->setFixedHeight(32);
    NewRow(FAgentsButtonRow);
    FAgentsRefreshButton = AddButton(FAgentsButtonRow, QStringLiteral("Refresh"), 90,
                                     &TMainForm::AgentsRefreshButtonClick);
    FAgentsRefreshButton->setObjectName(QStringLiteral("FAgentsRefreshButton"));
    FAgentsRefreshButton->setAccessibleName(QStringLiteral("Refresh agents"));
    FConnectButton =
        AddButton(FAgentsButtonRow, QStringLiteral("Connect"), 110, &TMainForm::ConnectButtonClick);
    FConnectButton->setObjectName(QStringLiteral("FConnectButton"));
    FConnectButton->setEnabled(false);
    static_cast<QBoxLayout *>(FAgentsButtonRow->layout())->insertStretch(0, 1);

    FAgentsList = AddReportList(FAgentsTab, QStringLiteral("FAgentsList"),
                                {{QStringLiteral("Status"), 150},
                                 {QStringLiteral("Agent"), 190},
                                 {QStringLiteral("Slug"), 90},
                                 {QStringLiteral("Version"), 80},
                                 {QStringLiteral("Found at / note"), 360}},
                                &TMainForm::AgentsListSelectItem);
    FAgentsList->setAccessibleName(QStringLiteral("Agents"));
    FAgentsOutput = AddOutputPane(FAgentsTab, QStringLiteral("FAgentsOutput"),
                                  QStringLiteral("Agents output"), 130);

    page->addWidget(FAgentsTopPanel);
    page->addWidget(FAgentsButtonRow);
    page->addWidget(FAgentsList, 1);
    page->addWidget(FAgentsOutput);
}

void TMainForm::LoadAgents()
{
    QList<TAgentRow> rows;
    {
        const TBulkUpdate bulk(FAgentsList);
        // The wait pointer while the read blocks the window, restored however it ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        QString output;
        RunVesk(VeskArgs::AgentsList(), output);
        rows = ReadAgents(output);
        FAgentsList->clear(); // just before the new rows are made, which take its memory again
        // Made whole, then listed in one insertion, as the model list does.
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (const TAgentRow &row : rows)
            items.append(new QTreeWidgetItem(
                QStringList{row.Status, row.Name, row.Slug, row.Version, row.FoundAt}));
        FAgentsList->addTopLevelItems(items);
    }
    FConnectButton->setEnabled(false);
    bool problem = false;
    const QString summary = AgentsSummary(rows, &problem);
    ShowProblem(summary, problem);
}

void TMainForm::AgentsRefreshButtonClick()
{
    LoadAgents();
}

void TMainForm::AgentsListSelectItem(QTreeWidgetItem *item, bool selected)
{
    FConnectButton->setEnabled(selected && item != nullptr && !FBusy && CanConnect(item->text(0)));
}

void TMainForm::ConnectButtonClick()
{
    const QList<QTreeWidgetItem *> selected = FAgentsList->selectedItems();
    if (selected.isEmpty()) {
        ShowProblem(QStringLiteral("Pick an agent in the list first."), true);
        return;
    }
    const QString slug = selected.first()->text(2);
    const QStringList arguments = VeskArgs::Connect(slug);
    if (RefuseNotPassable(arguments))
        return;
    AppendLine(FAgentsOutput, QStringLiteral("> vesk connect ") + slug);
    QString output;
    if (RunVesk(arguments, output) == 0)
        ShowProblem(QStringLiteral("Started: ") + slug + QStringLiteral(" (see the text below)."),
                    false);
    else
        ShowProblem(QStringLiteral("could not connect ") + slug +
                        QStringLiteral(" (see the text below)"),
                    true);
    AppendLine(FAgentsOutput, output);
}
