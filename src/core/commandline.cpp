/*
 * Reads the window's command line and writes the texts that go with it: the answers to --version
 * and --help, the table of keys, and the message for when no display opens. QtParts decides which
 * arguments belong to Qt, and both WithoutQtOptions and RestartCommandLine go by it, so they agree
 * on what the window sees. RestartCommandLine also asks InformationalAnswer which arguments would
 * print a text instead of opening the window. WindowKeys supplies the key list that the help
 * prints.
 */
#include "core/commandline.h"

#include "core/rawoutput.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QtGlobal>

#include <algorithm>

namespace {

// Qt's options that take the next argument as their value.
const QSet<QString> &OptionsWithValue()
{
    // Spelled with one dash, because QtParts takes off the second before it looks here; an entry
    // with two would never match.
    static const QSet<QString> options{
        QStringLiteral("-platform"),
        QStringLiteral("-platformpluginpath"),
        QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"),
        QStringLiteral("-qwindowgeometry"),
        QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"),
        QStringLiteral("-session"),
        QStringLiteral("-display"),
        QStringLiteral("-geometry"),
        QStringLiteral("-style"),
        QStringLiteral("-stylesheet"),
        QStringLiteral("-name"),
        QStringLiteral("-title"),
        QStringLiteral("-icon"),
        QStringLiteral("-visual"),
    };
    return options;
}

// Options that stand alone. One listed here that does take a value would leave that value among
// the window's own arguments.
const QSet<QString> &Flags()
{
    static const QSet<QString> flags{
        QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-nograb"),
        QStringLiteral("-dograb"),  QStringLiteral("-sync"),        QStringLiteral("-testability"),
    };
    return flags;
}

// The value is part of the same argument: "-style=fusion" is matched here, while "-style" followed
// by "fusion" is found through OptionsWithValue.
bool IsFlagWithValue(const QString &option)
{
    static const QStringList prefixes{QStringLiteral("-style="), QStringLiteral("-stylesheet="),
                                      QStringLiteral("-qmljsdebugger="),
                                      QStringLiteral("-dialogs="), QStringLiteral("-fontengine=")};
    for (const QString &prefix : prefixes) {
        if (option.startsWith(prefix))
            return true;
    }
    return false;
}

// What each argument is to Qt, which takes its options off the command line before the window
// sees it.
enum class TQtPart {
    None, // the window's
    Option,
    Value,      // of the option before it
    LoneOption, // one that takes a value, standing last: Qt drops it all the same
};

QList<TQtPart> QtParts(const QStringList &arguments)
{
    QList<TQtPart> parts(arguments.size(), TQtPart::None);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Qt accepts its options with one dash or two.
        QString option = arguments.at(i);
        if (option.startsWith(QStringLiteral("--")))
            option.remove(0, 1);
        if (OptionsWithValue().contains(option)) {
            if (i + 1 == arguments.size()) {
                parts[i] = TQtPart::LoneOption;
            } else {
                parts[i] = TQtPart::Option;
                // The extra step keeps the value from being classed by itself: in "-title --help"
                // the second argument is the title, not a request for help.
                parts[++i] = TQtPart::Value;
            }
        } else if (Flags().contains(option) || IsFlagWithValue(option)) {
            parts[i] = TQtPart::Option;
        }
    }
    return parts;
}

} // namespace

