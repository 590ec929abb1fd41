#pragma once

// A label that never draws a line cut through: a text that does not fit its room is drawn as
// one line ending in "…", with the whole text in its tooltip, as plain text. What the label holds
// stays the whole text, for the code that reads it and for screen readers.

#include <QLabel>

class TFitLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // What the label draws: its whole text when that fits, else the single elided line.
    QString ShownText() const;
    // A line that does not fit is elided, so it never asks the window to be wider for it.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool Fits() const;
};
