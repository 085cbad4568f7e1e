#include "Engine/Engine.h"

#include "Base/SQLText.h"

#include <QCoro/QCoroFuture>

namespace {

// What makes rows repeats of each other: their cells of the columns, or loosely, the texts
// trimmed as the trim tidy does, lower-cased, blank as NULL.
QString repeatKey(const QStringList &columns, bool loosely)
{
    QStringList keys;
    for (const QString &column : columns) {
        const QString cell = QStringLiteral("b.") + Engine::quote(column);
        keys.append(loosely ? QStringLiteral("NULLIF(lower(regexp_replace(CAST(%1 AS VARCHAR), "
                                             "'^[\\s\\x{00A0}]+|[\\s\\x{00A0}]+$', '', 'g')), '')")
                                  .arg(cell)
                            : cell);
    }
    return keys.join(QStringLiteral(", "));
}

// The order in which repeats are met, the first of them being the one shown first: the view's
// rows, or the table's by position.
QString firstShown(bool direct, const QString &in, const Connection &on, Engine::Views &views)
{
    if (!direct)
        return QStringLiteral("v.rowid");
    if (!Engine::mapOf(in, views))
        return QStringLiteral("b.rowid");
    const QStringList terms = Engine::order(in, views, QStringLiteral("b.rowid"));
    if (!terms.isEmpty())
        return terms.join(QStringLiteral(", "));
    Engine::putBack(in, on, views);
    return QStringLiteral("b.rowid");
}

// How many rows of source repeat one before them by key.
qint64 repeatCount(const QString &source, const QString &key, const Connection &on)
{
    return SQLText::integer(
               on.scalar(QStringLiteral("SELECT COALESCE(sum(n - 1), 0)::BIGINT FROM (SELECT "
                                        "count(*) AS n FROM %1 GROUP BY %2 HAVING count(*) > 1)")
                             .arg(source, key)))
        .value_or(0);
}

} // namespace

QCoro::Task<qint64> Engine::repeats(QString of, QString in, QStringList columns, bool loosely,
                                    std::optional<QString> list)
{
    if (columns.isEmpty())
        co_return 0;

    const QString key = repeatKey(columns, loosely);
    const bool direct = of == in;
    const QString source = direct ? quote(in) + QStringLiteral(" b")
                                  : QStringLiteral("%1 v JOIN %2 b ON b.rowid = v.__tessary_row")
                                        .arg(quote(of), quote(in));

    // Through the map: the list holds positions, and the first of repeats is the one shown first.
    auto future = runMapped([key, source, direct, in, list, views = m_views](Connection &c) {
        const QString order = firstShown(direct, in, c, *views);
        const RowMap *map = mapOf(in, *views);
        const QString place =
            map ? positionExpression(*map, QStringLiteral("b.rowid")) : QStringLiteral("b.rowid");
        const Room room(c);
        if (!list)
            return repeatCount(source, key, c);
        c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT place AS __tessary_pos FROM (\n"
                                 "    SELECT %3 AS place, row_number() OVER (PARTITION BY %4 "
                                 "ORDER BY %5) AS n FROM %6\n) WHERE n > 1")
                      .arg(table(), quote(*list), place, key, order, source));
        return SQLText::integer(c.scalar(QStringLiteral("SELECT count(*) FROM ") + quote(*list)))
            .value_or(0);
    });
    co_return co_await future;
}
