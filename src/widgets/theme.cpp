#include "widgets/theme.h"

#include "widgets/focusstyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QTreeView>

#include <array>
#include <cmath>

namespace {

// Each 8-bit channel's linear light, worked out once: the sets and their palettes walk hundreds
// of blends at start-up, and a power for every channel of each was most of their cost.
const std::array<double, 256> &LinearChannels()
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> values{};
        for (int channel = 0; channel < 256; ++channel) {
            const double c = channel / 255.0;
            values[size_t(channel)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return linear;
}

double RelativeLuminance(const QColor &colour)
{
    const std::array<double, 256> &linear = LinearChannels();
    return 0.2126 * linear[size_t(colour.red())] + 0.7152 * linear[size_t(colour.green())] +
           0.0722 * linear[size_t(colour.blue())];
}

double LuminanceContrast(double first, double second)
{
    return (qMax(first, second) + 0.05) / (qMin(first, second) + 0.05);
}

QColor Blend(const QColor &from, const QColor &to, double share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// The first colour on the way from one colour to another that stands ratio against a third; the
// end of the way when none does.
QColor Towards(const QColor &from, const QColor &to, const QColor &against, double ratio)
{
    constexpr int kSteps = 256;
    const double fixed = RelativeLuminance(against);
    for (int step = 0; step <= kSteps; ++step) {
        const QColor colour = Blend(from, to, double(step) / kSteps);
        if (LuminanceContrast(RelativeLuminance(colour), fixed) >= ratio)
            return colour;
    }
    return to;
}

// Enough for an edge or a disabled text to stay clear of 3:1, the least that a control's outline
// and text that is off need, on a screen that shows the colours a little off; more would draw
// every field in a heavy line.
constexpr double kEdgeContrast = 3.5;
// A button's face against its panel. On a light panel the toolkit's darker outline marks a
// button, and its face need only be a shade off the panel; on a dark one that outline is lost,
// and the face itself stands apart.
constexpr double kButtonContrastLight = 1.1;
constexpr double kButtonContrastDark = 1.5;
// A selected row against the rows around it.
constexpr double kSelectionContrast = 2.0;

TColourSet MakeSet(QColor background, QColor field, QColor text, QColor muted, QColor warning,
                   QColor accent)
{
    const QColor edge = Towards(background, muted, background, kEdgeContrast);
    const bool light = RelativeLuminance(background) > 0.5;
    const QColor button =
        Towards(background, muted, background, light ? kButtonContrastLight : kButtonContrastDark);
    const QColor selection = Towards(field, accent, field, kSelectionContrast);
    return TColourSet{background, field, text, muted, warning, accent, edge, button, selection};
}

} // namespace

const TColourSet &ColourSet(bool dark)
{
    static const TColourSet darkSet =
        MakeSet(QColor(0x0B, 0x12, 0x20), QColor(0x0F, 0x1A, 0x2E), QColor(0xE6, 0xF0, 0xFF),
                QColor(0x9F, 0xB3, 0xD1), QColor(0xF5, 0x9E, 0x0B), QColor(0x22, 0xD3, 0xEE));
    static const TColourSet lightSet =
        MakeSet(QColor(0xF5, 0xF7, 0xFB), QColor(0xFF, 0xFF, 0xFF), QColor(0x10, 0x1C, 0x30),
                QColor(0x44, 0x55, 0x70), QColor(0xB4, 0x53, 0x09), QColor(0x03, 0x69, 0xA1));
    return dark ? darkSet : lightSet;
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    return LuminanceContrast(RelativeLuminance(a), RelativeLuminance(b));
}

namespace {

void SetRole(QPalette &palette, QPalette::ColorRole role, const QColor &colour)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
}

// Whether a style paints a button's face in the palette's button colour, as Fusion and Qt's
// Windows style do, give or take their shading; a style that draws the desktop's own pictures
// keeps its light buttons on the dark panels.
bool PaintsButtonsInPalette(const QStyle *style, const QPalette &palette)
{
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 48, 24);
    option.palette = palette;
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(QPalette::Window));
    {
        QPainter painter(&image);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, nullptr);
    }
    return ContrastRatio(image.pixelColor(option.rect.center()), palette.color(QPalette::Button)) <
           1.5;
}

// The toolkit's palettes of a set: everything's, and the menus' own.
struct TSetPalettes
{
    QPalette Toolkit;
    QPalette Menus;
};

TSetPalettes MakePalettes(const TColourSet &colours)
{
    // The button's own shades (light, mid, dark, shadow) as the toolkit makes them.
    QPalette palette(colours.Button, colours.Background);
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, colours.Background},
        {QPalette::WindowText, colours.Text},
        {QPalette::Base, colours.Field},
        {QPalette::AlternateBase, Blend(colours.Field, colours.Background, 0.5)},
        {QPalette::Text, colours.Text},
        {QPalette::PlaceholderText, colours.Muted},
        {QPalette::Button, colours.Button},
        {QPalette::ButtonText, colours.Text},
        {QPalette::Dark, colours.Edge},
        {QPalette::Highlight, colours.Selection},
        {QPalette::HighlightedText, colours.Text},
        {QPalette::ToolTipBase, colours.Field},
        {QPalette::ToolTipText, colours.Text},
        {QPalette::Link, colours.Accent},
        {QPalette::LinkVisited, colours.Accent},
    };
    for (const auto &[role, colour] : roles) {
        SetRole(palette, role, colour);
        palette.setColor(QPalette::Disabled, role, colour);
    }
    // Text that is off, standing 3:1 against what it is drawn on, and no more.
    const auto off = [&colours](const QColor &on) {
        return Towards(on, colours.Muted, on, kEdgeContrast);
    };
    const QColor offPanel = off(colours.Background);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ToolTipText})
        palette.setColor(QPalette::Disabled, role, offPanel);
    const QColor offField = off(colours.Field);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::PlaceholderText})
        palette.setColor(QPalette::Disabled, role, offField);
    // A style may shade a button's face up to half again lighter than its colour (Fusion does
    // on the dark set), and a caption that is off stands out from all of it.
    const QColor shaded = colours.Button.lighter(150);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     Towards(off(colours.Button), colours.Muted, shaded, kEdgeContrast));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, off(colours.Selection));
    // A menu stands over the panels, where the toolkit's outline of it is lost on the dark set:
    // its face is the buttons'.
    QPalette menus = palette;
    const QColor menuOff = Towards(colours.Button, colours.Muted, colours.Button, kEdgeContrast);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        menus.setColor(group, QPalette::Base, colours.Button);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        menus.setColor(QPalette::Disabled, role, menuOff);
    return {palette, menus};
}

