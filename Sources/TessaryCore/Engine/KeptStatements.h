#pragma once

#include <QHash>
#include <QString>

typedef struct _duckdb_connection *duckdb_connection;
typedef struct _duckdb_prepared_statement *duckdb_prepared_statement;

// Statements prepared once on one connection and kept, by their text, until this goes, which must
// be ahead of the connection: a statement run again and again costs its parse and plan once.
class KeptStatements final {
public:
    explicit KeptStatements(duckdb_connection link);
    ~KeptStatements();
    KeptStatements(const KeptStatements &) = delete;
    KeptStatements &operator=(const KeptStatements &) = delete;

    // The statement of that text, prepared now the first time. Throws EngineError with DuckDB's
    // message when it can't be prepared.
    duckdb_prepared_statement statement(const QString &sql);

private:
    duckdb_connection m_link;
    QHash<QString, duckdb_prepared_statement> m_statements;
};
