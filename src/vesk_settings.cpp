#include "commandline.h"
#include "window/desktop.h"
#include "window/mainform.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --version and --help are answered before the GUI starts, so they need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString answer = InformationalAnswer(WithoutQtOptions(arguments));
    if (!answer.isEmpty()) {
        std::fputs(answer.toLocal8Bit().constData(), stdout);
        return 0;
    }

    HideSilentSessionBus();
    QApplication application(argc, argv);
    // "Veskara Settings" reaches the desktop through the window title and the desktop entry; as
    // Qt's display name it would be appended on X11 to every title not ending with it. The
    // application name is also the class in X11's WM_CLASS, which StartupWMClass must match.
    QApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(kWindowVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));

    QStringList rest = QApplication::arguments();
    rest.removeFirst();
    TMainForm window(rest);
    window.show();
    return QApplication::exec();
}
