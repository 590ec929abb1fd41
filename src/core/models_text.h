#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One row of the model list, as shown; the size in bytes is not kept.
struct TModelRow
{
    QString Runner;
    QString Name;
    QString Size;
};

// Moved as plain memory when a long list grows.
Q_DECLARE_TYPEINFO(TModelRow, Q_RELOCATABLE_TYPE);

// Powers of 1024 labelled KB, MB and GB; "-" for nothing or a size that is not a number.
QString ModelSizeText(qint64 bytes);
// A field that is not a whole decimal number counts as 0.
qint64 ModelSizeBytes(QStringView field);

// Every line of `vesk models list --raw` (trimmed as a whole) with at least three fields. The
// rows of an earlier read lend their strings to the same rows where the texts are the same.
QList<TModelRow> ReadModels(const QString &output, const QList<TModelRow> &earlier = {});

QString ModelsSummary(qsizetype count);

// hf:<user>/<repo> only lists a repository's files, so downloading it needs no confirmation.
bool IsListingForm(const QString &model);

// The name as the model commands take it: LocalAI's models carry the runner's prefix.
QString ModelNameFor(const QString &runner, const QString &name);
