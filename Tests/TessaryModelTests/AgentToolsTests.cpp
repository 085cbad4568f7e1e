/*
 * Drives the agent service through its request handling, with a real model and engine behind it,
 * and checks both the answer an agent would read and what the request leaves in the model: sheets,
 * selection, editor text and activity entries. Each test builds its own AgentModel, so no open
 * table carries over from one test or data row to the next. Most requests go through result() or
 * error(), which wait for the answer; tests about timing call the service's handle() themselves
 * and hold the pending answer while they look at the model. Files are opened either as the person
 * would, through the open() helper, or by the agent's open_file, and several tests rest on the
 * difference.
 */
#include "AgentSupport.h"
#include "EngineHold.h"
#include "TestRegistry.h"
#include "Workbook/WorkbookWriter.h"

#include <QSignalSpy>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The agent tools over a real model, engine and files: which table an agent means, what
// open_file opens and refuses, and what summarize, query and show give.
class AgentToolsTests final : public QObject {
    Q_OBJECT

    static QJsonObject path(const QString &value) { return {{QStringLiteral("path"), value}}; }
    static QJsonObject sql(const QString &value) { return {{QStringLiteral("sql"), value}}; }
    static QJsonObject table(const QString &value) { return {{QStringLiteral("table"), value}}; }

    // Tests below count on this fixture having six rows and four columns, the first of them a
    // BIGINT called id that starts at 1; a change to the file breaks them.
    static QString people() { return fixture(QStringLiteral("people.csv")); }

    // Opens a file on the person's side, past the agent service, so it leaves no entry in the
    // service's activity. The sheet belongs to the model and must not be used after m is gone.
    static Sheet *open(AgentModel &m, const QString &file)
    {
        return await(m->openFile(file, true, false));
    }

    // The names of an object's members, sorted, so a test can pin the exact set of members without
    // fixing values that may vary. A member added to an answer fails the comparison just as a
    // missing one does.
    static QStringList keys(const QJsonObject &object)
    {
        QStringList found = object.keys();
        found.sort();
        return found;
    }

private Q_SLOTS:
    void listsFilesAndTheQueryResultButNoSummary()
    {
        AgentModel m;
        // With nothing open the answer is an empty list and no error, unlike summarize, which
        // fails when it has no table to work on.
        QCOMPARE(m.result(QStringLiteral("list_tables")),
                 (QJsonObject{{QStringLiteral("tables"), QJsonArray{}}}));
        Sheet *sheet = open(m, people());
        m->summarize(sheet);
        // summarize() is not awaited here, so the test waits for its sheet to appear. This also
        // fixes the order the rest relies on: the file at 0, the summary at 1, the query result at
        // 2.
        until([&] { return m->sheets().size() == 2; });
        QVERIFY(await(m->run(QStringLiteral("SELECT 1 AS one"))));
        QCOMPARE(m->sheets().size(), 3);
        const QJsonArray tables =
            m.result(QStringLiteral("list_tables")).value(QLatin1StringView("tables")).toArray();
        // Three sheets but two tables: the summary is the one left out.
        QCOMPARE(tables.size(), 2);
        const QJsonObject file = tables[0].toObject();
        QCOMPARE(keys(file), (QStringList{"columns", "file", "rows", "table"}));
        QCOMPARE(file.value(QLatin1StringView("table")), QJsonValue(QStringLiteral("people")));
        QCOMPARE(file.value(QLatin1StringView("rows")), QJsonValue(6));
        QCOMPARE(file.value(QLatin1StringView("file")), QJsonValue(people()));
        QCOMPARE(file.value(QLatin1StringView("columns")).toArray().first(),
                 QJsonValue(QJsonObject{{QStringLiteral("name"), QStringLiteral("id")},
                                        {QStringLiteral("type"), QStringLiteral("BIGINT")}}));
        // The whole object is compared, so this also proves that a query result carries no `file`
        // member; its `note` tells the agent where the rows came from.
        QCOMPARE(
            tables[1].toObject(),
            (QJsonObject{{"table", "query_result"},
                         {"rows", 1},
                         {"columns", QJsonArray{QJsonObject{{"name", "one"}, {"type", "INTEGER"}}}},
                         {"note", "The rows of the last query run in Tessary."}}));
        // The summary is no table for agents, by name either.
        const QString summary = m->sheets().at(1)->base().name;
        QCOMPARE(m.error(QStringLiteral("summarize"), table(summary)),
                 QStringLiteral("There is no table called %1. Open tables: people, query_result.")
                     .arg(summary));
    }

