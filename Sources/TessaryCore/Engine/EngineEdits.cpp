/*
 * Carries out changes to a table's cells and rows: setting one or many cells, adding, deleting and
 * restoring rows, and reading a row's id. Callers name rows by position, and a map of positions
 * turns these into rowids, so a row can be appended or deleted without writing the table again. A
 * table and its origin table, which holds the ids, match row for row by rowid, so both are changed
 * alike in one transaction. The map is changed after that transaction has committed. Deletes too
 * scattered for the map, and changes to nested values, rebuild the table in row order instead.
 */
#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/WorkTable.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

#include <limits>

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

QString noLongerThere()
{
    return QCoreApplication::translate("Engine", "That row is no longer there.");
}

// "(lo, hi), (lo, hi), ..." of ranges first to first + count - 1.
QString rangeValues(const QList<Engine::RowRange> &ranges, qsizetype first, qsizetype count)
{
    QStringList items;
    for (qsizetype i = first; i < first + count; ++i)
        items.append(u'(' + number(ranges[i].lo) + QStringLiteral(", ") + number(ranges[i].hi) +
                     u')');
    return items.join(QStringLiteral(", "));
}

// Written in batches of 1000 so no single statement grows with the selection: 2500 ranges take
// three inserts, of 1000, 1000 and 500. An empty list runs no statement.
void fillRanges(const QString &table, const QList<Engine::RowRange> &ranges, const Connection &on)
{
    for (qsizetype start = 0; start < ranges.size(); start += 1000)
        on.execute(
            QStringLiteral("INSERT INTO %1 VALUES %2")
                .arg(Engine::quote(table),
                     rangeValues(ranges, start, std::min<qsizetype>(1000, ranges.size() - start))));
}

// Ranges 3 to 3 and 7 to 9 with the key rowid give (rowid = 3 OR rowid BETWEEN 7 AND 9). The list
// must not be empty, as "()" is no condition; among answers that case before it calls this.
QString rangeTerms(const QList<Engine::RowRange> &ranges, const QString &key)
{
    QStringList terms;
    for (const Engine::RowRange &range : ranges)
        terms.append(range.lo == range.hi ? key + QStringLiteral(" = ") + number(range.lo)
                                          : key + QStringLiteral(" BETWEEN ") + number(range.lo) +
                                                QStringLiteral(" AND ") + number(range.hi));
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

// A text value as SQL; a NUL character, which would end the statement's text, as chr(0).
QString textLiteral(const QString &text)
{
    if (!text.contains(QChar(0)))
        return Engine::literal(text);
    // Splitting at each NUL keeps empty pieces, so NULs at the ends or side by side survive. The
    // brackets hold the joined pieces together as one value inside a larger expression.
    QStringList pieces;
    for (const QString &piece : text.split(QChar(0)))
        pieces.append(Engine::literal(piece));
    return u'(' + pieces.join(QStringLiteral(" || chr(0) || ")) + u')';
}

// A cell without text becomes NULL, which is kept apart from an empty text.
QString textValue(const Cell &text)
{
    return text ? textLiteral(*text) : QStringLiteral("NULL");
}

// The cell at base position row, rowid key, set to text as the column's type; a value the
// type refuses is told in the person's words.
void writeCell(const QString &table, qint64 row, qint64 key, const ColumnInfo &column,
               const Cell &text, const Connection &on)
{
    // The cast makes the database judge the text, so a value that can't be read as the column's
    // type fails the statement. The value is later put in by an arg call that takes all its
    // arguments at once, so a %1 within the text isn't taken for a place to fill.
    const QString value =
        text ? QStringLiteral("CAST(%1 AS %2)").arg(textLiteral(*text), column.type)
             : QStringLiteral("NULL");
    try {
        if (Engine::isNested(column.type)) {
            // An UPDATE would move the row to the end: rebuild in row order instead.
            const Engine::Room room(on);
            // This branch compares rowid with row, not key, so the table must be in row order when
            // it runs; setCell sees to that with runOn. REPLACE keeps the column's name and place,
            // and ORDER BY keeps the rows' positions.
            on.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT * REPLACE (CASE WHEN rowid = %3 THEN %4 ELSE %5 END AS %5) FROM %2 ORDER BY rowid)")
                           .arg(Engine::table(), Engine::quote(table), number(row), value,
                                Engine::quote(column.name)));
            Engine::checkpoint(on);
        } else {
            on.execute(
                QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = %4")
                    .arg(Engine::quote(table), Engine::quote(column.name), value, number(key)));
        }
    } catch (const EngineError &error) {
        // The database's own message goes to the log; the person is told the text, the column and
        // its type.
        qCInfo(lcEngine) << "cell change refused:" << error.message;
        throw EngineError(
            QCoreApplication::translate("Engine", "“%1” doesn't fit %2, which holds %3 values.")
                .arg(text.value_or(QString()), column.name, column.type.toLower()));
    }
}

} // namespace

