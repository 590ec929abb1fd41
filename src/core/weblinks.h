#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

// A web address in a text as a reader of plain text takes it: it begins with http:// or
// https:// (in any case) that does not go on a word or another scheme, and ends before the
// first white space, control character, < or >; a trailing . , : ; ! or ? is left out, and so
// is a trailing ), ] or } or quote (" ' `) that the address does not balance.
struct TWebLink
{
    qsizetype Start = 0;  // in the text
    qsizetype Length = 0; // 0: no address
    QUrl Url;             // what it opens

    bool IsEmpty() const { return Length == 0; }
};

// Every address in the text, in order.
QList<TWebLink> WebLinks(QStringView text);
// The address that the character at index is part of; an empty one when it is part of none.
TWebLink WebLinkAt(QStringView text, qsizetype index);
