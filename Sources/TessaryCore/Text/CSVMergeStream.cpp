#include "Text/CSVMergeStream.h"

#include "Platform/MappedFile.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <unordered_map>

namespace {

// How far behind the walk an input must fall before its pages are let go.
constexpr qint64 releaseStep = qint64(8) << 20;
// The longest run of kept bytes written at once.
constexpr qint64 copyStep = qint64(64) << 20;
// The bytes of file rows a worker rewrites in one job.
constexpr qint64 jobBytes = qint64(1) << 20;

bool isLineEnd(unsigned unit)
{
    return unit == '\n' || unit == '\r';
}

} // namespace

void CSVMerge::Job::finish(std::exception_ptr failure)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_failure = std::move(failure);
        m_done = true;
    }
    m_finished.notify_one();
}

void CSVMerge::Job::wait()
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_finished.wait(hold, [&] { return m_done; });
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
}

bool CSVMerge::Handover::publish(std::vector<Event> &events, qint64 jobs, qint64 walked, bool last)
{
    bool ended = false;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_bounded && !last)
            m_taken.wait(hold, [&] {
                return m_ended || (m_events.size() < eventsAhead && m_jobs < jobsAhead);
            });
        m_jobs += jobs;
        m_events.insert(m_events.end(), std::make_move_iterator(events.begin()),
                        std::make_move_iterator(events.end()));
        m_walked = walked;
        ended = m_ended;
    }
    m_moved.notify_one();
    events.clear();
    return ended;
}

void CSVMerge::Handover::finish(bool whole)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_whole = whole;
        m_ended = true;
    }
    m_moved.notify_one();
}

void CSVMerge::Handover::abandon()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_ended = true;
    }
    m_moved.notify_one();
    m_taken.notify_one();
}

CSVMerge::Handover::Taken CSVMerge::Handover::take(std::deque<Event> &into, qint64 copied)
{
    Taken taken;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_moved.wait(hold,
                     [&] { return m_ended || !m_events.empty() || m_walked - copied >= copyStep; });
        into.swap(m_events);
        for (const Event &event : into)
            m_jobs -= event.kind == Event::Kind::job ? 1 : 0;
        taken = {m_walked, m_ended, m_whole};
    }
    m_taken.notify_one();
    return taken;
}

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
        while (const std::shared_ptr<Job> job = take()) {
            std::exception_ptr failure;
            try {
                run(*job);
            } catch (...) {
                failure = std::current_exception();
            }
            job->finish(failure);
        }
    }

    // The next job; none once stopping with none left.
    std::shared_ptr<Job> take()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_wake.wait(hold, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return nullptr;
        std::shared_ptr<Job> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }

    void run(Job &job) const
    {
        Output out(&job.bytes);
        Record record;
        static const std::vector<std::optional<QByteArray>> none;
        auto own = job.rewrites.cbegin();
        for (qint64 p = job.first;;) {
            m_merge.scan(m_source, p, record, true);
            const bool special = own != job.rewrites.cend() && own->start == p;
            m_merge.rewrite(m_source, record, special ? own->cells : nullptr,
                            special ? own->values : none, out);
            if (special)
                ++own;
            if (p >= job.last)
                break;
            out.write(m_source.data + record.contentEnd, record.next - record.contentEnd);
            p = record.next;
        }
        out.close();
        job.end = record.contentEnd;
    }

    const CSVMerge &m_merge;
    Bytes m_source;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

CSVMerge::Ahead::Ahead(const Order &order, bool beside)
    : m_order(order)
{
    if (beside)
        m_thread = std::thread([this] { run(); });
}

CSVMerge::Ahead::~Ahead()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_room.notify_one();
    m_thread.join();
}

