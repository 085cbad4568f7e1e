/*
 * Saves edited sheets over their own files and checks the bytes on disk as well as the cells read
 * back. A round trip writes a small file, imports it, lets perform carry out a named script of
 * edits, saves, then compares the file with the expected bytes and reread's cells with the
 * expected rows. The cases cross those scripts with CSV dialects, text encodings and two JSON
 * layouts. The last test does the same with a large file under a low memory limit. Files and
 * tables are numbered by one shared counter, so newFile has to run before a table name is made
 * from it.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QDir>

namespace {

// A file that can't be opened gives a marker text, so a comparison that fails for this reason is
// told apart from one with an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

// UTF-8 text as UTF-16 in the given byte order, with or without a byte-order mark.
QByteArray utf16(const QByteArray &utf8, bool bigEndian, bool mark)
{
    QByteArray bytes;
    // The mark is U+FEFF in the chosen byte order: FE FF for big-endian, FF FE for little-endian.
    if (mark)
        bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // Goes by UTF-16 code unit, so a character beyond U+FFFF comes out as its two surrogates. As
    // an example, ø is U+00F8 and becomes 00 F8 big-endian or F8 00 little-endian.
    for (const QChar unit : QString::fromUtf8(utf8)) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

ReadOptions encoded(const QString &encoding)
{
    ReadOptions options;
    options.encoding = encoding;
    return options;
}

// The cities are already in capitals, so the upper-case script changes only the cell it typed. The
// closing line break lets a case write its expected bytes as this text plus one more row.
const QByteArray plain = "code,name,city\nA1,Ann,ROME\nB2,Bea,OSLO\nC3,Cy,LIMA\n";
// Semicolons, CR LF, a comment line and a quoted field: the dialect the save must keep.
const QByteArray semicolons = "code;name;city\r\n# people\r\nA1;Ann;ROME\r\nB2;\"Bea\";OSLO\r\n"
                              "C3;Cy;LIMA\r\n";
const QByteArray records = "[\n  {\"code\": \"A1\", \"name\": \"Ann\", \"city\": \"ROME\"},\n"
                           "  {\"code\": \"B2\", \"name\": \"Bea\", \"city\": \"OSLO\"},\n"
                           "  {\"code\": \"C3\", \"name\": \"Cy\", \"city\": \"LIMA\"}\n]\n";
const QByteArray lines = "{\"code\":\"A1\",\"name\":\"Ann\",\"city\":\"ROME\"}\n"
                         "{\"code\":\"B2\",\"name\":\"Bea\",\"city\":\"OSLO\"}\n"
                         "{\"code\":\"C3\",\"name\":\"Cy\",\"city\":\"LIMA\"}\n";

// The three records as reread gives them; the CSV and JSON samples above all hold these same
// cells.
const QStringList people = {"A1|Ann|ROME", "B2|Bea|OSLO", "C3|Cy|LIMA"};

} // namespace

// Edits made through a sheet, saved into their own file and read back: every cell as the
// person left it, and the rows they didn't touch in the bytes they had.
class SaveRoundTripTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    // Numbers the folders and also the tables, such as round_3 and reread_3.
    int m_files = 0;

    QString newFile(const QString &name, const QByteArray &bytes)
    {
        // A folder for each file lets many cases use the same name, people.csv, without
        // overwriting one another.
        const QString folder = m_dir.filePath(QStringLiteral("f%1").arg(++m_files));
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name;
        QFile file(path);
        // A short write counts as a failure too, and qFatal ends the run. The file is closed, and
        // its buffer flushed, when QFile goes out of scope on return.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("can't write %s", qPrintable(path));
        return path;
    }

    // The file read afresh, one row a line, cells joined by "|" and NULL as "∅".
    QStringList reread(const QString &path, const ReadOptions &options)
    {
        const QString table = QStringLiteral("reread_%1").arg(m_files);
        const Relation read = await(m_engine->importFile(path, table, options));
        QStringList shown;
        // Ordered by rowid, the rows come back in the order of the file, so the position of an
        // added row is checked as well as its cells.
        for (const Row &row : EditFixture{*m_engine}.rows(
                 QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Engine::quote(read.name)))) {
            QStringList cells;
            for (const Cell &cell : row)
                cells.append(cell.value_or(QStringLiteral("∅")));
            shown.append(cells.join(u'|'));
        }
        // Frees the name, so that another read for the same file number can use it.
        await(m_engine->drop(table));
        return shown;
    }

    // The script is taken by value because a coroutine keeps its own copy while suspended; the
    // sheet is only referred to, so it has to outlive the task. False means that a step was
    // refused or the script is unknown.
    static QCoro::Task<bool> perform(Sheet &sheet, QString script)
    {
        // Taken before the add: with three rows, 0 to 2, the row appended at the end is row 3.
        const qint64 added = sheet.base().rowCount;
        // These scripts edit row "added", which doesn't exist until addRow has made it. The paste
        // script isn't among them, since its paste brings its own row.
        const bool adds = script == u"type twice in an added row" ||
                          script == u"type then Make Upper Case" ||
                          script == u"# first in an added record";
        if (adds && !co_await sheet.addRow(true))
            co_return false;
        if (script == u"type twice in an added row") {
            co_await sheet.edit(added, 1, QStringLiteral("first"));
            // Overwrites the first value in the same cell; only "second" may reach the file.
            co_await sheet.edit(added, 1, QStringLiteral("second"));
        } else if (script == u"type then Make Upper Case") {
            co_await sheet.edit(added, 2, QStringLiteral("Paris"));
            // Works on the whole city column, but "Paris" is the only value not yet in capitals.
            co_return bool(co_await sheet.tidy(TextChange::upper, 2));
        } else if (script == u"paste at the end then Replace") {
            // Tabs separate the cells, so this is one row of three columns. The replace then has
            // to find "Bonn" in a row that isn't in the file yet.
            if (!co_await sheet.paste(QStringLiteral("D4\tDee\tBonn")))
                co_return false;
            co_return bool(co_await sheet.replace(
                Engine::TextMatch{QStringLiteral("Bonn"), false, false, false},
                QStringLiteral("KIEL"), 2));
        } else if (script == u"# first in a record") {
            co_await sheet.edit(1, 0, QStringLiteral("#2"));
        } else if (script == u"# first in an added record") {
            co_await sheet.edit(added, 0, QStringLiteral("#4"));
        } else if (script == u"a name out of ASCII") {
            co_await sheet.edit(1, 1, QStringLiteral("Bjørk"));
        } else {
            // A misspelt script name fails the case, which would otherwise save an unedited file.
            qWarning("no script %s", qPrintable(script));
            co_return false;
        }
        co_return true;
    }

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("encoding"); // empty when automatic
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("saved"); // what the file must hold, or begin with
        QTest::addColumn<bool>("whole");       // saved is the whole file
        QTest::addColumn<QStringList>("cells");

        const QStringList second = people + QStringList{"∅|second|∅"};
        const QStringList paris = people + QStringList{"∅|∅|PARIS"};
        const QStringList kiel = people + QStringList{"D4|Dee|KIEL"};
        const QStringList hashed = {"A1|Ann|ROME", "#2|Bea|OSLO", "C3|Cy|LIMA"};
        const QStringList hashAdded = people + QStringList{"#4|∅|∅"};

        // NULL cells are written as empty fields, so a row holding only a name becomes ",second,".
        QTest::newRow("CSV: type twice in an added row")
            << "people.csv" << plain << ""
            << "type twice in an added row" << plain + ",second,\n"
            << true << second;
        QTest::newRow("CSV: type then Make Upper Case")
            << "people.csv" << plain << ""
            << "type then Make Upper Case" << plain + ",,PARIS\n"
            << true << paris;
        QTest::newRow("CSV: paste at the end then Replace")
            << "people.csv" << plain << ""
            << "paste at the end then Replace" << plain + "D4,Dee,KIEL\n"
            << true << kiel;
        // A first field that starts with # is saved in quotes, and must read back as data and not
        // as a comment line.
        QTest::newRow("CSV: # first in a record")
            << "people.csv" << plain << ""
            << "# first in a record"
            << QByteArray("code,name,city\nA1,Ann,ROME\n\"#2\",Bea,OSLO\nC3,Cy,LIMA\n") << true
            << hashed;
        QTest::newRow("CSV: # first in an added record")
            << "people.csv" << plain << ""
            << "# first in an added record" << plain + "\"#4\",,\n"
            << true << hashAdded;

        // The new row has to take on the file's own separator and CR LF line ends.
        QTest::newRow("semicolons: type twice in an added row")
            << "people.csv" << semicolons << ""
            << "type twice in an added row" << semicolons + ";second;\r\n"
            << true << second;
        QTest::newRow("semicolons: type then Make Upper Case")
            << "people.csv" << semicolons << ""
            << "type then Make Upper Case" << semicolons + ";;PARIS\r\n"
            << true << paris;
        QTest::newRow("semicolons: paste at the end then Replace")
            << "people.csv" << semicolons << ""
            << "paste at the end then Replace" << semicolons + "D4;Dee;KIEL\r\n"
            << true << kiel;
        // The real comment line stays where it was, while the edited field gains quotes that set
        // it apart from one. "Bea" keeps its quotes although another field of the same record
        // changed.
        QTest::newRow("semicolons: # first in a record")
            << "people.csv" << semicolons << ""
            << "# first in a record"
            << QByteArray("code;name;city\r\n# people\r\nA1;Ann;ROME\r\n\"#2\";\"Bea\";OSLO\r\n"
                          "C3;Cy;LIMA\r\n")
            << true << hashed;

        // A hex escape runs on for as long as hex digits follow. Here a comma ends \xEB, and in
        // the saved text below an r ends \xF8; a letter from a to f in that place would be read as
        // part of the number.
        const QByteArray latin1 = "code,name,city\nA1,Zo\xEB,ROME\nB2,Bea,OSLO\nC3,Cy,LIMA\n";
        const QStringList zoe = {"A1|Zoë|ROME", "B2|Bea|OSLO", "C3|Cy|LIMA"};
        // In Latin-1, ø is the single byte F8; written as UTF-8 it would be C3 B8, and the
        // comparison would fail.
        QTest::newRow("Latin-1: a name out of ASCII")
            << "people.csv" << latin1 << "latin-1"
            << "a name out of ASCII"
            << QByteArray("code,name,city\nA1,Zo\xEB,ROME\nB2,Bj\xF8rk,OSLO\nC3,Cy,LIMA\n") << true
            << QStringList{"A1|Zoë|ROME", "B2|Bjørk|OSLO", "C3|Cy|LIMA"};
        QTest::newRow("Latin-1: type twice in an added row")
            << "people.csv" << latin1 << "latin-1"
            << "type twice in an added row" << latin1 + ",second,\n"
            << true << zoe + QStringList{"∅|second|∅"};

        const QByteArray edited = "code,name,city\nA1,Ann,ROME\nB2,Bjørk,OSLO\nC3,Cy,LIMA\n";
        const QStringList bjork = {"A1|Ann|ROME", "B2|Bjørk|OSLO", "C3|Cy|LIMA"};
        QTest::newRow("UTF-16 big-endian with its mark")
            << "people.csv" << utf16(plain, true, true) << "utf-16"
            << "a name out of ASCII" << utf16(edited, true, true) << true << bjork;
        // The new row's text has to be in the file's byte order as well, and the mark must appear
        // only once, at the start.
        QTest::newRow("UTF-16 big-endian: an added row")
            << "people.csv" << utf16(plain, true, true) << "utf-16"
            << "type twice in an added row" << utf16(plain + ",second,\n", true, true) << true
            << second;
        // The encoding name is the same as for the big-endian file, so the byte order has to come
        // from the file itself. The save mustn't add a mark that wasn't there.
        QTest::newRow("UTF-16 little-endian without a mark")
            << "people.csv" << utf16(plain, false, false) << "utf-16"
            << "a name out of ASCII" << utf16(edited, false, false) << true << bjork;

        // The records ahead of the added one keep their text; how a new record is laid out is
        // the rewrite's own matter.
        const QByteArray untouched = records.left(records.lastIndexOf('}') + 1);
        QTest::newRow("JSON: type twice in an added row")
            << "people.json" << records << ""
            << "type twice in an added row" << untouched << false << second;
        QTest::newRow("JSON: type then Make Upper Case")
            << "people.json" << records << ""
            << "type then Make Upper Case" << untouched << false << paris;
        QTest::newRow("JSON: paste at the end then Replace")
            << "people.json" << records << ""
            << "paste at the end then Replace" << untouched << false << kiel;
        // Nothing closes a JSON Lines file, so the whole original, its last line break included,
        // must be the start of the saved one.
        QTest::newRow("JSON Lines: type twice in an added row")
            << "people.jsonl" << lines << ""
            << "type twice in an added row" << lines << false << second;
        QTest::newRow("JSON Lines: type then Make Upper Case")
            << "people.jsonl" << lines << ""
            << "type then Make Upper Case" << lines << false << paris;
        QTest::newRow("JSON Lines: paste at the end then Replace")
            << "people.jsonl" << lines << ""
            << "paste at the end then Replace" << lines << false << kiel;
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, original);
        QFETCH(QString, encoding);
        QFETCH(QString, script);
        QFETCH(QByteArray, saved);
        QFETCH(bool, whole);
        QFETCH(QStringList, cells);
        const QString path = newFile(name, original);
        const ReadOptions options = encoding.isEmpty() ? ReadOptions() : encoded(encoding);
        // The sheet's setup below has no field for these options, so they are kept under the path
        // before the sheet is made. The comparison with sheet.options() shows that it picked them
        // up.
        Sheet::keep(options, path);
        const QString table = QStringLiteral("round_%1").arg(m_files);
        const Relation relation = await(m_engine->importFile(path, table, options));
        // Neither the header nor the comment line of the semicolon sample may count as a row.
        QCOMPARE(relation.rowCount, 3);
        // Declared ahead of the sheet, so it is destroyed after the sheet that points to it.
        UndoManager undo;
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = name,
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        sheet.setUndoManager(&undo);
        settle(sheet);
        QCOMPARE(sheet.options(), options);

        QVERIFY(await(perform(sheet, script)));
        settle(sheet);
        QVERIFY(!sheet.error());
        QVERIFY(await(sheet.save({})));
        QCOMPARE(sheet.error(), std::optional<QString>());

        const QByteArray bytes = contents(path);
        // The JSON cases fix only the beginning, so on failure the message prints what the file
        // holds.
        if (whole)
            QCOMPARE(bytes, saved);
        else
            QVERIFY2(bytes.startsWith(saved), bytes.constData());
        // Read with the same options as the original, so a save that changed the encoding or the
        // dialect would show in the cells too.
        QCOMPARE(reread(path, options), cells);
        await(m_engine->drop(table));
    }

    // A save that reads and copies the whole file borrows the larger memory limit, as opening
    // does: with the working limit lowered under what this file needs, it still goes through.
    void wholeFileSaveHasRoom_data()
    {
        QTest::addColumn<bool>("row"); // a row inserted in the middle, else a column added
        QTest::newRow("a row inserted in the middle") << true;
        QTest::newRow("a column added") << false;
    }
    void wholeFileSaveHasRoom()
    {
        QFETCH(bool, row);
        constexpr qint64 rows = 400000; // about 17 MB
        // Leaves out the line break, so that the column case can add a fourth field before it.
        const auto line = [](qint64 i) {
            return QByteArray::number(i) + ",name number " + QByteArray::number(i) +
                   ",a city called " + QByteArray::number(i % 1000);
        };
        const qint64 middle = rows / 2;
        QByteArray text = "id,name,city\n";
        // The column case starts empty because its header needs the new column's name, known only
        // once the sheet has added it.
        QByteArray expected = row ? text : QByteArray();
        for (qint64 i = 0; i < rows; ++i) {
            text += line(i) + '\n';
            // The expected new line follows that of row 200000, with an empty id and city around
            // the name.
            if (row)
                expected += line(i) + (i == middle ? "\n,inserted,\n" : "\n");
        }
        const QString path = newFile(QStringLiteral("large.csv"), text);
        const QString table = QStringLiteral("large_%1").arg(m_files);
        const Relation relation = await(m_engine->importFile(path, table, ReadOptions()));
        UndoManager undo;
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = QStringLiteral("large.csv"),
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        sheet.setUndoManager(&undo);
        settle(sheet);
        if (row) {
            // With one row selected, addRow(false) inserts right below it, so the new row is
            // middle + 1, which the edit then fills.
            sheet.setSelection({middle});
            QVERIFY(await(sheet.addRow(false)));
            settle(sheet);
            await(sheet.edit(middle + 1, 1, QStringLiteral("inserted")));
        } else {
            // No name is passed in, so the one returned is used for the expected header.
            const std::optional<QString> added = await(sheet.addColumn(std::nullopt));
            QVERIFY(added);
            settle(sheet);
            // Column 3 is the new fourth one. Only this row gets a value there; every other line
            // ends in a bare comma, the empty field.
            await(sheet.edit(middle, 3, QStringLiteral("added")));
            expected = "id,name,city," + added->toUtf8() + '\n';
            for (qint64 i = 0; i < rows; ++i)
                expected += line(i) + (i == middle ? ",added\n" : ",\n");
        }
        settle(sheet);
        QVERIFY(!sheet.error());

        // DuckDB's CSV sniffer alone takes a buffer of about 32 MB, so the limit stays above it.
        await(m_engine->execute(QStringLiteral("SET memory_limit = '48MB'")));
        // The result is held back until the error has been compared, so that a failed save reports
        // its error text and not just a false.
        const bool saved = await(sheet.save({}));
        QCOMPARE(sheet.error(), std::optional<QString>());
        QVERIFY(saved);
        // Compares the whole file, so every untouched line has to match as well as the edited one.
        QVERIFY(contents(path) == expected);

        const Relation back =
            await(m_engine->importFile(path, QStringLiteral("large_back"), ReadOptions()));
        QCOMPARE(back.rowCount, row ? rows + 1 : rows);
        QCOMPARE(back.columns.size(), row ? 3 : 4);
        // BETWEEN takes in both ends, so this reads rows 200000 and 200001, the edited place and
        // its neighbour.
        const Rows around = EditFixture{*m_engine}.rows(
            QStringLiteral("SELECT * FROM large_back WHERE rowid BETWEEN %1 AND %2 ORDER BY rowid")
                .arg(middle)
                .arg(middle + 1));
        // Comes before the indexing below, which would otherwise run past the end of a shorter
        // result.
        QCOMPARE(around.size(), size_t(2));
        if (row) {
            QCOMPARE(around[0].at(1), Cell(QStringLiteral("name number %1").arg(middle)));
            QCOMPARE(around[1].at(1), Cell(QStringLiteral("inserted")));
        } else {
            QCOMPARE(around[0].at(3), Cell(QStringLiteral("added")));
            // The bare comma reads back as NULL and not as an empty text.
            QCOMPARE(around[1].at(3), Cell());
        }
        await(m_engine->drop(QStringLiteral("large_back")));
        await(m_engine->drop(table));
    }
};

TESSARY_TEST(SaveRoundTripTests);
#include "SaveRoundTripTests.moc"
