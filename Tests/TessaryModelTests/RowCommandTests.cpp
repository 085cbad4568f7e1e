/*
 * Runs the sheet's row commands against a table of six people and checks what each one leaves in
 * the base table, in the view, in the origin ids and on the undo stack. A data-driven slot takes
 * its cases from the slot of the same name ending in _data; open builds a new sheet in the wanted
 * view, the command is awaited, and the names are compared again after an undo and a redo. Row
 * numbers given to a command are positions in the view unless the call says otherwise, while the
 * expected base lists follow the table's own order. The smaller slots cover id numbering, kept
 * rows and refusals.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

using Rowset = QList<qint64>;
// QTest::addColumn and QFETCH handle a column by its metatype, so the row list is declared as one
// under its alias.
Q_DECLARE_METATYPE(Rowset)

// Add Row, Delete Rows and Duplicate Rows through a sheet over people.csv, plain, filtered to
// Oslo or sorted by name from Z to A; every case checks dense rowids and the origin table.
class RowCommandTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Goes up with each open, so sheets sharing m_engine load into different tables: rows_1,
    // rows_2 and so on.
    int m_tables = 0;

    // Any view name other than "oslo" and "sorted", "plain" included, leaves the sheet unfiltered
    // and unsorted.
    OpenSheet open(const QString &view)
    {
        OpenSheet s(*m_engine, fixture(QStringLiteral("people.csv")),
                    QStringLiteral("rows_%1").arg(++m_tables));
        if (view == QLatin1StringView("oslo")) {
            // Ben and Eve pass this filter, so shown rows 0 and 1 stand for base rows 1 and 4. The
            // filter is followed by an explicit refresh; the sort below is set without one.
            s->setFilters({Filter(QStringLiteral("city"), Filter::Operation::equals,
                                  QStringLiteral("Oslo"))});
            s->refresh();
        } else if (view == QLatin1StringView("sorted")) {
            s->setSorts({{QStringLiteral("name"), false}});
        }
        // The tests go on to use positions in the view, so it has to be loaded before the sheet is
        // handed out.
        settle(*s.sheet);
        return s;
    }

    // Splits lists of ids as well as names, because ids are compared as text too. A "∅" in a list
    // is a NULL cell, which is what a new row's name holds.
    static QStringList names(const QString &list) { return list.split(u','); }

private Q_SLOTS:
    void addRow_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<Rowset>("selection");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("base");  // names in base order after the add
        QTest::addColumn<QString>("shown"); // names on show after the add
        QTest::addColumn<QString>("ids");
        // The position in the view where the new row turns up, which differs from its base row
        // under a filter.
        QTest::addColumn<qint64>("arrival");
        // Ben is row 1, so the new row takes base row 2 and Cleo moves down to 3. The id -1 marks
        // the added row; the others keep the ids 0 to 5 they were loaded with.
        QTest::newRow("after the one selected row")
            << "plain" << Rowset{1} << false << "Ada,Ben,∅,Cleo,Dan,Eve,Finn"
            << "Ada,Ben,∅,Cleo,Dan,Eve,Finn"
            << "0,1,-1,2,3,4,5" << qint64(2);
        QTest::newRow("after the last row")
            << "plain" << Rowset{5} << false << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "0,1,2,3,4,5,-1" << qint64(6);
        // With two rows selected there is no single row to follow, so the new one goes last, just
        // as with no selection.
        QTest::newRow("two selected go to the end")
            << "plain" << Rowset{1, 3} << false << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "0,1,2,3,4,5,-1" << qint64(6);
        QTest::newRow("none selected")
            << "plain" << Rowset{} << false << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "0,1,2,3,4,5,-1" << qint64(6);
        QTest::newRow("at the end") << "plain" << Rowset{1} << true << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
                                    << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
                                    << "0,1,2,3,4,5,-1" << qint64(6);
        // Shown row 0 is Ben, yet the new row goes to the end of the table and not after him. It
        // stays on show although its empty city doesn't match the filter, and arrives at 2, behind
        // shown rows 0 and 1.
        QTest::newRow("under a filter, after a selection")
            << "oslo" << Rowset{0} << false << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "Ben,Eve,∅"
            << "0,1,2,3,4,5,-1" << qint64(2);
        QTest::newRow("under a filter, at the end")
            << "oslo" << Rowset{} << true << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "Ben,Eve,∅"
            << "0,1,2,3,4,5,-1" << qint64(2);
        // Dan is shown row 2 here. The new row is still last in both orders: the view doesn't sort
        // it into place, so base and view agree on position 6.
        QTest::newRow("under a sort")
            << "sorted" << Rowset{2} << false << "Ada,Ben,Cleo,Dan,Eve,Finn,∅"
            << "Finn,Eve,Dan,Cleo,Ben,Ada,∅"
            << "0,1,2,3,4,5,-1" << qint64(6);
    }
    void addRow()
    {
        QFETCH(QString, view);
        QFETCH(Rowset, selection);
        QFETCH(bool, atEnd);
        QFETCH(QString, base);
        QFETCH(QString, shown);
        QFETCH(QString, ids);
        QFETCH(qint64, arrival);
        OpenSheet s = open(view);
        s->setSelection(selection);
        // Read after the selection is set, so that the comparison below measures the add alone:
        // one add must raise the version by exactly one.
        const qint64 version = s->version();
        QVERIFY(await(s->addRow(atEnd)));
        QCOMPARE(s.column(QStringLiteral("name")), names(base));
        QCOMPARE(s.shownColumn(1), names(shown));
        QCOMPARE(s.fix().ids(s->originTable()), names(ids));
        QCOMPARE(s->arrival(), std::optional<qint64>(arrival));
        QCOMPARE(s->version(), version + 1);
        // Awaiting addRow is enough for these checks: there is no settle in between, so the
        // restructuring has to be over by the time the task returns.
        QVERIFY(!s->restructuring());
        QVERIFY(s->moved());
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Add Row"));
        QCOMPARE(s.broken(), QString());

        // Nothing is awaited for undo or redo, so settle has to run before the table is read.
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names("Ada,Ben,Cleo,Dan,Eve,Finn"));
        QCOMPARE(s.broken(), QString());
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names(base));
        QCOMPARE(s.broken(), QString());
    }

    void identitiesCountOn()
    {
        OpenSheet s = open(QStringLiteral("plain"));
        QVERIFY(await(s->addRow(true)));
        QVERIFY(await(s->addRow(true)));
        QVERIFY(await(s->duplicateRows({0, 1, 2})));
        // The two adds take -1 and -2 at the end. The copies of rows 0 to 2 then carry on with -3,
        // -4 and -5 and go in after row 2, so ids reflect the order of creation and not the
        // position. A number used twice would make two rows indistinguishable in the origin table.
        QCOMPARE(s.fix().ids(s->originTable()), names("0,1,2,-3,-4,-5,3,4,5,-1,-2"));
        // Added rows and copies count together: 2 + 3.
        QCOMPARE(s->added(), 5);
        QCOMPARE(s.broken(), QString());
    }

    void duplicate_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<Rowset>("rows");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("arrival");
        QTest::addColumn<QString>("name");
        // Copies go in as one block after the lowest chosen row, not each beside its source: rows
        // 1 and 4 give Ben and Eve at 5 and 6, and Finn moves to 7. The arrival is the first
        // copy's position.
        QTest::newRow("after the last chosen row")
            << "plain" << Rowset{1, 4} << "Ada,Ben,Cleo,Dan,Eve,Ben,Eve,Finn"
            << "Ada,Ben,Cleo,Dan,Eve,Ben,Eve,Finn" << qint64(5) << "Duplicate Rows";
        QTest::newRow("the last row")
            << "plain" << Rowset{2, 5} << "Ada,Ben,Cleo,Dan,Eve,Finn,Cleo,Finn"
            << "Ada,Ben,Cleo,Dan,Eve,Finn,Cleo,Finn" << qint64(6) << "Duplicate Rows";
        QTest::newRow("one row") << "plain" << Rowset{0} << "Ada,Ada,Ben,Cleo,Dan,Eve,Finn"
                                 << "Ada,Ada,Ben,Cleo,Dan,Eve,Finn" << qint64(1) << "Duplicate Row";
        // Shown rows 0 and 1 are Finn and Eve, so the copies are appended in that order, the
        // reverse of their order in the table.
        QTest::newRow("under a sort, in the view's order")
            << "sorted" << Rowset{0, 1} << "Ada,Ben,Cleo,Dan,Eve,Finn,Finn,Eve"
            << "Finn,Eve,Dan,Cleo,Ben,Ada,Finn,Eve" << qint64(6) << "Duplicate Rows";
        // Shown row 1 is Eve, base row 4. Her copy becomes base row 6 but shown row 2, after Ben
        // and Eve.
        QTest::newRow("under a filter") << "oslo" << Rowset{1} << "Ada,Ben,Cleo,Dan,Eve,Finn,Eve"
                                        << "Ben,Eve,Eve" << qint64(2) << "Duplicate Row";
    }
    void duplicate()
    {
        QFETCH(QString, view);
        QFETCH(Rowset, rows);
        QFETCH(QString, base);
        QFETCH(QString, shown);
        QFETCH(qint64, arrival);
        QFETCH(QString, name);
        OpenSheet s = open(view);
        QVERIFY(await(s->duplicateRows(rows)));
        QCOMPARE(s.column(QStringLiteral("name")), names(base));
        QCOMPARE(s.shownColumn(1), names(shown));
        QCOMPARE(s->arrival(), std::optional<qint64>(arrival));
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo ") + name);
        QCOMPARE(s->added(), rows.size());
        QCOMPARE(s.broken(), QString());
        // Copies are recorded as a kind of change of their own, and the command's entry must be
        // the latest one.
        const Sheet::Change change = s->changes().last();
        QCOMPARE(change.kind(), Sheet::Change::Kind::duplicated);

        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names("Ada,Ben,Cleo,Dan,Eve,Finn"));
        QCOMPARE(s.broken(), QString());
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names(base));
        QCOMPARE(s.broken(), QString());
    }

    void deleteRows_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<Rowset>("rows");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("name");
        // The rows come out of order and form two runs, 2 to 4 and 0 alone. Ben and Finn are left
        // with ids 1 and 5, although their rowids close up to 0 and 1.
        QTest::newRow("runs of rows") << "plain" << Rowset{2, 3, 4, 0} << "Ben,Finn"
                                      << "1,5"
                                      << "Delete Rows";
        QTest::newRow("one row") << "plain" << Rowset{5} << "Ada,Ben,Cleo,Dan,Eve"
                                 << "0,1,2,3,4"
                                 << "Delete Row";
        // From Z to A, shown rows 0 and 2 are Finn and Dan, so base rows 5 and 3 must go.
        QTest::newRow("through a sorted view") << "sorted" << Rowset{0, 2} << "Ada,Ben,Cleo,Eve"
                                               << "0,1,2,4"
                                               << "Delete Rows";
        QTest::newRow("through a filter") << "oslo" << Rowset{1} << "Ada,Ben,Cleo,Dan,Finn"
                                          << "0,1,2,3,5"
                                          << "Delete Row";
    }
    void deleteRows()
    {
        QFETCH(QString, view);
        QFETCH(Rowset, rows);
        QFETCH(QString, base);
        QFETCH(QString, ids);
        QFETCH(QString, name);
        OpenSheet s = open(view);
        QVERIFY(await(s->deleteRows(rows)));
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names(base));
        QCOMPARE(s.fix().ids(s->originTable()), names(ids));
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo ") + name);
        QCOMPARE(s.broken(), QString());

        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names("Ada,Ben,Cleo,Dan,Eve,Finn"));
        // Undo has to bring back the original ids along with the names; rows restored as new ones
        // would carry other ids.
        QCOMPARE(s.fix().ids(s->originTable()), names("0,1,2,3,4,5"));
        QCOMPARE(s.broken(), QString());
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), names(base));
        QCOMPARE(s.broken(), QString());
    }

    void deleteOfTableNamesBaseRows()
    {
        OpenSheet s = open(QStringLiteral("oslo"));
        // Base row 0 is Ada, whom the filter hides; the shown row 0 is Ben.
        QVERIFY(await(s->deleteRows(QList<Engine::RowRange>{{0, 0}}, true)));
        settle(*s.sheet);
        // The flag makes the range count base rows. Read through the view, row 0 would have taken
        // Ben instead of Ada.
        QCOMPARE(s.column(QStringLiteral("name")), names("Ben,Cleo,Dan,Eve,Finn"));
        QCOMPARE(s.shownColumn(1), names("Ben,Eve"));
        QCOMPARE(s.broken(), QString());
    }

    void keptRowsTakeNewRows()
    {
        OpenSheet s = open(QStringLiteral("plain"));
        await(s->keepOnly({0, 1}));
        settle(*s.sheet);
        QCOMPARE(s->keptRows(), std::optional<qint64>(2));
        QVERIFY(await(s->addRow(true)));
        QVERIFY(await(s->duplicateRows({0})));
        // The list of kept rows has to grow with the table: 2 kept, 1 added and 1 copied make 4.
        QCOMPARE(s->keptRows(), std::optional<qint64>(4));
        // Reloading the view shows that the new rows really are on the kept list; otherwise they
        // would vanish here, and only Ada and Ben would be left.
        s->refresh();
        settle(*s.sheet);
        QCOMPARE(s.shownColumn(1), names("Ada,Ben,∅,Ada"));
        QCOMPARE(s.broken(), QString());
    }

    void aNameDroppedAndMadeAgainStays()
    {
        OpenSheet s = open(QStringLiteral("plain"));
        await(s->keepOnly({0, 1}));
        settle(*s.sheet);
        // The drop of the kept list is still on its way when the list is made again.
        s->showAllRows();
        // Row 2 is Cleo among all rows; the earlier list of two had no such row.
        await(s->keepOnly({2}));
        settle(*s.sheet);
        QVERIFY(await(s->addRow(true)));
        s->refresh();
        settle(*s.sheet);
        // Cleo and the added row. If the late drop took the new list with it, neither this count
        // nor the view would hold.
        QCOMPARE(s->keptRows(), std::optional<qint64>(2));
        QCOMPARE(s.shownColumn(1), names("Cleo,∅"));
        QCOMPARE(s.broken(), QString());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("a query result") << "query";
        QTest::newRow("while saving") << "saving";
        QTest::newRow("nothing given") << "empty";
    }
    void refused()
    {
        QFETCH(QString, why);
        std::unique_ptr<Sheet> query;
        OpenSheet s = open(QStringLiteral("plain"));
        Sheet *sheet = s.sheet.get();
        if (why == QLatin1StringView("query")) {
            // Built over the same base table as the open sheet, so the kind is what sets it apart.
            query = std::make_unique<Sheet>(Sheet::Setup{.kind = Sheet::Kind::query,
                                                         .title = QStringLiteral("Query"),
                                                         .base = s->base(),
                                                         .engine = *m_engine});
            sheet = query.get();
        } else if (why == QLatin1StringView("saving")) {
            s->setSaving(true);
        }
        const bool empty = why == QLatin1StringView("empty");
        // addRow takes no rows, so "nothing given" doesn't apply to it; on this plain sheet it
        // would succeed and spoil the checks below.
        if (!empty)
            QVERIFY(!await(sheet->addRow(true)));
        QVERIFY(!await(sheet->duplicateRows(empty ? Rowset{} : Rowset{0})));
        QVERIFY(!await(sheet->deleteRows(empty ? Rowset{} : Rowset{0})));
        // A refusal is quiet: it returns false, records no change and raises no error.
        QVERIFY(sheet->changes().isEmpty());
        QVERIFY(!sheet->error());
        QCOMPARE(s.column(QStringLiteral("name")), names("Ada,Ben,Cleo,Dan,Eve,Finn"));
        QCOMPARE(s.broken(), QString());
    }
};

TESSARY_TEST(RowCommandTests);
#include "RowCommandTests.moc"
