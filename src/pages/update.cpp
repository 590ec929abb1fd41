// The Update page: the installed version, checking for a newer one and updating in place.
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "pages/update_text.h"
#include "window/builders.h"
#include "window/confirm.h"
#include "window/pane.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

void TMainForm::BuildUpdatePage()
{
    auto *page = NewColumn(FUpdateTab, QMargins(4, 4, 4, 4), 4);

    FUpdateTopPanel = NewPanel(FUpdateTab, QStringLiteral("FUpdateTopPanel"),
                               QStringLiteral("Installed version"));
    FUpdateTopPanel->setMinimumHeight(64); // higher when the label's text needs it
    NewRow(FUpdateTopPanel);
    FUpdateNowButton = AddButton(FUpdateTopPanel, QStringLiteral("Update now"), 120,
                                 &TMainForm::UpdateNowButtonClick);
    FUpdateNowButton->setObjectName(QStringLiteral("FUpdateNowButton"));
    FUpdateNowButton->setEnabled(false);
    FCheckUpdateButton = AddButton(FUpdateTopPanel, QStringLiteral("Check for updates"), 150,
                                   &TMainForm::CheckUpdateButtonClick);
    FCheckUpdateButton->setObjectName(QStringLiteral("FCheckUpdateButton"));
    FInstalledLabel = NewLabel(FUpdateTopPanel, QStringLiteral("FInstalledLabel"),
                               QStringLiteral("Installed version"), true);
    FInstalledLabel->setWordWrap(true);
    FInstalledLabel->setText(InstalledText(FVeskVersion));
    FillRow(FUpdateTopPanel, FInstalledLabel);

    FUpdateOutput =
        AddOutputPane(FUpdateTab, QStringLiteral("FUpdateOutput"), QStringLiteral("Update output"));
    FUpdateOutput->setPlainText(
        QStringLiteral("The update downloads the new version, checks its sha256 and runs its "
                       "setup on this\nVeskara folder. Your files stay; only the program is "
                       "replaced (the old one is kept in vesk/old/).\n"));

    page->addWidget(FUpdateTopPanel);
    page->addWidget(FUpdateOutput, 1);
}

void TMainForm::CheckUpdateButtonClick()
{
    QString output;
    {
        SetBusy(true);
        const auto unbusy = qScopeGuard([this] { SetBusy(false); });
        RunVesk(VeskArgs::UpdateCheck(), output);
    }
    AppendLine(FUpdateOutput, output);

    switch (ReadUpdateCheck(output)) {
    case TUpdateCheck::Newer:
        FInstalledLabel->setText(NewerVersionText(FVeskVersion));
        FUpdateNowButton->setEnabled(true);
        ShowProblem(QStringLiteral("A newer version is available."), false);
        break;
    case TUpdateCheck::UpToDate:
        FInstalledLabel->setText(UpToDateText(FVeskVersion));
        ShowProblem(QStringLiteral("Up to date."), false);
        break;
    case TUpdateCheck::Unknown:
        ShowProblem(QStringLiteral("could not check for updates (see the text below)"), true);
        break;
    }
}

void TMainForm::UpdateNowButtonClick()
{
    const QStringList arguments = VeskArgs::UpdateYes(FUserName);
    if (RefuseNotPassable(arguments))
        return;
    // The window stays open after an update, so the note says what the user does then.
    if (!Confirm(this,
                 QStringLiteral("Update Veskara now?\n\nYour files stay; only the program "
                                "is replaced. When it is done, close this window and open "
                                "it again."),
                 TDefaultAnswer::Yes))
        return;
    const int status =
        RunLiveAction(arguments, FUpdateOutput, QStringLiteral("> vesk update --yes"));
    if (FClosing)
        return;
    if (status == 0) {
        FInstalledLabel->setText(
            QStringLiteral("Updated. Close this window and open it again to use the new version."));
        ShowProblem(QStringLiteral("Updated. Close and open the window again."), false);
    } else {
        ShowProblem(QStringLiteral("the update did not finish (see the text below); nothing was "
                                   "changed if the check failed"),
                    true);
    }
}
