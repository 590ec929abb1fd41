// The window's frame: start-up in its order, the header, the page tabs, the bottom bar and
// the status line, Reload, Close and page changes.
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/locate.h"
#include "bridge/version_text.h"
#include "pages/update_text.h"
#include "window/about.h"
#include "window/accessible.h"
#include "window/builders.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Tab goes as the screen reads: the page tabs, each page top down and left to right, then the
// bottom bar. Each row's buttons are made from its right edge inwards, so the order of making
// alone would send Tab backwards through every row, and the first focus would go to Close.
void SetTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace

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
    BuildSettingsPage();
    BuildModelsPage();
    BuildUpdatePage();
    BuildAgentsPage();
    BuildShortcuts();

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
    SetTabOrder({FSettingsFilterEdit,  FSettingsList,     FValueEdit,      FSaveButton,
                 FResetButton,         FModelEdit,        FDownloadButton, FRemoveButton,
                 FModelsRefreshButton, FFindModelsButton, FModelsList,     FModelsOutput,
                 FCheckUpdateButton,   FUpdateNowButton,  FUpdateOutput,   FConnectButton,
                 FAgentsRefreshButton, FAgentsList,       FAgentsOutput,   FStopButton,
                 FReloadButton,        FThemeButton,      FCloseButton,    FHelpButton});
    FPages->setFocus(); // the page tabs take the first focus, where Tab would begin

    // The first page from --tab: chosen with the signals blocked, so PagesChange does not run.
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
    {
        const QSignalBlocker blocker(FPages);
        FPages->setCurrentWidget(first);
    }

    ApplyTheme();
    LoadSettings();
    if (first == FModelsTab)
        LoadModels();
    else if (first == FAgentsTab)
        LoadAgents();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildFrame()
{
    InstallStatusLineAccessible();
    setAutoFillBackground(true);
    auto *window = NewColumn(this, QMargins(8, 8, 8, 8), 8);

    FHeaderPanel = NewPanel(this, QStringLiteral("FHeaderPanel"), QStringLiteral("Header"));
    FHeaderPanel->setFixedHeight(76);
    auto *header = NewColumn(FHeaderPanel, QMargins(0, 0, 0, 0), 4);
    FTitleLabel = NewLabel(FHeaderPanel, QStringLiteral("FTitleLabel"),
                           QStringLiteral("Veskara version"), true);
    FTitleLabel->setText(VersionHeaderText(FVeskVersion));
    FLocationLabel =
        NewLabel(FHeaderPanel, QStringLiteral("FLocationLabel"), QStringLiteral("Veskara folder"));
    FPrivateLabel =
        NewLabel(FHeaderPanel, QStringLiteral("FPrivateLabel"), QStringLiteral("Private mode"));
    FPrivateLabel->setProperty("mark", 0);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(FTitleLabel, 1);
    FHelpButton = NewHelpButton(
        FHeaderPanel, [this] { ShowAbout(); }, [this] { ShowCommandLog(); });
    titleRow->addWidget(FHelpButton, 0, Qt::AlignTop);
    header->addLayout(titleRow);
    header->addWidget(FLocationLabel);
    header->addWidget(FPrivateLabel);
    header->addStretch(1);

    FBottomPanel = NewPanel(this, QStringLiteral("FBottomPanel"), QStringLiteral("Bottom bar"));
    FBottomPanel->setFixedHeight(30);
    NewRow(FBottomPanel);
    FCloseButton =
        AddButton(FBottomPanel, QStringLiteral("Close"), 90, &TMainForm::CloseButtonClick);
    FCloseButton->setObjectName(QStringLiteral("FCloseButton"));
    FThemeButton =
        AddButton(FBottomPanel, QStringLiteral("Light theme"), 110, &TMainForm::ThemeButtonClick);
    FThemeButton->setObjectName(QStringLiteral("FThemeButton"));
    FReloadButton =
        AddButton(FBottomPanel, QStringLiteral("Reload"), 90, &TMainForm::ReloadButtonClick);
    FReloadButton->setObjectName(QStringLiteral("FReloadButton"));
    FStopButton = AddButton(FBottomPanel, QStringLiteral("Stop"), 80, &TMainForm::StopButtonClick);
    FStopButton->setObjectName(QStringLiteral("FStopButton"));
    FStopButton->hide();
    FRunProgress = new QProgressBar(FBottomPanel);
    FRunProgress->setObjectName(QStringLiteral("FRunProgress"));
    FRunProgress->setAccessibleName(QStringLiteral("Progress"));
    FRunProgress->setFixedWidth(260);
    FRunProgress->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    KeepToolkitLook(FRunProgress);
    FRunProgress->hide();
    static_cast<QBoxLayout *>(FBottomPanel->layout())->insertWidget(0, FRunProgress);
    FStatusLabel = NewLabel(FBottomPanel, QStringLiteral("FStatusLabel"), QStringLiteral("Status"));
    FStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FStatusLabel->setProperty("mark", 0);
    // A long message must not widen the window; it is cut at the bar's edge instead.
    FStatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FillRow(FBottomPanel, FStatusLabel);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("FPages"));
    FPages->setAccessibleName(QStringLiteral("Pages"));
    KeepToolkitLook(FPages);
    FSettingsTab = NewPage(QStringLiteral("FSettingsTab"), QStringLiteral("Settings"));
    FModelsTab = NewPage(QStringLiteral("FModelsTab"), QStringLiteral("Local models"));
    FUpdateTab = NewPage(QStringLiteral("FUpdateTab"), QStringLiteral("Update"));
    FAgentsTab = NewPage(QStringLiteral("FAgentsTab"), QStringLiteral("Agents"));
    FPages->addTab(FSettingsTab, QStringLiteral("Settings"));
    FPages->addTab(FModelsTab, QStringLiteral("Local models"));
    FPages->addTab(FUpdateTab, QStringLiteral("Update"));
    FPages->addTab(FAgentsTab, QStringLiteral("Agents"));
    // currentChanged also fires when code picks the page; --tab blocks it, so this is the user.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });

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

