/*
 * Makes private folders and files and moves bytes between descriptors. A private copy tries the
 * cheapest way first: a clone of the blocks, then a copy inside the kernel, then reads and writes
 * through a buffer. Each step takes over where the one before stopped, because the descriptors'
 * own file positions carry the progress. Refusals that only mean the kernel can't copy here lead
 * to the next step; other errors are thrown.
 */
#include "Platform/Files.h"

#include "Platform/FileError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

mode_t newFileMode()
{
    // Stands when the status file can't be opened or has no readable Umask line.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool read = false;
            // Skips the six characters of "Umask:" and reads octal: "0022" gives 022, so the mode
            // becomes 0666 & ~022 = 0644.
            const uint value = line.mid(6).trimmed().toUInt(&read, 8);
            if (read)
                mask = mode_t(value);
            break;
        }
    }
    return 0666 & ~mask;
}

bool makePrivateFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString at;
    for (const QString &part : parts) {
        at += u'/' + part;
        const QByteArray name = QFile::encodeName(at);
        // Made 0700 at once, never open to others even briefly; folders there already stay.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes from a plain file of that name, so the finished path must prove to be a
    // folder.
    struct stat info {};
    return ::stat(QFile::encodeName(clean).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileDescriptor createPrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor file(::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file.isOpen())
        throw fileError(FileAction::create, path, errno);
    return file;
}

namespace {

// The kernel can't copy between these two descriptors; reading and writing them still works.
bool cannotCopyHere(int error)
{
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == EBADF;
}

} // namespace

qint64 copyRange(int from, qint64 offset, int to, qint64 length, const QString &path)
{
    // The kernel advances this copy of the offset and leaves from's own position alone, while to's
    // position moves. If 6 of 10 bytes go over, the next call asks for 4 from offset + 6.
    loff_t at = offset;
    qint64 copied = 0;
    while (copied < length) {
        const ssize_t moved = ::copy_file_range(from, &at, to, nullptr, size_t(length - copied), 0);
        if (moved > 0) {
            copied += moved;
            continue;
        }
        // The source ended before length bytes, so the count returned is short.
        if (moved == 0)
            break;
        if (errno == EINTR)
            continue;
        if (cannotCopyHere(errno))
            break;
        throw fileError(FileAction::write, path, errno);
    }
    return copied;
}

namespace {

// Copies what is left of in to out in the kernel, by a clone of its blocks where the file
// system shares them; false when the kernel can't copy between them, from where it stopped.
bool copiedInKernel(int in, int out, const QString &from)
{
    // A clone takes the whole file whatever the positions, which fits here because both
    // descriptors were just opened and out is empty.
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    for (;;) {
        // With no offsets given, both file positions advance, so copyBuffered can go on from them
        // after a refusal midway.
        const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (moved > 0 || (moved < 0 && errno == EINTR))
            continue;
        if (moved == 0)
            return true;
        if (cannotCopyHere(errno))
            return false;
        throw fileError(FileAction::read, from, errno);
    }
}

// Copies what is left of in to out through a buffer.
void copyBuffered(int in, int out, const QString &from, const QString &to)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fileError(FileAction::read, from, errno);
        if (got == 0)
            return;
        writeAll(out, buffer.constData(), got, to);
    }
}

} // namespace

void copyPrivately(const QString &from, const QString &to)
{
    const FileDescriptor in = FileDescriptor::openForReading(from);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        throw fileError(FileAction::read, from, errno);
    // Opening a folder for reading succeeds, so it is refused here, before createPrivateFile
    // empties a file already at the destination.
    if (S_ISDIR(info.st_mode))
        throw fileError(FileAction::read, from, EISDIR);
    FileDescriptor out = createPrivateFile(to);
    if (!copiedInKernel(in.get(), out.get(), from))
        copyBuffered(in.get(), out.get(), from, to);
    // Closed by hand because the destructor would only log a failure.
    out.close(to);
}

void writeAll(int fd, const char *data, qint64 size, const QString &path)
{
    while (size > 0) {
        // One call may take fewer bytes than asked, so the loop moves on by what was written: 3
        // GiB needs at least three calls.
        const ssize_t done = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            throw fileError(FileAction::write, path, errno);
        data += done;
        size -= done;
    }
}

} // namespace Platform
