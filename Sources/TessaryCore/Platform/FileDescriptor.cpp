/*
 * Keeps each descriptor with one owner: -1 marks an object that holds none, and giving a
 * descriptor up swaps -1 in.
 */
#include "Platform/FileDescriptor.h"

#include "Base/Log.h"
#include "Platform/FileError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0 && ::close(m_fd) != 0)
        qCWarning(lcPlatform, "closing descriptor %d failed: %s", m_fd, std::strerror(errno));
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        // The inner exchange empties other, the outer one stores its descriptor here, and old
        // closes the previous one as the block ends: holding 5 and given 7, this keeps 7 and 5 is
        // closed.
        FileDescriptor old(std::exchange(m_fd, std::exchange(other.m_fd, -1)));
    }
    return *this;
}

FileDescriptor FileDescriptor::openForReading(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        throw fileError(FileAction::read, path, errno);
    return file;
}

void FileDescriptor::close(const QString &path)
{
    if (m_fd < 0)
        return;
    // Linux releases the descriptor even when close fails, so it is never closed twice.
    if (::close(std::exchange(m_fd, -1)) != 0)
        throw fileError(FileAction::write, path, errno);
}

} // namespace Platform
