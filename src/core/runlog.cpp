/*
 * Records finished runs of the tool and renders them as text. A TRunClock, made when a run starts,
 * turns the run's TRunResult into a TRunRecord at its end, with the output already cut by
 * KeptOutput; TRunLog::Add then files it as the newest table row. Table cells and RunRecordText
 * build the command, duration and status through the same helpers, so the list and the copied text
 * agree.
 */
#include "core/runlog.h"

#include "core/markup.h"
#include "core/rawoutput.h"
#include "core/recordmodel.h"
#include "core/run.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Tests ASCII ranges rather than asking Unicode for letters, so a word with an é in it is quoted.
bool IsBareWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           QStringView(u"@%+=:,./-_").contains(c);
}

// Closes the quotes around each ' and opens them again: it's becomes 'it'\''s'.
QString SingleQuoted(const QString &word)
{
    return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString KindText(TRunKind kind)
{
    return kind == TRunKind::Live ? TRunLog::tr("live") : TRunLog::tr("captured");
}

QString StartedText(qint64 startedMs, const QString &format)
{
    return QDateTime::fromMSecsSinceEpoch(startedMs).toString(format);
}

} // namespace

QString ShellQuoted(const QString &word)
{
    if (!word.isEmpty() && std::all_of(word.cbegin(), word.cend(), IsBareWordCharacter))
        return word;
    // A byte that is not UTF-8 has no form as text; a shell makes it with printf, inside the
    // same word.
    QString quoted;
    // Everything before start is written already. The pieces are joined without blanks, so the
    // shell reads them as one word.
    qsizetype start = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // A low surrogate right after a high one is the second half of a real character, not a
        // kept byte, and stays in the quoted text.
        if (!IsKeptByte(word.at(i).unicode()) || (i > 0 && word.at(i - 1).isHighSurrogate()))
            continue;
        if (i > start)
            quoted += SingleQuoted(word.sliced(start, i - start));
        // The unit 0xDCFF gives 255, octal 377. The double quotes keep the shell from splitting or
        // expanding what printf prints.
        quoted += QStringLiteral("\"$(printf '\\%1')\"")
                      .arg(word.at(i).unicode() - 0xDC00, 3, 8, QChar(u'0'));
        start = i + 1;
    }
    // The empty word gets here with nothing written and becomes ''; a word that ends in a kept
    // byte needs nothing more.
    if (start < word.size() || quoted.isEmpty())
        quoted += SingleQuoted(word.sliced(start));
    return quoted;
}

QString ShellCommandLine(const QString &program, const QStringList &arguments)
{
    QString line = program.isEmpty() ? QStringLiteral("vesk") : ShellQuoted(program);
    // A bare first word such as a=b would be taken for an assignment, not for the program.
    if (line == program && program.contains(u'='))
        line = SingleQuoted(program);
    // An argument such as a=b may stay bare, since assignments are looked for only before the
    // program's name.
    for (const QString &argument : arguments)
        line += u' ' + ShellQuoted(argument);
    return line;
}

QString KeptOutput(const QString &output, qsizetype limit)
{
    // The explicit QStringView picks the other overload; passing output itself would call this one
    // again without end.
    return output.size() <= limit ? output : KeptOutput(QStringView(output), limit);
}

// With limit 5 and 10 characters, the head is the first 2, the tail starts at 7, and 5 are
// reported left out. The line between them comes on top of limit.
QString KeptOutput(QStringView output, qsizetype limit)
{
    if (output.size() <= limit)
        return output.toString();
    // A cut never parts the two halves of a character outside the basic plane.
    qsizetype headEnd = limit / 2;
    const auto parts = [&output](qsizetype at) {
        return at > 0 && at < output.size() && output.at(at - 1).isHighSurrogate() &&
               output.at(at).isLowSurrogate();
    };
    // Both cuts move towards the part left out, so the kept text can only get shorter than limit,
    // by one character at either cut.
    if (parts(headEnd))
        --headEnd;
    qsizetype tailStart = output.size() - (limit - limit / 2);
    if (parts(tailStart))
        ++tailStart;
    QString kept = output.first(headEnd).toString();
    kept += u'\n';
    kept += TRunLog::tr("[%1 characters left out here]").arg(tailStart - headEnd);
    kept += u'\n';
    kept += output.sliced(tailStart);
    return kept;
}

