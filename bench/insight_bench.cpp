// Times column insight, chart data and selection figures on a generated table, beside the same
// statements run straight through DuckDB's C API on a database of their own with the same
// memory limit; and DuckDB's exact count of a unique key's values beside its estimate.
//
//   insight_bench [rows] [runs]      default 10,000,000 rows, 3 runs; prints medians and ratios

#include "Base/SQLText.h"
#include "BenchSupport.h"
#include "Engine/Engine.h"
#include "Engine/ViewQuery.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// city: 30 names with NULL and empty cells; amount: doubles; day: four years of hours; kind: nine
// series; score: whole numbers. The same statement fills both databases.
QString generated(qint64 rows)
{
    // The space after each % keeps QString::arg from reading the modulo operands as place markers,
    // so only %1 is filled. 7919 shares no factor with 30, so the remainders reach all 30 names:
    // row 1 gives 29, hence 'city29', and row 2 gives 'city28'. Row 0 divides by both 97 and 89
    // and becomes NULL, because that case is tested first.
    return QStringLiteral(
               "CREATE OR REPLACE TABLE t AS SELECT range AS id, CASE WHEN range % 97 = 0 THEN "
               "NULL WHEN range % 89 = 0 THEN '' ELSE 'city' || lpad(((range * 7919) % "
               "30)::VARCHAR, 2, '0') END AS city, CAST(hash(range) % 1000000 AS DOUBLE) / 100 AS "
               "amount, TIMESTAMP '2020-01-01' + INTERVAL (range % 1500) DAY + INTERVAL (range % "
               "24) HOUR AS day, 'kind' || ((range * 31) % 9) AS kind, CAST((range * 13) % 100 AS "
               "INTEGER) AS score FROM range(%1)")
        .arg(rows);
}

// Gives each row its position under the name __tessary_ord.
const QString table = QStringLiteral("(SELECT rowid AS __tessary_ord, * FROM \"t\")");
// Here the position is the row's place in v, while the cells come from t through the row number v
// keeps in __tessary_row. Selection ranges therefore count rows in v's order, not in t's.
const QString view = QStringLiteral("(SELECT v.rowid AS __tessary_ord, b.* FROM \"v\" v JOIN "
                                    "\"t\" b ON b.rowid = v.__tessary_row)");

// What the engine's insight runs: summary, the exact count of different values up to its
// limit, top values and histogram.
void directInsight(Direct &d, const QString &column, const QString &m, bool numeric, bool whole)
{
    const QString c = Engine::quote(column);
    // Answers one row of nine values. Missing figures are filled with NULL so that the finite
    // minimum and maximum stay at positions 7 and 8 whatever the column is. The inner texts get
    // their own arg() first; the outer one then replaces all its markers in a single pass.
    const QStringList s = d.first(
        QStringLiteral("SELECT count(*), count(%1), approx_count_distinct(%1), CAST(min(%1) AS "
                       "VARCHAR), CAST(max(%1) AS VARCHAR)%2%3 FROM %4")
            .arg(c,
                 numeric ? QStringLiteral(", avg(%1), median(%1)").arg(m)
                         : QStringLiteral(", NULL, NULL"),
                 m.isEmpty() ? QStringLiteral(", NULL, NULL")
                             : QStringLiteral(", min(%1) FILTER (isfinite(%1)), max(%1) FILTER "
                                              "(isfinite(%1))")
                                   .arg(m),
                 table));
    // Position 1 is the count of cells that aren't NULL. Beyond the limit only the estimate from
    // the first statement remains, so a large unique key skips this exact count.
    if (s.value(1).toLongLong() <= Engine::Insight::exactUpTo)
        d.rows(QStringLiteral("SELECT count(DISTINCT %1) FROM %2").arg(c, table));
    d.rows(QStringLiteral("SELECT CAST(%1 AS VARCHAR) AS v, count(*) AS n FROM %2 WHERE %1 IS NOT "
                          "NULL\nGROUP BY 1 ORDER BY n DESC, v LIMIT 6")
               .arg(c, table));
    // An empty m marks a column without a numeric form, such as city, which has no histogram.
    if (m.isEmpty())
        return;
    const double low = s.value(7).toDouble();
    const double high = s.value(8).toDouble();
    qint64 bars = 16;
    // Whole numbers get no more bars than there are values between the ends: 0 to 9 would give 10
    // bars, while score's 0 to 99 keeps 16.
    if (whole)
        bars = std::min<qint64>(bars, qint64(high - low) + 1);
    // The highest value would fall one bar past the end, so least() puts it in the last. For score
    // the width is 99 / 16 = 6.1875, and 99 / 6.1875 = 16 becomes bar 15.
    d.rows(QStringLiteral("SELECT least(CAST(floor((%1 - %2) / %3) AS BIGINT), %4) AS b, "
                          "count(*)\nFROM %5 WHERE %6 IS NOT NULL AND isfinite(%1) GROUP BY 1")
               .arg(m, SQLText::numberText(low), SQLText::numberText((high - low) / double(bars)),
                    QString::number(bars - 1), table, c));
}

