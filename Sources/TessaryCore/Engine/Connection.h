#pragma once

#include "Base/Cell.h"

#include <QStringList>

#include <optional>

#include <variant>

class EngineState;
class KeptStatements;
class Stop;

typedef struct _duckdb_connection *duckdb_connection;

// The engine's one connection, as a queue body sees it. Used only inside Engine::run bodies.
// With the engine's state, no statement starts once the engine closes or the database is
// invalidated, and a fatal error marks it so (EngineState).
struct Connection {
    duckdb_connection link = nullptr;
    EngineState *state = nullptr;
    // Where the connection keeps statements prepared; none: prepared each time.
    KeptStatements *kept = nullptr;

    // Runs one SQL text and returns every row as text. Throws EngineError with DuckDB's message.
    // A column of a type DuckDB can't give as text (UUID, ENUM, LIST, ...) is refused: such
    // values must be cast to VARCHAR in the statement.
    Rows rows(const QString &sql) const;
    // Runs one SQL text and drops its result.
    void execute(const QString &sql) const;
    // The same, unless stop is asked for first or breaks the statement off: then false, and
    // the statement changed nothing.
    bool execute(const QString &sql, Stop &stop) const;
    // As rows(), unless stop is asked for first or breaks the statement off: then none. names,
    // when given, gets the names of the result's columns.
    std::optional<Rows> rows(const QString &sql, Stop &stop, QStringList *names = nullptr) const;
    // The single value of a one-row, one-column result; absent for no row or NULL.
    Cell scalar(const QString &sql) const;
    // The same for a statement of one text parameter, $1, given argument: kept prepared where
    // the connection keeps statements.
    Cell scalar(const QString &sql, const QString &argument) const;
    // How many statements DuckDB's splitter finds in a text. Throws when it can't split it.
    qsizetype statementCount(const QString &sql) const;
    // Whether DuckDB reads a text as exactly one statement; false for text it can't parse.
    bool isSingle(const QString &sql) const;
    // Runs a text as exactly one prepared statement, so SQL embedded from outside can never
    // bring a statement of its own: a text of none or several throws EngineError(refusal);
    // running fails as rows().
    Rows single(const QString &sql, const QString &refusal) const;
    // Runs one SQL text as rows() does, unless its result has more than widest columns: then
    // nothing runs, and the names of the result's columns come back instead.
    std::variant<Rows, QStringList> rowsUnlessWider(const QString &sql, qsizetype widest) const;
};
