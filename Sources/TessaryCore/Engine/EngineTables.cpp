#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Engine/Stop.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

qint64 countOf(const QString &table, const Connection &on)
{
    return SQLText::integer(
               on.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Engine::quote(table))))
        .value_or(0);
}

// A view's statement over a table with a map, its ties broken by position, which the rowids
// alone don't give; a statement that ends in no such tie finds the table put back in row order.
QString ordered(QString select, const QString &over, const Connection &on, Engine::Views &views)
{
    if (!Engine::mapOf(over, views))
        return select;
    const QString tie = QStringLiteral("rowid");
    if (select.endsWith(QStringLiteral(", ") + tie) ||
        select.endsWith(QStringLiteral(" ORDER BY ") + tie)) {
        const QStringList terms = Engine::placing(over, on, views).order;
        select.chop(tie.size());
        select += terms.join(QStringLiteral(", "));
    } else {
        Engine::putBack(over, on, views);
    }
    return select;
}

} // namespace

Relation Engine::describe(const QString &table, const Connection &on)
{
    Relation relation;
    relation.name = table;
    for (const Row &row : on.rows(QStringLiteral("DESCRIBE %1").arg(quote(table)))) {
        ColumnInfo column{row.size() > 0 ? row[0].value_or(QString()) : QString(),
                          row.size() > 1 ? row[1].value_or(QString()) : QString()};
        if (column.name != rowKey && column.name != pinKey)
            relation.columns.append(column);
    }
    relation.rowCount = countOf(table, on);
    return relation;
}

Relation Engine::describe(const QString &view, const QString &of, const Connection &on)
{
    const qint64 count = countOf(view, on);
    Relation relation = describe(of, on);
    relation.name = view;
    relation.rowCount = count;
    return relation;
}

std::optional<QString> Engine::reservedColumn(const QString &table, const Connection &on)
{
    for (const Row &row : on.rows(QStringLiteral("DESCRIBE %1").arg(quote(table)))) {
        const QString name = row.empty() ? QString() : row[0].value_or(QString());
        if (isReserved(name))
            return name;
    }
    return std::nullopt;
}

void Engine::keepOrigin(const QString &origin, const QString &of, const Connection &on)
{
    on.execute(QStringLiteral("CREATE %1 IF NOT EXISTS %2 AS SELECT rowid AS id FROM %3")
                   .arg(table(), quote(origin), quote(of)));
}

QString Engine::rows(const QString &of, const Views &in,
                     const std::function<std::optional<QString>(const QString &)> &where)
{
    QString statement;
    QString position;
    const auto base = in.base.constFind(of);
    if (base != in.base.constEnd()) {
        position = QStringLiteral("v.rowid");
        statement = QStringLiteral("SELECT v.rowid AS __tessary_ord, b.%1 FROM %2 v JOIN %3 b ON "
                                   "b.rowid = v.%4")
                        .arg(mapOf(*base, in) ? QStringLiteral("* EXCLUDE (%1)").arg(pinKey)
                                              : QStringLiteral("*"),
                             quote(of), quote(*base), rowKey);
    } else if (const RowMap *map = mapOf(of, in)) {
        // Worked out only where it is read.
        position = positionExpression(*map, QStringLiteral("rowid"));
        statement = QStringLiteral("SELECT %1 AS __tessary_ord, * EXCLUDE (%2) FROM %3")
                        .arg(position, pinKey, quote(of));
    } else {
        position = QStringLiteral("rowid");
        statement = QStringLiteral("SELECT rowid AS __tessary_ord, * FROM %1").arg(quote(of));
    }
    if (where) {
        if (const std::optional<QString> condition = where(position))
            statement += QStringLiteral(" WHERE ") + *condition;
    }
    return statement;
}

