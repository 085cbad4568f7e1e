/*
 * Looks commands up by id, asks whether they are enabled on a TestModel, runs them and checks the
 * model or sheet afterwards. The fixture's dialogs stand in for the user: they record questions,
 * save panels and clipboard text, and hand back the answer a test has set beforehand. Selection
 * and cell block live on the sheet, so a test sets those first and then asks a command about its
 * state. Edits to rows and cells may land after run returns, so their results are waited for.
 */
#include "Model/App/Commands.h"
#include "ModelSupport.h"
#include "TestRegistry.h"

// The command catalogue over a real model and engine, with no window: what each command needs
// before it is enabled, and what running it does to the current table.
class CommandsTests final : public QObject {
    Q_OBJECT

    static Sheet *open(TestModel &m, const QString &name, const QByteArray &bytes)
    {
        auto opening = m->openFile(m.file(name, bytes), true, false);
        return await(std::move(opening));
    }

    // Runs the command without asking isEnabled, which withoutATable depends on. A failed QVERIFY2
    // returns from this helper only, so the calling test carries on after it.
    static void run(TestModel &m, QStringView id)
    {
        const Command &command = Commands::find(id);
        QVERIFY2(command.run, qPrintable(id.toString()));
        command.run(*m.model, m.dialogs);
    }

private Q_SLOTS:
    void idsAreOneEach()
    {
        QSet<QString> ids;
        // Shortcuts must differ too, but only where there is one: many commands may leave theirs
        // empty.
        QSet<QString> keys;
        for (const Command &command : Commands::all()) {
            QVERIFY2(command.id.startsWith(QStringLiteral("action:")), qPrintable(command.id));
            QVERIFY2(!ids.contains(command.id), qPrintable(command.id));
            ids.insert(command.id);
            QVERIFY2(!command.title.isEmpty(), qPrintable(command.id));
            // A command is checkable exactly when it has a checked callback, so neither can be set
            // without the other.
            QVERIFY2(command.checkable == bool(command.checked), qPrintable(command.id));
            if (!command.shortcut.isEmpty()) {
                QVERIFY2(!keys.contains(command.shortcut), qPrintable(command.shortcut));
                keys.insert(command.shortcut);
            }
        }
        QCOMPARE(Commands::find(u"action:export:tsv").title, QStringLiteral("Tab-Separated…"));
        QCOMPARE(Commands::find(u"action:export:tsv").toolbarLabel(),
                 QStringLiteral("Export as Tab-Separated…"));
    }

    // Without a table, what needs one is off, and every action on the current table does
    // nothing when it runs anyway.
    void withoutATable()
    {
        TestModel m;
        // The three catalogue lists are added to the fixed ids, so an id added to one of them is
        // covered here as well.
        const QStringList needTable =
            QStringList{
                QStringLiteral("action:rename"),      QStringLiteral("action:duplicateRows"),
                QStringLiteral("action:deleteRows"),  QStringLiteral("action:exportRows"),
                QStringLiteral("action:keepRows"),    QStringLiteral("action:hideRows"),
                QStringLiteral("action:showAllRows"), QStringLiteral("action:addColumn"),
                QStringLiteral("action:replace"),     QStringLiteral("action:duplicates"),
                QStringLiteral("action:split"),       QStringLiteral("action:join"),
                QStringLiteral("action:dates"),       QStringLiteral("action:showHidden"),
                QStringLiteral("action:readOptions"), QStringLiteral("action:chart"),
                QStringLiteral("action:structure")} +
            Commands::exportIds() + Commands::copyAsIds() + Commands::tidyIds();
        for (const QString &id : needTable)
            QVERIFY2(!Commands::find(id).isEnabled(*m.model), qPrintable(id));
        // These stay enabled with no table open, yet running them must still leave no trace.
        const QStringList always = {
            QStringLiteral("action:save"),   QStringLiteral("action:export"),
            QStringLiteral("action:addRow"), QStringLiteral("action:filter"),
            QStringLiteral("action:clear"),  QStringLiteral("action:summary"),
            QStringLiteral("action:close"),  QStringLiteral("action:copyName")};
        for (const QString &id : always)
            QVERIFY2(Commands::find(id).isEnabled(*m.model), qPrintable(id));
        for (const QString &id : needTable + always)
            run(m, id);
        // Lets work already queued by the commands take place, so that the checks below would see
        // it.
        QCoreApplication::processEvents();
        QVERIFY(m->sheets().isEmpty());
        QVERIFY(!m->replacing() && !m->reworking() && !m->renaming());
        QVERIFY(m.dialogs.savePanels.isEmpty());
        // An unset clipboard differs from an empty text: nothing may have been copied at all.
        QCOMPARE(m.dialogs.clipboard, std::nullopt);
    }

