#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/DuckStream.h"
#include "Engine/WorkTable.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

QString pinIndex(const QString &table)
{
    return Engine::quote(table + QStringLiteral("__tessary_pin"));
}

bool exists(const QString &table, const Connection &on)
{
    return !on.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = %1")
                        .arg(Engine::literal(table)))
                .empty();
}

QString term(const QString &rowid, qint64 lo, qint64 hi)
{
    return lo == hi ? QStringLiteral("%1 = %2").arg(rowid, number(lo))
                    : QStringLiteral("%1 BETWEEN %2 AND %3").arg(rowid, number(lo), number(hi));
}

QString shifted(const QString &rowid, qint64 by)
{
    if (by == 0)
        return rowid;
    return by > 0 ? QStringLiteral("(%1 + %2)").arg(rowid, number(by))
                  : QStringLiteral("(%1 - %2)").arg(rowid, number(-by));
}

// A search over runs (in rowid order, at least one) by rowid, halving them at each step; leaf
// gives the value for the rowids of the run a search ends at.
QString byRuns(const std::vector<RowMap::Keys> &runs, const QString &rowid,
               const std::function<QString(const RowMap::Keys &)> &leaf)
{
    const std::function<QString(size_t, size_t)> tree = [&](size_t lo, size_t hi) -> QString {
        if (hi - lo == 1)
            return leaf(runs[lo]);
        const size_t mid = (lo + hi) / 2;
        return QStringLiteral("CASE WHEN %1 < %2 THEN %3 ELSE %4 END")
            .arg(rowid, number(runs[mid].lo), tree(lo, mid), tree(mid, hi));
    };
    return tree(0, runs.size());
}

// The runs in position order, cut where rowids pass the spine: a piece below it is of the
// table's own rows, one above it of rows added since.
std::vector<RowMap::Keys> pieces(const RowMap &map)
{
    std::vector<RowMap::Keys> cut;
    qint64 at = 0;
    for (const RowMap::Run &run : map.runs()) {
        const qint64 last = run.key + run.count - 1;
        if (run.key < map.spine && last >= map.spine) {
            cut.push_back({run.key, map.spine - 1, at});
            cut.push_back({map.spine, last, at + (map.spine - run.key)});
        } else {
            cut.push_back({run.key, last, at});
        }
        at += run.count;
    }
    return cut;
}

} // namespace

std::vector<RowMap::Span> Engine::stretches(const RowMap &map)
{
    std::vector<RowMap::Span> out;
    bool open = false;
    for (const RowMap::Keys &piece : pieces(map)) {
        if (piece.lo < map.spine) {
            if (open)
                out.back().hi = piece.hi;
            else
                out.push_back({piece.lo, piece.hi});
            open = true;
        } else {
            out.push_back({piece.lo, piece.hi});
            open = false;
        }
    }
    return out;
}

namespace {

// Added rows, each with the table's own row it follows (its anchor, -1 ahead of all) and its
// place among the added rows after that anchor (from 1).
struct Stray {
    qint64 lo = 0;
    qint64 hi = 0;
    qint64 anchor = -1;
    qint64 place = 1;
};

std::vector<Stray> strays(const RowMap &map)
{
    std::vector<Stray> found;
    qint64 anchor = -1;
    qint64 after = 0;
    for (const RowMap::Keys &piece : pieces(map)) {
        if (piece.lo < map.spine) {
            anchor = piece.hi;
            after = 0;
            continue;
        }
        found.push_back({piece.lo, piece.hi, anchor, after + 1});
        after += piece.count();
    }
    return found;
}

QStringList orderTerms(const RowMap &map, const QString &rowid, const std::vector<Stray> &added)
{
    if (added.empty())
        return {rowid};
    const QString own = QStringLiteral("WHEN %1 < %2 THEN ").arg(rowid, number(map.spine));
    QString anchor = QStringLiteral("CASE ") + own + rowid;
    QString place = QStringLiteral("CASE ") + own + QStringLiteral("0");
    for (const Stray &stray : added) {
        const QString when = QStringLiteral(" WHEN %1 THEN ").arg(term(rowid, stray.lo, stray.hi));
        anchor += when + number(stray.anchor);
        place += when + shifted(rowid, stray.place - stray.lo);
    }
    return {anchor + QStringLiteral(" END"), place + QStringLiteral(" END")};
}

// The same order as orderTerms in one BIGINT term, which sorts as fast as the rowid alone: a
// table's own row r as r * step, an added row as its anchor's key plus its place, every place
// below step. Absent when the keys wouldn't fit.
std::optional<QString> orderKey(const RowMap &map, const QString &rowid,
                                const std::vector<Stray> &added)
{
    qint64 most = 0;
    for (const Stray &stray : added)
        most = std::max(most, stray.place + (stray.hi - stray.lo));
    qint64 step = 1;
    while (step <= most)
        step *= 2;
    if (step > (qint64(1) << 30) || map.spine >= (qint64(1) << 32))
        return std::nullopt;
    const QString times = QStringLiteral(" * ") + number(step);
    QString key =
        QStringLiteral("CASE WHEN %1 < %2 THEN %1%3").arg(rowid, number(map.spine), times);
    for (const Stray &stray : added)
        key += QStringLiteral(" WHEN %1 THEN %2")
                   .arg(term(rowid, stray.lo, stray.hi),
                        shifted(rowid, stray.anchor * step + stray.place - stray.lo));
    return key + QStringLiteral(" END");
}

void fillRuns(const QString &table, const std::vector<RowMap::Keys> &keys, const Connection &on)
{
    on.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE %1 (lo BIGINT, hi BIGINT, p BIGINT)")
                   .arg(table));
    for (size_t start = 0; start < keys.size(); start += 1000) {
        QStringList items;
        for (size_t i = start; i < std::min(keys.size(), start + 1000); ++i)
            items.append(QStringLiteral("(%1, %2, %3)")
                             .arg(number(keys[i].lo), number(keys[i].hi), number(keys[i].at)));
        on.execute(QStringLiteral("INSERT INTO %1 VALUES %2")
                       .arg(table, items.join(QStringLiteral(", "))));
    }
}

