/*
 * Checks how rows of cells and their columns are written as text in five formats: tab-separated,
 * CSV, JSON, Markdown and SQL inserts. One test fixes the formats' stored names, titles and order.
 * The other takes rows, columns, format, header flag and the exact text expected, and compares the
 * whole output of RowText::write. Its first cases put the same two rows through each format, and
 * the later ones take single rules such as quoting, escapes, numbers and rows that don't match the
 * columns in length.
 */
#include "TestRegistry.h"
#include "Text/RowText.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Columns = QList<ColumnInfo>;

// A text, a number and a boolean column, so one row shows a quoted value, a bare one and a truth
// value side by side.
const Columns mixed = {
    {u"name"_s, u"VARCHAR"_s}, {u"price"_s, u"DOUBLE"_s}, {u"paid"_s, u"BOOLEAN"_s}};

} // namespace

class RowTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formats()
    {
        QCOMPARE(RowText::allCases.size(), size_t(5));
        QStringList raw;
        QStringList titles;
        for (const auto format : RowText::allCases) {
            raw.append(RowText::rawValue(format));
            titles.append(RowText::title(format));
            // Each stored name must lead back to its own format, so a name used twice would fail
            // here.
            QCOMPARE(RowText::format(RowText::rawValue(format)), format);
        }
        // Order counts too: both lists follow allCases.
        QCOMPARE(raw, (QStringList{"tsv", "csv", "json", "markdown", "sql"}));
        QCOMPARE(titles,
                 (QStringList{"Tab-Separated", "CSV", "JSON", "Markdown Table", "SQL Insert"}));
        // The lookup is exact. Capitals don't match, and an unknown name gives nullopt, not a
        // default.
        QCOMPARE(RowText::format(u"TSV"), std::nullopt);
        QCOMPARE(RowText::format(u"xlsx"), std::nullopt);
    }

    void write_data()
    {
        using F = RowText::Format;
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<RowText::Format>("format");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("text");

        // The second row holds a null, an empty string and a null. Tab-separated, CSV and Markdown
        // write both kinds as nothing; JSON and SQL keep them apart as null and an empty string,
        // even in the number column.
        const Rows two = {{u"Ada"_s, u"1.5"_s, u"true"_s}, {Cell(), u""_s, Cell()}};
        QTest::newRow("tsv") << two << mixed << F::tsv << true
                             << u"name\tprice\tpaid\nAda\t1.5\ttrue\n\t\t"_s;
        QTest::newRow("csv") << two << mixed << F::csv << true
                             << u"name,price,paid\nAda,1.5,true\n,,"_s;
        QTest::newRow("json") << two << mixed << F::json << true
                              << u"[\n  {\"name\": \"Ada\", \"price\": 1.5, \"paid\": true},\n"
                                 u"  {\"name\": null, \"price\": \"\", \"paid\": null}\n]"_s;
        // The header is written although the flag is false, since a Markdown table can't do
        // without one. The number column is aligned right.
        QTest::newRow("markdown") << two << mixed << F::markdown << false
                                  << u"| name | price | paid |\n| --- | ---: | --- |\n"
                                     u"| Ada | 1.5 | true |\n|  |  |  |"_s;
        // The column list doesn't depend on the header flag: cases below pass false and still
        // expect it.
        QTest::newRow("sql") << two << mixed << F::sql << true
                             << u"INSERT INTO \"sales\" (\"name\", \"price\", \"paid\") VALUES\n"
                                u"  ('Ada', 1.5, TRUE),\n  (NULL, '', NULL);"_s;

        // A header alone ends without a line break, as breaks stand between lines and not after
        // the last.
        QTest::newRow("no rows, tsv")
            << Rows{} << mixed << F::tsv << true << u"name\tprice\tpaid"_s;
        QTest::newRow("no rows, csv without header") << Rows{} << mixed << F::csv << false << u""_s;
        QTest::newRow("no rows, json") << Rows{} << mixed << F::json << true << u"[\n\n]"_s;
        QTest::newRow("no rows, markdown") << Rows{} << mixed << F::markdown << true
                                           << u"| name | price | paid |\n| --- | ---: | --- |"_s;
        QTest::newRow("no rows, sql")
            << Rows{} << mixed << F::sql << true
            << u"INSERT INTO \"sales\" (\"name\", \"price\", \"paid\") VALUES\n;"_s;

        const Columns text = {{u"t"_s, u"VARCHAR"_s}};
        // Quotes go round a lone blank, a comma, a quote, a line feed, U+2028, a carriage return
        // and a blank at the end. A tab needs none in CSV.
        QTest::newRow("csv quoting")
            << Rows{{u" "_s},         {u"a,b"_s},      {u"say \"hi\""_s}, {u"line\nbreak"_s},
                    {u"tab\tonly"_s}, {u"x\u2028y"_s}, {u"cr\rx"_s},      {u"end "_s}}
            << text << F::csv << false
            << u"\" \"\n\"a,b\"\n\"say \"\"hi\"\"\"\n\"line\nbreak\"\ntab\tonly\n\"x\u2028y\"\n"
               u"\"cr\rx\"\n\"end \""_s;
        // CR LF becomes one space, not two, and a carriage return on its own stays.
        QTest::newRow("tsv flattens tabs and breaks")
            << Rows{{u"a\tb"_s}, {u"c\r\nd"_s}, {u"e\nf"_s}, {u"g\rh"_s}} << text << F::tsv << false
            << u"a b\nc d\ne f\ng\rh"_s;
        QTest::newRow("tsv header like cells")
            << Rows{} << Columns{{u"a\tb"_s, u"VARCHAR"_s}} << F::tsv << true << u"a b"_s;
        // A bar gets a backslash so that it doesn't end the cell, and each break becomes a space
        // so that the row stays on one line.
        QTest::newRow("markdown bars and breaks")
            << Rows{{u"a|b"_s}, {u"c\r\nd\ne"_s}} << text << F::markdown << true
            << u"| t |\n| --- |\n| a\\|b |\n| c d e |"_s;

        const Columns number = {{u"x"_s, u"DOUBLE"_s}};
        // Text in a number column goes out bare if JSON allows it as a number, with its spelling
        // kept, as in -2e3. The words, the hexadecimal form and the leading blank aren't JSON
        // numbers, so they are quoted.
        QTest::newRow("json numbers")
            << Rows{{u"1.5"_s}, {u"nan"_s}, {u"inf"_s}, {u"-2e3"_s}, {u"0x10"_s}, {u" 1"_s}}
            << number << F::json << false
            << u"[\n  {\"x\": 1.5},\n  {\"x\": \"nan\"},\n  {\"x\": \"inf\"},\n  {\"x\": -2e3},\n"
               u"  {\"x\": \"0x10\"},\n  {\"x\": \" 1\"}\n]"_s;
        // 1e999 is beyond a double's range, about 1.8e308, and is quoted like nan.
        QTest::newRow("sql numbers")
            << Rows{{u"1.5"_s}, {u"nan"_s}, {u"1e999"_s}} << number << F::sql << false
            << u"INSERT INTO \"sales\" (\"x\") VALUES\n  (1.5),\n"
               u"  ('nan'),\n  ('1e999');"_s;
        // The column's type decides, not the look of the value: 42 in a text column stays a
        // string.
        QTest::newRow("number in a text column")
            << Rows{{u"42"_s}} << text << F::json << false << u"[\n  {\"t\": \"42\"}\n]"_s;
        QTest::newRow("sql text with quotes")
            << Rows{{u"it's"_s}} << text << F::sql << false
            << u"INSERT INTO \"sales\" (\"t\") VALUES\n  ('it''s');"_s;
        // The type name matches in lower case too, but the value must be exactly true or false to
        // go out bare; TRUE is kept as a string.
        QTest::newRow("boolean other text")
            << Rows{{u"TRUE"_s}, {u"false"_s}} << Columns{{u"b"_s, u"boolean"_s}} << F::json
            << false << u"[\n  {\"b\": \"TRUE\"},\n  {\"b\": false}\n]"_s;

        // A quote in a column name is doubled in SQL and gets a backslash in JSON.
        const Columns quotedName = {{u"say \"x\""_s, u"INTEGER"_s}};
        QTest::newRow("quote in a name, sql")
            << Rows{{u"1"_s}} << quotedName << F::sql << false
            << u"INSERT INTO \"sales\" (\"say \"\"x\"\"\") VALUES\n  (1);"_s;
        QTest::newRow("quote in a name, json") << Rows{{u"1"_s}} << quotedName << F::json << false
                                               << u"[\n  {\"say \\\"x\\\"\": 1}\n]"_s;

        QTest::newRow("json escapes")
            << Rows{{u"a\tb\nc\rd\\e/f\u0001g\u001Fh\u007Fi\u00E9"_s}} << text << F::json << false
            << u"[\n  {\"t\": \"a\\tb\\nc\\rd\\\\e/f\\u0001g\\u001fh\u007Fi\u00E9\"}\n]"_s;

        // Three cells meet one column. The formats that write plain lines keep the extra cells,
        // while JSON and SQL drop them, having no name to put them under.
        const Rows wide = {{u"1"_s, u"2"_s, u"3"_s}};
        const Columns one = {{u"a"_s, u"INTEGER"_s}};
        QTest::newRow("extra cells, tsv") << wide << one << F::tsv << false << u"1\t2\t3"_s;
        QTest::newRow("extra cells, csv") << wide << one << F::csv << false << u"1,2,3"_s;
        QTest::newRow("extra cells, markdown")
            << wide << one << F::markdown << false << u"| a |\n| ---: |\n| 1 | 2 | 3 |"_s;
        QTest::newRow("extra cells, json")
            << wide << one << F::json << false << u"[\n  {\"a\": 1}\n]"_s;
        QTest::newRow("extra cells, sql")
            << wide << one << F::sql << false << u"INSERT INTO \"sales\" (\"a\") VALUES\n  (1);"_s;
        // A missing cell isn't a null: its key is left out.
        QTest::newRow("short row, json")
            << Rows{{u"Ada"_s}} << mixed << F::json << false << u"[\n  {\"name\": \"Ada\"}\n]"_s;
    }
    void write()
    {
        QFETCH(Rows, rows);
        QFETCH(Columns, columns);
        QFETCH(RowText::Format, format);
        QFETCH(bool, header);
        QFETCH(QString, text);
        // The table name is passed for each format but shows up just in the SQL texts.
        QCOMPARE(RowText::write(rows, columns, format, header, u"sales"_s), text);
    }
};

TESSARY_TEST(RowTextTests);
#include "RowTextTests.moc"
