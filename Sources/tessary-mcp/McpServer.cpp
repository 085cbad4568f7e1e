#include "McpServer.h"

#include "Catalogue.h"
#include "Forwarding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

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

} // namespace

std::optional<std::string> McpServer::answer(std::string_view text)
{
    try {
        if (text.empty())
            return std::nullopt;
        const json request = json::parse(text, nullptr, false);
        if (request.is_discarded() || !request.is_object())
            return std::nullopt;
        const json *method = member(request, "method");
        if (!method || !method->is_string())
            return std::nullopt;
        const json *givenParams = member(request, "params");
        const json params = givenParams && givenParams->is_object() ? *givenParams : json::object();
        const json *id = member(request, "id");
        if (!id)
            return std::nullopt;
        const std::string &name = method->get_ref<const std::string &>();

        if (name == "initialize") {
            if (const json *info = member(params, "clientInfo"); info && info->is_object()) {
                const json *title = member(*info, "title");
                const json *given = member(*info, "name");
                m_clientName = title && title->is_string()   ? title->get<std::string>()
                               : given && given->is_string() ? given->get<std::string>()
                                                             : std::string();
            }
            std::string protocol = defaultProtocol;
            if (const json *asked = member(params, "protocolVersion");
                asked && asked->is_string()) {
                const auto &version = asked->get_ref<const std::string &>();
                if (std::find(spokenProtocols.begin(), spokenProtocols.end(), version) !=
                    spokenProtocols.end())
                    protocol = version;
            }
            return reply(*id,
                         {{"protocolVersion", protocol},
                          {"capabilities", {{"tools", json::object()}}},
                          {"serverInfo",
                           {{"name", "tessary"}, {"title", "Tessary"}, {"version", serverVersion}}},
                          {"instructions", Catalogue::instructions()}});
        }
        if (name == "ping")
            return reply(*id, json::object());
        if (name == "tools/list")
            return reply(*id, {{"tools", Catalogue::tools()}});
        if (name == "tools/call") {
            const json *tool = member(params, "name");
            if (!tool || !tool->is_string())
                return fail(*id, -32602, "Missing tool name.");
            const json *arguments = member(params, "arguments");
            const Forwarding::ToolResult result = Forwarding::callApp(
                tool->get<std::string>(),
                arguments && arguments->is_object() ? *arguments : json::object(), m_clientName);
            return reply(*id,
                         {{"content", json::array({{{"type", "text"}, {"text", result.text}}})},
                          {"isError", result.isError}});
        }
        return fail(*id, -32601, "Method not found: " + name);
    } catch (const std::exception &) {
        // Nothing goes to standard error, and an answer that can't be written is not sent.
        return std::nullopt;
    }
}
