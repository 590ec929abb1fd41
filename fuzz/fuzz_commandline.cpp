// The scan of the command line: Qt's own options out, then --version and --help.
#include "core/commandline.h"
#include "fuzz.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // NUL-separated arguments; short words from a list make the options likely.
    static const char *const words[] = {
        "--version", "-V",       "--help",      "-h",
        "--vesk",    "--tab",    "-platform",   "--style",
        "-style=x",  "-reverse", "--sync",      "-name",
        "-display",  "--title",  "--dialogs=x", "-qwindowgeometry",
        "models",    "",
    };
    FuzzedDataProvider input(data, size);
    QStringList arguments;
    while (input.remaining_bytes() > 0 && arguments.size() < 64) {
        if (input.ConsumeBool())
            arguments.append(QString::fromLatin1(
                words[input.ConsumeIntegralInRange<size_t>(0, std::size(words) - 1)]));
        else
            arguments.append(Utf8(input.ConsumeRandomLengthString(24)));
    }

    const QStringList rest = WithoutQtOptions(arguments);
    // What is left is the arguments in their order, some taken out.
    qsizetype at = 0;
    for (const QString &argument : rest) {
        while (at < arguments.size() && arguments.at(at) != argument)
            ++at;
        FUZZ_CHECK(at < arguments.size());
        ++at;
    }
    FUZZ_CHECK(WithoutQtOptions(rest).size() <= rest.size());
    for (const QString &argument : rest) {
        QString option = argument;
        if (option.startsWith(u"--"))
            option.remove(0, 1);
        FUZZ_CHECK(option != u"-platform" && option != u"-reverse" &&
                   !option.startsWith(u"-style="));
    }

    const QList<TPageName> pages = {{"settings", "Settings"}, {"models", "Local models"}};
    const QString answer = InformationalAnswer(rest, pages);
    const QString first = rest.value(0);
    if (first == u"--version" || first == u"-V")
        FUZZ_CHECK(answer ==
                   QStringLiteral("vesk-settings ") + QLatin1String(kWindowVersion) + u'\n');
    else if (first == u"--help" || first == u"-h")
        // The same text whatever follows, the usage first, the window's keys listed.
        FUZZ_CHECK(answer == InformationalAnswer({first}, pages) &&
                   answer.startsWith(u"vesk-settings [--vesk") &&
                   answer.contains(u"Keys in the window:") && answer.endsWith(u'\n'));
    else
        FUZZ_CHECK(answer.isEmpty());
    return 0;
}
