// The window started again after an update, so that the new version of the tool shows.
#include "frame/restart.h"

#include "core/commandline.h"
#include "core/rawoutput.h"
#include "frame/mainform.h"
#include "pages/page.h"

#include <QProcess>

namespace {

bool StartDetached(const QString &program, const QStringList &arguments, QString &error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    error = process.errorString();
    return false;
}

TWindowStarter &Starter()
{
    static TWindowStarter starter = StartDetached;
    return starter;
}

std::optional<QStringList> &Given()
{
    static std::optional<QStringList> given;
    return given;
}

} // namespace

void KeepGivenCommandLine(std::optional<QStringList> arguments)
{
    Given() = std::move(arguments);
}

void SetWindowStarter(TWindowStarter starter)
{
    Starter() = starter ? std::move(starter) : TWindowStarter(StartDetached);
}

void TMainForm::RestartWindow()
{
    // A program chosen by hand is named first, where the new window's search looks before all.
    QStringList arguments = Given().value_or(FArguments);
    if (!FChosenVesk.isEmpty())
        arguments = QStringList{QStringLiteral("--vesk"), FChosenVesk} + arguments;
    const TCommandLine line = RestartCommandLine(arguments, ShownPage()->TabName());
    // QProcess would pass a byte that is not UTF-8 on as U+FFFD.
    for (const QString &argument : line.Arguments) {
        if (!PassesUnchanged(argument)) {
            ShowProblem(tr("The window was not started again: \"%1\" holds a byte that is not "
                           "UTF-8, which cannot be passed on unchanged. Close this window and "
                           "open it again.")
                            .arg(argument));
            return;
        }
    }
    QString error;
    if (!Starter()(line.Program, line.Arguments, error)) {
        ShowProblem(tr("Could not start the window again (%1). Close this window and open it "
                       "again.")
                        .arg(error));
        return;
    }
    CloseButtonClick();
}
