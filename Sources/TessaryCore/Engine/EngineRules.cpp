#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Engine/AgentSQL.h"
#include "Engine/QueryReads.h"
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

const QString keyColumn = QStringLiteral("__tessary_key");

bool namesRowid(const QString &text)
{
    return text.contains(QLatin1StringView("rowid"), Qt::CaseInsensitive);
}

// The table an agent's texts read, under the table's own name, and the column holding each
// row's rowid there. The agent's rowid means a row's position: in a mapped table each reference
// to it is replaced by the position its rowid has, which leaves DuckDB free to test it in the
// scan; texts whose references aren't all sure are read through a derived table whose rowid is
// the position, its own rowid kept as the key; a table with too many runs for either is put back
// in row order, where rowid = position.
struct Source {
    QString from;
    QString key = QStringLiteral("rowid");
    bool positioned = false; // its rowid is the position, the key another column
};

Source sourceFor(const QString &in, QList<QString *> texts, const Connection &c,
                 Engine::Views &views)
{
    const QString t = Engine::quote(in);
    const RowMap *map = Engine::mapOf(in, views);
    if (!map || std::none_of(texts.begin(), texts.end(),
                             [](const QString *text) { return namesRowid(*text); }))
        return {t};
    if (map->positionsOf(0, map->next).size() > Engine::mostPositionRuns) {
        Engine::putBack(in, c, views);
        return {t};
    }
    const QString position = Engine::positionExpression(*map, QStringLiteral("rowid"));
    QList<QString> replaced;
    for (const QString *text : texts) {
        if (!namesRowid(*text)) {
            replaced.append(*text);
            continue;
        }
        const std::optional<QString> with = rowidReplaced(*text, in, position, c);
        if (!with)
            break;
        replaced.append(*with);
    }
    if (replaced.size() == texts.size()) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            *texts[i] = replaced[i];
        return {t};
    }
    return {QStringLiteral("(SELECT * EXCLUDE (%1), rowid AS %2, %3 AS rowid FROM %4) AS %4")
                .arg(Engine::pinKey, keyColumn, position, t),
            keyColumn, true};
}

// Puts back in row order the mapped tables an agent's texts read in a way the map can't serve:
// by a name they hold, unless DuckDB's parse shows it read only where the order of its rows
// doesn't count (a count or a maximum of it) and no rowid in the texts could be its own. A name
// in a string or before a column's name reads nothing.
void putBackReached(const QStringList &texts, const Connection &c, Engine::Views &views)
{
    const QString joined = texts.join(u'\n');
    const QStringList named = Engine::reached(QStringLiteral("SELECT ") + joined, views);
    if (named.isEmpty())
        return;
    const bool rowids = namesRowid(joined);
    // One parse of them all, each in brackets of its own (a text may end in a comment).
    QStringList bracketed;
    for (const QString &text : texts)
        bracketed.append(u'(' + text + QStringLiteral("\n)"));
    std::optional<QueryReads> reads =
        QueryReads::of(QStringLiteral("SELECT ") + bracketed.join(QStringLiteral(", ")), c);
    if (reads && (reads->functions || reads->star))
        reads.reset();
    // Its origin's name or a view's, which the parse doesn't tie to it, keeps it from being spared.
    const auto namesAnother = [&](const QString &table) {
        const RowMap *map = Engine::mapOf(table, views);
        QStringList others;
        if (map && map->origin)
            others.append(*map->origin);
        for (auto view = views.base.constBegin(); view != views.base.constEnd(); ++view)
            if (view.value() == table)
                others.append(view.key());
        return std::any_of(others.begin(), others.end(), [&](const QString &other) {
            return joined.contains(other, Qt::CaseInsensitive);
        });
    };
    QStringList back;
    for (const QString &table : named) {
        const QString lower = table.toLower();
        bool spared = reads && !reads->inOrder.contains(lower) && !reads->named.contains(lower) &&
                      !namesAnother(table);
        if (spared) {
            const auto read = reads->tables.constFind(lower);
            spared = read == reads->tables.constEnd() || (!*read && !rowids);
        }
        if (!spared)
            back.append(table);
    }
    Engine::putInRowOrder(c, views, back);
}

