/*
 * Runs the bridge program as a child process and checks what it answers on standard output to
 * JSON-RPC lines on its standard input, and what it passes to the application over a Unix socket.
 * Bridge owns the process and the temporary home that holds the socket; App and HeldApp listen at
 * Bridge's socketPath(), so a test builds one of them before it sends a call. App answers at once,
 * while HeldApp keeps calls open to test waiting and cancelling. What the servers record sits in
 * shared state, since their handlers and the test both reach it.
 */
#include "TessaryWire/UnixSocketServer.h"
#include "TessaryWire/Wire.h"
#include "TestRegistry.h"
#include "WireSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <set>

using nlohmann::json;

namespace {

// A copy of the bridge in a folder of its own, with a private home and an empty PATH, so that
// nothing it could start is there to start.
class Bridge final {
public:
    Bridge()
    {
        m_program = m_bin.filePath(QStringLiteral("tessary-mcp"));
        QFile::copy(QStringLiteral(TESSARY_MCP), m_program);
        // This replaces the whole set of permissions: the owner can read and run the copy, and
        // nobody is given leave to write it.
        QFile(m_program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }

    // The path lies under the folder that start() gives the child as HOME, which is how a server
    // listening here and the bridge come to meet.
    std::string socketPath() const
    {
        return QFile::encodeName(m_home.filePath(QStringLiteral(".local/share/Tessary/agent.sock")))
            .toStdString();
    }

    // Starts a run of the bridge; lines go in with send() and answers come out of next().
    void start()
    {
        // Begins empty instead of from the system's environment, so HOME and PATH are the two
        // variables the test itself sets for the child.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), m_home.path());
        // This folder is not created, so a lookup through PATH finds nothing. Leaving PATH out
        // would not do the same, as some lookups then fall back on a default path. The bridge
        // itself is started by its full path.
        environment.insert(QStringLiteral("PATH"), m_bin.filePath(QStringLiteral("nothing")));
        m_process.setProcessEnvironment(environment);
        m_process.start(m_program, {});
        m_process.waitForStarted();
    }
    void send(const QByteArray &line)
    {
        m_process.write(line + '\n');
        QElapsedTimer clock;
        clock.start();
        // write() just fills QProcess's buffer, and no event loop runs here to empty it. One wait
        // may move part of a long line, so the loop goes on until the buffer is empty or a minute
        // has passed.
        while (m_process.bytesToWrite() > 0 && clock.elapsed() < 60000)
            m_process.waitForBytesWritten(1000);
    }
    // The next answer line, or null when none comes within the time.
    json next(int milliseconds = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        // canReadLine() turns true once a line feed has come, so an answer that arrives in pieces
        // is not read half done. The short waits let the clock be looked at about ten times a
        // second.
        while (!m_process.canReadLine() && clock.elapsed() < milliseconds)
            m_process.waitForReadyRead(100);
        if (!m_process.canReadLine())
            return json();
        lastLine = m_process.readLine().trimmed();
        // With exceptions off, a line that isn't JSON gives a discarded value, which is not null.
        // Callers can so tell a bad answer from none in time.
        return json::parse(lastLine.toStdString(), nullptr, false);
    }
    // Ends the input and waits for the bridge to end; the answers it wrote meanwhile, checking
    // that it said nothing on standard error.
    std::vector<json> end()
    {
        // The bridge sees this as the end of its input. QProcess first writes out what is still in
        // its buffer, so lines given to write() just before are not lost.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000))
            m_process.kill();
        // Kept for the tests to compare; nothing is judged here.
        stderrText = m_process.readAllStandardError();
        // A crash gives -1, so a test that expects 0 fails on it whatever code the system
        // reported.
        exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        std::vector<json> answers;
        for (const QByteArray &line : m_process.readAllStandardOutput().split('\n')) {
            // The text ends in a line feed, so split() leaves an empty last piece: "a\nb\n" gives
            // "a", "b" and "". Lines that next() has already taken do not come again here.
            if (!line.isEmpty())
                answers.push_back(json::parse(line.toStdString(), nullptr, false));
        }
        return answers;
    }

    // Feeds the lines to one run of the bridge and gives its answers. The input ends once
    // `waited` answers have come: a tool call still under way at the end is withdrawn.
    std::vector<json> run(const QByteArrayList &lines, int waited = 0)
    {
        start();
        // The lines go in as one write, with a line feed after the last one too, as the bridge
        // reads by lines.
        m_process.write(lines.join('\n') + '\n');
        std::vector<json> answers;
        for (int at = 0; at < waited; ++at) {
            const json answer = next();
            // Nothing came within next()'s time, so waiting for the rest would just add as much
            // again. The answers so far are still returned, and the caller's count shows the gap.
            if (answer.is_null())
                break;
            answers.push_back(answer);
        }
        // Answers beyond the awaited ones are added behind them, so a test that compares the
        // number also notices one too many.
        for (json &more : end())
            answers.push_back(std::move(more));
        return answers;
    }

    // The result of one tool call after an initialize with these params.
    json call(const QByteArrayList &initializes, const QByteArray &callParams)
    {
        QByteArrayList lines;
        // These share the id 0, while the call has the id "call". The params are pasted in as JSON
        // text, so they must be valid JSON by themselves.
        for (const QByteArray &params : initializes)
            lines << R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":)" + params + "}";
        lines << R"({"jsonrpc":"2.0","id":"call","method":"tools/call","params":)" + callParams +
                     "}";
        // One answer for each initialize and one for the call: with two initializes, three are
        // awaited before the input ends. Ending it sooner could withdraw the call.
        const std::vector<json> answers = run(lines, int(initializes.size()) + 1);
        // The call went in last, so its answer is taken from the end; null stands for no answer at
        // all.
        return answers.empty() ? json() : answers.back();
    }

    // The threads of the running bridge, by their ids.
    std::set<QString> threads() const
    {
        // Linux keeps one folder for each thread of a process here, named by the thread's id. The
        // process must still be running, so this is asked before end().
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_process.processId());
        const QStringList ids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return {ids.begin(), ids.end()};
    }

