// `vesk config --raw` read into entries and rows, and the texts built from them.
#include "core/isolate.h"
#include "core/settings_text.h"
#include "fuzz.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QList<TSettingEntry> entries = ReadSettings(output);

    // Each entry's fields are the line's, split the plain way.
    qsizetype expected = 0;
    for (const QString &line : SplitLines(output)) {
        const QStringList fields = SplitAtTabs(line);
        // A line with fewer than seven fields must give no entry. Fields past the seventh are
        // ignored, hence first(7) below.
        if (fields.size() < 7)
            continue;
        // The count so far is also the index of the entry this line must have become, so entries
        // have to keep the order of the lines. The bound is checked before at(), which needs an
        // index inside the list.
        FUZZ_CHECK(expected < entries.size());
        const TSettingEntry &entry = entries.at(expected);
        FUZZ_CHECK((QStringList{entry.Key, entry.Value, entry.Source, entry.Scope, entry.Kind,
                                entry.DefaultValue, entry.Description}) == fields.first(7));
        ++expected;
    }
    // The loop shows that each long enough line has its entry; this also rules out extra ones
    // after the last.
    FUZZ_CHECK(entries.size() == expected);

    // The input can put anything in the fields, yet the third and fourth texts of a row must still
    // come out as one of these fixed words.
    static const QSet<QString> fromWords{"default", "environment", "changed", "your file"};
    static const QSet<QString> forWords{"every agent", "you only"};
    for (const TSettingEntry &entry : entries) {
        for (const QString *field : {&entry.Key, &entry.Value, &entry.Source, &entry.Scope,
                                     &entry.Kind, &entry.DefaultValue, &entry.Description})
            FUZZ_CHECK(!HasLineOrFieldEnd(*field));
        const QStringList row = SettingRowTexts(entry);
        FUZZ_CHECK(row.size() == 4 && row.at(0) == entry.Key && row.at(1) == entry.Value);
        FUZZ_CHECK(fromWords.contains(row.at(2)) && forWords.contains(row.at(3)));
        FUZZ_CHECK(DescribeKind(entry).endsWith(QStringLiteral(".   Stored in: ") +
                                                Isolated(entry.Source)));
        FUZZ_CHECK(LocationText(entry.Value) ==
                   QStringLiteral("Veskara at ") + Isolated(entry.Value));
    }

    // The same number is passed twice, so three entries must give "3 settings, 3 not at their
    // default.".
    const QString summary = SettingsSummary(entries.size(), entries.size(), output);
    const QString count = QString::number(entries.size());
    FUZZ_CHECK(summary.startsWith(count + QStringLiteral(" settings, ") + count +
                                  QStringLiteral(" not at their default.")));
    FUZZ_CHECK(summary.endsWith(u'"' + Isolated(output) + QStringLiteral("\".")));

    const QString refusal = RefusalText(output);
    // The prefix is 6 characters long and goes once, however often it occurs: "vesk: a vesk: b"
    // has 15 characters and must leave 9. Only the length is compared.
    FUZZ_CHECK(refusal.size() ==
               output.size() - (output.contains(QStringLiteral("vesk: ")) ? 6 : 0));
    return 0;
}