QList<TWindowKey> WindowKeys(const QList<TPageName> &pages)
{
    // The text reaches translate through a variable, where the tool that collects translations
    // cannot see it, so each literal is wrapped in QT_TRANSLATE_NOOP with the same context.
    const auto say = [](const char *text) {
        return QCoreApplication::translate("TWindowKeys", text);
    };
    // "Alt+1 to Alt+4" and "show the Settings, Local models, Update or Agents page".
    QString pageKeys = QStringLiteral("Alt+1");
    QString shown;
    if (!pages.isEmpty()) {
        // With one page the text stays "Alt+1", and with none the row about pages is left out
        // further down.
        if (pages.size() > 1)
            pageKeys = say(QT_TRANSLATE_NOOP("TWindowKeys", "Alt+1 to Alt+%1")).arg(pages.size());
        shown = pages.last().Caption;
        if (pages.size() > 1) {
            QStringList before;
            // All captions but the last are joined by commas: A, B and C become "A, B or C".
            for (const TPageName &page : pages.first(pages.size() - 1))
                before.append(page.Caption);
            shown = say(QT_TRANSLATE_NOOP("TWindowKeys", "%1 or %2"))
                        .arg(before.join(QStringLiteral(", ")), shown);
        }
    }
    QList<TWindowKey> keys = {
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "F5, Ctrl+R")),
         say(QT_TRANSLATE_NOOP("TWindowKeys", "reload the page shown"))},
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "Ctrl+F")),
         say(QT_TRANSLATE_NOOP("TWindowKeys", "filter the settings"))},
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "Alt+G")),
         say(QT_TRANSLATE_NOOP("TWindowKeys",
                               "show only the settings not at their default, or all again"))},
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "Ctrl+Z")),
         say(QT_TRANSLATE_NOOP("TWindowKeys",
                               "undo the last Save or Reset, outside a text field"))},
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "Ctrl+C")),
         say(QT_TRANSLATE_NOOP("TWindowKeys", "copy the selected row of a list"))},
    };
    if (!pages.isEmpty())
        keys.append(
            {pageKeys, say(QT_TRANSLATE_NOOP("TWindowKeys", "show the %1 page")).arg(shown)});
    keys += QList<TWindowKey>{
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "Ctrl+W, Ctrl+Q")),
         say(QT_TRANSLATE_NOOP("TWindowKeys",
                               "close the window, stopping a download or update that runs"))},
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "F1")),
         say(QT_TRANSLATE_NOOP("TWindowKeys",
                               "show the window's version, the vesk it runs, its licence and "
                               "these keys"))},
        {say(QT_TRANSLATE_NOOP("TWindowKeys", "Ctrl+L")),
         say(QT_TRANSLATE_NOOP("TWindowKeys",
                               "show the command log: every run of vesk since the window "
                               "opened"))},
    };
    return keys;
}

QStringList WithoutQtOptions(const QStringList &arguments)
{
    const QList<TQtPart> parts = QtParts(arguments);
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (parts.at(i) == TQtPart::None)
            rest.append(arguments.at(i));
    }
    return rest;
}

// Starts at 1, so the program's name is not among the arguments. They are decoded from argv so
// that bytes that are not UTF-8 are kept.
QStringList ArgumentsKeepingBytes(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(DecodeKeepingBytes(argv[i]));
    return arguments;
}

// Two numberings are in use: places in the given list, and positions among the window's own
// arguments, which places maps back to the first. From "-style fusion --tab a --vesk /p" and the
// tab "b" comes "-style fusion --vesk /p --tab b".
TCommandLine RestartCommandLine(const QStringList &given, const QString &tab)
{
    // The window's own arguments, by their places in the command line given.
    const QList<TQtPart> parts = QtParts(given);
    QList<qsizetype> places;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (parts.at(i) == TQtPart::None)
            places.append(i);
    }
    const auto argument = [&](qsizetype i) -> const QString & { return given.at(places.at(i)); };
    const qsizetype size = places.size();

    // The window reads the first --vesk that has a value, as LocateVesk does.
    qsizetype vesk = -1;
    // Stops one short of the end, so a --vesk standing last, with no value, is not taken.
    for (qsizetype i = 0; i + 1 < size && vesk < 0; ++i) {
        if (argument(i) == u"--vesk")
            vesk = i;
    }
    const auto isVesk = [vesk](qsizetype i) { return vesk >= 0 && (i == vesk || i == vesk + 1); };
    // Every --tab takes the argument after it as its value, as the window reads them.
    QList<bool> keep(size, true);
    for (qsizetype i = 0; i < size; ++i) {
        if (argument(i) != u"--tab")
            continue;
        // The --vesk pair wins over the --tab rule: in "--vesk --tab a" the word "--tab" is the
        // path and stays, while "a" is dropped as a tab's value.
        keep[i] = isVesk(i);
        if (i + 1 < size)
            keep[i + 1] = isVesk(i + 1);
    }
    qsizetype last = size - 1;
    while (last >= 0 && !keep.at(last))
        --last;
    // A --vesk left at the end has no value and would take the --tab appended below as its path.
    if (last >= 0 && !isVesk(last) && argument(last) == u"--vesk")
        keep[last] = false;
    // What comes to the front of the window's arguments is read for --version and --help.
    for (qsizetype i = 0; i < size; ++i) {
        if (!keep.at(i))
            continue;
        // Dropping a pair can bring such an argument forward: "--tab a --help" would leave --help
        // first, and the restart would print the help and open no window. The loop ends at the
        // first kept argument that is not of this kind, since only the first is ever answered.
        if (InformationalAnswer({argument(i)}, {}).isEmpty())
            break;
        keep[i] = false;
    }

    // Qt's options stay where they stand, each with its value, so that the new window opens on
    // the same display, in the same style and direction. One left without a value would take
    // the new --tab as its own.
    QList<bool> kept(given.size(), true);
    for (qsizetype i = 0; i < size; ++i)
        kept[places.at(i)] = keep.at(i);
    QStringList rest;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (kept.at(i) && parts.at(i) != TQtPart::LoneOption)
            rest.append(given.at(i));
    }
    rest << QStringLiteral("--tab") << tab;
    return {QCoreApplication::applicationFilePath(), rest};
}