    QByteArray stderrText;
    // Holds a real value after end(); before that the 0 says nothing about the run.
    int exitCode = 0;
    // The last line next() read, as the bridge wrote it.
    QByteArray lastLine;

private:
    QTemporaryDir m_home;
    QTemporaryDir m_bin;
    QString m_program;
    // Declared after the folders and so destroyed before them: QProcess's destructor ends a child
    // still running before its home and its program are removed.
    QProcess m_process;
};

// The application's stand-in: records each request and answers with a fixed line, or closes
// unanswered for an empty one.
struct App {
    // The handler gets its own share of the record, so the record lives as long as either side
    // needs it. This relies on requests being declared before server, since members are built in
    // the order of declaration.
    App(const std::string &path, std::string answer)
        : requests(std::make_shared<Requests>())
        , server(path, [seen = requests, answer](std::string request) {
            seen->add(request);
            // Throwing leaves the handler without an answer to send, which is how a test gets a
            // connection closed on a waiting call.
            if (answer.empty())
                throw std::runtime_error("no answer");
            return answer;
        })
    {
        server.start();
    }
    // Null when no request has come, and a discarded value when the last one isn't JSON, so a
    // comparison with an expected member fails in both cases.
    json lastRequest() const
    {
        const auto all = requests->all();
        return all.empty() ? json() : json::parse(all.back(), nullptr, false);
    }

    std::shared_ptr<Requests> requests;
    Wire::UnixSocketServer server;
};

// The application's stand-in for calls that wait: each call is held until the test lets it go
// (answered with {}), or until its client hangs up, which is counted.
struct HeldApp {
    // Handlers write this while the test reads it, so the lock must be held for each access. It is
    // shared by pointer so that a handler has it for as long as it runs.
    struct Held {
        std::mutex lock;
        std::vector<std::shared_ptr<Wire::Peer>> peers;
        std::vector<std::string> requests;
        int hungUp = 0;
    };
    explicit HeldApp(const std::string &path)
        : held(std::make_shared<Held>())
        , server(path, [held = held](std::string request, const std::shared_ptr<Wire::Peer> &peer) {
            {
                // The lock is let go before the wait below. Held any longer, it would keep a
                // second call from being recorded, and waiting() and release() would block behind
                // the first.
                const std::lock_guard guard(held->lock);
                held->peers.push_back(peer);
                held->requests.push_back(request);
            }
            // The wait ends in two ways: true when the client hung up, which is counted, and false
            // once release() has marked the peer as answered.
            if (peer->waitForHangUp()) {
                const std::lock_guard guard(held->lock);
                ++held->hungUp;
            }
            return std::string(R"({"ok":true,"result":{}})");
        })
    {
        server.start();
    }
    // Counts the calls that have arrived, including those since released or hung up, because peers
    // are not taken out of the list. After two calls and one cancel it is still 2.
    std::size_t waiting() const
    {
        const std::lock_guard guard(held->lock);
        return held->peers.size();
    }
    int hungUp() const
    {
        const std::lock_guard guard(held->lock);
        return held->hungUp;
    }
    // Lets go the calls recorded so far. One that arrives later is held again until the next
    // release.
    void release()
    {
        const std::lock_guard guard(held->lock);
        for (const std::shared_ptr<Wire::Peer> &peer : held->peers)
            peer->answered();
    }
    // A destructor's body runs before the members are destroyed, so the handlers still waiting are
    // let go before the server is taken down.
    ~HeldApp() { release(); }

