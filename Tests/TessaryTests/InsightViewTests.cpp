/*
 * Makes sheets from SELECT statements on one shared engine, shows an insight card for a column and
 * compares the card's texts, bars and filters with values worked out from the data. A card is
 * filled in after it is shown, so tests wait for the answer with read() and for later answers with
 * the loaded signal. The formatting tests call static functions of InsightView and need no sheet.
 * The expected texts hold US English separators, so that locale is set for the whole run, and
 * numbers() sets its own for each row.
 */
#include "ChartSupport.h"
#include "Charts/InsightView.h"
#include "Model/App/Dialogs.h"
#include "TestRegistry.h"
#include "Text/ValueDisplay.h"
#include "Window/RowPanel.h"

#include <QScopeGuard>
#include <QSignalSpy>

// The column insight card over real sheets: its numbers, its facts, the spread and its
// read-out, the frequent values and what a click on one keeps, one engine request per key.
class InsightViewTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Counted up before use, so the tables are insight_1, insight_2 and so on: one engine serves
    // all the tests, and a name used twice would clash.
    int m_tables = 0;
    // Optional so that the locale can be set in initTestCase and dropped in cleanupTestCase, not
    // with the life of the test object.
    std::optional<LocaleScope> m_locale;

    ChartSheet sheetOf(const QString &select)
    {
        return ChartSheet(*m_engine, QStringLiteral("insight_%1").arg(++m_tables), select);
    }
    // A name the sheet lacks gives a VARCHAR column of that name and no error, which lets the
    // failure test ask for a column that isn't there.
    static ColumnInfo columnOf(const Sheet &sheet, const QString &name)
    {
        for (const ColumnInfo &column : sheet.base().columns)
            if (column.name == name)
                return column;
        return {name, QStringLiteral("VARCHAR")};
    }
    // Returns before the answer need have come, so callers go on to read(). Tests declare the
    // sheet first, so the card is destroyed before it.
    static std::unique_ptr<InsightView> card(Sheet &sheet, const QString &column)
    {
        auto view = std::make_unique<InsightView>(sheet, columnOf(sheet, column));
        view->resize(320, 400);
        view->show();
        return view;
    }
    // True for a failed request as well as for an insight; a test that needs the numbers still has
    // to look at insight(). It returns at once when the card already holds an insight, so it can't
    // wait for a second load.
    static bool read(InsightView &view)
    {
        return QTest::qWaitFor([&] { return view.insight() || view.failed(); }, 10000);
    }

