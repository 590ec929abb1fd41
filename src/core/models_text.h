#pragma once

#include "core/rawrows.h"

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
// A field that is not a whole decimal number counts as 0; read says whether it was one.
qint64 ModelSizeBytes(QStringView field, bool *read = nullptr);

// The fields of a line of `vesk models list --raw`, and how many a line needs to be a row.
enum TModelField { kModelRunner, kModelName, kModelSize, kModelFields };

// Every line of `vesk models list --raw` (trimmed as a whole) with at least three fields.
TRawRows ReadModelRows(QString output);
// A row's texts as the list shows them; the size from the size field by ModelSizeText.
TModelRow ModelRowAt(const TRawRows &rows, qsizetype row);
QString ModelSizeTextAt(const TRawRows &rows, qsizetype row);
// Every row, made whole.
QList<TModelRow> ReadModels(const QString &output);

// The count of the rows and the space they take in all: "at least" that when a row's size is
// not known (not a number, or below 0); the count alone when no row gives a size.
QString ModelsSummary(const TRawRows &rows);

// hf:<user>/<repo> only lists a repository's files, so downloading it needs no confirmation.
bool IsListingForm(const QString &model);

// The name as the model commands take it: LocalAI's models carry the runner's prefix.
QString ModelNameFor(const QString &runner, const QString &name);

// The first row of that runner and name, or -1.
int FindModelRow(const TRawRows &rows, QStringView runner, QStringView name);

// The size the list shows for the model the commands know by that name: the selected row's when
// it is that model, else the one all rows of that name show; empty when the list does not know
// it, its size is not known, or two rows of the name show different sizes.
QString ListedSizeOf(const TRawRows &rows, const QString &model, qsizetype selectedRow);
