// Saves a generated CSV file with one edited cell, beside cp of the same file and DuckDB alone,
// and reports the peak memory of the process; then reads the file into a table, deletes a row and
// saves that. The file is made in the temporary folder and removed afterwards.
//
//   save_bench [gigabytes] [folder]     default 1 GB in $TMPDIR or /tmp; 10 for the large run

#include "BenchSupport.h"
#include "Engine/Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int columns = 8;

// Rows of about 100 bytes until the file holds the given size; answers the row count.
qint64 generate(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    std::mt19937_64 random(7);
    static const char *cities[] = {"Oslo", "Lima", "Quito", "Hanoi", "Accra", "Perth"};
    QByteArray chunk = "id,city,amount,quantity,day,flag,code,note\n";
    qint64 written = 0;
    qint64 rows = 0;
    while (written + chunk.size() < bytes) {
        const auto r = random();
        chunk += QByteArray::number(rows) + ',' + cities[r % 6] + ',' +
                 QByteArray::number(double(r % 1000000) / 100, 'f', 2) + ',' +
                 QByteArray::number(qint64(r % 500)) + ",2024-" +
                 QByteArray::number(1 + r % 12).rightJustified(2, '0') + '-' +
                 QByteArray::number(1 + (r >> 8) % 28).rightJustified(2, '0') + ',' +
                 ((r >> 3) % 2 ? "true" : "false") + ",C" +
                 QByteArray::number(qint64((r >> 5) % 100000)) + ",\"note, " +
                 QByteArray::number(qint64(r % 977)) + " of the row\"\n";
        ++rows;
        if (chunk.size() > (4 << 20)) {
            file.write(chunk);
            written += chunk.size();
            chunk.clear();
        }
    }
    file.write(chunk);
    return rows;
}

double peakMegabytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

QCoro::Task<void> bench(double gigabytes, QString folder)
{
    const QString path = folder + QStringLiteral("/tessary-save-bench.csv");
    const QString copy = folder + QStringLiteral("/tessary-save-bench-copy.csv");
    std::printf("generating %.2f GB in %s\n", gigabytes, qPrintable(folder));
    std::fflush(stdout);
    const qint64 rows = generate(path, qint64(gigabytes * (1 << 30)));
    const qint64 original = QFileInfo(path).size();
    const double before = peakMegabytes();

    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {path, copy});
    const double cp = timer.nsecsElapsed() / 1e9;
    // The save makes its copy durable before it takes the file's place: so does this one.
    QProcess::execute(QStringLiteral("sync"), {copy});
    const double synced = timer.nsecsElapsed() / 1e9;
    QFile::remove(copy);

    Engine engine;
    timer.restart();
    auto saving = engine.save({.file = path,
                               .edits = {{rows / 2, 1, QStringLiteral("Bergen")}},
                               .rows = rows,
                               .columns = columns});
    try {
        co_await std::move(saving);
    } catch (const EngineError &error) {
        std::fprintf(stderr, "save: %s\n", qPrintable(error.message));
    }
    const double save = timer.nsecsElapsed() / 1e9;
    const double peak = peakMegabytes();
    const qint64 size = QFileInfo(path).size();

    // A row deleted from the table the engine read of the file, then saved.
    double deleted = -1;
    try {
        auto importing = engine.importFile(path, QStringLiteral("bench"), ReadOptions());
        const Relation table = co_await std::move(importing);
        auto deleting = engine.deleteRows(table.name, QStringLiteral("bench_origin"), std::nullopt,
                                          {.ranges = {{rows / 3, rows / 3}}});
        co_await std::move(deleting);
        timer.restart();
        auto dropping = engine.save({.file = path,
                                     .rows = rows,
                                     .columns = columns,
                                     .table = table.name,
                                     .origin = QStringLiteral("bench_origin"),
                                     .copies = QStringLiteral("bench_copies")});
        co_await std::move(dropping);
        deleted = timer.nsecsElapsed() / 1e9;
    } catch (const EngineError &error) {
        std::fprintf(stderr, "delete: %s\n", qPrintable(error.message));
    }
    engine.discard();

    // DuckDB alone rewriting the file with the one cell changed, as a program using it for the
    // save would.
    double direct = 0;
    {
        Direct duck(QStringLiteral(":memory:"));
        timer.restart();
        duck.rows(QStringLiteral("COPY (SELECT * REPLACE (CASE WHEN id = '%1' THEN 'Bergen' ELSE "
                                 "city END AS city) FROM read_csv('%2', all_varchar = true)) TO "
                                 "'%3' (HEADER)")
                      .arg(QString::number(rows / 2), path, copy));
        direct = timer.nsecsElapsed() / 1e9;
    }
    QFile::remove(copy);
    QFile::remove(path);

    std::printf("file          %10.2f GB, %lld rows, %+lld bytes after the save\n",
                double(original) / (1 << 30), qlonglong(rows), qlonglong(size - original));
    std::printf("cp            %10.2f s\n", cp);
    std::printf("cp and sync   %10.2f s\n", synced);
    std::printf("save          %10.2f s  (%.2f times cp, %.2f times cp and sync)\n", save,
                save / cp, save / synced);
    std::printf("DuckDB alone  %10.2f s  (the same file read and written by COPY)\n", direct);
    std::printf("a row deleted %10.2f s  (saved after the file was read into a table)\n", deleted);
    std::printf("peak memory   %10.0f MB  through the save (%.0f MB before it)\n", peak, before);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The save says how long each of its steps took.
    QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=true"));
    const double gigabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 1;
    QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2])
                              : qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    return runBench([gigabytes, folder] { return bench(gigabytes, folder); });
}
