#include "Engine/DuckResult.h"

#include "Engine/DuckHandles.h"

#include "Base/EngineError.h"

#include <QCoreApplication>

DuckResult::DuckResult(duckdb_connection link, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (duckdb_query(link, text.constData(), &m_result) == DuckDBSuccess)
        return;
    const char *error = duckdb_result_error(&m_result);
    QString message = error && *error
                          ? QString::fromUtf8(error)
                          : QCoreApplication::translate("Engine", "The statement failed.");
    duckdb_destroy_result(&m_result);
    throw EngineError(std::move(message));
}

DuckDatabase::~DuckDatabase()
{
    if (m_handle)
        duckdb_close(&m_handle);
}

DuckLink::~DuckLink()
{
    if (m_handle)
        duckdb_disconnect(&m_handle);
}
