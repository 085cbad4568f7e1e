#include "TessaryWire/UnixSocketServer.h"

#include "TessaryWire/Descriptor.h"
#include "TessaryWire/Wire.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

namespace Wire {

namespace {

// The socket opens the application to anyone who can reach the file, so its folder must be this
// user's own and closed to others: made with mode 0700, never a symbolic link.
void prepareFolder(const std::string &folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw WireError::system("mkdir", errno);
        if (slash == std::string::npos)
            break;
    }
    Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.isOpen()) {
        if (errno == ELOOP || errno == ENOTDIR)
            throw WireError(WireError::Kind::unsafeFolder);
        throw WireError::system("mkdir", errno);
    }
    struct stat status = {};
    if (::fstat(handle.get(), &status) != 0)
        throw WireError::system("mkdir", errno);
    if (status.st_uid != ::geteuid())
        throw WireError(WireError::Kind::unsafeFolder);
    if ((status.st_mode & 0077) != 0 && ::fchmod(handle.get(), 0700) != 0)
        throw WireError::system("chmod", errno);
}

bool peerIsThisUser(int connection)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

void serve(Descriptor connection, std::shared_ptr<const UnixSocketServer::WatchingHandler> handler,
           std::chrono::microseconds timeout, std::shared_ptr<std::atomic<int>> serving)
{
    struct Counted {
        std::atomic<int> &count;
        ~Counted() { --count; }
    } counted{*serving};
    ::pthread_setname_np(::pthread_self(), "tessary.request");
    // Another user's process is closed unanswered: the tools read any file this user can.
    if (!peerIsThisUser(connection.get()) || !setReceiveTimeout(connection.get(), timeout))
        return;
    std::optional<std::string> request;
    try {
        request = readLine(connection.get());
    } catch (const WireError &) {
        return;
    }
    if (!request)
        return;
    std::string answer;
    try {
        answer = (*handler)(std::move(*request), std::make_shared<Peer>(connection.get()));
    } catch (...) {
        return;
    }
    try {
        writeLine(answer, connection.get());
    } catch (const WireError &) {
        // The client has gone; nobody is left to tell.
    }
}

// A serving thread: takes connections until none comes for idleWait or the server stops.
void work(std::shared_ptr<UnixSocketServer::Workers> workers,
          std::shared_ptr<const UnixSocketServer::WatchingHandler> handler,
          std::chrono::microseconds timeout, std::shared_ptr<std::atomic<int>> serving)
{
    std::unique_lock guard(workers->lock);
    for (;;) {
        ++workers->idle;
        const bool given = workers->wake.wait_for(guard, UnixSocketServer::idleWait, [&] {
            return workers->stopping || !workers->waiting.empty();
        });
        --workers->idle;
        if (!given || workers->waiting.empty())
            return;
        Descriptor connection(workers->waiting.front());
        workers->waiting.pop_front();
        guard.unlock();
        serve(std::move(connection), handler, timeout, serving);
        guard.lock();
    }
}

} // namespace

Peer::Peer(int connection)
    : m_connection(connection)
    , m_wake(::eventfd(0, EFD_CLOEXEC))
{
}

Peer::~Peer()
{
    if (m_wake >= 0)
        ::close(m_wake);
}

bool Peer::waitForHangUp()
{
    // No events asked of the connection: poll() reports a hang-up (both directions shut) and
    // errors by itself, and bytes or a half close that a client may send don't wake it.
    pollfd watched[2] = {{m_connection, 0, 0}, {m_wake, POLLIN, 0}};
    const nfds_t count = m_wake >= 0 ? 2 : 1;
    for (;;) {
        if (::poll(watched, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 2 && (watched[1].revents & POLLIN))
            return false;
        if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return true;
    }
}

void Peer::answered()
{
    if (m_wake < 0)
        return;
    const eventfd_t one = 1;
    ::eventfd_write(m_wake, one);
}

UnixSocketServer::UnixSocketServer(std::string path, Handler handler,
                                   std::chrono::microseconds requestTimeout)
    : UnixSocketServer(std::move(path),
                       WatchingHandler([plain = std::move(handler)](std::string request,
                                                                    const std::shared_ptr<Peer> &) {
                           return plain(std::move(request));
                       }),
                       requestTimeout)
{
}

UnixSocketServer::UnixSocketServer(std::string path, WatchingHandler handler,
                                   std::chrono::microseconds requestTimeout)
    : m_path(std::move(path))
    , m_handler(std::make_shared<const WatchingHandler>(std::move(handler)))
    , m_requestTimeout(requestTimeout)
{
}

UnixSocketServer::~UnixSocketServer()
{
    stop();
}

Descriptor UnixSocketServer::bound()
{
    const sockaddr_un target = address(m_path);
    if (const std::size_t slash = m_path.rfind('/'); slash != std::string::npos && slash > 0)
        prepareFolder(m_path.substr(0, slash));
    // Clears a socket left by an earlier run, and takes the path from another running copy.
    ::unlink(m_path.c_str());

    Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener.isOpen())
        throw WireError::system("socket", errno);
    // Linux gives the file the socket's own mode less the umask; set before bind, it leaves no
    // moment in which others could open the file.
    ::fchmod(listener.get(), 0600);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0)
        throw WireError::system("bind", errno);
    struct stat made = {};
    if (::lstat(m_path.c_str(), &made) == 0) {
        m_madeFile = true;
        m_device = made.st_dev;
        m_inode = made.st_ino;
    }
    return listener;
}

