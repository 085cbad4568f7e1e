/*
 * Saves chosen rows as lists, duplicates rows, and reads back the identities that follow rows as
 * they move. Each coroutine hands a job to runMapped and awaits its result. Row choices arrive as
 * ranges of positions, are turned into rowids, and then, where an origin table is given, into the
 * ids it holds. An origin table is tied to its table by equal rowids, so both must gain rows in
 * the same order. Lists made with an origin table hold ids until renumber turns them into
 * positions and starts that table afresh.
 */
#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/WorkTable.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

// The name is compared as a string value, hence a literal and not a quoted identifier. The match
// is case-sensitive, and since information_schema.tables lists views too, a view of that name also
// counts as existing.
bool exists(const QString &table, const Connection &on)
{
    return !on.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = %1")
                        .arg(Engine::literal(table)))
                .empty();
}

// A null or non-integer result reads as 0. A statement that fails still throws, so a caller that
// can live without the number has to catch EngineError itself, as listed does.
qint64 count(const QString &sql, const Connection &on)
{
    return SQLText::integer(on.scalar(sql)).value_or(0);
}

// The statement giving the rows at positions at of of, a view or a table, as r: their rowids in
// the table, or with an origin table the ids it keeps for them.
QString chosenRows(const QString &of, bool isView, const QList<Engine::RowRange> &at,
                   const std::optional<QString> &origin, const Connection &on,
                   const Engine::Views &views)
{
    QString selection;
    if (isView) {
        // A view's own rowid is the position within the view, so the ranges are tested against it
        // directly, and the key column gives the row's rowid in the table beneath.
        selection = QStringLiteral("SELECT %1 AS r FROM %2 WHERE %3")
                        .arg(Engine::rowKey, Engine::quote(of),
                             Engine::among(at, QStringLiteral("rowid"), on));
    } else {
        // In a table, a position and a rowid can differ once rows have been mapped, so keysAt
        // translates the ranges first. The condition alone is enough here because a list keeps no
        // order; gatherCopies also needs the position and the join.
        const Engine::Placed where =
            Engine::placed(Engine::keysAt(of, at, views), QStringLiteral("rowid"), on);
        selection = QStringLiteral("SELECT rowid AS r FROM %1 WHERE %2")
                        .arg(Engine::quote(of), where.condition);
    }
    if (!origin)
        return selection;
    // The rowid is renamed in a subquery so it can be joined on from outside. This is an inner
    // join: a chosen row with no row at the same rowid in the origin table drops out of the
    // result.
    return QStringLiteral("SELECT o.id AS r FROM (%1) p JOIN (SELECT rowid AS place, id FROM %2) o "
                          "ON o.place = p.r")
        .arg(selection, Engine::quote(*origin));
}

} // namespace

// Writes the chosen rows to the list and returns how many rows the list then holds, which when
// adding is the new total and not the number added.
QCoro::Task<qint64> Engine::listRows(QString list, QString of, QList<RowRange> at, bool adding,
                                     std::optional<QString> origin)
{
    auto future = runMapped([list, of, at, adding, origin, views = m_views](Connection &c) {
        const auto base = views->base.constFind(of);
        const bool isView = base != views->base.constEnd();
        const QString table = isView ? *base : of;
        // This comes before chosenRows, whose statement joins the origin table. A mapped table
        // goes through pinned, any other through keepOrigin.
        if (origin) {
            if (mapOf(table, *views))
                pinned(table, *origin, c, *views);
            else
                keepOrigin(*origin, table, c);
        }
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        const QString selection = chosenRows(of, isView, at, origin, c, *views);
        c.execute(
            QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_listing AS %1").arg(selection));
        const WorkTable listing(c, QStringLiteral("_tessary_listing"));
        // Adding skips rows the list already has: a list of 3 and 5 given 5 and 8 becomes 3, 5 and
        // 8. Adding to a list that doesn't exist yet falls through to creating it.
        if (adding && exists(list, c))
            c.execute(QStringLiteral("INSERT INTO %1 SELECT r FROM _tessary_listing WHERE r "
                                     "NOT IN (SELECT r FROM %1)")
                          .arg(quote(list)));
        else
            c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT r FROM _tessary_listing")
                          .arg(Engine::table(), quote(list)));
        return ::count(QStringLiteral("SELECT count(*) FROM %1").arg(quote(list)), c);
    });
    co_return co_await future;
}

// Counts the origin table's rows that the list names, so ids no longer there are left out and an
// id listed twice counts once: a list of 4, 4 and 9 against ids 4 and 5 gives 1. A failed query
// gives 0.
QCoro::Task<qint64> Engine::listed(QString list, QString origin)
{
    auto future = runMapped([list, origin](Connection &c) -> qint64 {
        try {
            return ::count(QStringLiteral("SELECT count(*) FROM %1 WHERE id IN (SELECT r FROM %2)")
                               .arg(quote(origin), quote(list)),
                           c);
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "list not counted:" << error.message;
            return qint64(0);
        }
    });
    co_return co_await future;
}

