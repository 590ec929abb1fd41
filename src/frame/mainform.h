#pragma once

#include "core/progress.h"
#include "core/runlog.h"
#include "pages/pagehost.h"
#include "widgets/confirm.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

// moc cannot read the standard library's concepts, which this header brings in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEventLoopLocker;
class QLabel;
class TBarTexts;
class TOutputPane;
class QPushButton;
class QTabWidget;
class QToolButton;
class TAboutBox;
class TCommandLogWindow;
class TDesktopBus;
class TFrameHost;
class TInputHold;
class TLiveRun;
class TPage;
class TRunBar;
class TStatusLine;
class TToolFacts;
class TVeskRun;

// How long a program chosen by hand has to tell its version before it is refused: a vesk
// answers at once, and the window waits meanwhile.
inline constexpr int kChosenToolLimitMs = 10'000;

// The window's frame: the header, the four pages, the bottom bar with the status line, Reload,
// the theme and Close, the busy state and the live run's strip. The pages do their own work and
// reach the tool and the rest of the window through a TPageHost of their own (TFrameHost).
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    // arguments: those after Qt's own options, without the program name.
    explicit TMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // A message or problem of the page shown.
    void ShowMessage(const QString &text);
    void ShowProblem(const QString &text);
    // The status line as it stands now.
    TLineMark StatusMark() const;
    // A page's message: kept for it, and shown now when it is the page shown.
    void ShowPageStatus(int page, const QString &text, TLineMark mark);
    TLineMark PageStatusMark(int page) const { return FPageStatus.at(SpeakingPage(page)).Mark; }
    void ApplyTheme();
    void ThemeButtonClick();
    TTask<> ReloadButtonClick();
    // While no vesk is found: the search again, or a program the user chooses.
    TTask<> LookAgainButtonClick();
    TTask<> ChooseVeskButtonClick();
    // For tests: a shorter wait than kChosenToolLimitMs for a chosen program's answer.
    void SetChosenToolLimitMs(int milliseconds) { FChosenToolLimitMs = milliseconds; }
    void CloseButtonClick();
    TTask<> PagesChange();
    // Help: opened, or brought to the front when open already.
    void ShowAbout();
    void ShowCommandLog();

    // A short run of the tool, awaited (see TPageHost::RunVesk): the busy pointer from its start,
    // the window's input held until its end, and after a second the run strip with its words
    // and Stop. A Stop ends the action that awaits it, with "Stopped: " and the run's words on
    // page's status line (the page shown for -1); a close ends it without a word.
    TTask<TRunResult> RunVesk(QStringList arguments, TRunWords words = {}, int page = -1);
    // The same with another program than the tool's: one the user chose, before it is taken.
    TTask<TRunResult> RunVeskAs(QString program, QStringList arguments, TRunWords words,
                                int page = -1, int limitMs = kRunLimitMs);
    // Why these arguments could not reach the tool as they are; empty when they can.
    QString NotPassable(const QStringList &arguments) const;
    // The tool shown live in pane, without the busy state around it; doing names the run in
    // the strip. A close of the window ends the action that awaits it.
    // share: the run's part of a queue, for the launcher's bar.
    TTask<TRunResult> RunVeskLive(QStringList arguments, TOutputPane *pane, QString doing = {},
                                  std::shared_ptr<const TRunShare> share = nullptr);
    // The long action of a page (see TPageHost::RunLiveAction); its end is reported on page.
    TTask<TRunResult> RunLiveAction(int page, TLiveAction action, QStringList arguments,
                                    TOutputPane *pane, QString echo);
    void SetBusy(bool busy);
    void StopButtonClick();
    bool IsBusy() const { return FBusy; }
    bool IsClosing() const { return FClosing; } // closed while a run went on
    bool IsStopping() const;                    // Stop was pressed for the run the strip shows
    // A short run goes, and the window holds its input.
    bool IsHoldingInput() const;
    // The user took the default action of the notice of a run: the window comes to the front.
    void BringToFront(const QString &activationToken);

    TToolFacts &Facts() { return *FFacts; }
    // The facts read again at a page's request; what the read says stands on that page.
    TTask<> ReadFactsFor(int page);
    void RestartWindow();

    void OfferUndo(std::function<void()> undo);
    void UndoButtonClick();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildFrame();
    void ShareBottomBar();
    QHash<QPushButton *, int> FBarButtonWidths; // as the bar was laid out for them
    TBarTexts *FBarTexts = nullptr;
    void BuildNoVeskPanel();
    // The notice shown, its text renewed; it takes the focus as it appears.
    void ShowNoVeskNotice();
    void ExplainNoVesk();
    // The version of the tool, then what it shows on the page shown.
    TTask<> StartUp();
    // The tool at path as its `vesk version` run answered; false when it could not be started,
    // which leaves the window without a tool, saying why.
    bool TakeTool(const QString &path, const TRunResult &version);
    // What every run and the notice say while no tool is taken.
    QString MissingToolText() const;
    void ShowMissingTool();
    TTask<> UseTool();
    void ShowVersion();
    void BuildShortcuts();
    void BuildKeyboardRules();
    // The first control of the page shown that Tab reaches, where the focus goes when the one
    // that had it is hidden or turned off; the page tabs when the page has none.
    QWidget *FirstControl() const;
    void BuildUndo();
    void WithdrawUndo();
    void PlaceOnScreen();
    void BuildPages();
    TPage *ShownPage() const;
    // The page that the last --tab naming a later page names; the first page without one.
    TPage *FirstPage(const QStringList &arguments) const;
    // The facts, for the page shown, then what that page shows beyond them.
    TTask<> LoadShownPage();
    // The page whose status line a page's messages go to: the one that asked for the facts
    // while they are read for it, else the page itself.
    int SpeakingPage(int page) const;
    void KeepRoomForLayout();
    // The one writer of the status line.
    void ShowStatus(const QString &text, TLineMark mark);
    void AnnounceWhenIdle();
    void ShowLocation(const QString &text);
    void ShowPrivateMode(const QString &text, TLineMark mark);
    TDesktopBus &DesktopBus(); // made at the first live run
    // Asked when the window is closed during a live run: true to stop it and close.
    bool ConfirmStopAndClose();
    // What a page still has waiting to run, in its words; empty for nothing.
    QString PagesWaiting() const;
    // Before a close, a Reload or another tool drops changes typed and not saved: true to go on,
    // once they are saved or dropped as the user answered; false when the user kept them or the
    // tool refused one of them.
    TTask<bool> SettleUnsaved();
    int UnsavedCount() const;
    TUnsavedAnswer AskAboutUnsavedEdits(int count);
    void DropUnsavedEdits();
    // A close that found changes not saved: false when the window stays.
    bool CloseWithUnsaved();
    TTask<> SaveUnsavedAndClose();

    // Short runs and the live run's end: the strip shows the run that Stop would stop.
    void BeginShortRun(TVeskRun *run, const QString &doing);
    void EndShortRun(TVeskRun *run);
    void ShowInStrip(TVeskRun *run, const QString &doing, bool withBar);
    // After each short run, and once a live action has ended: what waited for every short action
    // to end goes on, then the long action's report, then a close that waited for the runs.
    void AfterShortRuns();
    void ReportLiveEnd(int page, const TLiveAction &action, const TRunResult &end);
    // Every run ended at once, with what awaits them: the window is going.
    void EndEveryRun();
    // co_await: goes on once no short run goes.
    struct TShortRunsEnded
    {
        TMainForm &Form;
        bool await_ready() const noexcept { return Form.FShortRuns.isEmpty(); }
        void await_suspend(std::coroutine_handle<> awaiting)
        {
            Form.FAfterShortRuns.push_back(awaiting);
        }
        void await_resume() const noexcept {}
    };
    TShortRunsEnded ShortRunsEnded() { return TShortRunsEnded{*this}; }

    // The tool and the run
    const QStringList FArguments; // the window's, for a new search of the tool
    QString FChosenVesk;          // the program the user chose, which the arguments do not name
    // Why the tool given or found cannot be run, naming it; empty when one runs or none was named.
    QString FToolProblem;
    QString FUnstartedTool; // the program whose start failed, which Look again passes over
    int FChosenToolLimitMs = kChosenToolLimitMs;
    TToolFacts *FFacts = nullptr;
    bool FDarkTheme = true;
    bool FBusy = false;
    bool FClosing = false;
    bool FAskingUnsaved = false;     // the question about changes not saved is open
    bool FClosedWhileAsking = false; // and the window was closed meanwhile
    // From a close during runs to their end: the program does not end meanwhile.
    std::unique_ptr<QEventLoopLocker> FQuitLock;
    QPointer<TLiveRun> FLiveRun; // the live run going on
    QString FLiveDoing;          // its words in the strip
    QString FLiveRunning;        // what it is, as the question on closing names it
    struct TShortRun
    {
        TVeskRun *Run;
        QString Doing;
    };
    QList<TShortRun> FShortRuns;                          // going, the latest last
    TVeskRun *FStripRun = nullptr;                        // the run the strip names, Stop stops
    TInputHold *FInputHold = nullptr;                     // while short runs go
    std::vector<std::coroutine_handle<>> FAfterShortRuns; // live actions, once they have ended
    struct TLiveReport
    {
        int Page;
        TLiveAction Action;
        TRunResult End;
    };
    std::optional<TLiveReport> FLiveReport; // due once the page's next steps have ended
    TDesktopBus *FDesktopBus = nullptr;
    std::function<void()> FUndo; // what the Undo button runs; empty when nothing is offered
    // Every run of the tool, for the command log; made first, as the constructor runs the tool.
    TRunLog *FRunLog = new TRunLog(this);
    QPointer<TAboutBox> FAboutBox;
    QPointer<TCommandLogWindow> FCommandLogWindow;

    // Frame: header, pages, bottom bar
    QSize FLeastSize; // the least size the window is made, raised to what its layout needs
    QWidget *FHeaderPanel = nullptr;
    QLabel *FTitleLabel = nullptr;
    QLabel *FLocationLabel = nullptr;
    QLabel *FPrivateLabel = nullptr;
    QToolButton *FHelpButton = nullptr;
    // Shown while no vesk is found, under the header.
    QWidget *FNoVeskPanel = nullptr;
    QLabel *FNoVeskLabel = nullptr;
    QLabel *FNoVeskHelpLabel = nullptr;
    QPushButton *FChooseVeskButton = nullptr;
    QPushButton *FLookAgainButton = nullptr;
    QWidget *FBottomPanel = nullptr;
    TStatusLine *FStatusLabel = nullptr;
    QPushButton *FUndoButton = nullptr; // shown while an undo is offered
    // The run strip, shown only during a live run: what runs, its progress, Stop.
    QLabel *FRunLabel = nullptr;
    TRunBar *FRunProgress = nullptr;
    QPushButton *FStopButton = nullptr;
    QPushButton *FReloadButton = nullptr;
    QPushButton *FThemeButton = nullptr;
    QPushButton *FCloseButton = nullptr;
    QTabWidget *FPages = nullptr;
    QList<TPage *> FPageList;
    std::vector<std::unique_ptr<TFrameHost>> FHosts; // one for each page, in the same order
    struct TPageStatus
    {
        QString Text;
        TLineMark Mark = TLineMark::Plain;
        bool Unseen = false; // said while another page was shown
    };
    QList<TPageStatus> FPageStatus; // each page's last message
    TPage *FFactsReader = nullptr;  // the page whose read renews the tool's facts
    int FFactsFor = -1;             // the page the facts are being read for, during the read
    int FComingBack = -1;           // the page brought to the front, while it reads
};