// 59949 ms gives 599 tenths and reads 59.9 s; 59960 ms gives 600 and goes on to read 1 min 0 s.
QString DurationText(qint64 milliseconds)
{
    if (milliseconds < 1000)
        return TRunLog::tr("%1 ms").arg(milliseconds);
    // Rounded first, so that 59.96 s does not read as 60.0 s.
    const qint64 tenths = (milliseconds + 50) / 100;
    if (tenths < 600)
        return TRunLog::tr("%1.%2 s").arg(tenths / 10).arg(tenths % 10);
    // Rounded from the milliseconds again, not from the tenths: 61450 ms is 61 s, but its 615
    // tenths would round up to 62.
    const qint64 seconds = (milliseconds + 500) / 1000;
    return TRunLog::tr("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

// EndedBy decides before Signal is looked at, so a run the window stopped reads as stopped even
// though a signal ended it.
QString RunStatusText(const TRunRecord &record)
{
    switch (record.EndedBy) {
    case TEndedBy::NotStarted:
        return TRunLog::tr("not started");
    case TEndedBy::Stop:
    case TEndedBy::Close:
    case TEndedBy::TimeLimit:
        return TRunLog::tr("stopped");
    case TEndedBy::Signal:
        return TRunLog::tr("signal %1").arg(record.Signal);
    case TEndedBy::Exit:
        break;
    }
    return QString::number(record.ExitCode);
}

QString RunRecordText(const TRunRecord &record)
{
    // One arg call fills all five places at once, so a %1 within the command is not taken for a
    // place to fill.
    QString text =
        TRunLog::tr("Time: %1\nCommand: %2\nRun: %3\nTook: %4\nStatus: %5\nOutput:\n")
            .arg(StartedText(record.StartedMs, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 ShellCommandLine(record.Program, record.Arguments), KindText(record.Kind),
                 DurationText(record.Milliseconds), RunStatusText(record));
    text += record.Output;
    // Ends the record with a line break, which the one that Text joins with turns into a blank
    // line.
    if (!record.Output.isEmpty() && !record.Output.endsWith(u'\n'))
        text += u'\n';
    return text;
}

// The wall clock gives only the time shown; the duration comes from FTimer, which a change of the
// system's clock does not disturb.
TRunClock::TRunClock() : FStartedMs(QDateTime::currentMSecsSinceEpoch())
{
    FTimer.start();
}

// The duration is read at this call, so it belongs right at the run's end. The values follow the
// order of TRunRecord's fields.
TRunRecord TRunClock::Record(const QString &program, const QStringList &arguments, TRunKind kind,
                             const TRunResult &result) const
{
    // The program as it was started, so that its command line runs the same file from a shell.
    return {FStartedMs,
            ProgramToRun(program),
            arguments,
            kind,
            FTimer.elapsed(),
            result.EndedBy,
            result.ExitCode,
            result.Signal,
            KeptOutput(result.Output)};
}

void TRunLog::Add(TRunRecord record)
{
    // Removal and insertion are announced apart, each before FRuns changes. In a full log row 0
    // goes, the others move up by one and the new run becomes row 199, so a row number kept across
    // Add may name another run.
    if (Size() >= kCapacity) {
        beginRemoveRows({}, 0, 0);
        FRuns.pop_front();
        endRemoveRows();
    }
    beginInsertRows({}, int(Size()), int(Size()));
    FRuns.push_back(std::move(record));
    endInsertRows();
}

QString TRunLog::Text() const
{
    QStringList records;
    for (const TRunRecord &record : FRuns)
        records.append(RunRecordText(record));
    return records.join(u'\n');
}

int TRunLog::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(Size());
}

int TRunLog::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TRunLog::data(const QModelIndex &index, int role) const
{
    // Also turns away rows out of range, for which At would throw.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TRunRecord &run = At(index.row());
    if (role == Qt::ToolTipRole && index.column() == CommandColumn)
        return PlainToolTip(ShellCommandLine(run.Program, run.Arguments));
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TimeColumn:
            return StartedText(run.StartedMs, QStringLiteral("HH:mm:ss"));
        case KindColumn:
            return KindText(run.Kind);
        case TookColumn:
            return DurationText(run.Milliseconds);
        case StatusColumn:
            return RunStatusText(run);
        case CommandColumn:
            return ShellCommandLine(run.Program, run.Arguments);
        default:
            break;
        }
    }
    // Takes the title and the value from the model's own display texts, so a changed column text
    // is read aloud as it is shown.
    if (role == Qt::AccessibleTextRole)
        return CellReadAloud(headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                             data(index, Qt::DisplayRole).toString());
    if (role == Qt::TextAlignmentRole &&
        (index.column() == TookColumn || index.column() == StatusColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TRunLog::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return tr("Time");
    case KindColumn:
        return tr("Run");
    case TookColumn:
        return tr("Took");
    case StatusColumn:
        return tr("Status");
    case CommandColumn:
        return tr("Command");
    default:
        return {};
    }
}
