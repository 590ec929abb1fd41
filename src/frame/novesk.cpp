// The frame's way in for a user without vesk: a notice under the header that says what is
// missing and how to get it, with a choice of the program by hand and a new search.
#include "frame/mainform.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/locate.h"
#include "core/run.h"
#include "core/toolfacts.h"
#include "core/version_text.h"
#include "pages/page.h"
#include "widgets/builders.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

void TMainForm::BuildNoVeskPanel()
{
    FNoVeskPanel = NewPanel(this, QStringLiteral("FNoVeskPanel"), tr("vesk not found"));
    auto *column = NewColumn(FNoVeskPanel, QMargins(8, 6, 8, 6), 4);
    FNoVeskLabel = NewLabel(FNoVeskPanel, QStringLiteral("FNoVeskLabel"), QString(), true);
    FNoVeskLabel->setText(MissingToolText());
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
    // In their order on the screen, before the page tabs: the way in comes first.
    SetTabOrder({FChooseVeskButton, FLookAgainButton});
    FNoVeskPanel->setVisible(!FFacts->HasTool());
    ExplainNoVesk();
}

// The notice's first button says what the notice says, so that a reader hears it as the focus
// comes to the notice, and again with its "where am I".
void TMainForm::ExplainNoVesk()
{
    FChooseVeskButton->setAccessibleDescription(FNoVeskLabel->text() + u' ' +
                                                FNoVeskHelpLabel->text());
}

void TMainForm::ShowNoVeskNotice()
{
    FNoVeskLabel->setText(MissingToolText());
    ExplainNoVesk();
    if (!FNoVeskPanel->isHidden())
        return;
    FNoVeskPanel->show();
    FChooseVeskButton->setFocus(Qt::OtherFocusReason);
}

// A search as at start, passing over a name given or found that still cannot be run, so that a
// bad --vesk or VESK_BIN does not hold the window where it is.
TTask<> TMainForm::LookAgainButtonClick()
{
    TLocatedVesk located = LocateRunnableVesk(FArguments, true, FUnstartedTool);
    // The program that did not start is tried again when nothing else is found: it may have
    // been in the middle of being replaced.
    if (located.Path.isEmpty() && located.Problem.isEmpty())
        located.Path = FUnstartedTool;
    if (located.Path.isEmpty()) {
        FToolProblem = located.Problem;
        ShowMissingTool();
        co_return;
    }
    FFacts->SetTool(located.Path, {}, {});
    const TRunResult version =
        co_await RunVesk(VeskArgs::Version(), TRunWords(tr("Reading the version of vesk"),
                                                        tr("the read of the version")));
    if (!TakeTool(located.Path, version)) {
        ShowMissingTool();
        co_return;
    }
    // A new window after an update searches with the same arguments: it is told what was found
    // where they would lead it elsewhere.
    if (LocateVesk(FArguments) != located.Path)
        FChosenVesk = located.Path;
    co_await UseTool();
}

namespace {

// Why the program chosen is not taken as vesk, by how it answered `vesk version`; empty when it
// is taken.
QString NotTakenText(const QString &chosen, const TRunResult &version, int limitMs)
{
    if (!version.Started)
        return version.Output; // the runner's own words for a start that failed
    if (version.EndedBy == TEndedBy::TimeLimit)
        return TMainForm::tr("%1 was not taken: asked for its version, it did not answer within "
                             "%2 s.")
            .arg(Isolated(chosen), QString::number(limitMs / 1000));
    if (version.Signal > 0)
        return TMainForm::tr("%1 was not taken: asked for its version, it was ended by signal %2.")
            .arg(Isolated(chosen), QString::number(version.Signal));
    if (version.Succeeded())
        return {};
    // The output is trimmed: its first line is empty only when it printed nothing.
    const QString first =
        version.Output.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    if (first.isEmpty())
        return TMainForm::tr("%1 was not taken: asked for its version, it ended with status %2 "
                             "and printed nothing.")
            .arg(Isolated(chosen), QString::number(version.ExitCode));
    return TMainForm::tr("%1 was not taken: asked for its version, it ended with status %2: %3")
        .arg(Isolated(chosen), QString::number(version.ExitCode), Isolated(first));
}

} // namespace

TTask<> TMainForm::ChooseVeskButtonClick()
{
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Choose the vesk program"), QDir::homePath());
    if (chosen.isEmpty())
        co_return;
    // Only a program that answers as vesk does is taken: anything else would leave every page
    // failing, with the notice that offers another choice gone.
    if (const QString problem =
            NotRunnableText(chosen, QDir::currentPath(), qEnvironmentVariable("PATH"));
        !problem.isEmpty()) {
        ShowProblem(problem);
        co_return;
    }
    const TRunResult version = co_await RunVeskAs(
        chosen, VeskArgs::Version(),
        TRunWords(tr("Checking the chosen vesk"), tr("the check of the chosen vesk")), -1,
        FChosenToolLimitMs);
    if (const QString problem = NotTakenText(chosen, version, FChosenToolLimitMs);
        !problem.isEmpty()) {
        ShowProblem(problem);
        co_return;
    }
    // The changes typed so far were meant for the tool in use.
    const bool settled = co_await SettleUnsaved();
    if (!settled)
        co_return;
    TakeTool(chosen, version);
    FChosenVesk = chosen;
    co_await UseTool();
}

bool TMainForm::TakeTool(const QString &path, const TRunResult &version)
{
    if (!version.Started) {
        // Not even started (not a program the system can start, a path that cannot be passed
        // on): nothing would run, so the notice offers the way out instead of the buttons.
        FToolProblem = version.Output;
        FUnstartedTool = path;
        FFacts->SetTool({}, {}, {});
        return false;
    }
    FToolProblem.clear();
    FUnstartedTool.clear();
    if (version.Succeeded())
        FFacts->SetTool(path, version.Output, VersionFromOutput(version.Output));
    else
        FFacts->SetTool(path, {}, {});
    return true;
}

QString TMainForm::MissingToolText() const
{
    return FToolProblem.isEmpty() ? NotFoundText() : FToolProblem;
}

void TMainForm::ShowMissingTool()
{
    ShowNoVeskNotice();
    ShowProblem(MissingToolText());
}

// From now on the window runs the tool taken, for the rest of the session: it loads as it does at
// start, with the page shown.
TTask<> TMainForm::UseTool()
{
    ShowVersion();
    FNoVeskPanel->hide();
    // The pages' summaries take the place of the missing tool's problem, on every page.
    for (TPageStatus &status : FPageStatus)
        status = TPageStatus();
    co_await LoadShownPage();
}