QString tooManyCells(qint64 count, qint64 limit)
{
    return QCoreApplication::translate("Engine", "%1 cells would change, and one edit takes up to "
                                                 "%2. Narrow the condition.")
        .arg(grouped(count), grouped(limit));
}

// The cells an assignment changes, as (rowid r, label, old, new) in SQL; clause is the WHERE of
// what it reads.
QString assignedSelect(const Engine::Assignment &assignment, const QString &label,
                       const Source &from, const QString &clause)
{
    return QStringLiteral("SELECT r, label, old, CAST(new AS VARCHAR) AS new FROM (\n    SELECT "
                          "%7 AS r, %1 AS label, CAST(%2 AS VARCHAR) AS old, TRY_CAST((%3\n) "
                          "AS %4) AS new,\n           (%3\n) IS NOT NULL AS given\n    FROM "
                          "%5%6\n) WHERE old IS DISTINCT FROM CAST(new AS VARCHAR) AND (new IS "
                          "NOT NULL OR NOT given)")
        .arg(label, Engine::quote(assignment.column.name), assignment.expression,
             assignment.column.type, from.from, clause, from.key);
}

// Refuses an assignment some of whose new values don't fit the column, before anything changes.
void refuseMisfits(const Connection &c, const Engine::Assignment &assignment, const QString &t,
                   const QString &clause)
{
    const ColumnInfo &column = assignment.column;
    const qint64 misfits =
        SQLText::integer(
            runAgentText(c, QStringLiteral("SELECT count(*) FROM %1%2 (%3\n) IS NOT NULL AND "
                                           "TRY_CAST((%3\n) AS %4) IS NULL")
                                .arg(t,
                                     clause.isEmpty() ? QStringLiteral(" WHERE")
                                                      : clause + QStringLiteral(" AND"),
                                     assignment.expression, column.type))
                .front()
                .front())
            .value_or(0);
    if (misfits > 0)
        throw EngineError(QCoreApplication::translate("Engine",
                                                      "%1 of the new values don't fit %2, "
                                                      "which holds %3 values. Nothing was "
                                                      "changed.")
                              .arg(grouped(misfits), column.name, column.type.toLower()));
}

// The changed cells the work table holds, by position in position order: all of them once
// applied, else the first sample.
QList<Engine::CellChange> assignedCells(const Connection &c, const Engine::Assignment &assignment,
                                        const Engine::Views &views)
{
    QString read = assignment.origin
                       ? QStringLiteral("SELECT x.r, o.id, x.label, x.old, x.new FROM "
                                        "_tessary_assigned x LEFT JOIN (SELECT rowid AS place, id "
                                        "FROM %1) o ON o.place = x.r ORDER BY x.r")
                             .arg(Engine::quote(*assignment.origin))
                       : QStringLiteral("SELECT x.r, NULL, x.label, x.old, x.new FROM "
                                        "_tessary_assigned x ORDER BY x.r");
    if (!assignment.apply)
        read += QStringLiteral(" LIMIT ") + QString::number(assignment.sample);
    QList<Engine::CellChange> cells;
    for (const Row &row : c.rows(read)) {
        const std::optional<qint64> r = SQLText::integer(row.at(0));
        const std::optional<qint64> at =
            r ? Engine::positionOf(assignment.in, *r, views) : std::nullopt;
        if (!at)
            continue;
        // Without an origin table a row's identity is its position.
        cells.append(
            {*at, SQLText::integer(row.at(1)).value_or(*at), row.at(2), row.at(3), row.at(4)});
    }
    std::sort(
        cells.begin(), cells.end(),
        [](const Engine::CellChange &a, const Engine::CellChange &b) { return a.row < b.row; });
    return cells;
}

} // namespace

