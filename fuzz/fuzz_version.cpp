// `vesk version` read into the version, and the title and header texts made of it.
#include "core/commandline.h"
#include "core/version_text.h"
#include "fuzz.h"

// Takes a version out of arbitrary output, then checks the window title and the header line built
// from it, both with a version and without one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const QString version = VersionFromOutput(output);
    FUZZ_CHECK(version == TrimControl(version));
    FUZZ_CHECK(version.size() <= output.size());
    // With neither marker present there is nothing to cut away, so the whole output is the
    // version.
    if (!output.contains(u"vesk ") && !output.contains(u"(Veskara)"))
        FUZZ_CHECK(version == output);

    const QString window =
        QStringLiteral("   (settings window ") + QLatin1String(kWindowVersion) + u')';
    const QString title = WindowTitleText(version);
    const QString header = VersionHeaderText(version);
    FUZZ_CHECK(title.startsWith(u"Veskara Settings"));
    FUZZ_CHECK(header.endsWith(window));
    // An empty version stands for a command that was not found; the header says so but still ends
    // with the window's own version.
    if (version.isEmpty()) {
        FUZZ_CHECK(title == u"Veskara Settings");
        FUZZ_CHECK(header.startsWith(u"Veskara: the vesk command was not found"));
    } else {
        FUZZ_CHECK(title == QStringLiteral("Veskara Settings ") + version);
        FUZZ_CHECK(header == QStringLiteral("Veskara ") + version + window);
    }
    return 0;
}