bool Engine::isNested(const QString &type)
{
    // A list or array is known by its closing bracket, so INTEGER[], INTEGER[3] and STRUCT(a
    // INTEGER)[] all count as nested. Case and outer spaces don't matter. The answer decides
    // between an update in place and a rebuild.
    const QString upper = type.trimmed().toUpper();
    return upper.startsWith(QLatin1StringView("STRUCT(")) ||
           upper.startsWith(QLatin1StringView("MAP(")) ||
           upper.startsWith(QLatin1StringView("UNION(")) || upper.endsWith(u']');
}

// Runs work between BEGIN and COMMIT. Any exception, also one from COMMIT, rolls back and is
// thrown on. Work must not start a transaction itself, since they don't nest, and must not change
// a row map, since a rollback undoes only what the database holds.
void Engine::transaction(const Connection &on, const std::function<void()> &work)
{
    on.execute(QStringLiteral("BEGIN"));
    try {
        work();
        on.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            on.execute(QStringLiteral("ROLLBACK"));
        } catch (const EngineError &error) {
            // A failed rollback is only logged, so the caller gets the error that stopped the work
            // and not this later one.
            qCWarning(lcEngine) << "rollback failed:" << error.message;
        }
        throw;
    }
}

// Takes a position, finds its rowid, and reads the cell as text before and after the write with
// one and the same query. The updated text is thus the value as the database holds it: "007"
// written to an INTEGER column comes back as "7".
QCoro::Task<Engine::CellChange> Engine::setCell(QString table, qint64 row,
                                                std::optional<ViewRow> view, ColumnInfo column,
                                                Cell text)
{
    Q_UNUSED(view); // the caller's shown row; the statements need only the base position
    const auto body = [table, row, column, text, views = m_views](Connection &c) {
        const std::optional<qint64> key = keyAt(table, row, *views);
        if (!key)
            throw EngineError(noLongerThere());
        const QString read = QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM %2 WHERE rowid = %3")
                                 .arg(quote(column.name), quote(table), number(*key));
        const Rows before = c.rows(read);
        // A key from the map isn't enough: without a row under it there would be no old value to
        // give back, and the update would change nothing without a word.
        if (before.empty())
            throw EngineError(noLongerThere());
        writeCell(table, row, *key, column, text, c);
        // The rowid still names the same row: a plain update leaves the row in place, and the
        // nested rebuild keeps the number and order of the rows.
        const Rows after = c.rows(read);
        CellChange change;
        change.old = before.front().front();
        change.updated = after.empty() ? Cell() : after.front().front();
        return change;
    };
    // The nested rebuild reads rowids as positions; an update in place touches only its row.
    auto future = isNested(column.type) ? runOn({table}, body) : runMapped(body);
    co_return co_await future;
}

// Reads the id column of the table or view named by of. When mappedOver names a table, row is a
// position that has to go through that table's map; otherwise row is used as the rowid itself.
QCoro::Task<qint64> Engine::identity(QString of, qint64 row)
{
    auto future = runMapped([of, row, views = m_views](Connection &c) {
        const std::optional<QString> table = mappedOver(of, *views);
        const std::optional<qint64> key = table ? keyAt(*table, row, *views) : row;
        const std::optional<qint64> id =
            key ? SQLText::integer(c.scalar(QStringLiteral("SELECT id FROM %1 WHERE rowid = %2")
                                                .arg(quote(of), number(*key))))
                : std::nullopt;
        // No key for the position, no row under the key and an id that isn't an integer all end
        // here.
        if (!id)
            throw EngineError(noLongerThere());
        return *id;
    });
    co_return co_await future;
}

