/*
 * A command written as text, such as "move 0 2", is turned into a call on the sheet, awaited, and
 * then undone and redone, with the column names, slots and view settings compared at each stage.
 * Slots list, by present position, where each column came from: 0 and up for the columns the table
 * started with, -1, -2 and so on for added ones in the order they were made. The remaining cases
 * cover generated names, refused commands, blanks around names and a sheet without a view. Values
 * are compared after settle, since undo and redo only queue their work.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

using Slots = QList<int>;
// The test data hands this list over by meta-type, both in addColumn and in QFETCH.
Q_DECLARE_METATYPE(Slots)

// Add, Delete, Rename and Move Column through a sheet over people.csv whose view is filtered on
// city, sorted on name and hides score, so every command has something to carry along; each
// case is undone and redone, and checks dense rowids and the origin table.
class ColumnCommandTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Numbers the tables columns_1, columns_2 and so on, so cases on the shared engine do not
    // collide.
    int m_tables = 0;

    OpenSheet open()
    {
        return OpenSheet(*m_engine, fixture(QStringLiteral("people.csv")),
                         QStringLiteral("columns_%1").arg(++m_tables));
    }

    // Reads the base, not the shown table, so the result is the column order of the table itself,
    // hidden columns included.
    static QStringList names(const Sheet &sheet)
    {
        QStringList list;
        for (const ColumnInfo &column : sheet.base().columns)
            list.append(column.name);
        return list;
    }

    // "filter column|sort column|hidden names", sorted.
    static QString following(const Sheet &sheet)
    {
        // With no filter the text starts with the bar, as in "|name|score"; commands() relies on
        // that to tell how many rows to expect.
        QStringList filters;
        for (const Filter &filter : sheet.filters())
            filters.append(filter.column);
        QStringList sorts;
        for (const Sort &sort : sheet.sorts())
            sorts.append(sort.column);
        QStringList hidden = sheet.hidden().values();
        // Filters and sorts keep their own order, which has a meaning. The hidden names have none,
        // so they are sorted to make the text comparable.
        hidden.sort();
        return filters.join(u',') + u'|' + sorts.join(u',') + u'|' + hidden.join(u',');
    }

    // Both parameters are references held by a coroutine, so the sheet and the text must outlive
    // the task. The caller does this by awaiting it in the same expression that creates it.
    static QCoro::Task<bool> run(Sheet &sheet, const QString &which)
    {
        const QStringList parts = which.split(u' ');
        const QString verb = parts[0];
        if (verb == QLatin1StringView("add")) {
            // "add end" passes no position and "add 1" passes 1, meaning behind column 1, so that
            // the new column lands at index 2.
            const std::optional<int> after = parts[1] == QLatin1StringView("end")
                                                 ? std::nullopt
                                                 : std::optional(parts[1].toInt());
            auto task = sheet.addColumn(after);
            // The result is the new column's name, or nothing on failure; only whether there is
            // one matters here.
            co_return bool(co_await std::move(task));
        }
        if (verb == QLatin1StringView("delete")) {
            auto task = sheet.deleteColumn(parts[1].toInt());
            co_return co_await std::move(task);
        }
        if (verb == QLatin1StringView("rename")) {
            // The name is padded with two spaces and a tab, so each rename row also checks
            // trimming: "  town\t" has to end up as town.
            auto task = sheet.renameColumn(parts[1].toInt(),
                                           QStringLiteral("  ") + parts[2] + QStringLiteral("\t"));
            co_return co_await std::move(task);
        }
        // Any other verb is taken as a move, which needs two numbers: from and to.
        auto task = sheet.moveColumn(parts[1].toInt(), parts[2].toInt());
        co_return co_await std::move(task);
    }

private Q_SLOTS:
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("columns"); // after the command
        QTest::addColumn<Slots>("slots");
        QTest::addColumn<QString>("follows");     // filters, sorts, hidden after the command
        // Differs from the column before it for renames alone. Undoing a rename gives the view its
        // old name back, whereas a filter, sort or hidden mark lost with a deleted column stays
        // lost when the column returns.
        QTest::addColumn<QString>("followsUndo"); // and after its undo
        QTest::addColumn<QString>("name");
        const QString all = QStringLiteral("city|name|score");
        QTest::newRow("add after a column")
            << "add 1"
            << "id,name,column,city,score" << Slots{0, 1, -1, 2, 3} << all << all << "Add Column";
        QTest::newRow("add after the last column")
            << "add 3"
            << "id,name,city,score,column" << Slots{0, 1, 2, 3, -1} << all << all << "Add Column";
        QTest::newRow("add at the end")
            << "add end"
            << "id,name,city,score,column" << Slots{0, 1, 2, 3, -1} << all << all << "Add Column";
        // The filter goes with its column, since the view could no longer be queried by it; the
        // sort and the hidden name stay.
        QTest::newRow("delete the filtered column")
            << "delete 2"
            << "id,name,score" << Slots{0, 1, 3} << "|name|score"
            << "|name|score"
            << "Delete Column";
        QTest::newRow("delete the sorted column")
            << "delete 1"
            << "id,city,score" << Slots{0, 2, 3} << "city||score"
            << "city||score"
            << "Delete Column";
        QTest::newRow("delete the hidden column")
            << "delete 3"
            << "id,name,city" << Slots{0, 1, 2} << "city|name|"
            << "city|name|"
            << "Delete Column";
        QTest::newRow("rename the filtered column") << "rename 2 town"
                                                    << "id,name,town,score" << Slots{0, 1, 2, 3}
                                                    << "town|name|score" << all << "Rename Column";
        QTest::newRow("rename the sorted column") << "rename 1 who"
                                                  << "id,who,city,score" << Slots{0, 1, 2, 3}
                                                  << "city|who|score" << all << "Rename Column";
        QTest::newRow("rename the hidden column") << "rename 3 points"
                                                  << "id,name,city,points" << Slots{0, 1, 2, 3}
                                                  << "city|name|points" << all << "Rename Column";
        // The target is the index the column ends at: id leaves 0, name and city close up, and id
        // stands at 2, which gives the slots 1, 2, 0, 3.
        QTest::newRow("move right")
            << "move 0 2"
            << "name,city,id,score" << Slots{1, 2, 0, 3} << all << all << "Move Column";
        QTest::newRow("move left")
            << "move 3 0"
            << "score,id,name,city" << Slots{3, 0, 1, 2} << all << all << "Move Column";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, columns);
        QFETCH(Slots, slots);
        QFETCH(QString, follows);
        QFETCH(QString, followsUndo);
        QFETCH(QString, name);
        OpenSheet s = open();
        s->setFilters(
            {Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Paris"))});
        s->setSorts({{QStringLiteral("name"), false}});
        s->setHidden({QStringLiteral("score")});
        settle(*s.sheet);
        // The filter leaves two rows, so 1 is the last of them. The same position is expected as
        // the arrival after the command, even where deleting city widens the view to six rows.
        s->setSelection({1});
        // Taken before the command, to show that undoing a deletion brings back the values and not
        // just an empty column of that name.
        const QStringList cities = s.column(QStringLiteral("city"));

        QVERIFY(await(run(*s.sheet, command)));
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet).join(u','), columns);
        // Checked apart from the names, because a rename changes the name and must leave the slot
        // alone.
        QCOMPARE(s->slots(), slots);
        QCOMPARE(following(*s.sheet), follows);
        QVERIFY(s->reshaped());
        QVERIFY(!s->restructuring());
        QCOMPARE(s->arrival(), std::optional<qint64>(1));
        QCOMPARE(s->shown().columns, s->base().columns);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo ") + name);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.broken(), QString());
        // The view follows the filters that are left: Paris only, or every row.
        QCOMPARE(s->shown().rowCount, follows.startsWith(u'|') ? 6 : 2);

        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet).join(u','), QStringLiteral("id,name,city,score"));
        QCOMPARE(s->slots(), (Slots{0, 1, 2, 3}));
        QCOMPARE(following(*s.sheet), followsUndo);
        QCOMPARE(s.column(QStringLiteral("city")), cities);
        QVERIFY(!s->error());
        QCOMPARE(s.broken(), QString());

        // Redo has to give the same slots as the first run, -1 included: the column returns as
        // itself and does not count as another added one.
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet).join(u','), columns);
        QCOMPARE(s->slots(), slots);
        QVERIFY(!s->error());
        QCOMPARE(s.broken(), QString());
    }

    void freshNamesCompareLowerCased()
    {
        OpenSheet s(*m_engine, QStringLiteral("fresh"),
                    QStringLiteral("SELECT 1 AS \"column\", 2 AS \"Column 2\""),
                    QStringLiteral("/nowhere/fresh.csv"));
        // "column" is taken, and "Column 2" blocks "column 2" because case is ignored, so the
        // first free number is 3.
        QCOMPARE(s->freshColumnName(), QStringLiteral("column 3"));
        const qint64 revealing = s->revealing();
        QCOMPARE(await(s->addColumn(std::nullopt)), std::optional<QString>("column 3"));
        // The counter goes up with each reveal, and revealed() names the column to bring into
        // view.
        QCOMPARE(s->revealing(), revealing + 1);
        QCOMPARE(s->revealed(), std::optional<QString>("column 3"));
        QCOMPARE(s->addedColumns(), 1);
        QCOMPARE(await(s->addColumn(0)), std::optional<QString>("column 4"));
        // The second column was put behind index 0 and is -2; the first one, -1, keeps its slot
        // although it has moved from index 2 to 3.
        QCOMPARE(s->slots(), (Slots{0, -2, 1, -1}));
        QCOMPARE(s.broken(), QString());
    }

    void undoOfAnAddedColumnLeavesItEmpty()
    {
        OpenSheet s = open();
        const std::optional<QString> added = await(s->addColumn(std::nullopt));
        QVERIFY(added);
        // Index 4 is the new column, behind the four of the file.
        await(s->edit(0, 4, QStringLiteral("x")));
        s.undo->undo(); // the edit
        s.undo->undo(); // the column, into the spare bin
        settle(*s.sheet);
        QCOMPARE(s->base().columns.size(), 4);
        s.undo->redo();
        settle(*s.sheet);
        // The undone edit must have been written before the column was set aside. Otherwise x
        // would come back with the column, ahead of the redo of the edit that owns it.
        QCOMPARE(s.column(*added), QStringList(6, QStringLiteral("∅")));
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(*added)[0], QStringLiteral("x"));
        QCOMPARE(s.broken(), QString());
    }

    void refusals()
    {
        OpenSheet s = open();
        const qint64 version = s->version();
        // Trimmed, this is the name the column already has, so it counts as success and logs
        // nothing.
        QVERIFY(await(s->renameColumn(1, QStringLiteral(" name "))));
        QVERIFY(!await(s->moveColumn(1, 1)));
        // With four columns the valid indexes are 0 to 3, so 4 is out of range here and in the
        // rename below.
        QVERIFY(!await(s->moveColumn(0, 4)));
        QVERIFY(!await(s->deleteColumn(-1)));
        QVERIFY(!await(s->renameColumn(4, QStringLiteral("x"))));
        QVERIFY(s->changes().isEmpty());
        // Impossible positions are turned down quietly: no error, no log entry and no new version.
        QVERIFY(!s->error());
        QCOMPARE(s->version(), version);

        // City clashes with the existing city when case is ignored. Unlike the refusals above,
        // this one reports an error, and the restructuring flag must be down again afterwards.
        QVERIFY(!await(s->renameColumn(1, QStringLiteral("City"))));
        QVERIFY(s->error());
        QVERIFY(s->changes().isEmpty());
        QVERIFY(!s->restructuring());

        OpenSheet one(*m_engine, QStringLiteral("one_column"), QStringLiteral("SELECT 1 AS a"),
                      QStringLiteral("/nowhere/one.csv"));
        QVERIFY(!await(one->deleteColumn(0)));
        QCOMPARE(one->error(), std::optional<QString>("A table keeps at least one column."));
        QVERIFY(one->changes().isEmpty());
        QCOMPARE(one.broken(), QString());
    }

    // The engine keeps a name trimmed of every blank; the sheet names what it keeps, so the
    // view's next query and the undo find the column.
    void namesAsTheEngineKeepsThem_data()
    {
        // The two blanks lie outside ASCII, so a trim that knows only spaces and tabs would leave
        // them on the name.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("columns");
        QTest::newRow("rename, no-break space") << "rename"
                                                << "\u00A0"
                                                << "id,who,city,score";
        QTest::newRow("rename, ideographic space") << "rename"
                                                   << "\u3000"
                                                   << "id,who,city,score";
        QTest::newRow("make, no-break space") << "make"
                                              << "\u00A0"
                                              << "id,name,who,city,score";
        QTest::newRow("make, ideographic space") << "make"
                                                 << "\u3000"
                                                 << "id,name,who,city,score";
    }
    void namesAsTheEngineKeepsThem()
    {
        QFETCH(QString, command);
        QFETCH(QString, blank);
        QFETCH(QString, columns);
        OpenSheet s = open();
        s->setSorts({{QStringLiteral("name"), false}});
        settle(*s.sheet);
        const QString wished = QStringLiteral("who") + blank;
        if (command == QLatin1StringView("rename")) {
            QVERIFY(await(s->renameColumn(1, QStringLiteral(" ") + wished)));
            // The sort has to follow to the trimmed name; with the blank still on it, the two
            // texts would differ.
            QCOMPARE(following(*s.sheet), QStringLiteral("|who|"));
        } else {
            // Builds a column from an expression and puts it at index 2, between name and city.
            QVERIFY(await(s->make({{wished, QStringLiteral("upper(name)")}}, 2, {},
                                  QStringLiteral("Rework"))));
            QCOMPARE(s->revealed(), std::optional<QString>("who"));
        }
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet).join(u','), columns);
        // Runs the view's query again, so a sort left on a name the table does not have would
        // surface as an error.
        s->refresh();
        settle(*s.sheet);
        QCOMPARE(s->error(), std::optional<QString>());
        QCOMPARE(s->shown().rowCount, 6);

        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s->error(), std::optional<QString>());
        QCOMPARE(names(*s.sheet).join(u','), QStringLiteral("id,name,city,score"));
        // Holds for both commands: the rename gives the sort its old name back, and making a
        // column never touched it.
        QCOMPARE(following(*s.sheet), QStringLiteral("|name|"));
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s->error(), std::optional<QString>());
        QCOMPARE(names(*s.sheet).join(u','), columns);
        QCOMPARE(s.broken(), QString());
    }

    void withoutAViewTheBaseIsShown()
    {
        OpenSheet s = open();
        const qint64 version = s->version();
        QVERIFY(await(s->moveColumn(0, 1)));
        // With no filter, sort or hidden column there is no separate view to rebuild, so the moved
        // base itself is what is shown, one version on.
        QCOMPARE(s->shown(), s->base());
        QCOMPARE(s->version(), version + 1);
        QVERIFY(!s->arrival());
        QCOMPARE(s.broken(), QString());
    }
};

TESSARY_TEST(ColumnCommandTests);
#include "ColumnCommandTests.moc"
