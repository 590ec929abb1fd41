// The Local models page: its list and output pane, reading the models, downloading, removing
// and finding them.
#include "pages/models.h"

#include "bridge/invocations.h"
#include "bridge/rawoutput.h"
#include "window/builders.h"
#include "window/confirm.h"
#include "window/pagehost.h"
#include "window/pane.h"
#include "window/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

using TModelColumn = TRecordModel<TModelRow>::TColumn;

const QList<TModelColumn> &ModelColumns()
{
    static const QList<TModelColumn> columns{
        {TModelsPage::tr("Runner"), 110, [](const TModelRow &row) { return row.Runner; }},
        {TModelsPage::tr("Model"), 480, [](const TModelRow &row) { return row.Name; }},
        {TModelsPage::tr("Size"), 110, [](const TModelRow &row) { return row.Size; }},
    };
    return columns;
}

} // namespace

TModelsPage::TModelsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FModelsTab"));
    setAccessibleName(tr("Local models"));
    auto *page = NewColumn(this, QMargins(4, 4, 4, 4), 4);

    FModelsTopPanel = NewPanel(this, QStringLiteral("FModelsTopPanel"), tr("About local models"));
    // At least as high as its room on a roomy screen; as high as the help needs when that is
    // more (a narrower window, a larger font).
    FModelsTopPanel->setMinimumHeight(70);
    auto *top = NewColumn(FModelsTopPanel, QMargins(0, 0, 0, 0), 0);
    FModelsHelpLabel = NewLabel(FModelsTopPanel, QStringLiteral("FModelsHelpLabel"), QString());
    FModelsHelpLabel->setWordWrap(true);
    FModelsHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FModelsHelpLabel->setText(
        tr("Type a model and press Download. Ollama: a name such as llama3.2:3b or "
           "nomic-embed-text.  llama.cpp: hf:<user>/<repo> lists its .gguf files, "
           "hf:<user>/<repo>/<file>.gguf or a https link downloads one.  LocalAI: localai:<name>.  "
           "Big downloads take a while: the size is shown before and after."));
    top->addWidget(FModelsHelpLabel, 1);

    FModelsButtonRow = NewPanel(this, QStringLiteral("FModelsButtonRow"), tr("Model actions"));
    FModelsButtonRow->setFixedHeight(32);
    NewRow(FModelsButtonRow);
    FFindModelsButton = AddButton(FModelsButtonRow, tr("Where to find models"), 170, this,
                                  &TModelsPage::FindModelsButtonClick);
    FFindModelsButton->setObjectName(QStringLiteral("FFindModelsButton"));
    FModelsRefreshButton = AddButton(FModelsButtonRow, tr("Refresh"), 90, this,
                                     &TModelsPage::ModelsRefreshButtonClick);
    FModelsRefreshButton->setObjectName(QStringLiteral("FModelsRefreshButton"));
    FModelsRefreshButton->setAccessibleName(tr("Refresh models"));
    FRemoveButton =
        AddButton(FModelsButtonRow, tr("Remove"), 90, this, &TModelsPage::RemoveButtonClick);
    FRemoveButton->setObjectName(QStringLiteral("FRemoveButton"));
    FDownloadButton =
        AddButton(FModelsButtonRow, tr("Download"), 100, this, &TModelsPage::DownloadButtonClick);
    FDownloadButton->setObjectName(QStringLiteral("FDownloadButton"));
    FModelEdit = NewLineEdit(FModelsButtonRow, QStringLiteral("FModelEdit"), tr("Model"));
    FModelEdit->setAccessibleDescription(
        tr("The model that Download fetches or Remove deletes; choosing one in the list puts its "
           "name here"));

    FModels = new TRecordModel<TModelRow>(ModelColumns(), this);
    FModelsList = NewReportList(this, QStringLiteral("FModelsList"), tr("Local models"), FModels,
                                FModels->Widths());
    FModelsList->setAccessibleDescription(
        tr("The models that Ollama, llama.cpp and LocalAI hold on this computer; choosing one "
           "puts its name in the model field"));
    FModelsOutput = NewOutputPane(this, QStringLiteral("FModelsOutput"), tr("Models output"), 150);

    page->addWidget(FModelsTopPanel);
    page->addWidget(FModelsButtonRow);
    page->addWidget(FModelsList, 1);
    page->addWidget(FModelsOutput);

    ConnectSelectItem(FModelsList, this,
                      [this](int row, bool selected) { ModelsListSelectItem(row, selected); });
    SetTabOrder({FModelEdit, FDownloadButton, FRemoveButton, FModelsRefreshButton,
                 FFindModelsButton, FModelsList, FModelsOutput});
}

