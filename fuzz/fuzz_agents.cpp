// `vesk agents --all --raw` read into rows, the status words and the summary.
#include "core/agents_text.h"
#include "fuzz.h"

// Reads arbitrary bytes as an agents listing and checks the resulting rows against a second,
// plainer walk over the same text. In that walk a line with three or more tab-separated fields
// must match the next row, and a shorter line is skipped without moving the row index. Its count
// of rows that are not connected then goes into the expected summary. Afterwards the same bytes
// are consumed again from the start as a location and a note for the "found at" text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QList<TAgentRow> rows = ReadAgents(output);

    qsizetype expected = 0;
    qsizetype notConnected = 0;
    for (const QString &line : SplitLines(output)) {
        const QStringList fields = SplitAtTabs(line);
        if (fields.size() < 3)
            continue;
        // value() gives a default-constructed row past the end, so a missing row is reported by
        // the bound check that follows instead of by an out-of-range access.
        const TAgentRow &row = rows.value(expected);
        FUZZ_CHECK(expected < rows.size());
        FUZZ_CHECK(row.Slug == fields.at(0) && row.Name == fields.at(1));
        FUZZ_CHECK(row.Status == AgentStatusText(fields.at(2)));
        FUZZ_CHECK(row.NotConnected == (fields.at(2) == u"not connected"));
        FUZZ_CHECK(!row.Version.isEmpty());
        FUZZ_CHECK(CanConnect(row.Status) ==
                   (row.Status.contains(u"not connected") || row.Status.contains(u"web chat")));
        notConnected += row.NotConnected ? 1 : 0;
        ++expected;
    }
    // The loop only notices rows that are missing; this catches surplus ones.
    FUZZ_CHECK(rows.size() == expected);
    CheckReadAgain<TAgentRow>(
        [](const QString &text, const QList<TAgentRow> &earlier) {
            return ReadAgents(text, earlier);
        },
        output, rows,
        {&TAgentRow::Status, &TAgentRow::Name, &TAgentRow::Slug, &TAgentRow::Version,
         &TAgentRow::FoundAt});
    for (const TAgentRow &row : rows) {
        for (const QString *field : {&row.Status, &row.Name, &row.Slug, &row.Version, &row.FoundAt})
            FUZZ_CHECK(!HasLineOrFieldEnd(*field));
    }

    bool problem = false;
    const QString summary = AgentsSummary(rows, &problem);
    FUZZ_CHECK(problem == rows.isEmpty());
    if (!rows.isEmpty())
        FUZZ_CHECK(summary == QStringLiteral("%1 agents listed, %2 installed but not connected.")
                                  .arg(rows.size())
                                  .arg(notConnected));

    // The "found at" column from any two fields.
    FuzzedDataProvider input(data, size);
    const QString location = Utf8(input.ConsumeRandomLengthString(64));
    const QString note = Utf8(input.ConsumeRemainingBytesAsString());
    const QString foundAt = AgentFoundAtText(location, note);
    // Location "/a" with note "b" must end in "b)", while location "web" may also give the bare
    // note.
    if (note.isEmpty())
        FUZZ_CHECK(foundAt == location);
    else
        FUZZ_CHECK(foundAt.endsWith(note + u')') || (location == u"web" && foundAt == note));
    return 0;
}
