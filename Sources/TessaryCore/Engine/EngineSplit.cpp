/*
 * Guesses the text that separates the parts of a column's values, counts those parts, and builds
 * the SQL that splits a column or joins several. The guess comes from a sample, but the count
 * reads the whole table. Counting and splitting share one split expression, so a count from parts
 * fits as the total that part takes.
 */
#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"

#include <QCoro/QCoroFuture>

#include <array>

namespace {

// Padded forms ahead of bare ones: ", " must win over ",".
const std::array<QLatin1StringView, 12> candidates{
    QLatin1StringView(", "),  QLatin1StringView(" - "), QLatin1StringView(" / "),
    QLatin1StringView(" | "), QLatin1StringView(","),   QLatin1StringView(";"),
    QLatin1StringView("|"),   QLatin1StringView("/"),   QLatin1StringView("@"),
    QLatin1StringView("_"),   QLatin1StringView("-"),   QLatin1StringView(" "),
};

QString textForm(const QString &column)
{
    return QStringLiteral("CAST(%1 AS VARCHAR)").arg(Engine::quote(column));
}

// Trimmed before the split, so with a space as separator the blanks around " a b " add no empty
// pieces.
QString pieces(const QString &column, const QString &separator)
{
    return QStringLiteral("string_split(trim(%1), %2)")
        .arg(textForm(column), Engine::literal(separator));
}

// The most pieces any value splits into, and at least 1: a table with no rows or only NULLs gives
// a NULL maximum, and a failed query is logged and counts as 1 too.
qint64 countParts(const QString &table, const QString &column, const QString &separator,
                  const Connection &c)
{
    if (separator.isEmpty())
        return 1;
    try {
        const std::optional<qint64> most =
            SQLText::integer(c.scalar(QStringLiteral("SELECT max(len(%1)) FROM %2")
                                          .arg(pieces(column, separator), Engine::quote(table))));
        return most ? std::max<qint64>(*most, 1) : 1;
    } catch (const EngineError &error) {
        qCInfo(lcEngine) << "parts not counted:" << error.message;
        return 1;
    }
}

} // namespace

QCoro::Task<std::optional<Engine::Separator>> Engine::separator(QString in, QString column)
{
    // A guess from values read in any order: through the map.
    auto future = runMapped([in, column](Connection &c) -> std::optional<Separator> {
        const QString v = textForm(column);
        QStringList counts;
        for (QLatin1StringView candidate : candidates)
            counts.append(QStringLiteral("count(*) FILTER (contains(v, %1))")
                              .arg(literal(QString(candidate))));
        Rows rows;
        try {
            // One scan gives the sample's size first, then a count for each candidate in list
            // order, hence row[i + 1] below. The comparison with '' drops NULLs as well as empty
            // texts.
            rows = c.rows(QStringLiteral("SELECT count(*), %1 FROM (SELECT %2 AS v FROM %3 WHERE "
                                         "%2 <> '' LIMIT 5000)")
                              .arg(counts.join(QStringLiteral(", ")), v, quote(in)));
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "no separator:" << error.message;
            return std::nullopt;
        }
        if (rows.empty() || rows[0].size() < candidates.size() + 1)
            return std::nullopt;
        const Row &row = rows[0];
        const qint64 sample = SQLText::integer(row[0]).value_or(0);
        if (sample == 0)
            return std::nullopt;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const qint64 holding = SQLText::integer(row[i + 1]).value_or(0);
            // The first candidate to reach the share wins, even if a later one is more frequent:
            // 3000 of 5000 values are enough.
            if (double(holding) >= 0.6 * double(sample)) {
                const QString mark = candidates[i];
                return Separator{mark, countParts(in, column, mark, c)};
            }
        }
        return std::nullopt;
    });
    co_return co_await future;
}

QCoro::Task<qint64> Engine::parts(QString in, QString column, QString separator)
{
    if (separator.isEmpty())
        co_return 1;
    auto future = runMapped(
        [in, column, separator](Connection &c) { return countParts(in, column, separator, c); });
    co_return co_await future;
}

// n counts from 0, DuckDB's lists from 1. The last part takes all that remains, so no text is
// lost: "a-b-c-d" in 3 parts gives "a", "b" and "c-d". A part that is missing or blank becomes
// NULL.
QString Engine::part(qint64 n, qint64 of, const QString &column, const QString &separator)
{
    const QString s = pieces(column, separator);
    const QString piece = n < of - 1 ? QStringLiteral("%1[%2]").arg(s, QString::number(n + 1))
                                     : QStringLiteral("array_to_string(%1[%2:], %3)")
                                           .arg(s, QString::number(of), literal(separator));
    return QStringLiteral("NULLIF(trim(%1), '')").arg(piece);
}

// concat_ws skips NULLs, so blank columns leave no doubled separator: "a", "" and "c" joined by
// "-" give "a-c", and a row with only blanks gives NULL.
QString Engine::joined(const QStringList &columns, const QString &separator)
{
    QStringList texts;
    for (const QString &column : columns)
        texts.append(QStringLiteral("NULLIF(trim(%1), '')").arg(textForm(column)));
    return QStringLiteral("NULLIF(concat_ws(%1, %2), '')")
        .arg(literal(separator), texts.join(QStringLiteral(", ")));
}