// Rewrites lists of ids as lists of current positions, then starts the origin table afresh. In an
// unmapped table, a row with id 7 now at rowid 3 turns a listed 7 into 3. Ids the origin table no
// longer holds vanish from the list.
QCoro::Task<void> Engine::renumber(QStringList lists, QString origin, QString table)
{
    auto future = runMapped([lists, origin, table, views = m_views](Connection &c) {
        // Without an origin table no row has moved, and identities are places already.
        if (!exists(origin, c)) {
            originAfresh(table, origin, c, *views);
            return;
        }
        // The origin table shares the table's rowids, so a row's place is worked out from its
        // rowid there.
        const RowMap *map = mapOf(table, *views);
        const QString place =
            map ? positionExpression(*map, QStringLiteral("rowid")) : QStringLiteral("rowid");
        // The lists must be rewritten before originAfresh, since the old ids are what they are
        // looked up by. The try covers the loop alone, so originAfresh still runs after a failure
        // in it.
        try {
            for (const QString &list : lists) {
                if (!exists(list, c))
                    continue;
                c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 AS r FROM %4 "
                                         "WHERE id IN (SELECT r FROM %2)")
                              .arg(Engine::table(), quote(list), place, quote(origin)));
            }
        } catch (const EngineError &error) {
            qCWarning(lcEngine) << "lists not renumbered:" << error.message;
        }
        originAfresh(table, origin, c, *views);
    });
    co_await future;
}

namespace {

// The last row the copies go after: the last row chosen (a range may reach past the last row;
// the copies still go right after it), or the last row of n through a view.
qint64 copiesAfter(const std::optional<QString> &view, const QList<Engine::RowRange> &ranges,
                   qint64 n)
{
    // With 10 rows, ranges 2 to 3 and 7 to 12 give 12, cut to 9. No ranges at all also means the
    // end of the table.
    if (view || ranges.isEmpty())
        return n - 1;
    qint64 after = ranges.first().hi;
    for (const Engine::RowRange &range : ranges)
        after = std::max(after, range.hi);
    return std::min(after, n - 1);
}

} // namespace

// Fills _tessary_copies with the rows to copy, numbered from 1 in the order they are shown, each
// with its source's rowid. Later inserts all sort by that number, which keeps them in step. DuckDB
// rejects an EXCLUDE of a column that isn't there, so the table must have the pin column by now;
// duplicateRows calls pinned first.
void Engine::gatherCopies(const QString &table, const std::optional<QString> &view,
                          const QList<RowRange> &ranges, Views &views, const Connection &c)
{
    const QString gather = QStringLiteral(R"(CREATE OR REPLACE TEMP TABLE _tessary_copies AS
SELECT row_number() OVER (ORDER BY %1) AS __tessary_n, b.rowid AS __tessary_src, b.* EXCLUDE (%2)
FROM %3 WHERE %4)");
    if (view) {
        c.execute(gather.arg(QStringLiteral("v.rowid"), pinKey,
                             QStringLiteral("%1 v JOIN %2 b ON b.rowid = v.__tessary_row")
                                 .arg(quote(*view), quote(table)),
                             among(ranges, QStringLiteral("v.rowid"), c)));
    } else {
        const Placed where = placed(keysAt(table, ranges, views), QStringLiteral("b.rowid"), c);
        c.execute(gather.arg(where.position, pinKey,
                             quote(table) + QStringLiteral(" b") + where.join, where.condition));
    }
}

void Engine::insertCopies(const Copying &copying, const Connection &c)
{
    // The binding follows the field order of Copying. Here first is the number the new ids start
    // from, before negation, and key is the rowid the first copy will take.
    const auto &[table, origin, view, copies, names, first, key] = copying;
    if (copies) {
        c.execute(QStringLiteral("CREATE %1 IF NOT EXISTS %2 (id BIGINT, src BIGINT, made BIGINT)")
                      .arg(Engine::table(), quote(*copies)));
        // Copies get negative ids: from 5, three copies are -5, -6 and -7. made is the id of the
        // row copied, and src the non-negative id the chain began with, carried over from an
        // earlier record. Copying row 4 as -5 records 4 for both; copying that copy as -6 records
        // src 4 and made -5.
        c.execute(QStringLiteral(R"(INSERT INTO %1
SELECT CAST(-(%2 + s.__tessary_n - 1) AS BIGINT), COALESCE(k.src, CASE WHEN o.id >= 0 THEN o.id END), o.id
FROM _tessary_copies s JOIN (SELECT rowid AS place, id FROM %3) o ON o.place = s.__tessary_src
LEFT JOIN %1 k ON k.id = o.id)")
                      .arg(quote(*copies), first, quote(origin)));
    }
    // The copies take the next rowids in their order; the map puts them after row a.
    c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT * EXCLUDE (__tessary_n, "
                             "__tessary_src) FROM _tessary_copies ORDER BY __tessary_n")
                  .arg(quote(table), names.join(QStringLiteral(", "))));
    // Inserted in the same order as the rows themselves, so each id lands at its copy's rowid.
    // Another order would give copies each other's identities.
    c.execute(QStringLiteral("INSERT INTO %1 SELECT CAST(-(%2 + __tessary_n - 1) AS "
                             "BIGINT) FROM _tessary_copies ORDER BY __tessary_n")
                  .arg(quote(origin), first));
    // A view's rows point at table rowids, so with key 100 three copies are entered as 100, 101
    // and 102.
    if (view)
        c.execute(QStringLiteral("INSERT INTO %1 (__tessary_row) SELECT %2 + __tessary_n "
                                 "- 1 FROM _tessary_copies ORDER BY __tessary_n")
                      .arg(quote(*view), QString::number(key)));
}

