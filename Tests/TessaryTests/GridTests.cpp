/*
 * Drives whole grids over real engine tables: a test makes a sheet, shows a grid on it, sends
 * clicks and keys, and compares what the coordinator, the sheet and the Qt tables then say. Reads
 * and changes finish later, so settle() waits for the sheet, idle() for a page, and QTRY checks
 * for the rest. Expected values follow from the generated rows, where row r holds r, "n" + r and
 * 2r. The log, the scripted answers, the settings and the look are shared by the tests, so a test
 * that changes one clears it first or puts it back.
 */
#include "Grid/GridCoordinator.h"
#include "Grid/GridHeaderView.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Look/Look.h"
#include "Look/Theme.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Filled by the message handler below, which is a plain function and so has no object to keep the
// lines in. A test clears it before the reads it wants to count.
QStringList readLog;

// Page reads go to the log instead of the console. In Qt's enum the informational type has a
// higher number than the warning type, so such messages are printed along with warnings and
// errors, and debug messages are dropped.
void keepReads(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QStringLiteral("grid: reading page")))
        readLog.append(message);
    else if (type >= QtWarningMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Answers every question as told and keeps what was asked; no panel or alert is shown.
struct Answers final : Dialogs {
    // One entry a question: its message, a bar, then the label of its suppression box. A question
    // without such a box therefore ends in the bar, as in "Rename “name”|".
    QStringList asked;
    // In order: whether the question was confirmed, whether its suppression box was ticked, and
    // the text typed. It is read when a question is asked, so a test can change it while its grid
    // is open. Tests that do so leave the default behind for the next one.
    Answer answer{true, true, {}};
    // Finishes without suspending, so the question is already in the list when the key or call
    // that raised it returns. Tests compare the list right away for that reason.
    QCoro::Task<Answer> ask(Question question) override
    {
        asked.append(question.message + u'|' + question.suppression);
        co_return answer;
    }
    // The panels return at once with nothing chosen and the alert with a fixed number, so code
    // that reaches one of them cannot hold up the run.
    QCoro::Task<QStringList> open(OpenPanel) override { co_return {}; }
    QCoro::Task<std::optional<QString>> save(SavePanel) override { co_return std::nullopt; }
    QCoro::Task<int> alert(Alert) override { co_return 1; }
    std::optional<QString> clipboardText() override { return std::nullopt; }
    void setClipboardText(const QString &) override {}
    void noteRecentDocument(const QString &) override {}
    void clearRecentDocuments() override {}
};

// A menu as lines: "—" for a separator, "▸" after a submenu, "(off)" after a disabled item.
QStringList titles(QMenu *menu)
{
    // The submenu mark is added before the disabled mark, so a disabled submenu would read "Sort ▸
    // (off)". Separators are handled first and get no marks.
    QStringList lines;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            lines.append(QStringLiteral("—"));
            continue;
        }
        QString line = action->text();
        if (action->menu())
            line += QStringLiteral(" ▸");
        if (!action->isEnabled())
            line += QStringLiteral(" (off)");
        lines.append(line);
    }
    // The menu is used up here. A caller that wants more from it, such as a submenu's items, has
    // to ask the coordinator for another one.
    delete menu;
    return lines;
}

// Waits until the sheet is idle and its queue has finished, for up to 20 seconds. The check sits
// in a helper, so when the time runs out the failure is recorded and this function returns, but
// the test that called it carries on.
void settle(Sheet &sheet)
{
    QVERIFY(QTest::qWaitFor([&] { return !sheet.busy() && sheet.queued().isFinished(); }, 20000));
}

} // namespace

// Grids over generated tables: "t" + rows, columns id (0 …), name ("n0" …) and score (id × 2),
// made by DuckDB's range() in the test's own engine.
class GridTests final : public QObject {
    Q_OBJECT

    TestEngine engine;
    // Handed to the grids the tests open. It belongs to the test object and so outlives them, and
    // what one test sets is still there in the next.
    Answers answers;

    // Makes the table anew under a name built from the row count, so a test does not see the edits
    // of an earlier one with the same count. Two sheets of equal size share that name. The file
    // kind is the editable one; a query result, or a file's sheet with isPart set, offers fewer
    // commands.
    std::unique_ptr<Sheet> sheet(qint64 rows, Sheet::Kind kind = Sheet::Kind::file,
                                 bool isPart = false)
    {
        const QString name = QStringLiteral("t") + QString::number(rows);
        await(engine->execute(QStringLiteral("CREATE OR REPLACE TABLE %1 AS SELECT range AS id, "
                                             "'n' || range AS name, range * 2 AS score "
                                             "FROM range(%2)")
                                  .arg(name)
                                  .arg(rows)));
        // Reads the relation back from the engine, so the sheet gets the columns and count the
        // engine reports. The name is captured by value, which keeps the lambda independent of
        // this function's variables.
        const Relation relation =
            await(engine->run([name](Connection &c) { return Engine::describe(name, c); }));
        // The path does not exist and need not: the rows come from the relation given as the base,
        // and the title is what the page log names.
        auto made = std::make_unique<Sheet>(
            Sheet::Setup{.kind = kind,
                         .title = name + QStringLiteral(".csv"),
                         .url = QStringLiteral("/nowhere/") + name + QStringLiteral(".csv"),
                         .base = relation,
                         .engine = *engine,
                         .isPart = isPart});
        made->setUndoManager(new UndoManager(made.get()));
        // The first load is over before the sheet is handed out, so a version number a test reads
        // from it is a settled one.
        settle(*made);
        return made;
    }

    // Tall enough for about 40 rows of 26 points with 60 left for the heading. The sheet has to
    // outlive the grid, so tests declare the sheet first and let the grid be destroyed before it.
    std::unique_ptr<GridView> show(Sheet &sheet)
    {
        auto grid = std::make_unique<GridView>(sheet, answers);
        grid->resize(800, 40 * 26 + 60);
        grid->show();
        (void)QTest::qWaitForWindowExposed(grid.get());
        return grid;
    }

    // Waits for one page of 200 rows to be held. Page p covers rows 200p to 200p + 199, so 10050
    // rows make pages 0 to 50, the last one with 50 rows.
    static bool idle(GridView &grid, qint64 page)
    {
        return QTest::qWaitFor([&] { return grid.coordinator().pages().contains(page); }, 20000);
    }

