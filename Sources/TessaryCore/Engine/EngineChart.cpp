/*
 * Answers a chart request with a few grouped queries and gathers their rows into points, and into
 * parts when the chart is split by a second column. The request is first reduced to SQL fragments:
 * the group column, the figure to compute and the source rows as a subquery. Time columns are cut
 * into calendar buckets, number columns with many values into twenty ranges, and the rest into
 * categories. Each way of grouping also leaves behind the SQL that names a row's group and picks
 * the rows that count, and the split reuses it so that its parts meet the points already found.
 */
#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Base/TextRules.h"
#include "Engine/FigureText.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>

namespace {

using Measure = Engine::ChartSpec::Measure;

// NULL, unreadable text, infinities and NaN all come back as nothing, and callers leave such
// points out.
std::optional<double> finite(const Cell &cell)
{
    if (!cell)
        return std::nullopt;
    const std::optional<double> value = TextRules::readDouble(*cell);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// An index past the end reads as an empty cell. valueGroups relies on this, as its query has no
// second and third column unless the group column is numeric.
Cell at(const Row &row, size_t index)
{
    return index < row.size() ? row[index] : Cell();
}

// What the chart's rows are grouped by, and how a split finds the same groups.
struct Grouping {
    Engine::ChartData data;
    // SQL that gives a row's group as text. After a lookup in labels it must equal the label of a
    // point, or partsOf drops the part.
    QString key;
    // The WHERE text for the rows the points cover, so a split doesn't count rows that were left
    // out of them.
    QString condition;
    // Filled for ranges alone. Buckets and categories have keys that already read as their labels.
    QHash<QString, QString> labels; // range number to its label
};

// The unit a time span's buckets take, how their labels are written and how the chart says it.
struct TimeUnit {
    QString unit;
    QString format;
    QString wording;
};

// The buckets of a span of days: years past four years, months past two, days past three days.
TimeUnit timeUnit(const std::optional<qint64> &span)
{
    // 1461 days are four years with one leap day. A span of 1460 days still goes by month, 62 days
    // by day and 2 days by hour. A missing span, as when the column holds no times at all, also
    // falls through to hours.
    if (span && *span >= 1461)
        return {QStringLiteral("year"), QStringLiteral("%Y"), QStringLiteral("by year")};
    if (span && *span >= 63)
        return {QStringLiteral("month"), QStringLiteral("%Y-%m"), QStringLiteral("by month")};
    if (span && *span >= 3)
        return {QStringLiteral("day"), QStringLiteral("%Y-%m-%d"), QStringLiteral("by day")};
    // The label leaves out the year, which can't mix up two hours because the span here is under
    // three days.
    return {QStringLiteral("hour"), QStringLiteral("%m-%d %H:00"), QStringLiteral("by hour")};
}

Grouping buckets(const QString &g, const QString &f, const QString &src, const Connection &c)
{
    const std::optional<qint64> span = SQLText::integer(
        c.scalar(QStringLiteral("SELECT date_diff('day', min(CAST(%1 AS TIMESTAMP)), "
                                "max(CAST(%1 AS TIMESTAMP))) FROM %2")
                     .arg(g, src)));
    const auto [unit, format, wording] = timeUnit(span);
    const QString bucket =
        QStringLiteral("date_trunc(%1, CAST(%2 AS TIMESTAMP))").arg(Engine::literal(unit), g);
    Grouping grouping;
    // Sorting is by the bucket's time and not its label, so the limit keeps the 400 earliest
    // buckets. The outer query drops buckets whose figure is NULL, such as a sum over nothing but
    // NULL.
    for (const Row &row : c.rows(
             QStringLiteral("SELECT strftime(b, %1), f FROM (\n    SELECT %2 AS b, %3 AS f FROM "
                            "%4 WHERE %5 IS NOT NULL GROUP BY 1\n) WHERE f IS NOT NULL ORDER BY b "
                            "LIMIT 400")
                 .arg(Engine::literal(format), bucket, f, src, g))) {
        const Cell label = at(row, 0);
        const std::optional<double> value = finite(at(row, 1));
        if (label && value)
            grouping.data.points.append({*label, *value});
    }
    grouping.data.ordered = true;
    grouping.data.grouping = wording;
    // The same bucket and format as in the query above, so a split finds the points' labels letter
    // for letter.
    grouping.key = QStringLiteral("strftime(%1, %2)").arg(bucket, Engine::literal(format));
    grouping.condition = QStringLiteral("%1 IS NOT NULL").arg(g);
    return grouping;
}

// Needs least below most, which valueGroups checks first: equal bounds would make the step zero
// and the SQL divide by it.
Grouping ranges(const QString &g, const QString &f, const QString &src, double least, double most,
                const Connection &c)
{
    const double step = (most - least) / 20;
    // From 0 to 100 the step is 5, so 37 falls in range 7. The largest value, 100, would land in a
    // range 20 of its own, and the cap of 19 puts it in the last one.
    const QString range = QStringLiteral("least(CAST(floor((CAST(%1 AS DOUBLE) - %2) / %3) AS "
                                         "BIGINT), 19)")
                              .arg(g, SQLText::numberText(least), SQLText::numberText(step));
    // Infinities and NaN have no range number and would fail the cast to BIGINT.
    const QString condition =
        QStringLiteral("%1 IS NOT NULL AND isfinite(CAST(%1 AS DOUBLE))").arg(g);
    Grouping grouping;
    // A range is labelled by its lower end, so range 7 of 0 to 100 reads as 35. The keys are the
    // numbers as text because a split gets them back as VARCHAR.
    for (int b = 0; b < 20; ++b)
        grouping.labels.insert(QString::number(b),
                               FigureText::significant(least + step * double(b)));
    for (const Row &row :
         c.rows(QStringLiteral("SELECT %1 AS b, %2 AS f\nFROM %3 WHERE %4 GROUP BY 1 ORDER BY 1")
                    .arg(range, f, src, condition))) {
        const std::optional<qint64> b = SQLText::integer(at(row, 0));
        const std::optional<double> value = finite(at(row, 1));
        if (!b || !value)
            continue;
        // The label is computed just as in the table above, since a split matches on the text. A
        // range without rows gives no point.
        grouping.data.points.append({FigureText::significant(least + step * double(*b)), *value});
    }
    grouping.data.ordered = true;
    grouping.data.grouping = QStringLiteral("in ranges");
    grouping.key = QStringLiteral("CAST(%1 AS VARCHAR)").arg(range);
    grouping.condition = condition;
    return grouping;
}

Grouping categories(const QString &k, const QString &f, const QString &src, qint64 groups,
                    int limit, const Connection &c)
{
    Grouping grouping;
    // Largest figure first, with ties in order of the label so that the limit cuts at the same
    // place each time.
    const Rows rows = c.rows(QStringLiteral("SELECT %1 AS k, %2 AS f, count(*) AS n FROM %3\n"
                                            "GROUP BY 1 HAVING f IS NOT NULL ORDER BY f DESC, k "
                                            "LIMIT %4")
                                 .arg(k, f, src, QString::number(limit)));
    // Stays true when each group returned holds exactly one row, so that a figure stands for a
    // single row. An empty result isn't single.
    bool single = !rows.empty();
    for (const Row &row : rows) {
        if (SQLText::integer(at(row, 2)) != 1)
            single = false;
        const Cell label = at(row, 0);
        const std::optional<double> value = finite(at(row, 1));
        if (label && value)
            grouping.data.points.append({*label, *value});
    }
    grouping.data.single = single;
    // With 57 groups and 12 points, more is 45. Groups with no usable figure have no point and are
    // counted here too.
    grouping.data.more = std::max<qint64>(0, groups - grouping.data.points.size());
    QStringList labels;
    for (const Engine::ChartData::Point &point : grouping.data.points)
        labels.append(Engine::literal(point.label));
    grouping.key = k;
    // A split covers the groups shown and no others. IN with an empty list isn't valid SQL, so no
    // labels becomes a plain false.
    grouping.condition =
        labels.isEmpty() ? QStringLiteral("false")
                         : QStringLiteral("%1 IN (%2)").arg(k, labels.join(QStringLiteral(", ")));
    return grouping;
}

// The largest series, up to six (with more, the rest are gathered as one).
QStringList largestSeries(const Grouping &grouping, const QString &s, const QString &f,
                          const QString &src, const Connection &c)
{
    QStringList named;
    // Size is judged without the sign, so a series with a large negative sum ranks among the
    // largest.
    for (const Row &row : c.rows(QStringLiteral("SELECT %1 AS s, %2 AS f FROM %3 WHERE %4 GROUP "
                                                "BY 1 HAVING f IS NOT NULL ORDER BY abs(f) DESC, "
                                                "s LIMIT 7")
                                     .arg(s, f, src, grouping.condition)))
        if (const Cell name = at(row, 0))
            named.append(*name);
    // The seventh row merely tells that there are more than six. With nine series, six keep their
    // names and three are gathered.
    if (named.size() == 7)
        named.removeLast();
    return named;
}

// Each group's figure in each series; seen gathers the series met.
QList<Engine::ChartData::Part> partsOf(const Grouping &grouping, const QString &series,
                                       const QHash<QString, qsizetype> &groupPlace,
                                       const QString &f, const QString &src, const Connection &c,
                                       QSet<QString> &seen)
{
    QList<Engine::ChartData::Part> parts;
    // The figure is computed anew from the rows for each pair of group and series. The average of
    // the gathered series is therefore the average of its rows, not of its members' averages.
    for (const Row &row : c.rows(QStringLiteral("SELECT %1 AS k, %2 AS sv, %3 AS f FROM %4 WHERE "
                                                "%5 GROUP BY 1, 2 HAVING f IS NOT NULL")
                                     .arg(grouping.key, series, f, src, grouping.condition))) {
        Cell group = at(row, 0);
        const Cell name = at(row, 1);
        const std::optional<double> value = finite(at(row, 2));
        if (!group || !name || !value)
            continue;
        // Turns a range number such as 7 into the label its point carries.
        if (const auto label = grouping.labels.constFind(*group);
            label != grouping.labels.constEnd())
            group = *label;
        // Drops groups without a point, such as time buckets past the limit of 400.
        if (!groupPlace.contains(*group))
            continue;
        parts.append({*group, *name, *value});
        // Noted after the checks above, so a series whose parts were all dropped doesn't reach the
        // chart's list.
        seen.insert(*name);
    }
    return parts;
}

// Each group cut into the largest series, the rest gathered as one.
void split(Grouping &grouping, const QString &column, const QString &f, const QString &src,
           const Connection &c)
{
    // NULL and the empty text become one series, under the same label that valueGroups gives them
    // as groups.
    const QString s = QStringLiteral("COALESCE(NULLIF(CAST(%1 AS VARCHAR), ''), '(empty)')")
                          .arg(Engine::quote(column));
    const QStringList named = largestSeries(grouping, s, f, src, c);
    if (named.isEmpty())
        return;

    const QString other = Engine::otherSeries();
    QStringList literals;
    for (const QString &name : named)
        literals.append(Engine::literal(name));
    // A column value that equals the gathering name and ranks among the largest shares one series
    // with the rest.
    const QString series = QStringLiteral("CASE WHEN %1 IN (%2) THEN %1 ELSE %3 END")
                               .arg(s, literals.join(QStringLiteral(", ")), Engine::literal(other));

    QHash<QString, qsizetype> groupPlace;
    for (qsizetype i = 0; i < grouping.data.points.size(); ++i)
        groupPlace.insert(grouping.data.points[i].label, i);
    QSet<QString> seen;
    QList<Engine::ChartData::Part> parts = partsOf(grouping, series, groupPlace, f, src, c, seen);

    QStringList list;
    // Keeps the order of size from largestSeries. The gathered series comes last, unless a column
    // value already brought its name into the list.
    for (const QString &name : named)
        if (seen.contains(name))
            list.append(name);
    if (seen.contains(other) && !named.contains(other))
        list.append(other);
    // Parts follow the order of the points, then that of the series list, because the query itself
    // returns them in no set order.
    std::stable_sort(parts.begin(), parts.end(), [&](const auto &a, const auto &b) {
        const qsizetype ga = groupPlace.value(a.label);
        const qsizetype gb = groupPlace.value(b.label);
        if (ga != gb)
            return ga < gb;
        return std::max<qsizetype>(0, list.indexOf(a.series)) <
               std::max<qsizetype>(0, list.indexOf(b.series));
    });
    grouping.data.parts = parts;
    grouping.data.series = list;
}

// The figure of a group in SQL: its count of rows, or the measure over the value column.
QString figureOf(const Engine::ChartSpec &wanted)
{
    // Without a value column there is nothing to measure, so whatever the measure, rows are
    // counted. The count includes rows whose values are NULL.
    if (!wanted.value || wanted.measure == Measure::count)
        return QStringLiteral("count(*)");
    const QString v = QStringLiteral("CAST(%1 AS DOUBLE)").arg(Engine::quote(wanted.value->name));
    switch (wanted.measure) {
    case Measure::count: break;
    case Measure::sum: return QStringLiteral("sum(%1)").arg(v);
    case Measure::average: return QStringLiteral("avg(%1)").arg(v);
    case Measure::least: return QStringLiteral("min(%1)").arg(v);
    case Measure::most: return QStringLiteral("max(%1)").arg(v);
    }
    return QStringLiteral("count(*)");
}

// A group column that isn't a time: its values as categories, or ranges of a number column
// with more than 40 of them.
Grouping valueGroups(const QString &g, const QString &f, const QString &src, bool numeric,
                     int limit, const Connection &c)
{
    // Groups are counted by the same key the categories show, so NULL and the empty
    // text, both "(empty)", count once.
    const QString k = QStringLiteral("COALESCE(NULLIF(CAST(%1 AS VARCHAR), ''), '(empty)')").arg(g);
    // The ranges span the finite values, the only ones they count.
    const QString extent = numeric ? QStringLiteral(", min(%1) FILTER (isfinite(%1)), max(%1) "
                                                    "FILTER (isfinite(%1))")
                                         .arg(QStringLiteral("CAST(%1 AS DOUBLE)").arg(g))
                                   : QString();
    const Rows counted =
        c.rows(QStringLiteral("SELECT count(DISTINCT %1)%2 FROM %3").arg(k, extent, src));
    const Row row = counted.empty() ? Row() : counted[0];
    // The group count decides the form: a number column with 41 distinct values is cut into
    // ranges, one with 40 shows each value. If the finite values are missing or all the same there
    // is no span to cut, and categories are used however many groups there are.
    const qint64 groups = SQLText::integer(at(row, 0)).value_or(0);
    const std::optional<double> least = finite(at(row, 1));
    const std::optional<double> most = finite(at(row, 2));
    if (numeric && groups >= 41 && least && most && *least < *most)
        return ranges(g, f, src, *least, *most, c);
    return categories(k, f, src, groups, limit, c);
}

} // namespace

QList<Measure> Engine::ChartSpec::allCases()
{
    return {Measure::count, Measure::sum, Measure::average, Measure::least, Measure::most};
}

// The fixed, untranslated name that fromRawValue reads back. Changing one here makes text written
// with the old name unreadable.
QString Engine::ChartSpec::rawValue(Measure measure)
{
    switch (measure) {
    case Measure::count: return QStringLiteral("count");
    case Measure::sum: return QStringLiteral("sum");
    case Measure::average: return QStringLiteral("average");
    case Measure::least: return QStringLiteral("least");
    case Measure::most: return QStringLiteral("most");
    }
    return {};
}

// The match is exact, case included, and an unknown name gives nothing rather than a default
// measure.
std::optional<Measure> Engine::ChartSpec::fromRawValue(const QString &rawValue)
{
    for (Measure measure : allCases())
        if (ChartSpec::rawValue(measure) == rawValue)
            return measure;
    return std::nullopt;
}

// Translated text for display. It varies with the language, so it can't be read back as a measure.
QString Engine::ChartSpec::title(Measure measure)
{
    switch (measure) {
    case Measure::count:
        //: A chart's figure: how many rows
        return QCoreApplication::translate("Engine", "Count");
    case Measure::sum:
        //: A chart's figure: the total of a column
        return QCoreApplication::translate("Engine", "Sum");
    case Measure::average:
        //: A chart's figure
        return QCoreApplication::translate("Engine", "Average");
    case Measure::least:
        //: A chart's figure: the smallest value
        return QCoreApplication::translate("Engine", "Min");
    case Measure::most:
        //: A chart's figure: the largest value
        return QCoreApplication::translate("Engine", "Max");
    }
    return {};
}

QString Engine::otherSeries()
{
    //: Chart: the series that gathers the smaller values of a split, as in “the rest as Other”
    static const QString name = QCoreApplication::translate("Engine", "Other", "chart.other");
    return name;
}

QCoro::Task<Engine::ChartData> Engine::chart(QString of, ChartSpec wanted)
{
    qCDebug(lcEngine) << "chart of" << of << "by" << wanted.group.name;
    const QString g = quote(wanted.group.name);
    const QString f = figureOf(wanted);
    // Counts and sums of groups add up to a total, while averages, minimums and maximums don't, so
    // those get no whole.
    const bool whole =
        !wanted.value || wanted.measure == Measure::count || wanted.measure == Measure::sum;
    const QString upper = wanted.group.type.toUpper();
    // The prefix takes in the timestamp types with a time zone or another precision. A plain TIME
    // is not among them and is grouped by value.
    const bool timeLike =
        upper == QLatin1StringView("DATE") || upper.startsWith(QLatin1StringView("TIMESTAMP"));
    const bool numeric = ColumnInfo::isNumericType(wanted.group.type);
    std::optional<QString> splitting;
    // Splitting by the group column itself would give each group a single part, so it is ignored.
    if (wanted.split && wanted.split->name != wanted.group.name)
        splitting = wanted.split->name;

    // The SQL fragments and flags are worked out beforehand and captured as copies, so the work on
    // the connection doesn't touch the engine object.
    auto future = runMapped([of, limit = wanted.limit, g, f, whole, timeLike, numeric, splitting,
                             views = m_views](Connection &c) {
        // In brackets, so that each query can use it as a subquery after FROM.
        const QString src = u'(' + rows(of, *views, {}) + u')';
        Grouping grouping =
            timeLike ? buckets(g, f, src, c) : valueGroups(g, f, src, numeric, limit, c);
        if (splitting && !grouping.data.points.isEmpty())
            split(grouping, *splitting, f, src, c);
        // Taken over all source rows, including those of groups the limit left out, so it can
        // exceed the sum of the points. With counts of 5 and 3 shown and 2 rows beyond the limit,
        // it is 10.
        if (whole)
            grouping.data.whole = finite(c.scalar(QStringLiteral("SELECT %1 FROM %2").arg(f, src)));
        return grouping.data;
    });
    co_return co_await future;
}
