/*
 * Changes cells through a sheet and compares what is left behind: the values in the table itself,
 * the sheet's record of changes, and the error or undo title the user would see. One engine serves
 * all the slots. open gives a sheet over people.csv in a table of its own, while made builds a
 * table from SQL for types and shapes that file doesn't have. Edits, pastes and fills are tasks to
 * be awaited; sorts and undo start work that settle waits out before the rows are read. Tests on
 * people.csv end by asking broken for an empty answer.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QLocale>

// Cell edits: one cell, pasted blocks that grow the table, clear and Fill Down, with their type
// checks, limits and refusals, through the real engine.
class CellEditTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Numbers the tables, as the engine outlives each slot: edit_1, edit_2 and so on keep one
    // test's rows out of the next.
    int m_tables = 0;

    OpenSheet open()
    {
        return OpenSheet(*m_engine, fixture(QStringLiteral("people.csv")),
                         QStringLiteral("edit_%1").arg(++m_tables));
    }

    // A file sheet over a table made by SQL.
    std::unique_ptr<Sheet> made(const QString &table, const QString &select)
    {
        // The table has to exist before it's described, since the sheet takes its columns and row
        // count from that description. OR REPLACE lets a name be used again on the shared engine.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE %1 AS %2").arg(Engine::quote(table), select)));
        const Relation relation =
            await(m_engine->run([table](Connection &c) { return Engine::describe(table, c); }));
        // The file kind is what lets the sheet take edits; a query's sheet refuses them, as the
        // last test shows. The path leads to no file, so a test using this must not save or
        // reload.
        return std::make_unique<Sheet>(
            Sheet::Setup{.kind = Sheet::Kind::file,
                         .title = table + QStringLiteral(".csv"),
                         .url = QStringLiteral("/nowhere/") + table + QStringLiteral(".csv"),
                         .base = relation,
                         .engine = *m_engine});
    }

    static QString tallBlock(int rows)
    {
        // One number a line, counted from 0 and with no line end after the last: tallBlock(3) is
        // "0\n1\n2". With a single column, rows is also the number of cells.
        QStringList lines;
        for (int i = 0; i < rows; ++i)
            lines.append(QString::number(i));
        return lines.join(u'\n');
    }

private Q_SLOTS:
    void whichColumnsTakeEdits()
    {
        const auto sheet = made(
            QStringLiteral("kinds"),
            QStringLiteral("SELECT 'a' AS v, 1 AS i, [1, 2] AS l, [1, 2]::INTEGER[2] AS fixed, "
                           "{'x': 1} AS s, MAP {'k': 1} AS m, 'b'::BLOB AS b, "
                           "union_value(n := 1)::UNION(n INTEGER, t VARCHAR) AS u"));
        // In the order of the SELECT: text and integer take edits; list, fixed-size array, struct,
        // map, blob and union don't.
        const QList<bool> expected = {true, true, false, false, false, false, false, false};
        for (int column = 0; column < expected.size(); ++column)
            QVERIFY2(sheet->canEdit(column) == expected[column],
                     qPrintable(sheet->base().columns[column].type));
        // -1 and 8 lie just outside the eight columns and have to give false, not reach past the
        // list.
        QVERIFY(!sheet->canEdit(-1));
        QVERIFY(!sheet->canEdit(8));
        QVERIFY(sheet->holdsText(0));
        QVERIFY(!sheet->holdsText(1));
        // The fixed-size array: refused up front, since an update in place would move the row.
        QCOMPARE(failure(sheet->edit(0, 3, QStringLiteral("[3, 4]"))),
                 QStringLiteral("This cell can't be edited."));
    }

    void editStoresTextAndNull()
    {
        OpenSheet s = open();
        // The arguments are row, column and text, counted from 0, with the columns id, name, city
        // and score. The task gives the cell as stored. A null QString stores NULL, which the
        // column helper shows as ∅.
        QCOMPARE(await(s->edit(3, 3, QStringLiteral("4.25"))), Cell(QStringLiteral("4.25")));
        QCOMPARE(await(s->edit(0, 1, QString())), Cell());
        QCOMPARE(s.column(QStringLiteral("name"))[0], QStringLiteral("∅"));
        const QList<Sheet::Change> changes = s->changes();
        QCOMPARE(changes.size(), 2);
        // Dan had no score, so the old value in the record is empty; Ada's record below keeps her
        // name, which an undo needs.
        QCOMPARE(changes[0].get<Sheet::Change::Cell>().edit,
                 (Sheet::Edit{3, 3, 3, QStringLiteral("4.25"), std::nullopt}));
        QCOMPARE(changes[1].get<Sheet::Change::Cell>().edit.text, Cell());
        QCOMPARE(changes[1].get<Sheet::Change::Cell>().edit.old, Cell(QStringLiteral("Ada")));
        // Two single edits leave both counters at 0, while one Fill Down raises contentVersion to
        // 1, as fillingDown shows.
        QCOMPARE(s->version(), 0);
        QCOMPARE(s->contentVersion(), 0);
        QCOMPARE(failure(s->edit(0, 0, QStringLiteral("x"))),
                 QStringLiteral("“x” doesn't fit id, which holds bigint values."));
        QCOMPARE(s->changes().size(), 2);
        QCOMPARE(s.broken(), QString());
    }

    void editInASortedViewStaysInPlace()
    {
        OpenSheet s = open();
        // false sorts downwards, so the highest score comes first.
        s->setSorts({{QStringLiteral("score"), false}});
        settle(*s.sheet);
        const qint64 version = s->version();
        // Shown first: Cleo (score 9), base row 2.
        await(s->edit(0, 3, QStringLiteral("0")));
        // The edit doesn't sort the view again: Cleo stays on top although a score of 0 no longer
        // belongs there. The change names base row 2, not position 0, so it still means Cleo under
        // another sort.
        QCOMPARE(s->version(), version);
        QCOMPARE(s.shownColumn(1).first(), QStringLiteral("Cleo"));
        QCOMPARE(s.column(QStringLiteral("score"))[2], QStringLiteral("0.0"));
        QCOMPARE(s->changes()[0].get<Sheet::Change::Cell>().edit.row, 2);
        QCOMPARE(s.broken(), QString());
    }

    void editAfterRowsMovedRecordsTheIdentity()
    {
        OpenSheet s = open();
        // With nothing selected, the pasted line becomes a new row at the end, row 6.
        await(s->paste(QStringLiteral("7\tGus")));
        QVERIFY(s->moved());
        await(s->edit(6, 1, QStringLiteral("Gustav")));
        // Added rows get identities counting down from -1, so row and identity part ways here and
        // the change has to carry both.
        QCOMPARE(s->changes().last().get<Sheet::Change::Cell>().edit.id, -1);
        QCOMPARE(s->changes().last().get<Sheet::Change::Cell>().edit.row, 6);
        QCOMPARE(s.broken(), QString());
    }

    void refusedWhileSaving()
    {
        OpenSheet s = open();
        // The flag is set by hand, with no save running. edit then fails with a sentence, while
        // fillDown and paste give an empty result; clearCells returns nothing, so only the
        // unchanged values speak for it.
        s->setSaving(true);
        QCOMPARE(failure(s->edit(0, 1, QStringLiteral("x"))),
                 QStringLiteral("This cell can't be edited."));
        QVERIFY(!await(s->fillDown({0, 1, 2}, 1)));
        s->setCells(Sheet::Cells{{0, 0}, {1}});
        QVERIFY(!await(s->paste(QStringLiteral("x"))));
        await(s->clearCells());
        s->setSaving(false);
        QCOMPARE(s.column(QStringLiteral("name")),
                 (QStringList{"Ada", "Ben", "Cleo", "Dan", "Eve", "Finn"}));
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(s.broken(), QString());
    }

    void positionsWaitForARefreshInFlight()
    {
        OpenSheet s = open();
        // Position 0 is Ada when asked; the sort in flight would make it Finn.
        s->setSorts({{QStringLiteral("name"), false}});
        QVERIFY(s->busy());
        // Both are started before either is awaited, so both hold positions from before the sort.
        // Each has to notice that the rows changed and write nothing.
        auto editing = s->edit(0, 1, QStringLiteral("x"));
        auto filling = s->fillDown({0, 1}, 2);
        const QString sentence = QStringLiteral(
            "The rows on show changed before that could be done. Nothing was changed.");
        QCOMPARE(failure(std::move(editing)), sentence);
        QVERIFY(!await(std::move(filling)));
        QCOMPARE(s->error(), std::optional(sentence));
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")),
                 (QStringList{"Ada", "Ben", "Cleo", "Dan", "Eve", "Finn"}));
        QCOMPARE(s.column(QStringLiteral("city"))[5], QStringLiteral("Rome"));
        // Once the sort has landed, positions name its rows.
        await(s->edit(0, 1, QStringLiteral("Fynn")));
        QCOMPARE(s.column(QStringLiteral("name"))[5], QStringLiteral("Fynn"));
        QCOMPARE(s.broken(), QString());
    }

    void tiling_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("cities");
        QTest::newRow("2 × 1 into 4 × 3: tiled")
            << 4 << QStringList{"p", "q", "p", "q"} << QStringList{"p", "q", "p", "q"};
        QTest::newRow("2 × 1 into 3 × 3: as read")
            << 3 << QStringList{"p", "q", "Dan"} << QStringList{"Oslo", "Paris", "Lima"};
    }
    void tiling()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, names);
        QFETCH(QStringList, cities);
        OpenSheet s = open();
        // Four rows by two text columns take the block tiled; three rows don't divide by two.
        const bool tiles = rows == 4;
        // A range names its first and last row, both included, so {1, 4} is four rows. There p, q
        // goes down twice in each column. {1, 3} is three rows, where the block is written once
        // from the top left cell: Dan and all the cities stay.
        s->setCells(Sheet::Cells{{1, rows}, tiles ? QList<int>{1, 2} : QList<int>{1, 2, 3}});
        const auto block = await(s->paste(QStringLiteral("p\nq")));
        QVERIFY(block);
        // mid(1) leaves out Ada, who stands above the selection.
        QCOMPARE(s.column(QStringLiteral("name")).mid(1, names.size()), names);
        QCOMPARE(s.column(QStringLiteral("city")).mid(1, cities.size()), cities);
        if (tiles) {
            QCOMPARE(block->rows, (Engine::RowRange{1, 4}));
            QCOMPARE(block->columns, (QList<int>{1, 2}));
        } else {
            QCOMPARE(block->rows, (Engine::RowRange{1, 2}));
            QCOMPARE(block->columns, QList<int>{1});
        }
        QCOMPARE(s.broken(), QString());
    }

    void tilesFourByThree()
    {
        const auto sheet = made(QStringLiteral("grid"),
                                QStringLiteral("SELECT 'x' || range AS a, 'y' AS b, 'z' AS c FROM "
                                               "range(5)"));
        UndoManager undo;
        sheet->setUndoManager(&undo);
        // Rows 0 to 3 of all three columns are selected, so the two lines repeat twice down and
        // three times across. The fifth row, x4yz, lies below and has to stay as it was.
        sheet->setCells(Sheet::Cells{{0, 3}, {0, 1, 2}});
        const auto block = await(sheet->paste(QStringLiteral("1\n2")));
        QVERIFY(block);
        QCOMPARE(block->rows, (Engine::RowRange{0, 3}));
        EditFixture fix{*m_engine};
        QCOMPARE(fix.column(QStringLiteral("SELECT a || b || c FROM grid ORDER BY rowid")),
                 (QStringList{"111", "222", "111", "222", "x4yz"}));
        QCOMPARE(sheet->changes().size(), 1);
        // The paste is recorded as one group of three members and so makes a single undo step.
        QCOMPARE(sheet->changes()[0].get<Sheet::Change::Group>().members.size(), size_t(3));
        QCOMPARE(undo.undoTitle(), QStringLiteral("Undo Paste"));
    }

    void tooWide_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("sentence");
        // The room is counted from the selected column to the last of four: column 2 leaves two,
        // column 3 leaves one, where the sentence turns to "there is". The block is refused whole,
        // without filling the columns that would fit.
        QTest::newRow("3 at the second-to-last")
            << "a\tb\tc" << 2
            << "The clipboard holds 3 columns, and there are 2 from here on. Nothing was pasted.";
        QTest::newRow("2 at the last")
            << "a\tb" << 3
            << "The clipboard holds 2 columns, and there is 1 from here on. Nothing was pasted.";
    }
    void tooWide()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QString, sentence);
        OpenSheet s = open();
        s->setCells(Sheet::Cells{{0, 0}, {column}});
        QVERIFY(!await(s->paste(text)));
        QCOMPARE(s->error(), std::optional(sentence));
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(s.broken(), QString());
    }

    void hiddenColumnsArePassedOver()
    {
        OpenSheet s = open();
        s->setHidden({QStringLiteral("city")});
        // The block starts at name and is two columns wide. With city hidden, the 8 goes on to
        // score, and the result names columns 1 and 3.
        s->setCells(Sheet::Cells{{0, 0}, {1}});
        const auto block = await(s->paste(QStringLiteral("Ana\t8")));
        QVERIFY(block);
        QCOMPARE(block->columns, (QList<int>{1, 3}));
        QCOMPARE(s.column(QStringLiteral("city"))[0], QStringLiteral("Paris"));
        QCOMPARE(s.column(QStringLiteral("score"))[0], QStringLiteral("8.0"));
        QCOMPARE(s.broken(), QString());
    }

    void sameValuesRecordNothing()
    {
        OpenSheet s = open();
        // An earlier error is put in place to show that the paste clears it. Pasting what the
        // cells hold already counts as done and gives a block back, but leaves nothing to undo.
        s->setError(QStringLiteral("earlier"));
        s->setCells(Sheet::Cells{{0, 1}, {1}});
        const auto block = await(s->paste(QStringLiteral("Ada\nBen")));
        QVERIFY(block);
        QVERIFY(s->changes().isEmpty());
        QVERIFY(!s.undo->canUndo());
        QVERIFY(!s->error());
        QCOMPARE(s.broken(), QString());
    }

    void pasteWithNothingSelectedGrows()
    {
        OpenSheet s = open();
        const qint64 version = s->version();
        const auto block = await(s->paste(QStringLiteral("7\tGus\tBonn\n8\tHal\tKiel")));
        QVERIFY(block);
        QCOMPARE(block->rows, (Engine::RowRange{6, 7}));
        QCOMPARE(s->base().rowCount, 8);
        QCOMPARE(s->shown(), s->base());
        // Two added rows raise the version by one: it counts the paste, not the rows.
        QCOMPARE(s->version(), version + 1);
        QVERIFY(s->held().contains(s->version()));
        QCOMPARE(s->added(), 2);
        QCOMPARE(s.column(QStringLiteral("city")).mid(6), (QStringList{"Bonn", "Kiel"}));
        // The new rows' identities run -1, -2, in the order of the pasted lines.
        QCOMPARE(s.fix().ids(s->originTable()).mid(6), (QStringList{"-1", "-2"}));
        QCOMPARE(s.broken(), QString());
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Paste"));
        // Both rows go with one undo. It works on after the call returns, hence the settle before
        // the count.
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s->base().rowCount, 6);
        QCOMPARE(s.column(QStringLiteral("name")),
                 (QStringList{"Ada", "Ben", "Cleo", "Dan", "Eve", "Finn"}));
        QCOMPARE(s.broken(), QString());
    }

    void growingUnderASortAndKeepOnly()
    {
        OpenSheet s = open();
        // Ada and Ben are kept, and the sort below shows them as Ben, Ada.
        await(s->keepOnly({0, 1}));
        settle(*s.sheet);
        s->setSorts({{QStringLiteral("name"), false}});
        settle(*s.sheet);
        const auto block = await(s->paste(QStringLiteral("9\tIda")));
        QVERIFY(block);
        // The pasted row joins the kept ones, so 2 becomes 3; left out of them, it would be
        // missing from the view it was pasted into.
        QCOMPARE(s->keptRows(), std::optional<qint64>(3));
        QCOMPARE(s->shown().rowCount, 3);
        // Ida is put at the end first, though the downward sort would have her on top. The refresh
        // then moves her there.
        QCOMPARE(s.shownColumn(1), (QStringList{"Ben", "Ada", "Ida"}));
        s->refresh();
        settle(*s.sheet);
        QCOMPARE(s.shownColumn(1), (QStringList{"Ida", "Ben", "Ada"}));
        QCOMPARE(s.broken(), QString());
    }

    void refusedBlockTakesAddedRowsOut()
    {
        OpenSheet s = open();
        // With nothing selected the block needs a seventh row, but "seven" is no bigint. The count
        // must be back at 6 and the restructuring over, as if the paste hadn't been asked for.
        QVERIFY(!await(s->paste(QStringLiteral("seven\tGus"))));
        QCOMPARE(s->error(), std::optional(QStringLiteral(
                                 "“seven” doesn't fit id, which holds bigint values. Nothing was "
                                 "changed.")));
        QCOMPARE(s->base().rowCount, 6);
        QVERIFY(s->changes().isEmpty());
        QVERIFY(!s->restructuring());
        QCOMPARE(s.broken(), QString());
    }

    void blockLimit()
    {
        OpenSheet s = open();
        s->setCells(Sheet::Cells{{0, 0}, {1}});
        // One cell over the limit is refused, and exactly 50000 below is taken. The expected
        // numbers go through QLocale, so the digit separators match in any locale.
        QVERIFY(!await(s->paste(tallBlock(50001))));
        QCOMPARE(s->error(),
                 std::optional(QStringLiteral("The clipboard holds %1 cells, and up to %2 are "
                                              "pasted at a time. Nothing was changed.")
                                   .arg(QLocale().toString(50001), QLocale().toString(50000))));
        QCOMPARE(s->base().rowCount, 6);
        const auto block = await(s->paste(tallBlock(50000)));
        QVERIFY(block);
        // Starting at row 0, the block overwrites the six rows and adds 49994.
        QCOMPARE(s->base().rowCount, 50000);
        // The first and the last row are enough to show that no line was lost or shifted: line n
        // has to be at rowid n.
        QCOMPARE(s.fix().column(QStringLiteral("SELECT name FROM %1 WHERE rowid IN (0, 49999) "
                                               "ORDER BY rowid")
                                    .arg(Engine::quote(s.table))),
                 (QStringList{"0", "49999"}));
        QCOMPARE(s->changes().size(), 1);
        // Overwritten cells and added rows form one group, so the single undo below brings back
        // both the six rows and Ada's name.
        QCOMPARE(s->changes()[0].kind(), Sheet::Change::Kind::group);
        QCOMPARE(s.broken(), QString());
        s->undo();
        settle(*s.sheet);
        QCOMPARE(s->base().rowCount, 6);
        QCOMPARE(s.column(QStringLiteral("name"))[0], QStringLiteral("Ada"));
        QCOMPARE(s.broken(), QString());
    }

    void clearing()
    {
        OpenSheet s = open();
        // One cell gives the singular title. The second selection, rows 1 and 2 of name and city,
        // is four cells and gives the plural.
        s->setCells(Sheet::Cells{{0, 0}, {2}});
        await(s->clearCells());
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Clear Cell"));
        s->setCells(Sheet::Cells{{1, 2}, {1, 2}});
        await(s->clearCells());
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Clear Cells"));
        QCOMPARE(s.column(QStringLiteral("city")).mid(0, 3), (QStringList{"∅", "∅", "∅"}));
        // The cells are let go first, so that the row alone is selected.
        s->setCells(std::nullopt);
        s->setSelection({3});
        await(s->clearCells()); // whole rows are not cleared
        QCOMPARE(s->changes().size(), 2);
        // Rows 0 to 50000 make 50001 cells although the table has six rows: the limit counts what
        // is selected, not what exists.
        s->setCells(Sheet::Cells{{0, 50000}, {1}});
        await(s->clearCells());
        QCOMPARE(s->error(),
                 std::optional(QStringLiteral("Up to %1 cells are cleared at a time, "
                                              "and %2 are selected.")
                                   .arg(QLocale().toString(50000), QLocale().toString(50001))));
        QCOMPARE(s.broken(), QString());
    }

    void fillingDown()
    {
        OpenSheet s = open();
        // A single row has no row below it to fill, so nothing is done and nothing recorded.
        QVERIFY(!await(s->fillDown({2}, 2)));
        QVERIFY(s->changes().isEmpty());
        QList<qint64> many;
        // 5001 positions are one over the limit, and their number is refused even though most of
        // them lie past the six rows.
        for (qint64 i = 0; i < 5001; ++i)
            many.append(i);
        QVERIFY(!await(s->fillDown(many, 2)));
        QCOMPARE(s->error(), std::optional(QStringLiteral("Fill Down takes up to %1 rows at a "
                                                          "time.")
                                               .arg(QLocale().toString(5000))));
        QVERIFY(await(s->fillDown({0, 1, 2}, 2)));
        QCOMPARE(s.column(QStringLiteral("city")).mid(0, 4),
                 (QStringList{"Paris", "Paris", "Paris", "Lima"}));
        QCOMPARE(s->changes().last().get<Sheet::Change::Cells>().edits.size(),
                 1); // row 2 held Paris already
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Fill Down"));
        QCOMPARE(s->contentVersion(), 1);
        // A NULL first cell fills NULL.
        QVERIFY(await(s->fillDown({3, 4, 5}, 3)));
        QCOMPARE(s.column(QStringLiteral("score")).mid(3), (QStringList{"∅", "∅", "∅"}));
        // The later fill is undone first, then the earlier. Eve's and Finn's scores and Ben's Oslo
        // have to return.
        s->undo();
        s->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city")),
                 (QStringList{"Paris", "Oslo", "Paris", "Lima", "Oslo", "Rome"}));
        QCOMPARE(s.column(QStringLiteral("score")).mid(3), (QStringList{"∅", "6.0", "1.5"}));
        QCOMPARE(s.broken(), QString());
    }

    void queryResultsTakeNoEdits()
    {
        const Relation relation = await(m_engine->run([](Connection &c) {
            c.execute(QStringLiteral("CREATE OR REPLACE TABLE q AS SELECT 1 AS a"));
            return Engine::describe(QStringLiteral("q"), c);
        }));
        Sheet sheet({.kind = Sheet::Kind::query,
                     .title = QStringLiteral("q"),
                     .base = relation,
                     .engine = *m_engine});
        // The column is an integer, which a file's sheet lets the user edit, so the refusal comes
        // from the sheet's being a query's result.
        QVERIFY(!sheet.canEdit(0));
        QVERIFY(!await(sheet.paste(QStringLiteral("2"))));
        QCOMPARE(failure(sheet.edit(0, 0, QStringLiteral("2"))),
                 QStringLiteral("This cell can't be edited."));
    }
};

TESSARY_TEST(CellEditTests);
#include "CellEditTests.moc"
