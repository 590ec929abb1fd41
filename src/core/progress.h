#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The share of a whole that one run is: run Step (from 0) of Steps that run one after the other.
// Its owner changes Steps as runs are added or taken away, and the bars read it as they go.
struct TRunShare
{
    int Step = 0;
    int Steps = 1;
};

// Reading a tool's progress from what it prints, and guessing from it how long it has left.

// The most of a line that its progress is read from, at its end: far longer than any line a
// tool redraws, and short enough that reading it at every write of a tool that never ends a line
// costs the same however much it has written.
inline constexpr qsizetype kLastLineMax = 4096;

// The line a tool redraws: the last line of its output, a line break that ends the output not
// counting as the start of an empty one. Of a longer line, its end from the first word that
// stands whole in its last kLastLineMax characters.
QStringView LastLine(QStringView text);

// The last percentage in a line: digits, an optional decimal part, an optional blank, then '%',
// from 0 to 100, with no sign or point before it. Anything else ending in '%' is passed over.
std::optional<double> LastPercentage(QStringView line);

struct TProgressSample
{
    qint64 Ms = 0; // on any clock that does not go backwards
    double Percent = 0;
};

// Samples closer together than this are merged into the newer one, so a tool that redraws
// at every frame does not crowd older readings out of the estimate.
inline constexpr qint64 kSampleSpacingMs = 250;
// Far more than the smoothing looks back over, at the spacing above.
inline constexpr qsizetype kMaxSamples = 240;

// Adds a reading to a series: nothing when it repeats the newest figure; else it replaces the
// newest sample while that one lies closer than kSampleSpacingMs to the sample before it, and
// the oldest goes when the series is full.
void AddProgressSample(QList<TProgressSample> &samples, TProgressSample sample);

// Seconds left until 100% at nowMs, from an exponentially smoothed rate over the steps (the
// samples whose figure changed) since the percentage last went down. Between steps the
// estimate counts down; a silence raises it only once it lasts longer than every step so far
// took. None with fewer than 3 such steps or less than 2 s between the first and the last of
// them, and none when the result would be infinite or over a day: no figure is better than a
// wild one.
std::optional<qint64> SecondsLeft(const QList<TProgressSample> &samples, qint64 nowMs);

// One run's time left, fed as the run goes: each percentage the tool prints, and the quiet tick
// that passes on the time between them. Times are the caller's, on any clock that does not go
// backwards.
class TTimeLeft
{
public:
    void Read(qint64 ms, double percent);
    void Tick(qint64 ms);
    std::optional<qint64> Seconds() const;

private:
    QList<TProgressSample> FSamples;
    qint64 FNowMs = 0;
};

// The last rate in a line, as the tool wrote it: a number (digits, an optional decimal part)
// followed by B/s, kB/s, KB/s, MB/s, GB/s, KiB/s, MiB/s or GiB/s, with at most one blank
// between them, standing as a word of its own. Empty when the line holds none.
QStringView LastRate(QStringView line);

// "42%", or with an estimate "42%  ·  about 3 min left" ("about 40 s left" under a minute); a
// rate, when there is one, goes last: "42%  ·  about 3 min left  ·  12 MB/s".
QString ProgressText(double percent, std::optional<qint64> secondsLeft, QStringView rate = {});
