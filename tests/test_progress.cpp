#include "core/progress.h"
#include "table.h"

#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// "ms:percent ms:percent ..." as a series of samples, so each row reads as a timeline.
QList<TProgressSample> Samples(const QString &series)
{
    QList<TProgressSample> samples;
    for (const QString &pair : series.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u':');
        samples.append({parts.at(0).toLongLong(), parts.at(1).toDouble()});
    }
    return samples;
}

// Steps of one second from a start, at a steady rate: "t:p" pairs to join into a series.
QString Steady(qint64 fromMs, double fromPercent, double perSecond, int seconds)
{
    QStringList pairs;
    for (int i = 0; i <= seconds; ++i)
        pairs.append(
            QStringLiteral("%1:%2").arg(fromMs + i * 1000).arg(fromPercent + i * perSecond));
    return pairs.join(u' ');
}

// When a tool that prints whole percentages reaches each one: every stepMs, each step a little
// early or late in a fixed pattern (wobble is how far, of stepMs), up to and including `last`.
QList<qint64> StepTimes(qint64 stepMs, double wobble, int last = 100)
{
    QList<qint64> steps{0};
    for (int k = 1; k <= last; ++k)
        steps.append(k * stepMs + qint64(wobble * double(stepMs) * ((k * 37 % 9) - 4) / 4.0));
    return steps;
}

struct TEstimateAt
{
    qint64 Ms;
    double Percent;
    std::optional<qint64> Seconds;
};

// A fake run on a fake clock, fed to the estimate the way the live run feeds it until untilMs:
// step k prints k%, the tool redraws its line (a speed or byte count changing) every 250 ms in
// between, and the quiet tick comes every second, out of phase with both. Gives the estimate
// after each event.
QList<TEstimateAt> FakeRun(const QList<qint64> &steps, qint64 untilMs)
{
    TTimeLeft timeLeft;
    QList<TEstimateAt> estimates;
    qsizetype next = 0; // the next step
    qint64 redrawMs = 250;
    qint64 tickMs = 370;
    for (;;) {
        const qint64 stepMs = next < steps.size() ? steps.at(next) : untilMs + 1;
        const qint64 ms = std::min({stepMs, redrawMs, tickMs});
        if (ms > untilMs)
            return estimates;
        if (ms == stepMs) {
            timeLeft.Read(ms, double(next));
            ++next;
        } else if (ms == redrawMs) {
            if (next > 0)
                timeLeft.Read(ms, double(next - 1));
            redrawMs += 250;
        } else {
            timeLeft.Tick(ms);
            tickMs += 1000;
        }
        if (next > 0)
            estimates.append({ms, double(next - 1), timeLeft.Seconds()});
    }
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void percentageOfTheLastLine_data();
    void percentageOfTheLastLine();
    void longLineIsReadAtItsEnd_data();
    void longLineIsReadAtItsEnd();
    void secondsLeft_data();
    void secondsLeft();
    void estimateOfSlowSteps_data();
    void estimateOfSlowSteps();
    void stallRaisesTheEstimate();
    void samplesAreSpacedAndBounded();
    void progressText_data();
    void progressText();
    void rateOfTheLine_data();
    void rateOfTheLine();
};

void TestProgress::percentageOfTheLastLine_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<double>("percent"); // -1: none

    Row("empty output", "", -1.0);
    Row("no percentage", "pulling manifest", -1.0);
    Row("progress line", "pulling manifest\npulling gemma2:2b [######......]  50%  777 MB / 1.5 GB",
        50.0);
    Row("several: the last counts", "layer 1: 100%  layer 2: 37%", 37.0);
    Row("100%", "done 100%", 100.0);
    Row("zero", "0%", 0.0);
    Row("decimals", "downloading 42.75% of 3 files", 42.75);
    Row("one blank before the sign", "100 %", 100.0);
    Row("two blanks are not a percentage", "5  %", -1.0);
    Row("digits that are not a percentage", "777 MB / 1.5 GB, 12 s", -1.0);
    Row("sign without digits", "ratio %", -1.0);
    Row("over 100 is passed over", "42% (150%)", 42.0);
    Row("a minus is a change, not a percentage", "-5%", -1.0);
    Row("a plus likewise", "speed +5%", -1.0);
    Row("a minus sign likewise", "\u22125 %", -1.0);
    Row("signed decimals", "-12.5%", -1.0);
    Row("a signed figure after a percentage", "50%  -5%", 50.0);
    Row("a point without digits before", ".5% -.5%", -1.0);
    Row("a version ending in a point", "v1.5.5%", -1.0);
    Row("a line ended by a line feed still counts", "20%\n30%\n", 30.0);
    Row("only the last line is read", "10%\nverifying sha256 digest", -1.0);
    Row("line being redrawn after finished lines", "pulling a 100%\npulling b   7%", 7.0);
}

