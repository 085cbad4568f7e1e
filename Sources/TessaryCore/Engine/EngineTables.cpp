#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Engine/QueryReads.h"
#include "Engine/Stop.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

#include <algorithm>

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

// A query over mapped tables, each read as it stands through a common table expression of its
// own name that leaves out the pin: where the query's result doesn't depend on the order of a
// table's rows, as they come; otherwise in row order, stretch by stretch (the table's own rows
// keep their rowid order, and rows added since stand between them). kept names the tables so
// read; the query reads the others put back in row order. Only a plain SELECT that reads tables
// by name alone and calls no table function is read so. One that names a rowid reads each
// table's position as its rowid, a column of the table it reads in its place; unless it lists
// columns by a star, which would list that one too.
struct Through {
    QString statement;
    QStringList kept;
    bool byRowids = false; // some table is read by its rowids: stretch by stretch, or placed
};

// The parse of a plain SELECT, or none.
std::optional<QueryReads> parsed(const QString &select, const Connection &on)
{
    const QString word = ViewQuery::firstWord(select.trimmed());
    if (word != QLatin1StringView("select") && word != QLatin1StringView("from"))
        return std::nullopt;
    return QueryReads::of(select, on);
}

// The table's name with its database and schema, or none when it isn't one table.
std::optional<QString> located(const QString &table, const Connection &on)
{
    const Rows place = on.rows(QStringLiteral("SELECT database_name, schema_name FROM "
                                              "duckdb_tables() WHERE table_name = %1")
                                   .arg(Engine::literal(table)));
    if (place.size() != 1 || place.front().size() != 2)
        return std::nullopt;
    return QStringLiteral("%1.%2.%3")
        .arg(Engine::quote(place.front()[0].value_or(QString())),
             Engine::quote(place.front()[1].value_or(QString())), Engine::quote(table));
}

// Whether the query names the mapped table, by its name alone and not as a common table
// expression's.
bool readable(const QString &table, const QueryReads &reads)
{
    const QString lower = table.toLower();
    const auto found = reads.tables.constFind(lower);
    return found != reads.tables.constEnd() && !*found && !reads.named.contains(lower);
}

// Each stretch is a scan of its own, which DuckDB plans and runs one after the other: past a
// few, the table put back in row order costs less than every query over it.
constexpr size_t mostStretches = 9;

// A mapped table's rows as the query reads them: in row order where inOrder is set, with each
// row's position as its rowid where positioned is, by rowids where either takes the map as it
// stands or more than one scan; none where that takes too many.
struct TableRead {
    QString select;
    bool byRowids = false;
};

std::optional<TableRead> readAs(const QString &place, const RowMap &map, bool inOrder,
                                bool positioned)
{
    if (positioned && map.positionsOf(0, map.next).size() > Engine::mostPositionRuns)
        return std::nullopt;
    // Named by a lambda, not an EXCLUDE: a read beside the queue may find the pin gone. The
    // table's own rowid is named through its alias, apart from the position named so.
    const QString rowid = QStringLiteral("b.rowid");
    const QString position =
        positioned ? QStringLiteral(", %1 AS rowid").arg(Engine::positionExpression(map, rowid))
                   : QString();
    const QString scan = QStringLiteral("SELECT COLUMNS(c -> c <> %1)%2 FROM %3 b")
                             .arg(Engine::literal(Engine::pinKey), position, place);
    const std::vector<RowMap::Span> read = Engine::stretches(map);
    const bool rising =
        std::is_sorted(read.begin(), read.end(),
                       [](const RowMap::Span &a, const RowMap::Span &b) { return a.lo < b.lo; });
    if (!inOrder || rising)
        return TableRead{scan, positioned};
    if (read.size() > mostStretches)
        return std::nullopt;
    QStringList parts;
    for (const RowMap::Span &span : read)
        parts.append(scan + QStringLiteral(" WHERE %1 BETWEEN %2 AND %3")
                                .arg(rowid, QString::number(span.lo), QString::number(span.hi)));
    return TableRead{parts.join(QStringLiteral("\nUNION ALL\n")), true};
}

Through through(const QString &select, const Connection &on, const Engine::Views &views)
{
    Through read{select, {}};
    // With no map there is nothing to read through: spare every query DuckDB's parse.
    if (views.maps.isEmpty())
        return read;
    const std::optional<QueryReads> reads = parsed(select, on);
    const bool positioned = select.contains(QLatin1StringView("rowid"), Qt::CaseInsensitive);
    if (!reads || reads->functions || (positioned && reads->star))
        return read;
    QStringList named;
    for (auto it = views.maps.constBegin(); it != views.maps.constEnd(); ++it) {
        if (!readable(it.key(), *reads))
            continue;
        const std::optional<QString> place = located(it.key(), on);
        const std::optional<TableRead> rows =
            place ? readAs(*place, *it, reads->inOrder.contains(it.key().toLower()), positioned)
                  : std::nullopt;
        if (!rows)
            continue;
        named.append(QStringLiteral("%1 AS NOT MATERIALIZED (%2)")
                         .arg(Engine::quote(it.key()), rows->select));
        read.kept.append(it.key());
        read.byRowids = read.byRowids || rows->byRowids;
    }
    if (!named.isEmpty())
        read.statement =
            QStringLiteral("WITH ") + named.join(QStringLiteral(", ")) + u'\n' + select;
    return read;
}

