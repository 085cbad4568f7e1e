#pragma once

// Small file helpers over POSIX: private files, whole writes and the replacement of a file by
// its finished draft.

#include <QString>

namespace Platform {

// Puts a finished draft in the destination's place in one step (the draft lies beside it, on
// the same file system). An existing destination first lends the draft its permission bits,
// so saving never changes who may read the file. Throws Platform::fileError; the draft stays
// where it was when the move fails.
void replaceItem(const QString &destination, const QString &draft);

// Opens a new file for writing that only its owner may read, emptying one that exists.
// Returns the descriptor; throws Platform::fileError.
int createPrivateFile(const QString &path);

// Writes all of the bytes to a descriptor, retrying short writes. Throws Platform::fileError
// naming path.
void writeAll(int fd, const char *data, qint64 size, const QString &path);

} // namespace Platform