// Rebuilds a table in position order from its rowids, read stretch by stretch.
void rebuild(const QString &table, const QString &columns, const RowMap &map, const Connection &on)
{
    const QString t = Engine::quote(table);
    const std::vector<RowMap::Span> read = Engine::stretches(map);
    if (read.size() <= 1) {
        // A plain scan keeps rowid order.
        on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 FROM %2")
                       .arg(Engine::table(), t, columns));
        return;
    }
    if (read.size() > 1000) {
        on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 FROM %2 ORDER BY %4")
                       .arg(Engine::table(), t, columns,
                            orderTerms(map, QStringLiteral("rowid"), strays(map))
                                .join(QStringLiteral(", "))));
        return;
    }
    const QString next = Engine::quote(table + QStringLiteral("__tessary_next"));
    for (size_t i = 0; i < read.size(); ++i) {
        const QString where = term(QStringLiteral("rowid"), read[i].lo, read[i].hi);
        if (i == 0)
            on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 FROM %4 WHERE %5")
                           .arg(Engine::table(), next, columns, t, where));
        else
            on.execute(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3 WHERE %4")
                           .arg(next, columns, t, where));
    }
    on.execute(QStringLiteral("DROP TABLE %1").arg(t));
    on.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(next, t));
}

// Past so many runs the expression costs more to plan than the bucketed join.
constexpr size_t mostPlacedRuns = 1024;

// The position of rowid under runs (in rowid order), or -1 where no run holds it.
QString placedOrNowhere(const std::vector<RowMap::Keys> &runs, const QString &rowid)
{
    if (runs.empty())
        return QStringLiteral("-1");
    return byRuns(runs, rowid, [&rowid](const RowMap::Keys &run) {
        return QStringLiteral("CASE WHEN %1 THEN %2 ELSE -1 END")
            .arg(term(rowid, run.lo, run.hi), shifted(rowid, run.at - run.lo));
    });
}

// A view table's rowids of a table put back in order, turned into positions; a rowid with no
// row (a row deleted since the view was made) points nowhere.
void renumberView(const QString &view, const RowMap &map, const Connection &on)
{
    const std::vector<RowMap::Keys> runs = map.positionsOf(0, map.next);
    const QString v = Engine::quote(view);
    if (runs.size() <= mostPlacedRuns) {
        // Written once, in its own order, where updating every row in place is written twice.
        on.execute(
            QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 AS %4 FROM %2")
                .arg(Engine::table(), v, placedOrNowhere(runs, Engine::rowKey), Engine::rowKey));
        return;
    }
    const WorkTable work(on, QStringLiteral("_tessary_runs"));
    const WorkTable buckets(on, QStringLiteral("_tessary_buckets"));
    fillRuns(QStringLiteral("_tessary_runs"), runs, on);
    // Rowids gathered by buckets, so the join is on equality.
    on.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_buckets AS SELECT "
                              "unnest(range(lo // 65536, hi // 65536 + 1)) AS b, lo, hi, p FROM "
                              "_tessary_runs"));
    const QString row = v + u'.' + Engine::rowKey;
    on.execute(QStringLiteral("UPDATE %1 SET %2 = -2 - %2").arg(v, Engine::rowKey));
    on.execute(QStringLiteral("UPDATE %1 SET %2 = r.p + (-2 - %3) - r.lo FROM _tessary_buckets r "
                              "WHERE (-2 - %3) // 65536 = r.b AND (-2 - %3) BETWEEN r.lo AND r.hi")
                   .arg(v, Engine::rowKey, row));
    on.execute(QStringLiteral("UPDATE %1 SET %2 = -1 WHERE %2 < -1").arg(v, Engine::rowKey));
}

