/*
 * Checks how the engine counts rows that repeat an earlier one and, on request, writes their
 * positions to a table. Tests fill t through make(), call repeats() with or without a list name,
 * and read the list back from rep through listed(). Both tables are shared between tests and
 * replaced on each use, so listed() is only meaningful right after a call that named rep. The last
 * row tests go through a materialized view to show that its order decides which copy is kept.
 */
#include "EditSupport.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

// Rows that repeat earlier shown rows, counted and listed.
class DuplicateTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Refers to the engine above, so it must stay declared after it.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // t(n, v): one row per value, n counting from 0.
    void make(const QStringList &values)
    {
        // Values are plain text here and are quoted by Engine::literal. Only the exact text NULL
        // becomes a real null, so that word can't be stored as text.
        QStringList rows;
        for (qsizetype i = 0; i < values.size(); ++i)
            rows.append(QStringLiteral("(%1, %2)")
                            .arg(QString::number(i), values[i] == QLatin1StringView("NULL")
                                                         ? QStringLiteral("NULL")
                                                         : Engine::literal(values[i])));
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT * FROM (VALUES %1) x(n, v)")
                .arg(rows.join(QStringLiteral(", ")))));
    }

    // The relation named by of is what is searched, in its own order; t stays the table
    // underneath. Without a list name the call only counts.
    qint64 repeats(bool loosely, std::optional<QString> list = std::nullopt,
                   const QString &of = QStringLiteral("t"))
    {
        return await(m_engine->repeats(of, QStringLiteral("t"), {QStringLiteral("v")}, loosely,
                                       std::move(list)));
    }

    QStringList listed()
    {
        // Sorts the positions as text, where "10" comes before "2". The expected lists hold for
        // single digits, so the tables here stay small.
        return m_fix->column(QStringLiteral("SELECT __tessary_pos::VARCHAR FROM rep ORDER BY 1"));
    }

private Q_SLOTS:

    void counts_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<qint64>("exact");
        QTest::addColumn<qint64>("loose");
        // The first row of each group is not a repeat: three A give 2, two B give 1 and C gives 0,
        // so 3.
        QTest::newRow("three groups")
            << QStringList{"A", "A", "A", "B", "B", "C"} << qint64(3) << qint64(3);
        // The loose comparison ignores case and surrounding blanks, the no-break space included,
        // so three spellings form one group with 2 repeats.
        QTest::newRow("case and blanks")
            << QStringList{"Apple", QString::fromUtf8(" apple\u00A0"), "APPLE"} << qint64(0)
            << qint64(2);
        QTest::newRow("nulls repeat nulls")
            << QStringList{"NULL", "NULL", "x"} << qint64(1) << qint64(1);
        // Compared exactly these are three different values; loosely null, empty and blank are
        // one, which leaves 2 repeats.
        QTest::newRow("null and empty") << QStringList{"NULL", "", " "} << qint64(0) << qint64(2);
        QTest::newRow("no repeats") << QStringList{"a", "b"} << qint64(0) << qint64(0);
    }

    void counts()
    {
        QFETCH(QStringList, values);
        QFETCH(qint64, exact);
        QFETCH(qint64, loose);
        make(values);
        QCOMPARE(repeats(false), exact);
        QCOMPARE(repeats(true), loose);
        // The list holds as many rows as were counted.
        QCOMPARE(repeats(true, QStringLiteral("rep")), loose);
        QCOMPARE(listed().size(), loose);
    }

    void listsLaterCopies()
    {
        make({"A", "A", "A", "B", "B", "C"});
        QCOMPARE(repeats(false, QStringLiteral("rep")), 3);
        QCOMPARE(listed(), (QStringList{"1", "2", "4"}));
        // A second call replaces the list.
        make({"C", "C", "D"});
        QCOMPARE(repeats(false, QStringLiteral("rep")), 1);
        QCOMPARE(listed(), QStringList{"1"});
    }

    void noColumns()
    {
        make({"A", "A"});
        // With no columns to compare, the answer is 0 and the list table isn't even created, which
        // the failing SELECT shows.
        QCOMPARE(await(m_engine->repeats(QStringLiteral("t"), QStringLiteral("t"), {}, false,
                                         QStringLiteral("never"))),
                 0);
        QVERIFY(failure(m_engine->execute(QStringLiteral("SELECT * FROM never"))) !=
                QLatin1StringView("(no error)"));
    }

    void severalColumns()
    {
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE t AS SELECT * FROM (VALUES (0, 'a', 1), (1, 'a', 2), "
            "(2, 'a', 1), (3, 'b', 1)) x(n, v, w)")));
        // All the columns together must match: only row 2 repeats the pair ('a', 1) of row 0,
        // while rows 1 and 3 share just one of the two values.
        QCOMPARE(await(m_engine->repeats(QStringLiteral("t"), QStringLiteral("t"),
                                         {QStringLiteral("v"), QStringLiteral("w")}, false,
                                         QStringLiteral("rep"))),
                 1);
        QCOMPARE(listed(), QStringList{"2"});
    }

    void inShownOrder()
    {
        // Shown newest first, without row 5: the copy kept is the first shown, the last in the
        // file, and the row left out of the view is not counted.
        make({"A", "B", "A", "B", "A", "B"});
        const Filter hide(QStringLiteral("n"), Filter::Operation::notEquals, QStringLiteral("5"));
        // The view shows n as 4, 3, 2, 1, 0 with the values A, B, A, B, A. Rows 4 and 3 come first
        // and are kept, so 2, 1 and 0 are the repeats.
        const QString select = *ViewQuery::select({.from = QStringLiteral("t"),
                                                   .filters = {hide},
                                                   .sorts = {Sort{QStringLiteral("n"), false}}});
        await(m_engine->materialize(QStringLiteral("v"), select, QStringLiteral("t")));
        QCOMPARE(repeats(false, QStringLiteral("rep"), QStringLiteral("v")), 3);
        // The list holds positions in t, not in the view, where the same rows would be 2, 3 and 4.
        QCOMPARE(listed(), (QStringList{"0", "1", "2"}));
        QCOMPARE(repeats(false, std::nullopt, QStringLiteral("v")), 3);
    }

    void failureIsTheDatabasesText()
    {
        make({"A"});
        // The error has to name the column that isn't there, so the database's own message must
        // reach the caller.
        QVERIFY(failure(m_engine->repeats(QStringLiteral("t"), QStringLiteral("t"),
                                          {QStringLiteral("missing")}, false, std::nullopt))
                    .contains(QLatin1StringView("missing")));
    }
};

TESSARY_TEST(DuplicateTests);
#include "DuplicateTests.moc"
