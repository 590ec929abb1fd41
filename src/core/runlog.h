#pragma once

#include "core/run.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <deque>

// A word as a POSIX shell needs it to pass it on unchanged: a word of only letters, digits and
// @%+=:,./-_ stays bare, any other (the empty word too) goes in single quotes, with each ' in it
// written as '\''. A byte that is not UTF-8, kept as DecodeKeepingBytes keeps it, is made by
// printf within the word: "$(printf '\377')".
QString ShellQuoted(const QString &word);
// The program and each argument quoted, joined by blanks: what to type to repeat the run. No
// program (none was found) is shown as the bare name it was looked for by.
QString ShellCommandLine(const QString &program, const QStringList &arguments);

enum class TRunKind { Captured, Live };

// One run of the tool as the window saw it.
struct TRunRecord
{
    qint64 StartedMs = 0; // since the epoch
    QString Program;
    QStringList Arguments;
    TRunKind Kind = TRunKind::Captured;
    qint64 Milliseconds = 0; // from the start to the end of the run
    TEndedBy EndedBy = TEndedBy::Exit;
    int ExitCode = 0;
    int Signal = 0;
    QString Output; // as the window received it, cut by KeptOutput
};

// How much of one run's output a record keeps: a full log of runs that each printed megabytes
// would otherwise hold hundreds of them. A longer output keeps its first and last halves of
// this, where a tool says what it does and how it ended.
inline constexpr qsizetype kKeptOutputLimit = 64 * 1024;

// The output as a record keeps it: whole when it is within limit characters (shared, not
// copied), else its head and tail with a line between them that says how much was left out.
QString KeptOutput(QStringView output, qsizetype limit = kKeptOutputLimit);
// The same, the output itself when it is kept whole.
QString KeptOutput(const QString &output, qsizetype limit = kKeptOutputLimit);

QString DurationText(qint64 milliseconds);
// How the run ended: "stopped" for a run the window stopped, "signal N" for one a signal ended,
// "not started", else its exit code.
QString RunStatusText(const TRunRecord &record);
// The whole record as text, for the clipboard and the log's detail pane.
QString RunRecordText(const TRunRecord &record);

// Times a run from its start and makes its record at its end.
class TRunClock
{
public:
    TRunClock();
    TRunRecord Record(const QString &program, const QStringList &arguments, TRunKind kind,
                      const TRunResult &result) const;

private:
    qint64 FStartedMs;
    QElapsedTimer FTimer;
};

// The runs of the tool since the window opened, newest last, the last kCapacity of them; kept
// in memory only. A table of one row per run for the command log's list.
class TRunLog : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr qsizetype kCapacity = 200;
    enum TColumn { TimeColumn, KindColumn, TookColumn, StatusColumn, CommandColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The oldest run goes when the log is full.
    void Add(TRunRecord record);
    qsizetype Size() const { return qsizetype(FRuns.size()); }
    const TRunRecord &At(qsizetype row) const { return FRuns.at(size_t(row)); }
    // Every run, oldest first, each as RunRecordText gives it, a blank line between them.
    QString Text() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::deque<TRunRecord> FRuns;
};
