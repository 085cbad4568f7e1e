#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One named worker thread that runs jobs one at a time, first in, first out.
class SerialQueue final {
public:
    explicit SerialQueue(QString name);
    // Runs what is still queued, then ends the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void submit(std::function<void()> job);
    // Calls look on the caller's thread when no job is queued or running, none starting until it
    // returns, and sees what the jobs before it did; false, without calling it, otherwise.
    bool whileIdle(const std::function<void()> &look);
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void loop();

    QString m_name;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    bool m_running = false;
    std::thread m_thread;
};
