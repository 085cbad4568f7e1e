/*
 * Exercises deleting, restoring and adding rows and setting cells on a real engine, and checks the
 * table, its origin table and any view after the edits. A delete moves rows into a bin table, a
 * restore puts them back from it, and the same bin then serves as the list of positions for a
 * redo. The origin table records an id for each row and has to change in step with the table,
 * which EditFixture::broken verifies. Other tests cause failures part way and check that nothing
 * changed and no work table stayed behind. The last ones pin the SQL conditions that row ranges
 * are turned into.
 */
#include "EditSupport.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"

// Lets a list of ranges be a column of test data. It has to stand at file scope and ahead of the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<Engine::RowRange>)

// Cell and row edits with undo bins, on the real engine.
class EditTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Keeps a reference to the engine, so it has to be declared, and thus initialised, after
    // m_engine.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // Ranges include both ends, so a single row 5 is the range {5, 5}.
    static QList<Engine::RowRange> singles(const QList<qint64> &rows)
    {
        QList<Engine::RowRange> ranges;
        for (qint64 row : rows)
            ranges.append({row, row});
        return ranges;
    }

private Q_SLOTS:
    // Rows deleted at the table's end, whole row groups of them, then put back: a checkpoint
    // between drops those row groups, and the rows put back still take the rowids the map
    // expects, in their places.
    void aTailDeletedAndPutBack_data()
    {
        QTest::addColumn<bool>("checkpoint");
        QTest::newRow("as deleted") << false;
        QTest::newRow("after a checkpoint") << true;
    }
    void aTailDeletedAndPutBack()
    {
        QFETCH(bool, checkpoint);
        const QString t = QStringLiteral("tail");
        const QString origin = QStringLiteral("tail_origin");
        // DuckDB stores 122,880 rows in a row group by default, so this many rows fill three
        // groups and part of a fourth. Deleting all but the first three rows therefore empties
        // whole groups.
        constexpr qint64 rows = 400'000;
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE tail AS SELECT range AS k FROM range(%1)")
                .arg(rows)));
        // An origin table left from an earlier run would describe other rows, so it goes before
        // prepareRows sets up the new one.
        await(m_engine->drop(origin));
        await(m_engine->prepareRows(t, origin));
        // Both ends count: rows 3 to 399,999 go to the bin and rows 0, 1 and 2 stay.
        await(m_engine->deleteRows(t, origin, QStringLiteral("tail_bin"),
                                   {.ranges = {{3, rows - 1}}}));
        if (checkpoint)
            await(m_engine->execute(QStringLiteral("CHECKPOINT")));
        const Engine::RestoredRows restored =
            await(m_engine->restoreRows(t, origin, QStringLiteral("tail_bin")));
        QCOMPARE(restored.table.rowCount, rows);
        // The page starts at position 399,998 and asks for two rows, so its last one must hold the
        // highest key again. That shows the rows came back in order, not just in number.
        const Rows ends = await(m_engine->page(t, rows - 2, 2));
        QCOMPARE(ends.size(), size_t(2));
        QCOMPARE(ends.back().front(), Cell(QString::number(rows - 1)));
        // A row added after them lands last.
        await(m_engine->addRow(t, origin, std::nullopt, std::nullopt, -1));
        // Position 400,000 is one past the restored rows. Exactly one row is there, and its k is
        // null because a new row starts out empty.
        const Rows last = await(m_engine->page(t, rows, 1));
        QCOMPARE(last.size(), size_t(1));
        QCOMPARE(last.front().front(), Cell());
    }

    // A view over a table whose rows were added among its own ones, ahead of them all and two
    // after the same row (the later one first), breaks its ties by position as the table
    // shows it, and reads through the map rather than putting the table back in row order.
    void aSortAfterScatteredAdds()
    {
        const QString t = QStringLiteral("scattered");
        const QString origin = QStringLiteral("scattered_origin");
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE scattered AS SELECT range "
                                               "AS k, range %% 3 AS g FROM range(20)")
                                    .replace(QStringLiteral("%%"), QStringLiteral("%"))));
        await(m_engine->drop(origin));
        // Row 0 goes to a bin and returns at the end of the setup, when other rows have already
        // been added. It then belongs ahead of all rows but is stored after them, which is what
        // makes positions and rowids differ.
        await(
            m_engine->deleteRows(t, origin, QStringLiteral("scattered_bin"), {.ranges = {{0, 0}}}));
        // Without a bin these rows are gone for good. Positions have moved up by one since the
        // first delete, so 5 and 6 are the rows with k 6 and 7.
        await(m_engine->deleteRows(t, origin, std::nullopt, {.ranges = {{5, 6}}}));
        await(m_engine->addRow(t, origin, std::nullopt, 2, -1));
        // Goes in after the same position 2 as the row before it, and so lands ahead of that row.
        // The negative numbers are the ids the new rows get in the origin table.
        await(m_engine->addRow(t, origin, std::nullopt, 2, -2));
        await(m_engine->addRow(t, origin, std::nullopt, std::nullopt, -3));
        await(m_engine->restoreRows(t, origin, QStringLiteral("scattered_bin")));
        // True while the table's positions differ from its rowids. It is asked before and after
        // the view is built: had materialize rewritten the table in row order, the second answer
        // would be false.
        const auto mapped = [&] {
            return await(m_engine->runMapped([&views = m_engine->views(), t](Connection &) {
                const RowMap *map = Engine::mapOf(t, views);
                return map && !map->isIdentity();
            }));
        };
        QVERIFY(mapped());
        // The rows in position order, read page-wise through the map: k, then g.
        const Rows shown = await(m_engine->page(t, 0, 100));
        // 20 rows, less 1 and 2 deleted, plus 3 added and 1 restored, make 21.
        QCOMPARE(shown.size(), size_t(21));
        QCOMPARE(shown.front().at(0), Cell(QStringLiteral("0")));
        QList<qsizetype> order;
        for (qsizetype i = 0; i < qsizetype(shown.size()); ++i)
            order.append(i);
        const auto g = [&](qsizetype i) { return shown[size_t(i)].at(1); };
        // Builds the expected order independently of the database: g descending, nulls last. Two
        // nulls compare as equal, as do two equal numbers, and the stable sort then leaves them in
        // position order, which is the tie-break the view has to follow.
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            if (!g(a) || !g(b))
                return bool(g(a)) && !g(b);
            return g(a)->toInt() > g(b)->toInt();
        });
        QStringList expected;
        for (qsizetype i : order)
            expected.append(shown[size_t(i)].at(0).value_or(QStringLiteral("∅")));
        const QString select =
            *ViewQuery::select({.from = t, .sorts = {Sort{QStringLiteral("g"), false}}});
        await(m_engine->materialize(QStringLiteral("scattered_view"), select, t));
        const Rows viewed = await(m_engine->page(QStringLiteral("scattered_view"), 0, 100));
        QCOMPARE(firstColumn(viewed), expected);
        QVERIFY(mapped());
    }

    void deleteAndRestore_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<Engine::RowRange>>("ranges");
        QTest::addColumn<QString>("view"); // "", "sorted" (k descending) or "filtered" (odd k)
        QTest::addColumn<QStringList>("left");
        QTest::newRow("rows 0, 1 and 7 of 10")
            << 10 << singles({0, 1, 7}) << "" << QStringList{"2", "3", "4", "5", "6", "8", "9"};
        QTest::newRow("a range and the last row")
            << 10 << QList<Engine::RowRange>{{3, 5}, {9, 9}} << ""
            << QStringList{"0", "1", "2", "6", "7", "8"};
        // The ranges needn't be sorted. The helper range() excludes its end, so range(1, 8) stands
        // for the keys 1 to 7.
        QTest::newRow("ranges out of order")
            << 10 << QList<Engine::RowRange>{{8, 9}, {0, 0}} << "" << range(1, 8);
        QTest::newRow("all rows") << 4 << QList<Engine::RowRange>{{0, 3}} << "" << QStringList{};
        // Row numbers count in the view: with k descending, rows 0 and 1 are the keys 9 and 8, so
        // 0 to 7 are left.
        QTest::newRow("through a sorted view") << 10 << singles({0, 1}) << "sorted" << range(0, 8);
        // The view shows 1, 3, 5, 7, 9, so its rows 1 and 2 are the keys 3 and 5.
        QTest::newRow("through a filtered view")
            << 10 << QList<Engine::RowRange>{{1, 2}} << "filtered"
            << QStringList{"0", "1", "2", "4", "6", "7", "8", "9"};
        // Every third row of 1000 makes 334 separate ranges. More than 300 are no longer written
        // into the condition but go through a work table.
        QList<Engine::RowRange> many;
        QStringList kept;
        for (int i = 0; i < 1000; ++i)
            if (i % 3 == 0)
                many.append({i, i});
            else
                kept.append(QString::number(i));
        QTest::newRow("334 ranges through the work table") << 1000 << many << "" << kept;
        // Stopping below 900 gives exactly 300 ranges, the largest number still written out in the
        // condition.
        QList<Engine::RowRange> manyPairs;
        QStringList keptPairs;
        for (int i = 0; i < 1000; ++i)
            if (i % 3 == 0 && i < 900)
                manyPairs.append({i, i});
            else
                keptPairs.append(QString::number(i));
        QTest::newRow("exactly 300 ranges") << 1000 << manyPairs << "" << keptPairs;
        // The even rows below 600 are 300 ranges, and the pair at the end makes 301, just past the
        // limit, this time with row numbers of a view.
        QList<Engine::RowRange> viewMany;
        for (int i = 0; i < 600; i += 2)
            viewMany.append({i, i});
        viewMany.append({998, 999});
        QStringList viewKept;
        for (int i = 0; i < 1000; ++i) {
            // Turns a key into its row in the descending view: key 0 is shown in row 999 and key
            // 999 in row 0. A key is kept if its view row is in none of the ranges.
            const int shown = 999 - i; // sorted descending
            if (!(shown == 998 || shown == 999 || (shown < 600 && shown % 2 == 0)))
                viewKept.append(QString::number(i));
        }
        QTest::newRow("301 ranges through a sorted view")
            << 1000 << viewMany << "sorted" << viewKept;
    }
    // Takes one set of rows through delete, restore and redo, comparing keys, origin ids and the
    // invariants along the way. The view is only needed to name the rows of the first delete; the
    // restore and the redo work by positions in the table.
    void deleteAndRestore()
    {
        QFETCH(int, size);
        QFETCH(QList<Engine::RowRange>, ranges);
        QFETCH(QString, view);
        QFETCH(QStringList, left);
        m_fix->make(QStringLiteral("t"), size);
        std::optional<QString> select;
        if (view == QLatin1StringView("sorted"))
            select = ViewQuery::select(
                {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("k"), false}}});
        else if (view == QLatin1StringView("filtered"))
            select = ViewQuery::select(
                {.from = QStringLiteral("t"),
                 .filters = {Filter(QStringLiteral("k"), Filter::Operation::matches,
                                    QStringLiteral("[13579]$"))}});
        std::optional<QString> through;
        // The view has to be materialized before the delete, since the row numbers in ranges are
        // looked up in it.
        if (select) {
            await(m_engine->materialize(QStringLiteral("v"), *select, QStringLiteral("t")));
            through = QStringLiteral("v");
        }
        const QStringList before = m_fix->keys(QStringLiteral("t"));

        const Relation after = await(
            m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                 QStringLiteral("bin"), {.ranges = ranges, .through = through}));
        QCOMPARE(after.rowCount, qint64(left.size()));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), left);
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")), left); // ids are the rows' first positions
        // Passing select makes broken() rebuild a view over the edited table, which fails the test
        // if the view points at rows that no longer exist.
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), select), QString());

        const Engine::RestoredRows restored = await(m_engine->restoreRows(
            QStringLiteral("t"), QStringLiteral("t_origin"), QStringLiteral("bin")));
        QCOMPARE(restored.table.rowCount, qint64(size));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), before);
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")), before);
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), select), QString());
        // The first position reported by the restore must be the smallest one in the bin, so a
        // caller can go to the rows put back.
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT min(__tessary_pos)::VARCHAR FROM bin")).value(0),
            QString::number(restored.first));
        // The bin is now the positions list of the rows put back: redo deletes them again.
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                   {.listed = QStringLiteral("bin")}));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), left);
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), select), QString());
    }

    void restoreKeepsValues()
    {
        m_fix->make(QStringLiteral("t"), 10);
        // All columns are read as text, the list column included, so that a value changed on its
        // way through the bin would show up and not only a lost key.
        const Rows before =
            m_fix->rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM t ORDER BY rowid"));
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                   QStringLiteral("bin"), {.ranges = singles({0, 1, 7})}));
        // Besides the table's own columns the bin keeps where each row stood and its origin id. In
        // an unedited table both equal k.
        QCOMPARE(m_fix->rows(QStringLiteral("SELECT k::VARCHAR, __tessary_pos::VARCHAR, "
                                            "__tessary_id::VARCHAR FROM bin ORDER BY 2")),
                 (Rows{{"0", "0", "0"}, {"1", "1", "1"}, {"7", "7", "7"}}));
        const auto restored = await(m_engine->restoreRows(
            QStringLiteral("t"), QStringLiteral("t_origin"), QStringLiteral("bin")));
        QCOMPARE(restored.first, 0);
        QCOMPARE(m_fix->rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM t ORDER BY rowid")),
                 before);
    }

    // A delete with neither ranges nor a list is an error and leaves the table as it was.
    void deleteNeedsRows()
    {
        m_fix->make(QStringLiteral("t"), 3);
        QVERIFY(failure(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                             QStringLiteral("bin"), {})) !=
                QLatin1StringView("(no error)"));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 3));
    }

    void addRow_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("after"); // -1: none given
        QTest::addColumn<bool>("throughView");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("after the first")
            << 5 << 0 << false << qint64(1) << QStringList{"0", "∅", "1", "2", "3", "4"};
        QTest::newRow("in the middle")
            << 5 << 2 << false << qint64(3) << QStringList{"0", "1", "2", "∅", "3", "4"};
        QTest::newRow("after the last")
            << 5 << 4 << false << qint64(5) << QStringList{"0", "1", "2", "3", "4", "∅"};
        QTest::newRow("no position")
            << 5 << -1 << false << qint64(5) << QStringList{"0", "1", "2", "3", "4", "∅"};
        QTest::newRow("into an empty table") << 0 << -1 << false << qint64(0) << QStringList{"∅"};
        // A row added through a view goes to the end of the table even though a row to follow is
        // given: after is 1, yet the position is 5.
        QTest::newRow("through a view, always last")
            << 5 << 1 << true << qint64(5) << QStringList{"0", "1", "2", "3", "4", "∅"};
    }
    void addRow()
    {
        QFETCH(int, size);
        QFETCH(int, after);
        QFETCH(bool, throughView);
        QFETCH(qint64, position);
        QFETCH(QStringList, keys);
        m_fix->make(QStringLiteral("t"), size);
        const QString select = *ViewQuery::select(
            {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("k"), false}}});
        std::optional<QString> view;
        if (throughView) {
            await(m_engine->materialize(QStringLiteral("v"), select, QStringLiteral("t")));
            view = QStringLiteral("v");
        }
        // The data table can't hold an optional, so a negative after is turned into no value here.
        // The final -1 is something else: the id the new row gets in the origin table.
        const Engine::AddedRow added =
            await(m_engine->addRow(QStringLiteral("t"), QStringLiteral("t_origin"), view,
                                   after < 0 ? std::nullopt : std::optional<qint64>(after), -1));
        QCOMPARE(added.row, position);
        QCOMPARE(added.table.rowCount, qint64(size + 1));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), keys);
        // Keys and ids are equal in a table made by the fixture, so the expected ids are the keys
        // with the new row's empty key replaced by its id of -1.
        QStringList ids = keys;
        ids.replace(int(position), QStringLiteral("-1"));
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")), ids);
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin")), QString());
        // Only an add through a view reports a view. The new row must be its last one, although
        // the view sorts by k descending, and must point at the row's position in the table.
        if (throughView) {
            QCOMPARE(added.view->rowCount, qint64(size + 1));
            QCOMPARE(
                m_fix->column(QStringLiteral("SELECT __tessary_row::VARCHAR FROM v ORDER BY rowid"))
                    .last(),
                QString::number(position));
        } else {
            QVERIFY(!added.view);
        }
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("t_origin"), select), QString());
        // Tables built under a temporary name during the edit must have been renamed or dropped by
        // now.
        const QStringList tables =
            m_fix->column(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                         "table_name LIKE '%__tessary_next'"));
        QVERIFY(tables.isEmpty());
    }

    // A delete that fails part way leaves none of its work tables behind.
    void failedDeleteDropsItsWorkTables()
    {
        m_fix->make(QStringLiteral("t"), 1000);
        QList<Engine::RowRange> many;
        // Every third row gives 334 ranges, enough to need the work table whose removal is tested.
        for (int i = 0; i < 1000; i += 3)
            many.append({i, i});
        // The ranges go into a work table; a list without positions fails after it.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE nolist (r BIGINT)")));
        QVERIFY(failure(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                             std::nullopt,
                                             {.ranges = many, .listed = QStringLiteral("nolist")}))
                    .contains(QLatin1StringView("__tessary_pos")));
        // Looks for any table with the work-table prefix rather than one name, so further work
        // tables are covered too.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                              "WHERE starts_with(table_name, '_tessary')")),
                 QStringList{});
        QCOMPARE(m_fix->keys(QStringLiteral("t")).size(), 1000);
    }

    // A failure between BEGIN and COMMIT leaves the table and its origin as they were.
    void failedEditRollsBack()
    {
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE strict (k INTEGER NOT NULL, name VARCHAR)")));
        await(m_engine->execute(QStringLiteral("INSERT INTO strict VALUES (1, 'a'), (2, 'b')")));
        // A new row has only nulls, which k refuses, so the insert fails after the edit has begun.
        QVERIFY(failure(m_engine->addRow(QStringLiteral("strict"), QStringLiteral("strict_origin"),
                                         std::nullopt, std::nullopt, -1))
                    .contains(QLatin1StringView("NOT NULL")));
        QCOMPARE(m_fix->keys(QStringLiteral("strict")), (QStringList{"1", "2"}));
        // No origin table existed before the failed call. It is there afterwards with the ids of
        // the two old rows and none for the refused one.
        QCOMPARE(m_fix->ids(QStringLiteral("strict_origin")), (QStringList{"0", "1"}));

        // A bin that doesn't line up with the table fails inside the transaction.
        m_fix->make(QStringLiteral("t"), 4);
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                   QStringLiteral("bin"), {.ranges = singles({1})}));
        // With a column fewer than the table, the bin's rows can't be inserted, so the restore
        // fails after the delete has succeeded.
        await(m_engine->execute(QStringLiteral("ALTER TABLE bin DROP COLUMN tags")));
        QVERIFY(failure(m_engine->restoreRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                              QStringLiteral("bin"))) !=
                QLatin1StringView("(no error)"));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), (QStringList{"0", "2", "3"}));
        QCOMPARE(m_fix->ids(QStringLiteral("t_origin")), (QStringList{"0", "2", "3"}));
        // The bin still holds its row after the failed restore, so the deleted data isn't lost.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM bin")),
                 QStringList{"1"});
        // The memory limit went back to the working limit after the failure.
        const QString limit = QStringLiteral("SELECT current_setting('memory_limit')");
        const QString after = m_fix->column(limit).value(0);
        // Reads the limit that applies while an edit has been lent more memory. takeRoomBack has
        // to follow, or the raised limit would stay in force for the tests after this one.
        const QString lent = await(m_engine->run([limit](Connection &c) {
            Engine::makeRoom(c);
            const QString value = c.scalar(limit).value_or(QString());
            Engine::takeRoomBack(c);
            return value;
        }));
        // Sets the working limit by hand and reads it back, because DuckDB reports the setting in
        // its own format. Comparing two values read back avoids depending on that format.
        const QString working = await(m_engine->run([limit](Connection &c) {
            c.execute(QStringLiteral("SET memory_limit = '%1MB'")
                          .arg(QString::number(Engine::working())));
            return c.scalar(limit).value_or(QString());
        }));
        // For an in-memory engine the lent limit isn't required to differ from the one found after
        // the failure.
        if (!Engine::inMemory())
            QVERIFY2(after != lent, qPrintable(after));
        QCOMPARE(after, working);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        // The quote has to survive being put into SQL. The list and struct rows below check that
        // text is converted to nested types and reads back the same.
        QTest::newRow("text with a quote") << "VARCHAR"
                                           << "it's"
                                           << "it's";
        QTest::newRow("a number") << "DOUBLE"
                                  << "2.5"
                                  << "2.5";
        QTest::newRow("a list") << "BIGINT[]"
                                << "[7, 8, 9]"
                                << "[7, 8, 9]";
        QTest::newRow("a struct") << "STRUCT(a BIGINT)"
                                  << "{'a': 3}"
                                  << "{'a': 3}";
    }
    // Sets a null cell and clears it again. The two changes mirror each other: the first reports
    // no old value, the second reports the text just written as old and no new one.
    void cells()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE c AS SELECT range AS k, NULL::") + type +
            QStringLiteral(" AS x FROM range(5)")));
        const ColumnInfo column{QStringLiteral("x"), type};
        const Engine::CellChange change =
            await(m_engine->setCell(QStringLiteral("c"), 2, std::nullopt, column, text));
        QVERIFY(!change.old);
        QCOMPARE(change.updated, readBack);
        // The edited row stays where it was, whatever the type.
        QCOMPARE(m_fix->keys(QStringLiteral("c")), range(0, 5));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT x::VARCHAR FROM c WHERE rowid = 2")),
                 QStringList{readBack});
        // A missing text means null, not an empty string.
        const Engine::CellChange cleared =
            await(m_engine->setCell(QStringLiteral("c"), 2, std::nullopt, column, std::nullopt));
        QCOMPARE(cleared.old, readBack);
        QVERIFY(!cleared.updated);
        QCOMPARE(m_fix->keys(QStringLiteral("c")), range(0, 5));
    }

    void cellRefusals()
    {
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE p AS SELECT 1.5::DOUBLE AS price")));
        const ColumnInfo price{QStringLiteral("price"), QStringLiteral("DOUBLE")};
        // The value is refused with a message that names the column and its type in lower case,
        // and the cell keeps its 1.5.
        QCOMPARE(failure(m_engine->setCell(QStringLiteral("p"), 0, std::nullopt, price,
                                           QStringLiteral("abc"))),
                 QStringLiteral("“abc” doesn't fit price, which holds double values."));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT price::VARCHAR FROM p")), QStringList{"1.5"});
        // The table has one row, so row 1 is just past its end. That is reported as an error
        // instead of updating nothing in silence.
        QCOMPARE(failure(m_engine->setCell(QStringLiteral("p"), 1, std::nullopt, price,
                                           QStringLiteral("2"))),
                 QStringLiteral("That row is no longer there."));
        m_fix->make(QStringLiteral("t"), 3);
        // identity() reads the origin table, so that has to be created first. For the three rows
        // of t the ids are 0 to 2, which makes 3 the first position to be refused.
        await(m_engine->run([](Connection &c) {
            Engine::keepOrigin(QStringLiteral("t_origin"), QStringLiteral("t"), c);
        }));
        QCOMPARE(await(m_engine->identity(QStringLiteral("t_origin"), 2)), 2);
        QCOMPARE(failure(m_engine->identity(QStringLiteral("t_origin"), 3)),
                 QStringLiteral("That row is no longer there."));
    }

    // A cell of a list column read from a JSON file: the row must keep its place.
    void jsonListCellKeepsItsRow()
    {
        // The directory is deleted with this object, so it has to live until the import has read
        // the file.
        QTemporaryDir dir;
        const QString path = writeFile(
            dir, QStringLiteral("tags.json"),
            R"([{"name":"a","tags":["x"]},{"name":"b","tags":["y","z"]},{"name":"c","tags":[]}])");
        const Relation relation =
            await(m_engine->importFile(path, QStringLiteral("j"), ReadOptions()));
        const ColumnInfo tags = relation.columns.value(1);
        QCOMPARE(tags.type, QStringLiteral("VARCHAR[]"));
        // The elements carry no quotes in the text; the cast to a list of texts accepts them that
        // way.
        await(m_engine->setCell(QStringLiteral("j"), 0, std::nullopt, tags,
                                QStringLiteral("[q, r]")));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT name FROM j ORDER BY rowid")),
                 (QStringList{"a", "b", "c"}));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT tags::VARCHAR FROM j WHERE rowid = 0")),
                 QStringList{"[q, r]"});
        // The changes come in no particular order and may mix values and nulls: row 2 gets [w],
        // row 1 becomes null, and row 0 keeps its earlier edit.
        await(m_engine->setCells(QStringLiteral("j"), tags,
                                 {{2, QStringLiteral("[w]")}, {1, std::nullopt}}));
        QCOMPARE(m_fix->column(QStringLiteral(
                     "SELECT name || ':' || coalesce(tags::VARCHAR, '∅') FROM j ORDER BY rowid")),
                 (QStringList{"a:[q, r]", "b:∅", "c:[w]"}));
    }

    void manyCells()
    {
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE m AS SELECT range AS k, 0 AS n FROM range(2000)")));
        QList<Engine::CellText> cells;
        for (int i = 0; i < 1234; ++i)
            cells.append({i, QString::number(i * 10)});
        await(m_engine->setCells(QStringLiteral("m"),
                                 {QStringLiteral("n"), QStringLiteral("INTEGER")}, cells));
        // Row 0 would match without any edit, as its n starts at 0 and 0 * 10 is 0, so it is left
        // out and 1233 of the 1234 edits count. Rows past the edited ones still hold 0 and don't
        // match.
        QCOMPARE(m_fix->column(
                     QStringLiteral("SELECT count(*)::VARCHAR FROM m WHERE n = k * 10 AND k > 0")),
                 QStringList{"1233"});
        // The last edited row is 1233, so 12330 is the largest value; a higher one would mean a
        // row outside the edits was changed.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT max(n)::VARCHAR FROM m")),
                 QStringList{"12330"});
        // One value that doesn't fit: none changes.
        QCOMPARE(failure(m_engine->setCells(
                     QStringLiteral("m"), {QStringLiteral("n"), QStringLiteral("INTEGER")},
                     {{0, QStringLiteral("5")}, {1, QStringLiteral("five")}})),
                 QStringLiteral("Some of those values don't fit n, which holds integer values."));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT n::VARCHAR FROM m WHERE k < 2 ORDER BY k")),
                 (QStringList{"0", "10"}));
        // The work table has to be gone after the successful call as well as after the refused
        // one.
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM information_schema.tables "
                                         "WHERE table_name = '_tessary_cells'")),
            QStringList{"0"});
        // A key column of the table's own instead of rowid.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE keyed AS SELECT range * 7 "
                                               "AS __tessary_id, 'x' AS v FROM range(3)")));
        // The numbers are keys here, not positions: the table holds the ids 0, 7 and 14, so 14 is
        // the third row and 0 the first. The row with id 7 is not mentioned and keeps its 'x'.
        await(m_engine->run([](Connection &c) {
            Engine::set({{14, QStringLiteral("second")}, {0, std::nullopt}},
                        QStringLiteral("keyed"), QStringLiteral("v"), QStringLiteral("VARCHAR"),
                        QStringLiteral("__tessary_id"), c);
        }));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT coalesce(v, '∅') FROM keyed ORDER BY rowid")),
                 (QStringList{"∅", "x", "second"}));
    }

    void conditions_data()
    {
        QTest::addColumn<QList<Engine::RowRange>>("ranges");
        QTest::addColumn<QString>("among");
        // No ranges give a condition that matches no row. An empty condition would break the SQL
        // around it or let every row through.
        QTest::newRow("none") << QList<Engine::RowRange>{} << "false";
        QTest::newRow("one row") << singles({5}) << "(rowid = 5)";
        // A single row is written as an equality and a longer range with BETWEEN, which includes
        // both ends just as the ranges do. The brackets keep the OR together when the condition is
        // combined with others.
        QTest::newRow("a row and a range")
            << QList<Engine::RowRange>{{5, 5}, {7, 9}} << "(rowid = 5 OR rowid BETWEEN 7 AND 9)";
        // One more than the 300 that are written out, so the ranges go into a work table.
        QList<Engine::RowRange> many;
        for (int i = 0; i < 301; ++i)
            many.append({i, i});
        // SQL's range() leaves out its end, hence hi + 1 to keep the last row of each range.
        QTest::newRow("301 ranges")
            << many << "rowid IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_chosen)";
    }
    void conditions()
    {
        QFETCH(QList<Engine::RowRange>, ranges);
        QFETCH(QString, among);
        // The condition is built on a connection because many ranges also have to be stored in a
        // table there.
        QCOMPARE(await(m_engine->run([ranges](Connection &c) {
                     return Engine::among(ranges, QStringLiteral("rowid"), c);
                 })),
                 among);
        const Engine::Picked picked = await(m_engine->run(
            [ranges](Connection &c) { return Engine::picking(ranges, std::nullopt, c); }));
        // A pick is plain as long as the condition is written out directly on the table, which
        // ends after 300 ranges.
        QCOMPARE(picked.plain, ranges.size() <= 300);
        if (ranges.size() == 300 + 1)
            QVERIFY(picked.condition.contains(QLatin1StringView("_tessary_ranges")));
        // Ranges given in view rows are never plain, whatever their number: the condition first
        // has to look up in the view which table rows they stand for. Only its text is compared,
        // so v needn't hold any particular rows.
        const Engine::Picked viewed = await(m_engine->run(
            [ranges](Connection &c) { return Engine::picking(ranges, QStringLiteral("v"), c); }));
        QVERIFY(!viewed.plain);
        QVERIFY(viewed.condition.startsWith(
            QLatin1StringView("rowid IN (SELECT __tessary_row FROM \"v\" WHERE ")));
    }
};

TESSARY_TEST(EditTests);
#include "EditTests.moc"
