#pragma once

#include "Connection.h"
#include "EngineError.h"
#include "Relation.h"
#include "Workbook.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QString>

#include <memory>
#include <type_traits>

class SerialQueue;
typedef struct _duckdb_database *duckdb_database;

// The one data engine of the process: a DuckDB database in a private folder, its one
// connection, and the serial queue every statement runs on.
class Engine final {
public:
    // An edit would change more cells than its caller allows.
    struct TooManyCells {
        qint64 count = 0;
    };

    // Which base table each view table lists; touched only inside queue bodies.
    struct Views {
        QHash<QString, QString> base;
    };

    // Starts the database in a new folder. Throws EngineError.
    Engine();
    // Closes the connection and the database; the folder stays for a later sweep.
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Removes the engine's folder; nothing runs on the engine afterwards.
    void discard();
    // Removes the folders of earlier processes that no longer run.
    static void sweep();
    // Bytes taken by everything under the engine's folder.
    qint64 storageBytes() const;
    QString folder() const { return m_folder; }
    Views &views() { return *m_views; }

    // Runs body(Connection &) on the engine's thread, after every body submitted before it.
    // EngineError and TooManyCells reach the awaiting caller as themselves; anything else
    // thrown becomes an EngineError with its message.
    template <typename Body>
    auto run(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>;

    // Lend a body the larger memory limit, and set it back.
    static void makeRoom(const Connection &connection);
    static void takeRoomBack(const Connection &connection);

    // Holds the larger memory limit for a scope, whatever way the scope ends.
    class Room final {
    public:
        explicit Room(const Connection &connection) : m_connection(connection) { makeRoom(connection); }
        ~Room() { takeRoomBack(m_connection); }
        Room(const Room &) = delete;
        Room &operator=(const Room &) = delete;

    private:
        const Connection &m_connection;
    };

    // SQL text: a double-quoted identifier and a single-quoted literal, inner quotes doubled.
    static QString quote(QStringView name);
    static QString literal(QStringView text);
    // Every column of a table but the hidden row key.
    static QString visible(QStringView table);
    // A new table's name from a file's name, unlike every name in taken.
    static QString tableName(const QString &path, const QSet<QString> &taken);

    // Process-wide settings, read once.
    static bool inMemory();
    static QString table(); // "TEMP TABLE" or "TABLE"
    static int opening();   // megabytes
    static int working();   // megabytes
    static int openingLimit(quint64 physicalBytes);
    static inline const QString rowKey = QStringLiteral("__tessary_row");

    // Converts a workbook's sheets into CSV files in the engine's "workbooks" folder, on a
    // global thread, never the engine's queue. Throws EngineError.
    QFuture<QList<Workbook::Sheet>> convertWorkbook(const QString &path) const;

private:
    void submit(std::function<void()> job);
    // EngineError and TooManyCells as they are; anything else as an EngineError.
    static std::exception_ptr translate(std::exception_ptr error);

    duckdb_database m_database = nullptr;
    duckdb_connection m_link = nullptr;
    std::unique_ptr<SerialQueue> m_queue;
    QString m_folder;
    std::shared_ptr<Views> m_views;
};

template <typename Body>
auto Engine::run(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>
{
    using Result = std::invoke_result_t<Body &, Connection &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    submit([promise, body = std::move(body), link = m_link]() mutable {
        Connection connection{link};
        try {
            if constexpr (std::is_void_v<Result>) {
                body(connection);
            } else {
                promise->addResult(body(connection));
            }
        } catch (...) {
            promise->setException(translate(std::current_exception()));
        }
        promise->finish();
    });
    return future;
}
