/*
 * Appends empty rows to a table and overwrites blocks of cells in it, keeping the table, its
 * origin table of row ids and an optional view table in step. A block edit goes through two temp
 * tables: the typed text lands in _tessary_typed, is checked against the column types, then is
 * joined with the current rows into _tessary_block. That second table drives both the write and
 * the list of changes handed back. The order matters, because the old values must be gathered
 * before the write replaces them, and the check must pass before anything is cast.
 */
#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Engine/WorkTable.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

// Absent and empty text both become NULL, so a block edit can't store an empty text, not even in a
// VARCHAR column.
QString blockValue(const Cell &text)
{
    return text && !text->isEmpty() ? Engine::literal(*text) : QStringLiteral("NULL");
}

} // namespace

// Parameters are taken by value because the coroutine outlives the call, and the work holds copies
// of its own. New rows go at the end: NULL in the first column, the column default in the others.
QCoro::Task<Engine::AddedRows> Engine::addRows(QString table, QString origin,
                                               std::optional<QString> view, qint64 count, qint64 id)
{
    auto future = runMapped([table, origin, view, count, id, views = m_views](Connection &c) {
        const Relation before = describe(table, c);
        if (before.columns.isEmpty())
            throw EngineError(
                QCoreApplication::translate("Engine", "A table without columns can't get rows."));
        RowMap &map = pinned(table, origin, c, *views);
        // Both are read before the inserts: n is the place of the first new row, key the row key
        // it gets in the view. With 10 rows and a count of 3, the new places are 10 to 12.
        const qint64 n = map.rows();
        const qint64 key = map.next;
        const QString many = number(count);
        // One transaction covers the inserts, so the table, the origin and the view gain their
        // rows together or not at all.
        transaction(c, [&] {
            c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT NULL FROM range(%3)")
                          .arg(quote(table), quote(before.columns.first().name), many));
            // New rows get negative ids counting down from id: an id of 5 and a count of 3 give
            // -5, -6 and -7. The sort matters because blockChanges later matches origin rows to
            // table rows by their place.
            c.execute(
                QStringLiteral("INSERT INTO %1 SELECT -(%2 + i) FROM range(%3) r(i) ORDER BY i")
                    .arg(quote(origin), number(id), many));
            if (view)
                c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 + i FROM range(%4) r(i) "
                                         "ORDER BY i")
                              .arg(quote(*view), quote(rowKey), number(key), many));
        });
        // The range is inclusive at both ends, so a count of zero would give one that ends before
        // it starts. The map hears of the new rows after the transaction, once they exist.
        if (count > 0)
            appended(table, map, {{n, n + count - 1}}, c);
        AddedRows added;
        added.table = describe(table, c);
        if (view)
            added.view = describe(*view, table, c);
        added.first = n;
        return added;
    });
    co_return co_await future;
}

