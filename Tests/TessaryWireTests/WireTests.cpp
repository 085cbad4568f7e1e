/*
 * Exercises the socket client and server of Wire over real Unix sockets in temporary folders.
 * Client edge cases run against a scripted peer that sends chosen bytes at chosen times; the
 * server cases use UnixSocketServer with handlers that record, echo or block. Handlers run on the
 * server's threads, so what they share with a test is kept behind a mutex or an atomic, and the
 * tests poll for a state before they take the next step. The remaining tests cover path length,
 * file modes, foreign users and where the socket lives.
 */
#include "TessaryWire/UnixSocketServer.h"
#include "TessaryWire/Wire.h"
#include "TestRegistry.h"
#include "WireSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using Wire::UnixSocketServer;
using Wire::WireError;

namespace {

// A server that does exactly what a test says: accepts one connection, reads the request line,
// writes each chunk after a pause, then closes the connection.
class ScriptedServer final {
public:
    // Binding and listening happen here, before the thread starts, so a client may connect as soon
    // as the constructor returns and waits in the backlog until accept takes it.
    ScriptedServer(const std::string &path, QByteArrayList chunks, int pauseMs)
    {
        const sockaddr_un target = Wire::address(path);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&target), sizeof target);
        ::listen(m_listener, 4);
        // The chunks are captured by value, so the script doesn't depend on the caller's list. The
        // thread takes a single connection and then ends.
        m_thread = std::thread([this, chunks, pauseMs] {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            // The destructor's shutdown makes a blocked accept fail, which is how a server nobody
            // called comes to an end.
            if (connection < 0)
                return;
            // A client that gives up early makes the read throw; an exception leaving the thread
            // would end the whole test program.
            try {
                Wire::readLine(connection);
            } catch (const WireError &) {
            }
            // The pause comes before every chunk, the first included. With no chunks the
            // connection closes right after the request. MSG_NOSIGNAL matters when the client has
            // timed out and gone: the send then fails instead of raising SIGPIPE.
            for (const QByteArray &chunk : chunks) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                ::send(connection, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            }
            ::close(connection);
        });
    }
    // The shutdown wakes the accept, the join waits for a script still running, and the descriptor
    // is closed last so that its number can't be reused while the thread may still use it. The
    // socket file stays on disk, which the "stale" case relies on.
    ~ScriptedServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

private:
    int m_listener = -1;
    // Must be joined before it is destroyed, or std::terminate is called.
    std::thread m_thread;
};

// A path of exactly `length` bytes inside the folder, through a padding folder.
std::string pathOfLength(const QString &folder, int length)
{
    const std::string start = QFile::encodeName(folder).toStdString() + "/";
    const std::string end = "/s.sock";
    // For a folder of 16 bytes and a length of 107, the start takes 17 bytes with its slash and
    // the end 7, which leaves 83 for the padding folder's name.
    const int padding = length - int(start.size() + end.size());
    // A folder already too long gives an empty path, which the caller's check of the size then
    // reports.
    if (padding < 1)
        return {};
    return start + std::string(std::size_t(padding), 'p') + end;
}

// Runs the work and turns a WireError into its kind, so that success and failure can be compared
// as one value; no value means nothing was thrown. Exceptions of other types pass through.
std::optional<WireError::Kind> failure(const std::function<void()> &work)
{
    try {
        work();
    } catch (const WireError &error) {
        return error.kind();
    }
    return std::nullopt;
}

// The answer, or the failure's description in angle brackets.
std::string ask(const std::string &path, const std::string &request)
{
    try {
        return Wire::send(request, path, std::chrono::seconds(5));
    } catch (const WireError &error) {
        // The brackets keep a failure from being mistaken for an answer with the same words.
        return "<" + error.description() + ">";
    }
}

// The permission bits of the path itself, a link not being followed. The mask drops the file type,
// and the value for a failed lstat matches no real mode, so a comparison fails on a missing file.
mode_t modeOf(const std::string &path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

std::shared_ptr<Requests> recorder()
{
    return std::make_shared<Requests>();
}

// The lambda holds the recorder by shared pointer, so it lives as long as any copy of the handler.
// The request is recorded before the answer is returned: a client that has its answer will find
// its request in the record.
UnixSocketServer::Handler echo(std::shared_ptr<Requests> requests)
{
    return [requests](std::string request) {
        requests->add(request);
        return "answer:" + request;
    };
}

} // namespace

