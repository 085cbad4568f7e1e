#pragma once

#include <chrono>
#include <mutex>
#include <optional>

typedef struct _duckdb_connection *duckdb_connection;

// Asked from any thread to stop one long statement of a queue body: asked before the statement
// starts, it never starts; asked while it runs, DuckDB breaks it off and rolls it back.
class Stop final {
public:
    void request();
    // Asked for or past its deadline.
    bool requested() const;
    // Counts as asked for once the time has come, checked between the statement's tasks.
    void setDeadline(std::chrono::steady_clock::time_point at);
    // Past its deadline, whether or not it was also asked for.
    bool expired() const;
    // Whether the statement has begun running.
    bool started() const;

    // The statement's side, inside the queue body: false when it must not start.
    bool begin(duckdb_connection link);
    void end();

private:
    mutable std::mutex m_lock;
    bool m_requested = false;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_started = false;
    duckdb_connection m_running = nullptr;
};
