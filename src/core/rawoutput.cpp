#include "core/rawoutput.h"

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

// The length of the well-formed UTF-8 character that begins bytes, or 0 when none does there:
// no overlong form, no surrogate, nothing beyond U+10FFFF.
qsizetype WellFormedLength(QByteArrayView bytes)
{
    const uchar lead = uchar(bytes.front());
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || uchar(bytes.at(1)) < low || uchar(bytes.at(1)) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if ((uchar(bytes.at(i)) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// Writes the text of bytes from out on and gives its end; never more units than bytes.
QChar *WriteKeepingBytes(QChar *out, QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes.at(i));
        const qsizetype length = WellFormedLength(bytes.sliced(i));
        if (length == 0) {
            *out++ = QChar(char16_t(0xDC00 + lead));
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (qsizetype k = 1; k < length; ++k)
            code = (code << 6) | (uchar(bytes.at(i + k)) & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
        } else {
            *out++ = QChar(char16_t(code));
        }
        i += length;
    }
    return out;
}

} // namespace

QString DecodeKeepingBytes(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    const QChar *end = WriteKeepingBytes(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

QByteArray KeptBytes(QStringView text)
{
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A low surrogate after a high one is half of a pair, not a kept byte.
        if (!IsKeptByte(c) || (i > 0 && text[i - 1].isHighSurrogate()))
            continue;
        bytes += text.sliced(start, i - start).toUtf8();
        bytes += char(c - 0xDC00);
        start = i + 1;
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

bool PassesUnchanged(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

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
    // Blanks may come before and after a byte order mark: the text starts at the first byte
    // that is neither.
    while (!FStarted && !bytes.isEmpty()) {
        qsizetype blank = 0;
        while (blank < bytes.size() && uchar(bytes.at(blank)) <= 32)
            ++blank;
        bytes = bytes.sliced(blank);
        if (!FPastMark && bytes.startsWith("\xEF\xBB\xBF")) {
            FPastMark = true;
            bytes = bytes.sliced(3);
            continue;
        }
        if (!bytes.isEmpty()) {
            FStarted = true;
            FPastMark = true;
        }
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
    // Straight into the text's own buffer: UTF-16 never takes more units than UTF-8 bytes. The
    // toolkit's decoder is the fast way; only a piece it finds fault with is read again here,
    // where each byte that is not UTF-8 is kept rather than replaced.
    const qsizetype at = FText.size();
    FText.resize(at + bytes.size());
    FDecoder.resetState();
    const QChar *end = FDecoder.appendToBuffer(FText.data() + at, bytes);
    if (FDecoder.hasError())
        end = WriteKeepingBytes(FText.data() + at, bytes);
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
