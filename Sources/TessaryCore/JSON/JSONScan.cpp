#include "JSON/JSONScan.h"

#include "Base/Log.h"
#include "JSON/JSONReasons.h"
#include "JSON/JSONValue.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that end a bare token: white space, a comma, a closing bracket or brace.
constexpr std::array<bool, 256> plainEnds = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {' ', '\t', '\n', '\r', ',', ']', '}'})
        table[c] = true;
    return table;
}();

inline bool endsPlain(char c)
{
    return plainEnds[static_cast<unsigned char>(c)];
}

// Bit i of each mask stands for byte i of a 64-byte block.
struct Block {
    quint64 quote = 0;
    quint64 backslash = 0;
    quint64 open = 0;  // "[" or "{"
    quint64 close = 0; // "]" or "}"
};

inline Block classify(const char *p)
{
    Block block;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i open = _mm_set1_epi8('{');  // "[" | 0x20 is "{"
    const __m128i close = _mm_set1_epi8('}'); // "]" | 0x20 is "}"
    const __m128i lower = _mm_set1_epi8(0x20);
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        const __m128i folded = _mm_or_si128(v, lower);
        const int shift = 16 * k;
        block.quote |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))) << shift;
        block.backslash |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash))))
                           << shift;
        block.open |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, open)))) << shift;
        block.close |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, close)))) << shift;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const char c = p[i];
        const quint64 bit = quint64(1) << i;
        if (c == '"')
            block.quote |= bit;
        else if (c == '\\')
            block.backslash |= bit;
        else if (c == '[' || c == '{')
            block.open |= bit;
        else if (c == ']' || c == '}')
            block.close |= bit;
    }
#endif
    return block;
}

// Bit i becomes the parity of the set bits at positions 0 to i.
inline quint64 prefixXor(quint64 x)
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Counted without the POPCNT instruction, which the baseline x86-64 lacks.
inline int ones(quint64 x)
{
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
}

inline bool hasBackslash(const char *from, qsizetype size)
{
    return size > 0 && std::memchr(from, '\\', size_t(size)) != nullptr;
}

inline char folded(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Whether hay holds needle, A to Z of hay compared as a to z; needle is lower case already.
bool foldedContains(const char *hay, qsizetype size, const QByteArray &needle)
{
    const qsizetype m = needle.size();
    if (m == 0)
        return true;
    if (m > size)
        return false;
    const char first = needle.at(0);
    const char *rest = needle.constData() + 1;
    for (qsizetype i = 0; i + m <= size; ++i) {
        if (folded(hay[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < m && folded(hay[i + k]) == rest[k - 1])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace

// What validating the top value for the records search keeps on the way: the shapes of the
// member values down the top object's chain (so the search doesn't validate them again),
// whether a bare token held a bracket, a brace or a quote (where listing a container, which
// only counts brackets, could see it otherwise than validation did), and, when asked, the top
// value's own children.
struct JSONScan::Memo {
    QHash<qsizetype, Shape> shapes;
    bool oddTokens = false;
    Children *top = nullptr;
};

void JSONScan::watch(std::function<void(qsizetype)> passed)
{
    m_passed = std::move(passed);
    m_reported = 0;
    m_reportAt = m_passed ? 0 : std::numeric_limits<qsizetype>::max();
}

void JSONScan::report(qsizetype at) const
{
    m_reported = at;
    m_reportAt = at + (qsizetype(16) << 20);
    if (m_passed)
        m_passed(at);
}

qsizetype JSONScan::start() const
{
    qsizetype at = skipSpace(0);
    if (m_count - at >= 3 && quint8(m_bytes[at]) == 0xEF && quint8(m_bytes[at + 1]) == 0xBB &&
        quint8(m_bytes[at + 2]) == 0xBF)
        at = skipSpace(at + 3);
    return at;
}

namespace {

// A helper of a shared walk keeps a failure's reason and place here instead of counting its
// line: most of its walks start from wrong guesses and fail, and counting lines from the
// start of the file for each would cost far more than the walk. The caller counts them for
// the one failure it throws.
struct Deferred {
    bool set = false;
    QString reason;
    qsizetype at = 0;
};
thread_local Deferred *deferred = nullptr;

} // namespace

EngineError JSONScan::failure(const QString &reason, qsizetype at) const
{
    if (deferred) {
        deferred->set = true;
        deferred->reason = reason;
        deferred->at = at;
        return EngineError(reason);
    }
    const qsizetype upto = std::clamp<qsizetype>(at, 0, m_count);
    qsizetype line = 1;
    const char *p = m_bytes;
    const char *stop = m_bytes + upto;
    while (p < stop) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        if (!p)
            break;
        ++line;
        ++p;
    }
    //: The sentence for a JSON file that doesn't read: the reason, then the line number
    return EngineError(QCoreApplication::translate("JSON", "The JSON doesn't read: %1 on line %2.")
                           .arg(reason, QLocale().toString(qlonglong(line))));
}

qsizetype JSONScan::stringEnd(qsizetype quote) const
{
    qsizetype i = quote + 1;
#if defined(__SSE2__)
    const __m128i q = _mm_set1_epi8('"');
    const __m128i b = _mm_set1_epi8('\\');
    while (i + 16 <= m_count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_bytes + i));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, q), _mm_cmpeq_epi8(v, b)));
        if (mask == 0) {
            i += 16;
            progress(i); // a long string is a long walk too
            continue;
        }
        i += __builtin_ctz(unsigned(mask));
        if (m_bytes[i] == '"')
            return i + 1;
        i += 2; // a backslash and the byte it escapes
    }
