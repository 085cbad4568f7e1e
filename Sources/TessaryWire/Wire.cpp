/*
 * Carries one request line and one answer line over a Unix stream socket, with the line reading
 * and writing that the server uses as well. A client call connects, registers its socket with an
 * optional Hangup, sets the receive time-out, writes the request and reads until a line feed or
 * the end of the stream. Failures travel as WireError. The Hangup is the only state shared between
 * threads: another thread can use it to shut the socket down and so end a blocked call early.
 */
#include "TessaryWire/Wire.h"

#include "TessaryWire/Descriptor.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Wire {

namespace {

// The system kind has no fixed text because WireError::system() builds its own from the call and
// the error number.
std::string describe(WireError::Kind kind)
{
    switch (kind) {
    case WireError::Kind::system: return {};
    case WireError::Kind::pathTooLong: return "The socket path is too long.";
    case WireError::Kind::notRunning: return "Tessary isn't running.";
    case WireError::Kind::timedOut: return "Tessary didn't answer in time.";
    case WireError::Kind::closed: return "Tessary closed the connection before answering.";
    case WireError::Kind::unsafeFolder:
        return "The folder of Tessary's socket is a link or belongs to another user.";
    case WireError::Kind::hungUp: return "The request was withdrawn.";
    }
    return {};
}

// HOME counts only when it is an absolute path; otherwise the effective user's passwd entry
// decides. The result is empty when neither gives a folder.
std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry = {};
    passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

WireError::WireError(Kind kind)
    : m_kind(kind)
    , m_description(describe(kind))
{
}

WireError WireError::system(std::string call, int number)
{
    WireError error(Kind::system);
    error.m_call = std::move(call);
    error.m_number = number;
    error.m_description = error.m_call + " failed: " + std::strerror(number);
    return error;
}

std::string supportDirectory()
{
    return homeFolder() + "/.local/share/Tessary";
}

std::string socketPath()
{
    return supportDirectory() + "/agent.sock";
}

// The path needs room for its terminating zero, hence the + 1: with a 108-byte sun_path, 107 bytes
// fit and 108 throw. The zero itself comes from the value-initialised struct.
sockaddr_un address(std::string_view path)
{
    sockaddr_un result = {};
    result.sun_family = AF_UNIX;
    if (path.size() + 1 > sizeof result.sun_path)
        throw WireError(WireError::Kind::pathTooLong);
    std::memcpy(result.sun_path, path.data(), path.size());
    return result;
}

bool setReceiveTimeout(int socket, std::chrono::microseconds timeout)
{
    // A zero timeval means no time-out at all.
    const long long micros = std::max<long long>(timeout.count(), 1);
    // 1,500,000 microseconds become 1 second and 500,000 microseconds. The limit applies to each
    // read, not to a whole line.
    timeval value = {};
    value.tv_sec = time_t(micros / 1000000);
    value.tv_usec = suseconds_t(micros % 1000000);
    return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) == 0;
}

