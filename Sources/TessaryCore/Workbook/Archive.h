#pragma once

#include "Base/EngineError.h"
#include "Workbook/ByteSource.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <limits>

#include <memory>
#include <optional>

namespace Platform {
class MappedFile;
}

// The entries of a zip file (an .xlsx package), mapped from disk: the central directory is
// listed once, Zip64 included; entries are stored or DEFLATE. Nothing is written, no CRC is
// checked.
struct Archive {
    struct Entry {
        qint64 method = 0;
        qint64 compressed = 0;
        qint64 size = 0;
        qint64 offset = 0;
    };

    // An entry's bytes as they unpack, piece by piece, so that a large worksheet never has
    // to be held whole. Throws the damaged-entry sentence when the entry can't be read.
    class Stream;

    // Reads the file and lists its entries. Throws the system's reading error, or EngineError
    // "<name> isn't an Excel workbook Tessary can read." for a file that is no zip.
    explicit Archive(const QString &path);

    // An entry's unpacked bytes; absent when no entry has that name. Throws EngineError
    // "The workbook is damaged: <name> couldn't be read." when it can't be read, or when it
    // unpacks to more than largest bytes.
    std::optional<QByteArray> read(const QString &name,
                                   qint64 largest = std::numeric_limits<qint64>::max()) const;
    // The same entry as a stream; absent when no entry has that name.
    std::unique_ptr<Stream> open(const QString &name) const;

    // "The workbook is damaged: <name> couldn't be read."
    static EngineError damaged(const QString &name);

    std::shared_ptr<const Platform::MappedFile> data;
    QHash<QString, Entry> entries;

private:
    qint64 u16(qint64 position) const;
    qint64 u32(qint64 position) const;
    qint64 u64(qint64 position) const;
    // The end of the central directory, or -1; its count of entries and where it starts, from
    // the Zip64 record when there is one.
    qint64 directoryEnd() const;
    std::pair<quint64, qint64> directoryOf(qint64 end) const;
    // Lists the directory's entry at at; where the next begins, or -1 when this one is damaged.
    qint64 listEntry(qint64 at);
    // Where an entry's data starts, once its local header checks out; throws otherwise.
    qint64 dataStart(const QString &name, const Entry &entry) const;

    const uchar *m_bytes = nullptr;
    qint64 m_size = 0;
};

class Archive::Stream final : public ByteSource {
public:
    Stream(const Archive &archive, QString name, Entry entry, qint64 start);
    ~Stream() override;
    bool append(QByteArray &buffer, qsizetype wanted) override;
    QString name() const override { return m_name; }

private:
    [[noreturn]] void damaged() const;
    void release(qint64 consumed);
    // Inflates up to room bytes into out, on from where the last call stopped; the bytes made.
    // Marks the stream ended when the data ends or doesn't inflate.
    qint64 inflateInto(char *out, qint64 room);

    std::shared_ptr<const Platform::MappedFile> m_data;
    qint64 m_start = 0; // where the entry's data starts in the file
    qint64 m_released = 0;
    const uchar *m_input = nullptr;
    QString m_name;
    Entry m_entry;
    qint64 m_produced = 0;
    qint64 m_consumed = 0;
    bool m_ended = false;
    struct Inflater;
    std::unique_ptr<Inflater> m_inflater;
};
