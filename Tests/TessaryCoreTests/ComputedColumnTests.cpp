/*
 * Adds columns computed from SQL expressions and looks at sample rows of such expressions without
 * adding anything. A fresh five-row t is made before each test, since addColumns changes it. New
 * columns go through the name rules first and are then added all together or not at all; a refusal
 * is checked by describing t again. The sample rows come from glimpse, which takes the table or
 * view on show along with the source table, a condition and a limit.
 */
#include "EditSupport.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

// Computed columns added by rebuilding the table, and the preview rows of their expressions.
class ComputedColumnTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Needs the engine to exist already, so it stays below it.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // Row k holds the name n followed by k, and k * 1.5, so the results below can be worked out
    // from k alone.
    void make()
    {
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE t AS SELECT range AS k, 'n' || range AS name, range * 1.5 "
            "AS x FROM range(5)")));
    }

    QStringList names(const Relation &relation)
    {
        QStringList list;
        for (const ColumnInfo &column : relation.columns)
            list.append(column.name);
        return list;
    }

    Relation described()
    {
        return await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("t"), c); }));
    }

private Q_SLOTS:

    // Qt Test calls this before each data row as well, so each row of placed starts from three
    // columns and not from the five that the row before it left.
    void init() { make(); }

    // The position counts the columns there were before. The new ones go in together and keep
    // their order, and a position out of range means the nearer end.
    void placed_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("front") << 0 << QStringList{"p", "q", "k", "name", "x"};
        QTest::newRow("between") << 1 << QStringList{"k", "p", "q", "name", "x"};
        QTest::newRow("end") << 3 << QStringList{"k", "name", "x", "p", "q"};
        QTest::newRow("beyond the end") << 9 << QStringList{"k", "name", "x", "p", "q"};
        QTest::newRow("before the front") << -2 << QStringList{"p", "q", "k", "name", "x"};
    }

    void placed()
    {
        QFETCH(int, at);
        QFETCH(QStringList, names);
        const Relation relation =
            await(m_engine->addColumns(QStringLiteral("t"),
                                       {{QStringLiteral(" p "), QStringLiteral("upper(name)")},
                                        {QStringLiteral("q"), QStringLiteral("k * 2")}},
                                       at));
        // The fetched list hides the method, hence this->; p was given with spaces around it and
        // comes back trimmed.
        QCOMPARE(this->names(relation), names);
        QCOMPARE(relation.rowCount, 5);
        // Every new column is text; a number's expression gives its text, each row its own.
        for (const ColumnInfo &column : relation.columns)
            if (column.name == QLatin1StringView("q") || column.name == QLatin1StringView("p"))
                QCOMPARE(column.type, QStringLiteral("VARCHAR"));
        // For k = 3 the row gives 3 * 2 = 6 and upper('n3') = N3, so "6:N3"; a value from another
        // row would break the pair.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT q || ':' || p FROM t ORDER BY rowid")),
                 (QStringList{"0:N0", "2:N1", "4:N2", "6:N3", "8:N4"}));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT k::VARCHAR FROM t ORDER BY rowid")),
                 range(0, 5));
    }

    // Each name is checked against the table's columns and also against the new names before it,
    // so "part 1" is refused because of "Part 1".
    void refused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::newRow("two alike")
            << QStringList{"Part 1", "part 1"} << "There is already a column named “part 1”.";
        QTest::newRow("an existing name")
            << QStringList{"NAME"} << "There is already a column named “NAME”.";
        QTest::newRow("rowid") << QStringList{"ROWID"}
                               << "“ROWID” is a name Tessary keeps for itself.";
        QTest::newRow("hidden prefix") << QStringList{"ok", "__Tessary_x"}
                                       << "“__Tessary_x” is a name Tessary keeps for itself.";
        QTest::newRow("blank") << QStringList{" "} << "A column needs a name.";
    }

    void refused()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        QList<Engine::NewColumn> columns;
        // The expression is valid for each name, so only the names can cause the refusal.
        for (const QString &name : names)
            columns.append({name, QStringLiteral("name")});
        QCOMPARE(failure(m_engine->addColumns(QStringLiteral("t"), columns, 0)), message);
        // A list with one bad name adds none of its columns: "ok" is missing too.
        QCOMPARE(this->names(described()), (QStringList{"k", "name", "x"}));
    }

    // The name is fine but the expression calls an unknown function. The error mentions that
    // function, and t keeps its three columns.
    void badExpressionLeavesTheTable()
    {
        QVERIFY(failure(m_engine->addColumns(QStringLiteral("t"),
                                             {{QStringLiteral("p"), QStringLiteral("nope(k)")}}, 0))
                    .contains(QLatin1StringView("nope")));
        QCOMPARE(described().columns.size(), 3);
    }

    void glimpseInShownOrder()
    {
        // The view holds the rows by falling k, the reverse of t, so the two orders can be told
        // apart.
        const QString sorted = *ViewQuery::select(
            {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("k"), false}}});
        await(m_engine->materialize(QStringLiteral("v"), sorted, QStringLiteral("t")));
        // Picks k = 1, 3 and 4: one row more than the limit of 2, so the order decides which rows
        // are returned.
        const QString odd = QStringLiteral("k % 2 = 1 OR k = 4");
        // Through the view the first matches are k = 4 and 3, with x as text: 4 * 1.5 = 6.0 and 3
        // * 1.5 = 4.5.
        QCOMPARE(await(m_engine->glimpse(QStringLiteral("v"), QStringLiteral("t"),
                                         {QStringLiteral("name"), QStringLiteral("x")}, odd, 2)),
                 (Rows{{"n4", "6.0"}, {"n3", "4.5"}}));
        // Straight from t the first matches are k = 1 and 3, and a NULL result comes back as an
        // absent value, not as text.
        QCOMPARE(await(m_engine->glimpse(QStringLiteral("t"), QStringLiteral("t"),
                                         {QStringLiteral("name"), QStringLiteral("NULL")}, odd, 2)),
                 (Rows{{"n1", std::nullopt}, {"n3", std::nullopt}}));
        // A condition that matches nothing gives no rows and no error.
        QCOMPARE(await(m_engine->glimpse(QStringLiteral("v"), QStringLiteral("t"),
                                         {QStringLiteral("name")}, QStringLiteral("false"), 3)),
                 Rows{});
        // A bad expression fails here as it does in addColumns, with the unknown function in the
        // message.
        QVERIFY(failure(m_engine->glimpse(QStringLiteral("t"), QStringLiteral("t"),
                                          {QStringLiteral("nope(k)")}, QStringLiteral("true"), 3))
                    .contains(QLatin1StringView("nope")));
    }
};

TESSARY_TEST(ComputedColumnTests);
#include "ComputedColumnTests.moc"
