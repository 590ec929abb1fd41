// Renders the window to a PNG for the README: screenshot OUT.png [light] [window arguments...]
#include "window/mainform.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return 2;
    const QString out = arguments.takeFirst();
    const bool light = !arguments.isEmpty() && arguments.first() == u"light";
    if (light)
        arguments.removeFirst();

    TMainForm window(arguments);
    // The window's full size, whatever the screen: offscreen's own is too narrow for it.
    window.resize(940, 620);
    window.show();
    if (light)
        window.findChild<QPushButton *>(QStringLiteral("FThemeButton"))->click();
    QApplication::processEvents();
    return window.grab().save(out) ? 0 : 1;
}
