// Renders the window to a PNG for the README:
//   screenshot OUT.png [light] [size WIDTHxHEIGHT] [download MODEL[,MODEL...] | pick SETTING]
//              [window arguments...]
// With download, the picture is taken in the middle of downloading MODEL, the models after it
// waiting in the queue; with pick, with the
// values of SETTING offered in the open menu of its value picker; size gives another size than
// the window's full 940 x 620.
// The window speaks the language of the locale, as the program does (LANG=de_DE.UTF-8 for the
// German picture).
#include "core/language.h"
#include "core/veskrun.h"
#include "frame/mainform.h"
#include "pages/models.h"
#include "widgets/confirm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

// The window with the menu drawn where it opens below its button, or above it where the window
// has no room below: the menu is a window of its own, which a grab of the window leaves out.
QPixmap GrabWithMenu(QWidget &window, const QWidget &button, QMenu &menu)
{
    QPixmap shot = window.grab();
    const QPixmap popup = menu.grab();
    QPoint at = button.mapTo(&window, QPoint(0, button.height()));
    if (at.y() + popup.height() > shot.height())
        at.setY(button.mapTo(&window, QPoint()).y() - popup.height());
    QPainter painter(&shot);
    painter.drawPixmap(at, popup);
    return shot;
}

// The picture with the setting's values offered, taken while the menu's own loop runs.
bool SavePicked(QWidget &window, const QString &key, const QString &out)
{
    auto *list = window.findChild<QTreeView *>(QStringLiteral("FSettingsList"));
    const QModelIndexList rows =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, key, 1, Qt::MatchExactly);
    if (rows.isEmpty())
        return false;
    list->setCurrentIndex(rows.first());
    auto *button = window.findChild<QPushButton *>(QStringLiteral("FValueChoices"));
    if (button->isHidden())
        return false;
    bool saved = false;
    QTimer::singleShot(0, &window, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        menu->setActiveAction(menu->actions().value(1)); // as under the pointer
        saved = GrabWithMenu(window, *button, *menu).save(out);
        menu->close();
    });
    button->click();
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    InstallCatalogues(
        QLocale::system().uiLanguages(),
        CatalogueFolders(QApplication::applicationDirPath(), QStringLiteral("../share")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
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
    QString pick;
    if (arguments.size() >= 2 && arguments.first() == u"pick") {
        arguments.removeFirst();
        pick = arguments.takeFirst();
    }

    TMainForm window(arguments);
    // The window's full size, whatever the screen: offscreen's own is too narrow for it.
    window.resize(size);
    window.show();
    // The start-up's reads, which the window awaits with its event loop going.
    while (TVeskRun::Going() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (light)
        window.findChild<QPushButton *>(QStringLiteral("FThemeButton"))->click();
    QApplication::processEvents();
    if (!pick.isEmpty())
        return SavePicked(window, pick, out) ? 0 : 1;
    if (download.isEmpty())
        return window.grab().save(out) ? 0 : 1;

    // Late enough in the demo's three seconds for the time left to show.
    bool saved = false;
    QTimer::singleShot(2'600, &window, [&] {
        saved = window.grab().save(out);
        QApplication::exit(0);
    });
    const QStringList models = download.split(u',');
    SetConfirmAnswers(QList<bool>(models.size(), true));
    // The first runs; the others, pressed while it does, wait for it in the queue.
    for (const QString &model : models) {
        window.findChild<QLineEdit *>(QStringLiteral("FModelEdit"))->setText(model);
        window.findChild<TModelsPage *>(QStringLiteral("FModelsTab"))->DownloadButtonClick();
    }
    // The download goes on by itself; the picture is taken on the way.
    QApplication::exec();
    return saved ? 0 : 1;
}
