/*
 * Picks the vesk program to run by trying places in a fixed order: the --vesk option, VESK_BIN,
 * the program's own folder, .local/bin under HOME, then PATH. The first hit wins, and a search
 * that finds nothing gives an empty string. The second overload fills the inputs from the running
 * process and hands them to the first.
 */
#include "bridge/locate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Execute permission is deliberately not asked for: a non-executable choice then fails
// visibly when it is run instead of being skipped without a word.
bool IsUsable(const QString &candidate, const QString &currentDir)
{
    if (candidate.isEmpty())
        return false;
    // Follows links, so a dangling one does not exist.
    const QFileInfo info(QDir(currentDir), candidate);
    return info.exists() && !info.isDir();
}

QString FromOption(const QStringList &arguments, bool *given)
{
    // Stops one short of the end, so a trailing --vesk without a value counts as not given.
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
    // Empty entries are skipped: "/a::/b" tries only /a/vesk and /b/vesk. A relative entry is
    // resolved against currentDir.
    for (const QString &entry : path.split(u':', Qt::SkipEmptyParts)) {
        QString candidate = entry;
        if (!candidate.endsWith(u'/'))
            candidate += u'/';
        candidate += u"vesk";
        const QFileInfo info(here.absoluteFilePath(candidate));
        if (info.exists() && !info.isDir() && info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

} // namespace

QString LocateVesk(const TLocateInputs &inputs)
{
    bool given = false;
    const QString option = FromOption(inputs.Arguments, &given);
    // An explicit choice is returned unchecked, even when empty, so a mistyped path is not
    // silently replaced by another vesk.
    if (given)
        return option;

    const QString fromEnvironment = inputs.Environment.value(QStringLiteral("VESK_BIN"));
    if (IsUsable(fromEnvironment, inputs.CurrentDir))
        return fromEnvironment;

    const QString beside = inputs.ProgramDir + QStringLiteral("/vesk");
    // With an empty ProgramDir the candidate would be /vesk at the root, hence the extra test.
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
    return LocateVesk({arguments, QProcessEnvironment::systemEnvironment(),
                       QCoreApplication::applicationDirPath(), QDir::currentPath()});
}
