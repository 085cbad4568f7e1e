/*
 * Builds old Excel workbooks in memory, one BIFF record at a time, and checks the CSV files and
 * messages LegacyWorkbook makes of them. The small helpers pack cells and texts into records, and
 * biff() joins workbook-wide records and named sheets into one stream. convert() then returns each
 * sheet as "name:csv", or failure() the message thrown. Each test has its own temporary folder,
 * which must outlive the reading of the CSV files written there. Only the last test wraps streams
 * in compound files on disk and goes through the path-based entry.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Workbook/LegacyWorkbook.h"
#include "WorkbookSupport.h"
#include <QtTest>

#include <QFileInfo>

#include <bit>
#include <cmath>
#include <limits>

using namespace WorkbookSupport;

namespace {

// BIFF stores a double in little-endian order, so the low half goes first: 1.0, with the bits
// 0x3FF0000000000000, ends in the bytes F0 3F.
QByteArray f64(double value)
{
    QByteArray out;
    const quint64 bits = std::bit_cast<quint64>(value);
    le32(out, quint32(bits));
    le32(out, quint32(bits >> 32));
    return out;
}

// The six bytes that open cell records: row, column and the index of the cell's format record
// (XF), 16 bits each. Tests that don't look at formats leave xf at its default.
QByteArray cell(quint32 row, quint32 column, quint32 xf = 15)
{
    return u16s({row, column, xf});
}

// A NUMBER record: the cell's place and then an eight-byte double.
QByteArray number(quint32 row, quint32 column, double value, quint32 xf = 15)
{
    return record(0x0203, cell(row, column, xf) + f64(value));
}

// A BIFF8 counted text: a count of count bytes, the option byte, Latin-1 characters.
QByteArray text8(const QByteArray &latin1, int countBytes = 2)
{
    QByteArray out;
    if (countBytes == 2)
        le16(out, quint32(latin1.size()));
    else
        out.append(char(latin1.size()));
    // A zero option byte says one byte per character. A one would announce UTF-16, as
    // sharedStrings() does by hand.
    out.append(char(0));
    return out + latin1;
}

QByteArray label(quint32 row, quint32 column, const QByteArray &latin1)
{
    return record(0x0204, cell(row, column) + text8(latin1));
}

// Reads a whole CSV file; call it while the temporary folder still exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The sheets of a stream, each as "name:csv".
QStringList convert(const QByteArray &stream, const QTemporaryDir &dir)
{
    QStringList out;
    for (const Workbook::Sheet &sheet :
         LegacyWorkbook::sheets(Bytes{stream}, QStringLiteral("book.xls"), dir.path())) {
        out.append(sheet.name + u':' + QString::fromUtf8(contents(sheet.csv)));
        // Each CSV row ends in a line feed, so their number must equal the reported rows. A
        // mismatch adds an extra entry, which makes the caller's comparison fail. Texts with line
        // breaks of their own would upset this count.
        if (sheet.rows != qint64(contents(sheet.csv).count('\n')))
            out.append(QStringLiteral("wrong row count"));
    }
    return out;
}

QString failure(const QByteArray &stream, const QTemporaryDir &dir)
{
    try {
        LegacyWorkbook::sheets(Bytes{stream}, QStringLiteral("book.xls"), dir.path());
    } catch (const EngineError &error) {
        return error.message;
    }
    // An empty text means nothing was thrown, not that sheets were found.
    return QString();
}

// The message starts with the file's name, so tests that expect it must call their workbook
// book.xls.
const QString password = QStringLiteral(
    "book.xls is protected with a password. Save a copy without one in Excel to open it here.");

} // namespace

// Expected texts show the CSV rules: a row without cells is left out, a gap before a cell leaves
// its commas, and a sheet without any values gives no file.
class LegacyWorkbookTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sheetsAndRows()
    {
        QTemporaryDir dir;
        // A chart sheet (type 2) among the BOUNDSHEETs yields nothing.
        QByteArray stream = biff(
            {}, {{QStringLiteral("Data"), number(0, 0, 1) + number(1, 0, 2) + label(5, 2, "far")},
                 {QStringLiteral("Chart"), number(0, 0, 9)},
                 {QStringLiteral("Blank"), record(0x0201, cell(0, 0))}});
        // Finds the name in the sheet's BOUNDSHEET entry: a length byte, a zero option byte, then
        // the letters. The explicit size is needed because of the NUL, and the literal is split
        // because C would otherwise be read as part of the hex escape.
        const qsizetype chartSheet = stream.indexOf(QByteArray("\x05\x00"
                                                               "Chart",
                                                               7));
        QVERIFY(chartSheet > 0);
        // The byte just before the name's length is the sheet type. With 2 there, the 9 in this
        // sheet must not appear.
        stream[chartSheet - 1] = char(2);
        // Rows 2 to 4 are empty and leave no lines, while "far" in column 2 keeps two commas
        // before it. The sheet holding just a BLANK cell is dropped.
        QCOMPARE(convert(stream, dir), QStringList({QStringLiteral("Data:1\n2\n,,far\n")}));
    }

    // Two sheet entries at one place are one sheet: converted once, not once for each.
    void oneSheetListedTwice()
    {
        QTemporaryDir dir;
        QByteArray stream = biff(
            {}, {{QStringLiteral("A"), number(0, 0, 1)}, {QStringLiteral("B"), number(0, 0, 2)}});
        const qsizetype a = stream.indexOf(QByteArray("\x01\x00"
                                                      "A",
                                                      3));
        const qsizetype b = stream.indexOf(QByteArray("\x01\x00"
                                                      "B",
                                                      3));
        // A BOUNDSHEET entry has six bytes before the name: a four-byte stream position, the
        // visibility and the type. This makes sure they can be indexed.
        QVERIFY(a > 6 && b > 6);
        // Copies the position of A over that of B, so both entries lead to the same records. The
        // result keeps the first name.
        for (int i = 0; i < 4; ++i)
            stream[b - 6 + i] = stream[a - 6 + i];
        QCOMPARE(convert(stream, dir), QStringList({QStringLiteral("A:1\n")}));
    }

    void cellValues_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QString>("csv");
        // An RK number keeps two flags in its lowest bits: bit 1 for an integer, bit 0 for
        // hundredths. 0x1F6 is 502 with bit 1 set, and 502 >> 2 is 125. 0x1F7 also has bit 0, so
        // it gives 1.25.
        QTest::newRow("rk integer")
            << record(0x027E, cell(0, 0) + QByteArray("\xF6\x01\x00\x00", 4)) << "125\n";
        QTest::newRow("rk hundredths")
            << record(0x027E, cell(0, 0) + QByteArray("\xF7\x01\x00\x00", 4)) << "1.25\n";
        // Without the integer flag the upper 30 bits are the top of a double: 0x3FF00000 is 1.0.
        // With bit 0 set it is divided by 100.
        QTest::newRow("rk double")
            << record(0x027E, cell(0, 0) + QByteArray("\x00\x00\xF0\x3F", 4)) << "1\n";
        QTest::newRow("rk double hundredths")
            << record(0x027E, cell(0, 0) + QByteArray("\x01\x00\xF0\x3F", 4)) << "0.01\n";
        // The shift must keep the sign: 0xFFFFFFFE shifted right by two is -1.
        QTest::newRow("rk minus one")
            << record(0x027E, cell(0, 0) + QByteArray("\xFE\xFF\xFF\xFF", 4)) << "-1\n";
        // A MULRK holds a row and its first column, then a format and RK pair for each cell, and
        // last the final column. Two pairs from column 1 end at column 2.
        QTest::newRow("mulrk") << record(0x00BD, u16s({0, 1, 15}) +
                                                     QByteArray("\xF6\x01\x00\x00", 4) +
                                                     u16s({15}) +
                                                     QByteArray("\xF7\x01\x00\x00", 4) + u16s({2}))
                               << ",125,1.25\n";
        // At this size a whole number is written with .0, unlike smaller ones such as 42 or 45000.
        QTest::newRow("1e15 not integral") << number(0, 0, 1e15) << "1000000000000000.0\n";
        // The sum is 0.30000000000000004 as a double; rounding to 15 digits removes the tail.
        QTest::newRow("rounded to 15 digits") << number(0, 0, 0.1 + 0.2) << "0.3\n";
        // This isn't whole before rounding, so it keeps the .0 although the rounded value is 3.
        QTest::newRow("integral by rounding") << number(0, 0, 2.9999999999999996) << "3.0\n";
        // Infinity leaves no cell, and as it is the only one, the sheet yields nothing.
        QTest::newRow("infinity") << number(0, 0, std::numeric_limits<double>::infinity()) << "";
        // A BOOLERR record has a value byte and then a flag: 0 for a boolean, 1 for an error code.
        QTest::newRow("boolean") << record(0x0205, cell(0, 0) + QByteArray("\x01\x00", 2))
                                 << "true\n";
        QTest::newRow("error") << record(0x0205, cell(0, 0) + QByteArray("\x07\x01", 2))
                               << "#DIV/0!\n";
        QTest::newRow("unknown error")
            << record(0x0205, cell(0, 0) + QByteArray("\x2A\x01", 2)) << "#N/A\n";
        // 0x42 isn't one of Excel's error codes and falls back to #N/A, the error that 0x2A in the
        // row above stands for.
        QTest::newRow("other error")
            << record(0x0205, cell(0, 0) + QByteArray("\x42\x01", 2)) << "#N/A\n";
        QTest::newRow("label quoted") << label(0, 0, "a,b") << "\"a,b\"\n";
        // FF FF at the end of a formula's eight-byte result says it isn't a number. The first byte
        // then gives the kind: 0 is a text, held in the STRING record that follows.
        QTest::newRow("formula string")
            << record(0x0006, cell(0, 1) + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) +
                                  QByteArray(6, '\0')) +
                   record(0x0207, text8("made"))
            << ",made\n";
        // A STRING record belongs to the formula before it; with none waiting, it is dropped.
        QTest::newRow("string without formula") << record(0x0207, text8("lost")) << "";
        QTest::newRow("formula number")
            << record(0x0006, cell(0, 0) + f64(42) + QByteArray(6, '\0')) << "42\n";
        // Kind 1 is a boolean with its value in the third byte. Kind 2, in the next row, is an
        // error with its code there, 0x17 for #REF!.
        QTest::newRow("formula boolean")
            << record(0x0006, cell(0, 0) + QByteArray("\x01\x00\x00\x00\x00\x00\xFF\xFF", 8) +
                                  QByteArray(6, '\0'))
            << "false\n";
        QTest::newRow("formula error")
            << record(0x0006, cell(0, 0) + QByteArray("\x02\x00\x17\x00\x00\x00\xFF\xFF", 8) +
                                  QByteArray(6, '\0'))
            << "#REF!\n";
        // When two records name the same cell, the first one wins.
        QTest::newRow("place taken") << label(0, 0, "first") + number(0, 0, 5) << "first\n";
        // Cells come last row first and right to left, so they have to be sorted before writing.
        // Row 1 has no cells and leaves no line.
        QTest::newRow("out of order")
            << number(2, 0, 3) + number(0, 1, 1) + number(0, 0, 0) << "0,1\n3\n";
        QTest::newRow("leading columns") << number(0, 2, 7) << ",,7\n";
        // An inner BOF record opens a chart within the sheet, and its EOF must end only the chart.
        // The 99 between them is skipped, and the 1 after them still counts.
        QTest::newRow("embedded chart passed over")
            << record(0x0809, u16s({0x0600, 0x0020, 0, 0}) + QByteArray(8, '\0')) +
                   number(0, 0, 99) + record(0x000A) + number(1, 0, 1)
            << "1\n";
    }
    void cellValues()
    {
        QFETCH(QByteArray, records);
        QFETCH(QString, csv);
        QTemporaryDir dir;
        const QStringList sheets = convert(biff({}, {{QStringLiteral("S"), records}}), dir);
        // An empty expected text stands for no sheet at all, not for a sheet with an empty file.
        QCOMPARE(sheets, csv.isEmpty() ? QStringList() : QStringList({QStringLiteral("S:") + csv}));
    }

    void dates()
    {
        QTemporaryDir dir;
        // Three XFs: built-in format 14 (a date), a custom time format, and the general one.
        const QByteArray xfs = record(0x00E0, u16s({0, 14, 0, 0})) +
                               record(0x00E0, u16s({0, 164, 0, 0})) +
                               record(0x00E0, u16s({0, 0, 0, 0}));
        // Ties format number 164, which the second XF names, to a pattern of the workbook's own.
        const QByteArray format = record(0x041E, u16s({164}) + text8("hh:mm"));
        // The last argument picks an XF by its order above. The same 45000 is a date under XF 0
        // and a plain number under XF 2. 0.75 of a day is 18:00:00, with seconds even though the
        // pattern has none.
        const QByteArray cells =
            number(0, 0, 45000, 0) + number(0, 1, 0.75, 1) + number(0, 2, 45000, 2);
        QCOMPARE(convert(biff(xfs + format, {{QStringLiteral("S"), cells}}), dir),
                 QStringList({QStringLiteral("S:2023-03-15,18:00:00,45000\n")}));
        // The DATEMODE record switches to the 1904 system, in which day 0 is 1904-01-01.
        const QByteArray mode = record(0x0022, u16s({1}));
        QCOMPARE(convert(biff(mode + xfs, {{QStringLiteral("S"), number(0, 0, 0, 0)}}), dir),
                 QStringList({QStringLiteral("S:1904-01-01\n")}));
    }

    void sharedStrings()
    {
        QTemporaryDir dir;
        // Two strings; the second starts in Latin-1 and runs on as UTF-16 in a CONTINUE record.
        QByteArray sst;
        // The shared string table opens with two counts: the uses in the workbook and the distinct
        // strings.
        le32(sst, 2);
        le32(sst, 2);
        sst += text8("one");
        // The count covers all four characters, although only "ab" fits in this record.
        le16(sst, 4);
        sst.append(char(0));
        sst += "ab";
        QByteArray more;
        // A CONTINUE record that resumes a string's characters starts with a new option byte. One
        // means 16-bit units from here on, so the width changes in mid-string.
        more.append(char(1));
        more += QByteArray("\xB2\x03\x27\x04", 4); // U+03B2 U+0427
        const QByteArray globals = record(0x00FC, sst) + record(0x003C, more);
        // These cells hold a 32-bit index into the table. The third asks for string 9 of 2 and
        // leaves neither a text nor a comma.
        const QByteArray cells = record(0x00FD, cell(0, 0) + QByteArray("\x00\x00\x00\x00", 4)) +
                                 record(0x00FD, cell(0, 1) + QByteArray("\x01\x00\x00\x00", 4)) +
                                 record(0x00FD, cell(0, 2) + QByteArray("\x09\x00\x00\x00", 4));
        QCOMPARE(convert(biff(globals, {{QStringLiteral("S"), cells}}), dir),
                 QStringList({QStringLiteral("S:one,ab\u03B2\u0427\n")}));
    }

    // One long shared string named by many cells, in a sheet gathered to be sorted (its
    // cells out of order) or written as it comes, costs the string once, not once a cell.
    void longSharedStringInManyCells_data()
    {
        QTest::addColumn<bool>("ordered");
        QTest::newRow("in order") << true;
        QTest::newRow("out of order") << false;
    }
    void longSharedStringInManyCells()
    {
        QFETCH(bool, ordered);
        const int length = 60000;
        QByteArray sst;
        le32(sst, 1);
        le32(sst, 1);
        // The character count has 16 bits, so a length here can't pass 65,535.
        le16(sst, length);
        sst.append(char(0));
        sst += QByteArray(8000, 's');
        QByteArray globals = record(0x00FC, sst);
        // A record can't hold the whole string, so seven CONTINUE records carry the rest, the last
        // with 4,000 characters. Each needs its own option byte at the front, here zero.
        for (int done = 8000; done < length; done += 8000)
            globals += record(0x003C, char(0) + QByteArray(std::min(8000, length - done), 's'));
        // 1,000 cells on one row (a crafted file may use any column number).
        QByteArray cells;
        for (quint32 i = 0; i < 1000; ++i) {
            // Swapping neighbours gives 1, 0, 3, 2 and so on. Since the number of cells is even,
            // the columns are still exactly 0 to 999, and both rows expect the same output.
            const quint32 column = ordered ? i : (i % 2 ? i - 1 : i + 1);
            cells += record(0x00FD, cell(0, column) + QByteArray("\x00\x00\x00\x00", 4));
        }
        const QByteArray stream = biff(globals, {{QStringLiteral("S"), cells}});
        QTemporaryDir dir;
        const Cost cost = measure([&] {
            const auto sheets =
                LegacyWorkbook::sheets(Bytes{stream}, QStringLiteral("book.xls"), dir.path());
            // value(0) gives an empty sheet if there is none, so a failed conversion shows as a
            // wrong size, not a crash. Only the size is returned, because loading the CSV would
            // add to the measured memory.
            return QByteArray::number(QFileInfo(sheets.value(0).csv).size());
        });
        // A thousand texts, 999 commas and one line feed: 60,001,000 bytes.
        QCOMPARE(cost.output, QByteArray::number(1000 * (length + 1)));
        // The shift binds tighter than the comparison, so the limit is 25,165,824. That is less
        // than half of the CSV, so keeping a copy of the string for each cell would go over it.
        QVERIFY2(cost.growth < 24 << 20, qPrintable(QString::number(cost.growth)));
    }

    // A sheet without a name is called after its place in the workbook, counted from 1.
    void names()
    {
        QTemporaryDir dir;
        QCOMPARE(convert(biff({}, {{QStringLiteral("First"), number(0, 0, 1)},
                                   {QString(), number(0, 0, 2)}}),
                         dir),
                 QStringList({QStringLiteral("First:1\n"), QStringLiteral("Sheet2:2\n")}));
    }

    void biff5CodePage()
    {
        QTemporaryDir dir;
        // BIFF5: 8-bit texts in the code page's encoding; 0x8A is ä in Mac OS Roman.
        QByteArray labelData = cell(0, 0);
        // A BIFF5 text has no option byte, so text8() can't be used: the count is followed
        // directly by the characters.
        le16(labelData, 1);
        labelData.append(char(0x8A));
        const QByteArray stream = biff(record(0x0042, u16s({10000})),
                                       {{QStringLiteral("S"), record(0x0204, labelData)}}, 0x0500);
        QCOMPARE(convert(stream, dir), QStringList({QStringLiteral("S:\u00E4\n")}));
        // In BIFF8 the code page has no effect: one-byte characters are Latin-1.
        const QByteArray biff8 =
            biff(record(0x0042, u16s({10000})),
                 {{QStringLiteral("S"), label(0, 0, QByteArray(1, char(0x8A)))}});
        QCOMPARE(convert(biff8, dir), QStringList({QStringLiteral("S:\u008A\n")}));
    }

    void refusals()
    {
        QTemporaryDir dir;
        // This BOF record belongs to a format older than BIFF5. It is passed without biff(), so
        // that it is the first thing in the stream.
        QCOMPARE(failure(record(0x0009, u16s({2, 0x10})), dir),
                 QStringLiteral("book.xls is from a version of Excel older than Tessary reads. "
                                "Save it as .xlsx first."));
        // The FILEPASS record alone leads to the refusal, before any cell is read.
        QCOMPARE(
            failure(biff(record(0x002F, u16s({0})), {{QStringLiteral("S"), number(0, 0, 1)}}), dir),
            password);
        QCOMPARE(failure(QByteArray("\x09\x08", 2), dir), QString()); // too short: nothing
    }

    void compoundFiles()
    {
        QTemporaryDir dir;
        // Excel stores a password-protected .xlsx as a compound file with this stream, so its
        // presence gives the password message even though it holds no BIFF records.
        const QString protectedPath =
            writeFile(dir, QStringLiteral("book.xls"),
                      compound({{QStringLiteral("EncryptedPackage"), QByteArray(600, 'x')}}));
        try {
            LegacyWorkbook::convert(protectedPath, dir.path());
            QFAIL("an encrypted package was read");
        } catch (const EngineError &error) {
            QCOMPARE(error.message, password);
        }
        // A well-formed compound file with no stream of a known name gets a different message,
        // which takes the name from the path.
        const QString other =
            writeFile(dir, QStringLiteral("other.xls"),
                      compound({{QStringLiteral("Something"), QByteArray(600, 'x')}}));
        try {
            LegacyWorkbook::convert(other, dir.path());
            QFAIL("a file without a workbook stream was read");
        } catch (const EngineError &error) {
            QCOMPARE(error.message,
                     QStringLiteral("other.xls isn't an Excel workbook Tessary can read."));
        }
        const QString book =
            writeFile(dir, QStringLiteral("good.xls"),
                      compound({{QStringLiteral("Book"),
                                 biff({}, {{QStringLiteral("S"), number(0, 0, 5)}})}}));
        // The workbook stream may be called "Book", the name older Excel versions use, even with
        // BIFF8 records inside.
        const auto sheets = LegacyWorkbook::convert(book, dir.path());
        QCOMPARE(sheets.size(), qsizetype(1));
        QCOMPARE(contents(sheets[0].csv), QByteArray("5\n"));
    }
};

TESSARY_TEST(LegacyWorkbookTests);
#include "LegacyWorkbookTests.moc"
