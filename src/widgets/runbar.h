#pragma once

#include <QProgressBar>
#include <QString>

// The run strip's bar. Until the tool prints a percentage it pulses: a block that moves one step
// at each Pulse() and stands still in between, so a silent tool costs no repaint. The toolkit's
// busy bar animates by itself many times a second, and some styles animate any bar whose range
// is empty, so a pulsing bar keeps a range and draws its block itself.
class TRunBar : public QProgressBar
{
public:
    explicit TRunBar(QWidget *parent);

    // No percentage yet: the block at its first place, with this text over it.
    void StartPulse();
    void Pulse();
    void SetPulseText(const QString &text);
    bool IsPulsing() const { return FPulsing; }
    int PulseStep() const { return FStep; }
    QString PulseText() const { return FPulseText; }
    // A percentage from 0 to 100 and the text that says it; the pulse ends.
    void ShowPercent(double percent, const QString &text);
    // What the text says beyond the percentage ("about 11 s left, 3.1 MB/s"); empty for nothing.
    QString Detail() const;

    // The width it asks for, from which it gives way before the texts beside it are cut.
    void SetPreferredWidth(int width)
    {
        FPreferredWidth = width;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        return QSize(FPreferredWidth, QProgressBar::sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FPreferredWidth = 260;
    bool FPulsing = false;
    int FStep = 0;
    QString FPulseText;
};