CSVMerge::Row *CSVMerge::Ahead::next()
{
    if (!m_thread.joinable()) {
        m_own = Row();
        return m_order(m_own) ? &m_own : nullptr;
    }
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

void CSVMerge::Ahead::run()
{
    for (bool last = false; !last;) {
        Batch batch = gather();
        last = batch.last;
        if (!queue(std::move(batch)))
            return;
    }
}

CSVMerge::Ahead::Batch CSVMerge::Ahead::gather()
{
    Batch batch;
    batch.rows.reserve(batchRows);
    try {
        while (batch.rows.size() < batchRows) {
            Row row;
            if (!m_order(row)) {
                batch.last = true;
                break;
            }
            batch.rows.push_back(std::move(row));
        }
    } catch (...) {
        batch.failure = std::current_exception();
        batch.last = true;
    }
    return batch;
}

bool CSVMerge::Ahead::queue(Batch batch)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_room.wait(hold, [&] { return m_stopping || m_batches.size() < batchesAhead; });
        if (m_stopping)
            return false;
        m_batches.push_back(std::move(batch));
    }
    m_ready.notify_one();
    return true;
}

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

// What the header settles before the walk.
struct CSVMerge::Opening {
    qint64 dataAt = 0;     // where the data starts: past a byte-order mark, skipped lines and gaps
    qint64 start = 0;      // the first record the walk reads: past the header
    qint64 copiedFrom = 0; // where the writing starts copying: past a header written anew
    QByteArray ending;     // the line ending of rows written fresh: the file's first record's
    bool endsWithBreak = false; // whether the source's last unit is a line end
};

QByteArray CSVMerge::units(const char *ascii) const
{
    QByteArray made;
    for (const char *c = ascii; *c; ++c) {
        if (unit == 2 && bigEndian)
            made.append('\0');
        made.append(*c);
        if (unit == 2 && !bigEndian)
            made.append('\0');
    }
    return made;
}

std::optional<CSVMerge::Opening> CSVMerge::opening(Bytes source, Output &out) const
{
    Opening opening;
    opening.dataAt = dataStart(source);
    opening.start = opening.dataAt;
    opening.ending = units("\n");
    opening.endsWithBreak = source.size > 0 && isLineEnd(unitAt(source.data, source.size - unit));
    if (opening.start >= source.size) {
        if (header && sources)
            return std::nullopt;
        return opening;
    }
    // The first record shows how many columns the file holds.
    Record first;
    scan(source, opening.start, first, true);
    if (qint64(first.fields.size()) != columns)
        return std::nullopt;
    opening.ending = endingOf(source, first);
    if (header) {
        if (sources) {
            writeHeader(source, first, out);
            opening.copiedFrom = first.contentEnd;
        }
        opening.start = first.next;
    }
    return opening;
}

QByteArray CSVMerge::endingOf(Bytes source, const Record &first) const
{
    const qint64 at = first.contentEnd;
    if (at >= source.size || unitAt(source.data, at) != '\r')
        return units("\n");
    return at + unit < source.size && unitAt(source.data, at + unit) == '\n' ? units("\r\n")
                                                                             : units("\r");
}

// The names of columns added or renamed; the others keep their bytes.
void CSVMerge::writeHeader(Bytes source, const Record &first, Output &out) const
{
    out.write(source.data, first.start);
    const qint64 n = outputColumns();
    for (qint64 k = 0; k < n; ++k) {
        if (k > 0)
            mark(delimiter, out);
        const std::optional<qint64> j = sourceOf(k);
        if (j && *j >= 0 && *j < qint64(first.fields.size()) && k < named.size() && named[k]) {
            const Field &kept = first.fields[size_t(*j)];
            out.write(source.data + kept.start, kept.size());
        } else {
            put(k < qint64(names.size()) ? std::optional(names[size_t(k)]) : std::nullopt, source,
                nullptr, nullptr, n, out);
        }
    }
}

