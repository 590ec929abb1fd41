#pragma once

#include <QString>
#include <QStringList>

inline constexpr auto kProgramName = "vesk-settings";
inline constexpr auto kWindowVersion = "1.5.0";

// The arguments without the options that Qt takes for itself, so that --version and --help
// can be answered before the GUI starts (and without a display), seeing what the window sees.
QStringList WithoutQtOptions(const QStringList &arguments);

// What --version or --help as the first argument prints, or an empty text when the window
// should open.
QString InformationalAnswer(const QStringList &arguments);
