/*
 * Gives a file's bytes as one pointer and size, whether they are mapped or copied into memory.
 * open tries a mapping for regular files and otherwise reads to the end; m_mapped records which it
 * was, so that release and the destructor act on a mapping only.
 */
#include "Platform/MappedFile.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"

#include <algorithm>

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::shared_ptr<const MappedFile> MappedFile::open(const QString &path)
{
    const FileDescriptor in = FileDescriptor::openForReading(path);
    std::shared_ptr<MappedFile> file(new MappedFile);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        throw fileError(FileAction::read, path, errno);
    if (S_ISDIR(info.st_mode))
        throw fileError(FileAction::read, path, EISDIR);
    // mmap refuses a length of zero, so an empty file takes the reading loop and ends with size 0.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        // The mapping outlives the descriptor.
        void *map = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, in.get(), 0);
        if (map != MAP_FAILED) {
            file->m_data = static_cast<const char *>(map);
            file->m_size = info.st_size;
            file->m_mapped = true;
            return file;
        }
    }
    // Not mappable (empty, a pipe, a file system without mapping): read it whole.
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fileError(FileAction::read, path, errno);
        if (got == 0)
            break;
        file->m_copy.append(chunk, qsizetype(got));
    }
    // The pointer is taken only now, since the copy's bytes may move while it grows.
    file->m_data = file->m_copy.constData();
    file->m_size = file->m_copy.size();
    return file;
}

void MappedFile::release(qint64 offset, qint64 length) const
{
    if (!m_mapped || offset < 0 || length <= 0 || offset >= m_size)
        return;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    // The start is rounded up and the end down, so only pages wholly inside the range are dropped:
    // with pages of 4096, offset 5000 and length 10000 drop 8192 to 12288.
    const qint64 start = (offset + page - 1) / page * page;
    const qint64 end = std::min(offset + length, m_size) / page * page;
    if (end > start)
        ::madvise(const_cast<char *>(m_data) + start, size_t(end - start), MADV_DONTNEED);
}

MappedFile::~MappedFile()
{
    if (m_mapped)
        ::munmap(const_cast<char *>(m_data), size_t(m_size));
}

} // namespace Platform
