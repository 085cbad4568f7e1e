#include "Platform/Files.h"

#include "Platform/FileError.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

void replaceItem(const QString &destination, const QString &draft)
{
    const QByteArray to = QFile::encodeName(destination);
    const QByteArray from = QFile::encodeName(draft);
    struct stat info {};
    if (::stat(to.constData(), &info) == 0) {
        if (::chmod(from.constData(), info.st_mode & 07777) != 0)
            throw fileError(FileAction::move, destination, errno);
    }
    if (::rename(from.constData(), to.constData()) != 0)
        throw fileError(FileAction::move, destination, errno);
}

int createPrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fileError(FileAction::create, path, errno);
    return fd;
}

void writeAll(int fd, const char *data, qint64 size, const QString &path)
{
    while (size > 0) {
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
