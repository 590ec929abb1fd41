// The frame's way in for a user without vesk: a notice under the header that says what is
// missing and how to get it, with a choice of the program by hand and a new search.
#include "frame/mainform.h"

#include "core/invocations.h"
#include "core/locate.h"
#include "core/run.h"
#include "core/toolfacts.h"
#include "core/version_text.h"
#include "pages/page.h"
#include "widgets/builders.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

void TMainForm::BuildNoVeskPanel()
{
    FNoVeskPanel = NewPanel(this, QStringLiteral("FNoVeskPanel"), tr("vesk not found"));
    auto *column = NewColumn(FNoVeskPanel, QMargins(8, 6, 8, 6), 4);
    FNoVeskLabel = NewLabel(FNoVeskPanel, QStringLiteral("FNoVeskLabel"), QString(), true);
    FNoVeskLabel->setText(NotFoundText());
    FNoVeskHelpLabel = NewLabel(FNoVeskPanel, QStringLiteral("FNoVeskHelpLabel"), QString());
    FNoVeskHelpLabel->setWordWrap(true);
    FNoVeskHelpLabel->setText(
        tr("Veskara keeps a folder that your AI agents share, and vesk is its command-line tool: "
           "this window shows and changes what vesk reports. Install Veskara, or choose its vesk "
           "program here. To have it found at every start, put vesk (or a link to it) in "
           "~/.local/bin, or set VESK_BIN to its path."));
    auto *buttons = NewPanel(FNoVeskPanel, QStringLiteral("FNoVeskButtonRow"), tr("vesk actions"));
    buttons->setFixedHeight(30);
    NewRow(buttons);
    FLookAgainButton = AddButton(buttons, QStringLiteral("FLookAgainButton"), tr("Look again"), 110,
                                 this, &TMainForm::LookAgainButtonClick);
    FChooseVeskButton =
        AddButton(buttons, QStringLiteral("FChooseVeskButton"), tr("Choose vesk..."), 130, this,
                  &TMainForm::ChooseVeskButtonClick);
    static_cast<QBoxLayout *>(buttons->layout())->insertStretch(0, 1);
    column->addWidget(FNoVeskLabel);
    column->addWidget(FNoVeskHelpLabel);
    column->addWidget(buttons);
    FNoVeskPanel->setVisible(!FFacts->HasTool());
}

TTask<> TMainForm::LookAgainButtonClick()
{
    const QString found = LocateVesk(FArguments);
    if (found.isEmpty()) {
        ShowProblem(NotFoundText());
        co_return;
    }
    co_await UseTool(found);
}

TTask<> TMainForm::ChooseVeskButtonClick()
{
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Choose the vesk program"), QDir::homePath());
    if (chosen.isEmpty())
        co_return;
    // Only a program that starts is taken: a text file or one without the right to run it
    // would leave every page failing with no better word than now.
    const QFileInfo file(chosen);
    if (!file.isFile() || !file.isExecutable()) {
        ShowProblem(tr("%1 is not a program that can be run.").arg(chosen));
        co_return;
    }
    const TRunResult version = co_await RunVeskAs(
        chosen, VeskArgs::Version(),
        TRunWords(tr("Checking the chosen vesk"), tr("the check of the chosen vesk")));
    if (!version.Started) {
        ShowProblem(version.Output);
        co_return;
    }
    FChosenVesk = chosen;
    co_await UseTool(chosen);
}

// From now on the window runs this tool, for the rest of the session: it loads as it does at
// start, with the page shown.
TTask<> TMainForm::UseTool(QString path)
{
    FFacts->SetTool(path, {}, {});
    const TRunResult version =
        co_await RunVesk(VeskArgs::Version(), TRunWords(tr("Reading the version of vesk"),
                                                        tr("the read of the version")));
    if (version.Succeeded())
        FFacts->SetTool(path, version.Output, VersionFromOutput(version.Output));
    ShowVersion();
    FNoVeskPanel->hide();
    // The pages' summaries take the place of the missing tool's problem, on every page.
    for (TPageStatus &status : FPageStatus)
        status = TPageStatus();
    FStatusMark = TLineMark::Plain;
    SetLineMark(FStatusLabel, FStatusMark);
    co_await LoadShownPage();
}
