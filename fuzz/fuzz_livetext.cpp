// The live run's terminal rules fed as random reads, written out as the pane writer does, and
// compared with the rules applied to the whole output one byte at a time.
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
    return QString::fromUtf8(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TLiveText live;
    QString pane; // what the writer has put into the pane so far
    QByteArray output;

    const auto write = [&](qsizetype limit) {
        const TLiveText::TTail tail = live.TakeTail(limit);
        FUZZ_CHECK(0 <= tail.From && tail.From <= tail.To && tail.To <= live.Text().size());
        // The writer never has to reach past what it wrote.
        FUZZ_CHECK(tail.From <= pane.size());
        const QStringView part = QStringView(live.Text()).sliced(tail.From, tail.To - tail.From);
        // A part over the limit is a single line.
        if (part.size() > limit)
            FUZZ_CHECK(!part.chopped(1).contains(u'\n'));
        pane.truncate(tail.From);
        pane += part;
    };

    while (input.remaining_bytes() > 0) {
        const std::string chunk =
            input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 64));
        output.append(chunk.data(), qsizetype(chunk.size()));
        live.AddBytes(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        // Writes come now and then, each of a size the writer may choose.
        if (live.HasUnwritten() && input.ConsumeBool())
            write(input.ConsumeIntegralInRange<qsizetype>(1, 32));
    }
    live.Finish();
    while (live.HasUnwritten())
        write(1 + qsizetype(output.size() % 7));

    const QString expected = ReferenceText(output);
    if (live.Text() != expected || pane != expected) {
        std::fprintf(stderr, "text:      %s\npane:      %s\nreference: %s\n",
                     live.Text().toUtf8().toHex(' ').constData(),
                     pane.toUtf8().toHex(' ').constData(),
                     expected.toUtf8().toHex(' ').constData());
        FUZZ_CHECK(false);
    }
    return 0;
}
