#pragma once

// What this test process holds, read from /proc: its children, open descriptors and memory.

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

// Children of this process that the kernel still holds, running or unreaped, as "pid state".
inline QStringList ChildrenOfThisProcess()
{
    QStringList children;
    const QByteArray self = QByteArray::number(qint64(getpid()));
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(proc.filePath(name + QStringLiteral("/stat")));
        if (name.toLongLong() <= 0 || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        // The command name in parentheses may hold blanks, so the fields are counted after it.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self)
            children.append(name + u' ' + QString::fromLatin1(fields.at(0)));
    }
    return children;
}

// Open descriptors, each as "number -> what it refers to".
inline QStringList OpenDescriptors()
{
    QStringList descriptors;
    const QDir dir(QStringLiteral("/proc/self/fd"));
    for (const QString &name : dir.entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = QFile::symLinkTarget(dir.filePath(name));
        if (!target.isEmpty()) // empty: the descriptor that reads this folder, gone already
            descriptors.append(name + QStringLiteral(" -> ") + target);
    }
    return descriptors;
}

// Resident memory in kB.
inline qint64 ResidentKb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline bool ProcessGone(pid_t pid)
{
    return ::kill(pid, 0) == -1 && errno == ESRCH; // a zombie would still answer
}

// True once the process has ended: gone, or a zombie that nobody reaps (an orphan whose new
// parent, in some sandboxes, never collects it).
inline bool ProcessEnded(qint64 pid)
{
    if (ProcessGone(pid_t(pid)))
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}
