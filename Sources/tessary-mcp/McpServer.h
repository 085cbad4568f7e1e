#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Model Context Protocol over lines of JSON-RPC 2.0: answers initialize, ping and tools/list
// itself and hands every tool call to the application. Keeps only the client's name.
class McpServer final {
public:
    // The answer line (without its line feed) to one input line, or none: notifications and
    // lines that aren't a JSON object with a string "method" get no answer.
    std::optional<std::string> answer(std::string_view line);

    const std::string &clientName() const { return m_clientName; }

private:
    std::string m_clientName;
};
