#pragma once

#include "core/linemark.h"
#include "core/rawrows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct TSearchFields;

// One line of `vesk config --raw`, every field exactly as the tool wrote it.
struct TSettingEntry
{
    QString Key;
    QString Value;
    QString Source;
    QString Scope;
    QString Kind;
    QString DefaultValue;
    QString Description;
};

// Moved as plain memory when a long list grows.
Q_DECLARE_TYPEINFO(TSettingEntry, Q_RELOCATABLE_TYPE);

// The fields of a line of `vesk config --raw`, and how many a line needs to be a setting.
enum TSettingField {
    kSettingKey,
    kSettingValue,
    kSettingSource,
    kSettingScope,
    kSettingKind,
    kSettingDefault,
    kSettingDescription,
    kSettingFields
};

// Every line of `vesk config --raw` with at least seven fields, in the tool's order; shorter
// lines are skipped, and fields after the seventh are never looked at.
TRawRows ReadSettingRows(QString output);
TSettingEntry SettingAt(const TRawRows &rows, qsizetype row);
// Every entry, made whole.
QList<TSettingEntry> ReadSettings(const QString &output);

// Where a setting's value comes from, as the tool's source field tells it: the default, the
// environment, the changed settings (its settings.rec) or the user's own file.
enum class TSettingSource { Default, Environment, Changed, YourFile };
TSettingSource SettingSourceOf(QStringView source);

// The words of the columns "From" and "For".
QString SettingFromWord(QStringView source);
QString SettingForWord(QStringView scope);

// A row's caption and sub-items: the key, the value, the "From" word and the "For" word.
QStringList SettingRowTexts(const TSettingEntry &entry);

// The longest start of text whose UTF-8 form takes at most maxBytes, a byte kept as the tool wrote
// it (IsKeptByte) counting as that one byte; a character that would straddle the limit is left
// out whole.
QString CutToUtf8Bytes(const QString &text, qsizetype maxBytes);

// What a kind code takes, in words, with the tool's ranges and options as it wrote them: what
// the filter looks through. DescribeKind begins with the same words, those pieces set apart.
QString KindText(const QString &kind);

// The values a kind names, to be picked instead of typed: the options of "choice:" in their
// order, every one however long the list (an empty or a repeated option left out), and "auto"
// for "autoint:" and "dir". Any other kind names none.
QStringList KindValues(const QString &kind);
// Whether the kind takes a folder, which the user may choose with the desktop's folder chooser.
bool KindTakesFolder(const QString &kind);

// The line under the help text: the kind in words, the default and where the value is stored,
// each piece of the tool's text in it set apart (Isolated).
QString DescribeKind(const TSettingEntry &entry);

// What the filter looks through: the key, the value and the description as the tool wrote them,
// and the kind text and the "From" and "For" words, made once for each of their few values; the
// rows are looked up by their key.
TSearchFields SettingSearchFields();
// Whether a row stays shown under the filter: the filter's text found, ignoring case, in one of
// those texts. An empty filter shows every row.
bool SettingMatchesFilter(const TSettingEntry &entry, const QString &filter);

// Header line 2 from the value of the setting "location", and after a failed read.
QString LocationText(const QString &location);
QString LocationNotFoundText();

// Header line 3 and its mark (a warning when something is private) from `vesk private status`.
QString PrivateLineText(const QString &output);
TLineMark PrivateLineMark(const QString &output);

// Whether a value comes from the default (column "From" reads "default").
bool IsAtDefault(QStringView source);
// How many of a read's rows hold a value that does not come from the default.
qsizetype CountNotAtDefault(const TRawRows &rows);

// The status line after a successful read: how many settings, how many of them not at their
// default, and whom they are changed as.
QString SettingsSummary(qsizetype count, qsizetype notAtDefault, const QString &userName);
// How many of the settings the filter leaves in the list, as a screen reader says it.
QString SettingsShownText(qsizetype shown, qsizetype total);

// Where the folder chooser opens for a value: the folder it names, else the nearest folder above
// it that exists; the home folder for a value that is not a full path.
QString BrowseStartFolder(const QString &value);

// Whether a value came from the changed settings (column "From" reads "changed").
bool CameFromChangedSettings(QStringView source);

// The change that puts a setting back as a read showed it, made as user: that value set again
// when it came from the changed settings, else a reset, which lets the default, the environment
// or the user's file give it again.
QStringList UndoArguments(const QString &user, const TSettingEntry &before);

// After an undo and the read that followed it: empty when the setting's first entry in now has
// the value and the "From" word it had before the change, else what differs, for the status line.
QString NotPutBackText(const TSettingEntry &before, const TRawRows &now);

// The command that sets the setting to its value, as a terminal takes it: vesk config set, the key
// and the value, each quoted as the command log quotes it.
QString SettingAsCommand(const TSettingEntry &entry);
// One such line for each setting whose value comes from the changed settings, in the tool's
// order, of a key listed twice the first; empty when none does.
QString ChangedSettingsAsCommands(const TRawRows &rows);

// The tool's refusal as the status line shows it: its first "vesk: " goes.
QString RefusalText(const QString &output);
