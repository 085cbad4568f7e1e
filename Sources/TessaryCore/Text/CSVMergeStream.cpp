#include "Text/CSVMerge.h"

#include "Platform/MappedFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace {

// How far behind the walk an input must fall before its pages are let go.
constexpr qint64 releaseStep = qint64(8) << 20;
// The longest run of kept bytes written at once.
constexpr qint64 copyStep = qint64(64) << 20;

bool isLineEnd(unsigned unit)
{
    return unit == '\n' || unit == '\r';
}

} // namespace

// What the walk found for the writing to do, in the order of the output.
struct CSVMerge::Event {
    enum class Kind { drop, rewrite, fresh, job };
    Kind kind = Kind::drop;
    // drop: the first byte dropped; rewrite: the record's start; fresh: the source place the
    // row stands at, after everything written ahead of it.
    qint64 start = 0;
    qint64 end = 0; // drop: past the dropped bytes
    const std::map<qint64, std::optional<QByteArray>> *cells = nullptr;
    std::vector<std::optional<QByteArray>> values = {};
    qint64 like = -1; // fresh: the start of the file row whose quoting it takes
    qint64 copy = -1; // fresh: the start of the file row it copies
    std::vector<bool> keep = {};
    std::shared_ptr<Job> job = {}; // job: records rewritten by a worker, from start on
};

// A run of file rows rewritten whole, and the bytes between them, written into memory by one of
// the workers while the writing copies what comes ahead of it.
struct CSVMerge::Job {
    qint64 first = 0; // the first record's start
    qint64 last = 0;  // the last record's start
    // The rows of it with edited cells or texts of their own, in order; the others only take
    // the new order of columns.
    std::vector<Event> rewrites;
    QByteArray bytes;
    qint64 end = 0; // past the last record's content
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
};

// Workers taking jobs in turn.
class CSVMerge::Workers final {
public:
    Workers(const CSVMerge &merge, Bytes source, int count)
        : m_merge(merge)
        , m_source(source)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    void submit(std::shared_ptr<Job> job)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void work()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_wake.wait(hold, [&] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            try {
                Output out(&job->bytes);
                Record record;
                static const std::vector<std::optional<QByteArray>> none;
                auto own = job->rewrites.cbegin();
                for (qint64 p = job->first;;) {
                    m_merge.scan(m_source, p, record, true);
                    const bool special = own != job->rewrites.cend() && own->start == p;
                    m_merge.rewrite(m_source, record, special ? own->cells : nullptr,
                                    special ? own->values : none, out);
                    if (special)
                        ++own;
                    if (p >= job->last)
                        break;
                    out.write(m_source.data + record.contentEnd, record.next - record.contentEnd);
                    p = record.next;
                }
                out.close();
                job->end = record.contentEnd;
            } catch (...) {
                job->failure = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> hold(job->lock);
                job->done = true;
            }
            job->finished.notify_one();
        }
    }

    const CSVMerge &m_merge;
    Bytes m_source;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The rows an order hands over, asked for on a thread of its own a batch at a time, so that
// making them (reading them from a database) goes on beside the walk. Its failure reaches the
// walk where it came, after the rows handed over ahead of it.
class CSVMerge::Ahead final {
public:
    explicit Ahead(const Order &order)
        : m_thread([this, &order] { run(order); })
    {
    }
    ~Ahead()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_stopping = true;
        }
        m_room.notify_one();
        m_thread.join();
    }
    Ahead(const Ahead &) = delete;
    Ahead &operator=(const Ahead &) = delete;

    // The next row, which the caller may take from until the next call; null past the last.
    Row *next()
    {
        while (m_at == m_batch.rows.size()) {
            if (m_batch.failure)
                std::rethrow_exception(m_batch.failure);
            if (m_batch.last)
                return nullptr;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_ready.wait(hold, [&] { return !m_batches.empty(); });
                m_batch = std::move(m_batches.front());
                m_batches.pop_front();
            }
            m_room.notify_one();
            m_at = 0;
        }
        return &m_batch.rows[m_at++];
    }

