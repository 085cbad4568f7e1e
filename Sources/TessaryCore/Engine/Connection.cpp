#include "Engine/Connection.h"

#include "Base/EngineError.h"
#include "Engine/DuckResult.h"
#include "Engine/Engine.h"
#include "Engine/EngineState.h"
#include "Engine/KeptStatements.h"
#include "Engine/Stop.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <chrono>
#include <thread>

namespace {

// duckdb_value_varchar renders these itself; for any other type it gives nothing, which would
// read as NULL, so such a column must come cast to VARCHAR.
bool readsAsText(duckdb_type type)
{
    switch (type) {
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_UTINYINT:
    case DUCKDB_TYPE_USMALLINT:
    case DUCKDB_TYPE_UINTEGER:
    case DUCKDB_TYPE_UBIGINT:
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE:
    case DUCKDB_TYPE_DECIMAL:
    case DUCKDB_TYPE_VARCHAR:
    case DUCKDB_TYPE_BLOB:
    case DUCKDB_TYPE_DATE:
    case DUCKDB_TYPE_TIME:
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS:
    case DUCKDB_TYPE_INTERVAL:
    case DUCKDB_TYPE_SQLNULL: return true;
    default: return false;
    }
}

Rows rendered(duckdb_result *result, idx_t columns)
{
    const idx_t count = duckdb_row_count(result);
    Rows rows;
    rows.reserve(count);
    for (idx_t row = 0; row < count; ++row) {
        Row values;
        values.reserve(columns);
        for (idx_t column = 0; column < columns; ++column) {
            DuckString text(duckdb_value_varchar(result, column, row));
            if (text.get())
                values.emplace_back(QString::fromUtf8(text.get()));
            else
                values.emplace_back(std::nullopt);
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

Rows texts(duckdb_result *result, idx_t columns)
{
    Rows rows;
    const idx_t chunks = duckdb_result_chunk_count(*result);
    for (idx_t index = 0; index < chunks; ++index) {
        duckdb_data_chunk chunk = duckdb_result_get_chunk(*result, index);
        const idx_t size = duckdb_data_chunk_get_size(chunk);
        std::vector<duckdb_string_t *> strings(columns);
        std::vector<uint64_t *> validity(columns);
        for (idx_t column = 0; column < columns; ++column) {
            duckdb_vector vector = duckdb_data_chunk_get_vector(chunk, column);
            strings[column] = static_cast<duckdb_string_t *>(duckdb_vector_get_data(vector));
            validity[column] = duckdb_vector_get_validity(vector);
        }
        for (idx_t at = 0; at < size; ++at) {
            Row values;
            values.reserve(columns);
            for (idx_t column = 0; column < columns; ++column) {
                if (validity[column] && !duckdb_validity_row_is_valid(validity[column], at)) {
                    values.emplace_back(std::nullopt);
                    continue;
                }
                duckdb_string_t &value = strings[column][at];
                values.emplace_back(QString::fromUtf8(duckdb_string_t_data(&value),
                                                      qsizetype(duckdb_string_t_length(value))));
            }
            rows.push_back(std::move(values));
        }
        duckdb_destroy_data_chunk(&chunk);
    }
    return rows;
}

Rows textRows(duckdb_result *result)
{
    const idx_t columns = duckdb_column_count(result);
    for (idx_t column = 0; column < columns; ++column) {
        if (!readsAsText(duckdb_column_type(result, column))) {
            const char *name = duckdb_column_name(result, column);
            throw EngineError(
                QCoreApplication::translate(
                    "Engine", "The column %1 can't be read as text; cast it with ::VARCHAR.")
                    .arg(QString::fromUtf8(name ? name : "")));
        }
    }
    // Text values come from the result's vectors, with their length: a value may hold NUL
    // characters, which duckdb_value_varchar would cut at. The two ways of reading a result
    // can't be mixed, so other types (which hold no NUL) are read as DuckDB renders them.
    bool allText = true;
    for (idx_t column = 0; column < columns; ++column)
        allText = allText && duckdb_column_type(result, column) == DUCKDB_TYPE_VARCHAR;
    return allText ? texts(result, columns) : rendered(result, columns);
}

QString failed(const char *error)
{
    return error && *error ? QString::fromUtf8(error)
                           : QCoreApplication::translate("Engine", "The statement failed.");
}

// Runs one statement's work under the engine's state: refused once the engine closes or the
// database is gone, and its error seen by the state.
template <typename Work> auto guarded(EngineState *state, Work work) -> decltype(work())
{
    if (!state)
        return work();
    state->mayStart();
    try {
        return work();
    } catch (const EngineError &error) {
        throw state->seen(error);
    }
}

} // namespace

Rows Connection::rows(const QString &sql) const
{
    return guarded(state, [&] {
        DuckResult result(link, sql);
        return textRows(result.get());
    });
}

void Connection::execute(const QString &sql) const
{
    guarded(state, [&] { DuckResult result(link, sql); });
}

namespace {

// Once pending, a statement's tasks run in DuckDB's threads, and dropped half way they would go
// on with what its connection frees: a statement given up is interrupted and run to its end, the
// error the interrupt makes, which winds its tasks down. False, as a run that was stopped.
bool abandon(duckdb_connection link, duckdb_pending_result pending)
{
    duckdb_interrupt(link);
    for (duckdb_pending_state state = DUCKDB_PENDING_RESULT_NOT_READY;
         state != DUCKDB_PENDING_ERROR && state != DUCKDB_PENDING_RESULT_READY;) {
        state = duckdb_pending_execute_task(pending);
        if (state == DUCKDB_PENDING_NO_TASKS_AVAILABLE)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

// This thread's wait while DuckDB's own threads hold every task. The last ones of a step end
// within moments, and a sleep on a busy machine lasts a millisecond or more, several times over
// in a short statement: so the thread only gives its turn away at first, and sleeps once the
// wait is a long one.
class IdleWait final {
public:
    void busy() { m_idle = false; }
    void wait()
    {
        const auto now = std::chrono::steady_clock::now();
        if (!m_idle)
            m_since = now;
        m_idle = true;
        if (now - m_since < std::chrono::milliseconds(2))
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

private:
    bool m_idle = false;
    std::chrono::steady_clock::time_point m_since;
};

// Runs a pending statement's tasks: true once its result is ready, false when stop broke it off.
bool runTasks(duckdb_connection link, duckdb_pending_result pending, Stop &stop)
{
    IdleWait idle;
    for (;;) {
        if (stop.requested())
            return abandon(link, pending);
        const duckdb_pending_state state = duckdb_pending_execute_task(pending);
        if (state == DUCKDB_PENDING_RESULT_READY)
            return true;
        if (state == DUCKDB_PENDING_ERROR) {
            if (stop.requested())
                return false;
            throw EngineError(Engine::tidy(failed(duckdb_pending_error(pending))));
        }
        if (state == DUCKDB_PENDING_NO_TASKS_AVAILABLE)
            idle.wait();
        else
            idle.busy();
    }
}

// Runs one statement task by task, so that stop can break it off between tasks: true with its
// result in `result` (which the caller destroys), false when stopped, and nothing changed.
bool runStoppable(duckdb_connection link, const QString &sql, Stop &stop, duckdb_result &result)
{
    const QByteArray text = sql.toUtf8();
    duckdb_prepared_statement prepared = nullptr;
    duckdb_pending_result pending = nullptr;
    const auto release = qScopeGuard([&] {
        // A pending result dropped before its end breaks the statement off and rolls it back.
        duckdb_destroy_pending(&pending);
        duckdb_destroy_prepare(&prepared);
    });
    if (duckdb_prepare(link, text.constData(), &prepared) != DuckDBSuccess)
        throw EngineError(Engine::tidy(failed(duckdb_prepare_error(prepared))));
    if (stop.requested())
        return false;
    if (duckdb_pending_prepared(prepared, &pending) != DuckDBSuccess)
        throw EngineError(Engine::tidy(failed(duckdb_pending_error(pending))));
    // From here an interrupt reaches the statement itself; the check between its tasks catches
    // one that came before.
    if (!stop.begin(link))
        return abandon(link, pending);
    const auto ending = qScopeGuard([&] { stop.end(); });
    if (!runTasks(link, pending, stop))
        return false;
    if (duckdb_execute_pending(pending, &result) == DuckDBSuccess)
        return true;
    const QString message = failed(duckdb_result_error(&result));
    if (stop.requested())
        return false;
    throw EngineError(Engine::tidy(message));
}

} // namespace

bool Connection::execute(const QString &sql, Stop &stop) const
{
    return guarded(state, [&] {
        duckdb_result result{};
        const auto destroy = qScopeGuard([&] { duckdb_destroy_result(&result); });
        return runStoppable(link, sql, stop, result);
    });
}

std::optional<Rows> Connection::rows(const QString &sql, Stop &stop, QStringList *names) const
{
    return guarded(state, [&]() -> std::optional<Rows> {
        duckdb_result result{};
        const auto destroy = qScopeGuard([&] { duckdb_destroy_result(&result); });
        if (!runStoppable(link, sql, stop, result))
            return std::nullopt;
        if (names) {
            names->clear();
            for (idx_t column = 0; column < duckdb_column_count(&result); ++column) {
                const char *name = duckdb_column_name(&result, column);
                names->append(QString::fromUtf8(name ? name : ""));
            }
        }
        return textRows(&result);
    });
}

Cell Connection::scalar(const QString &sql) const
{
    const Rows result = rows(sql);
    if (result.empty() || result.front().empty())
        return std::nullopt;
    return result.front().front();
}

Cell Connection::scalar(const QString &sql, const QString &argument) const
{
    return guarded(state, [&]() -> Cell {
        std::optional<KeptStatements> own;
        KeptStatements &statements = kept ? *kept : own.emplace(link);
        duckdb_prepared_statement statement = statements.statement(sql);
        const QByteArray bytes = argument.toUtf8();
        duckdb_result result{};
        const auto destroy = qScopeGuard([&] { duckdb_destroy_result(&result); });
        if (duckdb_bind_varchar_length(statement, 1, bytes.constData(), idx_t(bytes.size())) !=
            DuckDBSuccess)
            throw EngineError(Engine::tidy(failed(duckdb_prepare_error(statement))));
        if (duckdb_execute_prepared(statement, &result) != DuckDBSuccess)
            throw EngineError(Engine::tidy(failed(duckdb_result_error(&result))));
        const Rows rows = textRows(&result);
        if (rows.empty() || rows.front().empty())
            return std::nullopt;
        return rows.front().front();
    });
}

qsizetype Connection::statementCount(const QString &sql) const
{
    const QByteArray text = sql.toUtf8();
    duckdb_extracted_statements extracted = nullptr;
    const idx_t count = duckdb_extract_statements(link, text.constData(), &extracted);
    if (count == 0) {
        const char *error = duckdb_extract_statements_error(extracted);
        QString message = error && *error
                              ? QString::fromUtf8(error)
                              : QCoreApplication::translate("Engine", "The statement failed.");
        duckdb_destroy_extracted(&extracted);
        throw EngineError(std::move(message));
    }
    duckdb_destroy_extracted(&extracted);
    return qsizetype(count);
}

bool Connection::isSingle(const QString &sql) const
{
    const QByteArray text = sql.toUtf8();
    duckdb_extracted_statements extracted = nullptr;
    const idx_t count = duckdb_extract_statements(link, text.constData(), &extracted);
    duckdb_destroy_extracted(&extracted);
    return count == 1;
}

namespace {

// One statement bound and not yet run; its result's columns are known. Tidied, its errors
// say only DuckDB's sentence, as rows() does.
class Prepared final {
public:
    Prepared(duckdb_connection link, const QString &sql, bool tidied)
        : m_tidied(tidied)
    {
        const QByteArray text = sql.toUtf8();
        if (duckdb_prepare(link, text.constData(), &m_prepared) == DuckDBSuccess)
            return;
        QString message = shaped(failed(duckdb_prepare_error(m_prepared)));
        duckdb_destroy_prepare(&m_prepared);
        throw EngineError(std::move(message));
    }
    ~Prepared() { duckdb_destroy_prepare(&m_prepared); }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    qsizetype width() const
    {
        return qsizetype(duckdb_prepared_statement_column_count(m_prepared));
    }

    QStringList names() const
    {
        QStringList names;
        for (qsizetype column = 0; column < width(); ++column) {
            const char *name = duckdb_prepared_statement_column_name(m_prepared, idx_t(column));
            names.append(QString::fromUtf8(name ? name : ""));
            duckdb_free(const_cast<char *>(name));
        }
        return names;
    }

    Rows rows() const
    {
        duckdb_result result{};
        const auto destroy = qScopeGuard([&] { duckdb_destroy_result(&result); });
        if (duckdb_execute_prepared(m_prepared, &result) != DuckDBSuccess)
            throw EngineError(shaped(failed(duckdb_result_error(&result))));
        return textRows(&result);
    }

private:
    QString shaped(const QString &message) const
    {
        return m_tidied ? Engine::tidy(message) : message;
    }

    bool m_tidied;
    duckdb_prepared_statement m_prepared = nullptr;
};

} // namespace

Rows Connection::single(const QString &sql, const QString &refusal) const
{
    if (!isSingle(sql))
        throw EngineError(refusal);
    // DuckDB refuses to prepare a text of several statements, so what runs is what was counted.
    return guarded(state, [&] { return Prepared(link, sql, false).rows(); });
}

std::variant<Rows, QStringList> Connection::rowsUnlessWider(const QString &sql,
                                                            qsizetype widest) const
{
    return guarded(state, [&]() -> std::variant<Rows, QStringList> {
        const Prepared prepared(link, sql, true);
        if (prepared.width() > widest)
            return prepared.names();
        return prepared.rows();
    });
}
