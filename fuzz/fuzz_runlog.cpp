// The command log's texts: each word quoted for a shell comes back whole when a POSIX shell reads
// it, a cut output keeps its ends and never parts a character, and a duration reads as one.
#include "core/rawoutput.h"
#include "core/runlog.h"
#include "fuzz.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace {

// A shell's reading of a line of words: blanks part them, '...' keeps its text as it is, and a
// backslash outside quotes keeps the next character. Anything else a shell would treat
// specially must not reach here bare, so it fails the rule.
bool ReadWords(const QString &line, QStringList &words)
{
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u' ') {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
        } else if (c == u'\'') {
            const qsizetype end = line.indexOf(u'\'', i + 1);
            if (end < 0)
                return false;
            word += line.sliced(i + 1, end - i - 1);
            i = end;
            inWord = true;
        } else if (c == u'"') {
            // A byte made by printf: "$(printf '\ddd')"
            static const QRegularExpression byte(
                QStringLiteral("\"\\$\\(printf '\\\\([0-3][0-7]{2})'\\)\""));
            const QRegularExpressionMatch match =
                byte.match(line, i, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
            if (!match.hasMatch())
                return false;
            const int value = match.captured(1).toInt(nullptr, 8);
            if (value < 0x80)
                return false; // only a byte that is not UTF-8 is made so
            word += QChar(char16_t(0xDC00 + value));
            i += match.capturedLength() - 1;
            inWord = true;
        } else if (c == u'\\') {
            if (i + 1 >= line.size())
                return false;
            word += line.at(++i);
            inWord = true;
        } else if (c.unicode() < 128 &&
                   (c.isLetterOrNumber() || QStringView(u"@%+=:,./-_").contains(c))) {
            word += c;
            inWord = true;
        } else {
            return false;
        }
    }
    if (inWord)
        words.append(word);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Read as a path or a typed name is: each byte that is not UTF-8 kept.
    const QString program = DecodeKeepingBytes(input.ConsumeRandomLengthString(16));
    QStringList arguments;
    for (int i = 0; i < 8 && input.remaining_bytes() > 0; ++i)
        arguments.append(DecodeKeepingBytes(input.ConsumeRandomLengthString(24)));

    for (const QString &argument : std::as_const(arguments)) {
        QStringList words;
        FUZZ_CHECK(ReadWords(ShellQuoted(argument), words));
        FUZZ_CHECK(words == QStringList{argument});
    }
    QStringList words;
    FUZZ_CHECK(ReadWords(ShellCommandLine(program, arguments), words));
    FUZZ_CHECK(words.value(0) == (program.isEmpty() ? QStringLiteral("vesk") : program));
    FUZZ_CHECK(words.mid(1) == arguments);

    // Without line ends of its own, the output shows where the note about the cut stands. Read
    // again from its bytes, as a capture reads: taking the line ends out can join kept bytes
    // into a character that no capture would have left as kept bytes.
    const QString output = DecodeKeepingBytes(KeptBytes(arguments.join(u' ').remove(u'\n')));
    const qsizetype limit = input.ConsumeIntegralInRange<qsizetype>(0, 40);
    const QString kept = KeptOutput(output, limit);
    if (output.size() <= limit) {
        FUZZ_CHECK(kept == output);
    } else {
        const qsizetype head = kept.indexOf(u'\n');
        const qsizetype note = kept.indexOf(u'\n', head + 1);
        FUZZ_CHECK(head >= 0 && note > head);
        FUZZ_CHECK(output.startsWith(kept.first(head)) && output.endsWith(kept.sliced(note + 1)));
        FUZZ_CHECK(head + kept.size() - note - 1 <= limit);
        FUZZ_CHECK(kept.sliced(head + 1, note - head - 1) ==
                   QStringLiteral("[%1 characters left out here]")
                       .arg(output.size() - head - (kept.size() - note - 1)));
        // Each end reads back as the bytes it stands for: no character is parted.
        for (const QString &end : {kept.first(head), kept.sliced(note + 1)})
            FUZZ_CHECK(DecodeKeepingBytes(KeptBytes(end)) == end);
    }

    static const QRegularExpression duration(
        QStringLiteral("^(\\d{1,3} ms|[1-5]?\\d\\.\\d s|\\d+ min [1-5]?\\d s)$"));
    FUZZ_CHECK(duration.match(DurationText(input.ConsumeIntegralInRange<qint64>(0, 1LL << 40)))
                   .hasMatch());
    return 0;
}