void UnixSocketServer::start()
{
    std::lock_guard lock(m_lifecycle);
    if (m_listenFD.load() >= 0)
        return;
    Descriptor listener = bound();
    if (::listen(listener.get(), 16) != 0) {
        const int number = errno;
        removeOwnFile();
        throw WireError::system("listen", number);
    }
    m_workers = std::make_shared<Workers>();
    m_listenFD.store(listener.get());
    try {
        m_acceptThread = std::thread(&UnixSocketServer::acceptLoop, this, listener.get());
    } catch (const std::system_error &error) {
        m_listenFD.store(-1);
        removeOwnFile();
        throw WireError::system("pthread_create", error.code().value());
    }
    listener.release();
}

void UnixSocketServer::stop()
{
    std::lock_guard lock(m_lifecycle);
    const int listener = m_listenFD.exchange(-1);
    if (listener >= 0) {
        // close() alone does not wake a thread waiting in accept(); shutdown() does.
        ::shutdown(listener, SHUT_RDWR);
        if (m_acceptThread.joinable())
            m_acceptThread.join();
        // Compared while the socket still holds its file, so no new file can have its inode.
        removeOwnFile();
        ::close(listener);
        {
            // Accepted and not yet taken: closed unanswered, as ones arriving now would be.
            const std::lock_guard guard(m_workers->lock);
            m_workers->stopping = true;
            for (const int connection : m_workers->waiting) {
                ::close(connection);
                --*m_serving;
            }
            m_workers->waiting.clear();
        }
        m_workers->wake.notify_all();
        for (int waited = 0; m_serving->load() > 0 && waited < 200; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    removeOwnFile();
}

void UnixSocketServer::removeOwnFile()
{
    if (!m_madeFile)
        return;
    m_madeFile = false;
    struct stat now = {};
    if (::lstat(m_path.c_str(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode)
        ::unlink(m_path.c_str());
}

void UnixSocketServer::acceptLoop(int listener)
{
    ::pthread_setname_np(::pthread_self(), "tessary.agent");
    while (m_listenFD.load() >= 0) {
        const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) {
            const int number = errno;
            if (number == EINTR || number == ECONNABORTED || number == EPROTO)
                continue;
            // Out of descriptors or memory for now: wait a little rather than stop serving.
            if (number == EMFILE || number == ENFILE || number == ENOBUFS || number == ENOMEM) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            return; // stop() shut the socket down
        }
        ++*m_serving;
        dispatch(accepted);
    }
}

void UnixSocketServer::dispatch(int connection)
{
    {
        const std::lock_guard guard(m_workers->lock);
        m_workers->waiting.push_back(connection);
        if (m_workers->idle >= m_workers->waiting.size()) {
            m_workers->wake.notify_one();
            return;
        }
    }
    try {
        std::thread(work, m_workers, m_handler, m_requestTimeout, m_serving).detach();
    } catch (const std::system_error &) {
        // No thread to spare: the connection is closed unanswered, unless a thread that came
        // free took it meanwhile.
        const std::lock_guard guard(m_workers->lock);
        const auto at = std::find(m_workers->waiting.begin(), m_workers->waiting.end(), connection);
        if (at != m_workers->waiting.end()) {
            m_workers->waiting.erase(at);
            ::close(connection);
            --*m_serving;
        }
    }
}

} // namespace Wire
