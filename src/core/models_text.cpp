#include "core/models_text.h"

#include "core/rawoutput.h"

#include <QCoreApplication>

#include <cmath>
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

qint64 ModelSizeBytes(QStringView field)
{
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
    if (field.contains(QChar(0)))
        return 0;
    bool ok = false;
    const qint64 bytes = field.toLongLong(&ok, 10);
    return ok ? bytes : 0;
}

QList<TModelRow> ReadModels(const QString &output, const QList<TModelRow> &earlier)
{
    QList<TModelRow> rows;
    TFieldViews fields;
    TRepeatedWords runners;
    TSizeWriter size;
    ForEachLine(output, [&](QStringView line) {
        SplitAtTabs(line, fields);
        if (fields.size() < 3)
            return;
        const TModelRow *before = rows.size() < earlier.size() ? &earlier.at(rows.size()) : nullptr;
        const QStringView sizeText = SizeText(ModelSizeBytes(fields[2]), size);
        rows.append({before != nullptr && before->Runner == fields[0] ? before->Runner
                                                                      : runners.Take(fields[0]),
                     Again(fields[1], before != nullptr ? &before->Name : nullptr),
                     sizeText == u"-"
                         ? QStringLiteral("-")
                         : Again(sizeText, before != nullptr ? &before->Size : nullptr)});
    });
    return rows;
}

QString ModelsSummary(qsizetype count)
{
    if (count > 0)
        return QCoreApplication::translate("TModelsPage", "%n local models.", nullptr, int(count));
    return QCoreApplication::translate("TModelsPage",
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
