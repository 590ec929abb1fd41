// The window's frame: start-up in its order, the header, the page tabs, the bottom bar and
// the status line, Reload, Close and page changes.
#include "frame/mainform.h"

#include "core/invocations.h"
#include "core/locate.h"
#include "core/toolfacts.h"
#include "core/version_text.h"
#include "frame/about.h"
#include "frame/framehost.h"
#include "frame/inputhold.h"
#include "frame/liverun.h"
#include "pages/page.h"
#include "pages/pagetable.h"
#include "platform/accessible.h"
#include "platform/desktop.h"
#include "widgets/bartexts.h"
#include "widgets/builders.h"
#include "widgets/fitlabel.h"
#include "widgets/runbar.h"
#include "widgets/statusline.h"
#include "widgets/theme.h"

#include <QEventLoopLocker>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr int kBarHeight = 30;
} // namespace

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent)
    : QWidget(parent), FArguments(arguments)
{
    FFacts = new TToolFacts(this);
    const TLocatedVesk located = LocateRunnableVesk(arguments);
    FFacts->SetTool(located.Path, {}, {});
    FToolProblem = located.Problem;
    FDarkTheme = true;
    // Before any control exists, so that none is painted in another set first.
    ApplyToolkitColours(ColourSet(FDarkTheme));

    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(WindowTitleText(FFacts->Version()));

    BuildFrame();
    FInputHold = new TInputHold(this, FStopButton);
    BuildShortcuts();
    BuildKeyboardRules();
    // Each page orders Tab through its own controls. The bar comes before the pages in the chain,
    // so Tab goes from a page's last control to it, and from it by the header's help button, above
    // the page tabs, back to them.
    SetTabOrder({FUndoButton, FStopButton, FReloadButton, FThemeButton, FCloseButton, FHelpButton,
                 FChooseVeskButton, FLookAgainButton, FPages});

    PlaceOnScreen();
    // The page tabs take the first focus, where Tab would begin; the notice, when no vesk is
    // found, comes before them.
    if (FNoVeskPanel->isHidden())
        FPages->setFocus();
    else
        FChooseVeskButton->setFocus();

    // The first page from --tab: chosen with the signals blocked, so PagesChange does not run.
    TPage *first = FirstPage(arguments);
    {
        const QSignalBlocker blocker(FPages);
        FPages->setCurrentWidget(first);
    }

    ApplyTheme();
    // The desktop's colour choice, when it states one, once it has answered: the window does
    // not wait for it, and opens dark until then.
    connect(&DesktopBus(), &TDesktopBus::ColourSchemeChosen, this, [this](bool dark) {
        FDarkTheme = dark;
        ApplyTheme();
    });
    DesktopBus().FollowColourScheme();
    StartUp();
}

// The pages reach the frame through their hosts to their last moment, so they go before the
// hosts and the rest of the frame's members; what awaits a run ends before either goes.
TMainForm::~TMainForm()
{
    EndEveryRun();
    FPages->disconnect(this);
    delete FPages;
}

// The header and the title show no version until the tool has given it: a tool that is there
// but slow to answer is not named missing meanwhile.
TTask<> TMainForm::StartUp()
{
    const QString path = FFacts->Path();
    const TRunResult version =
        co_await RunVesk(VeskArgs::Version(), TRunWords(tr("Reading the version of vesk"),
                                                        tr("the read of the version")));
    if (FFacts->HasTool() && !TakeTool(path, version))
        ShowNoVeskNotice();
    ShowVersion();
    co_await LoadShownPage();
}

void TMainForm::ShowVersion()
{
    setWindowTitle(WindowTitleText(FFacts->Version()));
    FTitleLabel->setText(VersionHeaderText(FFacts->Version()));
}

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

