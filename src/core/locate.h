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
    // Every source then yields only a file the user may run, and never PassOver (a program that
    // would not start): a new search that passes over a name which could not be run, rather
    // than ending at it again.
    bool RunnableOnly = false;
    QString PassOver;
};

// The vesk executable to run, or empty when none was found. An explicit --vesk always wins,
// even when it names nothing.
QString LocateVesk(const TLocateInputs &inputs);

// The same, for the running program (needs the application object for its own folder).
QString LocateVesk(const QStringList &arguments);

// The tool as the window takes it: the program the search settles on when the user may run it;
// else none, and why the path given or found cannot be run. A VESK_BIN that names nothing usable
// is still passed over, and named only when nothing else is found.
struct TLocatedVesk
{
    QString Path;
    QString Problem; // names the path; empty when a program was found or none was named
};
TLocatedVesk LocateRunnableVesk(TLocateInputs inputs);
TLocatedVesk LocateRunnableVesk(const QStringList &arguments, bool runnableOnly = false,
                                const QString &passOver = QString());

// Why program cannot be run as the tool (it does not exist, is a folder or another kind of
// file, or the user may not execute it), naming it; empty when it can. A bare name that names no
// file in currentDir stands for the program of that name on pathVariable's folders, as a start
// of it would find it.
QString NotRunnableText(const QString &program, const QString &currentDir,
                        const QString &pathVariable);
