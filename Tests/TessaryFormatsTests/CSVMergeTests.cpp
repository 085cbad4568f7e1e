/*
 * Tests CSVMerge, which writes a table's rows back into a delimited file while keeping the file's
 * own bytes where values haven't changed. Merging takes the file and the database's rows, each led
 * by its row number in the file; patching takes only edits, kept row numbers and added rows;
 * streaming takes rows from a callback and can reshape columns. The data tables pair a source with
 * the exact bytes expected, and most patch and stream tests run both one after the other and side
 * by side, which have to agree. Handover, Ahead and Records, the parts beneath, are then driven
 * directly, across threads or cut input.
 */
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Base/EngineError.h"
#include "Text/CSVMerge.h"
#include "Text/CSVMergeStream.h"
#include <QtTest>

#include <QDir>
#include <QStringEncoder>

#include <deque>
#include <stdexcept>
#include <thread>

namespace {

using Sources = QList<std::optional<qint64>>;

// A missing file gives a marker instead of an error, so a merge that wrote nothing shows up as a
// mismatch in the comparison.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

// A merge of a comma-separated file with a header and doubled quotes, changed by the test.
CSVMerge merge(qint64 rows, qint64 columns)
{
    // Only the shape is set. A test whose file has another dialect changes the fields it needs
    // before the merge runs.
    CSVMerge merge;
    merge.rows = rows;
    merge.columns = columns;
    return merge;
}

} // namespace

// The macro has to stand outside any namespace, so it comes after the anonymous one closes.
Q_DECLARE_METATYPE(CSVMerge)

