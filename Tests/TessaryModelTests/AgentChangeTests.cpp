#include "AgentSupport.h"
#include "Base/EngineError.h"
#include "TestRegistry.h"

// The agent tools that ask for changes, over a real model, engine and file, with the person's
// answers given in code: what each tool refuses, the proposal it puts to the person, what an
// approval changes and undoes, and that a decline, a time-out or a late change of the table
// changes nothing the person didn't see.
class AgentChangeTests final : public QObject {
    Q_OBJECT

    static constexpr const char *orders = "id,item,status,total\n"
                                          "1,pen,paid,2.5\n"
                                          "2,ink,paid,4\n"
                                          "3,pad,open,7\n"
                                          "4,cap,open,\n";

    struct Changes : AgentModel {
        Sheet *sheet = nullptr;
        UndoManager undo;

        explicit Changes(const QByteArray &bytes = orders)
        {
            sheet = await(model->openFile(file(QStringLiteral("orders.csv"), bytes), true, false));
            sheet->setUndoManager(&undo);
        }
        // A column of the table in row order, NULL as "∅".
        QStringList column(const QString &name) const
        {
            const QString table = sheet->base().name;
            return await(model->engine()->run([name, table](Connection &c) {
                QStringList values;
                for (const Row &row :
                     c.rows(QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM %2 ORDER BY rowid")
                                .arg(Engine::quote(name), Engine::quote(table))))
                    values.append(row.at(0).value_or(QStringLiteral("∅")));
                return values;
            }));
        }
        // A request that waits for the person: started, its proposal asked.
        QCoro::Task<AgentService::Answer> start(const QString &tool, const QJsonObject &args,
                                                const QString &client = QStringLiteral("tests"))
        {
            const qsizetype asked = dialogs.proposals.size();
            auto handling = service->handle(request(tool, args, client));
            until([&] { return dialogs.proposals.size() > asked; });
            return handling;
        }
        QJsonObject finish(QCoro::Task<AgentService::Answer> &&handling)
        {
            return whole(await(std::move(handling)));
        }
        const Proposal &proposal() const { return dialogs.proposals.last(); }
    };

    static QJsonObject edit(const QJsonObject &more)
    {
        QJsonObject args{{QStringLiteral("column"), QStringLiteral("status")}};
        for (auto it = more.begin(); it != more.end(); ++it)
            args.insert(it.key(), it.value());
        return args;
    }

    static QString changeNote()
    {
        return QStringLiteral("The change is in Tessary's table and not yet in the file. The "
                              "person saves it with Ctrl+S, or takes it back with Ctrl+Z. You "
                              "can't save it for them.");
    }