// Makes the map ahead of the first row edit, so that edit needn't wait for it. Nothing depends on
// this having run: addRow, deleteRows and restoreRows call pinned themselves, which is why an
// error here is only logged.
QCoro::Task<void> Engine::prepareRows(QString table, QString origin)
{
    auto future = runMapped([table, origin, views = m_views](Connection &c) {
        if (mapOf(table, *views))
            return;
        try {
            pinned(table, origin, c, *views);
        } catch (const EngineError &error) {
            // The table closed meanwhile; its first row edit, if any, makes the map itself.
            qCDebug(lcEngine) << "rows not prepared:" << error.message;
        }
    });
    co_await future;
}

QCoro::Task<Engine::AddedRow> Engine::addRow(QString table, QString origin,
                                             std::optional<QString> view,
                                             std::optional<qint64> after, qint64 id)
{
    auto future = runMapped([table, origin, view, after, id, views = m_views](Connection &c) {
        RowMap &map = pinned(table, origin, c, *views);
        const qint64 n = map.rows();
        // The rowid the new row is going to have, read before the insert because the view's entry
        // must name it within the same transaction.
        const qint64 key = map.next;
        // Positions count from 0. With n = 10, after = 3 puts the row at 4, while after = 9, a
        // negative after or none puts it at 10, behind the last row.
        AddedRow added;
        // Through a view the new row goes last, where the view shows it.
        added.row = !view && after && *after >= 0 && *after < n - 1 ? *after + 1 : n;
        transaction(c, [&] {
            // The row is physically last in the table wherever it is shown; the map alone gives it
            // its position. Its id goes last into the origin table too, which keeps the rowids of
            // both in step.
            c.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quote(table)));
            c.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quote(origin), number(id)));
            if (view)
                c.execute(QStringLiteral("INSERT INTO %1 (__tessary_row) VALUES (%2)")
                              .arg(quote(*view), number(key)));
        });
        // Done after the commit, so a refused insert leaves the map as it was.
        appended(table, map, {{added.row, added.row}}, c);
        added.table = describe(table, c);
        if (view)
            added.view = describe(*view, table, c);
        return added;
    });
    co_return co_await future;
}

// Builds a condition on rowid for a selection, and tells by plain whether it consists of direct
// comparisons alone. Past 300 ranges the condition reads _tessary_ranges, which has to stay until
// the caller's statements have run. An empty list gives no usable condition, so a caller must
// replace it.
Engine::Picked Engine::picking(const QList<RowRange> &ranges, const std::optional<QString> &through,
                               const Connection &on)
{
    Picked picked;
    if (ranges.size() <= 300) {
        QStringList terms;
        for (const RowRange &range : ranges)
            terms.append(range.lo == range.hi
                             ? QStringLiteral("rowid = ") + number(range.lo)
                             : QStringLiteral("rowid BETWEEN ") + number(range.lo) +
                                   QStringLiteral(" AND ") + number(range.hi));
        picked.condition = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
        picked.plain = true;
    } else {
        on.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_ranges (lo BIGINT, hi BIGINT)")
                       .arg(table()));
        fillRanges(QStringLiteral("_tessary_ranges"), ranges, on);
        // range leaves out its end, hence hi + 1: lo 5 and hi 7 unfold to 5, 6 and 7.
        picked.condition =
            QStringLiteral("rowid IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_ranges)");
        picked.plain = false;
    }
    if (through) {
        // Two different rowids meet here. The inner condition picks the view's own rows, and their
        // __tessary_row values are rowids of the table beneath, which the outer one compares.
        picked.condition = QStringLiteral("rowid IN (SELECT __tessary_row FROM %1 WHERE %2)")
                               .arg(quote(*through), picked.condition);
        picked.plain = false;
    }
    return picked;
}

