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

    // A wrapped label asks for no more than this many lines (0: as many as its text needs); a
    // text that needs more is drawn on that many, the last ending in "…".
    void SetMostLines(int lines);
    int MostLines() const { return FMostLines; }
    // The least width at which the whole text takes no more than lines lines, up to its width on
    // one line.
    int WidthForLines(int lines) const;

    // What the label draws: its whole text when that fits, else the elided line or lines.
    QString ShownText() const;
    // A line that does not fit is elided, so it never asks the window to be wider for it; nor do
    // the lines of a label that has a most.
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
    QString ElidedLines(int lines) const;
    int LinesHeight(int lines) const;
    int WidestWord() const;

    int FMostLines = 0;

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
