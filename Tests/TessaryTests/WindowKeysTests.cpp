/*
 * Qt Test cases that open a small CSV or JSON in a real window, drive it with synthetic clicks,
 * keys and menu items, then check the sheet, model, focus and clipboard. Most cases start from a
 * Shown, whose constructor waits for the grid's first page and then gives the table the focus.
 * Keys go to whichever widget has the focus at that moment, so the order of focus changes and key
 * presses is part of each test. Effects that may arrive later are awaited with QTRY macros, until
 * or settle; plain QCOMPARE and QVERIFY demand the effect at once.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "SQLEditor/SQLEditor.h"
#include "Structure/StructureOutline.h"
#include "Structure/StructureScreen.h"
#include "TestRegistry.h"
#include "Window/FilterBar.h"
#include "Window/FilterLine.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/QueryPane.h"
#include "Window/RowPanel.h"
#include "Window/SheetArea.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

// The shown main window with its menu bar over a real model and engine: keys go to the focused
// widget and through the window's shortcuts, as a person's keys do, and the Edit menu's items
// reach whatever has the focus.
class WindowKeysTests final : public QObject {
    Q_OBJECT

    static QByteArray csv(int count) { return numberedCsv(count); }

    // The window, shown and active, with one CSV open and its first page read.
    struct Shown {
        // Declaration order matters: the window is built from the model in m, and since members
        // are destroyed in reverse order, the window goes while the model still stands.
        TestModel m;
        MainWindow window{*m.model};
        // Stays the sheet of the opened CSV even when the window moves on to another, so a test
        // can compare it with the model's current one.
        Sheet *sheet = nullptr;

        // In the default CSV, row r counted from 0 holds the number r+1 and the name "n" with r+1:
        // row 3 reads 4 and n4.
        explicit Shown(const QByteArray &bytes = csv(20))
        {
            window.resize(1100, 700);
            window.show();
            // QApplication::focusWidget() reports a widget only while one of the application's
            // windows is active, so press() depends on this activation.
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            auto opening = m->openFile(m.file(QStringLiteral("t.csv"), bytes), true, false);
            sheet = await(std::move(opening));
            // The sheet area is tested first because grid() dereferences it. Page 0 must be loaded
            // before a test clicks cells or reads their values.
            until([&] { return window.sheetArea() && grid().coordinator().pages().contains(0); });
            table()->setFocus(Qt::OtherFocusReason);
        }
        // Looked up afresh on each call, with no null check: a test that changes the selected
        // sheet has to wait for sheetArea() before using grid() or table().
        GridView &grid() const { return *window.sheetArea()->grid(); }
        GridTableView *table() const { return grid().table(); }
        MenuBar *menus() const { return window.menus(); }
        // Two levels: the outer optional is empty when the coordinator has no answer for the cell,
        // while the Cell inside can be empty itself, which is what Cut and Delete leave. Tests
        // therefore check value(...) before *value(...).
        std::optional<Cell> value(qint64 row, int column) const
        {
            return grid().coordinator().value(row, column);
        }
        // Both conditions are needed: a sheet that isn't busy may still have queued work that
        // hasn't finished.
        void settle() const
        {
            until([&] { return !sheet->busy() && sheet->queued().isFinished(); });
        }
        // A click on a data cell: a block of that one cell.
        void click(int row, int column) const
        {
            // The table's model has one column ahead of the data, so data column 1 is model column
            // 2. The row and column passed in count the data from 0.
            const QRect cell = table()->visualRect(table()->model()->index(row, column + 1));
            // visualRect() gives viewport coordinates, so the click goes to the viewport and not
            // to the table. The cell has to be scrolled into view already.
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }
    };

    // A key as a person types it: to the focused widget, through the window's shortcuts.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, key, modifiers);
    }

    // Doesn't raise aboutToShow, unlike choose(), so the enabled state read from it is the one
    // kept up without opening the menu.
    static QAction *item(const Shown &s, const QString &title) { return s.menus()->item(title); }

    // The Edit item, as its menu shows it when opened, chosen.
    static void choose(const Shown &s, const QString &title)
    {
        // Raising aboutToShow lets the menu bring its items up to date without a popup on screen.
        // The focus stays where it was, so the command reaches the widget the test focused.
        QAction *found = s.menus()->item(title);
        QVERIFY2(found, qPrintable(title));
        if (QMenu *menu = qobject_cast<QMenu *>(found->parent()))
            Q_EMIT menu->aboutToShow();
        // trigger() does nothing on a disabled action, so without this check a disabled item would
        // only show up later as a missing effect.
        QVERIFY2(found->isEnabled(), qPrintable(title));
        found->trigger();
    }

private Q_SLOTS:
    void initTestCase() { QApplication::clipboard()->clear(); }

    void editCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("menu");
        // Each command gives two rows, such as "Copy key" and "Copy item", that must end in the
        // same result. Select All is the final else of editCommands(), so a command added here
        // needs a branch of its own there.
        for (const char *command : {"Copy", "Cut", "Paste", "Delete", "Select All"}) {
            QTest::addRow("%s key", command) << QString::fromUtf8(command) << false;
            QTest::addRow("%s item", command) << QString::fromUtf8(command) << true;
        }
    }
    void editCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, menu);
        Shown s;
        QVERIFY(s.sheet);
        QCOMPARE(QApplication::focusWidget(), s.table());
        // Emptied for each row, so text left by an earlier one can't satisfy the Copy and Cut
        // checks.
        QApplication::clipboard()->clear();
        // In the menu rows the key and modifiers are ignored and the command's title picks the
        // item.
        const auto run = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            if (menu)
                choose(s, command);
            else
                press(key, modifiers);
        };
        if (command == QStringLiteral("Copy")) {
            s.grid().coordinator().selectRows({1, 2});
            run(Qt::Key_C, Qt::ControlModifier);
            QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
            // Selected rows are copied with tabs between their columns and no heading line. Only
            // the first two lines are compared, so a line end after the last row makes no
            // difference.
            QCOMPARE(QApplication::clipboard()->text().split(u'\n').mid(0, 2),
                     (QStringList{QStringLiteral("2\tn2"), QStringLiteral("3\tn3")}));
        } else if (command == QStringLiteral("Cut")) {
            s.click(3, 1);
            // A block is a row range with both ends included and a list of data columns: one cell
            // at row 3, column 1 is {3, 3} and {1}.
            QCOMPARE(s.sheet->cells(), (Sheet::Cells{{3, 3}, {1}}));
            run(Qt::Key_X, Qt::ControlModifier);
            QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("n4"));
            QTRY_COMPARE(s.sheet->changes().size(), 1);
            s.settle();
            // The cell is still there but empty: the outer optional has a value and the Cell in it
            // has none.
            QTRY_VERIFY(s.value(3, 1) && !*s.value(3, 1));
        } else if (command == QStringLiteral("Paste")) {
            QApplication::clipboard()->setText(QStringLiteral("pasted"));
            s.click(0, 1);
            run(Qt::Key_V, Qt::ControlModifier);
            QTRY_COMPARE(s.sheet->changes().size(), 1);
            s.settle();
            QTRY_VERIFY(s.value(0, 1) && *s.value(0, 1) == QStringLiteral("pasted"));
        } else if (command == QStringLiteral("Delete")) {
            s.click(2, 1);
            run(Qt::Key_Delete, Qt::NoModifier);
            QTRY_COMPARE(s.sheet->changes().size(), 1);
            s.settle();
            QTRY_VERIFY(s.value(2, 1) && !*s.value(2, 1));
            // With a cell block, Delete empties the cell and keeps the row, so the count is still
            // 20.
            QCOMPARE(s.sheet->base().rowCount, 20);
        } else {
            s.click(2, 1);
            run(Qt::Key_A, Qt::ControlModifier);
            // Select All turns the cell block into a selection of whole rows. The coordinator has
            // all 20 at once, while the sheet's own selection may follow later and is waited for.
            QVERIFY(!s.sheet->cells());
            QCOMPARE(s.grid().coordinator().selectedRows().size(), 20);
            QTRY_COMPARE(s.sheet->selection().size(), 20);
        }
    }

    // What the grid can't do now, its items don't offer, in step with the selection.
    void editItemsFollowTheGrid()
    {
        Shown s;
        QApplication::clipboard()->clear();
        s.grid().coordinator().selectRows({});
        // Only the first check waits. Once Copy has gone grey the items have caught up with the
        // selection, and the others are read straight away.
        QTRY_VERIFY(!item(s, QStringLiteral("Copy"))->isEnabled());
        QVERIFY(!item(s, QStringLiteral("Cut"))->isEnabled());
        QVERIFY(!item(s, QStringLiteral("Paste"))->isEnabled());
        s.click(1, 0);
        QTRY_VERIFY(item(s, QStringLiteral("Copy"))->isEnabled());
        QVERIFY(item(s, QStringLiteral("Cut"))->isEnabled());
        QVERIFY(item(s, QStringLiteral("Delete"))->isEnabled());
    }

    // A text field keeps its own keys; the Edit items work on it while it has the focus.
    void editCommandsReachTextFields()
    {
        Shown s;
        s.m->setShowsFilters(true);
        FilterBar *bar = s.window.sheetArea()->filterBar();
        bar->settle();
        // A line is found by its filter's id, not by its position. The bar is settled first so
        // that its lines match the sheet's filters.
        QLineEdit *field = bar->line(s.sheet->filters().at(0).id)->value();
        QTRY_VERIFY(field->isVisible());
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, QStringLiteral("abc"));
        press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QStringLiteral("abc"));
        // Ctrl+A went to the field alone; had the grid taken it too, all 20 rows would be selected
        // here.
        QCOMPARE(s.grid().coordinator().selectedRows().size(), 0);
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
        choose(s, QStringLiteral("Cut"));
        QCOMPARE(field->text(), QString());
        choose(s, QStringLiteral("Paste"));
        // Two pastes of "abc" give "abcabc", which shows that each choice of the item runs the
        // command exactly once.
        choose(s, QStringLiteral("Paste"));
        QCOMPARE(field->text(), QStringLiteral("abcabc"));
        choose(s, QStringLiteral("Select All"));
        choose(s, QStringLiteral("Delete"));
        QCOMPARE(field->text(), QString());
        // None of the Cut, Paste or Delete commands above may have fallen through to the grid's
        // cells.
        QCOMPARE(s.sheet->changes().size(), 0);

        // The SQL editor likewise.
        s.m->setShowsEditor(true);
        SQLTextView *editor = s.window.queryPane()->editor()->view();
        QTRY_VERIFY(editor->isVisible());
        editor->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(editor, QStringLiteral("select 42"));
        choose(s, QStringLiteral("Select All"));
        choose(s, QStringLiteral("Copy"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("select 42"));
        choose(s, QStringLiteral("Delete"));
        QCOMPARE(editor->toPlainText(), QString());
        choose(s, QStringLiteral("Paste"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("select 42"));
    }

    // Edit › Copy reaches the JSON structure tree: the selected value, never the row's words.
    void editCopyReachesTheStructureTree()
    {
        // Set up by hand because Shown opens a CSV and focuses the grid's table, while this test
        // needs a JSON file and its structure tree.
        TestModel m;
        MainWindow window(*m.model);
        window.resize(1100, 700);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        auto opening = m->openFile(
            m.file(QStringLiteral("t.json"), "{\"rows\":[{\"a\":\"x \\\"y\\\"\"}]}"), true, false);
        Sheet *sheet = await(std::move(opening));
        sheet->setShowsStructure(true);
        StructureScreen *screen = window.sheetArea()->structure();
        // The tree can appear some time after the structure is switched on, so it is polled for up
        // to five seconds before its pointer is taken.
        QVERIFY(QTest::qWaitFor([&] { return screen && screen->tree(); }, 5000));
        StructureOutline *tree = screen->tree();
        tree->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(tree->hasFocus());
        QAction *copy = window.menus()->item(QStringLiteral("Copy"));
        // The enabled state is refreshed as the menu opens, so the signal is raised again after
        // the selection changes below.
        Q_EMIT qobject_cast<QMenu *>(copy->parent())->aboutToShow();
        QVERIFY(!copy->isEnabled());
        // One index for each level down: the first key "rows", its first object, then that
        // object's first key "a".
        tree->select({0, 0, 0});
        Q_EMIT qobject_cast<QMenu *>(copy->parent())->aboutToShow();
        QVERIFY(copy->isEnabled());
        copy->trigger();
        // The copy lands in the test model's own dialogs, not in QApplication's clipboard. The
        // value comes without its outer quotes and with the JSON escapes resolved.
        QCOMPARE(m.dialogs.clipboard, std::optional(QStringLiteral("x \"y\"")));
        // Emptied so that the next check can only pass if Ctrl+C makes a copy of its own.
        m.dialogs.clipboard.reset();
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(m.dialogs.clipboard, std::optional(QStringLiteral("x \"y\"")));
    }

    // The model's flag must flip as soon as the key is handled. The panel itself may be created
    // later, so it is tested for null and waited for.
    void spaceTogglesTheInspector()
    {
        Shown s;
        s.m->setShowsInspector(false);
        s.grid().coordinator().selectRows({4});
        press(Qt::Key_Space);
        QVERIFY(s.m->showsInspector());
        QTRY_VERIFY(s.window.rowInspector() && s.window.rowInspector()->isVisible());
        // The inspector's column doesn't take the focus from the grid.
        QCOMPARE(QApplication::focusWidget(), s.table());
        press(Qt::Key_Space);
        QVERIFY(!s.m->showsInspector());
        // With two rows selected Space does nothing.
        s.grid().coordinator().selectRows({1, 2});
        press(Qt::Key_Space);
        QVERIFY(!s.m->showsInspector());
    }

    // Ctrl+E shows the query editor with the keyboard in it: what is typed next is SQL, not an
    // edit of the cell under the cursor, and Ctrl+Return runs it.
    void theQueryEditorTakesTheKeysWhenShown()
    {
        Shown s;
        s.m->setShowsEditor(false);
        // With a cell under the cursor, text typed into the grid would start an edit, so a focus
        // left behind in the table would show up in the checks on typing() and changes().
        s.click(2, 1);
        QCOMPARE(QApplication::focusWidget(), s.table());
        press(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(s.m->showsEditor());
        SQLTextView *editor = s.window.queryPane()->editor()->view();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("select 42"));
        QCOMPARE(s.m->sql(), QStringLiteral("select 42"));
        QVERIFY(!s.sheet->typing());
        QCOMPARE(s.sheet->changes().size(), 0);
        press(Qt::Key_Return, Qt::ControlModifier);
        // The query's result becomes the current sheet, in place of the CSV's.
        QTRY_VERIFY(s.m->current() && s.m->current() != s.sheet);

        // Hidden and shown again, it has the keyboard again.
        s.m->setSelection(s.sheet->id());
        // After the selection goes back to the CSV's sheet its grid may not be there yet, and
        // s.table() dereferences the sheet area.
        QTRY_VERIFY(s.window.sheetArea() && s.window.sheetArea()->grid()->table());
        s.table()->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_E, Qt::ControlModifier);
        // The shortcut is a toggle: the first press hides the editor even though the focus is in
        // the table.
        QVERIFY(!s.m->showsEditor());
        // The focus is put back in the table so that the last check proves the second Ctrl+E moved
        // it. The same editor widget is expected again, not a new one.
        s.table()->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_E, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
    }

    // While a cell is edited only the field's text shows in it: the value it replaces doesn't
    // show through from the table below.
    void anEditedCellShowsOnlyTheField()
    {
        // Sixty wide letters run well into the right half of the cell, so a value showing through
        // would leave its marks in the part sampled below.
        QByteArray bytes = "id,name\n";
        for (int at = 1; at <= 5; ++at)
            bytes += QByteArray::number(at) + "," + QByteArray(60, 'W') + "\n";
        Shown s(bytes);
        s.click(1, 1);
        press(Qt::Key_Return);
        // The cell's field is found as the focused widget. If Return hadn't opened an edit, the
        // table would still have the focus and the cast would give null.
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(field);
        QCOMPARE(field->text(), QString::fromLatin1(QByteArray(60, 'W')));
        field->clear();
        QTRY_VERIFY(field->text().isEmpty());
        // The right half of the cell, away from the caret: one colour, the cell's ground.
        const QRect cell = s.table()->visualRect(s.table()->model()->index(1, 2));
        // Starts at the cell's centre and stays 4 pixels off the other edges, clear of borders: a
        // cell 200 wide and 30 high gives a sample of 96 by 22.
        const QRect inside(cell.center().x(), cell.top() + 4, cell.width() / 2 - 4,
                           cell.height() - 8);
        const auto colours = [&] {
            // Grabbing the viewport also draws its child widgets, so the picture holds the table's
            // cell with the field over it. Any trace of a letter adds a colour to the set and
            // lifts the count above 1.
            const QImage image = s.table()->viewport()->grab(inside).toImage();
            QSet<QRgb> found;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    found.insert(image.pixel(x, y));
            return found.size();
        };
        QTRY_COMPARE(colours(), 1);
        // Escape drops the edit, so the cleared text never becomes a change.
        press(Qt::Key_Escape);
        QCOMPARE(s.sheet->changes().size(), 0);
    }

    // With a cell cursor, Home, End, Page Up and Page Down move it as a table's cursor moves,
    // keeping it in view: no key leaves it where it was while the view jumps elsewhere.
    void cellCursorKeys_data()
    {
        // Key and modifiers travel as plain ints and are cast back in the test. Each row starts
        // from row 10, column 1 of 200 rows and two columns, so the far corner is row 199, column
        // 1.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<qint64>("row"); // -1: a page down from row 10
        QTest::addColumn<int>("column");
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << qint64(199)
                                  << 1;
        QTest::newRow("Ctrl+Home")
            << int(Qt::Key_Home) << int(Qt::ControlModifier) << qint64(0) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 0 << qint64(10) << 1;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << qint64(10) << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << qint64(-1) << 1;
        // Reaching row 0 from row 10 relies on a page of at least ten rows, which the window's
        // height of 700 has to provide.
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << qint64(0) << 1;
    }
    void cellCursorKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(qint64, row);
        QFETCH(int, column);
        Shown s(csv(200));
        s.click(10, 1);
        QCOMPARE(s.sheet->cells(), (Sheet::Cells{{10, 10}, {1}}));
        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const std::optional<Sheet::Cells> cells = s.sheet->cells();
        QVERIFY(cells);
        QCOMPARE(cells->columns, QList<int>{column});
        // The block stays a single cell: these keys move the cursor and don't stretch the
        // selection.
        QCOMPARE(cells->rows.lo, cells->rows.hi);
        // How far a page goes depends on the row height, so Page Down only has to pass row 15 and
        // not hit an exact row.
        if (row >= 0)
            QCOMPARE(cells->rows.lo, row);
        else
            QVERIFY2(cells->rows.lo > 15, qPrintable(QString::number(cells->rows.lo)));
        // The cursor's cell is in view.
        const QRect shown =
            s.table()->visualRect(s.table()->model()->index(int(cells->rows.lo), column + 1));
        // A cell scrolled out of view has its rectangle outside the viewport's. One partly in view
        // is enough to pass.
        QVERIFY(s.table()->viewport()->rect().intersects(shown));
    }

    // A row the grid selects itself, as Add Row's new one, is where the arrows go on from.
    void arrowsGoOnFromAnAddedRow()
    {
        Shown s;
        s.click(1, 1);
        choose(s, QStringLiteral("Add Row"));
        QTRY_COMPARE(s.grid().coordinator().rowCount(), 21);
        // The new row goes right below the clicked one, at 2, and the grid selects it once it has
        // arrived.
        QTRY_COMPARE(s.grid().coordinator().selectedRows(), QList<qint64>{2});
        s.settle();
        QCOMPARE(QApplication::focusWidget(), s.table());
        press(Qt::Key_Down);
        // Had the cursor stayed on the clicked row 1, Down would give 2 and not 3. The two presses
        // of Up then go from 3 to 1.
        QCOMPARE(s.grid().coordinator().selectedRows(), QList<qint64>{3});
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(s.grid().coordinator().selectedRows(), QList<qint64>{1});
    }

    // Each item is checked in three places: the model's answer and the stored setting change at
    // once, while the check mark may follow and is waited for. Both settings start switched on.
    void checkItemsFlipTheirSettings()
    {
        Shown s;
        QAction *reopen = item(s, QStringLiteral("Reopen Files at Launch"));
        QVERIFY(reopen->isCheckable() && reopen->isEnabled());
        QVERIFY(reopen->isChecked());
        reopen->trigger();
        QCOMPARE(s.m->settings().value(QStringLiteral("reopenFiles")), QVariant(false));
        QVERIFY(!s.m->reopens());
        QTRY_VERIFY(!reopen->isChecked());
        reopen->trigger();
        QVERIFY(s.m->reopens());
        QTRY_VERIFY(reopen->isChecked());

        QAction *digits = item(s, QStringLiteral("Group Digits in Numbers"));
        QVERIFY(digits->isCheckable() && digits->isEnabled());
        QVERIFY(digits->isChecked());
        digits->trigger();
        QVERIFY(!s.m->groupsDigits());
        QCOMPARE(s.m->settings().value(QStringLiteral("groupsDigits")), QVariant(false));
        QTRY_VERIFY(!digits->isChecked());
        digits->trigger();
        QVERIFY(s.m->groupsDigits());
    }

    // Column 0 of the default CSV holds numbers and column 1 text.
    void cleanUpTextItemsNeedText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("text");
        QTest::newRow("number") << 0 << false;
        QTest::newRow("text") << 1 << true;
    }
    void cleanUpTextItemsNeedText()
    {
        QFETCH(int, column);
        QFETCH(bool, text);
        Shown s;
        s.click(1, column);
        QMenu *cleanUp = s.menus()->cleanUp();
        // The menu as a whole must become available for both kinds of column before its single
        // items are read.
        QTRY_VERIFY(cleanUp->menuAction()->isEnabled());
        QHash<QString, bool> enabled;
        for (QAction *action : cleanUp->actions())
            enabled.insert(action->text(), action->isEnabled());
        // Goes over every text change, so a new one is covered without editing this test. A title
        // not in the hash reads as false, so it is the text row that proves each change has its
        // item.
        for (TextChange change : TextChanges::allCases())
            QCOMPARE(enabled.value(TextChanges::title(change)), text);
        // These three must be on for numbers as well as text.
        QVERIFY(enabled.value(QStringLiteral("Split…")));
        QVERIFY(enabled.value(QStringLiteral("Join with Others…")));
        QVERIFY(enabled.value(QStringLiteral("Change Date Format…")));
    }

    // Typed, then a click in the grid: the value applies once, as Return would.
    void aFilterAppliesWhenTheFieldLosesFocus()
    {
        Shown s;
        s.m->setShowsFilters(true);
        FilterBar *bar = s.window.sheetArea()->filterBar();
        bar->settle();
        // The same line is used after setFilters(), which keeps the filter's id, so the bar has to
        // keep the line's widget too.
        FilterLine *line = bar->line(s.sheet->filters().at(0).id);
        QList<Filter> filters = s.sheet->filters();
        filters[0].column = QStringLiteral("name");
        s.sheet->setFilters(filters);
        bar->settle();
        QLineEdit *field = line->value();
        QTRY_VERIFY(field->isVisible());
        // Read after the filter's column is set, so only questions caused by the typed value count
        // from here.
        const qint64 before = s.sheet->asked();
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("n2"));
        QCOMPARE(s.sheet->asked(), before);
        s.click(0, 0);
        QCOMPARE(QApplication::focusWidget(), s.table());
        // In 20 rows, "n2" finds n2 and n20.
        QTRY_COMPARE(s.sheet->shown().rowCount, 2);
        QCOMPARE(s.sheet->asked(), before + 1);
        // In and out again with no change asks nothing; Return after a change asks once.
        QTest::mouseClick(field, Qt::LeftButton);
        s.click(0, 0);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_Return);
        // Three ways of leaving the text unchanged, none of which asks: two clicks away from the
        // field and Return.
        QCOMPARE(s.sheet->asked(), before + 1);
        // The 0 makes the text "n20", which only one row holds. The click into the grid afterwards
        // must not ask again for what Return already applied.
        QTest::keyClick(field, Qt::Key_0);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(s.sheet->shown().rowCount, 1);
        s.click(0, 0);
        QCOMPARE(s.sheet->asked(), before + 2);
    }

    void filterLeads()
    {
        Shown s;
        s.m->setShowsFilters(true);
        FilterBar *bar = s.window.sheetArea()->filterBar();
        bar->settle();
        auto lead = [&](const Filter &filter) {
            FilterLine *line = bar->line(filter.id);
            auto *label = line->findChild<QLabel *>(QStringLiteral("filterLead"));
            // A missing label gives "(none)", so it can't pass for a hidden one, which gives an
            // empty string. isVisibleTo(line) looks no further up than the line, so the answer
            // doesn't depend on the bar being on screen.
            if (!label)
                return QStringLiteral("(none)");
            return label->isVisibleTo(line) ? label->text() : QString();
        };
        // A single filter shows no lead; with three, the first reads "where" and the others "and".
        QCOMPARE(lead(s.sheet->filters().at(0)), QString());
        s.sheet->addFilter(std::nullopt);
        s.sheet->addFilter(std::nullopt);
        bar->settle();
        QStringList leads;
        for (const Filter &filter : s.sheet->filters())
            leads.append(lead(filter));
        QCOMPARE(leads, (QStringList{QStringLiteral("where"), QStringLiteral("and"),
                                     QStringLiteral("and")}));
    }

    void filterPlaceholders_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("integer") << QStringLiteral("id") << QStringLiteral("Number");
        QTest::newRow("double") << QStringLiteral("price") << QStringLiteral("Number");
        QTest::newRow("date") << QStringLiteral("day") << QStringLiteral("2026-01-31");
        QTest::newRow("timestamp") << QStringLiteral("at") << QStringLiteral("2026-01-31");
        QTest::newRow("text") << QStringLiteral("name") << QStringLiteral("Value");
        // A column the file doesn't have falls back to the hint for text.
        QTest::newRow("gone") << QStringLiteral("nowhere") << QStringLiteral("Value");
    }
    void filterPlaceholders()
    {
        QFETCH(QString, column);
        QFETCH(QString, placeholder);
        Shown s("id,price,day,at,name\n1,2.5,2024-05-01,2024-05-01 10:00:00,a\n");
        // The rows' hints rest on these five columns being read as separate ones.
        QCOMPARE(s.sheet->base().columns.size(), 5);
        s.m->setShowsFilters(true);
        FilterBar *bar = s.window.sheetArea()->filterBar();
        QList<Filter> filters = s.sheet->filters();
        // Changes the existing filter in place so that its id, used below to find the line, stays
        // the same.
        filters[0].column = column;
        s.sheet->setFilters(filters);
        bar->settle();
        QCOMPARE(bar->line(filters[0].id)->value()->placeholderText(), placeholder);
    }

    void anAddedColumnIsScrolledIntoView_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::newRow("as read") << QString();
        QTest::newRow("filtered") << QStringLiteral("filtered");
        QTest::newRow("sorted") << QStringLiteral("sorted");
    }
    void anAddedColumnIsScrolledIntoView()
    {
        QFETCH(QString, rows);
        QStringList names;
        QStringList values;
        // Forty columns of long values are far wider than the window, so a column added at the end
        // starts out of view.
        for (int at = 1; at <= 40; ++at) {
            names.append(QStringLiteral("column%1").arg(at));
            values.append(QStringLiteral("a value longer than its heading %1").arg(at));
        }
        Shown s((names.join(u',') + u'\n' + values.join(u',') + u'\n').toUtf8());
        GridTableView *table = s.table();
        // The one row's first value contains "heading", so the filter keeps it; the sorted case
        // likewise leaves the same single row. An empty string takes neither branch.
        if (rows == QStringLiteral("filtered"))
            s.sheet->setFilters({Filter(QStringLiteral("column1"), Filter::Operation::contains,
                                        QStringLiteral("heading"))});
        if (rows == QStringLiteral("sorted"))
            s.sheet->setSorts({Sort{QStringLiteral("column2"), false}});
        s.sheet->refresh();
        s.settle();
        // The view must start at the far left, or the new column could be in view without any
        // scrolling.
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        choose(s, QStringLiteral("Add Column"));
        QTRY_COMPARE(s.grid().coordinator().columns().size(), 41);
        s.settle();
        until([&] { return s.grid().coordinator().pages().contains(0); });
        // The leading column shifts the data by one, so the 41st data column is model column 41.
        // Its position counts from the viewport's left edge and is negative when scrolled past.
        // The whole column has to fit: at 900 and 120 wide, it needs a viewport of at least 1020.
        const int left = table->columnViewportPosition(41);
        QVERIFY2(
            left >= 0 && left + table->columnWidth(41) <= table->viewport()->width(),
            qPrintable(QStringLiteral("at %1 of %2").arg(left).arg(table->viewport()->width())));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included after it,
// where the full definition is known.
TESSARY_TEST(WindowKeysTests);
#include "WindowKeysTests.moc"
