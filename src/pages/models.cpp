// The Local models page: its list and output pane, reading the models, downloading, removing
// and finding them.
#include "pages/models.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/rawoutput.h"
#include "core/recordsort.h"
#include "core/toolfacts.h"
#include "pages/pagehost.h"
#include "platform/accessible.h"
#include "widgets/builders.h"
#include "widgets/confirm.h"
#include "widgets/keys.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/queuerow.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTreeView>

namespace {

using TModelColumn = TRecordModel<TModelRow>::TColumn;

constexpr int kModelSizeColumn = 2;

// Built on the first call and shared afterwards, so the headings keep the language in force at
// that moment. Cell texts are worked out from the raw rows, and Model is the one column set to
// Fill.
const QList<TModelColumn> &ModelColumns()
{
    static const QList<TModelColumn> columns{
        {TModelsPage::tr("Runner"), 110,
         [](const TRawRows &rows, qsizetype row) {
             return rows.Field(row, kModelRunner).toString();
         }},
        {TModelsPage::tr("Model"), 480,
         [](const TRawRows &rows, qsizetype row) { return rows.Field(row, kModelName).toString(); },
         TColumnShape::Fill},
        {TModelsPage::tr("Size"), 110, ModelSizeTextAt, TColumnShape::Figures},
    };
    return columns;
}

TLiveAction DownloadAction(const QString &name)
{
    const QString model = Isolated(name);
    return {TModelsPage::tr("Downloading %1").arg(model),
            TModelsPage::tr("the download of %1").arg(model),
            TModelsPage::tr("Done: %1").arg(model),
            TModelsPage::tr("the download of %1 did not finish (see the text above)").arg(model),
            TModelsPage::tr("A download is running."),
            {},
            TModelsPage::tr("Download of %1").arg(model)};
}

TLiveAction RemoveAction(const QString &name)
{
    const QString model = Isolated(name);
    return {TModelsPage::tr("Removing %1").arg(model),
            TModelsPage::tr("the removal of %1").arg(model),
            TModelsPage::tr("Removed: %1").arg(model),
            TModelsPage::tr("could not remove %1").arg(model),
            TModelsPage::tr("A removal is running."),
            {},
            TModelsPage::tr("Removal of %1").arg(model)};
}

QString QueueDone(int finished, int ran)
{
    if (finished == ran)
        return TModelsPage::tr("Done: %n models", nullptr, ran);
    return TModelsPage::tr("Done: %1 of %n models", nullptr, ran).arg(finished);
}

} // namespace

