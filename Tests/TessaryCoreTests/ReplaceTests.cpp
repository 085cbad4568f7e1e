/*
 * Checks the engine's find and replace at two levels: the SQL condition and replacement template
 * that a TextMatch produces, and what count, replace and rewrite do to a real table t. Table tests
 * create t, make the engine calls, then read back the cells and the row keys, because an edit has
 * to change the matched cells and leave the row order alone. The slots share one engine and the
 * tables in it, so those that use t create it afresh first. Refused edits are checked as closely
 * as successful ones: the message, the unchanged cells and, for the limit, the absence of a
 * leftover work table.
 */
#include "EditSupport.h"
#include "TestRegistry.h"

#include <QLocale>

// Find and replace on one column, through the engine, on tables of a few rows.
class ReplaceTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Has to stay below m_engine: members are initialised in declaration order, and the fixture is
    // built from the engine.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});
    const ColumnInfo m_s{QStringLiteral("s"), QStringLiteral("VARCHAR")};

    // Table t: k (0..n-1) and the text column s holding cells ("∅" for NULL); origin table o
    // gives each row the identity 100 + rowid.
    void make(const QStringList &cells)
    {
        // The cells {"a", "∅"} become (0, 'a'), (1, NULL::VARCHAR). The cast keeps s a text column
        // even when no other cell gives it a type. The two-argument arg() fills both places in one
        // pass, so a cell that itself holds %1 is left as it is.
        QStringList values;
        for (qsizetype i = 0; i < cells.size(); ++i)
            values.append(QStringLiteral("(%1, %2)")
                              .arg(QString::number(i), cells[i] == QStringLiteral("∅")
                                                           ? QStringLiteral("NULL::VARCHAR")
                                                           : Engine::literal(cells[i])));
        // The sort by k makes rowid equal k, which lets the tests use a list index, a key and a
        // rowid interchangeably. The list of cells can't be empty, since VALUES needs at least one
        // row.
        await(m_engine->execute(
            QStringLiteral(
                "CREATE OR REPLACE TABLE t AS SELECT * FROM (VALUES %1) v(k, s) ORDER BY k")
                .arg(values.join(QStringLiteral(", ")))));
        // The offset keeps an id from ever equalling its rowid here, so a result that mixes up the
        // two shows.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE o AS SELECT rowid + 100 AS id FROM t")));
    }

    // Reads in rowid order, so entry i of the result is row i. The cast to text lets number and
    // list columns be compared the same way as s.
    QStringList cells(const QString &column = QStringLiteral("s"))
    {
        return m_fix->column(
            QStringLiteral("SELECT %1::VARCHAR FROM t ORDER BY rowid").arg(Engine::quote(column)));
    }

    // The letters may come in any order and a missing one means false: "wc" gives case and whole
    // cell without pattern. The values are set by position, so they depend on the order of the
    // fields in TextMatch.
    static Engine::TextMatch match(const QString &find, const QString &flags)
    {
        return Engine::TextMatch{find, flags.contains(u'c'), flags.contains(u'w'),
                                 flags.contains(u'p')};
    }