// Like picking, but for a key of the caller's choice and with its own work table, _tessary_chosen.
// The caller has to keep that table until the condition has been used, and to drop it.
QString Engine::among(const QList<RowRange> &ranges, const QString &key, const Connection &on)
{
    // No ranges choose no rows; joining zero terms would give broken SQL.
    if (ranges.isEmpty())
        return QStringLiteral("false");
    if (ranges.size() <= 300)
        return rangeTerms(ranges, key);
    on.execute(
        QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_chosen (lo BIGINT, hi BIGINT)"));
    fillRanges(QStringLiteral("_tessary_chosen"), ranges, on);
    return QStringLiteral("%1 IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_chosen)").arg(key);
}

namespace {

// Runs of consecutive values of a selection of one BIGINT column, in rising order: at most
// limit of them, and limit + 1 when there are more.
std::vector<RowMap::Span> islands(const QString &values, const Connection &on, qint64 limit)
{
    // Most often one run (a block of rows, a row alone): then its ends say it all.
    const Rows ends = on.rows(
        QStringLiteral("SELECT min(v), max(v), count(DISTINCT v) FROM (%1) s(v)").arg(values));
    // Values 4, 5, 6 and 6 have the ends 4 and 6 and three distinct values; 6 - 4 + 1 is 3, so
    // they are one run without gaps. NULLs don't count, and a selection without values gives no
    // runs.
    if (!ends.empty() && ends.front().size() == 3) {
        const std::optional<qint64> lo = SQLText::integer(ends.front()[0]);
        const std::optional<qint64> hi = SQLText::integer(ends.front()[1]);
        const qint64 count = SQLText::integer(ends.front()[2]).value_or(-1);
        if (count == 0)
            return {};
        if (lo && hi && *hi - *lo + 1 == count)
            return {{*lo, *hi}};
    }
    // Within a run, value and row number rise together, so their difference stays the same: 3, 4,
    // 5, 9, 10 less 1 to 5 gives 2, 2, 2, 5, 5, so the runs are 3 to 5 and 9 to 10. DISTINCT is
    // needed because a repeated value would shift the numbers and split a run. Since limit + 1 is
    // worked out here, limit must be below the largest qint64.
    const Rows rows = on.rows(QStringLiteral(R"(SELECT min(v), max(v) FROM (
    SELECT v, v - row_number() OVER (ORDER BY v) AS g FROM (SELECT DISTINCT v FROM (%1) s(v) WHERE v IS NOT NULL)
) GROUP BY g ORDER BY min(v) LIMIT %2)")
                                  .arg(values, number(limit + 1)));
    std::vector<RowMap::Span> spans;
    spans.reserve(rows.size());
    // A bound that can't be read falls back to 0 or -1; with both missing the run is empty.
    for (const Row &row : rows)
        spans.push_back(
            {SQLText::integer(row.at(0)).value_or(0), SQLText::integer(row.at(1)).value_or(-1)});
    return spans;
}

// Past this many runs of rows a delete puts the table back in order and rebuilds it.
constexpr qint64 manyRuns = 20000;

// The positions of the rows chosen through a view, by their keys in the view's table, as
// runs in position order.
std::vector<RowMap::Span> spansThrough(const RowMap &map, const Engine::RowsAt &at,
                                       const Connection &on)
{
    // Declared first, so the work table that among may fill lasts until the query on it has run.
    const WorkTable chosen(on, QStringLiteral("_tessary_chosen"));
    const std::vector<RowMap::Span> keys = islands(
        QStringLiteral("SELECT __tessary_row FROM %1 WHERE %2")
            .arg(Engine::quote(*at.through), Engine::among(at.ranges, QStringLiteral("rowid"), on)),
        on, manyRuns);
    // One run of keys can lie at several places in the table, so the map may answer with several
    // pieces for it.
    std::vector<RowMap::Keys> found;
    for (const RowMap::Span &run : keys)
        for (const RowMap::Keys &k : map.positionsOf(run.lo, run.hi))
            found.push_back(k);
    // The pieces come in key order, which differs from position order once rows have been added in
    // between. The joining below compares with the last span alone and so needs them sorted by
    // position.
    std::sort(found.begin(), found.end(),
              [](const RowMap::Keys &a, const RowMap::Keys &b) { return a.at < b.at; });
    std::vector<RowMap::Span> spans;
    // Pieces that follow on from each other become one span: 3 rows at 10 and 2 rows at 13 give 10
    // to 14.
    for (const RowMap::Keys &k : found) {
        if (!spans.empty() && spans.back().hi + 1 == k.at)
            spans.back().hi = k.at + k.count() - 1;
        else
            spans.push_back({k.at, k.at + k.count() - 1});
    }
    return spans;
}

// Ranges of positions, sorted, the ones that touch or overlap joined.
std::vector<RowMap::Span> joinedRanges(const QList<Engine::RowRange> &ranges)
{
    // A range whose lo is above its hi holds no rows and is left out.
    std::vector<RowMap::Span> spans;
    for (const Engine::RowRange &range : ranges)
        if (range.lo <= range.hi)
            spans.push_back({range.lo, range.hi});
    std::sort(spans.begin(), spans.end(),
              [](const RowMap::Span &a, const RowMap::Span &b) { return a.lo < b.lo; });
    std::vector<RowMap::Span> joined;
    for (const RowMap::Span &span : spans) {
        // The + 1 joins ranges that merely touch: 0 to 4 and 5 to 9 become 0 to 9. Taking the
        // larger hi keeps a range inside another from shortening it: 0 to 9 with 2 to 3 stays 0 to
        // 9.
        if (!joined.empty() && span.lo <= joined.back().hi + 1)
            joined.back().hi = std::max(joined.back().hi, span.hi);
        else
            joined.push_back(span);
    }
    return joined;
}

// The positions a delete takes out, sorted and apart; none when they are too scattered.
std::optional<std::vector<RowMap::Span>>
positionsToDelete(const RowMap &map, const Engine::RowsAt &at, const Connection &on)
{
    // A list of positions goes before a view, and a view before plain ranges; deleteInOrder keeps
    // to the same order. Plain ranges are positions already and need no query.
    std::vector<RowMap::Span> spans;
    if (at.listed)
        spans =
            islands(QStringLiteral("SELECT __tessary_pos FROM %1").arg(Engine::quote(*at.listed)),
                    on, manyRuns);
    else if (at.through)
        spans = spansThrough(map, at, on);
    else
        spans = joinedRanges(at.ranges);
    // No value means too many runs, which sends the caller to the rebuild; an empty vector means
    // there is nothing to take out.
    if (qint64(spans.size()) > manyRuns)
        return std::nullopt;
    return spans;
}

// A delete that rebuilds the table and its origin table without the rows, in row order.
Relation deleteInOrder(const QString &table, const QString &origin,
                       const std::optional<QString> &bin, const Engine::RowsAt &at,
                       const Connection &c)
{
    // The table must have been put back in row order, since every condition here takes a rowid for
    // a position.
    const Engine::Room room(c);
    {
        // Dropped ahead of the checkpoint, which then writes out what they took.
        const WorkTable rangesTable(c, QStringLiteral("_tessary_ranges"));
        const WorkTable listedTable(c, QStringLiteral("_tessary_listed"));
        Engine::keepOrigin(origin, table, c);
        Engine::Picked picked = Engine::picking(at.ranges, at.through, c);
        // A condition that goes through a subquery gives no promise about the order of the rows
        // kept, so the rebuild then sorts by rowid.
        bool ordered = !picked.plain;
        if (at.listed) {
            // Works on a copy, so the condition still reads the same list if bin names the listed
            // table, which the first statement below replaces. The condition from picking is
            // dropped whole, so the ranges may be empty in this case.
            c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_listed AS SELECT "
                                     "__tessary_pos AS place FROM %2")
                          .arg(Engine::table(), Engine::quote(*at.listed)));
            picked.condition = QStringLiteral("rowid IN (SELECT place FROM _tessary_listed)");
            ordered = true;
        }
        const QString suffix = ordered ? QStringLiteral(" ORDER BY rowid") : QString();
        const QString &condition = picked.condition;
        // The bin is filled first, while the rows are still there and rowids still are their old
        // positions. The rebuilds number the rows anew: of rows 0 to 4 without 1 and 3, the old 2
        // and 4 become 1 and 2.
        Engine::transaction(c, [&] {
            if (bin)
                c.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT d.*, i.id AS __tessary_id
FROM (SELECT rowid AS __tessary_pos, * FROM %3 WHERE %5) d
JOIN (SELECT rowid AS place, id FROM %4 WHERE %5) i ON i.place = d.__tessary_pos)")
                              .arg(Engine::table(), Engine::quote(*bin), Engine::quote(table),
                                   Engine::quote(origin), condition));
            const QString keep =
                QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 FROM %2 WHERE NOT (%4)%5");
            // The origin table loses the same rows under the same condition and order, so its ids
            // match the table's rows by rowid again.
            c.execute(keep.arg(Engine::table(), Engine::quote(origin), QStringLiteral("id"),
                               condition, suffix));
            c.execute(keep.arg(Engine::table(), Engine::quote(table), QStringLiteral("*"),
                               condition, suffix));
        });
    }
    Engine::checkpoint(c);
    return Engine::describe(table, c);
}

} // namespace

