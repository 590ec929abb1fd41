#pragma once

#include "core/rawrows.h"

#include <QList>
#include <QString>
#include <QStringView>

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

QString AgentStatusText(QStringView rawStatus);
// The status in words, as a screen reader says it: without the sign that the cell shows first.
QString AgentStatusSpoken(QStringView rawStatus);
QString AgentFoundAtText(QStringView location, QStringView note);

// The fields of a line of `vesk agents --all --raw`; a line needs the first three to be a row.
enum TAgentField {
    kAgentSlug,
    kAgentName,
    kAgentStatus,
    kAgentVersion,
    kAgentLocation,
    kAgentNote
};
constexpr int kAgentFields = 3;

// Every line of `vesk agents --all --raw` with at least three fields, in the tool's order.
TRawRows ReadAgentRows(QString output);
// A row's texts as the list shows them.
TAgentRow AgentRowAt(const TRawRows &rows, qsizetype row);
QString AgentVersionTextAt(const TRawRows &rows, qsizetype row);
QString AgentFoundAtTextAt(const TRawRows &rows, qsizetype row);
// Every row, made whole.
QList<TAgentRow> ReadAgents(const QString &output);

// The status line after a read, and whether it reports a problem.
QString AgentsSummary(const TRawRows &rows, bool *problem);

// The first row of that slug, or -1.
int FindAgentRow(const TRawRows &rows, QStringView slug);

// Whether an agent with this status, as the tool gave it, can be connected.
bool CanConnect(QStringView rawStatus);
