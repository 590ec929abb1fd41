// The Local models page: its list and output pane, reading the models, downloading, removing
// and finding them.
#include "pages/models.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/rawoutput.h"
#include "core/toolfacts.h"
#include "pages/pagehost.h"
#include "widgets/builders.h"
#include "widgets/confirm.h"
#include "widgets/outputpane.h"
#include "widgets/pane.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

using TModelColumn = TRecordModel<TModelRow>::TColumn;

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

} // namespace

TModelsPage::TModelsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FModelsTab"));
    setAccessibleName(tr("Local models"));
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
    FModelsList = NewReportList(this, QStringLiteral("FModelsList"), tr("Local models"), FModels,
                                FModels->Widths(), FModels->FillColumn());
    FModelsList->setAccessibleDescription(
        tr("The models that Ollama, llama.cpp and LocalAI hold on this computer; choosing one "
           "puts its name in the model field"));
    FModelsOutput = NewOutputPane(this, QStringLiteral("FModelsOutput"), tr("Models output"), 150);

    LayOutListPage(this, top, FModelsList, FModelsOutput);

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
    FModels->Reset(list.Succeeded() ? ReadModelRows(list.Output) : TRawRows());
    if (!list.Succeeded())
        FHost.ShowProblem(list.Problem());
    else
        FHost.ShowMessage(ModelsSummary(FModels->Size()));
}

TTask<> TModelsPage::ModelsRefreshButtonClick()
{
    return LoadModels();
}

void TModelsPage::ModelsListSelectItem(int row, bool selected)
{
    if (!selected || row < 0)
        return;
    const TRawRows &rows = FModels->Rows();
    FModelEdit->setText(ModelNameFor(rows.Field(row, kModelRunner).toString(),
                                     rows.Field(row, kModelName).toString()));
}

TTask<> TModelsPage::DownloadButtonClick()
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty()) {
        FHost.ShowProblem(tr("Type a model name first (see \"Where to find models\")."));
        co_return;
    }
    const QStringList arguments = VeskArgs::ModelsPull(FHost.Facts().UserName(), model);
    if (FHost.RefuseNotPassable(arguments))
        co_return;
    const QString shown = Isolated(model);
    if (!IsListingForm(model) &&
        !Confirm(window(),
                 tr("Download %1?\n\nModels can be large (a 7-8B model is about 5 GB). The "
                    "download runs until it is done.")
                     .arg(shown),
                 TDefaultAnswer::Yes))
        co_return;
    const TLiveAction action{
        tr("Downloading %1").arg(shown), tr("the download of %1").arg(shown),
        tr("Done: %1").arg(shown),
        tr("the download of %1 did not finish (see the text above)").arg(shown),
        tr("A download is running.")};
    const TRunResult end = co_await FHost.RunLiveAction(
        action, arguments, FModelsOutput, QStringLiteral("> vesk models pull ") + model);
    if (end.Succeeded())
        co_await LoadModels();
}

void TModelsPage::ModelEditKeyDown(int &key)
{
    if (key != Qt::Key_Return)
        return;
    // Through the button, so that Enter is off whenever Download is (during a run, say).
    FDownloadButton->click();
    key = kKeyConsumed;
}

TTask<> TModelsPage::RemoveButtonClick()
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty()) {
        FHost.ShowProblem(tr("Pick a model in the list first."));
        co_return;
    }
    // Checked before the question: a name the tool printed with a byte that is not UTF-8 would
    // reach it changed and remove nothing, or another model.
    const QStringList arguments = VeskArgs::ModelsRm(FHost.Facts().UserName(), model);
    if (FHost.RefuseNotPassable(arguments))
        co_return;
    // Enter, or a key press meant for the window, keeps the model.
    const QString shown = Isolated(model);
    if (!Confirm(window(), tr("Remove %1 from this computer?").arg(shown), TDefaultAnswer::No))
        co_return;
    const TLiveAction action{tr("Removing %1").arg(shown), tr("the removal of %1").arg(shown),
                             tr("Removed: %1").arg(shown), tr("could not remove %1").arg(shown),
                             tr("A removal is running.")};
    // Stopped or failed, the removal may have gone part of the way.
    co_await FHost.RunLiveAction(action, arguments, FModelsOutput, QString());
    co_await LoadModels();
}

TTask<> TModelsPage::FindModelsButtonClick()
{
    const TRunResult find = co_await FHost.RunVesk(
        VeskArgs::ModelsFind(), TRunWords(tr("Looking up where to find models"),
                                          tr("the look-up of where to find models")));
    AppendLine(FModelsOutput, find.Output);
}

QString TModelsPage::TabName() const
{
    return QStringLiteral("models");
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
    PaintText(FModelsHelpLabel, colours.Muted);
}

bool TModelsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == FModelEdit) {
        // The keypad's Enter is a key of its own.
        const int pressed = static_cast<QKeyEvent *>(event)->key();
        int key = pressed == Qt::Key_Enter ? int(Qt::Key_Return) : pressed;
        ModelEditKeyDown(key);
        if (key == kKeyConsumed)
            return true;
    }
    return TPage::eventFilter(watched, event);
}

void TModelsPage::BusyChanged(bool busy)
{
    const bool found = FHost.Facts().HasTool();
    for (QPushButton *button : {FDownloadButton, FRemoveButton, FModelsRefreshButton})
        button->setEnabled(found && !busy);
}