void TestProgress::percentageOfTheLastLine()
{
    QFETCH(QString, output);
    QFETCH(double, percent);

    const std::optional<double> read = LastPercentage(LastLine(output));
    QCOMPARE(read.has_value(), percent >= 0);
    if (read)
        QCOMPARE(*read, percent);
}

void TestProgress::longLineIsReadAtItsEnd_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("line");   // what is read of its end
    QTest::addColumn<double>("percent"); // -1: none

    const QString blanks(kLastLineMax, u' ');
    const QString unbroken = QString(1 << 20, u'x') + QStringLiteral(" 42%");
    // The word of x's that the cut divides is not read either.
    Row("a megabyte without a line end", unbroken, " 42%", 42.0);
    Row("the same after a line end", "10%\n" + unbroken + "\n", " 42%", 42.0);
    // Of a number that the cut divides, no part is read: 1234% is no percentage, its 34% none.
    Row("a number cut in two", "10%\n" + blanks + "1234%" + blanks.first(kLastLineMax - 3),
        "%" + blanks.first(kLastLineMax - 3), -1.0);
    Row("a character cut in two", blanks + "\U0001F600" + blanks.first(kLastLineMax - 3) + "7%",
        blanks.first(kLastLineMax - 3) + "7%", 7.0);
    Row("a line that begins just inside", blanks + "\n" + blanks.first(kLastLineMax - 3) + "7%",
        blanks.first(kLastLineMax - 3) + "7%", 7.0);
}

// However much a tool writes without ending a line, what is read of it is no more than its end.
void TestProgress::longLineIsReadAtItsEnd()
{
    QFETCH(QString, output);
    QFETCH(QString, line);
    QFETCH(double, percent);

    const QStringView read = LastLine(output);
    QCOMPARE(read.toString(), line);
    const std::optional<double> found = LastPercentage(read);
    QCOMPARE(found.has_value(), percent >= 0);
    if (found)
        QCOMPARE(*found, percent);
}

void TestProgress::secondsLeft_data()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<qint64>("least"); // -1: no estimate
    QTest::addColumn<qint64>("most");

    Row("no samples", "", -1LL, -1LL);
    Row("two samples are too few", "0:0 3000:30", -1LL, -1LL);
    Row("three samples under 2 s", "0:0 900:10 1900:20", -1LL, -1LL);
    Row("three samples over 2 s", "0:0 1000:10 2000:20", 8LL, 8LL);
    Row("steady rate", Steady(0, 0, 10, 5), 5LL, 5LL);
    Row("samples at one instant are skipped", "0:0 0:0 1000:10 2000:20", 8LL, 8LL);
    Row("100% reached", "0:90 1000:95 2000:100", 0LL, 0LL);
    Row("went down: no estimate until stable", Steady(0, 0, 10, 5) + " 6000:5 7000:15", -1LL, -1LL);
    Row("went down, stable again", Steady(0, 0, 10, 5) + " 6000:5 7000:15 8000:25", 8LL, 8LL);
    Row("no progress at all", "0:30 1000:30 2000:30 3000:30", -1LL, -1LL);
    // A stall pulls the rate down, so the estimate grows; a long one leaves none.
    Row("short stall raises the estimate", Steady(0, 0, 10, 5) + u' ' + Steady(6000, 50, 0, 10),
        10LL, 300LL);
    Row("long stall: no estimate", Steady(0, 0, 10, 5) + u' ' + Steady(6000, 50, 0, 600), -1LL,
        -1LL);
    // 1%/s for 20 s then 2%/s for 20 s: 40% left is 20 s at the new speed, 27 s at the average.
    Row("follows a change of speed", Steady(0, 0, 1, 20) + u' ' + Steady(21'000, 22, 2, 19), 18LL,
        24LL);
    Row("over a day: no estimate", "0:1 10000:1.001 20000:1.002", -1LL, -1LL);
}

