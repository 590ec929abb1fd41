// Renders the window to a PNG for the README:
//   screenshot OUT.png [light] [size WIDTHxHEIGHT] [download MODEL] [window arguments...]
// With download, the picture is taken in the middle of downloading MODEL; size gives another
// size than the window's full 940 x 620.
#include "pages/models.h"
#include "window/confirm.h"
#include "window/mainform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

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
    QSize size(940, 620);
    if (arguments.size() >= 2 && arguments.first() == u"size") {
        arguments.removeFirst();
        const QStringList parts = arguments.takeFirst().split(u'x');
        if (parts.size() != 2)
            return 2;
        size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }
    QString download;
    if (arguments.size() >= 2 && arguments.first() == u"download") {
        arguments.removeFirst();
        download = arguments.takeFirst();
    }

    TMainForm window(arguments);
    // The window's full size, whatever the screen: offscreen's own is too narrow for it.
    window.resize(size);
    window.show();
    if (light)
        window.findChild<QPushButton *>(QStringLiteral("FThemeButton"))->click();
    QApplication::processEvents();
    if (download.isEmpty())
        return window.grab().save(out) ? 0 : 1;

    // Late enough in the demo's three seconds for the time left to show.
    bool saved = false;
    QTimer::singleShot(2'600, &window, [&] { saved = window.grab().save(out); });
    window.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(download);
    SetConfirmAnswers({true});
    window.findChild<TModelsPage *>(QStringLiteral("FModelsTab"))->DownloadButtonClick();
    return saved ? 0 : 1;
}
