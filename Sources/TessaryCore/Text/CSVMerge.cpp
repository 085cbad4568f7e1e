#include "Text/CSVMerge.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/MappedFile.h"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <thread>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How far behind the walk an input must fall before its pages are let go.
constexpr qint64 releaseStep = qint64(8) << 20;
// The longest run of kept bytes written at once.
constexpr qint64 copyStep = qint64(64) << 20;

bool isLineEnd(unsigned unit)
{
    return unit == '\n' || unit == '\r';
}

// The first place from from on holding a, b or c; n when none does.
qint64 firstOf(const char *d, qint64 from, qint64 n, char a, char b, char c)
{
    qint64 p = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (; p + 16 <= n; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb)),
                         _mm_cmpeq_epi8(block, vc));
        if (const int mask = _mm_movemask_epi8(hits))
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; p < n; ++p)
        if (d[p] == a || d[p] == b || d[p] == c)
            return p;
    return n;
}

// The same over UTF-16 code units from the even place from on: a, b and c are ASCII, looked
// for in the byte order given.
qint64 firstOfUnits(const char *d, qint64 from, qint64 n, char a, char b, char c, bool big)
{
    qint64 p = from;
#if defined(__SSE2__)
    // Each lane holds one unit as this machine reads two bytes: a big-endian unit's ASCII byte
    // lands in the lane's high half.
    const auto lane = [big](char ascii) {
        const auto u = static_cast<unsigned char>(ascii);
        return short(big ? u << 8 : u);
    };
    const __m128i va = _mm_set1_epi16(lane(a));
    const __m128i vb = _mm_set1_epi16(lane(b));
    const __m128i vc = _mm_set1_epi16(lane(c));
    for (; p + 16 <= n; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, va), _mm_cmpeq_epi16(block, vb)),
                         _mm_cmpeq_epi16(block, vc));
        if (const int mask = _mm_movemask_epi8(hits))
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    const auto *bytes = reinterpret_cast<const unsigned char *>(d);
    for (; p + 2 <= n; p += 2) {
        const unsigned u =
            big ? unsigned(bytes[p]) << 8 | bytes[p + 1] : unsigned(bytes[p + 1]) << 8 | bytes[p];
        if (u == static_cast<unsigned char>(a) || u == static_cast<unsigned char>(b) ||
            u == static_cast<unsigned char>(c))
            return p;
    }
    return n;
}

} // namespace

CSVMerge::Output::Output(Platform::FileDescriptor file, QString path)
    : handle(std::move(file))
    , buffer(static_cast<char *>(std::malloc(size_t(1) << 20)))
    , m_path(std::move(path))
{
    if (!buffer)
        throw std::bad_alloc();
}

CSVMerge::Output::Output(QByteArray *into)
    : size(1 << 16)
    , m_into(into)
{
    buffer = static_cast<char *>(std::malloc(size_t(size)));
    if (!buffer)
        throw std::bad_alloc();
}

CSVMerge::Output::~Output()
{
    std::free(buffer);
}

void CSVMerge::Output::flush()
{
    if (m_into)
        m_into->append(buffer, used);
    else
        written(buffer, used);
    used = 0;
}

