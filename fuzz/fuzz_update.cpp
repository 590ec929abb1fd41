// `vesk update --check` read into its answer, and the Update page's texts.
#include "core/isolate.h"
#include "core/update_text.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = CapturedText(data, size);
    const TUpdateCheck check = ReadUpdateCheck(output);
    const bool newer = output.contains(u"newer version is available");
    const bool upToDate = output.contains(u"up to date");
    // The newer version wins when the output holds both phrases; with neither, as for empty
    // output, the answer is Unknown.
    FUZZ_CHECK(check == (newer      ? TUpdateCheck::Newer
                         : upToDate ? TUpdateCheck::UpToDate
                                    : TUpdateCheck::Unknown));

    // All three texts are built whatever the answer was, so each must show the output even when it
    // is Unknown.
    for (const QString &text :
         {InstalledText(output), NewerVersionText(output), UpToDateText(output)})
        FUZZ_CHECK(text.contains(Isolated(output)));
    return 0;
}
