#include "pages/models_text.h"

#include "bridge/rawoutput.h"

#include <cmath>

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
} // namespace

QString ModelSizeText(qint64 bytes)
{
    if (bytes >= kGB) {
        const qint64 tenths = RoundedProduct(bytes, 10.0L / static_cast<long double>(kGB));
        return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) +
               QStringLiteral(" GB");
    }
    if (bytes >= kMB)
        return QString::number(RoundedProduct(bytes, 1.0L / static_cast<long double>(kMB))) +
               QStringLiteral(" MB");
    if (bytes >= 1)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QStringLiteral("-");
}

qint64 ModelSizeBytes(const QString &field)
{
    // QString::toLongLong stops reading at a NUL and takes "12\0x" for 12.
    if (field.contains(QChar(0)))
        return 0;
    bool ok = false;
    const qint64 bytes = field.toLongLong(&ok, 10);
    return ok ? bytes : 0;
}

QList<TModelRow> ReadModels(const QString &output)
{
    QList<TModelRow> rows;
    for (const QString &line : SplitLines(output)) {
        const QStringList fields = SplitAtTabs(line);
        if (fields.size() < 3)
            continue;
        rows.append({fields.at(0), fields.at(1), ModelSizeText(ModelSizeBytes(fields.at(2)))});
    }
    return rows;
}

QString ModelsSummary(qsizetype count)
{
    if (count > 0)
        return QString::number(count) + QStringLiteral(" local models.");
    return QStringLiteral("No local models found (Ollama not running or empty, no .gguf files). "
                          "Type one and press Download.");
}

bool IsListingForm(const QString &model)
{
    return model.startsWith(u"hf:") && !model.contains(u".gguf");
}

QString ModelNameFor(const QString &runner, const QString &name)
{
    return runner == u"localai" ? QStringLiteral("localai:") + name : name;
}
