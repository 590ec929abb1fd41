#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Everything the search looks at besides the file system, so that tests can stage it.
struct TLocateInputs
{
    QStringList Arguments; // after Qt's own options, without the program name
    QProcessEnvironment Environment;
    QString ProgramDir; // folder of the running executable, links resolved
    QString CurrentDir;
};

// The vesk executable to run, or empty when none was found. An explicit --vesk always wins,
// even when it names nothing.
QString LocateVesk(const TLocateInputs &inputs);

// The same, for the running program (needs the application object for its own folder).
QString LocateVesk(const QStringList &arguments);
