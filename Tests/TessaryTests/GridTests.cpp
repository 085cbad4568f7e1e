#include "Grid/GridCoordinator.h"
#include "Grid/GridDialogs.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/Settings.h"
#include "Model/Sheet.h"
#include "Model/UndoManager.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

namespace {

QStringList readLog;

void keepReads(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QStringLiteral("grid: reading page")))
        readLog.append(message);
    else if (type >= QtWarningMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Answers every question as told and keeps what was asked.
struct Answers final : GridDialogs {
    QStringList asked;
    Answer answer{true, true, {}};
    void ask(const Question &question, QWidget *, std::function<void(Answer)> then) override
    {
        asked.append(question.message + u'|' + question.suppression);
        then(answer);
    }
};

// A menu as lines: "—" for a separator, "▸" after a submenu, "(off)" after a disabled item.
QStringList titles(QMenu *menu)
{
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
    delete menu;
    return lines;
}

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
    Answers answers;

    std::unique_ptr<Sheet> sheet(qint64 rows, Sheet::Kind kind = Sheet::Kind::file,
                                 bool isPart = false)
    {
        const QString name = QStringLiteral("t") + QString::number(rows);
        await(engine->execute(QStringLiteral("CREATE OR REPLACE TABLE %1 AS SELECT range AS id, "
                                             "'n' || range AS name, range * 2 AS score "
                                             "FROM range(%2)")
                                  .arg(name)
                                  .arg(rows)));
        const Relation relation =
            await(engine->run([name](Connection &c) { return Engine::describe(name, c); }));
        auto made = std::make_unique<Sheet>(
            kind, name + QStringLiteral(".csv"),
            QStringLiteral("/nowhere/") + name + QStringLiteral(".csv"), relation, *engine, isPart);
        made->setUndoManager(new UndoManager(made.get()));
        settle(*made);
        return made;
    }

    static std::unique_ptr<GridView> show(Sheet &sheet)
    {
        auto grid = std::make_unique<GridView>(sheet);
        grid->resize(800, 40 * 26 + 60);
        grid->show();
        (void)QTest::qWaitForWindowExposed(grid.get());
        return grid;
    }

    static bool idle(GridView &grid, qint64 page)
    {
        return QTest::qWaitFor([&] { return grid.coordinator().pages().contains(page); }, 20000);
    }

    static void click(GridTableView *table, int row, int column)
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        Settings::shared().setValue(QStringLiteral("logGrid"), true);
        Settings::shared().remove(QStringLiteral("deleteWithoutAsking"));
        GridDialogs::replace(&answers);
        qInstallMessageHandler(keepReads);
    }
    void cleanupTestCase()
    {
        GridDialogs::replace(nullptr);
        qInstallMessageHandler(nullptr);
    }

    void pagesNearTheRowsOnScreen()
    {
        auto s = sheet(10050);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        QTRY_VERIFY(!c.pages().empty());
        readLog.clear();
        grid->table()->verticalScrollBar()->setValue(10000);
        QVERIFY(idle(*grid, 50));
        QTRY_COMPARE(readLog.size(), 2);
        QVERIFY2(readLog.at(0).startsWith(QStringLiteral("grid: reading page 49 of t10050.csv, "
                                                         "rows on screen {10000, ")),
                 qPrintable(readLog.join(u'\n')));
        QVERIFY(readLog.at(1).startsWith(QStringLiteral("grid: reading page 50 of t10050.csv")));
        QCOMPARE(*c.value(10000, 1), QStringLiteral("n10000"));
        QCOMPARE(c.rowCount(), 10050);
    }

    void theFortyFirstPageEvictsTheFarthest()
    {
        auto s = sheet(10050);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        for (int page = 1; page <= 40; ++page) {
            grid->table()->verticalScrollBar()->setValue(page * 200 + 120);
            QVERIFY(idle(*grid, page));
        }
        QTRY_COMPARE(c.pages().size(), size_t(40));
        QVERIFY(!c.pages().contains(0));
        QVERIFY(c.pages().contains(40));
        QVERIFY(c.pages().contains(1));
    }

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
        QCOMPARE(c.selectedRows(), (QList<qint64>{2, 5, 6}));
        QCOMPARE(s->selection(), (QList<qint64>{2, 5, 6}));
        // Unheld, the selection starts anew.
        s->setSorts({Sort{QStringLiteral("score"), false}});
        settle(*s);
        QCOMPARE(s->version(), version + 2);
        QTRY_VERIFY(c.selectedRows().isEmpty());
        QVERIFY(s->selection().isEmpty());
        QTRY_COMPARE(*c.value(0, 0), QStringLiteral("299"));
    }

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
        table->setColumnHidden(3, true);
        QTest::keyClick(table, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(c.reach, (GridView::Coordinator::Spot{10049, 1}));
        QCOMPARE(c.anchor, (GridView::Coordinator::Spot{10049, 0}));
        QCOMPARE(s->cells()->columns, (QList<int>{0, 1}));
    }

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
        QCOMPARE(s->cells()->columns.size(), 1);
    }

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
        QCOMPARE(c.editor()->field()->cursorPosition(), 1);
        QVERIFY(s->typing());
        QTest::keyClick(c.editor()->field(), Qt::Key_Escape);
        QVERIFY(!c.editor());
        QVERIFY(!s->typing());
        QTest::qWait(50);
        settle(*s);
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(*c.value(4, 1), QStringLiteral("n4"));
    }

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
        QLineEdit *field = c.editor()->field();
        field->setText(QStringLiteral("new"));
        // The editor's own end notices (Return, then focus leaving) come on top of the key.
        Q_EMIT field->editingFinished();
        QTest::keyClick(grid->table(), Qt::Key_Return);
        QTRY_COMPARE(s->changes().size(), 1);
        settle(*s);
        QTest::qWait(50);
        QCOMPARE(s->changes().size(), 1);
        QTRY_COMPARE(*c.value(4, 1), QStringLiteral("new"));
    }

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
        QTRY_VERIFY(c.value(2, 2) && !*c.value(2, 2));
        QCOMPARE(*c.value(1, 1), std::nullopt);
        QCOMPARE(*c.value(3, 1), QStringLiteral("n3"));
        QCOMPARE(s->shown().rowCount, 50);
    }

    void deletingManyRowsAsks()
    {
        auto s = sheet(100);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        answers.asked.clear();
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
        QTest::qWait(50);
        QCOMPARE(s->shown().rowCount, 90);
        QVERIFY(!Settings::shared().boolean(QStringLiteral("deleteWithoutAsking")));
        answers.answer = {true, true, {}};
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(s->shown().rowCount, 79);
        QVERIFY(Settings::shared().boolean(QStringLiteral("deleteWithoutAsking")));
        settle(*s);
        c.selectRows(ten + QList<qint64>{10});
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(s->shown().rowCount, 68);
        QCOMPARE(answers.asked.size(), 2);
        Settings::shared().remove(QStringLiteral("deleteWithoutAsking"));
    }

    void copyAndPasteThroughTheClipboard()
    {
        auto s = sheet(50);
        auto grid = show(*s);
        GridView::Coordinator &c = grid->coordinator();
        QVERIFY(idle(*grid, 0));
        QApplication::clipboard()->clear();
        c.selectRows({1, 2});
        grid->table()->copy();
        QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
        QCOMPARE(QApplication::clipboard()->text().split(u'\n').first(),
                 QStringLiteral("1\tn1\t2"));
        click(grid->table(), 10, 1);
        grid->table()->paste();
        QTRY_COMPARE(s->changes().size(), 1);
        settle(*s);
        QTRY_VERIFY(c.value(11, 1) && c.value(11, 1)->value_or(QString()) == QStringLiteral("n2"));
        QCOMPARE(*c.value(10, 2), QStringLiteral("2"));
        QCOMPARE(s->cells()->rows, (Engine::RowRange{10, 11}));
    }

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
        QCOMPARE(menu ? titles(menu) : QStringList(), expected);
    }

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
        QMenu *full = c.menu(2, grid->table());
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
        QApplication::clipboard()->clear();
        auto s = sheet(20, Sheet::Kind(kind));
        auto grid = show(*s);
        QVERIFY(idle(*grid, 0));
        grid->coordinator().selectRows(selected);
        QCOMPARE(titles(grid->coordinator().menu(grid->table(), row, position)), expected);
    }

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
        const QString shot = qEnvironmentVariable("GRID_SHOT");
        if (!shot.isEmpty())
            grid->grab().save(shot);
    }
};

TESSARY_TEST(GridTests);
#include "GridTests.moc"
