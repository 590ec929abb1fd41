#include "widgets/runbar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The pulse's block is this share of the bar, and crosses it in this many steps.
constexpr int kPulseBlockShare = 5;
constexpr int kPulseSteps = 10;
// A pulsing bar's range: any but an empty one.
constexpr int kBarRange = 1000;

} // namespace

TRunBar::TRunBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, kBarRange);
}

void TRunBar::StartPulse()
{
    FPulsing = true;
    FStep = 0;
    FPulseText.clear();
    // No value: the bar says no percentage to a screen reader, and paints none of its own.
    reset();
    setFormat(QString());
    update();
}

void TRunBar::Pulse()
{
    ++FStep;
    update();
}

void TRunBar::SetPulseText(const QString &text)
{
    if (text == FPulseText)
        return;
    FPulseText = text;
    update();
}

void TRunBar::ShowPercent(double percent, const QString &text)
{
    if (FPulsing) {
        FPulsing = false;
        update();
    }
    setValue(int(std::lround(percent * kBarRange / 100)));
    setFormat(text);
}

QString TRunBar::Detail() const
{
    if (FPulsing)
        return QString();
    static const QString separator = QStringLiteral("  \u00b7  ");
    const qsizetype at = format().indexOf(separator);
    return at < 0 ? QString() : format().mid(at + separator.size()).replace(separator, u", "_s);
}

void TRunBar::paintEvent(QPaintEvent *event)
{
    if (!FPulsing) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar bar;
    initStyleOption(&bar);
    // Without a style object the style keeps no animation of its own for this bar.
    bar.styleObject = nullptr;
    bar.minimum = 0;
    bar.maximum = 1;
    bar.progress = 0;
    bar.text = FPulseText;
    bar.textVisible = !FPulseText.isEmpty();
    painter.drawControl(QStyle::CE_ProgressBarGroove, bar);

    // Back and forth, as a pendulum: steps 0 to kPulseSteps, then back to 0.
    const int phase = FStep % (2 * kPulseSteps);
    const int place = phase <= kPulseSteps ? phase : 2 * kPulseSteps - phase;
    QStyleOptionProgressBar block = bar;
    const QRect contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &bar, this);
    const int width = std::max(1, contents.width() / kPulseBlockShare);
    block.rect = QRect(contents.left() + (contents.width() - width) * place / kPulseSteps,
                       contents.top(), width, contents.height());
    block.progress = 1;
    painter.drawControl(QStyle::CE_ProgressBarContents, block);
    if (bar.textVisible) {
        bar.rect = style()->subElementRect(QStyle::SE_ProgressBarLabel, &bar, this);
        painter.drawControl(QStyle::CE_ProgressBarLabel, bar);
    }
}
