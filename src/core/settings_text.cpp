/*
 * Turns the tool's settings output into rows and entries, and these into the words, search fields,
 * commands and notices shown for them. SettingSourceOf alone decides where a value came from, so
 * the From words, the count of settings not at default, the undo and the copied commands agree.
 * KindWords makes a kind's words both for search and for show; the function passed in says how the
 * tool's own text is put into them. Little is kept between calls: the From and For words are
 * translated at their first use and stay in that language until the program ends.
 */
#include "core/settings_text.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/rawoutput.h"
#include "core/runlog.h"
#include "core/searchindex.h"
#include "core/settingkind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

// Takes the text by value, so that a caller done with it can move it in and the rows take it over
// without a copy.
TRawRows ReadSettingRows(QString output)
{
    return TRawRows(std::move(output), kSettingFields);
}

TSettingEntry SettingAt(const TRawRows &rows, qsizetype row)
{
    const auto field = [&](TSettingField i) { return rows.Field(row, i).toString(); };
    // Given by position: the order must stay that of TSettingEntry, and as all seven values are
    // strings the compiler would not notice two of them swapped.
    return {field(kSettingKey),        field(kSettingValue), field(kSettingSource),
            field(kSettingScope),      field(kSettingKind),  field(kSettingDefault),
            field(kSettingDescription)};
}

QList<TSettingEntry> ReadSettings(const QString &output)
{
    const TRawRows rows = ReadSettingRows(output);
    QList<TSettingEntry> entries;
    entries.reserve(rows.Size());
    for (qsizetype row = 0; row < rows.Size(); ++row)
        entries.append(SettingAt(rows, row));
    return entries;
}

// The tests run from the strictest to the loosest, and the first that fits decides: a source that
// starts with "environment" is Environment even if it also holds "settings.rec". Case counts, and
// whatever fits none, an empty source included, is taken for the user's file.
TSettingSource SettingSourceOf(QStringView source)
{
    if (source == u"default")
        return TSettingSource::Default;
    if (source.startsWith(u"environment"))
        return TSettingSource::Environment;
    if (source.contains(u"settings.rec"))
        return TSettingSource::Changed;
    return TSettingSource::YourFile;
}

QString SettingFromWord(QStringView source)
{
    // Made once: every row of a long list shows one of them. The catalogues are loaded before
    // the first list is.
    //: From: where a setting's value comes from
    static const QString kDefault = QCoreApplication::translate("TSettingsText", "default");
    //: From: where a setting's value comes from
    static const QString kEnvironment = QCoreApplication::translate("TSettingsText", "environment");
    //: From: where a setting's value comes from
    static const QString kChanged = QCoreApplication::translate("TSettingsText", "changed");
    //: From: where a setting's value comes from
    static const QString kYourFile = QCoreApplication::translate("TSettingsText", "your file");
    switch (SettingSourceOf(source)) {
    case TSettingSource::Default:
        return kDefault;
    case TSettingSource::Environment:
        return kEnvironment;
    case TSettingSource::Changed:
        return kChanged;
    case TSettingSource::YourFile:
        break;
    }
    return kYourFile;
}

QString SettingForWord(QStringView scope)
{
    //: For: whom a setting applies to
    static const QString kEveryAgent = QCoreApplication::translate("TSettingsText", "every agent");
    //: For: whom a setting applies to
    static const QString kYouOnly = QCoreApplication::translate("TSettingsText", "you only");
    // Only the exact word "shared" means every agent; any other scope, an empty one too, reads as
    // the user's own.
    return scope == u"shared" ? kEveryAgent : kYouOnly;
}

QStringList SettingRowTexts(const TSettingEntry &entry)
{
    return {entry.Key, entry.Value, SettingFromWord(entry.Source), SettingForWord(entry.Scope)};
}

// Gives the longest start of text that takes at most maxBytes in UTF-8, never ending inside a
// character. With 5 bytes, "aé€" gives "aé": 1 and 2 bytes fit, and the 3 of "€" would make 6.
QString CutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        qsizetype units = 1;
        qsizetype length = 3;
        if (c < 0x80 || IsKeptByte(c)) // a byte kept as the tool wrote it is that one byte
            length = 1;
        else if (c < 0x800)
            length = 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                 QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // A pair is one character of four bytes, so both its units are passed together;
            // counted singly, the cut could fall between them.
            length = 4;
            units = 2;
        }
        // Stops here even if a shorter character further on would still fit, so that the result
        // stays a true start of the text.
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        i += units;
    }
    return text.left(i);
}

