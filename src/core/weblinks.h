#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

// A web address in a text as a reader of plain text takes it: it begins with http:// or
// https:// (in any case) that does not go on a word or another scheme, and ends before the
// first white space, control character, < > " ` or \, or character that turns the direction of
// the text or shows nothing (U+061C, U+200B to U+200F, U+202A to U+202E, U+2060 to U+2069,
// U+FEFF). After a ' ( [ or { it ends before the ' or the bracket that closes that one. A
// trailing . , : ; ! ? or ' is left out, and so is a trailing ), ] or } that the address does
// not open itself. A word that does not make a URL with a host holds no address. Finding them
// costs time in proportion to the text.
struct TWebLink
{
    qsizetype Start = 0;  // in the text
    qsizetype Length = 0; // 0: no address
    QUrl Url;             // what it opens

    bool IsEmpty() const { return Length == 0; }
    // The address as the browser is given it, every character that a URL may not hold as it is
    // (a space, a quote, all beyond ASCII) percent-encoded: what is copied, so that pasted it
    // opens the same and shows nothing that is drawn otherwise than it reads.
    QString Address() const { return Url.toString(QUrl::FullyEncoded); }
};

// Every address in the text, in order.
QList<TWebLink> WebLinks(QStringView text);
// The address that the character at index is part of; an empty one when it is part of none.
TWebLink WebLinkAt(QStringView text, qsizetype index);
