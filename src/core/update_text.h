#pragma once

#include <QString>

enum class TUpdateCheck { Newer, UpToDate, Unknown };

// What `vesk update --check` said; a newer version wins when the output says both.
TUpdateCheck ReadUpdateCheck(const QString &output);

QString InstalledText(const QString &version);
QString NewerVersionText(const QString &version);
QString UpToDateText(const QString &version);
