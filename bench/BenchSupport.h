#pragma once

#include "Base/EngineError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <duckdb.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// What the benchmarks share: the middle of several timings, and DuckDB on its own, run as a
// program using it alone would run the same statements.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Spins the event loop until the condition holds; false when it still doesn't after the time
// given.
template <typename F> bool until(F condition, qint64 milliseconds = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Waits for a benchmark, says what engine error ended it, and quits the event loop.
inline QCoro::Task<void> finish(QCoro::Task<void> running)
{
    try {
        co_await std::move(running);
    } catch (const EngineError &error) {
        std::fprintf(stderr, "engine: %s\n", qPrintable(error.message));
    }
    QCoreApplication::quit();
}

// A folder of its own for HOME, the XDG folders and TMPDIR, so a run reads and writes none of
// the person's files; widgets are drawn offscreen unless a display is asked for.
inline QString privateHome(const char *prefix)
{
    QByteArray made = QByteArray("/tmp/") + prefix + "-XXXXXX";
    if (!::mkdtemp(made.data()))
        qFatal("%s: no folder of its own", prefix);
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TMPDIR"})
        qputenv(name, made);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return QString::fromLocal8Bit(made);
}

// Starts the benchmark start makes once the event loop runs; answers the loop's exit code.
inline int runBench(std::function<QCoro::Task<void>()> start)
{
    QTimer::singleShot(0, [start] { finish(start()); });
    return QCoreApplication::exec();
}

class Direct final {
public:
    // A database of its own in the file at path.
    explicit Direct(const QString &path)
    {
        const QByteArray file = path.toUtf8();
        if (duckdb_open(file.constData(), &m_database) != DuckDBSuccess ||
            duckdb_connect(m_database, &m_link) != DuckDBSuccess)
            qFatal("direct: DuckDB didn't open");
    }
    ~Direct()
    {
        duckdb_disconnect(&m_link);
        duckdb_close(&m_database);
    }
    Direct(const Direct &) = delete;
    Direct &operator=(const Direct &) = delete;

    // Runs the statement and reads every value as text, as the engine does.
    std::vector<QStringList> rows(const QString &sql)
    {
        duckdb_result result;
        if (duckdb_query(m_link, sql.toUtf8().constData(), &result) != DuckDBSuccess)
            qFatal("direct: %s", duckdb_result_error(&result));
        std::vector<QStringList> all;
        const idx_t count = duckdb_row_count(&result);
        const idx_t columns = duckdb_column_count(&result);
        for (idx_t row = 0; row < count; ++row) {
            QStringList values;
            for (idx_t column = 0; column < columns; ++column) {
                char *text = duckdb_value_varchar(&result, column, row);
                values.append(text ? QString::fromUtf8(text) : QString());
                if (text)
                    duckdb_free(text);
            }
            all.push_back(values);
        }
        duckdb_destroy_result(&result);
        return all;
    }
    QStringList first(const QString &sql)
    {
        const auto all = rows(sql);
        return all.empty() ? QStringList() : all.front();
    }
    // The statement's first value, every value read.
    QString run(const QString &sql) { return first(sql).value(0); }

private:
    duckdb_database m_database = nullptr;
    duckdb_connection m_link = nullptr;
};

// A figure timed in the engine beside DuckDB running the same statements on its own.
namespace Paired {

struct Measure {
    QByteArray what;
    std::function<QCoro::Task<void>()> engine;
    std::function<void()> direct;
    // Untimed steps around each run, so every run finds the tables as the first did.
    std::function<QCoro::Task<void>()> engineBefore = {};
    std::function<void()> directBefore = {};
    std::function<QCoro::Task<void>()> engineAfter = {};
    std::function<void()> directAfter = {};
};

// Each measure beside DuckDB's run of the same statements and, where typing has one, beside the
// statement a DuckDB user would type.
inline QCoro::Task<void> timed(const std::vector<Measure> &measures, int runs,
                               const QHash<QString, std::function<void()>> &typing = {})
{
    if (typing.isEmpty())
        std::printf("%-28s %12s %12s %8s\n", "median of runs", "engine ms", "duckdb ms", "ratio");
    else
        std::printf("%-28s %12s %12s %8s %12s %8s\n", "median of runs", "engine ms", "duckdb ms",
                    "ratio", "typed ms", "ratio");
    for (const Measure &measure : measures) {
        std::vector<double> mine, theirs, users;
        const std::function<void()> user = typing.value(QString::fromUtf8(measure.what));
        for (int run = 0; run < runs; ++run) {
            if (measure.engineBefore) {
                auto before = measure.engineBefore();
                co_await std::move(before);
            }
            QElapsedTimer timer;
            timer.start();
            auto task = measure.engine();
            co_await std::move(task);
            mine.push_back(timer.nsecsElapsed() / 1e6);
            if (measure.engineAfter) {
                auto after = measure.engineAfter();
                co_await std::move(after);
            }
            if (measure.directBefore)
                measure.directBefore();
            timer.restart();
            measure.direct();
            theirs.push_back(timer.nsecsElapsed() / 1e6);
            if (measure.directAfter)
                measure.directAfter();
            if (user) {
                timer.restart();
                user();
                users.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
        const double a = median(mine), b = median(theirs);
        if (typing.isEmpty()) {
            std::printf("%-28s %12.2f %12.2f %8.2f\n", measure.what.constData(), a, b, a / b);
        } else if (users.empty()) {
            std::printf("%-28s %12.2f %12.2f %8.2f %12s %8s\n", measure.what.constData(), a, b,
                        a / b, "-", "-");
        } else {
            const double c = median(users);
            std::printf("%-28s %12.2f %12.2f %8.2f %12.2f %8.2f\n", measure.what.constData(), a, b,
                        a / b, c, a / c);
        }
        std::fflush(stdout);
    }
}

} // namespace Paired
