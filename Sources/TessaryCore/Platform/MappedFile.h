#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Platform {

// A whole file, mapped from disk where the system allows and read into memory otherwise.
// The bytes stay valid for the life of the object.
class MappedFile final {
public:
    // Throws the system's reading error (Platform::fileError) when the file can't be read.
    static std::shared_ptr<const MappedFile> open(const QString &path);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // The file's bytes, without a copy.
    QByteArray bytes() const { return QByteArray::fromRawData(m_data, qsizetype(m_size)); }
    const char *data() const { return m_data; }
    qint64 size() const { return m_size; }
    // Lets the system drop the pages of a range already read through; they read back from
    // the file if they are wanted again. Keeps what a long read holds resident small.
    void release(qint64 offset, qint64 length) const;

private:
    MappedFile() = default;

    const char *m_data = nullptr;
    qint64 m_size = 0;
    bool m_mapped = false;
    QByteArray m_copy;
};

} // namespace Platform
