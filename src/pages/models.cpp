// The Local models page: its list and output pane, reading the models, downloading, removing
// and finding them.
#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/rawoutput.h"
#include "pages/models_text.h"
#include "window/builders.h"
#include "window/bulkupdate.h"
#include "window/confirm.h"
#include "window/pane.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

void TMainForm::BuildModelsPage()
{
    auto *page = NewColumn(FModelsTab, QMargins(4, 4, 4, 4), 4);

    FModelsTopPanel = NewPanel(FModelsTab, QStringLiteral("FModelsTopPanel"),
                               QStringLiteral("About local models"));
    // At least as high as its room on a roomy screen; as high as the help needs when that is
    // more (a narrower window, a larger font).
    FModelsTopPanel->setMinimumHeight(70);
    auto *top = NewColumn(FModelsTopPanel, QMargins(0, 0, 0, 0), 0);
    FModelsHelpLabel = NewLabel(FModelsTopPanel, QStringLiteral("FModelsHelpLabel"), QString());
    FModelsHelpLabel->setWordWrap(true);
    FModelsHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FModelsHelpLabel->setText(QStringLiteral(
        "Type a model and press Download. Ollama: a name such as llama3.2:3b or "
        "nomic-embed-text.  llama.cpp: hf:<user>/<repo> lists its .gguf files, "
        "hf:<user>/<repo>/<file>.gguf or a https link downloads one.  LocalAI: localai:<name>.  "
        "Big downloads take a while: the size is shown before and after."));
    top->addWidget(FModelsHelpLabel, 1);

    FModelsButtonRow =
        NewPanel(FModelsTab, QStringLiteral("FModelsButtonRow"), QStringLiteral("Model actions"));
    FModelsButtonRow->setFixedHeight(32);
    NewRow(FModelsButtonRow);
    FFindModelsButton = AddButton(FModelsButtonRow, QStringLiteral("Where to find models"), 170,
                                  &TMainForm::FindModelsButtonClick);
    FFindModelsButton->setObjectName(QStringLiteral("FFindModelsButton"));
    FModelsRefreshButton = AddButton(FModelsButtonRow, QStringLiteral("Refresh"), 90,
                                     &TMainForm::ModelsRefreshButtonClick);
    FModelsRefreshButton->setObjectName(QStringLiteral("FModelsRefreshButton"));
    FModelsRefreshButton->setAccessibleName(QStringLiteral("Refresh models"));
    FRemoveButton =
        AddButton(FModelsButtonRow, QStringLiteral("Remove"), 90, &TMainForm::RemoveButtonClick);
    FRemoveButton->setObjectName(QStringLiteral("FRemoveButton"));
    FDownloadButton = AddButton(FModelsButtonRow, QStringLiteral("Download"), 100,
                                &TMainForm::DownloadButtonClick);
    FDownloadButton->setObjectName(QStringLiteral("FDownloadButton"));
    FModelEdit =
        NewLineEdit(FModelsButtonRow, QStringLiteral("FModelEdit"), QStringLiteral("Model"));

    FModelsList = AddReportList(FModelsTab, QStringLiteral("FModelsList"),
                                {{QStringLiteral("Runner"), 110},
                                 {QStringLiteral("Model"), 480},
                                 {QStringLiteral("Size"), 110}},
                                &TMainForm::ModelsListSelectItem);
    FModelsList->setAccessibleName(QStringLiteral("Local models"));
    FModelsOutput = AddOutputPane(FModelsTab, QStringLiteral("FModelsOutput"),
                                  QStringLiteral("Models output"), 150);

    page->addWidget(FModelsTopPanel);
    page->addWidget(FModelsButtonRow);
    page->addWidget(FModelsList, 1);
    page->addWidget(FModelsOutput);
}

void TMainForm::LoadModels()
{
    qsizetype count = 0;
    {
        const TBulkUpdate bulk(FModelsList);
        QString output;
        RunVesk(VeskArgs::ModelsList(), output);
        const QList<TModelRow> rows = ReadModels(output);
        // The old rows go just before the new are made, which then take their memory again.
        FModelsList->clear();
        // Rows made whole before they join the list, and joined in one insertion: a text set on
        // a listed row costs a change signal and a relayout of its own.
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (const TModelRow &row : rows)
            items.append(new QTreeWidgetItem(QStringList{row.Runner, row.Name, row.Size}));
        FModelsList->addTopLevelItems(items);
        count = rows.size();
    }
    ShowProblem(ModelsSummary(count), false);
}

void TMainForm::ModelsRefreshButtonClick()
{
    LoadModels();
}

void TMainForm::ModelsListSelectItem(QTreeWidgetItem *item, bool selected)
{
    if (!selected || item == nullptr)
        return;
    FModelEdit->setText(ModelNameFor(item->text(0), item->text(1)));
}

void TMainForm::DownloadButtonClick()
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty()) {
        ShowProblem(QStringLiteral("Type a model name first (see \"Where to find models\")."),
                    true);
        return;
    }
    const QStringList arguments = VeskArgs::ModelsPull(FUserName, model);
    if (RefuseNotPassable(arguments))
        return;
    if (!IsListingForm(model) &&
        !Confirm(this,
                 QStringLiteral("Download ") + model +
                     QStringLiteral("?\n\nModels can be large (a 7-8B model is about 5 GB). "
                                    "The download runs until it is done."),
                 TDefaultAnswer::Yes))
        return;
    const int status =
        RunLiveAction(arguments, FModelsOutput, QStringLiteral("> vesk models pull ") + model);
    if (FClosing)
        return;
    if (status == 0) {
        LoadModels();
        ShowProblem(QStringLiteral("Done: ") + model, false);
    } else {
        ShowProblem(QStringLiteral("the download of ") + model +
                        QStringLiteral(" did not finish (see the text above)"),
                    true);
    }
}

void TMainForm::RemoveButtonClick()
{
    const QString model = TrimControl(FModelEdit->text());
    if (model.isEmpty()) {
        ShowProblem(QStringLiteral("Pick a model in the list first."), true);
        return;
    }
    // Checked before the question: a name the tool printed with a byte that is not UTF-8 would
    // reach it changed and remove nothing, or another model.
    const QStringList arguments = VeskArgs::ModelsRm(FUserName, model);
    if (RefuseNotPassable(arguments))
        return;
    // Enter, or a key press meant for the window, keeps the model.
    if (!Confirm(this, QStringLiteral("Remove ") + model + QStringLiteral(" from this computer?"),
                 TDefaultAnswer::No))
        return;
    const int status = RunLiveAction(arguments, FModelsOutput, {});
    if (FClosing)
        return;
    LoadModels();
    if (status == 0)
        ShowProblem(QStringLiteral("Removed: ") + model, false);
    else
        ShowProblem(QStringLiteral("could not remove ") + model, true);
}

void TMainForm::FindModelsButtonClick()
{
    QString output;
    RunVesk(VeskArgs::ModelsFind(), output);
    AppendLine(FModelsOutput, output);
}
