#pragma once

#include <mutex>

typedef struct _duckdb_connection *duckdb_connection;

// Asked from any thread to stop one long statement of a queue body: asked before the statement
// starts, it never starts; asked while it runs, DuckDB breaks it off and rolls it back.
class Stop final {
public:
    void request();
    bool requested() const;
    // Whether the statement has begun running.
    bool started() const;

    // The statement's side, inside the queue body: false when it must not start.
    bool begin(duckdb_connection link);
    void end();

private:
    mutable std::mutex m_lock;
    bool m_requested = false;
    bool m_started = false;
    duckdb_connection m_running = nullptr;
};
