#include "Engine/Engine.h"

#include "Base/SQLText.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

bool exists(const QString &table, const Connection &on)
{
    return !on.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ") +
                    Engine::literal(table))
                .empty();
}

qint64 count(const QString &sql, const Connection &on)
{
    return SQLText::integer(on.scalar(sql)).value_or(0);
}

void dropQuietly(const QString &table, const Connection &on)
{
    try {
        on.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    } catch (const EngineError &) {
    }
}

} // namespace

QCoro::Task<qint64> Engine::listRows(QString list, QString of, QList<RowRange> at, bool adding,
                                     std::optional<QString> origin)
{
    auto future = run([list, of, at, adding, origin, views = m_views](Connection &c) {
        const auto base = views->base.constFind(of);
        const bool isView = base != views->base.constEnd();
        QString selection = (isView ? QStringLiteral("SELECT __tessary_row AS r FROM ")
                                    : QStringLiteral("SELECT rowid AS r FROM ")) +
                            quote(of) + QStringLiteral(" WHERE ") +
                            among(at, QStringLiteral("rowid"), c);
        if (origin) {
            keepOrigin(*origin, isView ? *base : of, c);
            selection = QStringLiteral("SELECT o.id AS r FROM (") + selection +
                        QStringLiteral(") p JOIN (SELECT rowid AS place, id FROM ") +
                        quote(*origin) + QStringLiteral(") o ON o.place = p.r");
        }
        c.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_listing AS ") + selection);
        qint64 listed = 0;
        try {
            if (adding && exists(list, c))
                c.execute(QStringLiteral("INSERT INTO ") + quote(list) +
                          QStringLiteral(
                              " SELECT r FROM _tessary_listing WHERE r NOT IN (SELECT r FROM ") +
                          quote(list) + u')');
            else
                c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                          quote(list) + QStringLiteral(" AS SELECT r FROM _tessary_listing"));
            listed = ::count(QStringLiteral("SELECT count(*) FROM ") + quote(list), c);
        } catch (const EngineError &) {
            dropQuietly(QStringLiteral("_tessary_listing"), c);
            throw;
        }
        dropQuietly(QStringLiteral("_tessary_listing"), c);
        return listed;
    });
    co_return co_await future;
}

QCoro::Task<qint64> Engine::listed(QString list, QString origin)
{
    auto future = run([list, origin](Connection &c) -> qint64 {
        try {
            return ::count(QStringLiteral("SELECT count(*) FROM ") + quote(origin) +
                               QStringLiteral(" WHERE id IN (SELECT r FROM ") + quote(list) + u')',
                           c);
        } catch (const EngineError &) {
            return 0;
        }
    });
    co_return co_await future;
}

QCoro::Task<void> Engine::renumber(QStringList lists, QString origin, QString table)
{
    auto future = run([lists, origin, table](Connection &c) {
        try {
            for (const QString &list : lists) {
                if (!exists(list, c))
                    continue;
                c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                          quote(list) +
                          QStringLiteral(
                              " AS SELECT o.place AS r FROM (SELECT rowid AS place, id FROM ") +
                          quote(origin) + QStringLiteral(") o WHERE o.id IN (SELECT r FROM ") +
                          quote(list) + u')');
            }
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                      quote(origin) + QStringLiteral(" AS SELECT rowid AS id FROM ") +
                      quote(table));
        } catch (const EngineError &) {
        }
    });
    co_await future;
}

