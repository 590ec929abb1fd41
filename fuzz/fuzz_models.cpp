// `vesk models list --raw` read into rows, and the names the model commands take.
#include "core/models_text.h"
#include "fuzz.h"

namespace {

bool AllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Compared against the ASCII range because QChar::isDigit would also take the decimal
        // digits of other scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "-", "<n> KB", "<n> MB" or "<n>.<d> GB".
bool IsSizeText(const QString &text)
{
    if (text == u"-")
        return true;
    // The shortest size with a unit has four characters, as in "0 KB". The length is tested first
    // so that at(size - 3) stays inside the text.
    if (text.size() < 4 || text.at(text.size() - 3) != u' ')
        return false;
    const QStringView number = QStringView(text).chopped(3);
    const QStringView unit = QStringView(text).last(2);
    if (unit == u"KB" || unit == u"MB")
        return AllDigits(number);
    // GB takes exactly one decimal: in "12.5" the point is at 2 and the size is 4, so 2 == 4 - 2.
    // "1.2.3" fails, its first point being at 1 and not 3. Without a point indexOf gives -1, which
    // point > 0 turns away before first() and sliced() run.
    const qsizetype point = number.indexOf(u'.');
    return unit == u"GB" && point > 0 && point == number.size() - 2 &&
           AllDigits(number.first(point)) && AllDigits(number.sliced(point + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QList<TModelRow> rows = ReadModels(output);

    qsizetype expected = 0;
    // Two tabs part three fields, the least that makes a row; further tabs do not rule a line out.
    for (const QString &line : SplitLines(output))
        expected += line.count(u'\t') >= 2 ? 1 : 0;
    FUZZ_CHECK(rows.size() == expected);
    for (const TModelRow &row : rows) {
        FUZZ_CHECK(!HasLineOrFieldEnd(row.Runner) && !HasLineOrFieldEnd(row.Name));
        FUZZ_CHECK(IsSizeText(row.Size));
        const QString name = ModelNameFor(row.Runner, row.Name);
        FUZZ_CHECK(name ==
                   (row.Runner == u"localai" ? QStringLiteral("localai:") : QString()) + row.Name);
        FUZZ_CHECK(IsListingForm(row.Name) ==
                   (row.Name.startsWith(u"hf:") && !row.Name.contains(u".gguf")));
    }
    const QString summary = ModelsSummary(ReadModelRows(output));
    const QString count = QString::number(rows.size()) + QStringLiteral(" local models");
    // With rows, the summary is either the bare count and a full stop, or the count followed by a
    // part that ends in " in all.". The plural is fixed, so one row reads "1 local models".
    FUZZ_CHECK(rows.isEmpty()
                   ? summary.startsWith(u"No local models found")
                   : summary == count + u'.' || (summary.startsWith(count + QStringLiteral(", ")) &&
                                                 summary.endsWith(QStringLiteral(" in all."))));
    return 0;
}
