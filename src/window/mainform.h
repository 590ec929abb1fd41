#pragma once

#include "pages/settings_text.h"
#include "window/pagehost.h"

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
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TLiveRun;
class TAgentsPage;
class TModelsPage;
class TUpdatePage;

// What a key-down handler sets the key to when it has used the key, so that the control it was
// meant for never sees it.
inline constexpr int kKeyConsumed = 0;

class TMainForm : public QWidget, public TPageHost
{
    Q_OBJECT

public:
    explicit TMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Window-wide
    void ShowProblem(const QString &text, bool problem) override;
    TLineMark StatusMark() const override;
    void ApplyTheme();
    void ThemeButtonClick();
    void ReloadButtonClick();
    void CloseButtonClick();
    void PagesChange();

    // Running the tool
    int RunVesk(const QStringList &arguments, QString &output) override;
    int RunVeskLive(const QStringList &arguments, QPlainTextEdit *pane);
    // A long action's frame: busy on, the echo line (when not empty), the live run, busy off
    // on every path; gives the run's status. The window may have been closed during the run:
    // callers return at once when IsClosing(), before reporting anything.
    int RunLiveAction(const QStringList &arguments, QPlainTextEdit *pane,
                      const QString &echo) override;
    void SetBusy(bool busy) override;
    void StopButtonClick();
    bool IsBusy() const override { return FBusy; }
    bool IsClosing() const override { return FClosing; } // closed during a live run
    bool IsStopping() const;                             // Stop was pressed during the live run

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

    QString UserName() const override { return FUserName; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildFrame();
    void BuildSettingsPage();
    void BuildShortcuts();
    void KeepRoomForLayout();
    QTreeWidget *AddReportList(QWidget *page, const QString &name,
                               const QList<QPair<QString, int>> &columns,
                               void (TMainForm::*handler)(QTreeWidgetItem *, bool));
    // The tool and the run
    QString FVeskPath;
    QString FVeskVersion;
    QString FUserName;
    bool FDarkTheme = true;
    bool FBusy = false;
    bool FClosing = false;
    QPointer<TLiveRun> FLiveRun; // the run going on, stopped when the window closes

    // Frame: header, pages, bottom bar
    QSize FLeastSize; // the least size the window is made, raised to what its layout needs
    QWidget *FHeaderPanel = nullptr;
    QLabel *FTitleLabel = nullptr;
    QLabel *FLocationLabel = nullptr;
    QLabel *FPrivateLabel = nullptr;
    QWidget *FBottomPanel = nullptr;
    QLabel *FStatusLabel = nullptr;
    QProgressBar *FRunProgress = nullptr; // with FStopButton, shown only during a live run
    QPushButton *FStopButton = nullptr;
    QPushButton *FReloadButton = nullptr;
    QPushButton *FThemeButton = nullptr;
    QPushButton *FCloseButton = nullptr;
    QTabWidget *FPages = nullptr;
    QWidget *FSettingsTab = nullptr;
    TModelsPage *FModelsTab = nullptr;
    TUpdatePage *FUpdateTab = nullptr;
    TAgentsPage *FAgentsTab = nullptr;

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
};
