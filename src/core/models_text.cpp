#include "core/models_text.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <string_view>

namespace {
constexpr qint64 kMB = qint64(1) << 20;
constexpr qint64 kGB = qint64(1) << 30;

// std::round goes half away from zero, which printf's half-to-even does not; the digits are
// written by hand so that no locale can turn the point into a comma. The size as a double
// times the scale is worked out in long double, where it is exact: in a double, ten times a
// size of petabytes can round up to a half and then away from it.
qint64 RoundedProduct(qint64 bytes, long double scale)
{
    return std::llroundl(static_cast<long double>(static_cast<double>(bytes)) * scale);
}

// The size's digits and unit written straight into one buffer: a long model list makes a text
// for each row, and numbers joined piece by piece would cost several strings each.
class TSizeWriter
{
public:
    void Digits(qint64 number) // never negative here
    {
        char16_t reversed[20];
        int count = 0;
        do {
            reversed[count++] = char16_t(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0)
            FText[FLength++] = reversed[--count];
    }
    void Text(std::u16string_view text)
    {
        for (const char16_t c : text)
            FText[FLength++] = c;
    }
    void Clear() { FLength = 0; }
    QStringView View() const { return QStringView(FText, FLength); }

private:
    char16_t FText[32];
    qsizetype FLength = 0;
};

// The size's text as a view of the writer, which holds it; "-" for no size.
QStringView SizeText(qint64 bytes, TSizeWriter &size)
{
    size.Clear();
    if (bytes >= kGB) {
        const qint64 tenths = RoundedProduct(bytes, 10.0L / static_cast<long double>(kGB));
        size.Digits(tenths / 10);
        size.Text(u".");
        size.Digits(tenths % 10);
        size.Text(u" GB");
    } else if (bytes >= kMB) {
        size.Digits(RoundedProduct(bytes, 1.0L / static_cast<long double>(kMB)));
        size.Text(u" MB");
    } else if (bytes >= 1) {
        size.Digits(bytes / 1024);
        size.Text(u" KB");
    } else {
        return u"-";
    }
    return size.View();
}

} // namespace

QString ModelSizeText(qint64 bytes)
{
    TSizeWriter size;
    const QStringView text = SizeText(bytes, size);
    return text == u"-" ? QStringLiteral("-") : text.toString();
}

qint64 ModelSizeBytes(QStringView field, bool *read)
{
    if (read != nullptr)
        *read = true;
    // Plain digits, the tool's form, are read here; anything else (a sign, blanks, too many
    // digits to be sure of) goes to the full conversion, which judges it as before.
    if (!field.isEmpty() && field.size() <= 18) {
        qint64 bytes = 0;
        qsizetype i = 0;
        for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i)
            bytes = bytes * 10 + (field[i].unicode() - u'0');
        if (i == field.size())
            return bytes;
    }
    // QString::toLongLong stops reading at a NUL and takes "12\0x" for 12.
    bool ok = false;
    const qint64 bytes = field.contains(QChar(0)) ? 0 : field.toLongLong(&ok, 10);
    if (read != nullptr)
        *read = ok;
    return ok ? bytes : 0;
}

TRawRows ReadModelRows(QString output)
{
    return TRawRows(std::move(output), kModelFields);
}

QString ModelSizeTextAt(const TRawRows &rows, qsizetype row)
{
    return ModelSizeText(ModelSizeBytes(rows.Field(row, kModelSize)));
}

TModelRow ModelRowAt(const TRawRows &rows, qsizetype row)
{
    return {rows.Field(row, kModelRunner).toString(), rows.Field(row, kModelName).toString(),
            ModelSizeTextAt(rows, row)};
}

QList<TModelRow> ReadModels(const QString &output)
{
    const TRawRows rows = ReadModelRows(output);
    QList<TModelRow> made;
    made.reserve(rows.Size());
    for (qsizetype row = 0; row < rows.Size(); ++row)
        made.append(ModelRowAt(rows, row));
    return made;
}

QString ModelsSummary(const TRawRows &rows)
{
    const int count = int(rows.Size());
    qint64 total = 0;
    bool allKnown = true;
    for (qsizetype row = 0; row < rows.Size(); ++row) {
        bool read = false;
        const qint64 bytes = ModelSizeBytes(rows.Field(row, kModelSize), &read);
        if (!read || bytes < 0)
            allKnown = false;
        // Sizes a hostile tool printed must not wrap round to a small total.
        else if (bytes > std::numeric_limits<qint64>::max() - total)
            total = std::numeric_limits<qint64>::max();
        else
            total += bytes;
    }
    if (count > 0 && total > 0) {
        const QString size = ModelSizeText(total);
        return allKnown ? QCoreApplication::translate("TModelsText", "%n local models, %1 in all.",
                                                      nullptr, count)
                              .arg(size)
                        : QCoreApplication::translate(
                              "TModelsText", "%n local models, at least %1 in all.", nullptr, count)
                              .arg(size);
    }
    if (count > 0)
        return QCoreApplication::translate("TModelsText", "%n local models.", nullptr, count);
    return QCoreApplication::translate("TModelsText",
                                       "No local models found (Ollama not running or empty, no "
                                       ".gguf files). Type one and press Download.");
}

bool IsListingForm(const QString &model)
{
    return model.startsWith(u"hf:") && !model.contains(u".gguf");
}

QString ModelNameFor(const QString &runner, const QString &name)
{
    return runner == u"localai" ? QStringLiteral("localai:") + name : name;
}

QString ListedSizeOf(const TRawRows &rows, const QString &model, qsizetype selectedRow)
{
    const auto names = [&rows, &model](qsizetype row) {
        return ModelNameFor(rows.Field(row, kModelRunner).toString(),
                            rows.Field(row, kModelName).toString()) == model;
    };
    QString size;
    if (selectedRow >= 0 && selectedRow < rows.Size() && names(selectedRow)) {
        size = ModelSizeTextAt(rows, selectedRow);
    } else {
        for (qsizetype row = 0; row < rows.Size(); ++row) {
            if (!names(row))
                continue;
            const QString shown = ModelSizeTextAt(rows, row);
            if (!size.isNull() && shown != size)
                return QString();
            size = shown;
        }
    }
    return size == u"-" ? QString() : size;
}

int FindModelRow(const TRawRows &rows, QStringView runner, QStringView name)
{
    for (qsizetype row = 0; row < rows.Size(); ++row) {
        if (rows.Field(row, kModelName) == name && rows.Field(row, kModelRunner) == runner)
            return int(row);
    }
    return -1;
}