void CSVMerge::Output::written(const char *bytes, qint64 n)
{
    Platform::writeAll(handle.get(), bytes, n, m_path);
    // As for copies: the disk starts on what is written now, so the final sync has little left.
    m_unhinted += n;
    if (m_unhinted >= hintStep) {
        ::sync_file_range(handle.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        m_unhinted = 0;
    }
}

void CSVMerge::Output::write(const char *bytes, qint64 n)
{
    if (n <= 0)
        return;
    before = n >= 2 ? static_cast<unsigned char>(bytes[n - 2]) : last;
    last = static_cast<unsigned char>(bytes[n - 1]);
    if (used > 0 && size - used < n)
        flush();
    if (n > size) {
        if (m_into)
            m_into->append(bytes, n);
        else
            written(bytes, n);
        return;
    }
    std::memcpy(buffer + used, bytes, size_t(n));
    used += n;
}

void CSVMerge::Output::write(char byte)
{
    before = last;
    last = static_cast<unsigned char>(byte);
    if (used == size)
        flush();
    buffer[used++] = byte;
}

void CSVMerge::Output::copy(int source, qint64 offset, const char *bytes, qint64 n)
{
    // Short runs go through the buffer; long ones skip a trip through memory.
    if (source < 0 || m_into || n < (qint64(1) << 20)) {
        write(bytes, n);
        return;
    }
    flush();
    const qint64 copied = Platform::copyRange(source, offset, handle.get(), n, m_path);
    write(bytes + copied, n - copied);
    before = static_cast<unsigned char>(bytes[n - 2]);
    last = static_cast<unsigned char>(bytes[n - 1]);
    // The disk starts on what is copied now rather than on all of it at the final sync, which
    // is where a failure is reported: this is only a hint.
    ::sync_file_range(handle.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void CSVMerge::Output::restart()
{
    used = 0;
    if (::ftruncate(handle.get(), 0) != 0 || ::lseek(handle.get(), 0, SEEK_SET) != 0)
        throw Platform::fileError(Platform::FileAction::write, m_path, errno);
}

void CSVMerge::Output::close()
{
    flush();
    if (!m_into)
        handle.close(m_path);
}

void CSVMerge::run(const QString &written, const QString &source, const QString &to) const
{
    const auto draft = Platform::MappedFile::open(written);
    const auto original = Platform::MappedFile::open(source);
    Output out(Platform::createPrivateFile(to), to);
    // The walk never comes back: what lies behind it reads again from disk if ever wanted, so
    // what the inputs hold in memory stays flat however large the files are.
    qint64 releasedWritten = 0;
    qint64 releasedSource = 0;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    merge(draft->data(), draft->size(), original->data(), original->size(), out,
          [&](qint64 writtenDone, qint64 sourceDone) {
              const qint64 w = writtenDone / page * page;
              const qint64 s = sourceDone / page * page;
              if (w > releasedWritten) {
                  draft->release(releasedWritten, w - releasedWritten);
                  releasedWritten = w;
              }
              if (s > releasedSource) {
                  original->release(releasedSource, s - releasedSource);
                  releasedSource = s;
              }
          });
    out.close();
}

void CSVMerge::prepare() const
{
    m_sources.clear();
    if (sources)
        for (const std::optional<qint64> &j : *sources)
            m_sources.push_back(j.value_or(-1));
    m_stops.fill(false);
    m_stops[static_cast<unsigned char>(delimiter)] = true;
    m_stops['\n'] = true;
    m_stops['\r'] = true;
}

// Code units of one byte.
struct OneByte {
    static constexpr qint64 width = 1;
    static unsigned at(const char *d, qint64 p) { return static_cast<unsigned char>(d[p]); }
};

// UTF-16 code units, in either byte order.
template <bool big> struct TwoBytes {
    static constexpr qint64 width = 2;
    static constexpr bool bigEndian = big;
    static unsigned at(const char *d, qint64 p)
    {
        const auto *b = reinterpret_cast<const unsigned char *>(d + p);
        return big ? unsigned(b[0]) << 8 | b[1] : unsigned(b[1]) << 8 | b[0];
    }
};

namespace {

// Where a run of code units at p goes on past the line end there: CR LF is one.
template <class U> qint64 pastLineEnd(const char *d, qint64 p, qint64 n)
{
    constexpr qint64 w = U::width;
    if (p >= n)
        return p;
    return U::at(d, p) == '\r' && p + w < n && U::at(d, p + w) == '\n' ? p + 2 * w : p + w;
}

// Where a quoted field's inside, starting at from, ends: the end of its text, and whether a
// quote closed it.
struct Quoted {
    qint64 end;
    bool closed;
};

// A quoted field in which a quote is written twice: only quotes matter inside, so the walk
// jumps from one to the next.
template <class U> Quoted pastDoubledQuotes(const char *d, qint64 from, qint64 n, char quote)
{
    constexpr qint64 w = U::width;
    const unsigned q = static_cast<unsigned char>(quote);
    qint64 p = from;
    for (;;) {
        if constexpr (w == 1) {
            const void *found = p < n ? std::memchr(d + p, quote, size_t(n - p)) : nullptr;
            p = found ? static_cast<const char *>(found) - d : n;
        } else {
            while (p < n && U::at(d, p) != q)
                p += w;
        }
        if (p >= n)
            return {n, false};
        if (p + w < n && U::at(d, p + w) == q) {
            p += 2 * w;
            continue;
        }
        return {p + w, true};
    }
}

// A quoted field in which an escape, not a second quote, marks a quote or an escape.
template <class U>
Quoted pastEscapedQuotes(const char *d, qint64 from, qint64 n, char quote, char escape)
{
    constexpr qint64 w = U::width;
    const unsigned q = static_cast<unsigned char>(quote);
    const unsigned e = static_cast<unsigned char>(escape);
    qint64 p = from;
    while (p < n) {
        const unsigned u = U::at(d, p);
        if (u == e && p + w < n && (U::at(d, p + w) == q || U::at(d, p + w) == e)) {
            p += 2 * w;
            continue;
        }
        p += w;
        if (u == q)
            return {p, true};
    }
    return {p, false};
}

} // namespace

unsigned CSVMerge::unitAt(const char *d, qint64 p) const
{
    if (unit == 1)
        return OneByte::at(d, p);
    return bigEndian ? TwoBytes<true>::at(d, p) : TwoBytes<false>::at(d, p);
}

void CSVMerge::mark(char ascii, Output &out) const
{
    if (unit == 1) {
        out.write(ascii);
    } else if (bigEndian) {
        out.write('\0');
        out.write(ascii);
    } else {
        out.write(ascii);
        out.write('\0');
    }
}

int CSVMerge::lastUnit(const Output &out) const
{
    if (unit == 1)
        return out.last;
    if (out.before < 0)
        return -1;
    return bigEndian ? out.before << 8 | out.last : out.last << 8 | out.before;
}

void CSVMerge::scan(Bytes in, qint64 at, Record &record, bool isSource) const
{
    if (unit == 1)
        scanIn<OneByte>(in, at, record, isSource);
    else if (bigEndian)
        scanIn<TwoBytes<true>>(in, at, record, isSource);
    else
        scanIn<TwoBytes<false>>(in, at, record, isSource);
}

qint64 CSVMerge::pastGaps(Bytes in, qint64 at) const
{
    if (unit == 1)
        return pastGapsIn<OneByte>(in, at);
    return bigEndian ? pastGapsIn<TwoBytes<true>>(in, at) : pastGapsIn<TwoBytes<false>>(in, at);
}

qint64 CSVMerge::dataStart(Bytes source) const
{
    if (unit == 1)
        return dataStartIn<OneByte>(source);
    return bigEndian ? dataStartIn<TwoBytes<true>>(source) : dataStartIn<TwoBytes<false>>(source);
}

void CSVMerge::pass(Bytes in, qint64 at, qint64 &contentEnd, qint64 &next, Record &scratch) const
{
    if (unit == 1)
        passIn<OneByte>(in, at, contentEnd, next, scratch);
    else if (bigEndian)
        passIn<TwoBytes<true>>(in, at, contentEnd, next, scratch);
    else
        passIn<TwoBytes<false>>(in, at, contentEnd, next, scratch);
}

template <class U> qint64 CSVMerge::fieldEndIn(Bytes in, qint64 at, bool &open) const
{
    constexpr qint64 w = U::width;
    const char *d = in.data;
    const qint64 n = in.size;
    qint64 p = at;
    if (p < n && U::at(d, p) == static_cast<unsigned char>(quote)) {
        const Quoted quoted = escape == quote ? pastDoubledQuotes<U>(d, p + w, n, quote)
                                              : pastEscapedQuotes<U>(d, p + w, n, quote, escape);
        p = quoted.end;
        open = !quoted.closed;
    }
    while (p < n) {
        const unsigned u = U::at(d, p);
        if (u < 256 && m_stops[u])
            return p;
        p += w;
    }
    return p;
}

template <class U> void CSVMerge::scanIn(Bytes in, qint64 at, Record &record, bool isSource) const
{
    constexpr qint64 w = U::width;
    const unsigned delim = static_cast<unsigned char>(delimiter);
    record.fields.clear();
    record.start = at;
    record.open = false;
    qint64 p = at;
    for (;;) {
        Field field;
        field.start = p;
        p = fieldEndIn<U>(in, p, record.open);
        field.end = p;
        if (record.open) {
            // The line end the text stops at is the record's: the reader ends the row there.
            while (field.end > field.start + w && isLineEnd(U::at(in.data, field.end - w)))
                field.end -= w;
            record.fields.push_back(field);
            record.contentEnd = field.end;
            record.next = in.size;
            return;
        }
        record.fields.push_back(field);
        if (p < in.size && U::at(in.data, p) == delim) {
            p += w;
            continue;
        }
        record.contentEnd = p;
        p = pastLineEnd<U>(in.data, p, in.size);
        record.next = isSource ? pastGaps(in, p) : p;
        return;
    }
}

template <class U> qint64 CSVMerge::pastGapsIn(Bytes in, qint64 at) const
{
    constexpr qint64 w = U::width;
    const char *d = in.data;
    const qint64 n = in.size;
    qint64 p = at;
    for (;;) {
        // In a one-column file a blank line is a row of one empty field, not a gap.
        if (p < n && columns >= 2 && isLineEnd(U::at(d, p))) {
            p += w;
            continue;
        }
        if (p < n && comment && U::at(d, p) == static_cast<unsigned char>(*comment)) {
            while (p < n && !isLineEnd(U::at(d, p)))
                p += w;
            p = pastLineEnd<U>(d, p, n);
            continue;
        }
        return p;
    }
}

bool CSVMerge::countsRows(Bytes source, qint64 from, qint64 counted) const
{
    Record scratch;
    qint64 count = counted;
    qint64 contentEnd = 0;
    for (qint64 p = from; p < source.size;) {
        pass(source, p, contentEnd, p, scratch);
        ++count;
    }
    return count - (header ? 1 : 0) == rows;
}

template <class U> qint64 CSVMerge::dataStartIn(Bytes source) const
{
    constexpr qint64 w = U::width;
    const char *s = source.data;
    const qint64 n = source.size;
    qint64 at = 0;
    if (w == 1 && n >= 3 && std::memcmp(s, "\xEF\xBB\xBF", 3) == 0)
        at = 3;
    if (w == 2 && n >= 2 && U::at(s, 0) == 0xFEFF)
        at = 2;
    for (qint64 line = 0; line < skip && at < n; ++line) {
        while (at < n && !isLineEnd(U::at(s, at)))
            at += w;
        at = pastLineEnd<U>(s, at, n);
    }
    return pastGaps(source, at);
}

template <class U>
void CSVMerge::passIn(Bytes in, qint64 at, qint64 &contentEnd, qint64 &next, Record &scratch) const
{
    // Only a quote opening a field needs a closer look; the rest is a search for the first of
    // three units, sixteen bytes at a time where they are bytes.
    constexpr qint64 w = U::width;
    const char *d = in.data;
    const qint64 n = in.size;
    const unsigned q = static_cast<unsigned char>(quote);
    qint64 p = at;
    for (;;) {
        qint64 x = p;
        if constexpr (w == 1) {
            x = firstOf(d, p, n, '\n', '\r', quote);
        } else {
            x = firstOfUnits(d, p, n, '\n', '\r', quote, U::bigEndian);
        }
        if (x == n || U::at(d, x) != q) {
            contentEnd = x;
            next = pastGaps(in, pastLineEnd<U>(d, x, n));
            return;
        }
        if (x != at && U::at(d, x - w) != static_cast<unsigned char>(delimiter)) {
            p = x + w; // a quote inside a bare field is only a character
            continue;
        }
        if (escape != quote) {
            // Escapes inside quotes need the record walk.
            scanIn<U>(in, at, scratch, true);
            contentEnd = scratch.contentEnd;
            next = scratch.next;
            return;
        }
        // A quoted field, which may hold line ends: on past its closing quote.
        p = std::min(pastDoubledQuotes<U>(d, x + w, n, quote).end, n);
    }
}

bool CSVMerge::onSource(const QString &source, const QString &to,
                        const std::function<bool(Patching &, Output &)> &body)
{
    const Platform::FileDescriptor file = Platform::FileDescriptor::openForReading(source);
    const auto original = Platform::MappedFile::open(source);
    Output out(Platform::createPrivateFile(to), to);
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    Patching patching{.source = original->data(),
                      .sourceSize = original->size(),
                      .done =
                          [&](qint64 from, qint64 until) {
                              const qint64 start = (from + page - 1) / page * page;
                              const qint64 end = until / page * page;
                              if (end > start)
                                  original->release(start, end - start);
                          },
                      .descriptor = file.get()};
    const bool whole = body(patching, out);
    out.close();
    return whole;
}

bool CSVMerge::patch(const QString &source, const QString &to, const Edits &edits,
                     const std::optional<QString> &kept, const std::optional<QString> &added) const
{
    std::shared_ptr<const Platform::MappedFile> list;
    if (kept)
        list = Platform::MappedFile::open(*kept);
    std::shared_ptr<const Platform::MappedFile> rowsAdded;
    if (added)
        rowsAdded = Platform::MappedFile::open(*added);
    return onSource(source, to, [&](Patching &patching, Output &out) {
        patching.kept = list ? list->data() : nullptr;
        patching.keptSize = list ? list->size() : 0;
        patching.added = rowsAdded ? rowsAdded->data() : nullptr;
        patching.addedSize = rowsAdded ? rowsAdded->size() : 0;
        return patch(patching, edits, out);
    });
}

bool CSVMerge::stream(const QString &source, const QString &to, const Edits &edits,
                      const Order &order, const std::vector<qint64> &copied) const
{
    return onSource(source, to, [&](Patching &patching, Output &out) {
        return stream(patching, edits, order, copied, out);
    });
}

void CSVMerge::patchRecord(Bytes source, const Record &record,
                           const std::map<qint64, std::optional<QByteArray>> &cells,
                           Output &out) const
{
    const qint64 f = qint64(record.fields.size());
    const qint64 n = std::max(f, columns);
    for (qint64 i = 0; i < n; ++i) {
        if (i > 0)
            mark(delimiter, out);
        const auto found = cells.find(i);
        const Field *kept = i < f ? &record.fields[size_t(i)] : nullptr;
        if (found == cells.end()) {
            if (kept)
                out.write(source.data + kept->start, kept->size());
            continue;
        }
        put(found->second, source, kept, nullptr, columns, out);
    }
}

std::optional<qint64> CSVMerge::number(Bytes in, const Field &field)
{
    if (field.size() == 0)
        return std::nullopt;
    qint64 value = 0;
    for (qint64 i = field.start; i < field.end; ++i) {
        const char byte = in.data[i];
        if (byte < '0' || byte > '9')
            return std::nullopt;
        const int digit = byte - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

QByteArray CSVMerge::unquoted(Bytes in, const Field &field) const
{
    if (!isQuoted(in, field))
        return QByteArray(in.data + field.start, field.size());
    const qint64 w = unit;
    const unsigned q = static_cast<unsigned char>(quote);
    const unsigned e = static_cast<unsigned char>(escape);
    QByteArray text;
    text.reserve(field.size());
    const qint64 end = field.end - w;
    for (qint64 i = field.start + w; i < end; i += w) {
        const unsigned u = unitAt(in.data, i);
        if (u == e && i + w < end && (unitAt(in.data, i + w) == q || unitAt(in.data, i + w) == e))
            i += w;
        text.append(in.data + i, w);
    }
    return text;
}

bool CSVMerge::isQuoted(Bytes in, const Field &field) const
{
    const unsigned q = static_cast<unsigned char>(quote);
    return field.size() >= 2 * unit && unitAt(in.data, field.start) == q &&
           unitAt(in.data, field.end - unit) == q;
}

namespace {

// Reads a field's text byte by byte: a quoted field's inside with its escapes undone, an
// unquoted field's bytes.
struct FieldText {
    const char *d;
    qint64 p;
    qint64 end;
    bool quoted;
    char quote;
    char escape;
    // The next byte of the text, or -1 at its end.
    int next()
    {
        if (p >= end)
            return -1;
        char byte = d[p++];
        if (quoted && byte == escape && p < end && (d[p] == quote || d[p] == escape))
            byte = d[p++];
        return static_cast<unsigned char>(byte);
    }
};

} // namespace

bool CSVMerge::same(Bytes source, const Field &a, Bytes written, const Field &b) const
{
    if (a.size() == b.size() &&
        std::memcmp(source.data + a.start, written.data + b.start, size_t(a.size())) == 0)
        return true;
    const bool quotedA = isQuoted(source, a);
    const bool quotedB = isQuoted(written, b);
    if (!quotedA && !quotedB)
        return false;
    FieldText x{
        source.data, quotedA ? a.start + 1 : a.start, quotedA ? a.end - 1 : a.end, quotedA, quote,
        escape};
    FieldText y{
        written.data, quotedB ? b.start + 1 : b.start, quotedB ? b.end - 1 : b.end, quotedB, quote,
        escape};
    for (;;) {
        const int i = x.next();
        const int j = y.next();
        if (i != j)
            return false;
        if (i < 0)
            return true;
    }
}

void CSVMerge::add(Bytes in, const Field &field, bool quoted, Output &out) const
{
    if (!quoted || field.size() == 0 || isQuoted(in, field)) {
        out.write(in.data + field.start, field.size());
        return;
    }
    out.write(quote);
    for (qint64 i = field.start; i < field.end; ++i) {
        const char byte = in.data[i];
        if (byte == quote || byte == escape)
            out.write(escape);
        out.write(byte);
    }
    out.write(quote);
}

bool CSVMerge::unchanged(Bytes written, const Record &record, Bytes source,
                         const Record &over) const
{
    const qint64 n = qint64(record.fields.size()) - 1;
    const qint64 f = qint64(over.fields.size());
    for (qint64 i = 0; i < n; ++i) {
        const Field &w = record.fields[size_t(i + 1)];
        if (!(i < f ? same(source, over.fields[size_t(i)], written, w) : w.size() == 0))
            return false;
    }
    return true;
}

void CSVMerge::write(Bytes written, const Record &record, Bytes source, const Record &over,
                     Output &out) const
{
    const qint64 n = qint64(record.fields.size()) - 1;
    const qint64 f = qint64(over.fields.size());
    if (!sources && unchanged(written, record, source, over)) {
        out.write(source.data + over.start, over.contentEnd - over.start);
        return;
    }
    for (qint64 i = 0; i < n; ++i) {
        if (i > 0)
            out.write(delimiter);
        const Field &w = record.fields[size_t(i + 1)];
        std::optional<qint64> j = i;
        if (sources)
            j = i < sources->size() ? sources->at(i) : std::nullopt;
        if (j && *j >= 0 && *j < f) {
            const Field &s = over.fields[size_t(*j)];
            if (same(source, s, written, w))
                out.write(source.data + s.start, s.size());
            else if (w.size() == 0 && n == 1) {
                out.write(quote);
                out.write(quote);
            } else
                add(written, w, isQuoted(source, s), out);
        } else {
            out.write(written.data + w.start, w.size());
        }
    }
    if (!sources) {
        for (qint64 i = n; i < f; ++i) {
            out.write(delimiter);
            const Field &s = over.fields[size_t(i)];
            out.write(source.data + s.start, s.size());
        }
    }
}

void CSVMerge::fresh(Bytes written, const Record &record, Bytes source, const Record *last,
                     Output &out) const
{
    const qint64 n = qint64(record.fields.size()) - 1;
    for (qint64 i = 0; i < n; ++i) {
        if (i > 0)
            out.write(delimiter);
        const Field &w = record.fields[size_t(i + 1)];
        if (w.size() == 0 && n == 1) {
            out.write(quote);
            out.write(quote);
            continue;
        }
        std::optional<qint64> j = i;
        if (sources)
            j = i < sources->size() ? sources->at(i) : std::nullopt;
        if (!last || !j || *j < 0 || *j >= qint64(last->fields.size()))
            out.write(written.data + w.start, w.size());
        else
            add(written, w, isQuoted(source, last->fields[size_t(*j)]), out);
    }
}

void CSVMerge::write(Bytes written, qint64 from, Output &out) const
{
    Record record;
    qint64 p = from;
    while (p < written.size) {
        scan(written, p, record, false);
        p = record.next;
        if (record.fields.size() > 1)
            out.write(written.data + record.fields[1].start,
                      record.contentEnd - record.fields[1].start);
        out.write('\n');
    }
}

// The whole way's walk: the database's records in turn, each matched to the source row it names
// and written from its bytes, or written fresh. The source's bytes after a row (its line end,
// blank and comment lines) are held back until the next record shows whether they go with it.
class CSVMerge::Merging final {
public:
    Merging(const CSVMerge &merge, Bytes written, Bytes source, Output &out,
            const std::function<void(qint64, qint64)> &done)
        : m_merge(merge)
        , m_written(written)
        , m_source(source)
        , m_out(out)
        , m_done(done)
        , m_start(merge.dataStart(source))
        , m_p(m_start)
        , m_currentStart(m_start)
        , m_currentEnd(m_start)
        , m_currentNext(m_start)
    {
    }

    void run();

private:
    enum class Pending { nothing, range, newline };

    // The file's line ending, after its first record, for the rows written fresh.
    void settleEnding();
    // The header: the source's, or with sources the names of columns added or renamed.
    void header();
    void headerNames(const Record &head);
    // Writes what is held back: the bytes after the last row, or the line end a fresh row owes
    // (at the end only where the source ends with one).
    void emit(bool final);
    // One record of the database's.
    void step();
    // Walks the source up to row; true when that row was passed over by its bytes alone, the
    // database having written it exactly as it stands.
    bool reach(qint64 row);
    bool passUnchanged();
    // The source row reached, scanned into m_current if it was only passed over.
    void scanCurrent();
    void keepRow(bool copied);
    void freshRow();
    void hold(qint64 from, qint64 to);

    const CSVMerge &m_merge;
    const Bytes m_written;
    const Bytes m_source;
    Output &m_out;
    const std::function<void(qint64, qint64)> &m_done;
    const qint64 m_start;
    QByteArray m_ending = QByteArrayLiteral("\n");
    bool m_endsWithNewline = false;
    Pending m_pending = Pending::nothing;
    qint64 m_rangeStart = 0;
    qint64 m_rangeEnd = 0;
    qint64 m_w = 0; // in written
    qint64 m_p = 0; // in the source
    Record m_record;
    Record m_current;
    qint64 m_last = -1; // the last source row reached
    qint64 m_reported = 0;
    // Whether the last source row reached was scanned into m_current, or only passed over by
    // its bytes when the written record repeats it exactly (its fields are scanned later if
    // needed).
    bool m_scanned = false;
    qint64 m_currentStart = 0;
    qint64 m_currentEnd = 0;
    qint64 m_currentNext = 0;
};

void CSVMerge::Merging::run()
{
    // The row count check reads the same records the walk reads, so both happen in one pass: an
    // unexpected count throws the walk's output away for the fallback.
    m_out.write(m_source.data, m_start);
    settleEnding();
    header();
    // The header counts as a record only where the source has one.
    const bool headerScanned = m_merge.header && m_written.size > 0 && m_start < m_source.size;
    while (m_w < m_written.size)
        step();
    // Source rows after the last one written are deleted rows, but they count.
    if (!m_merge.countsRows(m_source, m_p, (headerScanned ? 1 : 0) + m_last + 1)) {
        m_out.restart();
        m_merge.write(m_written, 0, m_out);
        return;
    }
    emit(true);
}

void CSVMerge::Merging::settleEnding()
{
    const char *s = m_source.data;
    Record first;
    m_merge.scan(m_source, m_start, first, true);
    if (first.contentEnd < m_source.size && s[first.contentEnd] == '\r')
        m_ending = first.contentEnd + 1 < m_source.size && s[first.contentEnd + 1] == '\n'
                       ? QByteArrayLiteral("\r\n")
                       : QByteArrayLiteral("\r");
    m_endsWithNewline = m_source.size > 0 && isLineEnd(s[m_source.size - 1]);
}

void CSVMerge::Merging::header()
{
    if (!m_merge.header || m_written.size == 0)
        return;
    Record head;
    m_merge.scan(m_written, m_w, m_record, false);
    m_w = m_record.next;
    m_merge.scan(m_source, m_p, head, true);
    m_p = head.next;
    if (m_merge.sources)
        headerNames(head);
    else
        m_out.write(m_source.data + head.start, head.contentEnd - head.start);
    hold(head.contentEnd, head.next);
}

void CSVMerge::Merging::headerNames(const Record &head)
{
    const qint64 n = qint64(m_record.fields.size()) - 1;
    for (qint64 k = 0; k < n; ++k) {
        if (k > 0)
            m_out.write(m_merge.delimiter);
        const std::optional<qint64> from =
            k < m_merge.sources->size() ? m_merge.sources->at(k) : std::nullopt;
        if (from && *from >= 0 && *from < qint64(head.fields.size()) && k < m_merge.named.size() &&
            m_merge.named[k]) {
            const Field &kept = head.fields[size_t(*from)];
            m_out.write(m_source.data + kept.start, kept.size());
        } else {
            const Field &name = m_record.fields[size_t(k + 1)];
            m_out.write(m_written.data + name.start, name.size());
        }
    }
}

void CSVMerge::Merging::emit(bool final)
{
    if (m_pending == Pending::nothing)
        return;
    if (m_pending == Pending::range && m_rangeEnd > m_rangeStart) {
        m_out.write(m_source.data + m_rangeStart, m_rangeEnd - m_rangeStart);
        return;
    }
    if (!final || (m_pending == Pending::newline && m_endsWithNewline))
        m_out.write(m_ending.constData(), m_ending.size());
}

void CSVMerge::Merging::step()
{
    emit(false);
    m_merge.scan(m_written, m_w, m_record, false);
    const qint64 from = m_record.start;
    m_w = m_record.next;
    const std::optional<qint64> row = number(m_written, m_record.fields.front());
    const bool copied = row && reach(*row);
    if (row && m_last == *row)
        keepRow(copied);
    else
        freshRow();
    if (m_done && from - m_reported >= releaseStep) {
        m_reported = from;
        m_done(from, m_currentStart);
    }
}

bool CSVMerge::Merging::reach(qint64 row)
{
    while (m_last < row && m_p < m_source.size) {
        ++m_last;
        if (m_last == row && !m_merge.sources && m_record.fields.size() > 1 && passUnchanged())
            return true;
        m_merge.scan(m_source, m_p, m_current, true);
        m_scanned = true;
        m_currentStart = m_current.start;
        m_currentEnd = m_current.contentEnd;
        m_currentNext = m_current.next;
        m_p = m_current.next;
    }
    return false;
}

bool CSVMerge::Merging::passUnchanged()
{
    // A row the database wrote as it stands in the source needs no field walk.
    const char *s = m_source.data;
    const qint64 begin = m_record.fields[1].start;
    const qint64 length = m_record.contentEnd - begin;
    const qint64 end = m_p + length;
    const bool ended = m_record.contentEnd < m_written.size || end == m_source.size;
    if (!ended || end > m_source.size || (end < m_source.size && !isLineEnd(s[end])) ||
        std::memcmp(s + m_p, m_written.data + begin, size_t(length)) != 0)
        return false;
    qint64 after = end;
    if (after < m_source.size)
        after += s[after] == '\r' && after + 1 < m_source.size && s[after + 1] == '\n' ? 2 : 1;
    m_currentStart = m_p;
    m_currentEnd = end;
    m_currentNext = m_merge.pastGaps(m_source, after);
    m_scanned = false;
    m_p = m_currentNext;
    return true;
}

void CSVMerge::Merging::scanCurrent()
{
    if (m_scanned)
        return;
    m_merge.scan(m_source, m_currentStart, m_current, true);
    m_scanned = true;
}

void CSVMerge::Merging::keepRow(bool copied)
{
    if (copied) {
        m_out.write(m_source.data + m_currentStart, m_currentEnd - m_currentStart);
    } else {
        scanCurrent();
        m_merge.write(m_written, m_record, m_source, m_current, m_out);
    }
    hold(m_currentEnd, m_currentNext);
}

void CSVMerge::Merging::freshRow()
{
    if (m_last >= 0)
        scanCurrent();
    m_merge.fresh(m_written, m_record, m_source, m_last >= 0 ? &m_current : nullptr, m_out);
    m_pending = Pending::newline;
}

void CSVMerge::Merging::hold(qint64 from, qint64 to)
{
    m_pending = Pending::range;
    m_rangeStart = from;
    m_rangeEnd = to;
}

void CSVMerge::merge(const char *writtenData, qint64 writtenSize, const char *sourceData,
                     qint64 sourceSize, Output &out,
                     const std::function<void(qint64, qint64)> &done) const
{
    prepare();
    Merging(*this, {writtenData, writtenSize}, {sourceData, sourceSize}, out, done).run();
}

CSVMerge::Records::Records(const CSVMerge &dialect)
    : m_dialect(dialect)
{
    m_dialect.prepare();
}

void CSVMerge::Records::add(QByteArrayView piece)
{
    if (m_held.isEmpty() && piece.size() >= m_due) {
        m_held = piece.sliced(walk(piece, false)).toByteArray();
    } else {
        m_held.append(piece);
        if (m_held.size() < m_due)
            return;
        m_held.remove(0, walk(m_held, false));
    }
    // A record longer than a piece is walked again only once what is held has doubled.
    m_due = std::max<qint64>(qint64(1) << 20, 2 * m_held.size());
}

qint64 CSVMerge::Records::finish()
{
    walk(m_held, true);
    m_held.clear();
    return m_count;
}

qint64 CSVMerge::Records::walk(QByteArrayView in, bool last)
{
    const Bytes bytes{in.data(), in.size()};
    qint64 at = 0;
    if (!m_started) {
        // The byte-order mark and the skipped lines lie in the first piece but for a very long
        // line.
        at = m_dialect.dataStart(bytes);
        if (at >= bytes.size && !last)
            return 0;
        m_started = true;
    }
    Record scratch;
    while (at < bytes.size) {
        qint64 contentEnd = 0;
        qint64 next = 0;
        m_dialect.pass(bytes, at, contentEnd, next, scratch);
        // A record that reaches the end may go on: a quoted field, a line end cut between CR
        // and LF, a comment line after it.
        if (next >= bytes.size && !last)
            break;
        ++m_count;
        at = next;
    }
    return at;
}
