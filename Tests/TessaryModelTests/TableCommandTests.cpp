/*
 * Runs the model's commands from start to finish and checks what they leave behind: bytes on disk,
 * tables in the engine, the list of sheets, notices and stored settings. Cases that need a model
 * build a fresh TestModel, where m-> reaches the model and m. the fixture's own dialogs, store and
 * folder. Replies to panels and alerts are queued in m.dialogs before the command that asks for
 * them; the command's result is then awaited, or polled for with until, and compared. Slots ending
 * in _data supply the rows for the slot of the same name. The query history and the untitled
 * folder are reached through statics, not through m.
 */
#include "Model/Queries/QueryLibrary.h"
#include "ModelSupport.h"
#include "SheetSupport.h"
#include "TestRegistry.h"
#include "Workbook/WorkbookWriter.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

// New and untitled tables, queries and summaries, renaming, closing and saving, through the
// real engine and sheets, with the dialogs answered by the test.
class TableCommandTests final : public QObject {
    Q_OBJECT

    static QByteArray read(const QString &path)
    {
        // A file that can't be opened reads as empty, so the comparison in the calling test fails
        // rather than this helper. Without the Text flag the line endings arrive as they are on
        // disk.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // Rows and source stay at the draft's defaults; the bytes in untitledFiles_data count on three
    // empty rows coming from them.
    static NewTableDraft draft(NewTableDraft::Format format)
    {
        NewTableDraft made;
        made.format = format;
        for (const QString &name :
             {QStringLiteral("name"), QStringLiteral("value"), QStringLiteral("notes")})
            made.columns.append({QUuid::createUuid(), name, NewTableDraft::Kind::text});
        return made;
    }

    // Tells which file system holds a path, so that savingUntitledMovesAcrossFileSystems can see
    // whether its save really crosses from one to another. 0 stands for a path that stat can't
    // reach.
    static dev_t device(const QString &path)
    {
        // The struct keyword is needed because stat is also the name of the function called next.
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return 0;
        return info.st_dev;
    }

private Q_SLOTS:
    void untitledFiles_data()
    {
        // An empty cell is nothing between delimiters in CSV and TSV, so three columns give two
        // delimiters a line; in JSON it is null. Each file has its column names and three rows.
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("csv") << int(NewTableDraft::Format::csv)
                             << QByteArray("name,value,notes\n,,\n,,\n,,\n");
        QTest::newRow("tsv") << int(NewTableDraft::Format::tsv)
                             << QByteArray("name\tvalue\tnotes\n\t\t\n\t\t\n\t\t\n");
        QTest::newRow("json") << int(NewTableDraft::Format::json)
                              << QByteArray(
                                     "[\n  {\"name\": null, \"value\": null, \"notes\": null},\n"
                                     "  {\"name\": null, \"value\": null, \"notes\": null},\n"
                                     "  {\"name\": null, \"value\": null, \"notes\": null}\n]\n");
    }
    void untitledFiles()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        TestModel m;
        await(m->createTable(draft(NewTableDraft::Format(format))));
        // Checked before the sheet, so that a failed creation reports its own text and not just a
        // missing sheet.
        QVERIFY2(!m->notice(), qPrintable(m->notice().value_or(QString())));
        Sheet *sheet = m->current();
        QVERIFY(sheet);
        QVERIFY(sheet->isUntitled());
        // Blank rows don't count as rows held, although rowCount is 3 below;
        // pastedRowsBecomeTheFile has the opposite case.
        QVERIFY(!sheet->holdsRows());
        QCOMPARE(read(*sheet->url()), bytes);
        QCOMPARE(QFileInfo(*sheet->url()).fileName(),
                 QStringLiteral("Untitled.") +
                     NewTableDraft::fileExtension(NewTableDraft::Format(format)));
        // The slash keeps a sibling folder whose name merely begins with the same text from
        // passing.
        QVERIFY(sheet->url()->startsWith(AppModel::untitledFolder() + u'/'));
        QVERIFY(AppModel::untitledFolder().startsWith(Platform::temporaryDirectory()));
        QCOMPARE(sheet->base().rowCount, 3);
        // Untitled tables are not reopened at the next launch, nor noted as recent.
        QVERIFY(m.store->value(QStringLiteral("openFiles")).toStringList().isEmpty());
        QVERIFY(m->recents().isEmpty());
        // The delimiter and header flag are found again from the path alone.
        // pastedRowsAreWhatTheirFileReads depends on this when it imports a written file a second
        // time.
        if (NewTableDraft::Format(format) == NewTableDraft::Format::tsv) {
            const ReadOptions kept = Sheet::keptOptions(*sheet->url());
            QCOMPARE(kept.delimiter, std::optional<QString>(QStringLiteral("\t")));
            QCOMPARE(kept.header, std::optional<bool>(true));
        }
    }

