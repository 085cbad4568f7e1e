#include "Engine/SideReads.h"

#include "Base/EngineError.h"
#include "Engine/Connection.h"
#include "Engine/DuckHandles.h"
#include "Engine/EngineState.h"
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

std::unique_ptr<DuckLink> SideReads::take(const QStringList &session)
{
    const std::lock_guard guard(m_lock);
    if (m_closing)
        return nullptr;
    const auto found = std::find_if(m_ready.begin(), m_ready.end(),
                                    [&](const Ready &ready) { return ready.session == session; });
    if (found != m_ready.end()) {
        std::unique_ptr<DuckLink> link = std::move(found->link);
        m_ready.erase(found);
        return link;
    }
    // Made under the lock, so that none is made once close() has returned: the database may be
    // closed then.
    auto link = std::make_unique<DuckLink>();
    if (duckdb_connect(m_database, link->out()) != DuckDBSuccess)
        throw EngineError(QCoreApplication::translate(
            "Engine", "Tessary's database didn't take another connection."));
    const Connection connection{link->get()};
    for (const QString &statement : session)
        connection.execute(statement);
    return link;
}

void SideReads::giveBack(QStringList session, std::unique_ptr<DuckLink> link)
{
    const std::lock_guard guard(m_lock);
    if (!m_closing)
        m_ready.push_back({std::move(session), std::move(link)});
}

QFuture<void> SideReads::run(std::shared_ptr<Stop> stop, QStringList session,
                             std::function<void(const Connection &)> body)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    {
        const std::lock_guard guard(m_lock);
        std::erase_if(m_running, [](const std::weak_ptr<Stop> &held) { return held.expired(); });
        m_running.push_back(stop);
    }
    m_pool.start([this, promise, session = std::move(session), body = std::move(body)] {
        try {
            std::unique_ptr<DuckLink> link = take(session);
            if (!link)
                throw EngineError(EngineState::closedMessage());
            // A statement that failed or was stopped leaves its connection as it found it.
            try {
                body(Connection{link->get()});
            } catch (...) {
                giveBack(session, std::move(link));
                throw;
            }
            giveBack(session, std::move(link));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
