/*
 * Drives the query pane through its buttons, editor and signals, and checks both the widgets and
 * the model behind them. Each test builds its own TestModel first and a pane or a whole window
 * over it afterwards, so the model outlives its views. Files and queries finish asynchronously:
 * open awaits a sheet, and until waits for a condition on the model before anything is compared.
 * The data-driven tests further down call the pane's static helpers with plain values, without any
 * widgets.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "LookSupport.h"
#include "Model/Queries/QueryLibrary.h"
#include "SQLEditor/SQLEditor.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/QueryPane.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

// The query pane over a real model and engine: running over open files into the query result
// with its note, the example placeholder, table chips, the enabled buttons and the handle.
class QueryPaneTests final : public QObject {
    Q_OBJECT

    // Rows id,<column>: "1,<column>1" … up to count.
    static QByteArray csv(const QByteArray &column, int count)
    {
        // With column cost and count 2 this gives "id,cost", "1,cost1" and "2,cost2". Ids start at
        // 1 in each file, so two files made here join on their common ids.
        QByteArray bytes = "id," + column + "\n";
        for (int at = 1; at <= count; ++at)
            bytes += QByteArray::number(at) + "," + column + QByteArray::number(at) + "\n";
        return bytes;
    }

    // Writes the made rows to a file of the test model and returns only when its sheet has
    // arrived, so callers can use the table at once.
    static Sheet *open(TestModel &m, const QString &name, const QByteArray &column, int rows)
    {
        auto opening = m->openFile(m.file(name, csv(column, rows)), true, false);
        return await(std::move(opening));
    }

private Q_SLOTS:
    void runsOverTwoFilesAndShowsTheNote()
    {
        TestModel m;
        open(m, QStringLiteral("sales.csv"), "amount", 3);
        open(m, QStringLiteral("costs.csv"), "cost", 2);
        m->setShowsEditor(true);
        MainWindow window(*m.model);
        QueryPane *pane = window.queryPane();
        QVERIFY(pane);
        QVERIFY(window.editorHandle());

        // Only the first line is the example query; section cuts off what follows the line break.
        QCOMPARE(pane->placeholder(*m.model).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("SELECT * FROM sales JOIN costs USING (id) LIMIT 100"));
        QVERIFY(!pane->placeholderLabel()->isHidden());

        // Typed with a non-breaking space, which the engine must read as a plain one.
        const QString typed = QStringLiteral("SELECT amount, cost FROM sales JOIN costs "
                                             "USING\u00A0(id) ORDER BY id");
        pane->editor()->view()->insertPlainText(typed);
        // The model holds the converted text, not the characters as typed, so the comparison goes
        // through the same conversion.
        QCOMPARE(m->sql(), SQLEditor::plain(typed));
        QVERIFY(pane->placeholderLabel()->isHidden());
        QVERIFY(pane->runButton()->isEnabled());

        pane->runButton()->click();
        // Not running is also true before a run begins, so the note is awaited as well.
        until([&] { return !m->running() && m->queryNote().has_value(); });
        QVERIFY2(!m->queryError(), qPrintable(m->queryError().value_or(QString())));
        Sheet *result = m->current();
        QVERIFY(result);
        QCOMPARE(result->kind(), Sheet::Kind::query);
        QCOMPARE(result->title(), QStringLiteral("Query Result"));
        // Sales has ids 1 to 3 and costs has 1 and 2, so the inner join keeps two rows.
        QCOMPARE(result->base().rowCount, 2);
        QCOMPARE(pane->outcome()->text(), *m->queryNote());
        QVERIFY(!pane->outcome()->isHidden());
        // The result gets a chip; the files keep theirs.
        QTRY_COMPARE(pane->chips()->findChildren<QToolButton *>().size(), 3);
    }

    void errorShowsInRed()
    {
        TestModel m;
        QueryPane pane(*m.model);
        m->setSql(QStringLiteral("SELECT * FROM nowhere"));
        // Runs through the editor instead of the button, so this path has to report errors too.
        pane.editor()->run();
        until([&] { return !m->running() && m->queryError().has_value(); });
        // The whole text, its line breaks kept, wrapped under the editor; the bar shows no note.
        QCOMPARE(pane.errorText()->text(), QStringLiteral("⚠ ") + *m->queryError());
        QVERIFY(pane.errorText()->wordWrap());
        QVERIFY(!pane.errorArea()->isHidden());
        QVERIFY(pane.outcome()->isHidden());
    }

    // The placeholder depends on the text being empty, the buttons on it being blank: a single
    // space hides the placeholder yet leaves Run and Save off.
    void blankTextRunsAndSavesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("space") << QStringLiteral(" ") << false;
        QTest::newRow("newlines") << QStringLiteral("\n \t\n") << false;
    }
    void blankTextRunsAndSavesNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, placeholder);
        TestModel m;
        QueryPane pane(*m.model);
        m->setSql(text);
        QVERIFY(!pane.runButton()->isEnabled());
        QVERIFY(!pane.saveButton()->isEnabled());
        QCOMPARE(!pane.placeholderLabel()->isHidden(), placeholder);
        // Goes past the disabled button, so the run itself must also turn blank text down. The
        // model is checked straight after, with no wait.
        pane.editor()->run();
        QVERIFY(!m->running());
        QVERIFY(!m->queryNote());
        // The same pane must turn both buttons on again once the text has content.
        m->setSql(QStringLiteral("SELECT 1"));
        QVERIFY(pane.runButton()->isEnabled());
        QVERIFY(pane.saveButton()->isEnabled());
    }

    // Follows one name from proposal to storage, then the two ways naming ends without storing.
    // The library is the shared one, so the checks compare with its state at the time and don't
    // count on it being empty.
    void saveProposesANameAndStores()
    {
        TestModel m;
        open(m, QStringLiteral("sales.csv"), "amount", 1);
        QueryPane pane(*m.model);
        QVERIFY(!pane.shelfOpen());
        // The outer spaces and capitals are deliberate: the proposal must still find the table
        // sales, and the stored text must lose the spaces but keep its case.
        const QString sql = QStringLiteral("  select * from SALES  ");
        m->setSql(sql);
        pane.saveButton()->click();
        // Asked before saving, because saving takes the name and would change the answer.
        const QString first = QueryLibrary::shared().freshName(sql, {QStringLiteral("sales")});
        QVERIFY(first.startsWith(QStringLiteral("sales")));
        QCOMPARE(pane.naming(), std::optional<QString>(first));
        QCOMPARE(pane.nameField()->text(), first);
        QVERIFY(pane.shelfOpen());
        pane.saveNamed();
        QVERIFY(!pane.naming());
        // The newest entry stands first in the list.
        QCOMPARE(QueryLibrary::shared().saved().first().name, first);
        QCOMPARE(QueryLibrary::shared().saved().first().sql, QStringLiteral("select * from SALES"));
        // The name is taken now: the next proposal counts on.
        pane.saveButton()->click();
        QVERIFY(*pane.naming() != first);
        // The space in the prefix matters: a number is expected after it, as in "Query 2" for a
        // taken "Query".
        QVERIFY(pane.naming()->startsWith(QStringLiteral("sales ")));
        // Escape cancels, storing nothing.
        const qsizetype before = QueryLibrary::shared().saved().size();
        QTest::keyClick(pane.nameField(), Qt::Key_Escape);
        QVERIFY(!pane.naming());
        QCOMPARE(QueryLibrary::shared().saved().size(), before);
        // A blank name stores nothing and ends the naming all the same.
        pane.setNaming(QStringLiteral("  "));
        pane.saveNamed();
        QVERIFY(!pane.naming());
        QCOMPARE(QueryLibrary::shared().saved().size(), before);
    }

    void freshNameWithoutTables()
    {
        TestModel m;
        // A library over this test's own settings starts empty, so here the names can be given
        // exactly.
        QueryLibrary library(*m.settings);
        // The table sales is offered but the text doesn't mention it, so the general name is used.
        QCOMPARE(library.freshName(QStringLiteral("select 1"), {QStringLiteral("sales")}),
                 QStringLiteral("Query"));
        library.save(QStringLiteral("select 1"), QStringLiteral("query"));
        // The taken name is "query" in lower case, and it still pushes "Query" on to "Query 2":
        // names are compared without regard to case.
        QCOMPARE(library.freshName(QStringLiteral("select 1"), {}), QStringLiteral("Query 2"));
        library.save(QStringLiteral(" "), QStringLiteral("x"));
        // The blank text before this was not stored, so the count stays at 1.
        QCOMPARE(library.saved().size(), 1);
        // Saving again under a name in another case replaces the old entry.
        library.save(QStringLiteral("select 2"), QStringLiteral("QUERY"));
        QCOMPARE(library.saved().size(), 1);
        // A second library over the same settings reads back the same list, which shows that save
        // writes through to them.
        QCOMPARE(QueryLibrary(*m.settings).saved(), library.saved());
    }

    // A query result gets a chip and completion but never the example; a summary gets neither.
    void resultsAndSummariesAmongTheTables()
    {
        TestModel m;
        QueryPane pane(*m.model);
        m->setSql(QStringLiteral("SELECT 1 AS id"));
        m->runQuery();
        until([&] { return !m->running() && m->queryNote().has_value(); });
        QCOMPARE(m->sheets().size(), 1);
        // The result is the only sheet, and the text has no second line, as it would have with an
        // example query above the hint.
        QVERIFY(!QueryPane::placeholder(*m.model).contains(QLatin1Char('\n')));
        // Polled, so the chips may also be rebuilt in a later pass of the event loop.
        QTRY_COMPARE(pane.chips()->findChildren<QToolButton *>().size(), 1);
        QCOMPARE(pane.editor()->tables().size(), 1);

        m->summarize(m->sheets().first());
        // The summary arrives later as a second sheet. The counts below must stay at 1 although
        // there are now two sheets.
        until([&] { return m->sheets().size() == 2; });
        QCOMPARE(m->sheets().last()->kind(), Sheet::Kind::summary);
        QCOMPARE(QueryPane::tables(*m.model).size(), 1);
        QTRY_COMPARE(pane.chips()->findChildren<QToolButton *>().size(), 1);
        QCOMPARE(pane.editor()->tables().size(), 1);
    }

    // The flag alone isn't enough: the value after it decides, so NO gives the same as no
    // arguments.
    void shelfForcedOnlyByLaunchArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("forced");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("yes") << QStringList{QStringLiteral("-renderShelf"), QStringLiteral("YES")}
                             << true;
        QTest::newRow("no") << QStringList{QStringLiteral("-renderShelf"), QStringLiteral("NO")}
                            << false;
    }
    void shelfForcedOnlyByLaunchArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, forced);
        // A stored value is never read: only the launch decides.
        TestModel m;
        // Stored under the same name as the launch flag, to show that the pane below still starts
        // with its shelf closed.
        m.settings->setValue(QStringLiteral("renderShelf"), true);
        QCOMPARE(QueryPane::forcesShelf(arguments), forced);
        QueryPane pane(*m.model);
        QVERIFY(!pane.shelfOpen());
        pane.shelfButton()->click();
        QVERIFY(pane.shelfOpen());
        // The user's own choice is stored, under a different key from the launch flag.
        QVERIFY(m->settings().boolean(QStringLiteral("showsQueryShelf")));
    }

    // While a run goes Run is off and the progress shows; a chip puts its table's name in.
    void runningStateAndChips()
    {
        TestModel m;
        open(m, QStringLiteral("sales.csv"), "amount", 2);
        QueryPane pane(*m.model);
        QToolButton *chip = pane.chips()->findChild<QToolButton *>(QStringLiteral("tableChip"));
        QVERIFY(chip);
        chip->click();
        // The text was empty, so the name goes in with no space before it.
        QCOMPARE(m->sql(), QStringLiteral("sales"));
        m->setSql(QStringLiteral("SELECT * FROM "));
        chip->click();
        // The text already ends in a space, so no second one is added.
        QCOMPARE(m->sql(), QStringLiteral("SELECT * FROM sales"));
        QCOMPARE(pane.editor()->text(), m->sql());

        QList<bool> runEnabled, progressShown;
        // Qt calls slots in the order they were connected. Connecting after the pane is built lets
        // slots it connected in its constructor update the widgets before they are read here.
        const QMetaObject::Connection watching =
            connect(m.model.get(), &AppModel::runningChanged, this, [&] {
                runEnabled.append(pane.runButton()->isEnabled());
                progressShown.append(!pane.findChild<QProgressBar *>()->isHidden());
            });
        pane.runButton()->click();
        until([&] { return !m->running() && m->queryNote().has_value(); });
        // The lambda holds references to the pane and the lists, which are destroyed before the
        // model, so it must not stay connected.
        disconnect(watching);
        // One entry for the start and one for the end. Comparing whole lists also fails on an
        // extra or missing signal.
        QCOMPARE(runEnabled, (QList<bool>{false, true}));
        QCOMPARE(progressShown, (QList<bool>{true, false}));
    }

    // Without files the text is a single SQL comment. The first file puts an example query above,
    // and the comment moves to the lines after it.
    void placeholderFollowsTheFiles()
    {
        TestModel m;
        QVERIFY(QueryPane::placeholder(*m.model).startsWith(QStringLiteral("-- ")));
        QVERIFY(!QueryPane::placeholder(*m.model).contains(QLatin1Char('\n')));
        open(m, QStringLiteral("sales.csv"), "amount", 1);
        QCOMPARE(QueryPane::placeholder(*m.model).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("SELECT * FROM sales LIMIT 100"));
        QVERIFY(QueryPane::placeholder(*m.model)
                    .section(QLatin1Char('\n'), 1)
                    .startsWith(QStringLiteral("-- ")));
    }

    void chipAppends_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << QString() << QStringLiteral("sales");
        QTest::newRow("space") << QStringLiteral("FROM ") << QStringLiteral("FROM sales");
        QTest::newRow("letter") << QStringLiteral("FROM") << QStringLiteral("FROM sales");
        // Only a space counts as a separator: after a line break one is still added, so the name
        // starts the new line with a space before it.
        QTest::newRow("newline") << QStringLiteral("x\n") << QStringLiteral("x\n sales");
    }
    void chipAppends()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(QueryPane::appending(text, QStringLiteral("sales")), result);
    }

    // The height is start plus translation, kept within 90 and 520. So 170 - 50 gives 120, 170 -
    // 400 = -230 is raised to 90, and 170 + 900 = 1070 is cut to 520. The row with -80 lands
    // exactly on the lower limit.
    void handleClamps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("translation");
        QTest::addColumn<double>("height");
        QTest::newRow("down") << 170.0 << 30.0 << 200.0;
        QTest::newRow("up") << 170.0 << -50.0 << 120.0;
        QTest::newRow("far up") << 170.0 << -400.0 << 90.0;
        QTest::newRow("exactly least") << 170.0 << -80.0 << 90.0;
        QTest::newRow("far down") << 170.0 << 900.0 << 520.0;
    }
    void handleClamps()
    {
        QFETCH(double, start);
        QFETCH(double, translation);
        QFETCH(double, height);
        QCOMPARE(EditorHandle::clamped(start, translation), height);
    }

    // Does two drags on the real handle: the first goes far past the lower limit, the second shows
    // where the next one counts from.
    void handleDragsThePaneAndStoresTheHeight()
    {
        TestModel m;
        m->setShowsEditor(true);
        MainWindow window(*m.model);
        window.show();
        // The pane gets its real height from the layout only once the window is shown, so this
        // comes before the check for 170.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        EditorHandle *handle = window.editorHandle();
        QCOMPARE(window.queryPane()->height(), 170);
        const QPoint middle = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        // Built by hand to carry the state of a drag: a move names no button of its own, but the
        // left one is held. 170 - 500 = -330, which is raised to 90.
        QMouseEvent far(QEvent::MouseMove, QPointF(middle) + QPointF(0, -500),
                        handle->mapToGlobal(QPointF(middle) + QPointF(0, -500)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &far);
        // The release is back at the point of the press, yet the height must stay at 90: letting
        // go doesn't measure the drag again.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle);
        QCOMPARE(handle->editorHeight(), 90.0);
        QCOMPARE(window.queryPane()->maximumHeight(), 90);
        QCOMPARE(m->settings().value(QStringLiteral("editorHeight")).toDouble(), 90.0);
        // A new drag starts from the height reached.
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        QMouseEvent down(QEvent::MouseMove, QPointF(middle) + QPointF(0, 40),
                         handle->mapToGlobal(QPointF(middle) + QPointF(0, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &down);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle);
        // 90 + 40 = 130. Counting from the first height would give 210, and counting from the
        // unlimited -330 would leave it at 90.
        QCOMPARE(handle->editorHeight(), 130.0);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output has to be included here, after the
// definition.
TESSARY_TEST(QueryPaneTests);
#include "QueryPaneTests.moc"
