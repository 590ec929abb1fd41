#pragma once

#include <QString>
#include <QStringList>

// Every argument list the window passes to vesk. The calls that change something name the
// user first ("--as" and the name, also when it is empty); no other call does.
namespace VeskArgs {

QStringList Version();
QStringList ConfigRaw();
QStringList PrivateStatus();
QStringList ConfigSet(const QString &user, const QString &key, const QString &value);
QStringList ConfigReset(const QString &user, const QString &key);
// The same change for the user to type elsewhere (a terminal, another machine): it is made as
// whoever runs it there, so it names nobody.
QStringList ConfigSetToType(const QString &key, const QString &value);
QStringList ModelsList();
QStringList ModelsPull(const QString &user, const QString &model);
QStringList ModelsRm(const QString &user, const QString &model);
QStringList ModelsFind();
QStringList UpdateCheck();
QStringList UpdateYes(const QString &user);
QStringList AgentsList();
QStringList Connect(const QString &slug);

} // namespace VeskArgs
