#pragma once

#include <QString>

// The texts a person pastes into an MCP client to reach the bridge beside this program. The
// Agents page and the welcome's agents step show the same ones.
namespace AgentConnect {

// The bridge tessary-mcp in the folder of the running executable, as installed and as built.
QString bridgePath();
// `claude mcp add tessary -- "<bridge>"`, the path escaped so a shell reads it as one word.
QString command(const QString &bridge = bridgePath());
// The five lines of an `mcpServers` entry naming the bridge, the path as JSON string contents.
QString json(const QString &bridge = bridgePath());

} // namespace AgentConnect
