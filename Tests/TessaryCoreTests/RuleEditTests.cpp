/*
 * Checks assign, which fills one column from an SQL expression under an optional condition, and
 * matching, which turns a condition into ranges of rows. Both take SQL text, so many cases hold
 * more than one statement or name a file, and a refused call has to leave the tables exactly as
 * they were. make() builds the edited table r, its origin table o and the bystander victim;
 * untouched() compares r and victim with those starting values and looks for a leftover work
 * table. The slots share one engine, so each starts by calling make().
 */
#include "EditSupport.h"
#include "TestRegistry.h"

#include <QLocale>

namespace {

// The engine gives this same sentence for text that doesn't parse at all, so the data rows below
// use it for both cases.
const QString notOne = QStringLiteral(
    "That isn't one condition or one expression: it reads as more than one statement.");

} // namespace

// Rule edits and matching rows: SQL from an agent, applied to one table.
class RuleEditTests final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    TestEngine m_engine;
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});
    // The type text goes to the engine with the name, and the refusal for values that don't fit
    // names it in lower case.
    const ColumnInfo m_qty{QStringLiteral("qty"), QStringLiteral("INTEGER")};
    const ColumnInfo m_note{QStringLiteral("note"), QStringLiteral("VARCHAR")};

    // Table r: name (a, b, c, d), qty (1 to 4), note (NULL, x, NULL, y); origin o with the
    // identities 10, 11, 12, 13; and a table victim that nothing may touch.
    void make()
    {
        // The casts in the first row fix the column types, which matters for note, whose first
        // value is NULL. The sort makes rowid 0 to 3 match the names a to d, and edits() derives
        // the expected label from the row in that way.
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE r AS SELECT * FROM (VALUES ('a', 1::INTEGER, NULL::VARCHAR), "
            "('b', 2, 'x'), ('c', 3, NULL), ('d', 4, 'y')) v(name, qty, note) ORDER BY name")));
        // Ids that start at 10 can't be mistaken for the rowids 0 to 3.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE o AS SELECT rowid + 10 AS id FROM r")));
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE victim AS SELECT 42 AS answer")));
    }

    // The name goes into the SQL unquoted, so it has to be a plain column name such as qty.
    QStringList column(const QString &name)
    {
        return m_fix->column(QStringLiteral("SELECT %1::VARCHAR FROM r ORDER BY rowid").arg(name));
    }

    // Nothing was changed, the victim stands and no work table is left.
    void untouched()
    {
        // The expected values are those make() writes, so this check fits only after a make() with
        // no applied edit since.
        QCOMPARE(column(QStringLiteral("qty")), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(QStringLiteral("note")), (QStringList{"∅", "x", "∅", "y"}));
        QCOMPARE(m_fix->column(QStringLiteral("SELECT answer::VARCHAR FROM victim")),
                 QStringList{"42"});
        QCOMPARE(m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM duckdb_tables() "
                                              "WHERE table_name = '_tessary_assigned'")),
                 QStringList{"0"});
        QCOMPARE(m_fix->broken(QStringLiteral("r"), QStringLiteral("o")), QString());
    }

