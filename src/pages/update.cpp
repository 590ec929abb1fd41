// The Update page: the installed version, checking for a newer one and updating in place.
#include "pages/update.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/toolfacts.h"
#include "core/update_text.h"
#include "pages/pagehost.h"
#include "widgets/builders.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <utility>

TUpdatePage::TUpdatePage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FUpdateTab"));
    auto *page = NewColumn(this, QMargins(4, 4, 4, 4), 4);

    FUpdateTopPanel = NewPanel(this, QStringLiteral("FUpdateTopPanel"), tr("Installed version"));
    FUpdateTopPanel->setMinimumHeight(64); // higher when the label's text needs it
    NewRow(FUpdateTopPanel);
    // Rightmost, after Update now: the step that comes after it.
    FRestartButton = AddButton(FUpdateTopPanel, QStringLiteral("FRestartButton"), tr("Restart now"),
                               120, this, &TUpdatePage::RestartButtonClick);
    FRestartButton->hide();
    FUpdateNowButton = AddButton(FUpdateTopPanel, QStringLiteral("FUpdateNowButton"),
                                 tr("Update now"), 120, this, &TUpdatePage::UpdateNowButtonClick);
    FUpdateNowButton->setEnabled(false);
    FCheckUpdateButton =
        AddButton(FUpdateTopPanel, QStringLiteral("FCheckUpdateButton"), tr("Check for updates"),
                  150, this, &TUpdatePage::CheckUpdateButtonClick);
    FInstalledLabel =
        NewLabel(FUpdateTopPanel, QStringLiteral("FInstalledLabel"), tr("Installed version"), true);
    FInstalledLabel->setWordWrap(true);
    ShowInstalled();
    FillRow(FUpdateTopPanel, FInstalledLabel);

    FUpdateOutput = NewOutputPane(this, QStringLiteral("FUpdateOutput"), tr("Update output"));
    FUpdateOutput->setPlainText(
        tr("The update downloads the new version, checks its sha256 and runs its "
           "setup on this Veskara folder. Your files stay; only the program is "
           "replaced (the old one is kept in vesk/old/).\n"));

    page->addWidget(FUpdateTopPanel);
    page->addWidget(FUpdateOutput, 1);

    // A tool found later is shown as the one installed.
    connect(&FHost.Facts(), &TToolFacts::ToolChanged, this, [this] {
        ShowInstalled();
        BusyChanged(FHost.IsBusy());
    });
    BusyChanged(false);
    SetTabOrder({FCheckUpdateButton, FUpdateNowButton, FRestartButton, FUpdateOutput});
}

TTask<> TUpdatePage::CheckUpdateButtonClick()
{
    TRunResult check;
    {
        FHost.SetBusy(true);
        const auto unbusy = qScopeGuard([this] { FHost.SetBusy(false); });
        check =
            co_await FHost.RunVesk(VeskArgs::UpdateCheck(), TRunWords(tr("Checking for updates"),
                                                                      tr("the check for updates")));
    }
    AppendLine(FUpdateOutput, check.Output);

    const QString &version = FHost.Facts().Version();
    switch (ReadUpdateCheck(check.Output)) {
    case TUpdateCheck::Newer:
        FInstalledLabel->setText(NewerVersionText(version));
        FChecked = TUpdateCheck::Newer;
        FNewerFound = true;
        FUpdateNowButton->setEnabled(true);
        // The button was off, out of the Tab order: a reader learns here that it can be reached.
        FHost.ShowMessage(tr("A newer version is available. Update now is ready."));
        break;
    case TUpdateCheck::UpToDate:
        FInstalledLabel->setText(UpToDateText(version));
        FChecked = TUpdateCheck::UpToDate;
        FHost.ShowMessage(tr("Up to date."));
        break;
    case TUpdateCheck::Unknown:
        FHost.ShowProblem(tr("could not check for updates (see the text below)"));
        break;
    }
}

