// The frame's help: the About box and the command log, each opened once and brought to the
// front when open already.
#include "frame/mainform.h"

#include "core/toolfacts.h"
#include "frame/about.h"
#include "frame/commandlog.h"
#include "widgets/theme.h"

void TMainForm::ShowAbout()
{
    if (FAboutBox == nullptr)
        FAboutBox = new TAboutBox(FFacts->VersionLine(), FFacts->Path(), this);
    FAboutBox->show();
    FAboutBox->raise();
    FAboutBox->activateWindow();
}

void TMainForm::ShowCommandLog()
{
    if (FCommandLogWindow == nullptr) {
        FCommandLogWindow = new TCommandLogWindow(FRunLog, this);
        FCommandLogWindow->ApplyColours(ColourSet(FDarkTheme));
        FCommandLogWindow->ChooseNewest();
    }
    FCommandLogWindow->show();
    FCommandLogWindow->raise();
    FCommandLogWindow->activateWindow();
}