// Deletes in place by rowid when the chosen positions form a moderate number of runs, and
// otherwise puts the table back in order and rebuilds it. With a bin, the rows are kept there with
// their positions and ids for restoreRows.
QCoro::Task<Relation> Engine::deleteRows(QString table, QString origin, std::optional<QString> bin,
                                         RowsAt at)
{
    auto future = runMapped([table, origin, bin, at, views = m_views](Connection &c) {
        if (at.ranges.isEmpty() && !at.listed)
            throw EngineError(
                QCoreApplication::translate("Engine", "Those rows are no longer there."));
        RowMap &map = pinned(table, origin, c, *views);
        const std::optional<std::vector<RowMap::Span>> spans = positionsToDelete(map, at, c);
        if (!spans) {
            putBack(table, c, *views);
            return deleteInOrder(table, origin, bin, at, c);
        }
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        // The same rows described twice: with a bare rowid for statements on one table, and with
        // t.rowid for the bin's join, where a bare one could mean either side.
        const Placed where = placed(map.keysAt(*spans), QStringLiteral("rowid"), c);
        const Placed rows = placed(map.keysAt(*spans), QStringLiteral("t.rowid"), c);
        transaction(c, [&] {
            // Filled before the deletes, which take away what it reads. pinKey is left out so that
            // the bin holds the position, the table's own columns and the id, which is the layout
            // restoreRows takes apart.
            if (bin)
                c.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT %3 AS __tessary_pos, t.* EXCLUDE (%4), o.id AS __tessary_id
FROM %5 t%6 JOIN (SELECT rowid AS place, id FROM %7 WHERE %8) o ON o.place = t.rowid WHERE %9)")
                              .arg(Engine::table(), quote(*bin), rows.position, pinKey,
                                   quote(table), rows.join, quote(origin), where.condition,
                                   rows.condition));
            c.execute(
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(quote(origin), where.condition));
            c.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quote(table), where.condition));
        });
        // Comes after the commit: a rolled back delete must leave the map still knowing these
        // positions.
        map.erase(*spans);
        return describe(table, c);
    });
    co_return co_await future;
}