QCoro::Task<Engine::Assigned> Engine::assign(Assignment assignment)
{
    const auto body = [assignment, views = m_views](Connection &c) {
        const QString &in = assignment.in;
        putBackReached(assignment.where ? QStringList{assignment.expression, *assignment.where}
                                        : QStringList{assignment.expression},
                       c, *views);
        writingCells(in, assignment.origin, assignment.column, c, *views);
        // The texts as they read the table.
        Assignment said = assignment;
        QList<QString *> texts{&said.expression};
        if (said.where)
            texts.append(&*said.where);
        const Source from = sourceFor(in, texts, c, *views);
        const Relation relation = describe(in, c);
        const WorkTable work(c, QStringLiteral("_tessary_assigned"));
        const QString label =
            relation.columns.isEmpty()
                ? QStringLiteral("NULL")
                : QStringLiteral("CAST(%1 AS VARCHAR)").arg(quote(relation.columns.front().name));
        const QString condition = said.where ? said.where->trimmed() : QString();
        const QString clause =
            condition.isEmpty() ? QString() : QStringLiteral(" WHERE (%1\n)").arg(condition);
        const QString select = assignedSelect(said, label, from, clause);
        checkAgentText(c, select);
        refuseMisfits(c, said, from.from, clause);

        c.single(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_assigned AS ") + select,
                 notOne());
        const qint64 count =
            SQLText::integer(c.scalar(QStringLiteral("SELECT count(*) FROM _tessary_assigned")))
                .value_or(0);
        if (count > assignment.limit)
            throw EngineError(tooManyCells(count, assignment.limit));
        if (assignment.apply && count >= 1)
            writeBack(c, in, assignment.column, QStringLiteral("_tessary_assigned"),
                      QStringLiteral("r"), QStringLiteral("new"));
        return Assigned{count, assignedCells(c, assignment, *views)};
    };
    // Through the map; what the texts read that the map can't serve is put back first.
    auto future = runMapped(body);
    co_return co_await future;
}

namespace {

// Positions as ranges of consecutive ones, in rising order.
QList<Engine::RowRange> rangesOf(QList<qint64> positions)
{
    std::sort(positions.begin(), positions.end());
    QList<Engine::RowRange> ranges;
    for (const qint64 at : positions) {
        if (!ranges.isEmpty() && at == ranges.back().hi + 1)
            ranges.back().hi = at;
        else
            ranges.append({at, at});
    }
    return ranges;
}

// The first rows meeting a condition by position, and only the table's own columns.
QString sampleOf(const QString &in, const Source &from, const QString &condition, qint64 sample,
                 const Engine::Views &views)
{
    QString columns = QStringLiteral("*");
    QString order = QStringLiteral("rowid");
    if (from.positioned)
        columns = QStringLiteral("c -> c NOT IN (%1, 'rowid')").arg(Engine::literal(keyColumn));
    else if (Engine::mapOf(in, views))
        columns = QStringLiteral("c -> c <> %1").arg(Engine::literal(Engine::pinKey));
    if (!from.positioned)
        order = Engine::order(in, views, QStringLiteral("rowid")).join(QStringLiteral(", "));
    return QStringLiteral("SELECT COLUMNS(%1)::VARCHAR FROM %2 WHERE (%3\n) ORDER BY %4 LIMIT %5")
        .arg(columns, from.from, condition, order, QString::number(sample));
}

QString tooManyRows(qint64 limit)
{
    return QCoreApplication::translate("Engine", "More than %1 rows match, and one delete takes up "
                                                 "to that many. Narrow the condition.")
        .arg(grouped(limit));
}

} // namespace

QCoro::Task<Engine::Matching> Engine::matching(QString condition, QString in, qint64 limit,
                                               qint64 sample)
{
    const auto body = [condition, in, limit, sample, views = m_views](Connection &c) {
        putBackReached({condition}, c, *views);
        // A table with more runs of added rows than order terms place is put in row order.
        if (order(in, *views, QStringLiteral("rowid")).isEmpty())
            putBack(in, c, *views);
        // The condition as it reads the table.
        QString said = condition;
        const Source from = sourceFor(in, {&said}, c, *views);
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE (%3\n) ORDER BY %1")
                                   .arg(from.key, from.from, said);
        checkAgentText(c, select);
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
            throw EngineError(tooManyRows(limit));
        Matching result;
        result.ranges = rangesOf(found);
        result.count = found.size();
        result.rows = runAgentText(c, sampleOf(in, from, said, sample, *views));
        return result;
    };
    // Through the map; what the condition reads that the map can't serve is put back first.
    auto future = runMapped(body);
    co_return co_await future;
}
