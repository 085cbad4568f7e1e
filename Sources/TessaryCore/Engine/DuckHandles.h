#pragma once

typedef struct _duckdb_database *duckdb_database;
typedef struct _duckdb_connection *duckdb_connection;

// Owns an open DuckDB database: closed when it goes.
class DuckDatabase final {
public:
    DuckDatabase() = default;
    ~DuckDatabase();
    DuckDatabase(const DuckDatabase &) = delete;
    DuckDatabase &operator=(const DuckDatabase &) = delete;

    duckdb_database get() const { return m_handle; }
    duckdb_database *out() { return &m_handle; } // for duckdb_open_ext
    // Closes it ahead of its end.
    void close();

private:
    duckdb_database m_handle = nullptr;
};

// Owns a connection: disconnected when it goes, which must be ahead of its database.
class DuckLink final {
public:
    DuckLink() = default;
    ~DuckLink();
    DuckLink(const DuckLink &) = delete;
    DuckLink &operator=(const DuckLink &) = delete;

    duckdb_connection get() const { return m_handle; }
    duckdb_connection *out() { return &m_handle; } // for duckdb_connect
    // Disconnects it ahead of its end.
    void close();

private:
    duckdb_connection m_handle = nullptr;
};