#endif
    while (i < m_count) {
        const char c = m_bytes[i];
        if (c == '"')
            return i + 1;
        i += c == '\\' ? 2 : 1;
    }
    throw failure(JSONReasons::stringNotClosed(), m_count);
}

qsizetype JSONScan::plainEnd(qsizetype at) const
{
    qsizetype i = at;
    while (i < m_count && !endsPlain(m_bytes[i]))
        ++i;
    if (i == at)
        throw failure(JSONReasons::valueExpected(), at);
    return i;
}

// Brackets and braces are counted alike and strings skipped; 64-byte blocks without a
// backslash are settled with bit masks, the rest byte by byte.
qsizetype JSONScan::containerEnd(qsizetype at) const
{
    qsizetype depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype i = at;
    const auto step = [&](qsizetype stop) -> qsizetype {
        for (; i < stop; ++i) {
            const char c = m_bytes[i];
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && --depth == 0) {
                return i + 1;
            }
        }
        return -1;
    };
    while (i + 64 <= m_count) {
        progress(i);
        const Block block = classify(m_bytes + i);
        // Which bytes a backslash escapes, as if every backslash stood in a string; where one
        // doesn't, the block is walked byte by byte instead.
        quint64 escapes = 0;
        bool carry = false;
        if (block.backslash != 0 || escaped) {
            quint64 pending = block.backslash;
            if (escaped) {
                escapes = 1;
                pending &= ~quint64(1);
            }
            while (pending != 0) {
                const int bit = __builtin_ctzll(pending);
                if (bit == 63) {
                    carry = true;
                    break;
                }
                escapes |= quint64(1) << (bit + 1);
                pending &= ~(quint64(3) << bit);
            }
        }
        const quint64 inside = prefixXor(block.quote & ~escapes) ^ (inString ? ~quint64(0) : 0);
        if ((block.backslash & ~inside) != 0) {
            const qsizetype found = step(i + 64);
            if (found >= 0)
                return found;
            continue;
        }
        escaped = carry;
        inString = (inside >> 63) != 0;
        const quint64 open = block.open & ~inside;
        const quint64 close = block.close & ~inside;
        const int closes = ones(close);
        if (closes < depth) {
            depth += ones(open) - closes;
            i += 64;
            continue;
        }
        quint64 marks = open | close;
        while (marks != 0) {
            const int bit = __builtin_ctzll(marks);
            marks &= marks - 1;
            if ((open >> bit) & 1) {
                ++depth;
            } else if (--depth == 0) {
                return i + bit + 1;
            }
        }
        i += 64;
    }
    const qsizetype found = step(m_count);
    if (found >= 0)
        return found;
    if (inString)
        throw failure(JSONReasons::stringNotClosed(), m_count);
    throw failure(JSONReasons::containerNotClosed(), m_count);
}

qsizetype JSONScan::end(qsizetype at) const
{
    if (at < 0 || at >= m_count)
        throw failure(JSONReasons::endsEarly(), m_count);
    const char c = m_bytes[at];
    if (c == '"')
        return stringEnd(at);
    if (c == '[' || c == '{')
        return containerEnd(at);
    return plainEnd(at);
}

JSONScan::Shape JSONScan::shape(qsizetype at, int depth) const
{
    return validate(at, depth, nullptr, false);
}

qsizetype JSONScan::scalarEnd(qsizetype at, Memo *memo) const
{
    if (m_bytes[at] == '"')
        return stringEnd(at);
    const qsizetype to = plainEnd(at);
    if (memo && !memo->oddTokens) {
        for (qsizetype i = at; i < to; ++i) {
            const char c = m_bytes[i];
            if (c == '[' || c == '{' || c == '"') {
                memo->oddTokens = true;
                break;
            }
        }
    }
    return to;
}