    std::shared_ptr<Held> held;
    Wire::UnixSocketServer server;
};

// The id is pasted in as JSON text: 1 makes a number, and a string must bring its own quotes, as
// "\"a\"" does.
QByteArray callLine(const char *id, const char *tool = "query")
{
    return QByteArray(R"({"jsonrpc":"2.0","id":)") + id +
           R"(,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":{}}})";
}

// JSON text as nlohmann writes it again after reading it, compact, with non-ASCII characters as
// they are.
QByteArray dumped(const QByteArray &text)
{
    // Object keys come out sorted, as nlohmann's default object is an ordered map: {"b":1, "a":2}
    // becomes {"a":2,"b":1}. The strict handler throws on bytes that aren't UTF-8 instead of
    // replacing them, so bad text can't slip into an expected value.
    return QByteArray::fromStdString(
        json::parse(text.toStdString()).dump(-1, ' ', false, json::error_handler_t::strict));
}

} // namespace

class BridgeTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and then runs the test of the same name once for each row; the
    // other slots ending in _data work alike.
    void idsComeBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("a string") << QByteArray(R"("a/b")");
        // One more than a double can hold exactly: an id read as a double would come back as
        // 9007199254740992.
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993");
        QTest::newRow("negative") << QByteArray("-7");
        QTest::newRow("a fraction") << QByteArray("1.5");
        // An id that is present but null still gets an answer. It is the lack of an id that makes
        // a line a notification, as the next test shows.
        QTest::newRow("null") << QByteArray("null");
    }
    void idsComeBackUnchanged()
    {
        QFETCH(QByteArray, id);
        Bridge bridge;
        const auto answers =
            bridge.run({R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"ping"})"});
        QCOMPARE(answers.size(), std::size_t(1));
        // Compares the text of the id, not its value, so a number that changed its form on the way
        // is noticed as well.
        QCOMPARE(QByteArray::fromStdString(answers[0]["id"].dump()), id);
        QCOMPARE(answers[0]["result"], json::object());
        QCOMPARE(answers[0]["jsonrpc"], json("2.0"));
        QCOMPARE(bridge.stderrText, QByteArray());
        QCOMPARE(bridge.exitCode, 0);
    }

    // A client waits for the answer to any line that could be a request: a line that isn't
    // JSON, or JSON that isn't a request, gets JSON-RPC's error at once, with its id when it
    // has one and null else. Notifications, answers and blank lines get nothing.
    void linesThatAreNoRequest_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code"); // 0: no answer
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("a notification")
            << QByteArray(R"({"jsonrpc":"2.0","method":"ping"})") << 0 << QByteArray();
        QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
        QTest::newRow("white space") << QByteArray("   \t") << 0 << QByteArray();
        QTest::newRow("an answer from the client")
            << QByteArray(R"({"jsonrpc":"2.0","id":4,"result":{}})") << 0 << QByteArray();
        QTest::newRow("not JSON") << QByteArray("not json") << -32700 << QByteArray("null");
        QTest::newRow("JSON cut short")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"pi") << -32700
            << QByteArray("null");
        // The batch as a whole is refused with one error. The id 1 inside it is not used, as it
        // belongs to an element and not to the line.
        QTest::newRow("a batch") << QByteArray(R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])")
                                 << -32600 << QByteArray("null");
        QTest::newRow("a number") << QByteArray("7") << -32600 << QByteArray("null");
        QTest::newRow("a method that is no text")
            << QByteArray(R"({"jsonrpc":"2.0","id":2,"method":5})") << -32600 << QByteArray("2");
        // Differs from the client's answer above in having no result, so it counts as a broken
        // request and not as an answer.
        QTest::newRow("no method")
            << QByteArray(R"({"jsonrpc":"2.0","id":3})") << -32600 << QByteArray("3");
    }
    void linesThatAreNoRequest()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        QFETCH(QByteArray, id);
        Bridge bridge;
        // Each line is followed by a ping, answered all the same.
        const auto answers = bridge.run({line, R"({"jsonrpc":"2.0","id":"next","method":"ping"})"});
        // With a code, the error and the ping's answer make 2; with 0, the ping's answer stands
        // alone. The ping also proves that the bridge reads on after a bad line.
        QCOMPARE(answers.size(), std::size_t(code ? 2 : 1));
        QCOMPARE(answers.back()["id"], json("next"));
        if (code) {
            QCOMPARE(answers[0]["error"]["code"].get<int>(), code);
            QCOMPARE(QByteArray::fromStdString(answers[0]["id"].dump()), id);
            QCOMPARE(answers[0]["jsonrpc"], json("2.0"));
            QVERIFY(!answers[0].contains("result"));
        }
        QCOMPARE(bridge.stderrText, QByteArray());
        QCOMPARE(bridge.exitCode, 0);
    }

    void aCarriageReturnBeforeTheLineFeedIsDropped()
    {
        Bridge bridge;
        // The two literals join into one line that ends in a carriage return, and run() adds the
        // line feed, so the bridge reads both.
        const auto answers = bridge.run({R"({"jsonrpc":"2.0","id":"dos","method":"ping"})"
                                         "\r"});
        QCOMPARE(answers.size(), std::size_t(1));
        QCOMPARE(answers[0]["id"], json("dos"));
    }

    void aLinePastTheLimitIsAParseError()
    {
        Bridge bridge;
        bridge.start();
        // A string member that takes the line past the wire's bound, sent in pieces.
        bridge.send(R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"x":")" +
                    QByteArray(qsizetype(Wire::largestLine), 'x') + R"("}})");
        bridge.send(R"({"jsonrpc":"2.0","id":2,"method":"ping"})");
        // The long line takes a while to go through, hence more than the usual time.
        const json refused = bridge.next(60000);
        QVERIFY(refused.is_object());
        QCOMPARE(refused["error"]["code"].get<int>(), -32700);
        // The line did carry the id 1, but a line over the bound is refused without its id being
        // used.
        QCOMPARE(refused["id"], json());
        QVERIFY(refused["error"]["message"].get<std::string>().find("64 MiB") != std::string::npos);
        // The answer to the second ping shows that the rest of the long line was skipped up to its
        // line feed and not read as further lines.
        QCOMPARE(bridge.next()["id"], json(2));
        QVERIFY(bridge.end().empty());
        QCOMPARE(bridge.exitCode, 0);
    }

    // Calls are read and answered side by side: while one waits for the application, a ping
    // and another call on the same bridge are answered.
    void otherRequestsAreAnsweredWhileACallWaits()
    {
        Bridge bridge;
        HeldApp app(bridge.socketPath());
        bridge.start();
        bridge.send(callLine("1"));
        // Waits until the application holds the call, so that the ping below is certain to be sent
        // while the call is under way.
        QTRY_COMPARE_WITH_TIMEOUT(app.waiting(), std::size_t(1), 20000);
        bridge.send(R"({"jsonrpc":"2.0","id":"ping","method":"ping"})");
        QCOMPARE(bridge.next()["id"], json("ping"));
        bridge.send(callLine("2"));
        QTRY_COMPARE_WITH_TIMEOUT(app.waiting(), std::size_t(2), 20000);
        app.release();
        // Both calls are let go together and may be answered in either order, so the ids are
        // gathered in a set.
        std::set<json> answered;
        for (int at = 0; at < 2; ++at) {
            const json answer = bridge.next();
            QCOMPARE(answer["result"]["isError"], json(false));
            answered.insert(answer["id"]);
        }
        QCOMPARE(answered, (std::set<json>{json(1), json(2)}));
        QVERIFY(bridge.end().empty());
        // A call that was answered must not count as a hang-up when its connection closes
        // afterwards.
        QCOMPARE(app.hungUp(), 0);
    }

    // Calls one after another are made by one thread, which waits for the next: a new thread
    // is the last to run on a busy machine.
    void aThreadThatMadeACallMakesTheNext()
    {
        Bridge bridge;
        App app(bridge.socketPath(), R"({"ok":true,"result":{}})");
        bridge.start();
        std::set<QString> first;
        for (int call = 1; call <= 4; ++call) {
            bridge.send(callLine(QByteArray::number(call).constData()));
            // The answer is awaited before the next call is sent, so there is no overlap that
            // could call for a second thread.
            const json answer = bridge.next();
            QCOMPARE(answer["id"], json(call));
            QCOMPARE(answer["result"]["isError"], json(false));
            // The ids are compared, not just their number: a thread that ended and was replaced by
            // a new one would leave the number at 2.
            if (call == 1)
                first = bridge.threads();
            else
                QCOMPARE(bridge.threads(), first);
        }
        // The bridge's own thread and the one that made the calls.
        QCOMPARE(first.size(), std::size_t(2));
        QVERIFY(bridge.end().empty());
        QCOMPARE(app.requests->all().size(), std::size_t(4));
    }

    // A call the client cancels, or one still waiting when the input ends, hangs up its
    // connection, so the application sees the agent go; a cancelled call gets no answer.
    void aCancelledCallHangsUpUnanswered()
    {
        Bridge bridge;
        HeldApp app(bridge.socketPath());
        bridge.start();
        bridge.send(callLine("\"a\""));
        bridge.send(callLine("\"b\""));
        // Both calls must have reached the application before the cancel, or there might be no
        // connection yet whose hang-up could be counted.
        QTRY_COMPARE_WITH_TIMEOUT(app.waiting(), std::size_t(2), 20000);
        bridge.send(R"({"jsonrpc":"2.0","method":"notifications/cancelled",)"
                    R"("params":{"requestId":"a","reason":"Request timed out"}})");
        QTRY_COMPARE_WITH_TIMEOUT(app.hungUp(), 1, 20000);
        // Cancelling a call that isn't there changes nothing.
        bridge.send(R"({"jsonrpc":"2.0","method":"notifications/cancelled",)"
                    R"("params":{"requestId":"zzz"}})");
        bridge.send(R"({"jsonrpc":"2.0","id":"ping","method":"ping"})");
        // The next line out belongs to the ping, so nothing was written for the cancelled "a"
        // before it. That HeldApp's handler still returns an answer after the hang-up makes no
        // difference.
        QCOMPARE(bridge.next()["id"], json("ping"));
        // The end of the input takes the other one back too.
        QVERIFY(bridge.end().empty());
        QCOMPARE(bridge.exitCode, 0);
        // Polled because the application's side may notice the closed connection a little after
        // the bridge has ended.
        QTRY_COMPARE_WITH_TIMEOUT(app.hungUp(), 2, 20000);
    }

    void requestsItCannotAnswer_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Method names are matched with their letter case, and the message repeats the name as the
        // client wrote it.
        QTest::newRow("a method in other letter case")
            << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"Tools/list"})") << -32601
            << QStringLiteral("Method not found: Tools/list");
        QTest::newRow("a method it has not")
            << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"resources/list","params":{}})")
            << -32601 << QStringLiteral("Method not found: resources/list");
        QTest::newRow("a call without a name")
            << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{}})") << -32602
            << QStringLiteral("Missing tool name.");
        QTest::newRow("a call whose name is no text")
            << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":4}})")
            << -32602 << QStringLiteral("Missing tool name.");
    }
    void requestsItCannotAnswer()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        QFETCH(QString, message);
        Bridge bridge;
        // No application listens here: the bridge refuses these lines by itself.
        const auto answers = bridge.run({line});
        QCOMPARE(answers.size(), std::size_t(1));
        QCOMPARE(answers[0]["error"]["code"].get<int>(), code);
        QCOMPARE(QString::fromStdString(answers[0]["error"]["message"].get<std::string>()),
                 message);
        QCOMPARE(answers[0]["id"], json(1));
        QVERIFY(!answers[0].contains("result"));
    }

    void initializeSpeaksAVersionItKnows_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QString>("version");
        // The version is pasted in as JSON text, so a string brings its own quotes and 20250618
        // goes in as a number.
        const auto asking = [](const char *version) {
            return QByteArray(R"({"protocolVersion":)") + version + "}";
        };
        QTest::newRow("2024-11-05") << asking(R"("2024-11-05")") << QStringLiteral("2024-11-05");
        QTest::newRow("2025-03-26") << asking(R"("2025-03-26")") << QStringLiteral("2025-03-26");
        QTest::newRow("2025-06-18") << asking(R"("2025-06-18")") << QStringLiteral("2025-06-18");
        QTest::newRow("2025-11-25") << asking(R"("2025-11-25")") << QStringLiteral("2025-11-25");
        // A version that is unknown, of the wrong type or left out gets 2025-06-18, although the
        // newer 2025-11-25 is also spoken when asked for.
        QTest::newRow("one it doesn't know")
            << asking(R"("2099-01-01")") << QStringLiteral("2025-06-18");
        QTest::newRow("a number") << asking("20250618") << QStringLiteral("2025-06-18");
        QTest::newRow("none") << QByteArray("{}") << QStringLiteral("2025-06-18");
    }
    void initializeSpeaksAVersionItKnows()
    {
        QFETCH(QByteArray, params);
        QFETCH(QString, version);
        Bridge bridge;
        const auto answers = bridge.run(
            {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)" + params + "}"});
        QCOMPARE(answers.size(), std::size_t(1));
        const json &result = answers[0]["result"];
        QCOMPARE(QString::fromStdString(result["protocolVersion"].get<std::string>()), version);
        // Compared as JSON values, so the order of members is free, but a capability more or less
        // fails.
        QCOMPARE(result["capabilities"], json::parse(R"({"tools":{}})"));
        QCOMPARE(result["serverInfo"],
                 json::parse(R"({"name":"tessary","title":"Tessary","version":"0.2.0"})"));
    }

    void theUsageTextSpeaksOfThisComputer()
    {
        Bridge bridge;
        const auto answers = bridge.run({R"({"jsonrpc":"2.0","id":1,"method":"initialize"})"});
        QCOMPARE(answers.size(), std::size_t(1));
        const QString text =
            QString::fromStdString(answers[0]["result"]["instructions"].get<std::string>());
        // Five paragraphs, parted by four blank lines.
        QCOMPARE(text.split(QStringLiteral("\n\n")).size(), 5);
        QVERIFY(text.startsWith(QStringLiteral("Tessary is the person's viewer")));
        QVERIFY(!text.endsWith(u'\n'));
        for (const QString &word :
             {QStringLiteral("on this computer:"),
              QStringLiteral("saves it with Ctrl+S or takes it back with Ctrl+Z")})
            QVERIFY2(text.contains(word), qPrintable(word));
        for (const QString &word : {QStringLiteral("Mac"), QStringLiteral("⌘")})
            QVERIFY2(!text.contains(word), qPrintable(word));
    }

    void theClientIsNamedByItsTitle_data()
    {
        QTest::addColumn<QByteArrayList>("initializes");
        QTest::addColumn<QString>("client");
        QTest::newRow("title beats name")
            << QByteArrayList{R"({"clientInfo":{"name":"cli","title":"The Client"}})"}
            << QStringLiteral("The Client");
        QTest::newRow("a title that is no text")
            << QByteArrayList{R"({"clientInfo":{"name":"cli","title":7}})"}
            << QStringLiteral("cli");
        QTest::newRow("neither") << QByteArrayList{R"({"clientInfo":{"version":"1"}})"}
                                 << QString();
        // The second initialize names no client, and that must not wipe out the name learned from
        // the first.
        QTest::newRow("kept through an initialize without one")
            << QByteArrayList{R"({"clientInfo":{"name":"first"}})", R"({"protocolVersion":"x"})"}
            << QStringLiteral("first");
        // No initialize is sent at all, and the call must still go through to the application.
        QTest::newRow("never initialized") << QByteArrayList() << QString();
    }
    void theClientIsNamedByItsTitle()
    {
        QFETCH(QByteArrayList, initializes);
        QFETCH(QString, client);
        Bridge bridge;
        App app(bridge.socketPath(), R"({"ok":true,"result":{}})");
        const json result = bridge.call(initializes, R"({"name":"list_tables"})");
        QCOMPARE(result["result"]["isError"], json(false));
        // get() throws when the member isn't text, so the request must carry a client as text even
        // when none was named.
        QCOMPARE(QString::fromStdString(app.lastRequest()["client"].get<std::string>()), client);
        QCOMPARE(app.lastRequest()["tool"], json("list_tables"));
    }

    void argumentsGoAsTheyCame_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QByteArray>("args");
        QTest::newRow("none") << QByteArray(R"({"name":"query"})") << QByteArray("{}");
        // Arguments that aren't an object are replaced by an empty one; the call is neither
        // refused nor sent on with the array.
        QTest::newRow("not an object")
            << QByteArray(R"({"name":"query","arguments":[1]})") << QByteArray("{}");
        QTest::newRow("an object, numbers exact")
            << QByteArray(R"({"name":"query","arguments":{"sql":"select 1","n":9007199254740993}})")
            << QByteArray(R"({"n":9007199254740993,"sql":"select 1"})");
    }
    void argumentsGoAsTheyCame()
    {
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, args);
        Bridge bridge;
        App app(bridge.socketPath(), R"({"ok":true,"result":{}})");
        bridge.call({}, params);
        // Compares the written text, so a number that lost its last digit in a double would show.
        // The keys are sorted by dump(), which is why n comes before sql in the expected row.
        QCOMPARE(QByteArray::fromStdString(app.lastRequest()["args"].dump()), args);
    }

    void answersBecomeToolResults_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isError");
        const QString refused = QStringLiteral("Tessary refused the request.");
        const QString unreadable = QStringLiteral("Tessary sent an answer that couldn't be read.");
        // Keys are sorted at each level, not just the outermost, and the slash in c/d is left
        // without a backslash.
        QTest::newRow("a result, keys sorted, slashes plain")
            << QByteArray(R"({"ok":true,"result":{"b":{"z":1,"a":[{"y":2,"x":"c/d"}]},"a":null}})")
            << QStringLiteral(R"({"a":null,"b":{"a":[{"x":"c/d","y":2}],"z":1}})") << false;
        QTest::newRow("ok without a result") << QByteArray(R"({"ok":true})") << refused << true;
        // Success takes the boolean true; the text "true" is treated like a refusal, even with a
        // result beside it.
        QTest::newRow("ok that is no boolean")
            << QByteArray(R"({"ok":"true","result":{}})") << refused << true;
        QTest::newRow("an error in words")
            << QByteArray(R"({"ok":false,"error":"No table is named x."})")
            << QStringLiteral("No table is named x.") << true;
        QTest::newRow("an error that is a number")
            << QByteArray(R"({"ok":false,"error":7})") << refused << true;
        QTest::newRow("an array") << QByteArray("[1,2]") << unreadable << true;
        QTest::newRow("no JSON") << QByteArray("{\"ok\":") << unreadable << true;
        // The byte FF can't occur in UTF-8, so the result can't be passed on. The answer's own
        // error text is used instead, although ok is true.
        QTest::newRow("a result with bytes that aren't UTF-8")
            << QByteArray("{\"ok\":true,\"result\":{\"a\":\"\xff\"},\"error\":\"Bad text.\"}")
            << QStringLiteral("Bad text.") << true;
        // Half a pair names no character and has no UTF-8 form. There is no error text to fall
        // back on here, so the general refusal is given.
        QTest::newRow("a result with half a surrogate pair")
            << QByteArray(R"({"ok":true,"result":{"a":"\ud800"}})") << refused << true;
        QTest::newRow("half a pair in capitals")
            << QByteArray(R"({"ok":true,"result":{"a":"x\uDC00"}})") << refused << true;
        QTest::newRow("a backslash before letters that would be half a pair")
            << QByteArray(R"({"ok":true,"result":{"b":1,"a":"\\ud800"}})")
            << QStringLiteral(R"({"a":"\\ud800","b":1})") << false;
        QTest::newRow("a whole surrogate pair")
            << QByteArray(R"({"ok":true,"result":{"a":"\ud83d\ude00"}})")
            << QStringLiteral(R"({"a":"😀"})") << false;
        // C3 begins a two-byte character that 28 can't finish, but the damage lies outside the
        // result, which is still passed on.
        QTest::newRow("bad bytes elsewhere spare the result")
            << QByteArray("{\"ok\":true,\"result\":{\"a\":1},\"note\":\"\xc3\x28\"}")
            << QStringLiteral(R"({"a":1})") << false;
        // App throws for an empty answer, so the connection closes while the bridge waits.
        QTest::newRow("closed unanswered")
            << QByteArray()
            << QStringLiteral("Tessary closed the connection before answering. Ask the person to "
                              "open Tessary and try again.")
            << true;
    }
    void answersBecomeToolResults()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QFETCH(bool, isError);
        Bridge bridge;
        App app(bridge.socketPath(), answer.toStdString());
        const json result = bridge.call({}, R"({"name":"summarize","arguments":{}})")["result"];
        QCOMPARE(result["content"].size(), std::size_t(1));
        QCOMPARE(result["content"][0]["type"], json("text"));
        QCOMPARE(QString::fromStdString(result["content"][0]["text"].get<std::string>()), text);
        QCOMPARE(result["isError"], json(isError));
        QCOMPARE(bridge.stderrText, QByteArray());
        // call() awaits one answer here, so lastLine is the raw line of that call. It must equal
        // its own rewriting: compact, with sorted keys and characters past ASCII left as they are.
        QCOMPARE(bridge.lastLine, dumped(bridge.lastLine));
    }

    // A result goes on as the text nlohmann's parser and writer would make of it, byte for
    // byte, whether or not it came written that way; the answer line too.
    void resultsGoOnAsWrittenAgain_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("a query's rows")
            << QByteArray(R"({"columns":["id","name"],"row_count":2,"rows":[["1","Zoë"],["2",)"
                          R"(null]],"truncated":false})");
        QTest::newRow("every short escape and a control character")
            << QByteArray("{\"a\":\"q\\\"b\\\\s\\b\\f\\n\\r\\t\\u0001\\u001f end\"}");
        QTest::newRow("raw DEL and characters past ASCII")
            << QByteArray("{\"a\":\"\x7f \xc3\xa9 \xf0\x9f\x98\x80 \xe2\x80\xa8\"}");
        // Keys are compared by their bytes, so é, which begins with C3, comes after z, which is
        // 7A.
        QTest::newRow("keys in byte order past ASCII")
            << QByteArray("{\"\":1,\"Z\":2,\"a\":3,\"z\":4,\"\xc3\xa9\":5}");
        QTest::newRow("keys out of order") << QByteArray(R"({"b":1,"a":{"d":2,"c":3}})");
        // nlohmann's parser keeps the last value, so {"a":2} is expected; passing the text on
        // untouched would be wrong here.
        QTest::newRow("a key twice") << QByteArray(R"({"a":1,"a":2})");
        QTest::newRow("white space") << QByteArray("{ \"a\" : [ 1 , 2 ] }\t");
        QTest::newRow("a slash escaped") << QByteArray(R"({"a":"c\/d"})");
        QTest::newRow("a letter escaped") << QByteArray(R"({"a":"\u0041"})");
        QTest::newRow("an escape in capitals") << QByteArray(R"({"a":"\u001F"})");
        // Must come out in the short form, as \n.
        QTest::newRow("a line feed escaped long") << QByteArray(R"({"a":"\u000a"})");
        QTest::newRow("a surrogate pair escaped") << QByteArray(R"({"a":"\ud83d\ude00"})");
        QTest::newRow("whole numbers")
            << QByteArray(R"([0,-1,7,123456789012345678,-123456789012345678])");
        // These show why numbers can't simply be copied: 1e2 is written again as 100.0, -0 as 0
        // and 1E-3 as 0.001, while 1.5 and 12345678901234567890 stay as they are.
        QTest::newRow("numbers written again otherwise")
            << QByteArray(R"([1.5,1.0,1e2,-0,12345678901234567890,1E-3,0.1])");
        QTest::newRow("literals and empties") << QByteArray(R"([true,false,null,{},[],""])");
        // A hundred arrays, one inside the other, so that nesting far beyond that of a query's
        // rows is passed on too.
        QTest::newRow("deep") << QByteArray(100, '[') + QByteArray(100, ']');
    }
    void resultsGoOnAsWrittenAgain()
    {
        QFETCH(QByteArray, result);
        Bridge bridge;
        // The result is spliced in as raw text, so its spaces, escapes and doubled keys reach the
        // bridge just as the row has them.
        App app(bridge.socketPath(), ("{\"ok\":true,\"result\":" + result + "}").toStdString());
        const json answer = bridge.call({}, R"({"name":"query","arguments":{}})");
        QCOMPARE(answer["result"]["isError"], json(false));
        // The result travels as text inside a JSON string. get() has undone the outer escaping, so
        // this compares the inner text byte for byte.
        QCOMPARE(
            QByteArray::fromStdString(answer["result"]["content"][0]["text"].get<std::string>()),
            dumped(result));
        QCOMPARE(bridge.lastLine, dumped(bridge.lastLine));
    }
};

TESSARY_TEST(BridgeTests);
#include "BridgeTests.moc"
