/*
 * Runs the engine's chart query on tiny tables whose counts can be worked out by hand, and
 * compares points, ranges, date buckets, totals and split series. A test first fills table t with
 * make, then asks through chart, which reads column types from t as it stands at that moment, so
 * make has to come first. One engine and the one name t are shared by the tests, each replacing
 * what the last left. The default locale is also shared: it is switched before the first test and
 * put back after the last.
 */
#include "EditSupport.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

#include <QLocale>

using Measure = Engine::ChartSpec::Measure;
using Points = QList<Engine::ChartData::Point>;

// Chart data over small tables made in SQL; range labels in US English.
class ChartTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // The default locale found at the start, kept so that cleanupTestCase can put it back.
    QLocale m_before;

    // Replaces t outright, so a test may call this several times and depends on no rows from an
    // earlier one. It waits for the statement to finish, so t is ready for the next call.
    void make(const QString &select)
    {
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS ") + select));
    }

    // Asks the engine for the type instead of taking it from the caller, because the spec carries
    // a ColumnInfo and the tests use text, numbers and dates alike.
    ColumnInfo column(const QString &name)
    {
        const Relation relation = await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("t"), c); }));
        for (const ColumnInfo &info : relation.columns)
            if (info.name == name)
                return info;
        // An unknown name passes as text, so that the lookup itself doesn't fail.
        return {name, QStringLiteral("VARCHAR")};
    }

    // Builds the spec from names and waits for the data. Columns are looked up in t even when
    // another table is named in the last argument, so that table needs the same columns.
    Engine::ChartData chart(const QString &group, int limit = 24,
                            const std::optional<QString> &split = std::nullopt,
                            Measure measure = Measure::count,
                            const std::optional<QString> &value = std::nullopt,
                            const QString &of = QStringLiteral("t"))
    {
        // Value and split start out absent and are filled in only when the caller names them; a
        // plain count needs neither.
        Engine::ChartSpec wanted{column(group), std::nullopt, measure, limit, std::nullopt};
        if (value)
            wanted.value = column(*value);
        if (split)
            wanted.split = column(*split);
        return await(m_engine->chart(of, wanted));
    }

    // Keeps the order of the points, so comparing the list checks the sorting too.
    static QStringList labels(const Engine::ChartData &data)
    {
        QStringList list;
        for (const auto &point : data.points)
            list.append(point.label);
        return list;
    }

