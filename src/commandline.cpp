/*
 * Prepares the command line for the window: argv is decoded into a list, the options meant for Qt
 * are filtered out, and a leading --version or --help is answered with text. InformationalAnswer
 * looks at the first entry only, so a Qt option still standing in front would hide a --help behind
 * it.
 */
#include "commandline.h"

#include "bridge/rawoutput.h"

#include <QSet>

namespace {

// Qt's options that take the next argument as their value.
const QSet<QString> &OptionsWithValue()
{
    // Names are listed with one dash because the caller reduces two dashes to one before the
    // lookup.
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

const QSet<QString> &Flags()
{
    // These stand alone, so the argument after one of them is kept.
    static const QSet<QString> flags{
        QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-nograb"),
        QStringLiteral("-dograb"),  QStringLiteral("-sync"),        QStringLiteral("-testability"),
    };
    return flags;
}

bool IsFlagWithValue(const QString &option)
{
    // The equals sign belongs to each prefix: "-style=fusion" carries its value with it, while a
    // bare "-style" takes the next argument and is found in OptionsWithValue.
    static const QStringList prefixes{QStringLiteral("-style="), QStringLiteral("-stylesheet="),
                                      QStringLiteral("-qmljsdebugger="),
                                      QStringLiteral("-dialogs="), QStringLiteral("-fontengine=")};
    for (const QString &prefix : prefixes) {
        if (option.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

QStringList WithoutQtOptions(const QStringList &arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Qt accepts its options with one dash or two.
        QString option = arguments.at(i);
        // Only this copy loses a dash; an argument that is kept goes into the result as it was
        // typed.
        if (option.startsWith(QStringLiteral("--")))
            option.remove(0, 1);
        if (OptionsWithValue().contains(option)) {
            // Steps over the value too: in "-style fusion --help" i goes from 0 to 1 here and the
            // loop continues at 2, so --help survives.
            ++i; // Qt drops an option that stands last all the same
            continue;
        }
        if (Flags().contains(option) || IsFlagWithValue(option))
            continue;
        rest.append(arguments.at(i));
    }
    return rest;
}

QStringList ArgumentsKeepingBytes(int argc, const char *const *argv)
{
    QStringList arguments;
    // Starts at 1 because argv[0] is the program's name, not an argument.
    for (int i = 1; i < argc; ++i)
        arguments.append(DecodeKeepingBytes(argv[i]));
    return arguments;
}

QString InformationalAnswer(const QStringList &arguments)
{
    // first() may not be called on an empty list.
    if (arguments.isEmpty())
        return {};
    const QString &first = arguments.first();
    if (first == u"--version" || first == u"-V")
        return QString::fromLatin1(kProgramName) + u' ' + QString::fromLatin1(kWindowVersion) +
               u'\n';
    if (first == u"--help" || first == u"-h")
        return QStringLiteral(
            "vesk-settings [--vesk <path to vesk>] [--tab settings|models|update|agents]\n"
            "  a window for Veskara: settings (vesk config), local models (vesk models), update "
            "(vesk update),\n"
            "  agents (vesk agents, vesk connect)\n"
            "Keys in the window:\n"
            "  F5, Ctrl+R      reload the page shown\n"
            "  Ctrl+F          filter the settings\n"
            "  Alt+1 to Alt+4  show the Settings, Local models, Update or Agents page\n"
            "  Ctrl+W, Ctrl+Q  close the window, stopping a download or update that runs\n");
    return {};
}
