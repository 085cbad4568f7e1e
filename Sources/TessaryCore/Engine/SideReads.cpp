/*
 * Runs each read as a pool task that takes a connection, lends it to the body and puts it back for
 * a later read with an equal session list. One lock guards the closing flag, the waiting
 * connections and the registered stops, so a task that reaches take() after close() gets no
 * connection. What a task throws travels to the caller through the future.
 */
#include "Engine/SideReads.h"

#include "Base/EngineError.h"
#include "Engine/Connection.h"
#include "Engine/DuckHandles.h"
#include "Engine/EngineState.h"
#include "Engine/KeptStatements.h"
#include "Engine/Stop.h"

#include <duckdb.h>

#include <QCoreApplication>
#include <QPromise>

#include <algorithm>

SideReads::SideReads(duckdb_database database)
    : m_database(database)
{
    m_pool.setObjectName(QStringLiteral("tessary.side-reads"));
}

SideReads::~SideReads()
{
    close();
    // The pool is declared before the lock and the lists, so it is destroyed after them; without
    // this wait a task still running could touch them once they are gone.
    m_pool.waitForDone();
}

void SideReads::close()
{
    std::vector<Ready> ready;
    {
        const std::lock_guard guard(m_lock);
        m_closing = true;
        for (const std::weak_ptr<Stop> &held : m_running)
            if (const std::shared_ptr<Stop> stop = held.lock())
                stop->request();
        ready.swap(m_ready);
    }
    // Their connections close as `ready` goes, outside the lock.
}

std::optional<SideReads::Held> SideReads::take(const QStringList &session)
{
    const std::lock_guard guard(m_lock);
    if (m_closing)
        return std::nullopt;
    const auto found = std::find_if(m_ready.begin(), m_ready.end(),
                                    [&](const Ready &ready) { return ready.session == session; });
    if (found != m_ready.end()) {
        Held held = std::move(found->held);
        m_ready.erase(found);
        return held;
    }
    // Made under the lock, so that none is made once close() has returned: the database may be
    // closed then.
    Held held{std::make_unique<DuckLink>(), nullptr};
    if (duckdb_connect(m_database, held.link->out()) != DuckDBSuccess)
        throw EngineError(QCoreApplication::translate(
            "Engine", "Tessary's database didn't take another connection."));
    held.kept = std::make_unique<KeptStatements>(held.link->get());
    const Connection connection{held.link->get()};
    // If a statement throws, held goes and its connection with it, so a half set-up one never
    // reaches m_ready.
    for (const QString &statement : session)
        connection.execute(statement);
    return held;
}

void SideReads::giveBack(QStringList session, Held held)
{
    const std::lock_guard guard(m_lock);
    if (!m_closing)
        m_ready.push_back({std::move(session), std::move(held)});
}

QFuture<void> SideReads::run(std::shared_ptr<Stop> stop, QStringList session,
                             std::function<void(const Connection &)> body)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    {
        const std::lock_guard guard(m_lock);
        // Drops stops nobody owns any more, so the list doesn't grow with every read. Only weak
        // references are kept: close() reaches a read while something else, such as its body, owns
        // the stop.
        std::erase_if(m_running, [](const std::weak_ptr<Stop> &held) { return held.expired(); });
        m_running.push_back(stop);
    }
    m_pool.start([this, promise, session = std::move(session), body = std::move(body)] {
        try {
            std::optional<Held> held = take(session);
            if (!held)
                throw EngineError(EngineState::closedMessage());
            // A statement that failed or was stopped leaves its connection as it found it.
            try {
                body(Connection{held->link->get(), nullptr, held->kept.get()});
            } catch (...) {
                giveBack(session, std::move(*held));
                throw;
            }
            // Comes before finish(), so a read started when the future ends can find this
            // connection waiting.
            giveBack(session, std::move(*held));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