private Q_SLOTS:

    void initTestCase()
    {
        // A default-constructed QLocale is a copy of the current default, so it has to be taken
        // before the next line changes it.
        m_before = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void cleanupTestCase() { QLocale::setDefault(m_before); }

    void measures()
    {
        QCOMPARE(Engine::ChartSpec::allCases().size(), 5);
        QCOMPARE(Engine::ChartSpec::rawValue(Measure::least), QStringLiteral("least"));
        QCOMPARE(Engine::ChartSpec::fromRawValue(QStringLiteral("most")), Measure::most);
        // Raw values are matched by case: "most" is known, "Most" gives nothing.
        QCOMPARE(Engine::ChartSpec::fromRawValue(QStringLiteral("Most")), std::nullopt);
        // The title is separate from the raw value: "least" is shown as "Min".
        QCOMPARE(Engine::ChartSpec::title(Measure::least), QStringLiteral("Min"));
        QCOMPARE(Engine::otherSeries(), QStringLiteral("Other"));
    }

    // With more categories than the limit, the largest are kept, in falling order. Of 30, the
    // default limit of 24 keeps c30 down to c07 and reports the other 6 as more.
    void limitedCategories()
    {
        // c01 once, c02 twice, ... c30 thirty times.
        make(QStringLiteral("SELECT 'c' || lpad(n::VARCHAR, 2, '0') AS g FROM range(1, 31) r(n), "
                            "range(30) s(i) WHERE i < n"));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.points.size(), 24);
        QCOMPARE(data.points.first(), (Engine::ChartData::Point{"c30", 30}));
        QCOMPARE(data.points.last(), (Engine::ChartData::Point{"c07", 7}));
        QCOMPARE(data.more, 6);
        QCOMPARE(data.ordered, false);
        QCOMPARE(data.grouping, std::nullopt);
        // One category with a single row, c01, isn't enough to make the data single.
        QCOMPARE(data.single, false);
        // The whole covers the categories left out as well: 1 + 2 + ... + 30 = 465, of which c01
        // to c06 hold 21.
        QCOMPARE(data.whole, 465.0);
    }

    void emptyIsOneCategory_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<qint64>("more");
        // Counts are a 3, empty 2, b 2. The empty category comes before b, with which it ties, so
        // a limit of 2 leaves out b.
        QTest::newRow("all shown") << 24 << QStringList{"a", "(empty)", "b"} << qint64(0);
        QTest::newRow("one left out") << 2 << QStringList{"a", "(empty)"} << qint64(1);
    }

    void emptyIsOneCategory()
    {
        // NULL and the empty text are one category, and count as one group.
        QFETCH(int, limit);
        QFETCH(QStringList, labels);
        QFETCH(qint64, more);
        make(QStringLiteral("SELECT * FROM (VALUES ('a'), ('a'), ('a'), ('b'), ('b'), (NULL), "
                            "('')) x(g)"));
        const Engine::ChartData data = chart(QStringLiteral("g"), limit);
        // The fetched list hides the method of the same name, hence this->.
        QCOMPARE(this->labels(data), labels);
        // The second point is the empty category in both data rows: one NULL and one empty text
        // make 2.
        QCOMPARE(data.points.value(1).value, 2.0);
        QCOMPARE(data.more, more);
    }

    // The flag is set when each category has exactly one row; the second b is enough to clear it.
    void singleRows()
    {
        make(QStringLiteral("SELECT * FROM (VALUES ('a'), ('b')) x(g)"));
        QVERIFY(chart(QStringLiteral("g")).single);
        make(QStringLiteral("SELECT * FROM (VALUES ('a'), ('b'), ('b')) x(g)"));
        QVERIFY(!chart(QStringLiteral("g")).single);
    }

    // A number column with one distinct value has no span to cut into ranges, so it stays a
    // category labelled "7".
    void constantColumn()
    {
        make(QStringLiteral("SELECT 7 AS g FROM range(100)"));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.points, (Points{{"7", 100}}));
        QCOMPARE(data.grouping, std::nullopt);
        QCOMPARE(data.more, 0);
    }

    // The switch from categories to ranges depends on the number of distinct values: up to 40 stay
    // categories, cut to the limit of 24, and 41 become 20 ranges.
    void numberRanges_data()
    {
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("grouping");
        QTest::newRow("forty values are categories") << 40 << 24 << "";
        QTest::newRow("forty-one are ranges") << 41 << 20 << "in ranges";
    }

    void numberRanges()
    {
        QFETCH(int, values);
        QFETCH(int, points);
        QFETCH(QString, grouping);
        make(QStringLiteral("SELECT range AS g FROM range(%1)").arg(values));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.points.size(), points);
        // An absent grouping is read as empty text, which is how the data rows say "categories".
        QCOMPARE(data.grouping.value_or(QString()), grouping);
        if (grouping.isEmpty()) {
            // 40 values less 24 shown leaves 16.
            QCOMPARE(data.more, values - points);
            return;
        }
        // Labelled by lower bounds, in order; the largest value falls in the last range.
        QCOMPARE(data.ordered, true);
        QCOMPARE(data.more, 0);
        // Values 0 to 40 in 20 ranges give a width of 40 / 20 = 2, so the first range holds 0 and
        // 1.
        QCOMPARE(data.points.first(), (Engine::ChartData::Point{"0", 2}));
        QCOMPARE(data.points.value(1).label, QStringLiteral("2"));
        // The last range starts at 19 * 2 = 38 and takes in its upper end: 38, 39 and 40 make 3.
        // Without that, 40 would need a range of its own.
        QCOMPARE(data.points.last(), (Engine::ChartData::Point{"38", 3}));
        QCOMPARE(data.whole, 41.0);
    }

    // Forty numbers alone stay categories, as numberRanges shows; the NULL counts as the
    // forty-first group and tips the column into ranges.
    void nullIsAGroup()
    {
        make(QStringLiteral("SELECT range AS g FROM range(40) UNION ALL SELECT NULL"));
        QCOMPARE(chart(QStringLiteral("g")).grouping, QStringLiteral("in ranges"));
    }

    void rangesOfFiniteValues()
    {
        // An infinity or NaN doesn't turn the ranges into categories; they are left out.
        make(QStringLiteral("SELECT CAST(range AS DOUBLE) AS g FROM range(41) UNION ALL SELECT "
                            "'inf'::DOUBLE UNION ALL SELECT '-inf'::DOUBLE UNION ALL SELECT "
                            "'nan'::DOUBLE"));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.grouping, QStringLiteral("in ranges"));
        // The bounds are the same as for 0 to 40 alone, so they come from the finite values only;
        // an infinite end would leave no usable width.
        QCOMPARE(data.points.first(), (Engine::ChartData::Point{"0", 2}));
        QCOMPARE(data.points.last(), (Engine::ChartData::Point{"38", 3}));
        // The three rows without a range still count in the whole: 41 + 3 = 44.
        QCOMPARE(data.whole, 44.0);
    }

    // A hundred values from 0 to 0.99 give a width of 0.99 / 20 = 0.0495. The fourth range starts
    // at 3 * 0.0495 = 0.1485, and its label has to come out with exactly those digits, with no
    // trace of binary rounding.
    void fractionalRanges()
    {
        make(QStringLiteral("SELECT range / 100 AS g FROM range(100)"));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.grouping, QStringLiteral("in ranges"));
        QCOMPARE(data.points.value(1).label, QStringLiteral("0.0495"));
        QCOMPARE(data.points.value(3).label, QStringLiteral("0.1485"));
    }

    // The rows sit in pairs on both sides of each switch of unit: hour to day at 3, day to month
    // at 63, month to year at 1461. Days is the distance of the last timestamp from midnight on 30
    // January 2024. Each unit has its own label format, which the expected first label checks.
    void dateBuckets_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<QString>("first");
        QTest::newRow("2 days") << 2 << "by hour"
                                << "01-30 00:00";
        QTest::newRow("3 days") << 3 << "by day"
                                << "2024-01-30";
        QTest::newRow("62 days") << 62 << "by day"
                                 << "2024-01-30";
        QTest::newRow("63 days") << 63 << "by month"
                                 << "2024-01";
        QTest::newRow("1460 days") << 1460 << "by month"
                                   << "2024-01";
        QTest::newRow("1461 days") << 1461 << "by year"
                                   << "2024";
    }

    // Two timestamps 40 minutes apart share a bucket in each unit, even the hour, while the third
    // is far enough off to have its own. That gives two points whatever the unit.
    void dateBuckets()
    {
        QFETCH(int, days);
        QFETCH(QString, grouping);
        QFETCH(QString, first);
        make(QStringLiteral("SELECT * FROM (VALUES (TIMESTAMP '2024-01-30 00:10'), (TIMESTAMP "
                            "'2024-01-30 00:50'), (TIMESTAMP '2024-01-30 00:00' + INTERVAL %1 "
                            "DAY), (NULL)) x(g)")
                 .arg(days));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.grouping, grouping);
        QCOMPARE(data.ordered, true);
        // Buckets without rows between the two dates aren't returned, and the NULL gets no point.
        QCOMPARE(data.points.size(), 2);
        QCOMPARE(data.points.first(), (Engine::ChartData::Point{first, 2}));
        // The NULL isn't reported as left out either, but it does count in the whole below: 2 + 1
        // + 1 = 4.
        QCOMPARE(data.more, 0);
        QCOMPARE(data.whole, 4.0);
    }

    void datesOnly()
    {
        make(QStringLiteral("SELECT DATE '2024-01-01' + INTERVAL (range) DAY AS g FROM range(10)"));
        // Ten days in a row are ten day buckets, so index 9 is 10 January.
        QCOMPARE(labels(chart(QStringLiteral("g"))).value(9), QStringLiteral("2024-01-10"));
        // A date column holding only NULL gives no points at all, where a text column would show
        // its NULLs as "(empty)".
        make(QStringLiteral("SELECT CAST(NULL AS DATE) AS g"));
        QCOMPARE(chart(QStringLiteral("g")).points, Points{});
    }

    // Date buckets aren't held to the limit of 24 that chart passes; they stop at 400. The years
    // run from 1500 to 1999 and the earliest are kept, so the last one shown is 1500 + 399 = 1899.
    void fourHundredBuckets()
    {
        make(QStringLiteral("SELECT DATE '1500-06-01' + INTERVAL (range) YEAR AS g FROM "
                            "range(500)"));
        const Engine::ChartData data = chart(QStringLiteral("g"));
        QCOMPARE(data.points.size(), 400);
        QCOMPARE(data.points.first().label, QStringLiteral("1500"));
        QCOMPARE(data.points.last().label, QStringLiteral("1899"));
    }

    // Points are sorted by their figure, largest first, so a leads by count and b by the other
    // measures. A whole exists only for count and sum, whose parts add up; for average, least and
    // most it is absent.
    void figures_data()
    {
        QTest::addColumn<Measure>("measure");
        QTest::addColumn<Points>("points");
        QTest::addColumn<std::optional<double>>("whole");
        QTest::newRow("count") << Measure::count << Points{{"a", 3}, {"b", 2}}
                               << std::optional<double>(5);
        QTest::newRow("sum") << Measure::sum << Points{{"b", 50}, {"a", 6}}
                             << std::optional<double>(56);
        QTest::newRow("average") << Measure::average << Points{{"b", 25}, {"a", 2}}
                                 << std::optional<double>();
        QTest::newRow("least") << Measure::least << Points{{"b", 20}, {"a", 1}}
                               << std::optional<double>();
        QTest::newRow("most") << Measure::most << Points{{"b", 30}, {"a", 3}}
                              << std::optional<double>();
    }

    // Group a has 1, 2 and 3, group b has 20 and 30. The value column is passed for count too,
    // which still counts rows: 3 and 2.
    void figures()
    {
        QFETCH(Measure, measure);
        QFETCH(Points, points);
        QFETCH(std::optional<double>, whole);
        make(QStringLiteral("SELECT * FROM (VALUES ('a', 1), ('a', 2), ('a', 3), ('b', 20), ('b', "
                            "30)) x(g, v)"));
        const Engine::ChartData data =
            chart(QStringLiteral("g"), 24, std::nullopt, measure, QStringLiteral("v"));
        QCOMPARE(data.points, points);
        QCOMPARE(data.whole, whole);
    }

    void notFiniteSkipped()
    {
        make(QStringLiteral("SELECT * FROM (VALUES ('a', 1.0), ('b', 'inf'::DOUBLE), ('c', "
                            "'nan'::DOUBLE), ('d', '-inf'::DOUBLE), ('e', 2.0)) x(g, v)"));
        const Engine::ChartData data =
            chart(QStringLiteral("g"), 24, std::nullopt, Measure::sum, QStringLiteral("v"));
        // A group whose sum isn't finite gets no point, and the rest stay sorted.
        QCOMPARE(data.points, (Points{{"e", 2}, {"a", 1}}));
        // The whole is absent, not 3: with infinities and a NaN among the values there is no
        // finite total to give.
        QCOMPARE(data.whole, std::nullopt);
    }

    // At most six series keep their names, the largest first, and the rest go into a last one
    // called Other. Seven series already need it, for s1 alone; six fit without it.
    void series_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("series");
        QTest::newRow("nine") << 9 << QStringList{"s9", "s8", "s7", "s6", "s5", "s4", "Other"};
        QTest::newRow("seven") << 7 << QStringList{"s7", "s6", "s5", "s4", "s3", "s2", "Other"};
        QTest::newRow("six") << 6 << QStringList{"s6", "s5", "s4", "s3", "s2", "s1"};
    }

    void series()
    {
        // Series sN holds N rows in each of the groups x and y.
        QFETCH(int, count);
        QFETCH(QStringList, series);
        // The one arg call fills both places. It is count + 1 because range leaves out its end:
        // for nine, n runs from 1 to 9, and i < n then yields n rows.
        make(QStringLiteral("SELECT g, 's' || n AS s FROM (VALUES ('x'), ('y')) a(g), range(1, "
                            "%1) r(n), range(%1) c(i) WHERE i < n")
                 .arg(count + 1));
        const Engine::ChartData data = chart(QStringLiteral("g"), 24, QStringLiteral("s"));
        QCOMPARE(data.series, series);
        // Both groups have rows in each series, so no pair is missing: nine series make 2 * 7 = 14
        // parts.
        QCOMPARE(data.parts.size(), 2 * series.size());
        // Group by group in the points' order, then in the series' order.
        for (qsizetype i = 0; i < data.parts.size(); ++i) {
            // Division finds the group and the remainder finds the series. With 7 series, part 8
            // is group 8 / 7 = 1 and series 8 % 7 = 1, which is s8.
            QCOMPARE(data.parts[i].label, labels(data).value(i / series.size()));
            QCOMPARE(data.parts[i].series, series.value(i % series.size()));
        }
        if (count == 9)
            QCOMPARE(data.parts.value(6).value, 6.0); // s1 to s3 gathered
        // The id joins label and series with the control character U+001F; plain joining would
        // make "a" with "bc" the same as "ab" with "c".
        QCOMPARE(data.parts.value(0).id(), labels(data).value(0) + QChar(0x1F) + series.value(0));
    }

    // A category really named Other, with 8 rows, is among the six largest. The gathered rows of
    // s1 to s3 join it instead of adding a seventh series with the same name. It keeps second
    // place by its own 8 rows, although 8 + 6 = 14 is more than the 9 of s9.
    void realOtherListedOnce()
    {
        make(QStringLiteral(
            "SELECT 'x' AS g, CASE WHEN n = 8 THEN 'Other' ELSE 's' || n END AS s FROM range(1, "
            "10) r(n), range(10) c(i) WHERE i < n"));
        const Engine::ChartData data = chart(QStringLiteral("g"), 24, QStringLiteral("s"));
        QCOMPARE(data.series, (QStringList{"s9", "Other", "s7", "s6", "s5", "s4"}));
        QCOMPARE(data.parts.size(), 6);
        QCOMPARE(data.parts.value(1), (Engine::ChartData::Part{"x", "Other", 8 + 6}));
    }

    void noSplit()
    {
        make(QStringLiteral("SELECT * FROM (VALUES ('a', 'p'), ('b', 'q')) x(g, s)"));
        // Splitting by the grouping column itself is treated as no split: each bar would have just
        // one part.
        const Engine::ChartData same = chart(QStringLiteral("g"), 24, QStringLiteral("g"));
        QVERIFY(same.parts.isEmpty());
        QVERIFY(same.series.isEmpty());
        make(QStringLiteral("SELECT * FROM (VALUES ('a', 'p'), ('b', NULL), ('', '')) x(g, s)"));
        const Engine::ChartData blank = chart(QStringLiteral("g"), 24, QStringLiteral("s"));
        // NULL and the empty text are one series here too. Its two rows, though in different
        // groups, put it ahead of p with one.
        QCOMPARE(blank.series, (QStringList{"(empty)", "p"}));
    }

    // Parts work with ranges as with categories. The values 0 to 99 give a width of 99 / 20 =
    // 4.95, so the last range starts at 19 * 4.95 = 94.05 and holds 95 to 99.
    void rangesSplit()
    {
        make(QStringLiteral("SELECT range AS g, CASE WHEN range < 50 THEN 'low' ELSE 'high' END AS "
                            "s FROM range(100)"));
        const Engine::ChartData data = chart(QStringLiteral("g"), 24, QStringLiteral("s"));
        QCOMPARE(data.grouping, QStringLiteral("in ranges"));
        QCOMPARE(data.series, (QStringList{"high", "low"}));
        // The series high comes before low, yet the first part is low: a range with no rows in a
        // series gets no part for it.
        QCOMPARE(data.parts.first(), (Engine::ChartData::Part{"0", "low", 5}));
        QCOMPARE(data.parts.last(), (Engine::ChartData::Part{"94.05", "high", 5}));
    }

    // A chart of a filtered view counts only the rows the view keeps, so b is gone. The view is
    // stored under its own name, and the chart is asked for by that name.
    void rowsOnShow()
    {
        make(QStringLiteral("SELECT * FROM (VALUES ('a'), ('a'), ('b')) x(g)"));
        const Filter onlyA(QStringLiteral("g"), Filter::Operation::equals, QStringLiteral("a"));
        await(m_engine->materialize(
            QStringLiteral("shown"),
            *ViewQuery::select({.from = QStringLiteral("t"), .filters = {onlyA}}),
            QStringLiteral("t")));
        const Engine::ChartData data = await(
            m_engine->chart(QStringLiteral("shown"), {column(QStringLiteral("g")), std::nullopt,
                                                      Measure::count, 24, std::nullopt}));
        QCOMPARE(data.points, (Points{{"a", 2}}));
    }

    void missingColumn()
    {
        make(QStringLiteral("SELECT 1 AS g"));
        // The spec is built by hand around a column that t lacks; the engine's error has to
        // mention the name.
        QVERIFY(failure(m_engine->chart(QStringLiteral("t"),
                                        {{QStringLiteral("nope"), QStringLiteral("VARCHAR")},
                                         std::nullopt,
                                         Measure::count,
                                         24,
                                         std::nullopt}))
                    .contains(QLatin1StringView("nope")));
    }
};

TESSARY_TEST(ChartTests);
#include "ChartTests.moc"