namespace {

// A piece of the tool's text as the kind's words hold it: as it is where the words are searched,
// isolated where they are shown.
using TPiece = QString (*)(QStringView text);

QString AsItIs(QStringView text)
{
    return text.toString();
}

// Works on the code's text, not on TSettingKind's Options, so empty and repeated options show:
// "a,,b" gives "a, , b". The cut may end the last option shown in its middle.
QString OptionsText(const QString &options, TPiece piece)
{
    const QString cut = CutToUtf8Bytes(options, 200);
    QStringList shown;
    for (QStringView option : QStringView(cut).split(u','))
        shown.append(piece(option));
    return shown.join(QStringLiteral(", "));
}

QString RangeText(const QString &range, TPiece piece)
{
    const QString text = CutToUtf8Bytes(range, 50);
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return piece(text);
    //: between the two ends of a range of whole numbers: 1 to 10
    return piece(QStringView(text).first(dash)) +
           QCoreApplication::translate("TSettingsText", " to ") +
           piece(QStringView(text).sliced(dash + 1));
}

QString KindWords(const QString &code, TPiece piece)
{
    using TSort = TSettingKind::TSort;
    const TSettingKind kind = TSettingKind::Read(code);
    switch (kind.Sort) {
    case TSort::Int:
        // The range is shown from the text after the prefix, not from Min and Max, which are unset
        // where an end is no number.
        return QCoreApplication::translate("TSettingsText", "A whole number from %1")
            .arg(RangeText(kind.After, piece));
    case TSort::List:
        return QCoreApplication::translate("TSettingsText",
                                           "Words separated by single spaces, lower case");
    case TSort::Slug:
        return QCoreApplication::translate("TSettingsText",
                                           "Lower case letters, digits, dot, dash, underscore");
    case TSort::Path:
        return QCoreApplication::translate("TSettingsText", "The full path of a Veskara folder");
    case TSort::Url:
        return QCoreApplication::translate("TSettingsText", "An http:// or https:// address");
    case TSort::Name:
        return QCoreApplication::translate(
            "TSettingsText", "A name: letters, digits, dot, dash, underscore, colon, slash");
    case TSort::Dir:
        //: "auto" is a value the user types and stays as it is
        return QCoreApplication::translate("TSettingsText", "auto, or the full path of a folder");
    case TSort::Choice:
        return QCoreApplication::translate("TSettingsText", "One of: %1")
            .arg(OptionsText(kind.After, piece));
    case TSort::AutoInt:
        //: "auto" is a value the user types and stays as it is
        return QCoreApplication::translate("TSettingsText", "auto, or a whole number from %1")
            .arg(RangeText(kind.After, piece));
    case TSort::Other:
        break;
    }
    // A code of no known sort stands for itself, so a kind the tool adds later still shows
    // something.
    return piece(code);
}

} // namespace

// Left unisolated, since the search compares these words with what the user types.
QString KindText(const QString &kind)
{
    return KindWords(kind, AsItIs);
}

QStringList KindValues(const QString &kind)
{
    return TSettingKind::Read(kind).Values();
}

// Reads the whole code at each call, a choice's options included, so ask once for a kind rather
// than in a loop.
bool KindTakesFolder(const QString &kind)
{
    return TSettingKind::Read(kind).TakesFolder();
}

QString DescribeKind(const TSettingEntry &entry)
{
    QString text = KindWords(entry.Kind, Isolated);
    if (entry.DefaultValue.isEmpty())
        text += QCoreApplication::translate("TSettingsText", ".   No default");
    else
        text += QCoreApplication::translate("TSettingsText", ".   Default: %1")
                    .arg(Isolated(entry.DefaultValue));
    // The source as the tool wrote it, not its From word, which several sources can share.
    text += QCoreApplication::translate("TSettingsText", ".   Stored in: %1")
                .arg(Isolated(entry.Source));
    return text;
}

// These are the same six texts that SettingMatchesFilter looks through; a text added to one must
// be added to the other, or a list and a single entry would answer a filter differently. The
// default value is in neither.
TSearchFields SettingSearchFields()
{
    return {{kSettingKey, kSettingValue, kSettingDescription},
            {{kSettingKind, [](QStringView kind) { return KindText(kind.toString()); }},
             {kSettingSource, SettingFromWord},
             {kSettingScope, SettingForWord}},
            kSettingKey};
}

bool SettingMatchesFilter(const TSettingEntry &entry, const QString &filter)
{
    const TFoldedNeedle needle(filter);
    if (needle.IsEmpty())
        return true;
    for (const QString &text : {entry.Key, entry.Value, entry.Description, KindText(entry.Kind),
                                SettingFromWord(entry.Source), SettingForWord(entry.Scope)}) {
        if (needle.FoundIn(text))
            return true;
    }
    return false;
}

QString LocationText(const QString &location)
{
    return QCoreApplication::translate("TSettingsText", "Veskara at %1").arg(Isolated(location));
}

QString LocationNotFoundText()
{
    return QCoreApplication::translate("TSettingsText", "Veskara: not found");
}

QString PrivateLineText(const QString &output)
{
    QString text = output;
    // A message of several lines has to fit in one: "a\nb" becomes "a  b".
    text.replace(u'\n', QStringLiteral("  "));
    return QCoreApplication::translate("TSettingsText", "Private mode: %1")
        .arg(Isolated(RemoveFirst(text, QStringLiteral("vesking: "))));
}

