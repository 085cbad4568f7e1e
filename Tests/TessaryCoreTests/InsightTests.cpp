/*
 * Drives the engine's column profile over small tables and checks counts, extremes, averages,
 * histogram bars and most frequent values. Most tests go the same way: they fill table t, whose
 * single column is v, through the shared engine, ask for the insight and compare its fields. Since
 * the engine outlives a single test, tables are made with CREATE OR REPLACE and no test relies on
 * what an earlier one left. Bar bounds are text written in the default locale, so that locale is
 * pinned before the first test and restored after the last. Number rounding is tested apart,
 * without the engine.
 */
#include "EditSupport.h"
#include "Engine/FigureText.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

#include <QLocale>

#include <cmath>
#include <limits>

using Bars = QList<Engine::Insight::Bar>;
using Values = QList<Engine::Insight::Value>;

// The profile of one column, over small tables made in SQL. Numbers are written in US English
// unless a test picks another locale.
class InsightTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // The default locale is process-wide, so the one found at the start is kept here and put back
    // once these tests end.
    QLocale m_before;

    // t(v) of a type, from SQL expressions (or NULL).
    void make(const QStringList &values, const QString &type)
    {
        QStringList rows;
        // Each value is spliced in as raw SQL, so strings must bring their own quotes: {"'a'",
        // "NULL"} becomes ('a'), (NULL). An empty list would leave VALUES without a row, which is
        // not valid SQL.
        for (const QString &value : values)
            rows.append(u'(' + value + u')');
        // Both arguments go into one arg() call, which fills the places in a single pass, so a %1
        // inside a value would stay as it is.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT CAST(v AS %1) "
                                               "AS v FROM (VALUES %2) x(v)")
                                    .arg(type, rows.join(QStringLiteral(", ")))));
    }

    // The type must be that of column v in the relation named by `of`. Every call asks for 16 bars
    // and 6 top values; the tests count on these figures.
    Engine::Insight insight(const QString &type, const QString &of = QStringLiteral("t"))
    {
        return await(m_engine->insight(of, {QStringLiteral("v"), type}, 16, 6));
    }

