#pragma once

#include "TessaryWire/Wire.h"

#include <nlohmann/json.hpp>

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

private:
    struct Call {
        nlohmann::json id;
        Wire::Hangup hangup;
        bool cancelled = false; // under m_lock
        bool ended = false;     // under m_lock
        std::thread thread;
    };

    void start(nlohmann::json id, std::string tool, nlohmann::json args);
    void cancel(const nlohmann::json &id);
    // Joins the calls that have ended.
    void reap();
    void write(std::string line);

    Writer m_write;
    mutable std::mutex m_lock;
    std::string m_clientName; // under m_lock
    std::list<std::shared_ptr<Call>> m_calls;
};
