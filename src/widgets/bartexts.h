#pragma once

#include <QWidget>

class TFitLabel;

// The bottom bar's two texts side by side, the status line on the left and the run's name on
// the right, each wrapping onto a second line where its room ends. They share the width they are
// given by what each needs on two lines, so that neither is cut while the other has room to
// spare; the status line has what is left over. The texts never make the bar ask for more width.
class TBarTexts : public QWidget
{
public:
    TBarTexts(QWidget *parent, TFitLabel *status, TFitLabel *running);

    // What the two need, side by side, to show their texts whole on two lines each.
    int NeededWidth() const;
    // The height that the two take at the width they have now.
    int NeededHeight() const;

    QSize sizeHint() const override { return QSize(NeededWidth(), NeededHeight()); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int kSpacing = 6;
    int Need(const TFitLabel *label) const;
    void LayOut();

    TFitLabel *FStatus;
    TFitLabel *FRunning;
};
