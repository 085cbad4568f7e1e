#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Engine/AgentSQL.h"
#include "Engine/WorkTable.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QLocale>

#include <algorithm>

// An agent's expression and condition are pasted into several texts, and a text can read
// differently in each; so every one of them is held on its own to one statement (as
// Connection::single runs it) that reaches only the database's tables.

namespace {

QString notOne()
{
    return QCoreApplication::translate("Engine", "That isn't one condition or one expression: it "
                                                 "reads as more than one statement.");
}

QString grouped(qint64 value)
{
    return QLocale().toString(qlonglong(value));
}

void checkAgentText(const Connection &c, const QString &sql)
{
    if (!c.isSingle(sql))
        throw EngineError(notOne());
    AgentSQL::checkReach(sql, c, notOne());
}

Rows runAgentText(const Connection &c, const QString &sql)
{
    checkAgentText(c, sql);
    return c.single(sql, notOne());
}

} // namespace

QCoro::Task<Engine::Assigned> Engine::assign(Assignment assignment)
{
    const auto body = [assignment, views = m_views](Connection &c) {
        const auto &[expression, where, in, origin, column, limit, sample, apply] = assignment;
        writingCells(in, origin, column, c, *views);
        // Rowids the agent's text names are positions only in row order.
        if ((expression + where.value_or(QString()))
                .contains(QLatin1StringView("rowid"), Qt::CaseInsensitive))
            putBack(in, c, *views);
        const Relation relation = describe(in, c);
        const WorkTable work(c, QStringLiteral("_tessary_assigned"));
        const QString label =
            relation.columns.isEmpty()
                ? QStringLiteral("NULL")
                : QStringLiteral("CAST(%1 AS VARCHAR)").arg(quote(relation.columns.front().name));
        const QString condition = where ? where->trimmed() : QString();
        const QString clause =
            condition.isEmpty() ? QString() : QStringLiteral(" WHERE (%1\n)").arg(condition);
        const QString t = quote(in);
        const QString e = expression;
        const QString select =
            QStringLiteral("SELECT r, label, old, CAST(new AS VARCHAR) AS new FROM (\n    SELECT "
                           "rowid AS r, %1 AS label, CAST(%2 AS VARCHAR) AS old, TRY_CAST((%3\n) "
                           "AS %4) AS new,\n           (%3\n) IS NOT NULL AS given\n    FROM "
                           "%5%6\n) WHERE old IS DISTINCT FROM CAST(new AS VARCHAR) AND (new IS "
                           "NOT NULL OR NOT given)")
                .arg(label, quote(column.name), e, column.type, t, clause);
        checkAgentText(c, select);

        const qint64 misfits =
            SQLText::integer(
                runAgentText(c, QStringLiteral("SELECT count(*) FROM %1%2 (%3\n) IS NOT NULL AND "
                                               "TRY_CAST((%3\n) AS %4) IS NULL")
                                    .arg(t,
                                         clause.isEmpty() ? QStringLiteral(" WHERE")
                                                          : clause + QStringLiteral(" AND"),
                                         e, column.type))
                    .front()
                    .front())
                .value_or(0);
        if (misfits > 0)
            throw EngineError(QCoreApplication::translate("Engine",
                                                          "%1 of the new values don't fit %2, "
                                                          "which holds %3 values. Nothing was "
                                                          "changed.")
                                  .arg(grouped(misfits), column.name, column.type.toLower()));

        c.single(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_assigned AS ") + select,
                 notOne());
        const qint64 count =
            SQLText::integer(c.scalar(QStringLiteral("SELECT count(*) FROM _tessary_assigned")))
                .value_or(0);
        if (count > limit)
            throw EngineError(QCoreApplication::translate("Engine",
                                                          "%1 cells would change, and one edit "
                                                          "takes up to %2. Narrow the condition.")
                                  .arg(grouped(count), grouped(limit)));
        if (apply && count >= 1)
            writeBack(c, in, column, QStringLiteral("_tessary_assigned"), QStringLiteral("r"),
                      QStringLiteral("new"));

        QString read =
            origin ? QStringLiteral("SELECT x.r, o.id, x.label, x.old, x.new FROM "
                                    "_tessary_assigned x LEFT JOIN (SELECT rowid AS place, id "
                                    "FROM %1) o ON o.place = x.r ORDER BY x.r")
                         .arg(quote(*origin))
                   : QStringLiteral("SELECT x.r, NULL, x.label, x.old, x.new FROM "
                                    "_tessary_assigned x ORDER BY x.r");
        if (!apply)
            read += QStringLiteral(" LIMIT ") + QString::number(sample);
        Assigned result;
        result.count = count;
        for (const Row &row : c.rows(read)) {
            const std::optional<qint64> r = SQLText::integer(row.at(0));
            const std::optional<qint64> at = r ? positionOf(in, *r, *views) : std::nullopt;
            if (!at)
                continue;
            // Without an origin table a row's identity is its position.
            result.cells.append(
                {*at, SQLText::integer(row.at(1)).value_or(*at), row.at(2), row.at(3), row.at(4)});
        }
        std::sort(result.cells.begin(), result.cells.end(),
                  [](const CellChange &a, const CellChange &b) { return a.row < b.row; });
        return result;
    };
    // Through the map; the expression and the condition may read other tables, which are put
    // back in row order.
    auto future = runOn({}, body,
                        QStringLiteral("SELECT ") + assignment.expression + u'\n' +
                            assignment.where.value_or(QString()));
    co_return co_await future;
}