void TestProgress::secondsLeft()
{
    QFETCH(QString, series);
    QFETCH(qint64, least);
    QFETCH(qint64, most);

    // The series' last reading is the present.
    const QList<TProgressSample> samples = Samples(series);
    const std::optional<qint64> left =
        SecondsLeft(samples, samples.isEmpty() ? 0 : samples.last().Ms);
    QCOMPARE(left.has_value(), least >= 0);
    if (left) {
        QVERIFY2(*left >= least && *left <= most, qPrintable(QString::number(*left)));
    }
}

void TestProgress::estimateOfSlowSteps_data()
{
    QTest::addColumn<qint64>("stepMs");

    QTest::newRow("a step every 0.5 s") << 500LL;
    QTest::newRow("a step every 2 s") << 2'000LL;
    QTest::newRow("a step every 10 s") << 10'000LL;
}

// Between two steps of a tool that prints whole percentages the estimate stays with the truth,
// steps up to a tenth early or late included: neither the quiet tick nor a redraw of the same
// figure counts as the tool stopping.
void TestProgress::estimateOfSlowSteps()
{
    QFETCH(qint64, stepMs);

    const QList<qint64> steps = StepTimes(stepMs, 0.1);
    double lowest = 1e9, highest = 0;
    int checked = 0;
    for (const TEstimateAt &at : FakeRun(steps, steps.last())) {
        const double truth = double(steps.last() - at.Ms) / 1000;
        // Once there can be an estimate (three steps over 3 s), until the last few steps, where
        // whole seconds are too coarse.
        if (at.Percent < 3 || at.Ms < 3'000 || truth < std::max(10.0, 3.0 * double(stepMs) / 1000))
            continue;
        QVERIFY2(at.Seconds, qPrintable(QStringLiteral("none at %1 ms").arg(at.Ms)));
        const double ratio = double(*at.Seconds) / truth;
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
        ++checked;
    }
    QVERIFY(checked > 50);
    QVERIFY2(lowest >= 1 / 1.2 && highest <= 1.2,
             qPrintable(QStringLiteral("from %1 to %2 of the truth").arg(lowest).arg(highest)));
}

// A tool that stops: while it has been quiet no longer than its steps took (2 s) the estimate
// counts down; from then on it rises at every tick, until it is past telling.
void TestProgress::stallRaisesTheEstimate()
{
    const QList<qint64> steps = StepTimes(2'000, 0, 30); // 30% at 60 s, then nothing
    const qint64 lastStepMs = steps.last();
    std::optional<qint64> before; // the estimate at the event before, then at the tick before
    int rises = 0;
    bool gone = false;
    for (const TEstimateAt &at : FakeRun(steps, lastStepMs + 5 * 60'000)) {
        const qint64 silenceMs = at.Ms - lastStepMs;
        const QByteArray where = QByteArray::number(silenceMs) + " ms after the last step";
        if (silenceMs < 0 || (silenceMs > 2'000 && at.Ms % 1'000 != 370)) {
            if (silenceMs < 0)
                before = at.Seconds;
            continue; // only the ticks once the silence is longer than a step
        }
        QVERIFY2(before, where.constData());
        if (!at.Seconds) {
            QVERIFY2(silenceMs > 60'000, where.constData());
            gone = true;
            continue;
        }
        QVERIFY2(!gone, where.constData());
        if (silenceMs <= 2'000) {
            QVERIFY2(*at.Seconds <= *before, where.constData());
        } else {
            QVERIFY2(*at.Seconds > *before, where.constData());
            ++rises;
        }
        before = at.Seconds;
    }
    QVERIFY(rises > 30);
    QVERIFY(gone);
}

// Readings at every frame are merged so the series spans well beyond the smoothing, and the
// newest change is always the last sample.
void TestProgress::samplesAreSpacedAndBounded()
{
    QList<TProgressSample> samples;
    for (qint64 ms = 0; ms <= 1000; ms += 16)
        AddProgressSample(samples, {ms, double(ms) / 100});
    QCOMPARE(samples.first().Ms, 0);
    QCOMPARE(samples.last().Ms, 992);
    QCOMPARE(samples.last().Percent, 9.92);
    for (qsizetype i = 2; i < samples.size(); ++i)
        QVERIFY(samples.at(i - 1).Ms - samples.at(i - 2).Ms >= kSampleSpacingMs);

    // A redraw of the newest figure adds nothing and keeps the time of its step.
    AddProgressSample(samples, {1200, 9.92});
    QCOMPARE(samples.last().Ms, 992);

    samples.clear();
    for (qsizetype i = 0; i < kMaxSamples + 10; ++i)
        AddProgressSample(samples, {i * kSampleSpacingMs, double(i) / 1000});
    QCOMPARE(samples.size(), kMaxSamples);
    QCOMPARE(samples.first().Ms, 10 * kSampleSpacingMs);
}

void TestProgress::progressText_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<qint64>("seconds"); // -1: no estimate
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rate");

    Row("no estimate", 42.0, -1LL, "42%", "");
    Row("minutes", 42.0, 180LL, "42%  \u00b7  about 3 min left", "");
    Row("seconds", 42.0, 40LL, "42%  \u00b7  about 40 s left", "");
    Row("just under a minute", 5.0, 59LL, "5%  \u00b7  about 59 s left", "");
    Row("a minute", 5.0, 60LL, "5%  \u00b7  about 1 min left", "");
    Row("minutes rounded", 5.0, 89LL, "5%  \u00b7  about 1 min left", "");
    Row("minutes rounded up", 5.0, 90LL, "5%  \u00b7  about 2 min left", "");
    Row("never under a second", 99.0, 0LL, "99%  \u00b7  about 1 s left", "");
    Row("decimals cut, never rounded up to 100", 99.9, 1LL, "99%  \u00b7  about 1 s left", "");
    Row("done: nothing left to estimate", 100.0, 0LL, "100%", "");
    Row("rate last", 42.0, 180LL, "42%  \u00b7  about 3 min left  \u00b7  12.5 MB/s", "12.5 MB/s");
    Row("rate without an estimate", 42.0, -1LL, "42%  \u00b7  3MiB/s", "3MiB/s");
    Row("rate when done", 100.0, 0LL, "100%  \u00b7  0 B/s", "0 B/s");
}

void TestProgress::progressText()
{
    QFETCH(double, percent);
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QFETCH(QString, rate);

    QCOMPARE(
        ProgressText(percent, seconds >= 0 ? std::optional<qint64>(seconds) : std::nullopt, rate),
        text);
}

void TestProgress::rateOfTheLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("rate"); // empty: none

    Row("none", "pulling manifest", "");
    Row("ollama's line",
        "pulling 8eeb52dfb3bb... 42% \u2595\u2588\u2588  \u258f 1.3 GB/2.0 GB  12 MB/s  1m2s",
        "12 MB/s");
    Row("sizes are not rates", "1.3 GB/2.0 GB", "");
    Row("without a blank", "3.2MiB/s", "3.2MiB/s");
    Row("two blanks are not a rate", "12  MB/s", "");
    Row("bytes", "at 512 B/s", "512 B/s");
    Row("kB and KB", "1 kB/s then 2 KB/s", "2 KB/s");
    Row("kibibytes", "[45.1KiB/s]", "45.1KiB/s");
    Row("gibibytes", "(1 GiB/s)", "1 GiB/s");
    Row("gigabytes, last of several", "3 GB/s, 4 GB/s", "4 GB/s");
    Row("a later rate-like word is passed over", "9 MB/s 10 MB/sec", "9 MB/s");
    Row("unit in another case", "12 mb/s", "");
    Row("unit not in the list", "12 TB/s 3 kiB/s", "");
    Row("number glued to a word", "x12 MB/s", "");
    Row("unit without a number", "MB/s", "");
    Row("decimal part", "0.75 GB/s", "0.75 GB/s");
    Row("point without digits before", "speed .5 MB/s", "");
    Row("rate at the very start", "7B/s", "7B/s");
}

void TestProgress::rateOfTheLine()
{
    QFETCH(QString, line);
    QFETCH(QString, rate);

    QCOMPARE(LastRate(line).toString(), rate);
}

QTEST_GUILESS_MAIN(TestProgress)
#include "test_progress.moc"