// Appends the bin's rows to the table and their ids to the origin table, then lets the map show
// them at their former positions. The map must be as it was right after the delete for these
// positions to be the right ones.
QCoro::Task<Engine::RestoredRows> Engine::restoreRows(QString table, QString origin, QString bin)
{
    auto future = runMapped([table, origin, bin, views = m_views](Connection &c) {
        RowMap &map = pinned(table, origin, c, *views);
        // Here every run is needed, so the limit is as large as islands can take: it adds 1, which
        // would overflow at the maximum itself.
        const std::vector<RowMap::Span> back =
            islands(QStringLiteral("SELECT __tessary_pos FROM %1").arg(quote(bin)), c,
                    std::numeric_limits<qint64>::max() - 1);
        RestoredRows restored;
        restored.first = back.empty() ? 0 : back.front().lo;
        // The insert pairs these names with the bin's columns by order, so both must have the same
        // columns in the same order.
        QStringList names;
        for (const ColumnInfo &column : describe(table, c).columns)
            names.append(quote(column.name));
        // Both inserts sort by position, so a row and its id land at the same place in their
        // tables. The runs in back rise in the same order: rows from positions 2 and 5 are
        // appended in that order and given 2 and 5 again.
        transaction(c, [&] {
            c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT * EXCLUDE (__tessary_pos, "
                                     "__tessary_id) FROM %3 ORDER BY __tessary_pos")
                          .arg(quote(table), names.join(QStringLiteral(", ")), quote(bin)));
            c.execute(QStringLiteral("INSERT INTO %1 SELECT __tessary_id FROM %2 ORDER BY "
                                     "__tessary_pos")
                          .arg(quote(origin), quote(bin)));
            // The values are back in the table, so the bin shrinks to the positions. That is the
            // column a delete reads from a listed table.
            c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT __tessary_pos FROM %2")
                          .arg(Engine::table(), quote(bin)));
        });
        // Back in the order of their former positions, which the map gives them again.
        appended(table, map, back, c);
        restored.table = describe(table, c);
        return restored;
    });
    co_return co_await future;
}

