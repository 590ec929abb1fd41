#pragma once

#include <QColor>
#include <QProxyStyle>

// The toolkit's style with one change: the control that holds the focus is ringed, two pixels
// wide and solid, in a colour that stands out from both sets' faces and panels. The styles' own
// focus marks (Fusion's tinted outline, a dotted line round a caption) are too faint on either
// set, and Fusion draws its mark only after a key has moved the focus, so a control given the
// focus back by the window would show none. Fields draw their own mark (TFieldEdge).
class TFocusStyle : public QProxyStyle
{
public:
    static constexpr int Width = 2;

    explicit TFocusStyle(QStyle *base);

    // ring: on faces and panels; onSelection: round a selected row, whose colour the ring's
    // own may stand too close to.
    void SetRingColours(const QColor &ring, const QColor &onSelection);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

private:
    void DrawRing(QPainter *painter, const QRect &rect, const QColor &colour) const;

    QColor FRing;
    QColor FOnSelection;
};