TPage *TMainForm::FirstPage(const QStringList &arguments) const
{
    TPage *first = FPageList.first();
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) != u"--tab")
            continue;
        // Naming the first page changes nothing: an earlier --tab that named another one holds.
        for (TPage *page : FPageList.mid(1)) {
            if (page->TabName() == arguments.at(i + 1))
                first = page;
        }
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
    // Higher by a line when the status line wraps onto a second (ShareBottomBar).
    FBottomPanel->setFixedHeight(kBarHeight);
    NewRow(FBottomPanel);
    FCloseButton = AddButton(FBottomPanel, QStringLiteral("FCloseButton"), tr("Close"), 90, this,
                             &TMainForm::CloseButtonClick);
    FThemeButton = AddButton(FBottomPanel, QStringLiteral("FThemeButton"), tr("Light theme"), 110,
                             this, &TMainForm::ThemeButtonClick);
    FReloadButton = AddButton(FBottomPanel, QStringLiteral("FReloadButton"), tr("Reload"), 90, this,
                              &TMainForm::ReloadButtonClick);
    FStopButton = AddButton(FBottomPanel, QStringLiteral("FStopButton"), tr("Stop"), 80, this,
                            &TMainForm::StopButtonClick);
    FStopButton->hide();
    FRunProgress = new TRunBar(FBottomPanel);
    FRunProgress->setObjectName(QStringLiteral("FRunProgress"));
    FRunProgress->setAccessibleName(tr("Progress"));
    // Its width is shared out with the texts beside it (ShareBottomBar).
    FRunProgress->SetPreferredWidth(260);
    FRunProgress->setFixedHeight(FCloseButton->minimumHeight());
    FRunProgress->hide();
    // Its text grows as the run goes on ("· 3 min left").
    connect(FRunProgress, &QProgressBar::valueChanged, this, [this] { ShareBottomBar(); });
    static_cast<QBoxLayout *>(FBottomPanel->layout())
        ->insertWidget(0, FRunProgress, 0, Qt::AlignVCenter);
    FRunLabel = NewLabel(FBottomPanel, QStringLiteral("FRunLabel"), tr("What runs"));
    FRunLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FRunLabel->hide();
    BuildUndo(); // beside the status line, which comes next
    FStatusLabel = new TStatusLine(FBottomPanel);
    FStatusLabel->setObjectName(QStringLiteral("FStatusLabel"));
    FStatusLabel->setAccessibleDescription(tr("Status"));
    FStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A message wraps onto a second line where its room ends, and the bar grows by that line;
    // beyond two lines it ends in "…", its whole text in its tooltip and to screen readers. A long
    // message never widens the window.
    FBarTexts = new TBarTexts(FBottomPanel, FStatusLabel, static_cast<TFitLabel *>(FRunLabel));
    FillRow(FBottomPanel, FBarTexts);
    for (QPushButton *button : FBottomPanel->findChildren<QPushButton *>())
        FBarButtonWidths.insert(button, button->minimumWidth());
    FBottomPanel->installEventFilter(this);
    FBarTexts->installEventFilter(this);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("FPages"));
    FPages->setAccessibleName(tr("Pages"));
    BuildPages();
    // currentChanged also fires when code picks the page; --tab blocks it, so this is the user.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });
    // The settings read fills two of the header's lines.
    connect(FFacts, &TToolFacts::LocationChanged, this, &TMainForm::ShowLocation);
    connect(FFacts, &TToolFacts::PrivateModeChanged, this, &TMainForm::ShowPrivateMode);

    BuildNoVeskPanel();
    window->addWidget(FHeaderPanel);
    window->addWidget(FNoVeskPanel);
    window->addWidget(FPages, 1);
    window->addWidget(FBottomPanel);
    for (const TPage *page : FPageList) {
        if (QWidget *row = page->StripRow())
            window->addWidget(row);
    }
}

