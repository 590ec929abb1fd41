#pragma once

#include "core/models_text.h"
#include "core/progress.h"
#include "core/recordmodel.h"

#include "pages/page.h"

#include <memory>

class QLabel;
class QLineEdit;
class TOutputPane;
class QPushButton;
class QTreeView;
class TPageHost;
class TQueueRow;
class TRecordSort;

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
    // While a download runs: the name goes into the queue, to start once those before it have
    // ended.
    TTask<> DownloadButtonClick();
    void QueueRemoveButtonClick(int index);
    void ClearQueueButtonClick();
    // Enter in the model field does what a click on Download would.
    void ModelEditKeyDown(int &key);
    TTask<> RemoveButtonClick();
    TTask<> FindModelsButtonClick();

    TTask<> Load() override;
    TTask<> Shown() override;
    void ApplyColours(const TColourSet &colours) override;
    void BusyChanged(bool busy) override;
    QWidget *StripRow() const override;
    QString Waiting() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The model the field names, trimmed, for Download or Remove; empty when it names none, and
    // the status line then says whenEmpty.
    QString FieldModel(const QString &whenEmpty);
    // The download of model, then of each name in the queue, one after the other.
    TTask<> RunDownloads(QString model);
    void ShowQueue();

    TPageHost &FHost;
    TRecordModel<TModelRow> *FModels = nullptr; // the list's rows, as the last read gave them
    bool FKeepingSelection = false;             // a read selects again the row that was selected
    bool FDownloading = false;                  // from a download's start to the end of its queue
    QString FDownloadingModel;                  // the one downloading now
    QStringList FQueue;                         // the downloads waiting, the next first
    std::shared_ptr<TRunShare> FShare;          // the running download's part of the queue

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
    TRecordSort *FModelsSorted = nullptr; // the rows in the order the user chose
    TQueueRow *FDownloadQueuePanel = nullptr;
};
