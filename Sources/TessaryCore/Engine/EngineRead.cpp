#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/AgentSQL.h"
#include "Engine/ViewQuery.h"
#include "Engine/WorkTable.h"
#include "Text/ValueDisplay.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

// Fixed, not localized: agents read it.
const QString readOnly = QStringLiteral(
    "query only reads: send one SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement.");

} // namespace

QCoro::Task<Rows> Engine::page(QString of, qint64 offset, qint64 limit)
{
    auto future = runMapped([of, offset, limit, views = m_views](Connection &c) {
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        const QString selection =
            limit > 0 ? rows(of, *views, QList<RowRange>{{offset, offset + limit - 1}}, c)
                      : rows(of, *views, QList<RowRange>(), c);
        // Put in order here, not by DuckDB: its sort of a wide table's values runs out of
        // memory, and a page is a couple of hundred rows.
        Rows rows = c.rows(QStringLiteral("SELECT __tessary_ord::VARCHAR, COLUMNS(c -> c <> "
                                          "'__tessary_ord')::VARCHAR FROM (%1)")
                               .arg(selection));
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return SQLText::integer(a.front()).value_or(0) <
                   SQLText::integer(b.front()).value_or(0);
        });
        for (Row &row : rows)
            row.erase(row.begin());
        return rows;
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
        if (c.statementCount(s) > 1)
            throw EngineError(readOnly);
        AgentSQL::checkReach(s, c, readOnly);
        ReadResult result;
        for (const Row &row : c.rows(QStringLiteral("DESCRIBE SELECT * FROM (%1\n)").arg(s)))
            result.columns.append(row.empty() ? QString() : row[0].value_or(QString()));
        result.rows = c.rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM (%1\n) LIMIT %2")
                                 .arg(s, QString::number(limit + 1)));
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
    auto future = runMapped([of, row, views = m_views](Connection &c) {
        std::optional<qint64> rowid = SQLText::integer(
            c.scalar(QStringLiteral("SELECT __tessary_row FROM %1 WHERE rowid = %2")
                         .arg(quote(of), QString::number(row))));
        // The view lists rowids; the caller edits by base position.
        if (rowid && views->base.contains(of))
            rowid = positionOf(views->base.value(of), *rowid, *views);
        if (!rowid)
            throw EngineError(
                QCoreApplication::translate("Engine", "That row is no longer there."));
        return *rowid;
    });
    co_return co_await future;
}

QCoro::Task<Engine::Labels> Engine::labels(QString of, QList<ColumnInfo> columns)
{
    QList<ColumnInfo> examined;
    for (const ColumnInfo &column : columns) {
        const QString type = column.type.toUpper();
        if (type == QLatin1StringView("VARCHAR") || type.startsWith(QLatin1StringView("ENUM")))
            examined.append(column);
        if (examined.size() == 80)
            break;
    }
    if (examined.isEmpty())
        co_return Labels();

    auto future = runMapped([of, examined](Connection &c) {
        Labels labels;
        try {
            const qint64 sampled =
                SQLText::integer(
                    c.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT 5000)")
                                 .arg(quote(of))))
                    .value_or(0);
            for (const ColumnInfo &column : examined) {
                QList<ValueDisplay::Count> counts;
                const Rows rows = c.rows(
                    QStringLiteral(
                        R"(SELECT CAST(c AS VARCHAR), count(*) FROM (SELECT %1 AS c FROM %2 LIMIT 5000)
WHERE c IS NOT NULL AND CAST(c AS VARCHAR) <> '' GROUP BY c LIMIT 14)")
                        .arg(quote(column.name), quote(of)));
                for (const Row &row : rows) {
                    const std::optional<qint64> count =
                        SQLText::integer(row.size() > 1 ? row[1] : Cell());
                    if (row.empty() || !row[0] || !count)
                        continue;
                    counts.append({*row[0], *count});
                }
                if (const auto map = ValueDisplay::labels(counts, sampled))
                    labels.insert(column.name, *map);
            }
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "no labels:" << error.message;
            return Labels();
        }
        return labels;
    });
    co_return co_await future;
}
