/*
 * Assembles zip, compound and BIFF bytes in memory, and runs a conversion in a forked child to see
 * its output and memory use. The builders append little-endian fields through le16 and le32, and
 * take offsets from the current size of what they have built, so the order of the appends is part
 * of the format. Where a value is known only later, put32 patches it into bytes already laid down.
 * The stream from biff can be handed to compound, and the output of deflated or deflateStored can
 * be the data of a ZipEntry with method 8.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Builders of small workbook files for the tests, and a way to measure what a conversion
// costs in memory.
namespace WorkbookSupport {

// Bits above the low 16 are dropped, so longer lengths and counts wrap.
inline void le16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline void le32(QByteArray &out, quint32 value)
{
    le16(out, value & 0xFFFF);
    le16(out, value >> 16);
}

// Overwrites in place; the four bytes from at must already exist.
inline void put32(QByteArray &out, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Bitwise CRC-32 in its reflected form. Empty input gives 0.
inline quint32 crc(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // Without the uchar cast, a signed char such as 0x80 would be sign-extended and disturb
        // the upper 24 bits.
        c ^= uchar(byte);
        // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

// Bytes wrapped in DEFLATE stored blocks: a real DEFLATE stream, without a compressor.
inline QByteArray deflateStored(const QByteArray &bytes)
{
    QByteArray out;
    qsizetype at = 0;
    // The body runs at least once, so empty input still yields a final block. 70000 bytes give
    // blocks of 65535 and 4465, the second marked last.
    do {
        const qsizetype length = std::min<qsizetype>(65535, bytes.size() - at);
        const bool last = at + length >= bytes.size();
        out.append(char(last ? 1 : 0));
        le16(out, quint32(length));
        // A stored block carries its length followed by the ones' complement, which inflaters
        // check.
        le16(out, quint32(~length & 0xFFFF));
        out.append(bytes.mid(at, length));
        at += length;
    } while (at < bytes.size());
    return out;
}

// Bytes packed as raw DEFLATE, as zip entries hold them.
inline QByteArray deflated(const QByteArray &bytes)
{
    z_stream z{};
    // Negative window bits ask zlib for raw DEFLATE, with no zlib header or trailer.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. A buffer of that size lets the single Z_FINISH
    // call below complete.
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// One entry of a zip being built; sizes may be set to lie.
struct ZipEntry {
    QString name;
    // zip() copies this as it is; for method 8 the caller packs it first.
    QByteArray data;        // as stored in the file
    quint32 method = 0;     // 0 stored, 8 DEFLATE
    // With method 8 the default would declare the packed length, so a truthful entry sets this to
    // the unpacked one.
    qint64 size = -1;       // the declared uncompressed size; -1: data's own
    qint64 compressed = -1; // the declared compressed size; -1: data's own
};

// A zip with the given entries, central directory and end record; comment after the end.
inline QByteArray zip(const QList<ZipEntry> &entries, const QByteArray &comment = {})
{
    QByteArray out;
    QByteArray directory;
    for (const ZipEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        const quint32 size = quint32(e.size >= 0 ? e.size : e.data.size());
        const quint32 compressed = quint32(e.compressed >= 0 ? e.compressed : e.data.size());
        // Taken before the local header is written, because the directory must point at that
        // header.
        const quint32 offset = quint32(out.size());
        le32(out, 0x04034B50);
        le16(out, 20);
        le16(out, 0);
        le16(out, e.method);
        le32(out, 0);
        le32(out, 0);
        le32(out, compressed);
        le32(out, size);
        le16(out, quint32(name.size()));
        le16(out, 0);
        out += name;
        out += e.data;
        le32(directory, 0x02014B50);
        le16(directory, 20);
        le16(directory, 20);
        le16(directory, 0);
        le16(directory, e.method);
        le32(directory, 0);
        le32(directory, 0);
        le32(directory, compressed);
        le32(directory, size);
        le16(directory, quint32(name.size()));
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le32(directory, 0);
        le32(directory, offset);
        directory += name;
    }
    // Must be read before the directory is appended, as the end record gives where the directory
    // begins.
    const quint32 start = quint32(out.size());
    out += directory;
    le32(out, 0x06054B50);
    le32(out, 0);
    // The count appears twice: entries on this disk, then entries in total.
    le16(out, quint32(entries.size()));
    le16(out, quint32(entries.size()));
    le32(out, quint32(directory.size()));
    le32(out, start);
    le16(out, quint32(comment.size()));
    out += comment;
    return out;
}

// A compound file of 2^shift-byte sectors holding the streams in regular sectors (the mini
// stream cutoff is 0 unless given), one directory entry each after the root.
inline QByteArray compound(const QList<std::pair<QString, QByteArray>> &streams, int shift = 9,
                           quint32 cutoff = 0)
{
    const qsizetype sector = qsizetype(1) << shift;
    // Rounds up, with a minimum of one: at 512-byte sectors, 513 bytes take two and an empty
    // stream still takes one.
    const auto sectorsFor = [&](qsizetype bytes) {
        return std::max<qsizetype>(1, (bytes + sector - 1) / sector);
    };
    const qsizetype directorySectors = sectorsFor((streams.size() + 1) * 128);
    qsizetype dataSectors = 0;
    for (const auto &stream : streams)
        dataSectors += sectorsFor(stream.second.size());
    // The FAT must also cover its own sectors. With 128 entries per sector, 1 directory and 127
    // data sectors make 129 with one FAT sector, so a second is added.
    qsizetype fatSectors = 1;
    while (fatSectors * (sector / 4) < fatSectors + directorySectors + dataSectors)
        ++fatSectors;
    // An index in this list is a sector number, so fat.size() is the next free sector. The chains
    // must therefore be added in file order: FAT, directory, data.
    QList<quint32> fat;
    for (qsizetype i = 0; i < fatSectors; ++i)
        fat.append(0xFFFFFFFD);
    const quint32 firstDirectory = quint32(fat.size());
    // The entry being added has index fat.size(), so its successor is one higher; the last ends
    // the chain.
    for (qsizetype i = 0; i < directorySectors; ++i)
        fat.append(i + 1 < directorySectors ? quint32(fat.size() + 1) : 0xFFFFFFFE);
    QByteArray directory;
    const auto entry = [&](const QString &name, int type, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (qsizetype i = 0; i < name.size() && i < 31; ++i) {
            e[2 * i] = char(name[i].unicode() & 0xFF);
            e[2 * i + 1] = char(name[i].unicode() >> 8);
        }
        // Length in bytes, counting the two-byte terminator: "Root Entry" gives 10 * 2 + 2 = 22.
        const quint32 length = quint32(std::min<qsizetype>(name.size(), 31) * 2 + 2);
        e[64] = char(length & 0xFF);
        e[65] = char(length >> 8);
        e[66] = char(type);
        put32(e, 116, start);
        put32(e, 120, size);
        directory += e;
    };
    entry(QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0);
    QByteArray data;
    for (const auto &[name, bytes] : streams) {
        const qsizetype count = sectorsFor(bytes.size());
        // Comes before the chain is added, while fat.size() is still the stream's first sector.
        entry(name, 2, quint32(fat.size()), quint32(bytes.size()));
        for (qsizetype i = 0; i < count; ++i)
            fat.append(i + 1 < count ? quint32(fat.size() + 1) : 0xFFFFFFFE);
        // Padding keeps the next stream on a sector boundary; the directory entry holds the real
        // length.
        QByteArray padded = bytes;
        padded.resize(count * sector, '\0');
        data += padded;
    }
    directory.resize(directorySectors * sector, '\0');
    while (fat.size() < fatSectors * (sector / 4))
        fat.append(0xFFFFFFFF);

    QByteArray header(512, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    for (int i = 0; i < 8; ++i)
        header[i] = signature[i];
    header[30] = char(shift);
    header[32] = char(6);
    put32(header, 48, firstDirectory);
    put32(header, 56, cutoff);
    put32(header, 60, 0xFFFFFFFE);
    put32(header, 68, 0xFFFFFFFE);
    // FAT sector i is sector i of the file. The header has room for 109 of them.
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? quint32(i) : 0xFFFFFFFF);
    // Sector 0 begins one whole sector into the file, so larger sectors need a longer header;
    // shift must be at least 9.
    header.resize(sector, '\0');
    QByteArray fatBytes;
    for (const quint32 value : fat)
        le32(fatBytes, value);
    return header + fatBytes + directory + data;
}

// One BIFF record.
inline QByteArray record(quint32 id, const QByteArray &data = {})
{
    QByteArray out;
    le16(out, id);
    le16(out, quint32(data.size()));
    return out + data;
}

inline QByteArray u16s(std::initializer_list<quint32> values)
{
    QByteArray out;
    for (const quint32 v : values)
        le16(out, v);
    return out;
}

// A BIFF8 workbook stream: globals records (BOUNDSHEETs are added for the sheets), then each
// sheet's records between its own BOF and EOF.
inline QByteArray biff(const QByteArray &globals,
                       const QList<std::pair<QString, QByteArray>> &sheets,
                       quint32 version = 0x0600)
{
    const QByteArray bof = record(0x0809, u16s({version, 0x0005, 0, 0}) + QByteArray(8, '\0'));
    QList<QByteArray> bound;
    for (const auto &sheet : sheets) {
        QByteArray data(4, '\0');
        data.append(char(0));
        data.append(char(0));
        const QByteArray name = sheet.first.toLatin1();
        data.append(char(name.size()));
        // BIFF8 names have a flag byte before the characters, where 0 means one byte per
        // character, as toLatin1 gives.
        if (version >= 0x0600)
            data.append(char(0));
        data.append(name);
        bound.append(record(0x0085, data));
    }
    // The 4 is the empty EOF record that closes the globals.
    qsizetype size = bof.size() + globals.size() + 4;
    for (const QByteArray &b : bound)
        size += b.size();
    QByteArray body;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The offset field follows the 4-byte record header. With empty globals and one sheet "A",
        // BOF takes 20 bytes, BOUNDSHEET 13 and EOF 4, so the sheet starts at 37.
        put32(bound[i], 4, quint32(size + body.size()));
        const QByteArray sheetBof =
            record(0x0809, u16s({version, 0x0010, 0, 0}) + QByteArray(8, '\0'));
        body += sheetBof + sheets[i].second + record(0x000A);
    }
    QByteArray out = bof + globals;
    for (const QByteArray &b : bound)
        out += b;
    return out + record(0x000A) + body;
}

// Runs work in a child process and gives back what it printed and how many bytes its peak
// resident memory grew beyond what the parent held when it forked.
struct Cost {
    QByteArray output;
    qint64 growth = 0;
    // Set when the child did not exit normally, such as on a signal. An exception is caught and
    // shows as the output "threw".
    bool crashed = false;
};

// The second field of statm is the resident size in pages. If the file cannot be opened the result
// is 0, and growth then covers the whole peak.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

inline Cost measure(const std::function<QByteArray()> &work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const qint64 before = residentBytes();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        QByteArray text;
        // An exception must not escape, or the child would unwind into its copy of the test
        // runner.
        try {
            text = work();
        } catch (...) {
            text = "threw";
        }
        ssize_t ignored = ::write(pipe[1], text.constData(), size_t(text.size()));
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe[1]);
    Cost cost;
    char chunk[4096];
    // Drained before waiting: a child with more output than the pipe holds would block in write
    // and never exit. The loop ends because the parent has closed its own write end.
    for (ssize_t got; (got = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
        cost.output.append(chunk, qsizetype(got));
    ::close(pipe[0]);
    int status = 0;
    // wait4 reports the usage of this child alone, so earlier measurements do not affect it. Linux
    // gives ru_maxrss in KiB, hence the 1024.
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    cost.crashed = !WIFEXITED(status);
    cost.growth = qint64(usage.ru_maxrss) * 1024 - before;
    return cost;
}

} // namespace WorkbookSupport
