#pragma once

#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The agent socket's wire: one request line and one answer line per connection over a Unix-domain
// stream socket. Lines are bytes ended by one line feed; the wire never looks inside them.
namespace Wire {

// The longest line either end sends or takes, without its line feed. A request carries up to 200
// rows for add_rows and an answer up to 200 result rows as text, which stay far below it.
inline constexpr std::size_t largestLine = std::size_t(64) * 1024 * 1024;

class WireError final : public std::exception {
public:
    enum class Kind {
        system,       // a system call failed: call() and number() say which and why
        pathTooLong,  // the path does not fit a socket address
        notRunning,   // no file at the path, or nobody listening on it
        timedOut,     // no byte arrived within the receive time-out
        closed,       // the server closed before sending a byte
        unsafeFolder, // the socket's folder is a link, not a folder, or another user's
        hungUp        // the caller broke the exchange off (Hangup)
    };

    explicit WireError(Kind kind);
    static WireError system(std::string call, int number);

    Kind kind() const { return m_kind; }
    // For `system`: the failed call ("socket", "connect", "bind", "listen", "read", "write",
    // "mkdir") and the error number it left.
    const std::string &call() const { return m_call; }
    int number() const { return m_number; }
    // The sentence the callers pass on to the person or the agent.
    const std::string &description() const { return m_description; }
    const char *what() const noexcept override { return m_description.c_str(); }

private:
    Kind m_kind;
    std::string m_call;
    int m_number = 0;
    std::string m_description;
};

// $HOME/.local/share/Tessary, from HOME when it is an absolute path, else from the password entry.
// Never from XDG_DATA_HOME: MCP clients start the bridge with a stripped environment, and both
// ends must agree on the path.
std::string supportDirectory();
// supportDirectory() + "/agent.sock", worked out afresh on every call.
std::string socketPath();

// The address of a path: throws pathTooLong when its bytes and a NUL don't fit the 108-byte
// path field.
sockaddr_un address(std::string_view path);

// Lets another thread break off one exchange of send(): its connection is shut down, so the
// server sees the client go at once, and the send throws hungUp.
class Hangup final {
public:
    // Shuts the exchange's connection down, or keeps a send that hasn't connected yet from
    // connecting. Any thread, any number of times.
    void hangUp();
    bool hungUp() const;

    // send()'s side: the connection to shut down; false when already hung up.
    bool attach(int socket);
    void detach();

private:
    mutable std::mutex m_lock;
    int m_socket = -1;
    bool m_hungUp = false;
};

// One exchange: connects, writes the request line and gives the answer line. The time-out bounds
// each wait for incoming bytes, not the whole call. Throws WireError; hungUp once hangup (when
// given) was hung up.
std::string send(std::string_view request, const std::string &path,
                 std::chrono::microseconds timeout, Hangup *hangup = nullptr);

// Writes the bytes and one line feed to a socket, going on after short writes. A peer that has
// gone makes it throw system "write" (EPIPE) rather than raise SIGPIPE; so does a line longer
// than largestLine (EMSGSIZE), before anything is written.
void writeLine(std::string_view bytes, int socket);

// Reads one line without its line feed, dropping what follows it in the same read; none at the
// end of the stream when no byte came. Throws timedOut when the descriptor's receive time-out
// runs out, system "read" on other failures and on a line longer than largestLine (EMSGSIZE).
std::optional<std::string> readLine(int descriptor);

// Sets a socket's receive time-out; anything under a microsecond counts as one, so no time-out
// ever means "wait forever". False when the system refuses it.
bool setReceiveTimeout(int socket, std::chrono::microseconds timeout);

} // namespace Wire
