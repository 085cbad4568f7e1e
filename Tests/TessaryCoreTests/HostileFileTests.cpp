/*
 * Feeds one engine awkward files and statements and compares either the cells it stores or the
 * exact text of its refusal. Most tests are pairs: a function ending in _data lists rows of inputs
 * with expected results, and Qt Test runs the slot of the same name once for each row. Files are
 * written into a temporary folder and imported through open(), while error() and refusal() turn a
 * thrown EngineError into a value to compare. The tests share one engine, so a table made by one
 * is still there for the next; they replace their tables or drop them rather than count on an
 * empty database. Tests that decompress or decode also check through leftovers() that the engine's
 * folder is left without working files.
 */
#include "Engine/AgentSQL.h"
#include "Engine/Engine.h"
#include "Engine/Stop.h"
#include "Engine/ViewQuery.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <zlib.h>
#include <zstd.h>

// Files and statements made to break the engine: odd names, reserved columns, cut and
// compressed files, foreign encodings, long fields, wide tables, agents reaching for files.
// Every fixture is generated here, small.
class HostileFileTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Shared by the tests like the engine. A file written again under the same name replaces the
    // earlier one, which the rows of ownDecoding() do.
    QTemporaryDir m_dir;

    // zstd of bytes, as the zstd program writes it.
    static QByteArray zstd(const QByteArray &bytes)
    {
        // The bound is the largest size zstd may need for this much input, so the one call below
        // can't run out of room, even where the data doesn't compress.
        QByteArray out(qsizetype(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
        // The call returns how many bytes the frame took. The buffer has to be cut to that, as the
        // unused rest would otherwise follow the frame in the file and be read as part of it.
        out.truncate(qsizetype(ZSTD_compress(out.data(), size_t(out.size()), bytes.constData(),
                                             size_t(bytes.size()), 19)));
        return out;
    }

    // gzip of bytes, as the gzip program writes it.
    static QByteArray gzip(const QByteArray &bytes)
    {
        // Zeroed fields matter here: null allocator pointers make zlib use its own allocation
        // functions.
        z_stream stream{};
        // A window of 15 bits is zlib's largest, 32 KB, and the added 16 asks for a gzip header
        // and trailer instead of the zlib ones.
        deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        // Asked after deflateInit2, as the bound depends on the settings made there, the gzip
        // wrapping among them.
        QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
        // zlib declares its input pointer without const, though deflate only reads through it.
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        // With the whole input at hand and room for the bound, a single call with Z_FINISH
        // compresses everything and writes the trailer, which cutFiles_data() later cuts into.
        deflate(&stream, Z_FINISH);
        out.truncate(qsizetype(stream.total_out));
        deflateEnd(&stream);
        return out;
    }

    // Imports a file and waits until that is done; a refusal comes out as a thrown EngineError.
    // Tests that don't name a table find the result in t.
    Relation open(const QString &path, const ReadOptions &options = {},
                  const QString &name = QStringLiteral("t"))
    {
        return await(m_engine->importFile(path, name, options));
    }

    // The message alone, for tests that compare one text. A file that opens gives “(opened)”, so a
    // missing refusal shows up as a readable difference.
    QString error(const QString &path, const ReadOptions &options = {})
    {
        return refusal(path, options).message;
    }

    // Gives the whole error, for tests that look at its detail as well as its message. Only an
    // EngineError is turned into a value; another kind of exception still leaves this function and
    // fails the test.
    EngineError refusal(const QString &path, const ReadOptions &options = {})
    {
        try {
            open(path, options);
        } catch (const EngineError &error) {
            return error;
        }
        // Reached when open() didn't throw. zstdInAnotherEncoding() relies on this text as its
        // sign of success.
        return EngineError(QStringLiteral("(opened)"));
    }

    // Reads a table back as text: the cast over COLUMNS(*) applies to each column, so a number
    // compares as "1" whatever type the import chose. Ordering by rowid gives the rows in table
    // order, which a SELECT without it need not keep.
    Rows all(const QString &table)
    {
        return await(m_engine->run([table](Connection &c) {
            return c.rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM %1 ORDER BY rowid")
                              .arg(Engine::quote(table)));
        }));
    }

    // Names of the UTF-8 copies and links left in the engine's folder. QDir::System is needed
    // beside QDir::Files because a link whose target is gone is listed only with it.
    QStringList leftovers() const
    {
        return QDir(m_engine->folder())
            .entryList({QStringLiteral("utf8-*"), QStringLiteral("link-*")},
                       QDir::Files | QDir::System);
    }

    // Options with the encoding set and the rest left at their defaults.
    static ReadOptions encoded(const QString &encoding)
    {
        ReadOptions options;
        options.encoding = encoding;
        return options;
    }

private Q_SLOTS:

    // Pages count positions by rowid: a result column of that name, or of the engine's own
    // names, is refused rather than shadowing them.
    void reservedNamesInResults_data()
    {
        // Columns are declared before the rows, and QFETCH in the test must use the same names and
        // types.
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("column");
        QTest::newRow("rowid first") << "SELECT rowid, * FROM r ORDER BY n DESC"
                                     << "rowid";
        QTest::newRow("a value named rowid") << "SELECT n * 10 AS rowid, label FROM r"
                                             << "rowid";
        // The name is matched whatever its case, but the message repeats it as the statement
        // spells it.
        QTest::newRow("upper case") << "SELECT n AS ROWID FROM r"
                                    << "ROWID";
        QTest::newRow("a helper's name") << "SELECT n AS __tessary_pos FROM r"
                                         << "__tessary_pos";
    }
    void reservedNamesInResults()
    {
        QFETCH(QString, select);
        QFETCH(QString, column);
        // Five rows, n from 0 to 4. Made anew for each data row, which is why the statement
        // replaces r instead of just creating it.
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE r AS SELECT range AS n, 'x' AS label FROM range(5)")));
        QCOMPARE(failure(m_engine->materialize(QStringLiteral("result"), select, std::nullopt)),
                 QStringLiteral("The column “%1” has a name Tessary keeps for itself; rename it "
                                "in the statement.")
                     .arg(column));
        // The error alone doesn't show that nothing was built, so the catalog is read too: a
        // refused result must not leave a table behind.
        const QStringList tables = await(m_engine->run([](Connection &c) {
            QStringList names;
            for (const Row &row :
                 c.rows(QStringLiteral("SELECT table_name FROM information_schema.tables")))
                names.append(row[0].value_or(QString()));
            return names;
        }));
        QVERIFY(!tables.contains(QStringLiteral("result")));
    }

    void reservedNamesInFiles_data()
    {
        QTest::addColumn<QString>("name");
        // Qt Test stores a bare string literal as a QString, so values for this column have to be
        // wrapped in QByteArray.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // A CSV file's names come from its header row, so this message can offer reading the file
        // without one. The JSON message below can't, as a JSON column is named by its key.
        const QString header =
            QStringLiteral("The column “%1” has a name Tessary keeps for itself. "
                           "Read the file without a header row to open it.");
        const QString key = QStringLiteral(
            "The column “%1” has a name Tessary keeps for itself; rename it to open the file.");
        QTest::newRow("the row key") << "a.csv" << QByteArray("n,__tessary_row\n1,2\n")
                                     << header.arg(QStringLiteral("__tessary_row"));
        // Mixed case is caught as well, and again quoted as the file has it.
        QTest::newRow("a bin's position") << "b.csv" << QByteArray("__TESSARY_pos,n\n1,2\n")
                                          << header.arg(QStringLiteral("__TESSARY_pos"));
        // The prefix is what is reserved: a name that merely starts with __tessary_ is refused
        // too.
        QTest::newRow("any helper name") << "c.csv" << QByteArray("n,__tessary_whatever\n1,2\n")
                                         << header.arg(QStringLiteral("__tessary_whatever"));
        QTest::newRow("a JSON key") << "d.json" << QByteArray(R"([{"__tessary_id": 1}])")
                                    << key.arg(QStringLiteral("__tessary_id"));
    }
    void reservedNamesInFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QCOMPARE(error(writeFile(m_dir, name, bytes)), message);
    }

    // A page of a table of 8,000 text columns (a file of 200 KB) fits the working memory limit,
    // through a view too: DuckDB gives every column of a statement whole vectors, so such a
    // page read at once took more than the limit; sorted by DuckDB it ran out as well, and the
    // first rows of a sorted view, read ahead of it, did.
    void widePage()
    {
        constexpr int columns = 8000;
        // Each value tells its own position: row 2, column 999 holds "v20999". With fewer than
        // 10,000 columns no two cells share a value, so a cell from the wrong row or column can't
        // pass for the right one.
        const auto cell = [](int row, int column) {
            return "v" + QByteArray::number(row * 10000 + column);
        };
        QByteArray bytes;
        // The comma goes before each cell but the first, so a line has 8,000 fields and no empty
        // one at its end.
        for (int column = 0; column < columns; ++column)
            bytes += (column ? "," : "") + QByteArray("c") + QByteArray::number(column);
        bytes += '\n';
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < columns; ++column)
                bytes += (column ? "," : "") + cell(row, column);
            bytes += '\n';
        }
        const Relation relation =
            open(writeFile(m_dir, QStringLiteral("wide.csv"), bytes), {}, QStringLiteral("wide"));
        // Checks that the columns were split as written before the pages are compared by position.
        QCOMPARE(relation.columns.size(), columns);
        // A failing page is an error to its caller, never the end of the program.
        const auto read = [this](const QString &table) {
            // QCOMPARE can't be used in here, as it returns without a value from the function it
            // stands in. A failed read gives no rows instead, with a warning, and the size checks
            // below then fail.
            try {
                return await(m_engine->page(table, 0, 200));
            } catch (const EngineError &error) {
                qWarning() << "page not read:" << error.message;
            }
            return Rows();
        };
        // Asks for 200 rows from the first on, far more than the table's three; the page ends with
        // the table.
        const Rows page = read(QStringLiteral("wide"));
        QCOMPARE(page.size(), size_t(3));
        // Sorted, such rows are too wide to read ahead of the view: none come, and no error.
        ViewQuery::Request request{.from = QStringLiteral("wide")};
        request.sorts = {Sort{QStringLiteral("c0"), false}};
        QVERIFY(await(m_engine->firstRows(request, 100, std::nullopt)).rows.empty());
        // A sorted view's page reads the base table's columns through the view.
        QVERIFY(await(m_engine->buildView(
            QStringLiteral("wide_view"),
            QStringLiteral("SELECT rowid AS __tessary_row FROM wide ORDER BY c0 DESC"),
            QStringLiteral("wide"), std::make_shared<Stop>())));
        // The view sorts c0 downwards as text: "v20000", "v10000", "v0". Its row 0 is therefore
        // the file's row 2, which is why the comparison below uses 2 - row.
        const Rows sorted = read(QStringLiteral("wide_view"));
        QCOMPARE(sorted.size(), size_t(3));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(page[row].size(), size_t(columns));
            QCOMPARE(sorted[row].size(), size_t(columns));
            // A sample instead of all 8,000: the first and last columns, two neighbours and one
            // between. Should the columns be put together one place off, the number in the cell
            // would differ by one.
            for (const int column : {0, 999, 1000, 4321, columns - 1}) {
                QCOMPARE(page[row][column], Cell(QString::fromLatin1(cell(row, column))));
                QCOMPARE(sorted[row][column], Cell(QString::fromLatin1(cell(2 - row, column))));
            }
        }
        // The engine outlives this test, so the view is taken away again.
        await(m_engine->drop(QStringLiteral("wide_view")));
    }

    void compressed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("cell");
        // The byte E9 is é in Latin-1 but invalid UTF-8 before a comma, so José comes out only
        // when the data is decompressed first and then decoded.
        QTest::newRow("latin-1 in gzip")
            << "latin.csv.gz" << gzip("name,n\nJos\xe9,1\n") << "latin-1"
            << "name n"
            << "José";
        // 93 and 94 are curly quotation marks in windows-1252 and control characters in Latin-1,
        // so this row fails if one encoding is taken for the other.
        QTest::newRow("windows-1252 in gzip")
            << "w.csv.gz" << gzip("name,n\n\x93quoted\x94,1\n") << "windows-1252"
            << "name n"
            << "“quoted”";
        // The expected cell is the text "1" although the file holds a number, as all() casts the
        // columns.
        QTest::newRow("json lines in gzip") << "data.jsonl.gz"
                                            << gzip("{\"a\": 1, \"b\": \"x\"}\n{\"a\": 2, \"b\": "
                                                    "\"y\"}\n")
                                            << ""
                                            << "a b"
                                            << "1";
        // The extension in capitals has to be recognised as JSON all the same.
        QTest::newRow("json list in gzip") << "data.JSON.gz" << gzip("[{\"a\": 3}]") << ""
                                           << "a"
                                           << "3";
        QTest::newRow("latin-1 in zstd")
            << "latin.csv.zst" << zstd("name,n\nJos\xe9,1\n") << "latin-1"
            << "name n"
            << "José";
        QTest::newRow("windows-1252 in zstd")
            << "w.csv.zst" << zstd("name,n\n\x93quoted\x94,1\n") << "windows-1252"
            << "name n"
            << "“quoted”";
        // gzip allows several members one after another, and together they are one text: here n, 1
        // and 2 on lines of their own.
        QTest::newRow("two gzip members") << "m.csv.gz" << gzip("n\n1\n") + gzip("2\n") << ""
                                          << "n"
                                          << "1";
    }
    void compressed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, columns);
        QFETCH(QString, cell);
        // An empty encoding in the row stands for the default options, not for an encoding with an
        // empty name.
        const Relation relation = open(writeFile(m_dir, name, bytes),
                                       encoding.isEmpty() ? ReadOptions() : encoded(encoding));
        QStringList names;
        for (const ColumnInfo &column : relation.columns)
            names.append(column.name);
        QCOMPARE(names.join(u' '), columns);
        QCOMPARE(all(QStringLiteral("t"))[0][0], cell);
        // Whatever working copy or link the import made must be gone once the table is there.
        QVERIFY(leftovers().isEmpty());
    }

    // A file that ends mid-stream or mid-value is an error, never a shorter table.
    void cutFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("message");
        // 20,000 varied lines, such as "2,row 14" for i = 2, pack into enough bytes that half of
        // them, or a stretch a third of the way in, falls well inside the compressed data.
        QByteArray rows = "n,label\n";
        for (int i = 0; i < 20000; ++i)
            rows += QByteArray::number(i) + ",row " + QByteArray::number(i * 7) + '\n';
        const QByteArray packed = gzip(rows);
        // Two different faults get two messages: this one when the compressed stream stops early,
        // the next when the stream is whole but the JSON text in it isn't.
        const QString compressed = QStringLiteral(
            "The file “%1” ends in the middle of its compressed data; it may not have been "
            "copied whole.");
        const QString value = QStringLiteral(
            "The file “%1” ends in the middle of a value; it may not have been copied whole.");
        QTest::newRow("gzip cut in half") << "cut.csv.gz" << packed.left(packed.size() / 2) << ""
                                          << compressed.arg(QStringLiteral("cut.csv.gz"));
        // Naming an encoding must not change what is reported for the same half file. The rows
        // have file names of their own, as the message quotes the name.
        QTest::newRow("gzip cut in half, copied as latin-1")
            << "cut2.csv.gz" << packed.left(packed.size() / 2) << "windows-1252"
            << compressed.arg(QStringLiteral("cut2.csv.gz"));
        // A gzip trailer is eight bytes, a checksum and the length. Without the last four the data
        // can still be unpacked completely, yet the file has to count as cut.
        QTest::newRow("gzip without its trailer")
            << "cut3.csv.gz" << packed.left(packed.size() - 4) << ""
            << compressed.arg(QStringLiteral("cut3.csv.gz"));
        const QByteArray squeezed = zstd(rows);
        QTest::newRow("zstd cut in half") << "cut.csv.zst" << squeezed.left(squeezed.size() / 2)
                                          << "" << compressed.arg(QStringLiteral("cut.csv.zst"));
        QTest::newRow("zstd cut in half, copied as latin-1")
            << "cut2.csv.zst" << squeezed.left(squeezed.size() / 2) << "windows-1252"
            << compressed.arg(QStringLiteral("cut2.csv.zst"));
        // The zstd frame is complete; what is missing is the closing bracket of the list inside
        // it, so the message speaks of a value and not of compressed data.
        QTest::newRow("a list never closed, in zstd")
            << "cut.json.zst" << zstd(R"([{"a":1}, {"a":2})") << ""
            << value.arg(QStringLiteral("cut.json.zst"));
        QTest::newRow("a list never closed") << "cut.json" << QByteArray(R"([{"a":1},)") << ""
                                             << value.arg(QStringLiteral("cut.json"));
        QTest::newRow("a list never closed, in gzip")
            << "cut.json.gz" << gzip(R"([{"a":1}, {"a":2})") << ""
            << value.arg(QStringLiteral("cut.json.gz"));
        // The name promises gzip but the bytes don't begin like it, which is told apart from a
        // gzip file that was cut.
        QTest::newRow("not gzip at all") << "plain.csv.gz" << QByteArray("n\n1\n") << ""
                                         << "The file “plain.csv.gz” isn't gzip data.";
        // Damaged inside: the file is what its name says, but its data doesn't read.
        const QString broken =
            QStringLiteral("The file “%1” is damaged: part of its compressed data can't be read.");
        // The length, the header and the trailer stay as they were, so the file is neither cut nor
        // foreign, just unreadable in the middle.
        QByteArray spoiled = packed;
        // XOR with a value other than zero changes each of the 64 bytes, whatever it held; writing
        // a fixed byte could leave some as they were.
        for (qsizetype at = spoiled.size() / 3; at < spoiled.size() / 3 + 64; ++at)
            spoiled[at] = char(spoiled[at] ^ 0x5a);
        QTest::newRow("gzip damaged inside")
            << "spoiled.csv.gz" << spoiled << "" << broken.arg(QStringLiteral("spoiled.csv.gz"));
        // The first four bytes are zstd's magic number, so the file passes for zstd. The FF bytes
        // after it set a bit that the frame header must keep at zero, so decompression fails
        // there.
        QTest::newRow("zstd with a broken frame")
            << "spoiled.csv.zst" << squeezed.left(4) + QByteArray(32, '\xff') << ""
            << broken.arg(QStringLiteral("spoiled.csv.zst"));
        QTest::newRow("not zstd at all") << "plain.csv.zst" << QByteArray("n\n1\n") << ""
                                         << "The file “plain.csv.zst” isn't zstd data.";
    }
    void cutFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, message);
        // The whole message is compared, so a file that opens with fewer rows fails as “(opened)”.
        QCOMPARE(error(writeFile(m_dir, name, bytes),
                       encoding.isEmpty() ? ReadOptions() : encoded(encoding)),
                 message);
        // A failed import has to clean up too, including one that stopped halfway through writing
        // its copy.
        QVERIFY(leftovers().isEmpty());
    }

    // A zstd file in an encoding DuckDB lacks is decompressed into the UTF-8 copy.
    void zstdInAnotherEncoding()
    {
        QCOMPARE(
            error(fixture(QStringLiteral("cities.csv.zst")), encoded(QStringLiteral("mac-roman"))),
            QStringLiteral("(opened)"));
    }

    // Latin-1 and UTF-16 are read by DuckDB itself where it can, by the UTF-8 copy elsewhere;
    // both give the same cells.
    void ownDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("byDuckDB");
        // Besides é and ü the row has A0, a no-break space, and FF, the last byte of Latin-1.
        QTest::newRow("latin-1") << QByteArray("name,n\nJos\xe9,1\nM\xfcller \xa0\xff,2\n")
                                 << "latin-1" << true;
        // DuckDB's decoder refuses the control range; the copy reads it.
        QTest::newRow("latin-1 control range")
            << QByteArray("name,n\n\x85x,1\n") << "latin-1" << true;
        // QByteArrayLiteral takes its length from the literal, so the zero bytes of UTF-16 stay
        // in; a QByteArray made from a plain char pointer would end at the first. The literal is
        // split before the 1 because \01 would be read as a single octal escape.
        QTest::newRow("utf-16 little-endian with its mark")
            << QByteArrayLiteral("\xff\xfen\0a\0m\0e\0,\0n\0\n\0\xe9\0\xe7\0,\0"
                                 "1\0\n\0")
            << "utf-16" << true;
        // After the line break come the units D83D and DE00, a surrogate pair for U+1F600: 10000 +
        // (3D shifted left by 10 bits) + 200, in hexadecimal. The split after the mark keeps the
        // letter a from joining the escape \xfe.
        QTest::newRow("utf-16 past the basic plane") << QByteArrayLiteral("\xff\xfe"
                                                                          "a\0\n\0=\xd8\0\xde\n\0")
                                                     << "utf-16" << true;
        QTest::newRow("utf-16 big-endian with its mark")
            << QByteArrayLiteral("\xfe\xff\0n\0a\0m\0e\0\n\0\xe9\0\n") << "utf-16" << false;
        // The same big-endian text without its first two bytes, so the byte order has to be found
        // from the content.
        QTest::newRow("utf-16 without a mark")
            << QByteArrayLiteral("\0n\0a\0m\0e\0\n\0\xe9\0\n") << "utf-16" << false;
    }
    void ownDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(bool, byDuckDB);
        const QString path = writeFile(m_dir, QStringLiteral("decoded.csv"), bytes);
        // Called directly to see which way a file would take, which the finished table wouldn't
        // show.
        const Engine::Prepared prepared = m_engine->prepare(path, encoded(encoding), false);
        // Either an encoding is handed to DuckDB or a UTF-8 copy is made, not both. The choice
        // isn't final: the control range row expects DuckDB here, though its decoder then refuses
        // the bytes and the copy is what gets read.
        QCOMPARE(prepared.encoding.has_value(), byDuckDB);
        QCOMPARE(prepared.copy.has_value(), !byDuckDB);
        // A copy from a direct call belongs to the caller. Left in place, it would be found by
        // leftovers() at the end.
        if (prepared.copy)
            QFile::remove(*prepared.copy);

        // The file is now opened twice, once by whatever way the engine takes and once through a
        // copy asked for by name, so the two tables can be compared.
        open(path, encoded(encoding), QStringLiteral("own"));
        const std::optional<QString> copy = m_engine->utf8Copy(path, encoded(encoding));
        QVERIFY(copy);
        // Opened without an encoding, as the copy is already UTF-8.
        open(*copy, {}, QStringLiteral("copied"));
        // Removed only after the import has read it, and again by the test, which asked for it.
        QFile::remove(*copy);
        QCOMPARE(all(QStringLiteral("own")), all(QStringLiteral("copied")));
        QVERIFY(leftovers().isEmpty());
    }

    // Values are read and written with their length.
    void nulCharacters()
    {
        // The literal keeps its zero byte, and writeFile() writes by size, so the field in the
        // file is three characters long: x, NUL, y. Handled as a C string it would end after x.
        open(writeFile(m_dir, QStringLiteral("nul.csv"), QByteArrayLiteral("a,b\nx\0y,1\n")));
        const Rows page = await(m_engine->page(QStringLiteral("t"), 0, 10));
        QCOMPARE(page[0][0], QString(QStringLiteral("x") + QChar(0) + QStringLiteral("y")));

        // The apostrophe comes after the NUL, so both a value cut at the NUL and one quoted
        // wrongly in a statement would show.
        const QString text = QStringLiteral("p") + QChar(0) + QStringLiteral("q's");
        const Engine::CellChange change =
            await(m_engine->setCell(QStringLiteral("t"), 0, std::nullopt,
                                    {QStringLiteral("a"), QStringLiteral("VARCHAR")}, text));
        // The change reports the value as updated; it must come back with all five characters.
        QCOMPARE(change.updated, text);
        // The same for the call that sets several cells, here one, with the text doubled to ten
        // characters so the earlier value can't be mistaken for it.
        await(m_engine->setCells(QStringLiteral("t"),
                                 {QStringLiteral("a"), QStringLiteral("VARCHAR")},
                                 {{0, text + text}}));
        QCOMPARE(all(QStringLiteral("t"))[0][0], text + text);
    }

    // The engine's own file names are short whatever the source's name is.
    void longFileName()
    {
        // 233 letters and the seven of "[1].csv" make 240, within the 255 bytes Linux file systems
        // usually allow, but a working name that added more than 15 to it would fail. In DuckDB's
        // file patterns [1] matches the digit 1, so the path isn't found if it is taken as a
        // pattern.
        const QString name = QString(233, u'n') + QStringLiteral("[1].csv");
        const QString path = writeFile(m_dir, name, "name\nJos\xe9\n");
        QCOMPARE(open(path, encoded(QStringLiteral("windows-1252"))).rowCount, 1);
        QCOMPARE(all(QStringLiteral("t"))[0][0], QStringLiteral("José"));
        // Opened a second time as Latin-1, the encoding that ownDecoding() expects DuckDB to be
        // given directly, so the long name is tried there as well.
        QCOMPARE(open(path, encoded(QStringLiteral("latin-1"))).rowCount, 1);
        QVERIFY(leftovers().isEmpty());
    }

    // A field past DuckDB's 2,000,000-byte line limit opens on a retry with room for it.
    void longField()
    {
        // One field of 3,000,000 bytes, followed by an ordinary row.
        QByteArray bytes = "a,b\n1," + QByteArray(3'000'000, 'x') + "\n2,y\n";
        open(writeFile(m_dir, QStringLiteral("long.csv"), bytes));
        // The length is worked out in SQL, so three million characters needn't be fetched; max
        // picks the long field over the one-letter y.
        const QString length = await(m_engine->run([](Connection &c) {
            return c.scalar(QStringLiteral("SELECT max(length(b))::VARCHAR FROM t"))
                .value_or(QString());
        }));
        QCOMPARE(length, QStringLiteral("3000000"));
    }

    // A later try may not lose lines a stricter one saw: a quote left open near the end swallows
    // the last line in the all-text try, and the open fails with the first error. A try that
    // keeps every line opens, blank lines or not.
    void looserTriesKeepRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("rows"); // -1: refused
        QByteArray swallowed = "n,s\n";
        // 25,000 good lines put the broken one past the 20,480 rows DuckDB samples by default, so
        // the fault turns up while reading and not while the format is being detected.
        for (int i = 0; i < 25000; ++i)
            swallowed += QByteArray::number(i) + ",\"v,w\"\n";
        swallowed += "25000,\"broken\n25001,\"last\"\n";
        QTest::newRow("the last line swallowed") << swallowed << qint64(-1);
        QByteArray kept = "n,s\n";
        // A blank line follows rows 0, 5000, 10000, 15000 and 20000, and one more ends the file.
        // They hold no row, so the expected count is 25,000 + 2 = 25,002, and they must not be
        // taken for lines lost.
        for (int i = 0; i < 25000; ++i)
            kept += QByteArray::number(i) + ",\"v\"\n" + (i % 5000 == 0 ? "\n" : "");
        kept += "25000,\"broken\n25001,\"last\"\n\n";
        QTest::newRow("every line kept, blank lines between") << kept << qint64(25002);
    }
    void looserTriesKeepRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, rows);
        const QString path = writeFile(m_dir, QStringLiteral("open quote.csv"), bytes);
        if (rows < 0) {
            // The message is general; DuckDB's own reason is in the detail. Finding the
            // unterminated quote there shows that the first try's error was kept, not that of a
            // later try.
            const EngineError refused = refusal(path);
            QCOMPARE(refused.message, QStringLiteral("The file couldn't be read."));
            QVERIFY2(refused.detail.contains(QLatin1StringView("unterminated quote")),
                     qPrintable(refused.detail));
        } else {
            QCOMPARE(open(path).rowCount, rows);
        }
    }

    // DuckDB's messages reach the user without the statement they echo, the advice on SQL
    // options, or long values.
    void tidyMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tidy");
        QTest::newRow("statement echoed")
            << "Binder Error: Referenced column \"x\" not found in FROM clause!\n"
               "Candidate bindings: \"y\"\n\nLINE 1: CREATE OR REPLACE TABLE \"t\" AS SELECT x "
               "FROM read_csv('/tmp/a.csv')\n                                 ^"
            << "Binder Error: Referenced column \"x\" not found in FROM clause! Candidate "
               "bindings: \"y\"";
        QTest::newRow("advice")
            << "Invalid Input Error: Invalid unicode (byte sequence mismatch) detected.\n\n"
               "Possible Solution: Set encoding='UTF-16'\n"
            << "Invalid Input Error: Invalid unicode (byte sequence mismatch) detected.";
        // The quoted line goes as well as the fixes. It has a line break of its own, so the cut
        // can't stop at the end of the first line but has to go on to the words that state the
        // fault.
        QTest::newRow("a CSV error's lines")
            << "Invalid Input Error: CSV Error on Line: 3\nOriginal Line: 1,xxxx\n2,y\nValue "
               "with unterminated quote found.\n\nPossible fixes:\n* Enable ignore_errors\n"
            << "Invalid Input Error: CSV Error on Line: 3 Value with unterminated quote found.";
        // The reason is kept although it begins with a space; the indented list of settings after
        // it is dropped.
        QTest::newRow("a CSV error's options")
            << "Parameter Not Allowed Error: CSV Error on Line: 2\n The parallel scanner does "
               "not support null_padding in conjunction with quoted new lines.\n  file = q.csv\n"
               "  delimiter = , (Auto-Detected)\n  all_varchar = 0\n"
            << "Parameter Not Allowed Error: CSV Error on Line: 2 The parallel scanner does not "
               "support null_padding in conjunction with quoted new lines.";
        // A quoted value of 200 characters is cut to 80 and an ellipsis, and the text after it
        // stays, so the reader still learns which type it didn't fit.
        QTest::newRow("a long value") << "Conversion Error: Could not convert string \"" +
                                             QString(200, u'x') + "\" to 'BIGINT'"
                                      << "Conversion Error: Could not convert string \"" +
                                             QString(80, u'x') + QChar(0x2026) + "\" to 'BIGINT'";
        // Block sizes mean little to a user, so this message is replaced as a whole instead of
        // being trimmed.
        QTest::newRow("out of memory")
            << "Out of Memory Error: failed to pin block of size 256.0 KiB (382.9 MiB/381.4 MiB "
               "used)"
            << "There wasn't enough memory for that. Close some tables or other programs, and "
               "try again.";
    }
    void tidyMessages()
    {
        QFETCH(QString, message);
        QFETCH(QString, tidy);
        QCOMPARE(Engine::tidy(message), tidy);
    }

    // Follows the tidying through a real import, where tidyMessages() gives the function fixed
    // texts.
    void importErrorsAreTidy()
    {
        QByteArray bytes = "n,s\n";
        // Enough numbers to have n taken for a numeric column before the text "oops" is met beyond
        // the sampled rows.
        for (int i = 0; i < 25000; ++i)
            bytes += QByteArray::number(i) + ",x\n";
        // Two faults at the end: a word in a column of numbers, on a line of more than 5,000
        // characters, and a byte that can't occur in UTF-8. The encoding decides the message,
        // while the detail names the word.
        bytes += "oops," + QByteArray(5000, 'z') + "\n" + QByteArray("1,\xff\n");
        const EngineError refused = refusal(writeFile(m_dir, QStringLiteral("faults.csv"), bytes));
        QCOMPARE(refused.message, QStringLiteral("The file isn't UTF-8 text."));
        const QString message = refused.detail;
        QVERIFY2(message.contains(QLatin1StringView("oops")), qPrintable(message));
        QVERIFY2(!message.contains(u'\n'), qPrintable(message));
        // The function's name would appear only if the engine's own statement were echoed.
        QVERIFY2(!message.contains(QLatin1StringView("read_csv")), qPrintable(message));
        // The line at fault has 5,000 letters z, so staying under 500 characters shows that it was
        // shortened.
        QVERIFY2(message.size() < 500, qPrintable(message));
    }

    // The wrap of a statement ends with a line break, so a line comment ends before it.
    void lineCommentAtTheEnd()
    {
        // Without that line break the comment would take in whatever the engine puts after the
        // statement.
        const Engine::ReadResult result =
            await(m_engine->read(QStringLiteral("SELECT 1 AS a -- the answer"), 10));
        QCOMPARE(result.columns, QStringList{QStringLiteral("a")});
        QCOMPARE(result.rows.size(), size_t(1));
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE c AS SELECT 1 AS n")));
        // DESCRIBE gives one row per column, and c has one.
        QCOMPARE(await(m_engine->read(QStringLiteral("DESCRIBE c -- its columns"), 10)).rows.size(),
                 size_t(1));
    }

    // An agent's statement reaches only the database's tables.
    void agentsReachOnlyTables_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message"); // empty: it runs
        // Three kinds of refusal: the wrong sort of statement, a function that isn't on the list,
        // and a name that would be read as a file. The rows below fill in the function or file
        // that was found.
        const QString readOnly = QStringLiteral(
            "query only reads: send one SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement.");
        const QString function = QStringLiteral(
            "query reads only the database's tables: the table function %1 isn't among those it "
            "may call.");
        const QString file =
            QStringLiteral("query reads only the database's tables: %1 names a file.");
        QTest::newRow("read_text") << "SELECT * FROM read_text('/etc/hostname')"
                                   << function.arg(QStringLiteral("read_text"));
        QTest::newRow("glob") << "SELECT * FROM glob('/etc/*')"
                              << function.arg(QStringLiteral("glob"));
        // Here and in the next row the call sits below the top level, so looking at the outer FROM
        // alone would miss it.
        QTest::newRow("read_csv in a subquery")
            << "SELECT (SELECT count(*) FROM read_csv_auto('/etc/passwd')) AS n"
            << function.arg(QStringLiteral("read_csv_auto"));
        QTest::newRow("read_blob in a CTE")
            << "WITH f AS (SELECT * FROM read_blob('/etc/hostname')) SELECT * FROM f"
            << function.arg(QStringLiteral("read_blob"));
        // DESCRIBE returns no data rows, but DuckDB has to open the file to learn its columns, so
        // it is refused like a read.
        QTest::newRow("read_json described") << "DESCRIBE SELECT * FROM read_json('/etc/x.json')"
                                             << function.arg(QStringLiteral("read_json"));
        QTest::newRow("sniff_csv summarized") << "SUMMARIZE SELECT * FROM sniff_csv('/etc/passwd')"
                                              << function.arg(QStringLiteral("sniff_csv"));
        QTest::newRow("parquet metadata") << "FROM parquet_metadata('/tmp/x.parquet')"
                                          << function.arg(QStringLiteral("parquet_metadata"));
        // query() runs the text it is given, and that text is just a string to a check of the
        // outer statement. It is refused even with a harmless SELECT inside.
        QTest::newRow("a statement run by query()")
            << "SELECT * FROM query('SELECT 1')" << function.arg(QStringLiteral("query"));
        // An ordinary function, not a table function, hence the different wording. Planning the
        // inner statement would already open the file it names.
        QTest::newRow("a plan that binds a file")
            << "SELECT json_serialize_plan('SELECT * FROM read_text(''/etc/hostname'')') AS p"
            << QStringLiteral("query reads only the database's tables: the function "
                              "json_serialize_plan isn't among those it may call.");
        // DuckDB reads a file when a name in FROM matches no table but looks like a path, so a
        // statement can reach one without calling a function.
        QTest::newRow("a file named as a table")
            << "SELECT * FROM '/etc/passwd.csv'" << file.arg(QStringLiteral("/etc/passwd.csv"));
        QTest::newRow("a relative file")
            << "FROM \"data.parquet\"" << file.arg(QStringLiteral("data.parquet"));
        // Unquoted, the parts of a qualified name no table has are read as a file's name.
        QTest::newRow("a file named as a qualified table")
            << "SELECT * FROM notes.csv" << file.arg(QStringLiteral("notes.csv"));
        // The file stands in a join, behind a real table, and its three parts are put together
        // again for the message.
        QTest::newRow("a file named in three parts")
            << "SELECT a.* FROM agents AS a JOIN my.notes.json AS j ON true"
            << file.arg(QStringLiteral("my.notes.json"));
        // The statement itself serves as the row's name. The last one begins with a permitted
        // SELECT, so a check of the first word alone isn't enough.
        for (const char *other : {"COPY agents TO '/tmp/out.csv'", "ATTACH '/tmp/other.db'",
                                  "INSTALL httpfs", "LOAD httpfs", "EXPORT DATABASE '/tmp/x'",
                                  "IMPORT DATABASE '/tmp/x'", "SET enable_external_access = true",
                                  "PRAGMA database_list", "SELECT 1; COPY agents TO 'x.csv'"})
            QTest::newRow(other) << other << readOnly;
        // DuckDB would read the text up to the NUL, the check all of it.
        QTest::newRow("a NUL character")
            << QStringLiteral("SELECT sum(n) FROM agents ") + QChar(0) +
                   QStringLiteral(" FROM read_text('/etc/hostname')")
            << readOnly;
        // From here on an empty message means the statement has to run, except for the last row.
        QTest::newRow("a table") << "SELECT sum(n) FROM agents"
                                 << "";
        // Table functions aren't refused as such: range makes its rows without reading anything.
        QTest::newRow("range") << "SELECT * FROM range(3)"
                               << "";
        QTest::newRow("described") << "DESCRIBE agents"
                                   << "";
        QTest::newRow("summarized") << "SUMMARIZE agents"
                                    << "";
        QTest::newRow("tables shown") << "SHOW TABLES"
                                      << "";
        QTest::newRow("the catalog") << "SELECT table_name FROM information_schema.tables"
                                     << "";
        QTest::newRow("a table by its schema") << "SELECT sum(n) FROM MAIN.agents"
                                               << "";
        QTest::newRow("a system view") << "SELECT count(*) > 0 FROM pg_catalog.pg_class"
                                       << "";
        // Quoted, the dot belongs to one name, and the statement defines that name itself, so it
        // isn't taken for a file.
        QTest::newRow("a dotted CTE") << "WITH \"a.b\" AS (SELECT 1 AS x) SELECT * FROM \"a.b\""
                                      << "";
        // The test makes this table beforehand. The quoted "data.parquet" above is refused because
        // no table has that name.
        QTest::newRow("a dotted table") << "SELECT * FROM \"my.table\""
                                        << "";
        // Read without DuckDB's parse first: answered as if it had been.
        QTest::newRow("plain, with names quoted and compared")
            << "select n, \"n\" from AGENTS where n >= 2 and n != 3"
            << "";
        // The shortcut for plain texts must not change the answer: a broken statement still gets
        // DuckDB's own parser error.
        QTest::newRow("plain, but not SQL") << "SELECT * FROM agents WHERE"
                                            << "Parser Error: syntax error at end of input";
    }
    void agentsReachOnlyTables()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        // Both tables have to exist before the statement is judged, as a dotted name is a table or
        // a file depending on what the database holds. agents has n from 0 to 3, a sum of 6.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE agents AS SELECT range AS n FROM range(4)")));
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE \"my.table\" AS SELECT 1 AS x")));
        const QString got = failure(m_engine->read(statement, 10));
        // failure() gives “(no error)” for a statement that ran, which the rows write as an empty
        // message.
        QCOMPARE(got, message.isEmpty() ? QStringLiteral("(no error)") : message);
    }

    // The texts spared DuckDB's parse: nothing in them could call a function or name a file.
    void plainlyTables_data()
    {
        QTest::addColumn<QString>("statement");
        // False doesn't mean refused, only that DuckDB has to parse the text first. DESCRIBE
        // agents is false here and still runs in agentsReachOnlyTables().
        QTest::addColumn<bool>("plain");
        QTest::newRow("a star") << "SELECT * FROM agents" << true;
        // Small letters, a line break, spaces and digits within quotes, and comparisons all leave
        // a text plain.
        QTest::newRow("names, quotes, comparisons")
            << "select n,\"my col\" from \"My Table 2\"\nwhere n >= 2 and n != 3 limit 10" << true;
        QTest::newRow("a string") << "SELECT * FROM 'notes.csv'" << false;
        QTest::newRow("a dotted name") << "SELECT * FROM notes.csv" << false;
        // A table may well have such a name, as "my.table" does above, but telling it from a file
        // takes the full check.
        QTest::newRow("a dotted quoted name") << "SELECT * FROM \"notes.csv\"" << false;
        QTest::newRow("a quoted glob") << "SELECT * FROM \"*\"" << false;
        QTest::newRow("a quoted path") << "SELECT * FROM \"/etc/passwd\"" << false;
        QTest::newRow("an empty quote") << "SELECT * FROM \"\"" << false;
        QTest::newRow("an open quote") << "SELECT * FROM \"agents" << false;
        QTest::newRow("a call") << "SELECT * FROM read_text(x)" << false;
        QTest::newRow("two statements") << "SELECT 1; SELECT 2" << false;
        QTest::newRow("a line comment") << "SELECT * FROM agents -- x" << false;
        QTest::newRow("a block comment") << "SELECT * /* x */ FROM agents" << false;
        QTest::newRow("a parameter") << "SELECT * FROM agents WHERE n = $1" << false;
        QTest::newRow("a question mark") << "SELECT * FROM agents WHERE n = ?" << false;
        QTest::newRow("FROM first") << "FROM agents" << false;
        QTest::newRow("WITH") << "WITH a AS (SELECT 1) SELECT * FROM a" << false;
        QTest::newRow("DESCRIBE") << "DESCRIBE agents" << false;
        // The first word has to be SELECT as a whole, not just begin with it.
        QTest::newRow("a longer first word") << "SELECTED * FROM agents" << false;
        // A harmless name, sent to the parser all the same because it isn't plain ASCII.
        QTest::newRow("a letter past ASCII") << "SELECT * FROM Zürich" << false;
        // The NUL is added as a QChar because a literal streamed as a char pointer would end at
        // it, and the row would then test an ordinary statement.
        QTest::newRow("a NUL") << QStringLiteral("SELECT * FROM agents") + QChar(0) << false;
        QTest::newRow("nothing") << "" << false;
    }
    void plainlyTables()
    {
        QFETCH(QString, statement);
        QFETCH(bool, plain);
        QCOMPARE(AgentSQL::plainlyTables(statement), plain);
    }

    // Duplicated rows whose range reaches past the table land right after its last row.
    void duplicatePastTheEnd()
    {
        // Ten rows, k from 0 to 9, at rowids 0 to 9.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE d AS SELECT range AS k FROM range(10)")));
        // The range starts at 8 and runs past the last row, so it covers two rows that exist, 8
        // and 9. Their copies take positions 10 and 11, which makes twelve rows, the last one a
        // copy of 9.
        const Engine::DuplicatedRows copied =
            await(m_engine->duplicateRows(QStringLiteral("d"), QStringLiteral("d_origin"),
                                          std::nullopt, {{8, 20}}, 1, std::nullopt));
        QCOMPARE(copied.first, 10);
        QCOMPARE(copied.count, 2);
        QCOMPARE(copied.table.rowCount, 12);
        // Read back from the table, so the position reported and the row stored there are both
        // checked.
        QCOMPARE(all(QStringLiteral("d")).back()[0], QStringLiteral("9"));
    }

    // Row edits that replace a table give its old blocks back: the folder stops growing.
    void folderStopsGrowing()
    {
        // Without files there is no folder whose size could be measured.
        if (Engine::inMemory())
            QSKIP("tables live in memory");
        // 100,000 rows, each with a hash of 32 letters that compresses badly, make the table large
        // enough for a copy left behind to show in the size.
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE g AS SELECT range AS k, md5(range::VARCHAR) AS h FROM "
            "range(100000)")));
        // Deletes rows into the bin and brings them back, so each round ends with the rows it
        // began with and any lasting growth is space not reused.
        auto pair = [&] {
            await(m_engine->deleteRows(QStringLiteral("g"), QStringLiteral("g_origin"),
                                       QStringLiteral("g_bin"), {.ranges = {{10, 10}}}));
            await(m_engine->restoreRows(QStringLiteral("g"), QStringLiteral("g_origin"),
                                        QStringLiteral("g_bin")));
        };
        // The first round comes before the measurement, so the bin and the first replaced copy
        // count towards the size to compare with.
        pair();
        const qint64 first = m_engine->storageBytes();
        for (int i = 0; i < 4; ++i)
            pair();
        const qint64 later = m_engine->storageBytes();
        // Four more rounds may add less than half: from 10 MB the folder must stay below 15 MB.
        // The margin leaves room for blocks freed a little later, while a table's copy kept from
        // each round would exceed it.
        QVERIFY2(later < first * 3 / 2,
                 qPrintable(QStringLiteral("%1 then %2 bytes").arg(first).arg(later)));
    }

    // Looks at the setting and not at a query plan. DuckDB can turn the keys from one side of a
    // hash join into a filter on the other side's scan as long as there are no more than this
    // many, and the engine's connection must carry the value 1000.
    void sortedPagesUseTheRowidFilter()
    {
        const QString value = await(m_engine->run([](Connection &c) {
            return c
                .scalar(QStringLiteral("SELECT current_setting('dynamic_or_filter_threshold')"
                                       "::VARCHAR"))
                .value_or(QString());
        }));
        QCOMPARE(value, QStringLiteral("1000"));
    }
};

// The static object made here enters the class in the registry before main() starts, together with
// a function that creates it, so the test program needs no list of its classes. The class name is
// also what selects it on the command line.
TESSARY_TEST(HostileFileTests);
#include "HostileFileTests.moc"
