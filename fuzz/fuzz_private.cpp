// `vesk private status` made into header line 3 and its mark.
#include "core/settings_text.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QString line = PrivateLineText(output);
    FUZZ_CHECK(line.startsWith(u"Private mode: "));
    FUZZ_CHECK(!line.contains(u'\n')); // one header line, however many the tool wrote
    const qsizetype lineEnds = output.count(u'\n');
    const qsizetype removed =
        QString(output).replace(u'\n', QStringLiteral("  ")).contains(u"vesking: ") ? 9 : 0;
    FUZZ_CHECK(line.size() == 14 + output.size() + lineEnds - removed);
    FUZZ_CHECK(PrivateLineMark(output) == (output.contains(u"nothing is private") ? 0 : 1));
    return 0;
}
