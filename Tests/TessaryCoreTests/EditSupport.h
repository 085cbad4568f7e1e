#pragma once

#include "Engine/Engine.h"
#include "TestSupport.h"

// What every row edit must leave behind: rowids 0 to n - 1 in the table and its origin table,
// both of one length, and a view rebuilt over the table that finds every row it shows.
struct EditFixture {
    Engine &engine;

    Rows rows(const QString &sql)
    {
        return await(engine.run([sql](Connection &c) { return c.rows(sql); }));
    }

    QStringList column(const QString &sql)
    {
        QStringList values;
        for (const Row &row : rows(sql))
            values.append(row.at(0).value_or(QStringLiteral("∅")));
        return values;
    }

    // The k column of a table in row order.
    QStringList keys(const QString &table)
    {
        return column(QStringLiteral("SELECT k::VARCHAR FROM ") + Engine::quote(table) +
                      QStringLiteral(" ORDER BY rowid"));
    }

    QStringList ids(const QString &origin)
    {
        return column(QStringLiteral("SELECT id::VARCHAR FROM ") + Engine::quote(origin) +
                      QStringLiteral(" ORDER BY rowid"));
    }

    // Empty when the invariants hold, else what is wrong.
    QString broken(const QString &table, const QString &origin,
                   const std::optional<QString> &select = std::nullopt)
    {
        auto dense = [&](const QString &name) -> std::optional<qint64> {
            const Row row =
                rows(QStringLiteral("SELECT count(*)::VARCHAR, coalesce(min(rowid), 0)::VARCHAR, "
                                    "coalesce(max(rowid), -1)::VARCHAR FROM ") +
                     Engine::quote(name))[0];
            const qint64 n = row[0]->toLongLong();
            if (row[1]->toLongLong() != 0 || row[2]->toLongLong() != n - 1)
                return std::nullopt;
            return n;
        };
        const auto rowsIn = dense(table);
        if (!rowsIn)
            return table + QStringLiteral(": rowids are not 0 to n - 1");
        const auto originRows = dense(origin);
        if (!originRows)
            return origin + QStringLiteral(": rowids are not 0 to n - 1");
        if (*rowsIn != *originRows)
            return QStringLiteral("%1 has %2 rows, its origin %3")
                .arg(table)
                .arg(*rowsIn)
                .arg(*originRows);
        if (select) {
            await(engine.materialize(QStringLiteral("check_view"), *select, table));
            const Row row =
                rows(QStringLiteral("SELECT (SELECT count(*) FROM check_view)::VARCHAR, (SELECT "
                                    "count(*) FROM check_view v JOIN ") +
                     Engine::quote(table) +
                     QStringLiteral(" b ON b.rowid = v.__tessary_row)::VARCHAR"))[0];
            if (row[0] != row[1])
                return QStringLiteral("the view shows %1 rows, of which %2 exist")
                    .arg(*row[0], *row[1]);
        }
        return {};
    }

    // A table of n rows: k (0..n-1), name, and a list column.
    void make(const QString &table, int n)
    {
        await(engine.execute(QStringLiteral("CREATE OR REPLACE TABLE ") + Engine::quote(table) +
                             QStringLiteral(" AS SELECT range AS k, 'n' || range AS name, [range, "
                                            "range * 2] AS tags FROM range(") +
                             QString::number(n) + u')'));
        await(engine.drop(table + QStringLiteral("_origin")));
    }
};

inline QStringList range(int from, int to)
{
    QStringList values;
    for (int i = from; i < to; ++i)
        values.append(QString::number(i));
    return values;
}