QCoro::Task<Engine::Matching> Engine::matching(QString condition, QString in, qint64 limit,
                                               qint64 sample)
{
    const auto body = [condition, in, limit, sample, views = m_views](Connection &c) {
        // Rowids the agent's text names are positions only in row order; a table with more
        // runs of added rows than order terms place is put in row order too.
        if (condition.contains(QLatin1StringView("rowid"), Qt::CaseInsensitive) ||
            order(in, *views, QStringLiteral("rowid")).isEmpty())
            putBack(in, c, *views);
        const QString select = QStringLiteral("SELECT rowid FROM %1 WHERE (%2\n) ORDER BY rowid")
                                   .arg(quote(in), condition);
        checkAgentText(c, select);
        Matching result;
        const Rows rowids =
            runAgentText(c, select + QStringLiteral(" LIMIT ") + QString::number(limit + 1));
        // The ranges name positions, which a delete takes.
        QList<qint64> found;
        for (const Row &row : rowids) {
            const std::optional<qint64> rowid = SQLText::integer(row.at(0));
            if (const std::optional<qint64> at = rowid ? positionOf(in, *rowid, *views) : rowid)
                found.append(*at);
        }
        if (found.size() > limit)
            throw EngineError(QCoreApplication::translate("Engine",
                                                          "More than %1 rows match, and one "
                                                          "delete takes up to that many. Narrow "
                                                          "the condition.")
                                  .arg(grouped(limit)));
        std::sort(found.begin(), found.end());
        for (const qint64 at : found) {
            if (!result.ranges.isEmpty() && at == result.ranges.back().hi + 1)
                result.ranges.back().hi = at;
            else
                result.ranges.append({at, at});
        }
        result.count = found.size();
        // The first rows by position, and only the table's own columns.
        result.rows = runAgentText(
            c,
            QStringLiteral("SELECT COLUMNS(%1)::VARCHAR FROM %2 WHERE (%3\n) ORDER BY %4 LIMIT %5")
                .arg(mapOf(in, *views) ? QStringLiteral("c -> c <> %1").arg(literal(pinKey))
                                       : QStringLiteral("*"),
                     quote(in), condition,
                     order(in, *views, QStringLiteral("rowid")).join(QStringLiteral(", ")),
                     QString::number(sample)));
        return result;
    };
    // Through the map; the condition may read other tables, which are put back in row order.
    auto future = runOn({}, body, QStringLiteral("SELECT ") + condition);
    co_return co_await future;
}
