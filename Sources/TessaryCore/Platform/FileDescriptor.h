#pragma once

#include <QString>

#include <utility>

namespace Platform {

// Owns one open file descriptor and closes it on every way out. Closing where a failure
// matters (after writing) goes through close(), which reports it.
class FileDescriptor final {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    // Closes a descriptor still open; a failure there is logged, since nothing can act on it.
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;

    // Opens a file for reading. Throws Platform::fileError.
    static FileDescriptor openForReading(const QString &path);

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now. Throws Platform::fileError (writing path) when the system reports a failure,
    // which after writes can mean the bytes never reached the disk.
    void close(const QString &path);

private:
    int m_fd = -1;
};

} // namespace Platform
