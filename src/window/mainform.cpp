// The window's frame: start-up in its order, the header, the page tabs, the bottom bar and
// the status line, Reload, Close and page changes.
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/locate.h"
#include "bridge/version_text.h"
#include "pages/agents.h"
#include "pages/models.h"
#include "pages/settings.h"
#include "pages/update.h"
#include "window/about.h"
#include "window/accessible.h"
#include "window/builders.h"
#include "window/liverun.h"
#include "window/theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent) : QWidget(parent)
{
    FVeskPath = LocateVesk(arguments);
    FDarkTheme = true;
    FVeskVersion.clear();

    QString output;
    if (RunVesk(VeskArgs::Version(), output) == 0)
        FVeskVersion = VersionFromOutput(output);

    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(WindowTitleText(FVeskVersion));

    BuildFrame();
    BuildShortcuts();
    // Each page orders Tab through its own controls. The bar comes before the pages in the chain,
    // so Tab goes from a page's last control to it, and from it by the header's help button, above
    // the page tabs, back to them.
    SetTabOrder({FUndoButton, FStopButton, FReloadButton, FThemeButton, FCloseButton, FHelpButton});

    PlaceOnScreen();
    FPages->setFocus(); // the page tabs take the first focus, where Tab would begin

    // The first page from --tab: chosen with the signals blocked, so PagesChange does not run.
    QWidget *first = FirstPage(arguments);
    {
        const QSignalBlocker blocker(FPages);
        FPages->setCurrentWidget(first);
    }

    ApplyTheme();
    FSettingsTab->LoadSettings();
    if (first == FModelsTab)
        FModelsTab->LoadModels();
    else if (first == FAgentsTab)
        FAgentsTab->LoadAgents();
}

TMainForm::~TMainForm() = default;

void TMainForm::PlaceOnScreen()
{
    // 940 x 620 is more than some screens leave free (a laptop at 125 %, a large scale factor):
    // the window then opens as large as the free area allows, centred on it, though never
    // smaller than its layout needs. The frame that the desktop adds is known only once the
    // window is shown, so room is kept for a title bar.
    ensurePolished(); // the style's sizes, which the layout's least size is made of
    QSize opening(940, 620);
    FLeastSize = QSize(720, 480);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize frameRoom(16, 48);
    if (screen != nullptr) {
        opening = opening.boundedTo(screen->availableGeometry().size() - frameRoom);
        FLeastSize = FLeastSize.boundedTo(opening);
    }
    KeepRoomForLayout();
    opening = opening.expandedTo(minimumSize());
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        QRect frame(QPoint(), opening + frameRoom);
        frame.moveCenter(area.center());
        // Larger than the free area (a large font on a small screen), the window keeps its
        // title bar on the screen, where it can be taken to move the window.
        move(qMax(frame.left(), area.left()), qMax(frame.top(), area.top()));
    }
    resize(opening);
}

QWidget *TMainForm::FirstPage(const QStringList &arguments) const
{
    QWidget *first = FSettingsTab;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) != u"--tab")
            continue;
        const QString &value = arguments.at(i + 1);
        if (value == u"models")
            first = FModelsTab;
        else if (value == u"update")
            first = FUpdateTab;
        else if (value == u"agents")
            first = FAgentsTab;
    }
    return first;
}

