/*
 * Checks both directions of CellText: read turns tab-separated text into rows of strings, and
 * write turns rows of cells, some of them null, into such text. Tables of input and expected
 * output cover each direction alone. The round trip then joins them and shows what doesn't
 * survive: nulls come back as empty strings, short rows come back filled, and line breaks inside
 * cells come back as line feeds.
 */
#include "TestRegistry.h"
#include "Text/Cells.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using Block = QList<QStringList>;

class CellTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Block>("rows");
        QTest::newRow("empty") << u""_s << Block{};
        // A line feed ends a row rather than starting one, so this is one row with one empty cell,
        // while empty text has no rows.
        QTest::newRow("one line feed") << u"\n"_s << Block{{""}};
        QTest::newRow("trailing line feed") << u"a\tb\n"_s << Block{{"a", "b"}};
        // The blank line is filled to the width of the widest row, here two cells.
        QTest::newRow("blank row between")
            << u"a\tb\n\nc\td"_s << Block{{"a", "b"}, {"", ""}, {"c", "d"}};
        QTest::newRow("ending in a tab") << u"a\tb\nc\t"_s << Block{{"a", "b"}, {"c", ""}};
        QTest::newRow("lone tab") << u"\t"_s << Block{{"", ""}};
        QTest::newRow("short row filled")
            << u"a\tb\nc\td\te"_s << Block{{"a", "b", ""}, {"c", "d", "e"}};
        QTest::newRow("quoted tab and line feed") << u"\"x\ty\nz\"\tw"_s << Block{{"x\ty\nz", "w"}};
        QTest::newRow("doubled quote")
            << u"\"say \"\"hi\"\"\"\n2"_s << Block{{"say \"hi\""}, {"2"}};
        QTest::newRow("quoted last in text") << u"a\t\"b\""_s << Block{{"a", "b"}};
        // Quotes count only if a separator or the end of the text follows the closing one; here c
        // follows, so both stay as text.
        QTest::newRow("text after closing quote") << u"\"ab\"c\td"_s << Block{{"\"ab\"c", "d"}};
        // Without a closing quote the tab and line feed separate again, and the quote is kept.
        QTest::newRow("never closes") << u"\"ab\tc\nd"_s << Block{{"\"ab", "c"}, {"d", ""}};
        QTest::newRow("quote inside cell") << u"a\"b\tc"_s << Block{{"a\"b", "c"}};
        QTest::newRow("CR LF") << u"a\tb\r\nc\td\r\n"_s << Block{{"a", "b"}, {"c", "d"}};
        QTest::newRow("lone CR") << u"a\tb\rc\td"_s << Block{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR LF inside quotes") << u"\"a\r\nb\"\tc"_s << Block{{"a\nb", "c"}};
        // The combining accent joins the opening quote into one character, so the cell isn't
        // treated as quoted.
        QTest::newRow("quote with combining mark is no quote")
            << u"\"\u0301x\"\ty"_s << Block{{u"\"\u0301x\""_s, "y"}};
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(Block, rows);
        QCOMPARE(CellText::read(text), rows);
    }

    void write_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("text");
        // A lone cell is written bare even with a line break in it; the same text beside a second
        // cell is quoted.
        QTest::newRow("one cell with a line break") << Rows{{u"a\nb"_s}} << u"a\nb"_s;
        QTest::newRow("one null cell") << Rows{{Cell()}} << u""_s;
        QTest::newRow("two cells with line breaks")
            << Rows{{u"a\nb"_s, u"c\r\nd"_s}} << u"\"a\nb\"\t\"c\r\nd\""_s;
        QTest::newRow("every break quotes") << Rows{{u"a\u000Bb"_s, u"c\u2028d"_s, u"e\u0085"_s}}
                                            << u"\"a\u000Bb\"\t\"c\u2028d\"\t\"e\u0085\""_s;
        QTest::newRow("tab quotes") << Rows{{u"a\tb"_s, u"c"_s}} << u"\"a\tb\"\tc"_s;
        // A leading quote would read back as an opening one, so the cell is wrapped and its quotes
        // doubled; further in, a quote stays bare.
        QTest::newRow("leading quote")
            << Rows{{u"\"hi\" there"_s, u"x"_s}} << u"\"\"\"hi\"\" there\"\tx"_s;
        QTest::newRow("quote in the middle")
            << Rows{{u"say \"hi\""_s, u"x"_s}} << u"say \"hi\"\tx"_s;
        // Line feeds go between rows, with none after the last.
        QTest::newRow("nulls and rows")
            << Rows{{u"a"_s, Cell()}, {Cell(), u"d"_s}} << u"a\t\n\td"_s;
        QTest::newRow("no rows") << Rows{} << u""_s;
    }
    void write()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, text);
        QCOMPARE(CellText::write(rows), text);
    }

    void roundTrip()
    {
        const Rows block = {
            {u"plain"_s, u"tab\there"_s, u"\"quoted\" start"_s},
            {u"line\nbreak"_s, u"crlf\r\nbreak"_s, Cell()},
            {u""_s, u"mid \"quote\""_s, u"lone\rcr"_s},
            {u"short"_s},
        };
        const Block expected = {
            {"plain", "tab\there", "\"quoted\" start"},
            {"line\nbreak", "crlf\nbreak", ""},
            {"", "mid \"quote\"", "lone\ncr"},
            {"short", "", ""},
        };
        QCOMPARE(CellText::read(CellText::write(block)), expected);
    }
};

TESSARY_TEST(CellTextTests);
#include "CellsTests.moc"