// Only the first argument counts, so Qt's options must be taken out beforehand: with "-style
// fusion --version" the answer would be empty.
QString InformationalAnswer(const QStringList &arguments, const QList<TPageName> &pages)
{
    if (arguments.isEmpty())
        return {};
    const QString &first = arguments.first();
    if (first == u"--version" || first == u"-V")
        return QString::fromLatin1(kProgramName) + u' ' + QString::fromLatin1(kWindowVersion) +
               u'\n';
    if (first == u"--help" || first == u"-h") {
        // The options and their values are the program's; what they are for is in the user's
        // language.
        QStringList tabs;
        for (const TPageName &page : pages)
            tabs.append(page.Tab);
        QString help = QStringLiteral("vesk-settings [--vesk <path to vesk>] [--tab %1]\n")
                           .arg(tabs.join(u'|')) +
                       QCoreApplication::translate(
                           "THelp", "  a window for Veskara: settings (vesk config), local "
                                    "models (vesk models), update (vesk update),\n"
                                    "  agents (vesk agents, vesk connect)\n"
                                    "Keys in the window:\n");
        // At least one space more than the longest keys, as the English has.
        qsizetype width = 15;
        // The column grows with the longest translated keys, and the loop below adds one more
        // space. "Ctrl+W, Ctrl+Q" has 14 characters, which gives the 15 above; after the indent of
        // two, the descriptions then start after 18 characters.
        const QList<TWindowKey> keys = WindowKeys(pages);
        for (const TWindowKey &key : keys)
            width = std::max(width, key.Keys.size() + 1);
        for (const TWindowKey &key : keys)
            help += QStringLiteral("  ") + key.Keys.leftJustified(width) + u' ' + key.What + u'\n';
        return help;
    }
    return {};
}

// Gives the name between the quotes, such as xcb from: Qt platform plugin "xcb". A message without
// that phrase gives an empty text, and so does one with nothing between the quotes.
QString PlatformNamedIn(const QString &message)
{
    static const QRegularExpression named(QStringLiteral("Qt platform plugin \"([^\"]*)\""));
    return named.match(message).captured(1);
}

QString NoDisplayText(const QStringList &platformsTried, const QProcessEnvironment &environment)
{
    // Asks contains first, so that a variable set to nothing, shown as "", is told apart from one
    // that is not set.
    const auto variable = [&environment](const QString &name) {
        return environment.contains(name)
                   ? QCoreApplication::translate("TStartup", "%1 is \"%2\"")
                         .arg(name, environment.value(name))
                   : QCoreApplication::translate("TStartup", "%1 is not set").arg(name);
    };
    // Without a platform to name, the bracketed list is left out rather than shown empty.
    const QString opening =
        platformsTried.isEmpty()
            ? QCoreApplication::translate("TStartup", "no display could be opened.")
            : QCoreApplication::translate("TStartup",
                                          "no display could be opened (platforms tried: %1).")
                  .arg(platformsTried.join(QStringLiteral(", ")));
    return QString::fromLatin1(kProgramName) + QStringLiteral(": ") + opening + u'\n' +
           variable(QStringLiteral("DISPLAY")) + QStringLiteral(", ") +
           variable(QStringLiteral("WAYLAND_DISPLAY")) + QStringLiteral(", ") +
           variable(QStringLiteral("QT_QPA_PLATFORM")) + QStringLiteral(".\n") +
           QCoreApplication::translate(
               "TStartup",
               "Run it inside a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) "
               "to a display\nyou may use; QT_QPA_PLATFORM=xcb or QT_QPA_PLATFORM=wayland picks "
               "the platform.\n--version and --help work without a display.\n");
}