// The pass over the source in the order's rows: it finds which records the output keeps,
// rewrites or drops and where rows written fresh go, and hands that over as it goes. File rows
// must come in the file's order; the file rows an order passes over are deleted.
class CSVMerge::Walk final {
public:
    Walk(const CSVMerge &merge, const Patching &patching, const Opening &opening,
         const Edits &edits, const std::vector<qint64> &copied, Handover &handover,
         Workers *workers, Ahead &ahead)
        : m_merge(merge)
        , m_source{patching.source, patching.sourceSize}
        , m_done(patching.done)
        , m_edits(edits)
        , m_handover(handover)
        , m_workers(workers)
        , m_ahead(ahead)
        , m_p(opening.start)
        , m_published(opening.start)
        , m_edit(edits.cbegin())
    {
        for (const qint64 row : copied)
            m_copies.emplace(row, -1);
    }

    // Walks until the order's rows end, or one comes that the pass can't write, or the writing
    // stopped; then tells the writing whether the whole source was as expected.
    void run();

private:
    using Cells = std::map<qint64, std::optional<QByteArray>>;

    // The next file row, and those it passes over; false when it can't be written here.
    bool fileRow(Row &next);
    // A row written fresh where the walk stands; false when it can't be written here.
    bool freshRow(Row &next);
    // Passes the record at m_p, which the output leaves out, with the lines after it.
    void drop();
    // Notes where a file row that copies copy starts.
    void noteCopy(qint64 begin);
    // The edited cells of a file row, or null; the edits are passed in order.
    const Cells *cellsOf(qint64 row);
    // Hands the record at begin to a worker's job.
    void addToJob(qint64 begin, const Cells *cells, Row &next);
    // The rewrites gathered so far go to a worker, and the writing hears of them in place.
    void closeJob();
    // Whether the last record, at at, holds a quote never closed, which the reader cut at the
    // end: its bytes would swallow whatever came after them, so it is written again from the
    // texts the reader made of it, which only the whole way has.
    bool opensAtEnd(qint64 at);
    // Whether enough was found to hand it over.
    bool due() const;
    // Hands over what was found; true when the writing stopped.
    bool handOver(bool last);

    const CSVMerge &m_merge;
    const Bytes m_source;
    const std::function<void(qint64, qint64)> &m_done;
    const Edits &m_edits;
    Handover &m_handover;
    Workers *m_workers;
    Ahead &m_ahead;
    Record m_scratch;
    std::vector<Event> m_found;                  // since the last hand-over
    std::unordered_map<qint64, qint64> m_copies; // file row -> where its record starts
    qint64 m_p = 0;
    qint64 m_row = 0; // the next file row
    qint64 m_contentEnd = 0;
    qint64 m_published = 0;
    qint64 m_lastKept = -1;
    std::optional<bool> m_endsOpen;
    Edits::const_iterator m_edit;
    std::shared_ptr<Job> m_job;
    qint64 m_jobs = 0; // handed to workers since the last hand-over
};

void CSVMerge::Walk::run()
{
    bool inOrder = true;
    while (Row *next = m_ahead.next()) {
        inOrder = next->source >= 0 ? fileRow(*next) : freshRow(*next);
        if (!inOrder)
            break;
        if (!due())
            continue;
        if (handOver(false))
            return;
        if (m_done)
            m_done(m_published, m_p);
        m_published = m_p;
    }
    // The file rows after the last one written are deleted rows, but they count.
    while (inOrder && m_p < m_source.size)
        drop();
    // An edit past the last row is of another file.
    while (m_edit != m_edits.cend() && m_edit->first < m_row)
        ++m_edit;
    handOver(true);
    m_handover.finish(inOrder && m_row == m_merge.rows && m_edit == m_edits.cend());
}

bool CSVMerge::Walk::fileRow(Row &next)
{
    if (next.source < m_row)
        return false;
    while (m_row < next.source && m_p < m_source.size)
        drop();
    if (m_p >= m_source.size)
        return false;
    const qint64 begin = m_p;
    m_merge.pass(m_source, m_p, m_contentEnd, m_p, m_scratch);
    noteCopy(begin);
    const Cells *cells = cellsOf(m_row);
    const bool rewritten = cells || m_merge.sources;
    if (m_p >= m_source.size && rewritten && opensAtEnd(begin))
        return false;
    if (m_workers) {
        addToJob(begin, cells, next);
    } else if (rewritten) {
        m_found.push_back({.kind = Event::Kind::rewrite,
                           .start = begin,
                           .end = m_contentEnd,
                           .cells = cells,
                           .values = std::move(next.values)});
    }
    m_lastKept = begin;
    ++m_row;
    return true;
}

