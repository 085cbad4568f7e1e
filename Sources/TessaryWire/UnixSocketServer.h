#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Wire {

class Descriptor;

// The client of one connection while its handler works: a client that closes its end (it gave
// up, or its process ended) before the answer is told apart from one that waits.
class Peer final {
public:
    explicit Peer(int connection);
    ~Peer();
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // Blocks until the client hangs up (true) or answered() is called (false). A client that
    // only shut its writing side down still waits for the answer. On the connection's thread.
    bool waitForHangUp();
    // From any thread, also after the connection has ended: ends the wait with false.
    void answered();

private:
    int m_connection;
    int m_wake = -1;
};

// Serves the agent socket: each connection carries one request line and gets one answer line.
// A connection runs on a thread of its own for as long as its handler takes (an approval may
// wait minutes), so waiting requests never hold up others. A thread that has served one waits a
// while for the next: a new thread is the last to run on a busy machine, which would cost every
// request milliseconds.
class UnixSocketServer final {
public:
    // Takes a request line without its line feed and gives the answer without one. Called on the
    // connection's own thread, for several connections at once; it should not throw (a throw
    // closes the connection unanswered). Connections still being answered after stop() keep it,
    // so what it captures must outlive them.
    using Handler = std::function<std::string(std::string request)>;
    // As Handler, also given the connection's client, to learn whether it hangs up meanwhile.
    using WatchingHandler =
        std::function<std::string(std::string request, const std::shared_ptr<Peer> &peer)>;

    UnixSocketServer(std::string path, Handler handler,
                     std::chrono::microseconds requestTimeout = std::chrono::seconds(30));
    UnixSocketServer(std::string path, WatchingHandler handler,
                     std::chrono::microseconds requestTimeout = std::chrono::seconds(30));
    // Stops the server.
    ~UnixSocketServer();
    UnixSocketServer(const UnixSocketServer &) = delete;
    UnixSocketServer &operator=(const UnixSocketServer &) = delete;

    const std::string &path() const { return m_path; }

    // Makes the socket's folder (mode 0700), replaces whatever file is at the path with a socket
    // of mode 0600, and starts accepting. Throws WireError; a failed start leaves nothing open.
    void start();
    // Stops accepting and removes the socket file, but only while the path still names the
    // socket this server made: another copy may have taken the path since. Connections already
    // accepted still get their answers, and those being written get a second to go out. Safe
    // to call in any state and more than once.
    void stop();

    // How long a thread that has served a connection waits for another before it ends.
    static constexpr std::chrono::seconds idleWait{30};

    // The threads that serve connections, shared with them: accepted connections not yet
    // taken, and how many threads wait for one.
    struct Workers {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<int> waiting; // under lock
        std::size_t idle = 0;    // under lock
        bool stopping = false;   // under lock
    };

private:
    // A socket bound to the path in its own folder, its file noted as this server's.
    Descriptor bound();
    void acceptLoop(int listener);
    // Hands an accepted connection to a waiting thread, or to a new one.
    void dispatch(int connection);
    // Removes the socket file when the path still names the one start() made.
    void removeOwnFile();

    std::string m_path;
    std::shared_ptr<const WatchingHandler> m_handler;
    std::chrono::microseconds m_requestTimeout;
    // Connections being read, handled or answered.
    std::shared_ptr<std::atomic<int>> m_serving = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<Workers> m_workers;
    std::atomic<int> m_listenFD{-1};
    std::thread m_acceptThread;
    std::mutex m_lifecycle;
    // The socket file made by start(), so stop() removes nothing else.
    bool m_madeFile = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace Wire
