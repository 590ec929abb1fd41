// `vesk version` read into the version, and the title and header texts made of it.
#include "core/commandline.h"
#include "core/isolate.h"
#include "core/version_text.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QString version = VersionFromOutput(output);
    FUZZ_CHECK(version == TrimControl(version));
    FUZZ_CHECK(version.size() <= output.size());
    // Only the first line counts: the labels that show it have room for one.
    FUZZ_CHECK(!version.contains(u'\n') && !version.contains(u'\r'));
    const QString first = SplitLines(TrimControl(output)).value(0);
    if (!first.contains(u"vesk ") && !first.contains(u"(Veskara)"))
        FUZZ_CHECK(version == TrimControl(first));

    const QString window =
        QStringLiteral("   (settings window ") + QLatin1String(kWindowVersion) + u')';
    const QString title = WindowTitleText(version);
    const QString header = VersionHeaderText(version);
    FUZZ_CHECK(title.startsWith(u"Veskara Settings"));
    FUZZ_CHECK(header.endsWith(window));
    if (version.isEmpty()) {
        FUZZ_CHECK(title == u"Veskara Settings");
        FUZZ_CHECK(header.startsWith(u"Veskara: the vesk command was not found"));
    } else {
        FUZZ_CHECK(title == QStringLiteral("Veskara Settings ") + Isolated(version));
        FUZZ_CHECK(header == QStringLiteral("Veskara ") + Isolated(version) + window);
    }
    return 0;
}