QCoro::Task<Relation> Engine::materialize(QString name, QString select, std::optional<QString> over)
{
    const auto body = [name, select, over, views = m_views](Connection &c) {
        // Ordering a mapped table's rows by position sorts on more keys than its rowids, which
        // at tens of millions of rows takes more than the working limit.
        std::optional<Room> room;
        if (over && mapOf(*over, *views))
            room.emplace(c);
        const QString statement = over ? ordered(select, *over, c, *views) : select;
        c.execute(
            QStringLiteral("CREATE OR REPLACE %1 %2 AS %3").arg(table(), quote(name), statement));
        // Pages, edits and views count positions by rowid, which such a column would shadow.
        if (!over) {
            if (const std::optional<QString> reserved = reservedColumn(name, c)) {
                c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(name)));
                throw EngineError(QCoreApplication::translate(
                                      "Engine", "The column “%1” has a name Tessary keeps for "
                                                "itself; rename it in the statement.")
                                      .arg(*reserved));
            }
        }
        checkpoint(c);
        if (over) {
            views->base.insert(name, *over);
            return describe(name, *over, c);
        }
        views->base.remove(name);
        return describe(name, c);
    };
    // A view reads its table through the map; any other statement finds rowids as positions.
    auto future = over ? runMapped(body) : run(body);
    co_return co_await future;
}

QCoro::Task<Engine::FirstRows> Engine::firstRows(ViewQuery::Request request, qint64 limit,
                                                 std::optional<QString> counting,
                                                 std::optional<QString> view,
                                                 std::shared_ptr<Stop> stop)
{
    // Through the map: a table put back in row order first would cost more than the view.
    auto future = runMapped([request, limit, counting, view, stop, views = m_views](Connection &c) {
        // Rows too wide to sort whole in the working memory aren't read ahead: the view's
        // pages show them once it is built.
        bool wide = false;
        QStringList positions;
        bool positioned = true;
        auto read = [&c, &wide, &positions, &positioned](const QString &statement) {
            std::variant<Rows, QStringList> found =
                c.rowsUnlessWider(QStringLiteral("SELECT __tessary_ord::VARCHAR, COLUMNS(c -> c <> "
                                                 "'__tessary_ord')::VARCHAR FROM (%1)")
                                      .arg(statement),
                                  sliceWidth + 1);
            wide = std::holds_alternative<QStringList>(found);
            positions.clear();
            positioned = !wide;
            if (wide)
                return Rows();
            Rows rows = std::get<Rows>(std::move(found));
            for (Row &row : rows) {
                const std::optional<qint64> at = SQLText::integer(row.front());
                positioned = positioned && at;
                positions.append(QString::number(at.value_or(0)));
                row.erase(row.begin());
            }
            return rows;
        };
        std::optional<Room> room;
        if (mapOf(request.from, *views))
            room.emplace(c);
        FirstRows first;
        const std::optional<ViewQuery::First> select =
            ViewQuery::first(request, limit, placing(request.from, c, *views));
        if (select && select->narrowed)
            first.rows = read(*select->narrowed);
        if (select && !wide && qint64(first.rows.size()) < select->limit)
            first.rows = read(select->whole);
        if (counting)
            first.count = SQLText::integer(c.scalar(*counting)).value_or(0);
        if (positioned) {
            for (const QString &key : positions) {
                const std::optional<qint64> at = positionOf(request.from, key.toLongLong(), *views);
                if (!at) {
                    first.positions.clear();
                    break;
                }
                first.positions.append(*at);
            }
        }
        // Fewer rows than asked for are the whole view: its table lists their rowids in the
        // order read, as the view's own statement would.
        if (view && select && positioned && qint64(first.rows.size()) < select->limit &&
            !(stop && stop->requested())) {
            c.execute(
                QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT unnest([%3]::BIGINT[]) AS "
                               "%4")
                    .arg(table(), quote(*view), positions.join(QStringLiteral(", ")), rowKey));
            checkpoint(c);
            views->base.insert(*view, request.from);
            first.view = describe(*view, request.from, c);
        }
        return first;
    });
    co_return co_await future;
}

QCoro::Task<qint64> Engine::countRows(QString statement)
{
    auto future = runMapped(
        [statement](Connection &c) { return SQLText::integer(c.scalar(statement)).value_or(0); });
    co_return co_await future;
}

QCoro::Task<std::optional<Relation>> Engine::buildView(QString name, QString select, QString over,
                                                       std::shared_ptr<Stop> stop)
{
    auto future = runMapped([name, select, over, stop, views = m_views](Connection &c) {
        std::optional<Room> room;
        if (mapOf(over, *views))
            room.emplace(c);
        std::optional<Relation> relation;
        if (!c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS %3")
                           .arg(table(), quote(name), ordered(select, over, c, *views)),
                       *stop))
            return relation;
        checkpoint(c);
        views->base.insert(name, over);
        relation = describe(name, over, c);
        return relation;
    });
    co_return co_await future;
}