// The flag stays set for good, so a hang-up that comes before attach() still counts. Shutting down
// under the lock keeps detach(), and the close that follows it, from happening in between.
void Hangup::hangUp()
{
    const std::lock_guard guard(m_lock);
    m_hungUp = true;
    // shutdown() wakes a read waiting on the socket, which close() from here would not.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

bool Hangup::hungUp() const
{
    const std::lock_guard guard(m_lock);
    return m_hungUp;
}

// False means the hang-up came first and the socket was not registered, so the caller must give up
// by itself.
bool Hangup::attach(int socket)
{
    const std::lock_guard guard(m_lock);
    if (m_hungUp)
        return false;
    m_socket = socket;
    return true;
}

void Hangup::detach()
{
    const std::lock_guard guard(m_lock);
    m_socket = -1;
}

namespace {

// A socket connected to the path; notRunning when nobody listens there.
Descriptor connectedTo(const std::string &path, const Hangup *hangup)
{
    const sockaddr_un target = address(path);
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        throw WireError::system("socket", errno);
    if (hangup && hangup->hungUp())
        throw WireError(WireError::Kind::hungUp);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0) {
        const int number = errno;
        if (number == ENOENT || number == ECONNREFUSED)
            throw WireError(WireError::Kind::notRunning);
        throw WireError::system("connect", number);
    }
    return socket;
}

// A connected socket attached to its hang-up, so that a shutdown reaches the server; detached
// as this goes, before the socket closes, so a late hang-up never reaches a number the system
// gave out again.
class Attached final {
public:
    Attached(Hangup *hangup, int socket)
    {
        // A hang-up during connect() is caught here. The throw leaves the constructor, so the
        // destructor doesn't run and nothing is detached.
        if (hangup && !hangup->attach(socket))
            throw WireError(WireError::Kind::hungUp);
        m_hangup = hangup;
    }
    ~Attached()
    {
        if (m_hangup)
            m_hangup->detach();
    }
    Attached(const Attached &) = delete;
    Attached &operator=(const Attached &) = delete;

private:
    Hangup *m_hangup = nullptr;
};

// The request line out and the answer line back.
std::string exchange(int socket, std::string_view request, std::chrono::microseconds timeout)
{
    if (!setReceiveTimeout(socket, timeout))
        throw WireError::system("setsockopt", errno);
    writeLine(request, socket);
    std::optional<std::string> answer = readLine(socket);
    if (!answer)
        throw WireError(WireError::Kind::closed);
    return std::move(*answer);
}

} // namespace

std::string send(std::string_view request, const std::string &path,
                 std::chrono::microseconds timeout, Hangup *hangup)
{
    const Descriptor socket = connectedTo(path, hangup);
    // Declared after the socket and therefore destroyed before it, which gives the order that
    // Attached relies on.
    const Attached attached(hangup, socket.get());
    try {
        return exchange(socket.get(), request, timeout);
    } catch (const WireError &) {
        // A shutdown surfaces as a failed write or an early end of stream, so the flag is asked to
        // tell a withdrawn request from a real failure.
        if (hangup && hangup->hungUp())
            throw WireError(WireError::Kind::hungUp);
        throw;
    }
}

void writeLine(std::string_view bytes, int socket)
{
    if (bytes.size() > largestLine)
        throw WireError::system("write", EMSGSIZE);
    char feed = '\n';
    // Text and line feed go out in one call without copying the text; sendmsg() only reads the
    // buffers, so the const_cast is harmless.
    iovec parts[2] = {{const_cast<char *>(bytes.data()), bytes.size()}, {&feed, 1}};
    iovec *next = parts;
    int left = 2;
    while (left > 0) {
        msghdr message = {};
        message.msg_iov = next;
        message.msg_iovlen = std::size_t(left);
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        const ssize_t written = ::sendmsg(socket, &message, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw WireError::system("write", errno);
        }
        std::size_t done = std::size_t(written);
        // Skips the parts that went out whole, then moves into the one cut short. With 10 bytes of
        // text, a write of 4 leaves 6 and the feed; a write of 10 leaves just the feed.
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<char *>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
}

std::optional<std::string> readLine(int descriptor)
{
    constexpr std::size_t chunk = 64 * 1024;
    std::vector<char> buffer(chunk);
    std::string line;
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer.data(), chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                throw WireError(WireError::Kind::timedOut);
            throw WireError::system("read", errno);
        }
        if (got == 0) {
            // An end of stream before any byte means no line at all; after some bytes, what has
            // arrived is returned as the line.
            if (line.empty())
                return std::nullopt;
            return line;
        }
        const char *start = buffer.data();
        const auto *feed = static_cast<const char *>(std::memchr(start, '\n', std::size_t(got)));
        // Bytes behind the feed in the same read are dropped, which suits a connection that
        // carries one line each way.
        const std::size_t take = feed ? std::size_t(feed - start) : std::size_t(got);
        if (line.size() + take > largestLine)
            throw WireError::system("read", EMSGSIZE);
        // A line longer than one read reserves the whole bound at once: only the pages written
        // cost memory, and it is never copied to grow.
        if (!feed && line.empty())
            line.reserve(largestLine);
        line.append(start, take);
        if (feed)
            return line;
    }
}

} // namespace Wire
