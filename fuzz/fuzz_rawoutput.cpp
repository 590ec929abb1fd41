// The reader under every tool output: the trim, the line split, the field split, RemoveFirst.
#include "fuzz.h"

#include <QStringList>

namespace {

// Lines as the tool's format defines them, by the plainest means.
QStringList ReferenceLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString part = Utf8(input.ConsumeRandomLengthString(8));
    const std::string rest = input.ConsumeRemainingBytesAsString();
    QByteArray bytes(rest.data(), qsizetype(rest.size()));
    const QString text = QString::fromUtf8(bytes);

    // Trimming the bytes before reading them as UTF-8 gives what trimming the text would.
    const QString trimmed = TrimControl(text);
    TrimControlInPlace(bytes);
    FUZZ_CHECK(QString::fromUtf8(bytes) == trimmed);
    FUZZ_CHECK(trimmed.isEmpty() ||
               (!IsBlankCode(trimmed.front().unicode()) && !IsBlankCode(trimmed.back().unicode())));
    FUZZ_CHECK(text.contains(trimmed));

    const QStringList lines = SplitLines(text);
    FUZZ_CHECK(lines == ReferenceLines(text));
    for (const QString &line : lines) {
        const QStringList fields = SplitAtTabs(line);
        FUZZ_CHECK(fields.size() == line.count(u'\t') + 1);
        FUZZ_CHECK(fields.join(u'\t') == line);
    }

    const QString removed = RemoveFirst(text, part);
    if (!part.isEmpty() && text.contains(part)) {
        const qsizetype at = text.indexOf(part);
        FUZZ_CHECK(removed == text.first(at) + text.sliced(at + part.size()));
    } else {
        FUZZ_CHECK(removed == text);
    }
    return 0;
}
