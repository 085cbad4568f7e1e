#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The texts a person pastes into an MCP client to reach the bridge beside this program. The
// Agents page and the welcome's agents step show the same ones.
namespace AgentConnect {

// Names and values of environment variables, in order.
using Environment = QList<QPair<QString, QString>>;

// The bridge tessary-mcp in the folder of the running executable, as installed and as built.
QString bridgePath();
// The variables of this session that a program needs to show a window (the display, its
// authority, the runtime folder of a Wayland socket), those that are set. MCP clients start the
// bridge with few variables, and without them the bridge couldn't start Tessary on this display.
Environment displayEnvironment();
// `claude mcp add tessary -e NAME="value" … -- "<bridge>"`, each word escaped so a shell, an
// interactive bash included, reads it unchanged.
QString command(const QString &bridge = bridgePath(),
                const Environment &environment = displayEnvironment());
// The five lines of an `mcpServers` entry naming the bridge and, when there are any, the
// variables as its "env", texts as JSON string contents.
QString json(const QString &bridge = bridgePath(),
             const Environment &environment = displayEnvironment());

} // namespace AgentConnect