// The room the bar's buttons leave goes to the status line and the run's name, as much as each
// needs on two lines, and to the run bar, up to its own width. Where it does not reach, the
// buttons give way first, down to what their captions need, then the run bar down to what its
// text needs; the two texts then share what is left by what they need.
void TMainForm::ShareBottomBar()
{
    auto *row = static_cast<QBoxLayout *>(FBottomPanel->layout());
    int room = FBottomPanel->contentsRect().width();
    int shown = 0;
    int nominal = 0;
    int least = 0;
    QList<std::pair<QPushButton *, int>> buttons;
    for (int i = 0; i < row->count(); ++i) {
        QWidget *widget = row->itemAt(i)->widget();
        if (widget == nullptr || widget->isHidden())
            continue;
        ++shown;
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            const int width = FBarButtonWidths.value(button, button->width());
            buttons.append({button, width});
            nominal += width;
            least += qMin(width, LeastButtonWidth(button));
        } else if (widget != FBarTexts && widget != FRunProgress) {
            room -= widget->width();
        }
    }
    room -= row->spacing() * qMax(0, shown - 1);
    const int texts = FBarTexts->NeededWidth();
    int barLeast = 0;
    int barWidth = 0;
    if (!FRunProgress->isHidden()) {
        barWidth = FRunProgress->sizeHint().width();
        barLeast =
            qMin(barWidth, FRunProgress->fontMetrics().horizontalAdvance(FRunProgress->text()) +
                               4 * FRunProgress->fontMetrics().averageCharWidth());
    }
    // What the buttons give up, shared by how much each can.
    const int shortBy = qBound(0, texts + barLeast + nominal - room, nominal - least);
    int given = 0;
    for (const auto &[button, width] : buttons) {
        const int spare = width - qMin(width, LeastButtonWidth(button));
        // Rounded up, so that together they give no less than is short.
        const int share =
            qMin(spare,
                 nominal > least ? (shortBy * spare + nominal - least - 1) / (nominal - least) : 0);
        given += share;
        if (button->width() != width - share || button->minimumWidth() != width - share)
            button->setFixedWidth(width - share);
    }
    room -= nominal - given;
    if (!FRunProgress->isHidden()) {
        const int bar = qBound(barLeast, room - texts, barWidth);
        if (FRunProgress->minimumWidth() != bar || FRunProgress->maximumWidth() != bar)
            FRunProgress->setFixedWidth(bar);
    }
    // One line higher while a text takes two at the width it has, unless the window would then
    // need more than the screen has (a large font on a low screen): the text is cut to one line.
    int height = qMax(kBarHeight, FBarTexts->NeededHeight());
    const QScreen *onScreen = screen();
    if (height > FBottomPanel->height() && onScreen != nullptr && layout()->hasHeightForWidth() &&
        layout()->totalMinimumHeightForWidth(width()) - FBottomPanel->height() + height >
            onScreen->availableGeometry().height())
        height = FBottomPanel->height();
    if (FBottomPanel->minimumHeight() != height || FBottomPanel->maximumHeight() != height)
        FBottomPanel->setFixedHeight(height);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // A text changed, the strip came or went, the bar was resized.
    if ((watched == FBarTexts || watched == FBottomPanel) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::Hide || event->type() == QEvent::LayoutRequest))
        ShareBottomBar();
    return QWidget::eventFilter(watched, event);
}

// The pages as the table of pages has them; the first reads the tool's facts.
void TMainForm::BuildPages()
{
    const QList<TPageName> names = PageNames();
    for (const TPageKind &kind : PageTable()) {
        const TPageName &name = names.at(FPageList.size());
        FHosts.push_back(std::make_unique<TFrameHost>(*this, int(FHosts.size())));
        TPage *page = kind.Make(*FHosts.back(), FPages);
        page->SetNames(name.Tab, name.Caption);
        FPageList.append(page);
        FPageStatus.append(TPageStatus());
        FPages->addTab(page, name.Caption);
    }
    FFactsReader = FPageList.first();
}

TPage *TMainForm::ShownPage() const
{
    return FPageList.at(FPages->currentIndex());
}

// Squeezed below its layout's least size, a page would run its pane under the bottom bar and
// cut its help short. A narrower window wraps the help texts into more lines, so the least
// height is the one that the least width needs. Never more than the screen has free, though:
// a window larger than that would put its bottom bar, Close among it, out of reach.
void TMainForm::KeepRoomForLayout()
{
    const QLayout *column = layout();
    const int width = qMax(FLeastSize.width(), column->totalMinimumSize().width());
    const int height =
        std::max({FLeastSize.height(), column->totalMinimumSize().height(),
                  column->hasHeightForWidth() ? column->totalMinimumHeightForWidth(width) : 0});
    QSize least(width, height);
    if (const QScreen *shown = screen(); shown != nullptr)
        least = least.boundedTo(shown->availableGeometry().size());
    if (minimumSize() != least)
        setMinimumSize(least);
}

