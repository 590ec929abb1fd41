#include "pages/models_text.h"

#include "bridge/rawoutput.h"

#include <cmath>

namespace {
constexpr qint64 kMB = qint64(1) << 20;
constexpr qint64 kGB = qint64(1) << 30;

// std::round goes half away from zero, which printf's half-to-even does not; the digits are
// written by hand so that no locale can turn the point into a comma.
qint64 RoundedProduct(qint64 bytes, double scale)
{
    return std::llround(static_cast<double>(bytes) * scale);
}
} // namespace

QString ModelSizeText(qint64 bytes)
{
    if (bytes >= kGB) {
        const qint64 tenths = RoundedProduct(bytes, 10.0 / static_cast<double>(kGB));
        return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) +
               QStringLiteral(" GB");
    }
    if (bytes >= kMB)
        return QString::number(RoundedProduct(bytes, 1.0 / static_cast<double>(kMB))) +
               QStringLiteral(" MB");
    if (bytes >= 1)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QStringLiteral("-");
}

qint64 ModelSizeBytes(const QString &field)
{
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