private Q_SLOTS:

    // Runs the same edit first as a preview and then for real. The preview has to report the true
    // count and leave r alone, or the second run would start from other values.
    void previewThenApply()
    {
        make();
        const Engine::Assigned preview =
            await(m_engine->assign({.expression = QStringLiteral("qty * 10"),
                                    .where = QStringLiteral("qty >= 2"),
                                    .in = QStringLiteral("r"),
                                    .origin = QStringLiteral("o"),
                                    .column = m_qty,
                                    .limit = 50000,
                                    .sample = 2,
                                    .apply = false}));
        // The count covers the three matching cells, although the sample of 2 limits the cells
        // listed below.
        QCOMPARE(preview.count, 3);
        // Each change gives the row, the id from o, the row's name as a label, and the old and new
        // text. For b that is row 1, id 11, 2 and 20.
        QCOMPARE(preview.cells,
                 (QList<Engine::CellChange>{
                     {1, 11, QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("20")},
                     {2, 12, QStringLiteral("c"), QStringLiteral("3"), QStringLiteral("30")}}));
        untouched();

        const Engine::Assigned applied =
            await(m_engine->assign({.expression = QStringLiteral("qty * 10"),
                                    .where = QStringLiteral("qty >= 2"),
                                    .in = QStringLiteral("r"),
                                    .origin = QStringLiteral("o"),
                                    .column = m_qty,
                                    .limit = 50000,
                                    .sample = 2,
                                    .apply = true}));
        QCOMPARE(applied.count, 3);
        // An applied edit reports each changed cell; the sample of 2 cuts only the preview short.
        QCOMPARE(applied.cells.size(), 3);
        QCOMPARE(applied.cells.back(),
                 (Engine::CellChange{3, 13, QStringLiteral("d"), QStringLiteral("4"),
                                     QStringLiteral("40")}));
        QCOMPARE(column(QStringLiteral("qty")), (QStringList{"1", "20", "30", "40"}));
        QCOMPARE(column(QStringLiteral("name")), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(m_fix->broken(QStringLiteral("r"), QStringLiteral("o")), QString());
    }

    void edits_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("condition"); // "-" for none
        QTest::addColumn<QString>("target");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("after");

        // Spaces, tabs and line breaks alone count as no condition, so the four rows are edited.
        // Pasted in as it stands, the blank text would leave an empty pair of brackets.
        QTest::newRow("blank condition is none")
            << "upper(name)"
            << " \n\t \n"
            << "note" << qint64(4) << QStringList{"A", "B", "C", "D"};
        QTest::newRow("no condition") << "qty + 1"
                                      << "-"
                                      << "qty" << qint64(4) << QStringList{"2", "3", "4", "5"};
        // The condition takes in four rows, but two notes are NULL already. Only x and y change,
        // so the count is 2.
        QTest::newRow("NULL sets NULL, NULL cells not counted")
            << "NULL"
            << "true"
            << "note" << qint64(2) << QStringList{"∅", "∅", "∅", "∅"};
        QTest::newRow("nothing changes") << "qty"
                                         << "-"
                                         << "qty" << qint64(0) << QStringList{"1", "2", "3", "4"};
        // For c the expression gives the text 03, which reads as the integer 3, the value already
        // there. Old and new are compared as values of the column's type, so nothing counts as
        // changed.
        QTest::newRow("text read as a number")
            << "'0' || qty"
            << "name = 'c'"
            << "qty" << qint64(0) << QStringList{"1", "2", "3", "4"};
        // The expression and the condition may read columns other than the target: rows a and c
        // have no note and get a1 and c3.
        QTest::newRow("other columns, condition")
            << "name || qty"
            << "note IS NULL"
            << "note" << qint64(2) << QStringList{"a1", "x", "c3", "y"};
    }
    void edits()
    {
        QFETCH(QString, expression);
        QFETCH(QString, condition);
        QFETCH(QString, target);
        QFETCH(qint64, count);
        QFETCH(QStringList, after);
        make();
        const ColumnInfo info = target == QStringLiteral("qty") ? m_qty : m_note;
        // The "-" stands for no condition at all, which is passed as an empty optional; the blank
        // text of the first data row is passed on as text.
        const std::optional<QString> where =
            condition == QStringLiteral("-") ? std::nullopt : std::optional<QString>(condition);
        // No origin is passed, so the loop below expects each id to equal its row.
        const Engine::Assigned result = await(m_engine->assign({.expression = expression,
                                                                .where = where,
                                                                .in = QStringLiteral("r"),
                                                                .column = info,
                                                                .limit = 50000,
                                                                .sample = 30,
                                                                .apply = true}));
        QCOMPARE(result.count, count);
        QCOMPARE(result.cells.size(), count);
        for (const Engine::CellChange &change : result.cells) {
            QCOMPARE(change.id, change.row);
            // The label is the row's name, worked out from its position: row 2 gives a + 2, which
            // is c.
            QCOMPARE(change.label.value_or(QString()), QString(QChar(u'a' + int(change.row))));
            QCOMPARE(change.updated.value_or(QStringLiteral("∅")), after[change.row]);
        }
        QCOMPARE(column(target), after);
        // o took no part in the edit, but r must still fit it row for row.
        QCOMPARE(m_fix->broken(QStringLiteral("r"), QStringLiteral("o")), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("message");

        QTest::newRow("expression with a second statement") << "1; DROP TABLE victim"
                                                            << "true" << qint64(100) << notOne;
        // The text closes the bracket around the condition, adds a DROP and opens a new bracket,
        // so that the pasted whole would parse as three statements.
        QTest::newRow("condition with a second statement")
            << "1"
            << "true); DROP TABLE victim; SELECT (1" << qint64(100) << notOne;
        QTest::newRow("text that doesn't parse") << "qty +"
                                                 << "true" << qint64(100) << notOne;
        // Each text alone reads as one statement where the check looks, but the count of values
        // that don't fit pastes the condition ahead of the expression: there the dollar quote and
        // the quote pair up the other way, and the text reads as three statements, a DROP among
        // them. It must be refused before anything of it runs.
        QTest::newRow("pair that splits only in the fit count")
            << "$$ || ') > 0); DROP TABLE victim; SELECT TRY_CAST((1"
            << "length($$ ' ) AS INTEGER) AS new, true AS given FROM r WHERE (true" << qint64(100)
            << notOne;
        // The condition picks 2, 3 and 4. The 2 stays as the text 2, which reads as an integer,
        // while 3 and 4 become "many", so two values don't fit.
        QTest::newRow("values that don't fit")
            << "CASE WHEN qty > 2 THEN 'many' ELSE qty::VARCHAR END"
            << "qty > 1" << qint64(100)
            << QStringLiteral("%1 of the new values don't fit qty, which holds integer values. "
                              "Nothing was changed.")
                   .arg(QLocale().toString(2));
        // The blank condition takes in the four rows and each value changes, one more than the
        // limit of 3.
        QTest::newRow("over the limit")
            << "qty * 1000"
            << "" << qint64(3)
            << QStringLiteral("4 cells would change, and one edit takes up to 3. Narrow the "
                              "condition.");
        // The message column holds just a part of the expected text here: the unknown column's
        // name, which the database's own error has to mention.
        QTest::newRow("database's own text") << "nosuch + 1"
                                             << "" << qint64(100) << "nosuch";
    }
    void refusals()
    {
        QFETCH(QString, expression);
        QFETCH(QString, condition);
        QFETCH(qint64, limit);
        QFETCH(QString, message);
        // Building the tables once is enough for both rounds, since a refusal leaves them as they
        // were.
        make();
        // A preview has to refuse with the same words as a real edit, so that nobody is shown a
        // result that can't be applied.
        for (const bool apply : {false, true}) {
            const QString said = failure(m_engine->assign({.expression = expression,
                                                           .where = condition,
                                                           .in = QStringLiteral("r"),
                                                           .origin = QStringLiteral("o"),
                                                           .column = m_qty,
                                                           .limit = limit,
                                                           .sample = 30,
                                                           .apply = apply}));
            // The rest of the wording belongs to DuckDB. It must still differ from the sentence
            // about one condition, as nosuch + 1 is a single valid expression.
            if (message == QStringLiteral("nosuch"))
                QVERIFY2(said.contains(message) && said != notOne, qPrintable(said));
            else
                QCOMPARE(said, message);
            untouched();
        }
    }

    // Four cells change under a limit of 4, which is allowed. The case "over the limit" above is
    // the other side of this border.
    void exactlyTheLimit()
    {
        make();
        const Engine::Assigned result =
            await(m_engine->assign({.expression = QStringLiteral("qty * 1000"),
                                    .in = QStringLiteral("r"),
                                    .column = m_qty,
                                    .limit = 4,
                                    .sample = 30,
                                    .apply = true}));
        QCOMPARE(result.count, 4);
        QCOMPARE(column(QStringLiteral("qty")), (QStringList{"1000", "2000", "3000", "4000"}));
        QCOMPARE(m_fix->broken(QStringLiteral("r"), QStringLiteral("o")), QString());
    }

    void nestedColumnKeepsRowOrder()
    {
        make();
        // Rebuilds r from itself with a list column in place of note. untouched() reads note, so
        // it can't be used after this.
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE r AS SELECT name, qty, [qty] AS tags FROM r ORDER BY rowid")));
        const ColumnInfo tags{QStringLiteral("tags"), QStringLiteral("INTEGER[]")};
        const Engine::Assigned result =
            await(m_engine->assign({.expression = QStringLiteral("[qty, qty * 2]"),
                                    .where = QStringLiteral("qty = 2"),
                                    .in = QStringLiteral("r"),
                                    .origin = QStringLiteral("o"),
                                    .column = tags,
                                    .limit = 100,
                                    .sample = 30,
                                    .apply = true}));
        QCOMPARE(result.count, 1);
        // Row 1 gets its new list in place. The names below show that the rows kept their order
        // although a list column was written.
        QCOMPARE(column(QStringLiteral("tags")), (QStringList{"[1]", "[2, 4]", "[3]", "[4]"}));
        QCOMPARE(column(QStringLiteral("name")), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(m_fix->broken(QStringLiteral("r"), QStringLiteral("o")), QString());
    }

    void oneStatementOnly()
    {
        make();
        // single runs one statement and throws an EngineError with the message it was given when
        // the text is anything else. The function runs on the engine's own connection and returns
        // what each text led to.
        auto running = m_engine->run([](Connection &c) {
            QStringList said;
            // The DROP comes once after a harmless statement and once before it, so a check that
            // looks at just one end of the text would fail. The last text doesn't parse.
            for (const QString &sql :
                 {QStringLiteral("SELECT 1; DROP TABLE victim"),
                  QStringLiteral("DROP TABLE victim; SELECT 1"), QStringLiteral("SELECT (")}) {
                try {
                    // If single returns, "ran" goes into the list, so a text that got through
                    // shows up in the comparison below.
                    c.single(sql, QStringLiteral("refused"));
                    said.append(QStringLiteral("ran"));
                } catch (const EngineError &error) {
                    said.append(error.message);
                }
            }
            // Shows that the connection still works after three refusals. The result is a list of
            // rows of optional texts, hence the two calls of front() and the dereference.
            said.append(*c.single(QStringLiteral("SELECT 40 + 2"), QString()).front().front());
            return said;
        });
        QCOMPARE(await(std::move(running)), (QStringList{"refused", "refused", "refused", "42"}));
        untouched();
    }

    // An agent's expression and condition reach only the database's tables, as its queries do:
    // each text is tried as the new value, as the condition of an edit and as a row search.
    void agentsReachOnlyTables_data()
    {
        // Most texts here yield true or false, so that one text can serve as a new value, as a
        // condition and as a row search.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: it runs
        const QString function = QStringLiteral(
            "query reads only the database's tables: the table function %1 isn't among those it "
            "may call.");
        // Only the path is built here. The test slot writes the file, so that a refusal can't be
        // put down to the file being absent.
        const QString secret = m_dir.filePath(QStringLiteral("secret.csv"));
        QTest::newRow("read_text")
            << QStringLiteral("(SELECT content FROM read_text('%1')) IS NOT NULL").arg(secret)
            << function.arg(QStringLiteral("read_text"));
        QTest::newRow("glob") << QStringLiteral("EXISTS (SELECT * FROM glob('%1'))")
                                     .arg(m_dir.filePath(QStringLiteral("*")))
                              << function.arg(QStringLiteral("glob"));
        QTest::newRow("read_csv")
            << QStringLiteral("name IN (SELECT * FROM read_csv('%1'))").arg(secret)
            << function.arg(QStringLiteral("read_csv"));
        // DuckDB's query() runs the SQL in its text argument, which would open a way around a
        // check of the outer text alone.
        QTest::newRow("a statement run by query()")
            << "EXISTS (SELECT * FROM query('SELECT 1'))" << function.arg(QStringLiteral("query"));
        // DuckDB reads a quoted path after FROM as a file. There is no function name to look for,
        // so this case has a message of its own.
        QTest::newRow("a file named as a table")
            << QStringLiteral("name IN (SELECT * FROM '%1')").arg(secret)
            << QStringLiteral("query reads only the database's tables: %1 names a file.")
                   .arg(secret);
        // The inner query sits in a text literal, hence its doubled quotes. Planning it would
        // already bind the file, without the query being run.
        QTest::newRow("a plan that binds a file")
            << QStringLiteral("json_serialize_plan('SELECT * FROM read_text(''%1'')') IS NOT NULL")
                   .arg(secret)
            << "query reads only the database's tables: the function json_serialize_plan isn't "
               "among those it may call.";
        // A table function that merely produces numbers stays allowed.
        QTest::newRow("range") << "qty IN (SELECT range FROM range(3))"
                               << "";
        QTest::newRow("another table") << "EXISTS (SELECT 1 FROM victim WHERE answer = 42)"
                                       << "";
        // The text ends in .csv but is just a value to compare with, not a table name, so it must
        // run.
        QTest::newRow("a dotted text") << "name LIKE '%.csv' OR qty > 2"
                                       << "";
        // A dot in a table name doesn't make it a file when the query defines that name itself.
        QTest::newRow("a dotted CTE")
            << "qty IN (WITH \"a.b\" AS (SELECT 2 AS x) SELECT x FROM \"a.b\")"
            << "";
    }
    void agentsReachOnlyTables()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The file holds one column, name, with the value b, which is also a name in r. A lookup
        // that got through could therefore find a match.
        QVERIFY(!writeFile(m_dir, QStringLiteral("secret.csv"), "name\nb\n").isEmpty());
        // failure gives "(no error)" when a call succeeds, so one comparison covers both the texts
        // that run and those refused.
        const QString expected = message.isEmpty() ? QStringLiteral("(no error)") : message;
        const QString table = QStringLiteral("r");
        // Compares the outcome of one way of using the text. The tables are checked only for
        // refused texts, because an accepted edit does change note.
        const auto tried = [&](const char *as, QString said) {
            QVERIFY2(said == expected, qPrintable(QStringLiteral("%1: %2").arg(as, said)));
            if (!message.isEmpty())
                untouched();
        };
        make();
        tried("preview", failure(m_engine->assign({.expression = text,
                                                   .in = table,
                                                   .column = m_note,
                                                   .limit = 100,
                                                   .sample = 30,
                                                   .apply = false})));
        // The tables are built anew before each use of the text, so that an edit applied by one
        // try can't alter the next.
        make();
        tried("new value", failure(m_engine->assign({.expression = text,
                                                     .in = table,
                                                     .column = m_note,
                                                     .limit = 100,
                                                     .sample = 30,
                                                     .apply = true})));
        make();
        // The new value is a plain literal here, so a refusal can come only from the condition.
        tried("condition", failure(m_engine->assign({.expression = QStringLiteral("'z'"),
                                                     .where = text,
                                                     .in = table,
                                                     .column = m_note,
                                                     .limit = 100,
                                                     .sample = 30,
                                                     .apply = true})));
        make();
        tried("row search", failure(m_engine->matching(text, table, 100, 30)));
    }

    void matching_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QList<Engine::RowRange>>("ranges");
        QTest::addColumn<QString>("message");

        // Neighbouring rows are joined and both ends belong to the range: 3, 4 and 5 give {3, 5},
        // while 9 stands alone as {9, 9}.
        QTest::newRow("ranges merged")
            << "k IN (3, 4, 5, 9)" << qint64(100) << QList<Engine::RowRange>{{3, 5}, {9, 9}} << "";
        QTest::newRow("exactly the limit")
            << "k < 4" << qint64(4) << QList<Engine::RowRange>{{0, 3}} << "";
        // The message says "more than 3" without the exact number, unlike the one for edits over
        // the limit.
        QTest::newRow("one past the limit") << "k < 4" << qint64(3) << QList<Engine::RowRange>{}
                                            << "More than 3 rows match, and one delete takes up to "
                                               "that many. Narrow the condition.";
        // No matching row is a valid answer: no ranges and no error.
        QTest::newRow("none") << "false" << qint64(3) << QList<Engine::RowRange>{} << "";
        // Closes the bracket around the condition and reopens one at the end, so that the DROP
        // would stand as a statement of its own between two valid queries.
        QTest::newRow("second statement")
            << "true) ORDER BY rowid; DROP TABLE victim; SELECT rowid FROM m WHERE (true"
            << qint64(100) << QList<Engine::RowRange>{} << notOne;
    }
    void matching()
    {
        QFETCH(QString, condition);
        QFETCH(qint64, limit);
        QFETCH(QList<Engine::RowRange>, ranges);
        QFETCH(QString, message);
        make();
        // m has twelve rows whose k equals the rowid, so a condition on k gives the expected
        // ranges directly. Their names are r0 to r11.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE m AS SELECT range AS k, "
                                               "'r' || range AS name FROM range(12)")));
        if (!message.isEmpty()) {
            QCOMPARE(failure(m_engine->matching(condition, QStringLiteral("m"), limit, 2)),
                     message);
            // Looks at r and victim, the table that the second statement tries to drop.
            untouched();
            return;
        }
        const Engine::Matching found =
            await(m_engine->matching(condition, QStringLiteral("m"), limit, 2));
        QCOMPARE(found.ranges, ranges);
        // Both ends count, hence the + 1: {3, 5} and {9, 9} give 3 + 1 = 4 rows.
        qint64 rows = 0;
        for (const Engine::RowRange &range : ranges)
            rows += range.hi - range.lo + 1;
        QCOMPARE(found.count, rows);
        // The call asks for a sample of 2, so four matches list two rows, while the count above
        // still says 4.
        QCOMPARE(qint64(found.rows.size()), std::min<qint64>(rows, 2));
        if (!ranges.isEmpty()) {
            const qint64 first = ranges.front().lo;
            // A sample row holds the table's columns as text: for a first match at 3 that is "3"
            // and "r3".
            QCOMPARE(found.rows.front(),
                     (Row{QString::number(first), QStringLiteral("r") + QString::number(first)}));
        }
        // The search must leave m itself as it was, rows and order.
        QCOMPARE(m_fix->keys(QStringLiteral("m")), range(0, 12));
    }
};

TESSARY_TEST(RuleEditTests);
#include "RuleEditTests.moc"
