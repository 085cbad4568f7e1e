/*
 * Prepares a SQL text on the connection when it is first asked for and hands back the same handle
 * afterwards; the destructor destroys them all, so callers must not.
 */
#include "Engine/KeptStatements.h"

#include "Base/EngineError.h"
#include "Engine/Engine.h"

#include <duckdb.h>

#include <QCoreApplication>

KeptStatements::KeptStatements(duckdb_connection link)
    : m_link(link)
{
}

KeptStatements::~KeptStatements()
{
    for (duckdb_prepared_statement &statement : m_statements)
        duckdb_destroy_prepare(&statement);
}

duckdb_prepared_statement KeptStatements::statement(const QString &sql)
{
    // Texts match exactly: a difference in spacing alone prepares another statement.
    if (const auto found = m_statements.constFind(sql); found != m_statements.constEnd())
        return *found;
    duckdb_prepared_statement prepared = nullptr;
    if (duckdb_prepare(m_link, sql.toUtf8().constData(), &prepared) != DuckDBSuccess) {
        // The message belongs to the statement, so it is copied before the destroy, which a failed
        // prepare needs too.
        const char *error = duckdb_prepare_error(prepared);
        QString message = error && *error
                              ? QString::fromUtf8(error)
                              : QCoreApplication::translate("Engine", "The statement failed.");
        duckdb_destroy_prepare(&prepared);
        throw EngineError(Engine::tidy(message));
    }
    m_statements.insert(sql, prepared);
    return prepared;
}
