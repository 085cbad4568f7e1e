/*
 * Feeds request lines to the agent service, through the model's ask and handle or over a local
 * socket, and compares the JSON answers with what the service then reports: its log, last client,
 * last asked time, server and problem. The service's static helpers for wording and for writing
 * answers are called directly with table data. Tests that need a service build their own
 * AgentModel, so log and settings start afresh. Over the socket, apply has to come first, and the
 * exchange must block another thread while the test thread runs the event loop.
 */
#include "AgentSupport.h"
#include "TessaryWire/Wire.h"
#include "TestRegistry.h"

#include <QLocale>

#include <atomic>
#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;

// The agent service: which request lines it takes, what it logs and how, the wording of the
// log, and its socket server over a real socket in the test's folder.
class AgentServiceTests final : public QObject {
    Q_OBJECT

    static QJsonObject failure(const QString &sentence)
    {
        // Compared as a whole object, so an answer with an extra member beside these two would
        // fail as well.
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), sentence}};
    }

    static QString unreadable() { return QStringLiteral("The request couldn't be read."); }

private Q_SLOTS:
    // Expected outcomes group thousands with commas, as in "5,000 cells". Fixing the default
    // locale keeps them independent of the machine's own settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale belongs to the whole process, so it is set to C for whatever runs after
    // these tests.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void unreadableLinesAreRefusedUnlogged_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("not JSON") << QByteArray("list_tables");
        // The list holds a request that would be valid by itself; it is refused because the top
        // level has to be an object.
        QTest::newRow("a list") << QByteArray(R"([{"tool":"list_tables"}])");
        QTest::newRow("a bare number") << QByteArray("1");
        QTest::newRow("tool a number") << QByteArray(R"({"tool":1})");
        QTest::newRow("no tool") << QByteArray(R"({"args":{}})");
        QTest::newRow("an empty line") << QByteArray();
        // The byte 0xFF can't occur in UTF-8, so the line is refused although its quotes and
        // braces balance.
        QTest::newRow("not UTF-8") << QByteArray("{\"tool\":\"list_\xff\"}");
    }
    // The model is new, so an empty log, client and time show that the refused line left no trace.
    void unreadableLinesAreRefusedUnlogged()
    {
        QFETCH(QByteArray, line);
        AgentModel m;
        QCOMPARE(m.ask(line), failure(unreadable()));
        QVERIFY(m.service->activity().isEmpty());
        QVERIFY(!m.service->lastAsked());
        QVERIFY(!m.service->lastClient());
    }

    // The first request goes through and sets the baseline: one entry, a time, and the client
    // "tests". The refused one names another client, so noting it by mistake would show in
    // lastClient as well as in the log size.
    void switchedOffRefusesWithoutALogEntry()
    {
        AgentModel m;
        QVERIFY(m.ask(QStringLiteral("list_tables")).value(QLatin1StringView("ok")).toBool());
        const std::optional<QDateTime> asked = m.service->lastAsked();
        QVERIFY(asked);
        // The change counts from the very next request, without a call to apply.
        m.settings->setValue(QStringLiteral("agentsOn"), false);
        QCOMPARE(m.ask(QStringLiteral("list_tables"), {}, QStringLiteral("other")),
                 failure(QStringLiteral("Agents are switched off in Tessary. Only the person can "
                                        "turn them on, in Tessary under Agents.")));
        QCOMPARE(m.service->activity().size(), 1);
        QCOMPARE(m.service->lastAsked(), asked);
        QCOMPARE(m.service->lastClient(), QStringLiteral("tests"));
        // What can't be read is still told so.
        QCOMPARE(m.ask(QByteArray("[]")), failure(unreadable()));
        // A value that is not a Boolean counts as absent: on.
        m.settings->setValue(QStringLiteral("agentsOn"), QStringLiteral("no"));
        QVERIFY(m.service->isOn());
    }

    void namesArgumentsAndUnknownTools()
    {
        AgentModel m;
        m.ask(QStringLiteral("list_tables"), {}, QStringLiteral("Claude Code"));
        // An empty name leaves the last one and is logged as an agent's.
        QJsonObject answer = m.ask(QStringLiteral("Query"), {}, QString());
        // Tool names are matched by case: "Query" is unknown, while "query" further down reaches
        // its tool and fails for want of an argument.
        QCOMPARE(answer, failure(QStringLiteral("Tessary has no tool called Query.")));
        QCOMPARE(m.service->lastClient(), QStringLiteral("Claude Code"));
        // The log is newest first, so first() is the entry of the request just answered.
        AgentService::Activity top = m.service->activity().first();
        QCOMPARE(top.client, QStringLiteral("An agent"));
        QCOMPARE(top.tool, QStringLiteral("Query"));
        QCOMPARE(top.outcome, QStringLiteral("Tessary has no tool called Query."));
        QVERIFY(top.failed);
        // Arguments that are not an object are none at all.
        answer = m.ask(QByteArray(R"({"tool":"query","args":["select 1"],"client":7})"));
        // The list given as args is dropped rather than refused as unreadable, so the tool runs
        // its own check and misses `sql`. The number given as client is dropped too and logged
        // like an empty name.
        QCOMPARE(answer, failure(QStringLiteral("query needs `sql`.")));
        QCOMPARE(m.service->activity().first().client, QStringLiteral("An agent"));
        // Failed requests are logged like the one that succeeded, so three requests make three
        // entries.
        QCOMPARE(m.service->activity().size(), 3);
    }

    void askedIsSetAheadOfTheToolAndTheLogKeepsFinishingOrder()
    {
        AgentModel m;
        // handle has to run up to its first wait before it returns. The checks below come before
        // anything awaits this query, and they already expect its client and time to be noted,
        // with no log entry yet.
        auto slow = m.service->handle(AgentModel::request(
            QStringLiteral("query"), {{QStringLiteral("sql"), QStringLiteral("SELECT 1 AS one")}},
            QStringLiteral("first")));
        // The query waits for the engine; the request is already noted.
        QCOMPARE(m.service->lastClient(), QStringLiteral("first"));
        QVERIFY(m.service->lastAsked());
        QVERIFY(m.service->activity().isEmpty());
        m.ask(QStringLiteral("list_tables"), {}, QStringLiteral("second"));
        QCOMPARE(m.service->lastClient(), QStringLiteral("second"));
        await(std::move(slow));
        QCOMPARE(m.service->activity().size(), 2);
        // The query was asked first but finished last, so it sits at index 0, ahead of
        // list_tables. Entries are added when a request ends, not when it arrives.
        QCOMPARE(m.service->activity().at(0).tool, QStringLiteral("query"));
        QCOMPARE(m.service->activity().at(0).outcome, QStringLiteral("1 row"));
        QCOMPARE(m.service->activity().at(1).tool, QStringLiteral("list_tables"));
    }

    void detail_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("detail");
        const auto sql = [](const QString &text) {
            return QJsonObject{{QStringLiteral("sql"), text}};
        };
        // A run of breaks becomes one space, however many blank lines it spans.
        QTest::newRow("blank lines") << sql(QStringLiteral("SELECT *\n\nFROM t\n\n\nWHERE a"))
                                     << QStringLiteral("SELECT * FROM t WHERE a");
        QTest::newRow("CRLF") << sql(QStringLiteral("SELECT 1\r\nFROM t\r\n"))
                              << QStringLiteral("SELECT 1 FROM t");
        // The literal is split after \x0B and \x0C because a hex escape takes all the hex digits
        // that follow: "\x0Be" would be the single character 0xBE, not a vertical tab and an "e".
        QTest::newRow("U+2028, U+2029, NEL") << sql(QStringLiteral("a\u2028b\u2029c\u0085d\x0B"
                                                                   "e\x0C"
                                                                   "f"))
                                             << QStringLiteral("a b c d e f");
        // Breaks at either end vanish without leaving a space. Plain spaces and tabs are not
        // breaks and stay as they are, so the leading space and the inner tab survive.
        QTest::newRow("breaks at the ends")
            << sql(QStringLiteral("\n\r\n SELECT\t1 \n")) << QStringLiteral(" SELECT\t1 ");
        QTest::newRow("sql before path before table")
            << QJsonObject{{QStringLiteral("table"), QStringLiteral("t")},
                           {QStringLiteral("path"), QStringLiteral("/p.csv")},
                           {QStringLiteral("sql"), QStringLiteral("q")}}
            << QStringLiteral("q");
        // A member of the wrong type is passed over, so the search goes on to path instead of
        // ending with an empty detail.
        QTest::newRow("a path when sql isn't text")
            << QJsonObject{{QStringLiteral("sql"), 5},
                           {QStringLiteral("path"), QStringLiteral("/p")}}
            << QStringLiteral("/p");
        QTest::newRow("nothing") << QJsonObject{{QStringLiteral("rows"), QJsonArray{}}}
                                 << QString();
        QTest::newRow("cut at 300") << sql(QString(1000, u'x')) << QString(300, u'x');
        // Joining comes before cutting: 200 a's, one space and 99 b's make 300. Cutting first
        // would keep both breaks and 98 b's, which join to 299 characters.
        QTest::newRow("cut after the joins")
            << sql(QString(200, u'a') + QStringLiteral("\n\n") + QString(200, u'b'))
            << QString(200, u'a') + u' ' + QString(99, u'b');
        // The limit counts characters, not UTF-16 units. Each face takes two units, so the 300
        // kept are 600 units, hence left(600); counting units would keep just 150 faces.
        QString faces;
        for (int at = 0; at < 400; ++at)
            faces += QStringLiteral("\U0001F600");
        QTest::newRow("characters, not halves") << sql(faces) << faces.left(600);
    }
    // Each row is checked twice, by the static function and by what the log holds. The tool name
    // is unknown on purpose: a refused request is still logged with its detail, so no table or
    // file is needed.
    void detail()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, detail);
        QCOMPARE(AgentService::detail(args), detail);
        AgentModel m;
        m.ask(QStringLiteral("nothing_here"), args);
        QCOMPARE(m.service->activity().first().detail, detail);
    }

    // Unknown tools are enough to fill the log. With 201 requests the oldest, t1, drops out, which
    // leaves t201 first and t2 last.
    void theLogKeepsTheNewest200()
    {
        AgentModel m;
        for (int n = 1; n <= 201; ++n)
            m.ask(QStringLiteral("t%1").arg(n));
        const QList<AgentService::Activity> log = m.service->activity();
        QCOMPARE(log.size(), 200);
        QCOMPARE(log.first().tool, QStringLiteral("t201"));
        QCOMPARE(log.last().tool, QStringLiteral("t2"));
    }

    // The wording is picked from the members of the result alone; the tool's name isn't passed in.
    // Several rows carry members that fit more than one wording, and so fix which of them goes
    // first.
    void outcome_data()
    {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<QString>("outcome");
        const QJsonValue yes(true);
        const QJsonValue no(false);
        QTest::newRow("approved cells")
            << QJsonObject{{"approved", yes}, {"changed", 5000}, {"unit", "cells"}}
            << QStringLiteral("Approved: 5,000 cells changed");
        QTest::newRow("approved one cell")
            << QJsonObject{{"approved", yes}, {"changed", 1}, {"unit", "cells"}}
            << QStringLiteral("Approved: 1 cell changed");
        QTest::newRow("approved rows")
            << QJsonObject{{"approved", yes}, {"changed", 12}, {"unit", "rows"}}
            << QStringLiteral("Approved: 12 rows changed");
        QTest::newRow("approved one row")
            << QJsonObject{{"approved", yes}, {"changed", 1}, {"unit", "rows"}}
            << QStringLiteral("Approved: 1 row changed");
        // With approved false and nothing changed, the wording ignores both the unit and the note.
        QTest::newRow("nothing asked")
            << QJsonObject{{"approved", no}, {"changed", 0}, {"unit", "cells"}, {"note", "n"}}
            << QStringLiteral("Nothing to change");
        // The columns are there too, but shown takes precedence, so the text counts rows put on
        // show.
        QTest::newRow("shown") << QJsonObject{{"shown", yes},
                                              {"rows", 1234},
                                              {"columns", QJsonArray{"a"}}}
                               << QStringLiteral("1,234 rows put on show");
        QTest::newRow("one shown")
            << QJsonObject{{"shown", yes}, {"rows", 1}} << QStringLiteral("1 row put on show");
        // The presence of shown decides, not its value: false still gives this wording. Without
        // rows, the count is left out.
        QTest::newRow("shown, no count")
            << QJsonObject{{"shown", no}} << QStringLiteral("Rows put on show");
        // The count comes from row_count. Here rows is the list of values, empty in this case, and
        // must not be taken for a number.
        QTest::newRow("cut short")
            << QJsonObject{{"row_count", 200}, {"truncated", yes}, {"rows", QJsonArray{}}}
            << QStringLiteral("200 rows, cut short");
        QTest::newRow("a query") << QJsonObject{{"row_count", 1}, {"truncated", no}}
                                 << QStringLiteral("1 row");
        QTest::newRow("a grouped query")
            << QJsonObject{{"row_count", 1500}, {"truncated", no}} << QStringLiteral("1,500 rows");
        QTest::newRow("tables, plain")
            << QJsonObject{{"tables", QJsonArray{1, 2, 3}}} << QStringLiteral("3 tables");
        QTest::newRow("one table")
            << QJsonObject{{"tables", QJsonArray{1}}} << QStringLiteral("1 table");
        QTest::newRow("a summary") << QJsonObject{{"table", "t"}, {"columns", QJsonArray{1, 2}}}
                                   << QStringLiteral("2 columns");
        QTest::newRow("a one-column summary")
            << QJsonObject{{"table", "t"}, {"columns", QJsonArray{1}}}
            << QStringLiteral("1 column");
        // A numeric rows goes before columns, so this is "5,000,000 rows" and not "2 columns"; the
        // summaries above have no rows and fall through to their columns.
        QTest::newRow("a table's rows")
            << QJsonObject{{"table", "t"}, {"rows", 5000000}, {"columns", QJsonArray{1, 2}}}
            << QStringLiteral("5,000,000 rows");
        QTest::newRow("a table of one row")
            << QJsonObject{{"table", "t"}, {"rows", 1}, {"columns", QJsonArray{}}}
            << QStringLiteral("1 row");
        // A count has to be a whole number. 2.5 is not rounded but passed over, which leaves the
        // fallback.
        QTest::newRow("rows not a whole number")
            << QJsonObject{{"rows", 2.5}} << QStringLiteral("Done");
        QTest::newRow("anything else") << QJsonObject{} << QStringLiteral("Done");
    }
    void outcome()
    {
        QFETCH(QJsonObject, result);
        QFETCH(QString, outcome);
        QCOMPARE(AgentService::outcome(result), outcome);
    }

    void sampleFillsFiveEntries()
    {
        AgentModel m;
        m.service->sample();
        const QList<AgentService::Activity> log = m.service->activity();
        QCOMPARE(log.size(), 5);
        QStringList tools;
        for (const AgentService::Activity &entry : log)
            tools.append(entry.tool);
        QCOMPARE(tools, (QStringList{"list_tables", "open_file", "query", "query", "show"}));
        QCOMPARE(log[1].detail, QStringLiteral("/home/you/Downloads/orders.csv"));
        QCOMPARE(log[1].outcome, QStringLiteral("5,000,000 rows"));
        QVERIFY(log[2].failed);
        QCOMPARE(log[2].client, QStringLiteral("Codex"));
        QCOMPARE(log[4].outcome, QStringLiteral("3 rows put on show"));
        // The sample entries go into the log without counting as requests, so the last asked time
        // stays unset.
        QVERIFY(!m.service->lastAsked());
    }

    // Being switched off doesn't take the server down: its socket stays, so agents can still
    // connect and be told. The server object has to stay the same across both switches, which is
    // why its address is compared.
    void applyOffThenOnKeepsOneServer()
    {
        AgentModel m;
        m.settings->setValue(QStringLiteral("agentsOn"), false);
        QSignalSpy listening(m.service.get(), &AgentService::listeningChanged);
        m.service->apply();
        const Wire::UnixSocketServer *server = m.service->server();
        QVERIFY(server);
        QVERIFY(!m.service->listening());
        QVERIFY(!m.service->problem());
        QVERIFY(QFileInfo::exists(m.socket()));
        m.settings->setValue(QStringLiteral("agentsOn"), true);
        m.service->apply();
        QVERIFY(m.service->listening());
        QCOMPARE(m.service->server(), server);
        // The first apply left listening false and so sent no signal; the one counted here comes
        // from switching on.
        QCOMPARE(listening.size(), 1);
        m.settings->setValue(QStringLiteral("agentsOn"), false);
        m.service->apply();
        QVERIFY(!m.service->listening());
        QCOMPARE(m.service->server(), server);
        // Unlike switching off, stop drops the server and removes the socket file.
        m.service->stop();
        QVERIFY(!m.service->server());
        QVERIFY(!QFileInfo::exists(m.socket()));
    }

    // An automation run would take the socket of the copy the person uses, and leave it behind:
    // it serves none, unless a test of agents answered by automation asks for one.
    void anAutomationRunServesNoSocket_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("served");
        QTest::newRow("automation") << QStringList{"-renderWindow", "x.png"} << false;
        QTest::newRow("automation asked to serve")
            << QStringList{"-renderWindow", "x.png", "-renderServesAgents", "YES"} << true;
        QTest::newRow("a person's run") << QStringList{} << true;
    }
    // listening doesn't depend on a server being there: in the first row there is neither server
    // nor socket file, yet it is true and no problem is reported.
    void anAutomationRunServesNoSocket()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, served);
        AgentModel m(arguments);
        m.service->apply();
        QCOMPARE(bool(m.service->server()), served);
        QCOMPARE(QFileInfo::exists(m.socket()), served);
        QVERIFY(!m.service->problem());
        // Its pictures show the page as the person's copy would.
        QVERIFY(m.service->listening());
    }

    // An agent that hangs up while its change waits for the person takes the change back: the
    // window closes unanswered and nothing lands. A request of another agent meanwhile is
    // answered.
    void anAgentThatHangsUpWithdrawsItsChange()
    {
        AgentModel m;
        m.service->apply();
        // The table has a column v with values to replace, so the edit below has something to
        // propose and waits for an answer.
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("t.csv"), "id,v\n1,a\n2,b\n"), true, false));
        const std::string path = QFile::encodeName(m.socket()).toStdString();
        // The agent's thread holds a pointer to this, so it has to outlive the thread, which is
        // joined before the test ends.
        Wire::Hangup hangup;
        std::atomic<bool> ended = false;
        // The send is expected to be cut off by the hangup. An exception that left the thread's
        // function would end the whole process, so the wire error is swallowed, and ended is set
        // either way.
        std::thread agent([&] {
            try {
                Wire::send(AgentModel::request(QStringLiteral("edit_cells"),
                                               {{"column", "v"}, {"value", "x"}})
                               .toStdString(),
                           path, std::chrono::seconds(300), &hangup);
            } catch (const Wire::WireError &) {
            }
            ended = true;
        });
        // The hangup must come after the proposal has reached the person's window; earlier there
        // would be nothing to withdraw.
        until([&] { return !m.dialogs.pending.isEmpty(); });
        QCOMPARE(m.dialogs.pending.size(), 1);
        std::string listed;
        std::atomic<bool> answered = false;
        std::thread other([&] {
            listed = Wire::send(AgentModel::request(QStringLiteral("list_tables")).toStdString(),
                                path, std::chrono::seconds(30));
            answered = true;
        });
        // The loop has to run until the answer is there before join is called. Joining straight
        // away would block the thread that answers the request. The join then makes it sound to
        // read listed here.
        until([&] { return bool(answered); });
        other.join();
        QVERIFY(QByteArray::fromStdString(listed).startsWith(R"({"ok":true)"));
        hangup.hangUp();
        // Both sides have to finish: the window is withdrawn on this thread, and the agent's send
        // returns on its own.
        until([&] { return !m.dialogs.withdrawn.isEmpty() && ended; });
        agent.join();
        QCOMPARE(m.dialogs.withdrawn, QList<QUuid>{m.dialogs.proposals.first().id});
        // The two entries are the list_tables request and the withdrawn edit. The edit ended last,
        // so it comes first in the log.
        until([&] { return m.service->activity().size() == 2; });
        QCOMPARE(m.service->activity().first().outcome,
                 QStringLiteral("Withdrawn: the agent stopped waiting"));
        QVERIFY(sheet->changes().isEmpty());
    }

    void aFailedStartIsTheProblem_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("description");
        QTest::newRow("a file where the folder goes")
            << QStringLiteral("file")
            << QString::fromStdString(
                   Wire::WireError(Wire::WireError::Kind::unsafeFolder).description());
        // Binding to a path that already exists fails with EADDRINUSE, even when a folder stands
        // there rather than another socket.
        QTest::newRow("a folder where the socket goes")
            << QStringLiteral("folder")
            << QString::fromStdString(Wire::WireError::system("bind", EADDRINUSE).description());
    }
    void aFailedStartIsTheProblem()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, description);
        AgentModel m;
        const QString folder = QFileInfo(m.socket()).absolutePath();
        // The file named support lands where the socket's folder belongs, which is why removing
        // folder further down clears it. In the other case the folder is made at the socket's own
        // path.
        if (obstacle == QLatin1StringView("file"))
            m.file(QStringLiteral("support"), "in the way");
        else
            QVERIFY(QDir().mkpath(m.socket()));
        m.service->apply();
        QCOMPARE(m.service->problem(),
                 QStringLiteral("Agents can't reach Tessary: ") + description);
        QVERIFY(!m.service->server());
        // The switch is on here, but a failed start still counts as not listening. No server is
        // kept, so the next apply begins from nothing.
        QVERIFY(!m.service->listening());
        // The next apply tries again, with a new server.
        QVERIFY(obstacle == QLatin1StringView("file") ? QFile::remove(folder)
                                                      : QDir(m.socket()).removeRecursively());
        m.service->apply();
        QVERIFY(!m.service->problem());
        QVERIFY(m.service->server());
        QVERIFY(m.service->listening());
    }

    void requestsOverTheSocket()
    {
        AgentModel m;
        m.service->apply();
        const std::string path = QFile::encodeName(m.socket()).toStdString();
        // Each exchange blocks its thread while this one runs the event loop that answers it.
        const auto send = [&](const QByteArray &line) {
            std::string answer;
            bool done = false;
            std::thread client([&] {
                try {
                    answer = Wire::send(line.toStdString(), path, std::chrono::seconds(20));
                } catch (const Wire::WireError &error) {
                    // The description isn't JSON, so it parses to an empty object and the
                    // comparison fails with a readable difference, instead of the exception ending
                    // the process.
                    answer = error.description();
                }
                done = true;
            });
            until([&] { return done; });
            client.join();
            return QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object();
        };
        // An empty line gets an answer over the socket too, rather than being skipped or left
        // waiting.
        for (const QByteArray &line :
             {QByteArray("nope"), QByteArray("[1]"), QByteArray(R"({"tool":1})"), QByteArray()})
            QCOMPARE(send(line), failure(unreadable()));
        QVERIFY(m.service->activity().isEmpty());
        const QJsonObject listed = send(AgentModel::request(QStringLiteral("list_tables")));
        QCOMPARE(listed,
                 (QJsonObject{{"ok", true}, {"result", QJsonObject{{"tables", QJsonArray{}}}}}));
        // One entry after five exchanges: the four unreadable lines added none.
        QCOMPARE(m.service->activity().size(), 1);
        QCOMPARE(m.service->activity().first().outcome, QStringLiteral("0 tables"));
    }

    // A result's rows written straight into the answer line read exactly as the whole answer
    // made of JSON values and written by QJsonDocument: texts of every kind, NULL, the cut of
    // long values, and the result's other members of every type around them.
    void rowsAreWrittenAsTheDocumentWouldWriteThem_data()
    {
        QTest::addColumn<QList<QStringList>>("rows"); // a "\x01null" cell is NULL
        const QString null = QStringLiteral("\x01null");
        // Builds a text from raw UTF-16 units, so that it can hold half pairs and noncharacters.
        const auto units = [](std::initializer_list<char16_t> list) {
            return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
        };
        QTest::newRow("none") << QList<QStringList>{};
        QTest::newRow("a row without columns") << QList<QStringList>{{}};
        QTest::newRow("NULL and empty") << QList<QStringList>{{null, QString()}, {u"x"_s, null}};
        // All of these have to stay quoted strings. Written as JSON numbers, nan and inf would be
        // invalid, the 39-digit integer would lose digits, and 123.4500 its trailing zeros.
        QTest::newRow("numbers as texts")
            << QList<QStringList>{{u"nan"_s, u"inf"_s, u"-inf"_s, u"-0.0"_s, u"1e+300"_s,
                                   u"170141183460469231731687303715884105727"_s, u"123.4500"_s}};
        QTest::newRow("dates and nested values")
            << QList<QStringList>{{u"2026-01-31 12:34:56.789"_s, u"[1, 2, NULL]"_s,
                                   u"{'a': 1, 'b': x y}"_s, u"['it\\'s', NULL]"_s}};
        QString controls;
        for (char16_t c = 0; c < 0x20; ++c)
            controls += QChar(c);
        QTest::newRow("control characters")
            << QList<QStringList>{{controls, u"\"quoted\" \\ back/slash \x7f"_s}};
        // The units sit on the edges of UTF-8 lengths and ranges: 0x7ff is the last of two bytes,
        // 0x800 the first of three, and 0xd7ff and 0xe000 enclose the surrogates.
        QTest::newRow("non-ASCII")
            << QList<QStringList>{{u"Zürich Kraków Ōsaka"_s, u"😀 e\u0301 \u2028\u0085\uFEFF"_s,
                                   units({0x7ff, 0x800, 0xfffe, 0xffff, 0xd7ff, 0xe000})}};
        // A high half alone, a low half alone, one between letters, a reversed pair, and a stray
        // high half ahead of a whole pair.
        QTest::newRow("half surrogate pairs")
            << QList<QStringList>{{units({0xd83d}), units({0xde00}), units({u'a', 0xd83d, u'b'}),
                                   units({0xde00, 0xd83d}), units({0xd83d, 0xd83d, 0xde00})}};
        QString faces;
        for (int at = 0; at < 1000; ++at)
            faces += u"😀"_s;
        // The lengths lie on both sides of 2,000, by characters and by units: faces twice is 2,000
        // characters but 4,000 units. In the é value, a cut after 2,000 characters falls between
        // the two faces. The line breaks grow when escaped, so the length before escaping is what
        // must count.
        QTest::newRow("long values")
            << QList<QStringList>{{QString(2000, u'x'), QString(2001, u'y'), faces + faces,
                                   QString(1999, u'é') + u"😀😀"_s, QString(5000, u'\n')}};
    }
    // The same texts are built twice, as cells for the direct writer and as JSON values for
    // QJsonDocument. The cells get the full text, so the writer has to make the cut and add the
    // ellipsis by itself.
    void rowsAreWrittenAsTheDocumentWouldWriteThem()
    {
        QFETCH(QList<QStringList>, rows);
        Rows cells;
        QJsonArray values;
        for (const QStringList &row : std::as_const(rows)) {
            Row cellRow;
            QJsonArray valueRow;
            for (const QString &text : row) {
                const bool isNull = text == QStringLiteral("\x01null");
                cellRow.push_back(isNull ? Cell() : Cell(text));
                bool cut = false;
                // The ellipsis is added only when something was cut; a value of exactly the
                // allowed length stays bare.
                const QString shown = AgentService::first(text, AgentService::valueLength, &cut);
                valueRow.append(isNull ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(cut ? shown + u'\u2026' : shown));
            }
            cells.push_back(cellRow);
            values.append(valueRow);
        }
        // QJsonObject keeps its keys sorted, so rows must be written between row_count and
        // truncated, not at either end. The count is 2^53 + 1, which a double can't hold, and NaN
        // is written as null.
        const QJsonObject members{
            {u"columns"_s, QJsonArray{u"naïve \"name\""_s, u"tab\tand\nbreak"_s, u"😀"_s}},
            {u"row_count"_s, Q_INT64_C(9007199254740993)},
            {u"truncated"_s, true},
            {u"ratio"_s, 0.1},
            {u"huge"_s, 1e300},
            {u"nan"_s, std::nan("")},
            {u"a_note"_s, u"\x01 \u2028"_s},
            {u"nested"_s,
             QJsonObject{{u"list"_s, QJsonArray{1, u"b"_s, QJsonValue::Null, false}}}}};
        QJsonObject whole = members;
        whole.insert(u"rows"_s, values);
        const QByteArray expected =
            QJsonDocument(QJsonObject{{u"ok"_s, true}, {u"result"_s, whole}})
                .toJson(QJsonDocument::Compact);
        // The rows travel apart from the result's other members, so the object given here has no
        // rows member.
        const AgentService::Answer answer{QJsonObject{{u"ok"_s, true}, {u"result"_s, members}},
                                          std::make_shared<const Rows>(cells)};
        QCOMPARE(AgentService::written(answer), expected);
    }

    void anAnswerPastTheWiresBoundIsRefused()
    {
        // The text alone is as long as the longest line allowed, so the quotes and members around
        // it push the answer over.
        const QJsonObject large{
            {QStringLiteral("ok"), true},
            {QStringLiteral("result"),
             QJsonObject{{QStringLiteral("text"), QString(qsizetype(Wire::largestLine), u'x')}}}};
        QCOMPARE(AgentService::written(large),
                 QByteArray("{\"error\":\"The answer is too large to send: over 64 MiB. Ask for "
                            "fewer rows or columns, or shorter values.\",\"ok\":false}"));
        // A failure whose own sentence is too long loses it altogether, and the bare object is
        // sent.
        QCOMPARE(AgentService::written(failure(QString(qsizetype(Wire::largestLine), u'x'))),
                 QByteArray(R"({"ok":false})"));
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code in the same unit.
TESSARY_TEST(AgentServiceTests);
#include "AgentServiceTests.moc"