// Lets Qt Test carry the optional kind in a data column. It has to stand outside the unnamed
// namespace and ahead of the column that uses it.
Q_DECLARE_METATYPE(std::optional<WireError::Kind>)

class WireTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anExchangeAtTheEdges_data()
    {
        QTest::addColumn<QString>("place"); // served, nothing or stale
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<int>("pauseMs"); // before each chunk
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::optional<WireError::Kind>>("error");
        using Kind = WireError::Kind;
        const QByteArray large(200 * 1024, 'a');
        QTest::newRow("no file") << "nothing" << QByteArrayList() << 0 << 5000 << QByteArray()
                                 << std::optional(Kind::notRunning);
        QTest::newRow("a file left behind") << "stale" << QByteArrayList() << 0 << 5000
                                            << QByteArray() << std::optional(Kind::notRunning);
        // The bytes after the line feed must not show up in the answer, even when they arrive in
        // the same chunk.
        QTest::newRow("200 KiB over several reads") << "served" << QByteArrayList{large + "\nafter"}
                                                    << 0 << 5000 << large << std::optional<Kind>();
        QTest::newRow("two lines give the first")
            << "served" << QByteArrayList{"first\nsecond\n"} << 0 << 5000 << QByteArray("first")
            << std::optional<Kind>();
        QTest::newRow("a lone line feed is an empty answer")
            << "served" << QByteArrayList{"\n"} << 0 << 5000 << QByteArray("")
            << std::optional<Kind>();
        // Differs from the row below by the bytes received: none before the close is an error,
        // some are an answer without its line feed.
        QTest::newRow("closed unwritten") << "served" << QByteArrayList() << 0 << 5000
                                          << QByteArray() << std::optional(Kind::closed);
        QTest::newRow("bytes then close are the answer")
            << "served" << QByteArrayList{"par", "tial"} << 10 << 5000 << QByteArray("partial")
            << std::optional<Kind>();
        // Under a second: a time-out of whole seconds only would wait for ever here.
        QTest::newRow("silence times out") << "served" << QByteArrayList{"late\n"} << 1000 << 500
                                           << QByteArray() << std::optional(Kind::timedOut);
        // The five pauses add up to 1500 ms, three times the time-out, yet no single one reaches
        // 500 ms. The limit therefore has to apply to each wait and not to the whole exchange.
        QTest::newRow("a byte every 0.3 s keeps waiting")
            << "served" << QByteArrayList{"x", "x", "x", "x", "x\n"} << 300 << 500
            << QByteArray("xxxxx") << std::optional<Kind>();
    }
    void anExchangeAtTheEdges()
    {
        QFETCH(QString, place);
        QFETCH(QByteArrayList, chunks);
        QFETCH(int, pauseMs);
        QFETCH(int, timeoutMs);
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<WireError::Kind>, error);
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("a.sock"))).toStdString();
        // Declared after the folder, so it is destroyed first and its thread has ended before the
        // folder is removed. It stays empty for "nothing" and "stale".
        std::unique_ptr<ScriptedServer> server;
        if (place == u"served") {
            server = std::make_unique<ScriptedServer>(path, chunks, pauseMs);
        } else if (place == u"stale") {
            {
                // Made and destroyed at once: the listener is closed while its socket file
                // remains.
                ScriptedServer gone(path, {}, 0);
            }
            // Without the file this row would merely repeat "no file".
            QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
        }
        std::string got;
        const auto kind = failure(
            [&] { got = Wire::send("request", path, std::chrono::milliseconds(timeoutMs)); });
        // The kind is compared first; the answer has a meaning only where no error was expected.
        QCOMPARE(kind, error);
        if (!error)
            QCOMPARE(QByteArray::fromStdString(got), answer);
    }

    // The server tells a client that closes (or is shut, or whose process ends) from one that
    // only stops writing and waits for its answer, as socat does after its input ends.
    void theServerSeesAClientHangUp_data()
    {
        QTest::addColumn<QString>("client"); // how the client's end goes
        QTest::addColumn<bool>("hungUp");
        QTest::newRow("closed") << QStringLiteral("close") << true;
        QTest::newRow("shut both ways") << QStringLiteral("shutdown") << true;
        QTest::newRow("its writing side shut") << QStringLiteral("half") << false;
        QTest::newRow("answered first") << QStringLiteral("wait") << false;
    }
    void theServerSeesAClientHangUp()
    {
        QFETCH(QString, client);
        QFETCH(bool, hungUp);
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("a.sock"))).toStdString();
        // Shared between the test and the handler's thread, and held by shared pointer because
        // that thread may outlast the test's own variables.
        struct Seen {
            std::mutex lock;
            std::shared_ptr<Wire::Peer> peer;
            // No value while the handler is still waiting, then what waitForHangUp returned.
            std::optional<bool> hungUp;
        };
        auto seen = std::make_shared<Seen>();
        UnixSocketServer server(path, [seen](std::string, const std::shared_ptr<Wire::Peer> &peer) {
            {
                const std::lock_guard guard(seen->lock);
                seen->peer = peer;
            }
            // Waits without holding the lock; otherwise the test's own looks at the peer and the
            // outcome would block until the wait was over.
            const bool gone = peer->waitForHangUp();
            const std::lock_guard guard(seen->lock);
            seen->hungUp = gone;
            return std::string("answer");
        });
        server.start();
        const sockaddr_un target = Wire::address(path);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QCOMPARE(::connect(socket, reinterpret_cast<const sockaddr *>(&target), sizeof target), 0);
        Wire::writeLine("request", socket);
        const auto peer = [&] {
            const std::lock_guard guard(seen->lock);
            return seen->peer;
        };
        const auto decided = [&] {
            const std::lock_guard guard(seen->lock);
            return seen->hungUp;
        };
        // The client's end goes only once the handler has published its peer. By then the request
        // has arrived, and answered() below has an object to be called on.
        QTRY_VERIFY_WITH_TIMEOUT(peer() != nullptr, 20000);
        if (client == u"close")
            ::close(socket);
        else if (client == u"shutdown")
            ::shutdown(socket, SHUT_RDWR);
        else if (client == u"half")
            ::shutdown(socket, SHUT_WR);
        if (!hungUp) {
            // Still waiting a while later; then answered, which a half-shut client still reads.
            QTest::qWait(300);
            // No value yet shows that a client which merely stopped writing isn't taken for one
            // that left.
            QCOMPARE(decided(), std::optional<bool>());
            // Releases the handler's wait with false, after which it returns its answer.
            peer()->answered();
            QTRY_COMPARE_WITH_TIMEOUT(decided(), std::optional(false), 20000);
            QCOMPARE(Wire::readLine(socket), std::optional<std::string>("answer"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(decided(), std::optional(true), 20000);
        }
        // In the "close" case the descriptor is already closed, and its number may by now belong
        // to one of the server's sockets in this same process.
        if (client != u"close")
            ::close(socket);
    }

    // A send hung up from another thread ends at once, and the server sees the client go; one
    // hung up before it connected never connects.
    void aHungUpSendEndsAtOnce()
    {
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("a.sock"))).toStdString();
        auto requests = recorder();
        auto gone = std::make_shared<std::atomic<int>>(0);
        UnixSocketServer server(
            path, [requests, gone](std::string request, const std::shared_ptr<Wire::Peer> &peer) {
                // Recorded before the wait, so a count of one tells the test that the send has
                // connected and its request has reached the handler.
                requests->add(request);
                if (peer->waitForHangUp())
                    ++*gone;
                return std::string("late");
            });
        server.start();
        Wire::Hangup hangup;
        // Written by the sending thread and read after the join, so it needs no lock.
        std::optional<WireError::Kind> kind;
        std::thread sending([&] {
            // The 300 seconds are far longer than the test should take: a hang-up that went
            // unnoticed would show as a long stall and another kind of error.
            kind = failure([&] { Wire::send("r", path, std::chrono::seconds(300), &hangup); });
        });
        QTRY_COMPARE_WITH_TIMEOUT(requests->all().size(), std::size_t(1), 20000);
        hangup.hangUp();
        sending.join();
        QCOMPARE(kind, std::optional(WireError::Kind::hungUp));
        // The handler's thread notices the client's end in its own time, so the count is polled.
        QTRY_COMPARE_WITH_TIMEOUT(gone->load(), 1, 20000);
        // The same Hangup stays hung up, so a second send with it fails too. The count below
        // remains at one because "again" didn't reach the handler.
        QCOMPARE(failure([&] { Wire::send("again", path, std::chrono::seconds(5), &hangup); }),
                 std::optional(WireError::Kind::hungUp));
        QCOMPARE(requests->all().size(), std::size_t(1));
    }

    void pathsAtTheAddressLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        // The address has room for 108 bytes on Linux, and the closing NUL takes one of them.
        QTest::newRow("107 bytes and a NUL fit") << 107 << true;
        QTest::newRow("108 bytes are too long") << 108 << false;
    }
    void pathsAtTheAddressLimit()
    {
        QFETCH(int, length);
        QFETCH(bool, fits);
        // /tmp keeps the padding room that a long TMPDIR would take.
        QTemporaryDir dir(QStringLiteral("/tmp/wire-XXXXXX"));
        const std::string path = pathOfLength(dir.path(), length);
        // Guards the test itself: a path of another length would say nothing about the limit.
        QCOMPARE(int(path.size()), length);
        auto requests = recorder();
        UnixSocketServer server(path, echo(requests));
        const auto started = failure([&] { server.start(); });
        if (fits) {
            // The padding folder in the path wasn't made by the test, so a successful start also
            // shows that the server creates it.
            QCOMPARE(started, std::nullopt);
            QCOMPARE(ask(path, "hello"), std::string("answer:hello"));
        } else {
            QCOMPARE(started, std::optional(WireError::Kind::pathTooLong));
            // The client checks the length as well, and reports it ahead of the fact that nothing
            // is listening.
            QCOMPARE(ask(path, "hello"), std::string("<The socket path is too long.>"));
        }
    }

    void theHandlerSeesOnlyRequestsThatCame()
    {
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("T/a.sock"))).toStdString();
        auto requests = recorder();
        UnixSocketServer server(path, echo(requests));
        server.start();

        // Connected and closed at once: no handler.
        {
            const sockaddr_un target = Wire::address(path);
            const int quiet = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QCOMPARE(::connect(quiet, reinterpret_cast<const sockaddr *>(&target), sizeof target),
                     0);
            ::close(quiet);
        }
        // A request without its line feed, then gone: handled, and the lost answer is no trouble.
        {
            const sockaddr_un target = Wire::address(path);
            const int hasty = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QCOMPARE(::connect(hasty, reinterpret_cast<const sockaddr *>(&target), sizeof target),
                     0);
            // Seven bytes with no line feed; the shutdown that follows marks the end of the
            // request.
            QCOMPARE(::write(hasty, "unended", 7), ssize_t(7));
            ::shutdown(hasty, SHUT_WR);
            ::close(hasty);
        }
        // Waits for "unended" to be recorded. Had the silent connection reached the handler too,
        // the full list below would show it.
        QTRY_COMPARE(requests->all().size(), std::size_t(1));
        QCOMPARE(ask(path, "next"), std::string("answer:next"));
        // Leaves time for a request that shouldn't exist to turn up before the list is read.
        QTest::qWait(50);
        auto seen = requests->all();
        // Sorted, so the comparison doesn't depend on the order in which the connections were
        // served.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, (std::vector<std::string>{"next", "unended"}));

        // A line over the limit is refused before anything is written, and unanswered when read.
        QCOMPARE(ask(path, std::string(Wire::largestLine + 1, 'x')),
                 std::string("<write failed: Message too long>"));
        {
            const sockaddr_un target = Wire::address(path);
            const int flood = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QCOMPARE(::connect(flood, reinterpret_cast<const sockaddr *>(&target), sizeof target),
                     0);
            // One byte over the limit and without a line feed. It goes through a raw socket
            // because Wire::send refuses such a line itself.
            const std::string huge(Wire::largestLine + 1, 'y');
            for (std::size_t sent = 0; sent < huge.size();) {
                const ssize_t n =
                    ::send(flood, huge.data() + sent, huge.size() - sent, MSG_NOSIGNAL);
                // The server may close before it has taken everything; a failed send is then
                // expected and simply ends the loop.
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            ::shutdown(flood, SHUT_WR);
            char byte = 0;
            // Zero is an orderly close and -1 a reset; either way no byte of an answer came.
            QVERIFY(::read(flood, &byte, 1) <= 0);
            ::close(flood);
        }
        // Still the two requests from before, so neither oversized line reached the handler.
        QCOMPARE(requests->all().size(), std::size_t(2));
    }

    // Requests held in their handlers each keep a thread, and one more is answered meanwhile;
    // once they are done, the threads that came free serve the next requests.
    void threadsThatCameFreeServeTheNextRequests()
    {
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("a.sock"))).toStdString();
        // The handler uses these by reference. They are declared before the server, so they are
        // destroyed after it.
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
        int held = 0;
        int again = 0; // requests that came to a thread which had served one before
        UnixSocketServer server(path, [&](std::string request) {
            // One counter per server thread. When it passes one, the thread is serving again,
            // which is what the test looks for.
            thread_local int served = 0;
            std::unique_lock guard(lock);
            if (++served > 1)
                ++again;
            if (request == "wait") {
                ++held;
                // Waiting releases the lock, so other handlers can run and the test can read the
                // count of those held.
                opened.wait(guard, [&] { return open; });
            }
            return "answer:" + request;
        });
        server.start();
        // Sized before the threads start and not resized afterwards, since each thread writes
        // through a reference to its own element.
        std::vector<std::string> waited(3);
        std::vector<std::thread> waiting;
        for (std::string &answer : waited)
            waiting.emplace_back(
                [&] { answer = Wire::send("wait", path, std::chrono::seconds(60)); });
        // All three must be inside their handlers first; otherwise "now" could be served while a
        // thread was still free.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const std::lock_guard guard(lock);
                                     return held == 3;
                                 }()),
                                 20000);
        QCOMPARE(Wire::send("now", path, std::chrono::seconds(60)), std::string("answer:now"));
        {
            const std::lock_guard guard(lock);
            // Changed under the lock, so a handler between testing the flag and going to sleep
            // can't miss the wake-up.
            open = true;
        }
        opened.notify_all();
        // The joins come before the answers are read, as the client threads write them.
        for (std::thread &client : waiting)
            client.join();
        QCOMPARE(waited, std::vector<std::string>(3, "answer:wait"));
        {
            const std::lock_guard guard(lock);
            // Starts the count afresh, so that only the requests sent from here on can raise it.
            again = 0;
        }
        for (int request = 0; request < 20; ++request) {
            QCOMPARE(Wire::send("next", path, std::chrono::seconds(60)),
                     std::string("answer:next"));
            // Gives the thread that answered time to become free before the next request comes in.
            QTest::qWait(10);
        }
        const std::lock_guard guard(lock);
        // Which thread takes a request is left to the server, so a single reuse among the twenty
        // is enough.
        QVERIFY(again > 0);
    }

    void aRobbedServerSparesTheOtherSocket()
    {
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("T/a.sock"))).toStdString();
        auto first = recorder();
        auto second = recorder();
        UnixSocketServer earlier(path, echo(first));
        earlier.start();
        // Starts on a path that already has a live server and takes it over; its fixed answer
        // tells the two apart.
        UnixSocketServer later(path, [second](std::string request) {
            second->add(request);
            return std::string("later");
        });
        later.start();
        // The file at the path now belongs to the later server, so stopping the earlier one must
        // leave it in place.
        earlier.stop();
        QCOMPARE(ask(path, "who"), std::string("later"));

        // A server that never listened removes nothing either.
        UnixSocketServer idle(path, echo(first));
        idle.stop();
        QCOMPARE(ask(path, "who"), std::string("later"));

        // The server that owns the file does remove it, and a client then finds nothing running.
        later.stop();
        QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));
        QCOMPARE(ask(path, "who"), std::string("<Tessary isn't running.>"));
        // No request went to the first recorder, although two servers were built with it.
        QCOMPARE(first->all().size(), std::size_t(0));
    }

    void theSocketIsTheUsersAlone()
    {
        QTemporaryDir dir;
        const std::string folder =
            QFile::encodeName(dir.filePath(QStringLiteral("T"))).toStdString();
        const std::string path = folder + "/a.sock";
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        ::chmod(folder.c_str(), 0755);
        // With no umask to help, the narrow modes below must come from the server. The setting
        // holds for the whole process, so it is put back before the first check can leave the
        // test.
        const mode_t before = ::umask(0);
        UnixSocketServer server(path, echo(recorder()));
        const auto started = failure([&] { server.start(); });
        ::umask(before);
        QCOMPARE(started, std::nullopt);
        QCOMPARE(modeOf(path), mode_t(0600));
        // The folder existed with 0755, so start narrows a folder it finds and doesn't just create
        // new ones privately.
        QCOMPARE(modeOf(folder), mode_t(0700));
        server.stop();

        // A folder that is a link is refused, and nothing is made through it.
        const std::string elsewhere =
            QFile::encodeName(dir.filePath(QStringLiteral("E"))).toStdString();
        const std::string linked =
            QFile::encodeName(dir.filePath(QStringLiteral("L"))).toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(elsewhere)));
        // L points to E, a real folder of the same user: the link alone is the ground for refusal.
        QCOMPARE(::symlink(elsewhere.c_str(), linked.c_str()), 0);
        UnixSocketServer throughLink(linked + "/a.sock", echo(recorder()));
        QCOMPARE(failure([&] { throughLink.start(); }),
                 std::optional(WireError::Kind::unsafeFolder));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(elsewhere + "/a.sock")));
    }

    void anotherUsersPeerGetsNoAnswer()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        if (socat.isEmpty() || runuser.isEmpty())
            QSKIP("needs socat and runuser");
        // Under /tmp, so the other user can walk to the socket once it is opened on purpose.
        QTemporaryDir dir(QStringLiteral("/tmp/wire-XXXXXX"));
        ::chmod(QFile::encodeName(dir.path()).constData(), 0711);
        const std::string folder =
            QFile::encodeName(dir.filePath(QStringLiteral("T"))).toStdString();
        const std::string path = folder + "/a.sock";
        auto requests = recorder();
        UnixSocketServer server(path, echo(requests));
        // The modes are widened after start, which would narrow them again. With folder and socket
        // open to everyone, file permissions no longer keep the other user out, and the refusal
        // has to come from the server's look at its peer.
        server.start();
        ::chmod(folder.c_str(), 0711);
        ::chmod(path.c_str(), 0666);

        // Sends "hello" through socat, either as the present user or as nobody by way of runuser,
        // and gives back the exit code and whatever was answered.
        const auto ask = [&](bool asNobody) {
            QStringList arguments{QStringLiteral("-"),
                                  QStringLiteral("UNIX-CONNECT:") + QString::fromStdString(path)};
            if (asNobody)
                arguments = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                        QStringLiteral("--"), socat} +
                            arguments;
            QProcess client;
            client.start(asNobody ? runuser : socat, arguments);
            client.write("hello\n");
            // Ends socat's input; it then shuts its writing side and waits for the answer for a
            // while.
            client.closeWriteChannel();
            client.waitForFinished(10000);
            return std::pair(client.exitCode(), client.readAllStandardOutput());
        };
        const std::pair<int, QByteArray> other = ask(true);
        // Connected, then closed unanswered: socat may also report the write the close cut short,
        // so only the silence counts.
        QVERIFY(other.first == 0 || other.first == 1);
        QCOMPARE(other.second, QByteArray());
        // The same client under the server's own user is answered, so the silence above wasn't due
        // to socat or the path.
        const std::pair<int, QByteArray> own = ask(false);
        QCOMPARE(own.first, 0);
        // The line feed after the echoed text is the one that ends the answer's line.
        QCOMPARE(own.second, QByteArray("answer:hello\n"));
        // A single "hello": the other user's request was dropped before the handler, not merely
        // left unanswered.
        QCOMPARE(requests->all(), std::vector<std::string>{"hello"});

        // Nor is a folder of another user's taken.
        server.stop();
        // Hands the folder to another owner; the server, running as root, could still write there,
        // so the refusal rests on ownership.
        QVERIFY(::chown(folder.c_str(), 65534, 65534) == 0);
        UnixSocketServer refused(path, echo(requests));
        QCOMPARE(failure([&] { refused.start(); }), std::optional(WireError::Kind::unsafeFolder));
    }

    void theSocketLivesInTheHomeFolder()
    {
        const QByteArray home = qgetenv("HOME");
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        // A decoy: the path must come out under the home folder whatever this variable says.
        qputenv("XDG_DATA_HOME", "/elsewhere");
        QCOMPARE(QByteArray::fromStdString(Wire::socketPath()),
                 home + "/.local/share/Tessary/agent.sock");
        // A stripped environment still finds the same home, from the password entry.
        qunsetenv("HOME");
        const std::string withoutHome = Wire::supportDirectory();
        // Restored before the checks, so that a failing one doesn't leave later tests without a
        // home.
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", data);
        QVERIFY(withoutHome.ends_with("/.local/share/Tessary"));
        // An absolute path shows that a home was found and not just an empty prefix.
        QVERIFY(withoutHome.starts_with("/"));
    }
};

TESSARY_TEST(WireTests);
#include "WireTests.moc"
