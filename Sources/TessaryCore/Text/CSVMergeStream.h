#pragma once

#include "Text/CSVMerge.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The pieces of CSVMerge::stream that go between threads. The walk over the source finds what
// the writing does (events, and jobs of rows a worker rewrites) and hands it over through a
// Handover; on a large source the order's rows are made ahead of the walk by an Ahead, and the
// writing runs beside the walk.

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

    // The worker is through with it, with the failure that stopped it or none.
    void finish(std::exception_ptr failure);
    // Waits for the worker, then throws its failure.
    void wait();

private:
    std::mutex m_lock;
    std::condition_variable m_finished;
    bool m_done = false;
    std::exception_ptr m_failure;
};

// Events from the walk to the writing, a batch at a time, so that the two sides meet once a
// batch, not once an event. When both go at once the walk waits while the writing is far
// behind, so that what it found stays small; either side may stop, and the other then no
// longer waits for it.
class CSVMerge::Handover final {
public:
    // How far the walk may get ahead: events not taken yet, and jobs handed over.
    static constexpr size_t eventsAhead = size_t(1) << 16;
    static constexpr qint64 jobsAhead = 8;

    // bounded: the walk waits for the writing (when they run side by side).
    explicit Handover(bool bounded)
        : m_bounded(bounded)
    {
    }

    // The walk hands over the events found (taken from events) with the jobs among them, every
    // record known up to walked. Unless last, a bounded walk first waits for room. Answers
    // whether the writing has stopped.
    bool publish(std::vector<Event> &events, qint64 jobs, qint64 walked, bool last);
    // The walk is over: whole when it found the rows expected, in an order it can write.
    void finish(bool whole);
    // A side stopped on a failure, or the writing is done: the other waits no more.
    void abandon();

    struct Taken {
        qint64 walked = 0; // how far every record is known
        bool ended = false;
        bool whole = false;
    };
    // The writing takes everything found so far into into (empty), once there is something,
    // the walk ended, or it got a good stretch past copied.
    Taken take(std::deque<Event> &into, qint64 copied);

private:
    const bool m_bounded;
    std::mutex m_lock;
    std::condition_variable m_moved; // the walk got on
    std::condition_variable m_taken; // the writing took events
    std::deque<Event> m_events;
    qint64 m_walked = 0;
    bool m_ended = false; // the walk is over, or the writing stopped
    bool m_whole = false;
    qint64 m_jobs = 0; // jobs handed over and not taken yet
};

// The rows an order hands over. Beside the walk they are asked for on a thread of its own a
// batch at a time, so that making them (reading them from a database) goes on meanwhile; its
// failure reaches the walk where it came, after the rows handed over ahead of it. Otherwise
// each is asked for when the walk wants it.
class CSVMerge::Ahead final {
public:
    Ahead(const Order &order, bool beside);
    ~Ahead();
    Ahead(const Ahead &) = delete;
    Ahead &operator=(const Ahead &) = delete;

    // The next row, which the caller may take from until the next call; null past the last.
    Row *next();

    static constexpr size_t batchRows = 4096;
    static constexpr size_t batchesAhead = 8;

private:
    struct Batch {
        std::vector<Row> rows;
        bool last = false;
        std::exception_ptr failure;
    };

    void run();
    // The next batch from the order, ending at its last row or its failure.
    Batch gather();
    // Waits for room, then queues batch; false once the walk is over.
    bool queue(Batch batch);

    const Order &m_order;
    Row m_own; // the row asked for when not beside the walk
    std::mutex m_lock;
    std::condition_variable m_ready; // a batch came
    std::condition_variable m_room;  // a batch was taken, or the walk is over
    std::deque<Batch> m_batches;
    bool m_stopping = false;
    Batch m_batch;
    size_t m_at = 0;
    std::thread m_thread;
};
