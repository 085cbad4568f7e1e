#pragma once

// Small file helpers over POSIX: private files, private copies and whole writes.

#include "Platform/FileDescriptor.h"

#include <QString>

#include <sys/types.h>

namespace Platform {

// The mode a new file of the user's gets: 0666 less the process's umask, read without changing
// it (umask() would, for every thread at once).
mode_t newFileMode();

// Makes a folder and the folders above it that are missing, each of mode 0700; folders already
// there are left as they are. False, with errno set, when it can't.
bool makePrivateFolder(const QString &path);

// Opens a new file for writing that only its owner may read, emptying one that exists.
// Throws Platform::fileError.
FileDescriptor createPrivateFile(const QString &path);

// Copies a file into a new one only its owner may read, in the kernel where it can (a clone,
// or a copy between descriptors), else through a small buffer, so that even a large file never
// passes through memory whole. Throws Platform::fileError; a partial copy is left for the
// caller to remove.
void copyPrivately(const QString &from, const QString &to);

// Copies length bytes of from, starting at offset, to the end of what was written to to, in
// the kernel. Answers how many it copied: fewer (down to none) where the system can't copy
// between these two, and the caller writes the rest itself. Throws Platform::fileError.
qint64 copyRange(int from, qint64 offset, int to, qint64 length, const QString &path);

// Writes all of the bytes to a descriptor, retrying short writes. Throws Platform::fileError
// naming path.
void writeAll(int fd, const char *data, qint64 size, const QString &path);

} // namespace Platform