namespace {

// The new values, as text, into a work table of one text column per changed column, with each
// row's place.
void fillTyped(const Connection &c, qsizetype k, const QList<qint64> &places,
               const QList<QList<Cell>> &values)
{
    QStringList typed;
    for (qsizetype j = 0; j < k; ++j)
        typed.append(u'n' + number(j) + QStringLiteral(" VARCHAR"));
    c.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_typed (p BIGINT, ") +
              typed.join(QStringLiteral(", ")) + u')');
    // A surplus on either side is ignored. With no pairs the work table stays empty, and the later
    // steps find nothing to change.
    const qsizetype pairs = std::min(places.size(), values.size());
    // Each INSERT carries about 4000 values at most, so the statement's length stays bounded: 3
    // columns give 1333 rows a batch. Wider blocks than 4000 columns go one row at a time, since
    // the division would give 0 and the loop would not advance.
    const qsizetype batch = k > 4000 ? 1 : 4000 / std::max<qsizetype>(k, 1);
    for (qsizetype start = 0; start < pairs; start += batch) {
        QStringList items;
        for (qsizetype i = start; i < std::min(start + batch, pairs); ++i) {
            QStringList cells{number(places[i])};
            // A row with fewer values than columns is filled up with NULL, because value(j) gives
            // an empty cell past the end.
            for (qsizetype j = 0; j < k; ++j)
                cells.append(blockValue(values[i].value(j)));
            items.append(u'(' + cells.join(QStringLiteral(", ")) + u')');
        }
        c.execute(QStringLiteral("INSERT INTO _tessary_typed VALUES ") +
                  items.join(QStringLiteral(", ")));
    }
}

// The first value, in row order, that a column's type can't hold refuses the whole block.
void refuseUnfitting(const Connection &c, const QList<ColumnInfo> &columns)
{
    // Columns are tried in the order given, so a misfit in the first column is reported before one
    // higher up in the second. Text columns are skipped, as they hold whatever was typed.
    for (qsizetype j = 0; j < columns.size(); ++j) {
        if (columns[j].type.toUpper() == QLatin1StringView("VARCHAR"))
            continue;
        const QString n = u'n' + number(j);
        // TRY_CAST gives NULL where a cast fails, so a non-NULL text with a NULL cast is a misfit.
        // NULL itself fits and is left out.
        const Rows refused =
            c.rows(QStringLiteral("SELECT %1 FROM _tessary_typed WHERE %1 IS NOT NULL AND "
                                  "TRY_CAST(%1 AS %2) IS NULL ORDER BY p LIMIT 1")
                       .arg(n, columns[j].type));
        if (!refused.empty()) {
            const QString value = refused.front().front().value_or(QString());
            // All three texts go into one arg call, so a percent sign and digit inside the user's
            // value isn't taken for a placeholder.
            throw EngineError(
                QCoreApplication::translate(
                    "Engine", "“%1” doesn't fit %2, which holds %3 values. Nothing was changed.")
                    .arg(value.left(60), columns[j].name, columns[j].type.toLower()));
        }
    }
}

// Each changed row's rowid with, per column, the new value, the old one as text and whether
// they differ.
void gatherBlock(const Connection &c, const QString &table, const std::optional<QString> &view,
                 const QList<ColumnInfo> &columns)
{
    // With a view, a place is a row of the view, and its row key leads to the table's row. Without
    // one, the place is the table's rowid itself. The inner joins drop places that match no row.
    const QString key = view ? QStringLiteral("v.") + Engine::rowKey : QStringLiteral("s.p");
    const QString viewJoin = view ? QStringLiteral(" JOIN ") + Engine::quote(*view) +
                                        QStringLiteral(" v ON v.rowid = s.p")
                                  : QString();
    QStringList blockColumns;
    // The comparison is made in the column's own type, so typing 01 over an integer 1 is no
    // change. IS DISTINCT FROM also yields true or false for NULL, where a plain comparison would
    // yield NULL.
    for (qsizetype j = 0; j < columns.size(); ++j)
        blockColumns.append(QStringLiteral("s.n%1, CAST(t.%2 AS VARCHAR) AS o%1, "
                                           "CAST(s.n%1 AS %3) IS DISTINCT FROM t.%2 AS d%1")
                                .arg(number(j), Engine::quote(columns[j].name), columns[j].type));
    c.execute(
        QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_block AS SELECT %1 AS "
                       "r, %2 FROM _tessary_typed s%3 JOIN %4 t ON t.rowid = %1")
            .arg(key, blockColumns.join(QStringLiteral(", ")), viewJoin, Engine::quote(table)));
}