TModelsPage::TModelsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FModelsTab"));
    const TListPageTop top = NewListPageTop(
        this, {QStringLiteral("Models"), tr("About local models"), tr("Model actions"),
               tr("Type a model and press Download. Ollama: a name such as llama3.2:3b or "
                  "nomic-embed-text.  llama.cpp: hf:<user>/<repo> lists its .gguf files, "
                  "hf:<user>/<repo>/<file>.gguf or a https link downloads one.  LocalAI: "
                  "localai:<name>.  "
                  "Big downloads take a while: the size is shown before and after."),
               tr("Divider between the models and their output")});
    FModelsTopPanel = top.Panel;
    FModelsHelpLabel = top.Help;
    FModelsButtonRow = top.ButtonRow;
    FFindModelsButton =
        AddButton(FModelsButtonRow, QStringLiteral("FFindModelsButton"), tr("Where to find models"),
                  170, this, &TModelsPage::FindModelsButtonClick);
    FModelsRefreshButton =
        AddButton(FModelsButtonRow, QStringLiteral("FModelsRefreshButton"), tr("Refresh"), 90, this,
                  &TModelsPage::ModelsRefreshButtonClick);
    FModelsRefreshButton->setAccessibleName(tr("Refresh models"));
    FRemoveButton = AddButton(FModelsButtonRow, QStringLiteral("FRemoveButton"), tr("Remove"), 90,
                              this, &TModelsPage::RemoveButtonClick);
    FDownloadButton = AddButton(FModelsButtonRow, QStringLiteral("FDownloadButton"), tr("Download"),
                                100, this, &TModelsPage::DownloadButtonClick);
    FModelEdit = NewLineEdit(FModelsButtonRow, QStringLiteral("FModelEdit"), tr("Model"));
    FModelEdit->setAccessibleDescription(
        tr("The model that Download fetches or Remove deletes; choosing one in the list puts its "
           "name here"));

    FModels = new TRecordModel<TModelRow>(ModelColumns(), ModelRowAt, this);
    // Size sorts by bytes, so that 1017 MB comes before 1.9 GB.
    FModelsSorted = new TRecordSort(
        FModels,
        [this](int row, int column) {
            return column == kModelSizeColumn
                       ? QVariant(ModelSizeBytes(FModels->Rows().Field(row, kModelSize)))
                       : QVariant();
        },
        this);
    FModelsList = NewReportList(this, QStringLiteral("FModelsList"), tr("Local models"),
                                FModelsSorted, FModels->Widths(), FModels->FillColumn());
    FModelsList->setAccessibleDescription(
        tr("The models that Ollama, llama.cpp and LocalAI hold on this computer; choosing one "
           "puts its name in the model field"));
    MakeSortable(FModelsList, FModelsSorted);
    FModelsOutput = NewOutputPane(this, QStringLiteral("FModelsOutput"), tr("Models output"), 150);

    LayOutListPage(this, top, FModelsList, FModelsOutput);
    // Under the run strip, which the window places: the strip names the download it stops.
    FDownloadQueuePanel = new TQueueRow(
        this, QStringLiteral("FDownloadQueuePanel"), tr("Download queue"),
        [this](int index) { QueueRemoveButtonClick(index); }, [this] { ClearQueueButtonClick(); });

    FModelEdit->installEventFilter(this);
    ConnectSelectItem(FModelsList, this,
                      [this](int row, bool selected) { ModelsListSelectItem(row, selected); });
    // "Where to find models" is a short run that a long one leaves usable: only a missing tool
    // turns it off.
    const auto toolChanged = [this] {
        FFindModelsButton->setEnabled(FHost.Facts().HasTool());
        BusyChanged(FHost.IsBusy());
    };
    connect(&FHost.Facts(), &TToolFacts::ToolChanged, this, toolChanged);
    toolChanged();
    SetTabOrder({FModelEdit, FDownloadButton, FRemoveButton, FModelsRefreshButton,
                 FFindModelsButton, FModelsList, FModelsOutput});
}

TTask<> TModelsPage::LoadModels()
{
    const TRunResult list = co_await FHost.RunVesk(
        VeskArgs::ModelsList(), TRunWords(tr("Reading the models"), tr("the read of the models")));
    // The rows share the output's text. A list that failed would send the user after the
    // runners instead of saying what went wrong.
    // The model the user chose stays chosen (and in view) when it is still there, by its runner
    // and name; the model field keeps whatever it holds now.
    const int before = FModelsSorted->SourceRow(SelectedListRow(FModelsList));
    const QString runner =
        before >= 0 ? FModels->Rows().Field(before, kModelRunner).toString() : QString();
    const QString name =
        before >= 0 ? FModels->Rows().Field(before, kModelName).toString() : QString();
    FModels->Reset(list.Succeeded() ? ReadModelRows(list.Output) : TRawRows());
    if (before >= 0) {
        const QScopedValueRollback<bool> keeping(FKeepingSelection, true);
        SelectListRow(FModelsList,
                      FModelsSorted->ShownRow(FindModelRow(FModels->Rows(), runner, name)));
    }
    if (!list.Succeeded())
        FHost.ShowProblem(list.Problem());
    else
        FHost.ShowMessage(ModelsSummary(FModels->Rows()));
}

TTask<> TModelsPage::ModelsRefreshButtonClick()
{
    return LoadModels();
}

