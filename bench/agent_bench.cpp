// Times the agent service over its real socket: 1,000 list_tables requests (median and 99th
// percentile of the round trip), idle and again while 20 agents' changes wait in their approval
// windows (drawn offscreen), and a query of 200 rows by 50 columns of 2,000-character values
// (the answer's bytes, its time and the peak memory it took, median of five) beside the
// engine's own read of the same statement. The targets: list_tables with 20 approvals waiting
// at no more than twice its idle time, the query through the socket at no more than twice the
// read's time. Last, an agent's query of a 1,000-row table of several types (median of
// runs), through the socket and through the MCP bridge beside DuckDB alone running the same
// statement on a connection of its own at its default settings; the target is the bridge's
// answer within twice DuckDB's time.
//
//   agent_bench [requests, default 1000] [query runs, default 41]
//
// It runs in a folder of its own: HOME and the XDG folders point there, so nothing of the
// person's is read or written.

#include "Agents/ApprovalPanel.h"
#include "BenchSupport.h"
#include "Engine/Engine.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/Defaults.h"
#include "TessaryWire/Wire.h"
#include "Window/WidgetDialogs.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

// The process's resident memory and its peak since the last reset, in MiB, from /proc.
double statusField(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + key.size()) / 1024.0;
    return 0;
}

// Sets the peak back to the memory in use now (Linux 4.0 and later).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs work on a thread of its own while the event loop, which answers the requests, goes on.
QFuture<void> offThread(std::function<void()> work)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    std::thread([promise, work = std::move(work)] {
        work();
        promise->finish();
    }).detach();
    return done;
}

