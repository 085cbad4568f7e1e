// Times the agent service over its real socket: 1,000 list_tables requests (median and 99th
// percentile of the round trip), idle and again while 20 agents' changes wait in their approval
// windows (drawn offscreen), and a query of 200 rows by 50 columns of 2,000-character values
// (the answer's bytes, its time and the peak memory it took, median of five) beside the
// engine's own read of the same statement. The targets: list_tables with 20 approvals waiting
// at no more than twice its idle time, the query through the socket at no more than twice the
// read's time.
//
//   agent_bench [requests, default 1000]
//
// It runs in a folder of its own: HOME and the XDG folders point there, so nothing of the
// person's is read or written.

#include "Agents/ApprovalPanel.h"
#include "BenchSupport.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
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

QCoro::Task<void> bench(QString folder, int requests)
{
    Defaults store(folder + QStringLiteral("/settings.json"));
    Settings settings(store);
    WidgetDialogs dialogs;
    ApprovalPanel::setSettings(&settings);
    AppModel model(settings, dialogs, false);
    if (!model.engine())
        qFatal("agent_bench: the engine didn't start");
    const std::string socket =
        QFile::encodeName(folder + QStringLiteral("/agent.sock")).toStdString();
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
    std::vector<double> trips;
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
    std::vector<double> busy;
    co_await listAll(busy);
    for (ApprovalPanel *panel : ApprovalPanel::waiting())
        panel->finish(ApprovalDecision::declined);
    for (QFuture<void> &change : changes)
        co_await change;

    QStringList columns;
    for (int c = 1; c <= 50; ++c)
        columns.append(
            QStringLiteral("repeat(chr(CAST(65 + (range + %1) % 26 AS INTEGER)), 2000) AS c%1")
                .arg(c));
    const QString sql =
        QStringLiteral("SELECT %1 FROM range(200)").arg(columns.join(QStringLiteral(", ")));
    const std::string querying = request(QStringLiteral("query"), {{QStringLiteral("sql"), sql}});

    std::vector<Measure> reads, answers;
    for (int run = 0; run < 5; ++run) {
        Measure read;
        const double before = statusField("VmRSS");
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        auto reading = model.engine()->read(sql, 200);
        const Engine::ReadResult result = co_await std::move(reading);
        read.milliseconds = double(clock.nsecsElapsed()) / 1e6;
        read.peak = statusField("VmHWM") - before;
        for (const Row &row : result.rows)
            for (const Cell &cell : row)
                read.bytes += cell ? double(cell->size()) : 0;
        reads.push_back(read);

        Measure answer;
        const double rss = statusField("VmRSS");
        resetPeak();
        auto asking = offThread([&] {
            const auto start = std::chrono::steady_clock::now();
            answer.bytes = double(Wire::send(querying, socket, std::chrono::seconds(60)).size());
            answer.milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        });
        co_await asking;
        answer.peak = statusField("VmHWM") - rss;
        answers.push_back(answer);
    }

    std::printf("%d list_tables requests over the socket\n", requests);
    std::printf("  idle                        p50 %8.3f ms   p99 %8.3f ms\n",
                percentile(trips, 0.5), percentile(trips, 0.99));
    std::printf("  %d approvals waiting        p50 %8.3f ms   p99 %8.3f ms\n", waitingChanges,
                percentile(busy, 0.5), percentile(busy, 0.99));
    std::printf("  waiting / idle: p50 %.2f (target 2.00), p99 %.2f\n",
                percentile(busy, 0.5) / percentile(trips, 0.5),
                percentile(busy, 0.99) / percentile(trips, 0.99));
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
    service.stop();
    model.engine()->discard();
}

} // namespace

int main(int argc, char **argv)
{
    const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const QString folder = privateHome("agent-bench");
    QApplication app(argc, argv);
    const int code = runBench([folder, requests] { return bench(folder, requests); });
    QDir(folder).removeRecursively();
    return code;
}
