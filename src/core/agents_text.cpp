/*
 * Turns the raw rows of the agent list into the texts for its cells, for a screen reader and for
 * the status line. ReadAgentRows holds the tool's output as rows; the functions that take a row
 * number read fields from there, and AgentRowAt joins them into one shown row. Decisions compare
 * the tool's own status words, not the translated ones, so they hold in whatever language the
 * window runs.
 */
#include "core/agents_text.h"

#include <QCoreApplication>

// The four texts are fixed at the first call, so a translator installed later does not change
// them.
QString AgentStatusText(QStringView rawStatus)
{
    // Made once: every row of a long list shows one of them. The catalogues are loaded before
    // the first list is.
    static const QString kConnected = QCoreApplication::translate("TAgentsText", "[ok] connected");
    static const QString kNotConnected =
        QCoreApplication::translate("TAgentsText", "[ ] not connected");
    static const QString kNotInstalled =
        QCoreApplication::translate("TAgentsText", "[-] not installed");
    static const QString kWeb = QCoreApplication::translate("TAgentsText", "[web] web chat");
    if (rawStatus == u"connected")
        return kConnected;
    if (rawStatus == u"not connected")
        return kNotConnected;
    if (rawStatus == u"not installed")
        return kNotInstalled;
    if (rawStatus == u"web")
        return kWeb;
    return rawStatus.toString();
}

// Knows the same four raw words as AgentStatusText; one added only there would be spoken in its
// raw form.
QString AgentStatusSpoken(QStringView rawStatus)
{
    if (rawStatus == u"connected")
        return QCoreApplication::translate("TAgentsText", "connected");
    if (rawStatus == u"not connected")
        return QCoreApplication::translate("TAgentsText", "not connected");
    if (rawStatus == u"not installed")
        return QCoreApplication::translate("TAgentsText", "not installed");
    if (rawStatus == u"web")
        return QCoreApplication::translate("TAgentsText", "web chat");
    return rawStatus.toString();
}

QString AgentFoundAtText(QStringView location, QStringView note)
{
    // Tested before the web case, so a web agent without a note shows "web" rather than an empty
    // cell.
    if (note.isEmpty())
        return location.toString();
    if (location == u"web")
        return note.toString();
    QString text;
    // The 4 is two spaces and two brackets: "/opt/a" with the note "old" gives "/opt/a  (old)", 6
    // + 3 + 4 = 13 characters. Without a location the spaces go too, leaving "(old)".
    text.reserve(location.size() + note.size() + 4);
    text += location;
    text += location.isEmpty() ? QStringView(u"(") : QStringView(u"  (");
    text += note;
    text += u')';
    return text;
}

TRawRows ReadAgentRows(QString output)
{
    return TRawRows(std::move(output), kAgentFields);
}

QString AgentVersionTextAt(const TRawRows &rows, qsizetype row)
{
    const QStringView version = rows.Field(row, kAgentVersion);
    return version.isEmpty() ? QStringLiteral("-") : version.toString();
}

QString AgentFoundAtTextAt(const TRawRows &rows, qsizetype row)
{
    return AgentFoundAtText(rows.Field(row, kAgentLocation), rows.Field(row, kAgentNote));
}

TAgentRow AgentRowAt(const TRawRows &rows, qsizetype row)
{
    const QStringView status = rows.Field(row, kAgentStatus);
    // The order is that of TAgentRow's fields; five of them are QString, so a swapped pair would
    // still compile.
    return {AgentStatusText(status),
            rows.Field(row, kAgentName).toString(),
            rows.Field(row, kAgentSlug).toString(),
            AgentVersionTextAt(rows, row),
            AgentFoundAtTextAt(rows, row),
            status == u"not connected"};
}

QList<TAgentRow> ReadAgents(const QString &output)
{
    const TRawRows rows = ReadAgentRows(output);
    QList<TAgentRow> made;
    made.reserve(rows.Size());
    for (qsizetype row = 0; row < rows.Size(); ++row)
        made.append(AgentRowAt(rows, row));
    return made;
}

QString AgentsSummary(const TRawRows &rows, bool *problem)
{
    *problem = rows.IsEmpty();
    if (rows.IsEmpty())
        return QCoreApplication::translate("TAgentsText",
                                           "No agents listed (is the vesk command found?).");
    qsizetype notConnected = 0;
    for (qsizetype row = 0; row < rows.Size(); ++row)
        notConnected += rows.Field(row, kAgentStatus) == u"not connected" ? 1 : 0;
    // The row count picks the plural form and fills %n; %1 is left for arg.
    return QCoreApplication::translate("TAgentsText",
                                       "%n agents listed, %1 installed but not connected.", nullptr,
                                       int(rows.Size()))
        .arg(notConnected);
}

bool CanConnect(QStringView rawStatus)
{
    if (rawStatus == u"not connected" || rawStatus == u"web")
        return true;
    // Known words are settled by exact match, so the search below meets only others: "not
    // connected (old)" can be connected, "connected (old)" cannot.
    if (rawStatus == u"connected" || rawStatus == u"not installed")
        return false;
    // A status the window does not know, which it shows as the tool wrote it.
    return rawStatus.contains(u"not connected") || rawStatus.contains(u"web chat");
}

int FindAgentRow(const TRawRows &rows, QStringView slug)
{
    // Compares case too and stops at the first match, so a later row with the same slug is never
    // returned.
    for (qsizetype row = 0; row < rows.Size(); ++row) {
        if (rows.Field(row, kAgentSlug) == slug)
            return int(row);
    }
    return -1;
}
