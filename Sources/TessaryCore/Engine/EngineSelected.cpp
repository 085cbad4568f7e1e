/*
 * Reads the rows at chosen positions of a table or view, in shown order, as text or into a CSV
 * file. Both methods put the same ordered subquery behind their own column list and run it as one
 * statement on the engine's connection; rows stops at a limit, while exported has DuckDB write
 * every chosen row.
 */
#include "Engine/Engine.h"

#include "Engine/WorkTable.h"

#include <QCoro/QCoroFuture>

namespace {

// The rows of a table in shown order, narrowed to the positions of ranges.
QString chosen(const QString &of, const QList<Engine::RowRange> &at, const Engine::Views &views,
               const Connection &on)
{
    // The ORDER BY stands outside the brackets, so it sorts the caller's SELECT and a LIMIT can
    // follow it. Callers name their columns, which keeps __tessary_ord out of the result.
    return QStringLiteral("(") + Engine::rows(of, views, at, on) +
           QStringLiteral(") ORDER BY __tessary_ord");
}

} // namespace

QCoro::Task<Rows> Engine::rows(QString of, QList<RowRange> at, QStringList columns, qint64 limit)
{
    auto future = runMapped([of, at, columns, limit, views = m_views](Connection &c) {
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        QStringList casts;
        for (const QString &column : columns)
            casts.append(QStringLiteral("CAST(%1 AS VARCHAR) AS %1").arg(quote(column)));
        return c.rows(QStringLiteral("SELECT ") + casts.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM ") + chosen(of, at, *views, c) +
                      QStringLiteral(" LIMIT ") + QString::number(limit));
    });
    co_return co_await future;
}

QCoro::Task<void> Engine::exported(QString table, QList<RowRange> at, QStringList columns,
                                   QString to)
{
    auto future = runMapped([table, at, columns, to, views = m_views](Connection &c) {
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        QStringList names;
        for (const QString &column : columns)
            names.append(quote(column));
        // Not cast as in rows: DuckDB's CSV writer formats each value by its own type.
        c.execute(QStringLiteral("COPY (SELECT ") + names.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + chosen(table, at, *views, c) +
                  QStringLiteral(") TO ") + literal(to) + QStringLiteral(" (FORMAT CSV, HEADER)"));
    });
    co_await future;
}