void pin(const QString &table, const QString &expression, const Connection &on)
{
    on.execute(QStringLiteral("CREATE INDEX %1 ON %2 ((%3))")
                   .arg(pinIndex(table), Engine::quote(table), expression));
}

// What a mapped table's pin indexes: its pin column, which is always empty.
QString tablePin()
{
    return QStringLiteral("CASE WHEN %1 THEN 1 END").arg(Engine::pinKey);
}

QString originPin()
{
    return QStringLiteral("CASE WHEN id IS NULL AND id IS NOT NULL THEN 1 END");
}

// The rowids a table holds, told by their count and ends.
QString rowidsOf(const QString &table, const Connection &on)
{
    const Rows found = on.rows(QStringLiteral("SELECT [count(*), min(rowid), max(rowid)]::VARCHAR "
                                              "FROM %1")
                                   .arg(Engine::quote(table)));
    return found.empty() || found.front().empty() ? QString()
                                                  : found.front().front().value_or(QString());
}

// An origin table made again beside a mapped table, sharing its rowids: each row's id is its
// position. False when the map has too many runs for it; then the table is put back instead.
bool originAgain(const QString &origin, const QString &table, RowMap &map, const Connection &on)
{
    const std::vector<RowMap::Keys> runs = map.positionsOf(0, map.next);
    if (runs.size() > 2000)
        return false;
    const QString o = Engine::quote(origin);
    // Rows of no id stand where rows of the table were deleted, so that every rowid of the
    // table is one here too. They are committed before they go: a row appended and deleted in
    // one transaction never takes a rowid, which would move every later row's.
    Engine::transaction(on, [&] {
        on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 (id BIGINT)").arg(Engine::table(), o));
        const auto gap = [&](qint64 n) {
            if (n > 0)
                on.execute(
                    QStringLiteral("INSERT INTO %1 SELECT NULL FROM range(%2)").arg(o, number(n)));
        };
        qint64 k = 0;
        for (const RowMap::Keys &run : runs) {
            gap(run.lo - k);
            on.execute(QStringLiteral("INSERT INTO %1 SELECT %2 FROM range(%3, %4)")
                           .arg(o, shifted(QStringLiteral("range"), run.at - run.lo),
                                number(run.lo), number(run.hi + 1)));
            k = run.hi + 1;
        }
        gap(map.next - k);
        // The pin keeps a checkpoint from closing the gaps once their rows are gone.
        pin(origin, originPin(), on);
    });
    on.execute(QStringLiteral("DELETE FROM %1 WHERE id IS NULL").arg(o));
    if (rowidsOf(origin, on) != rowidsOf(table, on)) {
        qCCritical(lcEngine) << "origin table made again beside" << table << "holds other rowids";
        on.execute(QStringLiteral("DROP TABLE %1").arg(o));
        return false;
    }
    map.origin = origin;
    return true;
}

} // namespace

const RowMap *Engine::mapOf(const QString &table, const Views &in)
{
    const auto found = in.maps.constFind(table);
    return found == in.maps.constEnd() ? nullptr : &*found;
}

std::optional<QString> Engine::mappedOver(const QString &origin, const Views &in)
{
    for (auto it = in.maps.constBegin(); it != in.maps.constEnd(); ++it)
        if (it->origin == origin)
            return it.key();
    return std::nullopt;
}

bool Engine::dense(const QString &table, const Views &in)
{
    const RowMap *map = mapOf(table, in);
    return !map || map->isIdentity();
}

std::vector<RowMap::Keys> Engine::keysAt(const QString &table, const QList<RowRange> &at,
                                         const Views &in)
{
    std::vector<RowMap::Span> spans;
    spans.reserve(size_t(at.size()));
    for (const RowRange &range : at)
        spans.push_back({range.lo, range.hi});
    if (const RowMap *map = mapOf(table, in))
        return map->keysAt(spans);
    std::vector<RowMap::Keys> keys;
    for (const RowMap::Span &span : spans)
        if (span.hi >= span.lo && span.hi >= 0)
            keys.push_back({std::max<qint64>(span.lo, 0), span.hi, std::max<qint64>(span.lo, 0)});
    return keys;
}

