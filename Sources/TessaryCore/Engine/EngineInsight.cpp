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

// The pieces of an insight's statements for one column, made on the GUI thread and read on
// the worker's.
struct InsightSQL {
    QString c;
    // What is told apart: a nested value by its text, as the estimate counts it.
    QString counted;
    // The column as a number, for a number or a time; absent for the rest.
    std::optional<QString> m;
    QString parts;
    bool numeric = false;
    bool wholeNumber = false;
    bool dateType = false;
};

InsightSQL insightSQL(const ColumnInfo &column)
{
    const QString upper = column.type.toUpper();
    InsightSQL sql;
    sql.c = Engine::quote(column.name);
    const QString &c = sql.c;
    sql.numeric = ColumnInfo::isNumericType(column.type);
    const bool nested = isNestedType(upper);
    if (sql.numeric)
        sql.m = QStringLiteral("CAST(%1 AS DOUBLE)").arg(c);
    else if (isTimeLike(upper))
        sql.m = QStringLiteral("epoch(CAST(%1 AS TIMESTAMP))").arg(c);
    const QString partA =
        nested ? QStringLiteral(", approx_count_distinct(CAST(%1 AS VARCHAR)), NULL, NULL").arg(c)
               : QStringLiteral(", approx_count_distinct(%1), CAST(min(%1) AS VARCHAR), "
                                "CAST(max(%1) AS VARCHAR)")
                     .arg(c);
    const QString partB = sql.numeric ? QStringLiteral(", avg(%1), median(%1)").arg(*sql.m)
                                      : QStringLiteral(", NULL, NULL");
    // The histogram's range is that of the finite values, which are the ones it counts.
    const QString partC =
        sql.m ? QStringLiteral(", min(%1) FILTER (isfinite(%1)), max(%1) FILTER (isfinite(%1))")
                    .arg(*sql.m)
              : QStringLiteral(", NULL, NULL");
    sql.parts = partA + partB + partC;
    sql.counted = nested ? QStringLiteral("CAST(%1 AS VARCHAR)").arg(c) : c;
    sql.wholeNumber = sql.numeric && isWholeNumber(upper);
    sql.dateType = upper == QLatin1StringView("DATE");
    return sql;
}

// The counts, the extremes and the middle; low and high take the finite range of the column as
// a number.
Engine::Insight summary(const Connection &con, const InsightSQL &sql, const QString &src,
                        std::optional<double> &low, std::optional<double> &high)
{
    const Rows summary =
        con.rows(QStringLiteral("SELECT count(*), count(%1)%2 FROM %3").arg(sql.c, sql.parts, src));
    if (summary.empty())
        throw EngineError(QCoreApplication::translate("Engine", "That column is no longer there."));
    const Row &row = summary[0];
    Engine::Insight insight;
    insight.rows = integerAt(row, 0);
    insight.filled = integerAt(row, 1);
    insight.distinct = std::min(insight.filled, integerAt(row, 2));
    // Counted exactly as far as it costs about what the estimate does.
    if (insight.filled <= Engine::Insight::exactUpTo) {
        if (insight.filled >= 1)
            insight.distinct = std::min(
                insight.filled,
                SQLText::integer(
                    con.scalar(
                        QStringLiteral("SELECT count(DISTINCT %1) FROM %2").arg(sql.counted, src)))
                    .value_or(insight.distinct));
        insight.distinctExact = true;
    }
    insight.least = row.size() > 3 ? row[3] : Cell();
    insight.most = row.size() > 4 ? row[4] : Cell();
    insight.average = finiteAt(row, 5);
    insight.median = finiteAt(row, 6);
    low = finiteAt(row, 7);
    high = finiteAt(row, 8);
    return insight;
}

QList<Engine::Insight::Value> topValues(const Connection &con, const InsightSQL &sql,
                                        const QString &src, int top)
{
    QList<Engine::Insight::Value> found;
    const Rows values =
        con.rows(QStringLiteral("SELECT CAST(%1 AS VARCHAR) AS v, count(*) AS n FROM %2 WHERE %1 "
                                "IS NOT NULL\nGROUP BY 1 ORDER BY n DESC, v LIMIT %3")
                     .arg(sql.c, src, QString::number(top)));
    for (const Row &value : values) {
        const std::optional<qint64> n = SQLText::integer(value.size() > 1 ? value[1] : Cell());
        if (value.empty() || !value[0] || !n)
            continue;
        found.append({*value[0], *n});
    }
    return found;
}

// The histogram over [low, high], low < high, in as many bars as asked (fewer for whole
// numbers of a short span), each told by its bounds as the column's values read.
QList<Engine::Insight::Bar> histogram(const Connection &con, const InsightSQL &sql,
                                      const QString &src, double low, double high, int bars)
{
    qint64 count = std::max(bars, 1);
    const double span = high - low;
    // A span past what a signed 64-bit integer counts keeps the bars asked for.
    if (sql.wholeNumber && span < 9.2e18)
        count = std::min<qint64>(count, qint64(span) + 1);
    const double step = span / double(count);
    const Rows groups = con.rows(
        QStringLiteral("SELECT least(CAST(floor((%1 - %2) / %3) AS BIGINT), %4) AS b, "
                       "count(*)\nFROM %5 WHERE %6 IS NOT NULL AND isfinite(%1) GROUP BY 1")
            .arg(*sql.m, SQLText::numberText(low), SQLText::numberText(step),
                 QString::number(count - 1), src, sql.c));
    QList<qint64> counts(count, 0);
    for (const Row &group : groups) {
        const std::optional<qint64> b = SQLText::integer(group.empty() ? Cell() : group[0]);
        if (!b || *b < 0 || *b >= count)
            continue;
        counts[*b] = SQLText::integer(group.size() > 1 ? group[1] : Cell()).value_or(0);
    }
    const bool dateOnly = sql.dateType || step >= 86400;
    QLocale figures;
    if (!ValueDisplay::groupsDigits.load(std::memory_order_relaxed))
        figures.setNumberOptions(figures.numberOptions() | QLocale::OmitGroupSeparator);
    const auto bound = [&](double value) {
        return sql.numeric ? FigureText::significant(value, figures) : moment(value, dateOnly);
    };
    QList<Engine::Insight::Bar> made;
    for (qint64 i = 0; i < count; ++i)
        made.append({bound(low + step * double(i)), bound(low + step * double(i + 1)), counts[i]});
    return made;
}

} // namespace

QCoro::Task<Engine::Insight> Engine::insight(QString of, ColumnInfo column, int bars, int top)
{
    qCDebug(lcEngine) << "insight of" << of << "on" << column.name;
    auto future =
        runMapped([of, sql = insightSQL(column), bars, top, views = m_views](Connection &con) {
            const QString src = u'(' + rows(of, *views, {}) + u')';
            std::optional<double> low;
            std::optional<double> high;
            Insight insight = summary(con, sql, src, low, high);
            if (insight.filled >= 1)
                insight.top = topValues(con, sql, src, top);
            if (sql.m && low && high && *low < *high)
                insight.bars = histogram(con, sql, src, *low, *high, bars);
            return insight;
        });
    co_return co_await future;
}
