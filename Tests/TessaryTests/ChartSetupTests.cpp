/*
 * Runs the chart planning functions against small tables that the engine really creates, and
 * against chart data built by hand. A typical test makes a sheet with sheetOf, stores a ChartSetup
 * on it through setChart, then compares what Chart::kind, Chart::request, Chart::loadKey or
 * Chart::points returns. Data-driven tests take their rows from the function of the same name
 * ending in _data, and each row gets a fresh sheet where one is needed. The tests share the
 * engine, a counter that keeps table names apart, and a default locale held from initTestCase to
 * cleanupTestCase.
 */
#include "ChartSupport.h"
#include "TestRegistry.h"

using Kind = ChartSetup::Kind;
using Measure = Engine::ChartSpec::Measure;

// How a sheet's chart setup resolves: its shapes, the automatic shape, the request and its
// load key, the point list and the labels written under a chart.
class ChartSetupTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Goes up with each sheet and never back. ChartSheet creates its table with CREATE OR REPLACE,
    // so a repeated number would replace the table under an earlier sheet.
    int m_tables = 0;
    // Optional so that the scope can open in initTestCase and close in cleanupTestCase. Resetting
    // it runs the LocaleScope destructor, which puts the earlier default back.
    std::optional<LocaleScope> m_locale;

    // The counter is raised before use, so the first table is setup_1. The select runs as given
    // and its column aliases become the names that setups refer to.
    ChartSheet sheetOf(const QString &select)
    {
        return ChartSheet(*m_engine, QStringLiteral("setup_%1").arg(++m_tables), select);
    }

    // With the group alone this gives a sum with no value column, no stored kind and no split,
    // which leaves the shape automatic. The byName flag is not a parameter; pointLabels sets it
    // afterwards.
    static ChartSetup setup(const QString &group, const std::optional<QString> &value = {},
                            Measure measure = Measure::sum, std::optional<Kind> kind = {},
                            const std::optional<QString> &split = {})
    {
        ChartSetup made;
        made.group = group;
        made.value = value;
        made.measure = measure;
        made.kind = kind;
        made.split = split;
        return made;
    }