std::optional<qint64> Engine::keyAt(const QString &table, qint64 position, const Views &in)
{
    if (const RowMap *map = mapOf(table, in))
        return map->keyAt(position);
    return position;
}

std::optional<qint64> Engine::positionOf(const QString &table, qint64 key, const Views &in)
{
    if (const RowMap *map = mapOf(table, in))
        return map->positionOf(key);
    return key;
}

std::optional<qint64> Engine::firstAdded(const QString &table, const Views &in)
{
    const RowMap *map = mapOf(table, in);
    if (!map || map->next <= map->spine)
        return std::nullopt;
    std::optional<qint64> first;
    for (const RowMap::Keys &added : map->positionsOf(map->spine, map->next - 1))
        first = std::min(first.value_or(added.at), added.at);
    return first;
}

namespace {

// DuckDB numbers appended rows from the end of a table's last row group, and a checkpoint drops
// the row groups at the end whose every row is deleted: rows added after it would take rowids
// the map has already given. Rows put in and deleted again first bring the numbering back to
// where the map goes on, in the table and its origin alike. Whether rows were put in.
bool continueNumbering(const QString &table, const QString &column, qint64 next,
                       const Connection &on)
{
    const Rows sizes = on.rows(QStringLiteral("SELECT estimated_size FROM duckdb_tables() WHERE "
                                              "table_name = %1")
                                   .arg(Engine::literal(table)));
    if (sizes.size() != 1 || sizes.front().empty())
        return false;
    const qint64 size = SQLText::integer(sizes.front().front()).value_or(next);
    if (size >= next)
        return false;
    // A checkpoint DuckDB makes by itself before the rows added take their rowids would drop
    // these again: none until then (appended() allows them again).
    on.execute(QStringLiteral("SET checkpoint_threshold = '1000 TB'"));
    on.execute(QStringLiteral("INSERT INTO %1 BY NAME SELECT NULL AS %2 FROM range(%3)")
                   .arg(Engine::quote(table), Engine::quote(column), number(next - size)));
    on.execute(
        QStringLiteral("DELETE FROM %1 WHERE rowid >= %2").arg(Engine::quote(table), number(size)));
    return true;
}

} // namespace

RowMap &Engine::pinned(const QString &table, const QString &origin, const Connection &on, Views &in)
{
    const auto found = in.maps.find(table);
    if (found != in.maps.end()) {
        if (found->origin == origin) {
            const bool padded = continueNumbering(table, pinKey, found->next, on);
            const bool originPadded =
                continueNumbering(origin, QStringLiteral("id"), found->next, on);
            found->checkpointsHeld = found->checkpointsHeld || padded || originPadded;
            return *found;
        }
        if (found->origin) {
            // Another origin table beside it: its rowids can't be known, so start afresh.
            putBack(table, on, in);
        } else if (!exists(origin, on) && originAgain(origin, table, *found, on)) {
            return *found;
        } else {
            putBack(table, on, in);
        }
    }
    keepOrigin(origin, table, on);
    RowMap map(describe(table, on).rowCount);
    map.origin = origin;
    transaction(on, [&] {
        on.execute(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 BOOLEAN").arg(quote(table), pinKey));
        // Always empty: a NULL is never indexed. An index on a table keeps a checkpoint from
        // moving its rows, and it reads a column no edit writes, which updates leave in place.
        pin(table, tablePin(), on);
        pin(origin, originPin(), on);
    });
    return *in.maps.insert(table, map);
}

void Engine::originAfresh(const QString &table, const QString &origin, const Connection &on,
                          Views &in)
{
    on.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(origin)));
    const auto found = in.maps.find(table);
    if (found != in.maps.end()) {
        found->origin = std::nullopt;
        if (originAgain(origin, table, *found, on))
            return;
        putBack(table, on, in);
    }
    keepOrigin(origin, table, on);
}

void Engine::unpinned(const QString &table, const Connection &on, const Views &in,
                      const std::function<void()> &change)
{
    if (!mapOf(table, in)) {
        change();
        return;
    }
    transaction(on, [&] {
        on.execute(QStringLiteral("DROP INDEX %1").arg(pinIndex(table)));
        change();
        pin(table, tablePin(), on);
    });
}

