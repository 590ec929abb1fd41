#include "window/mainform.h"

void TMainForm::LoadAgents() {}
void TMainForm::AgentsRefreshButtonClick() { LoadAgents(); }
void TMainForm::AgentsListSelectItem(QTreeWidgetItem *, bool) {}
void TMainForm::ConnectButtonClick() {}