private Q_SLOTS:

    // Pairs a replacement as typed, with $1 for a group, with the template expected for DuckDB's
    // regexp_replace, which writes the group as \1.
    void templated_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("group") << "$2-$1"
                               << "\\2-\\1";
        // The pair $$ is taken as one literal dollar, so the 1 after it is plain text and no
        // longer names a group.
        QTest::newRow("two dollars give one") << "$$1"
                                              << "$1";
        QTest::newRow("dollar before a letter") << "$x"
                                                << "$x";
        QTest::newRow("dollar at the end") << "a$"
                                           << "a$";
        // Three dollars give two: one pair shrinks to a single dollar and the odd one stays.
        QTest::newRow("dollar before a dollar pair") << "$$$"
                                                     << "$$";
        // In plain characters, a\1 becomes a\\1. Without the doubling the typed backslash would be
        // read as a reference to group 1.
        QTest::newRow("backslash doubled") << "a\\1"
                                           << "a\\\\1";
        // The quote comes back single: making the text fit an SQL literal isn't part of this step.
        QTest::newRow("plain") << "it's"
                               << "it's";
    }
    void templated()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(Engine::TextMatch::templated(replacement), expected);
    }

    // Pins the exact SQL for the flag combinations. With p the condition is a regexp_matches call,
    // with w alone an equality, and with neither a contains. Leaving out c adds the 'i' option to
    // a pattern and lower() on both sides otherwise.
    void conditionText()
    {
        const QString x = QStringLiteral("x");
        // The quote in the find is doubled, so it stays inside the SQL literal.
        QCOMPARE(match(QStringLiteral("a'b"), QStringLiteral("p")).condition(x),
                 QStringLiteral("regexp_matches(x, 'a''b', 'i')"));
        // The group (?:...) matters for a pattern such as a|b: plain ^a|b$ would accept any cell
        // that starts with a or ends with b, while ^(?:a|b)$ asks for the whole cell.
        QCOMPARE(match(QStringLiteral("a"), QStringLiteral("pwc")).condition(x),
                 QStringLiteral("regexp_matches(x, '^(?:a)$', 'c')"));
        QCOMPARE(match(QStringLiteral("a"), QStringLiteral("w")).condition(x),
                 QStringLiteral("lower(x) = lower('a')"));
        QCOMPARE(match(QStringLiteral("a"), QStringLiteral("wc")).condition(x),
                 QStringLiteral("x = 'a'"));
        QCOMPARE(match(QStringLiteral("a"), QStringLiteral("c")).condition(x),
                 QStringLiteral("contains(x, 'a')"));
        QCOMPARE(match(QStringLiteral("a"), QString()).condition(x),
                 QStringLiteral("contains(lower(x), lower('a'))"));
    }

    // flags: c matches case, w whole cell, p pattern.
    void replace_data()
    {
        // Entry i of before and of after is the same row, so the two lists must be equally long.
        // "∅" stands for NULL in both.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QStringList>("after");

        // "its" has no quote and doesn't match; the NULL cell doesn't match either and must stay
        // NULL.
        QTest::newRow("quotes in find and replacement") << QStringList{"it's", "its", "∅"} << "'s"
                                                        << "c"
                                                        << "'z" << QStringList{"it'z", "its", "∅"};
        // The first cell holds three matches but counts as one changed cell: count and limit deal
        // in cells, not in occurrences.
        QTest::newRow("case-sensitive plain, every occurrence") << QStringList{"aXa a", "A"} << "a"
                                                                << "c"
                                                                << "b" << QStringList{"bXb b", "A"};
        // The dot has to match a dot and nothing else: read as a pattern, a.b would also take
        // "axb". The replacement is x\y with a single backslash, which has to arrive unchanged.
        QTest::newRow("case-insensitive plain escapes the find")
            << QStringList{"a.b A.B a.B", "axb"} << "a.b"
            << ""
            << "x\\y" << QStringList{"x\\y x\\y x\\y", "axb"};
        // Without the p flag a $1 in the replacement is ordinary text, even where the search
        // ignores case.
        QTest::newRow("case-insensitive plain keeps dollars") << QStringList{"a", "b"} << "A"
                                                              << ""
                                                              << "$1" << QStringList{"$1", "b"};
        QTest::newRow("whole cell plain, any case")
            << QStringList{"Apple", "apple pie", "APPLE", "∅"} << "apple"
            << "w"
            << "pear" << QStringList{"pear", "apple pie", "pear", "∅"};
        QTest::newRow("whole cell plain, case matters") << QStringList{"Apple", "apple"} << "apple"
                                                        << "wc"
                                                        << "pear" << QStringList{"Apple", "pear"};
        // For 12-34 the groups are 12 and 34, so $2-$1 gives 34-12. The leading x and the trailing
        // space make the other two cells fail as whole-cell matches.
        QTest::newRow("whole-cell pattern swaps groups")
            << QStringList{"12-34", "x12-34", "5-6", "7-8 "} << "(\\d+)-(\\d+)"
            << "wp"
            << "$2-$1" << QStringList{"34-12", "x12-34", "6-5", "7-8 "};
        // $$ gives one dollar, while $y and the last $ name no group and stay. The b of "ab" thus
        // becomes $x$y$, and the cell a$x$y$.
        QTest::newRow("pattern dollars") << QStringList{"ab"} << "b"
                                         << "pc"
                                         << "$$x$y$" << QStringList{"a$x$y$"};
        // $0 is the whole match, so each match keeps its own capitals: Foo gives [Foo] and fOO
        // gives [fOO].
        QTest::newRow("case-insensitive pattern") << QStringList{"Foo fOO", "bar"} << "fo+"
                                                  << "p"
                                                  << "[$0]" << QStringList{"[Foo] [fOO]", "bar"};
        QTest::newRow("case-sensitive pattern") << QStringList{"Foo foo"} << "fo+"
                                                << "pc"
                                                << "x" << QStringList{"Foo x"};
        // A cell left with no text is stored as NULL, not as an empty string. "abcd" merely
        // contains the find and is no whole-cell match.
        QTest::newRow("emptied cell becomes NULL") << QStringList{"abc", "abcd"} << "abc"
                                                   << "wc"
                                                   << "" << QStringList{"∅", "abcd"};
        // The same rule without the w flag: the match covers all of "abc", nothing remains, and
        // the cell becomes NULL.
        QTest::newRow("replaced by nothing in part") << QStringList{"abc", "xyz"} << "ABC"
                                                     << ""
                                                     << "" << QStringList{"∅", "xyz"};
    }
    // Runs one row of replace_data through count and replace, then checks the table, the reported
    // changes and the row order against the same two lists.
    void replace()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, find);
        QFETCH(QString, flags);
        QFETCH(QString, with);
        QFETCH(QStringList, after);
        make(before);
        const Engine::TextMatch m = match(find, flags);

        // The expected number comes from the data itself: it is the number of positions where
        // before and after differ. A data row whose match would leave a cell as it was doesn't fit
        // this sum.
        qint64 changing = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            changing += before[i] != after[i];
        // Must run before the replace, which takes the matches away.
        QCOMPARE(await(m_engine->count(m, QStringLiteral("t"), std::nullopt, m_s)), changing);

        const QList<Engine::Replaced> changes =
            await(m_engine->replace({.match = m,
                                     .with = with,
                                     .in = QStringLiteral("t"),
                                     .origin = QStringLiteral("o"),
                                     .column = m_s,
                                     .limit = 50000}));
        QCOMPARE(cells(), after);
        QCOMPARE(changes.size(), changing);
        // Starting at -1 lets row 0 pass. The strict comparison asks for changes in rising row
        // order and also rules out a row reported twice.
        qint64 previous = -1;
        for (const Engine::Replaced &change : changes) {
            QVERIFY(change.row > previous);
            previous = change.row;
            // Holds only if the id was read from o, where make() put rowid + 100.
            QCOMPARE(change.id, change.row + 100);
            QCOMPARE(change.old.value_or(QStringLiteral("∅")), before[change.row]);
            QCOMPARE(change.updated.value_or(QStringLiteral("∅")), after[change.row]);
        }
        // The keys must still read 0 to n-1 in rowid order, which shows that no row moved,
        // vanished or appeared.
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, int(before.size())));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("o")), QString());
    }

    // Every text contains the empty string, so an empty find could match each cell. The engine has
    // to treat it as matching nothing, in count and in replace alike.
    void emptyFind()
    {
        make({"a", "b"});
        const Engine::TextMatch m = match(QString(), QString());
        QCOMPARE(await(m_engine->count(m, QStringLiteral("t"), std::nullopt, m_s)), 0);
        QVERIFY(await(m_engine->replace({.match = m,
                                         .with = QStringLiteral("x"),
                                         .in = QStringLiteral("t"),
                                         .column = m_s,
                                         .limit = 10}))
                    .isEmpty());
        QCOMPARE(cells(), (QStringList{"a", "b"}));
    }

    void cellLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        // The limit itself is still allowed; refusal starts one cell above it, as the next row
        // shows.
        QTest::newRow("exactly the limit") << 5 << 5;
        QTest::newRow("one past") << 6 << 5;
        // With more than three digits the message carries the locale's group separators, for
        // example 1,001 in English.
        QTest::newRow("grouped digits") << 1001 << 1000;
        // Refused without writing the changes: the count comes from counting them all.
        QTest::newRow("far past") << 20000 << 10;
    }
    void cellLimit()
    {
        QFETCH(int, rows);
        QFETCH(int, limit);
        // The cells are a0, a1, a2 and so on. Each holds exactly one a, so the number of matching
        // cells equals rows.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k, "
                                               "'a' || range AS s FROM range(%1)")
                                    .arg(rows)));
        const Engine::TextMatch m = match(QStringLiteral("a"), QStringLiteral("c"));
        // Kept in a variable so that either branch below can await the same call, one for its
        // result and the other for its error.
        auto replacing = m_engine->replace({.match = m,
                                            .with = QStringLiteral("b"),
                                            .in = QStringLiteral("t"),
                                            .column = m_s,
                                            .limit = limit});
        // After a successful replace the cells read b0, b1 and so on, so a second count finds no
        // a.
        if (rows <= limit) {
            QCOMPARE(await(std::move(replacing)).size(), rows);
            QCOMPARE(await(m_engine->count(m, QStringLiteral("t"), std::nullopt, m_s)), 0);
        } else {
            // The numbers go through QLocale here too, so the test holds under whatever default
            // locale it runs. The count afterwards still equals rows, which shows that nothing was
            // written.
            QCOMPARE(failure(std::move(replacing)),
                     QStringLiteral("%1 cells would change, and one replace takes up to %2. "
                                    "Filter the rows first, then replace in what is on show.")
                         .arg(QLocale().toString(qlonglong(rows)),
                              QLocale().toString(qlonglong(limit))));
            QCOMPARE(await(m_engine->count(m, QStringLiteral("t"), std::nullopt, m_s)), rows);
        }
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, rows));
        // Checked after both branches: the work table has to be gone after a refusal as well as
        // after a success.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM duckdb_tables() "
                                              "WHERE table_name = '_tessary_replaced'")),
                 QStringList{"0"});
    }

    // rewrite takes a function that gets the SQL for the old cell and returns the SQL for the new
    // one. Going over the limit throws TooManyCells, which carries the count as a number, so the
    // test catches the type instead of comparing a message.
    void rewriteThrowsTooManyCells()
    {
        make({"a", "b", "c"});
        try {
            await(m_engine->rewrite(
                {.in = QStringLiteral("t"), .column = m_s, .limit = 2, .to = [](const QString &x) {
                     return QStringLiteral("upper(%1)").arg(x);
                 }}));
            QFAIL("the rewrite went through");
        } catch (const Engine::TooManyCells &many) {
            QCOMPARE(many.count, 3);
        }
        QCOMPARE(cells(), (QStringList{"a", "b", "c"}));
        const auto changes = await(m_engine->rewrite(
            {.in = QStringLiteral("t"), .column = m_s, .limit = 3, .to = [](const QString &x) {
                 return QStringLiteral("upper(%1)").arg(x);
             }}));
        QCOMPARE(changes.size(), 3);
        // No origin is passed, so the id is the rowid 1 and not the 101 that o holds for this row.
        QCOMPARE(changes[1], (Engine::Replaced{1, 1, QStringLiteral("b"), QStringLiteral("B")}));
        QCOMPARE(cells(), (QStringList{"A", "B", "C"}));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("o")), QString());
    }

    void onlyRowsOnShow()
    {
        // The view below shows rows 4, 3 and 1, in that order. Row 4 is NULL and can't match,
        // while rows 0 and 2 match but aren't on show.
        make({"a", "a", "a", "a", "∅"});
        await(m_engine->materialize(
            QStringLiteral("v"),
            QStringLiteral(
                "SELECT rowid AS __tessary_row FROM t WHERE k IN (1, 3, 4) ORDER BY k DESC"),
            QStringLiteral("t")));
        const Engine::TextMatch m = match(QStringLiteral("A"), QString());
        // With the view the matches are rows 1 and 3; without it, rows 0 to 3.
        QCOMPARE(await(m_engine->count(m, QStringLiteral("t"), QStringLiteral("v"), m_s)), 2);
        QCOMPARE(await(m_engine->count(m, QStringLiteral("t"), std::nullopt, m_s)), 4);
        const auto changes = await(m_engine->replace({.match = m,
                                                      .with = QStringLiteral("b"),
                                                      .in = QStringLiteral("t"),
                                                      .view = QStringLiteral("v"),
                                                      .column = m_s,
                                                      .limit = 10}));
        QCOMPARE(changes.size(), 2);
        // Changes come in the table's row order, 1 before 3, although the view shows 3 first.
        QCOMPARE(changes[0].row, 1);
        QCOMPARE(changes[0].id, 1);
        QCOMPARE(changes[1].row, 3);
        QCOMPARE(cells(), (QStringList{"a", "b", "a", "b", "∅"}));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 5));
    }

    void valuesThatDontFit()
    {
        // n holds 0, 11, 22 and 33. Replacing 1 by x would turn 11 into xx, which is no integer,
        // so the whole replace is refused.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k, "
                                               "(range * 11)::INTEGER AS n FROM range(4)")));
        const ColumnInfo n{QStringLiteral("n"), QStringLiteral("INTEGER")};
        QCOMPARE(
            failure(m_engine->replace({.match = match(QStringLiteral("1"), QStringLiteral("c")),
                                       .with = QStringLiteral("x"),
                                       .in = QStringLiteral("t"),
                                       .column = n,
                                       .limit = 100})),
            QStringLiteral("What some cells would become doesn't fit n, which holds integer "
                           "values. Nothing was changed."));
        QCOMPARE(cells(QStringLiteral("n")), (QStringList{"0", "11", "22", "33"}));
        // A number that still reads is written back as a number.
        await(m_engine->replace({.match = match(QStringLiteral("2"), QStringLiteral("c")),
                                 .with = QStringLiteral("5"),
                                 .in = QStringLiteral("t"),
                                 .column = n,
                                 .limit = 100}));
        // Both digits of 22 match, which gives 55. The other numbers hold no 2.
        QCOMPARE(cells(QStringLiteral("n")), (QStringList{"0", "11", "55", "33"}));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 4));
    }

    // DuckDB carries out an update of a list column as a delete and an insert, which can move
    // rows. The keys and the origin table are therefore checked after such an edit.
    void nestedColumnKeepsRowOrder()
    {
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k, "
                                               "[range, 1] AS tags FROM range(4)")));
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE o AS SELECT rowid AS id FROM t")));
        const ColumnInfo tags{QStringLiteral("tags"), QStringLiteral("BIGINT[]")};
        // A list is matched as its text, which starts with a bracket: [1, 1] doesn't begin with
        // "1,", so the anchored pattern finds nothing.
        const auto changes =
            await(m_engine->replace({.match = match(QStringLiteral("^1,"), QStringLiteral("p")),
                                     .with = QStringLiteral("7,"),
                                     .in = QStringLiteral("t"),
                                     .origin = QStringLiteral("o"),
                                     .column = tags,
                                     .limit = 100}));
        QCOMPARE(changes.size(), 0);
        // The whole text [1, 1] occurs in row 1 alone. Its replacement [9] is read back as a list
        // with one element.
        const auto swapped =
            await(m_engine->replace({.match = match(QStringLiteral("[1, 1]"), QStringLiteral("wc")),
                                     .with = QStringLiteral("[9]"),
                                     .in = QStringLiteral("t"),
                                     .origin = QStringLiteral("o"),
                                     .column = tags,
                                     .limit = 100}));
        QCOMPARE(swapped.size(), 1);
        QCOMPARE(cells(QStringLiteral("tags")), (QStringList{"[0, 1]", "[9]", "[2, 1]", "[3, 1]"}));
        QCOMPARE(m_fix->keys(QStringLiteral("t")), range(0, 4));
        QCOMPARE(m_fix->broken(QStringLiteral("t"), QStringLiteral("o")), QString());
    }

    void patterns()
    {
        make({"a"});
        // problem returns a message for a pattern that can't be read and nothing for a usable one.
        // Here the group is never closed.
        const std::optional<QString> problem = await(m_engine->problem(QStringLiteral("(abc")));
        QVERIFY(problem);
        QVERIFY(problem->startsWith(QStringLiteral("That regex can't be read: ")));
        // DuckDB's own error prefix must not show up inside the engine's sentence.
        QVERIFY(!problem->contains(QStringLiteral("Error: ")));
        QVERIFY(!await(m_engine->problem(QString())));
        // A quote is valid in a pattern and must not upset the SQL that tests it.
        QVERIFY(!await(m_engine->problem(QStringLiteral("a'b"))));
        // replace reports a bad pattern with the very text that problem gives, so both ways of
        // asking read the same.
        QCOMPARE(
            failure(m_engine->replace({.match = match(QStringLiteral("(abc"), QStringLiteral("p")),
                                       .with = QStringLiteral("x"),
                                       .in = QStringLiteral("t"),
                                       .column = m_s,
                                       .limit = 10})),
            *problem);
        // The count has no pattern test of its own: DuckDB's text comes through.
        QVERIFY(failure(m_engine->count(match(QStringLiteral("(abc"), QStringLiteral("p")),
                                        QStringLiteral("t"), std::nullopt, m_s)) !=
                QStringLiteral("(no error)"));
        QCOMPARE(cells(), QStringList{"a"});
    }
};

// The .moc include below is needed because the class with Q_OBJECT is declared in a .cpp file; its
// slots are found through that generated code.
TESSARY_TEST(ReplaceTests);
#include "ReplaceTests.moc"
