#pragma once

#include <QFuture>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Stop;
struct Connection;
typedef struct _duckdb_database *duckdb_database;

// Reads beside the engine's queue: each on a DuckDB connection of its own to the engine's
// database, on a thread of this pool, so that a long one (an agent's) holds up neither the queue
// nor another read; DuckDB runs connections of one database side by side. A read sees what the
// queue has committed. Whatever still runs when this goes is stopped and waited for.
class SideReads final {
public:
    explicit SideReads(duckdb_database database);
    ~SideReads();
    SideReads(const SideReads &) = delete;
    SideReads &operator=(const SideReads &) = delete;

    // Runs body on a new connection with stop registered here; the future ends when it has, and
    // holds what it threw (EngineError and others, as themselves).
    QFuture<void> run(std::shared_ptr<Stop> stop, std::function<void(const Connection &)> body);

private:
    duckdb_database m_database;
    QThreadPool m_pool;
    std::mutex m_lock;
    std::vector<std::weak_ptr<Stop>> m_running; // under m_lock
    bool m_closing = false;                     // under m_lock
};