// What the engine's chart runs for categories of city split by kind, counting rows.
void directCategories(Direct &d)
{
    // NULLIF turns '' into NULL and COALESCE then names both '(empty)', so missing and empty cells
    // form one category.
    const QString k = QStringLiteral("COALESCE(NULLIF(CAST(\"city\" AS VARCHAR), ''), '(empty)')");
    const QString s = QStringLiteral("COALESCE(NULLIF(CAST(\"kind\" AS VARCHAR), ''), '(empty)')");
    // City gives 31 categories, the 30 names and '(empty)', which is more than the 24 kept below.
    d.rows(QStringLiteral("SELECT count(DISTINCT %1) FROM %2").arg(k, table));
    QStringList labels;
    for (const QStringList &row : d.rows(QStringLiteral("SELECT %1 AS k, count(*) AS f, count(*) "
                                                        "AS n FROM %2\nGROUP BY 1 HAVING f IS NOT "
                                                        "NULL ORDER BY f DESC, k LIMIT 24")
                                             .arg(k, table)))
        labels.append(Engine::literal(row.value(0)));
    // Limits the series and the split counts to the categories kept above, so the ranking of kinds
    // isn't swayed by rows the chart leaves out.
    const QString condition =
        QStringLiteral("%1 IN (%2)").arg(k, labels.join(QStringLiteral(", ")));
    QStringList named;
    for (const QStringList &row :
         d.rows(QStringLiteral("SELECT %1 AS s, count(*) AS f FROM %2 WHERE %3 GROUP BY 1 HAVING "
                               "f IS NOT NULL ORDER BY abs(f) DESC, s LIMIT 7")
                    .arg(s, table, condition)))
        named.append(Engine::literal(row.value(0)));
    // Seven of the nine kinds were fetched. Dropping the last leaves six with their own name, and
    // the remaining three are counted together as 'Other'.
    named.removeLast();
    d.rows(QStringLiteral("SELECT %1 AS k, CASE WHEN %2 IN (%3) THEN %2 ELSE 'Other' END AS sv, "
                          "count(*) AS f FROM %4 WHERE %5 GROUP BY 1, 2 HAVING f IS NOT NULL")
               .arg(k, s, named.join(QStringLiteral(", ")), table, condition));
    // The total has no condition, so it also counts the rows of categories beyond the 24.
    d.rows(QStringLiteral("SELECT count(*) FROM %1").arg(table));
}

// What the engine's chart runs for ranges of amount, summing score.
void directRanges(Direct &d)
{
    const QString f = QStringLiteral("sum(CAST(\"score\" AS DOUBLE))");
    // One pass gives the number of different labels and both finite ends; the ends set the ranges
    // below.
    const QStringList extent =
        d.first(QStringLiteral(
                    "SELECT count(DISTINCT COALESCE(NULLIF(CAST(\"amount\" AS VARCHAR), ''), "
                    "'(empty)')), min(CAST(\"amount\" AS DOUBLE)) FILTER (isfinite(CAST(\"amount\" "
                    "AS DOUBLE))), max(CAST(\"amount\" AS DOUBLE)) FILTER "
                    "(isfinite(CAST(\"amount\" AS DOUBLE))) FROM %1")
                    .arg(table));
    const double least = extent.value(1).toDouble();
    // Twenty equal ranges. Amounts from 0 to 9999.99 give a step of about 500, so 1250 lands in
    // range 2 and the largest amount is held in range 19.
    const double step = (extent.value(2).toDouble() - least) / 20;
    d.rows(QStringLiteral("SELECT least(CAST(floor((CAST(\"amount\" AS DOUBLE) - %1) / %2) AS "
                          "BIGINT), 19) AS b, %3 AS f\nFROM %4 WHERE \"amount\" IS NOT NULL AND "
                          "isfinite(CAST(\"amount\" AS DOUBLE)) GROUP BY 1 ORDER BY 1")
               .arg(SQLText::numberText(least), SQLText::numberText(step), f, table));
    // Sums score over the whole table, including any rows the ranges leave out.
    d.rows(QStringLiteral("SELECT %1 FROM %2").arg(f, table));
}

