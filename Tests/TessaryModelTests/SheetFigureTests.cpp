/*
 * Checks the figures a sheet shows for a selection, the column they are taken from, and the charts
 * it proposes. Figures arrive later than the selection that asks for them: figuring() moves on at
 * once, while the answer is announced by figuresChanged. Tests therefore either compare the
 * counter straight away or wait for the signal. Requests that really reach the engine are counted
 * from the debug log. The chart tests cover the default setup, the changes made by charting one
 * column, and the filters' effect on chart data.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QLoggingCategory>
#include <QSignalSpy>

namespace {

// Counts the sheet's figures requests that reached the engine, through its debug log.
struct FiguresAsked {
    // Static because Qt takes the message handler as a plain function pointer, so the lambda can't
    // capture an object. Only one FiguresAsked may live at a time.
    static inline int count = 0;
    static inline QtMessageHandler previous = nullptr;

    FiguresAsked()
    {
        // The count outlives each object, so it starts again from zero here.
        count = 0;
        // Without this rule the debug category may be off, and the message would never reach the
        // handler.
        QLoggingCategory::setFilterRules(QStringLiteral("tessary.model.debug=true"));
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                // The match is on the wording of the log message, so the two must change together.
                // Counted messages stop here; all others go on to the earlier handler, so the test
                // log still shows them.
                if (message.startsWith(QLatin1StringView("figures asked")))
                    ++count;
                else if (previous)
                    previous(type, context, message);
            });
    }
    ~FiguresAsked()
    {
        // Puts back the earlier handler and drops the rule, so later tests log as before.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
};

} // namespace

// The figures of the selection, the figured column, the starting chart and the chart on a
// column, over small tables made in SQL.
class SheetFigureTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    int m_tables = 0;

    // id (an identifier), amount and price (quantities), name (text), five rows.
    OpenSheet numbers()
    {
        // range(1, 6) stops before 6, so i runs from 1 to 5. The row at position p has the amount
        // (p + 1) * 10: position 0 holds 10 and position 4 holds 50.
        return OpenSheet(*m_engine, QStringLiteral("figures_%1").arg(++m_tables),
                         QStringLiteral("SELECT i AS id, i * 10.0 AS amount, i * 0.5 AS price, "
                                        "'n' || i AS name FROM range(1, 6) t(i)"),
                         QStringLiteral("/nowhere/figures.csv"));
    }

    // Waits for the figures to change, however long the engine takes.
    static bool figuresArrive(Sheet &sheet)
    {
        // The spy only hears signals sent after it is made, so call this right after the change,
        // before events are processed. It gives false when ten seconds pass without a signal.
        QSignalSpy spy(&sheet, &Sheet::figuresChanged);
        return spy.wait(10000);
    }

private Q_SLOTS:
    void oneRowClearsTwoRowsFigure()
    {
        OpenSheet s = numbers();
        s->setSelection({0, 1});
        QVERIFY(figuresArrive(*s.sheet));
        QVERIFY(s->figures());
        QCOMPARE(s->figures()->count, 2);
        // Positions 0 and 1 hold 10 and 20.
        QCOMPARE(s->figures()->sum, 30.0);
        s->setSelection({3});
        QVERIFY(!s->figures()); // at once, no pause
        s->setSelection({});
        QVERIFY(!s->figures());
    }

    void aBurstAsksTheEngineOnce()
    {
        OpenSheet s = numbers();
        FiguresAsked asked;
        const qint64 before = s->figuring();
        s->setSelection({0, 1});
        s->setSelection({0, 1, 2});
        s->setSelection({1, 2});
        s->setSelection({0, 4});
        s->setSelection({2, 3, 4});
        // Each of the five selections moves the counter, even those replaced before their request
        // is sent.
        QCOMPARE(s->figuring(), before + 5);
        QVERIFY(figuresArrive(*s.sheet));
        // The calls follow each other without a return to the event loop, so only the last
        // selection is sent to the engine.
        QCOMPARE(FiguresAsked::count, 1);
        QCOMPARE(s->figures()->count, 3);
        QCOMPARE(s->figures()->sum, 120.0); // rows 3, 4 and 5
        QCOMPARE(s->figures()->least, 30.0);
    }

    void aStaleAnswerIsDropped()
    {
        OpenSheet s = numbers();
        s->setSelection({0, 1});
        QVERIFY(figuresArrive(*s.sheet));
        // A request whose pause is over loses to one asked after it.
        s->setSelection({0, 1, 2});
        // A single row clears the figures at once and leaves the three-row request out of date.
        s->setSelection({0});
        QSignalSpy spy(s.sheet.get(), &Sheet::figuresChanged);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!s->figures());
        s->setSelection({3, 4});
        QVERIFY(figuresArrive(*s.sheet));
        // 40 + 50. Had the dropped request for positions 0 to 2 answered instead, the sum would be
        // 60.
        QCOMPARE(s->figures()->sum, 90.0);
    }

    void figured_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QList<int>>("block"); // empty: no block
        QTest::addColumn<QString>("picked");   // the figure column, or empty
        QTest::addColumn<QString>("figured");  // empty: none
        const QString table = QStringLiteral("SELECT 1 AS id, 2.0 AS amount, 3.0 AS price, "
                                             "'x' AS name");
        // A block outranks the picked column: amount is picked, but the block covers only price.
        QTest::newRow("block over one numeric column") << table << QList<int>{2} << "amount"
                                                       << "price";
        // Inside a block of several numeric columns the picked one wins, though amount comes
        // first.
        QTest::newRow("block holding the picked column") << table << QList<int>{1, 2} << "price"
                                                         << "price";
        // A block without numbers gives no column at all; it doesn't fall back to amount outside
        // it.
        QTest::newRow("block over text only") << table << QList<int>{3} << ""
                                              << "";
        QTest::newRow("block beyond the columns") << table << QList<int>{9} << ""
                                                  << "";
        QTest::newRow("picked column") << table << QList<int>{} << "price"
                                       << "price";
        // With neither block nor pick, the first number that isn't an identifier is taken, so id
        // is passed over.
        QTest::newRow("identifier skipped") << table << QList<int>{} << ""
                                            << "amount";
        // When there are only identifiers, the first of them is better than none.
        QTest::newRow("only identifiers")
            << QStringLiteral("SELECT 1 AS id, 2 AS user_id") << QList<int>{} << ""
            << "id";
        QTest::newRow("no numbers") << QStringLiteral("SELECT 'a' AS name") << QList<int>{} << ""
                                    << "";
    }
    void figured()
    {
        QFETCH(QString, select);
        QFETCH(QList<int>, block);
        QFETCH(QString, picked);
        QFETCH(QString, figured);
        OpenSheet s(*m_engine, QStringLiteral("figured_%1").arg(++m_tables), select,
                    QStringLiteral("/nowhere/figured.csv"));
        // Block and pick are set only when the row names them, so the other rows test the sheet's
        // untouched defaults.
        if (!picked.isEmpty())
            s->setFigureColumn(picked);
        if (!block.isEmpty())
            s->setCells(Sheet::Cells{{0, 0}, block});
        const std::optional<ColumnInfo> column = s->figured();
        // No column is compared as an empty name, which is how the data rows write "none".
        QCOMPARE(column ? column->name : QString(), figured);
    }

    void blockRowsAloneDoNotRecompute()
    {
        OpenSheet s = numbers();
        s->setCells(Sheet::Cells{{0, 1}, {1}});
        const qint64 asked = s->figuring();
        // Same column, other rows: the counter must stay where it was.
        s->setCells(Sheet::Cells{{1, 2}, {1}});
        QCOMPARE(s->figuring(), asked);
        // A second column in the block does count as a change, and so does taking the block away
        // below.
        s->setCells(Sheet::Cells{{1, 2}, {1, 2}});
        QCOMPARE(s->figuring(), asked + 1);
        s->setCells(std::nullopt);
        QCOMPARE(s->figuring(), asked + 2);
        s->setFigureColumn(QStringLiteral("price"));
        QCOMPARE(s->figuring(), asked + 3);
        // Setting the column it already has asks for nothing.
        s->setFigureColumn(QStringLiteral("price"));
        QCOMPARE(s->figuring(), asked + 3);
    }

    void startingChart_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("value"); // empty: none
        // kind repeats three values over 60 rows, which makes it labels, and it wins though day
        // comes first. The measure is amount because id is an identifier.
        QTest::newRow("labelled text before a date")
            << QStringLiteral("SELECT DATE '2024-01-01' + CAST(i AS INTEGER) AS day, "
                              "['a','b','c'][i % 3 + 1] AS "
                              "kind, i AS id, i * 1.5 AS amount FROM range(60) t(i)")
            << "kind"
            << "amount";
        // Each name occurs once, so the text gives no labels and the date groups. The only number
        // is an identifier, so nothing is measured.
        QTest::newRow("a date without labels")
            << QStringLiteral(
                   "SELECT 'name ' || i AS name, DATE '2024-01-01' + CAST(i AS INTEGER) AS day, "
                   "i AS id FROM range(60) t(i)")
            << "day"
            << "";
        // The nested column s can't group and is passed over for the text after it.
        QTest::newRow("text before nested")
            << QStringLiteral("SELECT i * 1.0 AS amount, {'a': i} AS s, 'n' || i AS name "
                              "FROM range(60) t(i)")
            << "name"
            << "amount";
        // With neither text nor date, the identifier groups and the other number is measured.
        QTest::newRow("only numbers") << QStringLiteral("SELECT 1 AS id, 2 AS n") << "id"
                                      << "n";
    }
    void startingChart()
    {
        QFETCH(QString, select);
        QFETCH(QString, group);
        QFETCH(QString, value);
        OpenSheet s(*m_engine, QStringLiteral("starting_%1").arg(++m_tables), select,
                    QStringLiteral("/nowhere/starting.csv"));
        settle(*s.sheet);
        // Labels can arrive after the sheet has settled, and the choice of kind depends on them.
        // They are looked at first because a signal already sent would never end the wait.
        if (group == QLatin1StringView("kind") && s->labels().isEmpty()) {
            QSignalSpy spy(s.sheet.get(), &Sheet::labelsChanged);
            QVERIFY(spy.wait(10000));
        }
        const ChartSetup setup = s->startingChart();
        QCOMPARE(setup.group, group);
        QCOMPARE(setup.value.value_or(QString()), value);
        // The measure is sum even where there is no value column.
        QCOMPARE(setup.measure, Engine::ChartSpec::Measure::sum);
        QVERIFY(!setup.kind);
        QVERIFY(!setup.byName);
        QVERIFY(!setup.split);
    }

    void startingChartOfASummary()
    {
        // The table is made and described in one run on the engine's connection, so the relation
        // is ready before the sheet is built on it.
        const Relation relation = await(m_engine->run([](Connection &c) {
            c.execute(QStringLiteral("CREATE TABLE summary_1 AS SELECT 'a' AS column_name, "
                                     "3 AS approx_unique, 1.5 AS avg"));
            return Engine::describe(QStringLiteral("summary_1"), c);
        }));
        Sheet sheet({.kind = Sheet::Kind::summary,
                     .title = QStringLiteral("Summary"),
                     .base = relation,
                     .engine = *m_engine});
        const ChartSetup setup = sheet.startingChart();
        QCOMPARE(setup.group, QStringLiteral("column_name"));
        // The first number is measured, not avg after it.
        QCOMPARE(setup.value, std::optional<QString>("approx_unique"));
        // Lets the sheet finish its work before it goes out of scope.
        settle(sheet);
    }

    void chartOnAColumn()
    {
        OpenSheet s = numbers();
        QSignalSpy shown(s.sheet.get(), &Sheet::showsChartChanged);
        // A setup unlike the default in group, measure, kind and order, so that the checks below
        // show what each chart() call keeps and what it replaces.
        s->setChart(ChartSetup{QStringLiteral("amount"), std::nullopt,
                               Engine::ChartSpec::Measure::count, ChartSetup::Kind::bar, true,
                               std::nullopt});
        // A column can't be group and value at once: amount becomes the value, and the group goes
        // back to that of the starting chart.
        s->chart(s->base().columns[1]); // amount, the group already
        QCOMPARE(s->chart()->value, std::optional<QString>("amount"));
        QCOMPARE(s->chart()->group, s->startingChart().group);
        QCOMPARE(s->chart()->kind, std::optional(ChartSetup::Kind::bar));
        QVERIFY(s->showsChart());
        // The chart was opened once; charting another column while it is open must not announce it
        // again.
        QCOMPARE(shown.count(), 1);

        s->chart(s->base().columns[0]); // id: an identifier groups
        QCOMPARE(s->chart()->group, QStringLiteral("id"));
        // A new group drops the chosen bar kind, while the value and the order by name carry over.
        QVERIFY(!s->chart()->kind);
        QCOMPARE(s->chart()->value, std::optional<QString>("amount"));
        QVERIFY(s->chart()->byName);
        QCOMPARE(shown.count(), 1);

        // A text column counts the rows by its values, whatever was measured before.
        s->chart(s->base().columns[3]);
        QCOMPARE(s->chart()->group, QStringLiteral("name"));
        QCOMPARE(s->chart()->value, std::nullopt);
        QVERIFY(!s->chart()->kind);
    }

    // From a fresh sheet, whose default measures the first number column.
    void chartATextColumnCountsItsRows()
    {
        OpenSheet s = numbers();
        QCOMPARE(s->startingChart().value, std::optional<QString>("amount"));
        // The default's amount must not carry over as the value once a text column groups.
        s->chart(s->base().columns[3]);
        QCOMPARE(s->chart()->group, QStringLiteral("name"));
        QCOMPARE(s->chart()->value, std::nullopt);
    }

    void chartAndInsightCoverTheRowsOnShow()
    {
        OpenSheet s = numbers();
        s->setFilters(
            {Filter(QStringLiteral("price"), Filter::Operation::greater, QStringLiteral("1"))});
        s->refresh();
        settle(*s.sheet);
        // Prices run from 0.5 to 2.5 in steps of 0.5; those above 1 are 1.5, 2 and 2.5.
        QCOMPARE(s->shown().rowCount, 3);
        const Engine::Insight insight = await(s->insight(s->base().columns[1]));
        QCOMPARE(insight.rows, 3);
        Engine::ChartSpec wanted;
        wanted.group = s->base().columns[3];
        wanted.measure = Engine::ChartSpec::Measure::count;
        // Well above the three groups expected, so the limit can't be what brings the points down
        // to three.
        wanted.limit = 24;
        const Engine::ChartData data = await(s->chartData(wanted));
        // Every name is different, so each row on show makes one point.
        QCOMPARE(data.points.size(), 3);

        Engine::ChartSpec missing = wanted;
        missing.group = ColumnInfo{QStringLiteral("nowhere"), QStringLiteral("VARCHAR")};
        bool failed = false;
        try {
            // A failed chart query reaches the caller as an exception, so callers of chartData
            // must be ready to catch EngineError.
            await(s->chartData(missing));
        } catch (const EngineError &) {
            failed = true;
        }
        QVERIFY(failed);
    }
};

TESSARY_TEST(SheetFigureTests);
#include "SheetFigureTests.moc"
