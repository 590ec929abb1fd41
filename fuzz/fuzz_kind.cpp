// The line under a setting's help: the kind in words, the default, the source; the cut of long
// ranges and choices by their UTF-8 size; the values a kind offers to pick; and the filter, which
// finds a setting by those words and the rest of what its row shows.
#include "core/isolate.h"
#include "core/searchindex.h"
#include "core/settings_text.h"
#include "fuzz.h"

#include <algorithm>

namespace {

// The bytes the text stands for: its UTF-8, a kept byte as itself.
qsizetype Utf8Size(const QString &text)
{
    return KeptBytes(text).size();
}

void CheckCut(const QString &text, qsizetype maxBytes)
{
    const QString cut = CutToUtf8Bytes(text, maxBytes);
    FUZZ_CHECK(text.startsWith(cut));
    FUZZ_CHECK(Utf8Size(cut) <= std::max<qsizetype>(maxBytes, 0));
    if (cut.size() == text.size())
        return;
    // The longest such start: one more character would not fit, and a pair stays whole.
    const qsizetype next = cut.size();
    const bool pair = text.at(next).isHighSurrogate() && next + 1 < text.size() &&
                      text.at(next + 1).isLowSurrogate();
    FUZZ_CHECK(Utf8Size(text.first(next + (pair ? 2 : 1))) > maxBytes);
    FUZZ_CHECK(
        !(text.at(next).isLowSurrogate() && next > 0 && text.at(next - 1).isHighSurrogate()));
}

// A choice offers each of its options once, whole, in the order it names them; other kinds
// offer "auto" or nothing.
void CheckValues(const QString &kind)
{
    const QStringList values = KindValues(kind);
    if (kind.startsWith(QStringLiteral("choice:"))) {
        const QString options = QStringLiteral(",") + kind.sliced(7) + u',';
        qsizetype from = 0;
        for (const QString &value : values) {
            FUZZ_CHECK(!value.isEmpty() && !value.contains(u','));
            FUZZ_CHECK(values.count(value) == 1);
            const qsizetype at = options.indexOf(u',' + value + u',', from);
            FUZZ_CHECK(at >= 0); // after the one before it
            from = at + 1;
        }
        for (const QString &option : kind.sliced(7).split(u','))
            FUZZ_CHECK(option.isEmpty() || values.contains(option));
    } else if (kind.startsWith(QStringLiteral("autoint:")) || kind == u"dir") {
        FUZZ_CHECK(values == QStringList{QStringLiteral("auto")});
    } else {
        FUZZ_CHECK(values.isEmpty());
    }
    FUZZ_CHECK(KindTakesFolder(kind) == (kind == u"dir" || kind == u"path"));
}

// The folded texts of a read find a setting exactly when a plain search that ignores case finds
// the filter in one of the texts its row and the editor show, each row on its own. A read's
// fields never hold a line end, which stands between the texts, nor a TAB.
void CheckFilter(TSettingEntry entry, TSettingEntry other, const QString &filter)
{
    QString output;
    for (TSettingEntry *setting : {&entry, &other}) {
        for (QString *field : {&setting->Key, &setting->Value, &setting->Source, &setting->Scope,
                               &setting->Kind, &setting->DefaultValue, &setting->Description}) {
            field->remove(u'\n');
            field->remove(u'\r');
            field->remove(u'\t');
            output += *field + u'\t';
        }
        output.back() = u'\n';
    }
    const auto plain = [&filter](const TSettingEntry &setting) {
        bool found = filter.isEmpty();
        for (const QString &text :
             {setting.Key, setting.Value, setting.Description, KindText(setting.Kind),
              SettingFromWord(setting.Source), SettingForWord(setting.Scope)})
            found = found || text.contains(filter, Qt::CaseInsensitive);
        return found;
    };
    FUZZ_CHECK(SettingMatchesFilter(entry, filter) == plain(entry));
    const TRawRows rows = ReadSettingRows(output);
    TSearchIndex index;
    index.Build(rows, SettingSearchFields());
    const QBitArray found = index.Matches(rows, filter);
    FUZZ_CHECK(found.size() == 2);
    FUZZ_CHECK(found.testBit(0) == plain(entry) && found.testBit(1) == plain(other));
    // Row by row, as a key typed on looks through the rows still shown, the same rows.
    for (const QList<int> &shown : {QList<int>{0}, QList<int>{1}, QList<int>{0, 1}}) {
        QList<int> expected;
        for (const int row : shown) {
            if (found.testBit(row))
                expected.append(row);
        }
        FUZZ_CHECK(index.Narrowed(rows, filter, shown) == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int maxBytes = input.ConsumeIntegralInRange(-4, 260);
    TSettingEntry entry;
    static const char *const prefixes[] = {"", "int:", "choice:", "autoint:"};
    entry.Kind = QString::fromLatin1(prefixes[input.ConsumeIntegralInRange(0, 3)]);
    const std::string kind = input.ConsumeRandomLengthString(400);
    entry.Kind += DecodeKeepingBytes(QByteArrayView(kind.data(), qsizetype(kind.size())));
    entry.DefaultValue = Utf8(input.ConsumeRandomLengthString(40));
    const QString filter = Utf8(input.ConsumeRandomLengthString(12));
    const TSettingEntry other{Utf8(input.ConsumeRandomLengthString(20)),
                              Utf8(input.ConsumeRandomLengthString(20)),
                              QStringLiteral("default"),
                              QStringLiteral("shared"),
                              QStringLiteral("choice:") + filter,
                              QString(),
                              Utf8(input.ConsumeRandomLengthString(40))};
    entry.Key = Utf8(input.ConsumeRandomLengthString(20));
    entry.Value = Utf8(input.ConsumeRandomLengthString(20));
    entry.Description = Utf8(input.ConsumeRandomLengthString(40));
    entry.Scope = Utf8(input.ConsumeRandomLengthString(8));
    entry.Source = Utf8(input.ConsumeRemainingBytesAsString());

    CheckCut(entry.Kind, maxBytes);
    CheckValues(entry.Kind);
    CheckFilter(entry, other, filter);

    const QString text = DescribeKind(entry);
    const QString tail = (entry.DefaultValue.isEmpty()
                              ? QStringLiteral(".   No default")
                              : QStringLiteral(".   Default: ") + Isolated(entry.DefaultValue)) +
                         QStringLiteral(".   Stored in: ") + Isolated(entry.Source);
    FUZZ_CHECK(text.endsWith(tail));
    // The tool's pieces are set apart, and nothing of them can open a level that reaches past
    // their end: each isolate the line opens is closed, in turn, and no other control is left.
    qsizetype open = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        FUZZ_CHECK(code >= 0x20 && code != 0x7F && !(code >= 0x202A && code <= 0x202E) &&
                   code != 0x2066 && code != 0x2067);
        if (code == 0x2068)
            FUZZ_CHECK(++open == 1);
        if (code == 0x2069)
            FUZZ_CHECK(--open == 0);
    }
    FUZZ_CHECK(open == 0);
    // The words as the filter finds them, the same as shown but for the isolates and pictures.
    const QString words = KindText(entry.Kind);
    // A range or a list of choices is cut to a bounded size, whatever the tool sent.
    const auto startsWith = [&](const char *prefix) {
        return entry.Kind.startsWith(QLatin1StringView(prefix));
    };
    if (startsWith("int:")) {
        const QString start = QStringLiteral("A whole number from ");
        FUZZ_CHECK(words.startsWith(start));
        FUZZ_CHECK(Utf8Size(words) <= start.size() + 50 + 3); // the dash became " to "
    } else if (startsWith("autoint:")) {
        const QString start = QStringLiteral("auto, or a whole number from ");
        FUZZ_CHECK(words.startsWith(start));
        FUZZ_CHECK(Utf8Size(words) <= start.size() + 50 + 3);
    } else if (startsWith("choice:")) {
        FUZZ_CHECK(words.startsWith(QStringLiteral("One of: ")));
        const QString options = words.sliced(8);
        FUZZ_CHECK(Utf8Size(QString(options).replace(QStringLiteral(", "), QStringLiteral(","))) <=
                   200);
    } else if (!words.isEmpty() && words != entry.Kind) {
        static const QStringList fixed{"list", "slug", "path", "url", "name", "dir"};
        FUZZ_CHECK(fixed.contains(entry.Kind));
    }
    return 0;
}