    // Takes the table's own row and column. Column 0 is the row number, so the sheet's column k is
    // the table's column k + 1: a click on table column 2 lands on "name", which the coordinator
    // calls column 1. In a windowed grid the row counts from the window's start, not the sheet's.
    static void click(GridTableView *table, int row, int column)
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The page-read log is asked for on the command line alone.
        Settings::shared().setLaunchArguments({QStringLiteral("-logGrid"), QStringLiteral("YES")});
        // A value stored by an earlier run would keep the question in deletingManyRowsAsks from
        // being asked.
        Settings::shared().remove(QStringLiteral("deleteWithoutAsking"));
        qInstallMessageHandler(keepReads);
    }
    // A null handler gives messages back to Qt's default one for the test classes that run after
    // this.
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    // Row 10000 is the first row of page 50, since 10000 / 200 = 50. Rows just above it belong to
    // page 49, so that neighbour is read too, and first. There is no page 51, because the last row
    // is 10049, so exactly two reads are expected.
    void pagesNearTheRowsOnScreen()
    {
        auto s = sheet(10050);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        QTRY_VERIFY(!c.pages().empty());
        // Drops the reads made while the grid opened, so that the count below covers the jump
        // alone.
        readLog.clear();
        grid->table()->verticalScrollBar()->setValue(10000);
        QVERIFY(idle(*grid, 50));
        QTRY_COMPARE(readLog.size(), 2);
        QVERIFY2(readLog.at(0).startsWith(QStringLiteral("grid: reading page 49 of t10050.csv, "
                                                         "rows on screen {10000, ")),
                 qPrintable(readLog.join(u'\n')));
        QVERIFY(readLog.at(1).startsWith(QStringLiteral("grid: reading page 50 of t10050.csv")));
        // A value has two layers: the outer optional is empty while the row's page is not held,
        // and the inner one is empty for NULL. The column here is the sheet's, without the row
        // number.
        QCOMPARE(*c.value(10000, 1), QStringLiteral("n10000"));
        QCOMPARE(c.rowCount(), 10050);
    }

    // Visits pages 1 to 40 after page 0, which makes 41, one more than the grid keeps. Seen from
    // page 40, page 0 is the farthest and goes, while page 1 stays.
    void theFortyFirstPageEvictsTheFarthest()
    {
        auto s = sheet(10050);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        for (int page = 1; page <= 40; ++page) {
            // Stops 120 rows into the page, so the 40 or so rows on screen lie well inside it and
            // the visit does not bring in the page after it. If page 41 came in at the end, page 1
            // would have to go as well.
            grid->table()->verticalScrollBar()->setValue(page * 200 + 120);
            QVERIFY(idle(*grid, page));
        }
        QTRY_COMPARE(c.pages().size(), size_t(40));
        QVERIFY(!c.pages().contains(0));
        QVERIFY(c.pages().contains(40));
        QVERIFY(c.pages().contains(1));
    }

    // Held versions are numbers of refreshes still to come. The sort below produces the next
    // version, so that number has to be in the set before the sort starts.
    void heldSelectionSurvivesARefresh()
    {
        auto s = sheet(300);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        c.selectRows({2, 5, 6});
        QCOMPARE(s->selection(), (QList<qint64>{2, 5, 6}));
        const qint64 version = s->version();
        s->held().insert(version + 1);
        s->setSorts({Sort{QStringLiteral("score"), true}});
        settle(*s);
        QCOMPARE(s->version(), version + 1);
        QTRY_VERIFY(c.pages().contains(0));
        // Ascending by score is the order the rows already had, so the kept positions still show
        // the same rows.
        QCOMPARE(c.selectedRows(), (QList<qint64>{2, 5, 6}));
        QCOMPARE(s->selection(), (QList<qint64>{2, 5, 6}));
        // Unheld, the selection starts anew.
        s->setSorts({Sort{QStringLiteral("score"), false}});
        settle(*s);
        // This version was not put into the held set, so the refresh clears the selection in the
        // grid and in the sheet. The first row is then the one with the highest score, 299.
        QCOMPARE(s->version(), version + 2);
        QTRY_VERIFY(c.selectedRows().isEmpty());
        QVERIFY(s->selection().isEmpty());
        QTRY_COMPARE(*c.value(0, 0), QStringLiteral("299"));
    }

    // A filter shows its first rows at once; its count lands after them and the grid grows
    // without a reset, keeping rows picked meanwhile, which are the same rows once the view is
    // built.
    void aFilterGrowsWithoutAReset()
    {
        auto s = sheet(3000);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        QSignalSpy resets(&c, &QAbstractItemModel::modelReset);
        QSignalSpy grown(&c, &QAbstractItemModel::rowsInserted);
        qint64 landed = -1;
        // Runs at the moment the new version is announced, before the full count has landed: it
        // notes how many rows the grid shows then and picks two of them. The grid is the
        // connection's context, so the connection ends with it, before the sheet goes.
        connect(s.get(), &Sheet::versionChanged, grid.get(), [&] {
            landed = c.rowCount();
            c.selectRows({1, 2});
        });
        // n1, n10 … n19, n100 … n199, n1000 … n1999.
        s->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::contains, QStringLiteral("n1"))});
        s->refresh();
        settle(*s);
        // The rows read ahead of the view table: one of the grid's pages.
        QCOMPARE(landed, 200);
        // One reset for the new version, then one insertion for the growth from 200 rows to 1111.
        // A second reset would have lost the rows picked in between.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(grown.size(), 1);
        // 1 + 10 + 100 + 1000 names start with n1.
        QCOMPARE(c.rowCount(), 1111);
        QCOMPARE(grid->table()->model()->rowCount(), 1111);
        QCOMPARE(c.selectedRows(), (QList<qint64>{1, 2}));
        QCOMPARE(s->selection(), (QList<qint64>{1, 2}));
        QTRY_COMPARE(*c.value(1, 1), QStringLiteral("n10"));
        // Asks the sheet for two rows from row 1. The second of them is row 2, n11, so the rows
        // picked early are n10 and n11 in the finished view too.
        QCOMPARE(await(s->page(1, 2)).at(1).at(1), std::optional(QStringLiteral("n11")));
        // The bar stops at its maximum if this is too far, but the rows then on screen are still
        // in page 5, which covers 1000 to 1110.
        grid->table()->verticalScrollBar()->setValue(1100);
        QVERIFY(idle(*grid, 5));
        QCOMPARE(*c.value(1110, 1), QStringLiteral("n1999"));
    }

    // The anchor is where a block starts and the reach is the end that moves. Ctrl+Down moves both
    // to the last row, which leaves one cell, and adding Shift moves the reach alone.
    void cursorKeysReachTheEdges()
    {
        auto s = sheet(10050);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        GridTableView *table = grid->table();
        click(table, 3, 1);
        QCOMPARE(c.reach, (GridView::Coordinator::Spot{3, 0}));
        QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(c.reach->row, 10049);
        QCOMPARE(c.anchor, c.reach);
        // Table column 3 is "score". With it hidden, the last column the cursor can reach is
        // "name", so Ctrl+Right stops at column 1 and the block spans columns 0 and 1.
        table->setColumnHidden(3, true);
        QTest::keyClick(table, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(c.reach, (GridView::Coordinator::Spot{10049, 1}));
        QCOMPARE(c.anchor, (GridView::Coordinator::Spot{10049, 0}));
        QCOMPARE(s->cells()->columns, (QList<int>{0, 1}));
    }

    // Shift+Tab usually arrives from Qt as Backtab, but it can also come as Tab with Shift held.
    // Both forms have to step back from column 1 to column 0, and Shift must not be taken as a
    // wish to extend the block.
    void tabNeverExtends_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("column");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 2;
        QTest::newRow("Shift-Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0;
    }
    void tabNeverExtends()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, column);
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        click(grid->table(), 4, 2);
        QTest::keyClick(grid->table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(c.reach, (GridView::Coordinator::Spot{4, column}));
        QCOMPARE(c.anchor, c.reach);
        // One column in the block: the anchor moved along with the reach.
        QCOMPARE(s->cells()->columns.size(), 1);
    }

    // A typed letter opens the editor with that letter in place of the old value. The sheet is
    // told that typing is under way, and that has to end with the editor also when nothing is
    // recorded.
    void typingEditsAndEscapeRecordsNothing()
    {
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        click(grid->table(), 4, 2);
        QTest::keyClick(grid->table(), Qt::Key_X, Qt::NoModifier, 0);
        QVERIFY(c.editor());
        QCOMPARE(c.editor()->field()->text(), QStringLiteral("x"));
        // The caret stands after the first letter and nothing is selected before it, so the next
        // key adds to the text.
        QCOMPARE(c.editor()->field()->cursorPosition(), 1);
        QVERIFY(s->typing());
        QTest::keyClick(c.editor()->field(), Qt::Key_Escape);
        QVERIFY(!c.editor());
        QVERIFY(!s->typing());
        // Gives late notices from the closing field time to arrive. A change they recorded by
        // mistake would show up in the check below.
        QTest::qWait(50);
        settle(*s);
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(*c.value(4, 1), QStringLiteral("n4"));
    }

    // Return opens the editor on the present value, unlike a typed letter, and a second Return
    // stores the text. The change must be recorded once however many end notices the field sends.
    void returnRecordsOneChange()
    {
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        click(grid->table(), 4, 2);
        QTest::keyClick(grid->table(), Qt::Key_Return);
        QVERIFY(c.editor());
        QCOMPARE(c.editor()->field()->text(), QStringLiteral("n4"));
        // A guarded pointer, because closing the editor may delete the field before the end notice
        // is sent by hand below.
        QPointer<QLineEdit> field = c.editor()->field();
        field->setText(QStringLiteral("new"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!c.editor());
        // The field's own end notices (Return, then focus leaving) may follow the key.
        if (field)
            Q_EMIT field->editingFinished();
        QTRY_COMPARE(s->changes().size(), 1);
        settle(*s);
        // A second change would arrive late, so the count is checked again after a pause.
        QTest::qWait(50);
        QCOMPARE(s->changes().size(), 1);
        QTRY_COMPARE(*c.value(4, 1), QStringLiteral("new"));
    }

    void tabInTheEditorCommitsAndMoves_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("column");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 2;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << 0;
    }
    // Tab stores the text in the cell it was typed in and then moves the cursor. From column 1 it
    // goes to 2, Backtab to 0, and in both cases the new value has to be in column 1.
    void tabInTheEditorCommitsAndMoves()
    {
        QFETCH(int, key);
        QFETCH(int, column);
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        click(grid->table(), 6, 2);
        QTest::keyClick(grid->table(), Qt::Key_Y);
        QTest::keyClick(c.editor()->field(), Qt::Key(key));
        QVERIFY(!c.editor());
        QCOMPARE(c.reach, (GridView::Coordinator::Spot{6, column}));
        QCOMPARE(c.anchor, c.reach);
        QTRY_COMPARE(s->changes().size(), 1);
        QTRY_COMPARE(*c.value(6, 1), QStringLiteral("y"));
    }

    // A query result cannot be edited, so letters and Return leave the editor closed and Space
    // goes to the inspector. The second half goes through the ways out of cell mode, where cells()
    // is empty and whole rows are selected.
    void readOnlyTypingAndEditingLimits()
    {
        auto q = sheet(20, Sheet::Kind::query);
        auto grid = show(*q);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        click(grid->table(), 2, 2);
        QTest::keyClick(grid->table(), Qt::Key_X);
        QVERIFY(!c.editor());
        QTest::keyClick(grid->table(), Qt::Key_Return);
        QVERIFY(!c.editor());
        // Space on one row toggles the inspector instead of editing.
        QSignalSpy toggled(grid->table(), &GridTableView::inspectorToggled);
        QTest::keyClick(grid->table(), Qt::Key_Space);
        QCOMPARE(toggled.size(), 1);
        // Escape leaves cell mode and keeps the rows selected.
        QTest::keyClick(grid->table(), Qt::Key_Escape);
        QVERIFY(!q->cells());
        QCOMPARE(c.selectedRows(), QList<qint64>{2});
        // A click on the row number leaves cell mode too.
        click(grid->table(), 2, 2);
        // Back in cell mode first; otherwise the click on the row number would have nothing to
        // leave.
        QVERIFY(q->cells());
        click(grid->table(), 5, 0);
        QVERIFY(!q->cells());
        QCOMPARE(c.selectedRows(), QList<qint64>{5});
    }

    // A plain click sorts by that column alone, ascending, and a second one on the same column
    // turns it round. Shift adds the column after the sorts already there. Heading sections count
    // the row number as 0, so section 3 is "score", whose arrow is kept under "c2".
    void headingClicksSort()
    {
        auto s = sheet(30);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QHeaderView *heading = grid->table()->horizontalHeader();
        auto clickHeading = [&](int logical, Qt::KeyboardModifiers mods) {
            // Twenty points in from the section's left edge, away from the border where a press
            // would start a resize.
            const QPoint at(heading->sectionViewportPosition(logical) + 20, heading->height() / 2);
            QTest::mouseClick(heading->viewport(), Qt::LeftButton, mods, at);
            settle(*s);
        };
        clickHeading(3, Qt::NoModifier);
        QCOMPARE(s->sorts(), (QList<Sort>{{QStringLiteral("score"), true}}));
        QCOMPARE(c.arrows().keys(), QStringList{QStringLiteral("c2")});
        QCOMPARE(c.arrows().value(QStringLiteral("c2")).deviceIndependentSize().width(), 9.0);
        clickHeading(3, Qt::NoModifier);
        QCOMPARE(s->sorts(), (QList<Sort>{{QStringLiteral("score"), false}}));
        // Descending by score puts the last of the 30 rows first, and its id is 29.
        QTRY_COMPARE(*c.value(0, 0), QStringLiteral("29"));
        clickHeading(2, Qt::ShiftModifier);
        QCOMPARE(s->sorts(),
                 (QList<Sort>{{QStringLiteral("score"), false}, {QStringLiteral("name"), true}}));
        QCOMPARE(c.arrows().size(), 2);
        // With two sorts the picture holds more than the lone arrow, which is 9 points wide.
        QVERIFY(c.arrows().value(QStringLiteral("c1")).deviceIndependentSize().width() > 9.0);
        // A plain click on a third column drops both earlier sorts and starts ascending again.
        clickHeading(1, Qt::NoModifier);
        QCOMPARE(s->sorts(), (QList<Sort>{{QStringLiteral("id"), true}}));
        QCOMPARE(GridHeaderView::arrowDescription(true), QStringLiteral("Sorted ascending"));
    }

    void columnWidthsAndHiding()
    {
        auto s = sheet(300);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        GridTableView *table = grid->table();
        QCOMPARE(table->columnWidth(1), 90);
        QCOMPARE(table->columnWidth(2), 120);
        QVERIFY(table->columnWidth(0) >= 40);
        // More than the three columns there are: the count is taken as far as it goes, and the
        // last column is frozen too.
        s->setFrozen(5);
        QTRY_VERIFY(!grid->pane()->isHidden());
        QVERIFY(c.isFrozen(3));
        s->setHidden({QStringLiteral("id")});
        QTRY_VERIFY(table->isColumnHidden(1));
        // The order lists the sheet's columns on show, without the row number: "name" and "score".
        QCOMPARE(c.order(), (QList<int>{1, 2}));
        // The frozen count applies to the columns on show. With "id" hidden, the first of them is
        // "name", which is table column 2, so that one is frozen and "score" is not.
        s->setFrozen(1);
        QTRY_VERIFY(c.isFrozen(2));
        QVERIFY(!c.isFrozen(3));
        // With no frozen column on show the pane keeps the row numbers alone.
        s->setHidden({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("score")});
        QTRY_VERIFY(grid->pinned()->isColumnHidden(2));
        QVERIFY(!grid->pane()->isHidden());
        QVERIFY(!c.isFrozen(1));
        QVERIFY(!grid->pinned()->isColumnHidden(0));
        // With no data column frozen the pane is exactly as wide as the row numbers.
        QCOMPARE(c.pinnedWidth(), table->columnWidth(0));
    }

    // The limit is 400 characters, inclusive: 400 can still be edited in place and 401 cannot.
    // NULL opens as an empty field.
    void longValuesAndDoubleClicks_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        QTest::newRow("400 characters") << 0 << true;
        QTest::newRow("401 characters") << 1 << false;
        QTest::newRow("NULL") << 2 << true;
    }
    void longValuesAndDoubleClicks()
    {
        QFETCH(int, row);
        QFETCH(bool, opens);
        // The table has a single column, so the value sits in table column 1, right after the row
        // number.
        await(engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE longs AS SELECT * FROM (VALUES (repeat('a', 400)), "
            "(repeat('b', 401)), (NULL)) v(text)")));
        const Relation relation = await(engine->run(
            [](Connection &c) { return Engine::describe(QStringLiteral("longs"), c); }));
        Sheet s({.kind = Sheet::Kind::file,
                 .title = QStringLiteral("longs.csv"),
                 .url = QStringLiteral("/nowhere/longs.csv"),
                 .base = relation,
                 .engine = *engine});
        settle(s);
        auto grid = show(s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        const QRect cell = grid->table()->visualRect(c.index(row, 1));
        QTest::mouseDClick(grid->table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           cell.center());
        QCOMPARE(c.editor() != nullptr, opens);
        // Row 0 is the text of 400 letters. The other row that opens is the NULL one, whose field
        // is empty.
        if (opens)
            QCOMPARE(c.editor()->field()->text().size(), row == 0 ? 400 : 0);
        // A double click on the row number opens nothing.
        if (c.editor())
            QTest::keyClick(c.editor()->field(), Qt::Key_Escape);
        // The editor was closed before this, so one found open after the second double click could
        // have come from nowhere else.
        const QRect number = grid->table()->visualRect(c.index(row, 0));
        QTest::mouseDClick(grid->table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           number.center());
        QVERIFY(!c.editor());
    }

    // The frozen columns are a second table over the same rows. A selection made in either one has
    // to show in the other and reach the sheet once: passing it from table to table must not
    // publish it again.
    void bothTablesShareTheSelection()
    {
        auto s = sheet(300);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        s->setFrozen(1);
        QTRY_VERIFY(!grid->pane()->isHidden());
        QSignalSpy published(s.get(), &Sheet::selectionChanged);
        grid->pinned()->selectRow(7);
        QCOMPARE(c.selectedRows(), QList<qint64>{7});
        QCOMPARE(s->selection(), QList<qint64>{7});
        QCOMPARE(published.size(), 1);
        // The inspected row's number counts from 1, so row 7 is number 8, while its values are
        // those of row 7.
        QCOMPARE(s->inspected()->number, 8);
        QCOMPARE(s->inspected()->values.at(1), Cell(QStringLiteral("n7")));
        grid->table()->selectRow(9);
        QVERIFY(grid->pinned()->selectionModel()->isRowSelected(9, {}));
    }

    // Rows the sheet is told to select, outside any refresh, show selected in the grid, and
    // the grid's own selection afterwards goes back to the sheet as before.
    void theSheetsSelectionIsDrawn()
    {
        auto s = sheet(300);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        s->setSelection({1, 2, 3, 8});
        QCOMPARE(c.selectedRows(), (QList<qint64>{1, 2, 3, 8}));
        for (qint64 row : {1, 2, 3, 8})
            QVERIFY(grid->table()->selectionModel()->isRowSelected(int(row), {}));
        // Row 4 lies between the selected runs 1 to 3 and 8. The gap has to survive being turned
        // into ranges for the table.
        QVERIFY(!grid->table()->selectionModel()->isRowSelected(4, {}));
        // Drawing the selection must not send a different one back to the sheet.
        QCOMPARE(s->selection(), (QList<qint64>{1, 2, 3, 8}));
        click(grid->table(), 5, 1);
        QCOMPARE(s->selection(), QList<qint64>{5});
        s->setSelection({});
        QVERIFY(c.selectedRows().isEmpty());
    }

    // Past the window's limit the tables hold a window of the rows: the rows' own scroll bar,
    // the keys and the selection still reach every row.
    void rowsPastTheWindow()
    {
        // The limit is shared by the grids, so it is lowered before this one is made and put back
        // by the guard. The guard also runs when a failing check returns from the test early.
        const int limit = std::exchange(GridView::Coordinator::windowLimit, 1000);
        const auto restore = qScopeGuard([limit] { GridView::Coordinator::windowLimit = limit; });
        auto s = sheet(5000);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        GridTableView *table = grid->table();
        QVERIFY(idle(*grid, 0));
        QVERIFY(c.windowed());
        // A windowed table holds one row more than the limit: 1001 for a limit of 1000.
        QCOMPARE(table->model()->rowCount(), 1001);
        // The bar over the full count replaces the table's own one. The latter is hidden but still
        // scrolls inside the window.
        QVERIFY(!c.rowsBar->isHidden());
        QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Turns the table's first visible row into the sheet's row. It asks afresh on each call,
        // because the same table row stands for another sheet row once the window has moved.
        const auto topRow = [&] { return c.rowOf(table->rowAt(0)); };

        // Dragged far down: the window moves, the view's top row is the one asked for.
        c.rowsBar->setValue(3800);
        QCOMPARE(topRow(), 3800);
        QVERIFY(c.base() > 0);
        // Comparing with a filled outer optional is false while the page is on its way, so the
        // wait needs no separate test for that.
        QTRY_VERIFY(c.value(3800, 0) == std::optional<Cell>(QStringLiteral("3800")));
        // The first column shows the row number counted from 1 and grouped by the locale, so row
        // 3800 reads as 3801.
        QCOMPARE(table->model()->data(table->model()->index(table->rowAt(0), 0)).toString(),
                 QLocale().toString(3801));

        // Ctrl+End from a cell reaches the sheet's last row, and the bar its end.
        click(table, table->rowAt(0), 1);
        QCOMPARE(c.reach->row, 3800);
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(c.reach->row, 4999);
        // A row outside the window has no table row, so a result here means that the window moved
        // to the end with the cursor.
        QVERIFY(c.tableRowOf(4999));
        QCOMPARE(c.rowsBar->value(), c.rowsBar->maximum());
        QTRY_VERIFY(c.value(4999, 1) == std::optional<Cell>(QStringLiteral("n4999")));
        // Ctrl+Home back: the window starts at the first row again.
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(c.reach->row, 0);
        QCOMPARE(c.base(), 0);
        QCOMPARE(topRow(), 0);

        // Scrolled by the table's own bar (as a wheel does) near the window's end: the window
        // moves behind it, and the rows on screen stay.
        QScrollBar *own = table->verticalScrollBar();
        own->setValue(own->maximum());
        // Noted before the window moves. Afterwards the bar's value is a different number that has
        // to stand for the same sheet row, otherwise the rows would jump under the pointer.
        const qint64 shown = c.rowOf(own->value());
        QTRY_VERIFY(c.base() > 0);
        QCOMPARE(c.rowOf(own->value()), shown);
        QCOMPARE(c.rowsBar->value(), int(shown));
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);

        // The table's own keys, from a row's number with no cell cursor, go past the window.
        click(table, table->rowAt(0) + 1, 0);
        QCOMPARE(s->selection(), QList<qint64>{1});
        const auto current = [&] { return c.rowOf(table->currentIndex().row()); };
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(current(), 4999);
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(s->selection(), QList<qint64>{4998});
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(current(), 0);
        QCOMPARE(c.base(), 0);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(s->selection(), QList<qint64>{1});

        // Every row selected, also those past the window, and kept as the window moves.
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        // All 5000 rows count as selected although the table has 1001. The coordinator holds the
        // rest, and after the window has moved the rows now on screen must show as selected.
        QCOMPARE(s->selection().size(), 5000);
        c.rowsBar->setValue(c.rowsBar->maximum());
        QVERIFY(c.base() > 0);
        QCOMPARE(c.selectedRows().size(), 5000);
        QVERIFY(table->selectionModel()->isRowSelected(table->rowAt(0), {}));
        // A click on a row's number selects that row alone.
        const int at = table->rowAt(0) + 2;
        click(table, at, 0);
        QCOMPARE(s->selection(), QList<qint64>{c.rowOf(at)});
        // A row's number Shift-clicked after the window moved reaches from the row clicked
        // before it.
        const qint64 first = c.rowOf(at);
        c.rowsBar->setValue(100);
        // The window covers base to base + 1000, so the row clicked first is now past its end. The
        // table no longer has it, and the range has to come from the row the coordinator
        // remembers.
        QVERIFY(c.base() < first - 1001);
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
            table->visualRect(table->model()->index(table->rowAt(0) + 1, 0)).center());
        // Row 100 is at the top, so the click lands on row 101, and the range runs from there to
        // the first row with both ends counted.
        QCOMPARE(s->selection().size(), first - 101 + 1);
        QCOMPARE(s->selection().first(), 101);
        QCOMPARE(s->selection().last(), first);

        // From a row chosen by its number, Shift+Ctrl+End selects every row to the last, the
        // window moving on the way; Shift+Up takes the last one back.
        click(table, 5, 0);
        QCOMPARE(s->selection(), QList<qint64>{5});
        QTest::keyClick(table, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(c.base() > 0);
        // Rows 5 to 4999 with both ends counted: 4999 − 5 + 1 = 4995. Shift+Up moves the far end
        // to 4998 and leaves 4994, with the start still at row 5.
        QCOMPARE(s->selection().size(), 4995);
        QCOMPARE(s->selection().first(), 5);
        QCOMPARE(s->selection().last(), 4999);
        QTest::keyClick(table, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(s->selection().last(), 4998);
        QCOMPARE(s->selection().size(), 4994);

        // A selection set from elsewhere, far from the window, comes into view with its row.
        s->setSelection({10, 11});
        // The window is still near the end and cannot show these rows, yet they count as selected.
        // Scrolling back then marks them in the table.
        QCOMPARE(c.selectedRows(), (QList<qint64>{10, 11}));
        c.rowsBar->setValue(0);
        QVERIFY(table->selectionModel()->isRowSelected(10, {}));

        // A cell being typed into as the window moves away from it: the text is stored in its
        // own row, not in the row the table shows there next.
        c.rowsBar->setValue(0);
        click(table, 3, 2);
        QTest::keyClick(table, Qt::Key_Q);
        QVERIFY(c.editor());
        // Moving the window closes the editor and stores its text. The row must be settled before
        // the move, because table row numbers change their meaning with it.
        c.rowsBar->setValue(4000);
        QVERIFY(!c.editor());
        settle(*s);
        QTRY_COMPARE(await(s->page(3, 1)).front()[1], Cell(QStringLiteral("q")));
        // Row 4003 is three rows below the new top, where the editor stood on screen. It has to
        // keep its own name.
        QCOMPARE(await(s->page(4003, 1)).front()[1], Cell(QStringLiteral("n4003")));

        // A row deleted past the window: the view goes to its place, the window with it.
        s->setSelection({4500});
        await(s->deleteRows({4500}));
        settle(*s);
        QTRY_COMPARE(c.rowCount(), 4999);
        // Row 4500 now holds what was row 4501, and it has to be inside the window.
        QVERIFY(c.tableRowOf(4500));
        // Near the end the window can be shorter than its full size: it holds the rows from its
        // base to the last one, at most 1001.
        QCOMPARE(table->model()->rowCount(), int(std::min<qint64>(4999 - c.base(), 1001)));
        QTRY_VERIFY(c.value(4500, 0) == std::optional<Cell>(QStringLiteral("4501")));
    }

    // A count past what an int holds: the bar counts several rows a step, and still reaches the
    // last row, whose page shows empty past the table's real rows.
    void rowsPastWhatAnIntCounts()
    {
        // A real table of 20 rows whose relation is copied and given a false count. The grid
        // believes in 3,000,000,000 rows, more than the 2,147,483,647 an int can hold, without
        // such a table being made.
        auto small = sheet(20);
        Relation huge = small->base();
        huge.rowCount = 3'000'000'000;
        Sheet s({.kind = Sheet::Kind::query,
                 .title = QStringLiteral("huge"),
                 .base = huge,
                 .engine = *engine});
        GridView grid(s, answers);
        GridView::Coordinator &c = grid.coordinator();
        QCOMPARE(c.rowCount(), 3'000'000'000);
        // A Qt model counts its rows in an int, so the table gets the window's size and the
        // coordinator keeps the full count in 64 bits.
        QCOMPARE(grid.table()->model()->rowCount(), GridView::Coordinator::windowLimit + 1);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        c.rowsBar->setValue(c.rowsBar->maximum());
        // The bar's range is an int as well, so a step stands for more than one row. Its last step
        // must still land on the very last row rather than a few short of it.
        QVERIFY(c.tableRowOf(3'000'000'000 - 1));
        // 2,999,999,999 / 200 is page 14,999,999. The engine finds no rows there, so the page
        // arrives empty and the value stays absent instead of being NULL.
        QTRY_VERIFY(c.pages().contains((3'000'000'000 - 1) / 200));
        QVERIFY(!c.value(3'000'000'000 - 1, 0));
    }

    // The column goes in after column 0, so it is the sheet's column 1 and the table's column 2,
    // which is the number highlighted() gives. Before that it is -1, for no mark.
    void anAddedColumnIsRevealed()
    {
        auto s = sheet(20);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        QCOMPARE(c.highlighted(), -1);
        const std::optional<QString> name = await(s->addColumn(0));
        QVERIFY(name);
        settle(*s);
        QTRY_COMPARE(c.columns().size(), 4);
        QCOMPARE(c.columns().at(1).name, *name);
        QCOMPARE(c.highlighted(), 2);
        // Answered once: a later synchronisation leaves the mark alone.
        c.sync();
        QCOMPARE(c.highlighted(), 2);
    }

    // A file's columns are moved in the sheet itself, whereas a query result keeps its columns and
    // the heading alone shows them in another order. moveSection() takes places on screen, not
    // column numbers.
    void draggedColumns()
    {
        auto s = sheet(20);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        QHeaderView *heading = grid->table()->horizontalHeader();
        // Nothing goes before the row numbers.
        heading->moveSection(2, 0);
        QCOMPARE(heading->logicalIndex(0), 0);
        // A file's column moves in the sheet, and the grid shows the sheet's new order.
        heading->moveSection(1, 3);
        QTRY_COMPARE(s->shown().columns.at(2).name, QStringLiteral("id"));
        settle(*s);
        QTRY_COMPARE(c.columns().at(2).name, QStringLiteral("id"));
        // The sheet's own order has changed, so the heading is back to showing its sections in
        // their natural order. Had it kept the move as well, the column would have been moved
        // twice.
        QCOMPARE(heading->visualIndex(3), 3);

        auto q = sheet(20, Sheet::Kind::query);
        auto other = show(*q);
        QVERIFY(idle(*other, 0));
        QHeaderView *queried = other->table()->horizontalHeader();
        queried->moveSection(1, 3);
        settle(*q);
        // The result's first column is still "id". The move lives in the heading, where table
        // column 1 now stands at place 3, and in the order: "name", "score", "id".
        QCOMPARE(q->shown().columns.at(0).name, QStringLiteral("id"));
        QCOMPARE(queried->logicalIndex(3), 1);
        QCOMPARE(other->coordinator().order(), (QList<int>{1, 2, 0}));
    }

    // An empty expected name means that the column keeps the one it has. That covers a text of
    // spaces only, although it was confirmed, and a cancelled question, whose text is ignored.
    void renameTrimsTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        // Blanks at both ends go, tabs included, while the two spaces inside the name stay.
        QTest::newRow("spaces around")
            << QStringLiteral(" \tnew  name \t") << true << QStringLiteral("new  name");
        QTest::newRow("spaces only") << QStringLiteral("  \t ") << true << QString();
        QTest::newRow("cancelled") << QStringLiteral("other") << false << QString();
    }
    void renameTrimsTheName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        auto s = sheet(20);
        auto grid = show(*s);
        answers.asked.clear();
        answers.answer = {accepted, false, typed};
        // Takes the sheet's column, so 1 is "name".
        grid->coordinator().renameColumn(1);
        QCOMPARE(answers.asked, QStringList{QStringLiteral("Rename “name”|")});
        settle(*s);
        QTRY_COMPARE(s->shown().columns.at(1).name, name.isEmpty() ? QStringLiteral("name") : name);
        answers.answer = {true, true, {}};
    }

    // Two rows by two columns, "name" and "score" in rows 1 and 2, are set to NULL as a single
    // change. With a block of cells selected, Delete empties cells and removes no rows, so the
    // count stays at 50.
    void deleteClearsABlock()
    {
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        click(grid->table(), 1, 2);
        QTest::keyClick(grid->table(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid->table(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(s->cells()->columns, (QList<int>{1, 2}));
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(s->changes().size(), 1);
        settle(*s);
        // The first half waits for the page to be read again, and the second asks for NULL in the
        // cell. Without the first, an absent page would be looked into.
        QTRY_VERIFY(c.value(2, 2) && !*c.value(2, 2));
        QCOMPARE(*c.value(1, 1), std::nullopt);
        QCOMPARE(*c.value(3, 1), QStringLiteral("n3"));
        QCOMPARE(s->shown().rowCount, 50);
    }

    // Up to ten rows go without a question and eleven ask. The counts run 100, 90 after the first
    // delete, 90 again after a refusal, then 79 and 68.
    void deletingManyRowsAsks()
    {
        auto s = sheet(100);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        answers.asked.clear();
        // The script would refuse, so the ten rows below could not be deleted if they were asked
        // about.
        answers.answer = {false, true, {}};
        QList<qint64> ten;
        for (int row = 0; row < 10; ++row)
            ten.append(row);
        c.selectRows(ten);
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(s->shown().rowCount, 90);
        QVERIFY(answers.asked.isEmpty());
        settle(*s);
        c.selectRows(ten + QList<qint64>{10});
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QCOMPARE(answers.asked, QStringList{QStringLiteral("Delete 11 rows?|Don't ask again")});
        // A deletion that went ahead despite the refusal would take a moment to show.
        QTest::qWait(50);
        QCOMPARE(s->shown().rowCount, 90);
        // The box was ticked but the question refused, and a refusal must not store the choice.
        QVERIFY(!Settings::shared().boolean(QStringLiteral("deleteWithoutAsking")));
        answers.answer = {true, true, {}};
        // The refusal left the eleven rows selected, so the key alone asks again.
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(s->shown().rowCount, 79);
        QVERIFY(Settings::shared().boolean(QStringLiteral("deleteWithoutAsking")));
        settle(*s);
        c.selectRows(ten + QList<qint64>{10});
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(s->shown().rowCount, 68);
        // The third delete of eleven rows asked nothing, since the choice was stored by then.
        QCOMPARE(answers.asked.size(), 2);
        Settings::shared().remove(QStringLiteral("deleteWithoutAsking"));
    }

    void copyAndPasteThroughTheClipboard()
    {
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        // Emptied first, so that the wait below ends with the text copied here and not with an
        // older one.
        QApplication::clipboard()->clear();
        c.selectRows({1, 2});
        grid->table()->copy();
        QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
        QCOMPARE(QApplication::clipboard()->text().split(u'\n').first(),
                 QStringLiteral("1\tn1\t2"));
        // The clicked cell is the top left corner of the paste. Two rows of three values from row
        // 10, column 0 fill rows 10 and 11, and that block is selected afterwards.
        click(grid->table(), 10, 1);
        grid->table()->paste();
        QTRY_COMPARE(s->changes().size(), 1);
        settle(*s);
        QTRY_VERIFY(c.value(11, 1) && c.value(11, 1)->value_or(QString()) == QStringLiteral("n2"));
        // The score copied from row 1, which is 2 and not the 20 that stood here.
        QCOMPARE(*c.value(10, 2), QStringLiteral("2"));
        QCOMPARE(s->cells()->rows, (Engine::RowRange{10, 11}));
    }

    // The position is the table's column, with 0 for the row numbers, which have no menu. The
    // first column cannot move left nor the last one right, and the freeze entry says "Up to" when
    // columns before it would freeze as well.
    void headingMenus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isPart");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("expected");
        const QString d = QStringLiteral("—");
        QTest::newRow("file, first column") << int(Sheet::Kind::file) << false << 1
                                            << QStringList{QStringLiteral("Rename “id”…"),
                                                           QStringLiteral("Add Column After"),
                                                           QStringLiteral("Find and Replace…"),
                                                           QStringLiteral("Clean Up ▸"),
                                                           QStringLiteral("Remove Duplicates…"),
                                                           d,
                                                           QStringLiteral("Move Left (off)"),
                                                           QStringLiteral("Move Right"),
                                                           d,
                                                           QStringLiteral("Sort ▸"),
                                                           QStringLiteral("Column Insight"),
                                                           QStringLiteral("Chart This Column"),
                                                           d,
                                                           QStringLiteral("Freeze This Column"),
                                                           d,
                                                           QStringLiteral("Hide Column"),
                                                           d,
                                                           QStringLiteral("Delete Column")};
        QTest::newRow("file, last column")
            << int(Sheet::Kind::file) << false << 3
            << QStringList{QStringLiteral("Rename “score”…"),
                           QStringLiteral("Add Column After"),
                           QStringLiteral("Find and Replace…"),
                           QStringLiteral("Clean Up ▸"),
                           QStringLiteral("Remove Duplicates…"),
                           d,
                           QStringLiteral("Move Left"),
                           QStringLiteral("Move Right (off)"),
                           d,
                           QStringLiteral("Sort ▸"),
                           QStringLiteral("Column Insight"),
                           QStringLiteral("Chart This Column"),
                           d,
                           QStringLiteral("Freeze Up to This Column"),
                           d,
                           QStringLiteral("Hide Column"),
                           d,
                           QStringLiteral("Delete Column")};
        // The commands that change the data are absent rather than disabled. The same list is
        // expected for a query result and for a file's sheet with isPart set.
        const QStringList readOnly = {QStringLiteral("Sort ▸"),
                                      QStringLiteral("Column Insight"),
                                      QStringLiteral("Chart This Column"),
                                      d,
                                      QStringLiteral("Freeze Up to This Column"),
                                      d,
                                      QStringLiteral("Hide Column")};
        QTest::newRow("query result") << int(Sheet::Kind::query) << false << 2 << readOnly;
        QTest::newRow("list sheet") << int(Sheet::Kind::file) << true << 2 << readOnly;
        QTest::newRow("row numbers") << int(Sheet::Kind::file) << false << 0 << QStringList();
    }
    void headingMenus()
    {
        QFETCH(int, kind);
        QFETCH(bool, isPart);
        QFETCH(int, position);
        QFETCH(QStringList, expected);
        auto s = sheet(20, Sheet::Kind(kind), isPart);
        auto grid = show(*s);
        QMenu *menu = grid->coordinator().menu(position, grid->table());
        // The row numbers give no menu at all, which counts as an empty list here.
        QCOMPARE(menu ? titles(menu) : QStringList(), expected);
    }

    // With "id" and "score" hidden, "name" is the one column on show. It is frozen by the count of
    // 1, it may not be hidden too, and the sort by the hidden "id" still counts when its menu
    // offers to sort after it.
    void headingMenuFollowsSortsHiddenAndFrozen()
    {
        auto s = sheet(20);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        s->setSorts({Sort{QStringLiteral("id"), true}});
        s->setHidden({QStringLiteral("id"), QStringLiteral("score")});
        s->setFrozen(1);
        settle(*s);
        QTRY_VERIFY(c.order() == QList<int>{1});
        const QStringList lines = titles(c.menu(2, grid->table()));
        QVERIFY2(lines.contains(QStringLiteral("Unfreeze Columns")), qPrintable(lines.join(u'|')));
        QVERIFY(!lines.contains(QStringLiteral("Freeze This Column")));
        QVERIFY(lines.contains(QStringLiteral("Hide Column (off)")));
        QVERIFY(lines.contains(QStringLiteral("Show 2 Hidden Columns")));
        QMenu sorting;
        // titles() deleted the first menu, so a second one is made for its submenu.
        QMenu *full = c.menu(2, grid->table());
        // The submenu goes when the full menu is deleted, so its texts are copied into a menu of
        // the test's own before that. Separators are copied as dashes to keep their place in the
        // list.
        for (QAction *action : full->actions())
            if (action->menu() && action->text() == QStringLiteral("Sort"))
                for (QAction *sub : action->menu()->actions())
                    sorting.addAction(sub->isSeparator() ? QStringLiteral("—") : sub->text());
        delete full;
        QStringList sorts;
        for (QAction *action : sorting.actions())
            sorts.append(action->text());
        QCOMPARE(sorts, (QStringList{QStringLiteral("Ascending"), QStringLiteral("Descending"),
                                     QStringLiteral("Then by This, after “id”"),
                                     QStringLiteral("—"), QStringLiteral("The File’s Own Order")}));
    }

    // The menu depends on where the click falls. On a cell it begins with commands for that cell,
    // on a row number it has those for the row, and inside a selection of several rows it speaks
    // of them all. A query result keeps what copies or filters.
    void rowMenus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("expected");
        const QString d = QStringLiteral("—");
        QTest::newRow("file, a cell") << int(Sheet::Kind::file) << QList<qint64>{} << 3 << 2
                                      << QStringList{QStringLiteral("Copy"),
                                                     QStringLiteral("Paste (off)"),
                                                     QStringLiteral("Clear Cell"),
                                                     d,
                                                     QStringLiteral("Add Row Below"),
                                                     QStringLiteral("Delete Row"),
                                                     d,
                                                     QStringLiteral("Copy Row"),
                                                     QStringLiteral("Copy As ▸"),
                                                     QStringLiteral("Export Row…"),
                                                     d,
                                                     QStringLiteral("Duplicate Row"),
                                                     d,
                                                     QStringLiteral("Keep Only This Row"),
                                                     QStringLiteral("Hide This Row")};
        // Row 1 is one of the three selected, so the menu is for all three. The column clicked,
        // "name", is the one offered for filling down.
        QTest::newRow("file, three rows")
            << int(Sheet::Kind::file) << QList<qint64>{0, 1, 2} << 1 << 2
            << QStringList{QStringLiteral("Add Row"),
                           QStringLiteral("Delete 3 Rows"),
                           d,
                           QStringLiteral("Copy Rows"),
                           QStringLiteral("Copy As ▸"),
                           QStringLiteral("Export 3 Rows…"),
                           d,
                           QStringLiteral("Duplicate 3 Rows"),
                           QStringLiteral("Fill Down in “name”"),
                           d,
                           QStringLiteral("Keep Only These Rows"),
                           QStringLiteral("Hide These Rows")};
        QTest::newRow("file, a row number") << int(Sheet::Kind::file) << QList<qint64>{} << 4 << 0
                                            << QStringList{QStringLiteral("Add Row Below"),
                                                           QStringLiteral("Delete Row"),
                                                           d,
                                                           QStringLiteral("Copy Row"),
                                                           QStringLiteral("Copy As ▸"),
                                                           QStringLiteral("Export Row…"),
                                                           d,
                                                           QStringLiteral("Duplicate Row"),
                                                           d,
                                                           QStringLiteral("Keep Only This Row"),
                                                           QStringLiteral("Hide This Row")};
        QTest::newRow("query result, a cell")
            << int(Sheet::Kind::query) << QList<qint64>{} << 3 << 2
            << QStringList{QStringLiteral("Copy"),
                           d,
                           QStringLiteral("Copy Row"),
                           QStringLiteral("Copy As ▸"),
                           QStringLiteral("Export Row…"),
                           d,
                           QStringLiteral("Keep Only This Row"),
                           QStringLiteral("Hide This Row")};
    }
    void rowMenus()
    {
        QFETCH(int, kind);
        QFETCH(QList<qint64>, selected);
        QFETCH(int, row);
        QFETCH(int, position);
        QFETCH(QStringList, expected);
        // "Paste" is expected to be disabled, so there must be no text to paste, whatever earlier
        // tests copied.
        QApplication::clipboard()->clear();
        auto s = sheet(20, Sheet::Kind(kind));
        auto grid = show(*s);
        QVERIFY(idle(*grid, 0));
        grid->coordinator().selectRows(selected);
        QCOMPARE(titles(grid->coordinator().menu(grid->table(), row, position)), expected);
    }

    // The keys go to the table, not to a menu, and have to work from there. The block is "name"
    // and "score" of row 3, so the text is n3, a tab and 6.
    void editKeysAreTheGridsOwn()
    {
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        GridTableView *table = grid->table();
        QApplication::clipboard()->clear();
        click(table, 3, 2);
        QTest::keyClick(table, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(table->canCut());
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("n3\t6"));
        // Emptied again because cutting puts the same text there, and the old copy would satisfy
        // the wait.
        QApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_X, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("n3\t6"));
        // Cutting empties both cells in one change.
        QTRY_COMPARE(s->changes().size(), 1);
        settle(*s);
        QTRY_VERIFY(c.value(3, 2) && !*c.value(3, 2));
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!s->cells());
        QCOMPARE(c.selectedRows().size(), 50);
        // Whole rows can be deleted but not cut, so the two answers part once Ctrl+A has left cell
        // mode.
        QVERIFY(!table->canCut());
        QVERIFY(table->canDelete());
    }

    // Three rows leave most of the viewport empty, and the stripes have to go on there in step:
    // places 3 and 5 look like row 1, place 4 like row 2.
    void themedStripesGoBelowTheLastRow()
    {
        auto s = sheet(3);
        auto grid = show(*s);
        QVERIFY(idle(*grid, 0));
        Look::shared().setTheme(Theme::midnight);
        Look::shared().setStripes(true);
        grid->table()->applyLook();
        grid->table()->clearSelection();
        const QImage image = grid->table()->viewport()->grab().toImage();
        const int pitch = grid->table()->rowHeight(0);
        // Near the right edge, away from the values, so that the pixels are background.
        const int x = image.width() - 3;
        auto at = [&](int row) { return image.pixel(x, row * pitch + pitch / 2); };
        const QString shot = qEnvironmentVariable("GRID_THEME_SHOT");
        if (!shot.isEmpty())
            grid->grab().save(shot);
        // The shared look is put back before the checks, because a failing check returns at once
        // and would leave the theme to later tests.
        Look::shared().setTheme(Theme::tessary);
        Look::shared().setStripes(false);
        QVERIFY(at(0) != at(1));
        QCOMPARE(at(2), at(0));
        QCOMPARE(at(3), at(1));
        QCOMPARE(at(5), at(1));
        QCOMPARE(at(4), at(0));
    }

    // A selected row is filled with the highlight in every theme, for its text is drawn in the
    // highlight's ink.
    void selectedRowsAreFilled_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("tessary") << int(Theme::tessary);
        QTest::newRow("midnight") << int(Theme::midnight);
    }
    void selectedRowsAreFilled()
    {
        QFETCH(int, theme);
        auto s = sheet(3);
        auto grid = show(*s);
        QVERIFY(idle(*grid, 0));
        Look::shared().setTheme(Theme(theme));
        grid->table()->applyLook();
        grid->table()->setFocus();
        // Inside the first column, clear of its text: before the row is selected, and after.
        const QRect cell = grid->table()->visualRect(grid->table()->model()->index(1, 1));
        // Two points inside the cell's left edge, before its text begins. The same spot is read
        // before and after the selection, so a difference comes from the fill.
        const QPoint spot(cell.left() + 2, cell.center().y());
        const QRgb plain = grid->table()->viewport()->grab().toImage().pixel(spot);
        // The row by its number: a row selection, not a block of cells.
        QHeaderView *numbers = grid->table()->verticalHeader();
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(numbers->width() / 2, numbers->sectionViewportPosition(1) + 4));
        QTRY_COMPARE(grid->coordinator().selectedRows().size(), 1);
        // A block of cells has its own drawing, so the test makes sure that it is looking at a
        // selected row.
        QVERIFY(!s->cells());
        const QRgb chosen = grid->table()->viewport()->grab().toImage().pixel(spot);
        Look::shared().setTheme(Theme::tessary);
        grid->table()->applyLook();
        QVERIFY(chosen != plain);
        QVERIFY(qAlpha(chosen) == 255);
    }

    // The pane must stay where it is while the table scrolls sideways, and must follow it
    // downwards. The frozen table has its own vertical bar, which is kept at the same value as the
    // table's.
    void frozenColumnsStayPut()
    {
        auto s = sheet(300);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        s->setFrozen(2);
        QTRY_VERIFY(grid->pane()->isVisible());
        QCOMPARE(c.isFrozen(1), true);
        QCOMPARE(c.isFrozen(2), true);
        QCOMPARE(c.isFrozen(3), false);
        grid->resize(360, 400);
        QTest::qWait(20);
        const QPoint before = grid->pane()->pos();
        grid->table()->horizontalScrollBar()->setValue(
            grid->table()->horizontalScrollBar()->maximum());
        grid->table()->verticalScrollBar()->setValue(120);
        QTest::qWait(50);
        QCOMPARE(grid->pane()->pos(), before);
        QCOMPARE(grid->pinned()->verticalScrollBar()->value(), 120);
        // A block across the pane's edge: band in both tables, its left bar in the frozen one.
        c.anchor = GridView::Coordinator::Spot{121, 1};
        c.reach = GridView::Coordinator::Spot{122, 2};
        c.showCells();
        // Column 1 is in the frozen table and column 2 in the scrolling one, so the block crosses
        // the pane's edge but is a single block to the sheet.
        QCOMPARE(s->cells()->columns, (QList<int>{1, 2}));
        // With the variable set to a path, the grid is saved there as a picture for looking at.
        // Nothing is compared with it.
        const QString shot = qEnvironmentVariable("GRID_SHOT");
        if (!shot.isEmpty())
            grid->grab().save(shot);
    }
};

TESSARY_TEST(GridTests);
#include "GridTests.moc"
