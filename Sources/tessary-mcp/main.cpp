#include "McpServer.h"

#include "TessaryWire/Wire.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One line of standard input, without its line feed and a carriage return before it; a line
// longer than the wire's limit could not be forwarded and comes skipped, without its text.
struct Line {
    std::string text;
    bool tooLong = false;
};

class LineReader final {
public:
    std::optional<Line> next()
    {
        for (;;) {
            if (const std::size_t feed = m_pending.find('\n', m_scanned);
                feed != std::string::npos) {
                const bool tooLong = std::exchange(m_skipping, false) || feed > Wire::largestLine;
                std::string line = tooLong ? std::string() : m_pending.substr(0, feed);
                m_pending.erase(0, feed + 1);
                m_scanned = 0;
                if (tooLong)
                    return Line{{}, true};
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return Line{std::move(line)};
            }
            m_scanned = m_pending.size();
            if (m_pending.size() > Wire::largestLine) {
                m_skipping = true;
                m_pending.clear();
                m_scanned = 0;
            }
            if (m_ended) {
                if (std::exchange(m_skipping, false))
                    return Line{{}, true};
                if (m_pending.empty())
                    return std::nullopt;
                std::string line = std::move(m_pending);
                m_pending.clear();
                if (line.back() == '\r')
                    line.pop_back();
                return Line{std::move(line)};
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

// The whole line at once, so each answer reaches the client as soon as it is made; one line at
// a time, as calls answer from threads of their own.
std::mutex writing;

bool writeLine(std::string line)
{
    const std::lock_guard guard(writing);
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
    // A client that has gone can't be answered: the program ends at once, and the system
    // closes the connections of the calls under way, which the application then withdraws.
    McpServer server([](std::string line) {
        if (!writeLine(std::move(line)))
            ::_exit(1);
    });
    LineReader input;
    while (std::optional<Line> line = input.next()) {
        if (line->tooLong)
            server.tooLong();
        else
            server.take(line->text);
    }
    // The end of the input is the client gone: what it still waits for is withdrawn.
    server.end();
    return 0;
}
