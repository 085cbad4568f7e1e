/*
 * Checks how Workbook turns Excel files into one CSV per sheet, using small packages built in
 * memory, deliberately broken ones, and fixtures saved by other programs. package() and crafted()
 * return the bytes of a workbook; convertBytes() puts such bytes in a temporary folder and passes
 * them to convert(), which flattens the outcome into strings. Sheets become "name:csv" and a
 * failure becomes "error: " with its sentence, so success and failure are compared in the same
 * way. Two tests call Workbook::convert directly inside measure(), to bound the growth in memory
 * as well as check the output.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Text/CSVWriter.h"
#include "Workbook/Elements.h"
#include "Workbook/Workbook.h"
#include "WorkbookSupport.h"
#include <QtTest>

#include <QDirIterator>

using namespace WorkbookSupport;

namespace {

// Reads the whole file into memory, so the bytes outlive the temporary folder the file lies in.
QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Goes on the workbook and worksheet roots that package() builds. oneSheet and worksheet() leave
// it out, so the reader is tried both with and without a default namespace.
const char *const ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A package with one worksheet part, and the other parts as given.
QByteArray package(const QByteArray &sheetData, const QByteArray &styles = {},
                   const QByteArray &shared = {}, const QByteArray &workbookPr = {})
{
    // Some literals are wrapped in QByteArray because ns is a plain char pointer, and C++ can't
    // add two of those. Three values have to keep agreeing: the sheet's r:id, the relationship's
    // Id, and the path its Target gives relative to xl/. Here rId1 leads to worksheets/sheet1.xml,
    // and so to the entry xl/worksheets/sheet1.xml.
    QList<ZipEntry> entries{
        {QStringLiteral("xl/workbook.xml"),
         QByteArray("<workbook ") + ns + " xmlns:r=\"r\">" + workbookPr +
             "<sheets><sheet name=\"Sheet A\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships><Relationship Id=\"rId1\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QByteArray("<worksheet ") + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    // An empty argument leaves the part out of the package altogether, so tests that pass no
    // styles or shared strings also cover workbooks that lack those parts.
    if (!styles.isEmpty())
        entries.append({QStringLiteral("xl/styles.xml"),
                        QByteArray("<styleSheet>") + styles + "</styleSheet>"});
    if (!shared.isEmpty())
        entries.append(
            {QStringLiteral("xl/sharedStrings.xml"), QByteArray("<sst>") + shared + "</sst>"});
    return zip(entries);
}

// Every sheet of a converted file as "name:csv", or the sentence it failed with.
QStringList convert(const QString &path, const QString &folder)
{
    QStringList out;
    try {
        // The call hands over its complete list before the loop begins. If it throws, nothing has
        // been appended yet, so the result is the error line alone and not some sheets followed by
        // an error.
        for (const Workbook::Sheet &sheet : Workbook::convert(path, folder)) {
            const QByteArray csv = contents(sheet.csv);
            out.append(sheet.name + u':' + QString::fromUtf8(csv));
        }
    } catch (const EngineError &error) {
        out.append(QStringLiteral("error: ") + error.message);
    }
    return out;
}

// The name matters as well as the bytes: routing() expects different answers for the same text as
// book.xls and as book.xlsx. The source and the CSVs share one folder, which goes when this
// returns; by then convert() has copied the text out.
QStringList convertBytes(const QByteArray &bytes, const QString &name = QStringLiteral("book.xlsx"))
{
    QTemporaryDir dir;
    return convert(writeFile(dir, name, bytes), dir.path());
}

// A package of a workbook part, its relationships and the other parts given, each DEFLATE
// packed so that a part of many megabytes stays a small file.
QByteArray crafted(const QByteArray &workbook, const QList<std::pair<QString, QByteArray>> &parts,
                   const QByteArray &relationships = "<Relationships><Relationship Id=\"rId1\" "
                                                     "Target=\"worksheets/sheet1.xml\"/>"
                                                     "</Relationships>")
{
    // The workbook and its relationships are added as given. Only the entries from parts, where
    // the large content goes, are packed in the loop below.
    QList<ZipEntry> entries{{QStringLiteral("xl/workbook.xml"), workbook},
                            {QStringLiteral("xl/_rels/workbook.xml.rels"), relationships}};
    // 8 is ZIP's method number for DEFLATE, and the last field is the size before packing. The
    // size here is the true one, so a test that needs a false size builds its own entries, as the
    // "huge styles" row does.
    for (const auto &[name, bytes] : parts)
        entries.append({name, deflated(bytes), 8, bytes.size()});
    return zip(entries);
}

// Its r:id is the rId1 of crafted()'s default relationships, so a worksheet at
// xl/worksheets/sheet1.xml comes out as "A:" and its CSV.
const QByteArray oneSheet =
    "<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>";

// Closes every element it opens. A part that must break off in the middle is therefore spelled out
// by its test instead of going through here.
QByteArray worksheet(const QByteArray &rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

const QByteArray dateStyles =
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/></cellXfs>";

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// reports failures under the row's name. The class is declared in a .cpp file, so the .moc include
// at the end is needed for Q_OBJECT to link.
class WorkbookTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QString>("csv");
        // References place cells by column but not by line: C5 puts two empty fields before the 1,
        // while the absent rows 1 to 4 add nothing.
        QTest::newRow("offset block")
            << QByteArray("<row r=\"5\"><c r=\"C5\"><v>1</v></c><c r=\"D5\"><v>2</v></c></row>"
                          "<row r=\"6\"><c r=\"C6\"><v>3</v></c><c r=\"D6\"><v>4</v></c></row>")
            << ",,1,2\n,,3,4\n";
        // The gap at B1 is filled with an empty field, but the shorter second row is not padded to
        // the width of the first.
        QTest::newRow("gap in a row")
            << QByteArray("<row><c r=\"A1\"><v>a</v></c><c r=\"C1\"><v>c</v></c></row>"
                          "<row><c r=\"A2\"><v>x</v></c></row>")
            << "a,,c\nx\n";
        // A cell without a reference takes the column after the one before it. In the second row e
        // sits at E, behind four empty fields, and f follows at F.
        QTest::newRow("without references")
            << QByteArray("<row><c><v>0</v></c><c><v>1</v></c><c><v>2</v></c></row>"
                          "<row><c r=\"E2\"><v>e</v></c><c><v>f</v></c></row>")
            << "0,1,2\n,,,,e,f\n";
        QTest::newRow("booleans")
            << QByteArray("<row><c t=\"b\"><v>0</v></c><c t=\"b\"><v>1</v></c></row>")
            << "false,true\n";
        // Numbers are shown with 15 significant digits, which hides the noise of binary fractions:
        // 3.0000000000000004E-2 becomes 0.03. The exponent form 1E+3 is written out as 1000.
        QTest::newRow("numbers")
            << QByteArray("<row><c><v>1234.5</v></c><c><v>1.2345678901234567</v></c>"
                          "<c><v>1E+3</v></c><c t=\"n\"><v>3.0000000000000004E-2</v></c></row>")
            << "1234.5,1.23456789012346,1000,0.03\n";
        // The text of all runs in a cell is joined, keeping the space at the end of "Hello ".
        // Escapes are decoded before the CSV is quoted: _x000D_ becomes a carriage return, and
        // that, like the comma in the last cell, puts the field in quotes.
        QTest::newRow("inline runs")
            << QByteArray(
                   "<row><c t=\"inlineStr\"><is><r><t xml:space=\"preserve\">Hello </t></r>"
                   "<r><t>world</t></r></is></c><c t=\"inlineStr\"><is><t>a&amp;b</t></is></c>"
                   "<c t=\"inlineStr\"><is><t>a_x000D_b</t></is></c>"
                   "<c t=\"inlineStr\"><is><t>x,y</t></is></c></row>")
            << "Hello world,a&b,\"a\rb\",\"x,y\"\n";
        // Errors and ISO dates pass as the text stored. For a formula the cached value in v
        // counts, not the formula: the f of 1 doesn't appear. An empty v gives an empty field.
        QTest::newRow("other types")
            << QByteArray("<row><c t=\"e\"><v>#N/A</v></c><c t=\"str\"><f>1</f><v>a &lt; b</v></c>"
                          "<c t=\"str\"><v></v></c><c t=\"d\"><v>2024-01-01</v></c></row>")
            << "#N/A,a < b,,2024-01-01\n";
        // A row whose only cell has no value counts as empty too. The B3 row then becomes the
        // first line, with its leading empty field for column A.
        QTest::newRow("empty rows leave no line")
            << QByteArray("<row r=\"1\"/><row r=\"2\"><c r=\"A2\"/></row>"
                          "<row r=\"3\"><c r=\"B3\"><v>b</v></c></row>")
            << ",b\n";
        // XFD, column 16,384, is the last one a sheet has. XFE and the long run of Z lie beyond
        // it, so those references are ignored and the cells take the next columns: B, then C, then
        // D. The long one would also overflow an integer if it were summed up without a limit.
        QTest::newRow("column past XFD")
            << QByteArray("<row><c r=\"B1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c>"
                          "<c r=\"ZZZZZZZZZZZZZZZZZZZZ1\"><v>3</v></c></row>")
            << ",1,2,3\n";
        // X is 24, F is 6 and D is 4, so XFD is 24 * 676 + 6 * 26 + 4 = 16,384. That puts 16,383
        // commas before the value.
        QTest::newRow("last column") << QByteArray("<row><c r=\"XFD1\"><v>z</v></c></row>")
                                     << QString(16383, u',') + QStringLiteral("z\n");
        // Only capitals count as a column. "b1" is treated as no reference, so the cell lands in
        // the first column with no comma before it.
        QTest::newRow("lower-case reference")
            << QByteArray("<row><c r=\"b1\"><v>1</v></c></row>") << "1\n";
        // Fields are only ever added to the right. Once C1 is out, a later A1 has no place left in
        // the line and is dropped.
        QTest::newRow("cell left of one written")
            << QByteArray("<row><c r=\"C1\"><v>c</v></c><c r=\"A1\"><v>a</v></c></row>") << ",,c\n";
        // The second row breaks off before its cell closes. The complete row before it is kept,
        // the partial one is dropped, and no error is raised; contrast the "cell never closes" row
        // of craftedPackages_data(), where the unclosed cell is huge.
        QTest::newRow("cut short")
            << QByteArray("<row><c><v>1</v></c></row><row><c><v>2</v>") << "1\n";
    }
    void cells()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(QString, csv);
        QCOMPARE(convertBytes(package(sheetData)), QStringList({QStringLiteral("Sheet A:") + csv}));
    }

    // A cell's s is an index into cellXfs, and the numFmtId found there decides whether the number
    // is a date.
    void dates()
    {
        // The xf under cellStyleXfs must not be counted. If it were, the list would shift by one
        // and s="1" would find format 0, leaving 45000 a plain number. The numFmt with id "x" must
        // likewise not attach its time format to an id in use.
        const QByteArray styles =
            QByteArray("<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
                       "<numFmt numFmtId=\"x\" formatCode=\"hh:mm\"/></numFmts>") +
            "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
            "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/>"
            "<xf numFmtId=\"164\"/></cellXfs>";
        // Serial 45000 is 2023-03-15, and the .5 is noon. s="3" reaches the custom format 164,
        // where serial 0 is 1899-12-30. s="9" is past the four entries and is treated like the
        // last cell, which has no style: both stay 45000.
        const QByteArray cells =
            "<row><c s=\"1\"><v>45000</v></c><c s=\"1\" t=\"n\"><v>45000</v></c>"
            "<c s=\"2\"><v>45000.5</v></c><c s=\"3\"><v>0</v></c><c s=\"9\"><v>45000</v></c>"
            "<c><v>45000</v></c></row>";
        QCOMPARE(
            convertBytes(package(cells, styles)),
            QStringList({QStringLiteral(
                "Sheet A:2023-03-15,2023-03-15,2023-03-15 12:00:00,1899-12-30,45000,45000\n")}));
        // Field 3, counted from 0, is the cell that holds serial 0. It shows the base day itself,
        // which moves from 1899-12-30 to 1904-01-01 when the workbook uses the 1904 date system.
        QCOMPARE(convertBytes(package(cells, styles, {}, "<workbookPr date1904=\"1\"/>"))
                     .value(0)
                     .section(u',', 3, 3),
                 QStringLiteral("1904-01-01"));
        // An XML boolean may be written as "true" as well as "1", so both spellings have to switch
        // the base.
        QCOMPARE(convertBytes(package(cells, styles, {}, "<workbookPr date1904=\"true\"/>"))
                     .value(0)
                     .section(u',', 3, 3),
                 QStringLiteral("1904-01-01"));
        // A custom format for a built-in id takes its place.
        const QByteArray override =
            "<numFmts><numFmt numFmtId=\"14\" formatCode=\"0.00\"/></numFmts>"
            "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
        // Format 14 is a date when nothing redefines it, as the checks above rely on. Here 0.00
        // replaces it, so the cell is a number again.
        QCOMPARE(convertBytes(package("<row><c s=\"1\"><v>45000</v></c></row>", override)),
                 QStringList({QStringLiteral("Sheet A:45000\n")}));
    }

    void sharedStrings()
    {
        // An empty si still takes up an index; skipping it would shift each string after it. The
        // rPh run is a reading aid for East Asian text and isn't part of the string, so the third
        // entry is "rich " alone.
        const QByteArray shared =
            "<si><t>plain</t></si><si/><si><r><t>ri</t></r><r><t xml:space=\"preserve\">ch </t></r>"
            "<rPh sb=\"0\"><t>phonetic</t></rPh></si><si><t>a,b</t></si>";
        QCOMPARE(Workbook::sharedStrings(QByteArray("<sst>") + shared + "</sst>"),
                 QStringList({QStringLiteral("plain"), QString(), QStringLiteral("rich "),
                              QStringLiteral("a,b")}));
        // Index 4 is one past the four strings, and the long one fits no integer type. Both give
        // an empty field and not an error, and "end" shows that the later cell keeps its column.
        const QByteArray cells =
            "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c>"
            "<c t=\"s\"><v>3</v></c><c t=\"s\"><v>4</v></c><c "
            "t=\"s\"><v>99999999999999999999999</v></c>"
            "<c><v>end</v></c></row>";
        QCOMPARE(convertBytes(package(cells, {}, shared)),
                 QStringList({QStringLiteral("Sheet A:plain,,rich ,\"a,b\",,,end\n")}));
    }

    void unescaping_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("entities") << QByteArray("&lt;&gt;&amp;&quot;&apos;") << "<>&\"'";
        // Both references name one character, since 0x1F600 is 128512. It lies above U+FFFF, so it
        // takes two UTF-16 units in a QString.
        QTest::newRow("hex and decimal")
            << QByteArray("&#x1F600;&#128512;") << "\U0001F600\U0001F600";
        // Only XML's own five names are known here. Anything else that starts with an ampersand
        // stays as it was written.
        QTest::newRow("unknown entity") << QByteArray("&nbsp; & a") << "&nbsp; & a";
        // Half of a surrogate pair is no character, so the reference is left as text and no broken
        // UTF-16 gets into the string.
        QTest::newRow("surrogate reference") << QByteArray("&#xD800;") << "&#xD800;";
        // _x005F_ stands for the underscore itself. That is how a file can hold text that merely
        // looks like an escape.
        QTest::newRow("spreadsheet escapes") << QByteArray("_x000D__x005F_") << "\r_";
        // An escape needs four hex digits and a closing underscore: the first text has a G among
        // its digits, and the second stops short.
        QTest::newRow("not an escape") << QByteArray("_x00G0_ _x1") << "_x00G0_ _x1";
        // The literal is split because a hex escape in C++ takes as many digits as follow: "\xFFb"
        // would be read as one number. The stray byte becomes the replacement character, and its
        // neighbours survive.
        QTest::newRow("invalid utf-8") << QByteArray("a\xFF"
                                                     "b")
                                       << "a\uFFFDb";
    }
    void unescaping()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Workbook::unescape(bytes), text);
    }

    // The entries after the chart sheet test what may be missing or unusual. The third is reached
    // by a bare id and a target that starts with a slash, and takes the name Sheet3 from its
    // position in the workbook. An unknown relationship, a missing id and a sheet without values
    // each give no result and no error.
    void sheetsOfAPackage()
    {
        // A chart sheet between two worksheets is skipped; the third has no name.
        const QByteArray bytes = zip({
            {QStringLiteral("xl/workbook.xml"),
             "<workbook><sheets><sheet name=\"One\" r:id=\"r1\"/><sheet name=\"Chart\" "
             "r:id=\"r2\"/>"
             "<sheet id=\"r3\"/><sheet name=\"Lost\" r:id=\"r9\"/><sheet name=\"NoId\"/>"
             "<sheet name=\"Blank\" r:id=\"r4\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<Relationships><Relationship Id=\"r1\" Target=\"worksheets/one.xml\"/>"
             "<Relationship Id=\"r2\" Target=\"chartsheets/sheet1.xml\"/>"
             "<Relationship Id=\"r3\" Target=\"/xl/worksheets/three.xml\"/>"
             "<Relationship Id=\"r4\" Target=\"worksheets/blank.xml\"/></Relationships>"},
            {QStringLiteral("xl/worksheets/one.xml"),
             "<sheetData><row><c><v>1</v></c></row></sheetData>"},
            {QStringLiteral("xl/chartsheets/sheet1.xml"),
             "<sheetData><row><c><v>2</v></c></row></sheetData>"},
            {QStringLiteral("xl/worksheets/three.xml"),
             "<sheetData><row><c><v>3</v></c></row></sheetData>"},
            {QStringLiteral("xl/worksheets/blank.xml"), "<sheetData><row><c/></row></sheetData>"},
        });
        // The folder is made here and not by convertBytes(), because the test looks inside it
        // after the conversion.
        QTemporaryDir dir;
        QCOMPARE(convert(writeFile(dir, QStringLiteral("book.xlsx"), bytes), dir.path()),
                 QStringList({QStringLiteral("One:1\n"), QStringLiteral("Sheet3:3\n")}));
        // The blank sheet's file went; only the two sheets' files stay.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("sheet-*.csv")}).size(), qsizetype(2));
    }

    // The content decides what a file is; its extension settles only what happens to plain text.
    void routing()
    {
        const QString notAWorkbook =
            QStringLiteral("error: book.xlsx isn't an Excel workbook Tessary can read.");
        // Plain text under an .xls name is passed through unchanged, tabs included, as a sheet
        // called Sheet1. The same bytes named .xlsx are refused, and so is an empty .xls.
        QCOMPARE(convertBytes("a\tb\n1\t2\n", QStringLiteral("book.xls")),
                 QStringList({QStringLiteral("Sheet1:a\tb\n1\t2\n")}));
        QCOMPARE(convertBytes("a\tb\n1\t2\n"), QStringList({notAWorkbook}));
        QCOMPARE(convertBytes("", QStringLiteral("book.xls")),
                 QStringList({QStringLiteral(
                     "error: book.xls isn't an Excel workbook Tessary can read.")}));
        const QString webPage =
            QStringLiteral("error: book.xls is a web page saved with an Excel name, not a "
                           "workbook. Open it in Excel or Numbers and save it as .xlsx or CSV.");
        // Leading white space and the case of the tag must not hide a web page. If they did, its
        // markup would come out as the plain text of a sheet.
        QCOMPARE(convertBytes("  \n<HTML><body></body></html>", QStringLiteral("book.xls")),
                 QStringList({webPage}));
        // A UTF-8 byte order mark is skipped too, and a table without an html element around it is
        // enough.
        QCOMPARE(convertBytes("\xEF\xBB\xBF<table>", QStringLiteral("book.xls")),
                 QStringList({webPage}));
        // A password-protected .xlsx is a compound file holding an encrypted package.
        QCOMPARE(
            convertBytes(compound({{QStringLiteral("EncryptedPackage"), QByteArray(600, 'x')}})),
            QStringList(
                {QStringLiteral("error: book.xlsx is protected with a password. Save a copy "
                                "without one in Excel to open it here.")}));
        // An .xls that is really a package is read as one.
        QCOMPARE(convertBytes(package("<row><c><v>1</v></c></row>"), QStringLiteral("book.xls")),
                 QStringList({QStringLiteral("Sheet A:1\n")}));
        // A ZIP archive alone isn't enough; without xl/workbook.xml it gets the same answer as
        // plain text.
        QCOMPARE(convertBytes(zip({{QStringLiteral("other.xml"), "x"}})),
                 QStringList({notAWorkbook}));
        // Without relationships no sheet can be read: that is no workbook, not an empty one.
        QCOMPARE(convertBytes(zip(
                     {{QStringLiteral("xl/workbook.xml"),
                       "<workbook><sheets><sheet name=\"A\" r:id=\"r1\"/></sheets></workbook>"}})),
                 QStringList({notAWorkbook}));
        // Goes by the extension alone, in either case; the test makes no such files.
        QVERIFY(Workbook::isExcel(QStringLiteral("/a/B.XLSX")));
        QVERIFY(Workbook::isExcel(QStringLiteral("b.xlsm")));
        QVERIFY(!Workbook::isExcel(QStringLiteral("b.csv")));
    }

    // Files made to mislead or to cost: each converts as its content says, or fails with the
    // damage sentence, within the memory of one cell.
    void craftedPackages_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("sheets");
        const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
        // Builds the expected failure. The sentence names the part at fault, so these rows also
        // check that the blame falls on the right one.
        const auto damaged = [](const char *part) {
            return QStringList{
                QStringLiteral("error: The workbook is damaged: %1 couldn't be read.")
                    .arg(QLatin1StringView(part))};
        };

        // Valid, and written so by some libraries: the spreadsheet namespace on a prefix.
        const QByteArray main = "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        // The prefix differs from part to part, and the relationship attribute is rel:id instead
        // of r:id. Elements and attributes must therefore be matched by what follows the colon, in
        // the workbook, the sheet, the shared strings and the relationships alike.
        QTest::newRow("prefixed names")
            << crafted("<x:workbook xmlns:x=" + main +
                           " xmlns:rel=\"r\"><x:sheets><x:sheet name=\"P\" rel:id=\"rId1\"/>"
                           "</x:sheets></x:workbook>",
                       {{sheetPart,
                         "<?xml version=\"1.0\"?><x:worksheet xmlns:x=" + main +
                             "><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is>"
                             "<x:t>a</x:t></x:is></x:c><x:c r=\"B1\"><x:v>2</x:v></x:c><x:c "
                             "r=\"C1\" t=\"s\"><x:v>0</x:v></x:c></x:row></x:sheetData>"
                             "</x:worksheet>"},
                        {QStringLiteral("xl/sharedStrings.xml"),
                         "<x:sst xmlns:x=" + main + "><x:si><x:t>s</x:t></x:si></x:sst>"}},
                       "<p:Relationships xmlns:p=\"rel\"><p:Relationship Id=\"rId1\" "
                       "Target=\"worksheets/sheet1.xml\"/></p:Relationships>")
            << QStringList{QStringLiteral("P:a,2,s\n")};
        // XML allows either quote mark around a value. If r='B1' were missed, the cell would move
        // to column A and the leading comma would go.
        QTest::newRow("single quotes")
            << crafted(oneSheet, {{sheetPart, worksheet("<row r='1'><c r='B1' t='inlineStr'><is>"
                                                        "<t>b</t></is></c><c r='C1'><v>3</v></c>"
                                                        "</row>")}})
            << QStringList{QStringLiteral("A:,b,3\n")};
        // Line breaks, tabs and spaces around the equals sign are all legal inside a tag, so a
        // name can't be found by looking for one space before it.
        QTest::newRow("white space in tags")
            << crafted(oneSheet,
                       {{sheetPart, worksheet("<row\n r=\"1\"><c\tr = \"B1\"\r\nt=\"inlineStr\">"
                                              "<is><t>b</t></is></c><c\nr=\"C1\"><v>3</v></c>"
                                              "</row>")}})
            << QStringList{QStringLiteral("A:,b,3\n")};
        // A ">" is allowed inside a quoted value. Ending the tag there would lose t="b", and the
        // cell would read 1 instead of true.
        QTest::newRow("closing bracket in a value")
            << crafted(oneSheet, {{sheetPart, worksheet("<row><c r=\"B1\" x=\"a>b\" t=\"b\">"
                                                        "<v>1</v></c></row>")}})
            << QStringList{QStringLiteral("A:,true\n")};
        // Nothing readable is no workbook, never an empty success.
        QTest::newRow("sheet without a relationship")
            << crafted("<workbook><sheets><other:sheet name=\"A\" id=\"rId9\"/></sheets>"
                       "</workbook>",
                       {{sheetPart, worksheet("<row><c><v>1</v></c></row>")}})
            << QStringList{
                   QStringLiteral("error: book.xlsx isn't an Excel workbook Tessary can read.")};
        // Three sheet entries naming one part: converted once.
        QTest::newRow("one part, three sheets")
            << crafted("<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/><sheet "
                       "name=\"B\" r:id=\"rId1\"/><sheet name=\"C\" r:id=\"rId2\"/></sheets>"
                       "</workbook>",
                       {{sheetPart, worksheet("<row><c><v>1</v></c></row>")}},
                       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet1.xml\"/>"
                       "</Relationships>")
            << QStringList{QStringLiteral("A:1\n")};
        // A styles part nested 20,000 deep once took gigabytes: a copy of the path apiece.
        QTest::newRow("deep styles")
            << crafted(oneSheet, {{sheetPart, worksheet("<row><c s=\"1\"><v>45000</v></c></row>")},
                                  {QStringLiteral("xl/styles.xml"),
                                   "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                                   "</cellXfs>" +
                                       QByteArray("<a>").repeated(20000) +
                                       QByteArray("</a>").repeated(20000) + "</styleSheet>"}})
            << QStringList{QStringLiteral("A:2023-03-15\n")};
        // One cell of a million "&" once took a minute: each looked for ";" to the end.
        QTest::newRow("many ampersands")
            << crafted(oneSheet, {{sheetPart, worksheet("<row><c t=\"inlineStr\"><is><t>" +
                                                        QByteArray("&amp;&").repeated(200000) +
                                                        "</t></is></c></row>")}})
            << QStringList{QStringLiteral("A:") + QString(400000, u'&') + u'\n'};
        // A cell or a string that never closes would hold the rest of its part.
        QTest::newRow("cell never closes")
            << crafted(oneSheet, {{sheetPart, "<worksheet><sheetData><row><c><v>" +
                                                  QByteArray(17 << 20, '7')}})
            << damaged("xl/worksheets/sheet1.xml");
        // The worksheet is complete here, but its one cell needs the shared strings, so damage in
        // that part fails the whole conversion.
        QTest::newRow("string never closes")
            << crafted(oneSheet, {{sheetPart, worksheet("<row><c t=\"s\"><v>0</v></c></row>")},
                                  {QStringLiteral("xl/sharedStrings.xml"),
                                   "<sst><si><t>" + QByteArray(17 << 20, 's')}})
            << damaged("xl/sharedStrings.xml");
        // A part read whole past any real one's size: refused before it is unpacked.
        {
            // Written out instead of using crafted(), which declares the true size. This styles
            // entry claims 65 MiB, 68,157,440 bytes, though it is made from 70,000 spaces, so a
            // refusal by size needs no large content in the test.
            QList<ZipEntry> entries{
                {QStringLiteral("xl/workbook.xml"), oneSheet},
                {QStringLiteral("xl/_rels/workbook.xml.rels"),
                 "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                 "</Relationships>"},
                {sheetPart, worksheet("<row><c><v>1</v></c></row>")},
                {QStringLiteral("xl/styles.xml"), deflateStored(QByteArray(70000, ' ')), 8,
                 qint64(65) << 20},
            };
            QTest::newRow("huge styles") << zip(entries) << damaged("xl/styles.xml");
        }
    }
    void craftedPackages()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, sheets);
        QCOMPARE(convertBytes(file), sheets);
    }

    void damagedPart()
    {
        // Starts from a package that converts, so that the changed size is the only thing wrong
        // with it.
        QByteArray bytes = package("<row><c><v>1</v></c></row>");
        // The worksheet's declared size runs past what is stored.
        const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
        // The name also stands in the local header, ahead of the data, so the search begins at the
        // central directory. A central header has 46 fixed bytes before its name, with the
        // unpacked size at offset 24; stepping back 46 and forward 24 from the name lands on that
        // field.
        const qsizetype sheet = bytes.indexOf(QByteArray("xl/worksheets/sheet1.xml"), central);
        put32(bytes, sheet - 46 + 24, 1000);
        QTemporaryDir dir;
        QCOMPARE(
            convert(writeFile(dir, QStringLiteral("book.xlsx"), bytes), dir.path()),
            QStringList({QStringLiteral(
                "error: The workbook is damaged: xl/worksheets/sheet1.xml couldn't be read.")}));
        // A failed conversion must not leave a half-written sheet behind in the folder.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("sheet-*.csv")}).size(), qsizetype(0));
    }

    // What other programs write converts as it shows there. LibreOffice 7.4 and Gnumeric 1.12
    // made these from cells.csv and formats.fods (fixtures/workbooks/make.sh); inline.xlsx
    // was written by hand (inline.py) for what neither writes.
    void otherPrograms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("sheets");
        // Stops before the last line, because LibreOffice's two formats differ there: .xlsx gives
        // abcd and .xls gives 0. Shares and flags appear here as 12.5% and TRUE.
        const QString cellsLo = QStringLiteral(
            "Name,Date,Time,Amount,Share,Flag,Error,Empty,Stamp,Note\n"
            "Alice,2023-03-15,12:30:00,1234.5,12.5%,TRUE,#DIV/0!,,2023-03-15 08:15:30,plain\n"
            "\"Bob, Jr.\",1999-12-31,00:00:01,-7,50%,FALSE,#N/A,,,\"two\nlines\"\n"
            "\"Quote \"\"q\"\"\",1900-03-01,23:59:59,0.1,,,#VALUE!\n");
        // The same table as saved by Gnumeric: shares are plain numbers, flags are in lower case,
        // the stamp has lost its time, and the last error is #NUM!.
        const QString cellsGn =
            QStringLiteral("Name,Date,Time,Amount,Share,Flag,Error,Empty,Stamp,Note\n"
                           "Alice,2023-03-15,12:30:00,1234.5,0.125,true,#DIV/0!,,2023-03-15,plain\n"
                           "\"Bob, Jr.\",1999-12-31,00:00:01,-7,0.5,false,#N/A,,,\"two\nlines\"\n"
                           "\"Quote \"\"q\"\"\",1900-03-01,23:59:59,0.1,,,#NUM!\n"
                           "Last,,,0.3,,,abcd,,,end\n");
        // Shared by all four formats files, so both programs and both file types have to agree on
        // each line of it.
        const QString formats = QStringLiteral(
            "Formats:Kind,Value\ndate time,2024-02-29 13:45:00\nmonth,2021-07-04\n"
            "elapsed,1904-01-02 06:15:00\npercent,0.125\nscientific,123456789\ncurrency,1234.5\n"
            "boolean,true\nrich,Bold and italic\nerror,#DIV/0!\n1904 date,1904-01-01\n"
            "unicode,Grüße 😀 日本\nlong number,0.3\n");
        const QString offset = QStringLiteral("Offset:,,1,x\n,,2,,,far\n");
        QTest::newRow("LibreOffice .xlsx")
            << "lo-cells.xlsx"
            << QStringList{QStringLiteral("cells:") + cellsLo +
                           QStringLiteral("Last,,,0.3,,,abcd,,,end\n")};
        // LibreOffice's .xls keeps 0 as the cached value of a text formula: it is what's stored.
        QTest::newRow("LibreOffice .xls") << "lo-cells.xls"
                                          << QStringList{QStringLiteral("cells:") + cellsLo +
                                                         QStringLiteral("Last,,,0.3,,,0,,,end\n")};
        QTest::newRow("Gnumeric .xlsx")
            << "gn-cells.xlsx" << QStringList{QStringLiteral("cells.csv:") + cellsGn};
        QTest::newRow("Gnumeric .xls")
            << "gn-cells.xls" << QStringList{QStringLiteral("cells.csv:") + cellsGn};
        // These rows are named after their files, which tells them apart in a failure since they
        // all expect the same sheets.
        for (const char *file :
             {"lo-formats.xlsx", "lo-formats.xls", "gn-formats.xlsx", "gn-formats.xls"})
            QTest::newRow(file) << QString::fromLatin1(file) << QStringList{formats, offset};
        QTest::newRow("by hand")
            << "inline.xlsx"
            << QStringList{QStringLiteral("Inline:Hello world,a&b,\"line\rend\",plain\n"
                                          "1904-01-01,1904-01-02 12:00:00,45000,false,\"shared, "
                                          "with comma\",rich,,#REF!\n"
                                          ",,,,1,2,3\n,x < y,1.23456789012346,1000\n"),
                           QStringLiteral("Sheet3:,,1,2\n,,3,4\n")};
    }
    void otherPrograms()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, sheets);
        QTemporaryDir dir;
        QCOMPARE(convert(fixture(QStringLiteral("workbooks/") + file), dir.path()), sheets);
    }

    // A worksheet streams through: what the scan holds is a cell at a time, not the sheet.
    // A row of many cells that reuse one long shared string is written as it comes, never
    // held whole.
    void wideRowOfOneSharedString()
    {
        // No cell has a reference, so each takes the next column, and all of them point at the one
        // shared string.
        QByteArray row = "<row>";
        for (int i = 0; i < 1000; ++i)
            row += "<c t=\"s\"><v>0</v></c>";
        row += "</row>";
        const QByteArray strings = "<sst><si><t>" + QByteArray(60000, 's') + "</t></si></sst>";
        const QByteArray bytes =
            crafted(oneSheet, {{QStringLiteral("xl/worksheets/sheet1.xml"), worksheet(row)},
                               {QStringLiteral("xl/sharedStrings.xml"), strings}});
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("wide.xlsx"), bytes);
        // Returns the size of the CSV and not its content, so the measurement isn't swollen by
        // reading the output back.
        const Cost cost = measure([&] {
            const auto sheets = Workbook::convert(path, dir.path());
            return QByteArray::number(QFileInfo(sheets.value(0).csv).size());
        });
        // Each of the 1000 fields is 60,000 letters and one more byte, a comma or the final line
        // break: 60,001,000 bytes in all.
        QCOMPARE(cost.output, QByteArray::number(1000 * 60001));
        // The limit is less than half of what is written, so building the row in memory before
        // writing it would go past it.
        QVERIFY2(cost.growth < 24 << 20, qPrintable(QString::number(cost.growth)));
    }

    void largeSheetStreams()
    {
        QByteArray row = "<row>";
        for (int c = 0; c < 10; ++c)
            row += "<c t=\"inlineStr\"><is><t>text in a cell</t></is></c>";
        row += "</row>";
        // The XML is put together from 50 copies of a block of 2000 rows, which gives the 100,000
        // rows expected below.
        QByteArray rows;
        for (int r = 0; r < 2000; ++r)
            rows += row;
        QByteArray sheet = QByteArray("<worksheet><sheetData>");
        for (int i = 0; i < 50; ++i)
            sheet += rows; // 100,000 rows, about 53 MB of XML
        sheet += "</sheetData></worksheet>";
        const QByteArray bytes = zip({
            {QStringLiteral("xl/workbook.xml"),
             "<workbook><sheets><sheet name=\"Big\" r:id=\"r1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<Relationships><Relationship Id=\"r1\" "
             "Target=\"worksheets/big.xml\"/></Relationships>"},
            {QStringLiteral("xl/worksheets/big.xml"), deflated(sheet), 8, sheet.size()},
        });
        // The XML has been packed by now. Both buffers are let go before measuring, so the test
        // itself holds only the packed bytes.
        sheet.clear();
        rows.clear();
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("big.xlsx"), bytes);
        const Cost cost = measure([&] {
            const auto sheets = Workbook::convert(path, dir.path());
            return QByteArray::number(sheets.value(0).rows);
        });
        // The count of rows shows that the whole sheet went through; a low growth would mean
        // nothing if the scan had stopped early.
        QCOMPARE(cost.output, QByteArray("100000"));
        // The sanitizer keeps freed memory aside, so growth says nothing there.
#ifndef __SANITIZE_ADDRESS__
        QVERIFY2(cost.growth < 24 << 20, qPrintable(QString::number(cost.growth)));
#endif
    }
};

TESSARY_TEST(WorkbookTests);
#include "WorkbookTests.moc"