// The byte-keeping merge of a saved delimited file, over real files.
class CSVMergeTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In written, the first field is the row's number in the source, counted from 0 without the
    // header; an empty one marks a row the file doesn't have. The expected bytes show which parts
    // come from the source and which from the database.
    void merges_data()
    {
        QTest::addColumn<CSVMerge>("merge");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");

        // Six data rows: the comment line follows row 2, the one with 3,z, and the blank line
        // follows row 4. Lines that aren't records belong to the row ahead of them.
        const QByteArray crlf = "a,b\r\n1,x\r\n2,y\r\n3,z\r\n# note\r\n4,w\r\n5,v\r\n\r\n6,u\r\n";
        const QByteArray all = "__src,a,b\n0,1,x\n1,2,y\n2,3,z\n3,4,w\n4,5,v\n5,6,u\n";
        CSVMerge commented = merge(6, 2);
        commented.comment = '#';
        QTest::newRow("CR LF, a comment and a blank line, unchanged")
            << commented << crlf << all << crlf;
        // Row number 2 is absent from the written rows, so it is deleted, and the comment after it
        // goes too. The blank line after row 4 stays.
        QTest::newRow("deleting row 3 takes its comment line along")
            << commented << crlf << QByteArray("__src,a,b\n0,1,x\n1,2,y\n3,4,w\n4,5,v\n5,6,u\n")
            << QByteArray("a,b\r\n1,x\r\n2,y\r\n4,w\r\n5,v\r\n\r\n6,u\r\n");
        QTest::newRow("a changed cell keeps the row's line ending")
            << commented << crlf
            << QByteArray("__src,a,b\n0,1,x\n1,2,y\n2,3,zz\n3,4,w\n4,5,v\n5,6,u\n")
            << QByteArray("a,b\r\n1,x\r\n2,y\r\n3,zz\r\n# note\r\n4,w\r\n5,v\r\n\r\n6,u\r\n");
        // The database's rows end in LF, yet the added row comes out with CR LF.
        QTest::newRow("an added row gets the file's line ending")
            << commented << crlf << all + ",7,t\n"
            << crlf + "7,t\r\n";

        // The missing line break stays missing at the end of the file: one is put between 2,y and
        // the new row, and none after it.
        QTest::newRow("appended to a file without a final line break")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y")
            << QByteArray("__src,a,b\n0,1,x\n1,2,y\n,3,z\n") << QByteArray("a,b\n1,x\n2,y\n3,z");
        QTest::newRow("appended to a file with a final line break")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n")
            << QByteArray("__src,a,b\n0,1,x\n1,2,y\n,3,z\n") << QByteArray("a,b\n1,x\n2,y\n3,z\n");
        // The row that is now last keeps its own line break, so the file ends with one although
        // the source didn't.
        QTest::newRow("the last row deleted from a file without a final line break")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y") << QByteArray("__src,a,b\n0,1,x\n")
            << QByteArray("a,b\n1,x\n");

        // Row 1 changes from y to q and takes over the quotes of the field it replaces; row 0 is
        // copied as it stands.
        QTest::newRow("needless quotes kept while the value stays")
            << merge(2, 2) << QByteArray("a,b\n\"1\",\"x\"\n\"2\",\"y\"\n")
            << QByteArray("__src,a,b\n0,1,x\n1,2,q\n")
            << QByteArray("a,b\n\"1\",\"x\"\n\"2\",\"q\"\n");
        // The source field x was bare. The quotes come from the written field, which is copied
        // with them.
        QTest::newRow("a value with the delimiter as the database quoted it")
            << merge(1, 2) << QByteArray("a,b\n1,x\n") << QByteArray("__src,a,b\n0,1,\"p,q\"\n")
            << QByteArray("a,b\n1,\"p,q\"\n");
        // The written field is bare, p"q, but the source field is quoted, so the value is put in
        // quotes and the quote inside it is escaped, here by doubling.
        QTest::newRow("a quoted field gets its quote doubled")
            << merge(1, 2) << QByteArray("a,b\n1,\"x\"\n") << QByteArray("__src,a,b\n0,1,p\"q\n")
            << QByteArray("a,b\n1,\"p\"\"q\"\n");
        CSVMerge backslash = merge(1, 2);
        backslash.escape = '\\';
        // The source's "x\"y" stands for x"y, which equals the written value, so the field counts
        // as unchanged and its escape survives.
        QTest::newRow("a backslash escape, unchanged")
            << backslash << QByteArray("a,b\n1,\"x\\\"y\"\n") << QByteArray("__src,a,b\n0,1,x\"y\n")
            << QByteArray("a,b\n1,\"x\\\"y\"\n");
        // Both marks need the escape once the value stands in quotes: p\q" becomes "p\\q\"".
        QTest::newRow("a backslash escape, changed")
            << backslash << QByteArray("a,b\n1,\"x\"\n") << QByteArray("__src,a,b\n0,1,p\\q\"\n")
            << QByteArray("a,b\n1,\"p\\\\q\\\"\"\n");
        // A field that arrives quoted is already escaped; escaping it again would change the
        // value.
        QTest::newRow("a value the database quoted is copied")
            << backslash << QByteArray("a,b\n1,\"x\"\n")
            << QByteArray("__src,a,b\n0,1,\"p\\\"q\"\n") << QByteArray("a,b\n1,\"p\\\"q\"\n");
        // The comparison is with the value in the file, so an edit that was undone leaves no
        // trace, not even in the quotes.
        QTest::newRow("a changed value set back keeps its bytes")
            << merge(1, 2) << QByteArray("a,b\n1,\"x\"\n") << QByteArray("__src,a,b\n0,1,x\n")
            << QByteArray("a,b\n1,\"x\"\n");

        // With a single column an empty line is a record with an empty value, so it counts towards
        // the four rows instead of being skipped.
        QTest::newRow("one column: blank lines are rows")
            << merge(4, 1) << QByteArray("v\n1\n\n3\n\n")
            << QByteArray("__src,v\n0,1\n1,\n2,3\n3,\n") << QByteArray("v\n1\n\n3\n\n");
        // Written bare, the value would leave a blank line; two quotes make the empty value
        // visible. The blank lines of the case above stay blank because they are unchanged.
        QTest::newRow("one column: an emptied value is two quotes")
            << merge(2, 1) << QByteArray("v\n1\n2\n") << QByteArray("__src,v\n0,1\n1,\n")
            << QByteArray("v\n1\n\"\"\n");
        QTest::newRow("one column: an added empty row is two quotes")
            << merge(1, 1) << QByteArray("v\n1\n") << QByteArray("__src,v\n0,1\n,\n")
            << QByteArray("v\n1\n\"\"\n");

        // The source row has three fields for two columns. The third belongs to no column, so it
        // is copied along even though the first changes.
        QTest::newRow("extra source fields stay when a field changes")
            << merge(1, 2) << QByteArray("a,b\n1,2,3\n") << QByteArray("__src,a,b\n0,9,2\n")
            << QByteArray("a,b\n9,2,3\n");
        QTest::newRow("extra source fields stay unchanged")
            << merge(1, 2) << QByteArray("a,b\n1,2,3\n") << QByteArray("__src,a,b\n0,1,2\n")
            << QByteArray("a,b\n1,2,3\n");
        // 1x isn't a row number, so the row is added. It takes its quoting field by field from the
        // row ahead, which turns 6 into "6" and leaves 5 bare.
        QTest::newRow("a row number with a letter is an added row")
            << merge(1, 2) << QByteArray("a,b\n1,\"x\"\n")
            << QByteArray("__src,a,b\n0,1,x\n1x,5,6\n") << QByteArray("a,b\n1,\"x\"\n5,\"6\"\n");
        // The second row has no number and follows row 0, so its first field is quoted and its
        // second is bare, as there.
        QTest::newRow("a duplicated row copies the quoting of the row ahead")
            << merge(2, 2) << QByteArray("a,b\n\"1\",x\n\"2\",y\n")
            << QByteArray("__src,a,b\n0,1,x\n,1,x\n1,2,y\n")
            << QByteArray("a,b\n\"1\",x\n\"1\",x\n\"2\",y\n");

        // Three rows are declared and the source holds one, so its bytes can't be matched to rows.
        // The output is the written file without its first column: the byte-order mark, the
        // semicolons and CR LF are gone. The literal is split because an a straight after \xBF
        // would be read as another hex digit.
        QTest::newRow("another row count: the written rows without their numbers")
            << merge(3, 2)
            << QByteArray("\xEF\xBB\xBF"
                          "a;b\r\n1;x\r\n")
            << QByteArray("__src,a,b\n0,1,x\n,2,y\n") << QByteArray("a,b\n1,x\n2,y\n");

        // There is no header line to copy, so the header comes from the written file and the
        // byte-order mark isn't kept.
        QTest::newRow("a source with nothing after its prefix: the fallback")
            << merge(0, 2) << QByteArray("\xEF\xBB\xBF") << QByteArray("__src,a,b\n")
            << QByteArray("a,b\n");
        // The second 0 gives one more row with the quoting of row 0, so z becomes "z", and row 1
        // is still found after it.
        QTest::newRow("a row number written twice")
            << merge(2, 2) << QByteArray("a,b\n1,\"x\"\n2,y\n")
            << QByteArray("__src,a,b\n0,1,x\n0,1,z\n1,2,y\n")
            << QByteArray("a,b\n1,\"x\"\n1,\"z\"\n2,y\n");

        CSVMerge skipped = merge(1, 2);
        // The mark, the two skipped lines and the blank line before the header are carried over as
        // they are. The header is the first record after them.
        skipped.skip = 2;
        const QByteArray prefixed = "\xEF\xBB\xBF"
                                    "Report\r\nMade by hand\r\n\r\na,b\r\n1,2";
        QTest::newRow("a byte-order mark and skipped lines, unchanged")
            << skipped << prefixed << QByteArray("__src,a,b\n0,1,2\n") << prefixed;
        QTest::newRow("a byte-order mark and skipped lines, changed")
            << skipped << prefixed << QByteArray("__src,a,b\n0,1,3\n")
            << QByteArray("\xEF\xBB\xBF"
                          "Report\r\nMade by hand\r\n\r\na,b\r\n1,3");

        CSVMerge noHeader = merge(2, 2);
        // Neither file has a header then, so the written one starts straight with row number 0.
        noHeader.header = false;
        QTest::newRow("no header") << noHeader << QByteArray("1,\"x\"\n2,y\n")
                                   << QByteArray("0,1,x\n1,2,z\n") << QByteArray("1,\"x\"\n2,z\n");

        CSVMerge renamed = merge(2, 2);
        // Each entry in sources is an output column's place in the source, and named says whether
        // that column keeps the header text it has there. Here the second column stays in place
        // but takes the new name, so "b" becomes bee while its values keep their quotes.
        renamed.sources = Sources{0, 1};
        renamed.named = {true, false};
        QTest::newRow("a renamed column: its header only")
            << renamed << QByteArray("\"a\",\"b\"\n1,\"x\"\n2,y\n")
            << QByteArray("__src,a,bee\n0,1,x\n1,2,y\n") << QByteArray("\"a\",bee\n1,\"x\"\n2,y\n");
        CSVMerge added = merge(2, 2);
        // The middle column has no place in the source, so there is no quoting to follow: an empty
        // value stays empty, and "p,q" keeps the quotes it was written with.
        added.sources = Sources{0, std::nullopt, 1};
        added.named = {true, false, true};
        QTest::newRow("an added column") << added << QByteArray("a,b\n1,\"x\"\n2,y\n")
                                         << QByteArray("__src,a,c,b\n0,1,,x\n1,2,\"p,q\",y\n")
                                         << QByteArray("a,c,b\n1,,\"x\"\n2,\"p,q\",y\n");
        CSVMerge moved = merge(1, 3);
        // The output is source column 2, then column 0. Column 1 is in no entry and so is dropped,
        // and "3" moves together with its quotes.
        moved.sources = Sources{2, 0};
        moved.named = {true, true};
        QTest::newRow("a moved and a removed column")
            << moved << QByteArray("a,b,c\n1,2,\"3\"\n") << QByteArray("__src,c,a\n0,3,1\n")
            << QByteArray("c,a\n\"3\",1\n");
    }
    void merges()
    {
        QFETCH(CSVMerge, merge);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString to = dir.filePath(QStringLiteral("merged"));
        // The written rows come first and the source second; swapped, the row numbers would be
        // looked for in the wrong file.
        merge.run(writeFile(dir, QStringLiteral("written.csv"), written),
                  writeFile(dir, QStringLiteral("source.csv"), source), to);
        QCOMPARE(contents(to), expected);
    }

    // Fields and records as the scanner reads them, through unchanged merges.
    void scanning_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<qint64>("rows");
        // These two lines break inside a quoted field, so they make one record. Splitting at each
        // line break would give more rows than the one declared.
        QTest::newRow("doubled quotes and a line break inside quotes")
            << QByteArray("a,b\n\"x \"\"1\"\"\",\"two\nlines\"\n")
            << QByteArray("__src,a,b\n0,\"x \"\"1\"\"\",\"two\nlines\"\n") << qint64(1);
        // The open quote takes in the next line too, so the second field is everything up to the
        // end of the file and there is one row, not two.
        QTest::newRow("an unterminated quote runs to the end")
            << QByteArray("a,b\n1,\"open\n2,y\n") << QByteArray("__src,a,b\n0,1,\"open\n2,y\n")
            << qint64(1);
        // The written rows end in LF, so bare CR in the output can only have come from the source.
        QTest::newRow("bare CR endings") << QByteArray("a,b\r1,x\r2,y\r")
                                         << QByteArray("__src,a,b\n0,1,x\n1,2,y\n") << qint64(2);
        // Nothing written, not even a header, gives an empty file; the source isn't copied in its
        // place.
        QTest::newRow("an empty written file")
            << QByteArray("a,b\n1,x\n") << QByteArray() << qint64(1);
    }
    void scanning()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, written);
        QFETCH(qint64, rows);
        QTemporaryDir dir;
        const QString to = dir.filePath(QStringLiteral("merged"));
        // The row count has to be right for these sources: another count leads to the written rows
        // alone, without the source's bytes.
        merge(rows, 2).run(writeFile(dir, QStringLiteral("written.csv"), written),
                           writeFile(dir, QStringLiteral("source.csv"), source), to);
        const QByteArray out = contents(to);
        if (written.isEmpty())
            QCOMPARE(out, QByteArray());
        else
            QCOMPARE(out, source);
    }

    // Cell edits copied into the file: the walk finds rows past every shape of record, and
    // declines (false) where the file isn't the one expected.
    void patches_data()
    {
        QTest::addColumn<CSVMerge>("merge");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<QByteArray>("expected"); // empty when declined
        const CSVMerge two = merge(3, 2);
        // The quote doesn't start the field, so it opens nothing. If it did, the rows after it
        // would be swallowed and row 2 would never be reached.
        QTest::newRow("a quote inside a bare field")
            << two << QByteArray("a,b\n1,say \"hi\n2,x\n3,y\n") << qint64(2)
            << QByteArray("a,b\n1,say \"hi\n2,x\n3,new\n");
        // Six line breaks but three data rows. The edited field ends at the end of the file, with
        // no line break to stop at.
        QTest::newRow("line breaks inside quotes ahead of the row")
            << two << QByteArray("a,b\n\"1\n\n1\",x\n2,\"y\r\nz\"\n3,w") << qint64(2)
            << QByteArray("a,b\n\"1\n\n1\",x\n2,\"y\r\nz\"\n3,new");
        // The edit takes the place of a quoted field, so new is quoted as well.
        QTest::newRow("bare CR endings") << two << QByteArray("a,b\r1,x\r2,\"y\"\r3,z\r")
                                         << qint64(1) << QByteArray("a,b\r1,x\r2,\"new\"\r3,z\r");
        CSVMerge gaps = merge(3, 2);
        gaps.comment = '#';
        gaps.skip = 1;
        QTest::newRow("a skipped line, a mark, comments and blank lines")
            << gaps << QByteArray("\xEF\xBB\xBFtitle\na,b\n# c\n1,x\n\n\n2,y\n# d\n3,z\n")
            << qint64(1) << QByteArray("\xEF\xBB\xBFtitle\na,b\n# c\n1,x\n\n\n2,new\n# d\n3,z\n");
        // Inside the quotes stand x, an escaped quote, a comma, a line break and an escaped
        // backslash; the quote after that one closes the field. Taking \" for the end would split
        // the record and put the edit in the wrong row.
        CSVMerge escaped = merge(3, 2);
        escaped.escape = '\\';
        QTest::newRow("a backslash escape inside quotes ahead of the row")
            << escaped << QByteArray("a,b\n1,\"x\\\",\n\\\\\"\n2,y\n3,z\n") << qint64(1)
            << QByteArray("a,b\n1,\"x\\\",\n\\\\\"\n2,new\n3,z\n");
        CSVMerge bare = merge(2, 2);
        bare.header = false;
        QTest::newRow("no header row")
            << bare << QByteArray("1,x\n2,y\n") << qint64(0) << QByteArray("1,new\n2,y\n");
        // The edit is for row 0, which exists, so it is the count at the end that makes the patch
        // decline: four rows were expected and three are found.
        QTest::newRow("a row fewer than expected declines")
            << merge(4, 2) << QByteArray("a,b\n1,x\n2,y\n3,z\n") << qint64(0) << QByteArray();
        QTest::newRow("a row more than expected declines")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n3,z\n") << qint64(0) << QByteArray();
        // The lines have two fields where three columns are expected.
        QTest::newRow("another column count declines")
            << merge(3, 3) << QByteArray("a,b\n1,x\n2,y\n3,z\n") << qint64(0) << QByteArray();
        // Rows run from 0 to 2, so an edit for row 3 has nowhere to go. It makes the patch decline
        // and isn't passed over.
        QTest::newRow("an edit past the last row declines")
            << two << QByteArray("a,b\n1,x\n2,y\n3,z\n") << qint64(3) << QByteArray();
    }
    // Each in bytes, and in UTF-16 of either byte order walked in code units: there x is ਬ,
    // 0x0A2C, whose bytes are a comma and a line feed, and the UTF-8 mark is the UTF-16 one.
    void patches()
    {
        QFETCH(CSVMerge, merge);
        QFETCH(QByteArray, source);
        QFETCH(qint64, row);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString to = dir.filePath(QStringLiteral("patched"));
        enum class Form { bytes, littleEndian, bigEndian };
        for (const Form form : {Form::bytes, Form::littleEndian, Form::bigEndian}) {
            // Turns a test text into the form at hand. Source, new value and expected bytes all
            // pass through it, so that one table serves the three forms.
            const auto in = [&](const QByteArray &text) {
                if (form == Form::bytes)
                    return text;
                QStringEncoder encoder(form == Form::bigEndian ? QStringEncoder::Utf16BE
                                                               : QStringEncoder::Utf16LE);
                // The encoder returns a proxy object; naming QByteArray gives both returns the
                // same type, which a lambda without a declared return type needs.
                return QByteArray(
                    encoder.encode(QString::fromUtf8(text).replace(u'x', QStringLiteral("ਬ"))));
            };
            // The width of a code unit in bytes. With 1, the two bytes of ਬ would be read as a
            // delimiter and a line break.
            merge.unit = form == Form::bytes ? 1 : 2;
            merge.bigEndian = form == Form::bigEndian;
            const QString from = writeFile(dir, QStringLiteral("source.csv"), in(source));
            // One after the other, and side by side as large files go.
            for (const qint64 parallelFrom : {qint64(64) << 20, qint64(0)}) {
                // 64 MiB is far more than any of these sources, so the first pass stays on one
                // thread; 0 sends even the smallest file the parallel way.
                merge.parallelFrom = parallelFrom;
                // Edits go by row, then by column: here column 1 of the given row. The value is
                // handed over already in the file's encoding.
                const bool whole = merge.patch(from, to, {{row, {{1, in("new")}}}});
                // A declined patch is told by its result alone; what then stands at the output
                // path isn't looked at.
                QCOMPARE(whole, !expected.isEmpty());
                if (whole)
                    QCOMPARE(contents(to), in(expected));
            }
        }
    }
    // Half a code unit at the end is no UTF-16.
    void patchDeclinesHalfAUnit()
    {
        QTemporaryDir dir;
        const QString odd = writeFile(dir, QStringLiteral("odd.csv"), QByteArray("a\0,\0b\0\n"));
        CSVMerge wide = merge(0, 2);
        wide.unit = 2;
        QVERIFY(!wide.patch(odd, dir.filePath(QStringLiteral("patched")), {}));
    }

    // A patched value is quoted wherever DuckDB's reader would take its bare text for
    // something else, and left bare where the reader keeps it as it is.
    void patchQuotes_data()
    {
        QTest::addColumn<CSVMerge>("merge");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("written");
        // No comment mark is set here, and yet a # makes a value quoted.
        CSVMerge plain = merge(2, 2);
        CSVMerge commented = merge(2, 2);
        commented.comment = ';';
        CSVMerge backslash = merge(2, 2);
        backslash.escape = '\\';
        QTest::newRow("# first, which the sniffer takes for a comment mark")
            << plain << QByteArray("#2") << QByteArray("\"#2\"");
        QTest::newRow("# inside, the rest of a commented line")
            << plain << QByteArray("C#") << QByteArray("\"C#\"");
        QTest::newRow("the file's comment mark")
            << commented << QByteArray("a;b") << QByteArray("\"a;b\"");
        // Spaces at either end don't call for quotes.
        QTest::newRow("spaces are kept") << plain << QByteArray(" x ") << QByteArray(" x ");
        // The backslash has its meaning only inside quotes, so the bare value needs neither quotes
        // nor a second backslash.
        QTest::newRow("an escape mark outside quotes is itself")
            << backslash << QByteArray("a\\b") << QByteArray("a\\b");
    }
    void patchQuotes()
    {
        QFETCH(CSVMerge, merge);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString from = writeFile(dir, QStringLiteral("source.csv"), "a,b\n1,x\n2,y\n");
        const QString to = dir.filePath(QStringLiteral("patched"));
        // Column 0 of row 1 was the bare 2, so any quotes in the result are there for the value's
        // sake and not taken over from the old field. It is also first on its line, where a
        // comment mark would take in the whole row.
        QVERIFY(merge.patch(from, to, {{1, {{0, value}}}}));
        QCOMPARE(contents(to), "a,b\n1,x\n" + written + ",y\n");
    }

    // Rows longer than the output buffer pass around it, and many rows fill it over and over.
    void largeRuns()
    {
        QTemporaryDir dir;
        QByteArray source = "a,b\n";
        QByteArray written = "__src,a,b\n";
        QByteArray expected = source;
        // Three MiB in one field, used for row 7.
        const QByteArray wide(3 << 20, 'w');
        for (int i = 0; i < 20000; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray value = i == 7 ? wide : "v" + n;
            source += n + ',' + value + '\n';
            // The row number and the first column are both n. Rows 3, 1003 and so on up to 19003
            // change, 20 in all; the wide row 7 isn't one of them and is copied from the source.
            written += n + ',' + n + ',' + (i % 1000 == 3 ? "new" : value) + '\n';
            expected += n + ',' + (i % 1000 == 3 ? "new" : value) + '\n';
        }
        const QString to = dir.filePath(QStringLiteral("merged"));
        const QString from = writeFile(dir, QStringLiteral("source.csv"), source);
        merge(20000, 2).run(writeFile(dir, QStringLiteral("written.csv"), written), from, to);
        QVERIFY(contents(to) == expected);
        CSVMerge::Edits edits;
        // Picks the same rows as i % 1000 == 3 above, so the patch has to give the bytes the merge
        // gave.
        for (int i = 3; i < 20000; i += 1000)
            edits[i][1] = QByteArray("new");
        for (const qint64 parallelFrom : {qint64(64) << 20, qint64(0)}) {
            CSVMerge patching = merge(20000, 2);
            patching.parallelFrom = parallelFrom;
            QVERIFY(patching.patch(from, to, edits));
            QVERIFY(contents(to) == expected);
        }
    }

    // Rows left out of the list of kept ones go with the lines after them, as in a merge.
    void keepsListedRows_data()
    {
        QTest::addColumn<CSVMerge>("merge");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QByteArray>("expected"); // empty when declined
        CSVMerge commented = merge(6, 2);
        commented.comment = '#';
        const QByteArray crlf = "a,b\r\n1,x\r\n2,y\r\n3,z\r\n# note\r\n4,w\r\n5,v\r\n\r\n6,u\r\n";
        // Row 2 isn't listed and goes together with the comment line after it. Row 0 is edited in
        // the same pass.
        QTest::newRow("a row takes its comment line along")
            << commented << crlf << QByteArray("0\n1\n3\n4\n5\n")
            << QByteArray("a,b\r\n1,new\r\n2,y\r\n4,w\r\n5,v\r\n\r\n6,u\r\n");
        // Rows 1 to 3 go, with the comment between them; the blank line stays because it follows
        // row 4, which is kept.
        QTest::newRow("a run of rows, the edited row after it kept")
            << commented << crlf << QByteArray("0\n4\n5\n")
            << QByteArray("a,b\r\n1,new\r\n5,v\r\n\r\n6,u\r\n");
        CSVMerge bare = merge(2, 2);
        bare.header = false;
        // Row 0 goes, and the edit meant for it goes too without making the patch decline.
        QTest::newRow("the first row of a file without a header")
            << bare << QByteArray("1,x\n2,y\n") << QByteArray("1\n") << QByteArray("2,y\n");
        // The line break after row 0 stays, as in a merge that deletes the last row.
        QTest::newRow("the last row, with no line break after it")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y") << QByteArray("0\n")
            << QByteArray("a,b\n1,new\n");
        // An empty list keeps no rows and leaves the header, which isn't the same as giving no
        // list.
        QTest::newRow("every row")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n") << QByteArray() << QByteArray("a,b\n");
        // The numbers have to rise strictly, so neither a falling pair nor, in the next case, a
        // repeated one is accepted.
        QTest::newRow("a falling list declines")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n") << QByteArray("1\n0\n") << QByteArray();
        QTest::newRow("a row listed twice declines")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n") << QByteArray("0\n0\n") << QByteArray();
        // Two rows are numbered 0 and 1, so 2 is beyond the file.
        QTest::newRow("a row past the file declines")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n") << QByteArray("0\n2\n") << QByteArray();
        QTest::newRow("a list of something else declines")
            << merge(2, 2) << QByteArray("a,b\n1,x\n2,y\n") << QByteArray("0\n-1\n")
            << QByteArray();
    }
    void keepsListedRows()
    {
        QFETCH(CSVMerge, merge);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, kept);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString to = dir.filePath(QStringLiteral("patched"));
        const QString from = writeFile(dir, QStringLiteral("source.csv"), source);
        const QString list = writeFile(dir, QStringLiteral("kept"), kept);
        // The list is built before the body assigns to the field, so the first pass uses the
        // default threshold and the second 0.
        for (const qint64 parallelFrom : {merge.parallelFrom, qint64(0)}) {
            merge.parallelFrom = parallelFrom;
            const bool whole = merge.patch(from, to, {{0, {{1, QByteArray("new")}}}}, list);
            QCOMPARE(whole, !expected.isEmpty());
            if (whole)
                QCOMPARE(contents(to), expected);
        }
    }

    // Rows added after the last one come out as a merge writes them: the same bytes as a merge
    // of the database's rows in which the kept rows stand as the file holds them.
    void appendsAsAMerge_data()
    {
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QList<qint64>>("kept"); // the data rows kept
        QTest::addColumn<QByteArray>("added");   // records led by an empty field
        QTest::addColumn<QByteArray>("expected");
        const QByteArray crlf = "a,b\r\n1,x\r\n2,\"y\"\r\n3,z\r\n";
        // The last row kept is 3,z with bare fields, so w stays bare; "v,u" brings its own quotes.
        QTest::newRow("CR LF, quoted like the row ahead")
            << qint64(2) << true << crlf << QList<qint64>{0, 1, 2}
            << QByteArray(",4,w\n,5,\"v,u\"\n")
            << QByteArray("a,b\r\n1,x\r\n2,\"y\"\r\n3,z\r\n4,w\r\n5,\"v,u\"\r\n");
        // With row 2 deleted the row ahead is 2,"y", so the added w is quoted as y is.
        QTest::newRow("after a deleted last row")
            << qint64(2) << true << crlf << QList<qint64>{0, 1} << QByteArray(",4,w\n")
            << QByteArray("a,b\r\n1,x\r\n2,\"y\"\r\n4,\"w\"\r\n");
        // With no data row left to follow, w is written bare, while CR LF still comes from the
        // file.
        QTest::newRow("every row deleted") << qint64(2) << true << crlf << QList<qint64>{}
                                           << QByteArray(",4,w\n") << QByteArray("a,b\r\n4,w\r\n");
        // The break goes between the rows and the file still ends without one.
        QTest::newRow("no final line break")
            << qint64(2) << true << QByteArray("a,b\n1,x") << QList<qint64>{0}
            << QByteArray(",2,y\n") << QByteArray("a,b\n1,x\n2,y");
        QTest::newRow("a header alone")
            << qint64(2) << true << QByteArray("a,b\n") << QList<qint64>{}
            << QByteArray(",1,x\n,2,y\n") << QByteArray("a,b\n1,x\n2,y\n");
        QTest::newRow("a header alone, no line break")
            << qint64(2) << true << QByteArray("a,b") << QList<qint64>{} << QByteArray(",1,x\n")
            << QByteArray("a,b\n1,x");
        // The empty value becomes two quotes, since a blank line would be hard to tell from no
        // value at all.
        QTest::newRow("one column, an empty value")
            << qint64(1) << true << QByteArray("v\n1\n") << QList<qint64>{0} << QByteArray(",\n")
            << QByteArray("v\n1\n\"\"\n");
        // Without a header, row 0 is the first line; it is dropped and the new row follows row 1.
        QTest::newRow("no header")
            << qint64(2) << false << QByteArray("1,x\n2,y\n") << QList<qint64>{1}
            << QByteArray(",3,z\n") << QByteArray("2,y\n3,z\n");
    }
    void appendsAsAMerge()
    {
        QFETCH(qint64, columns);
        QFETCH(bool, header);
        QFETCH(QByteArray, source);
        QFETCH(QList<qint64>, kept);
        QFETCH(QByteArray, added);
        QFETCH(QByteArray, expected);
        // The database's rows for the merge: the header, the kept rows, then the added ones.
        QList<QByteArray> lines = source.split('\n');
        // Takes the CR off, because the database's rows end in LF while the source may use CR LF.
        for (QByteArray &line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
        QByteArray written = header ? "__src," + lines.first() + "\n" : QByteArray();
        QByteArray list;
        for (const qint64 row : kept) {
            written += QByteArray::number(row) + ',' + lines.at(row + (header ? 1 : 0)) + '\n';
            list += QByteArray::number(row) + '\n';
        }
        written += added;
        // Splitting at LF leaves an empty last piece when the text ends in one. The CR LF source
        // gives 5 pieces: less the header and that piece, 3 rows. This holds only for sources
        // without quoted line breaks, comments or blank lines.
        const qint64 rows = lines.size() - (header ? 1 : 0) - (source.endsWith('\n') ? 1 : 0);
        CSVMerge merging = merge(rows, columns);
        merging.header = header;
        QTemporaryDir dir;
        const QString from = writeFile(dir, QStringLiteral("source.csv"), source);
        const QString merged = dir.filePath(QStringLiteral("merged"));
        merging.run(writeFile(dir, QStringLiteral("written.csv"), written), from, merged);
        QCOMPARE(contents(merged), expected);
        const QString patched = dir.filePath(QStringLiteral("patched"));
        for (const qint64 parallelFrom : {merging.parallelFrom, qint64(0)}) {
            merging.parallelFrom = parallelFrom;
            // No edits are given: the kept numbers and the added rows alone have to lead to the
            // bytes the merge gave.
            QVERIFY(merging.patch(from, patched, {}, writeFile(dir, QStringLiteral("kept"), list),
                                  writeFile(dir, QStringLiteral("added.csv"), added)));
            QCOMPARE(contents(patched), expected);
        }
    }

    // Past several steps of the walk, with edits all along: the writing follows the walk.
    void patchSideBySide()
    {
        QTemporaryDir dir;
        QByteArray source = "a,b\n";
        QByteArray expected = source;
        CSVMerge::Edits edits;
        for (int i = 0; i < 1000000; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray line = n + ",\"v " + n + "\"\n";
            source += line;
            // Rows 5, 1002, 1999 and so on. The edit is handed over bare, and the quotes in the
            // expected line come from the field it replaces.
            if (i % 997 == 5) {
                edits[i][1] = "w" + n;
                expected += n + ",\"w" + n + "\"\n";
            } else {
                expected += line;
            }
        }
        // Guards the premise of the test. The rows add up to 17777780 bytes, just above the
        // 16777216 asked for, so shorter lines would fail here.
        QVERIFY(source.size() > (qint64(16) << 20));
        const QString from = writeFile(dir, QStringLiteral("source.csv"), source);
        const QString to = dir.filePath(QStringLiteral("patched"));
        CSVMerge patching = merge(1000000, 2);
        // Set to 0 so that the parallel way is taken whatever the default threshold is.
        patching.parallelFrom = 0;
        QVERIFY(patching.patch(from, to, edits));
        QVERIFY(contents(to) == expected);
        // A row short: declined, wherever the writing had got to.
        patching.rows = 1000001;
        QVERIFY(!patching.patch(from, to, edits));

        // Every third row dropped: more runs than the walk may keep waiting for the writing.
        patching.rows = 1000000;
        QByteArray list;
        QByteArray kept = "a,b\n";
        for (int i = 0; i < 1000000; ++i) {
            // Leaves out rows 1, 4, 7 and so on. The edits stay as they were, though some are now
            // for dropped rows, such as 1999; those must simply have no effect.
            if (i % 3 == 1)
                continue;
            const QByteArray n = QByteArray::number(i);
            list += n + '\n';
            kept += n + ",\"" + (i % 997 == 5 ? "w" : "v ") + n + "\"\n";
        }
        QVERIFY(patching.patch(from, to, edits, writeFile(dir, QStringLiteral("kept"), list)));
        QVERIFY(contents(to) == kept);
    }

    // Rows in a table's order with columns reshaped: rows dropped, rows written fresh between
    // the file's, edited cells and an added column's texts. Large enough that workers share the
    // rewriting in runs: what they write is what one thread writes, and what is expected.
    void streamInAnotherShape()
    {
        QTemporaryDir dir;
        constexpr qint64 rows = 200000;
        QByteArray source = "a,b,c\n";
        // Row numbers divisible by 3 end in CR LF and the others in LF, so the output shows
        // whether a row keeps its own ending.
        for (qint64 i = 0; i < rows; ++i)
            source += QByteArray::number(i) + ",\"b " + QByteArray::number(i) + "\",c" +
                      QByteArray::number(i) + (i % 3 ? "\n" : "\r\n");
        const QString from = writeFile(dir, QStringLiteral("source.csv"), source);
        CSVMerge merging = merge(rows, 3);
        // c, then a column added, then a: b goes.
        merging.sources = QList<std::optional<qint64>>{2, std::nullopt, 0};
        merging.named = {true, false, true};
        // One header text for each output column. The source has no name for the middle one, so
        // that text has to come from here.
        merging.names = {"c", "new", "a"};
        CSVMerge::Edits edits;
        // The column in an edit is the source's, not the output's: column 0 is a, which is written
        // third. The comma in the text means that it has to be quoted.
        for (qint64 i = 1; i < rows; i += 555)
            edits[i][0] = QByteArray("e, ") + QByteArray::number(i);
        using Text = std::function<QByteArray(const QByteArray &)>;
        const Text same = [](const QByteArray &text) { return text; };
        // Makes a callback that fills one row per call and returns false at the end. It keeps its
        // place in the caller's next and fresh, which therefore have to outlive it and start
        // afresh for each stream.
        const auto order = [](qint64 &next, bool &fresh, Text text) {
            return [&next, &fresh, text](CSVMerge::Row &row) -> bool {
                // Rows 3, 1003 and so on are passed over, which drops them from the output.
                while (next < rows && next % 1000 == 3)
                    ++next;
                if (next >= rows)
                    return false;
                // Ahead of row 5, 782 and so on comes a row that isn't in the file. It sets no
                // source and doesn't move next, and the flag makes the following call hand over
                // the file's row instead of another fresh one.
                if (next % 777 == 5 && !fresh) {
                    fresh = true;
                    row.values = {text("f"), std::nullopt, text("x")};
                    return true;
                }
                fresh = false;
                row.source = next;
                // One value for each output column. On a row of the file, a column left empty here
                // keeps the file's text; only the added column is given one, such as v0 or v100.
                if (next % 100 == 0)
                    row.values = {std::nullopt, text("v" + QByteArray::number(next)), std::nullopt};
                ++next;
                return true;
            };
        };
        QByteArray written[2];
        for (int way = 0; way < 2; ++way) {
            // A threshold of 2 to the power of 40 bytes is out of reach for this file, so way 0
            // runs on one thread and way 1 with workers.
            merging.parallelFrom = way == 0 ? qint64(1) << 40 : 0;
            qint64 next = 0;
            bool fresh = false;
            const QString to = dir.filePath(QStringLiteral("out%1").arg(way));
            QVERIFY(merging.stream(from, to, edits, order(next, fresh, same), {}));
            written[way] = contents(to);
        }
        // The same in UTF-16 of either byte order, one after the other and by the workers, is
        // that text in UTF-16.
        for (const bool big : {false, true}) {
            const Text wide = [big](const QByteArray &text) {
                QStringEncoder encoder(big ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE);
                return QByteArray(encoder.encode(QString::fromLatin1(text)));
            };
            const QString wideFrom = writeFile(dir, QStringLiteral("wide.csv"), wide(source));
            // Copies the shape and the columns. The header texts have to be replaced, because
            // texts are expected in the file's own encoding, as are the edits below.
            CSVMerge units = merging;
            units.unit = 2;
            units.bigEndian = big;
            units.names = {wide("c"), wide("new"), wide("a")};
            CSVMerge::Edits wideEdits;
            for (const auto &[row, cells] : edits)
                for (const auto &[column, text] : cells)
                    wideEdits[row][column] = wide(*text);
            for (const qint64 parallelFrom : {qint64(1) << 40, qint64(0)}) {
                units.parallelFrom = parallelFrom;
                qint64 next = 0;
                bool fresh = false;
                const QString to = dir.filePath(QStringLiteral("wide-out"));
                QVERIFY(units.stream(wideFrom, to, wideEdits, order(next, fresh, wide), {}));
                // The whole output is compared, so a row cut or joined in the middle of a code
                // unit would show.
                QVERIFY(contents(to) == wide(written[0]));
            }
        }
        QVERIFY(written[0] == written[1]);
        const QList<QByteArray> lines = written[1].split('\n');
        QCOMPARE(lines[0], QByteArray("c,new,a"));
        // Row 0 ends in CR LF in the source and still does, although its last field is now another
        // column.
        QCOMPARE(lines[1], QByteArray("c0,v0,0\r"));
        // The edit of source column 0 shows up in the third output column.
        QCOMPARE(lines[2], QByteArray("c1,,\"e, 1\""));
        QCOMPARE(lines[3], QByteArray("c2,,2"));
        QCOMPARE(lines[4], QByteArray("c4,,4")); // 3 dropped
        QCOMPARE(lines[5], QByteArray("f,,x"));  // fresh, ahead of 5
        QCOMPARE(lines[6], QByteArray("c5,,5"));
        // The header, 200000 rows less 200 dropped, 258 fresh ones, and the empty piece after the
        // last line break: 200060.
        QCOMPARE(lines.size(), 1 + rows - rows / 1000 + (rows + 771) / 777 + 1);
    }

    // An order that fails on the way fails the stream with its own error, however far ahead
    // of the walk its rows are made; one that ends early declines it.
    void streamFailsAsItsOrderDoes()
    {
        QTemporaryDir dir;
        constexpr qint64 rows = 100000;
        QByteArray source = "a,b\n";
        for (qint64 i = 0; i < rows; ++i)
            source += QByteArray::number(i) + ",x\n";
        const QString from = writeFile(dir, QStringLiteral("source.csv"), source);
        const QString to = dir.filePath(QStringLiteral("out"));
        CSVMerge merging = merge(rows, 2);
        for (const qint64 parallelFrom : {qint64(1) << 40, qint64(0)}) {
            merging.parallelFrom = parallelFrom;
            // Stops before the first row, on either side of 4096, and midway through the file.
            for (const qint64 stop : {qint64(0), qint64(4095), qint64(4096), rows / 2}) {
                qint64 next = 0;
                const CSVMerge::Order failing = [&next, stop](CSVMerge::Row &row) -> bool {
                    if (next == stop)
                        throw std::runtime_error("no more rows");
                    // Each row handed over is the file's next one, so up to the stop the order
                    // follows the file.
                    row.source = next++;
                    return true;
                };
                try {
                    merging.stream(from, to, {}, failing, {});
                    QFAIL("the stream went on past its failure");
                } catch (const std::runtime_error &error) {
                    // The error that arrives has to be the one the order threw, even where another
                    // thread called it.
                    QCOMPARE(QByteArray(error.what()), QByteArray("no more rows"));
                }
                // The callbacks share next by reference, so it goes back to 0 for the second one.
                next = 0;
                const CSVMerge::Order ending = [&next, stop](CSVMerge::Row &row) -> bool {
                    // Returning false is a regular end, not a failure.
                    if (next == stop)
                        return false;
                    row.source = next++;
                    return true;
                };
                // The rows left out count as deleted: the file's rows are all there, in fewer.
                QVERIFY(merging.stream(from, to, {}, ending, {}));
                // One line break for the header and one for each row handed over; with a stop of 0
                // the header stands alone.
                QCOMPARE(contents(to).count('\n'), 1 + stop);
            }
        }
    }

    // The walk's finds reach the writing once each, in the walk's order, however far the walk
    // runs ahead (side by side it waits past the bounds, of events and of jobs), and the end
    // says whether the walk found the source whole.
    void handOverKeepsTheWalksOrder_data()
    {
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<qint64>("batches");
        QTest::addColumn<qint64>("events");
        QTest::addColumn<bool>("jobs");
        QTest::addColumn<bool>("whole");
        // One batch stays just under the bound on events, so the second goes beyond it.
        const qint64 many = qint64(CSVMerge::Handover::eventsAhead) - 1;
        QTest::newRow("side by side, many events") << true << qint64(5) << many << false << true;
        // 40 batches with one job each make only 400 events, so here it is the number of jobs that
        // grows.
        QTest::newRow("side by side, many jobs")
            << true << qint64(40) << qint64(10) << true << true;
        QTest::newRow("side by side, not whole") << true << qint64(3) << many << true << false;
        // Nothing is taken until the walk has ended, so without bounds publish must not wait: it
        // would wait forever on the one thread there is.
        QTest::newRow("one after the other") << false << qint64(5) << many << true << true;
    }

    void handOverKeepsTheWalksOrder()
    {
        QFETCH(bool, bounded);
        QFETCH(qint64, batches);
        QFETCH(qint64, events);
        QFETCH(bool, jobs);
        QFETCH(bool, whole);
        using Event = CSVMerge::Event;
        CSVMerge::Handover handover(bounded);
        const auto walk = [&] {
            std::vector<Event> found;
            for (qint64 b = 0; b < batches; ++b) {
                // Start numbers run on from batch to batch: with 10 events, batch 1 holds 10 to
                // 19. Any loss, repeat or swap then shows in the sequence.
                for (qint64 i = 0; i < events; ++i)
                    found.push_back({.kind = jobs && i == 0 ? Event::Kind::job : Event::Kind::drop,
                                     .start = b * events + i});
                // A true result means that the other side has stopped. The vector isn't cleared
                // here, so the counts below hold only if publish leaves it empty.
                if (handover.publish(found, jobs ? 1 : 0, (b + 1) * events, false))
                    return;
            }
            // The last publish brings no new events, and finish comes after it, once the finds are
            // all handed over.
            handover.publish(found, 0, batches * events, true);
            handover.finish(whole);
        };
        // Side by side the walk goes on a thread of its own, as in the stream.
        std::thread walking;
        if (bounded)
            walking = std::thread(walk);
        else
            walk();
        std::vector<qint64> starts;
        std::deque<Event> into;
        CSVMerge::Handover::Taken taken;
        do {
            // Also tells how far the writing has got: the start of the last event taken, or 0
            // before there is one.
            taken = handover.take(into, starts.empty() ? 0 : starts.back());
            for (const Event &event : into)
                starts.push_back(event.start);
            // Emptied before the next take, or its events would be counted twice.
            into.clear();
        } while (!taken.ended);
        // Joined before the checks, because a failed check returns at once, and destroying a
        // thread that is still joinable ends the program.
        if (walking.joinable())
            walking.join();
        QCOMPARE(taken.whole, whole);
        QCOMPARE(taken.walked, batches * events);
        // The count is checked before the order, so a lost or doubled event is told as such.
        QCOMPARE(qint64(starts.size()), batches * events);
        for (qint64 i = 0; i < qint64(starts.size()); ++i)
            QCOMPARE(starts[size_t(i)], i);
    }

    // A walk waiting for room goes on once the writing stops, and learns that it did; a
    // writing waiting for finds goes on once the walk fails, which ends it as not whole.
    void handOverLetsEitherSideStop()
    {
        using Event = CSVMerge::Event;
        {
            CSVMerge::Handover handover(true);
            bool stopped = false;
            std::thread walking([&] {
                std::vector<Event> found;
                for (qint64 at = 0; !stopped; ++at) {
                    // Each batch holds as many events as may wait, so the walk soon has to wait
                    // for room.
                    found.assign(CSVMerge::Handover::eventsAhead, Event{.start = at});
                    stopped = handover.publish(found, 0, at, false);
                }
            });
            std::deque<Event> into;
            // Taking once shows that finds do arrive before the writing gives up.
            handover.take(into, 0);
            QVERIFY(!into.empty());
            handover.abandon();
            // The thread writes stopped without a lock, so it may be read only after the join. If
            // abandon didn't wake the walk, the join would never return.
            walking.join();
            QVERIFY(stopped);
        }
        CSVMerge::Handover handover(true);
        // Abandoning may come before take or while it waits; the result has to be the same either
        // way.
        std::thread failing([&] { handover.abandon(); });
        std::deque<Event> into;
        const CSVMerge::Handover::Taken taken = handover.take(into, 0);
        failing.join();
        QVERIFY(taken.ended);
        QVERIFY(!taken.whole);
        QVERIFY(into.empty());
    }

    // The order's rows in its order, made ahead on a thread or when asked for: its end or its
    // failure comes after every row it handed over, at a batch's edge or within one.
    void aheadHandsOverTheOrdersRows_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<bool>("fails");
        constexpr qint64 batch = CSVMerge::Ahead::batchRows;
        for (const bool beside : {false, true})
            for (const qint64 rows : {qint64(0), batch - 1, batch,
                                      batch * qint64(CSVMerge::Ahead::batchesAhead + 2) + 7})
                for (const bool fails : {false, true})
                    QTest::addRow("%s, %lld rows, %s", beside ? "ahead" : "asked", qlonglong(rows),
                                  fails ? "fails" : "ends")
                        << beside << rows << fails;
    }

    void aheadHandsOverTheOrdersRows()
    {
        QFETCH(bool, beside);
        QFETCH(qint64, rows);
        QFETCH(bool, fails);
        // Once Ahead has its thread, the order changes this count there, so the test keeps its own
        // count in taken.
        qint64 made = 0;
        const CSVMerge::Order order = [&made, rows, fails](CSVMerge::Row &row) -> bool {
            // Throws or ends only when asked for one row more than it has, so the rows before that
            // are complete.
            if (made == rows) {
                if (fails)
                    throw std::runtime_error("no more rows");
                return false;
            }
            row.source = made++;
            return true;
        };
        CSVMerge::Ahead ahead(order, beside);
        qint64 taken = 0;
        try {
            // A null pointer marks the end; a failure of the order is thrown from next instead.
            while (const CSVMerge::Row *row = ahead.next()) {
                QCOMPARE(row->source, taken);
                ++taken;
            }
            QVERIFY(!fails);
        } catch (const std::runtime_error &error) {
            QVERIFY(fails);
            QCOMPARE(QByteArray(error.what()), QByteArray("no more rows"));
        }
        // Checked after both ways out: a failure must not swallow rows that were made before it.
        QCOMPARE(taken, rows);
    }

    // Let go while its thread waits for room, rows made ahead of an order that never ends stop.
    void aheadLetGoMidwayStops()
    {
        // Declared ahead of the object using it, as is the order, so both are still there while
        // that object's thread is being ended.
        qint64 made = 0;
        const CSVMerge::Order endless = [&made](CSVMerge::Row &row) {
            row.source = made++;
            return true;
        };
        CSVMerge::Ahead ahead(endless, true);
        QVERIFY(ahead.next());
        // After two rows the test just leaves. The destructor has to stop the thread, which would
        // otherwise go on making rows without end.
        QCOMPARE(ahead.next()->source, qint64(1));
    }

    // Records as the walk counts them, whole and handed over in two pieces cut at every byte,
    // so a quoted field, a CR LF or a comment line cut between pieces counts as it does whole.
    void countsRecords_data()
    {
        // Counts include the header, so two data rows give 3. The row count of 0 in these dialects
        // plays no part in the counting.
        QTest::addColumn<CSVMerge>("dialect");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("records");
        QTest::newRow("a quoted line break after a delimiter")
            << merge(0, 2) << QByteArray("a,b\n1,\"x\ny\"\n") << qint64(2);
        // The first data record opens with a quote followed by a doubled one and runs over a CR
        // LF, so four line breaks make three records.
        QTest::newRow("doubled quotes and CR LF inside quotes")
            << merge(0, 2) << QByteArray("a,b\r\n\"\"\"q\"\"\r\nr\",2\r\n3,4\r\n") << qint64(3);
        QTest::newRow("a quote inside a bare field is a byte")
            << merge(0, 2) << QByteArray("a,b\n1,x\"y\n2,z\n") << qint64(3);
        QTest::newRow("no line break at the end")
            << merge(0, 2) << QByteArray("a,b\n1,\"x\ny\"") << qint64(2);
        CSVMerge skipped = merge(0, 2);
        skipped.skip = 1;
        skipped.comment = '#';
        // Only a,b and 1,2 count: the title is skipped, and comments and blank lines are no
        // records.
        QTest::newRow("a skipped line, a byte-order mark, comments and blank lines")
            << skipped << QByteArray("\xEF\xBB\xBFtitle\na,b\n# note\n\n1,2\n\n# end\n")
            << qint64(2);
        CSVMerge escaped = merge(0, 2);
        escaped.escape = '\\';
        // The escaped quote doesn't end the field, so the line break after it belongs to the same
        // record.
        QTest::newRow("backslash escapes")
            << escaped << QByteArray("a,b\n\"x\\\"\ny\",1\n2,3\n") << qint64(3);
        CSVMerge semicolons = merge(0, 2);
        semicolons.delimiter = ';';
        // The second field's quote opens a quoted field only because it follows the delimiter.
        // With a comma as delimiter it would stand inside a field, and the line break would count.
        QTest::newRow("semicolons")
            << semicolons << QByteArray("a;b\n\"1,5\";\"x\ny\"\n") << qint64(2);
        QTest::newRow("empty") << merge(0, 2) << QByteArray() << qint64(0);
    }
    void countsRecords()
    {
        QFETCH(CSVMerge, dialect);
        QFETCH(QByteArray, text);
        QFETCH(qint64, records);
        CSVMerge::Records whole(dialect);
        whole.add(text);
        QCOMPARE(whole.finish(), records);
        // Runs up to and including the length, so one of the pieces is empty at either end.
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            // A new counter for each cut, as the state carried from piece to piece must not leak
            // into the next one.
            CSVMerge::Records pieces(dialect);
            pieces.add(QByteArrayView(text).first(cut));
            pieces.add(QByteArrayView(text).sliced(cut));
            QVERIFY2(pieces.finish() == records, qPrintable(QString::number(cut)));
        }
    }

    // A record longer than the pieces it comes in, and many records, are counted once each.
    void countsAcrossManyPieces()
    {
        QByteArray text = "id,note\n";
        // Every tenth row has a line break inside quotes, 5000 in all, which mustn't add to the
        // count.
        for (int i = 0; i < 50000; ++i)
            text += QByteArray::number(i) + (i % 10 == 0 ? ",\"two\nlines\"\n" : ",one\n");
        // More than 6 MiB in one record, so it runs over some 96 pieces with its quote left open
        // between them.
        text += "50000,\"" + QByteArray(3 << 20, 'x') + "\n" + QByteArray(3 << 20, 'y') + "\"\n";
        CSVMerge::Records counted(merge(0, 2));
        // The last piece is usually shorter than 65536 bytes, hence the minimum.
        for (qsizetype at = 0; at < text.size(); at += 65536)
            counted.add(
                QByteArrayView(text).sliced(at, std::min<qsizetype>(65536, text.size() - at)));
        // The header, the 50000 rows of the loop and the long record.
        QCOMPARE(counted.finish(), qint64(50002));
    }

    void missingInput()
    {
        QTemporaryDir dir;
        const QString to = dir.filePath(QStringLiteral("merged"));
        // The source exists and the written rows don't, so the failure comes from the first
        // argument.
        QVERIFY_THROWS_EXCEPTION(
            EngineError, merge(0, 2).run(dir.filePath(QStringLiteral("none.csv")),
                                         writeFile(dir, QStringLiteral("s.csv"), "a,b\n"), to));
        // A failed merge mustn't leave a file at the output path that could be taken for a result.
        QVERIFY(!QFileInfo::exists(to));
    }
};

TESSARY_TEST(CSVMergeTests);

#include "CSVMergeTests.moc"
