#pragma once

#include <duckdb.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A statement's answer read chunk by chunk as DuckDB makes it, so that a long answer never
// lies whole in memory. Nothing else may run on the connection while it lives. Throws
// EngineError with DuckDB's message.
class DuckStream final {
public:
    DuckStream(duckdb_connection link, const QString &sql);
    ~DuckStream();
    DuckStream(const DuckStream &) = delete;
    DuckStream &operator=(const DuckStream &) = delete;

    // The next chunk, held until the next call; false past the last.
    bool next();
    qint64 size() const { return m_size; }
    // Values of the current chunk: column, row.
    std::optional<qint64> integer(qint64 column, qint64 row) const
    {
        const Column &values = m_columns[size_t(column)];
        if (!values.valid(row))
            return std::nullopt;
        return static_cast<const int64_t *>(values.data)[row];
    }
    // A VARCHAR column's text as bytes; none for NULL.
    std::optional<QByteArray> text(qint64 column, qint64 row) const;

private:
    // The current chunk's columns, looked up once a chunk rather than once a value.
    struct Column {
        const void *data = nullptr;
        const uint64_t *validity = nullptr;
        bool valid(qint64 row) const
        {
            return !validity || (validity[row / 64] >> (row % 64) & 1) != 0;
        }
    };
    std::vector<Column> m_columns;
    duckdb_result m_result{};
    bool m_open = false;
    bool m_ended = false;
    duckdb_data_chunk m_chunk = nullptr;
    qint64 m_size = 0;
};
