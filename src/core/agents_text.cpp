/*
 * Turns the tool's tab-separated agent listing into table rows and the texts shown around them.
 * ReadAgents splits each line, words its status and merges location and note into one text,
 * passing along the earlier list's row at the same position so that unchanged strings can be
 * reused. AgentsSummary counts by a flag taken from the raw status, whereas CanConnect has only
 * the shown, possibly translated text to go by.
 */
#include "core/agents_text.h"

#include "core/rawoutput.h"

#include <QCoreApplication>

QString AgentStatusText(const QString &rawStatus)
{
    // Made once: every row of a long list shows one of them. The catalogues are loaded before
    // the first list is.
    static const QString kConnected = QCoreApplication::translate("TAgentsPage", "[ok] connected");
    static const QString kNotConnected =
        QCoreApplication::translate("TAgentsPage", "[ ] not connected");
    static const QString kNotInstalled =
        QCoreApplication::translate("TAgentsPage", "[-] not installed");
    static const QString kWeb = QCoreApplication::translate("TAgentsPage", "[web] web chat");
    if (rawStatus == u"connected")
        return kConnected;
    if (rawStatus == u"not connected")
        return kNotConnected;
    if (rawStatus == u"not installed")
        return kNotInstalled;
    if (rawStatus == u"web")
        return kWeb;
    // A status that matches none of the four exactly is passed through; CanConnect counts on this.
    return rawStatus;
}

QString AgentFoundAtText(const QString &location, const QString &note)
{
    // Tested first, so a web agent without a note still shows "web". Otherwise "/bin/x" with note
    // "old" gives "/bin/x  (old)", and the note alone gives "(old)".
    if (note.isEmpty())
        return location;
    if (location == u"web")
        return note;
    if (location.isEmpty())
        return u'(' + note + u')';
    return location + QStringLiteral("  (") + note + u')';
}

namespace {

// AgentFoundAtText of the two fields, the earlier row's string when it is that text already.
QString FoundAtAgain(QStringView location, QStringView note, const QString *earlier)
{
    // The cases must follow AgentFoundAtText in the same order, or a reused string could differ
    // from a freshly made one.
    if (note.isEmpty())
        return Again(location, earlier);
    if (location == u"web")
        return Again(note, earlier);
    if (earlier != nullptr) {
        const QStringView open = location.isEmpty() ? QStringView(u"(") : QStringView(u"  (");
        const QStringView text(*earlier);
        // The length comes first: it keeps the slices below within the text and leaves no room for
        // extra characters. "/bin/x" with note "old" needs 6 + 3 + 3 + 1 = 13.
        if (text.size() == location.size() + open.size() + note.size() + 1 &&
            text.startsWith(location) && text.sliced(location.size()).startsWith(open) &&
            text.sliced(location.size() + open.size(), note.size()) == note && text.endsWith(u')'))
            return *earlier;
    }
    return AgentFoundAtText(location.toString(), note.toString());
}

} // namespace

QList<TAgentRow> ReadAgents(const QString &output, const QList<TAgentRow> &earlier)
{
    QList<TAgentRow> rows;
    TFieldViews fields;
    TRepeatedWords statuses, versions;
    ForEachLine(output, [&](QStringView line) {
        SplitAtTabs(line, fields);
        // A line without slug, name and status makes no row; the fields after those may be
        // missing.
        if (fields.size() < 3)
            return;
        // Counted in rows made, not lines read, so a skipped line does not shift the pairing with
        // the earlier list.
        const TAgentRow *before = rows.size() < earlier.size() ? &earlier.at(rows.size()) : nullptr;
        const auto field = [&fields](qsizetype i) {
            // A field the line does not have reads as empty instead of going out of range.
            return i < fields.size() ? fields[i] : QStringView();
        };
        const QString status = statuses.Take(fields[2]);
        TAgentRow row;
        row.Status = AgentStatusText(status);
        row.Name = Again(fields[1], before != nullptr ? &before->Name : nullptr);
        row.Slug = Again(fields[0], before != nullptr ? &before->Slug : nullptr);
        if (field(3).isEmpty())
            row.Version = QStringLiteral("-");
        else if (before != nullptr && before->Version == field(3))
            row.Version = before->Version;
        else
            row.Version = versions.Take(field(3));
        row.FoundAt =
            FoundAtAgain(field(4), field(5), before != nullptr ? &before->FoundAt : nullptr);
        // Compared with the raw status, since row.Status may be translated.
        row.NotConnected = status == u"not connected";
        rows.append(std::move(row));
    });
    return rows;
}

QString AgentsSummary(const QList<TAgentRow> &rows, bool *problem)
{
    *problem = rows.isEmpty();
    if (rows.isEmpty())
        return QCoreApplication::translate("TAgentsPage",
                                           "No agents listed (is the vesk command found?).");
    qsizetype notConnected = 0;
    for (const TAgentRow &row : rows)
        notConnected += row.NotConnected ? 1 : 0;
    // The row count fills %n and selects the plural form; %1 is left for arg().
    return QCoreApplication::translate("TAgentsPage",
                                       "%n agents listed, %1 installed but not connected.", nullptr,
                                       int(rows.size()))
        .arg(notConnected);
}

bool CanConnect(const QString &shownStatus)
{
    // The two shown in the window's language, and a status the tool gave that the window does
    // not know, which is shown as the tool wrote it.
    return shownStatus == AgentStatusText(QStringLiteral("not connected")) ||
           shownStatus == AgentStatusText(QStringLiteral("web")) ||
           shownStatus.contains(QStringLiteral("not connected")) ||
           shownStatus.contains(QStringLiteral("web chat"));
}
