/*
 * Runs one SQL statement in streaming mode and walks its answer a chunk at a time. The constructor
 * prepares and starts it, each next() replaces the chunk held and looks up its column pointers,
 * and text() reads through those pointers. So next() must have returned true before a value is
 * read, and a failure can surface midway through the rows as well as at the start.
 */
#include "Engine/DuckStream.h"

#include "Base/EngineError.h"
#include "Engine/Engine.h"

#include <QCoreApplication>

namespace {

[[noreturn]] void fail(const char *error)
{
    throw EngineError(Engine::tidy(
        error && *error ? QString::fromUtf8(error)
                        : QCoreApplication::translate("Engine", "The statement failed.")));
}

} // namespace

DuckStream::DuckStream(duckdb_connection link, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    duckdb_prepared_statement prepared = nullptr;
    if (duckdb_prepare(link, text.constData(), &prepared) != DuckDBSuccess) {
        // Copied because the error text belongs to the statement destroyed next, and fail()
        // doesn't return.
        const QByteArray error = duckdb_prepare_error(prepared);
        duckdb_destroy_prepare(&prepared);
        fail(error.constData());
    }
    duckdb_pending_result pending = nullptr;
    const duckdb_state state = duckdb_pending_prepared_streaming(prepared, &pending);
    duckdb_destroy_prepare(&prepared);
    if (state != DuckDBSuccess) {
        const QByteArray error = duckdb_pending_error(pending);
        duckdb_destroy_pending(&pending);
        fail(error.constData());
    }
    const duckdb_state ran = duckdb_execute_pending(pending, &m_result);
    duckdb_destroy_pending(&pending);
    m_open = true;
    if (ran != DuckDBSuccess)
        fail(duckdb_result_error(&m_result));
}

DuckStream::~DuckStream()
{
    if (m_chunk)
        duckdb_destroy_data_chunk(&m_chunk);
    if (m_open)
        duckdb_destroy_result(&m_result);
}

bool DuckStream::next()
{
    if (m_chunk)
        duckdb_destroy_data_chunk(&m_chunk);
    // Stays 0 when no chunk follows, at the end or on an error.
    m_size = 0;
    // Past its end DuckDB takes a result for closed.
    if (m_ended)
        return false;
    m_chunk = duckdb_fetch_chunk(m_result);
    if (!m_chunk) {
        // Set ahead of the error check, so a call after a failure returns false instead of
        // fetching again.
        m_ended = true;
        // A null chunk means either the end or a failure; only the result's error tells them
        // apart.
        if (const char *error = duckdb_result_error(&m_result); error && *error)
            fail(error);
        return false;
    }
    m_size = qint64(duckdb_data_chunk_get_size(m_chunk));
    m_columns.resize(duckdb_data_chunk_get_column_count(m_chunk));
    for (size_t c = 0; c < m_columns.size(); ++c) {
        duckdb_vector vector = duckdb_data_chunk_get_vector(m_chunk, idx_t(c));
        // The validity mask is null when the column has no NULL in this chunk; otherwise row 70 is
        // bit 6 of word 1.
        m_columns[c] = {duckdb_vector_get_data(vector), duckdb_vector_get_validity(vector)};
    }
    return true;
}

std::optional<QByteArray> DuckStream::text(qint64 column, qint64 row) const
{
    // Neither index is checked: column must be within the chunk's columns and row below size().
    const Column &values = m_columns[size_t(column)];
    if (!values.valid(row))
        return std::nullopt;
    // Points into the chunk rather than at a copy, since a short string's bytes lie inside the
    // duckdb_string_t itself.
    auto *value =
        const_cast<duckdb_string_t *>(static_cast<const duckdb_string_t *>(values.data)) + row;
    // Copies the bytes, so the answer outlives the chunk.
    return QByteArray(duckdb_string_t_data(value), qsizetype(duckdb_string_t_length(*value)));
}
