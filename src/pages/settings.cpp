#include "window/mainform.h"

void TMainForm::LoadSettings() {}
int TMainForm::SelectedSettingIndex() const { return -1; }
void TMainForm::ShowSelectedSetting() {}
void TMainForm::SettingsListSelectItem(QTreeWidgetItem *, bool) {}
void TMainForm::SaveButtonClick() {}
void TMainForm::ResetButtonClick() {}
void TMainForm::ValueEditKeyDown(int &) {}
