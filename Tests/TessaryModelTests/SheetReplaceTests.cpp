/*
 * Changes a small people table through find and replace, rule expressions and appended rows, then
 * reads the table, the change log, the undo title and the error text to see that they agree.
 * Columns are given by position: 1 is name and 2 is city. Deleting a row first makes base
 * positions differ from row identities, and logged edits must carry the identity. A refusal shows
 * itself in one of two ways: replace answers nullopt and sets the sheet's error, whereas preview,
 * assign and matching throw EngineError.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QLocale>

// Find and replace, rule edits, matching rows and appended rows through a sheet: what they
// change, what the change log holds, and that rowids and the origin table stay dense.
class SheetReplaceTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Goes up with each open, so every row of the data-driven test gets a table of its own.
    int m_tables = 0;

    OpenSheet open()
    {
        return OpenSheet(*m_engine, fixture(QStringLiteral("people.csv")),
                         QStringLiteral("replace_%1").arg(++m_tables));
    }

    // Lets an expected column be written as one string, which works as long as no value holds a
    // comma. In these lists ∅ stands for NULL.
    static QStringList names(const QString &list) { return list.split(u','); }

private Q_SLOTS:
    // The refusal text in replacePastTheLimitIsRefused has grouped digits such as 50,001, and
    // their form depends on the default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void replace_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchesCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<bool>("isPattern");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("oslo"); // a filter to Oslo on show
        QTest::addColumn<qint64>("changed");
        QTest::addColumn<QString>("cities");
        QTest::newRow("literal") << "Paris" << false << false << false << "Rome" << false
                                 << qint64(2) << "Rome,Oslo,Rome,Lima,Oslo,Rome";
        // The count is of cells, not of matches: o occurs five times in Oslo, Oslo and Rome, yet
        // three cells change.
        QTest::newRow("ignoring case") << "o" << false << false << false << "0" << false
                                       << qint64(3) << "Paris,0sl0,Paris,Lima,0sl0,R0me";
        QTest::newRow("matching case") << "paris" << true << false << false << "x" << false
                                       << qint64(0) << "Paris,Oslo,Paris,Lima,Oslo,Rome";
        // Par is a part of Paris but not the whole cell, so nothing matches.
        QTest::newRow("whole cell") << "Par" << false << true << false << "x" << false << qint64(0)
                                    << "Paris,Oslo,Paris,Lima,Oslo,Rome";
        // $1 is the first letter and $2 the rest, so Paris splits into P and aris and comes back
        // as aris-P.
        QTest::newRow("pattern with groups")
            << "^(.)(.*)$" << false << false << true << "$2-$1" << false << qint64(6)
            << "aris-P,slo-O,aris-P,ima-L,slo-O,ome-R";
        // In a pattern's replacement $$ is one plain dollar, so Lima becomes $ima.
        QTest::newRow("a dollar sign") << "^L" << false << false << true << "$$" << false
                                       << qint64(1) << "Paris,Oslo,Paris,$ima,Oslo,Rome";
        // Rome also holds an o but is filtered out, so its cell stays and two change.
        QTest::newRow("only rows on show") << "o" << false << false << false << "0" << true
                                           << qint64(2) << "Paris,0sl0,Paris,Lima,0sl0,Rome";
    }
    void replace()
    {
        QFETCH(QString, find);
        QFETCH(bool, matchesCase);
        QFETCH(bool, wholeCell);
        QFETCH(bool, isPattern);
        QFETCH(QString, with);
        QFETCH(bool, oslo);
        QFETCH(qint64, changed);
        QFETCH(QString, cities);
        OpenSheet s = open();
        // A deleted row makes positions differ from identities.
        QVERIFY(await(s->deleteRows(QList<qint64>{5})));
        QVERIFY(await(s->addRow(true)));
        // Puts back the city that went with the deleted row, so the column again reads Paris,
        // Oslo, Paris, Lima, Oslo, Rome, as the expected lists assume.
        await(s->edit(5, 2, QStringLiteral("Rome")));
        if (oslo) {
            s->setFilters({Filter(QStringLiteral("city"), Filter::Operation::equals,
                                  QStringLiteral("Oslo"))});
            s->refresh();
            settle(*s.sheet);
        }
        // An error planted beforehand shows which runs touch it: a replace that changes nothing
        // leaves it, and one that changes cells clears it.
        s->setError(QStringLiteral("earlier"));
        const qsizetype logged = s->changes().size();
        const Relation shown = s->shown();
        const qint64 version = s->version();
        const Engine::TextMatch match{find, matchesCase, wholeCell, isPattern};
        QCOMPARE(await(s->count(match, 2)), changed);
        QCOMPARE(await(s->replace(match, with, 2)), std::optional<qint64>(changed));
        // Rows whose new value fails the filter stay on show until the next refresh.
        QCOMPARE(s->shown(), shown);
        QCOMPARE(s->version(), version);
        QCOMPARE(s.column(QStringLiteral("city")), names(cities));
        QCOMPARE(s.broken(), QString());
        if (changed == 0) {
            QCOMPARE(s->changes().size(), logged);
            QCOMPARE(s->error(), std::optional<QString>("earlier"));
            return;
        }
        QVERIFY(!s->error());
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Replace"));
        // A replace is logged as one change of kind cells with one edit per changed cell, so a
        // single undo takes it all back.
        const Sheet::Change change = s->changes().last();
        QCOMPARE(change.kind(), Sheet::Change::Kind::cells);
        QCOMPARE(change.get<Sheet::Change::Cells>().edits.size(), changed);
        // The added row (base position 5) is logged by its identity.
        for (const Sheet::Edit &edit : change.get<Sheet::Change::Cells>().edits)
            QCOMPARE(edit.id, edit.row == 5 ? -1 : edit.row);

        // Undo takes back just the replace. The delete, the added row and its Rome stay, or the
        // last city would be missing from the list.
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city")), names("Paris,Oslo,Paris,Lima,Oslo,Rome"));
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city")), names(cities));
        QCOMPARE(s.broken(), QString());
    }

    void replacePastTheLimitIsRefused()
    {
        // range(50001) yields 0 to 50,000 and each name starts with n, so the match hits 50,001
        // cells, one above the limit.
        OpenSheet s(*m_engine, QStringLiteral("many_cells"),
                    QStringLiteral("SELECT range AS k, 'n' || range AS name FROM range(50001)"),
                    QStringLiteral("/nowhere/many.csv"));
        const Engine::TextMatch match{QStringLiteral("n"), false, false, false};
        QCOMPARE(await(s->replace(match, QStringLiteral("m"), 1)), std::nullopt);
        QCOMPARE(s->error(),
                 std::optional<QString>("50,001 cells would change, and one replace takes up to "
                                        "50,000. Filter the rows first, then replace in what is "
                                        "on show."));
        QVERIFY(s->changes().isEmpty());
        // The first cell keeps its n, so the replace wasn't carried out up to the limit and then
        // stopped.
        QCOMPARE(s.column(QStringLiteral("name")).first(), QStringLiteral("n0"));
        QCOMPARE(s.broken(), QString());
    }

    void replaceRefusedWhereNothingCanBeEdited()
    {
        OpenSheet s = open();
        // Saving makes the column uneditable for the time being, which is enough to refuse the
        // replace with a message.
        s->setSaving(true);
        const Engine::TextMatch match{QStringLiteral("Paris"), false, false, false};
        QCOMPARE(await(s->replace(match, QStringLiteral("x"), 2)), std::nullopt);
        QCOMPARE(s->error(), std::optional<QString>("This column can't be edited."));
        s->setSaving(false);
        QCOMPARE(await(s->count(match, 9)), 0);
    }

    void aFailedCountIsLogged()
    {
        OpenSheet s = open();
        const Engine::TextMatch match{QStringLiteral("Paris"), false, false, false};
        // From here a "count failed" warning fails the test, which proves that the good count logs
        // none. A message announced with ignoreMessage is matched first, so the expected warning
        // below doesn't trip this; if it never came, the test would fail too.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("count failed")));
        QCOMPARE(await(s->count(match, 2)), 2);
        // The table goes from under the sheet: the count still answers 0, and says why.
        const QString table = s->base().name;
        // Awaited, so the table is gone before the second count starts.
        await(m_engine->run([table](Connection &c) {
            c.execute(QStringLiteral("DROP TABLE %1").arg(Engine::quote(table)));
        }));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^count failed: .*%1").arg(table)));
        QCOMPARE(await(s->count(match, 2)), 0);
    }

    void ruleEditPreviewedThenApplied()
    {
        OpenSheet s = open();
        QVERIFY(await(s->deleteRows(QList<qint64>{0}))); // Ada goes; Cleo is base row 1
        // Ada and Cleo are both in Paris; with Ada deleted the condition finds one row.
        const Engine::Assigned preview =
            await(s->preview(QStringLiteral("upper(name)"), QStringLiteral("city = 'Paris'"), 1));
        QCOMPARE(preview.count, 1);
        QCOMPARE(preview.cells.size(), 1);
        QCOMPARE(preview.cells[0].old, Cell(QStringLiteral("Cleo")));
        QCOMPARE(preview.cells[0].updated, Cell(QStringLiteral("CLEO")));
        QCOMPARE(preview.cells[0].id, 1); // no origin: the base position
        // The preview works out old and new values without writing: the cell still says Cleo, and
        // the delete is the one logged change.
        QVERIFY(s.column(QStringLiteral("name")).contains(QStringLiteral("Cleo")));
        QVERIFY(s->changes().size() == 1);

        // On the base itself an applied rule only redraws.
        const qint64 content = s->contentVersion();
        const qint64 version = s->version();
        QCOMPARE(await(s->assign(QStringLiteral("lower(name)"), QStringLiteral("name = 'Dan'"), 1,
                                 QStringLiteral("Lower Names"))),
                 1);
        QCOMPARE(s->contentVersion(), content + 1);
        QCOMPARE(s->version(), version);
        QCOMPARE(s.column(QStringLiteral("name")), names("Ben,Cleo,dan,Eve,Finn"));

        // With Ada gone, Cleo is the one row left on show under this filter.
        s->setFilters(
            {Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Paris"))});
        s->refresh();
        settle(*s.sheet);
        const qint64 changed =
            await(s->assign(QStringLiteral("'Oslo'"), QStringLiteral("name = 'Cleo'"), 2,
                            QStringLiteral("Set City")));
        QCOMPARE(changed, 1);
        settle(*s.sheet);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Set City"));
        // Cleo sits at base position 1, because deleting Ada's row 0 moved her up from 2. The log
        // must keep the 2, which doesn't shift when rows come and go.
        QCOMPARE(s->changes().last().get<Sheet::Change::Cells>().edits[0].id,
                 2);                      // logged by identity
        // Cleo no longer passes the Paris filter. Unlike replace, which leaves such rows on show
        // until the next refresh, assign rebuilds the view itself.
        QCOMPARE(s->shown().rowCount, 0); // the view was rebuilt
        QCOMPARE(s.column(QStringLiteral("city")), names("Oslo,Oslo,Lima,Oslo,Rome"));
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("city")), names("Oslo,Paris,Lima,Oslo,Rome"));
        // Each assign is a step of its own: with Set City undone, Lower Names is next.
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Lower Names"));
        QCOMPARE(s.broken(), QString());
    }

    void ruleEditsRefused()
    {
        OpenSheet s = open();
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 await(s->preview(QStringLiteral("1"), std::nullopt, 7)));
        // Two statements hidden in a condition: nothing runs, no table is dropped.
        await(m_engine->execute(QStringLiteral("CREATE TABLE bystander AS SELECT 1 AS a")));
        // Put between parentheses, this text would close the first one, run a DROP and open
        // another, so the whole would still parse as SQL. Counting the bystander's rows afterwards
        // shows that the table is still there.
        const QString drop = QStringLiteral("true); DROP TABLE bystander; SELECT (1");
        QVERIFY_THROWS_EXCEPTION(EngineError, await(s->preview(QStringLiteral("name"), drop, 1)));
        QVERIFY_THROWS_EXCEPTION(
            EngineError, await(s->assign(QStringLiteral("name"), drop, 1, QStringLiteral("Set"))));
        QVERIFY_THROWS_EXCEPTION(EngineError, await(s->matching(drop)));
        QCOMPARE(s.fix().column(QStringLiteral("SELECT count(*)::VARCHAR FROM bystander")),
                 QStringList{"1"});
        // A file's text is refused with the agent's own sentence, as in its queries.
        const QString file = QStringLiteral("(SELECT content FROM read_text(%1))")
                                 .arg(Engine::literal(fixture(QStringLiteral("people.csv"))));
        const QString reach = QStringLiteral("query reads only the database's tables: the table "
                                             "function read_text isn't among those it may call.");
        QCOMPARE(failure(s->preview(file, std::nullopt, 1)), reach);
        QCOMPARE(failure(s->assign(file, std::nullopt, 1, QStringLiteral("Set"))), reach);
        QCOMPARE(failure(s->matching(file + QStringLiteral(" IS NOT NULL"))), reach);
        // While a save runs assign throws, where replace answers nullopt. None of the refusals in
        // this test may reach the change log.
        s->setSaving(true);
        QVERIFY_THROWS_EXCEPTION(EngineError, await(s->assign(QStringLiteral("name"), std::nullopt,
                                                              1, QStringLiteral("Set"))));
        s->setSaving(false);
        QVERIFY(s->changes().size() == 0);
        QCOMPARE(s.broken(), QString());
    }

    void matchingWaitsForAnUndoInFlight()
    {
        OpenSheet s = open();
        QVERIFY(await(s->deleteRows(QList<qint64>{0})));
        // The undo waits behind a save; the rows an agent asks for are read after it lands.
        s->setSaving(true);
        s.undo->undo();
        // Asked while the undo is pending, and awaited after the saving flag is cleared. With Ada
        // back at 0, Ben is row 1. Read too early he would be row 0, and the delete below would
        // take Ada instead.
        auto asking = s->matching(QStringLiteral("name = 'Ben'"));
        s->setSaving(false);
        const Engine::Matching found = await(std::move(asking));
        QCOMPARE(found.ranges, (QList<Engine::RowRange>{{1, 1}}));
        QVERIFY(await(s->deleteRows(found.ranges, true)));
        QCOMPARE(s.column(QStringLiteral("name")), names("Ada,Cleo,Dan,Eve,Finn"));
        QCOMPARE(s.broken(), QString());
    }

    void appendRowsIsOneStep()
    {
        OpenSheet s = open();
        QCOMPARE(await(s->appendRows({})), 0);
        QVERIFY(s->changes().isEmpty());
        // No column is called nowhere, so that value is dropped without an error, and the empty
        // Cell becomes NULL.
        const QList<QMap<QString, Cell>> rows = {
            {{QStringLiteral("name"), QStringLiteral("Gus")},
             {QStringLiteral("city"), QStringLiteral("Bern")},
             {QStringLiteral("nowhere"), QStringLiteral("x")}},
            {{QStringLiteral("name"), QStringLiteral("Hal")}, {QStringLiteral("city"), Cell()}},
        };
        QCOMPARE(await(s->appendRows(rows)), 2);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Add Rows"));
        // The fixture's six rows come first, so mid(6) leaves the two appended ones.
        QCOMPARE(s.column(QStringLiteral("name")).mid(6), names("Gus,Hal"));
        QCOMPARE(s.column(QStringLiteral("city")).mid(6), names("Bern,∅"));
        QCOMPARE(s.broken(), QString());
        s.undo->undo();
        settle(*s.sheet);
        QCOMPARE(s->base().rowCount, 6);
        QCOMPARE(s.broken(), QString());

        // A value that doesn't fit keeps both rows as one step and throws the write's error.
        const QList<QMap<QString, Cell>> bad = {
            {{QStringLiteral("id"), QStringLiteral("7")}},
            {{QStringLiteral("id"), QStringLiteral("eight")}},
        };
        // 7 fits the id column and eight doesn't. The rows are in the table by the time the error
        // is thrown, so the count goes from 6 to 8, and one undo step covers both.
        QVERIFY_THROWS_EXCEPTION(EngineError, await(s->appendRows(bad)));
        QCOMPARE(s->base().rowCount, 8);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.undo->undoTitle(), QStringLiteral("Undo Add Rows"));
        QCOMPARE(s.broken(), QString());
    }
};

TESSARY_TEST(SheetReplaceTests);
#include "SheetReplaceTests.moc"
