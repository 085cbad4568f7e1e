#include "McpServer.h"

#include "TessaryWire/Wire.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Standard input's lines, each without its line feed and a carriage return before it. A line
// longer than the wire's limit could not be forwarded and is skipped whole.
class LineReader final {
public:
    std::optional<std::string> next()
    {
        for (;;) {
            if (const std::size_t feed = m_pending.find('\n', m_scanned);
                feed != std::string::npos) {
                std::string line = m_pending.substr(0, feed);
                m_pending.erase(0, feed + 1);
                m_scanned = 0;
                if (std::exchange(m_skipping, false))
                    continue;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return line;
            }
            m_scanned = m_pending.size();
            if (m_pending.size() > Wire::largestLine) {
                m_skipping = true;
                m_pending.clear();
                m_scanned = 0;
            }
            if (m_ended) {
                if (m_pending.empty() || std::exchange(m_skipping, false))
                    return std::nullopt;
                std::string line = std::move(m_pending);
                m_pending.clear();
                if (line.back() == '\r')
                    line.pop_back();
                return line;
            }
            const ssize_t got = ::read(STDIN_FILENO, m_buffer.data(), m_buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                m_ended = true;
            else
                m_pending.append(m_buffer.data(), std::size_t(got));
        }
    }

private:
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
    std::string m_pending;
    std::size_t m_scanned = 0;
    bool m_skipping = false;
    bool m_ended = false;
};

// The whole line at once, so each answer reaches the client as soon as it is made.
bool writeLine(std::string line)
{
    line += '\n';
    const char *next = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= std::size_t(written);
    }
    return true;
}

} // namespace

int main()
{
    // A client or application that has gone makes writes fail instead of ending the program.
    ::signal(SIGPIPE, SIG_IGN);
    McpServer server;
    LineReader input;
    while (std::optional<std::string> line = input.next()) {
        if (std::optional<std::string> answer = server.answer(*line)) {
            if (!writeLine(std::move(*answer)))
                return 1;
        }
    }
    return 0;
}
