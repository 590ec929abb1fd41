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
    // The toolkit lays the whole text out again at each question, and the window's layouts ask
    // each label about the same few widths again and again, most of all while the window is
    // made: the heights are kept until what they depend on changes.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool Fits() const;

    struct THeights
    {
        QString Text;
        QMargins Margins;
        int Margin = 0;
        int Indent = 0;
        Qt::Alignment Alignment;
        bool WordWrap = false;
        int Dpi = 0;
        QList<QPair<int, int>> ByWidth; // the last few widths asked about and their heights
    };
    mutable THeights FHeights;
};