private:
    struct Batch {
        std::vector<Row> rows;
        bool last = false;
        std::exception_ptr failure;
    };
    static constexpr size_t batchRows = 4096;
    static constexpr size_t batchesAhead = 8;

    void run(const Order &order)
    {
        for (bool last = false; !last;) {
            Batch batch;
            batch.rows.reserve(batchRows);
            try {
                while (batch.rows.size() < batchRows) {
                    Row row;
                    if (!order(row)) {
                        batch.last = true;
                        break;
                    }
                    batch.rows.push_back(std::move(row));
                }
            } catch (...) {
                batch.failure = std::current_exception();
                batch.last = true;
            }
            last = batch.last;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_room.wait(hold, [&] { return m_stopping || m_batches.size() < batchesAhead; });
                if (m_stopping)
                    return;
                m_batches.push_back(std::move(batch));
            }
            m_ready.notify_one();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_ready; // a batch came
    std::condition_variable m_room;  // a batch was taken, or the walk is over
    std::deque<Batch> m_batches;
    bool m_stopping = false;
    Batch m_batch;
    size_t m_at = 0;
    std::thread m_thread;
};

bool CSVMerge::needsQuotes(const QByteArray &value) const
{
    // As the database's own writer decides it: the delimiter, a quote or a line end; the
    // comment mark, which hides the rest of the line, and "#", which the reader's sniffer takes
    // for one at the start of a record. An escape mark outside quotes is read as itself, and
    // spaces are kept.
    if (value.isEmpty())
        return true;
    const auto is = [](unsigned u, char ascii) { return u == static_cast<unsigned char>(ascii); };
    for (qint64 i = 0; i + unit <= value.size(); i += unit) {
        const unsigned u = unitAt(value.constData(), i);
        if (is(u, delimiter) || is(u, quote) || isLineEnd(u) || u == '#' ||
            (comment && is(u, *comment)))
            return true;
    }
    return false;
}

void CSVMerge::put(const std::optional<QByteArray> &text, Bytes source, const Field *own,
                   const Field *like, qint64 count, Output &out) const
{
    const QByteArray value = text.value_or(QByteArray());
    if (own && unquoted(source, *own) == value) {
        out.write(source.data + own->start, own->size());
        return;
    }
    if (!text) {
        // No value is an empty field; a one-column file needs "" to keep the row a row.
        if (count == 1) {
            mark(quote, out);
            mark(quote, out);
        }
        return;
    }
    const Field *shape = own ? own : like;
    if (!(shape && isQuoted(source, *shape)) && !needsQuotes(value)) {
        out.write(value.constData(), value.size());
        return;
    }
    mark(quote, out);
    for (qint64 i = 0; i + unit <= value.size(); i += unit) {
        const unsigned u = unitAt(value.constData(), i);
        if (u == static_cast<unsigned char>(quote) || u == static_cast<unsigned char>(escape))
            mark(escape, out);
        out.write(value.constData() + i, unit);
    }
    mark(quote, out);
}

std::optional<qint64> CSVMerge::sourceOf(qint64 column) const
{
    if (!sources)
        return column;
    const qint64 j = column < qint64(m_sources.size()) ? m_sources[size_t(column)] : -1;
    return j >= 0 ? std::optional(j) : std::nullopt;
}

qint64 CSVMerge::outputColumns() const
{
    return sources ? qint64(sources->size()) : columns;
}

void CSVMerge::rewrite(Bytes source, const Record &record,
                       const std::map<qint64, std::optional<QByteArray>> *cells,
                       const std::vector<std::optional<QByteArray>> &values, Output &out) const
{
    if (!sources) {
        static const std::map<qint64, std::optional<QByteArray>> none;
        patchRecord(source, record, cells ? *cells : none, out);
        return;
    }
    const qint64 n = qint64(m_sources.size());
    const qint64 f = qint64(record.fields.size());
    for (qint64 k = 0; k < n; ++k) {
        if (k > 0)
            mark(delimiter, out);
        const qint64 j = m_sources[size_t(k)];
        if (j < 0 || j >= columns) {
            put(k < qint64(values.size()) ? values[size_t(k)] : std::nullopt, source, nullptr,
                nullptr, n, out);
            continue;
        }
        const Field *own = j < f ? &record.fields[size_t(j)] : nullptr;
        if (cells) {
            if (const auto edited = cells->find(j); edited != cells->end()) {
                put(edited->second, source, own, nullptr, n, out);
                continue;
            }
        }
        if (own)
            out.write(source.data + own->start, own->size());
    }
}

