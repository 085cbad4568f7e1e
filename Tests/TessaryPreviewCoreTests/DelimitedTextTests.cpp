/*
 * Checks how delimited text goes from raw bytes to a header, rows, a delimiter and a truncation
 * flag, and how a file's lines are counted separately. Table-driven tests fill typed columns in a
 * _data slot, and Qt Test runs the slot of the matching name once per row. Splitting and sniffing
 * take bytes in memory, while reading and line counting go through a temporary folder that lives
 * for one run of a slot. Rows and bytes are limited by separate budgets, and passing either one
 * sets the flag, so the tests keep the other out of reach where it matters.
 */
#include "DelimitedText.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <system_error>

using Rows = QList<QStringList>;

namespace {

// "h\n" and then count numbered data rows.
QByteArray numberedRows(int count)
{
    QByteArray bytes("h\n");
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i) + '\n';
    return bytes;
}

// The rows expected from numberedRows of the same count. The "h" line is left out because it
// becomes the header, so a row limit is compared with count itself and not with count + 1.
Rows numberedValues(int count)
{
    Rows rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i)});
    return rows;
}

// The text in UTF-16 of the byte order asked, with its mark or without.
QByteArray utf16(const QString &text, QStringConverter::Encoding order, bool mark)
{
    // The default flag writes no mark, so input made that way leaves the reader only the bytes
    // themselves to tell the encoding from.
    QStringEncoder encoder(order, mark ? QStringConverter::Flag::WriteBom
                                       : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// Exactly size bytes of "aaaa,bbbb" lines; cut at 4 MiB, the last line is "aaaa".
QByteArray sizedBytes(qsizetype size)
{
    QByteArray bytes;
    // Lines are 10 bytes and the loop stops once size is reached, so it overshoots by at most 9
    // bytes and never outgrows this reserve.
    bytes.reserve(size + 10);
    while (bytes.size() < size)
        bytes += "aaaa,bbbb\n";
    // The cut may fall inside a line: 4 MiB is 4194304 bytes, which ends 4 bytes into the last one
    // and leaves "aaaa" with no delimiter and no line feed.
    bytes.truncate(size);
    return bytes;
}

} // namespace

class DelimitedTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Tells the parser that the bytes stop at a limit and not at the end of the data. In the
        // rows below this drops a last line that has no line end, marks the result truncated even
        // when no line was lost, and keeps a stray high byte from turning the text into a
        // single-byte encoding.
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("rowLimit");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("truncated");

        const QStringList ab{"a", "b"};
        const Rows table{{"1", "2"}, {"3", "4"}};
        QTest::newRow("empty") << QByteArray() << false << 1000 << QStringList() << Rows() << false;
        // Blank lines are skipped before the header is chosen, so data made only of them has no
        // header at all, not a header with one empty name.
        QTest::newRow("only line ends")
            << QByteArray("\n\r\n\r") << false << 1000 << QStringList() << Rows() << false;
        QTest::newRow("LF") << QByteArray("a,b\n1,2\n3,4\n") << false << 1000 << ab << table
                            << false;
        QTest::newRow("CRLF") << QByteArray("a,b\r\n1,2\r\n3,4\r\n") << false << 1000 << ab << table
                              << false;
        QTest::newRow("CR") << QByteArray("a,b\r1,2\r3,4\r") << false << 1000 << ab << table
                            << false;
        QTest::newRow("no final line end")
            << QByteArray("a,b\n1,2\n3,4") << false << 1000 << ab << table << false;
        QTest::newRow("cut drops the unfinished line")
            << QByteArray("a,b\n1,2\n3,4") << true << 1000 << ab << Rows{{"1", "2"}} << true;
        // Every line is complete, so nothing is dropped, yet the flag is still set: more data may
        // follow the cut.
        QTest::newRow("cut at a line end")
            << QByteArray("a,b\n1,2\n3,4\n") << true << 1000 << ab << table << true;
        QTest::newRow("blank lines anywhere") << QByteArray("\n\r\na,b\n\n1,2\r\n\r\n3,4\n\n")
                                              << false << 1000 << ab << table << false;
        // Only a line with no characters is blank. A single space is a value and must survive
        // untrimmed.
        QTest::newRow("a space is a row")
            << QByteArray("a\n \n") << false << 1000 << QStringList{"a"} << Rows{{" "}} << false;

        QTest::newRow("doubled quote") << QByteArray("h\n\"a\"\"b\"\n") << false << 1000
                                       << QStringList{"h"} << Rows{{"a\"b"}} << false;
        QTest::newRow("text after the closing quote") << QByteArray("h\n\"a\"b\n") << false << 1000
                                                      << QStringList{"h"} << Rows{{"ab"}} << false;
        // A quote has a special meaning only where a field starts. After the "a" it is plain text,
        // and so is its partner.
        QTest::newRow("quotes inside a field stay")
            << QByteArray("h\na\"b\"\n") << false << 1000 << QStringList{"h"} << Rows{{"a\"b\""}}
            << false;
        // Quotes make an empty value explicit, so this line gives a row with one empty cell where
        // a blank line would give none.
        QTest::newRow("two quotes alone")
            << QByteArray("h\n\"\"\n") << false << 1000 << QStringList{"h"} << Rows{{""}} << false;
        QTest::newRow("line breaks in quotes")
            << QByteArray("h,i\n\"one\ntwo\r\nthree\",x\n") << false << 1000
            << QStringList{"h", "i"} << Rows{{"one\ntwo\r\nthree", "x"}} << false;
        QTest::newRow("quoted delimiter") << QByteArray("h,i\n\"a,b\",c\n") << false << 1000
                                          << QStringList{"h", "i"} << Rows{{"a,b", "c"}} << false;
        // With no closing quote the field runs to the end of the data, taking line feeds and
        // commas with it. As the data is not cut, the row is kept.
        QTest::newRow("unclosed quote") << QByteArray("h\n\"a\nb,c\nd") << false << 1000
                                        << QStringList{"h"} << Rows{{"a\nb,c\nd"}} << false;
        QTest::newRow("trailing delimiter") << QByteArray("x,y,\n") << false << 1000
                                            << QStringList{"x", "y", ""} << Rows() << false;

        // The widest row sets the number of columns. The header is filled up with names numbered
        // by position from 1, so the third column is "Column 3", and shorter rows are filled up
        // with empty cells.
        QTest::newRow("generated names") << QByteArray("a,b\n1,2,3,4\n1\n") << false << 1000
                                         << QStringList{"a", "b", "Column 3", "Column 4"}
                                         << Rows{{"1", "2", "3", "4"}, {"1", "", "", ""}} << false;
        // Generated names are for columns past the end of the header. A name that is there but
        // empty stays empty.
        QTest::newRow("empty name kept")
            << QByteArray("a,,c\n1,2,3\n") << false << 1000 << QStringList{"a", "", "c"}
            << Rows{{"1", "2", "3"}} << false;

        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFid,b\n1,2\n") << false << 1000
                                         << QStringList{"id", "b"} << Rows{{"1", "2"}} << false;
        QTest::newRow("UTF-8") << QByteArray("h\ncaf\xC3\xA9\n") << false << 1000
                               << QStringList{"h"} << Rows{{QStringLiteral("caf\u00E9")}} << false;
        // 0xE9 followed by a line feed is not valid UTF-8, so the whole text is read again as one
        // byte per character.
        QTest::newRow("Latin-1") << QByteArray("h\ncaf\xE9\n") << false << 1000 << QStringList{"h"}
                                 << Rows{{QStringLiteral("caf\u00E9")}} << false;
        // The literal is split because c, a, f and 5 are hex digits and would otherwise be read as
        // part of the escape before them. Bytes 0x93, 0x94 and 0x80 are control codes in Latin-1,
        // so this row tells the two encodings apart.
        QTest::newRow("Windows-1252")
            << QByteArray("h\n\x93"
                          "caf\xE9\x94 \x80"
                          "5\n")
            << false << 1000 << QStringList{"h"}
            << Rows{{QStringLiteral("\u201Ccaf\u00E9\u201D \u20AC5")}} << false;
        // U+010A and U+0A05 each hold a byte 0x0A, so splitting lines before decoding would break
        // these cells. The emoji needs a surrogate pair, and the semicolon has to be sniffed from
        // the decoded text, including past a quoted one.
        const QString wide =
            QStringLiteral("city;name\n\u010Aavar;\u0A05\u20AC\n\"a;b\";\U0001F600\n");
        const Rows wideRows{{QStringLiteral("\u010Aavar"), QStringLiteral("\u0A05\u20AC")},
                            {QStringLiteral("a;b"), QStringLiteral("\U0001F600")}};
        QTest::newRow("UTF-16, little-endian mark")
            << utf16(wide, QStringConverter::Utf16LE, true) << false << 1000
            << QStringList{"city", "name"} << wideRows << false;
        QTest::newRow("UTF-16, big-endian mark")
            << utf16(wide, QStringConverter::Utf16BE, true) << false << 1000
            << QStringList{"city", "name"} << wideRows << false;
        QTest::newRow("UTF-16 without a mark")
            << utf16(wide, QStringConverter::Utf16LE, false) << false << 1000
            << QStringList{"city", "name"} << wideRows << false;
        // Three bytes are the final line feed and half of the low surrogate before it. The second
        // data line is left unfinished and goes, broken character included.
        QTest::newRow("UTF-16 cut in the middle of a unit")
            << utf16(wide, QStringConverter::Utf16LE, true).chopped(3) << true << 1000
            << QStringList{"city", "name"} << Rows{wideRows.first()} << true;
        // A cut can split a UTF-8 character, so an invalid byte is no proof of another encoding
        // here. It becomes U+FFFD, and "more" is dropped as unfinished.
        QTest::newRow("Latin-1 when cut reads as UTF-8")
            << QByteArray("h\ncaf\xE9\nmore") << true << 1000 << QStringList{"h"}
            << Rows{{QStringLiteral("caf\uFFFD")}} << true;
        // The length is given because the constructor would otherwise stop at the zero. Up to the
        // zero the bytes are valid UTF-8, so the text stays UTF-8 and the 0xE9 after it becomes
        // U+FFFD.
        QTest::newRow("only the bytes before a zero decide")
            << QByteArray("h\nb\0\xE9\n", 6) << false << 1000 << QStringList{"h"}
            << Rows{{QStringLiteral("b") + QChar(0) + QChar(0xFFFD)}} << false;

        // The limit counts data rows without the header, and reaching it exactly is no truncation.
        // It takes one more row to set the flag.
        QTest::newRow("row limit") << numberedRows(1000) << false << 1000 << QStringList{"h"}
                                   << numberedValues(1000) << false;
        QTest::newRow("one row past the limit") << numberedRows(1001) << false << 1000
                                                << QStringList{"h"} << numberedValues(1000) << true;
        QTest::newRow("far past the limit") << numberedRows(5000) << false << 1000
                                            << QStringList{"h"} << numberedValues(1000) << true;
        QTest::newRow("small limit")
            << numberedRows(3) << false << 3 << QStringList{"h"} << numberedValues(3) << false;
        // A fourth row without its line feed is still a row, since the data is not cut, and so it
        // sets the flag.
        QTest::newRow("one past a small limit, no final line end")
            << numberedRows(4).chopped(1) << false << 3 << QStringList{"h"} << numberedValues(3)
            << true;
        // The row "3,4,5" lies past the limit of 2. It sets the flag but must not widen the header
        // to three columns.
        QTest::newRow("a longer row past the limit is no column")
            << QByteArray("a\n1\n2\n3,4,5\n") << false << 2 << QStringList{"a"}
            << Rows{{"1"}, {"2"}} << true;
        QTest::newRow("no rows allowed")
            << QByteArray("a\n1\n") << false << 0 << QStringList{"a"} << Rows() << true;
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QFETCH(int, rowLimit);
        QFETCH(QStringList, header);
        QFETCH(Rows, rows);
        QFETCH(bool, truncated);
        // No delimiter is given, so each row also depends on sniffing.
        const DelimitedText text = DelimitedText::parse(bytes, cut, rowLimit, std::nullopt);
        QCOMPARE(text.header, header);
        QCOMPARE(text.rows, rows);
        QCOMPARE(text.truncated, truncated);
        // Compares the result as a whole. The delimiter is taken from the result itself, so a
        // wrong one shows up here only through the header and rows; the sniff tests check it
        // directly.
        QCOMPARE(text, (DelimitedText{header, rows, text.delimiter, truncated}));
    }

    // Each line holds one comma and one tab, so counting cannot separate them: the delimiter
    // passed in must be used as it is. Empty text with none given falls back to the comma.
    void givenDelimiter()
    {
        const DelimitedText text =
            DelimitedText::parse("a,b\tc\n1,2\t3\n4,5\t6\n", false, 1000, std::uint8_t('\t'));
        QCOMPARE(text.delimiter, std::uint8_t('\t'));
        QCOMPARE(text.header, (QStringList{"a,b", "c"}));
        QCOMPARE(text.rows, (Rows{{"1,2", "3"}, {"4,5", "6"}}));
        QCOMPARE(DelimitedText::parse("", false, 1000, std::nullopt).delimiter, std::uint8_t(','));
    }

    void sniff_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<char>("delimiter");
        QTest::newRow("empty") << QByteArray() << ',';
        QTest::newRow("no candidate") << QByteArray("abc\ndef\n") << ',';
        QTest::newRow("semicolon") << QByteArray("a;b;c\n1;2;3\n") << ';';
        QTest::newRow("tab") << QByteArray("a\tb\n1\t2\n") << '\t';
        QTest::newRow("bar") << QByteArray("a|b\n1|2\n") << '|';
        QTest::newRow("comma and semicolon tie at 2001") << QByteArray("a,b;c\n1,2;3\n") << ',';
        QTest::newRow("semicolon and bar tie") << QByteArray("a|b;c\n1|2;3\n") << ';';
        QTest::newRow("tab and semicolon tie") << QByteArray("a;b\tc\n1;2\t3\n") << '\t';
        // Commas per line are 3, 1, 1 and semicolons 2, 2, 2. The steady count wins although the
        // comma has more in the first line.
        QTest::newRow("consistency outweighs size")
            << QByteArray("a,b,c,d;e;f\n1,2;3;4\n5,6;7;8\n") << ';';
        // Both counts are steady, commas at 2 and semicolons at 1, so the larger one wins.
        QTest::newRow("size decides between equals") << QByteArray("a,b,c;d\n1,2,3;4\n") << ',';
        QTest::newRow("comma in quotes not counted") << QByteArray("\"a,b\";c\n\"1,2\";3\n") << ';';
        // Read line by line, the second line would make the semicolon the more consistent.
        QTest::newRow("stray quote joins the next line")
            << QByteArray("a,b;c\"\n;\n\"\n1,2;3\n") << ',';
        QTest::newRow("no line feed: the whole data is the line") << QByteArray("a;b;c") << ';';
        // Sniffing ends lines at line feeds only, while parsing also ends them at a lone CR. This
        // is therefore one line with two commas and one semicolon; split at the CR, its first line
        // would have no comma.
        QTest::newRow("lone CRs are no line ends") << QByteArray("a;b\r1,2,3\r") << ',';
        // Over the two finished lines the bar counts 1, 1 and the semicolon 1, 0. Counting "x;y"
        // too would level them, and the semicolon wins a tie with the bar.
        QTest::newRow("bytes after the last line feed ignored")
            << QByteArray("a;b|c\n1|2\nx;y") << '|';
        // A candidate has to appear in the first line. Semicolons further down do not count, which
        // leaves the default comma.
        QTest::newRow("first line has none") << QByteArray("abc\n1;2\n3;4\n") << ',';
        QTest::newRow("blank lines not recorded") << QByteArray("\n\na;b\n\n1;2\n") << ';';
        // The first line holds one of each, and 19 semicolon lines bring the total to twenty. If
        // the 100 comma lines after them counted as well, the comma would win by 101 lines to 20.
        QByteArray pastTwenty("a;b,c\n");
        for (int i = 0; i < 19; ++i)
            pastTwenty += "1;2\n";
        for (int i = 0; i < 100; ++i)
            pastTwenty += "1,2\n";
        QTest::newRow("only twenty lines count") << pastTwenty << ';';
    }
    void sniff()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(char, delimiter);
        QCOMPARE(DelimitedText::sniff(bytes), std::uint8_t(delimiter));
    }

    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("byteLimit");
        QTest::addColumn<QStringList>("header");
        // Qt Test wants streamed values to have exactly the column's type, hence the casts such as
        // qsizetype(1) and qint64(11) below.
        QTest::addColumn<qsizetype>("rowCount");
        QTest::addColumn<char>("delimiter");
        QTest::addColumn<bool>("truncated");

        const qint64 limit = DelimitedText::byteLimit;
        QTest::newRow("small file under the limit")
            << "small.csv" << QByteArray("a,b\n1,2\n") << limit << QStringList{"a", "b"}
            << qsizetype(1) << ',' << false;
        // The bytes are 4 + 4 + 3 = 11, just the limit. The file ends there by itself, so "3,4" is
        // kept without a line end.
        QTest::newRow("at a small limit")
            << "limit.csv" << QByteArray("a,b\n1,2\n3,4") << qint64(11) << QStringList{"a", "b"}
            << qsizetype(2) << ',' << false;
        // One more byte makes 12. The read stops after "3,4", which now counts as unfinished and
        // is dropped, leaving one row.
        QTest::newRow("one byte past a small limit")
            << "past.csv" << QByteArray("a,b\n1,2\n3,4\n") << qint64(11) << QStringList{"a", "b"}
            << qsizetype(1) << ',' << true;
        QTest::newRow("empty csv") << "empty.csv" << QByteArray() << limit << QStringList()
                                   << qsizetype(0) << ',' << false;
        // Commas outnumber tabs by 2 to 1 in both lines, so sniffing would pick the comma. The
        // extension decides instead, whatever its case.
        QTest::newRow("TSV in capitals")
            << "DATA.TSV" << QByteArray("a,b,c\td\n1,2,3\t4\n") << limit
            << QStringList{"a,b,c", "d"} << qsizetype(1) << '\t' << false;
        QTest::newRow("tab extension") << "data.tab" << QByteArray("a,b\tc\n") << limit
                                       << QStringList{"a,b", "c"} << qsizetype(0) << '\t' << false;
        QTest::newRow("txt is sniffed") << "data.txt" << QByteArray("a|b\n1|2\n") << limit
                                        << QStringList{"a", "b"} << qsizetype(1) << '|' << false;
    }
    void read()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, byteLimit);
        QFETCH(QStringList, header);
        QFETCH(qsizetype, rowCount);
        QFETCH(char, delimiter);
        QFETCH(bool, truncated);
        QTemporaryDir dir;
        const DelimitedText text =
            DelimitedText::read(writeFile(dir, name, bytes), byteLimit, DelimitedText::rowLimit);
        QCOMPARE(text.header, header);
        QCOMPARE(text.rows.size(), rowCount);
        QCOMPARE(text.delimiter, std::uint8_t(delimiter));
        QCOMPARE(text.truncated, truncated);
    }

    // The full byte budget, with a row budget past the file's rows, so that only the cut counts.
    void byteLimit()
    {
        QTemporaryDir dir;
        const qint64 limit = DelimitedText::byteLimit;
        const QByteArray exact = sizedBytes(limit);
        // The last line has no line feed, hence the + 1. At 4 MiB that is 419430 full lines and
        // the bare "aaaa", 419431 in all. Used as the row limit, it is out of reach, as the header
        // is one of those lines.
        const int lines = int(exact.count('\n')) + 1;

        const DelimitedText whole =
            DelimitedText::read(writeFile(dir, "exact.csv", exact), limit, lines);
        QVERIFY(!whole.truncated);
        QCOMPARE(whole.rows.size(), lines - 1);
        // The unfinished line is kept because the file really ends there, and its missing second
        // cell is filled with an empty one.
        QCOMPARE(whole.rows.last(), (QStringList{"aaaa", ""}));

        // The extra byte is never part of the text, but it shows that the file goes on. "aaaa" can
        // then no longer be taken as complete, so there is one row fewer and the last one is a
        // full line.
        const DelimitedText cut =
            DelimitedText::read(writeFile(dir, "over.csv", exact + "y"), limit, lines);
        QVERIFY(cut.truncated);
        QCOMPARE(cut.rows.size(), lines - 2);
        QCOMPARE(cut.rows.last(), (QStringList{"aaaa", "bbbb"}));

        // Longer than the budget by the few bytes in front, so the read is cut. This shows that
        // the cut reaches the choice of encoding through read as well: the 0xE9 becomes U+FFFD and
        // not é.
        const QByteArray latin = "h\ncaf\xE9\n" + QByteArray(qsizetype(limit), '\xE9');
        const DelimitedText overLatin =
            DelimitedText::read(writeFile(dir, "latin.csv", latin), limit, 10);
        QCOMPARE(overLatin.rows.first(), QStringList{QStringLiteral("caf\uFFFD")});
    }

    void readErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "missing.csv" << int(ENOENT);
        QTest::newRow("folder") << "folder.csv" << int(EISDIR);
    }
    void readErrors()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        // Made for both rows; "missing.csv" is never created, so each name leads to its own error.
        QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
        try {
            DelimitedText::read(dir.filePath(name), DelimitedText::byteLimit,
                                DelimitedText::rowLimit);
            // Reached when read returns normally. A failure has to arrive as a std::system_error
            // carrying the system's error number, not as an empty result.
            QFAIL("no error");
        } catch (const std::system_error &thrown) {
            QCOMPARE(thrown.code().value(), error);
        }
    }

    void countLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("lines");
        QTest::newRow("two lines") << QByteArray("a\nb") << qint64(2);
        QTest::newRow("two lines, final line feed") << QByteArray("a\nb\n") << qint64(2);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("two line feeds alone") << QByteArray("\n\n") << qint64(2);
        QTest::newRow("lone carriage return") << QByteArray("a\rb") << qint64(1);
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << qint64(2);
        // Counts lines of the file, not rows of the table: quotes are not looked at, so a quoted
        // line break adds a line here although parsing would keep it in one cell.
        QTest::newRow("line feed in quotes") << QByteArray("\"a\nb\"\n") << qint64(2);
        // 2621440 bytes with a line feed at the end of every 100 leave a tail of 40, which is the
        // + 1 in the expected count: 26214 + 1.
        QByteArray chunks(int(2.5 * (1 << 20)), 'x');
        for (qsizetype i = 99; i < chunks.size(); i += 100)
            chunks[i] = '\n';
        QTest::newRow("several chunks") << chunks << qint64(chunks.count('\n') + 1);
        // With the line feed as the very last byte of the first MiB, nothing follows it, and the
        // end of the file must not be counted as one more line.
        QByteArray boundary((1 << 20), 'x');
        boundary.back() = '\n';
        QTest::newRow("line feed ends a chunk") << boundary << qint64(1);
        // U+010A and U+0A0A hold a byte 0x0A each: only whole units end lines.
        const QString wide = QStringLiteral("a\u010A\u0A0A\nb\n\u0A0A");
        QTest::newRow("UTF-16, little-endian")
            << utf16(wide, QStringConverter::Utf16LE, true) << qint64(3);
        QTest::newRow("UTF-16, big-endian, final line feed")
            << utf16(wide + u'\n', QStringConverter::Utf16BE, true) << qint64(3);
        // The mark is not content, so a file holding nothing else has no lines, like an empty one.
        QTest::newRow("UTF-16, only its mark")
            << utf16(QString(), QStringConverter::Utf16LE, true) << qint64(0);
        // Five units of two bytes, 300000 times, make 3000000 bytes, so the units must be
        // recognised across chunk borders and with no mark to name the encoding.
        QString many;
        for (int i = 0; i < 300000; ++i)
            many += QStringLiteral("abc\u010A\n");
        QTest::newRow("UTF-16 over several chunks")
            << utf16(many, QStringConverter::Utf16LE, false) << qint64(300000);
    }
    void countLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, lines);
        QTemporaryDir dir;
        const auto counted =
            DelimitedText::countLines(writeFile(dir, "lines.csv", bytes), [] { return true; });
        QCOMPARE(counted, std::optional<qint64>(lines));
    }

    // The callback is asked before each chunk, and false ends the count with no value, not with a
    // partial one. For 3 MiB it is asked 4 times: once for each MiB, and once more before the read
    // that finds the end.
    void countLinesStops()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "big.csv", QByteArray(3 << 20, '\n'));
        int asked = 0;
        QCOMPARE(DelimitedText::countLines(path, [&] { return ++asked < 1; }), std::nullopt);
        QCOMPARE(asked, 1);
        asked = 0;
        QCOMPARE(DelimitedText::countLines(path, [&] { return ++asked < 3; }), std::nullopt);
        QCOMPARE(asked, 3);
        asked = 0;
        QCOMPARE(DelimitedText::countLines(path, [&] { return ++asked > 0; }),
                 std::optional<qint64>(3 << 20));
        QCOMPARE(asked, 4);
    }

    void countLinesFailures()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
        // Always agrees to go on, so a missing value below can only come from the failure. Unlike
        // read, counting reports a missing file this way and does not throw.
        const auto yes = [] { return true; };
        QCOMPARE(DelimitedText::countLines(dir.filePath("missing.csv"), yes), std::nullopt);
        // Opens, but every read fails: that is no file of zero lines.
        QCOMPARE(DelimitedText::countLines(dir.filePath("folder.csv"), yes), std::nullopt);
    }
};

TESSARY_TEST(DelimitedTextTests);
#include "DelimitedTextTests.moc"
