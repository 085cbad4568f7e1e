/*
 * Runs submitted jobs in order on one thread, with m_lock guarding the queue and both flags.
 */
#include "Engine/SerialQueue.h"

#include <pthread.h>

SerialQueue::SerialQueue(QString name)
    : m_name(std::move(name))
    , m_thread([this] { loop(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialQueue::submit(std::function<void()> job)
{
    {
        std::lock_guard guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool SerialQueue::whileIdle(const std::function<void()> &look)
{
    // Held while look runs, so look must not call submit() on this queue: the mutex isn't
    // recursive.
    std::lock_guard guard(m_lock);
    if (m_running || !m_jobs.empty())
        return false;
    look();
    return true;
}

void SerialQueue::loop()
{
    // Thread names are at most 15 bytes on Linux.
    pthread_setname_np(pthread_self(), m_name.toUtf8().left(15).constData());
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping ends the loop only once the queue is empty, so jobs left at destruction
            // still run.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock as the pop, so whileIdle() can't mistake a job just taken
            // for an idle queue.
            m_running = true;
        }
        job();
        // Released only once the job and what it held are done with.
        job = nullptr;
        std::lock_guard guard(m_lock);
        m_running = false;
    }
}
