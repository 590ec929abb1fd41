#pragma once

// A temporary folder that goes whole at its end, whatever its names hold. QTemporaryDir removes
// by names read as UTF-8, so under a UTF-8 locale a name that is not (a Latin-1 one) comes back
// with U+FFFD in it, names no file, and the folder is left behind. Used as a QTemporaryDir is.

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ftw.h>

class TTemporaryFolder
{
public:
    TTemporaryFolder() : FPath(FDir.isValid() ? FDir.path() : QString()) {}
    TTemporaryFolder(TTemporaryFolder &&) noexcept = default; // the one moved from removes nothing
    TTemporaryFolder &operator=(TTemporaryFolder &&) = delete;
    ~TTemporaryFolder()
    {
        if (FPath.isEmpty())
            return;
        // By the bytes of each name, the deepest first, links themselves and not what they name.
        ::nftw(
            QFile::encodeName(FPath).constData(),
            [](const char *name, const struct stat *, int, struct FTW *) {
                ::remove(name);
                return 0;
            },
            16, FTW_DEPTH | FTW_PHYS);
    }

    bool isValid() const { return !FPath.isEmpty(); }
    QString path() const { return FPath; }
    QString filePath(const QString &name) const { return FPath + u'/' + name; }

private:
    QTemporaryDir FDir;
    QString FPath;
};
