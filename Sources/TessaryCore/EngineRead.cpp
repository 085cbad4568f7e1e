/*
 * Answers three kinds of read, each as a lambda handed to run() and awaited: a page of rows, a
 * typed statement up to a limit, and the base row behind a shown one. The lambdas copy their
 * arguments. An error reaches the caller when it awaits the task.
 */
#include "Engine.h"

#include "SQLText.h"
#include "ViewQuery.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

// Fixed, not localized: agents read it.
const QString readOnly = QStringLiteral(
    "query only reads: send one SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement.");

} // namespace

QCoro::Task<Rows> Engine::page(QString of, qint64 offset, qint64 limit)
{
    auto future = run([of, offset, limit, views = m_views](Connection &c) {
        const QString selection = rows(of, *views, [&](const QString &p) -> std::optional<QString> {
            // A half-open range of positions: offset 200 and limit 100 ask for p >= 200 AND p <
            // 300.
            return p + QStringLiteral(" >= ") + QString::number(offset) + QStringLiteral(" AND ") + p
                   + QStringLiteral(" < ") + QString::number(offset + limit);
        });
        // The position column is left out of the output yet still orders it, since SQL doesn't
        // promise to keep a subquery's order.
        return c.rows(QStringLiteral("SELECT COLUMNS(c -> c <> '__tessary_ord')::VARCHAR FROM (") + selection
                      + QStringLiteral(") ORDER BY __tessary_ord"));
    });
    co_return co_await future;
}

QCoro::Task<Engine::ReadResult> Engine::read(QString statement, qint64 limit)
{
    const std::optional<QString> keepable = ViewQuery::keepable(statement);
    const QString word = ViewQuery::firstWord(statement.trimmed());
    if (!keepable || word == QLatin1StringView("pragma") || word == QLatin1StringView("explain"))
        throw EngineError(readOnly);

    auto future = run([s = *keepable, limit](Connection &c) {
        // The first word tells nothing of what follows a semicolon: SELECT 1; DROP TABLE t passes
        // the check above.
        if (c.statementCount(s) > 1)
            throw EngineError(readOnly);
        ReadResult result;
        for (const Row &row : c.rows(QStringLiteral("DESCRIBE SELECT * FROM (") + s + u')'))
            result.columns.append(row.empty() ? QString() : row[0].value_or(QString()));
        // One row more than asked shows whether any are left: with limit 100, a 101st row is
        // dropped and sets truncated, while exactly 100 is the whole result.
        result.rows = c.rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM (") + s + QStringLiteral(") LIMIT ")
                             + QString::number(limit + 1));
        if (qint64(result.rows.size()) > limit) {
            result.rows.pop_back();
            result.truncated = true;
        }
        return result;
    });
    co_return co_await future;
}

QCoro::Task<qint64> Engine::sourceRow(QString of, qint64 row)
{
    auto future = run([of, row](Connection &c) {
        const std::optional<qint64> rowid = SQLText::integer(c.scalar(
            QStringLiteral("SELECT __tessary_row FROM ") + quote(of) + QStringLiteral(" WHERE rowid = ")
            + QString::number(row)));
        if (!rowid)
            throw EngineError(QCoreApplication::translate("Engine", "That row is no longer there."));
        return *rowid;
    });
    co_return co_await future;
}
