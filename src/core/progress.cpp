#include "core/progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// How far back the smoothed rate looks, roughly: a reading this old weighs 1/e of a new one.
// Long enough to ride out a tool's bursty reports, short enough to follow a real change of
// speed within a minute or so.
constexpr double kSmoothingSeconds = 10.0;
constexpr int kMinSamples = 3;
constexpr qint64 kMinSpanMs = 2'000;
constexpr double kMaxSeconds = 24.0 * 60 * 60;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSignOrPoint(QChar c)
{
    return c == u'-' || c == u'+' || c == u'\u2212' || c == u'.';
}

// A rate must stand apart: "12 MB/sec" or "x12MB/s" are not read as one.
bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Where the number that ends just before `end` begins, or -1: digits, and a decimal part of a
// point and digits.
qsizetype NumberStart(QStringView line, qsizetype end)
{
    qsizetype start = end;
    while (start > 0 && IsDigit(line.at(start - 1)))
        --start;
    if (start == end)
        return -1;
    if (start >= 2 && line.at(start - 1) == u'.' && IsDigit(line.at(start - 2))) {
        start -= 2;
        while (start > 0 && IsDigit(line.at(start - 1)))
            --start;
    }
    return start;
}

constexpr QStringView kRateUnits[] = {u"KiB/s", u"MiB/s", u"GiB/s", u"kB/s",
                                      u"KB/s",  u"MB/s",  u"GB/s",  u"B/s"};

QString SeparatedBy(QString text, QStringView more)
{
    if (!more.isEmpty())
        text += QStringLiteral("  \u00b7  ") + more.toString();
    return text;
}

} // namespace

QStringView LastLine(QStringView text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.size() > kLastLineMax) {
        // Cut in a number or a word, the piece left would read as a figure of its own.
        const QStringView before = text.chopped(kLastLineMax);
        text = text.last(kLastLineMax);
        if (!before.endsWith(u'\n')) {
            qsizetype start = 0;
            while (start < text.size() &&
                   (IsWordCharacter(text.at(start)) || text.at(start) == u'.' ||
                    text.at(start).isLowSurrogate()))
                ++start;
            text = text.sliced(start);
        }
    }
    return text.sliced(text.lastIndexOf(u'\n') + 1);
}

std::optional<double> LastPercentage(QStringView line)
{
    for (qsizetype sign = line.lastIndexOf(u'%'); sign > 0;
         sign = line.lastIndexOf(u'%', sign - 1)) {
        qsizetype end = sign; // one past the number
        if (line.at(end - 1) == u' ')
            --end;
        const qsizetype start = NumberStart(line, end);
        if (start < 0)
            continue;
        // "-5%" or "+5%" is a change, not how far the tool has come; ".5%" or "v1.5.5%" is
        // no number to read whole.
        if (start > 0 && IsSignOrPoint(line.at(start - 1)))
            continue;
        const double value = line.sliced(start, end - start).toDouble();
        if (value >= 0 && value <= 100)
            return value;
    }
    return std::nullopt;
}

void AddProgressSample(QList<TProgressSample> &samples, TProgressSample sample)
{
    // A redraw of the same figure tells nothing new: the time it came at reaches the estimate
    // as its present, and the time of the step stays as it was.
    if (!samples.isEmpty() && samples.last().Percent == sample.Percent)
        return;
    const qsizetype size = samples.size();
    // The newest sample stands in for every reading until it lies far enough from the one
    // before it; from then on it stays and the next reading starts a new one.
    if (size >= 2 && samples.last().Ms - samples.at(size - 2).Ms < kSampleSpacingMs) {
        samples.last() = sample;
        return;
    }
    if (size >= kMaxSamples)
        samples.removeFirst();
    samples.append(sample);
}

