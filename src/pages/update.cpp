#include "window/mainform.h"

void TMainForm::CheckUpdateButtonClick() {}
void TMainForm::UpdateNowButtonClick() {}
