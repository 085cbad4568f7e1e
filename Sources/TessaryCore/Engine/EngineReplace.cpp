/*
 * Finds or rewrites text in one column of a table, with the work done in SQL on a connection that
 * runMapped hands over. A match is turned into two SQL fragments, one that picks cells and one
 * that gives their new text. A replace passes these on as a Rewrite, while a direct rewrite brings
 * its own. Both then store the changed cells in a temporary table, refuse if there are too many,
 * write them back and read the same table again for the answer. That table must therefore outlive
 * the write.
 */
#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/WorkTable.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QLocale>

namespace {

// The statements below spell this name out in their text, so a change here has to be made there
// too.
const QString replacedTable = QStringLiteral("_tessary_replaced");

// The pattern of a regular-expression match, anchored when the whole cell must match.
QString pattern(const Engine::TextMatch &match)
{
    // The group keeps alternatives together: a|b becomes ^(?:a|b)$, where ^a|b$ would also match
    // "ax". It captures nothing, so $1 in a replacement still means the first group of the pattern
    // as typed.
    return match.wholeCell ? QStringLiteral("^(?:") + match.find + QStringLiteral(")$")
                           : match.find;
}

QString tooMany(qint64 count, qint64 limit)
{
    return QCoreApplication::translate("Engine", "%1 cells would change, and one replace takes up "
                                                 "to %2. Filter the rows first, then replace in "
                                                 "what is on show.")
        .arg(QLocale().toString(qlonglong(count)), QLocale().toString(qlonglong(limit)));
}

// The cells a rewrite changes, as (rowid r, old, new), in SQL.
QString changedCells(const Engine::Rewrite &rewrite)
{
    const QString x = QStringLiteral("CAST(%1 AS VARCHAR)").arg(Engine::quote(rewrite.column.name));
    const QString shown = rewrite.view
                              ? QStringLiteral(" AND rowid IN (SELECT __tessary_row FROM %1)")
                                    .arg(Engine::quote(*rewrite.view))
                              : QString();
    // NULLIF stores an emptied cell as NULL: "abc" with "abc" replaced by nothing gives NULL. IS
    // DISTINCT FROM compares NULL like a value, so that cell counts as changed while one NULL
    // before and after doesn't. The fragments go in by a single arg call, which leaves a %1 inside
    // the text searched for as it is.
    return QStringLiteral("SELECT r, old, new FROM (\n    SELECT rowid AS r, %1 AS old, NULLIF(%2, "
                          "'') AS new\n    FROM %3 WHERE %4%5\n) WHERE old IS DISTINCT FROM new")
        .arg(x, rewrite.to(x), Engine::quote(rewrite.in),
             rewrite.where ? rewrite.where(x) : QStringLiteral("true"), shown);
}

// The changed cells, written back, by position in position order.
QList<Engine::Replaced> replacedCells(const Connection &c, const Engine::Rewrite &rewrite,
                                      const Engine::Views &views)
{
    // The left join keeps a cell whose row isn't in the origin table; its id comes back NULL.
    const QString read =
        rewrite.origin
            ? QStringLiteral("SELECT x.r, o.id, x.old, x.new FROM _tessary_replaced x LEFT JOIN "
                             "%1 o ON o.rowid = x.r ORDER BY x.r")
                  .arg(Engine::quote(*rewrite.origin))
            : QStringLiteral("SELECT x.r, NULL, x.old, x.new FROM _tessary_replaced x ORDER BY "
                             "x.r");
    QList<Engine::Replaced> changes;
    for (const Row &row : c.rows(read)) {
        const std::optional<qint64> r = SQLText::integer(row.at(0));
        const std::optional<qint64> at =
            r ? Engine::positionOf(rewrite.in, *r, views) : std::nullopt;
        if (!at)
            continue;
        // Without an origin table a row's identity is its position.
        changes.append({*at, SQLText::integer(row.at(1)).value_or(*at), row.at(2), row.at(3)});
    }
    // Rowid order needn't be position order once a table is mapped, so the statement's ORDER BY
    // isn't enough.
    std::sort(changes.begin(), changes.end(),
              [](const Engine::Replaced &a, const Engine::Replaced &b) { return a.row < b.row; });
    return changes;
}

// Rows are read and written by rowid, and answered by position in position order.
QList<Engine::Replaced> rewriting(const Connection &c, const Engine::Rewrite &rewrite,
                                  const Engine::Views &views)
{
    // Dropped on each way out, throws included, and only after the return value has been read from
    // it.
    const WorkTable work(c, replacedTable);
    const QString changed = changedCells(rewrite);
    // One cell past the limit is enough to refuse: the work table never holds more, and only a
    // refusal counts them all.
    c.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_replaced AS %1 LIMIT %2")
                  .arg(changed, QString::number(rewrite.limit + 1)));
    qint64 count =
        SQLText::integer(c.scalar(QStringLiteral("SELECT count(*) FROM _tessary_replaced")))
            .value_or(0);
    if (count < 1)
        return {};
    // With a limit of 1000 the table holds at most 1001 rows, and 1001 means refusal. The
    // statement is then counted again without its LIMIT to give the real number, before anything
    // is written.
    if (count > rewrite.limit) {
        count = SQLText::integer(c.scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(changed)))
                    .value_or(count);
        throw Engine::TooManyCells{count};
    }
    const ColumnInfo &column = rewrite.column;
    try {
        // The write uses a plain CAST, so one value that doesn't fit, such as "1x" for an INTEGER
        // column, fails the whole statement and leaves the table as it was.
        writeBack(c, rewrite.in, column, replacedTable, QStringLiteral("r"), QStringLiteral("new"));
    } catch (const EngineError &error) {
        qCInfo(lcEngine) << "replaced cells refused:" << error.message;
        throw EngineError(QCoreApplication::translate("Engine",
                                                      "What some cells would become doesn't fit "
                                                      "%1, which holds %2 values. Nothing was "
                                                      "changed.")
                              .arg(column.name, column.type.toLower()));
    }
    return replacedCells(c, rewrite, views);
}

} // namespace

