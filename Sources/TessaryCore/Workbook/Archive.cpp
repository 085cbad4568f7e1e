/*
 * Opens a zip package from a mapped file and hands out its entries whole or in pieces. The
 * constructor searches backward for the end record, follows it to the central directory and fills
 * entries by name; nothing is unpacked yet. Both read and open then pass through dataStart, which
 * checks the local header and the declared sizes before any output is allocated. Header fields are
 * read through u16, u32 and u64, which give 0 for bytes outside the file, so a stray offset fails
 * a signature test. A Stream shares ownership of the mapping, so it can outlive its Archive.
 */
#include "Workbook/Archive.h"

#include "Base/EngineError.h"
#include "Platform/MappedFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

#include <zlib.h>

#include <limits>
#include <new>

namespace {

// DEFLATE can't pack more than 258 bytes into less than about 2 bits; a declared size beyond
// this many times the packed size can't be real.
constexpr qint64 ratioLimit = 1032;

EngineError damagedEntry(const QString &name)
{
    //: A part inside an .xlsx package that can't be unpacked; %1 is the part's name.
    return EngineError(
        QCoreApplication::translate("Workbook", "The workbook is damaged: %1 couldn't be read.")
            .arg(name));
}

} // namespace

EngineError Archive::damaged(const QString &name)
{
    return damagedEntry(name);
}

namespace {

EngineError notAWorkbook(const QString &path)
{
    //: A file that is no workbook this program reads; %1 is its file name.
    return EngineError(
        QCoreApplication::translate("Workbook", "%1 isn't an Excel workbook Tessary can read.")
            .arg(QFileInfo(path).fileName()));
}

// Whether [start, start + length) lies within a buffer of size bytes, without overflow.
bool within(qint64 start, qint64 length, qint64 size)
{
    // Subtracting keeps the sum from overflowing: start 90 and length 20 in 100 bytes fail because
    // 20 > 10. An empty range at the very end passes, and the -1 that u64 can return fails.
    return start >= 0 && length >= 0 && start <= size && length <= size - start;
}

} // namespace

Archive::Archive(const QString &path)
    : data(Platform::MappedFile::open(path))
{
    m_bytes = reinterpret_cast<const uchar *>(data->data());
    m_size = data->size();
    // An end record without a comment takes 22 bytes, so anything shorter can't be a zip.
    if (m_size <= 21)
        throw notAWorkbook(path);
    const qint64 end = directoryEnd();
    if (end < 0)
        throw notAWorkbook(path);
    const auto [count, directory] = directoryOf(end);
    // The declared count is only an upper bound: listing stops at the first damaged directory
    // entry and keeps those before it. The file is refused only when none could be listed.
    qint64 at = directory;
    for (quint64 i = 0; i < count && at >= 0; ++i)
        at = listEntry(at);
    if (entries.isEmpty())
        throw notAWorkbook(path);
}

qint64 Archive::directoryEnd() const
{
    // The end record sits in the last 22 bytes, after a comment of at most 65535.
    const qint64 lowest = std::max<qint64>(0, m_size - 65557);
    // Going backward finds the signature nearest the end of the file. For 100000 bytes, p runs
    // from 99978 down to 34443.
    for (qint64 p = m_size - 22; p >= lowest; --p)
        if (u32(p) == 0x06054B50)
            return p;
    return -1;
}

std::pair<quint64, qint64> Archive::directoryOf(qint64 end) const
{
    quint64 count = quint64(u16(end + 10));
    qint64 directory = u32(end + 16);
    // A Zip64 locator, when present, fills the 20 bytes just before the end record, and its field
    // at offset 8 (end - 12) points to the Zip64 record. If either signature fails, the 16-bit
    // count and 32-bit offset above stay in use.
    if (end >= 20 && u32(end - 20) == 0x07064B50) {
        const qint64 record = u64(end - 12);
        if (record >= 0 && within(record, 56, m_size) && u32(record) == 0x06064B50) {
            count = quint64(u32(record + 32)) | quint64(u32(record + 36)) << 32;
            directory = u64(record + 48);
        }
    }
    return {count, directory};
}

