#pragma once

// One message for the status line as a page gave it: its text, and a problem's mark. How the
// line shows it (a problem's prefix, its colour) is the status line's own, which a few window
// tests look at; the rest say what a page said.

#include "core/linemark.h"

#include <QMetaType>
#include <QString>
#include <QTest>

struct TMessage
{
    QString Text;
    TLineMark Mark = TLineMark::Plain;

    friend bool operator==(const TMessage &, const TMessage &) = default;
    friend char *toString(const TMessage &message)
    {
        const char *kind = message.Mark == TLineMark::Warning ? "problem" : "message";
        return QTest::toString(QStringLiteral("%1: %2").arg(QLatin1String(kind), message.Text));
    }
};

inline TMessage AMessage(const QString &text)
{
    return {text, TLineMark::Plain};
}

inline TMessage AProblem(const QString &text)
{
    return {text, TLineMark::Warning};
}

Q_DECLARE_METATYPE(TMessage)