// The first rows by position of two reads of rows and their rowids, at most limit; keys ends
// holding the rowids of the rows kept.
Rows placedAmong(Rows rows, QStringList &keys, Rows more, const QStringList &moreKeys,
                 const QString &table, const Engine::Views &views, qint64 limit)
{
    struct Item {
        qint64 at = 0;
        QString key;
        Row row;
    };
    std::vector<Item> placed;
    placed.reserve(rows.size() + more.size());
    const auto add = [&](Rows &from, const QStringList &of) {
        for (size_t i = 0; i < from.size(); ++i) {
            const std::optional<qint64> at =
                Engine::positionOf(table, of[qsizetype(i)].toLongLong(), views);
            if (!at)
                throw EngineError(
                    QCoreApplication::translate("Engine", "The rows couldn't be placed."));
            placed.push_back({*at, of[qsizetype(i)], std::move(from[i])});
        }
    };
    add(rows, keys);
    add(more, moreKeys);
    std::sort(placed.begin(), placed.end(),
              [](const Item &a, const Item &b) { return a.at < b.at; });
    if (qint64(placed.size()) > limit)
        placed.erase(placed.begin() + limit, placed.end());
    rows.clear();
    keys.clear();
    for (Item &item : placed) {
        rows.push_back(std::move(item.row));
        keys.append(item.key);
    }
    return rows;
}

// Rows read with their rowids, which are the keys a view table lists. positioned is false when
// the rows were too wide to read or a rowid wasn't a number.
struct KeyedRows {
    Rows rows;
    QStringList keys;
    bool wide = false;
    bool positioned = true;
};

// A statement's rows, its __tessary_ord taken out as their keys. Rows too wide to sort whole in
// the working memory aren't read ahead: the view's pages show them once it is built.
KeyedRows keyed(const QString &statement, const Connection &on)
{
    std::variant<Rows, QStringList> found =
        on.rowsUnlessWider(QStringLiteral("SELECT __tessary_ord::VARCHAR, COLUMNS(c -> c <> "
                                          "'__tessary_ord')::VARCHAR FROM (%1)")
                               .arg(statement),
                           Engine::sliceWidth + 1);
    KeyedRows read;
    read.wide = std::holds_alternative<QStringList>(found);
    read.positioned = !read.wide;
    if (read.wide)
        return read;
    read.rows = std::get<Rows>(std::move(found));
    for (Row &row : read.rows) {
        const std::optional<qint64> at = SQLText::integer(row.front());
        read.positioned = read.positioned && at;
        read.keys.append(QString::number(at.value_or(0)));
        row.erase(row.begin());
    }
    return read;
}

// The rows a scan meets out of position order, read apart and placed among those read, unless
// all of them stand past the last row read.
void placeAdded(KeyedRows &read, const ViewQuery::First &select, const QString &table,
                const Connection &on, const Engine::Views &views)
{
    const std::optional<qint64> added = Engine::firstAdded(table, views);
    const std::optional<qint64> last =
        read.positioned && !read.rows.empty() && qint64(read.rows.size()) == select.limit
            ? Engine::positionOf(table, read.keys.back().toLongLong(), views)
            : std::nullopt;
    if (!select.others || read.wide || !added || (last && *added >= *last))
        return;
    KeyedRows others = keyed(*select.others, on);
    if (!read.positioned || !others.positioned)
        throw EngineError(QCoreApplication::translate("Engine", "The rows couldn't be placed."));
    read.rows = placedAmong(std::move(read.rows), read.keys, std::move(others.rows), others.keys,
                            table, views, select.limit);
}

// The first rows of a view: the narrowed read where it gives them all, else the whole one, and
// the rows added since the map was made placed among them.
KeyedRows firstKeyed(const ViewQuery::First &select, const QString &table, const Connection &on,
                     const Engine::Views &views)
{
    KeyedRows read;
    if (select.narrowed)
        read = keyed(*select.narrowed, on);
    if (!read.wide && qint64(read.rows.size()) < select.limit)
        read = keyed(select.whole, on);
    placeAdded(read, select, table, on, views);
    return read;
}