void TMainForm::BuildFrame()
{
    InstallAccessibility();
    setAutoFillBackground(true);
    auto *window = NewColumn(this, QMargins(8, 8, 8, 8), 8);

    FHeaderPanel = NewPanel(this, QStringLiteral("FHeaderPanel"), tr("Header"));
    FHeaderPanel->setFixedHeight(76);
    auto *header = NewColumn(FHeaderPanel, QMargins(0, 0, 0, 0), 4);
    FTitleLabel =
        NewLabel(FHeaderPanel, QStringLiteral("FTitleLabel"), tr("Veskara version"), true);
    FTitleLabel->setText(VersionHeaderText(FVeskVersion));
    FLocationLabel = NewLabel(FHeaderPanel, QStringLiteral("FLocationLabel"), tr("Veskara folder"));
    FPrivateLabel = NewLabel(FHeaderPanel, QStringLiteral("FPrivateLabel"), tr("Private mode"));
    SetLineMark(FPrivateLabel, TLineMark::Plain);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(FTitleLabel, 1);
    FHelpButton = NewHelpButton(
        FHeaderPanel, [this] { ShowAbout(); }, [this] { ShowCommandLog(); });
    titleRow->addWidget(FHelpButton, 0, Qt::AlignTop);
    header->addLayout(titleRow);
    header->addWidget(FLocationLabel);
    header->addWidget(FPrivateLabel);
    header->addStretch(1);

    FBottomPanel = NewPanel(this, QStringLiteral("FBottomPanel"), tr("Bottom bar"));
    FBottomPanel->setFixedHeight(30);
    NewRow(FBottomPanel);
    FCloseButton = AddButton(FBottomPanel, tr("Close"), 90, this, &TMainForm::CloseButtonClick);
    FCloseButton->setObjectName(QStringLiteral("FCloseButton"));
    FThemeButton =
        AddButton(FBottomPanel, tr("Light theme"), 110, this, &TMainForm::ThemeButtonClick);
    FThemeButton->setObjectName(QStringLiteral("FThemeButton"));
    FReloadButton = AddButton(FBottomPanel, tr("Reload"), 90, this, &TMainForm::ReloadButtonClick);
    FReloadButton->setObjectName(QStringLiteral("FReloadButton"));
    FStopButton = AddButton(FBottomPanel, tr("Stop"), 80, this, &TMainForm::StopButtonClick);
    FStopButton->setObjectName(QStringLiteral("FStopButton"));
    FStopButton->hide();
    FRunProgress = new TRunBar(FBottomPanel);
    FRunProgress->setObjectName(QStringLiteral("FRunProgress"));
    FRunProgress->setAccessibleName(tr("Progress"));
    FRunProgress->setFixedWidth(260);
    FRunProgress->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    KeepToolkitLook(FRunProgress);
    FRunProgress->hide();
    static_cast<QBoxLayout *>(FBottomPanel->layout())->insertWidget(0, FRunProgress);
    FRunLabel = NewLabel(FBottomPanel, QStringLiteral("FRunLabel"), tr("What runs"));
    FRunLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FRunLabel->hide();
    static_cast<QBoxLayout *>(FBottomPanel->layout())->insertWidget(0, FRunLabel);
    BuildUndo(); // beside the status line, which comes next
    FStatusLabel = NewLabel(FBottomPanel, QStringLiteral("FStatusLabel"), tr("Status"));
    FStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetLineMark(FStatusLabel, TLineMark::Plain);
    // A long message must not widen the window; it is cut at the bar's edge instead.
    FStatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FillRow(FBottomPanel, FStatusLabel);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("FPages"));
    FPages->setAccessibleName(tr("Pages"));
    KeepToolkitLook(FPages);
    FSettingsTab = new TSettingsPage(*this, FPages);
    FModelsTab = new TModelsPage(*this, FPages);
    FUpdateTab = new TUpdatePage(*this, FVeskVersion, FPages);
    FAgentsTab = new TAgentsPage(*this, FPages);
    FPages->addTab(FSettingsTab, tr("Settings"));
    FPages->addTab(FModelsTab, tr("Local models"));
    FPages->addTab(FUpdateTab, tr("Update"));
    FPages->addTab(FAgentsTab, tr("Agents"));
    // currentChanged also fires when code picks the page; --tab blocks it, so this is the user.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });
    // The settings read fills two of the header's lines.
    connect(FSettingsTab, &TSettingsPage::LocationRead, this, &TMainForm::ShowLocation);
    connect(FSettingsTab, &TSettingsPage::PrivateModeRead, this, &TMainForm::ShowPrivateMode);

    window->addWidget(FHeaderPanel);
    window->addWidget(FPages, 1);
    window->addWidget(FBottomPanel);
}

// Squeezed below its layout's least size, a page would run its pane under the bottom bar and
// cut its help short. A narrower window wraps the help texts into more lines, so the least
// height is the one that the least width needs.
void TMainForm::KeepRoomForLayout()
{
    const QLayout *column = layout();
    const int width = qMax(FLeastSize.width(), column->totalMinimumSize().width());
    const int height =
        std::max({FLeastSize.height(), column->totalMinimumSize().height(),
                  column->hasHeightForWidth() ? column->totalMinimumHeightForWidth(width) : 0});
    if (minimumSize() != QSize(width, height))
        setMinimumSize(width, height);
}

bool TMainForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A larger font or a longer help text changes what the layout needs.
    if (event->type() == QEvent::LayoutRequest)
        KeepRoomForLayout();
    return handled;
}

TLineMark TMainForm::StatusMark() const
{
    return LineMark(FStatusLabel);
}

void TMainForm::ShowProblem(const QString &text, bool problem)
{
    WithdrawUndo(); // the offer belongs to the message it stands beside
    FStatusLabel->setText(problem ? tr("Problem: %1").arg(text) : text);
    FStatusLabel->setToolTip(FStatusLabel->text()); // the whole text, when the bar cuts it
    SetLineMark(FStatusLabel, problem ? TLineMark::Warning : TLineMark::Plain);
    AnnounceStatus(FStatusLabel, FStatusLabel->text(), problem);
    ApplyTheme();
}

void TMainForm::ReloadButtonClick()
{
    WithdrawUndo();
    SetLineMark(FStatusLabel, TLineMark::Plain);
    QWidget *shown = FPages->currentWidget();
    if (shown == FModelsTab)
        FModelsTab->LoadModels();
    else if (shown == FAgentsTab)
        FAgentsTab->LoadAgents();
    else
        FSettingsTab->LoadSettings();
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::PagesChange()
{
    QWidget *shown = FPages->currentWidget();
    if (shown == FModelsTab) {
        if (FModelsTab->IsEmpty())
            FModelsTab->LoadModels();
    } else if (shown == FAgentsTab) {
        if (FAgentsTab->IsEmpty())
            FAgentsTab->LoadAgents();
    } else if (shown == FSettingsTab) {
        FSettingsTab->LoadSettings();
    }
}

QString TMainForm::UserName() const
{
    return FSettingsTab->UserName();
}

QList<TPage *> TMainForm::Pages() const
{
    return {FSettingsTab, FModelsTab, FUpdateTab, FAgentsTab};
}

// Header lines are one line high; a long folder or private-mode text is cut at the window's
// edge, so the tooltip holds all of it.
void TMainForm::ShowLocation(const QString &text)
{
    FLocationLabel->setText(text);
    FLocationLabel->setToolTip(text);
}

void TMainForm::ShowPrivateMode(const QString &text, TLineMark mark)
{
    FPrivateLabel->setText(text);
    FPrivateLabel->setToolTip(text);
    SetLineMark(FPrivateLabel, mark);
    ApplyTheme(); // the mark's colour
}