JSONScan::Shape JSONScan::validate(qsizetype at, int depth, Memo *memo, bool chain) const
{
    if (depth > deepest)
        throw failure(JSONReasons::nestedTooDeep(), at);
    if (at >= m_count)
        throw failure(JSONReasons::endsEarly(), m_count);
    // Only the top call gathers the top value's children.
    Children *top = memo && depth == 0 ? memo->top : nullptr;
    Shape shape;
    const char c = m_bytes[at];
    if (c == '[') {
        qsizetype q = skipSpace(at + 1);
        if (q < m_count && m_bytes[q] == ']') {
            shape.end = q + 1;
            return shape;
        }
        quint8 marks = 0;
        qsizetype items = 0;
        qsizetype firstEnd = 0;
        qsizetype second = 0;
        for (;;) {
            if (top)
                top->starts.append(q);
            const Step step = listStep(q, depth, memo);
            marks |= step.marks;
            if (step.last) {
                q = step.next;
                break;
            }
            q = step.next;
            if (++items == 1) {
                firstEnd = step.itemEnd;
                second = q;
            }
            if (items >= 2 && shareable(at, q, items)) {
                const auto walk = [depth](const JSONScan &scan, qsizetype from, Memo *scratch) {
                    return scan.listStep(from, depth, scratch);
                };
                const Shared rest = shared(q, firstEnd, second, walk, top ? &top->starts : nullptr);
                marks |= rest.marks;
                if (memo && (rest.marks & oddToken))
                    memo->oddTokens = true;
                q = rest.next;
                break;
            }
        }
        const bool all = !(marks & notObject);
        const bool holds = marks & holdsRecords;
        shape.end = q + 1;
        shape.isRecords = all;
        shape.holdsRecords = all || holds;
        return shape;
    }
    if (c == '{') {
        shape.isObject = true;
        qsizetype q = skipSpace(at + 1);
        if (q >= m_count)
            throw failure(JSONReasons::keyExpected(), m_count);
        if (m_bytes[q] == '}') {
            shape.end = q + 1;
            return shape;
        }
        // The records search looks through the top object and at most six below it.
        const bool below = chain && depth + 1 <= 6;
        for (;;) {
            if (m_bytes[q] != '"')
                throw failure(JSONReasons::keyExpected(), q);
            const Range key{q, stringEnd(q)};
            q = skipSpace(key.end);
            if (q >= m_count || m_bytes[q] != ':')
                throw failure(JSONReasons::colonExpected(), q);
            const qsizetype value = skipSpace(q + 1);
            if (top) {
                top->starts.append(value);
                top->keys.append(key);
            }
            Shape member;
            if (value < m_count && m_bytes[value] != '[' && m_bytes[value] != '{' &&
                depth < deepest)
                member.end = scalarEnd(value, memo);
            else
                member = validate(value, depth + 1, memo, below);
            if (chain)
                memo->shapes.insert(value, member);
            shape.holdsRecords = shape.holdsRecords || member.holdsRecords;
            q = skipSpace(member.end);
            if (q >= m_count)
                throw failure(JSONReasons::objectNotClosed(), m_count);
            if (m_bytes[q] == ',') {
                q = skipSpace(q + 1);
                if (q >= m_count)
                    throw failure(JSONReasons::keyExpected(), m_count);
                continue;
            }
            if (m_bytes[q] == '}')
                break;
            throw failure(JSONReasons::commaOrBraceExpected(), q);
        }
        shape.end = q + 1;
        return shape;
    }
    shape.end = scalarEnd(at, memo);
    return shape;
}

[[gnu::always_inline]] inline JSONScan::Step JSONScan::listStep(qsizetype at, int depth,
                                                                Memo *memo) const
{
    Shape item;
    if (at < m_count && m_bytes[at] != '[' && m_bytes[at] != '{' && depth < deepest)
        item.end = scalarEnd(at, memo);
    else
        item = validate(at, depth + 1, memo, false);
    Step step;
    step.itemEnd = item.end;
    step.marks = (item.isObject ? 0 : notObject) | (item.holdsRecords ? holdsRecords : 0);
    const qsizetype q = skipSpace(item.end);
    if (q >= m_count)
        throw failure(JSONReasons::listNotClosed(), m_count);
    if (m_bytes[q] == ',') {
        step.next = skipSpace(q + 1);
        return step;
    }
    if (m_bytes[q] == ']') {
        step.next = q;
        step.last = true;
        return step;
    }
    throw failure(JSONReasons::commaOrBracketExpected(), q);
}

JSONScan::Step JSONScan::runStep(qsizetype at) const
{
    Step step;
    step.marks = m_bytes[at] == '{' ? 0 : notObject;
    step.itemEnd = end(at);
    step.next = skipSpace(step.itemEnd);
    step.last = step.next >= m_count;
    return step;
}

namespace {

// Set on a thread while it takes part in a shared walk, which then shares nothing further.
thread_local bool sharing = false;

int processors()
{
    static const int count = QThread::idealThreadCount();
    return count;
}

// Thrown into a helper's walk that is no longer wanted or runs too far past its piece.
struct Abandoned {};

enum class Stop { next, closed, fault, abandoned };

// A stretch of a helper's walk from one guess: the items it passed, and how it stopped.
struct Segment {
    Stop stop = Stop::next;
    qsizetype at = 0;         // the next item, the "]", or the item that failed or was given up
    std::exception_ptr fault; // a failure thrown other than by failure()
    QString reason;           // else the failure's reason and place, its line not yet counted
    qsizetype faultAt = 0;
    size_t from = 0;     // its first recorded position in the piece's positions
    size_t recorded = 0; // how many of its items' positions were kept
    qsizetype count = 0; // how many items it passed
    std::array<qsizetype, 3> last{-1, -1, -1}; // its last item with each mark
};

// What a helper found in one piece; state tells which piece and whether it is free, being
// walked, or done.
struct Slot {
    std::atomic<qint64> state{0};
    std::vector<qsizetype> positions;
    std::vector<Segment> segments;
};

constexpr qint64 slotFree = 0;
constexpr qint64 slotBusy = 1;
constexpr qint64 slotDone = 2;

constexpr qint64 tag(qint64 piece, qint64 state)
{
    return piece * 4 + state;
}

} // namespace

// What the caller and its helpers share. The helpers hold it too, so that the last of them
// may still signal it after the caller has gone on.
struct JSONScan::Region {
    const char *bytes = nullptr;
    qsizetype count = 0;
    qsizetype base = 0;  // where the shared part begins: the first piece
    qsizetype piece = 0; // bytes per piece
    qint64 pieces = 0;
    qint64 window = 0; // how far ahead of the caller the helpers may be
    // Bytes like those between the first two items, and where in them an item starts.
    qsizetype pattern = 0;
    qsizetype patternSize = 0;
    qsizetype patternOffset = 0;
    bool keepAll = false;
    std::unique_ptr<Slot[]> slots;
    std::atomic<qint64> taken{1};  // the next piece for a helper; the caller walks the first
    std::atomic<qint64> merged{0}; // pieces the caller is done with
    std::atomic<qsizetype> frontier{0};
    std::atomic<bool> cancel{false};
    std::atomic<int> running{0};

