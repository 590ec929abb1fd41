#include "window/mainform.h"

void TMainForm::LoadModels() {}
void TMainForm::ModelsRefreshButtonClick() { LoadModels(); }
void TMainForm::ModelsListSelectItem(QTreeWidgetItem *, bool) {}
void TMainForm::DownloadButtonClick() {}
void TMainForm::RemoveButtonClick() {}
void TMainForm::FindModelsButtonClick() {}
