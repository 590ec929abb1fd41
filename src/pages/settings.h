#pragma once

#include "pages/settings_text.h"
#include "window/page.h"
#include "window/recordmodel.h"
#include "window/theme.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TPageHost;

// The Settings page: every setting the tool reports, a filter over them, and the editor of the
// selected one, which saves or resets it. Its reads also give the header's folder and
// private-mode lines, and the user name that every change is made as.
class TSettingsPage : public TPage
{
    Q_OBJECT

public:
    TSettingsPage(TPageHost &host, QWidget *parent);

    void LoadSettings();
    int SelectedSettingIndex() const;
    void ShowSelectedSetting();
    void SettingsListSelectItem(int row, bool selected);
    void SaveButtonClick();
    void ResetButtonClick();
    void ValueEditKeyDown(int &key);
    void ApplySettingsFilter();
    void SettingsFilterEditKeyDown(int &key);
    void SettingsListKeyDown(int &key);

    // The filter with the focus and its text selected, to type over.
    void FocusFilter();
    // The value of the setting "user" from the last read that had one; empty before.
    const QString &UserName() const { return FUserName; }

    void ApplyColours(const TColourSet &colours) override;
    void BusyChanged(bool) override {} // Save and Reset stay usable during a live run

Q_SIGNALS:
    // The header's folder line from a read, or the line that a failed read leaves.
    void LocationRead(const QString &text);
    // The header's private-mode line and its mark, after a private status that succeeded.
    void PrivateModeRead(const QString &text, TLineMark mark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The steps of LoadSettings after the read.
    void TakeUserAndLocation();
    void ReadPrivateMode();
    void SelectByKey(const QString &key);
    // The first row the filter shows; -1 for none.
    int FirstShownSettingRow() const;

    TPageHost &FHost;
    TRecordModel<TSettingEntry> *FSettings = nullptr; // the list's rows, as the last read gave them
    QString FUserName;

    QLineEdit *FSettingsFilterEdit = nullptr;
    QTreeView *FSettingsList = nullptr;
    QWidget *FEditorPanel = nullptr;
    QLabel *FSettingNameLabel = nullptr;
    QLabel *FSettingHelpLabel = nullptr;
    QLabel *FSettingKindLabel = nullptr;
    QWidget *FEditRow = nullptr;
    QLineEdit *FValueEdit = nullptr;
    QPushButton *FSaveButton = nullptr;
    QPushButton *FResetButton = nullptr;
};
