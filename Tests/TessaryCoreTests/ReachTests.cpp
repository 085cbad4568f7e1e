/*
 * Feeds statement texts to Engine::reached and compares the tables it reports with those expected.
 * No engine is started and no statement is run: views() builds the registered tables by hand, and
 * each data row is checked against a fresh copy.
 */
#include "Engine/Engine.h"
#include "TestRegistry.h"

#include <QTest>

// Which tables with a row map a statement reaches, told from its text: those it names (as
// themselves, by a view table or by their origin table), and every one for a statement that
// can reach tables it doesn't name.
class ReachTests final : public QObject {
    Q_OBJECT

    static Engine::Views views()
    {
        Engine::Views in;
        RowMap people(10);
        people.origin = QStringLiteral("people__origin");
        in.maps.insert(QStringLiteral("people"), people);
        // Mixed case and a space: a statement may write the name in another case, but the result
        // gives it as registered here.
        in.maps.insert(QStringLiteral("My Table"), RowMap(5));
        in.maps.insert(QStringLiteral("t"), RowMap(3));
        // _view_7 has no map of its own, so naming it has to report its base, t.
        in.base.insert(QStringLiteral("_view_7"), QStringLiteral("t"));
        return in;
    }

private Q_SLOTS:
    void reached_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("a table named") << "SELECT count(*) FROM people" << QStringList{"people"};
        QTest::newRow("in any letter case") << "select * from PEOPLE" << QStringList{"people"};
        QTest::newRow("quoted, with a space")
            << "SELECT * FROM \"my table\" JOIN x USING (id)" << QStringList{"My Table"};
        // Names match whole: people2 contains people, and tt and t_x contain t, yet none of them
        // counts.
        QTest::newRow("part of a longer name") << "SELECT * FROM people2, tt, t_x" << QStringList{};
        QTest::newRow("a one-letter name among others")
            << "UPDATE t SET a = 1 WHERE b = 'x'" << QStringList{"t"};
        QTest::newRow("by its origin table")
            << "DELETE FROM people__origin WHERE id = 1" << QStringList{"people"};
        QTest::newRow("by a view table") << "FROM _view_7" << QStringList{"t"};
        // A table function can take a table's name as a string, so names inside literals count as
        // well.
        QTest::newRow("in a literal")
            << "SELECT * FROM query_table('people')" << QStringList{"people"};
        QTest::newRow("none named") << "CREATE TABLE other AS SELECT 1" << QStringList{};
        QTest::newRow("inside parentheses") << "(SELECT 1 FROM t)" << QStringList{"t"};
        // From here on the statements name none of the registered tables, yet all three are
        // expected.
        QTest::newRow("a whole database")
            << "EXPORT DATABASE 'somewhere'" << QStringList{"My Table", "people", "t"};
        QTest::newRow("copied from a database")
            << "COPY FROM DATABASE memory TO other" << QStringList{"My Table", "people", "t"};
        QTest::newRow("an attach")
            << "ATTACH 'x.db' AS x" << QStringList{"My Table", "people", "t"};
        QTest::newRow("a pragma") << "PRAGMA table_info('x')"
                                  << QStringList{"My Table", "people", "t"};
    }
    // Both lists are sorted, so order is free, but a table reported twice would fail.
    void reached()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, tables);
        QStringList found = Engine::reached(statement, views());
        found.sort();
        tables.sort();
        QCOMPARE(found, tables);
    }
};

TESSARY_TEST(ReachTests);
#include "ReachTests.moc"
