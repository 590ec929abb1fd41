#pragma once

#include "core/commandline.h"

#include <QList>

#include <span>

class QWidget;
class TPage;
class TPageHost;

// One page of the window: its name after --tab, its caption on the tab (marked for translation
// in the context "TPageTable"), and how it is made.
struct TPageKind
{
    const char *TabName;
    const char *Caption;
    TPage *(*Make)(TPageHost &host, QWidget *parent);
};

// Every page, in the order of its tab. The frame makes the tabs from it, with Alt+1 onwards in
// the same order, and --help and the key list name the pages by it. The first page is the one
// whose read gives the tool's facts.
std::span<const TPageKind> PageTable();

// The pages by their --tab names and their captions in the user's language, as the command line
// and the key list name them.
QList<TPageName> PageNames();
