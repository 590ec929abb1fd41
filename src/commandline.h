#pragma once

#include <QString>
#include <QStringList>

inline constexpr auto kProgramName = "vesk-settings";
// From project() in CMakeLists.txt, through the build.
inline constexpr auto kWindowVersion = VESK_WINDOW_VERSION;
// One reverse-DNS id names the desktop entry, the icon and the metainfo, and is the window's
// app id on Wayland, where the desktop finds the entry (and so the icon) through it.
inline constexpr auto kApplicationId = "org.veskara.Settings";

// The arguments without the options that Qt takes for itself, so that --version and --help
// can be answered before the GUI starts (and without a display), seeing what the window sees.
QStringList WithoutQtOptions(const QStringList &arguments);

// What --version or --help as the first argument prints, or an empty text when the window
// should open.
QString InformationalAnswer(const QStringList &arguments);