// What the engine's chart runs for date buckets of day, averaging amount.
void directBuckets(Direct &d)
{
    // The span in days, 1499 once the table has 1500 rows or more. The next statement groups by
    // month without reading it; the statement runs for its cost.
    d.rows(QStringLiteral("SELECT date_diff('day', min(CAST(\"day\" AS TIMESTAMP)), "
                          "max(CAST(\"day\" AS TIMESTAMP))) FROM %1")
               .arg(table));
    // Ordering goes by the truncated timestamp, not its text. The days run from January 2020 to
    // February 2024, so at most 50 months come back, well under the limit of 400.
    d.rows(QStringLiteral("SELECT strftime(b, '%Y-%m'), f FROM (\n    SELECT date_trunc('month', "
                          "CAST(\"day\" AS TIMESTAMP)) AS b, avg(CAST(\"amount\" AS DOUBLE)) AS f "
                          "FROM ") +
           table +
           QStringLiteral(" WHERE \"day\" IS NOT NULL GROUP BY 1\n) WHERE f IS NOT NULL ORDER BY b "
                          "LIMIT 400"));
}

// Computes five figures of amount over rows chosen by their position in the view. Both ends of a
// range belong to it. Many ranges go through a temporary table, few are written straight into the
// condition.
void directFigures(Direct &d, const QList<Engine::RowRange> &ranges)
{
    QString predicate;
    if (ranges.size() > 300) {
        d.rows(
            QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_chosen (lo BIGINT, hi BIGINT)"));
        QStringList pairs;
        for (const Engine::RowRange &range : ranges)
            pairs.append(QStringLiteral("(%1, %2)").arg(range.lo).arg(range.hi));
        // Sends at most 1000 pairs in a statement: 1000 ranges take one INSERT, 2500 would take
        // three.
        for (qsizetype i = 0; i < pairs.size(); i += 1000)
            d.rows(QStringLiteral("INSERT INTO _tessary_chosen VALUES ") +
                   pairs.mid(i, 1000).join(QStringLiteral(", ")));
        // range() leaves out its end, hence hi + 1: the pair (0, 9) unnests to positions 0 through
        // 9.
        predicate = QStringLiteral(
            "__tessary_ord IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_chosen)");
    } else {
        QStringList tests;
        for (const Engine::RowRange &range : ranges)
            tests.append(
                QStringLiteral("__tessary_ord BETWEEN %1 AND %2").arg(range.lo).arg(range.hi));
        predicate = u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    }
    d.rows(QStringLiteral("SELECT count(%1), sum(%1), avg(%1), min(%1), max(%1)\nFROM %2 WHERE %3")
               .arg(QStringLiteral("CAST(\"amount\" AS DOUBLE)"), view, predicate));
}

// One line of the printed results: a label and the two sides to time.
struct Measure {
    const char *what;
    // Null where a statement has no engine counterpart; the loop in bench then awaits nothing and
    // prints only DuckDB's time.
    std::function<QCoro::Task<void>()> engine;
    std::function<void()> direct;
};

// Fills both databases with the same table and sorted view, then times each measure on both sides
// and prints its medians. Everything the measures capture by reference lives in this coroutine's
// frame until the last run is over.
QCoro::Task<void> bench(qint64 rows, int runs)
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    Engine engine;
    // The file lies in dir, which is declared earlier and so is destroyed after direct.
    Direct direct(dir.filePath(QStringLiteral("direct.duckdb")));
    direct.run(QStringLiteral("SET memory_limit = '%1MB'").arg(Engine::working()));
    out << "generating " << rows << " rows ... " << Qt::flush;
    {
        auto made = engine.execute(generated(rows));
        co_await std::move(made);
    }
    direct.rows(generated(rows));
    const QString sorted = *ViewQuery::select(
        {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("amount"), false}}});
    {
        auto made = engine.materialize(QStringLiteral("v"), sorted, QStringLiteral("t"));
        co_await std::move(made);
    }
    // A real table, so that its rowid can serve as the position in the sorted order that the view
    // text reads.
    direct.rows(QStringLiteral("CREATE OR REPLACE TABLE v AS ") + sorted);
    // Qt::endl also flushes, so this text comes out before the printf lines that share stdout.
    out << "done" << Qt::endl;

    const ColumnInfo amount{QStringLiteral("amount"), QStringLiteral("DOUBLE")};
    const ColumnInfo score{QStringLiteral("score"), QStringLiteral("INTEGER")};
    const ColumnInfo city{QStringLiteral("city"), QStringLiteral("VARCHAR")};
    const ColumnInfo day{QStringLiteral("day"), QStringLiteral("TIMESTAMP")};
    const ColumnInfo kind{QStringLiteral("kind"), QStringLiteral("VARCHAR")};
    // The first tenth of the view, both ends included: positions 0 to 999,999 of 10,000,000. A
    // single range takes the BETWEEN form.
    const QList<Engine::RowRange> block{{0, rows / 10 - 1}};
    QList<Engine::RowRange> scattered;
    // Ten rows at the start of each thousandth: with 10,000,000 rows 0 to 9, then 10,000 to
    // 10,009, and so on. A thousand ranges exceed 300 and take the temporary table. Below 10,000
    // rows neighbouring ranges overlap.
    for (qint64 i = 0; i < 1000; ++i)
        scattered.append({i * (rows / 1000), i * (rows / 1000) + 9});

    auto insight = [&](ColumnInfo column) {
        // The column is captured by value because the closure outlives this call. A coroutine
        // lambda reads its captures from the closure itself, so that must exist until the task
        // ends; measures holds it throughout.
        return [&engine, column]() -> QCoro::Task<void> {
            // 16 bars and 6 top values, the same numbers directInsight uses; change them together.
            auto t = engine.insight(QStringLiteral("t"), column, 16, 6);
            co_await std::move(t);
        };
    };
    auto chart = [&](Engine::ChartSpec wanted) {
        return [&engine, wanted]() -> QCoro::Task<void> {
            auto t = engine.chart(QStringLiteral("t"), wanted);
            co_await std::move(t);
        };
    };
    auto figures = [&](QList<Engine::RowRange> at) {
        return [&engine, at]() -> QCoro::Task<void> {
            auto t = engine.figures(QStringLiteral("v"), at, QStringLiteral("amount"));
            co_await std::move(t);
        };
    };
    const ColumnInfo id{QStringLiteral("id"), QStringLiteral("BIGINT")};
    const std::vector<Measure> measures = {
        {"insight, unique key", insight(id),
         [&] {
             directInsight(direct, QStringLiteral("id"), QStringLiteral("CAST(\"id\" AS DOUBLE)"),
                           true, true);
         }},
        {"count(DISTINCT) of the key", nullptr,
         [&] { direct.rows(QStringLiteral("SELECT count(DISTINCT \"id\") FROM %1").arg(table)); }},
        {"its estimate", nullptr,
         [&] {
             direct.rows(QStringLiteral("SELECT approx_count_distinct(\"id\") FROM %1").arg(table));
         }},
        {"insight, double", insight(amount),
         [&] {
             directInsight(direct, QStringLiteral("amount"),
                           QStringLiteral("CAST(\"amount\" AS DOUBLE)"), true, false);
         }},
        {"insight, integer", insight(score),
         [&] {
             directInsight(direct, QStringLiteral("score"),
                           QStringLiteral("CAST(\"score\" AS DOUBLE)"), true, true);
         }},
        {"insight, text", insight(city),
         [&] { directInsight(direct, QStringLiteral("city"), QString(), false, false); }},
        {"insight, timestamp", insight(day),
         [&] {
             // Not numeric, so no average or median, but the seconds from epoch() still give it a
             // histogram.
             directInsight(direct, QStringLiteral("day"),
                           QStringLiteral("epoch(CAST(\"day\" AS TIMESTAMP))"), false, false);
         }},
        {"chart, categories split",
         chart({city, std::nullopt, Engine::ChartSpec::Measure::count, 24, kind}),
         [&] { directCategories(direct); }},
        {"chart, ranges, sum",
         chart({amount, score, Engine::ChartSpec::Measure::sum, 24, std::nullopt}),
         [&] { directRanges(direct); }},
        {"chart, months, average",
         chart({day, amount, Engine::ChartSpec::Measure::average, 24, std::nullopt}),
         [&] { directBuckets(direct); }},
        {"figures, 10% of a view", figures(block), [&] { directFigures(direct, block); }},
        {"figures, 1000 ranges", figures(scattered), [&] { directFigures(direct, scattered); }},
    };
    std::printf("%-28s %12s %12s %8s\n", "median of runs", "engine ms", "duckdb ms", "ratio");
    for (const Measure &measure : measures) {
        // The two sides take turns within each run, so a slow spell of the machine is less likely
        // to fall on one side alone.
        std::vector<double> mine, theirs;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (measure.engine) {
                auto task = measure.engine();
                co_await std::move(task);
            }
            // Without an engine side this is the time of doing nothing; it keeps the list filled
            // for median() and is never printed.
            mine.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            measure.direct();
            theirs.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double a = median(mine), b = median(theirs);
        // A statement of DuckDB's alone, beside the insight rows it makes up.
        if (!measure.engine)
            std::printf("%-28s %12s %12.2f\n", measure.what, "", b);
        else
            std::printf("%-28s %12.2f %12.2f %8.2f\n", measure.what, a, b, a / b);
        // Shows each line as soon as its measure is done, even when stdout is a pipe.
        std::fflush(stdout);
    }
    engine.discard();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10000000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    // bench takes both numbers by value, so its coroutine frame holds copies and doesn't depend on
    // this lambda.
    return runBench([rows, runs] { return bench(rows, runs); });
}