private Q_SLOTS:

    void initTestCase()
    {
        m_before = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void cleanupTestCase() { QLocale::setDefault(m_before); }

    // Results keep four significant digits, with the grouping and decimal signs of the locale.
    // 99995 is 9999.5 tens, which rounds up to 10000 tens and so gains a digit. 1.5e25 is beyond
    // any 64-bit integer, so its digits cannot come from a cast to one.
    void significant_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("whole") << 5.0 << "5"
                               << "5";
        QTest::newRow("binary noise") << 3.4000000000000004 << "3.4"
                                      << "3,4";
        QTest::newRow("rounded up") << 1234567.0 << "1,235,000"
                                    << "1.235.000";
        QTest::newRow("carry into a new digit") << 99995.0 << "100,000"
                                                << "100.000";
        QTest::newRow("small") << 0.000123456 << "0.0001235"
                               << "0,0001235";
        QTest::newRow("negative") << -2.5 << "-2.5"
                                  << "-2,5";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        QTest::newRow("past 64 bits") << 1.5e25 << "15,000,000,000,000,000,000,000,000"
                                      << "15.000.000.000.000.000.000.000.000";
    }

    void significant()
    {
        QFETCH(double, value);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The locale is passed in here, so the default set for the other tests plays no part.
        QCOMPARE(FigureText::significant(value, QLocale(QLocale::English, QLocale::UnitedStates)),
                 english);
        QCOMPARE(FigureText::significant(value, QLocale(QLocale::German, QLocale::Germany)),
                 german);
    }

    // The span 1 to 5 is cut into five bars of (5 - 1) / 5 = 0.8. A value on the top edge belongs
    // to the last bar, or the 5 would be lost. Six top values are asked for but only five exist,
    // and equal counts come in ascending order.
    void wholeNumbers()
    {
        make({"1", "2", "3", "4", "5"}, QStringLiteral("INTEGER"));
        const Engine::Insight found = insight(QStringLiteral("INTEGER"));
        QCOMPARE(found.rows, 5);
        QCOMPARE(found.filled, 5);
        QCOMPARE(found.distinct, 5);
        QCOMPARE(found.least, QStringLiteral("1"));
        QCOMPARE(found.most, QStringLiteral("5"));
        QCOMPARE(found.average, 3.0);
        QCOMPARE(found.median, 3.0);
        // One bar per whole number, not the 16 asked for.
        QCOMPARE(found.bars, (Bars{{"1", "1.8", 1},
                                   {"1.8", "2.6", 1},
                                   {"2.6", "3.4", 1},
                                   {"3.4", "4.2", 1},
                                   {"4.2", "5", 1}}));
        QCOMPARE(found.top, (Values{{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}}));
    }

    // Different values are counted exactly up to the limit, past it estimated, and the count
    // says which it is.
    void distinctCounts_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<qint64>("distinct");
        QTest::addColumn<bool>("exact");
        QTest::newRow("a unique key of 3,000,000")
            << "SELECT range AS v FROM range(3000000)" << qint64(3'000'000) << true;
        // 300,000 rows run through the remainders 0 to 100,000 more than twice, so each of the
        // 100,001 occurs.
        QTest::newRow("100,001 values in 300,000 rows")
            << "SELECT range % 100001 AS v FROM range(300000)" << qint64(100'001) << true;
        QTest::newRow("nested values, by their text")
            << "SELECT [range % 7, 1] AS v FROM range(1000)" << qint64(7) << true;
        // range(n) gives n different values, so this is one more than the limit. The -1 tells the
        // test that no precise count is expected.
        QTest::newRow("past the limit, an estimate")
            << QStringLiteral("SELECT range AS v FROM range(%1)")
                   .arg(Engine::Insight::exactUpTo + 1)
            << qint64(-1) << false;
    }
    void distinctCounts()
    {
        QFETCH(QString, select);
        QFETCH(qint64, distinct);
        QFETCH(bool, exact);
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS ") + select));
        // The type of v follows from the SELECT, so it is read back from the table instead of
        // being listed with each row.
        const Relation relation = await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("t"), c); }));
        const Engine::Insight found = insight(relation.columns.at(0).type);
        QCOMPARE(found.distinctExact, exact);
        // An estimate can only be held to its bounds: above zero and no more than the filled rows.
        if (distinct >= 0)
            QCOMPARE(found.distinct, distinct);
        else
            QVERIFY(found.distinct > 0 && found.distinct <= found.filled);
        // Lets go of what may be millions of rows. A failed check returns before this line, and
        // the next CREATE OR REPLACE then takes the table's place.
        await(m_engine->execute(QStringLiteral("DROP TABLE t")));
    }

    void localeBounds()
    {
        make({"1", "2", "3", "4", "5"}, QStringLiteral("INTEGER"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const Engine::Insight found = insight(QStringLiteral("INTEGER"));
        // Set back before the comparison, because a failing QCOMPARE returns at once and would
        // leave German as the default for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // value(1) gives an empty bar if there are too few, so the test fails instead of
        // asserting.
        QCOMPARE(found.bars.value(1).from, QStringLiteral("1,8"));
    }

    void histograms_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QString>("first"); // the first bar's bounds, from and to
        QTest::addColumn<QString>("last");
        QTest::addColumn<qint64>("counted"); // rows in all bars
        // With a single distinct value there is no span to divide, so no bars are expected.
        QTest::newRow("constant") << QStringList{"7", "7", "7"} << "BIGINT" << 0 << ""
                                  << "" << qint64(0);
        QTest::newRow("one value") << QStringList{"2.5", "NULL"} << "DOUBLE" << 0 << ""
                                   << "" << qint64(0);
        // The whole numbers 1 to 3 allow three bars of 2 / 3 each, so the first ends at 1.667 and
        // the last starts at 2.333.
        QTest::newRow("few whole numbers")
            << QStringList{"1", "3", "3"} << "SMALLINT" << 3 << "1 1.667"
            << "2.333 3" << qint64(3);
        QTest::newRow("doubles") << QStringList{"0.0", "1.0", "0.5"} << "DOUBLE" << 16 << "0 0.0625"
                                 << "0.9375 1" << qint64(3);
        // Bars are 1 / 16 = 0.0625 wide. Both inner bounds are exact ties at four digits and go to
        // the even one: 1.0625 to 1.062, 1.9375 to 1.938.
        QTest::newRow("decimals keep the bars asked")
            << QStringList{"1", "2"} << "DECIMAL(10,2)" << 16 << "1 1.062"
            << "1.938 2" << qint64(2);
        // Only 1, 2 and 3 set the span, giving a width of 2 / 16 = 0.125, and only they are
        // counted out of seven rows.
        QTest::newRow("infinities and NaN left out")
            << QStringList{"'1'", "'2'", "'3'", "'inf'", "'-inf'", "'nan'", "NULL"} << "DOUBLE"
            << 16 << "1 1.125"
            << "2.875 3" << qint64(3);
        // Most minus least does not fit in a signed 64-bit integer. The width is about 2^64 / 16,
        // or 1.153e18, which takes the first bar from -9.223e18 to -8.070e18.
        QTest::newRow("huge whole span")
            << QStringList{"-9223372036854775808", "9223372036854775807"} << "BIGINT" << 16
            << "-9,223,000,000,000,000,000 -8,070,000,000,000,000,000"
            << "8,070,000,000,000,000,000 9,223,000,000,000,000,000" << qint64(2);
        // 365 days in 16 bars are 22.8125 days each. Bounds are cut to the day, not rounded: 1
        // January plus 22.8 days reads as the 23rd.
        QTest::newRow("a year of dates")
            << QStringList{"'2024-01-01'", "'2024-12-31'", "'2024-06-01'"} << "DATE" << 16
            << "2024-01-01 2024-01-23"
            << "2024-12-08 2024-12-31" << qint64(3);
        // Four hours in 16 bars make 15 minutes each, so the bounds need their time of day.
        QTest::newRow("hours of a day")
            << QStringList{"'2024-03-07 10:00:00'", "'2024-03-07 14:00:00'"} << "TIMESTAMP" << 16
            << "2024-03-07 10:00:00 2024-03-07 10:15:00"
            << "2024-03-07 13:45:00 2024-03-07 14:00:00" << qint64(2);
        // 92 days in 16 bars are 5.75 days each. The bounds still fall on hours, 1 March 06:00
        // plus 5.75 days being 7 March 00:00, but over this span only the day is written.
        QTest::newRow("days of timestamps")
            << QStringList{"'2024-03-01 06:00:00'", "'2024-06-01 06:00:00'"} << "TIMESTAMP" << 16
            << "2024-03-01 2024-03-07"
            << "2024-05-26 2024-06-01" << qint64(2);
    }

    void histograms()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, type);
        QFETCH(int, bars);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(qint64, counted);
        make(values, type);
        const Engine::Insight found = insight(type);
        QCOMPARE(found.bars.size(), bars);
        // first() and last() below need a list that is not empty.
        if (bars == 0)
            return;
        // Bounds hold a space of their own for times, so compare the joined texts.
        QCOMPARE(found.bars.first().from + u' ' + found.bars.first().to, first);
        QCOMPARE(found.bars.last().from + u' ' + found.bars.last().to, last);
        qint64 total = 0;
        for (const Engine::Insight::Bar &bar : found.bars)
            total += bar.count;
        // The sum shows that no row is dropped or counted twice at an edge, the greatest value
        // included.
        QCOMPARE(total, counted);
    }

    // Filled means not NULL, so infinity and NaN count, yet they leave the column without an
    // average. The bars are still drawn, from 1 and 2 alone.
    void notANumberIsFilled()
    {
        make({"'1'", "'2'", "'inf'", "'nan'", "NULL"}, QStringLiteral("DOUBLE"));
        const Engine::Insight found = insight(QStringLiteral("DOUBLE"));
        QCOMPARE(found.rows, 5);
        QCOMPARE(found.filled, 4);
        QCOMPARE(found.average, std::nullopt);
        QCOMPARE(found.bars.size(), 16);
    }

    void text()
    {
        make({"'pear'", "'apple'", "'fig'", "'pear'", "'fig'", "NULL"}, QStringLiteral("VARCHAR"));
        const Engine::Insight found = insight(QStringLiteral("VARCHAR"));
        QCOMPARE(found.rows, 6);
        QCOMPARE(found.filled, 5);
        QCOMPARE(found.distinct, 3);
        QCOMPARE(found.least, QStringLiteral("apple"));
        QCOMPARE(found.most, QStringLiteral("pear"));
        QCOMPARE(found.average, std::nullopt);
        QCOMPARE(found.median, std::nullopt);
        QVERIFY(found.bars.isEmpty());
        // Equal counts in text order.
        QCOMPARE(found.top, (Values{{"fig", 2}, {"pear", 2}, {"apple", 1}}));
        // With room for one value, the tie between fig and pear is settled by text order before
        // the list is cut.
        QCOMPARE(await(m_engine->insight(QStringLiteral("t"),
                                         {QStringLiteral("v"), QStringLiteral("VARCHAR")}, 16, 1))
                     .top,
                 (Values{{"fig", 2}}));
    }

    // Over four rows, range % 2 yields two different values, each twice, whatever type wraps it.
    void nested_data()
    {
        QTest::addColumn<QString>("values");
        QTest::newRow("struct") << "{'a': range % 2}";
        QTest::newRow("map") << "MAP {'a': range % 2}";
        QTest::newRow("list") << "[range % 2]";
        QTest::newRow("blob") << "CAST((range % 2)::VARCHAR AS BLOB)";
    }

    // These types get no least, most or bars, but their values are still told apart and counted.
    void nested()
    {
        QFETCH(QString, values);
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT %1 AS v FROM range(4)")
                .arg(values)));
        const QString type = await(m_engine->run([](Connection &c) {
                                 return Engine::describe(QStringLiteral("t"), c);
                             }))
                                 .columns.value(0)
                                 .type;
        const Engine::Insight found = insight(type);
        QCOMPARE(found.filled, 4);
        QCOMPARE(found.distinct, 2);
        QCOMPARE(found.least, std::nullopt);
        QCOMPARE(found.most, std::nullopt);
        QVERIFY(found.bars.isEmpty());
        QCOMPARE(found.top.size(), 2);
    }

    // A column with rows but no values reports zero counts and absent figures, not empty text or
    // 0.
    void allNull()
    {
        make({"NULL", "NULL"}, QStringLiteral("INTEGER"));
        const Engine::Insight found = insight(QStringLiteral("INTEGER"));
        QCOMPARE(found.rows, 2);
        QCOMPARE(found.filled, 0);
        QCOMPARE(found.distinct, 0);
        QCOMPARE(found.least, std::nullopt);
        QCOMPARE(found.average, std::nullopt);
        QVERIFY(found.top.isEmpty());
        QVERIFY(found.bars.isEmpty());
    }

    // The profile must describe the filtered relation, not the table behind it: v < 4 leaves 1, 2
    // and 3, hence three rows and three bars where t itself holds six values.
    void rowsOnShow()
    {
        make({"1", "2", "3", "4", "5", "6"}, QStringLiteral("INTEGER"));
        const Filter small(QStringLiteral("v"), Filter::Operation::less, QStringLiteral("4"));
        await(m_engine->materialize(
            QStringLiteral("shown"),
            *ViewQuery::select({.from = QStringLiteral("t"), .filters = {small}}),
            QStringLiteral("t")));
        const Engine::Insight found = insight(QStringLiteral("INTEGER"), QStringLiteral("shown"));
        QCOMPARE(found.rows, 3);
        QCOMPARE(found.most, QStringLiteral("3"));
        QCOMPARE(found.bars.size(), 3);
    }

    // Asking for a column that does not exist has to fail with a message that names it.
    void missingColumn()
    {
        make({"1"}, QStringLiteral("INTEGER"));
        QVERIFY(
            failure(m_engine->insight(QStringLiteral("t"),
                                      {QStringLiteral("nope"), QStringLiteral("INTEGER")}, 16, 6))
                .contains(QLatin1StringView("nope")));
    }
};

// The moc include has to follow the class, as Q_OBJECT is used in a .cpp file and not in a header.
TESSARY_TEST(InsightTests);
#include "InsightTests.moc"