void TModelsPage::LoadModels()
{
    QString output;
    FHost.RunVesk(VeskArgs::ModelsList(), output);
    FModels->Reset(ReadModels(output, FModels->Records()));
    FHost.ShowProblem(ModelsSummary(FModels->Size()), false);
}

void TModelsPage::ModelsRefreshButtonClick()
{
    LoadModels();
}

void TModelsPage::ModelsListSelectItem(int row, bool selected)
{
    if (!selected || row < 0)
        return;
    const TModelRow &model = FModels->Record(row);
    FModelEdit->setText(ModelNameFor(model.Runner, model.Name));
}

void TModelsPage::DownloadButtonClick()
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty()) {
        FHost.ShowProblem(tr("Type a model name first (see \"Where to find models\")."), true);
        return;
    }
    const QStringList arguments = VeskArgs::ModelsPull(FHost.UserName(), model);
    if (FHost.RefuseNotPassable(arguments))
        return;
    if (!IsListingForm(model) &&
        !Confirm(window(),
                 tr("Download %1?\n\nModels can be large (a 7-8B model is about 5 GB). The "
                    "download runs until it is done.")
                     .arg(model),
                 TDefaultAnswer::Yes))
        return;
    const TLiveAction action{tr("Downloading %1").arg(model), tr("the download of %1").arg(model)};
    const int status = FHost.RunLiveAction(action, arguments, FModelsOutput,
                                           QStringLiteral("> vesk models pull ") + model);
    if (FHost.IsClosing())
        return;
    if (status == 0) {
        LoadModels();
        FHost.ShowProblem(tr("Done: %1").arg(model), false);
    } else if (FHost.WasStopped()) {
        FHost.ShowProblem(tr("Stopped: %1").arg(action.What), false);
    } else {
        FHost.ShowProblem(tr("the download of %1 did not finish (see the text above)").arg(model),
                          true);
    }
}

void TModelsPage::RemoveButtonClick()
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty()) {
        FHost.ShowProblem(tr("Pick a model in the list first."), true);
        return;
    }
    // Checked before the question: a name the tool printed with a byte that is not UTF-8 would
    // reach it changed and remove nothing, or another model.
    const QStringList arguments = VeskArgs::ModelsRm(FHost.UserName(), model);
    if (FHost.RefuseNotPassable(arguments))
        return;
    // Enter, or a key press meant for the window, keeps the model.
    if (!Confirm(window(), tr("Remove %1 from this computer?").arg(model), TDefaultAnswer::No))
        return;
    const TLiveAction action{tr("Removing %1").arg(model), tr("the removal of %1").arg(model)};
    const int status = FHost.RunLiveAction(action, arguments, FModelsOutput, {});
    if (FHost.IsClosing())
        return;
    LoadModels();
    if (status == 0)
        FHost.ShowProblem(tr("Removed: %1").arg(model), false);
    else if (FHost.WasStopped())
        FHost.ShowProblem(tr("Stopped: %1").arg(action.What), false);
    else
        FHost.ShowProblem(tr("could not remove %1").arg(model), true);
}

void TModelsPage::FindModelsButtonClick()
{
    QString output;
    FHost.RunVesk(VeskArgs::ModelsFind(), output);
    AppendLine(FModelsOutput, output);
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

void TModelsPage::BusyChanged(bool busy)
{
    for (QPushButton *button : {FDownloadButton, FRemoveButton, FModelsRefreshButton})
        button->setEnabled(!busy);
}
