/*
 * Runs addRows and setBlock against three tables: t with the data, t_origin with one id per row of
 * t, and t_view with the rowids of t in the order a view shows them. The tests share these names,
 * so each begins with make(), which builds t anew and drops the other two. The engine's calls are
 * asynchronous: await() hands back the result, and failure() the error text. Results are then read
 * back with SQL through the fixture, so that the tables themselves are checked and not just what
 * the call reports.
 */
#include "EditSupport.h"
#include "TestRegistry.h"

// Added rows and typed block writes on the real engine; each test also checks that rowids stay
// dense and the origin table keeps step with its table.
class BlockTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Built from the engine, so it has to be declared after m_engine. Members are set up in order
    // of declaration and destroyed in reverse.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // t: k BIGINT 0..n-1, name VARCHAR, x DOUBLE (k / 2), d DATE.
    void make(int n)
    {
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k, 'n' || range AS name, "
                           "range / 2 AS x, DATE '2024-01-01' + CAST(range AS INTEGER) AS d FROM "
                           "range(%1)")
                .arg(n)));
        // Leftovers of an earlier test would hold ids and rowids that don't belong to the new t.
        await(m_engine->drop(QStringLiteral("t_origin")));
        await(m_engine->drop(QStringLiteral("t_view")));
    }

    QList<ColumnInfo> columns(const QStringList &names)
    {
        const Relation relation = await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("t"), c); }));
        // The outer loop goes over the names, so the columns come back in the order asked for and
        // not in the table's. The changes that setBlock returns follow that order. A name the
        // table doesn't have is left out without an error.
        QList<ColumnInfo> chosen;
        for (const QString &name : names)
            for (const ColumnInfo &column : relation.columns)
                if (column.name == name)
                    chosen.append(column);
        return chosen;
    }