std::string request(const QString &tool, const QJsonObject &args = {})
{
    return QJsonDocument(QJsonObject{{QStringLiteral("tool"), tool},
                                     {QStringLiteral("args"), args},
                                     {QStringLiteral("client"), QStringLiteral("agent_bench")}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

struct Measure {
    double milliseconds = 0;
    double peak = 0; // MiB over the resident memory at the start
    double bytes = 0;
};

Measure middle(std::vector<Measure> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Measure &a, const Measure &b) { return a.milliseconds < b.milliseconds; });
    return runs[runs.size() / 2];
}

// The MCP bridge beside this program, talked to over its standard input and output as an MCP
// client does; it finds the service's socket under HOME.
class Bridge final {
public:
    explicit Bridge(const std::string &program)
    {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            qFatal("agent_bench: no pipes");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::string name = program;
        char *argv[] = {name.data(), nullptr};
        const int spawned =
            ::posix_spawn(&m_child, program.c_str(), &actions, nullptr, argv, environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_in = input[1];
        m_out = output[0];
        if (spawned != 0)
            qFatal("agent_bench: the bridge didn't start");
        exchange(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":)"
                 R"("2025-06-18","capabilities":{},"clientInfo":{"name":"agent_bench",)"
                 R"("version":"1"}}})");
        say(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    }
    ~Bridge()
    {
        ::close(m_in);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        ::close(m_out);
    }
    Bridge(const Bridge &) = delete;
    Bridge &operator=(const Bridge &) = delete;

    // One request line and its answer line.
    std::string exchange(const std::string &line)
    {
        say(line);
        for (;;) {
            if (const std::size_t feed = m_pending.find('\n'); feed != std::string::npos) {
                std::string answer = m_pending.substr(0, feed);
                m_pending.erase(0, feed + 1);
                return answer;
            }
            char buffer[65536];
            const ssize_t got = ::read(m_out, buffer, sizeof buffer);
            if (got <= 0)
                qFatal("agent_bench: the bridge ended");
            m_pending.append(buffer, std::size_t(got));
        }
    }

private:
    void say(std::string line)
    {
        line += '\n';
        if (::write(m_in, line.data(), line.size()) != ssize_t(line.size()))
            qFatal("agent_bench: the bridge took no request");
    }

    pid_t m_child = 0;
    int m_in = -1;
    int m_out = -1;
    std::string m_pending;
};

// A table of 1,000 rows with whole numbers, texts, decimals, dates, truth values and gaps.
void writeSales(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("agent_bench: no file");
    static const char *const cities[] = {"Lisbon", "Zürich", "Kraków", "Ōsaka", "Québec"};
    QByteArray text = "id,customer,city,total,placed,paid,note\n";
    for (int row = 1; row <= 1000; ++row)
        text += QByteArray::number(row) + ",customer " + QByteArray::number(row * 7919 % 1000) +
                "," + cities[row % 5] + "," + QByteArray::number(row * 37 % 1000 + 0.25, 'f', 2) +
                ",2026-" + QByteArray::number(row % 12 + 1).rightJustified(2, '0') + "-" +
                QByteArray::number(row % 28 + 1).rightJustified(2, '0') + "," +
                (row % 3 ? "true" : "false") + "," +
                (row % 4 ? QByteArray("left at the door, \"ring twice\"") : QByteArray()) + "\n";
    file.write(text);
}

// A request to the service's socket from a thread of its own, timed.
QFuture<void> timedSend(std::string request, std::string socket, std::vector<double> *times,
                        std::size_t *bytes = nullptr)
{
    return offThread([request = std::move(request), socket = std::move(socket), times, bytes] {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t size = Wire::send(request, socket, std::chrono::seconds(60)).size();
        times->push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (bytes)
            *bytes = size;
    });
}

void printListings(int requests, int waitingChanges, const std::vector<double> &trips,
                   const std::vector<double> &busy)
{
    std::printf("%d list_tables requests over the socket\n", requests);
    std::printf("  idle                        p50 %8.3f ms   p99 %8.3f ms\n",
                percentile(trips, 0.5), percentile(trips, 0.99));
    std::printf("  %d approvals waiting        p50 %8.3f ms   p99 %8.3f ms\n", waitingChanges,
                percentile(busy, 0.5), percentile(busy, 0.99));
    std::printf("  waiting / idle: p50 %.2f (target 2.00), p99 %.2f\n",
                percentile(busy, 0.5) / percentile(trips, 0.5),
                percentile(busy, 0.99) / percentile(trips, 0.99));
}

// list_tables, requests times over, idle and then while 20 changes wait for the person.
QCoro::Task<void> listings(std::string socket, int requests)
{
    const std::string listing = request(QStringLiteral("list_tables"));
    const auto listAll = [&](std::vector<double> &trips) {
        return offThread([&] {
            for (int i = 0; i < requests; ++i) {
                const auto start = std::chrono::steady_clock::now();
                Wire::send(listing, socket, std::chrono::seconds(30));
                trips.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
            }
        });
    };
    std::vector<double> trips, busy;
    co_await listAll(trips);
    // Twenty agents' changes, each waiting on its own connection for the person.
    constexpr int waitingChanges = 20;
    const std::string editing =
        request(QStringLiteral("edit_cells"), {{QStringLiteral("column"), QStringLiteral("item")},
                                               {QStringLiteral("value"), QStringLiteral("x")}});
    std::vector<QFuture<void>> changes;
    for (int i = 0; i < waitingChanges; ++i)
        changes.push_back(
            offThread([&] { Wire::send(editing, socket, std::chrono::seconds(300)); }));
    while (ApprovalPanel::waiting().size() < waitingChanges) {
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(10);
        co_await pause;
    }
    co_await listAll(busy);
    for (ApprovalPanel *panel : ApprovalPanel::waiting())
        panel->finish(ApprovalDecision::declined);
    for (QFuture<void> &change : changes)
        co_await change;

    printListings(requests, waitingChanges, trips, busy);
}

// The engine's read of a statement, timed, with the peak memory it took and its values' bytes.
QCoro::Task<Measure> engineRead(Engine *engine, QString sql)
{
    Measure read;
    const double before = statusField("VmRSS");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    auto reading = engine->read(sql, 200);
    const Engine::ReadResult result = co_await std::move(reading);
    read.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    read.peak = statusField("VmHWM") - before;
    for (const Row &row : result.rows)
        for (const Cell &cell : row)
            read.bytes += cell ? double(cell->size()) : 0;
    co_return read;
}

// The same statement as an agent's query over the socket.
QCoro::Task<Measure> socketRead(std::string socket, QString sql)
{
    const std::string querying = request(QStringLiteral("query"), {{QStringLiteral("sql"), sql}});
    Measure answer;
    const double rss = statusField("VmRSS");
    resetPeak();
    std::vector<double> times;
    std::size_t bytes = 0;
    co_await timedSend(querying, socket, &times, &bytes);
    answer.milliseconds = times.front();
    answer.bytes = double(bytes);
    answer.peak = statusField("VmHWM") - rss;
    co_return answer;
}

// 200 rows by 50 columns of 2,000 characters, read by the engine and asked for over the socket.
QCoro::Task<void> wideQuery(Engine *engine, std::string socket)
{
    QStringList columns;
    for (int c = 1; c <= 50; ++c)
        columns.append(
            QStringLiteral("repeat(chr(CAST(65 + (range + %1) % 26 AS INTEGER)), 2000) AS c%1")
                .arg(c));
    const QString sql =
        QStringLiteral("SELECT %1 FROM range(200)").arg(columns.join(QStringLiteral(", ")));
    std::vector<Measure> reads, answers;
    for (int run = 0; run < 5; ++run) {
        reads.push_back(co_await engineRead(engine, sql));
        answers.push_back(co_await socketRead(socket, sql));
    }
    const Measure read = middle(reads);
    const Measure answer = middle(answers);
    std::printf("query of 200 rows x 50 columns of 2,000 characters (median of 5)\n");
    std::printf("  %-26s %9.1f ms   %7.1f MB   peak +%7.1f MiB\n", "Engine::read",
                read.milliseconds, read.bytes / 1e6, read.peak);
    std::printf("  %-26s %9.1f ms   %7.1f MB   peak +%7.1f MiB\n", "query through the socket",
                answer.milliseconds, answer.bytes / 1e6, answer.peak);
    std::printf("  socket / read: time %.2f (target 2.00), peak %.2f\n",
                answer.milliseconds / read.milliseconds,
                read.peak > 0 ? answer.peak / read.peak : 0.0);
}

// The MCP client's call of the query tool.
std::string toolCall(const QString &sql)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                     {QStringLiteral("id"), 1},
                                     {QStringLiteral("method"), QStringLiteral("tools/call")},
                                     {QStringLiteral("params"),
                                      QJsonObject{{QStringLiteral("name"), QStringLiteral("query")},
                                                  {QStringLiteral("arguments"),
                                                   QJsonObject{{QStringLiteral("sql"), sql}}}}}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// The bridge beside this program, when it is there.
std::unique_ptr<Bridge> startedBridge()
{
    const std::string program = QFile::encodeName(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../bin/tessary-mcp"))
                                    .toStdString();
    if (::access(program.c_str(), X_OK) != 0) {
        std::printf("  no bridge at %s\n", program.c_str());
        return nullptr;
    }
    return std::make_unique<Bridge>(program);
}

void printBeside(const char *what, const std::vector<double> &times, double anchor)
{
    std::printf("  %-26s %9.2f ms   (%.2f to %.2f)   / DuckDB alone %.2f\n", what,
                percentile(times, 0.5), percentile(times, 0.1), percentile(times, 0.9),
                percentile(times, 0.5) / anchor);
}

// An agent's query of the 1,000-row table, through the socket and the bridge, beside DuckDB
// alone running the same statement on a connection of its own at its default settings.
QCoro::Task<void> salesQuery(QString folder, AppModel *model, std::string socket, int queryRuns)
{
    const QString salesFile = folder + QStringLiteral("/sales.csv");
    writeSales(salesFile);
    auto openingSales = model->openFile(salesFile, true, false);
    Sheet *sales = co_await std::move(openingSales);
    if (!sales)
        qFatal("agent_bench: the table didn't open");
    const QString table = Engine::quote(sales->base().name);
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
    const std::string querying = request(QStringLiteral("query"), {{QStringLiteral("sql"), sql}});
    const std::string call = toolCall(sql);
    Direct alone(QStringLiteral(":memory:"));
    alone.run(QStringLiteral("CREATE TABLE %1 AS FROM read_csv(%2)")
                  .arg(table, Engine::literal(salesFile)));
    std::unique_ptr<Bridge> bridge = startedBridge();
    std::vector<double> direct, overSocket, overBridge;
    std::size_t answerBytes = 0, directRows = 0;
    for (int run = 0; run < queryRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        directRows = alone.rows(sql).size();
        direct.push_back(double(clock.nsecsElapsed()) / 1e6);
        co_await timedSend(querying, socket, &overSocket, &answerBytes);
        if (!bridge)
            continue;
        QFuture<void> calling = offThread([&] {
            const auto start = std::chrono::steady_clock::now();
            bridge->exchange(call);
            overBridge.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        });
        co_await calling;
    }
    std::printf("query of a 1,000-row table, %zu rows read (median of %d, p10 to p90)\n",
                directRows, queryRuns);
    const double anchor = percentile(direct, 0.5);
    printBeside("DuckDB alone", direct, anchor);
    printBeside("through the socket", overSocket, anchor);
    if (bridge)
        printBeside("through the bridge", overBridge, anchor);
    std::printf("  the answer: %zu bytes; target: the bridge within 2.00\n", answerBytes);
}

QCoro::Task<void> bench(QString folder, int requests, int queryRuns)
{
    Defaults store(folder + QStringLiteral("/settings.json"));
    Settings settings(store);
    WidgetDialogs dialogs;
    ApprovalPanel::setSettings(&settings);
    AppModel model(settings, dialogs, false);
    if (!model.engine())
        qFatal("agent_bench: the engine didn't start");
    // Where the bridge looks for it: HOME is this run's folder.
    const std::string socket = Wire::socketPath();
    AgentService service(settings, &model, socket);
    service.apply();
    if (service.problem())
        qFatal("agent_bench: %s", qPrintable(*service.problem()));

    QFile csv(folder + QStringLiteral("/orders.csv"));
    if (!csv.open(QIODevice::WriteOnly))
        qFatal("agent_bench: no file");
    csv.write("id,item,total\n1,pen,2.5\n2,ink,4\n3,pad,7\n");
    csv.close();
    auto opening = model.openFile(csv.fileName(), true, false);
    co_await std::move(opening);

    co_await listings(socket, requests);
    co_await wideQuery(model.engine(), socket);
    co_await salesQuery(folder, &model, socket, queryRuns);
    service.stop();
    model.engine()->discard();
}

} // namespace

int main(int argc, char **argv)
{
    const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int queryRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 41;
    const QString folder = privateHome("agent-bench");
    QApplication app(argc, argv);
    const int code =
        runBench([folder, requests, queryRuns] { return bench(folder, requests, queryRuns); });
    QDir(folder).removeRecursively();
    return code;
}