qint64 Archive::listEntry(qint64 at)
{
    if (!within(at, 46, m_size) || u32(at) != 0x02014B50)
        return -1;
    const qint64 method = u16(at + 10);
    qint64 compressed = u32(at + 20);
    qint64 size = u32(at + 24);
    const qint64 n = u16(at + 28);
    const qint64 e = u16(at + 30);
    const qint64 c = u16(at + 32);
    qint64 offset = u32(at + 42);
    // Checked before the name and extra fields are touched, since their lengths come from the
    // file.
    if (!within(at, 46 + n + e, m_size))
        return -1;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString name = utf8(QByteArrayView(reinterpret_cast<const char *>(m_bytes + at + 46), n));
    const qint64 extraEnd = at + 46 + n + e;
    // Each extra field is a 2-byte id, a 2-byte length and that many bytes of data; id 1 holds the
    // Zip64 values.
    for (qint64 s = at + 46 + n; s + 4 <= extraEnd; s += 4 + u16(s + 2)) {
        if (u16(s) != 0x0001)
            continue;
        qint64 cursor = s + 4;
        // The order matters: the Zip64 field holds only the values whose 32-bit form is
        // 0xFFFFFFFF, packed in this sequence. If only offset is saturated, its 8 bytes come
        // first, at s + 4, so cursor moves only when a value is taken.
        for (qint64 *field : {&size, &compressed, &offset}) {
            if (*field == 0xFFFFFFFF && cursor + 8 <= extraEnd) {
                *field = u64(cursor); // -1 when it doesn't fit: the entry reads as damaged
                cursor += 8;
            }
        }
    }
    // A later entry with the same name replaces the earlier one.
    entries.insert(name, Entry{method, compressed, size, offset});
    return at + 46 + n + e + c;
}

qint64 Archive::u16(qint64 position) const
{
    if (!within(position, 2, m_size))
        return 0;
    return qint64(m_bytes[position]) | qint64(m_bytes[position + 1]) << 8;
}

qint64 Archive::u32(qint64 position) const
{
    return u16(position) | u16(position + 2) << 16;
}

qint64 Archive::u64(qint64 position) const
{
    const quint64 value = quint64(u32(position)) | quint64(u32(position + 4)) << 32;
    // A value too large for qint64 becomes -1, which the range checks in directoryOf and dataStart
    // reject.
    return value > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(value);
}

// Sizes come from the directory entry, but the name and extra lengths are read again from the
// local header, because the two extra fields may differ in length. Once this returns, the packed
// bytes are known to lie inside the file, which the inflating code relies on. With 100 packed
// bytes, a declared size up to 105263 passes the ratio test. An entry of size 0 skips the method
// test and reads as empty.
qint64 Archive::dataStart(const QString &name, const Entry &entry) const
{
    const qint64 o = entry.offset;
    if (!within(o, 30, m_size) || u32(o) != 0x04034B50)
        throw damagedEntry(name);
    const qint64 start = o + 30 + u16(o + 26) + u16(o + 28);
    if (!within(start, entry.compressed, m_size) || entry.size < 0)
        throw damagedEntry(name);
    // A stored entry is its own bytes, and DEFLATE can only grow so much: a declared size
    // beyond that is a lie, and is never allocated.
    if (entry.size > 0 && ((entry.method == 0 && entry.size != entry.compressed) ||
                           (entry.method == 8 && entry.size / ratioLimit > entry.compressed + 1) ||
                           (entry.method != 0 && entry.method != 8)))
        throw damagedEntry(name);
    return start;
}

namespace {

// Unpacks a DEFLATE entry from its packed bytes into out, sized for it; how much it made, or -1
// when the stream can't start.
qint64 inflated(const uchar *packed, const Archive::Entry &entry, QByteArray &out)
{
    z_stream z{};
    // Negative window bits select raw DEFLATE, as zip entries carry no zlib header or trailer.
    if (inflateInit2(&z, -15) != Z_OK)
        return -1;
    qint64 produced = 0;
    qint64 consumed = 0;
    int status = Z_OK;
    while (status == Z_OK && produced < entry.size) {
        // zlib counts in uInt, so input and output are offered at most 1 GiB at a time, and the
        // positions are kept here in 64 bits.
        const qint64 inChunk = std::min<qint64>(entry.compressed - consumed, 1 << 30);
        const qint64 outChunk = std::min<qint64>(entry.size - produced, 1 << 30);
        z.next_in = const_cast<Bytef *>(packed + consumed);
        z.avail_in = uInt(inChunk);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        z.avail_out = uInt(outChunk);
        status = inflate(&z, Z_NO_FLUSH);
        consumed += inChunk - z.avail_in;
        produced += outChunk - z.avail_out;
        if (status == Z_BUF_ERROR && inChunk - z.avail_in == 0 && outChunk - z.avail_out == 0)
            break; // no progress: the stream is cut short
        // A buffer error after some progress only means that a chunk ran out, so the loop goes on
        // with the next one.
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&z);
    return produced;
}

} // namespace

