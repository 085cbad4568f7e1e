#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Base/TextRules.h"
#include "Engine/FigureText.h"
#include "Text/ValueDisplay.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

bool isWholeNumber(const QString &upper)
{
    return upper != QLatin1StringView("FLOAT") && upper != QLatin1StringView("DOUBLE") &&
           !upper.startsWith(QLatin1StringView("DECIMAL"));
}

bool isTimeLike(const QString &upper)
{
    return upper == QLatin1StringView("DATE") || upper.startsWith(QLatin1StringView("TIMESTAMP"));
}

bool isNestedType(const QString &upper)
{
    for (const char *mark : {"STRUCT", "MAP", "UNION", "[]", "BLOB"})
        if (upper.contains(QLatin1StringView(mark)))
            return true;
    return false;
}

qint64 integerAt(const Row &row, size_t index)
{
    return SQLText::integer(index < row.size() ? row[index] : Cell()).value_or(0);
}

// A finite double, else absent.
std::optional<double> finiteAt(const Row &row, size_t index)
{
    if (index >= row.size() || !row[index])
        return std::nullopt;
    const std::optional<double> value = TextRules::readDouble(*row[index]);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// Seconds since 1970 in UTC: the date alone, or the date and the time of day.
QString moment(double seconds, bool dateOnly)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC);
    return time.toString(dateOnly ? QStringLiteral("yyyy-MM-dd")
                                  : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QCoro::Task<Engine::Insight> Engine::insight(QString of, ColumnInfo column, int bars, int top)
{
    qCDebug(lcEngine) << "insight of" << of << "on" << column.name;
    const QString upper = column.type.toUpper();
    const QString c = quote(column.name);
    const bool numeric = ColumnInfo::isNumericType(column.type);
    const bool timeLike = isTimeLike(upper);
    const bool nested = isNestedType(upper);
    std::optional<QString> m;
    if (numeric)
        m = QStringLiteral("CAST(%1 AS DOUBLE)").arg(c);
    else if (timeLike)
        m = QStringLiteral("epoch(CAST(%1 AS TIMESTAMP))").arg(c);

    const QString partA =
        nested ? QStringLiteral(", approx_count_distinct(CAST(%1 AS VARCHAR)), NULL, NULL").arg(c)
               : QStringLiteral(", approx_count_distinct(%1), CAST(min(%1) AS VARCHAR), "
                                "CAST(max(%1) AS VARCHAR)")
                     .arg(c);
    const QString partB =
        numeric ? QStringLiteral(", avg(%1), median(%1)").arg(*m) : QStringLiteral(", NULL, NULL");
    // The histogram's range is that of the finite values, which are the ones it counts.
    const QString partC =
        m ? QStringLiteral(", min(%1) FILTER (isfinite(%1)), max(%1) FILTER (isfinite(%1))").arg(*m)
          : QStringLiteral(", NULL, NULL");
    // What is told apart: a nested value by its text, as the estimate counts it.
    const QString counted = nested ? QStringLiteral("CAST(%1 AS VARCHAR)").arg(c) : c;
    const bool wholeNumber = numeric && isWholeNumber(upper);
    const bool dateType = upper == QLatin1StringView("DATE");

    auto future = runMapped([of, c, counted, m, partA, partB, partC, wholeNumber, dateType, numeric,
                             bars, top, views = m_views](Connection &con) {
        const QString src = u'(' + rows(of, *views, {}) + u')';
        const Rows summary = con.rows(QStringLiteral("SELECT count(*), count(%1)%2%3%4 FROM %5")
                                          .arg(c, partA, partB, partC, src));
        if (summary.empty())
            throw EngineError(
                QCoreApplication::translate("Engine", "That column is no longer there."));
        const Row &row = summary[0];
        Insight insight;
        insight.rows = integerAt(row, 0);
        insight.filled = integerAt(row, 1);
        insight.distinct = std::min(insight.filled, integerAt(row, 2));
        // Counted exactly as far as it costs about what the estimate does.
        if (insight.filled <= Insight::exactUpTo) {
            if (insight.filled >= 1)
                insight.distinct = std::min(
                    insight.filled,
                    SQLText::integer(
                        con.scalar(
                            QStringLiteral("SELECT count(DISTINCT %1) FROM %2").arg(counted, src)))
                        .value_or(insight.distinct));
            insight.distinctExact = true;
        }
        insight.least = row.size() > 3 ? row[3] : Cell();
        insight.most = row.size() > 4 ? row[4] : Cell();
        insight.average = finiteAt(row, 5);
        insight.median = finiteAt(row, 6);
        const std::optional<double> low = finiteAt(row, 7);
        const std::optional<double> high = finiteAt(row, 8);

        if (insight.filled >= 1) {
            const Rows values = con.rows(
                QStringLiteral("SELECT CAST(%1 AS VARCHAR) AS v, count(*) AS n FROM %2 WHERE %1 "
                               "IS NOT NULL\nGROUP BY 1 ORDER BY n DESC, v LIMIT %3")
                    .arg(c, src, QString::number(top)));
            for (const Row &value : values) {
                const std::optional<qint64> n =
                    SQLText::integer(value.size() > 1 ? value[1] : Cell());
                if (value.empty() || !value[0] || !n)
                    continue;
                insight.top.append({*value[0], *n});
            }
        }

        if (m && low && high && *low < *high) {
            qint64 count = std::max(bars, 1);
            const double span = *high - *low;
            // A span past what a signed 64-bit integer counts keeps the bars asked for.
            if (wholeNumber && span < 9.2e18)
                count = std::min<qint64>(count, qint64(span) + 1);
            const double step = span / double(count);
            const Rows groups = con.rows(
                QStringLiteral("SELECT least(CAST(floor((%1 - %2) / %3) AS BIGINT), %4) AS b, "
                               "count(*)\nFROM %5 WHERE %6 IS NOT NULL AND isfinite(%1) GROUP BY 1")
                    .arg(*m, SQLText::numberText(*low), SQLText::numberText(step),
                         QString::number(count - 1), src, c));
            QList<qint64> counts(count, 0);
            for (const Row &group : groups) {
                const std::optional<qint64> b = SQLText::integer(group.empty() ? Cell() : group[0]);
                if (!b || *b < 0 || *b >= count)
                    continue;
                counts[*b] = SQLText::integer(group.size() > 1 ? group[1] : Cell()).value_or(0);
            }
            const bool dateOnly = dateType || step >= 86400;
            QLocale figures;
            if (!ValueDisplay::groupsDigits.load(std::memory_order_relaxed))
                figures.setNumberOptions(figures.numberOptions() | QLocale::OmitGroupSeparator);
            const auto bound = [&](double value) {
                return numeric ? FigureText::significant(value, figures) : moment(value, dateOnly);
            };
            for (qint64 i = 0; i < count; ++i)
                insight.bars.append({bound(*low + step * double(i)),
                                     bound(*low + step * double(i + 1)), counts[i]});
        }
        return insight;
    });
    co_return co_await future;
}