    void onTheCurrentTable()
    {
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), "id,name\n1,a\n2,b\n3,c\n");
        QVERIFY(sheet);
        // The row commands wait for rows to work on.
        for (QStringView id : {u"action:duplicateRows", u"action:deleteRows"})
            QVERIFY2(!Commands::find(id).isEnabled(*m.model), qPrintable(id.toString()));
        sheet->setSelection({0});
        for (QStringView id : {u"action:duplicateRows", u"action:deleteRows"})
            QVERIFY2(Commands::find(id).isEnabled(*m.model), qPrintable(id.toString()));
        run(m, u"action:duplicateRows");
        // One selected row is duplicated, so the count goes from 3 to 4; the macro keeps events
        // running until it does.
        QTRY_COMPARE(sheet->base().rowCount, 4);

        // The column commands work on the one column of the cell block.
        QVERIFY(!Commands::find(u"action:split").isEnabled(*m.model));
        // The second list holds the columns: 0 is id, with numbers, and 1 is name, with letters.
        // Split needs exactly one column, so {0, 1} turns it off, and upper-casing is enabled for
        // column 1 but not for column 0.
        sheet->setCells(Sheet::Cells{{0, 0}, {0}});
        QVERIFY(Commands::find(u"action:split").isEnabled(*m.model));
        QVERIFY(Commands::find(u"action:dates").isEnabled(*m.model));
        QVERIFY(!Commands::find(u"action:tidy:upper").isEnabled(*m.model));
        sheet->setCells(Sheet::Cells{{0, 1}, {0, 1}});
        QVERIFY(!Commands::find(u"action:split").isEnabled(*m.model));
        sheet->setCells(Sheet::Cells{{0, 1}, {1}});
        QVERIFY(Commands::find(u"action:tidy:upper").isEnabled(*m.model));
        run(m, u"action:tidy:upper");
        // The duplicated row is the first change and the upper-casing the second. Waiting for busy
        // to clear too keeps join from running into unfinished work.
        until([&] { return sheet->changes().size() == 2 && !sheet->busy(); });
        QCOMPARE(sheet->changes().size(), 2);
        run(m, u"action:join");
        QVERIFY(m->reworking());
        QCOMPARE(m->reworking()->kind, (Rework::Kind{Rework::Tool::join, 1}));

        const Command &chart = Commands::find(u"action:chart");
        // The same command object gives both titles, as titleFor reads the chart's state at each
        // call.
        QCOMPARE(chart.titleFor(*m.model), QStringLiteral("Show Chart"));
        run(m, u"action:chart");
        QVERIFY(sheet->showsChart());
        QCOMPARE(chart.titleFor(*m.model), QStringLiteral("Hide Chart"));

        run(m, u"action:copyName");
        QCOMPARE(m.dialogs.clipboard, sheet->base().name);

        const Command &reopen = Commands::find(u"action:reopenFiles");
        // The option starts out on, so a single run has to turn it off in both the check mark and
        // the saved setting.
        QVERIFY(reopen.checked(*m.model));
        run(m, u"action:reopenFiles");
        QVERIFY(!reopen.checked(*m.model));
        QCOMPARE(m->settings().value(QStringLiteral("reopenFiles")), QVariant(false));
    }

    // Deleting more than ten rows asks through the model's dialogs first.
    void deletingManyRowsAsks()
    {
        TestModel m;
        // Settings are shared beyond this model, so a value left over from elsewhere could keep
        // the question from being asked.
        Settings::shared().remove(QStringLiteral("deleteWithoutAsking"));
        QByteArray bytes = "id\n";
        for (int row = 0; row < 12; ++row)
            bytes += QByteArray::number(row) + '\n';
        Sheet *sheet = open(m, QStringLiteral("many.csv"), bytes);
        QVERIFY(sheet);
        // Eleven of the twelve rows are selected: one more than the ten that go without a
        // question, and one row is left to count afterwards.
        QList<qint64> eleven;
        for (int row = 0; row < 11; ++row)
            eleven.append(row);
        sheet->setSelection(eleven);
        // The first value is the consent. With false all 12 rows stay; with true, further down, 12
        // - 11 = 1 is left.
        m.dialogs.answer = {false, false, {}};
        run(m, u"action:deleteRows");
        QCOMPARE(m.dialogs.questions.size(), 1);
        QCOMPARE(m.dialogs.questions.first().message, QStringLiteral("Delete 11 rows?"));
        QCOMPARE(m.dialogs.questions.first().suppression, QStringLiteral("Don't ask again"));
        // There is no event to wait for when nothing should happen, so a deletion started
        // regardless gets 50 ms to show up in the row count.
        QTest::qWait(50);
        QCOMPARE(sheet->base().rowCount, 12);
        m.dialogs.answer = {true, false, {}};
        run(m, u"action:deleteRows");
        QTRY_COMPARE(sheet->base().rowCount, 1);
        // The second run asks again, and agreeing to it does not by itself store the wish to skip
        // the question.
        QCOMPARE(m.dialogs.questions.size(), 2);
        QVERIFY(!Settings::shared().boolean(QStringLiteral("deleteWithoutAsking")));
    }
};

TESSARY_TEST(CommandsTests);
#include "CommandsTests.moc"
