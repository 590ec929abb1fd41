// The live run's terminal rules fed as random reads into a pane that another action appends to
// meanwhile, and compared with the rules applied to the whole output one byte at a time.
#include "core/livetext.h"
#include "fuzz.h"

#include <QList>

namespace {

// The rules on bytes, as plain as they come: a CR makes the next byte other than CR or LF
// start the line over, an LF ends the line. The text is read as UTF-8 only at the end.
QString ReferenceText(const QByteArray &output)
{
    QByteArray text;
    qsizetype lineStart = 0;
    bool pendingCR = false;
    for (const char byte : output) {
        if (byte == '\r') {
            pendingCR = true;
        } else if (byte == '\n') {
            text += byte;
            lineStart = text.size();
            pendingCR = false;
        } else {
            if (pendingCR)
                text.truncate(lineStart);
            pendingCR = false;
            text += byte;
        }
    }
    // The pane ends a line at the paragraph and line separators too.
    return QString::fromUtf8(text).replace(QChar(0x2028), u'\n').replace(QChar(0x2029), u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TPaneText pane;
    const QString before = Utf8(input.ConsumeRandomLengthString(16));
    pane.Append(before);
    const QString earlier = pane.Text(); // as the pane holds it, its line ends made line feeds
    TLiveText live(pane);
    QByteArray output;

    while (input.remaining_bytes() > 0) {
        const std::string chunk =
            input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 64));
        output.append(chunk.data(), qsizetype(chunk.size()));
        live.AddBytes(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        // Another action appends now and then; the run's next read takes it back.
        if (input.ConsumeBool())
            pane.Append(u"\nanother\n");
        // The pane finds every line where it stands.
        FUZZ_CHECK(pane.LineStart(pane.LineCount() - 1) == pane.Text().lastIndexOf(u'\n') + 1);
    }
    live.Finish();
    live.Claim();

    const QString expected = ReferenceText(output);
    if (live.Output() != expected || pane.Text() != earlier + expected) {
        std::fprintf(stderr, "output:    %s\npane:      %s\nreference: %s\n",
                     live.Output().toUtf8().toHex(' ').constData(),
                     pane.Text().toUtf8().toHex(' ').constData(),
                     expected.toUtf8().toHex(' ').constData());
        FUZZ_CHECK(false);
    }
    for (qsizetype line = 0; line < pane.LineCount(); ++line)
        FUZZ_CHECK(!pane.Line(line).contains(u'\n'));
    return 0;
}
