// Times QueryLibrary::ran() with a full history of 200 entries, each run encoding both lists
// and handing them to the settings file, beside the one synced atomic write of that same file
// that a store writing on the GUI thread would wait for. Also: the time until the file holds
// the run (ran, then flush) and the encoding of both lists alone.
//
//   library_bench [runs] [folder]   default 200 runs in /tmp/library_bench; prints medians

#include "BenchSupport.h"
#include "Model/App/Settings.h"
#include "Model/Queries/QueryLibrary.h"
#include "Platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double millisecondsOf(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A statement as long as typical ones, different for each number.
QString statement(int number)
{
    return QStringLiteral("SELECT customer_id, sum(total) AS revenue, count(*) AS orders FROM "
                          "orders JOIN customers USING (customer_id) WHERE placed_at >= "
                          "DATE '2024-01-01' AND status <> 'void' GROUP BY 1 ORDER BY 2 DESC "
                          "LIMIT %1")
        .arg(number);
}

void report(const char *what, const std::vector<double> &times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %-44s median %7.3f ms   p90 %7.3f ms\n", what, median(times),
                sorted[sorted.size() * 9 / 10]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int runs = arguments.size() > 1 ? std::max(10, arguments[1].toInt()) : 200;
    const QString folder =
        arguments.size() > 2 ? arguments[2] : QDir::tempPath() + QStringLiteral("/library_bench");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Tessary.json");

    std::vector<double> ran;
    std::vector<double> durable;
    std::vector<double> encoding;
    std::vector<double> peer;
    {
        Defaults store(path);
        // The other settings a person has, beside the lists.
        for (int number = 0; number < 40; ++number)
            store.setValue(QStringLiteral("readOptions:/home/someone/data/file%1.csv").arg(number),
                           QStringLiteral("{\"delimiter\":\";\",\"header\":true}"));
        Settings settings(store);
        QueryLibrary library(settings);
        for (int number = 0; number < 200; ++number)
            library.ran(statement(number), number, 0.012, false);
        for (int number = 0; number < 20; ++number)
            library.save(statement(number), QStringLiteral("Query %1").arg(number));
        store.flush();
        std::printf("library_bench: %d runs, history %lld entries, settings file %lld bytes\n",
                    runs, qint64(library.history().size()), QFileInfo(path).size());

        // As a person runs statements: the file settles between two runs.
        for (int run = 0; run < runs; ++run) {
            const QString sql = statement(1000 + run);
            ran.push_back(millisecondsOf([&] { library.ran(sql, run, 0.012, false); }));
            store.flush();
        }
        for (int run = 0; run < runs; ++run) {
            const QString sql = statement(5000 + run);
            durable.push_back(millisecondsOf([&] {
                library.ran(sql, run, 0.012, false);
                store.flush();
            }));
        }
        for (int run = 0; run < runs; ++run)
            encoding.push_back(millisecondsOf([&] {
                QueryLibrary::encoded(library.history());
                QueryLibrary::encoded(library.saved());
            }));
    }

    // The peer: the same file written once, atomically and synced, as the store does.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    for (int run = 0; run < runs; ++run)
        peer.push_back(millisecondsOf([&] {
            QSaveFile save(path);
            save.open(QIODevice::WriteOnly);
            save.write(bytes);
            save.commit();
        }));

    std::printf("ran() with a full history, both lists encoded and stored\n");
    report("ran() on the GUI thread", ran);
    report("ran() + flush(): the file holds it, synced", durable);
    report("both lists encoded", encoding);
    report("peer: one synced atomic write of the file", peer);
    std::printf("  ran() / target 5 ms: %.2f;  ran() / synced write: %.2f\n", median(ran) / 5.0,
                median(ran) / median(peer));
    QDir(folder).removeRecursively();
    return 0;
}
