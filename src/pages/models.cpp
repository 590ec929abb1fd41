#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/rawoutput.h"
#include "pages/models_text.h"
#include "window/bulkupdate.h"
#include "window/confirm.h"
#include "window/pane.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

void TMainForm::LoadModels()
{
    qsizetype count = 0;
    {
        const TBulkUpdate bulk(FModelsList);
        FModelsList->clear();
        QString output;
        RunVesk(VeskArgs::ModelsList(), output);
        const QList<TModelRow> rows = ReadModels(output);
        for (const TModelRow &row : rows) {
            auto *item = new QTreeWidgetItem(FModelsList);
            item->setText(0, row.Runner);
            item->setText(1, row.Name);
            item->setText(2, row.Size);
        }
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
    if (!IsListingForm(model) &&
        !Confirm(this, QStringLiteral("Download ") + model +
                           QStringLiteral("?\n\nModels can be large (a 7-8B model is about 5 GB). "
                                          "The download runs until it is done.")))
        return;
    const int status = RunLiveAction(VeskArgs::ModelsPull(FUserName, model), FModelsOutput,
                                     QStringLiteral("> vesk models pull ") + model);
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
    if (!Confirm(this, QStringLiteral("Remove ") + model + QStringLiteral(" from this computer?")))
        return;
    const int status = RunLiveAction(VeskArgs::ModelsRm(FUserName, model), FModelsOutput, {});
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