bool CSVMerge::Walk::freshRow(Row &next)
{
    if (m_p >= m_source.size && m_lastKept >= 0 && opensAtEnd(m_lastKept))
        return false;
    closeJob();
    qint64 copy = -1;
    if (next.copyOf >= 0) {
        const auto wanted = m_copies.find(next.copyOf);
        copy = wanted != m_copies.end() ? wanted->second : -1;
    }
    m_found.push_back({.kind = Event::Kind::fresh,
                       .start = m_p,
                       .values = std::move(next.values),
                       .like = m_lastKept,
                       .copy = copy,
                       .keep = std::move(next.keep)});
    return true;
}

void CSVMerge::Walk::drop()
{
    closeJob();
    const qint64 begin = m_p;
    m_merge.pass(m_source, m_p, m_contentEnd, m_p, m_scratch);
    noteCopy(begin);
    if (!m_found.empty() && m_found.back().kind == Event::Kind::drop && m_found.back().end == begin)
        m_found.back().end = m_p;
    else
        m_found.push_back({.kind = Event::Kind::drop, .start = begin, .end = m_p});
    ++m_row;
}

void CSVMerge::Walk::noteCopy(qint64 begin)
{
    if (m_copies.empty())
        return;
    if (const auto wanted = m_copies.find(m_row); wanted != m_copies.end())
        wanted->second = begin;
}

const CSVMerge::Walk::Cells *CSVMerge::Walk::cellsOf(qint64 row)
{
    while (m_edit != m_edits.cend() && m_edit->first < row)
        ++m_edit;
    return m_edit != m_edits.cend() && m_edit->first == row ? &m_edit->second : nullptr;
}

void CSVMerge::Walk::addToJob(qint64 begin, const Cells *cells, Row &next)
{
    if (!m_job) {
        m_job = std::make_shared<Job>();
        m_job->first = begin;
    }
    m_job->last = begin;
    if (cells || !next.values.empty())
        m_job->rewrites.push_back({.kind = Event::Kind::rewrite,
                                   .start = begin,
                                   .end = m_contentEnd,
                                   .cells = cells,
                                   .values = std::move(next.values)});
    if (m_p - m_job->first >= jobBytes)
        closeJob();
}

void CSVMerge::Walk::closeJob()
{
    if (!m_job)
        return;
    m_found.push_back({.kind = Event::Kind::job, .start = m_job->first, .job = m_job});
    m_workers->submit(std::move(m_job));
    m_job.reset();
    ++m_jobs;
}

bool CSVMerge::Walk::opensAtEnd(qint64 at)
{
    if (!m_endsOpen) {
        Record last;
        m_merge.scan(m_source, at, last, true);
        m_endsOpen = m_merge.quoting && last.open;
    }
    return *m_endsOpen;
}

bool CSVMerge::Walk::due() const
{
    return m_p - m_published >= releaseStep || m_found.size() >= Handover::eventsAhead ||
           m_jobs >= Handover::jobsAhead;
}

bool CSVMerge::Walk::handOver(bool last)
{
    closeJob();
    const bool stopped = m_handover.publish(m_found, m_jobs, last ? m_source.size : m_p, last);
    m_jobs = 0;
    return stopped;
}

// The output, in the order the walk found it: the source's bytes copied up to each event, and
// each event's own bytes written where it stands.
class CSVMerge::Writer final {
public:
    Writer(const CSVMerge &merge, const Patching &patching, const Opening &opening,
           Handover &handover, Output &out)
        : m_merge(merge)
        , m_source{patching.source, patching.sourceSize}
        , m_descriptor(patching.descriptor)
        , m_done(patching.done)
        , m_opening(opening)
        , m_handover(handover)
        , m_out(out)
        , m_copied(opening.copiedFrom)
        , m_records(merge.header && opening.dataAt < patching.sourceSize)
        , m_released(opening.copiedFrom)
    {
    }