    qsizetype limit(qint64 index) const
    {
        return index + 1 < pieces ? base + (index + 1) * piece
                                  : std::numeric_limits<qsizetype>::max();
    }
    Slot &slot(qint64 index) const { return slots[index % window]; }
    // The pattern: the last byte of the first item when it closes something, what parts the
    // two items (at most 16 bytes of it), and the first byte of the second when it opens
    // something.
    void setPattern(qsizetype firstEnd, qsizetype second)
    {
        const auto closes = [](char c) { return c == '}' || c == ']' || c == '"'; };
        const auto opens = [](char c) { return c == '{' || c == '[' || c == '"'; };
        qsizetype from = firstEnd > 0 && closes(bytes[firstEnd - 1]) ? firstEnd - 1 : firstEnd;
        from = std::max(from, second - 16);
        const qsizetype to = second + (second < count && opens(bytes[second]) ? 1 : 0);
        pattern = from;
        patternSize = std::max<qsizetype>(to - from, 0);
        patternOffset = second - from;
    }
    // The first position at or after from and before limit that follows the pattern.
    qsizetype guess(qsizetype from, qsizetype limit) const
    {
        const qsizetype before = std::min(limit, count);
        const qsizetype a = std::max<qsizetype>(from - patternOffset, 0);
        const qsizetype b = std::min(before - patternOffset - 1 + patternSize, count);
        if (patternSize == 0 || b - a < patternSize)
            return -1;
        const void *found =
            ::memmem(bytes + a, size_t(b - a), bytes + pattern, size_t(patternSize));
        return found ? static_cast<const char *>(found) - bytes + patternOffset : -1;
    }
    // Waits until the piece may be walked without running too far ahead of the caller; false
    // once the walk is called off.
    bool waitForRoom(qint64 index)
    {
        for (qint64 m = merged.load(std::memory_order_acquire);
             index >= m + window && !cancel.load(std::memory_order_relaxed);
             m = merged.load(std::memory_order_acquire))
            merged.wait(m);
        return !cancel.load(std::memory_order_relaxed);
    }
};

bool JSONScan::shareable(qsizetype from, qsizetype at, qsizetype items) const
{
    const qsizetype walked = at - from;
    return walked >= m_sharing.after && walked / items <= m_sharing.piece / 8 &&
           m_count - at >= m_sharing.least && !sharing &&
           (m_sharing.helpers >= 0 ? m_sharing.helpers : processors() - 1) > 0;
}

// A helper's walk from one guess, up to the piece's limit, the list's end, a failure, or
// until it is no longer wanted. Its items' positions go to the piece's slot.
template <typename Walk>
void JSONScan::walkGuess(Region &r, qint64 index, qsizetype guess, const JSONScan &local,
                         const Walk &walk, Memo &scratch)
{
    Slot &slot = r.slot(index);
    const qsizetype limit = r.limit(index);
    Segment segment;
    segment.from = slot.positions.size();
    qsizetype q = guess;
    for (;;) {
        if (q >= limit) {
            segment.stop = Stop::next;
            segment.at = q;
            break;
        }
        if (r.cancel.load(std::memory_order_relaxed) ||
            r.frontier.load(std::memory_order_relaxed) >= limit) {
            segment.stop = Stop::abandoned;
            segment.at = q;
            break;
        }
        Step step;
        Deferred failed;
        // However the walk ends, the record it fills is this one's alone.
        struct Deferring {
            explicit Deferring(Deferred &record) { deferred = &record; }
            ~Deferring() { deferred = nullptr; }
            Deferring(const Deferring &) = delete;
            Deferring &operator=(const Deferring &) = delete;
        } deferring(failed);
        try {
            scratch.oddTokens = false;
            step = walk(local, q, &scratch);
        } catch (const EngineError &error) {
            // Kept for the caller, who throws it if its own walk comes here.
            segment.stop = Stop::fault;
            segment.at = q;
            if (failed.set && error.message == failed.reason) {
                segment.reason = failed.reason;
                segment.faultAt = failed.at;
            } else {
                segment.fault = std::current_exception();
            }
            break;
        } catch (const Abandoned &) {
            segment.stop = Stop::abandoned;
            segment.at = q;
            break;
        } catch (const std::exception &error) {
            // Out of memory, say: the caller walks this item.
            qCWarning(lcFormats) << "a helper of the JSON walk gives up an item:" << error.what();
            segment.stop = Stop::abandoned;
            segment.at = q;
            break;
        }
        if (scratch.oddTokens)
            step.marks |= oddToken;
        if (r.keepAll || slot.positions.size() < 64) {
            slot.positions.push_back(q);
            ++segment.recorded;
        }
        for (int bit = 0; bit < 3; ++bit)
            if (step.marks & (1 << bit))
                segment.last[size_t(bit)] = segment.count;
        ++segment.count;
        if (step.last) {
            segment.stop = Stop::closed;
            segment.at = step.next;
            break;
        }
        q = step.next;
    }
    slot.segments.push_back(std::move(segment));
}