// Each of the window's two sets has its palettes worked out once, on its first use: the window
// applies its set on every message, and a palette's colours take walks of blends to find.
const TSetPalettes &PalettesOf(const TColourSet &colours)
{
    if (&colours == &ColourSet(true)) {
        static const TSetPalettes dark = MakePalettes(colours);
        return dark;
    }
    if (&colours == &ColourSet(false)) {
        static const TSetPalettes light = MakePalettes(colours);
        return light;
    }
    static TSetPalettes other;
    other = MakePalettes(colours);
    return other;
}

} // namespace

QPalette ToolkitPalette(const TColourSet &colours)
{
    return PalettesOf(colours).Toolkit;
}

void ApplyToolkitColours(const TColourSet &colours)
{
    static QPointer<QStyle> probed;
    static const TColourSet *applied = nullptr;
    const bool newStyle = QApplication::style() != probed;
    if (newStyle) {
        // Probed with the dark set, where a style that keeps its own look shows it most.
        if (dynamic_cast<TFocusStyle *>(QApplication::style()) == nullptr) {
            QString name = QApplication::style()->name();
            if (!PaintsButtonsInPalette(QApplication::style(), ToolkitPalette(ColourSet(true))))
                name = QStringLiteral("Fusion");
            // A base of its own: the application deletes the style it had as it takes another.
            QStyle *base = QStyleFactory::create(name);
            if (base == nullptr)
                base = QStyleFactory::create(QStringLiteral("Fusion"));
            QApplication::setStyle(new TFocusStyle(base));
        }
        probed = QApplication::style();
    }
    if (!newStyle && applied == &colours)
        return;
    applied = &colours;
    // The ring stands 3:1 and more against the faces, the panels and the fields of both sets; a
    // selected row is ringed in its text's colour, which the accent stands too close to on the
    // light set.
    dynamic_cast<TFocusStyle *>(QApplication::style())
        ->SetRingColours(colours.Accent, colours.Text);
    const TSetPalettes &palettes = PalettesOf(colours);
    QApplication::setPalette(palettes.Toolkit);
    QApplication::setPalette(palettes.Menus, "QMenu");
    // Tooltips keep a palette of their own, which the application's does not reach.
    QToolTip::setPalette(palettes.Toolkit);
}

void TFieldEdge::SetEdgeColours(const QColor &edge, const QColor &focus)
{
    if (edge == FEdge && focus == FFocus)
        return;
    FEdge = edge;
    FFocus = focus;
    const QRect outer = FField->rect();
    FField->update(QRegion(outer).subtracted(outer.adjusted(Width, Width, -Width, -Width)));
}

void TFieldEdge::PaintEdge() const
{
    if (!FEdge.isValid())
        return; // not painted by a colour set yet
    const QRect outer = FField->rect();
    QPainter painter(FField);
    painter.setClipRegion(QRegion(outer).subtracted(outer.adjusted(Width, Width, -Width, -Width)));
    if (FField->hasFocus()) {
        painter.fillRect(outer, FFocus);
        return;
    }
    // Inside the edge, the field's own colour over whatever the style drew there.
    painter.fillRect(outer, FField->palette().color(QPalette::Base));
    painter.setClipRegion(QRegion(outer).subtracted(outer.adjusted(1, 1, -1, -1)));
    painter.fillRect(outer, FEdge);
}

void SetLineMark(QLabel *label, TLineMark mark)
{
    label->setProperty("mark", int(mark));
}

void PaintBackground(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    SetRole(palette, QPalette::Window, background);
    widget->setPalette(palette); // Qt skips the repaint when nothing changed
}

void PaintField(QWidget *widget, const TColourSet &colours)
{
    QPalette palette = widget->palette();
    SetRole(palette, QPalette::Base, colours.Field);
    SetRole(palette, QPalette::Text, colours.Text);
    widget->setPalette(palette);
    if (auto *edged = dynamic_cast<TFieldEdge *>(widget))
        edged->SetEdgeColours(colours.Edge, colours.Accent);

    // A list's header: its titles on the panel's colour, ruled off from the rows by the edge
    // colour, where the toolkit's light header would glare above dark rows.
    if (auto *list = qobject_cast<QTreeView *>(widget)) {
        QPalette header = list->header()->palette();
        SetRole(header, QPalette::Button, colours.Background);
        SetRole(header, QPalette::ButtonText, colours.Text);
        SetRole(header, QPalette::Dark, colours.Edge);
        list->header()->setPalette(header);
    }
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

QColor StatusColour(const TColourSet &colours, TLineMark mark)
{
    return mark == TLineMark::Warning ? colours.Warning : colours.Accent;
}

QColor PrivateColour(const TColourSet &colours, TLineMark mark)
{
    return mark == TLineMark::Warning ? colours.Warning : colours.Muted;
}
