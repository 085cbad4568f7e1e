/*
 * Checks the statements ViewQuery makes for filtered, sorted and searched views, both as exact
 * text and by running them over the table cells. Running goes through kept, which stores a
 * statement's row numbers as a table and joins them back to cells; firstRowsAndCount uses the same
 * result as its measure for the quicker ways to get the first rows and the count. The later tests
 * cover how SQL text is read and, rowidReplaced apart, call functions without the engine. The
 * expected lists rely on the thirteen rows of cells and their order, so no test may change that
 * table.
 */
#include "Base/SQLText.h"
#include "Engine/Engine.h"
#include "Engine/QueryReads.h"
#include "Engine/Stop.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"
#include "TestSupport.h"

// Lets a filter's operation travel through QTest's data columns, which hold their values as
// QVariant.
Q_DECLARE_METATYPE(Filter::Operation)

// The view query: statement shapes as text, and what each filter keeps on a real table.
class ViewQueryTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

    // The cells of column v whose rows the view keeps, in shown order ("∅" for NULL).
    QStringList kept(const std::optional<QString> &select,
                     const QString &column = QStringLiteral("v"))
    {
        // Materialized as the program does: the view's rowid is the shown position.
        const Rows rows = await(m_engine->run([select, column](Connection &c) {
            // No statement means that nothing narrows or sorts the view, so it shows the base
            // table in its own order.
            if (!select)
                return c.rows(QStringLiteral("SELECT ") + Engine::quote(column) +
                              QStringLiteral("::VARCHAR FROM cells ORDER BY rowid"));
            // Replaced on every call, so a view left by an earlier call can't show through.
            c.execute(QStringLiteral("CREATE OR REPLACE TABLE shown AS ") + *select);
            // __tessary_row holds the base table's rowid and leads back to the cell. A join
            // promises no order, so the rows are sorted by the position they took in shown.
            return c.rows(QStringLiteral("SELECT cells.") + Engine::quote(column) +
                          QStringLiteral("::VARCHAR FROM shown s JOIN cells ON cells.rowid = "
                                         "s.__tessary_row ORDER BY s.rowid"));
        }));
        QStringList values;
        for (const Row &row : rows)
            values.append(row[0].value_or(QStringLiteral("∅")));
        return values;
    }

