#pragma once

#include <QFuture>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DuckLink;
class KeptStatements;
class Stop;
struct Connection;
typedef struct _duckdb_database *duckdb_database;

// Reads beside the engine's queue: each on a DuckDB connection of its own to the engine's
// database, on a thread of this pool, so that a long one (an agent's) holds up neither the queue
// nor another read; DuckDB runs connections of one database side by side. A read sees what the
// queue has committed. A connection that served a read waits for the next one asking for the same
// session settings: making one and setting it up costs a short read a good part of its time.
// Whatever still runs when this closes is stopped; closing lets go of every connection, ahead of
// the database.
class SideReads final {
public:
    explicit SideReads(duckdb_database database);
    // Closes, and waits for what still runs.
    ~SideReads();
    SideReads(const SideReads &) = delete;
    SideReads &operator=(const SideReads &) = delete;

    // Runs body on a connection of its own with stop registered here; the future ends when it
    // has, and holds what it threw (EngineError and others, as themselves). session: the
    // statements (SET SESSION …) that set the connection up, run once as it is made. Once
    // closed, the body doesn't run and the future holds the engine's closed error.
    QFuture<void> run(std::shared_ptr<Stop> stop, QStringList session,
                      std::function<void(const Connection &)> body);
    // Stops what runs and lets go of the connections waiting; those still reading go as their
    // reads end. No connection is made after it. Returns at once; any thread, any number of
    // times.
    void close();

private:
    // A connection and the statements it keeps prepared, which go first.
    struct Held {
        std::unique_ptr<DuckLink> link;
        std::unique_ptr<KeptStatements> kept;
    };
    struct Ready {
        QStringList session;
        Held held;
    };

    // A waiting connection set up so, else a new one; none once closed.
    std::optional<Held> take(const QStringList &session);
    // Back to wait for the next read, unless closed.
    void giveBack(QStringList session, Held held);

    duckdb_database m_database;
    QThreadPool m_pool;
    std::mutex m_lock;
    std::vector<std::weak_ptr<Stop>> m_running; // under m_lock
    std::vector<Ready> m_ready;                 // under m_lock
    bool m_closing = false;                     // under m_lock
};
