#include "McpServer.h"

#include "Catalogue.h"
#include "Dumped.h"
#include "Forwarding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <system_error>

namespace {

using nlohmann::json;

constexpr const char *serverVersion = "0.2.0";
constexpr const char *defaultProtocol = "2025-06-18";
// The versions whose messages this bridge answers; a client asking for another is told ours.
constexpr std::array<std::string_view, 4> spokenProtocols = {"2024-11-05", "2025-03-26",
                                                             "2025-06-18", "2025-11-25"};

std::string line(const json &message)
{
    return message.dump(-1, ' ', false, json::error_handler_t::strict);
}

std::string reply(const json &id, json result)
{
    return line(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

std::string fail(const json &id, int code, const std::string &message)
{
    return line(
        json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

const json *member(const json &object, const char *name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// A request's params, or an empty object when it has none that is an object.
json paramsOf(const json &request)
{
    const json *params = member(request, "params");
    return params && params->is_object() ? *params : json::object();
}

// The client's name: its title, else its name.
std::string nameOf(const json &info)
{
    const json *title = member(info, "title");
    const json *given = member(info, "name");
    return title && title->is_string()   ? title->get<std::string>()
           : given && given->is_string() ? given->get<std::string>()
                                         : std::string();
}

// The version the client asks for when this bridge speaks it, else ours.
std::string protocolOf(const json &params)
{
    if (const json *asked = member(params, "protocolVersion"); asked && asked->is_string()) {
        const auto &version = asked->get_ref<const std::string &>();
        if (std::find(spokenProtocols.begin(), spokenProtocols.end(), version) !=
            spokenProtocols.end())
            return version;
    }
    return defaultProtocol;
}

// JSON-RPC 2.0's errors for lines that hold no request; their id is null, there being none
// to read.
std::string parseError(const std::string &message = "Parse error")
{
    return fail(json(), -32700, message);
}

} // namespace

McpServer::McpServer(Writer write)
    : m_write(std::move(write))
{
}

McpServer::~McpServer()
{
    end();
}

std::string McpServer::clientName() const
{
    const std::lock_guard guard(m_lock);
    return m_clientName;
}

void McpServer::write(std::string line)
{
    if (m_write)
        m_write(std::move(line));
}

void McpServer::tooLong()
{
    write(parseError("Parse error: the line is longer than the 64 MiB a message may take."));
}

void McpServer::take(std::string_view text)
{
    reap();
    try {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return;
        const json request = json::parse(text, nullptr, false);
        if (request.is_discarded())
            return write(parseError());
        const json *method = request.is_object() ? member(request, "method") : nullptr;
        const json *id = request.is_object() ? member(request, "id") : nullptr;
        if (method && method->is_string() && *method == "notifications/cancelled") {
            const json *params = member(request, "params");
            if (params && params->is_object()) {
                if (const json *cancelled = member(*params, "requestId"))
                    cancel(*cancelled);
            }
            return;
        }
        if (method && method->is_string() && *method == "tools/call" && id) {
            const json params = paramsOf(request);
            const json *tool = member(params, "name");
            if (tool && tool->is_string()) {
                const json *arguments = member(params, "arguments");
                return start(*id, tool->get<std::string>(),
                             arguments && arguments->is_object() ? *arguments : json::object());
            }
        }
    } catch (const std::exception &) {
        return;
    }
    if (std::optional<std::string> answered = answer(text))
        write(std::move(*answered));
}

std::optional<std::string> McpServer::answer(std::string_view text)
{
    try {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return std::nullopt;
        const json request = json::parse(text, nullptr, false);
        if (request.is_discarded())
            return parseError();
        // A batch, or a value that is no message at all.
        if (!request.is_object())
            return fail(json(), -32600, "Invalid Request");
        const json *method = member(request, "method");
        const json *id = member(request, "id");
        if (!method || !method->is_string()) {
            // The client's answer to a request (this bridge sends none) is left alone.
            if (!id || member(request, "result") || member(request, "error"))
                return std::nullopt;
            return fail(*id, -32600, "Invalid Request");
        }
        if (!id)
            return std::nullopt;
        return answerTo(*id, method->get_ref<const std::string &>(), paramsOf(request));
    } catch (const std::exception &) {
        // Nothing goes to standard error, and an answer that can't be written is not sent.
        return std::nullopt;
    }
}

std::optional<std::string> McpServer::answerTo(const json &id, const std::string &method,
                                               const json &params)
{
    if (method == "initialize")
        return initialized(id, params);
    if (method == "ping")
        return reply(id, json::object());
    if (method == "tools/list")
        return reply(id, {{"tools", Catalogue::tools()}});
    if (method == "tools/call") {
        const json *tool = member(params, "name");
        if (!tool || !tool->is_string())
            return fail(id, -32602, "Missing tool name.");
        return std::nullopt;
    }
    return fail(id, -32601, "Method not found: " + method);
}

std::string McpServer::initialized(const json &id, const json &params)
{
    if (const json *info = member(params, "clientInfo"); info && info->is_object()) {
        const std::lock_guard guard(m_lock);
        m_clientName = nameOf(*info);
    }
    return reply(id, {{"protocolVersion", protocolOf(params)},
                      {"capabilities", {{"tools", json::object()}}},
                      {"serverInfo",
                       {{"name", "tessary"}, {"title", "Tessary"}, {"version", serverVersion}}},
                      {"instructions", Catalogue::instructions()}});
}

void McpServer::start(json id, std::string tool, json args)
{
    auto call = std::make_shared<Call>();
    call->id = std::move(id);
    call->tool = std::move(tool);
    call->args = std::move(args);
    call->client = clientName();
    std::unique_lock guard(m_lock);
    m_calls.push_back(call);
    m_waiting.push_back(call);
    if (m_idle >= m_waiting.size()) {
        m_wake.notify_one();
        return;
    }
    try {
        Worker &worker = m_workers.emplace_back();
        worker.thread = std::thread(&McpServer::work, this, &worker);
    } catch (const std::system_error &) {
        // No thread to spare: the call is answered in words, as a failed exchange would be.
        m_workers.pop_back();
        m_waiting.pop_back();
        m_calls.pop_back();
        guard.unlock();
        write(reply(call->id,
                    {{"content", json::array({{{"type", "text"},
                                               {"text", "Tessary's bridge couldn't start the "
                                                        "call. Try again."}}})},
                     {"isError", true}}));
    }
}

namespace {

// A tool's answer line, as reply() would write it, without making a tree of the text first:
// an answer of hundreds of rows would be copied and walked again for nothing.
std::optional<std::string> toolReply(const json &id, const Forwarding::ToolResult &result)
{
    const std::optional<std::string> text = Dumped::quoted(result.text);
    if (!text)
        return std::nullopt;
    std::string ided;
    try {
        ided = line(id);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return R"({"id":)" + ided + R"(,"jsonrpc":"2.0","result":{"content":[{"text":)" + *text +
           R"(,"type":"text"}],"isError":)" + (result.isError ? "true" : "false") + "}}";
}

} // namespace

void McpServer::work(Worker *self)
{
    std::unique_lock guard(m_lock);
    ++m_idle;
    while (m_wake.wait_for(guard, idleWait, [&] { return m_ending || !m_waiting.empty(); }) &&
           !m_ending) {
        const std::shared_ptr<Call> call = std::move(m_waiting.front());
        m_waiting.pop_front();
        --m_idle;
        guard.unlock();
        std::optional<std::string> line = toolReply(
            call->id, Forwarding::callApp(call->tool, call->args, call->client, &call->hangup));
        guard.lock();
        call->ended = true;
        // A cancelled call's answer would be one the client no longer waits for.
        if (call->cancelled)
            line.reset();
        // Free before the answer goes out: a client that calls again once it has read it finds
        // this thread waiting.
        ++m_idle;
        if (line) {
            guard.unlock();
            write(std::move(*line));
            guard.lock();
        }
    }
    --m_idle;
    self->done = true;
}

void McpServer::cancel(const json &id)
{
    const std::lock_guard guard(m_lock);
    for (const std::shared_ptr<Call> &call : m_calls) {
        if (call->id == id && !call->cancelled) {
            call->cancelled = true;
            call->hangup.hangUp();
        }
    }
}

void McpServer::reap()
{
    std::list<Worker> ended;
    {
        const std::lock_guard guard(m_lock);
        m_calls.remove_if([](const std::shared_ptr<Call> &call) { return call->ended; });
        for (auto at = m_workers.begin(); at != m_workers.end();) {
            const auto next = std::next(at);
            if (at->done)
                ended.splice(ended.end(), m_workers, at);
            at = next;
        }
    }
    for (Worker &worker : ended)
        worker.thread.join();
}

void McpServer::end()
{
    std::list<Worker> all;
    {
        const std::lock_guard guard(m_lock);
        m_ending = true;
        for (const std::shared_ptr<Call> &call : m_calls) {
            call->cancelled = true;
            call->hangup.hangUp();
        }
        m_calls.clear();
        // Calls no thread has taken are never made.
        m_waiting.clear();
        all.swap(m_workers);
    }
    m_wake.notify_all();
    for (Worker &worker : all)
        worker.thread.join();
}