void writeBlock(const Connection &c, const QString &table, const QList<ColumnInfo> &columns)
{
    const bool nested = std::any_of(columns.cbegin(), columns.cend(), [](const ColumnInfo &column) {
        return Engine::isNested(column.type);
    });
    if (nested) {
        // An UPDATE would move each changed row of a nested column to the end: rebuild
        // in row order instead.
        QStringList replaced;
        // Rows outside the block have no match in the left join, so x.r is NULL and they keep
        // their value. The test is on x.r and not on the new value, because a new value may itself
        // be NULL.
        for (qsizetype j = 0; j < columns.size(); ++j)
            replaced.append(QStringLiteral("CASE WHEN x.r IS NOT NULL THEN CAST(x.n%1 AS "
                                           "%2) ELSE t.%3 END AS %3")
                                .arg(number(j), columns[j].type, Engine::quote(columns[j].name)));
        const Engine::Room room(c);
        // Sorting by the old rowid keeps each row at its place, which the origin and view tables
        // refer to. This counts on one block row per table row, as a repeated place would repeat
        // the row.
        c.execute(
            QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT t.* REPLACE (%3) FROM "
                           "%2 t LEFT JOIN _tessary_block x ON x.r = t.rowid ORDER "
                           "BY t.rowid")
                .arg(Engine::table(), Engine::quote(table), replaced.join(QStringLiteral(", "))));
        return;
    }
    QStringList assignments;
    // The plain casts rely on refuseUnfitting having passed. Each gathered row gets all its block
    // columns written, including cells whose value is the same.
    for (qsizetype j = 0; j < columns.size(); ++j)
        assignments.append(QStringLiteral("%1 = CAST(x.n%2 AS %3)")
                               .arg(Engine::quote(columns[j].name), number(j), columns[j].type));
    // Scattered rows of a large table: the update runs far faster with room.
    const Engine::Room room(c);
    c.execute(QStringLiteral("UPDATE %1 SET %2 FROM _tessary_block x WHERE %1.rowid = "
                             "x.r")
                  .arg(Engine::quote(table), assignments.join(QStringLiteral(", "))));
}

// Per column, the cells that changed: their place, their row's id, the old and the new value.
QList<QList<Engine::BlockChange>> blockChanges(const Connection &c, qsizetype k,
                                               const std::optional<QString> &origin)
{
    // A row without an entry in the origin table goes by its rowid instead.
    const QString idExpression =
        origin ? QStringLiteral("COALESCE(o.id, x.r)") : QStringLiteral("x.r");
    const QString originJoin = origin ? QStringLiteral(" LEFT JOIN (SELECT rowid AS place, "
                                                       "id FROM ") +
                                            Engine::quote(*origin) +
                                            QStringLiteral(") o ON o.place = x.r")
                                      : QString();
    QList<QList<Engine::BlockChange>> changes;
    // Each column adds a list, even an empty one, so the result's indexes match the columns passed
    // in. The new value is the text as typed, not as the column's type would write it.
    for (qsizetype j = 0; j < k; ++j) {
        QList<Engine::BlockChange> column;
        const Rows rows =
            c.rows(QStringLiteral("SELECT x.r, %1, x.o%2, x.n%2 FROM _tessary_block x%3 "
                                  "WHERE x.d%2 ORDER BY x.r")
                       .arg(idExpression, number(j), originJoin));
        for (const Row &row : rows) {
            const auto r = SQLText::integer(row[0]);
            const auto id = SQLText::integer(row[1]);
            if (!r || !id)
                continue;
            column.append({*r, *id, row[2], row[3]});
        }
        changes.append(column);
    }
    return changes;
}

} // namespace

QCoro::Task<QList<QList<Engine::BlockChange>>>
Engine::setBlock(QString table, std::optional<QString> view, std::optional<QString> origin,
                 QList<ColumnInfo> columns, QList<qint64> places, QList<QList<Cell>> values)
{
    auto future = runOn({table}, [table, view, origin, columns, places, values](Connection &c) {
        if (columns.isEmpty())
            return QList<QList<BlockChange>>();
        // Both objects live until the lambda returns, which spans blockChanges, the last reader of
        // _tessary_block.
        const WorkTable block(c, QStringLiteral("_tessary_block"));
        const WorkTable typedTable(c, QStringLiteral("_tessary_typed"));
        fillTyped(c, columns.size(), places, values);
        refuseUnfitting(c, columns);
        gatherBlock(c, table, view, columns);
        writeBlock(c, table, columns);
        return blockChanges(c, columns.size(), origin);
    });
    co_return co_await future;
}