// A helper's work on one piece: walks from each guess in it until a walk runs past the piece,
// a wrong guess being followed by the next.
template <typename Walk>
void JSONScan::walkPiece(Region &r, qint64 index, const JSONScan &local, const Walk &walk,
                         Memo &scratch)
{
    Slot &slot = r.slot(index);
    const qsizetype limit = r.limit(index);
    qsizetype from = r.base + index * r.piece;
    while (slot.segments.size() < 64) {
        const qsizetype guess = r.guess(from, limit);
        if (guess < 0)
            break;
        walkGuess(r, index, guess, local, walk, scratch);
        const Segment &segment = slot.segments.back();
        if (segment.stop == Stop::next || segment.stop == Stop::abandoned)
            break;
        from = segment.at + 1; // a wrong guess: try the next one
    }
}

// A helper thread: takes the pieces ahead of the caller one by one while the walk lasts.
template <typename Walk> void JSONScan::help(Region &r, const Walk &walk)
{
    qsizetype limit = 0;
    JSONScan local(QByteArrayView(r.bytes, r.count));
    // A walk through a huge item is given up once it is of no use or runs far on.
    const qsizetype far = 4 * r.piece;
    local.watch([&r, &limit, far](qsizetype position) {
        if (r.cancel.load(std::memory_order_relaxed) ||
            r.frontier.load(std::memory_order_relaxed) >= limit || position - limit > far)
            throw Abandoned{};
    });
    Memo scratch;
    while (!r.cancel.load(std::memory_order_relaxed)) {
        const qint64 index = r.taken.fetch_add(1);
        if (index >= r.pieces || !r.waitForRoom(index))
            break;
        Slot &slot = r.slot(index);
        qint64 expected = tag(index, slotFree);
        if (!slot.state.compare_exchange_strong(expected, tag(index, slotBusy)))
            continue; // the caller got there first
        limit = r.limit(index);
        try {
            walkPiece(r, index, local, walk, scratch);
        } catch (const std::exception &error) {
            // Out of memory, say: the caller walks this piece itself.
            qCWarning(lcFormats) << "a helper of the JSON walk gives up a piece:" << error.what();
            slot.positions.clear();
            slot.segments.clear();
        }
        slot.state.store(tag(index, slotDone), std::memory_order_release);
        slot.state.notify_all();
    }
}

// Where the caller's walk stands on an item a helper passed: takes what the helper found
// from there (marks, positions, how it stopped) and moves the caller on. False when no
// helper walked from here.
bool JSONScan::reuse(const Region &region, qint64 index, qsizetype &h, Shared &result, bool &over,
                     QList<qsizetype> *keep) const
{
    const Slot &slot = region.slot(index);
    // The line of a helper's failure is counted only now that it is thrown.
    const auto fail = [this](const Segment &segment) {
        if (segment.fault)
            std::rethrow_exception(segment.fault);
        throw failure(segment.reason, segment.faultAt);
    };
    const auto found = std::lower_bound(slot.positions.begin(), slot.positions.end(), h);
    if (found == slot.positions.end() || *found != h) {
        for (const Segment &s : slot.segments)
            if (s.stop == Stop::fault && s.at == h)
                fail(s);
        return false;
    }
    const size_t r = size_t(found - slot.positions.begin());
    const Segment *segment = &slot.segments.front();
    for (const Segment &s : slot.segments)
        if (s.from <= r && r < s.from + s.recorded)
            segment = &s;
    const qsizetype j = qsizetype(r - segment->from);
    for (int bit = 0; bit < 3; ++bit)
        if (segment->last[size_t(bit)] >= j)
            result.marks |= quint8(1 << bit);
    if (keep && j < segment->count) {
        const qsizetype size = keep->size();
        keep->resize(size + segment->count - j);
        std::copy_n(slot.positions.begin() + qsizetype(segment->from) + j, segment->count - j,
                    keep->begin() + size);
    }
    switch (segment->stop) {
    case Stop::next:
    case Stop::abandoned: h = segment->at; break;
    case Stop::closed:
        result.next = segment->at;
        over = true;
        break;
    case Stop::fault: fail(*segment); break;
    }
    return true;
}

