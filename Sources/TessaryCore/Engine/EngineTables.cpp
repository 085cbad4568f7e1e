#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Engine/Stop.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

// What DuckDB's parse of a query reads: its tables by lower-case name (true where any reference
// names a schema or database), the names of its common table expressions, and whether it calls
// a table function, which may read a table by a name given as text.
struct Reads {
    QHash<QString, bool> tables;
    QSet<QString> named;
    bool functions = false;
};

void walk(const QJsonValue &value, Reads &reads)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            walk(item, reads);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString type = object.value(QLatin1StringView("type")).toString();
    if (type == QLatin1StringView("BASE_TABLE")) {
        const QString name = object.value(QLatin1StringView("table_name")).toString().toLower();
        const bool qualified =
            !object.value(QLatin1StringView("schema_name")).toString().isEmpty() ||
            !object.value(QLatin1StringView("catalog_name")).toString().isEmpty();
        reads.tables[name] = reads.tables.value(name) || qualified;
    }
    if (type == QLatin1StringView("TABLE_FUNCTION"))
        reads.functions = true;
    const QJsonValue ctes = object.value(QLatin1StringView("cte_map"));
    if (ctes.isObject())
        for (const QJsonValue &entry : ctes.toObject().value(QLatin1StringView("map")).toArray())
            reads.named.insert(
                entry.toObject().value(QLatin1StringView("key")).toString().toLower());
    for (const QJsonValue &child : object)
        walk(child, reads);
}

// A query over mapped tables, each read as it stands through a common table expression of its
// own name that leaves out the pin: while no row was added since a table's map was made, a scan
// gives its rows in row order. kept names the tables so read; the query reads the others put
// back in row order. Only a plain SELECT that never names a rowid, reads tables by name alone
// and calls no table function is read so.
struct Through {
    QString statement;
    QStringList kept;
};

Through through(const QString &select, const Connection &on, const Engine::Views &views)
{
    Through read{select, {}};
    const QString word = ViewQuery::firstWord(select.trimmed());
    if ((word != QLatin1StringView("select") && word != QLatin1StringView("from")) ||
        select.contains(QLatin1StringView("rowid"), Qt::CaseInsensitive))
        return read;
    const QJsonDocument tree = QJsonDocument::fromJson(
        on.scalar(QStringLiteral("SELECT json_serialize_sql(%1)").arg(Engine::literal(select)))
            .value_or(QString())
            .toUtf8());
    if (!tree.isObject() || tree.object().value(QLatin1StringView("error")).toBool(true))
        return read;
    Reads reads;
    walk(tree.object(), reads);
    if (reads.functions)
        return read;
    QStringList named;
    for (auto it = views.maps.constBegin(); it != views.maps.constEnd(); ++it) {
        const QString lower = it.key().toLower();
        const auto found = reads.tables.constFind(lower);
        if (found == reads.tables.constEnd() || *found || reads.named.contains(lower) ||
            Engine::order(it.key(), views, QStringLiteral("rowid")) !=
                QStringList{QStringLiteral("rowid")})
            continue;
        const Rows place = on.rows(QStringLiteral("SELECT database_name, schema_name FROM "
                                                  "duckdb_tables() WHERE table_name = %1")
                                       .arg(Engine::literal(it.key())));
        if (place.size() != 1 || place.front().size() != 2)
            continue;
        // Named by a lambda, not an EXCLUDE: a read beside the queue may find the pin gone.
        named.append(QStringLiteral("%1 AS NOT MATERIALIZED (SELECT COLUMNS(c -> c <> %2) FROM "
                                    "%3.%4.%1)")
                         .arg(Engine::quote(it.key()), Engine::literal(Engine::pinKey),
                              Engine::quote(place.front()[0].value_or(QString())),
                              Engine::quote(place.front()[1].value_or(QString()))));
        read.kept.append(it.key());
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
                            const QStringList &also)
{
    const Through read = through(select, on, in);
    QStringList rest = reached(select, in);
    for (const QString &kept : read.kept)
        rest.removeAll(kept);
    putInRowOrder(on, in, rest + also);
    return read.statement;
}

QCoro::Task<Relation> Engine::materialize(QString name, QString select, std::optional<QString> over)
{
    const auto body = [name, select, over, views = m_views](Connection &c) {
        // Ordering a mapped table's rows by position sorts on more keys than its rowids, which
        // at tens of millions of rows takes more than the working limit.
        std::optional<Room> room;
        if (over && mapOf(*over, *views))
            room.emplace(c);
        QString statement = select;
        if (over) {
            statement = ordered(select, *over, c, *views);
        } else {
            // A query reads the tables it can as they stand; the rest of what it names is put
            // back in row order first.
            statement = readThrough(select, c, *views, {name});
        }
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
        const std::optional<ViewQuery::First> select =
            ViewQuery::first(request, limit, placing(request.from, c, *views));
        // A sort through the map may take more than the working limit; a scan that stops early
        // doesn't, and the limit's raise costs it more than its read.
        std::optional<Room> room;
        if (select && select->sorting && mapOf(request.from, *views))
            room.emplace(c);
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