// Runs during unwinding too, where an exception leaving a destructor would end the program, so a
// failed drop is only logged. IF EXISTS covers a scope left before its table was made.
WorkTable::~WorkTable()
{
    try {
        m_connection.execute(QStringLiteral("DROP TABLE IF EXISTS ") + Engine::quote(m_name));
    } catch (const EngineError &error) {
        qCWarning(lcEngine) << "dropping" << m_name << "failed:" << error.message;
    }
}

// The table named by from holds the rowid of each changed row under key and its new text, or NULL,
// under value. A key may appear only once: the join in the rebuild would repeat a row for each
// duplicate.
void writeBack(const Connection &c, const QString &table, const ColumnInfo &column,
               const QString &from, const QString &key, const QString &value)
{
    const QString t = Engine::quote(table);
    const QString name = Engine::quote(column.name);
    if (Engine::isNested(column.type)) {
        // An UPDATE would move each changed row to the end: rebuild in row order instead.
        const Engine::Room room(c);
        // The CASE tests the key, not the value, because NULL is a valid new value. A missing key
        // means the row had no change and keeps its cell.
        c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT t.* REPLACE (CASE WHEN x.%3 "
                                 "IS NOT NULL THEN CAST(x.%4 AS %5) ELSE t.%6 END AS %6) FROM %2 "
                                 "t LEFT JOIN %7 x ON x.%3 = t.rowid ORDER BY t.rowid")
                      .arg(Engine::table(), t, Engine::quote(key), Engine::quote(value),
                           column.type, name, Engine::quote(from)));
        return;
    }
    c.execute(QStringLiteral("UPDATE %1 SET %2 = CAST(x.%3 AS %4) FROM %5 x WHERE %1.rowid = x.%6")
                  .arg(t, name, Engine::quote(value), column.type, Engine::quote(from),
                       Engine::quote(key)));
}

// Takes an SQL expression, not a value. A NULL cell makes the condition NULL, so WHERE drops it.
// Plain text is compared with contains rather than LIKE, so % and _ stand for themselves.
QString Engine::TextMatch::condition(const QString &on) const
{
    if (isPattern)
        return QStringLiteral("regexp_matches(%1, %2, '%3')")
            .arg(on, literal(pattern(*this)),
                 matchesCase ? QStringLiteral("c") : QStringLiteral("i"));
    const QString text = literal(find);
    if (wholeCell)
        return matchesCase ? QStringLiteral("%1 = %2").arg(on, text)
                           : QStringLiteral("lower(%1) = lower(%2)").arg(on, text);
    return matchesCase ? QStringLiteral("contains(%1, %2)").arg(on, text)
                       : QStringLiteral("contains(lower(%1), lower(%2))").arg(on, text);
}

