/*
 * Compares the text that the Chart functions write with the exact wording expected. Titles and
 * sentences need a sheet, which orders() or summary() creates through the engine, and a ChartData
 * assembled by hand, so that cases such as 1,003 further groups need no large table. Labels,
 * numbers and shares need no sheet and are checked on plain values. The default locale shapes
 * month names, digits and separators: US English holds for the whole run, and a nested LocaleScope
 * switches it for single checks.
 */
#include "ChartSupport.h"
#include "Charts/ChartWords.h"
#include "TestRegistry.h"

using Kind = ChartSetup::Kind;
using Measure = Engine::ChartSpec::Measure;

// The chart's words over real sheets: measure texts, titles, the reading sentence, the labels
// of date buckets, and the four ways numbers are written, in English and German.
class ChartWordsTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Shared by orders() and summary(), so the two never create a table of the same name in this
    // engine.
    int m_tables = 0;
    std::optional<LocaleScope> m_locale;

    // The column order matters to titleBeforeAnyData: city is the first text column and amount the
    // first number, and the automatic setup picks these two. The day column holds text, not a
    // date, so grouping by it does not lead to an area chart, and the sentence speaks of bars.
    ChartSheet orders()
    {
        return ChartSheet(*m_engine, QStringLiteral("words_%1").arg(++m_tables),
                          QStringLiteral("SELECT 'Paris' AS city, 2.5 AS amount, 1.5 AS price, "
                                         "'2024-01' AS day, 'a' AS kind"));
    }
    // The sheet kind makes the difference here: on a summary, names such as null_percentage are
    // replaced by plain words. ChartSheet gives a URL to file sheets only, so this one has none.
    ChartSheet summary()
    {
        return ChartSheet(*m_engine, QStringLiteral("words_%1").arg(++m_tables),
                          QStringLiteral("SELECT 'price' AS column_name, 3 AS approx_unique, "
                                         "12.5 AS null_percentage, 9 AS count, 1.5 AS avg"),
                          Sheet::Kind::summary, QStringLiteral("Summary of orders"));
    }