    // Writes until the walk ends; false when it found the source isn't as expected.
    bool run();

private:
    // The line ending a fresh row owes, written once anything comes after it.
    void settle();
    // Copies the source's bytes up to to.
    void keep(qint64 to);
    void write(Event &event);
    void writeRewrite(const Event &event);
    void writeJob(Event &event);
    void writeFresh(const Event &event);
    // Lets go of what was rewritten rather than copied.
    void release();

    const CSVMerge &m_merge;
    const Bytes m_source;
    const int m_descriptor;
    const std::function<void(qint64, qint64)> &m_done;
    const Opening &m_opening;
    Handover &m_handover;
    Output &m_out;
    Record m_record;
    qint64 m_copied = 0;
    // A row written fresh is followed by the file's line ending once anything comes after it,
    // and at the end only where the file ends with one.
    bool m_owing = false;
    // Whether a record stands in the output yet: only then does a fresh row need a line end
    // ahead of it.
    bool m_records = false;
    qint64 m_released = 0;
};

bool CSVMerge::Writer::run()
{
    std::deque<Event> taken;
    for (;;) {
        const Handover::Taken found = m_handover.take(taken, m_copied);
        if (found.ended && !found.whole)
            return false;
        for (Event &event : taken)
            write(event);
        taken.clear();
        release();
        if (found.ended) {
            keep(m_source.size);
            if (m_owing && m_opening.endsWithBreak)
                settle();
            return true;
        }
        // Every event ahead of where the walk got is in hand: the bytes up to there are the
        // file's own.
        keep(found.walked);
    }
}

void CSVMerge::Writer::settle()
{
    if (m_owing)
        m_out.write(m_opening.ending.constData(), m_opening.ending.size());
    m_owing = false;
}

void CSVMerge::Writer::keep(qint64 to)
{
    if (m_copied < to)
        settle();
    m_records = m_records || to > m_opening.dataAt;
    while (m_copied < to) {
        const qint64 n = std::min(to - m_copied, copyStep);
        m_out.copy(m_descriptor, m_copied, m_source.data + m_copied, n);
        if (m_done)
            m_done(m_copied, m_copied + n);
        m_copied += n;
    }
}

void CSVMerge::Writer::write(Event &event)
{
    keep(event.start);
    switch (event.kind) {
    case Event::Kind::drop: m_copied = event.end; break;
    case Event::Kind::rewrite: writeRewrite(event); break;
    case Event::Kind::job: writeJob(event); break;
    case Event::Kind::fresh: writeFresh(event); break;
    }
}

void CSVMerge::Writer::writeRewrite(const Event &event)
{
    settle();
    m_records = true;
    m_merge.scan(m_source, event.start, m_record, true);
    m_merge.rewrite(m_source, m_record, event.cells, event.values, m_out);
    m_copied = m_record.contentEnd;
}

void CSVMerge::Writer::writeJob(Event &event)
{
    settle();
    m_records = true;
    Job &ready = *event.job;
    ready.wait();
    m_out.write(ready.bytes.constData(), ready.bytes.size());
    m_copied = ready.end;
    event.job.reset();
}

void CSVMerge::Writer::writeFresh(const Event &event)
{
    settle();
    const int last = m_merge.lastUnit(m_out);
    if (m_records && last >= 0 && !isLineEnd(unsigned(last)))
        m_out.write(m_opening.ending.constData(), m_opening.ending.size());
    m_merge.writeFresh(m_source, event, m_out);
    m_records = true;
    m_owing = true;
}

void CSVMerge::Writer::release()
{
    if (!m_done || m_copied - m_released < releaseStep)
        return;
    m_done(m_released, m_copied);
    m_released = m_copied;
}

