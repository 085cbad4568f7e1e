/*
 * Checks how pasted text is recognised as a table: which delimiter wins, how line endings and
 * blank edges are tidied, when text is quoted into a single column, and when no table is returned.
 * A data function lists inputs with the expected table, and its partner runs them through
 * PastedTable::from. Separate tests probe two edges, the sample of lines that judges the delimiter
 * and the size limit in UTF-8 bytes. The size tests build text one byte too long, expect it
 * refused, then cut one unit and expect a table.
 */
#include "TestRegistry.h"
#include "Text/PastedTable.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Qt Test calls this to print both sides of a failed QCOMPARE, and finds it by argument-dependent
// lookup, so it stays out of the unnamed namespace. Qt Test frees the result with delete[], which
// is why it must come from qstrdup.
char *toString(const PastedTable &table)
{
    return qstrdup(QStringLiteral("{text %1, delimiter %2, lines %3, columns %4}")
                       .arg(table.text.toHtmlEscaped(), QString(table.delimiter))
                       .arg(table.lines)
                       .arg(table.columns)
                       .toUtf8()
                       .constData());
}

namespace {

using Found = std::optional<PastedTable>;

// Adds no final break, so an expected text built from it must append one: a returned table's text
// ends in a line feed.
QString lines(const QStringList &list)
{
    return list.join(u'\n');
}

} // namespace

class PastedTableTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tables_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<Found>("table");
        // The header and seven rows hold a semicolon, eight lines of ten, which is enough. The
        // second list has seven of ten, which is not.
        const QStringList eightOfTen = {"a;b", "1;2", "1;2", "1;2", "1;2",
                                        "1;2", "1;2", "1;2", "1",   "1"};
        const QStringList sevenOfTen = {"a;b", "1;2", "1;2", "1;2", "1;2",
                                        "1;2", "1;2", "1",   "1",   "1"};

        // A table needs at least two lines that aren't blank at the edges, so these four give
        // nothing.
        QTest::newRow("one line") << u"a,b,c"_s << Found();
        QTest::newRow("one line among blanks") << u"\n  \na,b\n\t\n"_s << Found();
        QTest::newRow("blank lines only") << u"\n \n\t\n"_s << Found();
        QTest::newRow("empty") << u""_s << Found();
        QTest::newRow("commas") << u"a,b\n1,2\n3,4"_s
                                << Found(PastedTable{u"a,b\n1,2\n3,4\n"_s, u',', 3, 2});
        // A line holding just a no-break space counts as blank at the edge. The blank line in the
        // middle stays and is counted, hence 5 lines.
        QTest::newRow("blank edges dropped, middle kept")
            << u"\n \na,b\n1,2\n\n3,4\n5,6\n\u00A0\n"_s
            << Found(PastedTable{u"a,b\n1,2\n\n3,4\n5,6\n"_s, u',', 5, 2});
        QTest::newRow("kept as pasted")
            << u"a\tb\n1\t2\n"_s << Found(PastedTable{u"a\tb\n1\t2\n"_s, u'\t', 2, 2});
        QTest::newRow("blank edges among CR LF") << u"\r\n \r\na;b\r\n1;2\r\n\r\n\t\r\n\r"_s
                                                 << Found(PastedTable{u"a;b\n1;2\n"_s, u';', 2, 2});
        QTest::newRow("CR LF") << u"a,b\r\n1,2\r\n3,4\r\n"_s
                               << Found(PastedTable{u"a,b\n1,2\n3,4\n"_s, u',', 3, 2});
        QTest::newRow("lone CR") << u"a,b\r1,2\r3,4"_s
                                 << Found(PastedTable{u"a,b\n1,2\n3,4\n"_s, u',', 3, 2});
        // Semicolons split these lines into 3, 3 and 3 fields, commas into 3, 2 and 2, so the even
        // split wins.
        QTest::newRow("semicolons beat commas")
            << u"a,b;c,d;e\n1;2,3;4\n5;6,7;8"_s
            << Found(PastedTable{u"a,b;c,d;e\n1;2,3;4\n5;6,7;8\n"_s, u';', 3, 3});
        // Tab and comma both give two fields on each line; the tab wins the tie.
        QTest::newRow("tab first")
            << u"a\tb,c\n1\t2,3"_s << Found(PastedTable{u"a\tb,c\n1\t2,3\n"_s, u'\t', 2, 2});
        QTest::newRow("bars") << u"a|b\n1|2"_s << Found(PastedTable{u"a|b\n1|2\n"_s, u'|', 2, 2});
        // Were the quoted comma counted, just two lines of three would have two fields, under the
        // share needed.
        QTest::newRow("comma inside quotes")
            << u"name,note\nAda,\"x, y\"\nBob,z"_s
            << Found(PastedTable{u"name,note\nAda,\"x, y\"\nBob,z\n"_s, u',', 3, 2});
        QTest::newRow("8 of 10") << lines(eightOfTen)
                                 << Found(PastedTable{lines(eightOfTen) + u'\n', u';', 10, 2});
        // With no delimiter agreed, each line becomes one quoted cell, so its semicolon is plain
        // text, and the delimiter is reported as a comma.
        QTest::newRow("7 of 10 falls to one column")
            << lines(sevenOfTen)
            << Found(PastedTable{u"\"a;b\"\n\"1;2\"\n\"1;2\"\n\"1;2\"\n\"1;2\"\n\"1;2\"\n\"1;2\"\n"
                                 u"\"1\"\n\"1\"\n\"1\"\n"_s,
                                 u',', 10, 1});
        QTest::newRow("one column, quotes doubled")
            << u"first words\nsay \"hi\"\nthird"_s
            << Found(
                   PastedTable{u"\"first words\"\n\"say \"\"hi\"\"\"\n\"third\"\n"_s, u',', 3, 1});
        // A tab on one line of three isn't enough to split by, yet it rules out the one-column
        // form that stray semicolons still get.
        QTest::newRow("no delimiter but a tab later") << u"alpha\nbeta\tgamma\ndelta"_s << Found();
        // The alignment row is dropped, so four lines become 3. Cells are trimmed and joined by
        // tabs.
        QTest::newRow("markdown")
            << u"| name | age |\n|:-----|----:|\n| Ada | 36 |\n| Bob | 7 |\n"_s
            << Found(PastedTable{u"name\tage\nAda\t36\nBob\t7\n"_s, u'\t', 3, 2});
        QTest::newRow("markdown without trailing bars")
            << u"  | name | age\n| --- | :---: \n| Ada | 36"_s
            << Found(PastedTable{u"name\tage\nAda\t36\n"_s, u'\t', 2, 2});
        // Without its alignment row this is a single line, too few for a table.
        QTest::newRow("markdown header and alignment only")
            << u"| a | b |\n| --- | --- |"_s << Found();
        // The backslash doesn't protect the bar: the row gets three cells, while columns stays at
        // the header's 2.
        QTest::newRow("markdown escaped bar still splits")
            << u"| a | b |\n| x \\| y | z |"_s
            << Found(PastedTable{u"a\tb\nx \\\ty\tz\n"_s, u'\t', 2, 2});
        // Tab is the delimiter of the result, so one inside a cell becomes a space.
        QTest::newRow("markdown tab in cell")
            << u"| a | b |\n| x\ty | z |"_s << Found(PastedTable{u"a\tb\nx y\tz\n"_s, u'\t', 2, 2});
        QTest::newRow("markdown single hyphen is a cell")
            << u"| a |\n| - |"_s << Found(PastedTable{u"a\n-\n"_s, u'\t', 2, 1});
    }
    void tables()
    {
        QFETCH(QString, pasted);
        QFETCH(Found, table);
        const Found found = PastedTable::from(pasted);
        // A mismatch here returns from the test, so an empty found is never dereferenced below.
        QCOMPARE(found.has_value(), table.has_value());
        if (table)
            QCOMPARE(*found, *table);
    }

    // Only the first 50 lines judge the delimiter; later lines don't count against it.
    void sampleOfFifty()
    {
        // Over all 100 lines the comma would be on half, below the share needed, so finding it
        // proves the sample stops at 50. The count still covers 100.
        QStringList list(50, u"1,2"_s);
        for (int i = 0; i < 50; ++i)
            list.append(u"1"_s);
        const Found found = PastedTable::from(lines(list));
        QVERIFY(found);
        QCOMPARE(found->delimiter, u',');
        QCOMPARE(found->lines, 100);
    }

    void sizeLimit()
    {
        // 8 bytes of table, three UTF-8 bytes per euro sign, then one byte too many.
        const QString table = u"a,b\n1,2\n"_s;
        // The division can leave 0 to 2 bytes over. The x's fill them and add one, so there is at
        // least one x to cut later.
        const qint64 euros = (PastedTable::limit - 8) / 3;
        QString over = table + QString(euros, u'\u20AC') +
                       QString(PastedTable::limit - 8 - 3 * euros + 1, u'x');
        // A euro sign is one unit in size(), so taking euros off leaves the one-byte characters.
        QCOMPARE(3 * euros + over.size() - euros, PastedTable::limit + 1);
        QVERIFY(!PastedTable::from(over));

        // Removes one x, one byte, leaving exactly the limit, which is accepted.
        over.chop(1);
        const Found found = PastedTable::from(over);
        QVERIFY(found);
        QCOMPARE(found->lines, 3);
    }

    // A character outside the basic plane is four bytes in two units, a lone surrogate three
    // (it is written as U+FFFD), wherever the text's pieces begin and end.
    void sizeLimitCountsBytesWritten_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("bytes");
        QTest::newRow("a pair") << u"\U0001F642"_s << 4;
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << 3;
    }
    void sizeLimitCountsBytesWritten()
    {
        QFETCH(QString, character);
        QFETCH(int, bytes);
        // Seven units before them put the pairs across every boundary of a power of two.
        const QString start = u"a,b\n12,"_s;
        // start is ASCII, so its seven units are also seven bytes. Dividing by the bytes of one
        // character leaves a remainder smaller than that, again filled with x's.
        const qint64 count = (PastedTable::limit - start.size()) / bytes;
        QString over = start + character.repeated(count) +
                       QString(PastedTable::limit - start.size() - count * bytes + 1, u'x');
        QVERIFY(!PastedTable::from(over));

        // The last unit is an x, so the cut can't split a surrogate pair.
        over.chop(1);
        const Found found = PastedTable::from(over);
        QVERIFY(found);
        QCOMPARE(found->lines, 2);
        QCOMPARE(found->delimiter, u',');
    }
};

TESSARY_TEST(PastedTableTests);
#include "PastedTableTests.moc"
