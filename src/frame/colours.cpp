// The frame's colours: the set shown, painted over the frame and handed to every page.
#include "frame/mainform.h"

#include "platform/accessible.h"

#include "core/toolfacts.h"
#include "frame/commandlog.h"
#include "pages/page.h"
#include "widgets/statusline.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPushButton>

void TMainForm::ApplyTheme()
{
    const TColourSet &colours = ColourSet(FDarkTheme);
    ApplyToolkitColours(colours);
    FThemeButton->setText(FDarkTheme ? tr("Light theme") : tr("Dark theme"));
    FThemeButton->setAccessibleName(FThemeButton->text());

    for (QWidget *widget : {static_cast<QWidget *>(this), FHeaderPanel, FBottomPanel})
        PaintBackground(widget, colours.Background);
    PaintText(FTitleLabel, colours.Text);
    PaintBackground(FNoVeskPanel, colours.Field);
    PaintText(FNoVeskLabel, colours.Warning);
    PaintText(FNoVeskHelpLabel, colours.Text);
    PaintText(FLocationLabel, colours.Text);
    PaintText(FPrivateLabel, PrivateColour(colours, FFacts->PrivateMark()));
    FStatusLabel->ApplyColours(colours);
    PaintText(FRunLabel, colours.Text);
    for (TPage *page : FPageList)
        page->ApplyColours(colours);
    if (FCommandLogWindow != nullptr)
        FCommandLogWindow->ApplyColours(colours);
}

void TMainForm::ThemeButtonClick()
{
    FDarkTheme = !FDarkTheme;
    ApplyTheme();
    // The button keeps the focus under its new caption, which a reader is not told of.
    Announce(FThemeButton, FThemeButton->text());
}
