/*
 * Exercises saving end to end: a test puts a file in a fresh folder, opens it as a sheet, changes
 * it, awaits the save and then compares the file's bytes, the folder's listing and the sheet's own
 * state. Refused saves are held to the same checks, so the file has to stay as it was found and
 * the edits have to stay in the log. The tests share one engine and one temporary directory, and a
 * counter keeps their folders and table names apart. A file must therefore be made before the
 * sheet over it is opened, because opening takes its name from that counter.
 */
#include "EngineHold.h"
#include "Model/App/AppModel.h"
#include "ModelSupport.h"
#include "Platform/Defaults.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A file that can't be opened gives the text "(missing)" instead of empty bytes, so a comparison
// tells a lost file from an emptied one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

// Every name in a folder, hidden ones too, as `ls -a` lists them less "." and "..".
QStringList everything(const QString &folder)
{
    // The Hidden flag matters most here: a temporary file left behind under a dotted name would
    // otherwise escape the checks that a save leaves nothing beside the file.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    // Sorting by plain character order makes the listing comparable with a fixed list. "book
    // edited.xlsx" comes before "book.xlsx", since a space sorts before a dot.
    names.sort();
    return names;
}

// Another program's write into the file, in place.
void rewrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes may sit in QFile's buffer until it closes at the end of this function, so the
    // change is on disk once the call returns.
    file.write(bytes);
}

// Gives the permission bits without the file type: a regular file whose st_mode is 0100640 yields
// 0640. A failed stat gives 0, which matches none of the modes the tests expect.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Rows and columns count from 0 in the tests and the header isn't a row, so cell (1, 1) is "Bea"
// and cell (0, 1) is "Ann".
const QByteArray people = "id,name,city,score\n1,Ann,Rome,10\n2,Bea,Oslo,20\n3,Cy,Rome,30\n";

// Written by hand: two-space indent, a space before each colon, keys in an odd order.
const QByteArray styled = "[\n"
                          "  {\"name\" : \"Ann\", \"id\" : 1, \"tags\" : [\"a\", \"b\"]},\n"
                          "  {\"name\" : \"Bea\", \"id\" : 2, \"tags\" : []},\n"
                          "  {\"name\" : \"Cy\", \"id\" : 3, \"tags\" : [\"c\"]}\n"
                          "]\n";

} // namespace

// Saving a sheet into its own file by the file's kind, and its refusals, through the real
// engine and real files in a folder of the test's own.
class SheetSaveTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Removed with all it holds when the test object goes, so the tests leave their folders
    // uncleaned.
    QTemporaryDir m_dir;
    // Raised by folder() and then read by open(), so the fourth folder is "f4" and the sheet
    // opened next is named "saved_4".
    int m_files = 0;

    // A folder of one test's own, so a listing shows only what the save left there.
    QString folder()
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1").arg(++m_files));
        QDir().mkpath(path);
        return path;
    }

    // A failure here ends the whole run through qFatal, because QVERIFY returns without a value
    // and can't be used in a function that returns a path. The file is closed on return, so a
    // sheet can be opened on it at once.
    QString newFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder() + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("can't write %s", qPrintable(path));
        return path;
    }

    // Call it after newFile() or folder(), and once for each of them: the name depends on the
    // counter alone, so two calls in a row would pass the same name twice.
    OpenSheet open(const QString &path)
    {
        return OpenSheet(*m_engine, path, QStringLiteral("saved_%1").arg(m_files));
    }

