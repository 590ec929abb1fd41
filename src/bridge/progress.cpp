#include "bridge/progress.h"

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

} // namespace

QStringView LastLine(QStringView text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.sliced(text.lastIndexOf(u'\n') + 1);
}

std::optional<double> LastPercentage(QStringView line)
{
    for (qsizetype sign = line.lastIndexOf(u'%'); sign > 0;
         sign = line.lastIndexOf(u'%', sign - 1)) {
        qsizetype end = sign; // one past the number
        if (line.at(end - 1) == u' ')
            --end;
        qsizetype start = end;
        while (start > 0 && IsDigit(line.at(start - 1)))
            --start;
        if (start == end)
            continue;
        // A decimal part: the digits found so far follow a point that follows digits.
        if (start >= 2 && line.at(start - 1) == u'.' && IsDigit(line.at(start - 2))) {
            start -= 2;
            while (start > 0 && IsDigit(line.at(start - 1)))
                --start;
        }
        const double value = line.sliced(start, end - start).toDouble();
        if (value >= 0 && value <= 100)
            return value;
    }
    return std::nullopt;
}

void AddProgressSample(QList<TProgressSample> &samples, TProgressSample sample)
{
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

std::optional<qint64> SecondsLeft(const QList<TProgressSample> &samples)
{
    // A percentage that went down starts a new layer or file: only what came since counts.
    qsizetype first = 0;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        if (samples.at(i).Percent < samples.at(i - 1).Percent)
            first = i;
    }
    const qsizetype count = samples.size() - first;
    if (count < kMinSamples)
        return std::nullopt;
    const TProgressSample &start = samples.at(first);
    const TProgressSample &last = samples.last();
    if (last.Ms - start.Ms < kMinSpanMs)
        return std::nullopt;

    // Seeded with the average over the whole stretch, so a first interval of a few milliseconds
    // cannot set the tone; each interval then pulls the rate towards its own by its length.
    double rate = (last.Percent - start.Percent) / (double(last.Ms - start.Ms) / 1000.0);
    for (qsizetype i = first + 1; i < samples.size(); ++i) {
        const double seconds = double(samples.at(i).Ms - samples.at(i - 1).Ms) / 1000.0;
        if (seconds <= 0)
            continue;
        const double interval = (samples.at(i).Percent - samples.at(i - 1).Percent) / seconds;
        const double weight = 1.0 - std::exp(-seconds / kSmoothingSeconds);
        rate += weight * (interval - rate);
    }

    const double left = (100.0 - last.Percent) / rate;
    if (!std::isfinite(left) || left < 0 || left > kMaxSeconds)
        return std::nullopt;
    return qint64(std::llround(left));
}

void TTimeLeft::Read(qint64 ms, double percent)
{
    AddProgressSample(FSamples, {ms, percent});
}

void TTimeLeft::Tick(qint64 ms)
{
    // A tool that goes quiet still moves the estimate on: its silence is a reading too.
    if (!FSamples.isEmpty())
        AddProgressSample(FSamples, {ms, FSamples.last().Percent});
}

std::optional<qint64> TTimeLeft::Seconds() const
{
    return SecondsLeft(FSamples);
}

QString ProgressText(double percent, std::optional<qint64> secondsLeft)
{
    QString text = QString::number(qint64(std::floor(percent))) + u'%';
    if (!secondsLeft || percent >= 100)
        return text;
    const qint64 seconds = *secondsLeft;
    text += QStringLiteral("  \u00b7  about ");
    if (seconds < 60)
        text += QString::number(std::max<qint64>(seconds, 1)) + QStringLiteral(" s left");
    else
        text += QString::number((seconds + 30) / 60) + QStringLiteral(" min left");
    return text;
}
