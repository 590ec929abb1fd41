// The reader under every tool output: the decoding, the trim, the line split, the field split,
// RemoveFirst.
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

    // Every byte comes back, and only a text read from UTF-8 reaches a child unchanged.
    const QString kept = DecodeKeepingBytes(bytes);
    FUZZ_CHECK(KeptBytes(kept) == bytes);
    FUZZ_CHECK(PassesUnchanged(kept) == QByteArrayView(bytes).isValidUtf8());
    if (PassesUnchanged(kept))
        FUZZ_CHECK(kept.toUtf8() == bytes);
    // Read in two pieces as a run reads its pipe, the same text as read whole.
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(uchar(bytes.front())) % bytes.size();
    TOutputText output;
    output.Add(QByteArrayView(bytes).first(cut));
    output.Add(QByteArrayView(bytes).sliced(cut));
    FUZZ_CHECK(output.Finish() == CapturedText(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                               size_t(bytes.size())));

    const QString &text = kept;

    // Trimming the bytes before reading them as UTF-8 gives what trimming the text would.
    const QString trimmed = TrimControl(text);
    TrimControlInPlace(bytes);
    FUZZ_CHECK(DecodeKeepingBytes(bytes) == trimmed);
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
