#pragma once

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

// What puts bytes into an open file: ::write, or a test's stand-in that fails as a full disk or a
// failing drive does.
using TWriteCall = ssize_t (*)(int descriptor, const void *data, size_t size);

// Why a file may not be saved at path, or an empty text when it may: path names a regular file, a
// link to one, or nothing yet. Only the type of what is there is read; nothing is opened, so a
// named pipe or a device is never written, nor replaced by a file of its name.
QString RefusedSaveTarget(const QString &path);

// Puts bytes into the file at path whole or not at all: they are written beside it, made durable
// and only then put in its place, so a file that was there stays as it was when anything fails.
// Gives an empty text when saved, else why not, in the system's words where the system said why.
QString SaveWhole(const QString &path, QByteArrayView bytes, TWriteCall write = ::write);