// Unlike setCell, a position without a row is passed over and not an error. The values go in with
// one statement, so a single one that the type refuses leaves the whole column as it was.
QCoro::Task<void> Engine::setCells(QString table, ColumnInfo column, QList<CellText> cells)
{
    const auto body = [table, column, cells, views = m_views](Connection &c) {
        QList<KeyedText> keyed;
        keyed.reserve(cells.size());
        for (const CellText &cell : cells)
            if (const std::optional<qint64> key = keyAt(table, cell.row, *views))
                keyed.append({*key, cell.text});
        try {
            set(keyed, table, column.name, column.type, QStringLiteral("rowid"), c);
            if (isNested(column.type))
                checkpoint(c);
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "cell changes refused:" << error.message;
            throw EngineError(
                QCoreApplication::translate(
                    "Engine", "Some of those values don't fit %1, which holds %2 values.")
                    .arg(column.name, column.type.toLower()));
        }
    };
    // Nested values are rebuilt in row order; others change in place.
    auto future = isNested(column.type) ? runOn({table}, body) : runMapped(body);
    co_await future;
}

// Loads the new values into a work table and applies them in one statement, matching them by key,
// which is either rowid or the name of a column of the table.
void Engine::set(const QList<KeyedText> &cells, const QString &in, const QString &column,
                 const QString &type, const QString &key, const Connection &on)
{
    if (cells.isEmpty())
        return;
    const WorkTable work(on, QStringLiteral("_tessary_cells"));
    on.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_cells (k BIGINT, v VARCHAR)"));
    // Batches of 500 bound the length of a statement: 1200 cells take three inserts.
    for (qsizetype start = 0; start < cells.size(); start += 500) {
        QStringList items;
        for (qsizetype i = start; i < std::min<qsizetype>(start + 500, cells.size()); ++i)
            items.append(u'(' + number(cells[i].key) + QStringLiteral(", ") +
                         textValue(cells[i].text) + u')');
        on.execute(QStringLiteral("INSERT INTO _tessary_cells VALUES %1")
                       .arg(items.join(QStringLiteral(", "))));
    }
    if (isNested(type)) {
        // An UPDATE would move each changed row to the end: rebuild in row order, the last
        // value given for a key winning as it would in a row of updates.
        const QString keyref = key == QLatin1StringView("rowid")
                                   ? QStringLiteral("t.rowid")
                                   : QStringLiteral("t.") + quote(key);
        const Room room(on);
        // The join must find at most one value for a row, or the row would be written twice; of
        // (5, '[1]') and (5, '[2]') just the later is kept. Testing x.k and not x.v tells a cell
        // set to NULL from a row that isn't changed at all.
        on.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT t.* REPLACE (CASE WHEN x.k IS NOT NULL THEN CAST(x.v AS %3) ELSE t.%4 END AS %4)
FROM %2 t LEFT JOIN (
    SELECT k, v FROM _tessary_cells QUALIFY row_number() OVER (PARTITION BY k ORDER BY rowid DESC) = 1
) x ON %5 = x.k ORDER BY t.rowid)")
                       .arg(table(), quote(in), type, quote(column), keyref));
    } else {
        // The key is written with the table's name because _tessary_cells has a rowid too, and a
        // bare one would be ambiguous.
        const QString keyref = key == QLatin1StringView("rowid")
                                   ? quote(in) + QStringLiteral(".rowid")
                                   : quote(in) + u'.' + quote(key);
        on.execute(QStringLiteral("UPDATE %1 SET %2 = CAST(x.v AS %3) FROM _tessary_cells x "
                                  "WHERE %4 = x.k")
                       .arg(quote(in), quote(column), type, keyref));
    }
}