// The rest of a list or a run, from the item at a position, walked by this thread and its
// helpers. Each helper takes a piece of the bytes ahead, guesses where an item starts in it
// (after bytes like those that part the first two items) and walks on from there as the list's
// own walk would. That walk depends on nothing but where it stands, so when this thread's walk
// reaches a position a helper's walk passed, everything the helper found from there on is what
// this thread would find: the items' marks, their positions, and the failure that ends the walk
// if one does. A wrong guess costs time, never a different answer.
template <typename Walk>
JSONScan::Shared JSONScan::shared(qsizetype at, qsizetype firstEnd, qsizetype second,
                                  const Walk &walk, QList<qsizetype> *keep) const
{
    const auto region = std::make_shared<Region>();
    region->bytes = m_bytes;
    region->count = m_count;
    region->base = at;
    region->piece = std::max<qsizetype>(m_sharing.piece, 1);
    region->pieces = (m_count - at + region->piece - 1) / region->piece;
    const int helpers = int(std::min<qint64>(
        m_sharing.helpers >= 0 ? m_sharing.helpers : processors() - 1, region->pieces - 1));
    region->window = qint64(std::max(helpers, 0)) + 2;
    region->keepAll = keep != nullptr;
    region->setPattern(firstEnd, second);
    region->slots.reset(new Slot[size_t(region->window)]);
    for (qint64 i = 0; i < region->window; ++i)
        region->slots[i].state.store(tag(i, slotFree), std::memory_order_relaxed);

    // However this ends, the helpers are told to stop and waited for: they read the bytes.
    struct Finish {
        Region &region;
        bool was;
        ~Finish()
        {
            region.cancel.store(true);
            region.merged.store(std::numeric_limits<qint64>::max() / 2);
            region.merged.notify_all();
            for (int n = region.running.load(); n > 0; n = region.running.load())
                region.running.wait(n);
            // What the helpers found, the failures they caught among it, goes here rather than
            // with whichever helper lets go of the region last.
            region.slots.reset();
            sharing = was;
        }
    } finish{*region, sharing};
    sharing = true;

    const auto work = [region, walk] {
        sharing = true;
        try {
            help(*region, walk);
        } catch (const std::exception &error) {
            qCWarning(lcFormats) << "a helper of the JSON walk stops:" << error.what();
        } catch (...) {
            qCWarning(lcFormats) << "a helper of the JSON walk stops";
        }
        sharing = false;
        region->running.fetch_sub(1);
        region->running.notify_all();
    };
    if (region->patternSize > 0) {
        for (int i = 0; i < helpers; ++i) {
            region->running.fetch_add(1);
            if (!QThreadPool::globalInstance()->tryStart(work)) {
                region->running.fetch_sub(1);
                break;
            }
        }
    }

    Shared result;
    qsizetype h = at; // where this thread's walk stands: the next item
    Memo scratch;
    bool over = false;
    // One item walked here.
    const auto stepHere = [&] {
        scratch.oddTokens = false;
        const Step step = walk(*this, h, &scratch);
        if (keep)
            keep->append(h);
        result.marks |= step.marks | (scratch.oddTokens ? oddToken : 0);
        if (step.last) {
            result.next = step.next;
            over = true;
        }
        h = step.next;
    };
    for (qint64 index = 0; !over; ++index) {
        const qsizetype limit = region->limit(index);
        Slot &slot = region->slot(index);
        region->frontier.store(h, std::memory_order_relaxed);
        qint64 expected = tag(index, slotFree);
        const bool mine = slot.state.compare_exchange_strong(expected, tag(index, slotBusy));
        if (!mine) {
            for (qint64 state = slot.state.load(std::memory_order_acquire);
                 state != tag(index, slotDone); state = slot.state.load(std::memory_order_acquire))
                slot.state.wait(state);
        }
        while (!over && h < limit) {
            if (mine || slot.segments.empty() || !reuse(*region, index, h, result, over, keep))
                stepHere();
        }
        slot.positions.clear();
        slot.segments.clear();
        slot.state.store(tag(index + region->window, slotFree), std::memory_order_release);
        region->merged.store(index + 1, std::memory_order_release);
        region->merged.notify_all();
        progress(h);
    }
    return result;
}

// Each member as its key's range, its value's start and its value's end, found by ending.
template <typename Each, typename Ending>
void JSONScan::listMembers(qsizetype objectAt, Each &&each, Ending &&ending) const
{
    if (objectAt < 0 || objectAt >= m_count || m_bytes[objectAt] != '{')
        return;
    qsizetype q = skipSpace(objectAt + 1);
    if (q >= m_count)
        throw failure(JSONReasons::keyExpected(), m_count);
    if (m_bytes[q] == '}')
        return;
    for (;;) {
        if (m_bytes[q] != '"')
            throw failure(JSONReasons::keyExpected(), q);
        const Range key{q, stringEnd(q)};
        q = skipSpace(key.end);
        if (q >= m_count || m_bytes[q] != ':')
            throw failure(JSONReasons::colonExpected(), q);
        const qsizetype value = skipSpace(q + 1);
        const qsizetype valueEnd = ending(value);
        each(key, value, valueEnd);
        q = skipSpace(valueEnd);
        if (q >= m_count)
            throw failure(JSONReasons::objectNotClosed(), m_count);
        if (m_bytes[q] == ',') {
            q = skipSpace(q + 1);
            if (q >= m_count)
                throw failure(JSONReasons::keyExpected(), m_count);
            continue;
        }
        if (m_bytes[q] == '}')
            return;
        throw failure(JSONReasons::commaOrBraceExpected(), q);
    }
}

template <typename Each> qsizetype JSONScan::listItems(qsizetype listAt, Each &&each) const
{
    if (listAt < 0 || listAt >= m_count || m_bytes[listAt] != '[')
        return listAt;
    qsizetype q = skipSpace(listAt + 1);
    if (q < m_count && m_bytes[q] == ']')
        return q;
    for (;;) {
        const Range item{q, end(q)};
        each(item);
        q = skipSpace(item.end);
        if (q >= m_count)
            throw failure(JSONReasons::listNotClosed(), m_count);
        if (m_bytes[q] == ',') {
            q = skipSpace(q + 1);
            continue;
        }
        if (m_bytes[q] == ']')
            return q;
        throw failure(JSONReasons::commaOrBracketExpected(), q);
    }
}

void JSONScan::members(qsizetype objectAt, const std::function<void(const Member &)> &each) const
{
    listMembers(objectAt, [&each](const Range &key, qsizetype value, qsizetype) {
        each(Member{key, value});
    });
}

QList<JSONScan::Member> JSONScan::members(qsizetype objectAt) const
{
    QList<Member> list;
    listMembers(objectAt, [&list](const Range &key, qsizetype value, qsizetype) {
        list.append(Member{key, value});
    });
    return list;
}

