#include "bridge/rawoutput.h"

QString TrimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankCode(text.at(begin).unicode()))
        ++begin;
    while (end > begin && IsBlankCode(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

void TrimControlInPlace(QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && static_cast<unsigned char>(bytes.at(end - 1)) <= 32)
        --end;
    bytes.truncate(end);
    qsizetype begin = 0;
    while (begin < end && static_cast<unsigned char>(bytes.at(begin)) <= 32)
        ++begin;
    bytes.remove(0, begin);
}

namespace {
// How many bytes at the end are a UTF-8 sequence begun but not finished.
qsizetype UnfinishedUtf8Tail(QByteArrayView data)
{
    // A lead byte with fewer continuation bytes after it than it announces. Bytes that can never
    // start a sequence are left to the decoder, which shows them as replacement characters.
    for (qsizetype back = 1; back <= 3 && back <= data.size(); ++back) {
        const uchar byte = uchar(data.at(data.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const qsizetype length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                 : byte >= 0xE0 && byte <= 0xEF ? 3
                                 : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

QByteArrayView TUtf8Pieces::Next(QByteArrayView bytes)
{
    if (!FHeld.isEmpty()) {
        FJoined = std::exchange(FHeld, QByteArray());
        FJoined += bytes;
        bytes = FJoined;
    }
    const qsizetype keep = UnfinishedUtf8Tail(bytes);
    FHeld = bytes.last(keep).toByteArray();
    return bytes.chopped(keep);
}

void TOutputText::Add(QByteArrayView bytes)
{
    bytes = FPieces.Next(bytes);
    if (!FStarted) {
        qsizetype blank = 0;
        while (blank < bytes.size() && uchar(bytes.at(blank)) <= 32)
            ++blank;
        bytes = bytes.sliced(blank);
    }
    Decode(bytes);
}

QString TOutputText::Finish()
{
    Decode(FPieces.Rest());
    qsizetype end = FText.size();
    while (end > 0 && IsBlankCode(FText.at(end - 1).unicode()))
        --end;
    FText.truncate(end);
    return std::move(FText);
}

void TOutputText::Decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (!FStarted) {
        FStarted = true;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
    }
    // Straight into the text's own buffer: UTF-16 never takes more units than UTF-8 bytes.
    const qsizetype at = FText.size();
    FText.resize(at + bytes.size());
    const QChar *end = FDecoder.appendToBuffer(FText.data() + at, bytes);
    FText.truncate(end - FText.constData());
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QStringList SplitAtTabs(const QString &line)
{
    return line.split(u'\t', Qt::KeepEmptyParts);
}

void SplitAtTabs(QStringView line, TFieldViews &fields)
{
    // A plain loop: fields are short, and a search call per field costs more than the search.
    fields.clear();
    qsizetype start = 0;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (line[i] == u'\t') {
            fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    fields.append(line.sliced(start));
}

QString RemoveFirst(QString text, const QString &part)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}
