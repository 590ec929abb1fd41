#pragma once

#include <QList>
#include <QString>

// One row of the agent list, as shown.
struct TAgentRow
{
    QString Status; // the shown status, also the row's caption
    QString Name;
    QString Slug;
    QString Version;
    QString FoundAt;
    bool NotConnected = false; // installed but not connected, counted in the summary
};

// Moved as plain memory when a long list grows.
Q_DECLARE_TYPEINFO(TAgentRow, Q_RELOCATABLE_TYPE);

QString AgentStatusText(const QString &rawStatus);
QString AgentFoundAtText(const QString &location, const QString &note);

// Every line of `vesk agents --all --raw` with at least three fields, in the tool's order. The
// rows of an earlier read lend their strings to the same rows where the texts are the same.
QList<TAgentRow> ReadAgents(const QString &output, const QList<TAgentRow> &earlier = {});

// The status line after a read, and whether it reports a problem.
QString AgentsSummary(const QList<TAgentRow> &rows, bool *problem);

// Whether a row with this shown status can be connected.
bool CanConnect(const QString &shownStatus);
