/*
 * Checks what the engine returns when tables are described, paged, sorted into view tables, read
 * by a statement and scanned for labels. One engine serves the whole class, so tables made by one
 * slot are still there for later ones: initTestCase makes the shared base tables, and
 * describeTables makes the view table v that pages, pageOfListColumnAsText and sourceRows read. Qt
 * Test runs slots in the order they are declared, so describeTables has to stay ahead of those
 * three, and running one of them alone leaves v unmade.
 */
#include "Engine/Engine.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"
#include "TestSupport.h"

// The table model (base and view tables, origin tables) and reading pages and rows.
class PageTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

private Q_SLOTS:
    // Called once before the other slots. The 300000 rows of big are counted again in readRefusals
    // and its last rows are paged by position, so a slot that changed it would break others.
    void initTestCase()
    {
        // The name holds a double quote, which SQL writes doubled and the engine calls below take
        // bare. As n equals the row's position, the first column of a page tells which rows were
        // read.
        await(m_engine->execute(QStringLiteral(
            "CREATE TABLE \"we\"\"ird\" AS SELECT range AS n, 'row ' || range AS label, "
            "(range % 3) AS bucket, [range, range] AS pair FROM range(10)")));
        await(m_engine->execute(
            QStringLiteral("CREATE TABLE big AS SELECT range AS n FROM range(300000)")));
        await(m_engine->execute(QStringLiteral("CREATE TABLE empty (a INTEGER, b VARCHAR)")));
    }

    void describeTables()
    {
        const QString weird = QStringLiteral("we\"ird");
        const Relation base =
            await(m_engine->run([weird](Connection &c) { return Engine::describe(weird, c); }));
        QCOMPARE(base.rowCount, 10);
        QCOMPARE(base.columns.size(), 4);
        QCOMPARE(base.columns[3].type, QStringLiteral("BIGINT[]"));

        // The third argument names the table that v is a view over. The false in Sort asks for
        // descending order, so v starts at n = 9 and ends at n = 0.
        const Relation view = await(m_engine->materialize(
            QStringLiteral("v"),
            *ViewQuery::select({.from = weird, .sorts = {Sort{QStringLiteral("n"), false}}}),
            weird));
        QCOMPARE(view.name, QStringLiteral("v"));
        // The relation handed back by materialize carries the base table's columns, although v
        // doesn't store them itself.
        QCOMPARE(view.columns, base.columns);
        QCOMPARE(view.rowCount, 10);
        // Described plainly, a view table has only its hidden column.
        const Relation plain = await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("v"), c); }));
        QVERIFY(plain.columns.isEmpty());
        QCOMPARE(plain.rowCount, 10);

        // A table with no rows still describes both its columns, and a page of it is an empty list
        // rather than an error.
        const Relation empty = await(m_engine->run(
            [](Connection &c) { return Engine::describe(QStringLiteral("empty"), c); }));
        QCOMPARE(empty.rowCount, 0);
        QCOMPARE(empty.columns.size(), 2);
        QVERIFY(await(m_engine->page(QStringLiteral("empty"), 0, 200)).empty());
    }

    // Compares the SQL text alone, with Views filled in by hand and no database. The callback is
    // given the expression for a row's position and returns a condition on it, or nullopt for no
    // WHERE at all.
    void rowSelection()
    {
        Engine::Views views;
        QCOMPARE(
            Engine::rows(QStringLiteral("t"), views, [](const QString &) { return std::nullopt; }),
            QStringLiteral("SELECT rowid AS __tessary_ord, * FROM \"t\""));
        // With a base registered, the values come from t, joined on the row number stored in v,
        // while order and condition use v's own rowid: the callback gets "v.rowid" and returns
        // "v.rowid < 5".
        views.base.insert(QStringLiteral("v"), QStringLiteral("t"));
        QCOMPARE(Engine::rows(QStringLiteral("v"), views,
                              [](const QString &p) { return p + QStringLiteral(" < 5"); }),
                 QStringLiteral("SELECT v.rowid AS __tessary_ord, b.* FROM \"v\" v JOIN \"t\" b ON "
                                "b.rowid = v.__tessary_row WHERE v.rowid < 5"));
    }

    // A second keepOrigin must leave an existing origin table alone. The update between the calls
    // marks the ids: 0, 1, 2 become 100, 101, 102, and a table made anew would lose the added 100.
    void keepOriginOnce()
    {
        const Rows ids = await(m_engine->run([](Connection &c) {
            c.execute(QStringLiteral("CREATE TABLE o_src AS SELECT range AS x FROM range(3)"));
            Engine::keepOrigin(QStringLiteral("o"), QStringLiteral("o_src"), c);
            c.execute(QStringLiteral("UPDATE o SET id = id + 100"));
            Engine::keepOrigin(QStringLiteral("o"), QStringLiteral("o_src"), c);
            return c.rows(QStringLiteral("SELECT id FROM o ORDER BY rowid"));
        }));
        QCOMPARE(firstColumn(ids), (QStringList{"100", "101", "102"}));
    }

    // Making m again with no base has to drop its link to big. Were the link kept, m would still
    // be read by joining big on __tessary_row, a column the new m doesn't have.
    void materializeWithoutOverUnregisters()
    {
        await(m_engine->materialize(QStringLiteral("m"),
                                    QStringLiteral("SELECT 7 AS __tessary_row"),
                                    QStringLiteral("big")));
        const Relation plain = await(m_engine->materialize(
            QStringLiteral("m"), QStringLiteral("SELECT 'x' AS a, 'y' AS b"), std::nullopt));
        QCOMPARE(plain.columns.size(), 2);
        QCOMPARE(await(m_engine->page(QStringLiteral("m"), 0, 10)),
                 (Rows{{QStringLiteral("x"), QStringLiteral("y")}}));
    }

    // Offsets count rows in the table's own order, and a limit reaching past the end gives what is
    // left: offset 8 with limit 5 on ten rows gives two. An offset equal to the row count gives
    // none.
    void pages_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("base start")
            << "we\"ird" << qint64(0) << qint64(3) << QStringList{"0", "1", "2"};
        QTest::newRow("base tail") << "we\"ird" << qint64(8) << qint64(5) << QStringList{"8", "9"};
        QTest::newRow("past the end") << "we\"ird" << qint64(10) << qint64(5) << QStringList{};
        QTest::newRow("sorted view") << "v" << qint64(0) << qint64(3) << QStringList{"9", "8", "7"};
        QTest::newRow("sorted view tail")
            << "v" << qint64(8) << qint64(200) << QStringList{"1", "0"};
        QTest::newRow("last page of a large table")
            << "big" << qint64(299998) << qint64(200) << QStringList{"299998", "299999"};
    }
    void pages()
    {
        QFETCH(QString, table);
        QFETCH(qint64, offset);
        QFETCH(qint64, limit);
        QFETCH(QStringList, values);
        const Rows rows = await(m_engine->page(table, offset, limit));
        QCOMPARE(firstColumn(rows), values);
        // The width shows that the position column selected along with the values is taken off
        // again: big has one column, the other tables four.
        for (const Row &row : rows)
            QCOMPARE(row.size(),
                     size_t(table == QLatin1StringView("big") ? 1 : 4)); // never __tessary_ord
    }

    // Position 0 of v is the row with n = 9, whose pair column arrives as text, not as a list.
    void pageOfListColumnAsText()
    {
        const Rows rows = await(m_engine->page(QStringLiteral("v"), 0, 1));
        QCOMPARE(rows[0][3], QStringLiteral("[9, 9]"));
    }

    void largeSortedViewLastPage()
    {
        await(
            m_engine->materialize(QStringLiteral("bigdesc"),
                                  *ViewQuery::select({.from = QStringLiteral("big"),
                                                      .sorts = {Sort{QStringLiteral("n"), false}}}),
                                  QStringLiteral("big")));
        // In descending order position p holds n = 299999 - p, so the last position holds 0 and
        // position 0 leads back to row 299999 of big.
        QCOMPARE(firstColumn(await(m_engine->page(QStringLiteral("bigdesc"), 299999, 200))),
                 QStringList{"0"});
        QCOMPARE(await(m_engine->sourceRow(QStringLiteral("bigdesc"), 0)), 299999);
    }

    // sourceRow turns a position in the view into the row's position in its base table. Positions
    // run from 0 to 9 here, so 10 is the first that fails.
    void sourceRows()
    {
        QCOMPARE(await(m_engine->sourceRow(QStringLiteral("v"), 0)), 9);
        QCOMPARE(await(m_engine->sourceRow(QStringLiteral("v"), 9)), 0);
        QCOMPARE(failure(m_engine->sourceRow(QStringLiteral("v"), 10)),
                 QStringLiteral("That row is no longer there."));
    }

    // truncated tells whether a row exists beyond the limit, not whether the limit was reached:
    // five rows at limit 5 are complete, six are cut. At limit 0 no row is returned, yet the flag
    // still tells one row from none.
    void reads_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("exactly the limit") << "SELECT * FROM range(5)" << qint64(5) << 5 << false;
        QTest::newRow("one more") << "SELECT * FROM range(6)" << qint64(5) << 5 << true;
        QTest::newRow("limit zero, rows") << "SELECT 1" << qint64(0) << 0 << true;
        QTest::newRow("limit zero, none") << "SELECT 1 WHERE false" << qint64(0) << 0 << false;
        QTest::newRow("semicolons") << "SELECT 1;; " << qint64(10) << 1 << false;
        QTest::newRow("describe") << "DESCRIBE big" << qint64(10) << 1 << false;
        // A UUID, a list, a struct and a timestamp must each arrive with a value, not as a null
        // cell.
        QTest::newRow("types without text")
            << "SELECT uuid(), [1, 2], {'a': 1}, now()" << qint64(1) << 1 << false;
    }
    void reads()
    {
        QFETCH(QString, statement);
        QFETCH(qint64, limit);
        QFETCH(int, rows);
        QFETCH(bool, truncated);
        const Engine::ReadResult result = await(m_engine->read(statement, limit));
        QCOMPARE(int(result.rows.size()), rows);
        QCOMPARE(result.truncated, truncated);
        // Columns are known even when no row comes back, as in the two cases with limit 0.
        QVERIFY(!result.columns.isEmpty());
        if (QByteArray(QTest::currentDataTag()) == "types without text")
            for (const Cell &cell : result.rows.at(0))
                QVERIFY(cell.has_value());
    }

    // The start of the statement decides, after leading blanks, so a SELECT in parentheses is
    // refused too. A second statement after a semicolon is refused whatever the first one is.
    void readRefusals_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("explain") << "EXPLAIN SELECT 1";
        QTest::newRow("pragma") << "  PRAGMA version";
        QTest::newRow("delete") << "DELETE FROM big";
        QTest::newRow("parenthesis") << "(SELECT 1)";
        QTest::newRow("two statements") << "SELECT 1; DROP TABLE big";
        QTest::newRow("a write hidden after a select") << "SELECT 1; DELETE FROM big;";
    }
    void readRefusals()
    {
        QFETCH(QString, statement);
        QCOMPARE(
            failure(m_engine->read(statement, 10)),
            QStringLiteral(
                "query only reads: send one SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement."));
        // Runs after each refused statement: the full count shows that neither the DELETE nor the
        // DROP took effect.
        QCOMPARE(await(m_engine->read(QStringLiteral("SELECT count(*) FROM big"), 1)).rows[0][0],
                 QStringLiteral("300000"));
    }

    // Each text column's labels come from its own values of the first rows, read for every
    // column at once: empty values aren't labels, and a column of many values has none.
    void labels()
    {
        // state has two values and gets labels; nine has nine, v0 to v8, and gets none; n isn't
        // text. c0 cycles through null, empty, yes and no, of which just the last two become
        // labels.
        await(m_engine->execute(
            QStringLiteral("CREATE TABLE labelled AS SELECT CASE WHEN range % 3 = 0 THEN 'open' "
                           "ELSE 'closed' END AS state, "
                           "'v' || (range % 9) AS nine, range AS n, CASE range % 4 WHEN 0 THEN "
                           "NULL WHEN 1 THEN '' WHEN 2 THEN 'yes' ELSE 'no' END AS \"c0\" FROM "
                           "range(600)")));
        const Relation relation = await(m_engine->run(
            [](Connection &c) { return Engine::describe(QStringLiteral("labelled"), c); }));
        const Engine::Labels labels =
            await(m_engine->labels(QStringLiteral("labelled"), relation.columns));
        // Keys are sorted before comparing, so the test doesn't depend on the order they are
        // listed in.
        QStringList named = labels.keys();
        named.sort();
        QCOMPARE(named, (QStringList{QStringLiteral("c0"), QStringLiteral("state")}));
        QStringList states = labels.value(QStringLiteral("state")).keys();
        states.sort();
        QCOMPARE(states, (QStringList{QStringLiteral("closed"), QStringLiteral("open")}));
        QStringList answers = labels.value(QStringLiteral("c0")).keys();
        answers.sort();
        QCOMPARE(answers, (QStringList{QStringLiteral("no"), QStringLiteral("yes")}));
        // No text columns: nothing is asked of the database, not even of a table that isn't there.
        QVERIFY(await(m_engine->labels(QStringLiteral("nowhere"),
                                       {ColumnInfo{QStringLiteral("n"), QStringLiteral("BIGINT")}}))
                    .isEmpty());
        // A failure gives no labels rather than an error.
        QVERIFY(await(m_engine->labels(QStringLiteral("nowhere"), relation.columns)).isEmpty());
    }

    void readColumnNames()
    {
        const Engine::ReadResult result =
            await(m_engine->read(QStringLiteral("SELECT 1 AS one, 'x' AS \"two words\""), 10));
        QCOMPARE(result.columns, (QStringList{"one", "two words"}));
        // The error text has to name the missing table, so the caller can tell what was wrong.
        QVERIFY(failure(m_engine->read(QStringLiteral("SELECT * FROM nowhere"), 10))
                    .contains(QLatin1StringView("nowhere")));
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT must be included here
// to be compiled.
TESSARY_TEST(PageTests);
#include "PageTests.moc"
