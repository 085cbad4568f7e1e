#include "Engine/Engine.h"

#include "Base/SQLText.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

// A text read as a date with a pattern, or NULL. The database's %Y reads a year of any length:
// "31/12/26" would read with "%Y/%m/%d" as a day of the year 31 and with "%d/%m/%Y" as one of
// the year 26. A year of four digits is asked for, as strptime does, so such values read with
// the two-digit patterns.
QString parsed(const QString &text, const QString &pattern)
{
    const QString read = QStringLiteral("try_strptime(%1, %2)").arg(text, Engine::literal(pattern));
    if (!pattern.contains(QLatin1StringView("%Y")))
        return read;
    return QStringLiteral("CASE WHEN year(%1) >= 1000 THEN %1 END").arg(read);
}

qint64 countAt(const Row &row, size_t index)
{
    return SQLText::integer(index < row.size() ? row[index] : Cell()).value_or(0);
}

std::optional<Engine::DateReading> storedDates(const QString &table, const QString &column,
                                               bool isDate, const Connection &c)
{
    const QString time =
        isDate ? QStringLiteral("0")
               : QStringLiteral("count(*) FILTER (CAST(%1 AS TIMESTAMP) <> date_trunc('day', "
                                "CAST(%1 AS TIMESTAMP)))")
                     .arg(column);
    const Rows rows =
        c.rows(QStringLiteral("SELECT count(%1), %2 FROM %3").arg(column, time, table));
    const Row row = rows.empty() ? Row() : rows[0];
    const qint64 dates = countAt(row, 0);
    if (dates <= 0)
        return std::nullopt;
    return Engine::DateReading{{}, dates, 0, countAt(row, 1) > 0};
}

// The date styles that read the most of a sample of the column's texts v, all of them scored
// in one pass; none when no style reads any.
QList<DateStyle> bestOnSample(const QString &table, const QString &v, const Connection &c)
{
    const QList<DateStyle> &styles = DateStyle::read();
    QStringList sampled;
    for (const DateStyle &style : styles)
        sampled.append(QStringLiteral("count(%1)").arg(parsed(QStringLiteral("v"), style.pattern)));
    const Rows scores =
        c.rows(QStringLiteral("SELECT %1 FROM (SELECT %2 AS v FROM %3 WHERE %2 <> '' LIMIT 2000)")
                   .arg(sampled.join(QStringLiteral(", ")), v, table));
    const Row score = scores.empty() ? Row() : scores[0];
    qint64 best = 0;
    for (qsizetype i = 0; i < styles.size(); ++i)
        best = std::max(best, countAt(score, size_t(i)));
    QList<DateStyle> kept;
    if (best == 0)
        return kept;
    for (qsizetype i = 0; i < styles.size(); ++i)
        if (countAt(score, size_t(i)) == best)
            kept.append(styles[i]);
    return kept;
}

std::optional<Engine::DateReading> writtenDates(const QString &table, const QString &column,
                                                const Connection &c)
{
    const QString v = QStringLiteral("trim(%1)").arg(column);
    // The best on a sample, recounted over the whole column.
    const QList<DateStyle> kept = bestOnSample(table, v, c);
    if (kept.isEmpty())
        return std::nullopt;

    QStringList whole;
    for (const DateStyle &style : kept)
        whole.append(QStringLiteral("count(%1)").arg(parsed(v, style.pattern)));
    const Rows counts = c.rows(QStringLiteral("SELECT count(*), %1 FROM %2 WHERE %3 <> ''")
                                   .arg(whole.join(QStringLiteral(", ")), table, v));
    const Row count = counts.empty() ? Row() : counts[0];
    const qint64 total = countAt(count, 0);
    qint64 most = 0;
    for (qsizetype i = 0; i < kept.size(); ++i)
        most = std::max(most, countAt(count, size_t(i + 1)));
    if (most == 0 || double(most) < double(total) / 2)
        return std::nullopt;

    Engine::DateReading reading;
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (countAt(count, size_t(i + 1)) == most)
            reading.styles.append(kept[i]);
    reading.dates = most;
    reading.others = total - most;
    const QString &first = reading.styles.first().pattern;
    reading.hasTime =
        first.contains(QLatin1StringView("%H")) || first.contains(QLatin1StringView("%I"));
    return reading;
}

} // namespace

QCoro::Task<std::optional<Engine::DateReading>> Engine::dates(QString in, ColumnInfo column)
{
    const QString type = column.type.toUpper();
    const bool isDate = type == QLatin1StringView("DATE");
    const bool stored = isDate || type.startsWith(QLatin1StringView("TIMESTAMP"));
    if (!stored && type != QLatin1StringView("VARCHAR"))
        co_return std::nullopt;

    const auto body = [table = quote(in), name = quote(column.name), isDate,
                       stored](Connection &c) -> std::optional<DateReading> {
        if (stored)
            return storedDates(table, name, isDate, c);
        return writtenDates(table, name, c);
    };
    // A guess from values read in any order: through the map.
    auto future = runMapped(body);
    co_return co_await future;
}

QString Engine::dated(const ColumnInfo &column, const std::optional<DateStyle> &from,
                      const DateStyle &to, bool keepingTime)
{
    const QString output =
        literal(keepingTime ? to.pattern + QStringLiteral(" %H:%M:%S") : to.pattern);
    if (!from)
        return QStringLiteral("strftime(CAST(%1 AS TIMESTAMP), %2)")
            .arg(quote(column.name), output);
    const QString t = QStringLiteral("CAST(%1 AS VARCHAR)").arg(quote(column.name));
    return QStringLiteral("COALESCE(strftime(%1, %2), %3)")
        .arg(parsed(QStringLiteral("trim(%1)").arg(t), from->pattern), output, t);
}
