/*
 * Builds the tables of a compound file in the constructor, so that read can fetch streams by name.
 * The steps depend on each other: the header gives the sector sizes, the DIFAT lists the FAT
 * sectors, these fill table, and only then can chain follow links to the directory, the mini
 * stream and the mini table. Later, read takes large streams through chain and small ones from
 * miniStream. Walks along links are bounded, so a loop ends.
 */
#include "Workbook/CompoundFile.h"

#include "Base/EngineError.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qint64 marker = 0xFFFFFFFA; // end of chain, free, FAT, DIFAT, reserved

bool isCompound(const Bytes &file)
{
    static const char signature[8] = {char(0xD0), char(0xCF), char(0x11), char(0xE0),
                                      char(0xA1), char(0xB1), char(0x1A), char(0xE1)};
    return file.size() >= 512 && std::equal(signature, signature + 8, file.bytes.constData());
}

EngineError damaged()
{
    //: A compound file whose header or directory can't be right.
    return EngineError(QCoreApplication::translate("CompoundFile", "The workbook is damaged."));
}

} // namespace

CompoundFile::CompoundFile(Bytes bytes)
    : file(std::move(bytes))
{
    if (!isCompound(file))
        //: An .xls file that isn't a compound file at all.
        throw EngineError(
            QCoreApplication::translate("CompoundFile", "The file isn't an Excel workbook."));
    const qint64 shift = file.u16(30);
    const qint64 miniShift = file.u16(32);
    // Usual values are 9 and 6, for 512-byte sectors and 64-byte mini sectors. The bounds keep the
    // shifts and the later divisions valid.
    if (shift < 7 || shift > 16 || miniShift < 2 || miniShift > shift)
        throw damaged();
    sectorSize = qint64(1) << shift;
    miniSize = qint64(1) << miniShift;
    cutoff = file.u32(56);
    // The header takes the first sector's place, so sector s starts at (s + 1) * sectorSize. A
    // file of 2000 bytes with 512-byte sectors has 1999 / 512 = 3 of them, the last holding only
    // 464 bytes; whole rejects that one, while chain can still read it.
    m_sectors = std::max<qint64>(0, (file.size() - 1) / sectorSize);
    const auto whole = [this](qint64 sector) {
        return (sector + 1) * sectorSize + sectorSize <= file.size();
    };

    // The FAT sectors: the header's 109, then the DIFAT chain. A file can't list more FAT
    // sectors than it has sectors, nor visit a DIFAT sector twice, so a looping chain stops.
    std::vector<qint64> difat;
    // Unused slots hold marker values and are dropped.
    const auto add = [&](qint64 value) {
        if (value < marker && qint64(difat.size()) < m_sectors)
            difat.push_back(value);
    };
    for (qint64 offset = 76; offset <= 508; offset += 4)
        add(file.u32(offset));
    std::vector<bool> seen(size_t(m_sectors), false);
    qint64 next = file.u32(68);
    for (int followed = 0; next < marker && followed < 100000; ++followed) {
        if (next >= m_sectors || seen[size_t(next)] || !whole(next))
            break;
        seen[size_t(next)] = true;
        const qint64 start = (next + 1) * sectorSize;
        // The last slot of a DIFAT sector links to the next one: with 512 bytes, 127 FAT sectors
        // are listed and the link is at offset 508.
        const qint64 count = sectorSize / 4 - 1;
        for (qint64 i = 0; i < count; ++i)
            add(file.u32(start + 4 * i));
        next = file.u32(start + 4 * count);
    }

    table.reserve(size_t(std::min<qint64>(qint64(difat.size()) * (sectorSize / 4), m_sectors)));
    for (const qint64 sector : difat) {
        // Stops instead of skipping, because a position in table is a sector number and a gap
        // would shift all later links.
        if (!whole(sector))
            break;
        const qint64 start = (sector + 1) * sectorSize;
        for (qint64 i = 0; i < sectorSize / 4; ++i)
            table.push_back(quint32(file.u32(start + 4 * i)));
    }

    const QByteArray directory = chain(file.u32(48), std::nullopt);
    qint64 rootStart = -1;
    qint64 rootSize = 0;
    bool hasRoot = false;
    const Bytes dir{directory};
    for (qint64 at = 0; at + 128 <= dir.size(); at += 128) {
        const int type = dir.byte(at + 66);
        // 1 is a storage, 2 a stream and 5 the root.
        if (type != 1 && type != 2 && type != 5)
            continue;
        const qint64 length = dir.u16(at + 64);
        QString name;
        if (length >= 3) {
            // The length counts bytes, including a 2-byte terminator: 10 gives 4 UTF-16 units. The
            // cap of 64 is the size of the name field.
            const qint64 units = (std::min<qint64>(length, 64) - 2 + 1) / 2;
            QStringDecoder utf16(QStringConverter::Utf16LE);
            name = QString(utf16(QByteArrayView(directory).sliced(at, 2 * units))).toLower();
        }
        qint64 size = dir.u32(at + 120);
        // With smaller sectors only the low half of the size is used.
        if (shift >= 10) {
            // A size past what a signed 64-bit count holds would read as negative, and so as
            // an empty stream: no file has such a stream, so the file is damaged.
            const qint64 high = dir.u32(at + 124);
            if (high >= 0x80000000)
                throw damaged();
            size += high << 32;
        }
        if (type == 5) {
            hasRoot = true;
            rootStart = dir.u32(at + 116);
            rootSize = size;
        } else if (type == 2) {
            // Storages aren't kept apart, so of two streams with the same name the later one
            // stays.
            entries.insert(name, Entry{dir.u32(at + 116), size});
        }
    }
    if (hasRoot) {
        // The root entry's chain holds the contents of the small streams. Without a root,
        // miniStream and miniTable stay empty, and small streams read as empty.
        miniStream = chain(rootStart, rootSize);
        const QByteArray mini = chain(file.u32(60), std::nullopt);
        const Bytes miniBytes{mini};
        miniTable.reserve(size_t(mini.size() / 4));
        for (qint64 at = 0; at + 4 <= miniBytes.size(); at += 4)
            miniTable.push_back(quint32(miniBytes.u32(at)));
    }
}