void TModelsPage::ModelsListSelectItem(int row, bool selected)
{
    if (!selected || row < 0 || FKeepingSelection)
        return;
    const TRawRows &rows = FModels->Rows();
    const int source = FModelsSorted->SourceRow(row);
    FModelEdit->setText(ModelNameFor(rows.Field(source, kModelRunner).toString(),
                                     rows.Field(source, kModelName).toString()));
}

QString TModelsPage::FieldModel(const QString &whenEmpty)
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty())
        FHost.ShowProblem(whenEmpty);
    return model;
}

TTask<> TModelsPage::DownloadButtonClick()
{
    const QString model = FieldModel(tr("Type a model name first (see \"Where to find models\")."));
    if (model.isEmpty())
        co_return;
    if (FDownloading && (model == FDownloadingModel || FQueue.contains(model))) {
        FHost.ShowMessage(tr("%1 is in the queue already.").arg(Isolated(model)));
        co_return;
    }
    const QStringList arguments = VeskArgs::ModelsPull(FHost.Facts().UserName(), model);
    if (FHost.RefuseNotPassable(arguments))
        co_return;
    const QString shown = Isolated(model);
    // Asked now also for a name that goes into the queue, so that the queue then runs
    // unattended.
    if (!IsListingForm(model) &&
        !Confirm(window(),
                 tr("Download %1?\n\nModels can be large (a 7-8B model is about 5 GB). The "
                    "download runs until it is done.")
                     .arg(shown),
                 TDefaultAnswer::Yes))
        co_return;
    // The download may have ended while the question was open.
    if (FDownloading) {
        if (!FQueue.contains(model) && model != FDownloadingModel) {
            FQueue.append(model);
            ShowQueue();
            FHost.ShowMessage(tr("Added to the queue: %1").arg(shown));
        }
        co_return;
    }
    co_await RunDownloads(model);
}

TTask<> TModelsPage::RunDownloads(QString model)
{
    FDownloading = true;
    const auto end = qScopeGuard([this] {
        FDownloading = false;
        FDownloadingModel.clear();
        FQueue.clear();
        FShare.reset();
        ShowQueue();
        BusyChanged(FHost.IsBusy());
    });
    int step = 0;
    int finished = 0;
    for (;;) {
        FDownloadingModel = model;
        // Each as if Download were pressed now: the user's name may have changed meanwhile.
        const QStringList arguments = VeskArgs::ModelsPull(FHost.Facts().UserName(), model);
        if (step == 0 || !FHost.RefuseNotPassable(arguments)) {
            TLiveAction action = DownloadAction(model);
            FShare = std::make_shared<TRunShare>(TRunShare{step, step + 1 + int(FQueue.size())});
            action.Queue.Share = FShare;
            action.Queue.Finished = finished;
            action.Queue.Done = QueueDone;
            const TRunResult run = co_await FHost.RunLiveAction(
                action, arguments, FModelsOutput, QStringLiteral("> vesk models pull ") + model);
            ++step;
            if (run.Succeeded()) {
                ++finished;
                // Stop of the read ends the read only; a close of the window ends the queue at
                // the next start.
                try {
                    co_await LoadModels();
                } catch (const TActionEnded &) {
                }
            }
        }
        if (FQueue.isEmpty())
            break;
        model = FQueue.takeFirst();
        ShowQueue();
    }
}

void TModelsPage::QueueRemoveButtonClick(int index)
{
    if (index < 0 || index >= FQueue.size())
        return;
    FQueue.removeAt(index);
    ShowQueue();
}

void TModelsPage::ClearQueueButtonClick()
{
    FQueue.clear();
    ShowQueue();
    FModelEdit->setFocus();
}

void TModelsPage::ShowQueue()
{
    if (FShare)
        FShare->Steps = FShare->Step + 1 + int(FQueue.size());
    FDownloadQueuePanel->SetNames(FQueue);
}