std::optional<qint64> SecondsLeft(const QList<TProgressSample> &samples, qint64 nowMs)
{
    // The steps: each reading whose figure differs from the one before. A figure that went down
    // starts a new layer or file, and only what came since counts.
    QList<TProgressSample> steps;
    for (const TProgressSample &sample : samples) {
        if (!steps.isEmpty() && sample.Percent == steps.last().Percent)
            continue;
        if (!steps.isEmpty() && sample.Percent < steps.last().Percent)
            steps.clear();
        steps.append(sample);
    }
    if (steps.size() < kMinSamples)
        return std::nullopt;
    const TProgressSample &start = steps.first();
    const TProgressSample &last = steps.last();
    if (last.Ms - start.Ms < kMinSpanMs)
        return std::nullopt;

    // Seeded with the average over the whole stretch, so a first interval of a few milliseconds
    // cannot set the tone; each interval then pulls the rate towards its own by its length.
    double rate = (last.Percent - start.Percent) / (double(last.Ms - start.Ms) / 1000.0);
    // The longest a step has taken, not counting the first, which began before it was seen.
    qint64 longestStepMs = 0;
    for (qsizetype i = 1; i < steps.size(); ++i) {
        const qint64 ms = steps.at(i).Ms - steps.at(i - 1).Ms;
        if (i >= 2)
            longestStepMs = std::max(longestStepMs, ms);
        if (ms <= 0)
            continue;
        const double seconds = double(ms) / 1000.0;
        const double interval = (steps.at(i).Percent - steps.at(i - 1).Percent) / seconds;
        const double weight = 1.0 - std::exp(-seconds / kSmoothingSeconds);
        rate += weight * (interval - rate);
    }

    // Until the tool has been quiet for longer than any of its steps took, the quiet is the next
    // step under way and the estimate counts down. Beyond that it is a stop, which pulls the
    // rate down as the smoothing would, on the scale of a step when steps are slower than that.
    const double step = double(longestStepMs) / 1000.0;
    const double silence = double(std::max<qint64>(0, nowMs - last.Ms)) / 1000.0;
    double left = (100.0 - last.Percent) / rate - std::min(silence, step);
    if (silence > step)
        left = (100.0 - last.Percent) / rate *
                   std::exp((silence - step) / std::max(kSmoothingSeconds, step)) -
               step;
    if (!std::isfinite(left) || left > kMaxSeconds)
        return std::nullopt;
    return qint64(std::llround(std::max(left, 0.0)));
}

void TTimeLeft::Read(qint64 ms, double percent)
{
    AddProgressSample(FSamples, {ms, percent});
    FNowMs = ms;
}

void TTimeLeft::Tick(qint64 ms)
{
    FNowMs = ms;
}

std::optional<qint64> TTimeLeft::Seconds() const
{
    return SecondsLeft(FSamples, FNowMs);
}

QStringView LastRate(QStringView line)
{
    for (qsizetype slash = line.lastIndexOf(u"/s"); slash >= 0;
         slash = slash > 0 ? line.lastIndexOf(u"/s", slash - 1) : -1) {
        const qsizetype end = slash + 2;
        if (end < line.size() && IsWordCharacter(line.at(end)))
            continue;
        for (const QStringView unit : kRateUnits) {
            const qsizetype unitStart = end - unit.size();
            if (unitStart < 0 || line.sliced(unitStart, unit.size()) != unit)
                continue;
            const qsizetype numberEnd =
                unitStart > 0 && line.at(unitStart - 1) == u' ' ? unitStart - 1 : unitStart;
            const qsizetype start = NumberStart(line, numberEnd);
            if (start >= 0 && (start == 0 || !IsWordCharacter(line.at(start - 1))) &&
                (start == 0 || line.at(start - 1) != u'.'))
                return line.sliced(start, end - start);
            break; // the longest unit that ends here did not follow a number; a shorter one
                   // (B/s of KiB/s) would not either
        }
    }
    return {};
}

QString ProgressText(double percent, std::optional<qint64> secondsLeft, QStringView rate)
{
    QString text = QString::number(qint64(std::floor(percent))) + u'%';
    if (!secondsLeft || percent >= 100)
        return SeparatedBy(text, rate);
    const qint64 seconds = *secondsLeft;
    text += QStringLiteral("  \u00b7  ");
    if (seconds < 60)
        text += QCoreApplication::translate("TProgressText", "about %1 s left")
                    .arg(std::max<qint64>(seconds, 1));
    else
        text += QCoreApplication::translate("TProgressText", "about %1 min left")
                    .arg((seconds + 30) / 60);
    return SeparatedBy(text, rate);
}
