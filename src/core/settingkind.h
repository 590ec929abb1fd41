#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A setting's kind code read once: what sort of value it takes, the range of a whole number
// where both ends are numbers, the options of a choice. The kind's words, the values offered and
// what the value field does all come from it.
struct TSettingKind
{
    enum class TSort { Int, List, Slug, Path, Url, Name, Dir, Choice, AutoInt, Other };

    static TSettingKind Read(const QString &code);

    QString Code; // as the tool wrote it
    TSort Sort = TSort::Other;
    QString After;             // the code after "int:", "choice:" or "autoint:"
    std::optional<qint64> Min; // a range's ends, when both read as whole numbers
    std::optional<qint64> Max;
    QStringList Options; // of a choice, in order, none empty or repeated

    bool HasRange() const { return Min && Max && *Min <= *Max; }
    bool TakesFolder() const { return Sort == TSort::Dir || Sort == TSort::Path; }
    // The values offered to pick: a choice's options, "auto" for autoint and dir.
    QStringList Values() const;
};

// The value one step on from text (by steps, down when negative) within the kind's range, as Up,
// Down, Page Up and Page Down in the field give it: a value that is no number starts from the
// range's first; for autoint, down from the first is "auto" and up from "auto" the first. Empty
// when the kind has no range to step in.
QString SteppedValue(const TSettingKind &kind, const QString &text, qint64 steps);
// A tenth of the kind's range, at least one: what Page Up and Page Down step by.
qint64 PageStep(const TSettingKind &kind);
