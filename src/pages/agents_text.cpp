#include "pages/agents_text.h"

#include "bridge/rawoutput.h"

QString AgentStatusText(const QString &rawStatus)
{
    if (rawStatus == u"connected")
        return QStringLiteral("[ok] connected");
    if (rawStatus == u"not connected")
        return QStringLiteral("[ ] not connected");
    if (rawStatus == u"not installed")
        return QStringLiteral("[-] not installed");
    if (rawStatus == u"web")
        return QStringLiteral("[web] web chat");
    return rawStatus;
}

QString AgentFoundAtText(const QString &location, const QString &note)
{
    if (note.isEmpty())
        return location;
    if (location == u"web")
        return note;
    if (location.isEmpty())
        return u'(' + note + u')';
    return location + QStringLiteral("  (") + note + u')';
}

QList<TAgentRow> ReadAgents(const QString &output)
{
    QList<TAgentRow> rows;
    for (const QString &line : SplitLines(output)) {
        const QStringList fields = SplitAtTabs(line);
        if (fields.size() < 3)
            continue;
        const auto field = [&fields](qsizetype i) {
            return i < fields.size() ? fields.at(i) : QString();
        };
        TAgentRow row;
        row.Status = AgentStatusText(fields.at(2));
        row.Name = fields.at(1);
        row.Slug = fields.at(0);
        row.Version = field(3).isEmpty() ? QStringLiteral("-") : field(3);
        row.FoundAt = AgentFoundAtText(field(4), field(5));
        row.NotConnected = fields.at(2) == u"not connected";
        rows.append(row);
    }
    return rows;
}

QString AgentsSummary(const QList<TAgentRow> &rows, bool *problem)
{
    *problem = rows.isEmpty();
    if (rows.isEmpty())
        return QStringLiteral("No agents listed (is the vesk command found?).");
    qsizetype notConnected = 0;
    for (const TAgentRow &row : rows)
        notConnected += row.NotConnected ? 1 : 0;
    return QStringLiteral("%1 agents listed, %2 installed but not connected.")
        .arg(rows.size())
        .arg(notConnected);
}

bool CanConnect(const QString &shownStatus)
{
    return shownStatus.contains(QStringLiteral("not connected")) ||
           shownStatus.contains(QStringLiteral("web chat"));
}
