#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

struct Connection;

// What DuckDB's parse of a query reads, by lower-case table name: which tables it reads and
// whether any reference names a schema or database, which of them it reads somewhere in the
// order their rows come (a part whose result passes rows on, or whose aggregate or window may
// depend on their order), the names of its common table expressions, whether it calls a
// table function that may read a table by a name given as text, and whether it lists columns
// by a star or COLUMNS(), which would list any column a table read in its place adds.
struct QueryReads {
    QHash<QString, bool> tables;
    QSet<QString> inOrder;
    QSet<QString> named;
    bool functions = false;
    bool star = false;

    // The reads of one SQL text as DuckDB parses it; none where it doesn't parse.
    static std::optional<QueryReads> of(const QString &sql, const Connection &on);
};

// An expression with each reference to table's rowid in it replaced by (replacement), the rest
// of its text as it was; none where DuckDB's parse leaves a reference unsure: a subquery, a
// lambda, a star, another name's rowid, or one it doesn't place.
std::optional<QString> rowidReplaced(const QString &expression, const QString &table,
                                     const QString &replacement, const Connection &on);
