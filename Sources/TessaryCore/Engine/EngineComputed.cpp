#include "Engine/Engine.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

QCoro::Task<Relation> Engine::addColumns(QString table, QList<NewColumn> columns, int at)
{
    QString expressions;
    for (const NewColumn &column : columns)
        expressions += QStringLiteral(", ") + column.expression;
    const auto body = [table, columns, at, expressions, views = m_views](Connection &c) {
        // A rowid an expression names is a position only in row order.
        if (expressions.contains(QLatin1StringView("rowid"), Qt::CaseInsensitive))
            putBack(table, c, *views);
        const Relation relation = describe(table, c);
        QList<ColumnInfo> known = relation.columns;
        QStringList made;
        for (const NewColumn &column : columns) {
            check(column.name, known, std::nullopt);
            const QString name = trimmedName(column.name);
            known.append({name, QStringLiteral("VARCHAR")});
            made.append(
                QStringLiteral("CAST(%1 AS VARCHAR) AS %2").arg(column.expression, quote(name)));
        }
        QStringList list;
        for (const ColumnInfo &column : relation.columns)
            list.append(quote(column.name));
        const qsizetype place = std::clamp<qsizetype>(at, 0, list.size());
        for (qsizetype i = 0; i < made.size(); ++i)
            list.insert(place + i, made[i]);
        // After row edits the table is written again once, in row order with the new columns,
        // and written out when the table would be without row edits.
        if (mapOf(table, *views))
            putBack(table, c, *views, list.join(QStringLiteral(", ")));
        else
            reshape(table, list, std::nullopt, c);
        return describe(table, c);
    };
    // The expressions may read other tables, which are put back in row order.
    auto future = runOn({}, body, QStringLiteral("SELECT ") + expressions.mid(2));
    co_return co_await future;
}

QCoro::Task<Rows> Engine::glimpse(QString of, QString in, QStringList expressions, QString where,
                                  qint64 limit)
{
    const bool direct = of == in;
    const QString join =
        direct ? QString()
               : QStringLiteral(" JOIN %1 __v ON __v.__tessary_row = __b.rowid").arg(quote(of));
    const QString order = direct ? QStringLiteral("__b.rowid") : QStringLiteral("__v.rowid");
    QStringList values;
    for (const QString &expression : expressions)
        values.append(QStringLiteral("CAST(%1 AS VARCHAR)").arg(expression));
    const QString statement =
        QStringLiteral("SELECT %1 FROM %2 __b%3 WHERE %4 ORDER BY %5 LIMIT %6")
            .arg(values.join(QStringLiteral(", ")), quote(in), join, where, order,
                 QString::number(limit));

    // The expressions may read other tables too.
    auto future = runOn(
        {of, in}, [statement](Connection &c) { return c.rows(statement); }, statement);
    co_return co_await future;
}
