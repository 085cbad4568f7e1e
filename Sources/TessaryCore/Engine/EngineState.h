#pragma once

#include "Base/EngineError.h"

#include <atomic>
#include <functional>
#include <mutex>

// What an engine's thread and its owner share about the database as a whole: whether the engine
// is closing, and whether DuckDB gave up on the database after a fatal error (a disk that
// filled during a checkpoint), after which it refuses every statement. Read and set from any
// thread.
class EngineState final {
public:
    // From now on no statement starts.
    void close() { m_closing = true; }
    bool closing() const { return m_closing; }
    bool invalidated() const { return m_invalidated; }
    // Told once, on the engine's thread, when the database turns out invalidated.
    void setTold(std::function<void()> told);

    // Throws EngineError ahead of a statement that mustn't start: the engine is closing, or the
    // database is gone.
    void mayStart() const;
    // What a failed statement's caller gets: a fatal error of DuckDB's marks the database
    // invalidated and reads as one plain sentence, DuckDB's words kept as its detail.
    EngineError seen(const EngineError &error);
    // Marks the database invalidated; true the first time.
    bool invalidate();

    static bool isFatal(const EngineError &error);
    static QString closedMessage();
    static QString invalidatedMessage();

private:
    std::atomic<bool> m_closing = false;
    std::atomic<bool> m_invalidated = false;
    std::mutex m_lock;
    std::function<void()> m_told;
};