QString Engine::TextMatch::replaced(const QString &expression, const QString &with) const
{
    if (isPattern)
        return QStringLiteral("regexp_replace(%1, %2, %3, '%4')")
            .arg(expression, literal(pattern(*this)), literal(templated(with)),
                 matchesCase ? QStringLiteral("g") : QStringLiteral("gi"));
    // Nothing is tested here: the result is right only for cells that condition has already
    // picked.
    if (wholeCell)
        return literal(with);
    if (matchesCase)
        return QStringLiteral("replace(%1, %2, %3)").arg(expression, literal(find), literal(with));
    // The find is escaped, so only a backslash means anything in the replacement.
    QString plain = with;
    // A replacement of C:\1 is passed as C:\\1, which writes C:\1 instead of a group's text.
    plain.replace(u'\\', QStringLiteral("\\\\"));
    return QStringLiteral("regexp_replace(%1, regexp_escape(%2), %3, 'gi')")
        .arg(expression, literal(find), literal(plain));
}

// Turns $1 into the \1 that regexp_replace reads, $$ into a plain dollar, and doubles typed
// backslashes. So $1\$$5 becomes \1\\$5. Just one digit is taken: $12 is group 1 followed by a 2.
// A dollar before anything else, or at the end, stays.
QString Engine::TextMatch::templated(const QString &replacement)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar ch = replacement[i];
        if (ch == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (ch == u'$' && i + 1 < replacement.size()) {
            const QChar next = replacement[i + 1];
            if (next == u'$') {
                out += u'$';
                ++i;
            } else if (next >= u'0' && next <= u'9') {
                out += u'\\';
                out += next;
                ++i;
            } else {
                out += u'$';
            }
        } else {
            out += ch;
        }
    }
    return out;
}

QCoro::Task<qint64> Engine::count(TextMatch match, QString in, std::optional<QString> view,
                                  ColumnInfo column)
{
    // Empty text is contained in every cell that isn't NULL, so it is answered as no match.
    if (match.find.isEmpty())
        co_return 0;
    // Counts in any order: the view names rows by rowid, whatever the table's map says.
    auto future = runMapped([match, in, view, column](Connection &c) {
        QString sql =
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                .arg(quote(in), match.condition(
                                    QStringLiteral("CAST(%1 AS VARCHAR)").arg(quote(column.name))));
        if (view)
            sql += QStringLiteral(" AND rowid IN (SELECT __tessary_row FROM %1)").arg(quote(*view));
        // Counts matching cells, which can be more than a replace changes: replacing "a" with "a"
        // matches but alters nothing.
        return SQLText::integer(c.scalar(sql)).value_or(0);
    });
    co_return co_await future;
}

QCoro::Task<QList<Engine::Replaced>> Engine::replace(Replacement replacement)
{
    if (replacement.match.find.isEmpty())
        co_return {};
    if (replacement.match.isPattern) {
        // Taken before the wait and checked after it, ahead of the first use of m_views, since the
        // engine may be gone when the coroutine resumes.
        const Life alive = life();
        auto checking = problem(replacement.match.find);
        if (const std::optional<QString> problem = co_await checking)
            throw EngineError(*problem);
        stillOpen(alive);
    }
    auto future = runMapped([replacement, views = m_views](Connection &c) {
        const auto &[match, with, in, view, origin, column, limit] = replacement;
        writingCells(in, origin, column, c, *views);
        try {
            // The two lambdas capture by reference, which holds because rewriting calls them
            // before it returns and keeps neither.
            return rewriting(c,
                             {.in = in,
                              .view = view,
                              .origin = origin,
                              .column = column,
                              .limit = limit,
                              .to = [&](const QString &x) { return match.replaced(x, with); },
                              .where = [&](const QString &x) { return match.condition(x); }},
                             *views);
        } catch (const TooManyCells &many) {
            throw EngineError(tooMany(many.count, limit));
        }
    });
    co_return co_await future;
}

// Without a where, each cell of the column is considered, NULL ones included. TooManyCells isn't
// turned into a message here as replace does, so the caller has to handle it.
QCoro::Task<QList<Engine::Replaced>> Engine::rewrite(Rewrite rewrite)
{
    auto future = runMapped([rewrite, views = m_views](Connection &c) {
        writingCells(rewrite.in, rewrite.origin, rewrite.column, c, *views);
        return rewriting(c, rewrite, *views);
    });
    co_return co_await future;
}