qsizetype JSONScan::items(qsizetype listAt, const std::function<void(const Range &)> &each) const
{
    return listItems(listAt, [&each](const Range &item) { each(item); });
}

JSONScan::Items JSONScan::items(qsizetype listAt) const
{
    Items result;
    result.closing = listItems(listAt, [&result](const Range &item) { result.items.append(item); });
    return result;
}

QString JSONScan::text(Range token) const
{
    const qsizetype from = std::clamp<qsizetype>(token.start, 0, m_count);
    const qsizetype to = std::clamp<qsizetype>(token.end, from, m_count);
    const qsizetype innerStart = std::min(from + 1, to);
    const qsizetype innerEnd = std::max(innerStart, to - 1);
    const QByteArrayView inner(m_bytes + innerStart, innerEnd - innerStart);
    if (hasBackslash(inner.data(), inner.size())) {
        try {
            const JSONValue value = JSONValue::parse(QByteArrayView(m_bytes + from, to - from));
            if (value.kind == JSONValue::Kind::string)
                return value.content;
        } catch (const EngineError &error) {
            // Shown as written.
            qCDebug(lcFormats) << "a string's escapes don't read:" << error.message;
        }
    }
    return QString::fromUtf8(inner);
}

std::optional<JSONScan::List> JSONScan::table(bool withItems, Opening *opening) const
{
    const qsizetype p = start();
    if (p >= m_count)
        return std::nullopt;
    Memo memo;
    Children children;
    memo.top = opening ? &children : nullptr;
    Shape shape;
    bool validated = false;
    std::exception_ptr fault;
    qsizetype firstEnd = opening ? opening->firstEnd : -1;
    if (firstEnd < 0) {
        // Most files hold one value: validating it first finds its end on the same walk. Where
        // a bare token holds a bracket, a brace or a quote, the end-finder could see the value
        // end elsewhere, and where validation fails, the end-finder may fail first with another
        // sentence: then the end is found as if validation hadn't been tried.
        try {
            shape = validate(p, 0, &memo, true);
            validated = true;
        } catch (const EngineError &) {
            fault = std::current_exception();
        }
        firstEnd = validated && !memo.oddTokens ? shape.end : end(p);
    }
    if (opening)
        opening->firstEnd = firstEnd;
    const qsizetype first = skipSpace(firstEnd);
    List list;
    list.start = p;

    if (first < m_count) {
        if (opening) {
            opening->run = true;
            return std::nullopt;
        }
        // Several top-level values: a run of objects, one record each.
        qsizetype q = p;
        while (q < m_count) {
            if (m_bytes[q] != '{')
                return std::nullopt;
            const Range item{q, end(q)};
            if (withItems)
                list.items.append(item);
            q = skipSpace(item.end);
        }
        list.end = m_count;
        list.lines = true;
        return list;
    }

    if (fault)
        std::rethrow_exception(fault);
    if (!validated)
        shape = validate(p, 0, &memo, true);
    // With no odd bare token, listing a container gives just what validation saw.
    if (opening && !memo.oddTokens)
        opening->top = std::move(children);
    const auto records = [&](qsizetype at, const Shape &found) {
        list.start = at + 1;
        if (withItems || memo.oddTokens) {
            list.end = listItems(at, [&](const Range &item) {
                if (withItems)
                    list.items.append(item);
            });
        } else {
            list.end = found.end - 1;
        }
        list.depth = int(list.path.size());
        return list;
    };
    if (shape.isRecords)
        return records(p, shape);

    // The member values of the objects searched were validated on the way, their ends kept:
    // unless a bare token could make the end-finder disagree, they are skipped by those ends
    // rather than walked again.
    const auto known = [&](qsizetype value) -> const Shape * {
        const auto found = memo.shapes.constFind(value);
        return found != memo.shapes.cend() ? &*found : nullptr;
    };
    qsizetype current = p;
    for (int searched = 0; searched < 7; ++searched) {
        if (m_bytes[current] != '{')
            return std::nullopt;
        QList<qsizetype> values;
        const auto each = [&values](const Range &, qsizetype value, qsizetype) {
            values.append(value);
        };
        if (memo.oddTokens) {
            listMembers(current, each);
        } else {
            listMembers(current, each, [&](qsizetype value) {
                const Shape *seen = known(value);
                return seen ? seen->end : end(value);
            });
        }
        if (values.isEmpty())
            return std::nullopt;
        qsizetype remembered = -1;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const qsizetype value = values.at(i);
            const Shape *seen = known(value);
            const Shape member = seen ? *seen : validate(value, 0, nullptr, false);
            if (member.isRecords) {
                list.path.append(i);
                return records(value, member);
            }
            if (remembered < 0 && member.isObject && member.holdsRecords)
                remembered = i;
        }
        if (remembered < 0)
            return std::nullopt;
        list.path.append(remembered);
        current = values.at(remembered);
    }
    return std::nullopt;
}

