#include "core/locate.h"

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
    return {true, S_ISDIR(info.st_mode),
            S_ISREG(info.st_mode) && ::access(bytes.constData(), X_OK) == 0};
}

// Execute permission is deliberately not asked for: a non-executable choice then fails
// visibly when it is run instead of being skipped without a word.
bool IsUsable(const QString &candidate, const QString &currentDir)
{
    if (candidate.isEmpty())
        return false;
    const TFileFacts facts = FactsOf(QDir(currentDir).absoluteFilePath(candidate));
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

QString FromPath(const QString &path, const QString &currentDir)
{
    const QDir here(currentDir);
    for (const QString &entry : path.split(u':', Qt::SkipEmptyParts)) {
        QString candidate = entry;
        if (!candidate.endsWith(u'/'))
            candidate += u'/';
        candidate += u"vesk";
        const QString absolute = here.absoluteFilePath(candidate);
        if (FactsOf(absolute).ExecutableFile)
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

} // namespace

QString LocateVesk(const TLocateInputs &inputs)
{
    bool given = false;
    const QString option = FromOption(inputs.Arguments, &given);
    if (given)
        return option;

    const QString fromEnvironment = inputs.Environment.value(QStringLiteral("VESK_BIN"));
    if (IsUsable(fromEnvironment, inputs.CurrentDir))
        return fromEnvironment;

    const QString beside = inputs.ProgramDir + QStringLiteral("/vesk");
    if (!inputs.ProgramDir.isEmpty() && IsUsable(beside, inputs.CurrentDir))
        return beside;

    const QString perUser =
        inputs.Environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/bin/vesk");
    if (IsUsable(perUser, inputs.CurrentDir))
        return perUser;

    return FromPath(inputs.Environment.value(QStringLiteral("PATH")), inputs.CurrentDir);
}

QString LocateVesk(const QStringList &arguments)
{
    // Read keeping each byte that is not UTF-8: QProcessEnvironment, like applicationDirPath and
    // QDir::currentPath, would replace it, and a VESK_BIN so read would name nothing and be
    // passed over without a word. A path found with such a byte is refused when it is run.
    QProcessEnvironment environment;
    for (const char *name : {"VESK_BIN", "HOME", "PATH"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QLatin1String(name), DecodeKeepingBytes(qgetenv(name)));
    }
    return LocateVesk({arguments, environment, ProgramDirKeepingBytes(), CurrentDirKeepingBytes()});
}
