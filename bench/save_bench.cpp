// Saves a generated CSV file after each kind of edit, beside cp of the same file and DuckDB
// alone: one edited cell, deleted rows, rows added at the end, a row inserted in the middle, a
// row duplicated, a column added and a column moved. Each kind runs in a process of its own on a
// fresh copy of the file, which reads the file into a table first where the edit needs one, and
// reports the save's time and the peak memory of the process through the save beside what it
// held before; its ratio is to the cp and sync of that fresh copy, timed just before. The UTF-16
// kinds save the same rows in UTF-16 (little-endian, with its mark), twice the bytes, beside cp +
// sync of that file. The files are made in the folder and removed afterwards.
//
//   save_bench [gigabytes] [folder] [kinds]   default 1 GB in $TMPDIR or /tmp; 10 for the large
//                                              run; kinds: only those whose name holds this text

#include "BenchSupport.h"
#include "Engine/Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringEncoder>
#include <QTimer>

#include <cstdio>
#include <random>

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

// The process's resident memory now and at its peak since the peak was last reset, in MB.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

const QStringList kinds = {"a cell edited",       "rows deleted",     "rows added at the end",
                           "a row in the middle", "a row duplicated", "a column added",
                           "a column moved"};
const QString wide = QStringLiteral("UTF-16: ");
const QStringList wideKinds = {wide + kinds[0], wide + kinds[3], wide + kinds[6]};

// The generated file again in UTF-16, little-endian with its mark.
void widen(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(to));
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    for (;;) {
        const QByteArray piece = in.read(4 << 20);
        if (piece.isEmpty())
            break;
        out.write(encoder.encode(QString::fromLatin1(piece)));
    }
}

// Seconds to copy path and make the copy durable.
double copySynced(const QString &path, const QString &copy)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {path, copy});
    QProcess::execute(QStringLiteral("sync"), {copy});
    const double synced = timer.nsecsElapsed() / 1e9;
    QFile::remove(copy);
    return synced;
}

// One kind in this process: the table read, the edit made, the save timed. Prints a line for
// the parent: seconds, MB before the save, MB at the peak through it.
QCoro::Task<void> child(QString kind, QString path, qint64 rows)
{
    Engine engine;
    ReadOptions options;
    if (kind.startsWith(wide)) {
        options.encoding = QStringLiteral("utf-16");
        kind.remove(0, wide.size());
    }
    Engine::SaveRequest request{.file = path, .rows = rows, .columns = columns, .options = options};
    const QString table = QStringLiteral("bench");
    const QString origin = QStringLiteral("bench_origin");
    const QString copies = QStringLiteral("bench_copies");
    if (kind == kinds[0]) {
        request.edits = {{rows / 2, 1, QStringLiteral("Bergen")}};
    } else {
        auto importing = engine.importFile(path, table, options);
        const Relation read = co_await std::move(importing);
        // The import is written out a moment after it returns: a person edits after that.
        co_await QCoro::sleepFor(std::chrono::milliseconds(Engine::writeOutDelay + 100));
        request.table = table;
        request.copies = copies;
        if (kind == kinds[1]) {
            auto deleting = engine.deleteRows(
                table, origin, std::nullopt,
                {.ranges = {{rows / 3, rows / 3}, {rows / 2, rows / 2 + 9}, {rows - 1, rows - 1}}});
            co_await std::move(deleting);
            request.origin = origin;
        } else if (kind == kinds[2]) {
            auto adding = engine.addRows(table, origin, std::nullopt, 10, 1);
            co_await std::move(adding);
            request.origin = origin;
            request.edits = {{-3, 1, QStringLiteral("Bergen")}};
        } else if (kind == kinds[3]) {
            auto adding = engine.addRow(table, origin, std::nullopt, rows / 2, -1);
            co_await std::move(adding);
            request.origin = origin;
            request.edits = {{-1, 1, QStringLiteral("Bergen")}};
        } else if (kind == kinds[4]) {
            auto copying = engine.duplicateRows(table, origin, std::nullopt, {{rows / 2, rows / 2}},
                                                1, copies);
            co_await std::move(copying);
            request.origin = origin;
        } else {
            request.layout.emplace();
            QList<ColumnInfo> now = read.columns;
            for (int i = 0; i < columns; ++i)
                request.layout->append({now[i].name, i});
            if (kind == kinds[5]) {
                auto adding = engine.addColumn(table, QStringLiteral("extra"), 3);
                co_await std::move(adding);
                auto typing = engine.setCell(table, rows / 2, std::nullopt,
                                             {QStringLiteral("extra"), QStringLiteral("VARCHAR")},
                                             QStringLiteral("added"));
                co_await std::move(typing);
                request.layout->insert(3, {QStringLiteral("extra"), std::nullopt});
            } else {
                auto moving = engine.moveColumn(table, 0, columns - 1);
                co_await std::move(moving);
                request.layout->move(0, columns - 1);
            }
        }
    }
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    auto saving = engine.save(request);
    co_await std::move(saving);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.3f %.0f %.0f\n", seconds, before, statusMegabytes("VmHWM:"));
    std::fflush(stdout);
    engine.discard();
}