private Q_SLOTS:
    // The values of v mix numbers written in several ways, text in both cases, NULL and empty
    // text. n counts the rows from 1 while rowid counts from 0, so the row with n = 13 has rowid
    // 12.
    void initTestCase()
    {
        await(m_engine->execute(QStringLiteral(
            "CREATE TABLE cells AS SELECT * FROM (VALUES "
            "('12', 1), ('12.0', 2), ('012', 3), ('abc', 4), ('B', 5), ('b', 6), (NULL, 7), ('', "
            "8), "
            "('n/a', 9), ('5', 10), ('1e1', 11), ('it''s', 12), ('Abc-def', 13)) t(v, n)")));
    }

    // Without a sort the kept rows stay in base order, so the expected lists follow the order of
    // the inserted values.
    void filters_data()
    {
        using Op = Filter::Operation;
        QTest::addColumn<Filter::Operation>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("kept");
        const QString null = QStringLiteral("∅");
        QTest::newRow("contains, any case")
            << Op::contains << "ABC" << QStringList{"abc", "Abc-def"};
        // A plain NOT over a NULL comparison gives NULL, and WHERE would drop the row; the cell
        // that is missing doesn't contain b, so it has to stay.
        QTest::newRow("doesn't contain keeps NULL")
            << Op::notContains << "b"
            << QStringList{"12", "12.0", "012", null, "", "n/a", "5", "1e1", "it's"};
        // 12.0 and 012 differ from 12 as text but are the same number, so they are kept.
        QTest::newRow("is, numerically or as text")
            << Op::equals << "12" << QStringList{"12", "12.0", "012"};
        QTest::newRow("is, trailing space still a number")
            << Op::equals << "12 " << QStringList{"12", "12.0", "012"};
        // 1e1 is read as a number and equals 10, though the two texts share only a digit.
        QTest::newRow("is ten") << Op::equals << "10" << QStringList{"1e1"};
        // Equality compares the whole cell: Abc-def starts with the same letters and is left out.
        QTest::newRow("is, text any case") << Op::equals << "ABC" << QStringList{"abc"};
        QTest::newRow("is a quote") << Op::equals << "IT'S" << QStringList{"it's"};
        // Leaves out just what the equals case keeps, so the two together cover the thirteen rows,
        // NULL included.
        QTest::newRow("is not a number keeps text and NULL")
            << Op::notEquals << "12"
            << QStringList{"abc", "B", "b", null, "", "n/a", "5", "1e1", "it's", "Abc-def"};
        QTest::newRow("is not text")
            << Op::notEquals << "b" << QStringList{"12",  "12.0", "012", "abc",  null,     "",
                                                   "n/a", "5",    "1e1", "it's", "Abc-def"};
        QTest::newRow("starts with") << Op::startsWith << "a" << QStringList{"abc", "Abc-def"};
        QTest::newRow("ends with") << Op::endsWith << "DEF" << QStringList{"Abc-def"};
        // Cells that don't read as numbers are left out when the value is one, and 5 itself isn't
        // greater than 5.
        QTest::newRow("greater, a number leaves out text")
            << Op::greater << "5" << QStringList{"12", "12.0", "012", "1e1"};
        // With a text value the order is by character code: B and Abc-def come before abc because
        // capitals precede small letters, and digits come earlier still.
        QTest::newRow("greater, text order, capitals first")
            << Op::greater << "abc" << QStringList{"b", "n/a", "it's"};
        // 1e1 is left out as it equals 10; compared as text, 12 would not be below 10 either, but
        // 1e1 and 10 would no longer be equal.
        QTest::newRow("less, a number") << Op::less << "10" << QStringList{"5"};
        // The pattern covers only the first three characters of Abc-def, so a match needn't take
        // in the whole cell.
        QTest::newRow("matches, anywhere, any case")
            << Op::matches << "^a.c" << QStringList{"abc", "Abc-def"};
        // The pattern finds a digit anywhere or an empty cell. NULL matches neither and stays.
        QTest::newRow("doesn't match keeps NULL")
            << Op::notMatches << "[0-9]|^$"
            << QStringList{"abc", "B", "b", null, "n/a", "it's", "Abc-def"};
        // NULL and empty text both count as empty, and the value typed beside the operation plays
        // no part.
        QTest::newRow("is empty ignores its value")
            << Op::isEmpty << "zzz" << QStringList{null, ""};
        QTest::newRow("is not empty")
            << Op::isNotEmpty << "" << QStringList{"12",  "12.0", "012", "abc",  "B",      "b",
                                                   "n/a", "5",    "1e1", "it's", "Abc-def"};
    }
    void filters()
    {
        QFETCH(Filter::Operation, operation);
        QFETCH(QString, value);
        QFETCH(QStringList, kept);
        const Filter filter(QStringLiteral("v"), operation, value);
        // Written with this-> because the fetched list kept hides the method of the same name.
        QCOMPARE(
            this->kept(ViewQuery::select({.from = QStringLiteral("cells"), .filters = {filter}})),
            kept);
    }

    // The column holds numbers and the filter's value is text; compared as text, 2 to 9 would also
    // come after 11.
    void filtersOnNumberColumn()
    {
        const Filter filter(QStringLiteral("n"), Filter::Operation::greater, QStringLiteral("11"));
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"), .filters = {filter}}),
                      QStringLiteral("n")),
                 (QStringList{"12", "13"}));
    }

    void sortsAndSearch()
    {
        // Descending with NULL last, ties in base order.
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .sorts = {Sort{QStringLiteral("v"), false}}}))
                     .first(3),
                 (QStringList{"n/a", "it's", "b"}));
        // NULL stays last in both directions, so turning the sort round doesn't bring missing
        // cells to the top.
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .sorts = {Sort{QStringLiteral("v"), false}}}))
                     .last(),
                 QStringLiteral("∅"));
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .sorts = {Sort{QStringLiteral("v"), true}}}))
                     .last(),
                 QStringLiteral("∅"));
        // Search is trimmed, any case, literal, and never spans two cells.
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .search = QStringLiteral("  C-D\t"),
                                         .columns = {QStringLiteral("v")}})),
                 (QStringList{"Abc-def"}));
        // The underscore stands for itself. As a LIKE wildcard it would find 12, 012 and 1e1.
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .search = QStringLiteral("1_"),
                                         .columns = {QStringLiteral("v")}})),
                 QStringList{});
        // Two columns are searched and the row is kept once if one of them holds the text; the
        // result stays in base order.
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .search = QStringLiteral("b"),
                                         .columns = {QStringLiteral("v"), QStringLiteral("n")}})),
                 (QStringList{"abc", "B", "b", "Abc-def"}));
        QCOMPARE(kept(ViewQuery::select({.from = QStringLiteral("cells"),
                                         .search = QStringLiteral("c13"),
                                         .columns = {QStringLiteral("v"), QStringLiteral("n")}})),
                 QStringList{});
    }

    // Empty text in the keeping, origin and statement columns stands for no value, as the test
    // below turns it into one or reads it back.
    void statements_data()
    {
        QTest::addColumn<QList<Filter>>("filters");
        QTest::addColumn<QList<Sort>>("sorts");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("keeping");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("statement");
        using Op = Filter::Operation;
        // A filter still lacking its value and a search of blanks ask for nothing, so no statement
        // is made at all.
        QTest::newRow("nothing") << QList<Filter>{Filter("a", Op::contains, "")} << QList<Sort>{}
                                 << "   "
                                 << ""
                                 << ""
                                 << "";
        // The closing rowid settles ties in base order, which keeps the order the same from one
        // run to the next. The quote in the second name is doubled.
        QTest::newRow("sorts only")
            << QList<Filter>{} << QList<Sort>{{"a", true}, {"b\"x", false}} << ""
            << ""
            << ""
            << R"(SELECT rowid AS __tessary_row FROM "t" ORDER BY "a" ASC NULLS LAST, "b""x" DESC NULLS LAST, rowid)";
        // The filter's value x doesn't appear in the statement, and the cell is cast to text so
        // that the comparison with '' works for other column types.
        QTest::newRow("a filter only")
            << QList<Filter>{Filter("a", Op::isEmpty, "x")} << QList<Sort>{} << ""
            << ""
            << ""
            << R"(SELECT rowid AS __tessary_row FROM "t" WHERE ("a" IS NULL OR CAST("a" AS VARCHAR) = '') ORDER BY rowid)";
        // The typed 1e16 comes out in the form numberText gives it. TRY_CAST turns a cell that is
        // no number into NULL, which fails the comparison, where a plain cast would raise an
        // error.
        QTest::newRow("number text")
            << QList<Filter>{Filter("a", Op::greater, "1e16")} << QList<Sort>{} << ""
            << ""
            << ""
            << R"(SELECT rowid AS __tessary_row FROM "t" WHERE TRY_CAST(CAST("a" AS VARCHAR) AS DOUBLE) > 1e+16 ORDER BY rowid)";
        // With an origin, the r values in k are ids: they are looked up in o, and the rowids found
        // there choose the rows of t.
        QTest::newRow("kept rows by origin")
            << QList<Filter>{} << QList<Sort>{} << ""
            << "k"
            << "o"
            << R"(SELECT rowid AS __tessary_row FROM "t" WHERE rowid IN (SELECT rowid FROM "o" WHERE id IN (SELECT r FROM "k")) ORDER BY rowid)";
        // Without an origin the r values are rowids of t already and need no lookup.
        QTest::newRow("kept rows by rowid")
            << QList<Filter>{} << QList<Sort>{} << ""
            << "k"
            << ""
            << R"(SELECT rowid AS __tessary_row FROM "t" WHERE rowid IN (SELECT r FROM "k") ORDER BY rowid)";
        // Cells are joined with the control character 31 between them, so a search can't match
        // across two cells: ab and cd give no bc. The search text is trimmed, lowered like the
        // cells, and its quote doubled.
        QTest::newRow("search")
            << QList<Filter>{} << QList<Sort>{} << " it's "
            << ""
            << ""
            << R"(SELECT rowid AS __tessary_row FROM "t" WHERE contains(lower(concat_ws(chr(31), CAST("a" AS VARCHAR))), lower('it''s')) ORDER BY rowid)";
    }
    void statements()
    {
        QFETCH(QList<Filter>, filters);
        QFETCH(QList<Sort>, sorts);
        QFETCH(QString, search);
        QFETCH(QString, keeping);
        QFETCH(QString, origin);
        QFETCH(QString, statement);
        const auto made =
            ViewQuery::select({.from = QStringLiteral("t"),
                               .filters = filters,
                               .sorts = sorts,
                               .search = search,
                               .columns = {QStringLiteral("a")},
                               .keeping = keeping.isEmpty() ? std::nullopt : std::optional(keeping),
                               .origin = origin.isEmpty() ? std::nullopt : std::optional(origin)});
        // No statement and an empty one compare as equal, which is how the first data row
        // expresses that nothing is made.
        QCOMPARE(made.value_or(QString()), statement);
    }

    // The first rows and the count answer what the view table built from select holds; the
    // narrowed statement reads the same rows whenever it finds as many as were asked for. Asked
    // for more rows than the view holds, the rows read make its table, in the same order; as
    // many or fewer, they don't.
    void firstRowsAndCount_data()
    {
        QTest::addColumn<QList<Filter>>("filters");
        QTest::addColumn<QList<Sort>>("sorts");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("keeping");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("narrows"); // the narrowed statement finds limit rows
        using Op = Filter::Operation;
        // Twelve of the thirteen cells aren't NULL, so the narrowed statement has no trouble
        // finding 4.
        QTest::newRow("a sort") << QList<Filter>{} << QList<Sort>{{"v", false}} << "" << false << 4
                                << true;
        // The values of v differ from each other, so the second key never decides here; it checks
        // that a statement with two keys still narrows.
        QTest::newRow("a sort, then another key")
            << QList<Filter>{} << QList<Sort>{{"v", true}, {"n", false}} << "" << false << 6
            << true;
        // The 13th value ascending is the empty one: the whole statement reads them.
        QTest::newRow("a sort into the empty values")
            << QList<Filter>{} << QList<Sort>{{"v", true}} << "" << false << 13 << false;
        // Without a sort there is no narrowed statement, so the false in the last column is not
        // looked at.
        QTest::newRow("a filter") << QList<Filter>{Filter("v", Op::notContains, "b")}
                                  << QList<Sort>{} << "" << false << 4 << false;
        // Seven rows hold a 1 in v or n, namely those with n 1, 2, 3, 10, 11, 12 and 13; the first
        // four downwards are 13, 12, 11 and 10.
        QTest::newRow("a search, sorted")
            << QList<Filter>{} << QList<Sort>{{"n", false}} << "1" << false << 4 << true;
        // The seven rowids in picked are the rows with n 1, 4, 6, 8, 10, 12 and 13, so four rows
        // can be found.
        QTest::newRow("kept rows, sorted")
            << QList<Filter>{} << QList<Sort>{{"n", true}} << "" << true << 4 << true;
        QTest::newRow("kept rows") << QList<Filter>{} << QList<Sort>{} << "" << true << 4 << false;
    }
    void firstRowsAndCount()
    {
        QFETCH(QList<Filter>, filters);
        QFETCH(QList<Sort>, sorts);
        QFETCH(QString, search);
        QFETCH(bool, keeping);
        QFETCH(int, limit);
        QFETCH(bool, narrows);
        // r holds rowids of cells, counted from 0, and they are listed out of order so that the
        // view can't take its order from this table.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE picked AS SELECT * FROM (VALUES (12), (3), "
                           "(7), (0), (9), (5), (11)) t(r)")));
        const ViewQuery::Request request{
            .from = QStringLiteral("cells"),
            .filters = filters,
            .sorts = sorts,
            .search = search,
            .columns = {QStringLiteral("v"), QStringLiteral("n")},
            .keeping = keeping ? std::optional(QStringLiteral("picked")) : std::nullopt};
        // The full view serves as the measure for the rest of the test. It is read by n, which is
        // unique and not NULL, so each number names one row.
        const QStringList all = kept(ViewQuery::select(request), QStringLiteral("n"));
        // Guards the first(limit) below, which needs at least that many entries.
        QVERIFY(all.size() >= limit);
        // The dereference needs a request that filters, sorts, searches or keeps rows, as each
        // data row does; a bare request has no such statements, as the last check shows.
        const ViewQuery::First statements = *ViewQuery::first(request, limit);
        // A narrowed statement exists exactly when there is a sort, whatever else the request asks
        // for.
        QCOMPARE(bool(statements.narrowed), !sorts.isEmpty());
        // Takes the last cell of a row, so it reads n both from rows of v and n and from rows of n
        // alone.
        auto numbers = [](const Rows &rows) {
            QStringList values;
            for (const Row &row : rows)
                values.append(row.back().value_or(QString()));
            return values;
        };
        if (statements.narrowed) {
            const Rows narrowed = await(
                m_engine->run([sql = *statements.narrowed](Connection &c) { return c.rows(sql); }));
            // The narrowed statement finds the full number or nothing: 13 asked of 12 cells that
            // aren't NULL gives no rows, not twelve.
            QCOMPARE(narrowed.size(), size_t(narrows ? limit : 0));
        }
        const Engine::FirstRows first = await(
            m_engine->firstRows(request, limit, QStringLiteral("SELECT count(*) FROM cells")));
        for (const Row &row : first.rows)
            QCOMPARE(row.size(), size_t(2)); // the columns of cells, in their order
        QCOMPARE(numbers(first.rows), all.first(limit));
        // The count comes from the statement passed in, over the whole of cells, so it is 13 even
        // where a filter or search keeps fewer rows.
        QCOMPARE(first.count, std::optional<qint64>(13));
        const QString made = QStringLiteral("made");
        // Exactly as many rows as the view holds must not make a table. With the seven picked
        // rows, a limit of 7 makes none and the 8 asked for next does.
        QVERIFY(!await(m_engine->firstRows(request, all.size(), std::nullopt, made)).view);
        const Engine::FirstRows whole =
            await(m_engine->firstRows(request, all.size() + 1, std::nullopt, made));
        QCOMPARE(numbers(whole.rows), all);
        QVERIFY(whole.view);
        QCOMPARE(whole.view->name, made);
        QCOMPARE(whole.view->rowCount, qint64(all.size()));
        QCOMPARE(whole.view->columns.size(), 2);
        // The engine also records which table the new view was made from.
        QCOMPARE(m_engine->views().base.value(made), QStringLiteral("cells"));
        // Reads the table itself, not what firstRows reported, and orders it by its own rowid to
        // show that the rows were stored in the view's order.
        const Rows listed = await(m_engine->run([](Connection &c) {
            return c.rows(QStringLiteral("SELECT cells.n::VARCHAR FROM made m JOIN cells ON "
                                         "cells.rowid = m.__tessary_row ORDER BY m.rowid"));
        }));
        QCOMPARE(numbers(listed), all);
        // A stop asked for before the rows are read leaves the view table unmade.
        const auto stop = std::make_shared<Stop>();
        stop->request();
        QVERIFY(!await(m_engine->firstRows(request, all.size() + 1, std::nullopt,
                                           QStringLiteral("unmade"), stop))
                     .view);
        // A sort doesn't change how many rows there are, so a request that only sorts gets no
        // count statement of its own.
        const std::optional<QString> count = ViewQuery::count(request);
        QCOMPARE(bool(count), !filters.isEmpty() || !search.isEmpty() || keeping);
        if (count)
            QCOMPARE(await(m_engine->countRows(*count)), qint64(all.size()));
        // A plain table needs no view statement for its first rows.
        QVERIFY(!ViewQuery::first({.from = QStringLiteral("cells")}, 4));
    }

    // text is the number written back, empty where the typed text isn't accepted. Whole numbers
    // keep a .0, and very large or small ones take an exponent of at least two digits.
    void numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("twelve") << "12"
                                << "12.0";
        QTest::newRow("half") << "0.5"
                              << "0.5";
        QTest::newRow("ten to the sixteenth") << "1e16"
                                              << "1e+16";
        QTest::newRow("a hundred-thousandth") << "0.00001"
                                              << "1e-05";
        // Spaces and tabs are trimmed at both ends before the text is read, while the line break
        // further down is not and makes the text no number.
        QTest::newRow("spaces and tabs") << " \t-3.25\t "
                                         << "-3.25";
        QTest::newRow("plus sign") << "+7"
                                   << "7.0";
        QTest::newRow("a line break stays") << "7\n"
                                            << "";
        // Infinity and the nan of the next row are refused, though common number parsers take both
        // words, so a filter can't end up comparing with them.
        QTest::newRow("infinite") << "inf"
                                  << "";
        QTest::newRow("not a number") << "nan"
                                      << "";
        QTest::newRow("comma decimal") << "2,5"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void numbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        const std::optional<double> number = SQLText::number(typed);
        QCOMPARE(number ? SQLText::numberText(*number) : QString(), text);
        // The written form must read back as the very same double, or a number passed through SQL
        // text would change on the way.
        if (number)
            QCOMPARE(SQLText::number(SQLText::numberText(*number)), number);
    }

    // An agent's condition or expression, pasted into "WHERE (…)", must read as one expression
    // there; quotes, comments and brackets are read as the database reads them.
    void oneExpression_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("one");
        QTest::newRow("a comparison") << "id = 1" << true;
        QTest::newRow("in parentheses") << "(id = 1) AND (x > 2)" << true;
        QTest::newRow("a list in parentheses") << "id IN (1, 2, 3)" << true;
        QTest::newRow("a function's arguments") << "coalesce(a, b, 'c') = 'd'" << true;
        QTest::newRow("a list literal") << "[1, 2][1] = 1" << true;
        QTest::newRow("a struct literal") << "{'a': 1, 'b': 2}.a = 1" << true;
        QTest::newRow("a parenthesis in a string") << "name = 'a)b'" << true;
        QTest::newRow("a doubled quote") << "name = 'it''s'" << true;
        // In an E string the backslash escapes the quote, so the string goes on to the last quote.
        QTest::newRow("an escape string") << "name = E'a\\'b'" << true;
        QTest::newRow("a quoted name") << "\"odd)name\" = 1" << true;
        QTest::newRow("dollar quotes") << "name = $$a);$$" << true;
        // Only the same tag closes the quote: the $$ inside $t$ is plain text, and so is the
        // parenthesis after it.
        QTest::newRow("a tagged dollar quote") << "name = $t$a$$)$t$" << true;
        QTest::newRow("a comment at the end") << "id = 1 -- the first" << true;
        QTest::newRow("a block comment") << "/* ( */ id = 1" << true;
        QTest::newRow("nested block comments") << "/* a /* b */ c */ id = 1" << true;
        QTest::newRow("a line break inside") << "id = 1\nAND x = 2" << true;
        // The brackets balance in number, but the first one closes what the text never opened.
        // Pasted into WHERE (…) it would end the condition early and add another.
        QTest::newRow("closing what it didn't open") << "k=1) OR (1=1" << false;
        QTest::newRow("left open") << "(id = 1" << false;
        // The counts of both kinds match here too, so the kind of the last open bracket has to be
        // remembered, not just a depth.
        QTest::newRow("brackets crossed") << "([1)]" << false;
        // A comma is accepted inside brackets, as in the list above, but at the top it separates
        // two expressions.
        QTest::newRow("two at the top") << "id = 1, id = 2" << false;
        QTest::newRow("a semicolon") << "id = 1; DROP TABLE t" << false;
        // A semicolon is refused at every depth, unlike a comma.
        QTest::newRow("a semicolon inside") << "(id = 1; DROP TABLE t)" << false;
        QTest::newRow("a quote left open") << "name = 'open" << false;
        QTest::newRow("a quoted name left open") << "\"name = 1" << false;
        // The escaped quote doesn't close the string, which therefore runs past the end of the
        // text.
        QTest::newRow("an escape string left open") << "name = E'a\\'" << false;
        QTest::newRow("a dollar quote left open") << "name = $$a" << false;
        QTest::newRow("a block comment left open") << "id = 1 /* rest" << false;
        QTest::newRow("nested comments left open") << "/* a /* b */ id = 1" << false;
        // Blanks and comments alone are no expression, so something else has to be there.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a line break") << "\n" << false;
        QTest::newRow("only a comment") << "-- nothing" << false;
    }
    void oneExpression()
    {
        QFETCH(QString, text);
        QFETCH(bool, one);
        QCOMPARE(SQLText::isOneExpression(text), one);
    }

    // An agent's text over a mapped table has each reference to the row's rowid replaced by
    // its position, the rest of its text kept; where a reference could mean something else the
    // text is left to the slower read that is sure of it.
    void rowidReplaced_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replaced"); // "-" where it is left
        // The position goes in with parentheses around it, so an expression such as a + b would
        // still be taken whole by the % after it.
        QTest::newRow("bare") << "rowid % 4 = 1"
                              << "(P) % 4 = 1";
        // The table's name and rowid match in any case, quoted or not, and with spaces around the
        // dot; the whole reference is replaced.
        QTest::newRow("by the table's name") << "t.rowid = 1 OR T . \"ROWID\" = 2"
                                             << "(P) = 1 OR (P) = 2";
        QTest::newRow("quoted") << "\"rowid\" > 3"
                                << "(P) > 3";
        // ë takes two bytes in UTF-8 and ∑ three, but one unit each in a QString. A position
        // counted in bytes lies three further on here and would cut the text in the wrong place.
        QTest::newRow("after text of several bytes") << "name || 'Zoë ∑' || rowid"
                                                     << "name || 'Zoë ∑' || (P)";
        // The operand is written once but compared with 1 and with 2, so one place in the text may
        // be reported twice and must still be replaced once.
        QTest::newRow("a simple case's operand, which the parse repeats")
            << "CASE rowid WHEN 1 THEN 'a' WHEN 2 THEN 'b' END"
            << "CASE (P) WHEN 1 THEN 'a' WHEN 2 THEN 'b' END";
        QTest::newRow("in a string and a comment, no reference")
            << "note = 'rowid' -- rowid\n AND rowid < 9"
            << "note = 'rowid' -- rowid\n AND (P) < 9";
        QTest::newRow("a cast") << "rowid::VARCHAR LIKE '1%'"
                                << "(P)::VARCHAR LIKE '1%'";
        // Only references to t are replaced; this one belongs to another table, so the whole text
        // is left.
        QTest::newRow("another table's rowid") << "o.rowid = 1"
                                               << "-";
        // With more than one name before it, rowid may be a field inside a struct column.
        QTest::newRow("a struct's field") << "s.a.rowid = 1"
                                          << "-";
        // The inner rowid belongs to o, and replacing it by the position in t would change the
        // meaning.
        QTest::newRow("a subquery") << "rowid IN (SELECT rowid FROM o)"
                                    << "-";
        // Here rowid is the lambda's own parameter and not the row's.
        QTest::newRow("a lambda") << "list_transform([1], rowid -> rowid + 1) = [2]"
                                  << "-";
        QTest::newRow("a star") << "rowid = 1 AND COLUMNS(*) IS NOT NULL"
                                << "-";
        // A text that can't be parsed counts as left alone and raises no error.
        QTest::newRow("no expression") << "rowid = = 1"
                                       << "-";
    }
    void rowidReplaced()
    {
        QFETCH(QString, text);
        QFETCH(QString, replaced);
        // The leading :: reaches the free function, which the test method of the same name hides.
        const std::optional<QString> got = await(m_engine->run([text](Connection &c) {
            return ::rowidReplaced(text, QStringLiteral("t"), QStringLiteral("P"), c);
        }));
        QCOMPARE(got.value_or(QStringLiteral("-")), replaced);
    }

    // A text that creates a secret holds a credential and is never stored; the statement's first
    // words are read past comments, and words inside quotes, escape strings or dollar quotes are
    // no statement's.
    void createsSecret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secret");
        QTest::newRow("a secret") << "Create Secret s (TYPE s3)" << true;
        QTest::newRow("every word it may take")
            << "create or replace persistent secret s (TYPE s3)" << true;
        QTest::newRow("comments among the words")
            << "-- a note\ncreate /* x */ or replace temporary secret s (TYPE s3)" << true;
        // The semicolon in the string doesn't end a statement, the one after it does, and the
        // words after that one are examined afresh.
        QTest::newRow("the second statement")
            << "select 'a;b'; create secret s (TYPE s3, SECRET 'x')" << true;
        // In a plain string a backslash is an ordinary character, so the string ends at the next
        // quote and a real statement follows. The E of the next row turns the same characters into
        // one long string.
        QTest::newRow("a backslash in a plain string")
            << "select '\\'; create secret s (TYPE s3)'" << true;
        QTest::newRow("inside an escape string")
            << "select E'\\'; create secret s (TYPE s3)'" << false;
        QTest::newRow("inside a dollar quote") << "select $$; create secret s$$" << false;
        QTest::newRow("inside a quoted name") << "select \"; create secret s\"" << false;
        // The word after create has to be secret; as a table's name it means nothing.
        QTest::newRow("a table named secret") << "create table secret (a INT)" << false;
        // or counts only together with replace, so this head isn't taken for one that creates a
        // secret.
        QTest::newRow("or without replace") << "create or secret s" << false;
        // In quotes the word is a name, not a keyword.
        QTest::newRow("a quoted word in the head") << "create \"secret\" s" << false;
        QTest::newRow("a query") << "select 1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void createsSecret()
    {
        QFETCH(QString, text);
        QFETCH(bool, secret);
        QCOMPARE(SQLText::createsSecret(text), secret);
    }

    // The tables a text's statements would change, so that a file's table is kept from them:
    // each statement's target, quoted or qualified, and none for what only reads a table.
    void changedTables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tables");
        const QStringList t{QStringLiteral("t")};
        QTest::newRow("update") << "UPDATE t SET a = 1 WHERE b = 2" << t;
        // Only the target is listed: not the alias x, nor u, which is just read.
        QTest::newRow("update, alias and from")
            << "update only t AS x SET a = y.a FROM u AS y WHERE x.k = y.k" << t;
        // Of a qualified name the last part is returned, without its database and schema.
        QTest::newRow("delete, qualified") << "DELETE FROM memory.main.t WHERE a = 1" << t;
        QTest::newRow("insert or replace") << "INSERT OR REPLACE INTO t VALUES (1)" << t;
        QTest::newRow("insert by name, columns") << "insert into t (a, b) select * from u" << t;
        QTest::newRow("merge") << "MERGE INTO t USING u ON t.k = u.k WHEN MATCHED THEN DELETE" << t;
        QTest::newRow("truncate") << "TRUNCATE TABLE t" << t;
        QTest::newRow("alter") << "ALTER TABLE IF EXISTS t ADD COLUMN c INT" << t;
        // Names come back in the order written and without their quotes, and CASCADE isn't taken
        // for one more.
        QTest::newRow("drop, several")
            << "DROP TABLE IF EXISTS a, main.\"B c\", t CASCADE"
            << QStringList{QStringLiteral("a"), QStringLiteral("B c"), QStringLiteral("t")};
        // Replacing drops the table that is there, so it counts as a change; the plain CREATE
        // TABLE further down can't alter an existing table and lists none.
        QTest::newRow("create or replace") << "create or replace temp table t AS SELECT 1" << t;
        // The direction decides: FROM writes into the table, while the TO of a later row only
        // reads it.
        QTest::newRow("copy from") << "COPY t (a, b) FROM 'x.csv'" << t;
        // The table is the one named after ON; i is the index.
        QTest::newRow("an index on it")
            << "CREATE UNIQUE INDEX IF NOT EXISTS i ON main.t (a, lower(b))" << t;
        // The WITH list is passed over to find the statement that follows it, past brackets and
        // the word MATERIALIZED.
        QTest::newRow("behind a with")
            << "WITH c AS (SELECT 1 AS a), d AS MATERIALIZED (SELECT 2) UPDATE t SET a = 3" << t;
        // EXPLAIN ANALYZE carries out the statement it explains, so its target counts.
        QTest::newRow("run by explain analyze") << "EXPLAIN ANALYZE DELETE FROM t" << t;
        // The target is taken from the PREPARE, since the later EXECUTE names only p and not the
        // table.
        QTest::newRow("kept to run") << "PREPARE \"p\" AS UPDATE t SET a = $1; EXECUTE p(1)" << t;
        QTest::newRow("quoted, quotes doubled")
            << "UPDATE \"my \"\"t\"\"\" SET a = 1" << QStringList{QStringLiteral("my \"t\"")};
        QTest::newRow("comments between") << "-- note\nDELETE /* x */ FROM -- y\n t" << t;
        QTest::newRow("the second statement") << "SET threads = 2; delete from t" << t;
        QTest::newRow("behind a query") << "SELECT 'a;b'; UPDATE t SET a = 1" << t;
        QTest::newRow("in a string") << "SELECT 'UPDATE t SET a = 1'" << QStringList();
        QTest::newRow("in a dollar quote") << "SELECT $$; DELETE FROM t$$" << QStringList();
        QTest::newRow("a copy made") << "CREATE TABLE u AS FROM t" << QStringList();
        QTest::newRow("create without replace") << "CREATE TABLE t (a INT)" << QStringList();
        QTest::newRow("copy to") << "COPY t TO 'x.csv'" << QStringList();
        QTest::newRow("copy of a query") << "COPY (SELECT * FROM t) TO 'x.csv'" << QStringList();
        // What counts is the statement after the WITH list, a SELECT here, so the DELETE inside
        // the brackets is not looked at.
        QTest::newRow("a with that reads") << "WITH c AS (DELETE FROM t) SELECT 1" << QStringList();
        QTest::newRow("drop view") << "DROP VIEW t" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }
    void changedTables()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tables);
        // Compares whole lists, so a table named too often or out of order fails as well.
        QCOMPARE(SQLText::changedTables(text), tables);
    }

    void keepable_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("kept");
        // SHOW is wrapped so that its result can be read like a table. The line break before the
        // closing parenthesis keeps a -- comment at the statement's end from swallowing it.
        QTest::newRow("show") << "   SHOW TABLES; "
                              << "SELECT * FROM (SHOW TABLES\n)";
        // Trailing semicolons go along with the blanks between them, as one left inside would end
        // the statement too early.
        QTest::newRow("two semicolons") << "select 1 ; ;"
                                        << "select 1";
        QTest::newRow("with") << "WITH x AS (SELECT 1) SELECT * FROM x"
                              << "WITH x AS (SELECT 1) SELECT * FROM x";
        // A statement that changes data gives no rows to keep as a view, so nothing is returned.
        QTest::newRow("insert") << "INSERT INTO t VALUES (1)"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
        // The first word is read as a run of letters, so select1 passes for a select and is left
        // to the database to judge.
        QTest::newRow("run of letters") << "select1"
                                        << "select1";
        // A text that starts with something other than a letter has no first word to go by and is
        // refused, even where a query follows, as in the comment case below.
        QTest::newRow("parenthesis") << "(SELECT 1)"
                                     << "";
        QTest::newRow("comment") << "-- hi\nSELECT 1"
                                 << "";
    }
    void keepable()
    {
        QFETCH(QString, statement);
        QFETCH(QString, kept);
        QCOMPARE(ViewQuery::keepable(statement).value_or(QString()), kept);
    }

    void operations()
    {
        // A new operation has to be counted here, and the loop then checks that its raw value
        // leads back to it.
        QCOMPARE(Filter::allCases().size(), 12);
        for (Filter::Operation operation : Filter::allCases()) {
            QCOMPARE(Filter::operationFor(Filter::rawValue(operation)), operation);
            QCOMPARE(Filter::title(operation), Filter::rawValue(operation));
        }
        // Raw values are matched with their case, so the capital makes this an unknown name.
        QVERIFY(!Filter::operationFor(QStringLiteral("Contains")));
        // A single space is a value to look for, unlike an empty one; an incomplete filter is left
        // out of the view's statement.
        QVERIFY(Filter(QStringLiteral("a"), Filter::Operation::contains, QStringLiteral(" "))
                    .isComplete());
        QVERIFY(!Filter(QStringLiteral("a"), Filter::Operation::contains, QString()).isComplete());
        // This operation takes no value, so it is complete without one.
        QVERIFY(Filter(QStringLiteral("a"), Filter::Operation::isEmpty, QString()).isComplete());
    }
};

TESSARY_TEST(ViewQueryTests);
#include "ViewQueryTests.moc"
