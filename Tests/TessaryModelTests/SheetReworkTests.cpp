/*
 * Tidies, splits, joins, re-dates and deduplicates small tables made from a SELECT, and checks the
 * result before and after undo and redo. make adds the new columns first, then drops the old ones,
 * renames last and logs all of it as one group; when a step fails, the earlier ones are taken
 * back. The slots tell where a column comes from: a column of the source keeps its position there,
 * and a made one gets a negative number. The undo and redo helpers settle the sheet before a test
 * reads it again.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include "Engine/DateStyle.h"

using Slots = QList<int>;
Q_DECLARE_METATYPE(Slots)

// The column rework commands through a sheet: tidy, make (split, join, re-date), remove
// duplicates and the tools' queries. Every change is undone and redone as one step, with dense
// rowids and the origin table in step.
class SheetReworkTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Gives each opened sheet a new table name, needed because tidy and make run once per data
    // row.
    int m_tables = 0;

    OpenSheet open(const QString &select)
    {
        return OpenSheet(*m_engine, QStringLiteral("rework_%1").arg(++m_tables), select,
                         QStringLiteral("/nowhere/rework.csv"));
    }

    static QStringList names(const Sheet &sheet)
    {
        QStringList list;
        for (const ColumnInfo &column : sheet.base().columns)
            list.append(column.name);
        return list;
    }

    // Spells out a group's members in order, so that one comparison covers the kind, name,
    // position and order of the steps. The change passed in must be a group; a member of a kind
    // not handled here shows up as "other".
    static QStringList kinds(const Sheet::Change &group)
    {
        QStringList list;
        for (const Sheet::Change &change : group.get<Sheet::Change::Group>().members) {
            using C = Sheet::Change;
            if (const auto *made = change.as<C::ColumnMade>())
                list.append(QStringLiteral("made %1 at %2").arg(made->name).arg(made->index));
            else if (const auto *deleted = change.as<C::ColumnDeleted>())
                list.append(
                    QStringLiteral("deleted %1 at %2").arg(deleted->name).arg(deleted->index));
            else if (const auto *renamed = change.as<C::ColumnRenamed>())
                list.append(
                    QStringLiteral("renamed %1 to %2").arg(renamed->fromName, renamed->toName));
            else
                list.append(QStringLiteral("other"));
        }
        return list;
    }

    // An undo can still be waiting when the call returns, so the sheet is settled before anything
    // is read from it.
    static void undo(OpenSheet &s)
    {
        s.undo->undo();
        settle(*s.sheet);
    }
    static void redo(OpenSheet &s)
    {
        s.undo->redo();
        settle(*s.sheet);
    }

private Q_SLOTS:
    void tidy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidied");
        QTest::addColumn<QString>("kept"); // a value the change leaves as it is
        // An apostrophe doesn't start a new word but a hyphen does, and capitals inside a word are
        // lowered: rock'n stays one word, ROLL becomes Roll, and music after the hyphen becomes
        // Music.
        QTest::newRow("capitalize") << "capitalize"
                                    << "rock'n ROLL-music"
                                    << "Rock'n Roll-Music"
                                    << "Ok";
        // The leading spaces and the trailing tab go; the double space between the words stays.
        QTest::newRow("trim") << "trim"
                              << "  two  words\t"
                              << "two  words"
                              << "ok";
        QTest::newRow("upper") << "upper"
                               << "Strasse x"
                               << "STRASSE X"
                               << "OK";
    }
    void tidy()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(QString, tidied);
        QFETCH(QString, kept);
        // Rows 1 and 4 hold the text to change, row 2 is NULL and row 3 already has its final
        // form, so two cells change. Giving both values to one arg call keeps a %2 inside the
        // first value from being filled in by the second.
        OpenSheet s = open(QStringLiteral("SELECT * FROM (VALUES (1, %1), (2, NULL), (3, %2), "
                                          "(4, %1)) t(id, name)")
                               .arg(Engine::literal(text), Engine::literal(kept)));
        const TextChange how = *TextChanges::fromRawValue(change);
        const qint64 content = s->contentVersion();
        const std::optional<qint64> changed = await(s->tidy(how, 1));
        QCOMPARE(changed, std::optional<qint64>(2));
        const QStringList after{tidied, QStringLiteral("∅"), kept, tidied};
        QCOMPARE(s.column(QStringLiteral("name")), after);
        QCOMPARE(s->contentVersion(), content + 1);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s->changes()[0].kind(), Sheet::Change::Kind::cells);
        // The NULL and the kept value aren't logged, just the two cells that differ.
        QCOMPARE(s->changes()[0].get<Sheet::Change::Cells>().edits.size(), 2);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo ") + TextChanges::title(how));
        QVERIFY(!s->error());

        undo(s);
        QCOMPARE(s.column(QStringLiteral("name")),
                 (QStringList{text, QStringLiteral("∅"), kept, text}));
        QCOMPARE(s.broken(), QString());
        redo(s);
        QCOMPARE(s.column(QStringLiteral("name")), after);
        QCOMPARE(s.broken(), QString());
    }

    void tidyRefusesWithoutText()
    {
        OpenSheet s = open(QStringLiteral("SELECT 1 AS id, 'a' AS name"));
        // Column 0 holds numbers, so tidy refuses with nullopt and sets no error. A text column
        // with nothing to change answers 0 instead, so a caller can tell the two apart.
        QCOMPARE(await(s->tidy(TextChange::upper, 0)), std::nullopt);
        QVERIFY(!s->error());
        QCOMPARE(s->changes().size(), 0);
        // Nothing to change is no change.
        QCOMPARE(await(s->tidy(TextChange::lower, 1)), std::optional<qint64>(0));
        QCOMPARE(s->changes().size(), 0);
    }

    void tidyPastTheLimitRebuildsTheShownRows()
    {
        // 50,001 rows on show would change, and one row not on show keeps its text.
        OpenSheet s = open(QStringLiteral("SELECT i AS n, CASE WHEN i = 3 THEN ' ' ELSE ' x ' "
                                          "END AS t, CASE WHEN i = 0 THEN 'off' ELSE 'on' END AS "
                                          "tag FROM range(50002) r(i)"));
        // Row 0 is tagged off, so rows 1 to 50,001 are on show. Row 3 holds a single space, which
        // trimming empties.
        s->setFilters(
            {Filter(QStringLiteral("tag"), Filter::Operation::equals, QStringLiteral("on"))});
        s->refresh();
        settle(*s.sheet);
        QCOMPARE(s->shown().rowCount, 50001);
        // Find and replace refuses more than 50,000 cells; tidy goes on and puts a rebuilt column
        // in place of the old one, which the slots below show.
        const std::optional<qint64> changed = await(s->tidy(TextChange::trim, 1));
        QCOMPARE(changed, std::optional<qint64>(50001));
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet), (QStringList{"n", "t", "tag"}));
        // The text column is now a made one: -1 in place of 1 says that it no longer stands for
        // the source's column. Undo has to bring back the 1 along with the text.
        QCOMPARE(s->slots(), (Slots{0, -1, 2}));
        const QStringList after = s.column(QStringLiteral("t"));
        QCOMPARE(after[0], QStringLiteral(" x ")); // not on show
        QCOMPARE(after[1], QStringLiteral("x"));
        QCOMPARE(after[3], QStringLiteral("∅")); // emptied to NULL
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.undo->undoTitle(),
                 QStringLiteral("Undo ") + TextChanges::title(TextChange::trim));
        QCOMPARE(s->filters().size(), 1);

        undo(s);
        QCOMPARE(s->slots(), (Slots{0, 1, 2}));
        const QStringList back = s.column(QStringLiteral("t"));
        QCOMPARE(back[1], QStringLiteral(" x "));
        // The NULL must turn back into the single space it came from, which can't be worked out
        // from the trimmed value, so the old text has to have been kept.
        QCOMPARE(back[3], QStringLiteral(" "));
        QCOMPARE(s.broken(), QString());
    }

    void make_data()
    {
        QTest::addColumn<QStringList>("made"); // names of the new columns
        QTest::addColumn<int>("at");
        QTest::addColumn<QList<int>>("dropping");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QStringList>("steps");
        // city and CITY clash because names are compared without regard to case. The new column is
        // therefore made under a stand-by name at 2, which pushes city to 3, and takes its real
        // name after city is deleted.
        QTest::newRow("replacing a column of the same name")
            << QStringList{"CITY"} << 2 << QList<int>{2} << "id,name,CITY,score"
            << QStringList{"made CITY new at 2", "deleted city at 3", "renamed CITY new to CITY"};
        // "name new" is taken as well, so another "new" is added. Made at 4, the column slides to
        // 3 once name at 1 is deleted, which leaves it just before the existing "name new".
        QTest::newRow("stand-by name taken")
            << QStringList{"name"} << 4 << QList<int>{1} << "id,city,score,name,name new"
            << QStringList{"made name new new at 4", "deleted name at 1",
                           "renamed name new new to name"};
        // Two columns inserted at 3 push b from 5 to 7, while city at 2 stays put. Deleting 7
        // before 2 keeps both positions valid; the other way round, b would already have moved to
        // 6.
        QTest::newRow("drops from the highest place")
            << QStringList{"x", "y"} << 3 << QList<int>{2, 5} << "id,name,x,y,score,a"
            << QStringList{"made x at 3", "made y at 4", "deleted b at 7", "deleted city at 2"};
        QTest::newRow("adding only") << QStringList{"x"} << 0 << QList<int>{}
                                     << "x,id,name,city,score" << QStringList{"made x at 0"};
    }
    void make()
    {
        QFETCH(QStringList, made);
        QFETCH(int, at);
        QFETCH(QList<int>, dropping);
        QFETCH(QString, columns);
        QFETCH(QStringList, steps);
        // Chooses the source table for the data row: dropping position 5 needs six columns, and
        // the stand-by case needs an existing "name new".
        const bool wide = dropping.contains(5);
        const bool taken = made.first() == QLatin1StringView("name");
        OpenSheet s = open(
            wide ? QStringLiteral("SELECT 1 AS id, 'Ada' AS name, 'Oslo' AS city, 2.5 AS score, "
                                  "'a' AS a, 'b' AS b")
            : taken
                ? QStringLiteral("SELECT 1 AS id, 'Ada' AS name, 'Oslo' AS city, 2.5 AS "
                                 "score, 'x' AS \"name new\"")
                : QStringLiteral("SELECT 1 AS id, 'Ada' AS name, 'Oslo' AS city, 2.5 AS score"));
        const QStringList before = names(*s.sheet);
        const Slots slotsBefore = s->slots();
        QList<Engine::NewColumn> newColumns;
        // Every new column is upper(name), so it reads ADA. That holds even where the new column
        // is itself called name, because it is made before the old one is deleted.
        for (const QString &name : made)
            newColumns.append({name, QStringLiteral("upper(%1)").arg(Engine::text("name"))});
        const qint64 revealing = s->revealing();
        QVERIFY(await(s->make(newColumns, at, dropping, QStringLiteral("Rework"))));
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet).join(u','), columns);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s->changes()[0].kind(), Sheet::Change::Kind::group);
        QCOMPARE(kinds(s->changes()[0]), steps);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Rework"));
        QCOMPARE(s->revealed(), std::optional(made.first()));
        // A successful make raises this count by one and gives the first new column as the one to
        // reveal.
        QCOMPARE(s->revealing(), revealing + 1);
        QVERIFY(s->reshaped());
        QVERIFY(!s->restructuring());
        QCOMPARE(s.column(made.first()), QStringList{"ADA"});
        QCOMPARE(s->slots().size(), s->base().columns.size());

        // One undo must reverse all the steps of the group, and the slots must equal the earlier
        // list, not merely have its length.
        undo(s);
        QCOMPARE(names(*s.sheet), before);
        QCOMPARE(s->slots(), slotsBefore);
        QVERIFY(!s->error());
        QCOMPARE(s.broken(), QString());
        redo(s);
        QCOMPARE(names(*s.sheet).join(u','), columns);
        QCOMPARE(s.column(made.first()), QStringList{"ADA"});
        QCOMPARE(s.broken(), QString());
    }

    void makeRefuses()
    {
        OpenSheet s = open(QStringLiteral("SELECT 1 AS a, 2 AS b"));
        QVERIFY(!await(s->make({}, 0, {}, QStringLiteral("Nothing"))));
        // Position 1 is listed twice, but 0 and 1 are all the columns there are. Dropping them all
        // is refused, even though a new column is offered in their place.
        QVERIFY(!await(s->make({{QStringLiteral("c"), QStringLiteral("1")}}, 0, {0, 1, 1},
                               QStringLiteral("All"))));
        QVERIFY(!s->error());
        QCOMPARE(s->changes().size(), 0);
        // A query sheet can't be reshaped, even over a base whose own sheet can. It is settled
        // before it leaves scope.
        Sheet query({.kind = Sheet::Kind::query,
                     .title = QStringLiteral("Query"),
                     .base = s->base(),
                     .engine = *m_engine});
        QVERIFY(!await(query.make({{QStringLiteral("c"), QStringLiteral("1")}}, 0, {},
                                  QStringLiteral("Query"))));
        settle(query);
    }

    void aFailingRebuildChangesNothing()
    {
        OpenSheet s = open(QStringLiteral("SELECT 1 AS id, 'Ada' AS name"));
        // The filter is there so that the test can tell whether a failed make leaves the view
        // state alone.
        s->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::equals, QStringLiteral("Ada"))});
        settle(*s.sheet);
        // The expression fails when the table is rebuilt: nothing is added, nothing recorded.
        QVERIFY(!await(s->make({{QStringLiteral("bad"), QStringLiteral("nowhere + 1")}}, 1, {1},
                               QStringLiteral("Bad"))));
        settle(*s.sheet);
        QVERIFY(s->error());
        QCOMPARE(names(*s.sheet), (QStringList{"id", "name"}));
        QCOMPARE(s->slots(), (Slots{0, 1}));
        QCOMPARE(s->filters().size(), 1);
        QCOMPARE(s->changes().size(), 0);
        QVERIFY(!s.undo->canUndo());
        QVERIFY(!s->restructuring());
        QCOMPARE(s.broken(), QString());
    }

    void aFailedDropTakesTheAddedColumnsBack()
    {
        OpenSheet s = open(QStringLiteral("SELECT 1 AS id, 'Ada' AS name, 'Oslo' AS city"));
        s->setFilters(
            {Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Oslo"))});
        s->refresh();
        settle(*s.sheet);
        // The drop's bin (the third bin formed, after one per new column) is taken by a view, so
        // the drop fails after the new columns were added.
        const QString bin = QStringLiteral("_bin_%1_3").arg(s->identifier());
        s.fix().rows(QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS v").arg(Engine::quote(bin)));
        // The name is taken by a temporary view too, so the bin can't be formed under it in either
        // place.
        s.fix().rows(
            QStringLiteral("CREATE TEMP VIEW %1 AS SELECT 1 AS v").arg(Engine::quote(bin)));
        // x and y use up the first two bins, so dropping city asks for the third. By then both
        // columns are in the table and have to come out again, with slots, filter and shown rows
        // as before.
        QVERIFY(!await(s->make({{QStringLiteral("x"), QStringLiteral("upper(name)")},
                                {QStringLiteral("y"), QStringLiteral("lower(name)")}},
                               1, {2}, QStringLiteral("Rework"))));
        settle(*s.sheet);
        QVERIFY(s->error());
        QCOMPARE(names(*s.sheet), (QStringList{"id", "name", "city"}));
        QCOMPARE(s->slots(), (Slots{0, 1, 2}));
        QCOMPARE(s->filters().size(), 1);
        QCOMPARE(s->shown().rowCount, 1);
        QCOMPARE(s->changes().size(), 0);
        QVERIFY(!s.undo->canUndo());
        QVERIFY(!s->restructuring());
        QCOMPARE(s.broken(), QString());
        // Two views were created under this name, so the drop is run twice; IF EXISTS lets the
        // second pass when none is left.
        s.fix().rows(QStringLiteral("DROP VIEW %1").arg(Engine::quote(bin)));
        s.fix().rows(QStringLiteral("DROP VIEW IF EXISTS %1").arg(Engine::quote(bin)));
    }

    void makeForgetsWhatFollowedADroppedColumn()
    {
        OpenSheet s = open(QStringLiteral("SELECT 1 AS id, 'Ada Lovelace' AS name, 'x' AS city"));
        // The filter, the sorts and the hidden set each mention name, which is about to be
        // dropped. The sorts and the hidden set also mention a column that stays, so clearing them
        // altogether would be noticed.
        s->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::contains, QStringLiteral("a"))});
        s->setSorts({{QStringLiteral("name"), false}, {QStringLiteral("id"), false}});
        s->setHidden({QStringLiteral("name"), QStringLiteral("city")});
        settle(*s.sheet);
        const std::optional<Engine::Separator> separator = await(s->separator(1));
        QVERIFY(separator);
        QCOMPARE(separator->mark, QStringLiteral(" "));
        // Ada Lovelace has one space, so it falls into two parts, and the loop below makes name 1
        // and name 2 from them.
        const qint64 parts = await(s->parts(1, separator->mark));
        QCOMPARE(parts, 2);
        QList<Engine::NewColumn> split;
        for (qint64 n = 0; n < parts; ++n)
            split.append({s->freshName(QStringLiteral("name %1").arg(n + 1), {}),
                          Engine::part(n, parts, QStringLiteral("name"), separator->mark)});
        // Placed at 2, right after name, the parts move to 1 and 2 once name at 1 is gone.
        QVERIFY(await(s->make(split, 2, {1}, QStringLiteral("Split Column"))));
        settle(*s.sheet);
        QCOMPARE(names(*s.sheet), (QStringList{"id", "name 1", "name 2", "city"}));
        QCOMPARE(s.column(QStringLiteral("name 2")), QStringList{"Lovelace"});
        QVERIFY(s->filters().isEmpty());
        QCOMPARE(s->sorts().size(), 1);
        QCOMPARE(s->hidden(), QSet<QString>{"city"});
        QCOMPARE(s->revealed(), std::optional<QString>("name 1"));

        // Join them back, then undo the join and the split, one step each.
        QVERIFY(await(s->make({{QStringLiteral("name"),
                                Engine::joined({QStringLiteral("name 1"), QStringLiteral("name 2")},
                                               QStringLiteral(" "))}},
                              1, {1, 2}, QStringLiteral("Join Columns"))));
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")), QStringList{"Ada Lovelace"});
        // Each made column takes the next negative number: the split used -1 and -2, so the joined
        // one is -3. It carries the old name but isn't the source's column, which comes back with
        // slot 1 when both steps are undone.
        QCOMPARE(s->slots(), (Slots{0, -3, 2}));
        undo(s);
        QCOMPARE(names(*s.sheet), (QStringList{"id", "name 1", "name 2", "city"}));
        undo(s);
        QCOMPARE(names(*s.sheet), (QStringList{"id", "name", "city"}));
        QCOMPARE(s->slots(), (Slots{0, 1, 2}));
        QCOMPARE(s.broken(), QString());
    }

    void redate()
    {
        // 03/04/2024 could have the day or the month first, but 28/02/2023 can only have the day
        // first, which decides the style for the column. The third value is no date at all.
        OpenSheet s = open(QStringLiteral("SELECT * FROM (VALUES (1, '03/04/2024'), "
                                          "(2, '28/02/2023'), (3, 'later')) t(id, day)"));
        const std::optional<Engine::DateReading> reading = await(s->dates(1));
        QVERIFY(reading);
        QVERIFY(!reading->styles.isEmpty());
        const DateStyle to{QStringLiteral("%Y-%m-%d")};
        QVERIFY(await(
            s->make({{QStringLiteral("day"),
                      Engine::dated(s->base().columns[1], reading->styles.first(), to, false)}},
                    1, {1}, QStringLiteral("Change Date Format"))));
        settle(*s.sheet);
        // Read day first, 03/04 is 3 April, hence 04-03. The text that is no date passes through
        // unchanged instead of becoming NULL.
        QCOMPARE(s.column(QStringLiteral("day")),
                 (QStringList{"2024-04-03", "2023-02-28", "later"}));
        // The new column has the old one's name, so three steps are needed: make it under a
        // stand-by name, delete the old one, rename.
        QCOMPARE(kinds(s->changes()[0]).size(), 3);
        undo(s);
        QCOMPARE(s.column(QStringLiteral("day")),
                 (QStringList{"03/04/2024", "28/02/2023", "later"}));
        QCOMPARE(s->slots(), (Slots{0, 1}));
        QCOMPARE(s.broken(), QString());
    }

    void removeRepeatsKeepsTheFirstOnShow()
    {
        OpenSheet s = open(QStringLiteral(
            "SELECT * FROM (VALUES (1, 'a'), (2, 'b'), (3, 'A'), (4, 'a'), (5, 'b'), (6, 'c')) "
            "t(id, k)"));
        s->setSorts({{QStringLiteral("id"), false}}); // descending: 6, 5, 4, 3, 2, 1 on show
        s->refresh();
        settle(*s.sheet);
        // Compared exactly, a and b each occur twice, which makes 2 repeats. With true, case is
        // ignored and A joins the two a's, which makes 3.
        QCOMPARE(await(s->repeats({QStringLiteral("k")}, false)), std::optional<qint64>(2));
        QCOMPARE(await(s->repeats({QStringLiteral("k")}, true)), std::optional<qint64>(3));
        QCOMPARE(s->changes().size(), 0);
        const std::optional<qint64> removed = await(s->removeRepeats({QStringLiteral("k")}, false));
        QCOMPARE(removed, std::optional<qint64>(2));
        settle(*s.sheet);
        // The first row on show is kept and the order is descending, so id 4 stays rather than 1,
        // and 5 rather than 2. The single A at 3 and c at 6 have no repeats. The table itself
        // keeps its own ascending order.
        QCOMPARE(s.column(QStringLiteral("id")), (QStringList{"3", "4", "5", "6"}));
        QVERIFY(s->moved());
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Remove Duplicates"));
        QCOMPARE(s.broken(), QString());
        // A second run finds nothing, answers 0 and adds no step to the log.
        QCOMPARE(await(s->removeRepeats({QStringLiteral("k")}, false)), std::optional<qint64>(0));
        QCOMPARE(s->changes().size(), 1);

        undo(s);
        QCOMPARE(s.column(QStringLiteral("id")), (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(s.broken(), QString());
        redo(s);
        QCOMPARE(s.column(QStringLiteral("id")), (QStringList{"3", "4", "5", "6"}));
        QCOMPARE(s.broken(), QString());

        // With rows gone, a tidy logs row identities that its undo still finds.
        QCOMPARE(await(s->tidy(TextChange::upper, 1)), std::optional<qint64>(3));
        // Three cells changed, not four, since the first was a capital A already.
        QCOMPARE(s.column(QStringLiteral("k")), (QStringList{"A", "A", "B", "C"}));
        undo(s);
        QCOMPARE(s.column(QStringLiteral("k")), (QStringList{"A", "a", "b", "c"}));
        undo(s);
        // The deleted rows come back at their old places, first and second, not at the end.
        QCOMPARE(s.column(QStringLiteral("k")), (QStringList{"a", "b", "A", "a", "b", "c"}));
        QCOMPARE(s.broken(), QString());

        // An unknown column gives nullopt and, unlike tidy on a column of numbers, an error.
        QCOMPARE(await(s->repeats({QStringLiteral("nowhere")}, false)), std::nullopt);
        QVERIFY(s->error());
    }

    void queries()
    {
        OpenSheet s = open(QStringLiteral("SELECT i AS amount, 'x' AS \"Amount 2\" "
                                          "FROM range(10) t(i)"));
        // amount clashes with Amount in spite of the case and "Amount 2" is taken, so the
        // numbering ends at 3. Names in the second argument count as taken too, which leads to 4.
        QCOMPARE(s->freshName(QStringLiteral("Amount"), {}), QStringLiteral("Amount 3"));
        QCOMPARE(s->freshName(QStringLiteral("Amount"), {QStringLiteral("amount 3")}),
                 QStringLiteral("Amount 4"));
        QCOMPARE(s->freshName(QStringLiteral("Total"), {}), QStringLiteral("Total"));
        // Ten rows match but glimpse brings back three. The second has amount 1, and 1 * 2 arrives
        // as the text 2.
        const Rows rows = await(s->glimpse({QStringLiteral("amount * 2")}, QStringLiteral("true")));
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[1][0], Cell(QStringLiteral("2")));
        // An expression that can't be run gives no rows and leaves the sheet's error unset.
        QCOMPARE(await(s->glimpse({QStringLiteral("nowhere")}, QStringLiteral("true"))).size(),
                 size_t(0));
        QVERIFY(!s->error());
    }

    // A position that names no column answers as an empty column would, without asking the
    // database about a column of no name.
    void readingsOfAColumnTheTableHasNot()
    {
        OpenSheet s = open(QStringLiteral("SELECT 'a b' AS words, '2026-12-31' AS day"));
        // Both real columns give a reading, so the empty answers below come from the position and
        // not from the data.
        QVERIFY(await(s->separator(0)));
        QVERIFY(await(s->dates(1)));
        // What the engine logs of a query it couldn't run.
        static QStringList logged;
        logged.clear();
        // A Qt message handler is a plain function pointer, so the lambda can't capture anything;
        // that is why the list is static, and why it is cleared first.
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                logged.append(text);
            });
        // One below the first position, one just past the last, and one far beyond.
        for (const int column : {-1, 2, 100}) {
            QCOMPARE(await(s->separator(column)), std::nullopt);
            // The answer for a missing column is one part, not zero: nothing there can be split.
            QCOMPARE(await(s->parts(column, QStringLiteral(" "))), 1);
            QCOMPARE(await(s->dates(column)), std::nullopt);
        }
        // The earlier handler is put back before the list is compared, so messages from the final
        // checks go where they normally would.
        qInstallMessageHandler(before);
        QCOMPARE(logged, QStringList());
        QVERIFY(!s->error());
    }
};

TESSARY_TEST(SheetReworkTests);
#include "SheetReworkTests.moc"