void CSVMerge::writeFresh(Bytes source, const Event &event, Output &out) const
{
    Record like;
    Record copy;
    if (event.like >= 0)
        scan(source, event.like, like, true);
    if (event.copy >= 0)
        scan(source, event.copy, copy, true);
    const qint64 n = outputColumns();
    for (qint64 k = 0; k < n; ++k) {
        if (k > 0)
            mark(delimiter, out);
        const std::optional<qint64> j = sourceOf(k);
        const bool inFile = j && *j >= 0 && *j < columns;
        if (inFile && event.copy >= 0 && k < qint64(event.keep.size()) && event.keep[size_t(k)] &&
            *j < qint64(copy.fields.size())) {
            const Field &kept = copy.fields[size_t(*j)];
            out.write(source.data + kept.start, kept.size());
            continue;
        }
        const Record *shape = event.copy >= 0 ? &copy : event.like >= 0 ? &like : nullptr;
        const Field *field = inFile && shape && *j < qint64(shape->fields.size())
                                 ? &shape->fields[size_t(*j)]
                                 : nullptr;
        put(k < qint64(event.values.size()) ? event.values[size_t(k)] : std::nullopt, source,
            nullptr, field, n, out);
    }
}

bool CSVMerge::stream(const Patching &patching, const Edits &edits, const Order &order,
                      const std::vector<qint64> &copiedRows, Output &out) const
{
    const auto &sourceData = patching.source;
    const qint64 sourceSize = patching.sourceSize;
    const auto &done = patching.done;
    const int descriptor = patching.descriptor;
    prepare();
    const Bytes source{sourceData, sourceSize};
    // Half a code unit at the end is no text of the encoding.
    if (sourceSize % unit != 0)
        return false;
    const qint64 w = unit;
    const auto lineEnd = [&](const char *ascii) {
        QByteArray units;
        for (const char *c = ascii; *c; ++c) {
            if (w == 2 && bigEndian)
                units.append('\0');
            units.append(*c);
            if (w == 2 && !bigEndian)
                units.append('\0');
        }
        return units;
    };

    qint64 start = dataStart(source);
    const qint64 dataAt = start;
    // Rows written fresh take the line ending of the file's first record.
    QByteArray ending = lineEnd("\n");
    qint64 copiedFrom = 0; // where the writing starts copying
    if (start < sourceSize) {
        // The first record shows how many columns the file holds.
        Record first;
        scan(source, start, first, true);
        if (qint64(first.fields.size()) != columns)
            return false;
        if (first.contentEnd < sourceSize && unitAt(sourceData, first.contentEnd) == '\r')
            ending = first.contentEnd + w < sourceSize &&
                             unitAt(sourceData, first.contentEnd + w) == '\n'
                         ? lineEnd("\r\n")
                         : lineEnd("\r");
        if (header) {
            if (sources) {
                // The names of columns added or renamed; the others keep their bytes.
                out.write(sourceData, first.start);
                const qint64 n = outputColumns();
                for (qint64 k = 0; k < n; ++k) {
                    if (k > 0)
                        mark(delimiter, out);
                    const std::optional<qint64> j = sourceOf(k);
                    if (j && *j >= 0 && *j < qint64(first.fields.size()) && k < named.size() &&
                        named[k]) {
                        const Field &kept = first.fields[size_t(*j)];
                        out.write(sourceData + kept.start, kept.size());
                    } else {
                        put(k < qint64(names.size()) ? std::optional(names[size_t(k)])
                                                     : std::nullopt,
                            source, nullptr, nullptr, n, out);
                    }
                }
                copiedFrom = first.contentEnd;
            }
            start = first.next;
        }
    } else if (header && sources) {
        return false;
    }
    const bool endsWithBreak = sourceSize > 0 && isLineEnd(unitAt(sourceData, sourceSize - w));

    struct Found {
        std::mutex lock;
        std::condition_variable moved; // the walk got on
        std::condition_variable taken; // the writing took events
        std::deque<Event> events;
        qint64 walked = 0;  // how far every record is known
        bool ended = false; // the walk is over, or the writing gave up
        bool whole = false; // the walk found the rows expected, in an order it can write
        qint64 jobs = 0;    // jobs handed to the writing and not taken yet
    } found;
    // Far enough ahead of the writing, the walk waits, so that what it found stays small.
    constexpr size_t queued = 1 << 16;
    const bool sideBySide = sourceSize >= parallelFrom;
    // When columns changed every record is rewritten: workers share that, in runs of rows.
    std::optional<Workers> workers;
    if (sideBySide && sources)
        workers.emplace(*this, source,
                        int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 3, 8) - 2));
    constexpr qint64 jobBytes = qint64(1) << 20;
    constexpr size_t jobsAhead = 8;

    // A large source's rows are made beside the walk.
    std::optional<Ahead> ahead;
    if (sideBySide)
        ahead.emplace(order);
    const auto walk = [&] {
        Record scratch;
        std::vector<Event> fresh;
        std::unordered_map<qint64, qint64> copies; // file row -> where its record starts
        for (const qint64 row : copiedRows)
            copies.emplace(row, -1);
        qint64 p = start;
        qint64 row = 0; // the next file row
        qint64 contentEnd = 0;
        qint64 published = p;
        qint64 lastKept = -1;
        bool inOrder = true;
        // Whether the last record, at at, holds a quote never closed, which the reader cut at
        // the end: its bytes would swallow whatever came after them, so it is written again
        // from the texts the reader made of it, which only the whole way has.
        std::optional<bool> endsOpen;
        const auto opensAtEnd = [&](qint64 at) {
            if (!endsOpen) {
                Record last;
                scan(source, at, last, true);
                endsOpen = quoting && last.open;
            }
            return *endsOpen;
        };
        auto edit = edits.cbegin();
        std::shared_ptr<Job> job;
        qint64 jobs = 0;
        // The rewrites gathered so far go to a worker, and the writing hears of them in place.
        const auto closeJob = [&] {
            if (!job)
                return;
            fresh.push_back({.kind = Event::Kind::job, .start = job->first, .job = job});
            workers->submit(std::move(job));
            job.reset();
            ++jobs;
        };
        const auto publish = [&](bool last) {
            closeJob();
            std::unique_lock<std::mutex> hold(found.lock);
            if (sideBySide && !last)
                found.taken.wait(hold, [&] {
                    return found.ended ||
                           (found.events.size() < queued && size_t(found.jobs) < jobsAhead);
                });
            found.jobs += jobs;
            jobs = 0;
            found.events.insert(found.events.end(), std::make_move_iterator(fresh.begin()),
                                std::make_move_iterator(fresh.end()));
            found.walked = last ? sourceSize : p;
            return found.ended;
        };
        // Passes the record at p, which the output leaves out, with the lines after it.
        const auto drop = [&] {
            closeJob();
            const qint64 begin = p;
            pass(source, p, contentEnd, p, scratch);
            if (const auto wanted = copies.empty() ? copies.end() : copies.find(row);
                wanted != copies.end())
                wanted->second = begin;
            if (!fresh.empty() && fresh.back().kind == Event::Kind::drop &&
                fresh.back().end == begin)
                fresh.back().end = p;
            else
                fresh.push_back({.kind = Event::Kind::drop, .start = begin, .end = p});
            ++row;
        };
        Row own;
        while (inOrder) {
            Row *taken = nullptr;
            if (ahead) {
                taken = ahead->next();
            } else {
                own = Row();
                taken = order(own) ? &own : nullptr;
            }
            if (!taken)
                break;
            Row &next = *taken;
            if (next.source >= 0) {
                if (next.source < row) {
                    inOrder = false;
                    break;
                }
                while (row < next.source && p < sourceSize)
                    drop();
                if (p >= sourceSize) {
                    inOrder = false;
                    break;
                }
                const qint64 begin = p;
                pass(source, p, contentEnd, p, scratch);
                if (const auto wanted = copies.empty() ? copies.end() : copies.find(row);
                    wanted != copies.end())
                    wanted->second = begin;
                while (edit != edits.cend() && edit->first < row)
                    ++edit;
                const auto *cells =
                    edit != edits.cend() && edit->first == row ? &edit->second : nullptr;
                if (p >= sourceSize && (cells || sources) && opensAtEnd(begin)) {
                    inOrder = false;
                    break;
                }
                if (workers) {
                    if (!job) {
                        job = std::make_shared<Job>();
                        job->first = begin;
                    }
                    job->last = begin;
                    if (cells || !next.values.empty())
                        job->rewrites.push_back({.kind = Event::Kind::rewrite,
                                                 .start = begin,
                                                 .end = contentEnd,
                                                 .cells = cells,
                                                 .values = std::move(next.values)});
                    if (p - job->first >= jobBytes)
                        closeJob();
                } else if (cells || sources) {
                    fresh.push_back({.kind = Event::Kind::rewrite,
                                     .start = begin,
                                     .end = contentEnd,
                                     .cells = cells,
                                     .values = std::move(next.values)});
                }
                lastKept = begin;
                ++row;
            } else {
                if (p >= sourceSize && lastKept >= 0 && opensAtEnd(lastKept)) {
                    inOrder = false;
                    break;
                }
                closeJob();
                qint64 copy = -1;
                if (next.copyOf >= 0) {
                    const auto wanted = copies.find(next.copyOf);
                    copy = wanted != copies.end() ? wanted->second : -1;
                }
                fresh.push_back({.kind = Event::Kind::fresh,
                                 .start = p,
                                 .values = std::move(next.values),
                                 .like = lastKept,
                                 .copy = copy,
                                 .keep = std::move(next.keep)});
            }
            if (p - published < releaseStep && fresh.size() < queued && jobs < qint64(jobsAhead))
                continue;
            const bool stop = publish(false);
            found.moved.notify_one();
            fresh.clear();
            if (stop)
                return;
            if (done)
                done(published, p);
            published = p;
        }
        // The file rows after the last one written are deleted rows, but they count.
        while (inOrder && p < sourceSize)
            drop();
        // An edit past the last row is of another file.
        while (edit != edits.cend() && edit->first < row)
            ++edit;
        publish(true);
        {
            const std::lock_guard<std::mutex> hold(found.lock);
            found.whole = inOrder && row == rows && edit == edits.cend();
            found.ended = true;
        }
        found.moved.notify_one();
    };

    const auto write = [&]() -> bool {
        Record record;
        qint64 copied = copiedFrom;
        // A row written fresh is followed by the file's line ending once anything comes after
        // it, and at the end only where the file ends with one.
        bool owing = false;
        // Whether a record stands in the output yet: only then does a fresh row need a line end
        // ahead of it.
        bool records = header && dataAt < sourceSize;
        const auto settle = [&] {
            if (owing)
                out.write(ending.constData(), ending.size());
            owing = false;
        };
        const auto keep = [&](qint64 to) {
            if (copied < to)
                settle();
            records = records || to > dataAt;
            while (copied < to) {
                const qint64 n = std::min(to - copied, copyStep);
                out.copy(descriptor, copied, sourceData + copied, n);
                if (done)
                    done(copied, copied + n);
                copied += n;
            }
        };
        std::deque<Event> taken;
        qint64 released = copiedFrom;
        for (;;) {
            qint64 walked = 0;
            bool ended = false;
            bool whole = false;
            {
                std::unique_lock<std::mutex> hold(found.lock);
                found.moved.wait(hold, [&] {
                    return found.ended || !found.events.empty() ||
                           found.walked - copied >= copyStep;
                });
                // All that was found at once, so the two sides meet once a batch, not an event.
                taken.swap(found.events);
                for (const Event &event : taken)
                    found.jobs -= event.kind == Event::Kind::job ? 1 : 0;
                walked = found.walked;
                ended = found.ended;
                whole = found.whole;
            }
            found.taken.notify_one();
            if (ended && !whole)
                return false;
            for (Event &event : taken) {
                keep(event.start);
                switch (event.kind) {
                case Event::Kind::drop: copied = event.end; break;
                case Event::Kind::rewrite:
                    settle();
                    records = true;
                    scan(source, event.start, record, true);
                    rewrite(source, record, event.cells, event.values, out);
                    copied = record.contentEnd;
                    break;
                case Event::Kind::job: {
                    settle();
                    records = true;
                    Job &ready = *event.job;
                    {
                        std::unique_lock<std::mutex> hold(ready.lock);
                        ready.finished.wait(hold, [&] { return ready.done; });
                    }
                    if (ready.failure)
                        std::rethrow_exception(ready.failure);
                    out.write(ready.bytes.constData(), ready.bytes.size());
                    copied = ready.end;
                    event.job.reset();
                    break;
                }
                case Event::Kind::fresh:
                    settle();
                    if (records && lastUnit(out) >= 0 && !isLineEnd(unsigned(lastUnit(out))))
                        out.write(ending.constData(), ending.size());
                    writeFresh(source, event, out);
                    records = true;
                    owing = true;
                    break;
                }
            }
            taken.clear();
            // What was rewritten rather than copied is let go of here.
            if (done && copied - released >= releaseStep) {
                done(released, copied);
                released = copied;
            }
            if (ended) {
                keep(sourceSize);
                if (owing && endsWithBreak)
                    settle();
                return true;
            }
            // Every event ahead of where the walk got is in hand: the bytes up to there are
            // the file's own.
            keep(walked);
        }
    };

    if (!sideBySide) {
        walk();
        return write();
    }
    bool written = false;
    std::exception_ptr failure;
    std::thread writing([&] {
        try {
            written = write();
        } catch (...) {
            failure = std::current_exception();
        }
        // Whatever the writing's end, the walk needn't go on for it.
        {
            const std::lock_guard<std::mutex> hold(found.lock);
            found.ended = true;
        }
        found.taken.notify_one();
    });
    std::exception_ptr walkFailure;
    try {
        walk();
    } catch (...) {
        walkFailure = std::current_exception();
        {
            const std::lock_guard<std::mutex> hold(found.lock);
            found.ended = true;
        }
        found.moved.notify_one();
    }
    writing.join();
    if (walkFailure)
        std::rethrow_exception(walkFailure);
    if (failure)
        std::rethrow_exception(failure);
    return written;
}

