#include "core/savefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

QString RefusedSaveTarget(const QString &path)
{
    struct stat status
    {
    };
    // stat follows links: a link to a file is written through to that file, as editors do, and a
    // link to a pipe or a device is refused as the pipe or the device would be.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return QCoreApplication::translate("TSaveFile", "it is a folder");
    if (S_ISFIFO(status.st_mode))
        return QCoreApplication::translate("TSaveFile", "it is a named pipe, not a file");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QCoreApplication::translate("TSaveFile", "it is a device, not a file");
    if (S_ISSOCK(status.st_mode))
        return QCoreApplication::translate("TSaveFile", "it is a socket, not a file");
    return QCoreApplication::translate("TSaveFile", "it is not a regular file");
}

QString SaveWhole(const QString &path, QByteArrayView bytes, TWriteCall write)
{
    if (QString refused = RefusedSaveTarget(path); !refused.isEmpty())
        return refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Straight to the descriptor, past QSaveFile's buffer: a write kept there fails only inside
    // commit(), which puts the file in place all the same (an empty one, on a full disk), and says
    // why in no words of the system's.
    const int descriptor = file.handle();
    const auto failed = [&file](int error) {
        file.cancelWriting();
        return qt_error_string(error);
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = write(descriptor, bytes.data() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return failed(errno);
        if (wrote == 0) // not met on a regular file; taken as full rather than tried for ever
            return failed(ENOSPC);
        done += wrote;
    }
    // A disk that fills late (delayed allocation, a quota, a network file system) or a drive that
    // fails says so only here; commit() syncs too, but goes on whatever the answer.
    if (::fsync(descriptor) != 0)
        return failed(errno);
    if (!file.commit())
        return file.errorString();
    return {};
}
