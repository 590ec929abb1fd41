#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

inline constexpr auto kProgramName = "vesk-settings";
// From project() in CMakeLists.txt, through the build.
inline constexpr auto kWindowVersion = VESK_WINDOW_VERSION;
// One reverse-DNS id names the desktop entry, the icon and the metainfo, and is the window's
// app id on Wayland, where the desktop finds the entry (and so the icon) through it.
inline constexpr auto kApplicationId = "org.veskara.Settings";
// What the window calls itself: its title and its About box.
inline constexpr auto kWindowName = "Veskara Settings";

// A page of the window as the command line and the key list name it: its name after --tab, and
// its caption in the user's language.
struct TPageName
{
    QString Tab;
    QString Caption;
};

// One key of the window and what it does, in the user's language, as --help lists it and the
// About box shows it.
struct TWindowKey
{
    QString Keys;
    QString What;
};

// Every window-wide key, in the order --help lists them; the keys that bring a page to the front
// name the pages given.
QList<TWindowKey> WindowKeys(const QList<TPageName> &pages);

// The arguments without the options that Qt takes for itself, so that --version and --help
// can be answered before the GUI starts (and without a display), seeing what the window sees.
QStringList WithoutQtOptions(const QStringList &arguments);

// The arguments after the program's name, each byte that is not UTF-8 kept (DecodeKeepingBytes),
// so that a --vesk path holding one names the file it names; QCoreApplication::arguments() would
// replace it.
QStringList ArgumentsKeepingBytes(int argc, const char *const *argv);

// A program and the arguments it is started with, each as it is: no shell, no quoting.
struct TCommandLine
{
    QString Program;
    QStringList Arguments;
};

// This program again, with the command line it was given (Qt's options included), opening on
// the page named tab: each --tab of the window's and what follows it taken out, then "--tab" and
// tab. Qt's options stay as they are, with their values; one left without its value is dropped,
// since it would take the new --tab as its value. The --vesk that the window reads stays as it
// is, also where a --tab stood before it; a --vesk left with nothing after it, or a --version or
// --help that comes to the front of the window's arguments, is dropped, since in the new place it
// would take the new --tab as its path or answer in place of the window.
TCommandLine RestartCommandLine(const QStringList &given, const QString &tab);

// What --version or --help as the first argument prints, or an empty text when the window
// should open. pages: what --tab can name.
QString InformationalAnswer(const QStringList &arguments, const QList<TPageName> &pages);

// The name of the platform a message of Qt's names (its "Qt platform plugin "xcb""), or an empty
// text: Qt reports each platform it tried and could not open in such a message.
QString PlatformNamedIn(const QString &message);

// What the window says on standard error, in place of Qt's abort, when it cannot open a display:
// the platforms tried, the variables that choose the display, and how to run it.
QString NoDisplayText(const QStringList &platformsTried, const QProcessEnvironment &environment);
