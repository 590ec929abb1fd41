// The Settings page: its list and editor, reading the settings, saving and resetting one.
#include "pages/settings_text.h"
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/rawoutput.h"
#include "window/builders.h"
#include "window/bulkupdate.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Header lines are one line high; a long folder or private-mode text is cut at the window's
// edge, so the tooltip holds all of it.
void ShowHeaderLine(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setToolTip(text);
}
} // namespace

void TMainForm::BuildSettingsPage()
{
    auto *page = NewColumn(FSettingsTab, QMargins(4, 4, 4, 0), 4);

    FSettingsFilterEdit = new QLineEdit(FSettingsTab);
    FSettingsFilterEdit->setObjectName(QStringLiteral("FSettingsFilterEdit"));
    FSettingsFilterEdit->setAccessibleName(QStringLiteral("Filter settings"));
    FSettingsFilterEdit->setPlaceholderText(QStringLiteral("Filter settings"));
    FSettingsFilterEdit->setClearButtonEnabled(true);
    // The toolkit's clear button has no name, and a screen reader would announce a bare button.
    for (QToolButton *clear : FSettingsFilterEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear filter"));
    FSettingsFilterEdit->installEventFilter(this);
    connect(FSettingsFilterEdit, &QLineEdit::textChanged, this, [this] { ApplySettingsFilter(); });

    FSettingsList = AddReportList(FSettingsTab, QStringLiteral("FSettingsList"),
                                  {{QStringLiteral("Setting"), 170},
                                   {QStringLiteral("Value"), 320},
                                   {QStringLiteral("From"), 110},
                                   {QStringLiteral("For"), 120}},
                                  &TMainForm::SettingsListSelectItem);
    FSettingsList->setAccessibleName(QStringLiteral("Settings"));
    FSettingsList->installEventFilter(this);

    FEditorPanel =
        NewPanel(FSettingsTab, QStringLiteral("FEditorPanel"), QStringLiteral("Setting editor"));
    FEditorPanel->setFixedHeight(150);
    auto *editor = NewColumn(FEditorPanel, QMargins(0, 6, 0, 0), 4);
    FSettingNameLabel = NewLabel(FEditorPanel, QStringLiteral("FSettingNameLabel"),
                                 QStringLiteral("Setting name"), true);
    FSettingHelpLabel = NewLabel(FEditorPanel, QStringLiteral("FSettingHelpLabel"),
                                 QStringLiteral("Setting description"));
    FSettingHelpLabel->setWordWrap(true);
    // Cut to one line when the editor has no room for it all, that line sits under the name.
    FSettingHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FSettingKindLabel = NewLabel(FEditorPanel, QStringLiteral("FSettingKindLabel"),
                                 QStringLiteral("Values it takes"));
    FSettingKindLabel->setWordWrap(true); // a long list of choices or path must stay readable
    FEditRow = NewPanel(FEditorPanel, QStringLiteral("FEditRow"), QStringLiteral("Value row"));
    FEditRow->setFixedHeight(32);
    NewRow(FEditRow);
    FResetButton =
        AddButton(FEditRow, QStringLiteral("Reset to default"), 140, &TMainForm::ResetButtonClick);
    FResetButton->setObjectName(QStringLiteral("FResetButton"));
    FSaveButton = AddButton(FEditRow, QStringLiteral("Save"), 90, &TMainForm::SaveButtonClick);
    FSaveButton->setObjectName(QStringLiteral("FSaveButton"));
    FValueEdit = NewLineEdit(FEditRow, QStringLiteral("FValueEdit"), QStringLiteral("Value"));
    FValueEdit->installEventFilter(this);
    editor->addWidget(FSettingNameLabel);
    editor->addWidget(FSettingHelpLabel);
    editor->addWidget(FSettingKindLabel);
    editor->addStretch(1);
    editor->addSpacing(2);
    editor->addWidget(FEditRow);

    page->addWidget(FSettingsFilterEdit);
    page->addWidget(FSettingsList, 1);
    page->addWidget(FEditorPanel);
}

void TMainForm::LoadSettings()
{
    const int before = SelectedSettingIndex();
    const QString selectedKey = before >= 0 ? FSettings.at(before).Key : QString();

    {
        const TBulkUpdate bulk(FSettingsList);
        QString output;
        const bool read = RunVesk(VeskArgs::ConfigRaw(), output) == 0;
        QList<TSettingEntry> settings = read ? ReadSettings(output) : QList<TSettingEntry>();
        // The old rows go just before the new are made, which then take their memory again.
        FSettings.clear();
        FSettingsList->clear();
        if (!read) {
            ShowHeaderLine(FLocationLabel, LocationNotFoundText());
            ShowProblem(output, true);
            ApplySettingsFilter(); // the filter matches no row now
            return;
        }

        FSettings = std::move(settings);
        QList<QTreeWidgetItem *> rows;
        rows.reserve(FSettings.size());
        for (const TSettingEntry &entry : std::as_const(FSettings)) {
            rows.append(new QTreeWidgetItem(SettingRowTexts(entry)));
            if (entry.Key == u"user")
                FUserName = entry.Value;
            if (entry.Key == u"location")
                ShowHeaderLine(FLocationLabel, LocationText(entry.Value));
        }
        // One insertion, so the list lays its rows out once.
        FSettingsList->addTopLevelItems(rows);
        ApplySettingsFilter();
    }

    QString status;
    if (RunVesk(VeskArgs::PrivateStatus(), status) == 0) {
        ShowHeaderLine(FPrivateLabel, PrivateLineText(status));
        FPrivateLabel->setProperty("mark", PrivateLineMark(status));
    }
    ApplyTheme();

    // Only a row the filter shows is selected, so that Save and Enter never act on a setting
    // the user cannot see; with none shown the editor stays empty.
    int keep = -1;
    if (!selectedKey.isEmpty()) {
        for (int row = 0; row < FSettingsList->topLevelItemCount(); ++row) {
            if (!FSettingsList->isRowHidden(row, QModelIndex()) &&
                FSettingsList->topLevelItem(row)->text(0) == selectedKey)
                keep = row;
        }
    }
    if (keep < 0)
        keep = FirstShownSettingRow();
    if (keep >= 0)
        FSettingsList->setCurrentItem(FSettingsList->topLevelItem(keep));
    ShowSelectedSetting();

    if (FStatusLabel->property("mark").toInt() == 0)
        ShowProblem(SettingsSummary(FSettings.size(), FUserName), false);
}

int TMainForm::SelectedSettingIndex() const
{
    // Asked of the selection itself: selectedItems() leaves out a row that the filter hides,
    // and the editor goes on working on that row.
    const QModelIndexList selected = FSettingsList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    const QString key = FSettingsList->itemFromIndex(selected.first())->text(0);
    for (qsizetype i = 0; i < FSettings.size(); ++i) {
        if (FSettings.at(i).Key == key)
            return static_cast<int>(i);
    }
    return -1;
}

void TMainForm::ShowSelectedSetting()
{
    const int i = SelectedSettingIndex();
    FSaveButton->setEnabled(i >= 0);
    FResetButton->setEnabled(i >= 0 && FSettings.at(i).Key != u"location");
    if (i < 0) {
        FSettingNameLabel->clear();
        FSettingHelpLabel->clear();
        FSettingKindLabel->clear();
        FValueEdit->clear();
        return;
    }
    const TSettingEntry &entry = FSettings.at(i);
    FSettingNameLabel->setText(entry.Key);
    FSettingHelpLabel->setText(entry.Description);
    FSettingKindLabel->setText(DescribeKind(entry));
    FValueEdit->setText(entry.Value);
}

int TMainForm::SelectedSettingRow() const
{
    const QModelIndexList selected = FSettingsList->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int TMainForm::FirstShownSettingRow() const
{
    for (int row = 0; row < FSettingsList->topLevelItemCount(); ++row) {
        if (!FSettingsList->isRowHidden(row, QModelIndex()))
            return row;
    }
    return -1;
}

void TMainForm::SettingsListKeyDown(int &key)
{
    // From a hidden current row the list's own Down counts as if it stood on the first row
    // shown and moves on to the second, skipping the first; Up, Home and End already land on a
    // row shown.
    const QModelIndex current = FSettingsList->currentIndex();
    if (key != Qt::Key_Down || !current.isValid() ||
        !FSettingsList->isRowHidden(current.row(), QModelIndex()))
        return;
    const int first = FirstShownSettingRow();
    if (first >= 0)
        FSettingsList->setCurrentItem(FSettingsList->topLevelItem(first));
    key = 0;
}

void TMainForm::SettingsListSelectItem(QTreeWidgetItem *, bool selected)
{
    if (selected)
        ShowSelectedSetting();
}

void TMainForm::SaveButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        return;
    const QString key = FSettings.at(i).Key;
    const QString value = TrimControl(FValueEdit->text());
    if (value == FSettings.at(i).Value) {
        ShowProblem(QStringLiteral("No change."), false);
        return;
    }

    // The window's own message, shown whole rather than as a refusal of the tool's.
    const QStringList arguments = VeskArgs::ConfigSet(FUserName, key, value);
    if (RefuseNotPassable(arguments))
        return;
    QString output;
    if (RunVesk(arguments, output) != 0) {
        ShowProblem(RefusalText(output), true);
        return;
    }
    const QString saved = QStringLiteral("Saved: ") + output;
    ShowProblem(saved, false);
    LoadSettings();
    ShowProblem(saved, false);
}

void TMainForm::ResetButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        return;

    const QStringList arguments = VeskArgs::ConfigReset(FUserName, FSettings.at(i).Key);
    if (RefuseNotPassable(arguments))
        return;
    QString output;
    if (RunVesk(arguments, output) != 0) {
        ShowProblem(RefusalText(output), true);
        return;
    }
    LoadSettings();
    ShowProblem(QStringLiteral("Reset: ") + output, false);
}

