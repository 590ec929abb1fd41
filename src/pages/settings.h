#pragma once

#include "core/recordmodel.h"
#include "core/settings_text.h"
#include "pages/page.h"
#include "widgets/theme.h"
#include "widgets/valuebehaviour.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;
class TPageHost;
struct TRunWords;
class TValuePicker;

class TRecordSort;

// The Settings page: every setting the tool reports, a filter over them, and the editor of the
// selected one, which saves or resets it. Its reads also give the header's folder and
// private-mode lines, and the user name that every change is made as.
class TSettingsPage : public TPage
{
    Q_OBJECT

public:
    TSettingsPage(TPageHost &host, QWidget *parent);

    TTask<> LoadSettings();
    int SelectedSettingIndex() const;
    void ShowSelectedSetting();
    void SettingsListSelectItem(int row, bool selected);
    TTask<> SaveButtonClick();
    TTask<> ResetButtonClick();
    void ValueEditKeyDown(int &key);
    // The values of a kind that names more than a menu holds, in a list to filter.
    void ValueChoicesClick();
    // Choose opened from the keyboard (Alt+Down in the field): its menu or its list.
    void OpenValueChoices();
    // A value picked from FValueChoices' menu or list, or a folder from the chooser, into the
    // field.
    void ValueChoicesPick(const QString &value);
    void BrowseButtonClick();
    void ApplySettingsFilter();
    // Only the settings whose value does not come from the default, or all again.
    void ChangedOnlyButtonClick();
    void SettingsFilterEditKeyDown(int &key);

    // The filter with the focus and its text selected, to type over.
    void FocusFilter();

    TTask<> Load() override;
    TTask<> Shown() override;
    bool HasFind() const override { return true; }
    void FocusFind() override;

    // The values typed and not saved, kept for the session: each setting's own comes back in the
    // field when the setting does, and its row shows it.
    int UnsavedCount() const override { return int(FPending.size()); }
    TTask<bool> SaveUnsaved() override;
    void DropUnsaved() override;

    void ApplyColours(const TColourSet &colours) override;
    void BusyChanged(bool) override {} // Save and Reset stay usable during a live run

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The steps of LoadSettings after the read.
    void TakeUserAndLocation();
    TTask<> ReadPrivateMode();
    void SelectByKey(const QString &key);
    // The list's row of the first the filter shows with the key, in the tool's order; -1 for
    // none.
    int ShownRowOf(const QString &key) const;
    // The key of a row the list shows.
    QStringView ShownKey(int row) const;
    void SelectShownRow(int row);
    void DescribeFilterOutcome();
    // What a screen reader hears of the list as the filter or Changed only leaves it.
    void AnnounceFilterOutcome();
    // The values FValueChoices offers and whether Browse is shown, for the kind of the setting
    // in the editor; an empty kind hides both.
    void ShowValuePicker(const QString &kind);
    void NameValueEdit(const QString &name, const QString &description);
    void FillValueChoices();
    void BrowseFolderChosen(const QString &key, const QString &folder);
    // Saves typed for the setting before, as Save does; false when nothing was saved for a
    // reason the status line shows.
    TTask<bool> SaveSetting(TSettingEntry before, QString typed);
    // The field's text, typed for the setting in the editor, kept or dropped as its pending edit.
    void ValueEditChanged();
    void DropPending(const QString &key);
    // After a read: the edits of settings whose stored value changed meanwhile are kept, and
    // the user told once; those of settings no longer listed go, with a word.
    QString TakeReadIntoPending();
    // What a setting's row adds to its cells: the value typed and not saved, and a From not at
    // its default.
    QVariant SettingMark(int row, int column, int role) const;
    // The first entry with the key; -1 for none.
    int EntryOf(const QString &key) const;
    // The record's row of a row the list shows.
    int RecordRow(int shownRow) const;
    TTask<std::optional<QString>> SendChange(QStringList arguments, TRunWords words);
    // After a change the tool accepted: the frame may put the setting back as it was before,
    // when the undo's arguments can reach the tool.
    void OfferUndoOf(const TSettingEntry &before);
    TTask<> UndoChange(TSettingEntry before);

    TPageHost &FHost;
    TRecordModel<TSettingEntry> *FSettings = nullptr; // every setting, as the last read gave them
    // The list's rows: those of FSettings that the filter finds.
    TRecordFilter<TSettingEntry> *FShownSettings = nullptr;
    // What the list shows: FShownSettings in the order the user chose.
    TRecordSort *FSortedSettings = nullptr;
    QString FEditedKey; // the key of the setting in the editor; empty when it is empty
    // The values typed and not saved, by key, with the stored value each was typed over.
    struct TPendingEdit
    {
        QString Typed;
        QString Stored;
    };
    QHash<QString, TPendingEdit> FPending;
    bool FFilteringList = false; // the filter is changing the rows shown
    bool FFillingEditor = false; // the field's text is being set from the setting, not typed

    QWidget *FFilterRow = nullptr;
    QLineEdit *FSettingsFilterEdit = nullptr;
    QPushButton *FChangedOnlyButton = nullptr;
    QLabel *FSettingsShownLabel = nullptr; // how many the filter leaves, while it narrows
    QLabel *FNoMatchLabel = nullptr;       // in the list's place when it leaves none
    bool FChangedOnly = false;             // as the list shows it
    QTreeView *FSettingsList = nullptr;
    QWidget *FEditorPanel = nullptr;
    QLabel *FSettingNameLabel = nullptr;
    QLabel *FSettingHelpLabel = nullptr;
    QLabel *FSettingKindLabel = nullptr;
    QWidget *FEditRow = nullptr;
    QLineEdit *FValueEdit = nullptr;
    QPushButton *FValueChoices = nullptr;
    QMenu *FValueChoicesMenu = nullptr;
    TValuePicker *FValueChoicesPopup = nullptr;
    QString FChoiceKind;
    QStringList FChoiceValues; // what FValueChoices offers for FChoiceKind
    // What the field does for FChoiceKind beyond typing.
    std::vector<std::unique_ptr<TValueBehaviour>> FValueBehaviours;
    QPushButton *FBrowseButton = nullptr;
    QPushButton *FSaveButton = nullptr;
    QPushButton *FResetButton = nullptr;
};