// Rests on the tool's exact words: any other output, an empty one too, is marked as a warning.
TLineMark PrivateLineMark(const QString &output)
{
    return output.contains(u"nothing is private") ? TLineMark::Plain : TLineMark::Warning;
}

bool IsAtDefault(QStringView source)
{
    return SettingSourceOf(source) == TSettingSource::Default;
}

// Counts rows, not keys: a key listed twice counts twice.
qsizetype CountNotAtDefault(const TRawRows &rows)
{
    qsizetype count = 0;
    for (qsizetype row = 0; row < rows.Size(); ++row) {
        if (!IsAtDefault(rows.Field(row, kSettingSource)))
            ++count;
    }
    return count;
}

QString SettingsSummary(qsizetype count, qsizetype notAtDefault, const QString &userName)
{
    // The count goes in as %n to choose the plural form. The other two are filled in one call, so
    // a "%1" within the user's name stays as it is.
    return QCoreApplication::translate("TSettingsText",
                                       "%n settings, %1 not at their default. Changes apply to "
                                       "the next vesk command. You change them as \"%2\".",
                                       nullptr, int(count))
        .arg(QString::number(notAtDefault), Isolated(userName));
}

QString SettingsShownText(qsizetype shown, qsizetype total)
{
    return QCoreApplication::translate("TSettingsText", "%1 of %n settings shown", nullptr,
                                       int(total))
        .arg(shown);
}

// A relative or empty value starts at the home folder. Otherwise it climbs to the nearest folder
// that exists: "/srv/a/b" with only "/srv" there gives "/srv". The root ends the climb even if it
// does not exist.
QString BrowseStartFolder(const QString &value)
{
    if (!QDir::isAbsolutePath(value))
        return QDir::homePath();
    QDir folder(QDir::cleanPath(value));
    // A folder still to be made, or a file: the chooser opens where the user can make or find it.
    while (!folder.exists() && !folder.isRoot())
        folder.setPath(QFileInfo(folder.path()).path());
    return folder.path();
}

// As the column "From" tells them apart, so that an undo gives back the word it showed.
bool CameFromChangedSettings(QStringView source)
{
    return SettingSourceOf(source) == TSettingSource::Changed;
}

QStringList UndoArguments(const QString &user, const TSettingEntry &before)
{
    // A value from the user's file or the environment, set again, would be pinned among the
    // changed settings, where the file or the variable no longer counts.
    if (!CameFromChangedSettings(before.Source))
        return VeskArgs::ConfigReset(user, before.Key);
    // Here the old value was itself a changed setting, so it has to be set again: a reset would
    // not bring it back.
    return VeskArgs::ConfigSet(user, before.Key, before.Value);
}

// Empty when the setting is back as it was. The first row with the key counts.
QString NotPutBackText(const TSettingEntry &before, const TRawRows &now)
{
    qsizetype same = 0;
    while (same < now.Size() && now.Field(same, kSettingKey) != before.Key)
        ++same;
    // Must come before the fields are read, as there is no row at this number.
    if (same == now.Size())
        return QCoreApplication::translate("TSettingsText",
                                           "%1 was not put back as it was: vesk no longer lists it")
            .arg(Isolated(before.Key));
    const QString value = now.Field(same, kSettingValue).toString();
    const QString from = SettingFromWord(now.Field(same, kSettingSource));
    const QString fromBefore = SettingFromWord(before.Source);
    // The value alone is not enough: "5" from the default and "5" now among the changed settings
    // differ. Sources are compared by their words, so two that share a word count as the same.
    if (value == before.Value && from == fromBefore)
        return {};
    //: %3 and %5: the words of the column From
    return QCoreApplication::translate("TSettingsText",
                                       "%1 was not put back as it was: now \"%2\" (%3), before "
                                       "the change \"%4\" (%5)")
        .arg(Isolated(before.Key), Isolated(value), from, Isolated(before.Value), fromBefore);
}

QString SettingAsCommand(const TSettingEntry &entry)
{
    return ShellCommandLine(QStringLiteral("vesk"),
                            VeskArgs::ConfigSetToType(entry.Key, entry.Value));
}

// The first row of a key decides for it, and later rows of that key are passed over. Each command
// ends its line, the last one too; with no changed settings the text is empty, without a lone line
// end.
QString ChangedSettingsAsCommands(const TRawRows &rows)
{
    QStringList lines;
    QSet<QStringView> seen;
    for (qsizetype row = 0; row < rows.Size(); ++row) {
        const QStringView key = rows.Field(row, kSettingKey);
        if (seen.contains(key))
            continue;
        // Noted before the source is tested, so that a first row that is not a changed setting
        // also keeps a later one of its key out. The set holds views into rows, not copies.
        seen.insert(key);
        if (CameFromChangedSettings(rows.Field(row, kSettingSource)))
            lines.append(SettingAsCommand(SettingAt(rows, row)));
    }
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

QString RefusalText(const QString &output)
{
    return RemoveFirst(output, QStringLiteral("vesk: "));
}
