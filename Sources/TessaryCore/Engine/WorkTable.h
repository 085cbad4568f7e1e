#pragma once

#include "Base/Relation.h"
#include "Engine/Connection.h"

#include <QString>

// A work table of one queue body, dropped on every way out; a failing drop is logged, never
// thrown over the body's own outcome.
class WorkTable final {
public:
    WorkTable(const Connection &connection, QString name)
        : m_connection(connection)
        , m_name(std::move(name))
    {
    }
    ~WorkTable();
    WorkTable(const WorkTable &) = delete;
    WorkTable &operator=(const WorkTable &) = delete;

private:
    const Connection &m_connection;
    QString m_name;
};

// Writes a work table's texts into a column in one statement, keyed by rowid and cast to the
// column's type; a value the type refuses changes nothing. Nested types are rebuilt in row
// order, since DuckDB would move a row updated in place to the end.
void writeBack(const Connection &c, const QString &table, const ColumnInfo &column,
               const QString &from, const QString &key, const QString &value);