void TMainForm::ShowProblem(const QString &text, bool problem)
{
    FStatusLabel->setText(problem ? QStringLiteral("Problem: ") + text : text);
    FStatusLabel->setToolTip(FStatusLabel->text()); // the whole text, when the bar cuts it
    FStatusLabel->setProperty("mark", problem ? 1 : 0);
    ApplyTheme();
}

void TMainForm::ReloadButtonClick()
{
    FStatusLabel->setProperty("mark", 0);
    QWidget *shown = FPages->currentWidget();
    if (shown == FModelsTab)
        LoadModels();
    else if (shown == FAgentsTab)
        LoadAgents();
    else
        LoadSettings();
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::PagesChange()
{
    QWidget *shown = FPages->currentWidget();
    if (shown == FModelsTab) {
        if (FModelsList->topLevelItemCount() == 0)
            LoadModels();
    } else if (shown == FAgentsTab) {
        if (FAgentsList->topLevelItemCount() == 0)
            LoadAgents();
    } else if (shown == FSettingsTab) {
        LoadSettings();
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FValueEdit && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        // Enter on the keypad arrives as its own key; the tool's users mean the same by it.
        int key = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter ? 13
                  : press->key() == Qt::Key_Escape                                ? 27
                                                                                  : press->key();
        ValueEditKeyDown(key);
        if (key == 0)
            return true;
    }
    if (watched == FSettingsFilterEdit && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        int key = press->key() == Qt::Key_Enter ? int(Qt::Key_Return) : press->key();
        SettingsFilterEditKeyDown(key);
        if (key == 0)
            return true;
    }
    if (watched == FSettingsList && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        SettingsListKeyDown(key);
        if (key == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
