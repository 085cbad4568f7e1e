/*
 * Saves edits through a real engine into real delimited files and compares the result byte for
 * byte. A typical test writes or copies a file into a temporary folder, imports it as a table,
 * changes that table or lists cell edits, saves, then reads the file back and looks for leftovers.
 * Edits carry the file's own row numbers, and negative ones for added rows. Which arguments a save
 * gets (table, origin, layout) decides how it is written, so several tests send the same edits
 * along two ways and require equal bytes.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QLocale>

#include <sys/stat.h>

namespace {

// A file that can't be opened gives a fixed text instead of nothing, so a vanished file can't pass
// for an empty one in a comparison.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

QString saveFixture(const QString &name)
{
    return fixture(QStringLiteral("save/") + name);
}

// Every name in a folder, hidden ones too.
QStringList everything(const QString &folder)
{
    // Hidden and system entries are asked for because a plain listing would leave out dot files,
    // and a temporary file left by a save could go unnoticed.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    // Sorted so the list can be compared directly; callers of verifyClean() have to give their
    // names in the same order, such as "data1.csv" ahead of "data[1].csv".
    names.sort();
    return names;
}

ReadOptions latin1()
{
    ReadOptions options;
    options.encoding = QStringLiteral("latin-1");
    return options;
}

} // namespace

// Saving edits back into delimited files, through the real engine and real files.
class SaveTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // The engine outlives a single data row, so tests that take their table name from this counter
    // get a fresh one each time: t1, t2 and so on.
    int m_tables = 0;

    // The fixture copied into dir, with the table the engine reads of it.
    struct Opened {
        QString path;
        Relation table;
    };
    // Works on a copy, so the fixture stays as it is for the comparisons made later. The copy
    // fails if the name already exists in dir, and a failed copy ends the whole run instead of
    // testing some other file.
    Opened open(const QTemporaryDir &dir, const QString &name,
                const ReadOptions &options = ReadOptions())
    {
        const QString path = dir.filePath(name);
        if (!QFile::copy(saveFixture(name), path))
            qFatal("can't copy %s", qPrintable(name));
        // Makes the copy writable whatever mode the fixture was checked out with.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QString table = QStringLiteral("t") + QString::number(++m_tables);
        return {path, await(m_engine->importFile(path, table, options))};
    }

    // Builds the save from what a test changed. With cell edits alone neither table nor origin is
    // passed, and the engine works from the file and the edits. Set moved when rows were deleted
    // or duplicated, and give a layout when columns changed; either one passes the table as well.
    // The names of the origin and copies tables are derived from the table's name, so a test that
    // makes those tables must build them the same way: t3 goes with t3_origin and t3_copies.
    void save(const Opened &opened, QList<Engine::SaveEdit> edits,
              const ReadOptions &options = ReadOptions(), bool moved = false,
              std::optional<QList<Engine::SaveColumn>> layout = std::nullopt)
    {
        const QString &table = opened.table.name;
        await(m_engine->save(
            {.file = opened.path,
             .edits = edits,
             .rows = opened.table.rowCount,
             .columns = opened.table.columns.size(),
             .table = moved || layout ? std::optional<QString>(table) : std::nullopt,
             .origin =
                 moved ? std::optional<QString>(table + QStringLiteral("_origin")) : std::nullopt,
             .layout = layout,
             .options = options,
             .copies = table + QStringLiteral("_copies")}));
    }

    // Nothing of a save stays behind: beside the file, and in the engine's folder.
    void verifyClean(const QTemporaryDir &dir, const QStringList &names)
    {
        // A failing QCOMPARE returns from this helper only, not from the test that called it. The
        // callers therefore use it as their last step.
        QCOMPARE(everything(dir.path()), names);
        const QStringList left = QDir(m_engine->folder())
                                     .entryList({QStringLiteral("utf8-*"), QStringLiteral("link-*"),
                                                 QStringLiteral("rows-*")},
                                                QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(left, QStringList());
    }

private Q_SLOTS:
    // The second column tells whether the file is read, and saved again, as Latin-1.
    void unchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("encoded");
        QTest::newRow("CR LF, comment and blank lines") << "people.csv" << false;
        QTest::newRow("byte-order mark") << "bom.csv" << false;
        QTest::newRow("no final line break") << "no-final-break.csv" << false;
        QTest::newRow("one column with blank rows") << "one-column.csv" << false;
        QTest::newRow("needless quotes") << "needless-quotes.csv" << false;
        QTest::newRow("backslash escape") << "backslash.csv" << false;
        QTest::newRow("Latin-1") << "latin1.csv" << true;
        QTest::newRow("lines ahead of the header") << "leading-lines.csv" << false;
    }
    void unchanged()
    {
        QFETCH(QString, name);
        QFETCH(bool, encoded);
        QTemporaryDir dir;
        const ReadOptions options = encoded ? latin1() : ReadOptions();
        const Opened opened = open(dir, name, options);
        // A save without edits still goes through the engine, so this shows that reading and
        // writing keep details a parser would normally drop, such as comments, blank lines and
        // needless quotes.
        save(opened, {}, options);
        QCOMPARE(contents(opened.path), contents(saveFixture(name)));
        verifyClean(dir, {name});
    }

    // The first column picks the branch in edited() that makes the change; the second names the
    // fixture holding the file as it should look afterwards.
    void edited_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cells, 1.50 typed into a number column") << "cells"
                                                                << "people.cells.csv";
        QTest::newRow("a deleted row") << "deleted"
                                       << "people.deleted.csv";
        QTest::newRow("a duplicated row") << "duplicated"
                                          << "people.duplicated.csv";
        QTest::newRow("an added column") << "added"
                                         << "people.added.csv";
        QTest::newRow("a renamed column") << "renamed"
                                          << "people.renamed.csv";
    }
    void edited()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const Opened opened = open(dir, QStringLiteral("people.csv"));
        const QString &table = opened.table.name;
        const QString origin = table + QStringLiteral("_origin");
        // Each pair is a column's present name and its zero-based place in the file. The place
        // ties a column to its old bytes even when the name changes; a column the file doesn't
        // have yet carries no place.
        const QList<Engine::SaveColumn> kept = {
            {QStringLiteral("id"), 0}, {QStringLiteral("name"), 1}, {QStringLiteral("amount"), 2}};
        if (change == u"cells") {
            // Rows count from zero below the header, so {1, 1} is the second record's name. The
            // values travel as text, so 1.50 reaches the save with its final zero.
            save(opened, {{1, 1, QStringLiteral("Robert")}, {2, 2, QStringLiteral("1.50")}});
        } else if (change == u"set back") {
            save(opened, {{0, 1, QStringLiteral("Annie")}, {0, 1, QStringLiteral("Ann")}});
        } else if (change == u"deleted") {
            // The range includes both ends, so {1, 1} is the second row alone. The edit list stays
            // empty: the save learns of the deletion from the table and its origin, which is why
            // moved is true.
            await(m_engine->deleteRows(table, origin, std::nullopt, {.ranges = {{1, 1}}}));
            save(opened, {}, ReadOptions(), true);
        } else if (change == u"duplicated") {
            // The copies table named here has to be the one save() passes on; under another name
            // the save wouldn't be told where the copied row came from.
            await(m_engine->duplicateRows(table, origin, std::nullopt, {{0, 0}}, 1,
                                          table + QStringLiteral("_copies")));
            save(opened, {}, ReadOptions(), true);
        } else if (change == u"added") {
            await(m_engine->addColumn(table, QStringLiteral("note"), std::nullopt));
            // The value goes into the table and not into the edit list, so it can reach the file
            // only through the table, which save() passes because a layout is given.
            await(m_engine->setCell(table, 0, std::nullopt,
                                    {QStringLiteral("note"), QStringLiteral("VARCHAR")},
                                    QStringLiteral("hi")));
            save(opened, {}, ReadOptions(), false,
                 kept + QList<Engine::SaveColumn>{{QStringLiteral("note"), std::nullopt}});
        } else if (change == u"renamed") {
            await(m_engine->renameColumn(table, QStringLiteral("name"), QStringLiteral("who")));
            QList<Engine::SaveColumn> layout = kept;
            // Only the name changes. The place stays 1, so the cells below still come from the
            // file's second column.
            layout[1].name = QStringLiteral("who");
            save(opened, {}, ReadOptions(), false, layout);
        }
        // Compared as text, so a mismatch is printed in readable form.
        QCOMPARE(QString::fromUtf8(contents(opened.path)),
                 QString::fromUtf8(contents(saveFixture(expected))));
        verifyClean(dir, {QStringLiteral("people.csv")});
    }

    // Shapes of text the database and the merge must read alike: saved as they are, they stay
    // byte for byte; with one cell changed, only that cell's bytes change.
    void tricky_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("edited"); // the file with row 1, column 1 set to "new"
        // The edited field keeps its quotes though "new" needs none: "p\nq" becomes "new" in
        // quotes, while a bare field in the other rows stays bare.
        QTest::newRow("line breaks and doubled quotes inside quotes")
            << QByteArray("a,b\r\n\"x\r\ny\",\"say \"\"hi\"\"\"\r\n2,\"p\nq\"\r\n")
            << QByteArray("a,b\r\n\"x\r\ny\",\"say \"\"hi\"\"\"\r\n2,\"new\"\r\n");
        QTest::newRow("empty quoted and empty bare fields")
            << QByteArray("a,b,c\n\"\",,1\n,\"\",2\n")
            << QByteArray("a,b,c\n\"\",,1\n,\"new\",2\n");
        // The spaces belong to the field: in "  1,2  " the two after the 2 go with the old value,
        // while those ahead of the 1, in the other field, stay.
        QTest::newRow("spaces around values")
            << QByteArray("a,b\n x , y \n  1,2  \n") << QByteArray("a,b\n x , y \n  1,new\n");
        QTest::newRow("tabs") << QByteArray("a\tb\n1\t\"x\ty\"\n2\tz\n")
                              << QByteArray("a\tb\n1\t\"x\ty\"\n2\tnew\n");
        // A changed short row is written out to the table's columns.
        QTest::newRow("short rows padded") << QByteArray("a,b,c\n1,2,3\n4\n5,6,7\n")
                                           << QByteArray("a,b,c\n1,2,3\n4,new,\n5,6,7\n");
        // The surplus field isn't dropped: 3,4,5 becomes 3,new,5 although the header names two
        // columns.
        QTest::newRow("a row with a field more than the header")
            << QByteArray("a,b\n1,2\n3,4,5\n6,7\n") << QByteArray("a,b\n1,2\n3,new,5\n6,7\n");
        QTest::newRow("semicolons and decimal commas")
            << QByteArray("a;b\n1,5;\"x;y\"\n2,5;z\n") << QByteArray("a;b\n1,5;\"x;y\"\n2,5;new\n");
        // Values must not be normalized on the way: 0001 must not turn into 1, nor 1e5 into
        // 100000, even in a file that is written again.
        QTest::newRow("text that looks like numbers and dates")
            << QByteArray("a,b\n0001,1e5\n2024-1-2,+3\n")
            << QByteArray("a,b\n0001,1e5\n2024-1-2,new\n");
    }
    void tricky()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, edited);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("t.csv"), bytes);
        const Relation table = await(m_engine->importFile(path, QStringLiteral("tricky"), {}));
        // Nothing but the file and its size is passed, so this save must give back the same bytes.
        // That also lets the second save use the row and column counts of the first import.
        await(m_engine->save(
            {.file = path, .rows = table.rowCount, .columns = table.columns.size()}));
        QCOMPARE(contents(path), bytes);
        await(m_engine->save({.file = path,
                              .edits = {{1, 1, QStringLiteral("new")}},
                              .rows = table.rowCount,
                              .columns = table.columns.size()}));
        QCOMPARE(contents(path), edited);
    }

    // Cell edits alone are written by copying the file with their rows rewritten; the whole
    // round trip through the database must give the same bytes for every shape of text.
    void cellsOnly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<qint64>("column");
        QTest::addColumn<Cell>("text");
        const QByteArray plain("a,b,c\n1,\"q\",x\n2,,y\n3,\"\",z\n");
        const QByteArray crlf("a;b\r\n1;x\r\n\r\n2;\"y;z\"\r\n");
        const QByteArray backslash("a,b\n1,\"x \\\"y\\\"\"\n2,plain\n");
        // With a single column a blank line does count as a record, so row 1 is the empty line
        // between 1 and 3. A case below types a text into it.
        const QByteArray single("a\n1\n\n3\n");
        struct Case {
            const char *name;
            QByteArray bytes;
            qint64 row;
            qint64 column;
            Cell text;
        };
        const Case cases[] = {
            {"bare to bare", plain, 1, 2, QStringLiteral("new")},
            {"into a quoted field", plain, 0, 1, QStringLiteral("new")},
            {"into an empty field", plain, 1, 1, QStringLiteral("new")},
            {"the same text kept", plain, 0, 1, QStringLiteral("q")},
            {"an empty text", plain, 0, 2, QStringLiteral("")},
            {"no value", plain, 0, 1, std::nullopt},
            {"no value into a bare field", plain, 0, 2, std::nullopt},
            {"a delimiter", plain, 2, 0, QStringLiteral("4,5")},
            {"quotes", plain, 0, 2, QStringLiteral("say \"hi\"")},
            {"a line break", plain, 1, 2, QStringLiteral("two\nlines")},
            {"a carriage return", plain, 1, 2, QStringLiteral("two\rlines")},
            {"spaces around", plain, 1, 2, QStringLiteral(" padded ")},
            {"letters beyond ASCII", plain, 1, 2, QStringLiteral("Zürich — ü")},
            {"CR LF and a blank line", crlf, 1, 1, QStringLiteral("new")},
            {"CR LF with the delimiter", crlf, 0, 1, QStringLiteral("p;q")},
            {"backslash escapes", backslash, 0, 1, QStringLiteral("new \"one\"")},
            {"a backslash in bare text", backslash, 1, 1, QStringLiteral("a\\b")},
            {"a backslash among quotes", backslash, 1, 1, QStringLiteral("say \"a\\b\"")},
            {"one column, no value", single, 0, 0, std::nullopt},
            {"one column, an empty text", single, 0, 0, QStringLiteral("")},
            {"one column, a blank row given a text", single, 1, 0, QStringLiteral("new")},
        };
        for (const Case &c : cases)
            QTest::newRow(c.name) << c.bytes << c.row << c.column << c.text;
    }
    void cellsOnly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, row);
        QFETCH(qint64, column);
        QFETCH(Cell, text);
        QTemporaryDir dir;
        const QString copied = writeFile(dir, QStringLiteral("copied.csv"), bytes);
        const QString whole = writeFile(dir, QStringLiteral("whole.csv"), bytes);
        // One import serves both files, since they start with the same bytes and so have the same
        // rows and columns.
        const Relation table = await(m_engine->importFile(copied, QStringLiteral("cells"), {}));
        const QList<Engine::SaveEdit> edits = {{row, column, text}};
        await(m_engine->save({.file = copied,
                              .edits = edits,
                              .rows = table.rowCount,
                              .columns = table.columns.size()}));
        // A table named without rows or columns changed takes the whole way.
        await(m_engine->save({.file = whole,
                              .edits = edits,
                              .rows = table.rowCount,
                              .columns = table.columns.size(),
                              .table = table.name}));
        QCOMPARE(contents(copied), contents(whole));
        // Equal results would also come from two saves that did nothing, so the file must have
        // changed. The exception is the case that types "q" over a "q", where unchanged bytes are
        // right.
        QVERIFY(contents(copied) != bytes || text == QStringLiteral("q"));
        verifyClean(dir, {QStringLiteral("copied.csv"), QStringLiteral("whole.csv")});
    }

    // Deleted rows are left out as the file is copied, with the lines after them; a row
    // deleted and put back, or rows added, take the file's own bytes again.
    void deletedRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("lo");
        QTest::addColumn<qint64>("hi");
        QTest::addColumn<QString>("then"); // "", "edit" row 0, "restore" or "add"
        QTest::addColumn<QByteArray>("expected");
        const QByteArray commented("a,b\r\n1,x\r\n2,\"y,y\"\r\n\r\n3,z\r\n4,w");
        // The blank line goes with the row ahead of it: removing row 1 takes both 2,"y,y" and the
        // empty line, and 3,z follows 1,x directly.
        QTest::newRow("a row with the lines after it")
            << commented << qint64(1) << qint64(1) << QString()
            << QByteArray("a,b\r\n1,x\r\n3,z\r\n4,w");
        QTest::newRow("the first row, then an edit")
            << commented << qint64(0) << qint64(0) << QStringLiteral("edit")
            << QByteArray("a,b\r\n2,\"new\"\r\n\r\n3,z\r\n4,w");
        // The blank line stays this time, because it belongs to row 1, which is kept. The result
        // ends in a line break although the original file, ending in 4,w, did not.
        QTest::newRow("the last rows") << commented << qint64(2) << qint64(3) << QString()
                                       << QByteArray("a,b\r\n1,x\r\n2,\"y,y\"\r\n\r\n");
        QTest::newRow("every row")
            << commented << qint64(0) << qint64(3) << QString() << QByteArray("a,b\r\n");
        QTest::newRow("deleted and put back")
            << commented << qint64(1) << qint64(2) << QStringLiteral("restore") << commented;
        // The added row is given no text, so its two cells come out as a lone delimiter.
        QTest::newRow("deleted, and a row added")
            << QByteArray("a,b\n1,x\n2,y\n") << qint64(0) << qint64(0) << QStringLiteral("add")
            << QByteArray("a,b\n2,y\n,\n");
    }
    void deletedRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, lo);
        QFETCH(qint64, hi);
        QFETCH(QString, then);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("d.csv"), bytes);
        const ReadOptions options;
        const QString name = QStringLiteral("deleted%1").arg(++m_tables);
        const Relation table = await(m_engine->importFile(path, name, options));
        const QString origin = name + QStringLiteral("_origin");
        const QString bin = name + QStringLiteral("_bin");
        // Rows deleted with a bin can be put back by restoreRows(), which is given the same origin
        // and bin names.
        await(m_engine->deleteRows(name, origin, bin, {.ranges = {{lo, hi}}}));
        QList<Engine::SaveEdit> edits;
        // The edit still names the file's row 1 although row 0 is gone and that record now stands
        // first in the table. With 1,x deleted, it is 2,"y,y" that becomes 2,"new".
        if (then == u"edit")
            edits = {{1, 1, QStringLiteral("new")}};
        else if (then == u"restore")
            await(m_engine->restoreRows(name, origin, bin));
        else if (then == u"add")
            await(m_engine->addRow(name, origin, std::nullopt, std::nullopt, -1));
        // The row count is the one from the import, not the table's present one: it describes the
        // file, which still holds the deleted rows until this save.
        await(m_engine->save({.file = path,
                              .edits = edits,
                              .rows = table.rowCount,
                              .columns = table.columns.size(),
                              .table = name,
                              .origin = origin,
                              .options = options,
                              .copies = name + QStringLiteral("_copies")}));
        QCOMPARE(contents(path), expected);
        verifyClean(dir, {QStringLiteral("d.csv")});
    }

    // Rows added after the file's own are written after them, typed text as typed and quoted
    // like the row ahead; a row added between the file's rows takes the whole way.
    void appendedRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<qint64>("after"); // -1 for the end
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two rows typed into, CR LF and quotes")
            << QByteArray("a,b\r\n1,\"x\"\r\n2,\"y\"\r\n") << QString() << qint64(-1)
            << QByteArray("a,b\r\n1,\"x\"\r\n2,\"y\"\r\n3,\"z, w\"\r\n4.50,\r\n");
        QTest::newRow("Latin-1") << QByteArray("a,b\n1,\xe9\n") << QStringLiteral("latin-1")
                                 << qint64(-1) << QByteArray("a,b\n1,\xe9\n3,\"z, w\"\n4.50,\n");
        QTest::newRow("between the file's rows")
            << QByteArray("a,b\n1,x\n2,y\n") << QString() << qint64(0)
            << QByteArray("a,b\n1,x\n3,\"z, w\"\n4.50,\n2,y\n");
    }
    void appendedRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(qint64, after);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("n.csv"), bytes);
        ReadOptions options;
        if (!encoding.isEmpty())
            options.encoding = encoding;
        const QString name = QStringLiteral("appended%1").arg(++m_tables);
        const Relation table = await(m_engine->importFile(path, name, options));
        const QString origin = name + QStringLiteral("_origin");
        // The place is the row after which the new one goes; with none given it goes to the end.
        const std::optional<qint64> place = after < 0 ? std::nullopt : std::optional(after);
        // The last argument is the number the new row is known by. Such numbers are negative, so
        // they can't collide with rows of the file, and the edits below use them.
        await(m_engine->addRow(name, origin, std::nullopt, place, -1));
        // The first added row has taken the next position, so the second goes one further. With
        // after = 0 they become the table's rows 1 and 2, ahead of the file's 2,y.
        await(m_engine->addRow(name, origin, std::nullopt,
                               place ? std::optional(*place + 1) : place, -2));
        // The second row's second cell stays without a value.
        QList<Engine::SaveEdit> edits = {{-1, 0, QStringLiteral("3")},
                                         {-1, 1, QStringLiteral("z, w")},
                                         {-2, 0, QStringLiteral("4.50")}};
        await(m_engine->save({.file = path,
                              .edits = edits,
                              .rows = table.rowCount,
                              .columns = table.columns.size(),
                              .table = name,
                              .origin = origin,
                              .options = options,
                              .copies = name + QStringLiteral("_copies")}));
        QCOMPARE(contents(path), expected);
        // The whole way (an edit of no column sends the save there) writes the same.
        const QString whole = writeFile(dir, QStringLiteral("w.csv"), bytes);
        // Column 99 doesn't exist, so the edit changes no byte of the result, but its presence
        // decides which way the save takes.
        edits.append({0, 99, QStringLiteral("nowhere")});
        await(m_engine->save({.file = whole,
                              .edits = edits,
                              .rows = table.rowCount,
                              .columns = table.columns.size(),
                              .table = name,
                              .origin = origin,
                              .options = options,
                              .copies = name + QStringLiteral("_copies")}));
        QCOMPARE(contents(whole), expected);
        verifyClean(dir, {QStringLiteral("n.csv"), QStringLiteral("w.csv")});
    }

    // One-byte encodings are patched as bytes too, the dialect sniffed from a sample; a file
    // the patch declines takes the whole way through a whole copy.
    void encodedCells_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // The euro sign is the single byte 80 (hex) in Windows-1252, so "5 €" has to be written as
        // three bytes, not as the longer UTF-8 form.
        QTest::newRow("Windows-1252, a euro sign")
            << QStringLiteral("windows-1252") << QByteArray("name,price\nCaf\xe9,5\n") << qint64(0)
            << QStringLiteral("5 €") << QByteArray("name,price\nCaf\xe9,5 \x80\n");
        QTest::newRow("Latin-1, a longer row taking the whole way")
            << QStringLiteral("latin-1") << QByteArray("a,b\n\xe9,2\n3,4,5\n6,7\n") << qint64(1)
            << QStringLiteral("ñ") << QByteArray("a,b\n\xe9,2\n3,\xf1,5\n6,7\n");
        QByteArray large = "id,city\n";
        QByteArray edited = large;
        for (int i = 0; i < 400000; ++i) {
            const QByteArray line =
                QByteArray::number(i) + ",Z\xfcrich " + QByteArray::number(i) + '\n';
            large += line;
            edited += i == 399990 ? QByteArray::number(i) + ",M\xfcnchen\n" : line;
        }
        QTest::newRow("Latin-1 beyond the sniffer's sample")
            << QStringLiteral("latin-1") << large << qint64(399990) << QStringLiteral("München")
            << edited;
    }
    void encodedCells()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, row);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("e.csv"), bytes);
        ReadOptions options;
        options.encoding = encoding;
        const Relation table =
            await(m_engine->importFile(path, QStringLiteral("encoded"), options));
        await(m_engine->save({.file = path,
                              .edits = {{row, 1, text}},
                              .rows = table.rowCount,
                              .columns = table.columns.size(),
                              .options = options}));
        QVERIFY(contents(path) == expected);
        verifyClean(dir, {QStringLiteral("e.csv")});
    }

    // A quote the file never closes: the database reads on past it and the merge can't follow,
    // so the rows are written as the database wrote them, without their row numbers.
    // A quote left open in the last line: the reader keeps the row, quote and all where it
    // saw the open quote early enough to take no quote mark, cut at the end where it didn't.
    // A record written again holds its cells as the table shows them, closed, so nothing after
    // it is swallowed; the other lines keep their bytes.
    void unclosedQuote_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("row"); // the row edited, -1 for none
        QTest::addColumn<qint64>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("then");        // "add" a row after the last, "layout"
        QTest::addColumn<QByteArray>("expected"); // empty: cells and kept lines compared
        // The open quote is read as part of the value, so the cell holds "4 with its quote mark.
        // Written again it is enclosed and its own quote doubled, giving """4", and 5,6 stays a
        // row of its own.
        QTest::newRow("lines swallowed, saved unchanged")
            << QByteArray("a,b\n1,2\n3,\"4\n5,6\n") << qint64(-1) << qint64(0) << QString()
            << QString() << QByteArray("a,b\n1,2\n3,\"\"\"4\"\n5,6\n");
        // Past the reader's sample the open quote is only met at the end.
        const auto rows = [](int count, const QByteArray &end) {
            // Makes count complete records and then one more whose quote is never closed. The ids
            // start at 1, so a record's id is its zero-based row plus one.
            QByteArray bytes = "id,name,x\n";
            for (int i = 1; i <= count; ++i)
                bytes += QByteArray::number(i) + ",\"name " + QByteArray::number(i) + "\",x\n";
            return bytes + QByteArray::number(count + 1) + ",\"unfinished na" + end;
        };
        // The two sizes lie on either side of the reader's sample: 1,000 rows let it see the open
        // quote early, 25,000 don't. Each is tried with and without a final line break.
        for (const int count : {1000, 25000}) {
            for (const char *end : {"", "\n"}) {
                const QByteArray bytes = rows(count, end);
                const QString form =
                    QStringLiteral("%1 rows%2: ").arg(count).arg(*end ? ", a line break" : "");
                // The unfinished record follows count complete ones, so its zero-based row equals
                // count: 1000 in the smaller file, where its id is 1001.
                const qint64 last = count;
                const auto add = [&](const char *what, qint64 row, qint64 column,
                                     const QString &text, const QString &then = QString()) {
                    QTest::newRow(qPrintable(form + QLatin1StringView(what)))
                        << bytes << row << column << text << then << QByteArray();
                };
                // The unfinished line has no third field of its own, so this text can only land
                // correctly if the open cell is closed first.
                add("the last row edited after the open cell", last, 2, QStringLiteral("7"));
                add("the last row edited ahead of it", last, 0, QStringLiteral("70"));
                add("the last row edited, every record rewritten", last, 2, QStringLiteral("7"),
                    QStringLiteral("layout"));
                // Where the reader took no quote mark for the open one, a file without it reads
                // quotes again: that is the reader's choice.
                if (count > 1000)
                    add("the open cell edited", last, 1, QStringLiteral("done, \"really\""));
                // Here the unfinished record isn't touched, and its line must come back with the
                // quote still open.
                add("another row edited", 4, 2, QStringLiteral("7"));
                // Row -1 means no row of the file is edited; the text goes into the added row. The
                // open quote then has something after it and would swallow it if left as it was.
                add("a row added after it", -1, 0, QStringLiteral("9"), QStringLiteral("add"));
            }
        }
    }
    void unclosedQuote()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, row);
        QFETCH(qint64, column);
        QFETCH(QString, text);
        QFETCH(QString, then);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("u.csv"), bytes);
        const QString name = QStringLiteral("unclosed%1").arg(++m_tables);
        const Relation table = await(m_engine->importFile(path, name, {}));
        const qint64 count = table.rowCount;
        // The table as read becomes the model of the result. Each change below is made both here
        // and in the save's arguments, so the reopened file can be compared cell by cell.
        Rows shown = await(m_engine->page(name, 0, count));
        QCOMPARE(qint64(shown.size()), count);
        QList<Engine::SaveEdit> edits;
        if (row >= 0) {
            edits.append({row, column, text});
            shown[size_t(row)][size_t(column)] = text;
        }
        const QString origin = name + QStringLiteral("_origin");
        const bool added = then == u"add";
        std::optional<QList<Engine::SaveColumn>> layout;
        // This layout repeats the present names and places, so it changes nothing in itself;
        // giving it, along with the table, is what has each record written again.
        if (then == u"layout") {
            layout.emplace();
            for (qsizetype k = 0; k < table.columns.size(); ++k)
                layout->append({table.columns[k].name, k});
        }
        if (added) {
            await(m_engine->addRow(name, origin, std::nullopt, std::nullopt, -1));
            edits.append({-1, column, text});
            // Cells of the new row other than the edited one stay without a value, as they do in
            // the table.
            Row fresh(size_t(table.columns.size()));
            fresh[size_t(column)] = text;
            shown.push_back(fresh);
        }
        await(m_engine->save({.file = path,
                              .edits = edits,
                              .rows = count,
                              .columns = table.columns.size(),
                              .table = added || layout ? std::optional(name) : std::nullopt,
                              .origin = added ? std::optional(origin) : std::nullopt,
                              .layout = layout,
                              .copies = name + QStringLiteral("_copies")}));
        const QByteArray saved = contents(path);
        if (!expected.isEmpty())
            QCOMPARE(saved, expected);

        // The saved file is read under a new name, so the comparison rests on what is in the file
        // and not on the table that was saved.
        const QString again = QStringLiteral("again%1").arg(++m_tables);
        const Relation reopened = await(m_engine->importFile(path, again, {}));
        QCOMPARE(reopened.columns.size(), table.columns.size());
        // A quote still open in the wrong place would join records, and the count would come out
        // too small.
        QCOMPARE(reopened.rowCount, qint64(shown.size()));
        const Rows now = await(m_engine->page(again, 0, reopened.rowCount));
        for (size_t r = 0; r < shown.size(); ++r)
            QVERIFY2(now[r] == shown[r], qPrintable(QStringLiteral("row %1").arg(r)));
        if (expected.isEmpty()) {
            // Every line but the record written again keeps its bytes.
            const QList<QByteArray> before = bytes.split('\n');
            const QList<QByteArray> after = saved.split('\n');
            const qsizetype rewritten = row >= 0 ? row + 1 : count;
            QVERIFY(after.size() >= before.size());
            for (qsizetype i = 0; i < before.size(); ++i)
                if (i != rewritten && !before[i].isEmpty())
                    QCOMPARE(after[i], before[i]);
        }
        verifyClean(dir, {QStringLiteral("u.csv")});
    }

    // Edits of added rows and cells of a copy reach the file; edits outside it are passed over.
    void addedRowsAndStrayEdits()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("s.csv"), "a,b\n1,x\n2,y\n");
        const Relation table = await(m_engine->importFile(path, QStringLiteral("stray"), {}));
        const QString origin = QStringLiteral("stray_origin");
        await(m_engine->addRow(table.name, origin, std::nullopt, std::nullopt, -1));
        // The last two edits name the same cell, and the later one wins: the file gets 1,last.
        const QList<Engine::SaveEdit> edits = {{-1, 0, QStringLiteral("3")},
                                               {-1, 1, QStringLiteral("z")},     // the added row
                                               {0, 5, QStringLiteral("beyond")}, // no such column
                                               {0, 1, QStringLiteral("first")},
                                               {0, 1, QStringLiteral("last")}};
        await(m_engine->save({.file = path,
                              .edits = edits,
                              .rows = 2,
                              .columns = 2,
                              .table = table.name,
                              .origin = origin,
                              .copies = QStringLiteral("stray_copies")}));
        QCOMPARE(contents(path), QByteArray("a,b\n1,last\n2,y\n3,z\n"));
        // Without an origin table a negative row is no row of the file.
        await(m_engine->save(
            {.file = path, .edits = {{-1, 1, QStringLiteral("lost")}}, .rows = 3, .columns = 2}));
        QCOMPARE(contents(path), QByteArray("a,b\n1,last\n2,y\n3,z\n"));
    }

    void encodedEdit()
    {
        QTemporaryDir dir;
        const Opened opened = open(dir, QStringLiteral("latin1.csv"), latin1());
        // The options are given to both the import and the save, as the engine needs the encoding
        // to read the file again and to write the ü as one byte.
        save(opened, {{1, 1, QStringLiteral("Zürich")}}, latin1());
        QCOMPARE(contents(opened.path), contents(saveFixture(QStringLiteral("latin1.cells.csv"))));
        verifyClean(dir, {QStringLiteral("latin1.csv")});
    }

    // A name DuckDB would read as a pattern is read as itself, not as the files it matches.
    void patternInName()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("data[1].csv"), "a,b\n1,x\n2,y\n");
        // As a pattern, data[1].csv matches data1.csv. This second file has three rows and other
        // values, so reading it by mistake would show in the row count or in the text, and writing
        // to it would change its bytes.
        writeFile(dir, QStringLiteral("data1.csv"), "a,b\n9,q\n8,r\n7,s\n");
        await(m_engine->save(
            {.file = path, .edits = {{0, 1, QStringLiteral("z")}}, .rows = 2, .columns = 2}));
        QCOMPARE(contents(path), QByteArray("a,b\n1,z\n2,y\n"));
        QCOMPARE(contents(dir.filePath(QStringLiteral("data1.csv"))),
                 QByteArray("a,b\n9,q\n8,r\n7,s\n"));
        verifyClean(dir, {QStringLiteral("data1.csv"), QStringLiteral("data[1].csv")});
    }

    // The saved file keeps who may read it, and a link keeps leading to it.
    void permissionsAndLinks()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("p.csv"), "a,b\n1,x\n");
        ::chmod(QFile::encodeName(path).constData(), 0640);
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(path, link));
        // Saves through the link. The checks below need both outcomes: the new text is in the file
        // it leads to, and the link is still a link and not a regular file put in its place.
        await(m_engine->save(
            {.file = link, .edits = {{0, 1, QStringLiteral("y")}}, .rows = 1, .columns = 2}));
        QCOMPARE(contents(path), QByteArray("a,b\n1,y\n"));
        QVERIFY(QFileInfo(link).isSymLink());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits and keeps the permission bits, among them set-user-id,
        // set-group-id and sticky, so the mode must be exactly 0640.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        verifyClean(dir, {QStringLiteral("link.csv"), QStringLiteral("p.csv")});
    }

    // Each row holds a file, what the save is told of it, and the exact refusal. The text typed
    // goes into the first record's second column.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString useExport = QStringLiteral(" Use Export to keep your edits in a new file.");
        QByteArray grown = "n,v\n";
        // Writes 1,205 records while the save is told 1,204, as if another program had added a
        // line after the file was opened.
        for (int i = 0; i < 1205; ++i)
            grown += QByteArray::number(i) + ",x\n";
        QTest::newRow("a row more than was read")
            << "grown.csv" << grown << qint64(1204) << ""
            << ""
            << "y"
            << QStringLiteral("The file no longer reads as the same %1 rows, so it wasn't saved.")
                       .arg(QLocale().toString(1204)) +
                   useExport;
        QTest::newRow("a two-byte delimiter")
            << "bars.csv" << QByteArray("a||b\n1||2\n") << qint64(1) << "||"
            << ""
            << "y" << QStringLiteral("A file separated by “||” can't be saved.") + useExport;
        // The file itself is valid Latin-1, its ö being the byte 366 (octal). It is the typed euro
        // sign that the encoding has no byte for.
        QTest::newRow("a character Latin-1 lacks")
            << "latin.csv" << QByteArray("a,b\n1,K\366ln\n") << qint64(1) << ""
            << "latin-1"
            << "€uro"
            << QStringLiteral("Some of the text can't be written as latin-1.") + useExport;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, rows);
        QFETCH(QString, delimiter);
        QFETCH(QString, encoding);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, bytes);
        ReadOptions options;
        if (!delimiter.isEmpty())
            options.delimiter = delimiter;
        if (!encoding.isEmpty())
            options.encoding = encoding;
        QCOMPARE(failure(m_engine->save({.file = path,
                                         .edits = {{0, 1, typed}},
                                         .rows = rows,
                                         .columns = 2,
                                         .options = options})),
                 message);
        // A refusal must come before the file is touched: the bytes are the same and no temporary
        // file remains, even when the problem lies in the text to be written.
        QCOMPARE(contents(path), bytes);
        verifyClean(dir, {name});
    }

    void unreadable_data()
    {
        QTest::addColumn<bool>("there");
        QTest::addColumn<QString>("message");
        QTest::newRow("no longer there")
            << false
            << QStringLiteral("“gone.csv” is no longer there, so it wasn't saved. Use Export to "
                              "keep your edits in a new file.");
        QTest::newRow("bytes that are no text")
            << true
            << QStringLiteral("The file's format couldn't be read "
                              "again.");
    }
    // Nothing is imported first; the save gets a path and made-up counts, so it has to find out by
    // itself that the file is absent or can't be read as text. Where the file is absent, the
    // folder must still be empty afterwards.
    void unreadable()
    {
        QFETCH(bool, there);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (there)
            writeFile(dir, QStringLiteral("gone.csv"), "a,b\n\377\376,\375\n");
        QCOMPARE(failure(m_engine->save(
                     {.file = dir.filePath(QStringLiteral("gone.csv")), .rows = 1, .columns = 2})),
                 message);
        verifyClean(dir, there ? QStringList{QStringLiteral("gone.csv")} : QStringList());
    }

    // A file whose folder can't take the merged copy: the file stays as it was.
    void readOnlyFolder()
    {
        // Permission bits don't hold root back, so the save would succeed and there would be no
        // failure to look at.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("r.csv"), "a,b\n1,x\n");
        // Reading and entering stay allowed, so the file can still be opened; only creating,
        // renaming or removing entries is refused.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QString message = failure(m_engine->save(
            {.file = path, .edits = {{0, 1, QStringLiteral("y")}}, .rows = 1, .columns = 2}));
        // Given back before the first check, because a failing QVERIFY returns at once, and a
        // folder still locked couldn't be emptied when the temporary folder is removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Only the fact of a failure is checked here, not its wording. The lines after it make
        // sure that the file and the folder are as before.
        QVERIFY(message != QStringLiteral("(no error)"));
        QCOMPARE(contents(path), QByteArray("a,b\n1,x\n"));
        verifyClean(dir, {QStringLiteral("r.csv")});
    }
};

TESSARY_TEST(SaveTests);

#include "SaveTests.moc"