void TMainForm::ValueEditKeyDown(int &key)
{
    if (key == 13) {
        SaveButtonClick();
        key = 0;
    } else if (key == 27) {
        ShowSelectedSetting();
        key = 0;
    }
}

void TMainForm::ApplySettingsFilter()
{
    const QString filter = FSettingsFilterEdit->text();
    bool anyShown = false;
    {
        const TBulkUpdate bulk(FSettingsList);
        // Rows are only hidden, never taken out: row i stays entry i, and a hidden row that is
        // selected stays selected, so the editor and its buttons go on working on it. The rows
        // are named by number: an item finds its own row by searching the list, which for every
        // row of a long list would cost the square of its length.
        for (int row = 0; row < FSettingsList->topLevelItemCount(); ++row) {
            const bool shown =
                row < FSettings.size() && SettingMatchesFilter(FSettings.at(row), filter);
            FSettingsList->setRowHidden(row, QModelIndex(), !shown);
            anyShown = anyShown || shown;
        }
    }
    // Without this a screen reader hears nothing when the list empties under the typing.
    FSettingsFilterEdit->setAccessibleDescription(
        anyShown || filter.isEmpty() ? QString() : QStringLiteral("No setting matches the filter"));
}

void TMainForm::SettingsFilterEditKeyDown(int &key)
{
    if (key == Qt::Key_Return) {
        const int first = FirstShownSettingRow();
        if (first >= 0) {
            FSettingsList->setCurrentItem(FSettingsList->topLevelItem(first));
            FValueEdit->setFocus(Qt::ShortcutFocusReason);
            FValueEdit->selectAll();
        }
        key = 0;
    } else if (key == Qt::Key_Down) {
        // The list is entered at a row the user can see: the selected one when the filter shows
        // it, else the first one shown, selected and in the editor as a click would put it.
        const int selected = SelectedSettingRow();
        if (selected < 0 || FSettingsList->isRowHidden(selected, QModelIndex())) {
            const int first = FirstShownSettingRow();
            if (first >= 0)
                FSettingsList->setCurrentItem(FSettingsList->topLevelItem(first));
        }
        FSettingsList->setFocus(Qt::TabFocusReason);
        key = 0;
    } else if (key == Qt::Key_Escape) {
        FSettingsFilterEdit->clear();
        key = 0;
    }
}