    static QJsonObject made(qint64 changed, const char *unit)
    {
        return {{"approved", true},
                {"changed", changed},
                {"unit", QLatin1StringView(unit)},
                {"note", changeNote()}};
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void whichTableMayChange_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("error");
        const QString off = QStringLiteral("Changes by agents are switched off in Tessary. Only "
                                           "the person can turn them on, in Tessary under "
                                           "Agents.");
        for (const char *tool : {"edit_cells", "delete_rows", "add_rows"}) {
            QTest::addRow("%s, changes off", tool)
                << QString::fromLatin1(tool) << QJsonObject{{"column", 3}} << "off" << off;
            QTest::addRow("%s, two tables unnamed", tool)
                << QString::fromLatin1(tool) << QJsonObject{} << "two"
                << QStringLiteral("Say which `table`: orders, query_result.");
        }
        QTest::newRow("a query's result")
            << "edit_cells" << QJsonObject{{"table", "query_result"}} << "two"
            << QStringLiteral("query_result can't be changed: it is a query's result or a list "
                              "from inside a file. Changes go to a file's own table.");
        QTest::newRow("an unknown table")
            << "delete_rows" << QJsonObject{{"table", "nope"}} << ""
            << QStringLiteral("There is no table called nope. Open tables: orders.");
        QTest::newRow("a busy table")
            << "add_rows" << QJsonObject{} << "busy"
            << QStringLiteral("orders is busy just now. Try again in a moment.");
    }
    void whichTableMayChange()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, args);
        QFETCH(QString, setUp);
        QFETCH(QString, error);
        Changes m;
        if (setUp == QLatin1StringView("off"))
            m.settings->setValue(QStringLiteral("agentsCanEdit"), false);
        if (setUp == QLatin1StringView("two"))
            QVERIFY(await(m->run(QStringLiteral("SELECT 1 AS one"))));
        if (setUp == QLatin1StringView("busy"))
            m.sheet->setSaving(true);
        QCOMPARE(m.error(tool, args), error);
        QVERIFY(m.dialogs.proposals.isEmpty());
        m.sheet->setSaving(false);
    }

    void editCellsRefuses_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        const QString column =
            QStringLiteral("edit_cells needs `column`, one of: id, item, status, total.");
        const QString value = QStringLiteral(
            "edit_cells needs `value` (text, or null to empty the cells) or `expression`.");
        QTest::newRow("no column") << QJsonObject{{"value", "x"}} << column;
        QTest::newRow("a column not text") << QJsonObject{{"column", 2}, {"value", "x"}} << column;
        QTest::newRow("a column in another case")
            << QJsonObject{{"column", "Status"}, {"value", "x"}} << column;
        QTest::newRow("no value") << edit({}) << value;
        QTest::newRow("an expression of spaces only") << edit({{"expression", "  "}}) << value;
        QTest::newRow("a list") << edit({{"value", QJsonArray{1, 2}}}) << value;
        QTest::newRow("an object") << edit({{"value", QJsonObject{{"a", 1}}}}) << value;
        QTest::newRow("two statements")
            << edit({{"value", "x"}, {"where", "true; DROP TABLE orders"}})
            << QStringLiteral("`where` must be one SQL condition on its own, such as status = "
                              "'open': check that its parentheses, brackets and quotes each "
                              "close, and that it holds no comma or semicolon outside them.");
        QTest::newRow("a value that doesn't fit")
            << QJsonObject{{"column", "total"}, {"value", "lots"}}
            << QStringLiteral("4 of the new values don't fit total, which holds double values. "
                              "Nothing was changed.");
    }
    // Answers that once told an agent something other than what happened, each with the
    // sentence it gets now; nothing is asked of the person and nothing changes.
    void misleadingAnswersAreMended_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        const QString condition =
            QStringLiteral("`where` must be one SQL condition on its own, such as status = "
                           "'open': check that its parentheses, brackets and quotes each close, "
                           "and that it holds no comma or semicolon outside them.");
        const QString expression =
            QStringLiteral("`expression` must be one SQL expression on its own, such as "
                           "upper(name): check that its parentheses, brackets and quotes each "
                           "close, and that it holds no comma or semicolon outside them.");
        // Only spaces and tabs are trimmed: a line break is a condition, and an empty one.
        QTest::newRow("a where of a line break")
            << "edit_cells" << edit({{"value", "x"}, {"where", "\n"}}) << condition;
        QTest::newRow("a where of a tab and a line break")
            << "delete_rows" << QJsonObject{{"where", "\t\r\n "}} << condition;
        QTest::newRow("a where closing what it didn't open")
            << "delete_rows" << QJsonObject{{"where", "id=1) OR (1=1"}} << condition;
        QTest::newRow("a where left open")
            << "edit_cells" << edit({{"value", "x"}, {"where", "(id = 1"}}) << condition;
        QTest::newRow("a where whose quote doesn't close")
            << "delete_rows" << QJsonObject{{"where", "status = 'open"}} << condition;
        QTest::newRow("two conditions")
            << "delete_rows" << QJsonObject{{"where", "id = 1, id = 2"}} << condition;
        QTest::newRow("an expression setting another column too")
            << "edit_cells" << edit({{"expression", "'x', item = 'y'"}}) << expression;
        QTest::newRow("a file without an extension")
            << "open_file" << QJsonObject{{"path", "NOTES"}}
            << QStringLiteral("Tessary doesn't open notes: its name has no extension, such as "
                              ".csv, that says what kind of file it is.");
    }
    void misleadingAnswersAreMended()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        Changes m;
        if (args.value(QLatin1StringView("path")) == QLatin1StringView("NOTES"))
            args.insert(QStringLiteral("path"), m.file(QStringLiteral("notes"), "a,b\n1,2\n"));
        QCOMPARE(m.error(tool, args), error);
        QVERIFY(m.dialogs.proposals.isEmpty());
        QCOMPARE(m.column(QStringLiteral("status")), (QStringList{"paid", "paid", "open", "open"}));
        QCOMPARE(m->sheets().size(), 1);
    }

    void editCellsRefuses()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        Changes m;
        QCOMPARE(m.error(QStringLiteral("edit_cells"), args), error);
        QVERIFY(m.dialogs.proposals.isEmpty());
        QCOMPARE(m.column(QStringLiteral("status")), (QStringList{"paid", "paid", "open", "open"}));
    }

    // What each kind of value becomes, as the window shows it and as it lands.
    void editCellsValues_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("status");
        QTest::newRow("text, where") << edit({{"value", "refunded"}, {"where", "id <= 2"}})
                                     << QStringLiteral("status = 'refunded'  where  id <= 2")
                                     << QStringList{"refunded", "refunded", "open", "open"};
        QTest::newRow("a where of spaces is every row")
            << edit({{"value", "x"}, {"where", "   "}})
            << QStringLiteral("status = 'x'  in every row") << QStringList{"x", "x", "x", "x"};
        QTest::newRow("the expression wins over the value")
            << edit({{"value", "x"}, {"expression", "upper(item)"}, {"where", "id = 3"}})
            << QStringLiteral("status = upper(item)  where  id = 3")
            << QStringList{"paid", "paid", "PAD", "open"};
        QTest::newRow("null empties")
            << edit({{"value", QJsonValue::Null}, {"where", "status = 'open'"}})
            << QStringLiteral("status = NULL  where  status = 'open'")
            << QStringList{"paid", "paid", "∅", "∅"};
        QTest::newRow("a number lands as its text") << edit({{"value", 5}, {"where", "id = 1"}})
                                                    << QStringLiteral("status = '5'  where  id = 1")
                                                    << QStringList{"5", "paid", "open", "open"};
        QTest::newRow("a fraction") << edit({{"value", 2.5}, {"where", "id = 1"}})
                                    << QStringLiteral("status = '2.5'  where  id = 1")
                                    << QStringList{"2.5", "paid", "open", "open"};
        QTest::newRow("a Boolean") << edit({{"value", true}, {"where", "id = 4"}})
                                   << QStringLiteral("status = '1'  where  id = 4")
                                   << QStringList{"paid", "paid", "open", "1"};
    }
    void editCellsValues()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, detail);
        QFETCH(QStringList, status);
        Changes m;
        m.dialogs.decisions.push_back(ApprovalDecision::approved);
        const QJsonObject result = m.result(QStringLiteral("edit_cells"), args);
        QCOMPARE(m.proposal().detail, detail);
        QCOMPARE(m.column(QStringLiteral("status")), status);
        QCOMPARE(result.value(QLatin1StringView("changed")).toInteger(), m.proposal().count);
    }

    void anApprovedEditIsOneUndoableStep()
    {
        Changes m;
        m->setSelection(std::nullopt);
        m->setShowsAgents(true);
        m.dialogs.decisions.push_back(ApprovalDecision::approved);
        const QJsonObject result = m.result(
            QStringLiteral("edit_cells"),
            edit({{"value", "refunded"}, {"where", "status = 'paid'"}, {"reason", "Refunds."}}));
        QCOMPARE(result, made(2, "cells"));
        const Proposal &asked = m.proposal();
        QCOMPARE(asked.client, QStringLiteral("tests"));
        QCOMPARE(asked.table, QStringLiteral("orders.csv"));
        QCOMPARE(asked.title, QStringLiteral("Change 2 cells in status"));
        QCOMPARE(asked.reason, QStringLiteral("Refunds."));
        QCOMPARE(asked.headings, (QStringList{"Row", "id", "Now", "Becomes"}));
        QCOMPARE(asked.rows,
                 (Rows{{"1", "1", "paid", "refunded"}, {"2", "2", "paid", "refunded"}}));
        QCOMPARE(asked.count, 2);
        QCOMPARE(asked.becomes, std::optional<int>(3));
        QVERIFY(!asked.removes);
        QCOMPARE(asked.timeout, 120.0);
        // The table the change is for came to the front, in place of the Agents page.
        QCOMPARE(m->selection(), std::optional<QUuid>(m.sheet->id()));
        QVERIFY(!m->showsAgents());

        QCOMPARE(m.undo.undoTitle(), QStringLiteral("Undo Agent Edit"));
        m.undo.undo();
        until([&] {
            return m.column(QStringLiteral("status")).first() == QLatin1StringView("paid");
        });
        QCOMPARE(m.column(QStringLiteral("status")), (QStringList{"paid", "paid", "open", "open"}));
    }

    void oneCellAndManyInTheTitle()
    {
        QByteArray many = "n,v\n";
        for (int at = 0; at < 1200; ++at)
            many += QByteArray::number(at) + ",a\n";
        Changes m(many);
        m.dialogs.decisions = {ApprovalDecision::declined, ApprovalDecision::declined};
        m.error(QStringLiteral("edit_cells"),
                {{"column", "v"}, {"value", "b"}, {"where", "n = 7"}});
        QCOMPARE(m.proposal().title, QStringLiteral("Change 1 cell in v"));
        QCOMPARE(m.proposal().rows, (Rows{{"8", "7", "a", "b"}}));
        m.error(QStringLiteral("edit_cells"), {{"column", "v"}, {"value", "b"}});
        QCOMPARE(m.proposal().title, QStringLiteral("Change 1,200 cells in v"));
        // The sample holds 30 of them; the window shows 8 and counts the rest.
        QCOMPARE(m.proposal().rows.size(), std::size_t(30));
        QCOMPARE(m.proposal().count, 1200);
    }

    void nothingToChangeAsksNobody()
    {
        Changes m;
        QCOMPARE(m.result(QStringLiteral("edit_cells"), edit({{"expression", "status"}})),
                 (QJsonObject{{"approved", false},
                              {"changed", 0},
                              {"unit", "cells"},
                              {"note", "No cell would change: nothing was asked of the person."}}));
        QCOMPARE(m.result(QStringLiteral("delete_rows"), {{"where", "id > 10"}}),
                 (QJsonObject{{"approved", false},
                              {"changed", 0},
                              {"unit", "rows"},
                              {"note", "No row matches: nothing was asked of the person."}}));
        QVERIFY(m.dialogs.proposals.isEmpty());
    }

    void declinedOrTimedOutChangesNothing_data()
    {
        QTest::addColumn<int>("decision");
        QTest::addColumn<double>("timeout");
        QTest::addColumn<QString>("error");
        const QString declined = QStringLiteral("The person declined the change. Nothing was "
                                                "changed. Don't try it another way: ask them "
                                                "what they want.");
        const QString nobody = QStringLiteral("Nobody answered in Tessary within %1 seconds. "
                                              "Nothing was changed. Tell the person a window is "
                                              "waiting next time, then ask again.");
        QTest::newRow("declined") << int(ApprovalDecision::declined) << 120.0 << declined;
        QTest::newRow("timed out") << int(ApprovalDecision::timedOut) << 120.0 << nobody.arg(120);
        QTest::newRow("timed out after 2 seconds")
            << int(ApprovalDecision::timedOut) << 2.0 << nobody.arg(2);
        QTest::newRow("after 2.4 seconds")
            << int(ApprovalDecision::timedOut) << 2.4 << nobody.arg(2);
        QTest::newRow("withdrawn")
            << int(ApprovalDecision::withdrawn) << 120.0
            << QStringLiteral("The request was withdrawn before the person answered. Nothing was "
                              "changed.");
        QTest::newRow("Tessary quitting")
            << int(ApprovalDecision::quitting) << 120.0
            << QStringLiteral("Tessary began to quit before the person answered. Nothing was "
                              "changed.");
    }
    void declinedOrTimedOutChangesNothing()
    {
        QFETCH(int, decision);
        QFETCH(double, timeout);
        QFETCH(QString, error);
        Changes m;
        if (timeout == 120.0) {
            for (const QString &tool : {QStringLiteral("edit_cells"), QStringLiteral("delete_rows"),
                                        QStringLiteral("add_rows")}) {
                m.dialogs.decisions.push_back(ApprovalDecision(decision));
                QCOMPARE(m.error(tool, {{"column", "status"},
                                        {"value", "x"},
                                        {"where", "true"},
                                        {"rows", QJsonArray{QJsonObject{{"item", "new"}}}}}),
                         error);
            }
            QCOMPARE(m.dialogs.proposals.size(), 3);
            QCOMPARE(m.column(QStringLiteral("status")),
                     (QStringList{"paid", "paid", "open", "open"}));
            QVERIFY(m.sheet->changes().isEmpty());
            return;
        }
        Proposal proposal;
        proposal.timeout = timeout;
        m.dialogs.decisions.push_back(ApprovalDecision(decision));
        try {
            await(m.service->approve(proposal, m.sheet));
            QFAIL("approved");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.message, error);
        }
    }

    // An agent that stops waiting (its connection closed) takes its change back: the window
    // closes unanswered, nothing lands, and the log says it was withdrawn.
    void aWithdrawnChangeClosesItsWindowUnanswered_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("edit_cells") << "edit_cells" << edit({{"value", "x"}});
        QTest::newRow("delete_rows") << "delete_rows" << QJsonObject{{"where", "true"}};
        QTest::newRow("add_rows") << "add_rows"
                                  << QJsonObject{{"rows", QJsonArray{QJsonObject{{"id", 9}}}}};
    }
    void aWithdrawnChangeClosesItsWindowUnanswered()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, args);
        Changes m;
        auto gone = std::make_shared<Withdrawal>();
        auto handling = m.service->handle(
            std::optional(AgentService::Request{tool, args, QStringLiteral("Codex"), gone}));
        until([&] { return !m.dialogs.proposals.isEmpty(); });
        QCOMPARE(m.dialogs.pending.size(), 1);
        gone->withdraw();
        QCOMPARE(m.dialogs.withdrawn, QList<QUuid>{m.proposal().id});
        QCOMPARE(m.finish(std::move(handling)),
                 AgentService::failure(QStringLiteral("The request was withdrawn.")));
        QCOMPARE(m.column(QStringLiteral("status")), (QStringList{"paid", "paid", "open", "open"}));
        QCOMPARE(m.sheet->base().rowCount, 4);
        QVERIFY(m.sheet->changes().isEmpty());
        const AgentService::Activity entry = m.service->activity().first();
        QCOMPARE(entry.tool, tool);
        QCOMPARE(entry.client, QStringLiteral("Codex"));
        QCOMPARE(entry.outcome, QStringLiteral("Withdrawn: the agent stopped waiting"));
        QVERIFY(!entry.failed);
    }

    // A request withdrawn before its window would open asks nobody.
    void aChangeWithdrawnEarlyOpensNoWindow()
    {
        Changes m;
        auto gone = std::make_shared<Withdrawal>();
        gone->withdraw();
        QCOMPARE(m.finish(m.service->handle(std::optional(AgentService::Request{
                     QStringLiteral("edit_cells"), edit({{"value", "x"}}), {}, gone}))),
                 AgentService::failure(QStringLiteral("The request was withdrawn.")));
        QVERIFY(m.dialogs.proposals.isEmpty());
        QCOMPARE(m.column(QStringLiteral("status")), (QStringList{"paid", "paid", "open", "open"}));
    }

    void twoProposalsAreDecidedApart()
    {
        Changes m;
        auto first =
            m.start(QStringLiteral("edit_cells"), edit({{"value", "first"}, {"where", "id = 1"}}));
        auto second =
            m.start(QStringLiteral("edit_cells"), edit({{"value", "second"}, {"where", "id = 2"}}));
        QCOMPARE(m.dialogs.pending.size(), 2);
        const QUuid one = m.dialogs.proposals.at(0).id;
        const QUuid two = m.dialogs.proposals.at(1).id;
        QVERIFY(one != two);
        QVERIFY(m.dialogs.decide(two, ApprovalDecision::approved));
        const QJsonObject answered = m.finish(std::move(second));
        QCOMPARE(answered.value(QLatin1StringView("result")).toObject(), made(1, "cells"));
        // The first still waits, and its answer is its own.
        QVERIFY(m.dialogs.pending.contains(one));
        QVERIFY(m.dialogs.decide(one, ApprovalDecision::declined));
        QVERIFY(m.finish(std::move(first))
                    .value(QLatin1StringView("error"))
                    .toString()
                    .startsWith(QStringLiteral("The person declined")));
        QCOMPARE(m.column(QStringLiteral("status")),
                 (QStringList{"paid", "second", "open", "open"}));
    }

    // Another agent's request that lands while the preview is worked out doesn't put its name
    // on the window; a request without a name is shown under the last name given.
    void theWindowNamesTheRequestsOwnAgent()
    {
        Changes m;
        auto asked = m.service->handle(AgentModel::request(
            QStringLiteral("edit_cells"), edit({{"value", "x"}}), QStringLiteral("Claude Code")));
        QVERIFY(m.dialogs.proposals.isEmpty());
        QCOMPARE(m.ask(QStringLiteral("list_tables"), {}, QStringLiteral("Codex"))
                     .value(QLatin1StringView("ok")),
                 QJsonValue(true));
        QCOMPARE(m.service->lastClient(), std::optional<QString>(QStringLiteral("Codex")));
        until([&] { return !m.dialogs.proposals.isEmpty(); });
        QCOMPARE(m.proposal().client, QStringLiteral("Claude Code"));
        QVERIFY(m.dialogs.decide(m.proposal().id, ApprovalDecision::declined));
        m.finish(std::move(asked));

        m.dialogs.decisions.push_back(ApprovalDecision::declined);
        m.ask(QStringLiteral("edit_cells"), edit({{"value", "x"}}), QString());
        QCOMPARE(m.proposal().client, QStringLiteral("Codex"));
        QCOMPARE(m.service->asking(QStringLiteral("Cursor")), QStringLiteral("Cursor"));

        AgentModel fresh;
        QCOMPARE(fresh.service->asking(), QStringLiteral("An agent"));
    }

    void theChangeFollowsItsColumnWhenMoved()
    {
        Changes m;
        auto asked = m.start(QStringLiteral("edit_cells"),
                             edit({{"value", "refunded"}, {"where", "id = 1"}}));
        QVERIFY(await(m.sheet->moveColumn(2, 0)));
        QVERIFY(m.dialogs.decide(m.proposal().id, ApprovalDecision::approved));
        QCOMPARE(m.finish(std::move(asked)).value(QLatin1StringView("ok")), QJsonValue(true));
        QCOMPARE(m.column(QStringLiteral("status")),
                 (QStringList{"refunded", "paid", "open", "open"}));
        QCOMPARE(m.column(QStringLiteral("item")), (QStringList{"pen", "ink", "pad", "cap"}));
    }

    void aTableClosedWhileTheWindowWaits()
    {
        Changes m;
        auto asked = m.start(QStringLiteral("add_rows"),
                             {{"rows", QJsonArray{QJsonObject{{"item", "new"}}}}});
        await(m->close(m.sheet));
        QVERIFY(m->sheets().isEmpty());
        QVERIFY(m.dialogs.decide(m.proposal().id, ApprovalDecision::approved));
        QCOMPARE(m.finish(std::move(asked)).value(QLatin1StringView("error")),
                 QJsonValue(QStringLiteral("The table was closed.")));
    }

    void deleteRows()
    {
        Changes m;
        QCOMPARE(m.error(QStringLiteral("delete_rows"), {{"where", "  "}}),
                 QStringLiteral("delete_rows needs `where`: the condition that picks the rows."));
        m.dialogs.decisions.push_back(ApprovalDecision::approved);
        QCOMPARE(
            m.result(QStringLiteral("delete_rows"), {{"where", "status = 'paid'"}, {"reason", 7}}),
            made(2, "rows"));
        const Proposal &asked = m.proposal();
        QCOMPARE(asked.title, QStringLiteral("Delete 2 rows"));
        QCOMPARE(asked.reason, QString());
        QCOMPARE(asked.detail, QStringLiteral("where  status = 'paid'"));
        QCOMPARE(asked.headings, (QStringList{"id", "item", "status", "total"}));
        QCOMPARE(asked.rows, (Rows{{"1", "pen", "paid", "2.5"}, {"2", "ink", "paid", "4.0"}}));
        QVERIFY(asked.removes);
        QVERIFY(!asked.becomes);
        QCOMPARE(m.column(QStringLiteral("id")), (QStringList{"3", "4"}));
        QCOMPARE(m.undo.undoTitle(), QStringLiteral("Undo Delete Rows"));

        m.dialogs.decisions.push_back(ApprovalDecision::declined);
        m.error(QStringLiteral("delete_rows"), {{"where", "id = 3"}});
        QCOMPARE(m.proposal().title, QStringLiteral("Delete 1 row"));
    }

    void deleteRowsShowsFiveColumns()
    {
        Changes m("a,b,c,d,e,f,g\n1,2,3,4,5,6,7\n");
        m.dialogs.decisions.push_back(ApprovalDecision::declined);
        m.error(QStringLiteral("delete_rows"), {{"where", "a = 1"}});
        QCOMPARE(m.proposal().headings, (QStringList{"a", "b", "c", "d", "e"}));
        QCOMPARE(m.proposal().rows, (Rows{{"1", "2", "3", "4", "5"}}));
    }

    // Rows that came to match while the window waited were never shown: nothing is deleted.
    void deleteRowsRefusesMoreThanApproved()
    {
        Changes m;
        auto asked = m.start(QStringLiteral("delete_rows"), {{"where", "status = 'open'"}});
        QCOMPARE(m.proposal().count, 2);
        const QList<QMap<QString, Cell>> added = {
            {{QStringLiteral("status"), QStringLiteral("open")}}};
        QCOMPARE(await(m.sheet->appendRows(added)), 1);
        QVERIFY(m.dialogs.decide(m.proposal().id, ApprovalDecision::approved));
        QCOMPARE(m.finish(std::move(asked)).value(QLatin1StringView("error")),
                 QJsonValue(QStringLiteral("3 rows match now, more than the 2 the person "
                                           "approved. Nothing was deleted: ask again to delete "
                                           "these rows.")));
        QCOMPARE(m.sheet->base().rowCount, 5);

        // Fewer than approved are deleted: each of them was shown.
        auto again = m.start(QStringLiteral("delete_rows"), {{"where", "status = 'open'"}});
        QCOMPARE(m.proposal().count, 3);
        m.undo.undo();
        until([&] { return m.sheet->base().rowCount == 4; });
        QVERIFY(m.dialogs.decide(m.proposal().id, ApprovalDecision::approved));
        QCOMPARE(m.finish(std::move(again)).value(QLatin1StringView("result")).toObject(),
                 made(2, "rows"));
        QCOMPARE(m.column(QStringLiteral("id")), (QStringList{"1", "2"}));
    }

    void addRowsRefuses_data()
    {
        QTest::addColumn<QJsonValue>("rows");
        QTest::addColumn<QString>("error");
        const QString needs = QStringLiteral(
            "add_rows needs `rows`: a list of objects, each a column name and its value.");
        QJsonArray many;
        for (int at = 0; at < 201; ++at)
            many.append(QJsonObject{{"item", at}});
        QTest::newRow("none") << QJsonValue() << needs;
        QTest::newRow("an empty list") << QJsonValue(QJsonArray{}) << needs;
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"item", "x"}}) << needs;
        QTest::newRow("a list holding a text")
            << QJsonValue(QJsonArray{QJsonObject{}, "x"}) << needs;
        QTest::newRow("201 rows") << QJsonValue(many)
                                  << QStringLiteral("add_rows takes up to 200 rows at a time.");
        QTest::newRow("an unknown column")
            << QJsonValue(QJsonArray{QJsonObject{{"item", "x"}}, QJsonObject{{"colour", "red"}}})
            << QStringLiteral("There is no column called colour. Columns: id, item, status, "
                              "total.");
    }
    void addRowsRefuses()
    {
        QFETCH(QJsonValue, rows);
        QFETCH(QString, error);
        Changes m;
        QJsonObject args;
        if (!rows.isUndefined())
            args.insert(QStringLiteral("rows"), rows);
        QCOMPARE(m.error(QStringLiteral("add_rows"), args), error);
        QVERIFY(m.dialogs.proposals.isEmpty());
        QCOMPARE(m.sheet->base().rowCount, 4);
    }

    void addRowsLandAsOneStep()
    {
        Changes m;
        m.dialogs.decisions.push_back(ApprovalDecision::approved);
        const QJsonArray rows{QJsonObject{{"id", 5}, {"item", "mug"}, {"total", 2.25}},
                              QJsonObject{{"status", QJsonValue::Null}, {"item", true}},
                              QJsonObject{}};
        QCOMPARE(m.result(QStringLiteral("add_rows"), {{"rows", rows}}), made(3, "rows"));
        const Proposal &asked = m.proposal();
        QCOMPARE(asked.title, QStringLiteral("Add 3 rows"));
        QCOMPARE(asked.detail, QString());
        QCOMPARE(asked.headings, (QStringList{"id", "item", "status", "total"}));
        QCOMPARE(asked.rows, (Rows{{"5", "mug", std::nullopt, "2.25"},
                                   {std::nullopt, "1", std::nullopt, std::nullopt},
                                   {std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));
        QVERIFY(!asked.becomes);
        QVERIFY(!asked.removes);
        QCOMPARE(m.column(QStringLiteral("item")),
                 (QStringList{"pen", "ink", "pad", "cap", "mug", "1", "∅"}));
        QCOMPARE(m.column(QStringLiteral("total")).at(4), QStringLiteral("2.25"));

        QCOMPARE(m.undo.undoTitle(), QStringLiteral("Undo Add Rows"));
        m.undo.undo();
        until([&] { return m.sheet->base().rowCount == 4; });
        QCOMPARE(m.column(QStringLiteral("item")), (QStringList{"pen", "ink", "pad", "cap"}));
    }

    void addRowsShowsSixHeadingsInTableOrder()
    {
        Changes m("a,b,c,d,e,f,g,h,i\n1,2,3,4,5,6,7,8,9\n");
        m.dialogs.decisions.push_back(ApprovalDecision::declined);
        const QJsonArray rows{QJsonObject{{"h", 1}, {"a", 1}, {"c", 1}},
                              QJsonObject{{"b", 2}, {"g", 2}, {"e", 2}},
                              QJsonObject{{"d", 3}, {"f", 3}}};
        m.error(QStringLiteral("add_rows"), {{"rows", rows}});
        QCOMPARE(m.proposal().headings, (QStringList{"a", "b", "c", "d", "e", "f"}));
        QCOMPARE(m.proposal().rows.at(0),
                 (Row{"1", std::nullopt, "1", std::nullopt, std::nullopt, std::nullopt}));
        QCOMPARE(m.proposal().title, QStringLiteral("Add 3 rows"));
    }
};

TESSARY_TEST(AgentChangeTests);
#include "AgentChangeTests.moc"
