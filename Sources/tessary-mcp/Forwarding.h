#pragma once

#include "TessaryWire/Wire.h"

#include <nlohmann/json.hpp>

#include <string>

// One tool call handed to the running application over the agent socket, starting the
// application when nobody listens.
namespace Forwarding {

struct ToolResult {
    std::string text;
    bool isError = true;
};

// Sends {"tool", "args", "client"} and turns the answer, or the lack of one, into the tool's text
// and error flag. Never throws; blocks while the application works (each wait for a byte up to
// 300 seconds) and for about 5 seconds of retries after starting it. Hung up from another
// thread, it ends at once: the application sees the connection close and withdraws the call.
ToolResult callApp(const std::string &tool, const nlohmann::json &args, const std::string &client,
                   Wire::Hangup *hangup = nullptr);

// The application to start: the `tessary` beside this program when there is one, else the name
// `tessary`, looked up on PATH.
std::string appExecutable();

// Starts the application fully detached from the bridge and its client. Without a display in the
// environment it asks the user's service manager (systemd-run --user), whose session has one;
// when that fails, it starts the application directly. Returns once the starter is done.
void launchApp();

} // namespace Forwarding