// The base position of each key; none when any key has none.
QList<qint64> basePositions(const QStringList &keys, const QString &table,
                            const Engine::Views &views)
{
    QList<qint64> positions;
    for (const QString &key : keys) {
        const std::optional<qint64> at = Engine::positionOf(table, key.toLongLong(), views);
        if (!at)
            return {};
        positions.append(*at);
    }
    return positions;
}

// The view table listing the rows read, over table.
Relation keptAsView(const QString &view, const QStringList &keys, const QString &table,
                    const Connection &on, Engine::Views &views)
{
    on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT unnest([%3]::BIGINT[]) AS %4")
                   .arg(Engine::table(), Engine::quote(view), keys.join(QStringLiteral(", ")),
                        Engine::rowKey));
    Engine::checkpoint(on);
    views.base.insert(view, table);
    return Engine::describe(view, table, on);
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

QString Engine::readThrough(const QString &select, const Connection &on, Views &in,
                            const QStringList &also, bool *byRowids)
{
    const Through read = through(select, on, in);
    if (byRowids)
        *byRowids = read.byRowids;
    QStringList rest = reached(select, in);
    for (const QString &kept : read.kept)
        rest.removeAll(kept);
    putInRowOrder(on, in, rest + also);
    return read.statement;
}

namespace {

// Pages, edits and views count positions by rowid, which a column of a query's table so named
// would shadow: the table is dropped and the query refused.
void refuseReserved(const QString &name, const Connection &on)
{
    if (const std::optional<QString> reserved = Engine::reservedColumn(name, on)) {
        on.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Engine::quote(name)));
        throw EngineError(
            QCoreApplication::translate("Engine", "The column “%1” has a name Tessary keeps for "
                                                  "itself; rename it in the statement.")
                .arg(*reserved));
    }
}

} // namespace

QCoro::Task<Relation> Engine::materialize(QString name, QString select, std::optional<QString> over)
{
    const auto body = [name, select, over, views = m_views](Connection &c) {
        // Ordering a mapped table's rows by position sorts on more keys than its rowids, which
        // at tens of millions of rows takes more than the working limit.
        std::optional<Room> room;
        if (over && mapOf(*over, *views))
            room.emplace(c);
        // A query reads the tables it can as they stand; the rest of what it names is put back
        // in row order first.
        const QString statement =
            over ? ordered(select, *over, c, *views) : readThrough(select, c, *views, {name});
        c.execute(
            QStringLiteral("CREATE OR REPLACE %1 %2 AS %3").arg(table(), quote(name), statement));
        if (!over)
            refuseReserved(name, c);
        checkpoint(c);
        if (over) {
            views->base.insert(name, *over);
            return describe(name, *over, c);
        }
        views->base.remove(name);
        return describe(name, c);
    };
    // A view reads its table through the map; a query, the tables it can.
    auto future = runMapped(body);
    co_return co_await future;
}

QCoro::Task<Engine::FirstRows> Engine::firstRows(ViewQuery::Request request, qint64 limit,
                                                 std::optional<QString> counting,
                                                 std::optional<QString> view,
                                                 std::shared_ptr<Stop> stop)
{
    // Through the map: a table put back in row order first would cost more than the view.
    auto future = runMapped([request, limit, counting, view, stop, views = m_views](Connection &c) {
        FirstRows first;
        // Each read stops at the limit, a sort's as a top-N, within the working limit: the larger
        // one would cost its raise, and setting it back evicts what the view's build reads next.
        const std::optional<ViewQuery::First> select =
            ViewQuery::first(request, limit, placing(request.from, c, *views));
        KeyedRows read;
        if (select)
            read = firstKeyed(*select, request.from, c, *views);
        if (counting)
            first.count = SQLText::integer(c.scalar(*counting)).value_or(0);
        if (read.positioned)
            first.positions = basePositions(read.keys, request.from, *views);
        // Fewer rows than asked for are the whole view: its table lists their rowids in the
        // order read, as the view's own statement would.
        if (view && select && read.positioned && qint64(read.rows.size()) < select->limit &&
            !(stop && stop->requested()))
            first.view = keptAsView(*view, read.keys, request.from, c, *views);
        first.rows = std::move(read.rows);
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
        const QString statement = ordered(select, over, c, *views);
        // A sort through the map by the table's columns, or by more than one position term, may
        // take more than the working limit. A filter's sort by one position key takes what its
        // sort by rowid takes without row edits, less than the limit's raise and fall cost it.
        const bool filtered = select.endsWith(QStringLiteral(" ORDER BY rowid")) &&
                              order(over, *views, QStringLiteral("rowid")).size() == 1;
        std::optional<Room> room;
        if (mapOf(over, *views) && !filtered)
            room.emplace(c);
        std::optional<Relation> relation;
        if (!c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS %3")
                           .arg(table(), quote(name), statement),
                       *stop))
            return relation;
        checkpoint(c);
        views->base.insert(name, over);
        relation = describe(name, over, c);
        return relation;
    });
    co_return co_await future;
}