bool CSVMerge::patch(const Patching &patching, const Edits &edits, Output &out) const
{
    // The rows kept, one number a line in rising order, and then the rows added, records led
    // by an empty field as the database writes them.
    const Bytes kept{patching.kept, patching.keptSize};
    const Bytes added{patching.added, patching.addedSize};
    qint64 at = 0;
    qint64 row = 0;
    qint64 last = -1;
    qint64 a = 0;
    bool listed = true;
    Record record;
    const Order order = [&](Row &next) -> bool {
        if (!patching.kept) {
            if (row < rows) {
                next.source = row++;
                return true;
            }
        } else if (at < kept.size) {
            qint64 value = 0;
            qint64 digits = 0;
            for (; at < kept.size && kept.data[at] != '\n'; ++at, ++digits) {
                const char byte = kept.data[at];
                if (byte < '0' || byte > '9' || digits > 17) {
                    listed = false;
                    return false;
                }
                value = value * 10 + (byte - '0');
            }
            ++at;
            // Rising order only: anything else isn't a list of rows kept in the file's order.
            if (digits == 0 || value <= last) {
                listed = false;
                return false;
            }
            last = value;
            next.source = value;
            return true;
        }
        if (!patching.added || a >= added.size)
            return false;
        scan(added, a, record, false);
        a = record.next;
        for (size_t i = 1; i < record.fields.size(); ++i) {
            const Field &field = record.fields[i];
            next.values.push_back(field.size() == 0 ? std::nullopt
                                                    : std::optional(unquoted(added, field)));
        }
        return true;
    };
    return stream(patching, edits, order, {}, out) && listed;
}