private Q_SLOTS:
    void initTestCase() { m_locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { m_locale.reset(); }

    // Each row is a setup, the facts the engine would report about the loaded data, and the two
    // texts expected. The rows mostly change one thing against a plain count by city, so a failing
    // row points to the rule it covers.
    void titlesAndSentences_data()
    {
        QTest::addColumn<bool>("ofSummary");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("value"); // empty: none
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QString>("kind");  // empty: automatic
        QTest::addColumn<QString>("split"); // empty: none
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("more");
        QTest::addColumn<double>("whole"); // below 0: none
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("meaning");
        const QStringList none;
        // The measure says sum, but without a value column there is nothing to add up, so both
        // texts speak of rows.
        QTest::newRow("rows by category")
            << false << "city"
            << ""
            << "sum"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Rows by city"
            << "Each bar is one value of city, and shows how many rows it has.";
        QTest::newRow("sum by category")
            << false << "city"
            << "amount"
            << "sum"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Sum of amount by city"
            << "Each bar is one value of city, and shows the sum of amount over its rows.";
        // When each point is a single row there is nothing to average, so the measure disappears
        // from the title and the sentence.
        QTest::newRow("single rows")
            << false << "city"
            << "amount"
            << "average"
            << ""
            << ""
            << "" << true << 0 << -1.0 << none << false << "amount by city"
            << "Each bar is one row, named by its city, and shows its amount.";
        QTest::newRow("count of a column")
            << false << "city"
            << "amount"
            << "count"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Count of amount by city"
            << "Each bar is one value of city, and shows the count of amount over its rows.";
        // The measure has two wordings: a short "Min" for the title and "smallest" inside the
        // sentence. The row for "most" does the same with "Max" and "largest".
        QTest::newRow("least")
            << false << "city"
            << "amount"
            << "least"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Min of amount by city"
            << "Each bar is one value of city, and shows the smallest amount among its rows.";
        // Ranges without a value show a distribution, which has a title of its own. Once there is
        // a value, as in the next row, the title returns to the measure, with "across" in place of
        // "by".
        QTest::newRow("spread of ranges")
            << false << "price"
            << ""
            << "sum"
            << ""
            << ""
            << "in ranges" << false << 0 << -1.0 << none << false << "How price is spread"
            << "Each bar is a range of price, and shows how many rows it has.";
        QTest::newRow("sum across ranges")
            << false << "price"
            << "amount"
            << "sum"
            << ""
            << ""
            << "in ranges" << false << 0 << -1.0 << none << false << "Sum of amount across price"
            << "Each bar is a range of price, and shows the sum of amount over its rows.";
        // The title takes the grouping words and leaves out the column, while the sentence names
        // both. A line is read point by point, so "bar" becomes "point".
        QTest::newRow("by month as a line")
            << false << "day"
            << "amount"
            << "most"
            << "line"
            << ""
            << "by month" << false << 0 << -1.0 << none << false << "Max of amount by month"
            << "Each point is one month of day, and shows the largest amount among its rows.";
        // Grouping words are matched with case. "By year" is not recognised, so the sentence falls
        // back to the column name followed by the grouping as it stands.
        QTest::newRow("a grouping word in other case")
            << false << "day"
            << ""
            << "sum"
            << ""
            << ""
            << "By year" << false << 0 << -1.0 << none << false << "Rows By year"
            << "Each bar is day By year, and shows how many rows it has.";
        // The test supplies 24 labels whenever more is above 0, so the total is 24 + 3 = 27.
        QTest::newRow("the largest of more")
            << false << "city"
            << ""
            << "sum"
            << ""
            << ""
            << "" << false << 3 << 90.0 << none << false << "Rows by city"
            << "Each bar is one value of city, and shows how many rows it has. The 24 largest "
               "of 27 are shown.";
        // Here the total is 24 + 1003, written "1,027" with the separator of the US locale. The
        // rest is called Other because the shape is a ring and the whole is known.
        QTest::newRow("a ring of the largest")
            << false << "city"
            << ""
            << "sum"
            << "donut"
            << ""
            << "" << false << 1003 << 90.0 << none << false << "Rows by city"
            << "Each slice is one value of city, and shows how many rows it has. The 24 "
               "largest of 1,027 are shown, the rest as Other.";
        // Without a whole the size of the rest cannot be worked out, so the sentence stops before
        // mentioning Other.
        QTest::newRow("a ring without a whole")
            << false << "city"
            << "amount"
            << "average"
            << "donut"
            << ""
            << "" << false << 3 << -1.0 << none << false << "Average of amount by city"
            << "Each slice is one value of city, and shows the average of amount over its rows. "
               "The 24 largest of 27 are shown.";
        QTest::newRow("split")
            << false << "city"
            << ""
            << "sum"
            << ""
            << "kind"
            << "" << false << 0 << -1.0 << QStringList{"a", "b"} << false
            << "Rows by city, split by kind"
            << "Each bar is one value of city, and shows how many rows it has. Each colour is "
               "one value of kind.";
        // A series named "Other" is what adds the words about the smaller ones; the setup is the
        // same as in the row above.
        QTest::newRow("split with Other")
            << false << "city"
            << ""
            << "sum"
            << ""
            << "kind"
            << "" << false << 0 << -1.0 << QStringList{"a", "Other"} << false
            << "Rows by city, split by kind"
            << "Each bar is one value of city, and shows how many rows it has. Each colour is "
               "one value of kind, the smaller ones together as Other.";
        // A ring ignores the split: both texts leave it out although the setup names it and the
        // data carries its series.
        QTest::newRow("split drawn as a ring")
            << false << "city"
            << ""
            << "sum"
            << "donut"
            << "kind"
            << "" << false << 0 << -1.0 << QStringList{"a", "b"} << false << "Rows by city"
            << "Each slice is one value of city, and shows how many rows it has.";
        // The filter changes the sentence but not the title.
        QTest::newRow("filtered")
            << false << "city"
            << ""
            << "sum"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << true << "Rows by city"
            << "Each bar is one value of city, and shows how many rows it has. Only the rows on "
               "show are counted.";
        // On a summary the whole phrase depends on the value column, and the measure is not
        // mentioned. The word "about" fits a count that is approximate.
        QTest::newRow("summary of different values")
            << true << "column_name"
            << "approx_unique"
            << "sum"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Different values in each column"
            << "Each bar is one column of the table, and shows about how many different values "
               "it holds.";
        QTest::newRow("summary of empty cells")
            << true << "column_name"
            << "null_percentage"
            << "sum"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Empty cells, % in each column"
            << "Each bar is one column of the table, and shows what share of its cells are empty.";
        QTest::newRow("summary of averages")
            << true << "column_name"
            << "avg"
            << "sum"
            << ""
            << ""
            << "" << false << 0 << -1.0 << none << false << "Average in each column"
            << "Each bar is one column of the table, and shows its average.";
    }
    // Builds the sheet, setup and data from one row, then checks title and sentence together,
    // since both read the same state.
    void titlesAndSentences()
    {
        QFETCH(bool, ofSummary);
        QFETCH(QString, group);
        QFETCH(QString, value);
        QFETCH(QString, measure);
        QFETCH(QString, kind);
        QFETCH(QString, split);
        QFETCH(QString, grouping);
        QFETCH(bool, single);
        QFETCH(int, more);
        QFETCH(double, whole);
        QFETCH(QStringList, series);
        QFETCH(bool, filtered);
        QFETCH(QString, title);
        QFETCH(QString, meaning);
        ChartSheet s = ofSummary ? summary() : orders();
        ChartSetup setup;
        setup.group = group;
        if (!value.isEmpty())
            setup.value = value;
        // Dereferenced without a check, so a row must use a raw measure word that exists.
        setup.measure = *Engine::ChartSpec::fromRawValue(measure);
        // An empty word gives no kind, which leaves the choice to the automatic shape. The
        // sentence says "bar" for columns and bars alike, so both label counts below read the
        // same.
        setup.kind = ChartSetup::fromRawValue(kind);
        if (!split.isEmpty())
            setup.split = split;
        s->setChart(setup);
        // The filter keeps the one row of the orders table, whose city is Paris, so the sheet does
        // not become empty.
        if (filtered)
            s->setFilters({Filter(QStringLiteral("city"), Filter::Operation::equals,
                                  QStringLiteral("Paris"))});
        QStringList labels;
        // A chart that leaves groups out is given the full 24 points, the number the sentences
        // quote; otherwise 3 are enough.
        for (int at = 0; at < (more > 0 ? 24 : 3); ++at)
            labels.append(QStringLiteral("c%1").arg(at));
        Engine::ChartData data =
            chartData(labels, grouping.isEmpty() ? std::nullopt : std::optional(grouping));
        // chartData fills in points, grouping and order only. The remaining facts are set here,
        // and whole stays empty when the row gives a negative number.
        data.single = single;
        data.more = more;
        if (whole >= 0)
            data.whole = whole;
        data.series = series;
        // Each series gets one part, all on the first label c0.
        for (const QString &name : series)
            data.parts.append({labels.first(), name, 1});
        QCOMPARE(Chart::title(*s, data), title);
        QCOMPARE(Chart::meaning(*s, data), meaning);
    }

    // No setup is stored and no data passed, so the words must come from the automatic setup
    // alone: city as group, amount as value, sum as measure.
    void titleBeforeAnyData()
    {
        ChartSheet s = orders();
        QCOMPARE(Chart::title(*s, std::nullopt), QStringLiteral("Sum of amount by city"));
        QCOMPARE(Chart::measured(*s, std::nullopt), QStringLiteral("Sum of amount"));
    }

    // The stored value column decides both the words for what is measured and the unit, so
    // null_percentage leads to "%".
    void summaryNamesAndUnit()
    {
        ChartSheet s = summary();
        ChartSetup setup;
        setup.group = QStringLiteral("column_name");
        setup.value = QStringLiteral("null_percentage");
        s->setChart(setup);
        QCOMPARE(Chart::measured(*s, std::nullopt), QStringLiteral("Empty cells, %"));
        // The sheet has no q75 column: the name is looked up by the word itself. A word without a
        // replacement, like max on the next line, comes back unchanged.
        QCOMPARE(Chart::name(*s, QStringLiteral("q75")), QStringLiteral("Upper quarter"));
        QCOMPARE(Chart::name(*s, QStringLiteral("max")), QStringLiteral("max"));
        const QString unit = Chart::unit(*s);
        QCOMPARE(Chart::exact(12.5, unit), QStringLiteral("12.5%"));
        QCOMPARE(Chart::shortened(40, unit), QStringLiteral("40%"));
        // The unit follows the shortened number, after the K.
        QCOMPARE(Chart::scale(1000, unit), QStringLiteral("1K%"));
        // The orders sheet measures amount, which has no unit, so the text is empty.
        QCOMPARE(Chart::unit(*orders()), QString());
        // A summary's names are for summaries alone.
        QCOMPARE(Chart::name(*orders(), QStringLiteral("count")), QStringLiteral("count"));
    }

    // A label is rewritten only when the data is grouped by month or day and the text reads as a
    // real date. Otherwise it is returned as it came, which keeps "(empty)" and impossible months
    // readable.
    void shownLabels_data()
    {
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a month") << "by month"
                                 << "2024-03"
                                 << "Mar 2024";
        // There is no month 13, so the text passes through instead of rolling over into the next
        // year.
        QTest::newRow("month 13") << "by month"
                                  << "2024-13"
                                  << "2024-13";
        // The month is read as a number, so a missing leading zero does no harm.
        QTest::newRow("an unpadded month") << "by month"
                                           << "2024-3"
                                           << "Mar 2024";
        // The year is dropped, so the same day of two years gives the same text here.
        QTest::newRow("a day") << "by day"
                               << "2024-03-05"
                               << "5 Mar";
        QTest::newRow("month 0") << "by day"
                                 << "2024-00-10"
                                 << "2024-00-10";
        QTest::newRow("empty") << "by day"
                               << "(empty)"
                               << "(empty)";
        QTest::newRow("a year") << "by year"
                                << "2024"
                                << "2024";
        // Hour labels are left as they are, even though they begin with a month and a day.
        QTest::newRow("an hour") << "by hour"
                                 << "03-05 14:00"
                                 << "03-05 14:00";
        // Looks like a month, but without a grouping it is an ordinary value and must not be
        // rewritten.
        QTest::newRow("a category") << ""
                                    << "2024-03"
                                    << "2024-03";
    }
    void shownLabels()
    {
        QFETCH(QString, grouping);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        const Engine::ChartData data =
            chartData({label}, grouping.isEmpty() ? std::nullopt : std::optional(grouping));
        QCOMPARE(Chart::shown(label, data), shown);
    }

    // Runs each case in both locales. The ways differ in where they shorten: "short" from 10,000,
    // "scale" from 1,000 and "exact" not at all.
    void numbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("way");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        for (const char *name : {"en_US", "de_DE"}) {
            // Wrapped in a QByteArray so that the characters are compared; two plain char pointers
            // would compare addresses.
            const bool german = QByteArray(name) == "de_DE";
            auto row = [&](const char *way, double x, const char *english, const char *deutsch) {
                // The row name joins locale, way and number, as in "en_US short 99.999", which
                // keeps the names distinct.
                QTest::addRow("%s %s %g", name, way, x)
                    << QString::fromLatin1(name) << QString::fromLatin1(way) << x
                    << QString::fromUtf8(german ? deutsch : english);
            };
            // Rounding may reach the next digit: 99.999 becomes a bare "100", without trailing
            // zeros.
            row("short", 99.999, "100", "100");
            row("short", 100.4, "100", "100");
            // The limit is tested before rounding. 9999.6 is below 10,000, so it is written in
            // full even though it rounds to that number, while 10000 itself becomes "10K".
            row("short", 9999.6, "10,000", "10.000");
            // German has no short form for thousands, so the number stays in full until the
            // millions.
            row("short", 10000, "10K", "10.000");
            row("short", 12345, "12.3K", "12.345");
            // The German text has a no-break space before "Mio."; an ordinary space would fail the
            // comparison.
            row("short", 1500000, "1.5M", "1,5\u00a0Mio.");
            row("short", 3.14159, "3.14", "3,14");
            row("scale", 999, "999", "999");
            // German writes four digits here without a separator, although longer numbers get one.
            row("scale", 1000, "1K", "1000");
            // The limit applies to the size of the number, not its sign, so negatives are
            // shortened as well.
            row("scale", -2500, "-2.5K", "-2500");
            row("exact", 3, "3", "3");
            row("exact", 2.5, "2.5", "2,5");
            row("exact", 1234567, "1,234,567", "1.234.567");
            // Large values keep all their digits and do not switch to exponent form.
            row("exact", 1e15, "1,000,000,000,000,000", "1.000.000.000.000.000");
        }
    }
    void numbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, way);
        QFETCH(double, x);
        QFETCH(QString, text);
        // Replaces the default locale for this row. The destructor restores US English even when
        // the comparison below fails and returns early.
        LocaleScope scope{QLocale(locale)};
        // A way other than "short" or "scale" is taken as exact.
        const QString written = way == QLatin1StringView("short")   ? Chart::shortened(x)
                                : way == QLatin1StringView("scale") ? Chart::scale(x)
                                                                    : Chart::exact(x);
        QCOMPARE(written, text);
    }

    // A share exists only with a whole above zero and a value that is not negative, and is
    // withheld when the last argument is true. The example is 10 of 80, which is 12.5%.
    void shares()
    {
        Engine::ChartData data = chartData({QStringLiteral("a")});
        QCOMPARE(Chart::share(10, data, false), std::nullopt);
        data.whole = 80;
        QCOMPARE(Chart::share(10, data, false), QStringLiteral("12.5%"));
        QCOMPARE(Chart::share(-1, data, false), std::nullopt);
        QCOMPARE(Chart::share(10, data, true), std::nullopt);
        {
            // The inner block ends the German scope before the remaining checks. The percent sign
            // follows the locale too, with a no-break space in front.
            LocaleScope scope{QLocale(QStringLiteral("de_DE"))};
            QCOMPARE(Chart::share(10, data, false), QStringLiteral("12,5\u00a0%"));
        }
        // A whole of zero is present but cannot be divided by, so it gives no share, just like a
        // missing one.
        data.whole = 0;
        QCOMPARE(Chart::share(10, data, false), std::nullopt);
    }
};

TESSARY_TEST(ChartWordsTests);
#include "ChartWordsTests.moc"
