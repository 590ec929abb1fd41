#pragma once

#include "core/models_text.h"
#include "core/recordmodel.h"

#include "pages/page.h"

class QLabel;
class QLineEdit;
class TOutputPane;
class QPushButton;
class QTreeView;
class TPageHost;

// The Local models page: the models that the local runners hold, and downloading, removing and
// finding them; a download or a removal is shown live in its pane.
class TModelsPage : public TPage
{
    Q_OBJECT

public:
    TModelsPage(TPageHost &host, QWidget *parent);

    TTask<> LoadModels();
    TTask<> ModelsRefreshButtonClick();
    void ModelsListSelectItem(int row, bool selected);
    TTask<> DownloadButtonClick();
    // Enter in the model field does what a click on Download would.
    void ModelEditKeyDown(int &key);
    TTask<> RemoveButtonClick();
    TTask<> FindModelsButtonClick();

    QString TabName() const override;
    TTask<> Load() override;
    TTask<> Shown() override;
    void ApplyColours(const TColourSet &colours) override;
    void BusyChanged(bool busy) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPageHost &FHost;
    TRecordModel<TModelRow> *FModels = nullptr; // the list's rows, as the last read gave them

    QWidget *FModelsTopPanel = nullptr;
    QLabel *FModelsHelpLabel = nullptr;
    QWidget *FModelsButtonRow = nullptr;
    QLineEdit *FModelEdit = nullptr;
    QPushButton *FDownloadButton = nullptr;
    QPushButton *FRemoveButton = nullptr;
    QPushButton *FModelsRefreshButton = nullptr;
    QPushButton *FFindModelsButton = nullptr;
    QTreeView *FModelsList = nullptr;
    TOutputPane *FModelsOutput = nullptr;
};
