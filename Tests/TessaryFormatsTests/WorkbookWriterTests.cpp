/*
 * Checks what WorkbookWriter puts into an .xlsx, from its helpers for names, numbers, dates and
 * text up to finished files. A writer is driven in a fixed order: begin() opens a sheet, add()
 * appends rows to it, and finish() writes the package to a path. The result is judged in three
 * ways: by the raw XML that member() cuts from the archive, by converting it back with Workbook
 * through readBack(), and by unzip and LibreOffice where they are installed. The rest covers the
 * row limit, replaced files, failed writes and temporary files.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Workbook/Workbook.h"
#include "Workbook/WorkbookWriter.h"
#include <QtTest>

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Masks out the file type and special bits, so the result compares directly with a mode such as
// 0640.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The converted sheets of an .xlsx, as "name:csv".
QStringList readBack(const QString &path)
{
    // Errors are not caught here: an EngineError means the writer made something the reader
    // refuses, and it should surface in the test. The text is copied before the folder goes.
    QTemporaryDir dir;
    QStringList out;
    for (const Workbook::Sheet &sheet : Workbook::convert(path, dir.path()))
        out.append(sheet.name + u':' + QString::fromUtf8(contents(sheet.csv)));
    return out;
}

// One member of a zip written here (stored entries), found by its local header.
QByteArray member(const QByteArray &zip, const QByteArray &name)
{
    // Walks the local headers by their signature. The name length is at offset 26, the extra
    // field's length at 28, and the name itself at 30, followed by the extra field and the data.
    // For "xl/workbook.xml", 15 bytes long and without an extra field, the data starts 45 bytes
    // after the signature.
    for (qsizetype p = 0; (p = zip.indexOf(QByteArray("PK\x03\x04", 4), p)) >= 0; p += 4) {
        // ZIP numbers are little-endian. The cast to uchar keeps a byte above 0x7F from turning
        // negative where char is signed.
        const auto u16 = [&](qsizetype i) {
            return qint64(uchar(zip[i])) | qint64(uchar(zip[i + 1])) << 8;
        };
        // This is the unpacked size. It equals the length in the file only because the entries are
        // stored, so a packed entry would be cut at the wrong place.
        const qint64 size = u16(p + 22) | u16(p + 24) << 16;
        const qint64 n = u16(p + 26);
        if (zip.mid(p + 30, n) == name)
            return zip.mid(p + 30 + n + u16(p + 28), size);
    }
    // An absent entry gives empty bytes, which then fail the checks on content that follow.
    return {};
}

// One column for each way of writing a cell: plain numbers, text, dates, timestamps and booleans.
// The writer goes by these type names, so the same text can become a different cell in another
// column.
const std::vector<ColumnInfo> columns = {
    {QStringLiteral("id"), QStringLiteral("BIGINT")},
    {QStringLiteral("name"), QStringLiteral("VARCHAR")},
    {QStringLiteral("price"), QStringLiteral("DECIMAL(18,3)")},
    {QStringLiteral("ratio"), QStringLiteral("DOUBLE")},
    {QStringLiteral("day"), QStringLiteral("DATE")},
    {QStringLiteral("at"), QStringLiteral("TIMESTAMP")},
    {QStringLiteral("ok"), QStringLiteral("BOOLEAN")},
};

// The first row fits its types throughout. The second and third hold values that don't: inf, a day
// before March 1900, a timestamp with a T, and "maybe" as a boolean. These must come back as text.
// A nullopt is a missing value and QString() an empty text, which are different cells in the XML.
const Rows rows = {
    {QStringLiteral("1"), QStringLiteral("plain"), QStringLiteral("12.500"), QStringLiteral("1.5"),
     QStringLiteral("2024-01-01"), QStringLiteral("2024-01-01 12:00:00"), QStringLiteral("true")},
    {QStringLiteral("2"), QStringLiteral("a, \"b\" & <c>\nnext"), std::nullopt,
     QStringLiteral("inf"), QStringLiteral("1900-02-28"), QStringLiteral("2024-01-01T06:00:00"),
     QStringLiteral("false")},
    {std::nullopt, QString(), QStringLiteral("-0.25"), QStringLiteral("1e5"), std::nullopt,
     std::nullopt, QStringLiteral("maybe")},
};

} // namespace

// As in the reader's tests, the slots ending in _data supply the rows for the slots they are named
// after.
class WorkbookWriterTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sheetNames_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        const QString forty = QStringLiteral("abcdefghij").repeated(4);
        QTest::newRow("plain") << "Sales" << QStringList{} << "Sales";
        // Sheet names must differ by more than case, so "sales" clashes with "Sales". The proposed
        // spelling is kept and only the number is added.
        QTest::newRow("case") << "sales" << QStringList{"Sales"} << "sales (2)";
        // The numbered name is compared without regard to case as well: "SALES (2)" uses up 2, so
        // the next is 3.
        QTest::newRow("third") << "Sales" << QStringList{"sales", "SALES (2)"} << "Sales (3)";
        // Excel allows 31 characters in a sheet name.
        QTest::newRow("long") << forty << QStringList{} << forty.left(31);
        // The suffix has to fit within the limit too. " (2)" takes 4 characters, which leaves 27
        // of the name.
        QTest::newRow("long again")
            << forty << QStringList{forty.left(31)} << forty.left(27) + " (2)";
        // A character that sheet names can't contain becomes a space, so the words on either side
        // stay apart.
        QTest::newRow("slash") << "Q1/Q2" << QStringList{} << "Q1 Q2";
        QTest::newRow("all the refused") << "a:b\\c?d*e[f]g" << QStringList{} << "a b c d e f g";
        QTest::newRow("apostrophes") << "'quoted'" << QStringList{} << "quoted";
        // Outer spaces go first, then the apostrophes. The spaces that this uncovers are not
        // trimmed again.
        QTest::newRow("uncovered space stays") << " ' a ' " << QStringList{} << " a ";
        // Excel reserves the name History. The fallback takes its number from the sheets already
        // there: two are taken, so this is Sheet3.
        QTest::newRow("history") << "History" << QStringList{"One", "Two"} << "Sheet3";
        QTest::newRow("empty") << "  " << QStringList{} << "Sheet1";
        QTest::newRow("line break kept") << "a\nb" << QStringList{} << "a\nb";
        // Spreadsheet programs count UTF-16 units: 20 emoji are 40, and are cut whole.
        const QString faces = QStringLiteral("\U0001F600").repeated(20);
        // Each face is 2 units, so 15 of them make 30. A sixteenth would make 32, and cutting at
        // 31 would leave half a surrogate pair.
        QTest::newRow("emoji") << faces << QStringList{}
                               << QStringLiteral("\U0001F600").repeated(15);
        // After the 4 units of the suffix 27 are left, which hold 13 whole faces, or 26 units. The
        // result is 30 long, not 31.
        QTest::newRow("emoji again")
            << faces << QStringList{QStringLiteral("\U0001F600").repeated(15)}
            << QStringLiteral("\U0001F600").repeated(13) + " (2)";
        // The letter and its accent are units 31 and 32. A cut at 31 would keep the e and lose the
        // accent, so the pair is dropped as one.
        QTest::newRow("combining mark")
            << QString(30, u'a') + QStringLiteral("e\u0301") << QStringList{} << QString(30, u'a');
    }
    void sheetNames()
    {
        QFETCH(QString, proposed);
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        const QString made = WorkbookWriter::sheetName(proposed, taken);
        QCOMPARE(made, name);
        // QString counts UTF-16 units, the same measure the limit uses.
        QVERIFY(made.size() <= 31);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("exponent") << "1e5" << true;
        QTest::newRow("negative") << "-0.25" << true;
        QTest::newRow("plus") << "+3" << true;
        QTest::newRow("decimal") << "12.500" << true;
        // A double can hold inf and NaN, but a number cell can't, so both have to be told apart
        // from numbers and written as text.
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("nan") << "NaN" << false;
        QTest::newRow("hex") << "0x1F" << false;
        QTest::newRow("space") << "1 2" << false;
        QTest::newRow("empty") << "" << false;
        // The largest double is about 1.8e308, so this would turn into infinity when read, though
        // it is spelled like a number.
        QTest::newRow("too large") << "1e999" << false;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(WorkbookWriter::isNumber(text), number);
    }

    void serials_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        // An empty serial stands for "no serial": the value can't be a date cell and goes out as
        // text. The style is then left unchecked.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("style");
        QTest::newRow("date") << "2024-01-01"
                              << "DATE"
                              << "45292" << 2;
        // The value chooses the style and not only the column: a day without a time gets the date
        // style 2, even in a timestamp column.
        QTest::newRow("date in a timestamp") << "2024-01-01"
                                             << "TIMESTAMP"
                                             << "45292" << 2;
        // Noon is half a day. The time is written with ten decimals, which is finer than a
        // hundredth of a millisecond.
        QTest::newRow("timestamp") << "2024-01-01 12:00:00"
                                   << "TIMESTAMP"
                                   << "45292.5000000000" << 3;
        // 06:00:00.5 is 21,600.5 of the day's 86,400 seconds, which is 0.2500057870 to ten
        // decimals.
        QTest::newRow("fraction") << "2024-01-01 06:00:00.5"
                                  << "TIMESTAMP_MS"
                                  << "45292.2500057870" << 3;
        // Excel counts a 29 February 1900 that never was, as day 60. Serials before it are a day
        // off from those of programs that count real days, so such dates get none.
        QTest::newRow("last day before the gap") << "1900-02-28"
                                                 << "DATE"
                                                 << "" << 0;
        // With the day that never was counted as 60, 1 March 1900 is 61.
        QTest::newRow("first day after it") << "1900-03-01"
                                            << "DATE"
                                            << "61" << 2;
        // A day past the end of its month carries over: 31 February 2023 becomes 3 March, serial
        // 44988. A month of 13 or an hour of 24 is refused instead, as the rows below show.
        QTest::newRow("day runs on") << "2023-02-31"
                                     << "DATE"
                                     << "44988" << 2;
        // Only a space may separate date and time. Anything else gives no serial, so the cell
        // keeps the text exactly as it was.
        QTest::newRow("T between") << "2024-01-01T06:00:00"
                                   << "TIMESTAMP"
                                   << "" << 0;
        // A DATE column takes no time of day. Dropping it quietly would change the value, so there
        // is no serial.
        QTest::newRow("time in a date") << "2024-01-01 06:00:00"
                                        << "DATE"
                                        << "" << 0;
        QTest::newRow("month 13") << "2024-13-01"
                                  << "DATE"
                                  << "" << 0;
        QTest::newRow("hour 24") << "2024-01-01 24:00:00"
                                 << "TIMESTAMP"
                                 << "" << 0;
        QTest::newRow("bare dot") << "2024-01-01 06:00:00."
                                  << "TIMESTAMP"
                                  << "" << 0;
        // A column of text stays text, even where a value looks like a date.
        QTest::newRow("text column") << "2024-01-01"
                                     << "VARCHAR"
                                     << "" << 0;
        // An Excel serial has no place for a time zone, so a value that carries one is not turned
        // into a serial.
        QTest::newRow("with zone") << "2024-01-01 06:00:00+00"
                                   << "TIMESTAMP WITH TIME ZONE"
                                   << "" << 0;
    }
    void serials()
    {
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(QString, serial);
        QFETCH(int, style);
        const auto made = WorkbookWriter::serial(value, type);
        // The optional must be tested before it is read: QVERIFY leaves the test when there is no
        // value, so the lines after it can rely on one.
        if (serial.isEmpty()) {
            QVERIFY(!made.has_value());
        } else {
            QVERIFY(made.has_value());
            QCOMPARE(made->first, serial);
            QCOMPARE(made->second, style);
        }
    }

    void inlineText()
    {
        // What XML can't hold, and a carriage return, go as the escapes readers decode.
        QCOMPARE(WorkbookWriter::text(u"a<b>&c\u0001\t\n\r\uFFFE", 0),
                 QStringLiteral("<c t=\"inlineStr\"><is><t xml:space=\"preserve\">a&lt;b&gt;&amp;"
                                "c_x0001_\t\n_x000D__xFFFE_</t></is></c>"));
        // Style 0 leaves out the s attribute, as above, while any other is written. An empty text
        // still gets a complete cell, which keeps it apart from a missing value.
        QCOMPARE(WorkbookWriter::text(u"", 1),
                 QStringLiteral(
                     "<c t=\"inlineStr\" s=\"1\"><is><t xml:space=\"preserve\"></t></is></c>"));
    }

    // Texts that readers would change or refuse come back as they were written; a sheet
    // name loses only what XML can't hold.
    void awkwardTextReadsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("csv");
        // Written as it stands, this would come back as "A", since 0x41 is that letter. The writer
        // has to escape text that looks like an escape.
        QTest::newRow("escape pattern") << "S"
                                        << "_x0041_"
                                        << "S"
                                        << "_x0041_";
        // Likewise, this would come back as "a_b" if its own underscore weren't escaped.
        QTest::newRow("escaped underscore") << "S"
                                            << "a_x005F_b"
                                            << "S"
                                            << "a_x005F_b";
        // Neither text is a full escape, as one has a G and the other is too short, so readers
        // leave both alone.
        QTest::newRow("not a pattern") << "S"
                                       << "_x00G1_ _x004"
                                       << "S"
                                       << "_x00G1_ _x004";
        // XML parsers turn a bare carriage return into a line feed, so it survives only as an
        // escape. The quotes in the expected text come from the CSV.
        QTest::newRow("carriage return") << "S"
                                         << "a\r\nb"
                                         << "S"
                                         << "\"a\r\nb\"";
        QTest::newRow("control characters") << "S"
                                            << "a\u0001b\u001F"
                                            << "S"
                                            << "a\u0001b\u001F";
        // In a name the control character is dropped and not escaped; in a cell, as the row above
        // shows, it is kept.
        QTest::newRow("control in the name") << "A\u0001B"
                                             << "x"
                                             << "AB"
                                             << "x";
        QTest::newRow("tab in the name") << "A\tB"
                                         << "x"
                                         << "A\tB"
                                         << "x";
    }
    void awkwardTextReadsBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QFETCH(QString, sheet);
        QFETCH(QString, csv);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        {
            // The writer is gone before the file is read, so the check rests on what finish() left
            // on disk.
            WorkbookWriter writer;
            writer.begin(name, {{QStringLiteral("h"), QStringLiteral("VARCHAR")}});
            writer.add({{cell}});
            writer.finish(path);
        }
        QCOMPARE(readBack(path), QStringList{sheet + QStringLiteral(":h\n") + csv + u'\n'});
    }

    void writesAndReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        {
            WorkbookWriter writer;
            writer.begin(QStringLiteral("Sales"), columns);
            writer.add(rows);
            // Beginning a second sheet ends the first. The name differs from "Sales" only in case,
            // so it must become "sales (2)".
            writer.begin(QStringLiteral("sales"),
                         {{QStringLiteral("n"), QStringLiteral("INTEGER")}});
            // The first row has one value more than the sheet has columns, and the surplus is
            // dropped. The second has none and still gets its numbered row element.
            writer.add({{QStringLiteral("7"), QStringLiteral("extra")}, {}});
            writer.finish(path);
        }
        const QByteArray zip = contents(path);
        const QByteArray first = member(zip, "xl/worksheets/sheet1.xml");
        const QByteArray second = member(zip, "xl/worksheets/sheet2.xml");
        QVERIFY(first.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet"));
        QVERIFY(
            first.contains("<sheetView workbookViewId=\"0\" tabSelected=\"1\"><pane ySplit=\"1\" "
                           "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"));
        // Just one sheet may be selected. If two were, Excel would open them as a group and an
        // edit would go into both.
        QVERIFY(!second.contains("tabSelected"));
        QVERIFY(second.contains("state=\"frozen\""));
        QVERIFY(first.contains("<row r=\"2\"><c><v>1</v></c>"));
        // The decimal keeps its zeros because the digits are copied and not reformatted. Styles 2
        // and 3 are those serial() returns for dates and timestamps.
        QVERIFY(
            first.contains("<c><v>12.500</v></c><c><v>1.5</v></c><c s=\"2\"><v>45292</v></c>"
                           "<c s=\"3\"><v>45292.5000000000</v></c><c t=\"b\"><v>1</v></c></row>"));
        // Row 4 is the third row of data, as the header takes row 1. Its missing id is a bare
        // cell, while its empty name is an inline string.
        QVERIFY(first.contains(
            "<row r=\"4\"><c/><c t=\"inlineStr\"><is><t xml:space=\"preserve\"></t></is></c>"));
        QVERIFY(second.contains(
            "<row r=\"2\"><c><v>7</v></c></row><row r=\"3\"></row></sheetData></worksheet>"));
        const QByteArray workbook = member(zip, "xl/workbook.xml");
        QVERIFY(workbook.contains(
            "<sheet name=\"Sales\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"sales (2)\" "
            "sheetId=\"2\" r:id=\"rId2\"/>"));
        QVERIFY(member(zip, "xl/_rels/workbook.xml.rels").contains("Id=\"rId3\""));

        // The CSV no longer shows missing and empty values apart, 1e5 comes back as 100000, and
        // the empty last row of the second sheet leaves no line.
        QCOMPARE(
            readBack(path),
            QStringList(
                {QStringLiteral(
                     "Sales:id,name,price,ratio,day,at,ok\n"
                     "1,plain,12.500,1.5,2024-01-01,2024-01-01 12:00:00,true\n"
                     "2,\"a, \"\"b\"\" & <c>\nnext\",,inf,1900-02-28,2024-01-01T06:00:00,false\n"
                     ",,-0.25,100000,,,maybe\n"),
                 QStringLiteral("sales (2):n\n7\n")}));

        // Comes last because QSKIP ends the test at once; the checks above have run by then even
        // where unzip is missing.
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");
        QProcess test;
        test.start(unzip, {QStringLiteral("-t"), path});
        QVERIFY(test.waitForFinished(30000));
        // unzip -t unpacks each entry and compares its checksum, which the reading above may not
        // do in the same way.
        QVERIFY2(test.exitCode() == 0, test.readAllStandardOutput().constData());
    }

    // A workbook needs at least one sheet, so finishing without begin() makes an empty Sheet1. The
    // reader leaves out sheets without values, so reading it back gives an empty list.
    void noSheets()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
        WorkbookWriter writer;
        writer.finish(path);
        const QByteArray zip = contents(path);
        QVERIFY(member(zip, "xl/workbook.xml")
                    .contains("<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"));
        QVERIFY(member(zip, "xl/worksheets/sheet1.xml")
                    .endsWith("<sheetData><row r=\"1\"></row></sheetData></worksheet>"));
        QCOMPARE(readBack(path), QStringList());
    }

    void rowLimit()
    {
        QTemporaryDir dir;
        WorkbookWriter writer;
        writer.begin(QStringLiteral("Big"), {});
        // Rows without cells keep this cheap while still counting towards the limit.
        const Rows batch(104857, Row{});
        for (int i = 0; i < 10; ++i)
            writer.add(batch);
        // Ten batches of 104,857 make 1,048,570, and 5 more reach the limit exactly. With the
        // header row that is 1,048,576, all the rows a sheet has, so this call must still succeed.
        writer.add(Rows(5, Row{})); // 1,048,575 rows of data
        try {
            writer.add(Rows(1, Row{}));
            QFAIL("a sheet took more rows than it holds");
        } catch (const EngineError &error) {
            // The number is formatted with the current locale, as in the message, so the test
            // doesn't depend on which separator is in use.
            QCOMPARE(
                error.message,
                QStringLiteral("An Excel sheet holds ") + QLocale().toString(1048575) +
                    QStringLiteral(" rows, and this table has more. Export it as CSV or Parquet."));
        }
    }

    // A replaced file keeps who may read it; a new one is an ordinary file of the user's.
    void replacing()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("kept.xlsx"), "old");
        ::chmod(QFile::encodeName(path).constData(), 0640);
        WorkbookWriter writer;
        writer.begin(QStringLiteral("S"), {{QStringLiteral("a"), QStringLiteral("VARCHAR")}});
        writer.add({{QStringLiteral("x")}});
        writer.finish(path);
        QCOMPARE(modeOf(path), mode_t(0640));
        QCOMPARE(readBack(path), QStringList({QStringLiteral("S:a\nx\n")}));
        // One file, hidden ones included, means that no draft was left beside the replaced
        // workbook.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), qsizetype(1));

        // The umask can only be read by setting it, so it is set to something and put back at
        // once.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        const QString fresh = dir.filePath(QStringLiteral("fresh.xlsx"));
        WorkbookWriter other;
        other.finish(fresh);
        // The usual rule for new files: with a mask of 022 the mode is 0644. A draft made private
        // must not hand its 0600 on to the finished file.
        QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));
    }

    void failedWrites()
    {
        QTemporaryDir dir;
        WorkbookWriter writer;
        writer.begin(QStringLiteral("S"), {});
        // The same writer is used for both failures, so the second also shows that it can be asked
        // to finish again after the first.
        try {
            writer.finish(dir.filePath(QStringLiteral("missing/out.xlsx")));
            QFAIL("wrote into a folder that doesn't exist");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QLatin1StringView("out.xlsx")),
                     qPrintable(error.message));
        }
        // A folder can't be replaced by a file: the draft goes and the folder stays.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.xlsx")));
        try {
            writer.finish(dir.filePath(QStringLiteral("taken.xlsx")));
            QFAIL("replaced a folder");
        } catch (const EngineError &) {
        }
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.xlsx"))).isDir());
        // Hidden entries are listed too, so a draft with a leading dot would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("taken.xlsx")}));
    }

    // Sheet files live in the private temporary folder only as long as their writer.
    void temporaryFiles()
    {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/Tessary/tmp");
        QTemporaryDir dir;
        {
            WorkbookWriter writer;
            writer.begin(QStringLiteral("S"), {});
            const QStringList files =
                QDir(folder).entryList({QStringLiteral("tessary-sheet-*.xml")});
            // The folder is shared by all writers of this user, so the count holds only while no
            // other one has a sheet open.
            QCOMPARE(files.size(), qsizetype(1));
            QCOMPARE(modeOf(folder + u'/' + files[0]), mode_t(0600));
            writer.finish(dir.filePath(QStringLiteral("x.xlsx")));
        }
        // Looked at after the block, once the writer has been destroyed.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("tessary-sheet-*.xml")}).size(),
                 qsizetype(0));
    }

    // LibreOffice opens what we write and shows the same cells.
    void libreOfficeReadsIt()
    {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (office.isEmpty())
            QSKIP("libreoffice is not installed: the read-back by another program is not checked");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        WorkbookWriter writer;
        writer.begin(QStringLiteral("Sales"), columns);
        writer.add(rows);
        writer.finish(path);
        QProcess convert;
        convert.setWorkingDirectory(dir.path());
        // LibreOffice writes numbers and booleans in its locale's way: ask for the plain one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so it decides even where the system sets
        // them one by one.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        convert.setProcessEnvironment(environment);
        // A profile inside the temporary folder keeps the user's own settings out of the result,
        // and avoids handing the job to a LibreOffice that is already running.
        convert.start(office, {QStringLiteral("--headless"),
                               QStringLiteral("-env:UserInstallation=file://") + dir.path() +
                                   QStringLiteral("/profile"),
                               QStringLiteral("--convert-to"), QStringLiteral("csv"),
                               QStringLiteral("--outdir"), dir.path(), path});
        QVERIFY(convert.waitForFinished(180000));
        const QByteArray csv = contents(dir.filePath(QStringLiteral("book.csv")));
        // A failed conversion leaves no CSV, which reads as empty here, and the test then reports
        // what the program printed.
        QVERIFY2(!csv.isEmpty(), convert.readAllStandardError().constData());
        // These are the cells as displayed, hence 12.5 and TRUE where readBack() gives 12.500 and
        // true. Values written as text, such as inf and 1900-02-28, must come out unchanged.
        QCOMPARE(QString::fromUtf8(csv),
                 QStringLiteral(
                     "id,name,price,ratio,day,at,ok\n"
                     "1,plain,12.5,1.5,2024-01-01,2024-01-01 12:00:00,TRUE\n"
                     "2,\"a, \"\"b\"\" & <c>\nnext\",,inf,1900-02-28,2024-01-01T06:00:00,FALSE\n"
                     ",,-0.25,100000,,,maybe\n"));
    }
};

TESSARY_TEST(WorkbookWriterTests);
#include "WorkbookWriterTests.moc"