void TModelsPage::ModelEditKeyDown(int &key)
{
    if (key != Qt::Key_Return)
        return;
    // Through the button, so that Enter is off whenever Download is (during a run, say).
    FDownloadButton->click();
    // Set even when the button was off and the click did nothing, so the field never handles Enter
    // itself.
    key = kKeyConsumed;
}

TTask<> TModelsPage::RemoveButtonClick()
{
    const QString model = FieldModel(tr("Pick a model in the list first."));
    if (model.isEmpty())
        co_return;
    // Checked before the question: a name the tool printed with a byte that is not UTF-8 would
    // reach it changed and remove nothing, or another model.
    const QStringList arguments = VeskArgs::ModelsRm(FHost.Facts().UserName(), model);
    if (FHost.RefuseNotPassable(arguments))
        co_return;
    // Enter, or a key press meant for the window, keeps the model.
    // The size, for what the removal gives back: the one the list shows for that name.
    const QString shown = Isolated(model);
    const QString size = ListedSizeOf(FModels->Rows(), model,
                                      FModelsSorted->SourceRow(SelectedListRow(FModelsList)));
    const QString question = size.isEmpty()
                                 ? tr("Remove %1 from this computer?").arg(shown)
                                 : tr("Remove %1 (%2) from this computer?").arg(shown, size);
    if (!Confirm(window(), question, TDefaultAnswer::No))
        co_return;
    // Stopped or failed, the removal may have gone part of the way.
    co_await FHost.RunLiveAction(RemoveAction(model), arguments, FModelsOutput, QString());
    co_await LoadModels();
}

TTask<> TModelsPage::FindModelsButtonClick()
{
    const TRunResult find = co_await FHost.RunVesk(
        VeskArgs::ModelsFind(), TRunWords(tr("Looking up where to find models"),
                                          tr("the look-up of where to find models")));
    AppendLine(FModelsOutput, find.Output);
    // Nothing else says that the text came, where the focus is not.
    if (!FModelsOutput->hasFocus())
        Announce(FModelsOutput, tr("Where to find models: %n lines in the output below", nullptr,
                                   int(find.Output.count(u'\n')) + 1));
}

TTask<> TModelsPage::Load()
{
    return LoadModels();
}

// The list is read when the page first comes to the front, and again only when asked.
TTask<> TModelsPage::Shown()
{
    if (FModels->Size() == 0)
        co_await LoadModels();
}

void TModelsPage::ApplyColours(const TColourSet &colours)
{
    for (QWidget *widget : {static_cast<QWidget *>(this), FModelsTopPanel, FModelsButtonRow})
        PaintBackground(widget, colours.Background);
    PaintField(FModelsList, colours);
    PaintField(FModelEdit, colours);
    PaintField(FModelsOutput, colours);
    PaintBackground(FDownloadQueuePanel, colours.Background);
    PaintText(FDownloadQueuePanel->Label(), colours.Text);
    PaintText(FModelsHelpLabel, colours.Muted);
}

bool TModelsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == FModelEdit) {
        int key = KeyMeant(static_cast<QKeyEvent *>(event));
        ModelEditKeyDown(key);
        if (key == kKeyConsumed)
            return true;
    }
    return TPage::eventFilter(watched, event);
}

void TModelsPage::BusyChanged(bool busy)
{
    const bool found = FHost.Facts().HasTool();
    for (QPushButton *button : {FRemoveButton, FModelsRefreshButton})
        button->setEnabled(found && !busy);
    // During its own download it takes names for the queue; during any other long action, none.
    FDownloadButton->setEnabled(found && (!busy || FDownloading));
    FDownloadButton->setText(FDownloading ? tr("Add to queue") : tr("Download"));
    FDownloadButton->setAccessibleName(FDownloadButton->text());
}

QWidget *TModelsPage::StripRow() const
{
    return FDownloadQueuePanel;
}

QString TModelsPage::Waiting() const
{
    return FQueue.isEmpty() ? QString() : tr("A download is running.");
}
