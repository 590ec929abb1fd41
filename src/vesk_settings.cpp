#include "core/commandline.h"
#include "core/language.h"
#include "core/run.h"
#include "frame/mainform.h"
#include "frame/restart.h"
#include "pages/pagetable.h"
#include "platform/appicon.h"
#include "platform/desktop.h"
#include "platform/quitsignals.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstdio>
#include <unistd.h>

namespace {

// Our catalogue and the toolkit's own in the user's language, where we have one; needs the
// application object.
void LoadCatalogues()
{
    InstallCatalogues(QLocale::system().uiLanguages(),
                      CatalogueFolders(QCoreApplication::applicationDirPath(),
                                       QString::fromLatin1(VESK_DATA_FROM_PROGRAM)),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QtMessageHandler EarlierHandler = nullptr;
QStringList PlatformsTried;

// Without a display Qt ends the program in its application's constructor with a fatal message
// that suggests reinstalling it, and an abort. That one message is replaced by what is missing
// and how to run the window, and the program ends with status 1; every other message goes on as
// before.
void StartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString platform = PlatformNamedIn(message);
    if (!platform.isEmpty() && !PlatformsTried.contains(platform))
        PlatformsTried.append(platform);
    if (type != QtFatalMsg ||
        !message.contains(QStringLiteral("no Qt platform plugin could be initialized"))) {
        EarlierHandler(type, context, message);
        return;
    }
    // The application object is already there, half made: enough to load the catalogues.
    if (QCoreApplication::instance() != nullptr)
        LoadCatalogues();
    const QByteArray text =
        NoDisplayText(PlatformsTried, QProcessEnvironment::systemEnvironment()).toLocal8Bit();
    std::fputs(text.constData(), stderr);
    std::fflush(stderr);
    // Inside the application's constructor: nothing half made is taken down.
    ::_exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    // --version and --help are answered before the GUI starts, so they need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    arguments = WithoutQtOptions(arguments);
    if (!InformationalAnswer(arguments, PageNames()).isEmpty()) {
        // A core application only, for the catalogues: the answer needs no display.
        const QCoreApplication core(argc, argv);
        LoadCatalogues();
        std::fputs(InformationalAnswer(arguments, PageNames()).toLocal8Bit().constData(), stdout);
        return 0;
    }

    // Before Qt takes its options off argv: a restart passes them on.
    KeepGivenCommandLine(ArgumentsKeepingBytes(argc, argv));
    HideSilentSessionBus();
    EarlierHandler = qInstallMessageHandler(StartupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(EarlierHandler);
    LoadCatalogues();
    // "Veskara Settings" reaches the desktop through the window title and the desktop entry; as
    // Qt's display name it would be appended on X11 to every title not ending with it. The
    // application name is also the class in X11's WM_CLASS, which StartupWMClass must match.
    QApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(kWindowVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QApplication::setWindowIcon(ApplicationIcon(QApplication::applicationDirPath()));

    int status = 0;
    {
        // Before the window is made: its start already runs the tool.
        TQuitSignals quitSignals;
        // QApplication has taken its own options off argv.
        TMainForm window(ArgumentsKeepingBytes(argc, argv));
        window.show();
        quitSignals.CloseOnSignal(&window);
        status = QApplication::exec();
    }
    // The window has gone; whatever a stopped tool left behind still gets the rest of its grace,
    // and its SIGKILL at the end of it, before the program ends.
    AwaitStoppedGroups();
    // Qt 6.4's Wayland client can wait for ever in its own teardown when the window closes soon
    // after it was mapped (a signal at start-up, say): the display's destructor waits for its
    // event thread, which waits for a read the main thread will never make. Nothing is left to
    // do by now, so on Wayland the program ends here.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}
