#include "core/locate.h"

#include "core/isolate.h"
#include "core/rawoutput.h"

#include <QCoreApplication>
#include <QDir>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TFileFacts
{
    bool Exists = false; // following links, so a dangling one does not exist
    bool Directory = false;
    bool Regular = false;
    bool ExecutableFile = false; // a regular file the user may execute
};

// Asked of the exact bytes the path stands for: QFileInfo would ask of its UTF-8 form, which
// differs from them where the path holds a byte that is not UTF-8.
TFileFacts FactsOf(const QString &absolutePath)
{
    const QByteArray bytes = KeptBytes(absolutePath);
    struct stat info = {};
    if (::stat(bytes.constData(), &info) != 0)
        return {};
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode),
            S_ISREG(info.st_mode) && ::access(bytes.constData(), X_OK) == 0};
}

QString Translated(const char *text)
{
    return QCoreApplication::translate("Locate", text);
}

// Execute permission is deliberately not asked for: a non-executable choice then fails
// visibly when it is run instead of being skipped without a word.
bool IsUsable(const QString &candidate, const TLocateInputs &inputs)
{
    if (candidate.isEmpty())
        return false;
    if (inputs.RunnableOnly)
        return candidate != inputs.PassOver &&
               NotRunnableText(candidate, inputs.CurrentDir,
                               inputs.Environment.value(QStringLiteral("PATH")))
                   .isEmpty();
    const TFileFacts facts = FactsOf(QDir(inputs.CurrentDir).absoluteFilePath(candidate));
    return facts.Exists && !facts.Directory;
}

QString FromOption(const QStringList &arguments, bool *given)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == u"--vesk") {
            *given = true;
            return arguments.at(i + 1);
        }
    }
    *given = false;
    return {};
}

QString FromPath(const QString &path, const QString &currentDir,
                 const QString &name = QStringLiteral("vesk"), const QString &passOver = QString())
{
    const QDir here(currentDir);
    for (const QString &entry : path.split(u':', Qt::SkipEmptyParts)) {
        QString candidate = entry;
        if (!candidate.endsWith(u'/'))
            candidate += u'/';
        candidate += name;
        const QString absolute = here.absoluteFilePath(candidate);
        if (FactsOf(absolute).ExecutableFile && QDir::cleanPath(absolute) != passOver)
            return QDir::cleanPath(absolute);
    }
    return {};
}

// The folder of the running executable as the system names it, byte for byte.
QString ProgramDirKeepingBytes()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return QCoreApplication::applicationDirPath();
    const QByteArray path(buffer, length);
    return DecodeKeepingBytes(QByteArrayView(path).first(path.lastIndexOf('/')));
}

QString CurrentDirKeepingBytes()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return QDir::currentPath();
    return DecodeKeepingBytes(buffer);
}

TLocateInputs InputsOfThisProgram(const QStringList &arguments)
{
    // Read keeping each byte that is not UTF-8: QProcessEnvironment, like applicationDirPath and
    // QDir::currentPath, would replace it, and a VESK_BIN so read would name nothing and be
    // passed over without a word. A path found with such a byte is refused when it is run.
    QProcessEnvironment environment;
    for (const char *name : {"VESK_BIN", "HOME", "PATH"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QLatin1String(name), DecodeKeepingBytes(qgetenv(name)));
    }
    TLocateInputs inputs;
    inputs.Arguments = arguments;
    inputs.Environment = environment;
    inputs.ProgramDir = ProgramDirKeepingBytes();
    inputs.CurrentDir = CurrentDirKeepingBytes();
    return inputs;
}

} // namespace

QString LocateVesk(const TLocateInputs &inputs)
{
    bool given = false;
    const QString option = FromOption(inputs.Arguments, &given);
    if (given && (!inputs.RunnableOnly || IsUsable(option, inputs)))
        return option;

    const QString fromEnvironment = inputs.Environment.value(QStringLiteral("VESK_BIN"));
    if (IsUsable(fromEnvironment, inputs))
        return fromEnvironment;

    const QString beside = inputs.ProgramDir + QStringLiteral("/vesk");
    if (!inputs.ProgramDir.isEmpty() && IsUsable(beside, inputs))
        return beside;

    const QString perUser =
        inputs.Environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/bin/vesk");
    if (IsUsable(perUser, inputs))
        return perUser;

    return FromPath(inputs.Environment.value(QStringLiteral("PATH")), inputs.CurrentDir,
                    QStringLiteral("vesk"), inputs.RunnableOnly ? inputs.PassOver : QString());
}

QString NotRunnableText(const QString &program, const QString &currentDir,
                        const QString &pathVariable)
{
    const TFileFacts facts = FactsOf(QDir(currentDir).absoluteFilePath(program));
    if (facts.ExecutableFile)
        return {};
    if (!facts.Exists && !program.isEmpty() && !program.contains(u'/') &&
        !FromPath(pathVariable, currentDir, program).isEmpty())
        return {};
    const char *why = !facts.Exists     ? QT_TRANSLATE_NOOP("Locate", "Could not run %1: it does "
                                                                          "not exist.")
                      : facts.Directory ? QT_TRANSLATE_NOOP("Locate", "Could not run %1: it is a "
                                                                      "folder.")
                      : !facts.Regular  ? QT_TRANSLATE_NOOP("Locate", "Could not run %1: it is "
                                                                       "not a regular file.")
                                        : QT_TRANSLATE_NOOP("Locate", "Could not run %1: you may "
                                                                       "not execute it.");
    return Translated(why).arg(Isolated(program));
}

TLocatedVesk LocateRunnableVesk(TLocateInputs inputs)
{
    const bool again = inputs.RunnableOnly;
    if (again) {
        if (QString path = LocateVesk(inputs); !path.isEmpty())
            return {path, {}};
        // Nothing that runs: what the first search ends at says why.
        inputs.RunnableOnly = false;
    }
    const QString pathVariable = inputs.Environment.value(QStringLiteral("PATH"));
    QString path = LocateVesk(inputs);
    if (!path.isEmpty()) {
        if (QString problem = NotRunnableText(path, inputs.CurrentDir, pathVariable);
            !problem.isEmpty())
            return {{}, problem};
        // A program that may run, passed over all the same: the one that did not start, whose
        // reason the caller has.
        if (again)
            return {};
        return {path, {}};
    }
    bool given = false;
    FromOption(inputs.Arguments, &given);
    const QString fromEnvironment = inputs.Environment.value(QStringLiteral("VESK_BIN"));
    if (given || fromEnvironment.isEmpty())
        return {};
    return {{}, NotRunnableText(fromEnvironment, inputs.CurrentDir, pathVariable)};
}

TLocatedVesk LocateRunnableVesk(const QStringList &arguments, bool runnableOnly,
                                const QString &passOver)
{
    TLocateInputs inputs = InputsOfThisProgram(arguments);
    inputs.RunnableOnly = runnableOnly;
    inputs.PassOver = passOver;
    return LocateRunnableVesk(inputs);
}

QString LocateVesk(const QStringList &arguments)
{
    return LocateVesk(InputsOfThisProgram(arguments));
}
