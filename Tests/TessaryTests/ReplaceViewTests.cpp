/*
 * Drives the find and replace dialog with clicks and keys in a shown window and checks it from
 * three sides: the dialog's state, the text it draws and the cells in the engine's table. A Shown
 * opens a file and has the helpers that reach the dialog. Counting runs later than the key that
 * asks for it, so counted(view) is awaited before found() or problem() is read; a replace is
 * awaited until working() is false. Cell lists are indexed from 0, so the row with id 10 is at 9.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "EngineHold.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/Sheet/UndoManager.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Views/FigureLabel.h"
#include "Views/ToolHeading.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/SheetArea.h"
#include "Workspace/ReplaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

// Find and replace in the shown window over a real table: opened from the Edit menu, its key
// and a column's menu; the live count of each combination of options over texts that mean
// something to SQL or to a pattern; the pause that lets a burst of keys count once; Replace
// All with its limit, its undo, and a close while it runs.
class ReplaceViewTests final : public QObject {
    Q_OBJECT

    // The notes every count runs over, one per row after the id, the last one empty.
    static QByteArray notes()
    {
        // These texts sit at the edges of SQL and regex syntax: % and _ are LIKE wildcards, a
        // quote ends an SQL string, and a backslash, a point and $ mean something to a regex.
        // Paris, paris and Par is differ by case and by one space. Row 13 has nothing after its
        // comma and reads back as NULL, so a count reaches 12 at most.
        return "id,note\n"
               "1,it's\n"
               "2,100%\n"
               "3,100\n"
               "4,a_b\n"
               "5,axb\n"
               "6,C:\\dir\n"
               "7,v1.2\n"
               "8,v1x2\n"
               "9,$$5\n"
               "10,Paris\n"
               "11,paris\n"
               "12,Par is\n"
               "13,\n";
    }

    // The window, shown and active, with one file open and its grid focused.
    struct Shown {
        // The window is built from the model, so m is declared first: it exists before the window
        // and is destroyed after it.
        TestModel m;
        MainWindow window{*m.model};
        Sheet *sheet = nullptr;

        Shown(const QString &name = QStringLiteral("notes.csv"), const QByteArray &bytes = notes())
        {
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            // A file that did not open leaves sheet null, and openOn() then gives null. The wait
            // ends once page 0 of the grid is loaded, which also means that sheetArea() is there
            // for grid() to dereference.
            auto opening = m->openFile(m.file(name, bytes), true, false);
            sheet = await(std::move(opening));
            until([&] { return window.sheetArea() && grid().coordinator().pages().contains(0); });
            grid().table()->setFocus(Qt::OtherFocusReason);
        }
        GridView &grid() const { return *window.sheetArea()->grid(); }
        // Edit › Find and Replace…, as the person chooses it.
        ReplaceView *openView()
        {
            // A disabled action ignores trigger(), so the wait for isEnabled() comes first. A menu
            // without the action gives null, which the caller's QVERIFY reports.
            QAction *item = window.menus()->action(u"action:replace");
            if (!item)
                return nullptr;
            until([&] { return item->isEnabled(); });
            item->trigger();
            return shownView();
        }
        // Edit › Find and Replace…, then the column picked.
        ReplaceView *openOn(const QString &column)
        {
            // The dialog starts on the first column by itself and the pick by text then moves it.
            // findText() gives -1 for a column that is not offered, which leaves the picker with
            // nothing chosen.
            ReplaceView *view = sheet ? openView() : nullptr;
            if (view)
                view->columnPicker()->setCurrentIndex(view->columnPicker()->findText(column));
            return view;
        }
        ReplaceView *shownView() const
        {
            // Key clicks and isVisible() checks need the dialog on screen, so its exposure is
            // awaited; with no dialog open the result is null at once.
            ReplaceView *view = window.replaceView();
            if (view)
                (void)QTest::qWaitForWindowExposed(view);
            return view;
        }
        // A column's cells, in the table's order.
        QStringList cells(int column = 1) const
        {
            const QString table = sheet->base().name;
            return await(m->engine()->run([table, column](Connection &c) {
                QStringList found;
                // Columns count from 0 with id at 0, so the default of 1 is the note. NULL turns
                // into a marker text that tells it from an empty one, and ORDER BY rowid keeps the
                // file's order.
                for (const Row &row : c.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                                 .arg(Engine::quote(table))))
                    found.append(row.at(column).value_or(QStringLiteral("<null>")));
                return found;
            }));
        }
    };

    // Gives the status text only if the label that draws it agrees; line.figures says which of the
    // two labels that is. On a mismatch the result starts with "drawn: ", so the caller's QCOMPARE
    // fails and prints what was on screen.
    static QString status(ReplaceView *view)
    {
        const ReplaceView::Status line = view->status();
        // What is drawn is what the status says.
        const QString drawn =
            line.figures ? view->statusFigures()->text() : view->statusText()->text();
        return drawn == line.text ? line.text : QStringLiteral("drawn: ") + drawn;
    }

    // Waits for the count of the inputs on show.
    static bool counted(ReplaceView *view)
    {
        // A number or an unreadable pattern ends the wait. The condition is read again afterwards
        // in case the wait ended without it. Used after a new key, this relies on the edit
        // clearing the old result at once; with that still there it would return early.
        until([&] { return view->found().has_value() || view->problem().has_value(); });
        return view->found().has_value() || view->problem().has_value();
    }

    // A click toggles, so it is made only if the box is not yet as wanted. The point, 6 pixels in
    // and halfway down, is on the mark: the middle of a box stretched past its label would not
    // react.
    static void tick(QCheckBox *box, bool on)
    {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

private Q_SLOTS:
    // Fixes the digit grouping for each test, so that 50001 reads 50,001 on any machine; cleanup()
    // returns to the system's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Follows one opening from the menu to Escape, then a second from the keyboard. With no text
    // to find, the status is the resting sentence and Replace All is off. The regex option swaps
    // both placeholders for an example in which $2 $1 turns two words around.
    void opensOnTheFirstColumnWithTheFocusInFind()
    {
        Shown s;
        QVERIFY(s.sheet);
        ReplaceView *view = s.openView();
        QVERIFY(view);
        QVERIFY(view->isModal());
        QVERIFY(s.m->replacing());
        QCOMPARE(view->heading()->title()->text(), QStringLiteral("Find and Replace"));
        QCOMPARE(view->heading()->subtitle()->text(), QStringLiteral("notes.csv"));
        QCOMPARE(view->column(), QStringLiteral("id"));
        QCOMPARE(view->columnPicker()->currentText(), QStringLiteral("id"));
        QTRY_COMPARE(QApplication::focusWidget(), view->findField());
        QCOMPARE(status(view), QStringLiteral("Every row of the column is looked at."));
        QCOMPARE(view->status().tone, ReplaceView::Tone::secondary);
        QCOMPARE(view->findField()->placeholderText(), QStringLiteral("Text to look for"));
        QCOMPARE(view->replacementField()->placeholderText(),
                 QStringLiteral("Nothing: the text is taken out"));
        QVERIFY(!view->replaceButton()->isEnabled());
        QVERIFY(!view->errorLine()->isVisible());
        tick(view->patternBox(), true);
        QCOMPARE(view->findField()->placeholderText(), QStringLiteral("(\\w+), (\\w+)"));
        QCOMPARE(view->replacementField()->placeholderText(), QStringLiteral("$2 $1"));
        // Escape closes it at any time, and the model hears of it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!s.window.replaceView());
        QVERIFY(!s.m->replacing());

        // Its key reaches it from the grid.
        s.window.activateWindow();
        // The dialog had the activation, and a window's shortcuts work only while it is active, so
        // the key is sent after the window and its table have the focus back.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.grid().table()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), s.grid().table());
        QTest::keyClick(s.grid().table(), Qt::Key_F,
                        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(s.shownView());
    }

    void aColumnsMenuStartsOnThatColumn()
    {
        Shown s;
        QVERIFY(s.sheet);
        // Position 0 is the row numbers'; the notes are at 2.
        QMenu *menu = s.grid().coordinator().menu(2, s.grid().table());
        // The action is the menu's child and dies with it, so it is triggered before the menu is
        // deleted. Grid position 2 comes out as index 1 below, because the table does not count
        // the row numbers.
        QAction *item = menu->findChild<QAction *>(QStringLiteral("action:replace"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Find and Replace…"));
        item->trigger();
        delete menu;
        ReplaceView *view = s.shownView();
        QVERIFY(view);
        QCOMPARE(view->column(), QStringLiteral("note"));
        QCOMPARE(view->index(), std::optional(1));
        // A new request replaces the dialog still open.
        QPointer<ReplaceView> first = view;
        // The request goes straight to the model while the first dialog is open. replaceView() is
        // already the new dialog when setReplacing() returns; the old one is deleted later, which
        // the QPointer shows by turning null.
        s.m->setReplacing(ReplaceRequest{QUuid::createUuid(), s.sheet, QStringLiteral("id")});
        QVERIFY(s.window.replaceView() && s.window.replaceView() != first);
        QCOMPARE(s.window.replaceView()->column(), QStringLiteral("id"));
        QTRY_VERIFY(!first);
    }

    // Only editable columns are offered, hidden ones too; the column is named by its place
    // among all of them. A nested column asked for starts on the first one offered.
    void offersTheEditableColumns()
    {
        Shown s(QStringLiteral("nested.json"), "[{\"id\":1,\"info\":{\"a\":1},\"note\":\"x\"},"
                                               "{\"id\":2,\"info\":{\"a\":2},\"note\":\"y\"}]");
        QVERIFY(s.sheet);
        QCOMPARE(s.sheet->base().columns.size(), 3);
        QVERIFY(s.sheet->base().columns.at(1).type.startsWith(QStringLiteral("STRUCT")));
        // Hiding note in the grid must not take it out of the picker; info is left out for its
        // STRUCT type.
        s.sheet->setHidden({QStringLiteral("note")});
        s.m->setReplacing(ReplaceRequest{QUuid::createUuid(), s.sheet, QStringLiteral("info")});
        ReplaceView *view = s.shownView();
        QVERIFY(view);
        QCOMPARE(view->columnPicker()->count(), 2);
        QCOMPARE(view->columnPicker()->itemText(0), QStringLiteral("id"));
        QCOMPARE(view->columnPicker()->itemText(1), QStringLiteral("note"));
        QCOMPARE(view->column(), QStringLiteral("id"));
        // The picker has id and note at 0 and 1, the table has id, info and note at 0, 1 and 2.
        // Picking 1 must therefore give index 2, as index 1 would name info.
        view->columnPicker()->setCurrentIndex(1);
        QCOMPARE(view->index(), std::optional(2));
        QTest::keyClicks(view->findField(), QStringLiteral("y"));
        QVERIFY(counted(view));
        QCOMPARE(status(view), QStringLiteral("1 cell holds it."));
    }

    // The count of each combination of options, for texts that mean something to SQL or to a
    // pattern, and for one space.
    void counts_data()
    {
        // Without the regex option the text is taken as it stands: _ finds a_b alone, where a
        // wildcard would find 12 cells. Case is ignored unless matchesCase is set, so paris finds
        // 2 cells, and PARIS with it set finds none.
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchesCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<bool>("isPattern");
        QTest::addColumn<qint64>("found");
        QTest::newRow("a quote") << "'" << false << false << false << qint64(1);
        QTest::newRow("a percent sign") << "%" << false << false << false << qint64(1);
        QTest::newRow("an underscore") << "_" << false << false << false << qint64(1);
        QTest::newRow("a backslash") << "\\" << false << false << false << qint64(1);
        QTest::newRow("a point") << "." << false << false << false << qint64(1);
        QTest::newRow("two dollars") << "$$" << false << false << false << qint64(1);
        QTest::newRow("one space") << " " << false << false << false << qint64(1);
        QTest::newRow("any case") << "paris" << false << false << false << qint64(2);
        QTest::newRow("matching case") << "paris" << true << false << false << qint64(1);
        QTest::newRow("no such case") << "PARIS" << true << false << false << qint64(0);
        QTest::newRow("whole cell") << "paris" << false << true << false << qint64(2);
        QTest::newRow("whole cell, part of one") << "pari" << false << true << false << qint64(0);
        QTest::newRow("whole cell, matching case") << "paris" << true << true << false << qint64(1);
        QTest::newRow("whole cell with a quote") << "it's" << false << true << false << qint64(1);
        QTest::newRow("whole cell with a percent sign")
            << "100%" << false << true << false << qint64(1);
        QTest::newRow("whole cell with an underscore")
            << "a_b" << false << true << false << qint64(1);
        QTest::newRow("a point is a point") << "1.2" << false << false << false << qint64(1);
        // As a regex the point matches any character, so it finds the 12 notes that have text. 1.2
        // finds v1.2 and v1x2, against 1 cell for the same plain text above.
        QTest::newRow("pattern: any character") << "." << false << false << true << qint64(12);
        QTest::newRow("pattern: a point is anything")
            << "1.2" << false << false << true << qint64(2);
        QTest::newRow("pattern: an escaped point") << "\\." << false << false << true << qint64(1);
        // Regexes ignore case by default too: ^p finds Paris, paris and Par is, and paris alone
        // once case counts.
        QTest::newRow("pattern: any case") << "^p" << false << false << true << qint64(3);
        QTest::newRow("pattern: matching case") << "^p" << true << false << true << qint64(1);
        // With wholeCell the regex has to cover the text from end to end: par.s covers Paris and
        // paris, five characters each, but not Par is, which has six.
        QTest::newRow("pattern: whole cell") << "par.s" << false << true << true << qint64(2);
        QTest::newRow("pattern: whole cell, matching case")
            << "Par.s" << true << true << true << qint64(1);
        QTest::newRow("pattern: either") << "a_b|axb" << false << false << true << qint64(2);
        QTest::newRow("pattern: two dollars") << "\\$\\$" << false << false << true << qint64(1);
        QTest::newRow("pattern: a quote") << "'" << false << false << true << qint64(1);
        QTest::newRow("pattern: a backslash") << "\\\\" << false << false << true << qint64(1);
        QTest::newRow("pattern: a percent sign") << "%" << false << false << true << qint64(1);
    }
    void counts()
    {
        QFETCH(QString, find);
        QFETCH(bool, matchesCase);
        QFETCH(bool, wholeCell);
        QFETCH(bool, isPattern);
        QFETCH(qint64, found);
        Shown s;
        ReplaceView *view = s.openOn(QStringLiteral("note"));
        QVERIFY(view);
        // The options are set while the find text is empty, so the typing that follows is what
        // starts the count. "Counting…" is then read before the pause has run out: the status
        // changes with the key, not with the start of the count.
        tick(view->caseBox(), matchesCase);
        tick(view->wholeBox(), wholeCell);
        tick(view->patternBox(), isPattern);
        QTest::keyClicks(view->findField(), find);
        QCOMPARE(view->find(), find);
        QCOMPARE(status(view), QStringLiteral("Counting…"));
        QVERIFY(counted(view));
        QCOMPARE(view->problem(), std::nullopt);
        QCOMPARE(view->found(), std::optional(found));
        QCOMPARE(view->replaceButton()->isEnabled(), found > 0);
        if (found == 0) {
            QCOMPARE(status(view), QStringLiteral("No cell holds it."));
            QCOMPARE(view->status().tone, ReplaceView::Tone::secondary);
        } else {
            QCOMPARE(status(view), found == 1 ? QStringLiteral("1 cell holds it.")
                                              : QStringLiteral("%1 cells hold it.").arg(found));
            QCOMPARE(view->status().tone, ReplaceView::Tone::tint);
        }
    }

    // Replace All with groups, a dollar sign and literal replacements, then one undo.
    void replaces_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("isPattern");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QStringList>("cells");
        const QStringList before = {"it's", "100%", "100",   "a_b",   "axb",    "C:\\dir", "v1.2",
                                    "v1x2", "$$5",  "Paris", "paris", "Par is", "<null>"};
        // Builds the expected column from a copy of the untouched one. Positions count from 0, so
        // {6, ...} is the row with id 7.
        auto with = [&](std::initializer_list<std::pair<int, QString>> changes) {
            QStringList after = before;
            for (const auto &[at, text] : changes)
                after[at] = text;
            return after;
        };
        QTest::newRow("a group") << "^(\\w+)'s$" << true << "$1 is"
                                 << "1 cell changed. Undo takes it back." << with({{0, "it is"}});
        // 12 cells match but 11 count as changed: 100% becomes 010% and Par is becomes aPr is,
        // while swapping the first two characters of $$5 gives $$5 again.
        QTest::newRow("groups swapped")
            << "^(.)(.)" << true << "$2$1"
            << "11 cells changed. Undo takes it back."
            << QStringList{"ti's", "010%", "010",   "_ab",   "xab",    ":C\\dir", "1v.2",
                           "1vx2", "$$5",  "aPris", "apris", "aPr is", "<null>"};
        // In a regex replacement $$ stands for one dollar sign, so v1.2 becomes $1.2 with no group
        // read into it. The next two rows have the option off, where $1 and $ go in as typed: 100%
        // becomes 100$1 and $$5 becomes $5.
        QTest::newRow("a dollar sign")
            << "^v" << true << "$$"
            << "2 cells changed. Undo takes it back." << with({{6, "$1.2"}, {7, "$1x2"}});
        QTest::newRow("taken literally")
            << "%" << false << "$1"
            << "1 cell changed. Undo takes it back." << with({{1, "100$1"}});
        QTest::newRow("two dollars taken literally")
            << "$$" << false << "$"
            << "1 cell changed. Undo takes it back." << with({{8, "$5"}});
        // A cell left with no text is stored as NULL, not as an empty text; paris is the whole of
        // both cells, so both read back as NULL.
        QTest::newRow("taken out")
            << "paris" << false << ""
            << "2 cells changed. Undo takes it back." << with({{9, "<null>"}, {10, "<null>"}});
        // 100 is found in 100% and in 100, so Replace All is on, yet both cells come out as they
        // were and nothing is recorded.
        QTest::newRow("the same again") << "100" << false << "100"
                                        << "Nothing changed." << before;
    }
    void replaces()
    {
        QFETCH(QString, find);
        QFETCH(bool, isPattern);
        QFETCH(QString, with);
        QFETCH(QString, done);
        QFETCH(QStringList, cells);
        Shown s;
        ReplaceView *view = s.openOn(QStringLiteral("note"));
        QVERIFY(view);
        const QStringList before = s.cells();
        tick(view->patternBox(), isPattern);
        QTest::keyClicks(view->findField(), find);
        QVERIFY(counted(view));
        QVERIFY(view->replaceButton()->isEnabled());
        // The replacement alone starts no count.
        const int ticket = view->counting();
        const int reached = view->counted();
        QTest::keyClicks(view->replacementField(), with);
        QCOMPARE(view->counting(), ticket);
        // Waits 100 ms past the pause, by when a count started by the replacement text would have
        // begun. counting() is compared before this wait because it would move with the key
        // itself.
        QTest::qWait(ReplaceView::pause + 100);
        QCOMPARE(view->counted(), reached);
        QVERIFY(view->found());

        // Return presses Replace All.
        QTest::keyClick(view->replacementField(), Qt::Key_Return);
        QTRY_VERIFY(!view->working());
        QCOMPARE(status(view), done);
        QCOMPARE(view->status().tone, done == QStringLiteral("Nothing changed.")
                                          ? ReplaceView::Tone::secondary
                                          : ReplaceView::Tone::green);
        QCOMPARE(s.cells(), cells);
        // The result stays through the recount.
        QVERIFY(counted(view));
        QCOMPARE(status(view), done);
        // A replace that changes nothing leaves no entry, so there is nothing to undo and the test
        // ends here.
        if (cells == before) {
            QVERIFY(s.sheet->changes().isEmpty());
            return;
        }
        // The whole replace is one entry however many cells it changed, 11 in the row with swapped
        // groups, which is why a single undo() is enough.
        QCOMPARE(s.sheet->changes().size(), 1);
        QCOMPARE(s.window.undoManager()->undoTitle(), QStringLiteral("Undo Replace"));
        // One undo takes the whole replace back; typing brings the count back.
        s.window.undoManager()->undo();
        QTRY_COMPARE(s.cells(), before);
        QVERIFY(s.sheet->changes().isEmpty());
        QTest::keyClicks(view->findField(), QStringLiteral("x"));
        QCOMPARE(view->done(), std::nullopt);
        QCOMPARE(status(view), QStringLiteral("Counting…"));
    }

    void anUnreadablePattern()
    {
        Shown s;
        ReplaceView *view = s.openOn(QStringLiteral("note"));
        QVERIFY(view);
        tick(view->patternBox(), true);
        // A group that is never closed cannot be read as a regex. The problem must be the engine's
        // own answer for the same text: the prefix, then a reason that is not empty and has lost
        // its "Error: ".
        QTest::keyClicks(view->findField(), QStringLiteral("("));
        QVERIFY(counted(view));
        QVERIFY(view->problem());
        const std::optional<QString> reason = await(s.m->engine()->problem(QStringLiteral("(")));
        QVERIFY(reason);
        QCOMPARE(view->problem(), reason);
        const QString prefix = QStringLiteral("That regex can't be read: ");
        QVERIFY(reason->startsWith(prefix));
        QVERIFY(reason->size() > prefix.size());
        QVERIFY(!reason->contains(QStringLiteral("Error: ")));
        QCOMPARE(status(view), *reason);
        QCOMPARE(view->status().tone, ReplaceView::Tone::red);
        QCOMPARE(view->found(), std::nullopt);
        QVERIFY(!view->replaceButton()->isEnabled());
        // Nothing was counted; as plain text, "(" is counted.
        QCOMPARE(view->counted(), 0);
        // With the option off the same text is valid, so the change clears the problem and runs
        // the first real count, which finds 0 cells.
        tick(view->patternBox(), false);
        QVERIFY(counted(view));
        QCOMPARE(view->problem(), std::nullopt);
        QCOMPARE(status(view), QStringLiteral("No cell holds it."));
        QCOMPARE(view->counted(), 1);
    }

    // Keys within the pause make one count, of the last text; a pause makes the next.
    void aBurstOfKeysCountsOnce()
    {
        Shown s;
        ReplaceView *view = s.openOn(QStringLiteral("note"));
        QVERIFY(view);
        // Three keys make one count, and par is in Paris, paris and Par is, so it finds 3. Adding
        // i and s gives paris, which drops Par is and leaves 2, with counted() going from 1 to 2
        // rather than to 3.
        QTest::keyClicks(view->findField(), QStringLiteral("par"));
        QCOMPARE(status(view), QStringLiteral("Counting…"));
        QVERIFY(counted(view));
        QCOMPARE(view->counted(), 1);
        QCOMPARE(view->found(), std::optional<qint64>(3));
        QTest::keyClick(view->findField(), Qt::Key_I);
        QTest::keyClick(view->findField(), Qt::Key_S);
        QVERIFY(counted(view));
        QCOMPARE(view->counted(), 2);
        QCOMPARE(view->found(), std::optional<qint64>(2));
        // No text counts nothing.
        view->findField()->clear();
        QCOMPARE(status(view), QStringLiteral("Every row of the column is looked at."));
        QTest::qWait(ReplaceView::pause + 100);
        QCOMPARE(view->counted(), 2);
    }

    // Past the limit nothing changes and the error line says why, with grouped numbers; the
    // rows on show narrowed to the limit are replaced, and one undo takes them back.
    void theLimit()
    {
        QByteArray bytes = "id,word\n";
        for (int at = 1; at <= 50001; ++at)
            bytes += QByteArray::number(at) + ",w\n";
        Shown s(QStringLiteral("many.csv"), bytes);
        ReplaceView *view = s.openOn(QStringLiteral("word"));
        QVERIFY(view);
        QTest::keyClicks(view->findField(), QStringLiteral("w"));
        QTest::keyClicks(view->replacementField(), QStringLiteral("v"));
        QVERIFY(counted(view));
        QCOMPARE(status(view), QStringLiteral("50,001 cells hold it."));
        // The refusal comes at the replace, not at the count: the button is on for 50,001 cells,
        // and done() stays empty after the click. No part of the replace is carried out, so all
        // the cells still hold w.
        view->replaceButton()->click();
        QTRY_VERIFY(!view->working());
        QCOMPARE(view->done(), std::nullopt);
        QVERIFY(view->errorLine()->isVisible());
        QCOMPARE(view->errorLine()->text(),
                 QStringLiteral("50,001 cells would change, and one replace takes up to 50,000. "
                                "Filter the rows first, then replace in what is on show."));
        QVERIFY(s.sheet->changes().isEmpty());
        QCOMPARE(s.cells().count(QStringLiteral("w")), 50001);

        // Leaving out id 7 brings the rows on show to 50,000, exactly the limit, which is still
        // accepted. The filtered rows arrive through the event loop, so both the flag and the row
        // count are awaited before the next count.
        s.sheet->setFilters(
            {Filter(QStringLiteral("id"), Filter::Operation::notEquals, QStringLiteral("7"))});
        s.sheet->refresh();
        QTRY_VERIFY(s.sheet->isFiltered() && s.sheet->shown().rowCount == 50000);
        // A change of option counts again, over the rows on show.
        tick(view->caseBox(), true);
        QVERIFY(counted(view));
        QCOMPARE(status(view), QStringLiteral("50,000 cells hold it, in the rows on show."));
        view->replaceButton()->click();
        QTRY_VERIFY(!view->working());
        QCOMPARE(status(view), QStringLiteral("50,000 cells changed. Undo takes it back."));
        QVERIFY(!s.sheet->error());
        QVERIFY(!view->errorLine()->isVisible());
        const QStringList after = s.cells();
        QCOMPARE(after.count(QStringLiteral("v")), 50000);
        // Position 6 is id 7, the filtered row: it still has w, so the replace kept to the rows on
        // show.
        QCOMPARE(after.at(6), QStringLiteral("w"));
        s.window.undoManager()->undo();
        QTRY_COMPARE(s.cells().count(QStringLiteral("w")), 50001);
        QVERIFY(s.sheet->changes().isEmpty());
    }

    // A replace under way goes on when the dialog closes, and lands as one undo step; the
    // error line is hidden while it works.
    void closingDuringAReplaceStillRecordsIt()
    {
        Shown s;
        ReplaceView *view = s.openOn(QStringLiteral("note"));
        QVERIFY(view);
        QTest::keyClicks(view->findField(), QStringLiteral("paris"));
        QTest::keyClicks(view->replacementField(), QStringLiteral("Rome"));
        QVERIFY(counted(view));
        // An error already on the sheet shows in the dialog's line, so its hiding during the
        // replace can be seen; a replace that succeeds must also clear it, which the last check
        // reads.
        s.sheet->setError(QStringLiteral("An earlier failure."));
        QVERIFY(view->errorLine()->isVisible());
        QCOMPARE(view->errorLine()->text(), QStringLiteral("An earlier failure."));
        // The engine is held until the dialog is closed.
        EngineHold hold(*s.m->engine());
        // With the engine held the replace cannot finish, so the working state can be checked
        // without a race and the dialog closes first. After Escape the test does not touch view
        // again, as the dialog may be deleted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(view->working());
        QVERIFY(view->spinner()->isVisible());
        QVERIFY(!view->replaceButton()->isEnabled());
        QVERIFY(!view->errorLine()->isVisible());
        QVERIFY(view->findField()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!s.window.replaceView());
        QVERIFY(!s.m->replacing());
        hold.release();
        QTRY_COMPARE(s.sheet->changes().size(), 1);
        // Positions 9 and 10 were Paris and paris. Both changed after the dialog had closed, so a
        // running replace must not depend on the dialog.
        QCOMPARE(s.cells().mid(9, 2), (QStringList{"Rome", "Rome"}));
        QCOMPARE(s.window.undoManager()->undoTitle(), QStringLiteral("Undo Replace"));
        QVERIFY(!s.sheet->error());
    }

    // A table closed under the dialog closes it.
    void closingTheTableClosesIt()
    {
        Shown s;
        QVERIFY(s.sheet);
        // The dialog is deleted under the test, and a QPointer turns null when that happens.
        QPointer<ReplaceView> view = s.openView();
        QVERIFY(view);
        await(s.m->close(s.sheet));
        QTRY_VERIFY(!view);
        QVERIFY(!s.m->replacing());
    }

    void foundLines_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("line");
        // 0 gives the same sentence with or without a filter; from 1 on, a filter adds "in the
        // rows on show". 1 takes the singular, and the grouping of 1,234,567 rests on the locale
        // set in init().
        QTest::newRow("none") << qint64(0) << false << "No cell holds it.";
        QTest::newRow("none on show") << qint64(0) << true << "No cell holds it.";
        QTest::newRow("one") << qint64(1) << false << "1 cell holds it.";
        QTest::newRow("one on show")
            << qint64(1) << true << "1 cell holds it, in the rows on show.";
        QTest::newRow("grouped") << qint64(1234567) << false << "1,234,567 cells hold it.";
        QTest::newRow("two on show")
            << qint64(2) << true << "2 cells hold it, in the rows on show.";
    }
    void foundLines()
    {
        QFETCH(qint64, count);
        QFETCH(bool, filtered);
        QFETCH(QString, line);
        QCOMPARE(ReplaceView::foundLine(count, filtered), line);
    }
};

TESSARY_TEST(ReplaceViewTests);
#include "ReplaceViewTests.moc"
