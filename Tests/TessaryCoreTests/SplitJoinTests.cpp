/*
 * Checks how the engine guesses a column's separator, counts the pieces it makes, and builds the
 * SQL expressions that split one column or join several. The tests replace the same table t before
 * using it, so they don't rely on each other's data. The split and join tests then evaluate the
 * expressions through glimpse, so what is compared is the cells DuckDB returns, not the SQL text.
 */
#include "EditSupport.h"
#include "TestRegistry.h"

// Separator guesses, part counts and the expressions of split and joined columns, run through
// glimpse over small tables made in SQL.
class SplitJoinTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Declared after m_engine because its initializer uses the engine: members are built in order
    // of declaration and destroyed in reverse, so the engine is discarded only after this is gone.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // Gives a row for the single row of t, with one cell per expression in the order given.
    Rows glimpse(const QStringList &expressions)
    {
        return await(m_engine->glimpse(QStringLiteral("t"), QStringLiteral("t"), expressions,
                                       QStringLiteral("true"), 10));
    }

private Q_SLOTS:

    void guess_data()
    {
        QTest::addColumn<QString>("values"); // a SELECT of one column v over range(100)
        QTest::addColumn<QString>("mark");   // empty: no guess
        QTest::addColumn<qint64>("parts");
        // 70 of 100 values hold a comma, a space and the two together; the longer mark wins, which
        // leaves no space at the front of the second part.
        QTest::newRow("comma space ahead of comma")
            << "CASE WHEN range < 70 THEN '10, 20' ELSE 'x' END"
            << ", " << qint64(2);
        // Commas are in 50 of 100 values, under the three in five needed, while spaces are in 80.
        QTest::newRow("space when commas are few")
            << "CASE WHEN range < 50 THEN 'a,b c' WHEN range < 80 THEN 'a b' ELSE 'ab' END"
            << " " << qint64(2);
        // 60 of 100 is enough, and the 59 of the next row is not, so the bound itself is included.
        QTest::newRow("exactly three in five") << "CASE WHEN range < 60 THEN 'a;b;c' ELSE 'ab' END"
                                               << ";" << qint64(3);
        QTest::newRow("just under three in five") << "CASE WHEN range < 59 THEN 'a;b' ELSE 'ab' END"
                                                  << "" << qint64(0);
        // Only 30 of 100 rows hold the mark, but those are all the rows with text, so the share is
        // counted over them alone.
        QTest::newRow("blank and null left out of the sample")
            << "CASE WHEN range < 30 THEN 'a|b' WHEN range < 60 THEN '' ELSE NULL END"
            << "|" << qint64(2);
        QTest::newRow("all null") << "CAST(NULL AS VARCHAR)"
                                  << "" << qint64(0);
        // The column is a number column here, as nothing casts it, so the guess must also cope
        // with values that aren't text.
        QTest::newRow("numbers as text") << "range"
                                         << "" << qint64(0);
    }

    void guess()
    {
        QFETCH(QString, values);
        QFETCH(QString, mark);
        QFETCH(qint64, parts);
        // The data row's text goes in as a SQL expression, not as a quoted literal, so it can
        // compute a value from range.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT %1 AS v FROM range(100)")
                .arg(values)));
        const std::optional<Engine::Separator> found =
            await(m_engine->separator(QStringLiteral("t"), QStringLiteral("v")));
        if (mark.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->mark, mark);
        QCOMPARE(found->parts, parts);
    }

    // A table that doesn't exist gives no guess and a count of 1, as for a column that isn't
    // split; an exception out of await would fail the test.
    void guessNeverFails()
    {
        QVERIFY(!await(m_engine->separator(QStringLiteral("missing"), QStringLiteral("v"))));
        QCOMPARE(await(m_engine->parts(QStringLiteral("missing"), QStringLiteral("v"),
                                       QStringLiteral(";"))),
                 1);
        // No query for an empty separator: a missing table still gives 1.
        QCOMPARE(await(m_engine->parts(QStringLiteral("missing"), QStringLiteral("v"), QString())),
                 1);
    }

    void split_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<qint64>("of");
        QTest::addColumn<Row>("parts");
        QTest::addColumn<qint64>("pieces"); // what the part count finds
        // With two parts asked for, the second takes everything after the first mark. The count
        // ignores that limit and finds 3.
        QTest::newRow("tail kept in the last part")
            << "a-b-c"
            << "-" << qint64(2) << Row{"a", "b-c"} << qint64(3);
        QTest::newRow("missing part is null")
            << "a"
            << "-" << qint64(2) << Row{"a", std::nullopt} << qint64(1);
        // Pieces are trimmed and a blank one becomes NULL, yet it keeps its place and is still
        // counted.
        QTest::newRow("blank middle piece")
            << " x ; ; y "
            << ";" << qint64(3) << Row{"x", std::nullopt, "y"} << qint64(3);
        QTest::newRow("quote in the separator")
            << "a'b'c"
            << "'" << qint64(3) << Row{"a", "b", "c"} << qint64(3);
    }

    void split()
    {
        QFETCH(QString, value);
        QFETCH(QString, separator);
        QFETCH(qint64, of);
        QFETCH(Row, parts);
        QFETCH(qint64, pieces);
        // The column's name is a "b, with a space and a quote, so the split expression and the
        // part count both have to quote it properly.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT %1 AS \"a \"\"b\"")
                .arg(Engine::literal(value))));
        QStringList expressions;
        // Parts are numbered from 0, so n = of - 1 is the last one, which takes the tail.
        for (qint64 n = 0; n < of; ++n)
            expressions.append(Engine::part(n, of, QStringLiteral("a \"b"), separator));
        QCOMPARE(glimpse(expressions), Rows{parts});
        QCOMPARE(await(m_engine->parts(QStringLiteral("t"), QStringLiteral("a \"b"), separator)),
                 pieces);
    }

    void join_data()
    {
        QTest::addColumn<Row>("cells");
        QTest::addColumn<Cell>("joined");
        // A blank cell drops out together with its separator, so one space stands between the
        // words.
        QTest::newRow("blank left out") << Row{"red", " ", "blue"} << Cell("red blue");
        QTest::newRow("trimmed") << Row{" red ", std::nullopt, "blue "} << Cell("red blue");
        // Nothing to join gives NULL, not empty text.
        QTest::newRow("all missing") << Row{" ", std::nullopt, ""} << Cell();
    }

    void join()
    {
        QFETCH(Row, cells);
        QFETCH(Cell, joined);
        QStringList values;
        for (const Cell &cell : cells)
            values.append(cell ? Engine::literal(*cell) : QStringLiteral("NULL"));
        // Names three columns, so each data row above has to bring exactly three cells.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT * FROM (VALUES (%1)) x(a, b, c)")
                .arg(values.join(QStringLiteral(", ")))));
        QCOMPARE(
            glimpse({Engine::joined({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                    QStringLiteral(" "))}),
            (Rows{{joined}}));
    }
};

TESSARY_TEST(SplitJoinTests);
#include "SplitJoinTests.moc"
