/*
 * Builds each argument list with one element per argument and no quoting, so a value holding
 * spaces or shell characters stays a single argument. The functions keep no state and run nothing;
 * those that take a user pass their subcommand through As. Values go in as they are, an empty one
 * still taking its place.
 */
#include "core/invocations.h"

namespace VeskArgs {

namespace {
// Adds two elements even for an empty user, so the subcommand starts at index 2: "ann" with
// {"update", "--yes"} gives {"--as", "ann", "update", "--yes"}.
QStringList As(const QString &user, const QStringList &command)
{
    return QStringList{QStringLiteral("--as"), user} + command;
}
} // namespace

QStringList Version()
{
    return {QStringLiteral("version")};
}
QStringList ConfigRaw()
{
    return {QStringLiteral("config"), QStringLiteral("--raw")};
}
QStringList PrivateStatus()
{
    return {QStringLiteral("private"), QStringLiteral("status")};
}

QStringList ConfigSet(const QString &user, const QString &key, const QString &value)
{
    return As(user, {QStringLiteral("config"), QStringLiteral("set"), key, value});
}

// Gives the elements of ConfigSet without the leading pair; joining them into a line, with any
// quoting it needs, is left to the caller.
QStringList ConfigSetToType(const QString &key, const QString &value)
{
    return {QStringLiteral("config"), QStringLiteral("set"), key, value};
}

QStringList ConfigReset(const QString &user, const QString &key)
{
    return As(user, {QStringLiteral("config"), QStringLiteral("reset"), key});
}

QStringList ModelsList()
{
    return {QStringLiteral("models"), QStringLiteral("list"), QStringLiteral("--raw")};
}

QStringList ModelsPull(const QString &user, const QString &model)
{
    return As(user, {QStringLiteral("models"), QStringLiteral("pull"), model});
}

QStringList ModelsRm(const QString &user, const QString &model)
{
    return As(user,
              {QStringLiteral("models"), QStringLiteral("rm"), model, QStringLiteral("--yes")});
}

QStringList ModelsFind()
{
    return {QStringLiteral("models"), QStringLiteral("find")};
}
QStringList UpdateCheck()
{
    return {QStringLiteral("update"), QStringLiteral("--check")};
}

QStringList UpdateYes(const QString &user)
{
    return As(user, {QStringLiteral("update"), QStringLiteral("--yes")});
}

QStringList AgentsList()
{
    return {QStringLiteral("agents"), QStringLiteral("--all"), QStringLiteral("--raw")};
}

QStringList Connect(const QString &slug)
{
    return {QStringLiteral("connect"), slug};
}

} // namespace VeskArgs
