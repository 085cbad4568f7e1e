/*
 * Checks the engine calls that keep lists of rows, and those that duplicate, delete and restore
 * rows. The table t_origin runs beside t and gives each row an id; lists store these ids, so they
 * still name the right rows after a delete has shifted the positions. Ranges passed with a view
 * count positions as the view shows them, otherwise as t holds them. Within a slot each call
 * builds on the state left by the one before, so the steps can't be reordered without changing the
 * expected values.
 */
#include "EditSupport.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

// Row lists and duplicated rows, which name rows by their origin ids.
class RowListTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // The false sorts k downwards, so with ten rows position 0 shows k 9. The same text builds the
    // view and serves as the query for the fixture's check.
    QString sorted() const
    {
        return *ViewQuery::select(
            {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("k"), false}}});
    }

private Q_SLOTS:

    void lists()
    {
        m_fix->make(QStringLiteral("t"), 10);
        await(m_engine->materialize(QStringLiteral("v"), sorted(), QStringLiteral("t")));
        // Through the view: shown positions 0 and 1 are rows 9 and 8.
        QCOMPARE(await(m_engine->listRows(QStringLiteral("hide"), QStringLiteral("v"), {{0, 1}},
                                          true, QStringLiteral("t_origin"))),
                 2);
        // The list holds the ids 8 and 9, not the shown positions 0 and 1. It is sorted for
        // reading, as a table has no promised order.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT r::VARCHAR FROM hide ORDER BY r")),
                 (QStringList{"8", "9"}));
        // Adding rows already listed lists them once.
        QCOMPARE(await(m_engine->listRows(QStringLiteral("hide"), QStringLiteral("t"),
                                          {{8, 9}, {3, 3}}, true, QStringLiteral("t_origin"))),
                 3);
        // The true means add: no ranges leaves the three listed rows in place. With false, further
        // down, the same empty ranges clear the list.
        QCOMPARE(await(m_engine->listRows(QStringLiteral("hide"), QStringLiteral("t"), {}, true,
                                          QStringLiteral("t_origin"))),
                 3);
        // The view query hides them.
        const QString hiding = *ViewQuery::select({.from = QStringLiteral("t"),
                                                   .hiding = QStringLiteral("hide"),
                                                   .origin = QStringLiteral("t_origin")});
        await(m_engine->materialize(QStringLiteral("w"), hiding, QStringLiteral("t")));
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT __tessary_row::VARCHAR FROM w ORDER BY rowid")),
            (QStringList{"0", "1", "2", "4", "5", "6", "7"}));

        // Deleting a listed row: the list still holds it, the count of living rows doesn't.
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                   QStringLiteral("bin"), {.ranges = {{3, 3}}}));
        // The list keeps the ids 3, 8 and 9, while listed counts those that still have a row in
        // the origin table, 8 and 9.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM hide")),
                 QStringList{"3"});
        QCOMPARE(await(m_engine->listed(QStringLiteral("hide"), QStringLiteral("t_origin"))), 2);
        // A list that was never created counts as empty and isn't an error.
        QCOMPARE(await(m_engine->listed(QStringLiteral("never"), QStringLiteral("t_origin"))), 0);
        // Through the view after the delete: the hidden rows 8 and 9 are now at positions 7 and 8.
        await(m_engine->materialize(QStringLiteral("w"), hiding, QStringLiteral("t")));
        // Nine rows are left and the hidden ones sit at 7 and 8, so the view shows 0 to 6. The
        // query text is the one from before the delete: it finds the hidden rows by id whenever it
        // runs.
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT __tessary_row::VARCHAR FROM w ORDER BY rowid")),
            range(0, 7));

        // Replacing with no ranges empties the list.
        QCOMPARE(await(m_engine->listRows(QStringLiteral("keep"), QStringLiteral("t"), {{0, 1}},
                                          false, QStringLiteral("t_origin"))),
                 2);
        QCOMPARE(await(m_engine->listRows(QStringLiteral("keep"), QStringLiteral("t"), {}, false,
                                          QStringLiteral("t_origin"))),
                 0);

        // After a save the ids start again at the rowids, lists following them.
        await(m_engine->renumber({QStringLiteral("hide"), QStringLiteral("not made")},
                                 QStringLiteral("t_origin"), QStringLiteral("t")));
        // The ids were 0, 1, 2 and 4 to 9, and become 0 to 8. In the list 8 and 9 turn into 7 and
        // 8, and the deleted 3 drops out. The list named "not made" doesn't exist and is passed
        // over.
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")), range(0, 9));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT r::VARCHAR FROM hide ORDER BY r")),
                 (QStringList{"7", "8"}));
        QCOMPARE(await(m_engine->identities(QStringLiteral("t_origin"))).size(), 9);
        // A missing origin table is an error here, unlike a missing list, which counts as 0.
        QVERIFY(failure(m_engine->identities(QStringLiteral("no origin"))) !=
                QLatin1StringView("(no error)"));
    }

    // New rows get negative ids, counted down from the number passed: starting at 1, two copies
    // get -1 and -2. The copies table records for each copy the row it was made from and the first
    // source.
    void duplicates()
    {
        m_fix->make(QStringLiteral("t"), 10);
        const Engine::DuplicatedRows copied = await(
            m_engine->duplicateRows(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                    {{2, 2}, {5, 5}}, 1, QStringLiteral("copies")));
        // Without a view the copies go in as one block right after the last copied row. That row
        // is 5, so the block starts at 6.
        QCOMPARE(copied.first, 6);
        QCOMPARE(copied.count, 2);
        QCOMPARE(copied.table.rowCount, 12);
        QCOMPARE(m_fix->keys(QStringLiteral("t")),
                 (QStringList{"0", "1", "2", "3", "4", "5", "2", "5", "6", "7", "8", "9"}));
        // The ids have to sit at the same positions as the keys above: the two copies at 6 and 7,
        // the old rows 6 to 9 moved down by two.
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")),
                 (QStringList{"0", "1", "2", "3", "4", "5", "-1", "-2", "6", "7", "8", "9"}));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), sorted()),
                 QString());

        // A copy of a copy keeps the first source; an added row copied has none.
        await(m_engine->duplicateRows(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                      {{6, 6}}, 3, QStringLiteral("copies")));
        // The new row gets the id -10. Its position is taken from the result, so the next call
        // copies the right row wherever it was put.
        const Engine::AddedRow added = await(m_engine->addRow(
            QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt, std::nullopt, -10));
        await(m_engine->duplicateRows(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                      {{added.row, added.row}}, 4, QStringLiteral("copies")));
        // The row -3 was made from the copy -1, yet its src is 2, the row where the chain began.
        // The row -4 was made from the added row -10, which has no source, so its src is NULL.
        QCOMPARE(
            m_fix->rows(QStringLiteral(
                "SELECT id::VARCHAR, src::VARCHAR, made::VARCHAR FROM copies ORDER BY id DESC")),
            (Rows{{"-1", "2", "2"},
                  {"-2", "5", "5"},
                  {"-3", "2", "-1"},
                  {"-4", std::nullopt, "-10"}}));
        // Maps each copy's id to the row it was directly made from, so -3 leads to -1 and not to
        // 2.
        const QHash<qint64, qint64> made = await(m_engine->copies(QStringLiteral("copies")));
        QCOMPARE(made.value(-3), -1);
        QCOMPARE(made.size(), 4);
        QVERIFY(await(m_engine->copies(QStringLiteral("never made"))).isEmpty());
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), sorted()),
                 QString());

        // Copies of a duplicated row delete and come back like any row.
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                   QStringLiteral("bin"), {.ranges = {{6, 7}}}));
        await(m_engine->restoreRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                    QStringLiteral("bin")));
        // Positions 6 and 7 held -1 and -3. After the restore they stand between 5 and -2 again,
        // with their old ids.
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")).mid(5, 4),
                 (QStringList{"5", "-1", "-3", "-2"}));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), sorted()),
                 QString());
    }

    void duplicatesThroughView()
    {
        m_fix->make(QStringLiteral("t"), 5);
        await(m_engine->materialize(QStringLiteral("v"), sorted(), QStringLiteral("t")));
        // Shown positions 0 and 1 are rows 4 and 3: copies go last, in shown order.
        const Engine::DuplicatedRows copied =
            await(m_engine->duplicateRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                          QStringLiteral("v"), {{0, 1}}, 1, std::nullopt));
        // The five old rows take 0 to 4, so the copies start at 5.
        QCOMPARE(copied.first, 5);
        QCOMPARE(copied.view->rowCount, 7);
        QCOMPARE(m_fix->keys(QStringLiteral("t")),
                 (QStringList{"0", "1", "2", "3", "4", "4", "3"}));
        // The copies are added at the end of the view, although sorting k downwards would place
        // them beside their sources.
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT __tessary_row::VARCHAR FROM v ORDER BY rowid")),
            (QStringList{"4", "3", "2", "1", "0", "5", "6"}));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), sorted()),
                 QString());
        // Deleting through the view after the copies: shown positions 5 and 6 are the copies.
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                   QStringLiteral("bin"),
                                   {.ranges = {{5, 6}}, .through = QStringLiteral("v")}));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 5));

        // Neither position 40 nor 41 exists in a table of five rows. The call fails, and the
        // checks below ask for an unchanged t and no leftover work table.
        QCOMPARE(failure(m_engine->duplicateRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                                 std::nullopt, {{40, 41}}, 1, std::nullopt)),
                 QStringLiteral("Those rows are no longer there."));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 5));
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM information_schema.tables "
                                         "WHERE table_name = '_tessary_copies'")),
            QStringList{"0"});
    }

    // Helper names of the statements never collide with a user's columns.
    void userColumnsLikeHelperNames()
    {
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE h AS SELECT range AS k, range AS __k1, range "
                           "AS __k2, range AS __k3, range AS __n, range AS __src FROM range(4)")));
        // Makes sure the duplicate below starts without an origin table for h.
        await(m_engine->drop(QStringLiteral("h_origin")));
        await(m_engine->duplicateRows(QStringLiteral("h"), QStringLiteral("h_origin"), std::nullopt,
                                      {{1, 1}}, 1, std::nullopt));
        await(m_engine->deleteRows(QStringLiteral("h"), QStringLiteral("h_origin"),
                                   QStringLiteral("bin"), {.ranges = {{0, 0}}}));
        await(m_engine->restoreRows(QStringLiteral("h"), QStringLiteral("h_origin"),
                                    QStringLiteral("bin")));
        const Relation relation = await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("h"), c); }));
        QStringList names;
        for (const ColumnInfo &column : relation.columns)
            names.append(column.name);
        // The same six columns in the same order: no helper column was left behind and none of the
        // user's was renamed or lost.
        QCOMPARE(names, (QStringList{"k", "__k1", "__k2", "__k3", "__n", "__src"}));
        // Row 1 was copied to position 2, and row 0 was deleted and put back in front, which gives
        // 0, 1, 1, 2, 3.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT __src::VARCHAR FROM h ORDER BY rowid")),
                 (QStringList{"0", "1", "1", "2", "3"}));
    }
};

TESSARY_TEST(RowListTests);
#include "RowListTests.moc"
