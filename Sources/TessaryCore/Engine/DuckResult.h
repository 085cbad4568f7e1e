#pragma once

#include <duckdb.h>

#include <QString>

// Owns one DuckDB result; running the statement throws EngineError with DuckDB's message.
class DuckResult final {
public:
    DuckResult(duckdb_connection link, const QString &sql);
    ~DuckResult() { duckdb_destroy_result(&m_result); }
    DuckResult(const DuckResult &) = delete;
    DuckResult &operator=(const DuckResult &) = delete;

    duckdb_result *get() { return &m_result; }

private:
    duckdb_result m_result{};
};

// Owns text that DuckDB allocated.
class DuckString final {
public:
    explicit DuckString(char *text)
        : m_text(text)
    {
    }
    ~DuckString()
    {
        if (m_text)
            duckdb_free(m_text);
    }
    DuckString(const DuckString &) = delete;
    DuckString &operator=(const DuckString &) = delete;

    const char *get() const { return m_text; }

private:
    char *m_text;
};