void Engine::unpinnedDrop(const QString &table, const Connection &on, const Views &in,
                          const QString &drop)
{
    if (!mapOf(table, in)) {
        on.execute(drop);
        return;
    }
    const QString before = rowidsOf(table, on);
    // A checkpoint while the pin is off could close the gaps deleted rows left.
    const QString threshold =
        on.scalar(QStringLiteral("SELECT current_setting('checkpoint_threshold')"))
            .value_or(QStringLiteral("16.0 MiB"));
    on.execute(QStringLiteral("SET checkpoint_threshold = '1000 TB'"));
    const auto back = qScopeGuard([&] {
        try {
            pin(table, tablePin(), on);
        } catch (const EngineError &error) {
            qCCritical(lcEngine) << "pin of" << table << "not set again:" << error.message;
        }
        try {
            on.execute(
                QStringLiteral("SET checkpoint_threshold = %1").arg(Engine::literal(threshold)));
        } catch (const EngineError &error) {
            qCWarning(lcEngine) << "checkpoint threshold not set back:" << error.message;
        }
    });
    on.execute(QStringLiteral("DROP INDEX %1").arg(pinIndex(table)));
    on.execute(drop);
    if (rowidsOf(table, on) != before)
        qCCritical(lcEngine) << "a column's drop moved the rows of" << table;
}

void Engine::putBack(const QString &table, const Connection &on, Views &in, const QString &columns)
{
    const auto found = in.maps.constFind(table);
    if (found == in.maps.constEnd())
        return;
    const RowMap map = *found;
    if (!exists(table, on)) {
        in.maps.remove(table);
        return;
    }
    if (map.isIdentity() && columns.isEmpty()) {
        // No row was ever removed, so nothing can move once the pins are gone. (Within one
        // transaction DuckDB would still see the index the column serves.)
        on.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(pinIndex(table)));
        on.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quote(table), pinKey));
        if (map.origin && exists(*map.origin, on))
            on.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(pinIndex(*map.origin)));
        in.maps.remove(table);
        return;
    }
    putBack(table, on, in, [&](const RowMap &rows) {
        rebuild(table, columns.isEmpty() ? QStringLiteral("* EXCLUDE (%1)").arg(pinKey) : columns,
                rows, on);
    });
}

void Engine::putBack(const QString &table, const Connection &on, Views &in,
                     const std::function<void(const RowMap &)> &write)
{
    const auto found = in.maps.constFind(table);
    if (found == in.maps.constEnd())
        return;
    const RowMap map = *found;
    const bool withOrigin = map.origin && exists(*map.origin, on);
    const Room room(on);
    transaction(on, [&] {
        write(map);
        if (withOrigin)
            rebuild(*map.origin, QStringLiteral("id"), map, on);
        for (auto view = in.base.constBegin(); view != in.base.constEnd(); ++view)
            if (view.value() == table && exists(view.key(), on))
                renumberView(view.key(), map, on);
    });
    in.maps.remove(table);
}

void Engine::putInRowOrder(const Connection &on, Views &in)
{
    if (in.maps.isEmpty())
        return;
    bool rebuilt = false;
    for (const QString &table : in.maps.keys()) {
        rebuilt = rebuilt || !in.maps.value(table).isIdentity();
        putBack(table, on, in);
    }
    if (rebuilt)
        checkpoint(on);
}

void Engine::writingCells(const QString &table, const std::optional<QString> &origin,
                          const ColumnInfo &column, const Connection &on, Views &in)
{
    const RowMap *map = mapOf(table, in);
    if (map && (isNested(column.type) || (origin && map->origin != origin)))
        putBack(table, on, in);
}

void Engine::putInRowOrder(const Connection &on, Views &in, const QStringList &tables)
{
    bool rebuilt = false;
    for (const QString &table : in.maps.keys()) {
        const RowMap map = in.maps.value(table);
        const bool named = std::any_of(tables.begin(), tables.end(), [&](const QString &name) {
            return name == table || (map.origin && name == *map.origin) ||
                   in.base.value(name) == table;
        });
        if (!named)
            continue;
        rebuilt = rebuilt || !map.isIdentity();
        putBack(table, on, in);
    }
    if (rebuilt)
        checkpoint(on);
}

