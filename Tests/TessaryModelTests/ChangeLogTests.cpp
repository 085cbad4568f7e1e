/*
 * The cases drive a sheet through edits, pastes, undo and redo on one shared engine, each on a
 * table of its own. Outside a save, a step moves between the sheet's changes and undone lists at
 * once and reaches the table later from a queue, so the lists can be checked before settle but
 * cell values only after it. Steps are started on the sheet itself or through the window's undo
 * manager, and both must stay in agreement. The naming and flattening cases need no table: they
 * call static functions on hand-built changes.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

// The change log of a sheet: undo names, order, redo, and what undo waits for, through the
// real engine and the window's undo manager.
class ChangeLogTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Raised before each use, so the tables are log_1, log_2 and so on, and no case meets a table
    // that an earlier one left in the shared engine.
    int m_tables = 0;

    OpenSheet open()
    {
        return OpenSheet(*m_engine, fixture(QStringLiteral("people.csv")),
                         QStringLiteral("log_%1").arg(++m_tables));
    }

private Q_SLOTS:
    // For rows the count picks the form: added with 1 gives Add Row, with 3 it gives Add Rows.
    // Cell lists and groups have no fixed name and return the text they were built with.
    void names_data()
    {
        QTest::addColumn<Sheet::Change>("change");
        QTest::addColumn<QString>("name");
        QTest::newRow("cell") << Sheet::Change::cell({}) << "Edit Cell";
        QTest::newRow("one added") << Sheet::Change::added(0, -1, 1) << "Add Row";
        QTest::newRow("added") << Sheet::Change::added(0, -1, 3) << "Add Rows";
        QTest::newRow("one deleted") << Sheet::Change::deleted("b", 1) << "Delete Row";
        QTest::newRow("deleted") << Sheet::Change::deleted("b", 2) << "Delete Rows";
        QTest::newRow("one duplicated") << Sheet::Change::duplicated(0, 1, "b") << "Duplicate Row";
        QTest::newRow("duplicated") << Sheet::Change::duplicated(0, 2, "b") << "Duplicate Rows";
        QTest::newRow("column added") << Sheet::Change::columnAdded("c", 1, -1) << "Add Column";
        QTest::newRow("column deleted")
            << Sheet::Change::columnDeleted("b", "c", 1, 0) << "Delete Column";
        QTest::newRow("column made") << Sheet::Change::columnMade("b", "c", 1, -2) << "Add Column";
        QTest::newRow("column renamed")
            << Sheet::Change::columnRenamed("a", "b") << "Rename Column";
        QTest::newRow("column moved") << Sheet::Change::columnMoved(0, 2) << "Move Column";
        QTest::newRow("cells") << Sheet::Change::cells({}, "Paste") << "Paste";
        QTest::newRow("group") << Sheet::Change::group({}, "Fill Down") << "Fill Down";
    }
    void names()
    {
        QFETCH(Sheet::Change, change);
        QFETCH(QString, name);
        QCOMPARE(Sheet::name(change), name);
    }

    void flatKeepsOrder()
    {
        const Sheet::Edit inFile{0, 4, 1, QStringLiteral("x"), std::nullopt};
        const Sheet::Edit added{7, -2, -1, QStringLiteral("y"), std::nullopt};
        // This edit carries 6 and -1, the same pair as the added change in the group below, so the
        // group fills the row it adds. The added step must therefore stay ahead of the cells step
        // once flattened.
        const Sheet::Edit newRow{6, -1, 0, QStringLiteral("z"), std::nullopt};
        const auto group = Sheet::Change::group(
            {Sheet::Change::added(6, -1, 1), Sheet::Change::cells({newRow, added}, "Paste")},
            "Paste");
        const QList<Sheet::Change> flat = Sheet::flat(QList<Sheet::Change>{
            Sheet::Change::cell(inFile), group, Sheet::Change::deleted("bin", 1)});
        // The group gives its two members and no entry of its own: 1 cell + 2 members + 1 deletion
        // = 4.
        QCOMPARE(flat.size(), 4);
        QCOMPARE(flat[1].kind(), Sheet::Change::Kind::added);
        QCOMPARE(flat[2].kind(), Sheet::Change::Kind::cells);
        // A cells change is not split further, and its edits keep the order they were given in.
        QCOMPARE(flat[2].get<Sheet::Change::Cells>().edits, (QList<Sheet::Edit>{newRow, added}));
        QCOMPARE(flat[3].kind(), Sheet::Change::Kind::deleted);
    }

    void editUndoRedo()
    {
        OpenSheet s = open();
        const Cell written = await(s->edit(1, 1, QStringLiteral("Bea")));
        QCOMPARE(written, Cell(QStringLiteral("Bea")));
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Edit Cell"));
        QCOMPARE(s->pending(), QStringLiteral("1 change"));
        const Sheet::Ledger ledger = s->ledger();
        QCOMPARE(ledger.edits.size(), 1);
        // The first number is the row's identity, which for a row of the file equals its position;
        // added rows use negative ones, as addedRowsUndoAndRedo shows.
        QCOMPARE(ledger.edits[0], (Sheet::Ledger::Entry{1, 1, QStringLiteral("Bea")}));

        // Both counters are read after the edit, so the checks below measure what the undo alone
        // adds to them.
        const qint64 content = s->contentVersion();
        const qint64 version = s->version();
        s.undo->undo();
        QCOMPARE(s->changes().size(), 0); // the log shows the step at once
        QCOMPARE(s->undone().size(), 1);
        // The undo has only been queued so far; reading the column before the queue drains could
        // still give Bea.
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name"))[1], QStringLiteral("Ben"));
        QCOMPARE(s.undo->redoTitle(), QStringLiteral("Redo Edit Cell"));
        QCOMPARE(s->contentVersion(), content + 1); // the base on show: redrawn in place
        QCOMPARE(s->version(), version);

        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name"))[1], QStringLiteral("Bea"));
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Edit Cell"));
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.broken(), QString());
    }

    // Both edits hit the same cell, so the order shows in the result. Paris became Rome, then
    // Bern; undoing in order writes Rome, then Paris. Run the other way round, the steps would end
    // on Rome.
    void twoFastUndosInOrder()
    {
        OpenSheet s = open();
        await(s->edit(0, 2, QStringLiteral("Rome")));
        await(s->edit(0, 2, QStringLiteral("Bern")));
        s.undo->undo();
        s.undo->undo();
        QCOMPARE(s->undone().size(), 2);
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city"))[0], QStringLiteral("Paris"));
        // No settle between the two, so the redos queue up as the undos did: Rome first, then
        // Bern.
        s->redo();
        s->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city"))[0], QStringLiteral("Bern"));
        QCOMPARE(s.broken(), QString());
    }

    void newEditEndsRedo()
    {
        OpenSheet s = open();
        await(s->edit(0, 1, QStringLiteral("A")));
        s->undo();
        settle(*s.sheet);
        await(s->edit(0, 1, QStringLiteral("B")));
        // The sheet and the undo manager each hold redo state, and a new edit has to clear both,
        // or the menu would offer a step the sheet no longer has.
        QVERIFY(s->undone().isEmpty());
        QVERIFY(!s.undo->canRedo());
        s->redo(); // nothing to redo
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name"))[0], QStringLiteral("B"));
        QCOMPARE(s.broken(), QString());
    }

    void undoUnderASortRefreshes()
    {
        OpenSheet s = open();
        // False sorts descending, so shown row 0 is base row 5. The edit takes the shown position,
        // while column() reads in base order, hence index 5 below.
        s->setSorts({{QStringLiteral("name"), false}});
        settle(*s.sheet);
        await(s->edit(0, 1, QStringLiteral("Zed"))); // shown first: Finn
        QCOMPARE(s.column(QStringLiteral("name"))[5], QStringLiteral("Zed"));
        const qint64 version = s->version();
        s->undo();
        settle(*s.sheet);
        // Unlike the undo without a sort, this one raises the version: a changed name can move its
        // row, so redrawing in place is not enough.
        QCOMPARE(s->version(), version + 1);
        QCOMPARE(s.column(QStringLiteral("name"))[5], QStringLiteral("Finn"));
        QCOMPARE(s.broken(), QString());
    }

    void undoWaitsForTheSave()
    {
        OpenSheet s = open();
        await(s->edit(2, 1, QStringLiteral("Cleopatra")));
        s->setSaving(true);
        s->undo();
        // The save may still be writing the change: it stays in the log until the step runs.
        QCOMPARE(s->changes().size(), 1);
        // Gives the queued undo up to 20 rounds of the event loop to run. A step that ignored the
        // saving flag would have the chance to show itself in the two checks that follow.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QVERIFY(!s->queued().isFinished());
        QCOMPARE(s.column(QStringLiteral("name"))[2], QStringLiteral("Cleopatra"));
        // The flag must fall before settle, because the queued step does not run while it is set.
        s->setSaving(false);
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name"))[2], QStringLiteral("Cleo"));
        QCOMPARE(s->changes().size(), 0);
        QCOMPARE(s->undone().size(), 1);
        QCOMPARE(s.broken(), QString());
    }

    void pasteOverTwoColumnsUndoesInOneStep()
    {
        OpenSheet s = open();
        // The 2 by 2 text starts at row 1, column 1: name gets X and Z, city gets Y and W.
        s->setCells(Sheet::Cells{{1, 2}, {1, 2}});
        const auto block = await(s->paste(QStringLiteral("X\tY\nZ\tW")));
        QVERIFY(block);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s->changes()[0].kind(), Sheet::Change::Kind::group);
        // Two columns make two members inside one log entry, so a single undo brings back all four
        // cells.
        QCOMPARE(s->changes()[0].get<Sheet::Change::Group>().members.size(), size_t(2));
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Paste"));
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")).mid(1, 2), (QStringList{"Ben", "Cleo"}));
        QCOMPARE(s.column(QStringLiteral("city")).mid(1, 2), (QStringList{"Oslo", "Paris"}));
        QCOMPARE(s.undo->redoTitle(), QStringLiteral("Redo Paste"));
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city")).mid(1, 2), (QStringList{"Y", "W"}));
        QCOMPARE(s.broken(), QString());
    }

    void addedRowsUndoAndRedo()
    {
        OpenSheet s = open();
        // With no cells selected, the pasted lines become new rows at the end, 6 + 2 = 8.
        const auto block = await(s->paste(QStringLiteral("7\tGus\n8\tHal")));
        QVERIFY(block);
        QCOMPARE(s->base().rowCount, 8);
        QCOMPARE(s->changes().size(), 1);
        const qint64 version = s->version();
        s->undo();
        settle(*s.sheet);
        QCOMPARE(s->base().rowCount, 6);
        QCOMPARE(s->shown(), s->base());
        QCOMPARE(s->version(), version + 1);
        // The rows at 6 and 7 are gone, so the place to land on is the last row left, 5.
        QCOMPARE(s->arrival(), std::optional<qint64>(5));
        QCOMPARE(s.broken(), QString());
        s->redo();
        settle(*s.sheet);
        QCOMPARE(s->base().rowCount, 8);
        QCOMPARE(s.column(QStringLiteral("name")).mid(6), (QStringList{"Gus", "Hal"}));
        // Redo brings the rows back under the identities -1 and -2, which later steps and the
        // ledger refer to; fresh numbers would break that link.
        QCOMPARE(s.fix().ids(s->originTable()),
                 (QStringList{"0", "1", "2", "3", "4", "5", "-1", "-2"}));
        QCOMPARE(s.broken(), QString());
        // Saving writes the new rows' cells by their identities.
        const Sheet::Ledger ledger = s->ledger();
        QVERIFY(ledger.edits.contains((Sheet::Ledger::Entry{-2, 1, QStringLiteral("Hal")})));
        QVERIFY(ledger.spent.isEmpty());
    }

    void rowUndoUnderAFilterRefreshes()
    {
        OpenSheet s = open();
        s->setFilters(
            {Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Oslo"))});
        s->refresh();
        settle(*s.sheet);
        // The new row matches the filter, so the view grows from the two Oslo rows to three, and
        // the undo has to take it out of the view as well as out of the base.
        QVERIFY(await(s->paste(QStringLiteral("9\tIda\tOslo"))));
        QCOMPARE(s->shown().rowCount, 3);
        s->undo();
        settle(*s.sheet);
        QVERIFY(!s->arrival());
        QCOMPARE(s->shown().name, s->viewTable());
        QCOMPARE(s.shownColumn(1), (QStringList{"Ben", "Eve"}));
        QCOMPARE(s.broken(), QString());
    }

    // Undo and redo steps of cell edits queued behind one another land together, each cell
    // ending as the last step wrote it; when the batch fails, every step of it goes back.
    void queuedCellStepsLandTogether()
    {
        OpenSheet s = open();
        const QStringList cities = s.column(QStringLiteral("city"));
        const QStringList names = s.column(QStringLiteral("name"));
        await(s->edit(0, 2, QStringLiteral("Rome")));
        await(s->edit(0, 2, QStringLiteral("Bern")));
        await(s->edit(2, 1, QStringLiteral("Zoe")));
        await(s->edit(3, 2, QStringLiteral("Kyiv")));
        // All six steps are queued before any settle. City 0 goes through Rome, Paris, Rome and
        // Bern, while the edits to name 2 and city 3 are only undone, so Bern is the one
        // difference from the start.
        for (int i = 0; i < 4; ++i)
            s.undo->undo();
        s.undo->redo();
        s.undo->redo();
        QCOMPARE(s->changes().size(), 2);
        QCOMPARE(s->undone().size(), 2);
        settle(*s.sheet);
        QStringList city = cities;
        city[0] = QStringLiteral("Bern");
        QCOMPARE(s.column(QStringLiteral("city")), city);
        QCOMPARE(s.column(QStringLiteral("name")), names);
        // The two steps still undone come back in the order they were made: Zoe, then Kyiv.
        s.undo->redo();
        s.undo->redo();
        settle(*s.sheet);
        city[3] = QStringLiteral("Kyiv");
        QStringList name = names;
        name[2] = QStringLiteral("Zoe");
        QCOMPARE(s.column(QStringLiteral("city")), city);
        QCOMPARE(s.column(QStringLiteral("name")), name);

        // Only the undo of Zoe needs this column, yet its failure must also hold back the two city
        // steps batched with it.
        await(m_engine->execute(
            QStringLiteral("ALTER TABLE %1 DROP COLUMN name").arg(Engine::quote(s.table))));
        for (int i = 0; i < 4; ++i)
            s.undo->undo();
        settle(*s.sheet);
        // The first step, on an idle queue, ran alone and wrote its cell; the three queued
        // behind it went as one and failed together.
        QCOMPARE(s->changes().size(), 3);
        QCOMPARE(s->undone().size(), 1);
        QVERIFY(s->error());
        // value() gives an empty string where an index past the end would assert, so a failed read
        // of the column shows as a mismatch.
        QCOMPARE(s.column(QStringLiteral("city")).value(3), cities.value(3));
    }

    void failedUndoPutsTheChangeBack()
    {
        OpenSheet s = open();
        await(s->edit(0, 3, QStringLiteral("2.5")));
        // The table loses the edited column behind the sheet's back.
        await(m_engine->execute(
            QStringLiteral("ALTER TABLE %1 DROP COLUMN score").arg(Engine::quote(s.table))));
        s->undo();
        settle(*s.sheet);
        // The undo had moved the change to the undone list when it was queued; the failure must
        // move it back, so that the log still describes what the table holds.
        QCOMPARE(s->changes().size(), 1);
        QVERIFY(s->undone().isEmpty());
        QVERIFY(s->error());
        QCOMPARE(s.broken(), QString());
    }
};

// Q_OBJECT in a source file needs its .moc included after the class, as below.
TESSARY_TEST(ChangeLogTests);
#include "ChangeLogTests.moc"
