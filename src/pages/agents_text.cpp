/*
 * Tab-separated output becomes rows ready to show. ReadAgents splits each line and has
 * AgentStatusText and AgentFoundAtText word the cells, and AgentsSummary counts the resulting
 * rows. CanConnect searches the worded status, so a change of wording in AgentStatusText has to be
 * made there too.
 */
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
    // An unknown status is shown as it came.
    return rawStatus;
}

// Location "/opt/a" with note "old" gives "/opt/a  (old)"; without a location it is "(old)", and
// for "web" the note stands alone.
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
    TFieldViews fields;
    TRepeatedWords statuses, versions;
    ForEachLine(output, [&](QStringView line) {
        SplitAtTabs(line, fields);
        // Slug, name and status are required, and a shorter line is skipped. The later fields may
        // be missing: version then shows "-", location and note count as empty.
        if (fields.size() < 3)
            return;
        const auto field = [&fields](qsizetype i) {
            return i < fields.size() ? fields[i].toString() : QString();
        };
        const QString status = statuses.Take(fields[2]);
        TAgentRow row;
        row.Status = AgentStatusText(status);
        row.Name = fields[1].toString();
        row.Slug = fields[0].toString();
        row.Version = fields.size() > 3 && !fields[3].isEmpty() ? versions.Take(fields[3])
                                                                : QStringLiteral("-");
        row.FoundAt = AgentFoundAtText(field(4), field(5));
        // Tested on the raw word, so web agents are not in the summary's second count.
        row.NotConnected = status == u"not connected";
        rows.append(std::move(row));
    });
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
    // "[ ] not connected" and "[web] web chat" match; "[ok] connected" does not, as it lacks the
    // "not".
    return shownStatus.contains(QStringLiteral("not connected")) ||
           shownStatus.contains(QStringLiteral("web chat"));
}
