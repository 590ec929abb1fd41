#pragma once

// A fake vesk for one test: a private folder, a behaviour snippet, and the calls it received.

#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

class TFakeVesk
{
public:
    TFakeVesk()
    {
        qputenv("FAKE_VESK_DIR", FDir.path().toLocal8Bit());
        QDir(FDir.path()).mkpath(QStringLiteral("calls"));
    }

    static QString Path() { return QStringLiteral(VESK_FIXTURES "/fakevesk"); }
    QString Dir() const { return FDir.path(); }

    // A bash snippet run for every call with the call's arguments as "$@".
    void SetBehaviour(const QByteArray &script) const
    {
        QFile file(FDir.filePath(QStringLiteral("behaviour")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(script);
    }

    // Every call so far, oldest first, each as its exact argument list.
    QList<QStringList> Calls() const
    {
        QList<QStringList> calls;
        for (const QList<QByteArray> &raw : RawCalls()) {
            QStringList arguments;
            for (const QByteArray &argument : raw)
                arguments.append(QString::fromUtf8(argument));
            calls.append(arguments);
        }
        return calls;
    }

    // The same as the bytes the tool received, for arguments that need not be UTF-8.
    QList<QList<QByteArray>> RawCalls() const
    {
        QList<QList<QByteArray>> calls;
        QDir dir(FDir.filePath(QStringLiteral("calls")));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            QList<QByteArray> arguments;
            qsizetype start = 0;
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                if (bytes.at(i) == '\0') {
                    arguments.append(bytes.mid(start, i - start));
                    start = i + 1;
                }
            }
            calls.append(arguments);
        }
        return calls;
    }

    // The calls joined by blanks, handy for comparing a sequence of invocations.
    QStringList CallLines() const
    {
        QStringList lines;
        for (const QStringList &call : Calls())
            lines.append(call.join(u' '));
        return lines;
    }

    // The number a behaviour wrote to a file of the fake's folder (a pid, say), or 0.
    qint64 ReadNumber(const QString &name) const
    {
        QFile file(FDir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    void ClearCalls() const
    {
        QDir dir(FDir.filePath(QStringLiteral("calls")));
        for (const QString &name : dir.entryList(QDir::Files))
            dir.remove(name);
    }

private:
    TTemporaryFolder FDir; // tests make names in it that are not UTF-8
};