QList<qsizetype> JSONScan::run(qsizetype from, qsizetype firstEnd, bool *objects) const
{
    QList<qsizetype> starts;
    quint8 marks = 0;
    qsizetype q = from;
    qsizetype items = 0;
    qsizetype first = 0;
    qsizetype second = 0;
    while (q < m_count) {
        starts.append(q);
        Step step;
        if (items == 0 && firstEnd >= 0) {
            step.itemEnd = firstEnd;
            step.next = skipSpace(firstEnd);
            step.last = step.next >= m_count;
            step.marks = m_bytes[q] == '{' ? 0 : notObject;
        } else {
            step = runStep(q);
        }
        marks |= step.marks;
        if (step.last)
            break;
        q = step.next;
        if (++items == 1) {
            first = step.itemEnd;
            second = q;
        }
        if (items >= 2 && shareable(from, q, items)) {
            const auto walk = [](const JSONScan &scan, qsizetype at, Memo *) {
                return scan.runStep(at);
            };
            marks |= shared(q, first, second, walk, &starts).marks;
            break;
        }
    }
    if (objects)
        *objects = !(marks & notObject);
    return starts;
}

namespace {

// What a search looks for: the lower-cased query, compared byte by byte when it is ASCII.
struct Needle {
    QString text;
    QByteArray bytes;
    bool ascii = true;

    explicit Needle(const QString &query)
        : text(query.toLower())
        , bytes(text.toUtf8())
    {
        for (const char c : std::as_const(bytes))
            if (quint8(c) >= 0x80)
                ascii = false;
    }

    bool inText(const QString &value) const { return value.toLower().contains(text); }
};

// A container being searched: its children's positions, listed before any is visited.
struct Frame {
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;       // objects only: a member value's end, known from listing
    std::vector<JSONScan::Range> keys; // objects only
    size_t next = 0;
    bool object = false;
};

} // namespace

QList<QList<qsizetype>> JSONScan::find(const QString &query, qsizetype limit,
                                       const std::optional<QList<qsizetype>> &lines,
                                       const std::function<bool()> &stop) const
{
    QList<QList<qsizetype>> results;
    if (query.isEmpty() || limit <= 0)
        return results;
    const Needle needle(query);

    // Whether a token holds the query: a string without its quotes, decoded when it has
    // escapes; any other token as its bytes.
    const auto holds = [&](qsizetype from, qsizetype to) {
        if (m_bytes[from] == '"') {
            const qsizetype innerStart = from + 1;
            const qsizetype innerEnd = std::max(innerStart, to - 1);
            const QByteArrayView inner(m_bytes + innerStart, innerEnd - innerStart);
            if (hasBackslash(inner.data(), inner.size()))
                return needle.inText(text(Range{from, to}));
            if (needle.ascii)
                return foldedContains(inner.data(), inner.size(), needle.bytes);
            return needle.inText(QString::fromUtf8(inner));
        }
        if (needle.ascii)
            return foldedContains(m_bytes + from, to - from, needle.bytes);
        return needle.inText(QString::fromUtf8(m_bytes + from, to - from));
    };

    QList<qsizetype> path;
    // Frames are kept and reused by depth, so that listing containers allocates little.
    std::vector<Frame> frames;
    size_t depth = 0;
    qint64 visits = 0;

    // Records the current path; false once the limit is reached.
    const auto record = [&]() {
        if (!path.isEmpty() && results.size() < limit)
            results.append(path);
        return results.size() < limit;
    };

    // Visits one value: false ends the walk (a stop, the limit, or a fault in the bytes).
    const auto visit = [&](qsizetype at, qsizetype known, bool keyMatched) {
        ++visits;
        if (visits % 65536 == 0 && stop && stop())
            return false;
        if (depth > size_t(deepest) || at < 0 || at >= m_count)
            return false;
        const char c = m_bytes[at];
        try {
            if (c != '[' && c != '{') {
                const qsizetype to = known >= 0 ? known : end(at);
                return !(keyMatched || holds(at, to)) || record();
            }
            if (keyMatched && !record())
                return false;
            if (frames.size() <= depth)
                frames.emplace_back();
            Frame &frame = frames[depth];
            frame.starts.clear();
            frame.ends.clear();
            frame.keys.clear();
            frame.next = 0;
            frame.object = c == '{';
            if (frame.object) {
                listMembers(at, [&frame](const Range &key, qsizetype from, qsizetype to) {
                    frame.starts.push_back(from);
                    frame.ends.push_back(to);
                    frame.keys.push_back(key);
                });
            } else {
                listItems(at, [&frame](const Range &item) { frame.starts.push_back(item.start); });
            }
        } catch (const EngineError &error) {
            // Damage ends the search with what was found before it.
            qCDebug(lcFormats) << "the search stops at damage:" << error.message;
            return false;
        }
        ++depth;
        return true;
    };

    // Walks a value and everything in it, depth first; false ends the whole search. The
    // current path holds the position of each open container's child being visited.
    const auto walk = [&](qsizetype at) {
        depth = 0;
        if (!visit(at, -1, false))
            return false;
        while (depth > 0) {
            Frame &frame = frames[depth - 1];
            if (frame.next >= frame.starts.size()) {
                if (frame.next > 0)
                    path.removeLast();
                --depth;
                continue;
            }
            const size_t index = frame.next++;
            if (index > 0)
                path.removeLast();
            path.append(qsizetype(index));
            bool keyMatched = false;
            qsizetype known = -1;
            if (frame.object) {
                const Range key = frame.keys[index];
                keyMatched = holds(key.start, key.end);
                known = frame.ends[index];
            }
            if (!visit(frame.starts[index], known, keyMatched))
                return false;
        }
        return true;
    };

    if (lines) {
        // Each line's value is visited like any other, so a scalar line can be a result.
        for (qsizetype i = 0; i < lines->size() && results.size() < limit; ++i) {
            path = {i};
            if (!walk(lines->at(i)))
                break;
        }
    } else {
        walk(start());
    }
    return results;
}
