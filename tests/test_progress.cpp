#include "bridge/progress.h"
#include "table.h"

#include <QTest>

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

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void percentageOfTheLastLine_data();
    void percentageOfTheLastLine();
    void secondsLeft_data();
    void secondsLeft();
    void samplesAreSpacedAndBounded();
    void progressText_data();
    void progressText();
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

    const std::optional<qint64> left = SecondsLeft(Samples(series));
    QCOMPARE(left.has_value(), least >= 0);
    if (left) {
        QVERIFY2(*left >= least && *left <= most, qPrintable(QString::number(*left)));
    }
}

// Readings at every frame are merged so the series spans well beyond the smoothing, and the
// newest reading is always the last sample.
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

    samples.clear();
    for (qsizetype i = 0; i < kMaxSamples + 10; ++i)
        AddProgressSample(samples, {i * kSampleSpacingMs, 0});
    QCOMPARE(samples.size(), kMaxSamples);
    QCOMPARE(samples.first().Ms, 10 * kSampleSpacingMs);
}

void TestProgress::progressText_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<qint64>("seconds"); // -1: no estimate
    QTest::addColumn<QString>("text");

    Row("no estimate", 42.0, -1LL, "42%");
    Row("minutes", 42.0, 180LL, "42%  \u00b7  about 3 min left");
    Row("seconds", 42.0, 40LL, "42%  \u00b7  about 40 s left");
    Row("just under a minute", 5.0, 59LL, "5%  \u00b7  about 59 s left");
    Row("a minute", 5.0, 60LL, "5%  \u00b7  about 1 min left");
    Row("minutes rounded", 5.0, 89LL, "5%  \u00b7  about 1 min left");
    Row("minutes rounded up", 5.0, 90LL, "5%  \u00b7  about 2 min left");
    Row("never under a second", 99.0, 0LL, "99%  \u00b7  about 1 s left");
    Row("decimals cut, never rounded up to 100", 99.9, 1LL, "99%  \u00b7  about 1 s left");
    Row("done: nothing left to estimate", 100.0, 0LL, "100%");
}

void TestProgress::progressText()
{
    QFETCH(double, percent);
    QFETCH(qint64, seconds);
    QFETCH(QString, text);

    QCOMPARE(ProgressText(percent, seconds >= 0 ? std::optional<qint64>(seconds) : std::nullopt),
             text);
}

QTEST_GUILESS_MAIN(TestProgress)
#include "test_progress.moc"