std::optional<QByteArray> Archive::read(const QString &name, qint64 largest) const
{
    const auto found = entries.constFind(name);
    if (found == entries.constEnd())
        return std::nullopt;
    const Entry entry = *found;
    const qint64 start = dataStart(name, entry);
    // Tested before the buffer is allocated, so largest also limits memory.
    if (entry.size > largest)
        throw damagedEntry(name);
    if (entry.size == 0)
        return QByteArray();
    if (entry.method == 0)
        return QByteArray(reinterpret_cast<const char *>(m_bytes + start),
                          qsizetype(entry.compressed));
    QByteArray out;
    try {
        out.resize(qsizetype(entry.size));
    } catch (const std::bad_alloc &) {
        throw damagedEntry(name);
    }
    // Covers both a stream that couldn't start (-1) and one that ended short.
    if (inflated(m_bytes + start, entry, out) < entry.size)
        throw damagedEntry(name);
    return out;
}

std::unique_ptr<Archive::Stream> Archive::open(const QString &name) const
{
    const auto found = entries.constFind(name);
    if (found == entries.constEnd())
        return nullptr;
    const Entry entry = *found;
    // The header is checked here, so a damaged one throws from open and not from the first append.
    const qint64 start = dataStart(name, entry);
    return std::make_unique<Stream>(*this, name, entry, start);
}

// Kept on the heap so that the z_stream has a fixed address: zlib's internal state points back to
// it.
struct Archive::Stream::Inflater {
    z_stream z{};
};

Archive::Stream::Stream(const Archive &archive, QString name, Entry entry, qint64 start)
    : m_data(archive.data)
    , m_start(start)
    , m_input(archive.m_bytes + start)
    , m_name(std::move(name))
    , m_entry(entry)
{
    // Stored entries are copied directly and empty ones end at once in append, so neither needs an
    // inflater.
    if (m_entry.method == 8 && m_entry.size > 0) {
        m_inflater = std::make_unique<Inflater>();
        if (inflateInit2(&m_inflater->z, -15) != Z_OK) {
            m_inflater.reset();
            damaged();
        }
    }
}

Archive::Stream::~Stream()
{
    if (m_inflater)
        inflateEnd(&m_inflater->z);
}

void Archive::Stream::release(qint64 consumed)
{
    // Bytes of the file read through are not wanted again: a large entry needn't stay resident.
    constexpr qint64 step = 8 << 20;
    // Counts are relative to the entry, and m_start turns them into file positions. Waiting for 8
    // MiB spares small appends a call each; a shorter tail isn't released here.
    if (consumed - m_released >= step) {
        m_data->release(m_start + m_released, consumed - m_released);
        m_released = consumed;
    }
}

void Archive::Stream::damaged() const
{
    throw damagedEntry(m_name);
}

// Needs m_inflater, so append calls it only for DEFLATE entries with bytes left. It doesn't throw
// on bad data: it sets m_ended, and append judges by the total produced.
qint64 Archive::Stream::inflateInto(char *out, qint64 room)
{
    z_stream &z = m_inflater->z;
    qint64 made = 0;
    while (made < room) {
        const qint64 inChunk = std::min<qint64>(m_entry.compressed - m_consumed, 1 << 30);
        z.next_in = const_cast<Bytef *>(m_input + m_consumed);
        z.avail_in = uInt(inChunk);
        z.next_out = reinterpret_cast<Bytef *>(out + made);
        z.avail_out = uInt(room - made);
        const int status = inflate(&z, Z_NO_FLUSH);
        const qint64 used = inChunk - z.avail_in;
        const qint64 produced = (room - made) - z.avail_out;
        m_consumed += used;
        made += produced;
        if (status == Z_STREAM_END || (status == Z_BUF_ERROR && used == 0 && produced == 0) ||
            (status != Z_OK && status != Z_BUF_ERROR)) {
            m_ended = true;
            break;
        }
    }
    return made;
}

bool Archive::Stream::append(QByteArray &buffer, qsizetype wanted)
{
    if (m_ended || m_produced >= m_entry.size)
        return false;
    // Gives at least 64 KiB, but never more than is left. With wanted at 100, an entry of 200000
    // bytes arrives as three pieces of 65536 and one of 3392.
    const qint64 room =
        std::min<qint64>(std::max<qsizetype>(wanted, 1 << 16), m_entry.size - m_produced);
    if (m_entry.method == 0) {
        // Packed and unpacked positions are the same for a stored entry, so m_produced also serves
        // as the input position.
        buffer.append(reinterpret_cast<const char *>(m_input + m_produced), qsizetype(room));
        m_produced += room;
        release(m_produced);
        return true;
    }
    const qsizetype before = buffer.size();
    try {
        buffer.resize(before + qsizetype(room));
    } catch (const std::bad_alloc &) {
        damaged();
    }
    // The pointer is taken after the resize, which may move the buffer; the resize below then cuts
    // off what wasn't filled.
    const qint64 made = inflateInto(buffer.data() + before, room);
    buffer.resize(before + qsizetype(made));
    m_produced += made;
    release(m_consumed);
    // An entry is good only when it unpacks to the size its directory gives.
    if (m_ended && m_produced < m_entry.size)
        damaged();
    return made > 0;
}
