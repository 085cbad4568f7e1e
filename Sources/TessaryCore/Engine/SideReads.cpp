#include "Engine/SideReads.h"

#include "Base/EngineError.h"
#include "Engine/Connection.h"
#include "Engine/DuckHandles.h"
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
    {
        const std::lock_guard guard(m_lock);
        m_closing = true;
        for (const std::weak_ptr<Stop> &held : m_running)
            if (const std::shared_ptr<Stop> stop = held.lock())
                stop->request();
    }
    m_pool.waitForDone();
}

QFuture<void> SideReads::run(std::shared_ptr<Stop> stop,
                             std::function<void(const Connection &)> body)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    {
        const std::lock_guard guard(m_lock);
        std::erase_if(m_running, [](const std::weak_ptr<Stop> &held) { return held.expired(); });
        if (m_closing)
            stop->request();
        m_running.push_back(stop);
    }
    m_pool.start([this, promise, body = std::move(body)] {
        try {
            DuckLink link;
            if (duckdb_connect(m_database, link.out()) != DuckDBSuccess)
                throw EngineError(QCoreApplication::translate(
                    "Engine", "Tessary's database didn't take another connection."));
            body(Connection{link.get()});
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
