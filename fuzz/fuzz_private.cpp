// `vesk private status` made into header line 3 and its mark.
#include "core/isolate.h"
#include "core/settings_text.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QString line = PrivateLineText(output);
    FUZZ_CHECK(line.startsWith(u"Private mode: "));
    // One header line, however many the tool wrote: its line ends as two blanks, its first
    // "vesking: " gone, set apart from the window's words.
    const QString joined = QString(output).replace(u'\n', QStringLiteral("  "));
    FUZZ_CHECK(line == QStringLiteral("Private mode: ") +
                           Isolated(RemoveFirst(joined, QStringLiteral("vesking: "))));
    for (const QChar c : line)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    FUZZ_CHECK(PrivateLineMark(output) ==
               (output.contains(u"nothing is private") ? TLineMark::Plain : TLineMark::Warning));
    return 0;
}
