#pragma once

#include "Base/EngineError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <duckdb.h>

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