bool TMainForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A larger font or a longer help text changes what the layout needs.
    if (event->type() == QEvent::LayoutRequest)
        KeepRoomForLayout();
    return handled;
}

void TMainForm::ShowMessage(const QString &text)
{
    ShowPageStatus(FPages->currentIndex(), text, TLineMark::Plain);
}

void TMainForm::ShowProblem(const QString &text)
{
    ShowPageStatus(FPages->currentIndex(), text, TLineMark::Warning);
}

void TMainForm::ShowPageStatus(int page, const QString &text, TLineMark mark)
{
    page = SpeakingPage(page);
    TPageStatus &status = FPageStatus[page];
    // What a page said while another was shown (a download that ended) is news as the page
    // comes back: the read it then makes may add a problem, but its summary does not cover it.
    if (page == FComingBack && status.Unseen && mark == TLineMark::Plain)
        return;
    status = {text, mark, page != FPages->currentIndex()};
    if (!status.Unseen)
        ShowStatus(text, mark);
}

void TMainForm::ShowStatus(const QString &text, TLineMark mark)
{
    WithdrawUndo(); // the offer belongs to the message it stands beside
    FStatusLabel->ShowMessage(text, mark);
    // Also a page's message as the page comes back: a run that ended there is news.
    QTimer::singleShot(0, this, &TMainForm::AnnounceWhenIdle);
}

// An action that runs the tool more than once may say something before each run ("Saved", then
// the summary of the read, then "Saved" again); a screen reader hears only what stands once the
// action has ended, as it would had the action not waited.
void TMainForm::AnnounceWhenIdle()
{
    if (FShortRuns.isEmpty())
        FStatusLabel->AnnounceMessage();
}

TTask<> TMainForm::ReloadButtonClick()
{
    const bool settled = co_await SettleUnsaved();
    if (!settled)
        co_return;
    WithdrawUndo();
    if (!FFacts->HasTool()) {
        co_await LookAgainButtonClick();
        co_return;
    }
    // A reload shows the page's summary again, also over a problem.
    FPageStatus[FPages->currentIndex()].Mark = TLineMark::Plain;
    co_await ShownPage()->Load();
}

// The facts come first whatever page is shown: the header and every change need them.
TTask<> TMainForm::LoadShownPage()
{
    TPage *shown = ShownPage();
    co_await ReadFactsFor(FPages->currentIndex());
    if (shown != FFactsReader)
        co_await shown->Shown();
}

TTask<> TMainForm::ReadFactsFor(int page)
{
    const int before = std::exchange(FFactsFor, page);
    const auto restore = qScopeGuard([this, before] { FFactsFor = before; });
    co_await FFactsReader->Load();
}

int TMainForm::SpeakingPage(int page) const
{
    return FFactsFor >= 0 && FPageList.at(page) == FFactsReader ? FFactsFor : page;
}

void TMainForm::CloseButtonClick()
{
    close();
}

// The page's own last message comes with it; it may read its list and say so anew.
TTask<> TMainForm::PagesChange()
{
    const int page = FPages->currentIndex();
    ShowStatus(FPageStatus.at(page).Text, FPageStatus.at(page).Mark);
    {
        const int before = std::exchange(FComingBack, page);
        const auto restore = qScopeGuard([this, before] { FComingBack = before; });
        co_await ShownPage()->Shown();
    }
    FPageStatus[page].Unseen = false;
}

// Header lines are one line high; a long folder or private-mode text is cut at the window's
// edge, and its label's tooltip then shows all of it.
void TMainForm::ShowLocation(const QString &text)
{
    FLocationLabel->setText(text);
}

void TMainForm::ShowPrivateMode(const QString &text, TLineMark mark)
{
    FPrivateLabel->setText(text);
    SetLineMark(FPrivateLabel, mark);
    PaintText(FPrivateLabel, PrivateColour(ColourSet(FDarkTheme), mark));
}

TLineMark TMainForm::StatusMark() const
{
    return FStatusLabel->Mark();
}
