#include "window/mainform.h"

#include "bridge/invocations.h"
#include "pages/agents_text.h"
#include "window/bulkupdate.h"
#include "window/pane.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

void TMainForm::LoadAgents()
{
    QList<TAgentRow> rows;
    {
        const TBulkUpdate bulk(FAgentsList);
        // The wait pointer while the read blocks the window, restored however it ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FAgentsList->clear();
        QString output;
        RunVesk(VeskArgs::AgentsList(), output);
        rows = ReadAgents(output);
        for (const TAgentRow &row : rows) {
            auto *item = new QTreeWidgetItem(FAgentsList);
            item->setText(0, row.Status);
            item->setText(1, row.Name);
            item->setText(2, row.Slug);
            item->setText(3, row.Version);
            item->setText(4, row.FoundAt);
        }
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
    AppendLine(FAgentsOutput, QStringLiteral("> vesk connect ") + slug);
    QString output;
    if (RunVesk(VeskArgs::Connect(slug), output) == 0)
        ShowProblem(QStringLiteral("Started: ") + slug + QStringLiteral(" (see the text below)."),
                    false);
    else
        ShowProblem(QStringLiteral("could not connect ") + slug +
                        QStringLiteral(" (see the text below)"),
                    true);
    AppendLine(FAgentsOutput, output);
}