private Q_SLOTS:
    // Day labels such as "5 Mar" depend on the default locale, so it is fixed before the first
    // test and does not vary with the machine.
    void initTestCase() { m_locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { m_locale.reset(); }

    void kinds()
    {
        const QList<Kind> all = ChartSetup::allCases();
        QStringList raws;
        for (Kind kind : all)
            raws.append(ChartSetup::rawValue(kind));
        // The lists are compared position by position, so this pins the order of allCases as well
        // as the spelling. Reordering the kinds fails here even if every word stays the same.
        QCOMPARE(raws, (QStringList{QStringLiteral("column"), QStringLiteral("bar"),
                                    QStringLiteral("line"), QStringLiteral("area"),
                                    QStringLiteral("donut")}));
        for (Kind kind : all)
            QCOMPARE(ChartSetup::fromRawValue(ChartSetup::rawValue(kind)), kind);
        // Differs from "donut" by its capital alone: raw words are matched with case, and an
        // unknown word gives no kind instead of a default.
        QCOMPARE(ChartSetup::fromRawValue(QStringLiteral("Donut")), std::nullopt);
        QCOMPARE(ChartSetup::fromRawValue(QStringLiteral("pie")), std::nullopt);
        QCOMPARE(ChartSetup::title(Kind::bar),
                 QStringLiteral("Bars, which leave room for long names"));
        QCOMPARE(ChartSetup::title(Kind::donut), QStringLiteral("A ring of shares"));
    }

    // The rows pin an order of precedence: a stored kind wins, then a date or timestamp group
    // gives an area, then ordered data gives columns. What remains is decided by the number of
    // points and the longest label, with columns up to 8 points and 12 characters and bars beyond
    // either.
    void automaticShape_data()
    {
        QTest::addColumn<QString>("group");   // the SQL of column g
        QTest::addColumn<QString>("stored");  // a raw kind, or empty
        QTest::addColumn<int>("points");      // -1: nothing loaded yet
        QTest::addColumn<QString>("longest"); // the longest label
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("drawn");
        const QString text = QStringLiteral("'x'");
        const QString twelve = QStringLiteral("abcdefghijkl");
        // Sits on both limits at once. The next two rows each go one past a single limit, 9 points
        // or 13 characters, and either is enough to turn columns into bars.
        QTest::newRow("8 points, 12 characters") << text << "" << 8 << twelve << false << "column";
        QTest::newRow("a ninth point") << text << "" << 9 << twelve << false << "bar";
        QTest::newRow("13 characters") << text << "" << 8 << twelve + u'm' << false << "bar";
        // Twelve letters, one of them an e with a combining accent: thirteen code units.
        QTest::newRow("12 perceived characters")
            << text << "" << 8 << QStringLiteral("abcdefghijke\u0301") << false << "column";
        // Well past both limits, with 24 points and a label of 24 characters, yet still columns
        // because the data is ordered.
        QTest::newRow("24 ranges") << text << "" << 24 << twelve + twelve << true << "column";
        QTest::newRow("nothing loaded") << text << "" << -1 << QString() << false << "column";
        // With nothing loaded the column type alone decides, so an area is chosen before any
        // points arrive.
        QTest::newRow("timestamp with time zone") << "TIMESTAMPTZ '2024-01-01 10:00:00+00'"
                                                  << "" << -1 << QString() << false << "area";
        // Nine points would mean bars for a text group; the timestamp type takes precedence over
        // the count.
        QTest::newRow("timestamp_ns") << "'2024-01-01 10:00'::TIMESTAMP_NS"
                                      << "" << 9 << twelve << false << "area";
        QTest::newRow("date") << "DATE '2024-01-01'"
                              << "" << -1 << QString() << false << "area";
        QTest::newRow("time") << "TIME '10:00'"
                              << "" << -1 << QString() << false << "column";
        // A list whose items are dates is not a date itself, so it falls back to columns like
        // text.
        QTest::newRow("list of dates") << "[DATE '2024-01-01']"
                                       << "" << -1 << QString() << false << "column";
        // The group is a date, which would give an area, and there are nine points; the stored
        // kind overrides both.
        QTest::newRow("stored line") << "DATE '2024-01-01'"
                                     << "line" << 9 << twelve << false << "line";
        QTest::newRow("stored column") << text << "column" << 20 << twelve << false << "column";
    }
    void automaticShape()
    {
        QFETCH(QString, group);
        QFETCH(QString, stored);
        QFETCH(int, points);
        QFETCH(QString, longest);
        QFETCH(bool, ordered);
        QFETCH(QString, drawn);
        ChartSheet s = sheetOf(QStringLiteral("SELECT %1 AS g, 1 AS v").arg(group));
        // An empty word matches no kind, so fromRawValue returns nothing and the setup stays
        // automatic.
        s->setChart(setup(QStringLiteral("g"), std::nullopt, Measure::sum,
                          ChartSetup::fromRawValue(stored)));
        std::optional<Engine::ChartData> data;
        if (points >= 0) {
            // The long label takes the first place and short ones fill the rest: 9 points are the
            // long label and g1 to g8.
            QStringList labels{longest};
            for (int at = 1; at < points; ++at)
                labels.append(QStringLiteral("g%1").arg(at));
            data = chartData(labels);
            // chartData marks data as ordered only when it has a grouping. None is given here, so
            // the flag is set by hand.
            data->ordered = ordered;
        }
        QCOMPARE(ChartSetup::rawValue(Chart::kind(*s, data)), drawn);
    }

    // The limit comes from the stored kind, not from the shape finally drawn, since the request is
    // made before there is data to choose a shape by.
    void limitsFollowTheStoredShape_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("limit");
        QTest::newRow("automatic") << "" << 24;
        QTest::newRow("column") << "column" << 24;
        QTest::newRow("line") << "line" << 24;
        QTest::newRow("area") << "area" << 24;
        QTest::newRow("bar") << "bar" << 14;
        QTest::newRow("donut") << "donut" << 7;
    }
    void limitsFollowTheStoredShape()
    {
        QFETCH(QString, stored);
        QFETCH(int, limit);
        ChartSheet s = sheetOf(QStringLiteral("SELECT 'a' AS g, 2.5 AS v"));
        s->setChart(setup(QStringLiteral("g"), QStringLiteral("v"), Measure::sum,
                          ChartSetup::fromRawValue(stored)));
        QCOMPARE(Chart::request(*s)->limit, limit);
        // The key joins its parts with dashes: version, 0, table, group, value, measure, limit.
        // The limit is therefore part 6 counting from 0, which holds as long as no earlier part
        // contains a dash.
        QCOMPARE(Chart::loadKey(*s).split(u'-').at(6), QString::number(limit));
        // An automatic chart that draws bars still asks for 24.
        if (stored.isEmpty())
            QCOMPARE(Chart::kind(*s, chartData(QStringList(9, QStringLiteral("x")))), Kind::bar);
    }

    // One sheet is used throughout. Each setChart replaces the whole setup, so a split or value
    // from an earlier step does not carry over.
    void requestResolvesTheColumns()
    {
        ChartSheet s = sheetOf(QStringLiteral("SELECT 'a' AS g, 2.5 AS v, 'k' AS s"));
        // A hidden group column still resolves: the whole table's columns count.
        s->setHidden({QStringLiteral("g")});
        s->setChart(setup(QStringLiteral("g"), QStringLiteral("v"), Measure::average, {},
                          QStringLiteral("s")));
        std::optional<Engine::ChartSpec> wanted = Chart::request(*s);
        // QVERIFY leaves the test when the request is empty, so the lines below never dereference
        // an empty optional.
        QVERIFY(wanted);
        QCOMPARE(wanted->group.name, QStringLiteral("g"));
        QCOMPARE(wanted->value->name, QStringLiteral("v"));
        QCOMPARE(wanted->measure, Measure::average);
        QCOMPARE(wanted->split->name, QStringLiteral("s"));
        // The split is added after the limit, so the position of the limit is the same with or
        // without one.
        QCOMPARE(Chart::loadKey(*s),
                 QStringLiteral("%1-0-%2-g-v-average-24-s").arg(s->version()).arg(s->shown().name));

        // A value column that is gone counts rows, whatever the measure.
        s->setChart(setup(QStringLiteral("g"), QStringLiteral("gone"), Measure::average));
        wanted = Chart::request(*s);
        QCOMPARE(wanted->value, std::nullopt);
        QCOMPARE(wanted->measure, Measure::count);

        // A split naming the group column, or a column that is gone, splits nothing.
        s->setChart(setup(QStringLiteral("g"), {}, Measure::sum, {}, QStringLiteral("g")));
        QCOMPARE(Chart::request(*s)->split, std::nullopt);
        s->setChart(setup(QStringLiteral("g"), {}, Measure::sum, {}, QStringLiteral("nope")));
        QCOMPARE(Chart::request(*s)->split, std::nullopt);

        // A group column that is gone asks for nothing; the key's limit reads 0.
        s->setChart(setup(QStringLiteral("G")));
        // The setup names "G" while the column is "g", so names are matched with case.
        QCOMPARE(Chart::request(*s), std::nullopt);
        QCOMPARE(Chart::loadKey(*s).split(u'-').at(6), QStringLiteral("0"));
    }

    // No setChart call here: the plan is derived from the columns, with the text column as group,
    // the numeric one as value and a sum as measure.
    void untouchedChartFollowsTheColumns()
    {
        ChartSheet s = sheetOf(QStringLiteral("SELECT 'a' AS name, 2.5 AS price"));
        QCOMPARE(Chart::effective(*s).group, QStringLiteral("name"));
        QCOMPARE(Chart::valueColumn(*s)->name, QStringLiteral("price"));
        QCOMPARE(Chart::request(*s)->measure, Measure::sum);
    }

    void pointLabels_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("shown");
        // The day label drops the year, so three dates read "5 Mar". Repeats are numbered from 2
        // in list order, and the unique "6 Mar" stays bare.
        QTest::newRow("same day of two years")
            << QStringList{"2023-03-05", "2024-03-05", "2025-03-05", "2025-03-06"} << "by day"
            << false << QStringList{"5 Mar", "5 Mar (2)", "5 Mar (3)", "6 Mar"};
        // Digits compare as numbers and case is ignored. A plain comparison would put item10
        // before Item2.
        QTest::newRow("by name, numbers and case")
            << QStringList{"item10", "Item2", "item1"} << "" << true
            << QStringList{"item1", "Item2", "item10"};
        // The sort must be stable: "A" came before "a" and "b" before "B", and both pairs stay
        // that way.
        QTest::newRow("by name keeps equal names in order")
            << QStringList{"b", "A", "a", "B"} << "" << true << QStringList{"A", "a", "b", "B"};
        QTest::newRow("largest first") << QStringList{"item10", "Item2", "item1"} << "" << false
                                       << QStringList{"item10", "Item2", "item1"};
        // byName is on but has no effect, because chartData marks grouped data as ordered.
        QTest::newRow("ranges keep their order")
            << QStringList{"10", "2", "1"} << "in ranges" << true << QStringList{"10", "2", "1"};
    }
    void pointLabels()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, grouping);
        QFETCH(bool, byName);
        QFETCH(QStringList, shown);
        ChartSheet s = sheetOf(QStringLiteral("SELECT 'a' AS g"));
        ChartSetup chosen = setup(QStringLiteral("g"));
        chosen.byName = byName;
        s->setChart(chosen);
        // Values run from the number of labels down to 1, so they all start above zero, as the
        // last check expects.
        const Engine::ChartData data =
            chartData(labels, grouping.isEmpty() ? std::nullopt : std::optional(grouping));
        const QList<Engine::ChartData::Point> points = Chart::points(*s, data);
        QCOMPARE(labelsOf(points), shown);
        // Each point keeps the engine's value.
        for (const Engine::ChartData::Point &point : points)
            QVERIFY(point.value > 0);
    }

    // Up to 14 labels are all kept. Beyond that they are thinned evenly from the first: every 2nd
    // of 15, every 11th of 101. The last label may drop out, as 100 does.
    void ticks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("14") << 14 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        QTest::newRow("15") << 15 << QList<int>{0, 2, 4, 6, 8, 10, 12, 14};
        QTest::newRow("101") << 101 << QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 99};
        QTest::newRow("none") << 0 << QList<int>{};
    }
    void ticks()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, kept);
        QStringList labels;
        for (int at = 0; at < count; ++at)
            labels.append(QString::number(at));
        // Each label is its own index, so the kept indexes turn directly into the expected labels.
        QStringList expected;
        for (int at : kept)
            expected.append(QString::number(at));
        QCOMPARE(Chart::ticks(labels), expected);
    }

    void palette()
    {
        const QList<DynamicColor> own = Chart::palette(Theme::tessary);
        QCOMPARE(own.size(), 8);
        QCOMPARE(own.first().resolve(false), QColor::fromRgbF(0.30f, 0.42f, 1.00f));
        // Other themes take their chart colours from the theme table; the result is dereferenced,
        // so amber must have an entry there.
        QCOMPARE(Chart::palette(Theme::amber), *Themes::chartColors(Theme::amber));
    }
};

// The moc include comes after the class because Q_OBJECT is used in a .cpp file, and the generated
// code needs the full class declaration.
TESSARY_TEST(ChartSetupTests);
#include "ChartSetupTests.moc"