    // Right after a start, the tables of the last session are still opening: list_tables waits
    // for them rather than tell of none.
    void listTablesWaitsForTheLastSession()
    {
        AgentModel m;
        QStringList files;
        for (int n = 1; n <= 7; ++n)
            files.append(m.file(QStringLiteral("part%1.csv").arg(n), "id,v\n1,a\n2,b\n"));
        m.settings->setValue(QStringLiteral("openFiles"), files);
        // Deliberately not awaited: list_tables has to be asked while the restore is still under
        // way.
        auto restoring = m->restore();
        // Guards the test itself: had the restore ended already, the list would be complete
        // without any waiting and the test would prove nothing.
        QVERIFY(m->restoring());
        const QJsonArray tables =
            m.result(QStringLiteral("list_tables")).value(QLatin1StringView("tables")).toArray();
        QStringList listed;
        for (const QJsonValue &table : tables)
            listed.append(table.toObject().value(QLatin1StringView("file")).toString());
        // Compares order as well as content: the tables come in the order of the saved list, and
        // none of the seven is missing.
        QCOMPARE(listed, files);
        await(std::move(restoring));
    }

    // A restore longer than the second after which the wait looks at its bound again: the
    // wait goes on past it, and ends with the restore.
    void listTablesWaitsForASlowRestore()
    {
        AgentModel m;
        const QString file = m.file(QStringLiteral("slow.csv"), "id,v\n1,a\n");
        m.settings->setValue(QStringLiteral("openFiles"), QStringList{file});
        // Keeps the engine busy so that the restore cannot finish until the hold is reset by the
        // timer below.
        auto held = std::make_unique<EngineHold>(*m->engine());
        auto restoring = m->restore();
        QVERIFY(m->restoring());
        // The timer fires only while an event loop turns, which is during the wait inside
        // result(). At 2.5 seconds the wait has passed its one-second look twice before the
        // restore can go on.
        QTimer::singleShot(2500, [&held] { held.reset(); });
        const QJsonArray tables =
            m.result(QStringLiteral("list_tables")).value(QLatin1StringView("tables")).toArray();
        // The proof that list_tables waited: an answer given before the timer fired would find the
        // hold still in place.
        QVERIFY(!held);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.at(0).toObject().value(QLatin1StringView("file")).toString(), file);
        await(std::move(restoring));
    }

    // Qt Test runs this first, then whichTable() once for each row. `open` is how many files to
    // open, 0 to 2, and an empty `error` means the tool must work.
    void whichTable_data()
    {
        QTest::addColumn<int>("open");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        const QString none = QStringLiteral("No file is open in Tessary. Use open_file first.");
        QTest::newRow("none open") << 0 << QJsonObject{} << none;
        QTest::newRow("none open, named") << 0 << table(QStringLiteral("people")) << none;
        QTest::newRow("one, unnamed") << 1 << QJsonObject{} << QString();
        QTest::newRow("one, an empty name") << 1 << table(QString()) << QString();
        // A `table` that isn't text counts as not given, so with a single table open that table is
        // used rather than the request refused.
        QTest::newRow("one, a name not text") << 1 << QJsonObject{{"table", 3}} << QString();
        QTest::newRow("two, unnamed")
            << 2 << QJsonObject{} << QStringLiteral("Say which `table`: people, other.");
        QTest::newRow("two, named") << 2 << table(QStringLiteral("other")) << QString();
        // Names are matched by exact case: "People" doesn't find people, and the answer lists the
        // names that would work.
        QTest::newRow("two, in another case")
            << 2 << table(QStringLiteral("People"))
            << QStringLiteral("There is no table called People. Open tables: people, other.");
    }
    void whichTable()
    {
        QFETCH(int, open);
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        AgentModel m;
        // The class name is needed because the fetched int `open` hides the helper of the same
        // name.
        if (open >= 1)
            AgentToolsTests::open(m, people());
        if (open >= 2)
            AgentToolsTests::open(m, m.file(QStringLiteral("other.csv"), "a\n1\n"));
        // error() gives empty text when the tool worked, and Qt treats that as equal to the null
        // QString() of the rows that expect success.
        QCOMPARE(m.error(QStringLiteral("summarize"), args), error);
    }

    void openFileRefuses_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("no path") << QJsonObject{} << QStringLiteral("open_file needs `path`.");
        QTest::newRow("a path not text")
            << QJsonObject{{"path", QJsonArray{}}} << QStringLiteral("open_file needs `path`.");
        // An agent's working folder is unknown to the app, so a relative path is refused before
        // anyone looks for the file, with or without a leading "./".
        QTest::newRow("a bare name")
            << path(QStringLiteral("people.csv"))
            << QStringLiteral(
                   "Give the file's full path: Tessary doesn't know which folder you are in.");
        QTest::newRow("a relative path")
            << path(QStringLiteral("./people.csv"))
            << QStringLiteral(
                   "Give the file's full path: Tessary doesn't know which folder you are in.");
        QTest::newRow("nothing there") << path(QStringLiteral("/no/such/file.csv"))
                                       << QStringLiteral("There is no file at /no/such/file.csv.");
        QTest::newRow("a folder") << path(QStringLiteral("/tmp"))
                                  << QStringLiteral("There is no file at /tmp.");
        // A device exists but is no regular file. Reading this one would never reach an end, so it
        // gets the same answer as a path with nothing there.
        QTest::newRow("endless zeros") << path(QStringLiteral("/dev/zero"))
                                       << QStringLiteral("There is no file at /dev/zero.");
        QTest::newRow("standard input") << path(QStringLiteral("/dev/stdin"))
                                        << QStringLiteral("There is no file at /dev/stdin.");
        // With no such user there is no home folder to put in, so the path stays as typed and the
        // sentence repeats it.
        QTest::newRow("an unknown user's home")
            << path(QStringLiteral("~nobody-like-this/x.csv"))
            << QStringLiteral("There is no file at ~nobody-like-this/x.csv.");
        // The name and home folder of user 0 are looked up because they differ between systems.
        // With the name root and the home /root, "~root/no-such-table.csv" must be reported as
        // "/root/no-such-table.csv", which shows the expansion took place.
        const passwd *root = ::getpwuid(0);
        QVERIFY(root);
        QTest::newRow("a user's home")
            << path(QStringLiteral("~%1/no-such-table.csv").arg(root->pw_name))
            << QStringLiteral("There is no file at %1/no-such-table.csv.")
                   .arg(QFile::decodeName(root->pw_dir));
    }
    void openFileRefuses()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        AgentModel m;
        QCOMPARE(m.error(QStringLiteral("open_file"), args), error);
        // A refusal leaves no half-opened sheet behind.
        QVERIFY(m->sheets().isEmpty());
    }

    // A pipe would hold the engine's one queue until someone wrote to it and closed it: every
    // table would wait. It is refused at once, as is a link to one.
    void aPipeIsRefusedAtOnce()
    {
        AgentModel m;
        const QString fifo = m.dir.filePath(QStringLiteral("orders.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString link = m.dir.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(fifo, link));
        for (const QString &at : {fifo, link}) {
            // Calls the service directly, because ask() would wait for the answer and so hide
            // whether it was there at once.
            auto asking =
                m.service->handle(AgentModel::request(QStringLiteral("open_file"), path(at)));
            // Answered before the event loop turns once: nothing was handed to the engine.
            QVERIFY(asking.isReady());
            // The sentence names the path as the agent gave it: for the link that is the link, not
            // the pipe it leads to.
            QCOMPARE(AgentModel::whole(await(std::move(asking)))
                         .value(QLatin1StringView("error"))
                         .toString(),
                     QStringLiteral("There is no file at %1.").arg(at));
        }
        // The engine is free for the next request.
        QCOMPARE(m.result(QStringLiteral("query"), sql(QStringLiteral("SELECT 1 AS one")))
                     .value(QLatin1StringView("row_count")),
                 QJsonValue(1));
    }

    void opensAFileAsThePersonCouldWithoutTakingTheFront()
    {
        AgentModel m;
        Sheet *first = open(m, m.file(QStringLiteral("first.csv"), "a\n1\n"));
        // A second file on purpose: with first.csv already selected, the test can tell whether the
        // agent's open moved the selection.
        const QJsonObject opened = m.result(QStringLiteral("open_file"), path(people()));
        QCOMPARE(opened.value(QLatin1StringView("table")), QJsonValue(QStringLiteral("people")));
        QCOMPARE(opened.value(QLatin1StringView("rows")), QJsonValue(6));
        QCOMPARE(m->sheets().size(), 2);
        // The person stays on the table they were looking at; the agent's file is only added
        // beside it.
        QCOMPARE(m->selection(), first->id());
        // Only the file the agent opened is listed here; first.csv, opened through the helper, is
        // not.
        QCOMPARE(m->recents(), QStringList{people()});
        // Open already: nothing is read again, the same table comes back.
        QCOMPARE(m.result(QStringLiteral("open_file"), path(people())), opened);
        QCOMPARE(m->sheets().size(), 2);
        QCOMPARE(m.service->activity().first().outcome, QStringLiteral("6 rows"));
    }

    void aTildeIsTheHomeFolder()
    {
        AgentModel m;
        const QString home = QDir::homePath();
        // QFile::copy never overwrites, so this needs a home folder that has no x.csv yet.
        QVERIFY(QFile::copy(people(), home + QStringLiteral("/x.csv")));
        const QJsonObject opened =
            m.result(QStringLiteral("open_file"), path(QStringLiteral("~/x.csv")));
        QCOMPARE(opened.value(QLatin1StringView("file")),
                 QJsonValue(home + QStringLiteral("/x.csv")));
        // The activity keeps the path as the agent wrote it, while the answer gives the full path.
        QCOMPARE(m.service->activity().first().detail, QStringLiteral("~/x.csv"));
    }

    void aLinkOpensTheFileBehindIt()
    {
        AgentModel m;
        const QString file = m.file(QStringLiteral("real.csv"), "a,b\n1,2\n");
        const QString link = m.dir.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(file, link));
        // The answer names the real file, so an agent that asks through a link learns where the
        // data is.
        QCOMPARE(m.result(QStringLiteral("open_file"), path(link)).value(QLatin1StringView("file")),
                 QJsonValue(file));
        // Opened under the link by the person, the link's table is the one meant.
        AgentModel other;
        Sheet *sheet = open(other, link);
        QCOMPARE(
            other.result(QStringLiteral("open_file"), path(link)).value(QLatin1StringView("table")),
            QJsonValue(sheet->base().name));
        // Still one sheet: the request found the table already open under the link and did not
        // open the target as a second one.
        QCOMPARE(other->sheets().size(), 1);
    }

    void aWorkbookGivesOneTablePerSheet()
    {
        AgentModel m;
        const QString book = m.dir.filePath(QStringLiteral("budget.xlsx"));
        WorkbookWriter writer;
        const std::vector<ColumnInfo> columns = {
            {QStringLiteral("item"), QStringLiteral("VARCHAR")},
            {QStringLiteral("cost"), QStringLiteral("BIGINT")}};
        // Each begin() starts a new sheet, and the add() after it fills that sheet with one row.
        // Cells are handed over as text, even for the BIGINT column.
        for (const QString &month :
             {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar")}) {
            writer.begin(month, columns);
            writer.add({{month, QStringLiteral("1")}});
        }
        writer.finish(book);
        const QJsonObject opened = m.result(QStringLiteral("open_file"), path(book));
        const QJsonArray tables = opened.value(QLatin1StringView("tables")).toArray();
        QCOMPARE(tables.size(), 3);
        // The three tables share one `file`, so an agent has to tell them apart by their table
        // names.
        for (const QJsonValue &described : tables)
            QCOMPARE(described.toObject().value(QLatin1StringView("file")), QJsonValue(book));
        // For several tables the outcome counts tables; a file with a single table gives its row
        // count instead, such as "6 rows".
        QCOMPARE(m.service->activity().first().outcome, QStringLiteral("3 tables"));
    }

    void summarizeGivesTheEightMembers()
    {
        AgentModel m;
        open(m, people());
        const QJsonObject summary = m.result(QStringLiteral("summarize"));
        QCOMPARE(summary.value(QLatin1StringView("table")), QJsonValue(QStringLiteral("people")));
        const QJsonArray columns = summary.value(QLatin1StringView("columns")).toArray();
        QCOMPARE(columns.size(), 4);
        const QJsonObject id = columns.first().toObject();
        // Pins the exact member set, so a further statistic from the engine must not slip into the
        // answer unnoticed.
        QCOMPARE(keys(id), (QStringList{"approx_unique", "avg", "column_name", "column_type",
                                        "count", "max", "min", "null_percentage"}));
        QCOMPARE(id.value(QLatin1StringView("column_name")), QJsonValue(QStringLiteral("id")));
        // The minimum is text even for a BIGINT column, as one member has to hold values of any
        // column type.
        QCOMPARE(id.value(QLatin1StringView("min")), QJsonValue(QStringLiteral("1")));
        // The member is there with a JSON null. A missing member would read as undefined, which Qt
        // doesn't treat as equal to null, so leaving it out would fail here.
        QCOMPARE(columns[1].toObject().value(QLatin1StringView("avg")), QJsonValue::Null);
        QCOMPARE(m.service->activity().first().outcome, QStringLiteral("4 columns"));
    }

    void query_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QJsonObject>("result");
        // An empty expected object sends this row to the separate checks at the end of query(),
        // which look at the limit instead of spelling out 200 rows.
        QTest::newRow("201 rows give 200")
            << QStringLiteral("SELECT range AS n FROM range(201)") << QJsonObject{};
        // 2,500 characters become the first 2,000 plus an ellipsis. `truncated` stays false, as it
        // speaks of rows left out and not of shortened values. A NULL comes as JSON null, so it
        // can't be taken for text.
        QTest::newRow("a long value is cut")
            << QStringLiteral("SELECT repeat('x', 2500) AS long, NULL AS empty")
            << QJsonObject{{"columns", QJsonArray{"long", "empty"}},
                           {"rows", QJsonArray{QJsonArray{QString(2000, u'x') + u'\u2026',
                                                          QJsonValue::Null}}},
                           {"row_count", 1},
                           {"truncated", false}};
        // Each face takes two UTF-16 units, so 2,000 of them have a QString size of 4,000. The
        // value stays whole only if the limit counts characters; counting units would cut it in
        // half.
        QString faces;
        for (int at = 0; at < 2000; ++at)
            faces += QStringLiteral("\U0001F600");
        QTest::newRow("a value of 2,000 characters is whole")
            << QStringLiteral("SELECT repeat('\U0001F600', 2000) AS faces")
            << QJsonObject{{"columns", QJsonArray{"faces"}},
                           {"rows", QJsonArray{QJsonArray{faces}}},
                           {"row_count", 1},
                           {"truncated", false}};
    }
    void query()
    {
        QFETCH(QString, statement);
        QFETCH(QJsonObject, result);
        AgentModel m;
        const QJsonObject given = m.result(QStringLiteral("query"), sql(statement));
        if (!result.isEmpty()) {
            QCOMPARE(given, result);
            return;
        }
        QCOMPARE(given.value(QLatin1StringView("row_count")), QJsonValue(200));
        QCOMPARE(given.value(QLatin1StringView("truncated")), QJsonValue(true));
        const QJsonArray rows = given.value(QLatin1StringView("rows")).toArray();
        QCOMPARE(rows.size(), 200);
        // range(201) gives 0 to 200, so the 200th row holds 199 and the row with 200 is dropped.
        // Numbers arrive as text.
        QCOMPARE(rows.last(), QJsonValue(QJsonArray{QStringLiteral("199")}));
        QCOMPARE(m.service->activity().first().outcome, QStringLiteral("200 rows, cut short"));
    }

    void queryOnlyReads_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("pragma") << QStringLiteral("PRAGMA database_list");
        QTest::newRow("explain") << QStringLiteral("EXPLAIN SELECT 1");
        QTest::newRow("update") << QStringLiteral("UPDATE people SET name = 'x'");
        // The first statement alone would be allowed; the second makes the whole request refused,
        // so nothing of it runs.
        QTest::newRow("two statements") << QStringLiteral("SELECT 1; DROP TABLE people");
    }
    void queryOnlyReads()
    {
        QFETCH(QString, statement);
        AgentModel m;
        open(m, people());
        QCOMPARE(m.error(QStringLiteral("query"), sql(statement)),
                 QStringLiteral("query only reads: send one SELECT, WITH, DESCRIBE, SHOW or "
                                "SUMMARIZE statement."));
        // Empty text counts as no statement and gets its own sentence, not the one about reading
        // only.
        QCOMPARE(m.error(QStringLiteral("query"), sql(QString())),
                 QStringLiteral("query needs `sql`."));
        // The table still answers with its six rows, which it could not do had the DROP run.
        QCOMPARE(m.result(QStringLiteral("query"), sql(QStringLiteral("SELECT count(*) AS n "
                                                                      "FROM people")))
                     .value(QLatin1StringView("rows")),
                 QJsonValue(QJsonArray{QJsonArray{QStringLiteral("6")}}));
    }

    // An agent's long read runs beside the engine's queue, so the person's page of another table
    // is read meanwhile; it stops at its time limit, and at once when its agent goes away.
    void aLongReadStops_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("withdrawn");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("outcome");
        const QString limit = QStringLiteral(
            "The statement ran for 2 seconds, the most an agent's read may take, and was "
            "stopped. Ask for less: a narrower WHERE, an aggregate, or fewer rows or columns.");
        const QString withdrawn = QStringLiteral("The request was withdrawn.");
        const QString left = QStringLiteral("Withdrawn: the agent stopped waiting");
        // At the limit, the agent's answer and the activity outcome are the same sentence. On
        // withdrawal they differ: the outcome tells the person that the agent stopped waiting.
        QTest::newRow("query at its limit") << "query" << false << limit << limit;
        // show checks its statement before it puts anything on screen, and that check is bound by
        // the same limit as query.
        QTest::newRow("show's check at its limit") << "show" << false << limit << limit;
        QTest::newRow("query withdrawn") << "query" << true << withdrawn << left;
        QTest::newRow("show's check withdrawn") << "show" << true << withdrawn << left;
    }
    void aLongReadStops()
    {
        QFETCH(QString, tool);
        QFETCH(bool, withdrawn);
        QFETCH(QString, error);
        QFETCH(QString, outcome);
        AgentModel m;
        // A limit far off when the test itself takes the read back.
        m.settings->setValue(QStringLiteral("agentReadSeconds"), withdrawn ? 600 : 2);
        Sheet *sheet = open(m, people());
        // Trillions of rows: no read of it ends by itself within the test.
        const QString endless = QStringLiteral("SELECT sum(hash(range)) AS s FROM range(%1)")
                                    .arg(Q_INT64_C(4000000000000));
        const QJsonObject args = sql(endless);
        // Shared with the request, so the test can withdraw it while the service is still working
        // on it.
        auto gone = std::make_shared<Withdrawal>();
        // A Request is built by hand because a request line has no place for the withdrawal. The
        // answer is left pending so the page below is read during the long read.
        auto handling = m.service->handle(
            std::optional(AgentService::Request{tool, args, QStringLiteral("tests"), gone}));
        // Asks for up to 200 rows from row 0 and gets the six there are. If the agent's read held
        // the engine's queue, this would wait behind it.
        const Rows page = await(m->engine()->page(sheet->shown().name, 0, 200));
        QCOMPARE(page.size(), std::size_t(6));
        if (withdrawn) {
            // The page came back while the agent's read was still running, so the withdrawal below
            // stops a live read and not a finished one.
            QVERIFY(!handling.isReady());
            gone->withdraw();
        }
        // In the rows without a withdrawal, this is where the two-second limit runs out.
        QCOMPARE(AgentModel::whole(await(std::move(handling))), AgentService::failure(error));
        QCOMPARE(m.service->activity().first().outcome, outcome);
        // Nothing was put on the person's screen.
        QCOMPARE(m->sheets().size(), 1);
        // The engine answers the next read as ever.
        QCOMPARE(m.result(QStringLiteral("query"), sql(QStringLiteral("SELECT 1 AS one")))
                     .value(QLatin1StringView("row_count")),
                 QJsonValue(1));
    }

    void showPutsTheRowsOnScreen()
    {
        AgentModel m;
        Sheet *sheet = open(m, people());
        // Must be in place before show is asked, as a spy records only the signals sent after it
        // was made.
        QSignalSpy front(m.service.get(), &AgentService::frontAsked);
        const QString statement = QStringLiteral("SELECT name, city FROM people WHERE score > 1");
        const QJsonObject shown = m.result(QStringLiteral("show"), sql(statement));
        QCOMPARE(keys(shown), (QStringList{"columns", "rows", "shown"}));
        QCOMPARE(shown.value(QLatin1StringView("columns")),
                 QJsonValue(QJsonArray{QStringLiteral("name"), QStringLiteral("city")}));
        // Unlike open_file, show does move the person: the result becomes the current sheet.
        Sheet *result = m->current();
        QVERIFY(result && result != sheet);
        QCOMPARE(result->kind(), Sheet::Kind::query);
        QCOMPARE(result->title(), QStringLiteral("Query Result"));
        // In the answer to show, `rows` is a count. The rows themselves go to the screen, not to
        // the agent.
        QCOMPARE(shown.value(QLatin1StringView("rows")), QJsonValue(result->base().rowCount));
        // The editor holds the agent's statement word for word, so the person sees what produced
        // the rows.
        QCOMPARE(m->sql(), statement);
        QVERIFY(m->showsEditor());
        // One request asks for the front exactly once.
        QCOMPARE(front.size(), 1);
    }

    void showRefuses_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("no sql") << QJsonObject{} << QStringLiteral("show needs `sql`.");
        // The same UPDATE that query refuses with its sentence about reading gets show's own
        // sentence here.
        QTest::newRow("an update") << sql(QStringLiteral("UPDATE people SET name = 'x'"))
                                   << QStringLiteral("show takes one statement that gives rows.");
        QTest::newRow("a pragma")
            << sql(QStringLiteral("PRAGMA database_list"))
            << QStringLiteral("query only reads: send one SELECT, WITH, DESCRIBE, SHOW or "
                              "SUMMARIZE statement.");
    }
    void showRefuses()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        AgentModel m;
        open(m, people());
        QCOMPARE(m.error(QStringLiteral("show"), args), error);
        // Only people.csv is open: a refused show adds no result sheet, and the check below finds
        // the editor still empty.
        QCOMPARE(m->sheets().size(), 1);
        QVERIFY(m->sql().isEmpty());
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, the generated moc code has to be included
// below it, where the class is complete.
TESSARY_TEST(AgentToolsTests);
#include "AgentToolsTests.moc"