QCoro::Task<Engine::DuplicatedRows> Engine::duplicateRows(QString table, QString origin,
                                                          std::optional<QString> view,
                                                          QList<RowRange> ranges, qint64 id,
                                                          std::optional<QString> copies)
{
    auto future = runMapped([table, origin, view, ranges, id, copies,
                             views = m_views](Connection &c) {
        const WorkTable work(c, QStringLiteral("_tessary_copies"));
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        RowMap &map = pinned(table, origin, c, *views);
        const qint64 n = map.rows();
        gatherCopies(table, view, ranges, *views, c);
        DuplicatedRows duplicated;
        duplicated.count = ::count(QStringLiteral("SELECT count(*) FROM _tessary_copies"), c);
        // Ranges that match nothing stop here, before any row is inserted.
        if (duplicated.count < 1)
            throw EngineError(
                QCoreApplication::translate("Engine", "Those rows are no longer there."));
        const qint64 after = copiesAfter(view, ranges, n);
        // The columns are named because the pin column isn't among the gathered ones. The names
        // must match the gathered columns in number and order, as the insert pairs them by place.
        QStringList names;
        for (const ColumnInfo &column : describe(table, c).columns)
            names.append(quote(column.name));
        const Copying copying{table, origin, view, copies, names, QString::number(id), map.next};
        // One transaction for all the inserts: if some were kept without the others, the table,
        // its origin table and the view would no longer agree on rowids.
        transaction(c, [&] { insertCopies(copying, c); });
        // The map learns of the copies after the inserts, and map.next was read before this call.
        // With after at 4 and three copies, they take positions 5 to 7.
        appended(table, map, {{after + 1, after + duplicated.count}}, c);
        duplicated.table = describe(table, c);
        if (view)
            duplicated.view = describe(*view, table, c);
        duplicated.first = after + 1;
        return duplicated;
    });
    co_return co_await future;
}

// Gives, for each copy's id, the id of the row it was made from, which may itself be a copy.
// Records with a null in either column are skipped, and a failed read gives an empty hash.
QCoro::Task<QHash<qint64, qint64>> Engine::copies(QString table)
{
    auto future = runMapped([table](Connection &c) {
        QHash<qint64, qint64> made;
        try {
            for (const Row &row :
                 c.rows(QStringLiteral("SELECT id, made FROM %1").arg(quote(table)))) {
                const auto id = SQLText::integer(row.size() > 0 ? row[0] : Cell());
                const auto from = SQLText::integer(row.size() > 1 ? row[1] : Cell());
                if (id && from)
                    made.insert(*id, *from);
            }
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "copies not read:" << error.message;
            return QHash<qint64, qint64>();
        }
        return made;
    });
    co_return co_await future;
}

// Returns the ids in position order. An unmapped table is read straight through by rowid; a mapped
// one is read in the order its stretches are shown, so stretches 0 to 2, 10 to 11 and 3 to 9 give
// rowid 10's id fourth.
QCoro::Task<QList<qint64>> Engine::identities(QString origin)
{
    auto future = runMapped([origin, views = m_views](Connection &c) {
        QList<qint64> ids;
        const std::optional<QString> table = mappedOver(origin, *views);
        // Appends to the same list on every call, so the order of the calls is the order of the
        // result. A null id adds no entry.
        const auto read = [&](const QString &where) {
            for (const Row &row : c.rows(QStringLiteral("SELECT id FROM %1%2 ORDER BY rowid")
                                             .arg(quote(origin), where)))
                if (const auto id = SQLText::integer(row.empty() ? Cell() : row[0]))
                    ids.append(*id);
        };
        if (!table) {
            read(QString());
            return ids;
        }
        // Stretch by stretch of rowids, each in rowid order, which is their position order.
        for (const RowMap::Span &stretch : stretches(*mapOf(*table, *views)))
            read(QStringLiteral(" WHERE rowid BETWEEN %1 AND %2")
                     .arg(QString::number(stretch.lo), QString::number(stretch.hi)));
        return ids;
    });
    co_return co_await future;
}
