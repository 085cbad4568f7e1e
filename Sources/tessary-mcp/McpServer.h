#pragma once

#include "TessaryWire/Wire.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// The Model Context Protocol over lines of JSON-RPC 2.0: answers initialize, ping and tools/list
// itself and hands every tool call to the application. Input is read on while calls wait, so
// several calls may be under way at once, and each is answered when it ends; a call the client
// cancels, or one still waiting when the input ends, is hung up, so the application withdraws
// it, and gets no answer. Keeps only the client's name.
class McpServer final {
public:
    // write: puts out one answer line (without its line feed); called from any thread, one
    // line at a time.
    using Writer = std::function<void(std::string line)>;
    explicit McpServer(Writer write);
    // Ends as end() does.
    ~McpServer();
    McpServer(const McpServer &) = delete;
    McpServer &operator=(const McpServer &) = delete;

    // One input line: answered at once, or a tool call started that answers when it ends.
    // Lines that are empty or white space, notifications and answers from the client get
    // nothing back; a line that isn't JSON gets the parse error, and JSON that isn't a request
    // the invalid-request error.
    void take(std::string_view line);
    // An input line past what a call can carry, skipped unread: the parse error.
    void tooLong();
    // The input ended: every call under way is hung up, and this returns once all have ended.
    void end();

    // The answer line to a line that needs no application (tests, and take() itself); none for
    // a tool call, which take() starts instead.
    std::optional<std::string> answer(std::string_view line);

    std::string clientName() const;

    // How long a thread that made a call waits for the next before it ends.
    static constexpr std::chrono::seconds idleWait{30};

private:
    struct Call {
        nlohmann::json id;
        std::string tool;
        nlohmann::json args;
        std::string client;
        Wire::Hangup hangup;
        bool cancelled = false; // under m_lock
        bool ended = false;     // under m_lock
    };
    // A thread that makes calls, one at a time: a new thread is the last to run on a busy
    // machine, which would cost every call milliseconds, so one that made a call waits for the
    // next. A call arriving while every thread is busy gets a new one.
    struct Worker {
        std::thread thread;
        bool done = false; // under m_lock
    };

    // The answer to a request that isn't a notification, by its method.
    std::optional<std::string> answerTo(const nlohmann::json &id, const std::string &method,
                                        const nlohmann::json &params);
    // Keeps the client's name, and says which protocol and tools this bridge offers.
    std::string initialized(const nlohmann::json &id, const nlohmann::json &params);
    void start(nlohmann::json id, std::string tool, nlohmann::json args);
    void cancel(const nlohmann::json &id);
    void work(Worker *self);
    // Joins the threads that have ended, and forgets the calls that have.
    void reap();
    void write(std::string line);

    Writer m_write;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::string m_clientName; // under m_lock
    std::list<std::shared_ptr<Call>> m_calls;
    std::deque<std::shared_ptr<Call>> m_waiting; // under m_lock: not yet taken by a thread
    std::list<Worker> m_workers;                 // under m_lock
    std::size_t m_idle = 0;                      // under m_lock
    bool m_ending = false;                       // under m_lock
};
