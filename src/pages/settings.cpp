#include "pages/settings_text.h"
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/rawoutput.h"
#include "window/bulkupdate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

void TMainForm::LoadSettings()
{
    const int before = SelectedSettingIndex();
    const QString selectedKey = before >= 0 ? FSettings.at(before).Key : QString();

    FSettings.clear();
    {
        const TBulkUpdate bulk(FSettingsList);
        FSettingsList->clear();

        QString output;
        if (RunVesk(VeskArgs::ConfigRaw(), output) != 0) {
            ShowHeaderLine(FLocationLabel, LocationNotFoundText());
            ShowProblem(output, true);
            return;
        }

        FSettings = ReadSettings(output);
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
    }

    QString status;
    if (RunVesk(VeskArgs::PrivateStatus(), status) == 0) {
        ShowHeaderLine(FPrivateLabel, PrivateLineText(status));
        FPrivateLabel->setProperty("mark", PrivateLineMark(status));
    }
    ApplyTheme();

    QTreeWidgetItem *keep = nullptr;
    if (!selectedKey.isEmpty()) {
        for (int row = 0; row < FSettingsList->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = FSettingsList->topLevelItem(row);
            if (item->text(0) == selectedKey)
                keep = item;
        }
    }
    if (keep == nullptr && FSettingsList->topLevelItemCount() > 0)
        keep = FSettingsList->topLevelItem(0);
    if (keep != nullptr)
        FSettingsList->setCurrentItem(keep);
    ShowSelectedSetting();

    if (FStatusLabel->property("mark").toInt() == 0)
        ShowProblem(SettingsSummary(FSettings.size(), FUserName), false);
}

int TMainForm::SelectedSettingIndex() const
{
    const QList<QTreeWidgetItem *> selected = FSettingsList->selectedItems();
    if (selected.isEmpty())
        return -1;
    const QString key = selected.first()->text(0);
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

    QString output;
    if (RunVesk(VeskArgs::ConfigSet(FUserName, key, value), output) != 0) {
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

    QString output;
    if (RunVesk(VeskArgs::ConfigReset(FUserName, FSettings.at(i).Key), output) != 0) {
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