QByteArray CompoundFile::chain(qint64 from, std::optional<qint64> size) const
{
    const bool sized = size && *size >= 0;
    QByteArray out;
    if (sized && *size <= file.size())
        out.reserve(qsizetype(*size));
    // A chain visits each sector once, so it can't be longer than the file has sectors or the
    // table has entries; a loop stops there.
    const qint64 limit = std::min<qint64>(qint64(table.size()) + 1, m_sectors);
    qint64 read = 0;
    // A link outside the table ends the walk, which is also how an end-of-chain marker stops it.
    for (qint64 s = from; s >= 0 && s < qint64(table.size()) && read < limit; ++read) {
        const qint64 offset = (s + 1) * sectorSize;
        if (offset >= file.size())
            break;
        // The file's last sector may be cut short, so only the bytes present are copied.
        out.append(file.bytes.constData() + offset,
                   qsizetype(std::min(sectorSize, file.size() - offset)));
        if (sized && out.size() >= *size)
            break;
        s = table[size_t(s)];
    }
    if (sized && out.size() > *size)
        out.truncate(qsizetype(*size));
    return out;
}

std::optional<QByteArray> CompoundFile::read(const QString &name) const
{
    const auto found = entries.constFind(name.toLower());
    if (found == entries.constEnd())
        return std::nullopt;
    const Entry entry = *found;
    // With the usual cutoff of 4096, a stream of 4096 bytes is read from full sectors and one of
    // 4095 from the mini stream.
    if (entry.size >= cutoff)
        return chain(entry.start, entry.size);
    QByteArray out;
    const qint64 streamSize = miniStream.size();
    // Rounded up to count a partial last piece: 200 bytes in 64-byte mini sectors make 4.
    const qint64 limit =
        std::min<qint64>(qint64(miniTable.size()) + 1, (streamSize + miniSize - 1) / miniSize);
    if (entry.size >= 0 && entry.size <= streamSize)
        out.reserve(qsizetype(entry.size));
    qint64 read = 0;
    for (qint64 m = entry.start; m >= 0 && m < qint64(miniTable.size()) && read < limit; ++read) {
        const qint64 offset = m * miniSize;
        if (offset >= streamSize)
            break;
        out.append(miniStream.constData() + offset,
                   qsizetype(std::min(miniSize, streamSize - offset)));
        if (out.size() >= entry.size)
            break;
        m = miniTable[size_t(m)];
    }
    if (out.size() > entry.size)
        out.truncate(qsizetype(std::max<qint64>(0, entry.size)));
    return out;
}
