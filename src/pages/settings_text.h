#pragma once

#include <QList>
#include <QString>

// One line of `vesk config --raw`, every field exactly as the tool wrote it.
struct TSettingEntry
{
    QString Key;
    QString Value;
    QString Source;
    QString Scope;
    QString Kind;
    QString DefaultValue;
    QString Description;
};
