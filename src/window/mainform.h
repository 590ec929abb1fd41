#pragma once

#include "bridge/runlog.h"
#include "pages/settings_text.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QProcess;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAboutBox;
class TCommandLogWindow;
class TDesktopBus;

class TMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Window-wide
    void ShowProblem(const QString &text, bool problem);
    void ApplyTheme();
    void ThemeButtonClick();
    void ReloadButtonClick();
    void CloseButtonClick();
    void PagesChange();
    // Help: opened, or brought to the front when open already.
    void ShowAbout();
    void ShowCommandLog();

    // Running the tool
    int RunVesk(const QStringList &arguments, QString &output);
    int RunVeskLive(const QStringList &arguments, QPlainTextEdit *pane);
    // Before an action that sends back what the tool printed: when an argument (or the path)
    // holds a byte that would reach the tool changed, says so in the status line and gives true.
    bool RefuseNotPassable(const QStringList &arguments);
    void SetBusy(bool busy);
    void StopButtonClick();

    // Settings page
    void LoadSettings();
    int SelectedSettingIndex() const;
    void ShowSelectedSetting();
    void SettingsListSelectItem(QTreeWidgetItem *item, bool selected);
    void SaveButtonClick();
    void ResetButtonClick();
    void ValueEditKeyDown(int &key);
    void ApplySettingsFilter();
    void SettingsFilterEditKeyDown(int &key);
    void SettingsListKeyDown(int &key);

    // Local models page
    void LoadModels();
    void ModelsRefreshButtonClick();
    void ModelsListSelectItem(QTreeWidgetItem *item, bool selected);
    void DownloadButtonClick();
    void RemoveButtonClick();
    void FindModelsButtonClick();

    // Update page
    void CheckUpdateButtonClick();
    void UpdateNowButtonClick();

    // Agents page
    void LoadAgents();
    void AgentsRefreshButtonClick();
    void AgentsListSelectItem(QTreeWidgetItem *item, bool selected);
    void ConnectButtonClick();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *AddButton(QWidget *row, const QString &caption, int width,
                           void (TMainForm::*handler)());
    void BuildFrame();
    void BuildSettingsPage();
    // The settings list's selected row, shown or hidden, and its first row shown; -1 for none.
    int SelectedSettingRow() const;
    int FirstShownSettingRow() const;
    void BuildModelsPage();
    void BuildUpdatePage();
    void BuildAgentsPage();
    void BuildShortcuts();
    void KeepRoomForLayout();
    QTreeWidget *AddReportList(QWidget *page, const QString &name,
                               const QList<QPair<QString, int>> &columns,
                               void (TMainForm::*handler)(QTreeWidgetItem *, bool));
    // height: what the pane asks for when the page has room; 0 for a pane that fills its page.
    QPlainTextEdit *AddOutputPane(QWidget *page, const QString &name, const QString &accessibleName,
                                  int height = 0);
    // A long action's frame: busy on, the echo line (when not empty), the live run, busy off
    // on every path; gives the run's status. The window may have been closed during the run:
    // callers return at once when FClosing is set, before reporting anything.
    int RunLiveAction(const QStringList &arguments, QPlainTextEdit *pane, const QString &echo);
    // The live run itself; shown is what the pane shows of it, for the command log.
    int RunLive(const QStringList &arguments, QPlainTextEdit *pane, QString &shown);
    TDesktopBus &DesktopBus(); // made at the first live run

    // The tool and the run
    QString FVeskPath;
    QString FVeskVersion;
    QString FUserName;
    bool FDarkTheme = true;
    bool FBusy = false;
    bool FClosing = false;           // the window was closed while a live run went on
    QPointer<QProcess> FLiveProcess; // the live run's child, stopped when the window closes
    bool FStopping = false;          // Stop was pressed during the live run
    friend class TestLive;           // drives the live frame and reads the busy state
    // Every run of the tool, for the command log; made first, as the constructor runs the tool.
    TRunLog *FRunLog = new TRunLog(this);
    QPointer<TAboutBox> FAboutBox;
    QPointer<TCommandLogWindow> FCommandLogWindow;
    TDesktopBus *FDesktopBus = nullptr;

    // Frame: header, pages, bottom bar
    QSize FLeastSize; // the least size the window is made, raised to what its layout needs
    QWidget *FHeaderPanel = nullptr;
    QLabel *FTitleLabel = nullptr;
    QLabel *FLocationLabel = nullptr;
    QLabel *FPrivateLabel = nullptr;
    QToolButton *FHelpButton = nullptr;
    QWidget *FBottomPanel = nullptr;
    QLabel *FStatusLabel = nullptr;
    QProgressBar *FRunProgress = nullptr; // with FStopButton, shown only during a live run
    QPushButton *FStopButton = nullptr;
    QPushButton *FReloadButton = nullptr;
    QPushButton *FThemeButton = nullptr;
    QPushButton *FCloseButton = nullptr;
    QTabWidget *FPages = nullptr;
    QWidget *FSettingsTab = nullptr;
    QWidget *FModelsTab = nullptr;
    QWidget *FUpdateTab = nullptr;
    QWidget *FAgentsTab = nullptr;

    // Settings page
    QList<TSettingEntry> FSettings;
    QLineEdit *FSettingsFilterEdit = nullptr;
    QTreeWidget *FSettingsList = nullptr;
    QWidget *FEditorPanel = nullptr;
    QLabel *FSettingNameLabel = nullptr;
    QLabel *FSettingHelpLabel = nullptr;
    QLabel *FSettingKindLabel = nullptr;
    QWidget *FEditRow = nullptr;
    QLineEdit *FValueEdit = nullptr;
    QPushButton *FSaveButton = nullptr;
    QPushButton *FResetButton = nullptr;

    // Local models page
    QWidget *FModelsTopPanel = nullptr;
    QLabel *FModelsHelpLabel = nullptr;
    QWidget *FModelsButtonRow = nullptr;
    QLineEdit *FModelEdit = nullptr;
    QPushButton *FDownloadButton = nullptr;
    QPushButton *FRemoveButton = nullptr;
    QPushButton *FModelsRefreshButton = nullptr;
    QPushButton *FFindModelsButton = nullptr;
    QTreeWidget *FModelsList = nullptr;
    QPlainTextEdit *FModelsOutput = nullptr;

    // Update page
    QWidget *FUpdateTopPanel = nullptr;
    QLabel *FInstalledLabel = nullptr;
    QPushButton *FCheckUpdateButton = nullptr;
    QPushButton *FUpdateNowButton = nullptr;
    QPlainTextEdit *FUpdateOutput = nullptr;

    // Agents page
    QWidget *FAgentsTopPanel = nullptr;
    QLabel *FAgentsHelpLabel = nullptr;
    QWidget *FAgentsButtonRow = nullptr;
    QPushButton *FAgentsRefreshButton = nullptr;
    QPushButton *FConnectButton = nullptr;
    QTreeWidget *FAgentsList = nullptr;
    QPlainTextEdit *FAgentsOutput = nullptr;
};
