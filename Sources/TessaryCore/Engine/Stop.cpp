/*
 * Pairs a lasting stop request with the running statement's connection: begin() publishes the
 * connection, request() interrupts it and end() withdraws it, all under one lock.
 */
#include "Engine/Stop.h"

#include <duckdb.h>

void Stop::request()
{
    const std::lock_guard guard(m_lock);
    m_requested = true;
    // Under the lock, so the interrupt can only reach the statement begun below.
    if (m_running)
        duckdb_interrupt(m_running);
}

bool Stop::requested() const
{
    const std::lock_guard guard(m_lock);
    return m_requested || (m_deadline && std::chrono::steady_clock::now() >= *m_deadline);
}

void Stop::setDeadline(std::chrono::steady_clock::time_point at)
{
    const std::lock_guard guard(m_lock);
    m_deadline = at;
}

bool Stop::expired() const
{
    const std::lock_guard guard(m_lock);
    return m_deadline && std::chrono::steady_clock::now() >= *m_deadline;
}

bool Stop::started() const
{
    const std::lock_guard guard(m_lock);
    return m_started;
}

bool Stop::begin(duckdb_connection link)
{
    const std::lock_guard guard(m_lock);
    // Repeats the test rather than calling requested(), which would lock the non-recursive mutex a
    // second time.
    if (m_requested || (m_deadline && std::chrono::steady_clock::now() >= *m_deadline))
        return false;
    m_started = true;
    m_running = link;
    return true;
}

void Stop::end()
{
    const std::lock_guard guard(m_lock);
    // Has waited for any interrupt under way; from here a late request only sets the flag.
    m_running = nullptr;
}
