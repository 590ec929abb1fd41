#include "widgets/theme.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>

#include <cmath>

namespace {

double RelativeLuminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

QColor Blend(const QColor &from, const QColor &to, double share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// Enough for the edge to stay clear of 3:1, the least that a control's outline needs, on a
// screen that shows the colours a little off; more would draw every field in a heavy line.
constexpr double kEdgeContrast = 3.5;

TColourSet MakeSet(QColor background, QColor field, QColor text, QColor muted, QColor warning,
                   QColor accent)
{
    constexpr int kSteps = 256;
    QColor edge = muted;
    for (int step = 1; step <= kSteps; ++step) {
        edge = Blend(background, muted, double(step) / kSteps);
        if (ContrastRatio(edge, background) >= kEdgeContrast)
            break;
    }
    return TColourSet{background, field, text, muted, warning, accent, edge};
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
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (qMax(first, second) + 0.05) / (qMin(first, second) + 0.05);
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

namespace {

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

void PaintField(QWidget *widget, const TColourSet &colours)
{
    QPalette palette = widget->palette();
    SetRole(palette, QPalette::Base, colours.Field);
    SetRole(palette, QPalette::Text, colours.Text);
    // Lists keep their selected row as visible when they lose the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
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