QCoro::Task<void> parent(double gigabytes, QString folder, QString only)
{
    const QString path = folder + QStringLiteral("/tessary-save-bench.csv");
    const QString work = folder + QStringLiteral("/tessary-save-bench-work.csv");
    const QString copy = folder + QStringLiteral("/tessary-save-bench-copy.csv");
    std::printf("generating %.2f GB in %s\n", gigabytes, qPrintable(folder));
    std::fflush(stdout);
    const qint64 rows = generate(path, qint64(gigabytes * (1 << 30)));
    const qint64 original = QFileInfo(path).size();

    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {path, copy});
    const double cp = timer.nsecsElapsed() / 1e9;
    // The save makes its copy durable before it takes the file's place: so does this one.
    QProcess::execute(QStringLiteral("sync"), {copy});
    const double synced = timer.nsecsElapsed() / 1e9;
    QFile::remove(copy);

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

    std::printf("file          %10.2f GB, %lld rows\n", double(original) / (1 << 30),
                qlonglong(rows));
    std::printf("cp            %10.2f s\n", cp);
    std::printf("cp and sync   %10.2f s\n", synced);
    std::printf("DuckDB alone  %10.2f s  (the file read and written by COPY, one cell changed)\n",
                direct);
    std::printf("%-24s %9s %12s %12s %12s %10s\n", "save after", "seconds", "cp and sync",
                "MB before", "MB at peak", "its cp, s");
    std::fflush(stdout);
    const QString widePath = folder + QStringLiteral("/tessary-save-bench-utf16.csv");
    double wideSynced = 0;
    for (const QString &kind : kinds + wideKinds) {
        if (!kind.contains(only))
            continue;
        const bool isWide = kind.startsWith(wide);
        if (isWide && wideSynced == 0) {
            widen(path, widePath);
            wideSynced = copySynced(widePath, copy);
            std::printf("UTF-16 file   %10.2f GB, cp and sync %.2f s\n",
                        double(QFileInfo(widePath).size()) / (1 << 30), wideSynced);
            std::fflush(stdout);
        }
        QFile::remove(work);
        // The disk's pace drifts on a shared machine: each kind is set beside the cp and sync
        // of its own copy, made just before it.
        timer.restart();
        QProcess::execute(QStringLiteral("cp"), {isWide ? widePath : path, work});
        QProcess::execute(QStringLiteral("sync"), {work});
        const double beside = timer.nsecsElapsed() / 1e9;
        QProcess one;
        one.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--kind"), kind, work, QString::number(rows)});
        one.waitForFinished(-1);
        const QList<QByteArray> figures = one.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            std::printf("%-24s failed: %s\n", qPrintable(kind),
                        one.readAllStandardError().right(400).constData());
            continue;
        }
        const double seconds = figures[0].toDouble();
        std::printf("%-24s %9.2f %11.2fx %12s %12s %10.2f\n", qPrintable(kind), seconds,
                    seconds / beside, figures[1].constData(), figures[2].constData(), beside);
        std::fflush(stdout);
    }
    QFile::remove(work);
    QFile::remove(widePath);
    QFile::remove(path);
    co_return;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=false"));
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1StringView("--kind")) {
        const QString kind = arguments[2];
        const QString path = arguments[3];
        const qint64 rows = arguments[4].toLongLong();
        return runBench([kind, path, rows] { return child(kind, path, rows); });
    }
    const double gigabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 1;
    QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2])
                              : qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    return runBench([gigabytes, folder, only] { return parent(gigabytes, folder, only); });
}
