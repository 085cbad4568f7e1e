/*
 * Pins, row by row, how names are quoted in SQL and what is proposed at a caret in half-typed SQL.
 * QtTest runs each slot once per row of the slot with the same name plus "_data", and the slot
 * fetches the columns by name. Rows for complete() give the text, caret, tables and limit, then
 * the offset where the proposal starts and the items in their exact order. The small builders at
 * the top make those expected items, and toString() turns an item into readable text for a failed
 * comparison.
 */
#include "Engine/SQLComplete.h"
#include "TestRegistry.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Item = SQLComplete::Item;
using Kind = SQLComplete::Item::Kind;
using Items = QList<Item>;
using Tables = QList<SQLComplete::Table>;

// Shares "id" and "region" with customers, but with another type for "id", so the detail of a
// proposal shows which table it came from. "Order Date" is the column that has to be quoted when
// written.
const SQLComplete::Table sales = {u"sales"_s,
                                  {{u"id"_s, u"INTEGER"_s},
                                   {u"amount"_s, u"DOUBLE"_s},
                                   {u"Order Date"_s, u"DATE"_s},
                                   {u"region"_s, u"VARCHAR"_s}}};
const SQLComplete::Table customers = {
    u"customers"_s,
    {{u"id"_s, u"BIGINT"_s}, {u"name"_s, u"VARCHAR"_s}, {u"region"_s, u"VARCHAR"_s}}};
// The order counts: with no table mentioned in the text, a column found in both is credited to
// sales, the first.
const Tables both = {sales, customers};

Item keyword(const QString &word)
{
    return {Kind::keyword, word, word, QString()};
}

// The name shown has both parentheses, but the text to insert stops at the opening one: "sum()" is
// shown, "sum(" is written.
Item function(const QString &name)
{
    return {Kind::function, name + u"()"_s, name + u'(', u"function"_s};
}

// After a qualifier the detail is the lower-cased type alone ("integer"); otherwise the table
// follows it ("integer · sales").
Item column(const QString &name, const QString &text, const QString &detail)
{
    return {Kind::column, name, text, detail};
}

QString describe(const Item &item)
{
    // Indexed by the value of Kind, so the order here has to follow the enum's, and a new kind
    // needs an entry.
    static const char *const kinds[] = {"table", "column", "keyword", "function"};
    return QStringLiteral("%1 %2 -> %3 [%4]")
        .arg(QLatin1StringView(kinds[int(item.kind)]), item.name, item.text, item.detail);
}

} // namespace

// QtTest frees the returned text with delete[], hence the copy by qstrdup; the byte array it is
// taken from is gone once the statement ends.
char *toString(const SQLComplete::Item &item)
{
    return qstrdup(describe(item).toUtf8().constData());
}

class SQLCompleteTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void written_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sql");
        QTest::newRow("plain") << "sales_2024"
                               << "sales_2024";
        QTest::newRow("leading underscore") << "_x"
                                            << "_x";
        QTest::newRow("capital") << "Sales"
                                 << "\"Sales\"";
        QTest::newRow("space") << "my table"
                               << "\"my table\"";
        QTest::newRow("keyword") << "select"
                                 << "\"select\"";
        QTest::newRow("null") << "null"
                              << "\"null\"";
        // The keyword proposed further down is the two-word "order by", so "order" by itself stays
        // bare.
        QTest::newRow("not a keyword alone") << "order"
                                             << "order";
        QTest::newRow("leading digit") << "2x"
                                       << "\"2x\"";
        // Being a letter isn't enough to go unquoted: one outside a to z brings the quotes, as in
        // the "other script" row below.
        QTest::newRow("accent") << "café"
                                << "\"café\"";
        QTest::newRow("quote inside") << "a\"b"
                                      << "\"a\"\"b\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
    }
    void written()
    {
        QFETCH(QString, name);
        QFETCH(QString, sql);
        QCOMPARE(SQLComplete::written(name), sql);
    }

    void complete_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("cursor"); // -1: the end of the text
        QTest::addColumn<Tables>("tables");
        QTest::addColumn<int>("limit");
        QTest::addColumn<qsizetype>("start"); // -1: nothing proposed
        QTest::addColumn<Items>("items");
        // Each value streamed into a row must have exactly its column's type, hence these typed
        // constants and the qsizetype(...) around the plain numbers.
        const qsizetype end = -1;
        const qsizetype none = -1;
        const Item salesTable = {Kind::table, u"sales"_s, u"sales"_s, u"4 columns"_s};

        QTest::newRow("empty text") << u""_s << end << both << 9 << none << Items{};
        QTest::newRow("after a space") << u"SELECT "_s << end << both << 9 << none << Items{};
        QTest::newRow("caret beyond end")
            << u"se"_s << qsizetype(3) << both << 9 << none << Items{};
        // -2 rather than -1, which complete() would turn into the end of the text.
        QTest::newRow("caret below 0") << u"se"_s << qsizetype(-2) << both << 9 << none << Items{};
        QTest::newRow("table after from")
            << u"SELECT * FROM sa"_s << end << both << 9 << qsizetype(14) << Items{salesTable};
        QTest::newRow("one column")
            << u"FROM t"_s << end << Tables{{u"t1"_s, {{u"a"_s, u"INTEGER"_s}}}} << 9
            << qsizetype(5)
            << Items{{Kind::table, u"t1"_s, u"t1"_s, u"1 column"_s},
                     keyword(u"then"_s),
                     keyword(u"true"_s)};
        QTest::newRow("keyword lower")
            << u"se"_s << end << both << 9 << qsizetype(0) << Items{keyword(u"select"_s)};
        // One capital at the start of the typed word is enough to get the whole keyword in
        // capitals.
        QTest::newRow("keyword capitals")
            << u"Se"_s << end << both << 9 << qsizetype(0) << Items{keyword(u"SELECT"_s)};
        // The column "sum" is left out because it is already typed in full, while the function
        // still has its parenthesis to add.
        QTest::newRow("typed function still offered")
            << u"SELECT sum"_s << end
            << Tables{{u"t"_s, {{u"sum"_s, u"DOUBLE"_s}, {u"summer"_s, u"VARCHAR"_s}}}} << 9
            << qsizetype(7)
            << Items{column(u"summer"_s, u"summer"_s, u"varchar · t"_s), keyword(u"summarize"_s),
                     function(u"sum"_s)};
        // The alias is declared after the caret, so the text on both sides of it counts. With
        // nothing typed after the dot, the table's columns all come, in table order.
        QTest::newRow("qualified by alias")
            << u"SELECT s. FROM sales s"_s << qsizetype(9) << both << 9 << qsizetype(9)
            << Items{column(u"id"_s, u"id"_s, u"integer"_s),
                     column(u"amount"_s, u"amount"_s, u"double"_s),
                     column(u"Order Date"_s, u"\"Order Date\""_s, u"date"_s),
                     column(u"region"_s, u"region"_s, u"varchar"_s)};
        // The qualifier leads through the alias to "Customers", which finds customers despite the
        // capital and the quotes. The start is 9, just past the dot, so only "na" is replaced.
        QTest::newRow("qualified by AS alias, with prefix")
            << u"SELECT c.na FROM \"Customers\" AS c"_s << qsizetype(11) << both << 9
            << qsizetype(9) << Items{column(u"name"_s, u"name"_s, u"varchar"_s)};
        QTest::newRow("qualified by table name")
            << u"SELECT SALES.reg"_s << end << both << 9 << qsizetype(13)
            << Items{column(u"region"_s, u"region"_s, u"varchar"_s)};
        QTest::newRow("quoted qualifier")
            << u"SELECT \"Sales Data\"."_s << end
            << Tables{{u"Sales Data"_s, {{u"x"_s, u"INTEGER"_s}}}} << 9 << qsizetype(20)
            << Items{column(u"x"_s, u"x"_s, u"integer"_s)};
        // A qualifier that names nothing ends the search; it doesn't fall back to unqualified
        // proposals.
        QTest::newRow("unknown qualifier")
            << u"SELECT x. FROM sales s"_s << qsizetype(9) << both << 9 << none << Items{};
        QTest::newRow("dot after a space") << u"SELECT ."_s << end << both << 9 << none << Items{};
        QTest::newRow("dot first") << u".id"_s << end << both << 9 << none << Items{};
        // "me" starts "median" but sits inside "name" and "customers", so the function comes
        // first: a match at the start outranks the kind of item.
        QTest::newRow("inner after prefix matches")
            << u"SELECT me"_s << end << both << 9 << qsizetype(7)
            << Items{function(u"median"_s),
                     column(u"name"_s, u"name"_s, u"varchar · customers"_s),
                     {Kind::table, u"customers"_s, u"customers"_s, u"3 columns"_s}};
        // With a single character "name", "amount" and "customers" stay out, though each has an
        // "m" inside.
        QTest::newRow("one character: prefix matches only")
            << u"SELECT m"_s << end << both << 9 << qsizetype(7)
            << Items{function(u"min"_s), function(u"max"_s), function(u"median"_s),
                     function(u"month"_s)};
        QTest::newRow("inside a string") << u"SELECT 'sa"_s << end << both << 9 << none << Items{};
        QTest::newRow("right after a quote")
            << u"SELECT '"_s << end << both << 9 << none << Items{};
        // The doubled quote keeps the first string open and the empty string closes at once, so
        // "se" at 19 is ordinary SQL again.
        QTest::newRow("after a closed string") << u"SELECT 'it''s', '' se"_s << end << both << 9
                                               << qsizetype(19) << Items{keyword(u"select"_s)};
        QTest::newRow("line comment") << u"SELECT 1 -- se"_s << end << both << 9 << none << Items{};
        QTest::newRow("after the comment ends")
            << u"-- note\nse"_s << end << both << 9 << qsizetype(8) << Items{keyword(u"select"_s)};
        QTest::newRow("one hyphen at the caret")
            << u"SELECT a-"_s << end << both << 9 << none << Items{};
        QTest::newRow("typed number") << u"SELECT 12"_s << end << both << 9 << none << Items{};
        QTest::newRow("word with digits")
            << u"SELECT x12"_s << end << Tables{{u"t"_s, {{u"x123"_s, u"INTEGER"_s}}}} << 9
            << qsizetype(7) << Items{column(u"x123"_s, u"x123"_s, u"integer · t"_s)};
        // Both tables have "id", but it is proposed once, with the type from the table the text
        // mentions, even though that mention follows the caret.
        QTest::newRow("mentioned table's column wins")
            << u"SELECT i FROM customers"_s << qsizetype(8) << both << 9 << qsizetype(7)
            << Items{column(u"id"_s, u"id"_s, u"bigint · customers"_s),
                     keyword(u"inner join"_s),
                     keyword(u"in"_s),
                     keyword(u"is null"_s),
                     keyword(u"is not null"_s),
                     keyword(u"ilike"_s),
                     keyword(u"intersect"_s)};
        QTest::newRow("first table's column otherwise")
            << u"SELECT i"_s << end << both << 9 << qsizetype(7)
            << Items{column(u"id"_s, u"id"_s, u"integer · sales"_s),
                     keyword(u"inner join"_s),
                     keyword(u"in"_s),
                     keyword(u"is null"_s),
                     keyword(u"is not null"_s),
                     keyword(u"ilike"_s),
                     keyword(u"intersect"_s)};
        // The only match is what is already typed, so there is no result at all rather than one
        // with an empty list.
        QTest::newRow("typed word complete")
            << u"SELECT id"_s << end << Tables{{u"t"_s, {{u"id"_s, u"INTEGER"_s}}}} << 9 << none
            << Items{};
        QTest::newRow("quoted column, no functions in table context")
            << u"FROM ord"_s << end << both << 9 << qsizetype(5)
            << Items{column(u"Order Date"_s, u"\"Order Date\""_s, u"date · sales"_s),
                     keyword(u"order by"_s)};
        // The cut comes after the ranking, so the table, which goes ahead of the keywords, is
        // among the three kept.
        QTest::newRow("limit") << u"SELECT c"_s << end << both << 3 << qsizetype(7)
                               << Items{
                                      {Kind::table, u"customers"_s, u"customers"_s, u"3 columns"_s},
                                      keyword(u"cross join"_s),
                                      keyword(u"case"_s)};
        QTest::newRow("other script")
            << u"SELECT ст"_s << end << Tables{{u"t"_s, {{u"стол"_s, u"VARCHAR"_s}}}} << 9
            << qsizetype(7) << Items{column(u"стол"_s, u"\"стол\""_s, u"varchar · t"_s)};
    }
    void complete()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, cursor);
        QFETCH(Tables, tables);
        QFETCH(int, limit);
        QFETCH(qsizetype, start);
        QFETCH(Items, items);
        const auto result =
            SQLComplete::complete(text, cursor == -1 ? text.size() : cursor, tables, limit);
        // Checked before the result is used. A mismatch leaves the slot here, so an empty result
        // past this line is one the row expected.
        QCOMPARE(result.has_value(), start != -1);
        if (!result)
            return;
        QCOMPARE(result->start, start);
        QCOMPARE(result->items, items);
    }

    void wordTables()
    {
        // A word added to or dropped from either list has to change its count here too.
        QCOMPARE(SQLComplete::keywords().size(), 48);
        QCOMPARE(SQLComplete::functions().size(), 48);
    }
};

TESSARY_TEST(SQLCompleteTests);
#include "SQLCompleteTests.moc"