TTask<> TUpdatePage::UpdateNowButtonClick()
{
    const QStringList arguments = VeskArgs::UpdateYes(FHost.Facts().UserName());
    if (FHost.RefuseNotPassable(arguments))
        co_return;
    // The window stays open after an update; Restart now then opens it on the new version.
    if (!Confirm(window(),
                 tr("Update Veskara now?\n\nYour files stay; only the program is replaced. "
                    "When it is done, Restart now opens the window again on the new version."),
                 TDefaultAnswer::Yes))
        co_return;
    const TLiveAction action{tr("Updating Veskara"),
                             tr("the update"),
                             tr("Updated. Restart now opens the new version."),
                             tr("the update did not finish (see the text below); nothing "
                                "was changed if the check failed"),
                             tr("An update is running."),
                             {},
                             tr("Update of Veskara")};
    const TRunResult end = co_await FHost.RunLiveAction(action, arguments, FUpdateOutput,
                                                        QStringLiteral("> vesk update --yes"));
    if (end.Succeeded()) {
        FInstalledLabel->setText(tr("Updated. Press Restart now to use the new version."));
        FUpdated = true;
        FRestartButton->show();
        BusyChanged(FHost.IsBusy());
        // The next step, where a keyboard user would look for it; not on a page not in front.
        if (FRestartButton->isVisible() && FRestartButton->isEnabled())
            FRestartButton->setFocus(Qt::OtherFocusReason);
    }
}

void TUpdatePage::RestartButtonClick()
{
    // Asked here too, because this method is public and can be called without the button.
    if (!FHost.IsBusy())
        FHost.RestartWindow();
}

void TUpdatePage::ShowInstalled()
{
    FInstalledLabel->setText(FHost.Facts().HasTool() ? InstalledText(FHost.Facts().Version())
                                                     : NotFoundText());
}

QString TUpdatePage::Summary() const
{
    if (FUpdated)
        return tr("Updated. Restart now opens the new version.");
    const QString &version = FHost.Facts().Version();
    if (FChecked == TUpdateCheck::Newer)
        return FNewerFound ? tr("A newer version is available. Update now is ready.")
                           : tr("A newer version is available.");
    if (FChecked == TUpdateCheck::UpToDate)
        return UpToDateText(version);
    return tr("Veskara %1 is installed.").arg(Isolated(version));
}

// The page shows the facts of the last settings read, which Reload renews; a read that failed
// leaves its problem standing.
TTask<> TUpdatePage::Load()
{
    co_await FHost.ReadFacts();
    if (FHost.Facts().HasTool() && FHost.StatusMark() != TLineMark::Warning)
        FHost.ShowMessage(Summary());
}

// The first visit speaks for the page; a later one brings back the page's last message.
TTask<> TUpdatePage::Shown()
{
    if (!std::exchange(FVisited, true) && FHost.Facts().HasTool() &&
        FHost.StatusMark() != TLineMark::Warning)
        FHost.ShowMessage(Summary());
    co_return;
}

void TUpdatePage::ApplyColours(const TColourSet &colours)
{
    // The cast gives both list elements the same type, without which the list's type could not be
    // deduced.
    for (QWidget *widget : {static_cast<QWidget *>(this), FUpdateTopPanel})
        PaintBackground(widget, colours.Background);
    PaintField(FUpdateOutput, colours);
    PaintText(FInstalledLabel, colours.Text);
}

void TUpdatePage::BusyChanged(bool busy)
{
    FCheckUpdateButton->setEnabled(!busy && FHost.Facts().HasTool());
    // Another update needs another check first.
    if (busy)
        FNewerFound = false;
    // After a check finds a newer version the flag is true; starting the update clears it, so when
    // busy turns false again the button stays disabled.
    FUpdateNowButton->setEnabled(FNewerFound && !busy);
    FRestartButton->setEnabled(FUpdated && !busy);
}