private Q_SLOTS:
    // The plain case: one edited cell changes "Bea" to "Bo" in the file and leaves the other bytes
    // alone. The sheet must then look freshly opened, with empty logs, no error and nothing to
    // undo.
    void delimitedEdit()
    {
        const QString path = newFile(QStringLiteral("people.csv"), people);
        OpenSheet s = open(path);
        await(s->edit(1, 1, QStringLiteral("Bo")));
        QVERIFY(await(s->save({})));
        QCOMPARE(contents(path),
                 QByteArray("id,name,city,score\n1,Ann,Rome,10\n2,Bo,Oslo,20\n3,Cy,Rome,30\n"));
        QVERIFY(s->changes().isEmpty());
        QVERIFY(s->undone().isEmpty());
        QVERIFY(!s->saving());
        QVERIFY(!s->error());
        // The recorded date has to be that of the file just written, not the one it had when it
        // was opened.
        QCOMPARE(s->modified(), FileWatch::date(path));
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList{"people.csv"});
        // The undo manager keeps no step of the saved log: Undo offers nothing to take back.
        QVERIFY(!s.undo->canUndo());
        QVERIFY(!s.undo->canRedo());
        // Undo is called although it offers nothing, to show that the saved value stays "Bo"
        // rather than going back to "Bea".
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")).value(1), QStringLiteral("Bo"));
        // The next edit is a step again.
        await(s->edit(2, 1, QStringLiteral("Cyd")));
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Edit Cell"));
    }

    // With an empty log, save succeeds without writing, even though another program has added a
    // line since the sheet was opened. The added line surviving is the proof: writing the sheet
    // back would have dropped it. With an edit in the log the same change on disk is refused, as
    // changedOnDiskRefuses shows.
    void nothingToSaveIsSaved()
    {
        const QString path = newFile(QStringLiteral("people.csv"), people);
        OpenSheet s = open(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("4,Dee,Kyiv,40\n");
        // Closing flushes the added line, so the save meets the changed file and not one still
        // waiting in a buffer.
        file.close();
        QVERIFY(await(s->save({})));
        QVERIFY(!s->error());
        QCOMPARE(contents(path), people + "4,Dee,Kyiv,40\n");
    }

    void changedOnDiskRefuses()
    {
        const QString path = newFile(QStringLiteral("people.csv"), people);
        OpenSheet s = open(path);
        await(s->edit(0, 1, QStringLiteral("Ada")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("4,Dee,Kyiv,40\n");
        file.close();
        // Read after the other program's line is added, so the later comparison shows that its
        // version survived the refused save, not merely the original text.
        const QByteArray changed = contents(path);
        s->keepMine(); // keeping one's edits on the banner doesn't make the save go through
        QVERIFY(!await(s->save({})));
        QCOMPARE(s->error(),
                 QStringLiteral("people.csv was changed by another app since you opened it, so "
                                "it wasn't saved. Use Export to keep your edits in a new file."));
        QVERIFY(!s->saving());
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(contents(path), changed);
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList{"people.csv"});
    }

    void deletedWhileOpen_data()
    {
        QTest::addColumn<QString>("name");
        // Where "name" stands differs by kind: the CSV and Parquet files begin with id, so it is
        // column 1, while the JSON records begin with name, so it is column 0.
        QTest::addColumn<int>("column");
        QTest::newRow("delimited") << "people.csv" << 1;
        QTest::newRow("JSON") << "people.json" << 0;
        QTest::newRow("Parquet") << "people.parquet" << 1;
    }
    // A file removed while open is not there to save into, and is not made again.
    void deletedWhileOpen()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        QString path;
        // Parquet is a binary format, so the engine writes this file from a query instead of
        // newFile() writing literal bytes.
        if (name.endsWith(QLatin1StringView(".parquet"))) {
            path = folder() + u'/' + name;
            await(m_engine->execute(
                QStringLiteral("COPY (SELECT * FROM (VALUES (1, 'Ann'), (2, 'Bea')) t(id, name)) "
                               "TO %1 (FORMAT parquet)")
                    .arg(Engine::literal(path))));
        } else {
            path = newFile(name, name.endsWith(QLatin1StringView(".json")) ? styled : people);
        }
        OpenSheet s = open(path);
        await(s->edit(0, column, QStringLiteral("Ada")));
        QVERIFY(QFile::remove(path));
        QVERIFY(!await(s->save({})));
        QCOMPARE(s->error(), QStringLiteral("“%1” is no longer there, so it wasn't saved. Use "
                                            "Export to keep your edits in a new file.")
                                 .arg(name));
        QVERIFY(!s->saving());
        QCOMPARE(s->changes().size(), 1);
        // An empty listing covers two things at once: the deleted file wasn't made again, and no
        // temporary file stayed behind.
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList());
    }

    // Refusals found while writing: the file as it was, nothing beside it, the edits kept.
    void writerRefusalLeavesFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("changed");
        // An empty message means that an error is required but its wording isn't compared, as in
        // the CSV case.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("column");
        // The replacement is still valid JSON, but it holds one record where the sheet was opened
        // on three, so the edits can't be matched to it.
        QTest::newRow("JSON records")
            << "people.json" << styled << QByteArray("[{\"name\": \"Ann\", \"id\": 1}]\n")
            << "The file no longer reads as the same 3 records, so it "
               "wasn't saved. Use Export to keep your edits in a new "
               "file."
            << 0;
        QTest::newRow("CSV rows") << "people.csv" << people
                                  << QByteArray("id,name,city,score\n1,Ann,Rome,10\n") << "" << 1;
    }
    void writerRefusalLeavesFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, changed);
        QFETCH(QString, message);
        QFETCH(int, column);
        const QString path = newFile(name, original);
        OpenSheet s = open(path);
        await(s->edit(0, column, QStringLiteral("Ada")));
        // The file changes past the save's own check, while the writer waits for the engine:
        // only its contents tell.
        EngineHold hold(*m_engine);
        // The order is what makes the case: the save is started but not awaited, the file is
        // rewritten while the engine is held, and only then is the hold released. Rewriting before
        // the save began would test the earlier check, the one changedOnDiskRefuses covers.
        auto saving = s->save({});
        QVERIFY(s->saving());
        rewrite(path, changed);
        hold.release();
        QVERIFY(!await(std::move(saving)));
        // Checked before the message is compared, since the comparison dereferences the optional
        // error.
        QVERIFY(s->error());
        if (!message.isEmpty())
            QCOMPARE(*s->error(), message);
        QVERIFY(!s->saving());
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(contents(path), changed);
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList{name});
        // A failed save keeps the log: undo still works.
        s.undo->undo();
        settle(*s.sheet);
        QVERIFY(s->changes().isEmpty());
    }

    // Who may read and write the file after a save: a file's own bits stay; a file its owner
    // may not write is left as it was, however open its folder; a new table's file, and the
    // folders it lives in, are the person's alone.
    void modesOfTheFile_data()
    {
        QTest::addColumn<int>("mode"); // the file's mode before; 0 for a new table of the model's
        QTest::addColumn<bool>("saves");
        QTest::newRow("a file of 0640") << 0640 << true;
        QTest::newRow("a read-only file (0444)") << 0444 << false;
        QTest::newRow("Untitled.csv") << 0 << true;
    }
    void modesOfTheFile()
    {
        QFETCH(int, mode);
        QFETCH(bool, saves);
        // Both owners are declared out here so that the one filled in a branch outlives it. The
        // plain sheet pointer used by the rest of the test points into whichever was filled.
        std::optional<TestModel> model;
        std::optional<OpenSheet> opened;
        Sheet *sheet = nullptr;
        QString path;
        if (mode == 0) {
            model.emplace();
            NewTableDraft draft;
            for (const QString &name : {QStringLiteral("name"), QStringLiteral("value")})
                draft.columns.append({QUuid::createUuid(), name, NewTableDraft::Kind::text});
            draft.rows = 2;
            await((*model)->createTable(draft));
            sheet = (*model)->current();
            // Stops the test before the url is dereferenced if no current sheet came of the draft.
            QVERIFY(sheet && sheet->isUntitled());
            path = *sheet->url();
            QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Untitled.csv"));
            QCOMPARE(modeOf(path), mode_t(0600));
            QCOMPARE(modeOf(QFileInfo(path).absolutePath()), mode_t(0700));
            QCOMPARE(modeOf(AppModel::untitledFolder()), mode_t(0700));
        } else {
            path = newFile(QStringLiteral("p.csv"), people);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
            opened.emplace(*m_engine, path, QStringLiteral("modes_%1").arg(m_files));
            sheet = opened->sheet.get();
        }
        const QByteArray before = contents(path);
        await(sheet->edit(0, 1, QStringLiteral("Ada")));
        QCOMPARE(await(sheet->save({})), saves);
        // Checked for the refused save too: a file of 0444 must still be 0444, so the save may not
        // loosen the bits to get its write through.
        QCOMPARE(modeOf(path), mode_t(mode == 0 ? 0600 : mode));
        QCOMPARE(everything(QFileInfo(path).absolutePath()),
                 QStringList{QFileInfo(path).fileName()});
        if (saves) {
            QVERIFY(!sheet->error());
            QVERIFY(sheet->changes().isEmpty());
            QCOMPARE(contents(path).split('\n').value(1).split(',').value(1), QByteArray("Ada"));
            return;
        }
        QCOMPARE(sheet->error(), QStringLiteral("“p.csv” is read-only, so it wasn't saved. Use "
                                                "Export to keep your edits in a new file."));
        QCOMPARE(contents(path), before);
        QCOMPARE(sheet->changes().size(), 1);
        QVERIFY(!sheet->saving());
    }

    // In each case the expected text differs from the original in two values only: "Bea" becomes
    // "Bo" and the id 3 becomes 30. The layouts vary in what a rewrite could lose: one record a
    // line, four-space indents with no final newline, and JSON Lines with CRLF endings.
    void jsonKeepsItsStyle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("one record a line")
            << "people.json"
            << QByteArray("[\n  {\"name\": \"Ann\", \"id\": 1, \"tags\": [\"a\"]},\n"
                          "  {\"name\": \"Bea\", \"id\": 2, \"tags\": []},\n"
                          "  {\"name\": \"Cy\", \"id\": 3, \"tags\": [\"c\"]}\n]\n")
            << QByteArray("[\n  {\"name\": \"Ann\", \"id\": 1, \"tags\": [\"a\"]},\n"
                          "  {\"name\": \"Bo\", \"id\": 2, \"tags\": []},\n"
                          "  {\"name\": \"Cy\", \"id\": 30, \"tags\": [\"c\"]}\n]\n");
        QTest::newRow("indented") << "people.json"
                                  << QByteArray("[\n    {\n        \"name\": \"Ann\",\n        "
                                                "\"id\": 1\n    },\n    {\n        \"name\": "
                                                "\"Bea\",\n        \"id\": 2\n    },\n    {\n  "
                                                "      \"name\": \"Cy\",\n        \"id\": 3\n    "
                                                "}\n]")
                                  << QByteArray("[\n    {\n        \"name\": \"Ann\",\n        "
                                                "\"id\": 1\n    },\n    {\n        \"name\": "
                                                "\"Bo\",\n        \"id\": 2\n    },\n    {\n   "
                                                "     \"name\": \"Cy\",\n        \"id\": 30\n    "
                                                "}\n]");
        QTest::newRow("JSON Lines") << "people.jsonl"
                                    << QByteArray("{\"name\":\"Ann\",\"id\":1}\r\n"
                                                  "{\"name\":\"Bea\",\"id\":2}\r\n"
                                                  "{\"name\":\"Cy\",\"id\":3}\r\n")
                                    << QByteArray("{\"name\":\"Ann\",\"id\":1}\r\n"
                                                  "{\"name\":\"Bo\",\"id\":2}\r\n"
                                                  "{\"name\":\"Cy\",\"id\":30}\r\n");
    }
    void jsonKeepsItsStyle()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, expected);
        const QString path = newFile(name, original);
        OpenSheet s = open(path);
        // The columns are looked up by name and not assumed from the order of the keys. indexOf
        // gives -1 for a name that isn't there, which the check below catches before it is used as
        // a column.
        const int key = int(s->fileNames().indexOf(QStringLiteral("name")));
        const int id = int(s->fileNames().indexOf(QStringLiteral("id")));
        QVERIFY(key >= 0 && id >= 0);
        await(s->edit(1, key, QStringLiteral("Bo")));
        // The edit is given as text, yet the expected files hold 30 without quotes: a value in a
        // number column must stay a number in the JSON.
        await(s->edit(2, id, QStringLiteral("30")));
        QVERIFY(await(s->save({})));
        QCOMPARE(contents(path), expected);
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList{name});
        QVERIFY(s->changes().isEmpty());
    }

    // Rows and columns changed by the sheet's own commands reach the file with the edits.
    void jsonRowsAndColumns()
    {
        const QString path =
            newFile(QStringLiteral("rows.json"),
                    "[\n  {\"a\": \"x\", \"n\": 1},\n  {\"a\": \"y\", \"n\": 2},\n  {\"a\": \"z\", "
                    "\"n\": 3}\n]\n");
        OpenSheet s = open(path);
        // The list type is spelled out because deleteRows also takes a list of row ranges. From
        // x1, y2, z3 this leaves y2, z3; duplicating row 0 gives y2, y2, z3; and the edit of row 0
        // ends at w2, y2, z3, with column "a" now called "b".
        QVERIFY(await(s->deleteRows(QList<qint64>{0})));
        settle(*s.sheet);
        QVERIFY(await(s->duplicateRows({0})));
        settle(*s.sheet);
        QVERIFY(await(s->renameColumn(0, QStringLiteral("b"))));
        settle(*s.sheet);
        await(s->edit(0, 0, QStringLiteral("w")));
        QVERIFY(await(s->save({})));
        const QJsonArray records = QJsonDocument::fromJson(contents(path)).array();
        QCOMPARE(records.size(), 3);
        // The records are compared as parsed objects, so key order and spacing don't count here;
        // jsonKeepsItsStyle covers the exact text.
        QCOMPARE(records[0].toObject(), (QJsonObject{{"b", "w"}, {"n", 2}}));
        QCOMPARE(records[1].toObject(), (QJsonObject{{"b", "y"}, {"n", 2}}));
        QCOMPARE(records[2].toObject(), (QJsonObject{{"b", "z"}, {"n", 3}}));
        QVERIFY(s->changes().isEmpty());
        // After the save the sheet is measured against the new file: no rows count as moved, no
        // columns as reshaped, and the file's names and row count are the saved ones.
        QVERIFY(!s->moved() && !s->reshaped());
        QCOMPARE(s->fileRows(), 3);
        QCOMPARE(s->fileNames(), (QStringList{"b", "n"}));
        // The saved file is the new starting point: another edit saves over it.
        await(s->edit(2, 1, QStringLiteral("9")));
        QVERIFY(await(s->save({})));
        QCOMPARE(QJsonDocument::fromJson(contents(path)).array()[2].toObject(),
                 (QJsonObject{{"b", "z"}, {"n", 9}}));
    }

    // Later steps count in the sheet as the earlier ones left it. Deleting row 1 removes Bea, so
    // the edit at row 1 reaches Cy, and column 3 is score because renaming city to town moves
    // nothing.
    void delimitedRowsAndColumns()
    {
        const QString path = newFile(QStringLiteral("people.csv"), people);
        OpenSheet s = open(path);
        QVERIFY(await(s->deleteRows(QList<qint64>{1})));
        settle(*s.sheet);
        QVERIFY(await(s->renameColumn(2, QStringLiteral("town"))));
        settle(*s.sheet);
        QVERIFY(await(s->deleteColumn(3)));
        settle(*s.sheet);
        await(s->edit(1, 1, QStringLiteral("Cyd")));
        QVERIFY(await(s->save({})));
        QCOMPARE(contents(path), QByteArray("id,name,town\n1,Ann,Rome\n3,Cyd,Rome\n"));
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList{"people.csv"});
    }

    void keptRowsFollowTheSave()
    {
        const QString path = newFile(QStringLiteral("people.csv"), people);
        OpenSheet s = open(path);
        await(s->keepOnly({1, 2}));
        settle(*s.sheet);
        QCOMPARE(s.shownColumn(1), (QStringList{"Bea", "Cy"}));
        // The view shows only Bea and Cy, yet this removes Ann: with true as the second argument,
        // row 0 is counted among all the sheet's rows and not among the kept ones.
        QVERIFY(await(s->deleteRows(QList<Engine::RowRange>{{0, 0}}, true)));
        settle(*s.sheet);
        QVERIFY(s->moved());
        QVERIFY(await(s->save({})));
        settle(*s.sheet);
        QCOMPARE(contents(path), QByteArray("id,name,city,score\n2,Bea,Oslo,20\n3,Cy,Rome,30\n"));
        QVERIFY(!s->moved());
        // Bea and Cy were rows 1 and 2 and are rows 0 and 1 of the saved file, so the kept rows
        // have to be renumbered. With the old numbers, the refresh below would find Cy alone.
        QCOMPARE(s->keptRows(), std::optional<qint64>(2));
        s->refresh();
        settle(*s.sheet);
        QCOMPARE(s.shownColumn(1), (QStringList{"Bea", "Cy"}));
        QVERIFY(s.broken().isEmpty());
    }

    // A sheet marked as untitled and as holding rows saves without an edit or an error, and its
    // file holds the same bytes afterwards.
    void untitledWithRowsIsWritten()
    {
        const QString path = newFile(QStringLiteral("Untitled.csv"), people);
        OpenSheet s = open(path);
        s->setUntitled(true);
        s->setHoldsRows(true);
        QVERIFY(await(s->save({})));
        QCOMPARE(contents(path), people);
        QVERIFY(!s->error());
    }

    void parquetIsRewritten()
    {
        const QString path = folder() + QStringLiteral("/people.parquet");
        await(m_engine->execute(
            QStringLiteral("COPY (SELECT * FROM (VALUES (1, 'Ann'), (2, 'Bea')) t(id, name)) "
                           "TO %1 (FORMAT parquet)")
                .arg(Engine::literal(path))));
        OpenSheet s = open(path);
        await(s->edit(1, 1, QStringLiteral("Bo")));
        QVERIFY(await(s->save({})));
        // The result is checked by importing the file again and querying it, since its bytes
        // aren't readable text. ORDER BY fixes the order of rows, which SQL doesn't promise
        // otherwise.
        const Relation back =
            await(m_engine->importFile(path, QStringLiteral("parquet_back"), ReadOptions()));
        QCOMPARE(back.rowCount, 2);
        QCOMPARE(s.fix().column(QStringLiteral("SELECT name FROM parquet_back ORDER BY id")),
                 (QStringList{"Ann", "Bo"}));
        QCOMPARE(everything(QFileInfo(path).absolutePath()), QStringList{"people.parquet"});
        QCOMPARE(s->modified(), FileWatch::date(path));
    }

    void workbookGoesToItsCopy_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("named sheets") << true;
        QTest::newRow("no sheet name") << false;
    }
    // Builds a workbook of two sheets, opens each as a sheet of its own over the same book, and
    // saves both through one call on the first. The book itself must never change; the edits go to
    // a copy beside it.
    void workbookGoesToItsCopy()
    {
        QFETCH(bool, named);
        const QString place = folder();
        const QString book = place + QStringLiteral("/book.xlsx");
        // OR REPLACE is needed because this runs once for each data row against the same engine,
        // and the second run would meet the tables of the first.
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE wa AS SELECT * FROM "
                                               "(VALUES (1, 'Ann'), (2, 'Bea')) t(id, name)")));
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE wb AS SELECT * FROM (VALUES ('x', 5)) t(key, n)")));
        await(m_engine->writeWorkbook({{QStringLiteral("People"), QStringLiteral("wa")},
                                       {QStringLiteral("Counts"), QStringLiteral("wb")}},
                                      book));
        const QByteArray original = contents(book);
        const QList<Workbook::Sheet> parts = await(m_engine->convertWorkbook(book));
        QCOMPARE(parts.size(), 2);
        // The vector owns the sheets for the whole test; the references and the list of open
        // sheets below only borrow from it.
        std::vector<std::unique_ptr<Sheet>> sheets;
        for (const Workbook::Sheet &part : parts) {
            const Relation relation = await(m_engine->importFile(
                part.csv, QStringLiteral("book_") + part.name.toLower(), ReadOptions()));
            auto sheet = std::make_unique<Sheet>(
                Sheet::Setup{.kind = Sheet::Kind::file,
                             .title = QStringLiteral("book.xlsx › ") + part.name,
                             .url = book,
                             .base = relation,
                             .engine = *m_engine});
            if (named)
                sheet->setWorkbookSheet(part.name);
            sheets.push_back(std::move(sheet));
        }
        Sheet &people = *sheets[0];
        Sheet &counts = *sheets[1];
        const QList<Sheet *> open = {&people, &counts};
        await(people.edit(1, 1, QStringLiteral("Bo")));
        await(counts.edit(0, 1, QStringLiteral("6")));

        // Without a copy to write to, save returns false but sets no error and writes no file. A
        // false result therefore doesn't always mean a failure: needsDestination() tells that a
        // place has to be chosen first.
        QVERIFY(people.needsDestination());
        QVERIFY(!await(people.save(open)));
        QVERIFY(!people.error());
        QCOMPARE(everything(place), QStringList{"book.xlsx"});

        const QString copy = place + QStringLiteral("/book edited.xlsx");
        people.setCopy(copy);
        QVERIFY(!people.needsDestination());
        // While the copy is written, no sheet of the workbook may change.
        QList<bool> countsSaving;
        // Records the state at each signal, so the comparison with true, false proves that the
        // other sheet was locked once and freed once, although save was called on the first sheet
        // alone.
        connect(&counts, &Sheet::savingChanged, this,
                [&] { countsSaving.append(counts.saving()); });
        QVERIFY(await(people.save(open)));
        QCOMPARE(countsSaving, (QList<bool>{true, false}));
        QCOMPARE(contents(book), original);
        // Choosing the copy on one sheet settles it for the other too, once the save is done.
        QCOMPARE(counts.copy(), std::optional(copy));
        QVERIFY(people.changes().isEmpty());
        QVERIFY(counts.changes().isEmpty());
        QVERIFY(!people.saving() && !counts.saving());
        QCOMPARE(everything(place), (QStringList{"book edited.xlsx", "book.xlsx"}));

        // The copy is read back into a directory of its own, so the listing of the test's folder
        // stays as just checked.
        QTemporaryDir read;
        const QList<Workbook::Sheet> written = Workbook::convert(copy, read.path());
        QCOMPARE(written.size(), 2);
        if (named) {
            QCOMPARE(written[0].name, QStringLiteral("People"));
            QCOMPARE(written[1].name, QStringLiteral("Counts"));
        } else {
            QCOMPARE(written[0].name, QStringLiteral("Sheet1"));
        }
        // The copy holds both edits, "Bo" and 6, which shows that one save writes the changes of
        // the other open sheet as well.
        QCOMPARE(contents(written[0].csv), QByteArray("id,name\n1,Ann\n2,Bo\n"));
        QCOMPARE(contents(written[1].csv), QByteArray("key,n\nx,6\n"));
        for (const Workbook::Sheet &part : parts)
            QFile::remove(part.csv);
    }

    // Renames the file twice and has the sheet follow. The first time no options were chosen, so
    // none may be stored under the new path. The second time the semicolon was chosen through
    // reopen(), so it must be found under the new path and be gone from the old one.
    void adoptMovesChosenOptions()
    {
        const QString path = newFile(QStringLiteral("semi.csv"), "a;b\n1;2\n");
        OpenSheet s = open(path);
        const QString moved = QFileInfo(path).absolutePath() + QStringLiteral("/moved.csv");
        // The file is moved on disk before adopt() is called, so that the date the sheet takes
        // over can be compared with that of a file at the new path.
        QVERIFY(QFile::rename(path, moved));
        s->adopt(moved);
        QCOMPARE(s->title(), QStringLiteral("moved.csv"));
        QCOMPARE(s->url(), std::optional(moved));
        QVERIFY(!Defaults::standard().contains(QStringLiteral("readOptions:") + moved));
        QCOMPARE(s->modified(), FileWatch::date(moved));
        QCOMPARE(s->watch()->url(), moved);

        QVERIFY(await(s->reopen(ReadOptions{QStringLiteral(";"), std::nullopt, std::nullopt})));
        const QString again = QFileInfo(path).absolutePath() + QStringLiteral("/again.csv");
        QVERIFY(QFile::rename(moved, again));
        s->adopt(again);
        QVERIFY(!Defaults::standard().contains(QStringLiteral("readOptions:") + moved));
        QCOMPARE(Sheet::keptOptions(again).delimiter, std::optional(QStringLiteral(";")));
    }
};

// The class is declared in a source file and not a header, so the moc output has to be included
// below it. It supplies the meta-object through which Qt Test finds the slots and their _data
// partners.
TESSARY_TEST(SheetSaveTests);
#include "SheetSaveTests.moc"
