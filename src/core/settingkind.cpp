#include "core/settingkind.h"

#include <QSet>
#include <QStringView>

#include <algorithm>

namespace {

std::optional<qint64> WholeNumber(QStringView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

TSettingKind TSettingKind::Read(const QString &code)
{
    TSettingKind kind;
    kind.Code = code;
    static const struct
    {
        QStringView Prefix;
        TSort Sort;
    } kPrefixed[] = {
        {u"int:", TSort::Int}, {u"choice:", TSort::Choice}, {u"autoint:", TSort::AutoInt}};
    static const struct
    {
        QStringView Code;
        TSort Sort;
    } kNamed[] = {{u"list", TSort::List}, {u"slug", TSort::Slug}, {u"path", TSort::Path},
                  {u"url", TSort::Url},   {u"name", TSort::Name}, {u"dir", TSort::Dir}};
    // In the order the kind's words test them: int before the named ones, choice and autoint
    // after them.
    if (code.startsWith(kPrefixed[0].Prefix)) {
        kind.Sort = TSort::Int;
        kind.After = code.mid(kPrefixed[0].Prefix.size());
    } else {
        for (const auto &named : kNamed) {
            if (code == named.Code)
                kind.Sort = named.Sort;
        }
        if (kind.Sort == TSort::Other) {
            for (const auto &prefixed : kPrefixed) {
                if (prefixed.Sort != TSort::Int && code.startsWith(prefixed.Prefix)) {
                    kind.Sort = prefixed.Sort;
                    kind.After = code.mid(prefixed.Prefix.size());
                    break;
                }
            }
        }
    }
    if (kind.Sort == TSort::Int || kind.Sort == TSort::AutoInt) {
        // The first "-" after the first character divides the ends, so that a first end may be
        // negative.
        const qsizetype dash = kind.After.indexOf(u'-', 1);
        if (dash > 0) {
            kind.Min = WholeNumber(QStringView(kind.After).first(dash));
            kind.Max = WholeNumber(QStringView(kind.After).sliced(dash + 1));
        }
    }
    if (kind.Sort == TSort::Choice) {
        // Looked up by hash: a kind may name tens of thousands.
        QSet<QStringView> seen;
        for (QStringView option : QStringView(kind.After).tokenize(u',')) {
            if (option.isEmpty() || seen.contains(option))
                continue;
            seen.insert(option);
            kind.Options.append(option.toString());
        }
    }
    return kind;
}

QStringList TSettingKind::Values() const
{
    if (Sort == TSort::Choice)
        return Options;
    if (Sort == TSort::Dir || Sort == TSort::AutoInt)
        return {QStringLiteral("auto")};
    return {};
}

qint64 PageStep(const TSettingKind &kind)
{
    if (!kind.HasRange())
        return 1;
    return std::max<qint64>(1, (*kind.Max - *kind.Min) / 10);
}

QString SteppedValue(const TSettingKind &kind, const QString &text, qint64 steps)
{
    if ((kind.Sort != TSettingKind::TSort::Int && kind.Sort != TSettingKind::TSort::AutoInt) ||
        !kind.HasRange() || steps == 0)
        return QString();
    const bool autoint = kind.Sort == TSettingKind::TSort::AutoInt;
    const QString trimmed = text.trimmed();
    const std::optional<qint64> value = WholeNumber(trimmed);
    if (!value) {
        // "auto", or a text that is no number: up gives the first; down gives "auto" for autoint.
        if (steps < 0 && autoint)
            return QStringLiteral("auto");
        return QString::number(*kind.Min);
    }
    if (autoint && steps < 0 && *value <= *kind.Min)
        return QStringLiteral("auto");
    // Within the range, without overflow: a typed value far outside it comes back to its end.
    const qint64 from = std::clamp(*value, *kind.Min, *kind.Max);
    const qint64 room = steps > 0 ? *kind.Max - from : from - *kind.Min;
    const qint64 by = std::min<qint64>(steps > 0 ? steps : -steps, room);
    return QString::number(steps > 0 ? from + by : from - by);
}
