#pragma once

// Small file helpers over POSIX: private files, whole writes and the replacement of a file by
// its finished draft.

#include "Platform/FileDescriptor.h"

#include <QString>

namespace Platform {

// Puts a finished draft in the destination's place in one step (the draft lies beside it, on
// the same file system). An existing destination first lends the draft its permission bits,
// so saving never changes who may read the file. Throws Platform::fileError; the draft stays
// where it was when the move fails.
void replaceItem(const QString &destination, const QString &draft);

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
