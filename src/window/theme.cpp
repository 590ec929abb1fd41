/*
 * Colours the window from one of two fixed sets, dark or light, by writing them into the palettes
 * of its widgets. A label's warning state is kept on the label itself as a number, apart from its
 * colour, so a repaint after a theme change can work the colour out again. Setting a mark
 * therefore changes nothing on screen until the theme is next applied.
 */
#include "window/theme.h"

#include "window/mainform.h"
#include "window/page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const TColourSet &ColourSet(bool dark)
{
    // Both sets are built once, on the first call, and the returned reference stays valid until
    // the program ends.
    static const TColourSet darkSet{QColor(0x0B, 0x12, 0x20), QColor(0x0F, 0x1A, 0x2E),
                                    QColor(0xE6, 0xF0, 0xFF), QColor(0x9F, 0xB3, 0xD1),
                                    QColor(0xF5, 0x9E, 0x0B), QColor(0x22, 0xD3, 0xEE)};
    static const TColourSet lightSet{QColor(0xF5, 0xF7, 0xFB), QColor(0xFF, 0xFF, 0xFF),
                                     QColor(0x10, 0x1C, 0x30), QColor(0x44, 0x55, 0x70),
                                     QColor(0xB4, 0x53, 0x09), QColor(0x03, 0x69, 0xA1)};
    return dark ? darkSet : lightSet;
}

void SetLineMark(QLabel *label, TLineMark mark)
{
    label->setProperty("mark", int(mark));
}

// Any stored value other than that of Warning reads as Plain.
TLineMark LineMark(const QLabel *label)
{
    return label->property("mark").toInt() == int(TLineMark::Warning) ? TLineMark::Warning
                                                                      : TLineMark::Plain;
}

namespace {

// The Disabled group is left as it was, so a disabled widget does not take this colour.
void SetRole(QPalette &palette, QPalette::ColorRole role, const QColor &colour)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
}

} // namespace

void PaintBackground(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    SetRole(palette, QPalette::Window, background);
    widget->setPalette(palette); // Qt skips the repaint when nothing changed
}

void PaintField(QWidget *widget, const QColor &field, const QColor &text)
{
    // Starting from the widget's own palette keeps the roles not set here.
    QPalette palette = widget->palette();
    SetRole(palette, QPalette::Base, field);
    SetRole(palette, QPalette::Text, text);
    // Lists keep their selected row as visible when they lose the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    widget->setPalette(palette);
}

void PaintText(QLabel *label, const QColor &text)
{
    QPalette palette = label->palette();
    SetRole(palette, QPalette::WindowText, text);
    label->setPalette(palette);
}

void PaintHint(QLineEdit *edit, const QColor &hint)
{
    QPalette palette = edit->palette();
    SetRole(palette, QPalette::PlaceholderText, hint);
    edit->setPalette(palette);
}

// Needs the frame built first, as it uses the labels and panels unchecked. Run it again after
// changing a mark or FDarkTheme.
void TMainForm::ApplyTheme()
{
    const TColourSet &colours = ColourSet(FDarkTheme);
    // The caption names the theme a click leads to: while FDarkTheme is true it reads "Light
    // theme".
    FThemeButton->setText(FDarkTheme ? QStringLiteral("Light theme")
                                     : QStringLiteral("Dark theme"));
    FThemeButton->setAccessibleName(FThemeButton->text());

    for (QWidget *widget : {static_cast<QWidget *>(this), FHeaderPanel, FBottomPanel})
        PaintBackground(widget, colours.Background);
    PaintText(FTitleLabel, colours.Text);
    PaintText(FLocationLabel, colours.Text);
    PaintText(FPrivateLabel,
              LineMark(FPrivateLabel) == TLineMark::Warning ? colours.Warning : colours.Muted);
    PaintText(FStatusLabel,
              LineMark(FStatusLabel) == TLineMark::Warning ? colours.Warning : colours.Accent);
    PaintText(FRunLabel, colours.Text);
    for (TPage *page : Pages())
        page->ApplyColours(colours);
}

void TMainForm::ThemeButtonClick()
{
    FDarkTheme = !FDarkTheme;
    ApplyTheme();
}