private Q_SLOTS:
    void addRowsAppendsWithOriginIds()
    {
        make(10);
        // The view is sorted downwards, so appended rows stand out: they go to its end and aren't
        // sorted in.
        await(m_engine->materialize(QStringLiteral("t_view"),
                                    QStringLiteral("SELECT rowid AS __tessary_row FROM t ORDER BY "
                                                   "k DESC"),
                                    QStringLiteral("t")));
        // Adds 3 rows with origin ids counted down from -5. make() has dropped t_origin, so the
        // call also has to create it and give the 10 old rows their ids; row 9 gets 9.
        const Engine::AddedRows added = await(m_engine->addRows(
            QStringLiteral("t"), QStringLiteral("t_origin"), QStringLiteral("t_view"), 3, 5));
        QCOMPARE(added.first, 10);
        QCOMPARE(added.table.rowCount, 13);
        QVERIFY(added.view);
        QCOMPARE(added.view->rowCount, 13);
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")).mid(9),
                 (QStringList{"9", "-5", "-6", "-7"}));
        QCOMPARE(m_fix
                     ->column(QStringLiteral("SELECT __tessary_row::VARCHAR FROM t_view ORDER BY "
                                             "rowid"))
                     .mid(10),
                 (QStringList{"10", "11", "12"}));
        // The new rows hold no values yet, so their keys are empty.
        QCOMPARE(m_fix->keys(QStringLiteral("t")).mid(10), (QStringList{"∅", "∅", "∅"}));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin")), QString());
    }

    void addRowsFailureLeavesAll()
    {
        make(4);
        // Here the origin table exists beforehand, so its old content can be compared after the
        // failure.
        await(
            m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t_origin AS SELECT rowid AS "
                                             "id FROM t")));
        // A view table without the row key makes the last insert fail.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t_view AS SELECT 1 AS z")));
        QVERIFY(failure(m_engine->addRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                          QStringLiteral("t_view"), 2, 1)) !=
                QStringLiteral("(no error)"));
        // Rows already added to t and t_origin before the failing insert must be gone again: the
        // three tables change together or not at all.
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 4));
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")), range(0, 4));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT z::VARCHAR FROM t_view")), QStringList{"1"});
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin")), QString());
    }

    void refusedValueChangesNothing_data()
    {
        QTest::addColumn<QString>("bad");
        // The part of the value that the message repeats. Longer values are cut to 60 characters.
        QTest::addColumn<QString>("quoted");
        QTest::newRow("abc") << "abc"
                             << "abc";
        const QString long80 = QString(80, u'z');
        QTest::newRow("80 characters, quoted by 60") << long80 << long80.left(60);
    }
    void refusedValueChangesNothing()
    {
        QFETCH(QString, bad);
        QFETCH(QString, quoted);
        make(3);
        // The first row is valid and only the second holds a bad value for k. Neither may be
        // written, so k and name of row 0 are checked as well.
        const QString message = failure(m_engine->setBlock(
            QStringLiteral("t"), std::nullopt, std::nullopt, columns({"k", "name"}), {0, 1},
            {{QStringLiteral("12"), QStringLiteral("a")}, {bad, QStringLiteral("b")}}));
        QCOMPARE(message, QStringLiteral("“") + quoted +
                              QStringLiteral("” doesn't fit k, which holds bigint values. Nothing "
                                             "was changed."));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 3));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT name FROM t ORDER BY rowid")),
                 (QStringList{"n0", "n1", "n2"}));
        // The working tables must not be left behind when a value is refused.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM "
                                              "information_schema.tables WHERE table_name IN "
                                              "('_tessary_typed', '_tessary_block')")),
                 QStringList{"0"});
    }

    void changesListOnlyChangedCells()
    {
        make(4);
        // x of row 3 is 1.5: the text 1.50 writes the same value.
        const auto changes = await(m_engine->setBlock(
            QStringLiteral("t"), std::nullopt, std::nullopt, columns({"x", "name", "d"}), {3, 1},
            {{QStringLiteral("1.50"), QStringLiteral(""), QStringLiteral("2025-02-03")},
             {QStringLiteral("7"), QStringLiteral("n1"), QStringLiteral("2024-01-02")}}));
        // One list for each column asked for, in that order: x, name, d. Each holds only the cells
        // whose value really changed.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes[0].size(), 1); // only row 1's x
        QCOMPARE(changes[0][0].row, 1);
        // With no origin table given, a row's id is its rowid.
        QCOMPARE(changes[0][0].id, 1);
        QCOMPARE(changes[0][0].old, Cell(QStringLiteral("0.5")));
        QCOMPARE(changes[0][0].updated, Cell(QStringLiteral("7")));
        QCOMPARE(changes[1].size(), 1); // row 3's name cleared
        QCOMPARE(changes[1][0].row, 3);
        QCOMPARE(changes[1][0].old, Cell(QStringLiteral("n3")));
        // Empty text clears the cell, so the new value is an empty Cell and not a text of length
        // 0.
        QCOMPARE(changes[1][0].updated, Cell());
        QCOMPARE(changes[2].size(), 1);
        QCOMPARE(changes[2][0].row, 3);
        QCOMPARE(m_fix->column(QStringLiteral("SELECT coalesce(name, '∅') || ' ' || x || ' ' || d "
                                              "FROM t ORDER BY rowid")),
                 (QStringList{"n0 0.0 2024-01-01", "n1 7.0 2024-01-02", "n2 1.0 2024-01-03",
                              "∅ 1.5 2025-02-03"}));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 4));
    }

    void placesThroughAView()
    {
        make(5);
        // Gives row 4 the id -4 - 10 = -14. Ids so far from the rowids show whether the reported
        // id is read from t_origin.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t_origin AS SELECT -rowid "
                                               "- 10 AS id FROM t")));
        await(m_engine->materialize(QStringLiteral("t_view"),
                                    QStringLiteral("SELECT rowid AS __tessary_row FROM t ORDER BY "
                                                   "k DESC"),
                                    QStringLiteral("t")));
        // Places count in the view, which is sorted downwards, so place 0 is row 4 of t. The view
        // has 5 rows, so place 9 names none: its value is dropped without an error and no change
        // is reported for it.
        const auto changes = await(m_engine->setBlock(
            QStringLiteral("t"), QStringLiteral("t_view"), QStringLiteral("t_origin"),
            columns({"name"}), {0, 9}, {{QStringLiteral("top")}, {QStringLiteral("gone")}}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].size(), 1);
        QCOMPARE(changes[0][0].row, 4);
        QCOMPARE(changes[0][0].id, -14);
        QCOMPARE(m_fix->column(QStringLiteral("SELECT name FROM t ORDER BY rowid")),
                 (QStringList{"n0", "n1", "n2", "n3", "top"}));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin")), QString());
    }

    void listColumnKeepsRowOrder()
    {
        make(4);
        // Replaces the table from make() with one that has a list column of fixed length. Row 1
        // starts as [1, 1].
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k, [range, 1]::INTEGER[2] "
                           "AS pair FROM range(4)")));
        const auto changes =
            await(m_engine->setBlock(QStringLiteral("t"), std::nullopt, std::nullopt,
                                     columns({"pair"}), {1}, {{QStringLiteral("[7, 8]")}}));
        // value(0) gives an empty list if no changes came back, so the size check fails in an
        // orderly way instead of reading past the end.
        QCOMPARE(changes.value(0).size(), 1);
        // An update carried out as a delete and an insert could move row 1 to the end. The keys
        // and the pairs, read in rowid order, would show it.
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 4));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT pair::VARCHAR FROM t ORDER BY rowid")),
                 (QStringList{"[0, 1]", "[7, 8]", "[2, 1]", "[3, 1]"}));
    }

    void batchesOfManyRowsAndColumns()
    {
        // 3 columns by 5000 rows go in batches of 1333 rows; all land.
        make(5000);
        QList<qint64> places;
        QList<QList<Cell>> values;
        for (int i = 0; i < 5000; ++i) {
            places.append(i);
            // Each k and each name gets a new value. x goes from i / 2 to i, which is the same
            // only for row 0. With 1333 rows to a batch, 5000 rows take three full batches and a
            // last one of 1001.
            values.append(
                {QString::number(i + 1), QStringLiteral("m%1").arg(i), QString::number(i)});
        }
        const auto changes =
            await(m_engine->setBlock(QStringLiteral("t"), std::nullopt, std::nullopt,
                                     columns({"k", "name", "x"}), places, values));
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes[0].size(), 5000);
        QCOMPARE(changes[1].size(), 5000);
        QCOMPARE(changes[2].size(), 4999); // row 0 holds 0 / 2 = 0 already
        // The new keys are 1 to 5000, whose sum is 5000 * 5001 / 2 = 12502500. A batch that was
        // lost or written twice over other rows would change it.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT sum(k)::VARCHAR FROM t")),
                 QStringList{QString::number(5000LL * 5001 / 2)});
        // 5000 rows numbered from 0 end at 4999. A higher number would mean that rows were added
        // anew instead of being changed in place.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT max(rowid)::VARCHAR FROM t")),
                 QStringList{"4999"});
    }
};

TESSARY_TEST(BlockTests);
#include "BlockTests.moc"