bool CSVMerge::together(Walk &walk, Writer &writer, Handover &handover)
{
    bool written = false;
    std::exception_ptr failure;
    std::thread writing([&] {
        try {
            written = writer.run();
        } catch (...) {
            failure = std::current_exception();
        }
        // Whatever the writing's end, the walk needn't go on for it.
        handover.abandon();
    });
    std::exception_ptr walkFailure;
    try {
        walk.run();
    } catch (...) {
        walkFailure = std::current_exception();
        handover.abandon();
    }
    writing.join();
    if (walkFailure)
        std::rethrow_exception(walkFailure);
    if (failure)
        std::rethrow_exception(failure);
    return written;
}

bool CSVMerge::stream(const Patching &patching, const Edits &edits, const Order &order,
                      const std::vector<qint64> &copied, Output &out) const
{
    prepare();
    // Half a code unit at the end is no text of the encoding.
    if (patching.sourceSize % unit != 0)
        return false;
    const Bytes source{patching.source, patching.sourceSize};
    const std::optional<Opening> opened = opening(source, out);
    if (!opened)
        return false;
    const bool beside = patching.sourceSize >= parallelFrom;
    Handover handover(beside);
    // When columns changed every record is rewritten: workers share that, in runs of rows.
    std::optional<Workers> workers;
    if (beside && sources)
        workers.emplace(*this, source,
                        int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 3, 8) - 2));
    // A large source's rows are made beside the walk.
    Ahead ahead(order, beside);
    Walk walk(*this, patching, *opened, edits, copied, handover, workers ? &*workers : nullptr,
              ahead);
    Writer writer(*this, patching, *opened, handover, out);
    if (!beside) {
        walk.run();
        return writer.run();
    }
    return together(walk, writer, handover);
}

// The rows a patch writes: the source's, all or those a list keeps (one number a line in rising
// order), and then the rows added, records led by an empty field as the database writes them.
class CSVMerge::Listed final {
public:
    Listed(const CSVMerge &merge, const Patching &patching)
        : m_merge(merge)
        , m_kept{patching.kept, patching.keptSize}
        , m_added{patching.added, patching.addedSize}
    {
    }

    bool operator()(Row &next)
    {
        if (!m_kept.data) {
            if (m_row < m_merge.rows) {
                next.source = m_row++;
                return true;
            }
        } else if (m_at < m_kept.size) {
            return nextKept(next);
        }
        return nextAdded(next);
    }
    // Whether the list, if any, was a list of rows kept in the file's order.
    bool listed() const { return m_listed; }

private:
    bool nextKept(Row &next)
    {
        qint64 value = 0;
        qint64 digits = 0;
        for (; m_at < m_kept.size && m_kept.data[m_at] != '\n'; ++m_at, ++digits) {
            const char byte = m_kept.data[m_at];
            if (byte < '0' || byte > '9' || digits > 17) {
                m_listed = false;
                return false;
            }
            value = value * 10 + (byte - '0');
        }
        ++m_at;
        // Rising order only: anything else isn't a list of rows kept in the file's order.
        if (digits == 0 || value <= m_last) {
            m_listed = false;
            return false;
        }
        m_last = value;
        next.source = value;
        return true;
    }

    bool nextAdded(Row &next)
    {
        if (!m_added.data || m_a >= m_added.size)
            return false;
        m_merge.scan(m_added, m_a, m_record, false);
        m_a = m_record.next;
        for (size_t i = 1; i < m_record.fields.size(); ++i) {
            const Field &field = m_record.fields[i];
            next.values.push_back(
                field.size() == 0 ? std::nullopt : std::optional(m_merge.unquoted(m_added, field)));
        }
        return true;
    }

    const CSVMerge &m_merge;
    const Bytes m_kept;
    const Bytes m_added;
    qint64 m_at = 0;  // in the list
    qint64 m_row = 0; // the next source row, without a list
    qint64 m_last = -1;
    qint64 m_a = 0; // in the rows added
    bool m_listed = true;
    Record m_record;
};

bool CSVMerge::patch(const Patching &patching, const Edits &edits, Output &out) const
{
    Listed listed(*this, patching);
    return stream(patching, edits, std::ref(listed), {}, out) && listed.listed();
}