namespace {

bool nameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Whether text holds name as a whole name, in any letter case, bare, quoted or in a literal.
bool names(const QString &text, const QString &name)
{
    for (const QString &form : {name, QString(name).replace(u'"', QStringLiteral("\"\"")),
                                QString(name).replace(u'\'', QStringLiteral("''"))}) {
        for (qsizetype at = text.indexOf(form, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(form, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + form.size();
            if ((at == 0 || !nameCharacter(text[at - 1])) &&
                (end >= text.size() || !nameCharacter(text[end])))
                return true;
        }
    }
    return false;
}

} // namespace

QStringList Engine::reached(const QString &statement, const Views &in)
{
    // Statements that reach only the tables they name; any other (EXPORT DATABASE, ATTACH, a
    // macro's CALL) may read every table.
    static const QSet<QString> naming = {
        QStringLiteral("select"),   QStringLiteral("with"),       QStringLiteral("from"),
        QStringLiteral("values"),   QStringLiteral("table"),      QStringLiteral("insert"),
        QStringLiteral("update"),   QStringLiteral("delete"),     QStringLiteral("create"),
        QStringLiteral("drop"),     QStringLiteral("alter"),      QStringLiteral("describe"),
        QStringLiteral("show"),     QStringLiteral("summarize"),  QStringLiteral("pivot"),
        QStringLiteral("unpivot"),  QStringLiteral("explain"),    QStringLiteral("copy"),
        QStringLiteral("truncate"), QStringLiteral("begin"),      QStringLiteral("commit"),
        QStringLiteral("rollback"), QStringLiteral("checkpoint"), QStringLiteral("set"),
        QStringLiteral("reset")};
    QString text = statement.trimmed();
    while (text.startsWith(u'('))
        text = text.mid(1).trimmed();
    const bool everything =
        !naming.contains(ViewQuery::firstWord(text)) ||
        text.contains(QRegularExpression(QStringLiteral("\\bdatabase\\b"),
                                         QRegularExpression::CaseInsensitiveOption));
    QStringList found;
    for (auto it = in.maps.constBegin(); it != in.maps.constEnd(); ++it) {
        bool named =
            everything || names(text, it.key()) || (it->origin && names(text, *it->origin));
        for (auto view = in.base.constBegin(); !named && view != in.base.constEnd(); ++view)
            named = view.value() == it.key() && names(text, view.key());
        if (named)
            found.append(it.key());
    }
    return found;
}

Engine::Placed Engine::placed(const std::vector<RowMap::Keys> &keys, const QString &rowid,
                              const Connection &on)
{
    Placed placed;
    if (keys.empty()) {
        placed.condition = QStringLiteral("false");
        placed.position = QStringLiteral("NULL");
        return placed;
    }
    if (keys.size() <= 300) {
        QStringList terms;
        QString cases = QStringLiteral("CASE");
        for (const RowMap::Keys &k : keys) {
            terms.append(term(rowid, k.lo, k.hi));
            cases +=
                QStringLiteral(" WHEN %1 THEN %2").arg(terms.back(), shifted(rowid, k.at - k.lo));
        }
        placed.condition = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
        placed.position = keys.size() == 1 ? shifted(rowid, keys.front().at - keys.front().lo)
                                           : cases + QStringLiteral(" END");
        return placed;
    }
    const WorkTable runs(on, QStringLiteral("_tessary_runs"));
    fillRuns(QStringLiteral("_tessary_runs"), keys, on);
    on.execute(
        QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_placed AS SELECT k, p + k - lo "
                       "AS p FROM (SELECT unnest(range(lo, hi + 1)) AS k, lo, p FROM "
                       "_tessary_runs)"));
    placed.condition = rowid + QStringLiteral(" IN (SELECT k FROM _tessary_placed)");
    placed.position = QStringLiteral("x.p");
    placed.join = QStringLiteral(" JOIN _tessary_placed x ON x.k = ") + rowid;
    return placed;
}

QStringList Engine::order(const QString &table, const Views &in, const QString &rowid)
{
    const RowMap *map = mapOf(table, in);
    if (!map)
        return {rowid};
    const std::vector<Stray> added = strays(*map);
    // Past a few hundred runs of added rows the terms would cost more than putting the table
    // back in order.
    if (added.size() > 256)
        return {};
    if (added.empty())
        return {rowid};
    if (const std::optional<QString> key = orderKey(*map, rowid, added))
        return {*key};
    return orderTerms(*map, rowid, added);
}

ViewQuery::Placing Engine::placing(const QString &table, const Connection &on, Views &in)
{
    if (!mapOf(table, in))
        return {};
    const QStringList terms = order(table, in, QStringLiteral("rowid"));
    if (terms.isEmpty()) {
        putBack(table, on, in);
        return {};
    }
    // The table's own rows keep their rowid order, which a scan meets; rows added since have
    // rowids from the spine on.
    const bool scanned = terms == QStringList{QStringLiteral("rowid")};
    return {.order = terms,
            .scanned = scanned,
            .hidden = {pinKey},
            .inScanOrder =
                scanned ? std::nullopt
                        : std::optional(
                              QStringLiteral("rowid < %1").arg(number(mapOf(table, in)->spine)))};
}

QString Engine::positionExpression(const RowMap &map, const QString &rowid)
{
    const std::vector<RowMap::Keys> runs = map.positionsOf(0, map.next);
    if (runs.empty())
        return QStringLiteral("NULL");
    return byRuns(runs, rowid,
                  [&rowid](const RowMap::Keys &run) { return shifted(rowid, run.at - run.lo); });
}

QString Engine::rows(const QString &of, const Views &in, const QList<RowRange> &at,
                     const Connection &on, const QStringList &columns)
{
    // The columns asked, of the table named so, or every visible one.
    const auto chosen = [&columns](const QString &alias, const QString &every) {
        if (columns.isEmpty())
            return every;
        QStringList named;
        for (const QString &column : columns)
            named.append(alias + quote(column));
        return named.join(QStringLiteral(", "));
    };
    const auto base = in.base.constFind(of);
    if (base != in.base.constEnd()) {
        const QString every = mapOf(*base, in) ? QStringLiteral("b.* EXCLUDE (%1)").arg(pinKey)
                                               : QStringLiteral("b.*");
        return QStringLiteral(
                   "SELECT v.rowid AS __tessary_ord, %1 FROM %2 v JOIN %3 b ON b.rowid = "
                   "v.%4 WHERE %5")
            .arg(chosen(QStringLiteral("b."), every), quote(of), quote(*base), rowKey,
                 among(at, QStringLiteral("v.rowid"), on));
    }
    if (!mapOf(of, in))
        return QStringLiteral("SELECT rowid AS __tessary_ord, %1 FROM %2 WHERE %3")
            .arg(chosen(QString(), QStringLiteral("*")), quote(of),
                 among(at, QStringLiteral("rowid"), on));
    const Placed where = placed(keysAt(of, at, in), QStringLiteral("t.rowid"), on);
    return QStringLiteral("SELECT %1 AS __tessary_ord, %2 FROM %3 t%4 WHERE %5")
        .arg(where.position,
             chosen(QStringLiteral("t."), QStringLiteral("t.* EXCLUDE (%1)").arg(pinKey)),
             quote(of), where.join,
             where.join.isEmpty() ? where.condition : QStringLiteral("true"));
}

std::vector<RowMap::Keys> Engine::appended(const QString &table, RowMap &map,
                                           const std::vector<RowMap::Span> &at,
                                           const Connection &on)
{
    qint64 count = 0;
    for (const RowMap::Span &span : at)
        count += span.hi - span.lo + 1;
    // DuckDB numbers appended rows only at the commit: from the rowid after the last one
    // ever taken, in the order they were inserted; so in the origin table too.
    const QString taken = QStringLiteral("(SELECT [min(rowid), max(rowid), count(*)] FROM %1 WHERE "
                                         "rowid >= %2)::VARCHAR");
    const QString expected =
        QStringLiteral("[%1, %2, %3]")
            .arg(number(map.next), number(map.next + count - 1), number(count));
    const Rows found = on.rows(QStringLiteral("SELECT %1, %2")
                                   .arg(taken.arg(quote(table), number(map.next)),
                                        map.origin ? taken.arg(quote(*map.origin), number(map.next))
                                                   : Engine::literal(expected)));
    const bool where = count == 0 || (!found.empty() && found.front().size() == 2 &&
                                      found.front()[0] == expected && found.front()[1] == expected);
    // The numbering taken, DuckDB checkpoints by itself again.
    if (std::exchange(map.checkpointsHeld, false))
        on.execute(QStringLiteral("RESET checkpoint_threshold"));
    if (!where) {
        qCCritical(lcEngine) << "rows appended to" << table << "not at rowid" << map.next;
        throw EngineError(QCoreApplication::translate("Engine", "The rows couldn't be placed."));
    }
    std::vector<RowMap::Keys> placedRows;
    qint64 key = map.next;
    for (const RowMap::Span &span : at) {
        placedRows.push_back({key, key + span.hi - span.lo, span.lo});
        key += span.hi - span.lo + 1;
    }
    map.insert(placedRows);
    map.next = key;
    return placedRows;
}

Engine::SavedRows::SavedRows(const Connection &on, const QString &table,
                             const std::optional<QString> &origin, const QStringList &columns,
                             const Views &in)
    : m_on(on)
    , m_table(table)
    , m_origin(origin)
    , m_columns(columns)
{
    if (const RowMap *map = mapOf(table, in)) {
        m_stretches = stretches(*map);
        m_whole = false;
        m_rows = map->rows();
        m_pieces = pieces(*map);
        m_pieceKey = m_pieces.empty() ? 0 : m_pieces.front().lo;
    } else {
        m_rows = describe(table, on).rowCount;
    }
    m_sparse = !m_origin && !m_columns.isEmpty();
}

Engine::SavedRows::~SavedRows() = default;

bool Engine::SavedRows::open()
{
    m_stream.reset();
    if (m_whole ? m_stretch > 0 : m_stretch >= m_stretches.size())
        return false;
    const QString where =
        m_whole ? QString()
                : QStringLiteral(" WHERE rowid BETWEEN %1 AND %2")
                      .arg(number(m_stretches[m_stretch].lo), number(m_stretches[m_stretch].hi));
    ++m_stretch;
    m_open =
        m_whole ? RowMap::Span{0, std::numeric_limits<qint64>::max()} : m_stretches[m_stretch - 1];
    QStringList texts;
    QStringList some;
    for (const QString &column : m_columns) {
        texts.append(QStringLiteral("CAST(%1 AS VARCHAR)").arg(quote(column)));
        some.append(QStringLiteral("%1 IS NOT NULL").arg(quote(column)));
    }
    QString values = QStringLiteral("SELECT rowid AS k%1%2 FROM %3%4")
                         .arg(texts.isEmpty() ? QString() : QStringLiteral(", "),
                              texts.join(QStringLiteral(", ")), quote(m_table), where);
    if (m_sparse)
        values += (where.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) +
                  some.join(QStringLiteral(" OR ")) + u')';
    // The origin table holds the same rowids in the same order: side by side, row for row.
    const QString sql =
        m_origin ? QStringLiteral("SELECT v.*, o.id FROM (%1) v POSITIONAL JOIN (SELECT id FROM "
                                  "%2%3) o")
                       .arg(values, quote(*m_origin), where)
                 : values;
    m_stream = std::make_unique<DuckStream>(m_on.link, sql);
    m_row = 0;
    m_key = -1;
    return true;
}

bool Engine::SavedRows::peek(qint64 &key)
{
    while (m_row >= m_stream->size()) {
        if (!m_stream->next())
            return false;
        m_row = 0;
    }
    const std::optional<qint64> found = m_stream->integer(0, m_row);
    if (!found)
        throw EngineError(QCoreApplication::translate("Engine", "The rows couldn't be placed."));
    key = *found;
    return true;
}

bool Engine::SavedRows::nextSparse(qint64 &id, std::vector<std::optional<QByteArray>> &values)
{
    qint64 key = m_at;
    if (!m_whole) {
        while (m_piece < m_pieces.size() && m_pieceKey > m_pieces[m_piece].hi)
            if (++m_piece < m_pieces.size())
                m_pieceKey = m_pieces[m_piece].lo;
        if (m_piece >= m_pieces.size())
            return false;
        key = m_pieceKey++;
    } else if (m_at >= m_rows) {
        return false;
    }
    // The stretch holding the row, read from its start.
    while (!m_stream || key < m_open.lo || key > m_open.hi)
        if (!open())
            throw EngineError(
                QCoreApplication::translate("Engine", "The rows couldn't be placed."));
    values.assign(size_t(m_columns.size()), std::nullopt);
    qint64 at = 0;
    while (peek(at) && at < key)
        ++m_row;
    if (peek(at) && at == key) {
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            values[size_t(c)] = m_stream->text(c + 1, m_row);
        ++m_row;
    }
    id = m_at++;
    return true;
}

bool Engine::SavedRows::nextPosition(qint64 &id, std::vector<std::optional<QByteArray>> &values)
{
    if (m_at >= m_rows)
        return false;
    id = m_at++;
    values.clear();
    return true;
}

bool Engine::SavedRows::atRow()
{
    while (!m_stream || m_row >= m_stream->size()) {
        if (m_stream && m_stream->next()) {
            m_row = 0;
            continue;
        }
        if (!open())
            return false;
    }
    return true;
}

qint64 Engine::SavedRows::originId() const
{
    const std::optional<qint64> found = m_stream->integer(m_columns.size() + 1, m_row);
    if (!found)
        throw EngineError(QCoreApplication::translate("Engine", "The rows couldn't be placed."));
    return *found;
}

bool Engine::SavedRows::next(qint64 &id, std::vector<std::optional<QByteArray>> &values)
{
    if (m_sparse)
        return nextSparse(id, values);
    // Only positions: nothing to read.
    if (m_columns.isEmpty() && !m_origin)
        return nextPosition(id, values);
    if (!atRow())
        return false;
    const std::optional<qint64> key = m_stream->integer(0, m_row);
    // Each stretch answers in rowid order, which is its position order; anything else is no
    // order to write in.
    if (!key || *key <= m_key)
        throw EngineError(QCoreApplication::translate("Engine", "The rows couldn't be placed."));
    m_key = *key;
    const qsizetype n = m_columns.size();
    values.resize(size_t(n));
    for (qsizetype c = 0; c < n; ++c)
        values[size_t(c)] = m_stream->text(c + 1, m_row);
    id = m_origin ? originId() : m_at;
    ++m_at;
    ++m_row;
    return true;
}