    void oldUntitledTablesGoAtLaunch()
    {
        const QDir root(AppModel::untitledFolder());
        // Makes a folder and sets its time back: 25 hours is 90000 seconds ago, 23 hours 82800.
        // The two ages lie an hour to either side of a day, so the age limit has to fall between
        // them.
        const auto folder = [&](const QString &name, qint64 hoursAgo) {
            QVERIFY(root.mkpath(name));
            const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600);
            const struct timespec times[2] = {{when.toSecsSinceEpoch(), 0},
                                              {when.toSecsSinceEpoch(), 0}};
            // utimensat takes the access time first and the modification time second; both are set
            // alike. The folder has to exist already, hence mkpath before it.
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(root.filePath(name)).constData(), times,
                                0) == 0);
        };
        folder(QStringLiteral("old"), 25);
        folder(QStringLiteral("young"), 23);
        {
            // Building a TestModel stands for a launch. One started with -renderWindow must leave
            // old folders alone, and it has to come first: after the ordinary launch below there
            // would be no old folder left to spare.
            TestModel automation({QStringLiteral("-renderWindow"), QStringLiteral("x")});
            QVERIFY(root.exists(QStringLiteral("old")));
        }
        {
            TestModel m;
            QVERIFY(!root.exists(QStringLiteral("old")));
            QVERIFY(root.exists(QStringLiteral("young")));
        }
        // The launch keeps this folder, so the test removes it itself; otherwise it would stay in
        // the untitled folder that other cases use too.
        QDir(root.filePath(QStringLiteral("young"))).removeRecursively();
    }

    void jsonColumnsTakeTheirKinds()
    {
        TestModel m;
        NewTableDraft made = draft(NewTableDraft::Format::json);
        // Becomes the fourth column, after name, value and notes. The rows hold nulls only, so the
        // types can't be guessed from values and have to come from the kinds.
        made.columns.append(
            {QUuid::createUuid(), QStringLiteral("day"), NewTableDraft::Kind::date});
        made.columns[1].kind = NewTableDraft::Kind::number;
        made.columns[2].kind = NewTableDraft::Kind::boolean;
        await(m->createTable(made));
        // Waits for the DATE type itself, not just for a sheet to appear. The size is tested
        // before at(3), which must not be called on a shorter list.
        until([&] {
            return m->current() && m->current()->base().columns.size() == 4 &&
                   m->current()->base().columns.at(3).type == QStringLiteral("DATE");
        });
        QStringList types;
        for (const ColumnInfo &column : m->current()->base().columns)
            types.append(column.type);
        QCOMPARE(types, (QStringList{QStringLiteral("VARCHAR"), QStringLiteral("DOUBLE"),
                                     QStringLiteral("BOOLEAN"), QStringLiteral("DATE")}));
    }

    // The names a new table's columns get: trimmed of blanks (not of line breaks), blanks
    // numbered, repeats suffixed, whatever characters the typed name holds.
    void draftNames_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("names");
        // The number is the column's position, not a count of blanks; here both give 1 and 2, and
        // the row with column_2 below tells them apart.
        QTest::newRow("blank and spaces")
            << QStringList{"", " ", "b"} << QStringList{"column_1", "column_2", "b"};
        // Names are compared without regard to case, yet each keeps the case it was typed in: the
        // second becomes total_2, the third TOTAL_3.
        QTest::newRow("repeats in any case") << QStringList{" Total ", " total ", " TOTAL "}
                                             << QStringList{"Total", "total_2", "TOTAL_3"};
        // A typed %1 would be replaced if the name were used as a pattern for QString::arg, so the
        // suffix has to be joined on some other way.
        QTest::newRow("a repeat holding %1")
            << QStringList{"a%1", "a%1", "%2"} << QStringList{"a%1", "a%1_2", "%2"};
        // No-break, ideographic and em spaces and the tab are trimmed like a plain space, while
        // the line feed after z stays.
        QTest::newRow("every blank, no line break")
            << QStringList{"\u00A0x\u3000", "\ty\u2003", "z\n"} << QStringList{"x", "y", "z\n"};
        // The second a takes a_2, so the typed a_2 finds its name gone. The suffix goes on the
        // name as typed, giving a_2_2 and not a_3.
        QTest::newRow("a suffixed name is taken too")
            << QStringList{"a", "a", "a_2"} << QStringList{"a", "a_2", "a_2_2"};
        // The blank is the second column and would be called column_2. That name is taken, so it
        // is suffixed like a typed repeat.
        QTest::newRow("a generated name is taken too")
            << QStringList{"column_2", ""} << QStringList{"column_2", "column_2_2"};
        // A lone line feed is not blank, so it is not replaced by a numbered name.
        QTest::newRow("line feeds kept as typed")
            << QStringList{"a\n", "\n", "\na"} << QStringList{"a\n", "\n", "\na"};
    }
    void draftNames()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, names);
        // Naming is a matter of the draft alone, so no model or engine is needed. The columns are
        // appended in the typed order, which decides who keeps a name and who gets a suffix.
        NewTableDraft made;
        for (const QString &name : typed)
            made.columns.append({QUuid::createUuid(), name, NewTableDraft::Kind::text});
        QCOMPARE(made.names(), names);
    }

    void secondUntitledIsNumbered()
    {
        TestModel m;
        // Begins with the same word but is not a numbered untitled table, so it must not push the
        // first new table to 2. The sequence is Untitled.csv, then Untitled 2.csv.
        m.file(QStringLiteral("Untitled notes.csv"), "a\n1\n");
        await(m->openFile(m.dir.filePath(QStringLiteral("Untitled notes.csv")), true, true));
        await(m->createTable(draft(NewTableDraft::Format::csv)));
        QCOMPARE(m->current()->title(), QStringLiteral("Untitled.csv"));
        await(m->createTable(draft(NewTableDraft::Format::csv)));
        QCOMPARE(m->current()->title(), QStringLiteral("Untitled 2.csv"));
    }

    void pastedRowsBecomeTheFile()
    {
        TestModel m;
        // A Markdown table. The rule under the header and the blanks around the cells belong to
        // the notation, so neither reaches the file: it holds a,b then 1,x then 2,y.
        m.dialogs.clipboard = QStringLiteral("| a | b |\n|---|---|\n| 1 | x |\n| 2 | y |\n");
        m->startNewTable(true);
        QVERIFY(m->newTable());
        // startNewTable only prepares a draft, which newTable() then offers; no sheet exists until
        // createTable is given it.
        QCOMPARE(m->newTable()->source, NewTableDraft::Source::clipboard);
        const QStringList before = tablesIn(*m->engine());
        await(m->createTable(*m->newTable()));
        Sheet *sheet = m->current();
        QVERIFY2(sheet, qPrintable(m->notice().value_or(QString())));
        QVERIFY(sheet->holdsRows());
        QCOMPARE(read(*sheet->url()), QByteArray("a,b\n1,x\n2,y\n"));
        // The pasted text must not be left beside the table in the table's own folder.
        QVERIFY(!QFileInfo::exists(
            QFileInfo(*sheet->url()).dir().filePath(QStringLiteral("pasted.txt"))));
        // The engine's tables with _pasted_ in their names may go a little after the command has
        // finished, so their absence is polled for and then asserted.
        until([&] { return tablesIn(*m->engine()).filter(QStringLiteral("_pasted_")).isEmpty(); });
        QVERIFY(tablesIn(*m->engine()).filter(QStringLiteral("_pasted_")).isEmpty());
        Q_UNUSED(before);
    }

    // A table made from pasted rows is the table its file opens as: the same names, types and
    // values in the same order, in every format.
    void pastedRowsAreWhatTheirFileReads_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("types");
        // The cells are chosen to go wrong easily: a comma and quotes that CSV must quote, 1.0 and
        // -3 in a column that has to stay DOUBLE, a time of 00:00, and a last column with nothing
        // in it.
        const QString mixed = QStringLiteral("id\tname\tamount\tday\tat\tnote\n"
                                             "1\tAda\t1.0\t2026-01-05\t10:30\t\n"
                                             "2\tBob, Jr.\t2.5\t2026-12-31\t11:45\t\n"
                                             "3\tsay \"hi\"\t-3\t2025-07-22\t00:00\t\n");
        const QStringList typed = {"BIGINT", "VARCHAR", "DOUBLE", "DATE", "TIME", "VARCHAR"};
        // Past the rows DuckDB's guess looks at, one row has a field more than the header: the
        // paste is read as text only, and its file, where every row fits, with numbers.
        QString ragged = QStringLiteral("a\tb\n");
        // DuckDB samples 20480 rows by default when it guesses a file's layout, so 25000 regular
        // rows put the odd one well beyond that.
        for (int row = 0; row < 25000; ++row)
            ragged += QString::number(row) + u'\t' + QString::number(row * 2) + u'\n';
        ragged += QStringLiteral("7\t8\t9\n");
        using F = NewTableDraft::Format;
        QTest::newRow("csv") << int(F::csv) << mixed << typed;
        QTest::newRow("tsv") << int(F::tsv) << mixed << typed;
        QStringList json = typed;
        // DuckDB gives a JSON field that is null throughout the type JSON, where the empty column
        // of a CSV or TSV becomes VARCHAR. The other five types are the same in all three formats.
        json.last() = QStringLiteral("JSON");
        QTest::newRow("json: a column of nulls") << int(F::json) << mixed << json;
        QTest::newRow("csv: a field too many, late")
            << int(F::csv) << ragged << QStringList{"BIGINT", "BIGINT"};
        QTest::newRow("tsv: a field too many, late")
            << int(F::tsv) << ragged << QStringList{"BIGINT", "BIGINT"};
    }
    void pastedRowsAreWhatTheirFileReads()
    {
        QFETCH(int, format);
        QFETCH(QString, pasted);
        QFETCH(QStringList, types);
        TestModel m;
        m.dialogs.clipboard = pasted;
        m->startNewTable(true);
        QVERIFY(m->newTable() && m->newTable()->pasted);
        // A copy, so the format can be changed without touching the model's own draft. The local
        // name hides the static helper draft().
        NewTableDraft draft = *m->newTable();
        draft.format = NewTableDraft::Format(format);
        await(m->createTable(draft));
        Sheet *sheet = m->current();
        QVERIFY2(sheet, qPrintable(m->notice().value_or(QString())));
        Engine &engine = *m->engine();
        // Imports the file just written as a second table, with the options kept for its path, so
        // both versions sit in one engine and can be compared.
        const Relation read = await(engine.importFile(*sheet->url(), QStringLiteral("read_back"),
                                                      Sheet::keptOptions(*sheet->url())));
        QStringList found;
        for (const ColumnInfo &column : sheet->base().columns)
            found.append(column.type);
        // Compared with the written-out list first: if the sheet and the table read back were
        // wrong in the same way, comparing them with each other would not show it.
        QCOMPARE(found, types);
        QCOMPARE(sheet->base().columns, read.columns);
        QCOMPARE(sheet->base().rowCount, read.rowCount);
        const qint64 rows = read.rowCount;
        // One page from row 0 takes in the whole table on both sides, so the order of rows is
        // compared along with their values.
        QVERIFY(await(engine.page(sheet->base().name, 0, rows)) ==
                await(engine.page(read.name, 0, rows)));
    }

    void clipboardWithNothingOpensEmptyRows()
    {
        TestModel m;
        // The test's clipboard has been given nothing. Asking for pasted rows then falls back to
        // an empty draft of three columns and three rows instead of failing.
        m->startNewTable(true);
        QCOMPARE(m->newTable()->source, NewTableDraft::Source::empty);
        QCOMPARE(m->newTable()->columns.size(), 3);
        QCOMPARE(m->newTable()->rows, 3);
    }

    void savingUntitledMovesAcrossFileSystems()
    {
        TestModel m;
        if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            QSKIP("no /dev/shm here");
        // QTemporaryDir replaces the XXXXXX with characters of its own and removes the folder when
        // the test ends.
        QTemporaryDir shm(QStringLiteral("/dev/shm/tessary-test-XXXXXX"));
        QVERIFY(shm.isValid());
        await(m->createTable(draft(NewTableDraft::Format::csv)));
        Sheet *sheet = m->current();
        const QString untitled = *sheet->url();
        // Within one file system a plain rename would do, and the test would prove nothing about
        // copying; a rename can't cross from one to another.
        if (device(untitled) == device(shm.path()))
            QSKIP("the temporary folder is on /dev/shm already");
        // Read before the save, since the untitled file is gone afterwards.
        const QByteArray bytes = read(untitled);
        const QString destination = shm.filePath(QStringLiteral("kept.csv"));
        m.dialogs.saves.push_back(destination);
        QVERIFY(await(m->save(sheet)));
        QCOMPARE(m.dialogs.savePanels.last().name, QStringLiteral("Untitled.csv"));
        QCOMPARE(m.dialogs.savePanels.last().prompt, QStringLiteral("Save"));
        QCOMPARE(read(destination), bytes);
        QCOMPARE(sheet->url(), std::optional<QString>(destination));
        QCOMPARE(sheet->title(), QStringLiteral("kept.csv"));
        QVERIFY(!sheet->isUntitled());
        // The folder made for the untitled table goes too, not just the file in it.
        QVERIFY(!QFileInfo::exists(QFileInfo(untitled).absolutePath()));
        // Hidden files are counted so that a temporary file left over from the copy would show.
        // The one entry is kept.csv.
        QVERIFY(QDir(shm.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
        // Once saved, the table is an ordinary file: it is noted as recent and listed for
        // reopening, which untitledFiles shows is not so before.
        QCOMPARE(m->recents().first(), destination);
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList(),
                 QStringList{destination});
    }

    void savingUntitledOverAnExistingFileReplacesIt()
    {
        TestModel m;
        await(m->createTable(draft(NewTableDraft::Format::csv)));
        Sheet *sheet = m->current();
        const QByteArray bytes = read(*sheet->url());
        const QString destination = m.file(QStringLiteral("old.csv"), "old\n");
        // Leaves access to the owner alone, a mode new files don't usually get, so finding 0600
        // after the save points to the replaced file as its source.
        QVERIFY(QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner));
        m.dialogs.saves.push_back(destination);
        QVERIFY(await(m->save(sheet)));
        QCOMPARE(read(destination), bytes);
        // The file it replaced lends it who may read it, and nothing is left beside it.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(destination).constData(), &info), 0);
        // The mask drops the bits for the file's type and leaves the permissions.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        // Looks for a hidden temporary file named after the destination, such as one written first
        // and then moved into place.
        QCOMPARE(
            QDir(m.dir.path()).entryList({QStringLiteral(".old*")}, QDir::Hidden | QDir::Files),
            QStringList());
        // A cancelled panel changes nothing.
        await(m->createTable(draft(NewTableDraft::Format::csv)));
        // The single queued path went to the first save. With none left the panel counts as
        // cancelled, and save gives false.
        QVERIFY(!await(m->save(m->current())));
        QVERIFY(m->current()->isUntitled());
    }

    void queries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("rows");
        QTest::newRow("select") << QStringLiteral("select 42;") << true;
        // Blanks and extra semicolons around one query don't turn it into a statement or into
        // several: it still gives a result sheet.
        QTest::newRow("semicolons") << QStringLiteral("  SELECT 42 ;; ") << true;
        // Contains a SELECT but returns no rows to show, so it has to end without a relation and
        // without a sheet.
        QTest::newRow("statement") << QStringLiteral("CREATE TABLE t AS SELECT 1") << false;
    }
    void queries()
    {
        QFETCH(QString, sql);
        QFETCH(bool, rows);
        TestModel m;
        const std::optional<Relation> relation = await(m->run(sql));
        QVERIFY(!m->running());
        QVERIFY(!m->queryError());
        QVERIFY(m->queryNote());
        const QString note = *m->queryNote();
        // The time taken varies from run to run, so only its form is checked: whole milliseconds,
        // or seconds with two decimals, at the very end of the note.
        const QRegularExpression time(QStringLiteral("(\\d+ ms|\\d+\\.\\d\\d s)$"));
        QVERIFY2(time.match(note).hasMatch(), qPrintable(note));
        // The newest run comes first in the history.
        const QueryLibrary::Run last = QueryLibrary::shared().history().first();
        // Only the outer blanks go: the second row's text is kept as SELECT 42 ;; with its
        // semicolons.
        QCOMPARE(last.sql, sql.trimmed());
        QVERIFY(!last.failed);
        if (rows) {
            QVERIFY(relation);
            QCOMPARE(relation->name, QStringLiteral("query_result"));
            QVERIFY2(note.startsWith(QStringLiteral("1 rows in ")), qPrintable(note));
            QCOMPARE(m->current()->title(), QStringLiteral("Query Result"));
            QCOMPARE(last.rows, std::optional<qint64>(1));
        } else {
            QVERIFY(!relation);
            QVERIFY2(note.startsWith(QStringLiteral("Done in ")), qPrintable(note));
            QVERIFY(m->sheets().isEmpty());
            // A statement has no row count at all, which is kept apart from a query that found 0
            // rows.
            QCOMPARE(last.rows, std::nullopt);
        }
    }

    // A file's table saves what its window changed: a statement that would change it behind the
    // window is refused in a sentence, and the table and the file stay as they were; a copy of it
    // may be changed.
    void statementsLeaveAFilesTableAlone_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("update") << QStringLiteral("UPDATE people SET name = 'U' WHERE id = 1");
        // Capitals, quotes and the schema name must not hide the table: main."People" is still
        // people.
        QTest::newRow("delete, quoted and qualified")
            << QStringLiteral("delete from main.\"People\"");
        // The harmless query comes first, so a check of the first statement alone would let the
        // DROP through.
        QTest::newRow("behind a query") << QStringLiteral("SELECT 1; DROP TABLE people");
    }
    void statementsLeaveAFilesTableAlone()
    {
        QFETCH(QString, sql);
        TestModel m;
        const QByteArray bytes = "id,name\n1,Ada\n2,Bo\n";
        const QString path = m.file(QStringLiteral("people.csv"), bytes);
        Sheet *sheet = await(m->openFile(path, true, true));
        QCOMPARE(sheet->base().name, QStringLiteral("people"));
        // A statement that succeeds gives no relation either, so the refusal is proved by the
        // error and the history entry, not by this line.
        QVERIFY(!await(m->run(sql)));
        QVERIFY(!m->running());
        QCOMPARE(m->queryError(),
                 std::optional<QString>(QStringLiteral(
                     "“people” is the table of “people.csv”, open in Tessary: a statement may "
                     "read it but not change it, since saving writes only the changes made in the "
                     "window. To change it with SQL, make a copy first: CREATE TABLE my_copy AS "
                     "FROM \"people\".")));
        QVERIFY(QueryLibrary::shared().history().first().failed);
        // Asks the engine directly, past the check on statements. Ada,Bo rules out the update, the
        // deletion and the drop in one value.
        const Engine::ReadResult names = await(m->engine()->read(
            QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM people"), 10));
        QCOMPARE(names.rows.at(0).at(0), std::optional<QString>(QStringLiteral("Ada,Bo")));
        QCOMPARE(read(path), bytes);

        // The tables it keeps for the sheet, its undo's among them, are kept from statements too.
        QVERIFY(await(sheet->deleteRows(QList<qint64>{0})));
        // Deleting a row gives the sheet something to undo, and with it tables of its own for the
        // query below to find.
        QCOMPARE(sheet->base().rowCount, 1);
        // QString::arg fills in %1 and leaves doubled percent signs as they are, so an identifier
        // x gives '%%x%%'. LIKE reads that as x with any text around it.
        const Engine::ReadResult kept = await(m->engine()->read(
            QStringLiteral("SELECT table_name FROM duckdb_tables() WHERE table_name LIKE '%%%1%%'")
                .arg(sheet->identifier()),
            10));
        // Without this the loop could run over nothing and the test would pass with no refusal
        // tried.
        QVERIFY(!kept.rows.empty());
        for (const Row &row : kept.rows) {
            const QString name = row.at(0).value_or(QString());
            QVERIFY(!await(m->run(QStringLiteral("DROP TABLE \"%1\"").arg(name))));
            QCOMPARE(m->queryError(),
                     std::optional<QString>(
                         QStringLiteral("“%1” is kept by Tessary for “people.csv”, open in it (its "
                                        "undo and the order of its rows): a statement may read it "
                                        "but not change it.")
                             .arg(name)));
        }
        // Undo has to work after the refused drops, which shows that the tables it needs are still
        // there. The edit runs on after the call, so settle waits for the sheet before the rows
        // are counted.
        sheet->undo();
        settle(*sheet);
        QCOMPARE(sheet->base().rowCount, 2);

        QVERIFY(!await(m->run(QStringLiteral("CREATE TABLE my_copy AS FROM people"))));
        QVERIFY(!await(m->run(QStringLiteral("UPDATE my_copy SET name = 'U'"))));
        // The two calls above give no relation whether they succeed or fail; the absent error is
        // what shows that the copy could be changed.
        QVERIFY2(!m->queryError(), qPrintable(m->queryError().value_or(QString())));
        QVERIFY(m->queryNote()->startsWith(QStringLiteral("Done in ")));
        // Neither making nor changing the copy opens a sheet for it.
        QCOMPARE(m->sheets(), QList<Sheet *>{sheet});
    }

    void failedQueryKeepsTheEarlierResult()
    {
        TestModel m;
        await(m->run(QStringLiteral("select 1 as a")));
        Sheet *result = m->current();
        // A syntax error. It replaces the earlier note with an error but leaves the earlier
        // result's sheet open.
        QVERIFY(!await(m->run(QStringLiteral("select from where"))));
        QVERIFY(m->queryError());
        QVERIFY(!m->queryNote());
        QVERIFY(QueryLibrary::shared().history().first().failed);
        QCOMPARE(m->sheets(), QList<Sheet *>{result});
        // A second run keeps the one result sheet.
        await(m->run(QStringLiteral("select 1 as a union all select 2")));
        // The same Sheet object is filled again rather than replaced, so the pointer taken before
        // is still good and now shows two rows.
        QCOMPARE(m->sheets(), QList<Sheet *>{result});
        QCOMPARE(result->base().rowCount, 2);
        QVERIFY2(m->queryNote()->startsWith(QStringLiteral("2 rows in ")),
                 qPrintable(*m->queryNote()));
    }

    void runsGoOneAfterAnother()
    {
        TestModel m;
        // Both are asked for before either is awaited, so the second can arrive while the first is
        // at work. It must be neither refused nor mixed up with the first.
        auto first = m->run(QStringLiteral("select * from range(5)"));
        auto second = m->run(QStringLiteral("select * from range(7)"));
        const std::optional<Relation> a = await(std::move(first));
        const std::optional<Relation> b = await(std::move(second));
        QVERIFY(a && b);
        QCOMPARE(a->rowCount, 5);
        QCOMPARE(b->rowCount, 7);
        // The runs share one result sheet, which ends up with the rows of the later one.
        QCOMPARE(m->current()->base().rowCount, 7);
        QVERIFY(!m->queryError());
    }

    void runQueryIgnoresBlankText()
    {
        TestModel m;
        // The history is shared, so it is compared with its own earlier size rather than with 0.
        const qsizetype before = QueryLibrary::shared().history().size();
        m->setSql(QStringLiteral("  \n "));
        m->runQuery();
        QVERIFY(!m->running());
        QCOMPARE(QueryLibrary::shared().history().size(), before);
    }

    void durations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.4 ms") << 0.0004 << QStringLiteral("0 ms");
        // The unit is chosen before rounding: 0.9996 is under one second, so it stays in
        // milliseconds and rounds up to 1000 ms, not 1.00 s.
        QTest::newRow("999.6 ms") << 0.9996 << QStringLiteral("1000 ms");
        QTest::newRow("1 s") << 1.0 << QStringLiteral("1.00 s");
        // Seconds are rounded, not cut, to two decimals: 12.3456 gives 12.35.
        QTest::newRow("12.3456 s") << 12.3456 << QStringLiteral("12.35 s");
    }
    void durations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(AppModel::duration(seconds), text);
    }

    void summariesAreNumbered()
    {
        TestModel m;
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("s.csv"), "a,b\n1,2\n3,4\n"), true, true));
        // Two requests in a row with no wait between them must still get different table names.
        // The number is in the table's name only; the title below goes without it.
        m->summarize(sheet);
        m->summarize(sheet);
        until([&] { return m->sheets().size() == 3; });
        QCOMPARE(m->sheets().at(1)->base().name, QStringLiteral("_summary_1"));
        QCOMPARE(m->sheets().at(2)->base().name, QStringLiteral("_summary_2"));
        QCOMPARE(m->sheets().at(2)->title(), QStringLiteral("Summary s.csv"));
    }

    void renameMovesTheFile()
    {
        TestModel m;
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("sales.csv"), "a\n1\n"), true, true));
        // The outer blanks are trimmed, the slash becomes a hyphen because it would otherwise name
        // a folder, and the .csv ending is kept though it wasn't typed.
        m->rename(sheet, QStringLiteral(" q1/q2 "));
        QCOMPARE(sheet->title(), QStringLiteral("q1-q2.csv"));
        QCOMPARE(sheet->url(), std::optional<QString>(m.dir.filePath(QStringLiteral("q1-q2.csv"))));
        QVERIFY(!QFileInfo::exists(m.dir.filePath(QStringLiteral("sales.csv"))));
        // The new path takes the old one's place in both lists; the old path would point to a file
        // that is no longer there.
        QCOMPARE(m->recents(), QStringList{*sheet->url()});
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList(),
                 QStringList{*sheet->url()});
    }

    void renameNeverReplacesAnotherFile()
    {
        TestModel m;
        // Counts on a file system that tells capitals apart, where sales.csv and Sales.csv are two
        // files.
        const QString other = m.file(QStringLiteral("sales.csv"), "other\n");
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("Sales.csv"), "a\n1\n"), true, true));
        // The ending is added before the clash is looked for, so typing sales collides with
        // sales.csv. Both files must keep their bytes.
        m->rename(sheet, QStringLiteral("sales"));
        QCOMPARE(*m->notice(),
                 QStringLiteral("There is already a file called sales.csv in that folder."));
        QCOMPARE(sheet->title(), QStringLiteral("Sales.csv"));
        QCOMPARE(read(other), QByteArray("other\n"));
        QCOMPARE(read(m.dir.filePath(QStringLiteral("Sales.csv"))), QByteArray("a\n1\n"));
        // Without the other file, a change of letter case alone is carried out.
        QFile::remove(other);
        // A typed ending is not doubled: sales and sales.csv both lead to sales.csv.
        m->rename(sheet, QStringLiteral("sales.csv"));
        QCOMPARE(sheet->title(), QStringLiteral("sales.csv"));
        QCOMPARE(read(m.dir.filePath(QStringLiteral("sales.csv"))), QByteArray("a\n1\n"));
    }

    void renameOfAQueryResultChangesOnlyItsTitle()
    {
        TestModel m;
        await(m->run(QStringLiteral("select 1")));
        // A result has no file, so there is no ending to add and nothing to move.
        m->rename(m->current(), QStringLiteral("Mine"));
        QCOMPARE(m->current()->title(), QStringLiteral("Mine"));
        // The next run fills the same sheet again, and a title the user gave has to outlast that.
        await(m->run(QStringLiteral("select 1 union all select 2")));
        QCOMPARE(m->current()->title(), QStringLiteral("Mine"));
        QCOMPARE(m->current()->base().rowCount, 2);
    }

    void renameOfAnUntitledTableKeepsItsFile()
    {
        TestModel m;
        await(m->createTable(draft(NewTableDraft::Format::csv)));
        Sheet *sheet = m->current();
        const QString file = *sheet->url();
        m->rename(sheet, QStringLiteral("plans"));
        QCOMPARE(sheet->title(), QStringLiteral("plans.csv"));
        // The title changes and gains its ending, but the file stays where it was in the untitled
        // folder.
        QCOMPARE(*sheet->url(), file);
    }

    void closeAsksOnlyWithPendingWork()
    {
        TestModel m;
        Sheet *a = await(m->openFile(m.file(QStringLiteral("a.csv"), "a\n1\n"), true, true));
        Sheet *b = await(m->openFile(m.file(QStringLiteral("b.csv"), "a\n1\n"), true, true));
        // Noted now, because b must not be used once it is closed.
        const QString table = b->base().name;
        m->setSelection(a->id());
        await(m->close(b));
        QVERIFY(m.dialogs.alerts.isEmpty());
        QCOMPARE(m->sheets(), QList<Sheet *>{a});
        QCOMPARE(m->current(), a);
        // The closed sheet's table may leave the engine a little after close has finished.
        until([&] { return !tablesIn(*m->engine()).contains(table); });
        QVERIFY(!tablesIn(*m->engine()).contains(table));
        await(m->close(a));
        QVERIFY(m->sheets().isEmpty());
        QVERIFY(!m->selection());
    }

    void closeAlertTexts()
    {
        TestModel m;
        m.dialogs.clipboard = QStringLiteral("a\tb\n1\t2\n");
        m->startNewTable(true);
        await(m->createTable(*m->newTable()));
        Sheet *pasted = m->current();
        const QString folder = QFileInfo(*pasted->url()).absolutePath();
        // Answers are positions among the alert's buttons: 0 is Save, 1 Cancel and 2 Don't Save.
        // The same numbers serve in the other closing tests.
        m.dialogs.answers = {1};
        await(m->close(pasted));
        QCOMPARE(m.dialogs.alerts.size(), 1);
        QCOMPARE(m.dialogs.alerts.last().message,
                 QStringLiteral("Do you want to save Untitled.csv?"));
        QCOMPARE(
            m.dialogs.alerts.last().informative,
            QStringLiteral("It hasn't been saved yet, and will be lost if you don't save it."));
        QCOMPARE(m.dialogs.alerts.last().buttons,
                 (QStringList{QStringLiteral("Save"), QStringLiteral("Cancel"),
                              QStringLiteral("Don't Save")}));
        QCOMPARE(m->sheets().size(), 1);
        // Save with the panel cancelled keeps it open; Don't Save closes it and its folder.
        m.dialogs.answers = {0};
        // No path is queued in m.dialogs.saves, so choosing Save leads to a panel that is
        // cancelled, and the table must not be lost by that.
        await(m->close(pasted));
        QCOMPARE(m->sheets().size(), 1);
        m.dialogs.answers = {2};
        await(m->close(pasted));
        QVERIFY(m->sheets().isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
    }

    void closeAlertCountsChanges()
    {
        TestModel m;
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("e.csv"), "a\n1\n2\n3\n"), true, true));
        await(sheet->edit(0, 0, QStringLiteral("9")));
        // One Cancel for each of the two closes below. Cancelling keeps the edits, so the count
        // goes on from 1 to 3 instead of starting again.
        m.dialogs.answers = {1, 1};
        await(m->close(sheet));
        QCOMPARE(m.dialogs.alerts.last().message,
                 QStringLiteral("Do you want to save the changes to e.csv?"));
        QCOMPARE(m.dialogs.alerts.last().informative,
                 QStringLiteral("1 change will be lost if you don't save."));
        await(sheet->edit(1, 0, QStringLiteral("8")));
        await(sheet->edit(2, 0, QStringLiteral("7")));
        await(m->close(sheet));
        QCOMPARE(m.dialogs.alerts.last().informative,
                 QStringLiteral("3 changes will be lost if you don't save."));
        QCOMPARE(m->sheets().size(), 1);
    }

    // Save writes the sheet's edits into its own file and starts its change log afresh.
    void saveWritesTheEdits()
    {
        TestModel m;
        // Lines end in CR LF, and the save has to keep them: only y may differ in the result.
        const QString path = m.file(QStringLiteral("s.csv"), "a,b\r\n1,x\r\n2,y\r\n");
        Sheet *sheet = await(m->openFile(path, true, true));
        // Rows and columns count from 0 and the header is not a row, so this is the cell holding
        // y.
        await(sheet->edit(1, 1, QStringLiteral("z")));
        QVERIFY(await(m->save(sheet)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("a,b\r\n1,x\r\n2,z\r\n"));
        QVERIFY(sheet->changes().isEmpty());
        QVERIFY(!sheet->error());
    }

    void closeAllAsksForEachSheetWithWork()
    {
        TestModel m;
        Sheet *a = await(m->openFile(m.file(QStringLiteral("a.csv"), "a\n1\n"), true, true));
        Sheet *b = await(m->openFile(m.file(QStringLiteral("b.csv"), "a\n1\n"), true, true));
        await(m->openFile(m.file(QStringLiteral("c.csv"), "a\n1\n"), true, true));
        await(a->edit(0, 0, QStringLiteral("2")));
        await(b->edit(0, 0, QStringLiteral("2")));
        // Don't Save for a, then Cancel for b. The third sheet has no edits and closes without an
        // alert, so two answers are enough and b alone remains.
        m.dialogs.answers = {2, 1};
        await(m->closeAll());
        QCOMPARE(m.dialogs.alerts.size(), 2);
        QCOMPARE(m->sheets(), QList<Sheet *>{b});
        QCOMPARE(m->current(), b);
    }

    void reworkNeedsASheetThatSaves()
    {
        TestModel m;
        await(m->run(QStringLiteral("select 1 as a")));
        // A query result has no file to save to, so the request is turned down and nothing opens.
        m->rework(m->current(), {Rework::Tool::split, 0});
        QVERIFY(!m->reworking());
        Sheet *file = await(m->openFile(m.file(QStringLiteral("w.csv"), "a\n1\n"), true, true));
        // An earlier failure, set to show that opening the tool clears it.
        file->setError(QStringLiteral("old"));
        m->rework(file, {Rework::Tool::split, 0});
        QVERIFY(m->reworking());
        QCOMPARE(m->reworking()->sheet.data(), file);
        QVERIFY(!file->error());
    }

    // A position from outside (a stale menu, automation's settings) must name a column of the
    // table, hidden ones counted; only Remove Duplicates opens without one.
    void reworkNeedsAColumnTheTableHas_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<std::optional<int>>("column");
        QTest::addColumn<bool>("opens");
        using T = Rework::Tool;
        // The table has columns 0 to 2, so 2 is the last that is accepted and 3 and -1 lie just
        // outside.
        QTest::newRow("repeats without a column")
            << int(T::repeats) << std::optional<int>() << true;
        QTest::newRow("repeats on the last") << int(T::repeats) << std::optional(2) << true;
        QTest::newRow("repeats past the last") << int(T::repeats) << std::optional(3) << false;
        QTest::newRow("split on the first") << int(T::split) << std::optional(0) << true;
        QTest::newRow("split before the first") << int(T::split) << std::optional(-1) << false;
        QTest::newRow("split without a column") << int(T::split) << std::optional<int>() << false;
        QTest::newRow("join past the last") << int(T::join) << std::optional(3) << false;
        QTest::newRow("dates far out") << int(T::dates) << std::optional(1000) << false;
        // Column 1 is b, which the test hides. Positions count in the whole table, not among the
        // visible columns, so it is still found.
        QTest::newRow("dates on a hidden one") << int(T::dates) << std::optional(1) << true;
    }
    void reworkNeedsAColumnTheTableHas()
    {
        QFETCH(int, tool);
        QFETCH(std::optional<int>, column);
        QFETCH(bool, opens);
        TestModel m;
        Sheet *file =
            await(m->openFile(m.file(QStringLiteral("w.csv"), "a,b,c\n1,2,3\n"), true, true));
        file->setHidden({QStringLiteral("b")});
        file->setError(QStringLiteral("old"));
        // Accepted requests clear the error set just above, while refused ones keep it; the two
        // checks that follow are therefore opposites.
        m->rework(file, {Rework::Tool(tool), column});
        QCOMPARE(m->reworking().has_value(), opens);
        // A request refused leaves the table's failure as it was.
        QCOMPARE(file->error().has_value(), !opens);
    }

    void closingATableEndsItsRework()
    {
        TestModel m;
        Sheet *a = await(m->openFile(m.file(QStringLiteral("a.csv"), "a\n1\n"), true, true));
        Sheet *b = await(m->openFile(m.file(QStringLiteral("b.csv"), "a\n1\n"), true, true));
        m->rework(a, {Rework::Tool::split, 0});
        // Closing another table must leave the rework of a open; closing a itself ends it.
        await(m->close(b));
        QVERIFY(m->reworking());
        await(m->close(a));
        QVERIFY(!m->reworking());
    }

    void workbookCopyRefusesTheWorkbookByIdentity()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        {
            // Builds a small workbook for the test to open. The block ends the writer's life
            // before the model reads the file.
            WorkbookWriter writer;
            writer.begin(QStringLiteral("Jan"), {{QStringLiteral("a"), QStringLiteral("VARCHAR")}});
            writer.add({{QStringLiteral("x")}});
            writer.finish(path);
        }
        const QString link = m.dir.filePath(QStringLiteral("link.xlsx"));
        // A symbolic link: another name for the same file. Comparing paths would not notice, and
        // saving through it would overwrite the original.
        QVERIFY(QFile::link(path, link));
        Sheet *sheet = await(m->openFile(path, true, true));
        QCOMPARE(sheet->title(), QStringLiteral("Budget.xlsx"));
        m.dialogs.saves = {link};
        QVERIFY(!await(m->save(sheet)));
        QCOMPARE(*sheet->error(),
                 QStringLiteral("Choose another name: the original workbook is left as it is."));
        // The refused path must not be remembered as the sheet's copy, or later saves would go
        // there without asking.
        QVERIFY(!sheet->copy());
        const Dialogs::SavePanel panel = m.dialogs.savePanels.last();
        QCOMPARE(panel.name, QStringLiteral("Budget edited.xlsx"));
        QCOMPARE(panel.folder, std::optional<QString>(m.dir.path()));
        QCOMPARE(panel.message, QStringLiteral("Tessary saves this table as a workbook of its own. "
                                               "The original keeps its formulas, formatting and "
                                               "other sheets."));
    }

    void workbookSheetsShareOneCopy()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Two.xlsx"));
        {
            WorkbookWriter writer;
            for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
                writer.begin(name, {{QStringLiteral("a"), QStringLiteral("VARCHAR")}});
                writer.add({{QStringLiteral("x")}});
            }
            writer.finish(path);
        }
        Sheet *first = await(m->openFile(path, true, true));
        // Opening the workbook opens a sheet for each of its two sheets, in their order.
        Sheet *second = m->sheets().at(1);
        // A cancelled panel: nothing is set, nothing written.
        QVERIFY(!await(m->save(first)));
        QVERIFY(!first->copy());
        QCOMPARE(m.dialogs.savePanels.last().message,
                 QStringLiteral("Tessary saves the 2 sheets as a workbook of their own, your edits "
                                "in them. The original keeps its formulas and formatting."));
        const QString copy = m.dir.filePath(QStringLiteral("Two edited.xlsx"));
        m.dialogs.saves = {copy};
        // One panel settles the destination for the whole workbook: the second sheet gets the same
        // copy without being asked.
        await(m->save(first));
        QCOMPARE(first->copy(), std::optional<QString>(copy));
        QCOMPARE(second->copy(), std::optional<QString>(copy));
        // Counted before the second save, which must go to the known copy without showing another
        // panel.
        const qsizetype asked = m.dialogs.savePanels.size();
        await(m->save(second));
        QCOMPARE(m.dialogs.savePanels.size(), asked);
        // Closing with Save chosen and the panel cancelled keeps an edited sheet open.
        await(first->edit(0, 0, QStringLiteral("y")));
        // Forgets the copy on both sheets, so that Save has to ask for a destination again; with
        // no path queued that panel is cancelled.
        first->setCopy(std::nullopt);
        second->setCopy(std::nullopt);
        m.dialogs.answers = {0};
        await(m->close(first));
        QCOMPARE(m->sheets().size(), 2);
    }

    void reloadReadsTheFileAgain()
    {
        TestModel m;
        const QString path = m.file(QStringLiteral("r.csv"), "a\n1\n");
        Sheet *sheet = await(m->openFile(path, true, true));
        // Writes over the same file from outside the model, so the sheet still shows one row until
        // it is reloaded.
        m.file(QStringLiteral("r.csv"), "a\n1\n2\n3\n");
        await(m->reload(sheet));
        QCOMPARE(sheet->base().rowCount, 3);
        // Reloading fills the same Sheet again and doesn't open a second one.
        QCOMPARE(m->sheets(), QList<Sheet *>{sheet});
        QVERIFY(!sheet->error());
    }

    void selectedRowsAsTextAndAsAFile()
    {
        TestModel m;
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("sales.csv"), "a,b\n1,x\n2,y\n"), true, true));
        // With no rows selected nothing is copied, and the clipboard is left untouched rather than
        // emptied or given the header alone.
        await(m->copyRows(sheet, RowText::Format::csv));
        QVERIFY(!m.dialogs.clipboard);
        // Position 1 is the second row, 2,y. On the clipboard the text has no final line break,
        // while the exported file ends with one.
        sheet->setSelection({1});
        await(m->copyRows(sheet, RowText::Format::csv));
        QCOMPARE(m.dialogs.clipboard, std::optional<QString>(QStringLiteral("a,b\n2,y")));
        const QString to = m.dir.filePath(QStringLiteral("picked.csv"));
        m.dialogs.saves = {to};
        await(m->exportRows(sheet));
        QCOMPARE(m.dialogs.savePanels.last().name, QStringLiteral("sales 1 rows.csv"));
        QCOMPARE(read(to), QByteArray("a,b\n2,y\n"));
    }

    void exportProposesTheFilteredName()
    {
        TestModel m;
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("sales.csv"), "a,b\n1,2\n"), true, true));
        // No path is queued, so the export is cancelled; this call serves to see the name
        // proposed, which takes its ending from the format.
        await(m->exported(sheet, Engine::ExportFormat::parquet));
        QCOMPARE(m.dialogs.savePanels.last().name, QStringLiteral("sales.parquet"));
        const QString to = m.dir.filePath(QStringLiteral("out.csv"));
        m.dialogs.saves = {to};
        // Hidden columns are left out of the export, both name and values: a,b over 1,2 becomes b
        // over 2.
        sheet->setHidden({QStringLiteral("a")});
        await(m->exported(sheet, Engine::ExportFormat::csv));
        QVERIFY(!m->notice());
        QCOMPARE(read(to), QByteArray("b\n2\n"));
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a source file here, and
// moc's code needs the full class above it.
TESSARY_TEST(TableCommandTests);
#include "TableCommandTests.moc"