QCoro::Task<Engine::DuplicatedRows> Engine::duplicateRows(QString table, QString origin,
                                                          std::optional<QString> view,
                                                          QList<RowRange> ranges, qint64 id,
                                                          std::optional<QString> copies)
{
    auto future = run([table, origin, view, ranges, id, copies](Connection &c) {
        const Room room(c);
        const QString work = QStringLiteral("_tessary_copies");
        DuplicatedRows duplicated;
        qint64 after = 0;
        try {
            keepOrigin(origin, table, c);
            const qint64 n = describe(table, c).rowCount;
            if (view)
                c.execute(
                    QStringLiteral(
                        "CREATE OR REPLACE TEMP TABLE _tessary_copies AS\nSELECT row_number() OVER "
                        "(ORDER BY v.rowid) AS __tessary_n, b.rowid AS __tessary_src, b.* FROM ") +
                    quote(*view) + QStringLiteral(" v JOIN ") + quote(table) +
                    QStringLiteral(" b ON b.rowid = v.__tessary_row WHERE ") +
                    among(ranges, QStringLiteral("v.rowid"), c));
            else
                c.execute(
                    QStringLiteral(
                        "CREATE OR REPLACE TEMP TABLE _tessary_copies AS SELECT row_number() OVER "
                        "(ORDER BY rowid) AS __tessary_n, rowid AS __tessary_src, * FROM ") +
                    quote(table) + QStringLiteral(" WHERE ") +
                    among(ranges, QStringLiteral("rowid"), c));
            duplicated.count = ::count(QStringLiteral("SELECT count(*) FROM _tessary_copies"), c);
            if (duplicated.count < 1)
                throw EngineError(
                    QCoreApplication::translate("Engine", "Those rows are no longer there."));
            after = n - 1;
            if (!view && !ranges.isEmpty()) {
                after = ranges.first().hi;
                for (const RowRange &range : ranges)
                    after = std::max(after, range.hi);
            }
        } catch (const EngineError &) {
            dropQuietly(work, c);
            throw;
        }

        const QString a = QString::number(after);
        const QString copyId = QStringLiteral("CAST(-(") + QString::number(id) +
                               QStringLiteral(" + __tessary_n - 1) AS BIGINT)");
        try {
            transaction(c, [&] {
                if (copies) {
                    c.execute(QStringLiteral("CREATE ") + Engine::table() +
                              QStringLiteral(" IF NOT EXISTS ") + quote(*copies) +
                              QStringLiteral(" (id BIGINT, src BIGINT, made BIGINT)"));
                    c.execute(QStringLiteral("INSERT INTO ") + quote(*copies) +
                              QStringLiteral(" SELECT CAST(-(") + QString::number(id) +
                              QStringLiteral(" + s.__tessary_n - 1) AS BIGINT), COALESCE(k.src, "
                                             "CASE WHEN o.id >= 0 THEN o.id END), o.id\n") +
                              QStringLiteral(
                                  "FROM _tessary_copies s JOIN (SELECT rowid AS place, id FROM ") +
                              quote(origin) +
                              QStringLiteral(") o ON o.place = s.__tessary_src LEFT JOIN ") +
                              quote(*copies) + QStringLiteral(" k ON k.id = o.id"));
                }
                c.execute(
                    QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + quote(table) +
                    QStringLiteral(" AS SELECT * EXCLUDE (__tessary_k1, __tessary_k2) FROM (\n"
                                   "    SELECT rowid AS __tessary_k1, 0 AS __tessary_k2, * FROM ") +
                    quote(table) + QStringLiteral("\n    UNION ALL\n    SELECT ") + a +
                    QStringLiteral(", __tessary_n, * EXCLUDE (__tessary_n, __tessary_src) FROM "
                                   "_tessary_copies\n"
                                   ") ORDER BY __tessary_k1, __tessary_k2"));
                c.execute(
                    QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + quote(origin) +
                    QStringLiteral(" AS SELECT id FROM (\n    SELECT rowid AS __tessary_k1, 0 AS "
                                   "__tessary_k2, id FROM ") +
                    quote(origin) + QStringLiteral("\n    UNION ALL\n    SELECT ") + a +
                    QStringLiteral(", __tessary_n, ") + copyId +
                    QStringLiteral(" FROM _tessary_copies\n) ORDER BY __tessary_k1, __tessary_k2"));
                if (view)
                    c.execute(
                        QStringLiteral("INSERT INTO ") + quote(*view) +
                        QStringLiteral(" (__tessary_row) SELECT ") + a +
                        QStringLiteral(" + __tessary_n FROM _tessary_copies ORDER BY __tessary_n"));
            });
            duplicated.table = describe(table, c);
            if (view)
                duplicated.view = describe(*view, table, c);
        } catch (const EngineError &) {
            dropQuietly(work, c);
            throw;
        }
        duplicated.first = after + 1;
        dropQuietly(work, c);
        return duplicated;
    });
    co_return co_await future;
}

QCoro::Task<QHash<qint64, qint64>> Engine::copies(QString table)
{
    auto future = run([table](Connection &c) {
        QHash<qint64, qint64> made;
        try {
            for (const Row &row : c.rows(QStringLiteral("SELECT id, made FROM ") + quote(table))) {
                const auto id = SQLText::integer(row.size() > 0 ? row[0] : Cell());
                const auto from = SQLText::integer(row.size() > 1 ? row[1] : Cell());
                if (id && from)
                    made.insert(*id, *from);
            }
        } catch (const EngineError &) {
            return QHash<qint64, qint64>();
        }
        return made;
    });
    co_return co_await future;
}

QCoro::Task<QList<qint64>> Engine::identities(QString origin)
{
    auto future = run([origin](Connection &c) {
        QList<qint64> ids;
        for (const Row &row : c.rows(QStringLiteral("SELECT id FROM ") + quote(origin) +
                                     QStringLiteral(" ORDER BY rowid")))
            if (const auto id = SQLText::integer(row.empty() ? Cell() : row[0]))
                ids.append(*id);
        return ids;
    });
    co_return co_await future;
}
