/*
 * Checks the count, sum, average, minimum and maximum the engine works out for selected cells. A
 * table t and a view v of it, largest key first, are built once; the tests pass row ranges, both
 * ends included, to the engine's figures call. Positions count rows as shown, so one range names
 * different keys in t and in v. NULL cells are skipped, and a selection without a number gives no
 * figures.
 */
#include "EditSupport.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

using Ranges = QList<Engine::RowRange>;

// The status-bar figures of selected cells, over t(k, x, s): k from 0 to 999, x = k * 1.5 with
// every tenth cell NULL, s a text column.
class FiguresTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

    std::optional<Engine::Figures> figures(const QString &of, const Ranges &at,
                                           const QString &column = QStringLiteral("x"))
    {
        return await(m_engine->figures(of, at, column));
    }

private Q_SLOTS:

    void initTestCase()
    {
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE t AS SELECT range AS k, CASE WHEN range % 10 = 0 THEN NULL "
            "ELSE range * 1.5 END AS x, 'w' || range AS s FROM range(1000)")));
        const QString newest = *ViewQuery::select(
            {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("k"), false}}});
        await(m_engine->materialize(QStringLiteral("v"), newest, QStringLiteral("t")));
    }

    void ofTheTable()
    {
        // Rows 1 to 3 and 5: 1.5, 3, 4.5 and 7.5.
        QCOMPARE(figures(QStringLiteral("t"), Ranges{{1, 3}, {5, 5}}),
                 (Engine::Figures{4, 16.5, 4.125, 1.5, 7.5}));
    }

    void inShownOrder()
    {
        // The first three rows on show are 999, 998 and 997.
        QCOMPARE(figures(QStringLiteral("v"), Ranges{{0, 2}}),
                 (Engine::Figures{3, 4491.0, 1497.0, 1495.5, 1498.5}));
    }

    void oneNumber()
    {
        // Row 0 has k = 0 and so a NULL x, which leaves row 1 with 1.5.
        QCOMPARE(figures(QStringLiteral("t"), Ranges{{0, 1}}),
                 (Engine::Figures{1, 1.5, 1.5, 1.5, 1.5}));
    }

    void nothingToFigure_data()
    {
        QTest::addColumn<Ranges>("at");
        QTest::newRow("only empty cells") << Ranges{{0, 0}, {10, 10}, {20, 20}};
        QTest::newRow("no rows") << Ranges{};
        QTest::newRow("past the end") << Ranges{{5000, 6000}};
    }

    void nothingToFigure()
    {
        QFETCH(Ranges, at);
        QCOMPARE(figures(QStringLiteral("t"), at), std::nullopt);
    }

    void manyRanges()
    {
        // 301 single rows go through the table of chosen ranges; the same rows as BETWEEN pairs.
        Ranges single;
        Ranges pairs;
        for (qint64 row = 0; row < 602; row += 2) {
            single.append({row, row});
            single.append({row + 1, row + 1});
            pairs.append({row, row + 1});
        }
        // Both lists are cut to rows 0 to 300: 150 pairs cover 0 to 299, and row 300 is added
        // alone.
        single = single.mid(0, 301);
        pairs = pairs.mid(0, 150);
        pairs.append({300, 300});
        const auto many = figures(QStringLiteral("v"), single);
        QVERIFY(many);
        QCOMPARE(many, figures(QStringLiteral("v"), pairs));
        // Rows 0 to 300 of v hold k from 999 down to 699. Of these 990, 980 and so on to 700 are
        // NULL, 30 cells, which leaves 271.
        QCOMPARE(many->count, 271);
    }

    void textFails()
    {
        // Row 1 holds w1, the first text selected, and the error has to name it.
        QVERIFY(failure(m_engine->figures(QStringLiteral("t"), Ranges{{1, 2}}, QStringLiteral("s")))
                    .contains(QLatin1StringView("w1")));
    }
};

TESSARY_TEST(FiguresTests);
#include "FiguresTests.moc"