private Q_SLOTS:
    void initTestCase() { m_locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { m_locale.reset(); }

    // Shares show one decimal at most, but one below 1 never rounds up to 100%: 0.9999 is 99.99%,
    // which would round to 100.0, and is cut to 99.9%.
    void numbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        QTest::newRow("923 of 1000") << "en_US" << 0.923 << "92.3%";
        QTest::newRow("9999 of 10000") << "en_US" << 0.9999 << "99.9%";
        QTest::newRow("just below all") << "en_US" << 0.99999 << "99.9%";
        QTest::newRow("all") << "en_US" << 1.0 << "100%";
        QTest::newRow("none") << "en_US" << 0.0 << "0%";
        // The low end has no such guard: 0.00002% reads 0%, though one row is filled.
        QTest::newRow("1 of 5,000,000") << "en_US" << 1 / 5e6 << "0%";
        // German puts a comma before the decimals and a no-break space before the sign.
        QTest::newRow("German") << "de_DE" << 0.923 << "92,3\u00a0%";
    }
    void numbers()
    {
        QFETCH(QString, locale);
        QFETCH(double, share);
        QFETCH(QString, text);
        LocaleScope scope{QLocale(locale)};
        QCOMPARE(InsightView::percent(share), text);
        QCOMPARE(InsightView::rows(1), QStringLiteral("1 row"));
    }

    // "all different" needs an exact count equal to the filled cells, and more than one of them.
    // An estimate gets "about" and never the claim, even when the two numbers agree.
    void differentValues_data()
    {
        QTest::addColumn<qint64>("filled");
        QTest::addColumn<qint64>("distinct");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("text");
        QTest::newRow("all different")
            << qint64(3'000'000) << qint64(3'000'000) << true << "3,000,000 · all different";
        QTest::newRow("some repeat") << qint64(300'000) << qint64(100'001) << true << "100,001";
        QTest::newRow("one value") << qint64(1) << qint64(1) << true << "1";
        QTest::newRow("an estimate")
            << qint64(40'000'000) << qint64(38'812'344) << false << "about 38,812,344";
        QTest::newRow("an estimate of every value is no claim")
            << qint64(40'000'000) << qint64(40'000'000) << false << "about 40,000,000";
    }
    void differentValues()
    {
        QFETCH(qint64, filled);
        QFETCH(qint64, distinct);
        QFETCH(bool, exact);
        QFETCH(QString, text);
        Engine::Insight insight;
        insight.rows = filled;
        insight.filled = filled;
        insight.distinct = distinct;
        insight.distinctExact = exact;
        QCOMPARE(InsightView::different(insight), text);
    }

    void formatters()
    {
        // Rounded to two decimals and grouped by thousands.
        QCOMPARE(InsightView::number(1234.567), QStringLiteral("1,234.57"));
        QCOMPARE(InsightView::rows(12345), QStringLiteral("12,345 rows"));
    }

    // The column decides how a number reads, not its type alone: 10023 in a BIGINT stays plain
    // under id and is grouped under amount.
    void rangeValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        const QString forty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
        QTest::newRow("identifier") << "id"
                                    << "BIGINT"
                                    << "10023"
                                    << "10023";
        QTest::newRow("quantity") << "amount"
                                  << "BIGINT"
                                  << "10023"
                                  << "10,023";
        // An exponent is written out: 1.5e3 becomes 1,500.
        QTest::newRow("exponent") << "amount"
                                  << "DOUBLE"
                                  << "1.5e3"
                                  << "1,500";
        // Text that already holds separators comes out unchanged, not as a failed number.
        QTest::newRow("grouped text of a number") << "amount"
                                                  << "DOUBLE"
                                                  << "1,500"
                                                  << "1,500";
        // Up to 34 characters stay whole. Longer text keeps its first 33 and gains an ellipsis, so
        // the result is 34 characters again.
        QTest::newRow("40 characters") << "name"
                                       << "VARCHAR" << forty << forty.left(33) + u'…';
        QTest::newRow("34 characters") << "name"
                                       << "VARCHAR" << forty.left(34) << forty.left(34);
        QTest::newRow("35 characters") << "name"
                                       << "VARCHAR" << forty.left(35) << forty.left(33) + u'…';
    }
    void rangeValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(InsightView::shown(value, ColumnInfo{name, type}), shown);
    }

    void facts_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QStringList>("facts");
        // The facts leave out the 77 empty cells. The 923 filled ones hold 308 zeros, 308 ones and
        // 307 twos, so the average is 922 / 923, or 0.9989, which rounds to 1.
        QTest::newRow("923 of 1000 filled")
            << "SELECT CASE WHEN i < 923 THEN i % 3 END AS v FROM range(1000) t(i)"
            << "v"
            << "92.3% filled | 77 empty"
            << QStringList{"Different values: 3", "Least: 0", "Most: 2", "Average: 1", "Median: 1"};
        QTest::newRow("all different")
            << "SELECT i * 1.5 AS v FROM range(5) t(i)"
            << "v"
            << "100% filled | no empty cells"
            << QStringList{"Different values: 5 · all different", "Least: 0", "Most: 6",
                           "Average: 3", "Median: 3"};
        // When the least and the most are the same value, one "Only value" line takes the place of
        // both.
        QTest::newRow("only value")
            << "SELECT 7 AS v FROM range(3)"
            << "v"
            << "100% filled | no empty cells"
            << QStringList{"Different values: 1", "Only value: 7", "Average: 7", "Median: 7"};
        // Text has a first and a last value by sort order, and no average or median.
        QTest::newRow("text") << "SELECT * FROM (VALUES ('b'), ('a')) t(v)"
                              << "v"
                              << "100% filled | no empty cells"
                              << QStringList{"Different values: 2 · all different", "First: a",
                                             "Last: b"};
        // The id column keeps its average plain too: 160022 / 3 is 53340.67, without a separator.
        QTest::newRow("identifiers")
            << "SELECT * FROM (VALUES (10023), (99999), (50000)) t(id)"
            << "id"
            << "100% filled | no empty cells"
            << QStringList{"Different values: 3 · all different", "Least: 10023", "Most: 99999",
                           "Average: 53340.67", "Median: 50000"};
        // Counted exactly, as a DuckDB user's count(DISTINCT …) gives it.
        QTest::newRow("a unique key of 3,000,000 rows")
            << "SELECT i AS key FROM range(3000000) t(i)"
            << "key"
            << "100% filled | no empty cells"
            << QStringList{"Different values: 3,000,000 · all different", "Least: 0",
                           "Most: 2,999,999", "Average: 1,499,999.5", "Median: 1,499,999.5"};
        // The values run up to v100000, but text sorts by character, so v99999 comes last.
        QTest::newRow("100,001 values among 300,000 rows")
            << "SELECT 'v' || (i % 100001) AS v FROM range(300000) t(i)"
            << "v"
            << "100% filled | no empty cells"
            << QStringList{"Different values: 100,001", "First: v0", "Last: v99999"};
        // With nothing filled there is no range or average to state, even for a number column.
        QTest::newRow("all empty") << "SELECT CAST(NULL AS INTEGER) AS v FROM range(4)"
                                   << "v"
                                   << "0% filled | 4 empty" << QStringList{"Different values: 0"};
        // No rows means a share of 0 out of 0, which has to read 0% and not as an invalid number.
        QTest::newRow("no rows") << "SELECT 1 AS v WHERE false"
                                 << "v"
                                 << "0% filled | no empty cells"
                                 << QStringList{"Different values: 0"};
    }
    void facts()
    {
        QFETCH(QString, select);
        QFETCH(QString, column);
        QFETCH(QString, fill);
        QFETCH(QStringList, facts);
        ChartSheet s = sheetOf(select);
        auto view = card(*s, column);
        QVERIFY(read(*view));
        QCOMPARE(view->fillLine(), fill);
        QCOMPARE(view->facts(), facts);
        // No filter is set on these sheets. frequentValues checks the other wording.
        QCOMPARE(view->factsTip(), QStringLiteral("Over every row"));
    }

    // With digit grouping off every figure of the card is plain, the spread's bounds too; on
    // again, the card reads grouped at once.
    void figuresFollowDigitGrouping()
    {
        ChartSheet s = sheetOf(QStringLiteral("SELECT i AS amount FROM range(12345) t(i)"));
        ValueDisplay::groupsDigits = false;
        // The flag is shared by the whole program, and a failed check returns from the test early.
        // The guard turns grouping back on in both cases, so later tests still get their
        // separators.
        auto restore = qScopeGuard([] { ValueDisplay::groupsDigits = true; });
        auto view = card(*s, QStringLiteral("amount"));
        QVERIFY(read(*view));
        QCOMPARE(view->facts(), (QStringList{"Different values: 12345 · all different", "Least: 0",
                                             "Most: 12344", "Average: 6172", "Median: 6172"}));
        QVERIFY(!view->insight()->bars.isEmpty());
        // A bar holds its bounds as finished text, so a change of grouping has to reach the
        // insight's bars and not just the lines drawn from them.
        QCOMPARE(view->insight()->bars.last().to, QStringLiteral("12340"));
        ValueDisplay::groupsDigits = true;
        // Called after the flag is set, so that whatever it redraws already reads the new value.
        s->redrawLabels();
        QTRY_COMPARE(view->facts().value(0),
                     QStringLiteral("Different values: 12,345 · all different"));
        QTRY_COMPARE(view->insight()->bars.last().to, QStringLiteral("12,340"));
    }

    void nearlyFullNeverReadsAll()
    {
        // Only row 0 is empty: 9,999 of 10,000 is 99.99%, which must not read 100% beside "1
        // empty".
        ChartSheet s = sheetOf(
            QStringLiteral("SELECT CASE WHEN i > 0 THEN 'x' END AS v FROM range(10000) t(i)"));
        auto view = card(*s, QStringLiteral("v"));
        QVERIFY(read(*view));
        QCOMPARE(view->fillLine(), QStringLiteral("99.9% filled | 1 empty"));
    }

    void spread()
    {
        // 10,000 rows at 0, one at 15, none between 1 and 14 but those of 5: bins of one each.
        ChartSheet s = sheetOf(QStringLiteral("SELECT 0 AS v FROM range(10000) UNION ALL SELECT 15 "
                                              "UNION ALL SELECT 5 FROM range(20)"));
        auto view = card(*s, QStringLiteral("v"));
        QVERIFY(read(*view));
        const QList<Engine::Insight::Bar> bars = view->insight()->bars;
        // The whole numbers 0 to 15 get a bar each, so a bar's index is also its value here.
        QCOMPARE(bars.size(), 16);
        const QList<qreal> heights = view->barHeights();
        // The fullest bar is 44 high and the others are scaled to it. To scale, one row in 10,000
        // would be 0.0044 high and could not be seen, so a bar with rows gets at least 3, which
        // also sets it apart from an empty one at 1.
        QCOMPARE(heights.first(), 44.0);
        QCOMPARE(heights.at(1), 1.0);  // an empty bin
        QCOMPARE(heights.last(), 3.0); // one row among 10,000
        // With no bar pointed at, the read-out gives the ends of the whole range.
        QCOMPARE(view->readOut(), bars.first().from + QStringLiteral(" | ") + bars.last().to);
        view->setPointed(2);
        QCOMPARE(view->readOut(),
                 QStringLiteral("%1 to %2 | 0 rows").arg(bars.at(2).from, bars.at(2).to));
        view->setPointed(15);
        QCOMPARE(view->readOut().section(QStringLiteral(" | "), 1), QStringLiteral("1 row"));
        view->setPointed(std::nullopt);
        // Many different values and no frequent ones: spread alone.
        QVERIFY(view->frequent().size() == 3); // 3 values: at most 12, so shown too
    }

    void frequentValues()
    {
        ChartSheet s = sheetOf(QStringLiteral(
            "SELECT * FROM (VALUES ('Paris'), ('Paris'), ('Oslo'), (''), (''), (''), (NULL)) "
            "t(city)"));
        auto view = card(*s, QStringLiteral("city"));
        QVERIFY(read(*view));
        // Ordered by how often they occur: the empty text three times, Paris twice, Oslo once. The
        // NULL is not listed as a value.
        QCOMPARE(view->frequent(), (QStringList{QStringLiteral("(empty text)"),
                                                QStringLiteral("Paris"), QStringLiteral("Oslo")}));
        QCOMPARE(view->frequentTips(),
                 (QStringList{QStringLiteral("Keep the rows where city is empty"),
                              QStringLiteral("Keep the rows where city is Paris"),
                              QStringLiteral("Keep the rows where city is Oslo")}));

        // Made before the pick, so that an answer arriving early is still recorded.
        QSignalSpy loaded(view.get(), &InsightView::loaded);
        // Picks by place in the list above: 1 is Paris. The filter goes on the sheet, and the card
        // then loads again over the two rows left.
        view->pick(1);
        QCOMPARE(s->filters().size(), 1);
        QCOMPARE(s->filters().first().operation, Filter::Operation::equals);
        QCOMPARE(s->filters().first().value, QStringLiteral("Paris"));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(s->shown().rowCount, 2);
        QCOMPARE(view->factsTip(), QStringLiteral("Over the rows on show"));
        QCOMPARE(view->insight()->rows, 2);

        // The empty text keeps its rows, and the missing cells with them.
        s->setFilters({});
        // The load over all rows has to be waited for before the next pick. Until then the list
        // covers just the two Paris rows, and place 0 would not be the empty text.
        s->refresh();
        QVERIFY(loaded.wait(10000));
        view->pick(0);
        // The pick becomes isEmpty and not equals with an empty value, so the three empty texts
        // and the one NULL are kept: 4 rows.
        QCOMPARE(s->filters().first().operation, Filter::Operation::isEmpty);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(s->shown().rowCount, 4);
    }

    void oneRequestPerKey()
    {
        ChartSheet s =
            sheetOf(QStringLiteral("SELECT i AS v, 'n' || i AS name FROM range(50) t(i)"));
        // Stands before the card is made, so that the card's first request is counted.
        EngineAsked asked(QStringLiteral("insight of"));
        auto view = card(*s, QStringLiteral("v"));
        QVERIFY(read(*view));
        QCOMPARE(EngineAsked::count, 1);
        // Redraws and other changes of the sheet ask nothing.
        s->setTitle(QStringLiteral("renamed.csv"));
        s->setHidden({QStringLiteral("name")});
        view->setPointed(3);
        // A count that hasn't changed proves something only once a stray request has had time to
        // be made.
        linger();
        QCOMPARE(EngineAsked::count, 1);
        // The column's type is part of the key.
        view->setColumn(ColumnInfo{QStringLiteral("v"), QStringLiteral("VARCHAR")});
        // The name is the same and only the type differs, yet this has to ask again. The pointed
        // bar is kept across the change.
        QTRY_COMPARE(EngineAsked::count, 2);
        QCOMPARE(view->pointed(), 3);
    }

    void failureBeforeAndAfterAnInsight()
    {
        ChartSheet s = sheetOf(QStringLiteral("SELECT 1 AS v"));
        // This card has no earlier insight to fall back on, so the failure has to show in its
        // state line.
        auto missing = card(*s, QStringLiteral("gone"));
        QVERIFY(read(*missing));
        QVERIFY(!missing->insight());
        QVERIFY(!missing->stateLine().isEmpty());

        auto view = card(*s, QStringLiteral("v"));
        QVERIFY(read(*view));
        // The signal is sent for a failed request too, so it can end the wait below.
        QSignalSpy loaded(view.get(), &InsightView::loaded);
        view->setColumn(ColumnInfo{QStringLiteral("nope"), QStringLiteral("INTEGER")});
        // A quick failure may land within the call, before a wait could start.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        // The last insight stays on show; the failure waits out of sight.
        QVERIFY(view->failed());
        QVERIFY(view->insight());
        QCOMPARE(view->facts().first(), QStringLiteral("Different values: 1"));
    }

    void inspectorPlacesTheCard()
    {
        ChartSheet s = sheetOf(QStringLiteral("SELECT 'a' AS city, 3 AS n"));
        NoDialogs dialogs;
        // Declared after the sheet and the dialogs it is handed, so it is destroyed before them.
        RowInspector inspector(s.sheet.get(), dialogs);
        inspector.resize(320, 600);
        inspector.show();
        // The test sets the column on the sheet and not on the inspector, which has to notice the
        // change and make the card itself.
        s->setInsightColumn(QStringLiteral("n"));
        QTRY_VERIFY(inspector.findChild<InsightView *>());
        InsightView *view = inspector.findChild<InsightView *>();
        QCOMPARE(view->column().name, QStringLiteral("n"));
        QVERIFY(read(*view));
        // Clearing the column removes the card, so the view pointer must not be used from here on.
        s->setInsightColumn(std::nullopt);
        QTRY_VERIFY(!inspector.findChild<InsightView *>());
    }
};

TESSARY_TEST(InsightViewTests);
#include "InsightViewTests.moc"
