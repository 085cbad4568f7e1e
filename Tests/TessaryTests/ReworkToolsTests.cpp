/*
 * Each test opens a small CSV in the shown main window, asks for one tool at a starting column,
 * works its window by keys and then reads both the window and the table behind it. Counts,
 * separator measures and previews arrive from the engine later, so a test waits with a QTRY macro
 * for the first such value and compares plainly what is settled with it. A finished change closes
 * the tool's window, which is the signal to read the table. Tests that go on to undo do it in the
 * main window, where the change is a single named step.
 */
#include "Look/Brand.h"
#include "Model/Sheet/UndoManager.h"
#include "ReworkSupport.h"
#include "TestRegistry.h"
#include "Tools/ColumnTicks.h"
#include "Tools/Glimpse.h"
#include "Tools/JoinView.h"
#include "Tools/RepeatsView.h"
#include "Tools/SeparatorField.h"
#include "Tools/SplitView.h"
#include "Views/ClampedLabel.h"
#include "Views/FigureLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// Remove Duplicates, Split Column and Join Columns in their windows over a table open in the
// shown main window, driven by keys to the focused widget. The duplicate counts are sqlite3's
// over the same file (fixtures/README.md).
class ReworkToolsTests final : public QObject {
    Q_OBJECT

    static Rows rows(std::initializer_list<std::initializer_list<const char *>> list)
    {
        Rows made;
        for (const auto &row : list) {
            Row cells;
            for (const char *cell : row)
                cells.push_back(cell ? Cell(QString::fromUtf8(cell)) : Cell());
            made.push_back(cells);
        }
        return made;
    }

    // Undo in the main window, through its keys once the tool's window has gone.
    static void undo(ReworkWindowed &w, const QString &title)
    {
        // The title is waited for because the step may be registered a little after the tool's
        // window has closed; pressing the keys earlier could undo nothing.
        QTRY_COMPARE(w.window->undoManager()->undoTitle(), QStringLiteral("Undo ") + title);
        // The window manager gives the keys back to the main window; offscreen, the test does.
        w.window->activateWindow();
        // Ctrl+Z is a shortcut of the main window, and Qt matches window shortcuts only in the
        // active window, so the keys must wait for the activation.
        QTRY_COMPARE(QApplication::activeWindow(), w.window.get());
        // Closing a tool can leave no widget with the focus, and keyClick needs a widget, so the
        // window itself then takes the keys.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : w.window.get(), Qt::Key_Z, Qt::ControlModifier);
        // Redo becomes possible once the undo has been taken up. The table may still be changing
        // back, so callers wait again for its rows or names.
        QTRY_VERIFY(w.window->undoManager()->canRedo());
    }

    static QByteArray splits()
    {
        // Each column serves one case: "drink" has two parts at a space, "tags" five, two and
        // three at commas, "long" up to twenty at hyphens, "city" three at spaces. The headings
        // "city 1" and "City 2" are there to collide with the names a split of "city" would give,
        // the second one in another case.
        return "drink,tags,long,city,city 1,City 2\n"
               "black tea,\"a,b,c,d,e\",1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17-18-19-20,"
               "Oslo Norway x,o,p\n"
               "green tea,\"x,y\",a-b,Bergen Norway y,o,p\n"
               "white tea,\"p,q,r\",c,Tromsø Norway z,o,p\n";
    }

private Q_SLOTS:
    // The expected texts have English digit grouping, such as "1,234". The default locale belongs
    // to the whole process, so it is set before each test and put back after it.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void repeatsCountsAsSqliteDoes_data()
    {
        // The file has 48 rows, and a count is the rows less the distinct combinations: 38 for
        // "name" means 10 different names. More ticked columns can only lower it (38, 20, 8), and
        // comparing loosely can only raise it (38 to 42, leaving 6 names).
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("loosely");
        QTest::addColumn<qint64>("count");
        QTest::newRow("name") << QStringList{"name"} << false << qint64(38);
        QTest::newRow("name, city") << QStringList{"name", "city"} << false << qint64(20);
        QTest::newRow("every column") << QStringList{"name", "city", "team"} << false << qint64(8);
        QTest::newRow("team") << QStringList{"team"} << false << qint64(45);
        QTest::newRow("name, loosely") << QStringList{"name"} << true << qint64(42);
        QTest::newRow("name, city, loosely") << QStringList{"name", "city"} << true << qint64(34);
        QTest::newRow("every column, loosely")
            << QStringList{"name", "city", "team"} << true << qint64(27);
    }
    void repeatsCountsAsSqliteDoes()
    {
        QFETCH(QStringList, ticked);
        QFETCH(bool, loosely);
        QFETCH(qint64, count);
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, std::nullopt});
        QVERIFY(view);
        // Every shown column starts ticked: "None" clears them.
        QCOMPARE(view->allButton()->text(), QStringLiteral("None"));
        // The space bar flips a box rather than setting it, so the ticks below give the wanted set
        // only from an empty start.
        toggle(view->allButton());
        QCOMPARE(view->allButton()->text(), QStringLiteral("All"));
        QCOMPARE(view->countLine()->text(), QStringLiteral("Pick at least one column."));
        QCOMPARE(view->action(), QStringLiteral("Remove"));
        for (const QString &name : ticked)
            toggle(view->ticks()->box(name));
        if (loosely)
            toggle(view->looseBox());
        // Read straight after the last key, before the answer is in: the earlier count is already
        // gone and the button is off, so nobody can remove rows on the strength of an old number.
        QCOMPARE(view->countLine()->text(), QStringLiteral("Counting…"));
        QVERIFY(!view->actionButton()->isEnabled());
        QTRY_COMPARE(view->found(), std::optional(count));
        QCOMPARE(
            view->countLine()->text(),
            QStringLiteral("%1 rows repeat an earlier one. The first of each stays.").arg(count));
        // The tint marks a count above zero; with no repeats the line has the secondary label
        // colour, as in onlyAHiddenColumnTicked.
        QCOMPARE(view->countLine()->color(), Brand::tint());
        QCOMPARE(view->action(), QStringLiteral("Remove %1 Rows").arg(count));
        QVERIFY(view->actionButton()->isEnabled());
    }

    // Changes within the pause cost one count, for the last choice.
    void quickTicksAskOnce()
    {
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, std::nullopt});
        // The window counts by itself on opening, with all three columns ticked; that is the first
        // of the two counts asked for.
        QTRY_COMPARE(view->found(), std::optional<qint64>(8));
        QCOMPARE(view->asked(), 1);
        // Team off, city off, team on again: name and team remain. Three changes must add one to
        // asked(), so none of the states in between reaches the engine.
        toggle(view->ticks()->box(QStringLiteral("team")));
        toggle(view->ticks()->box(QStringLiteral("city")));
        toggle(view->ticks()->box(QStringLiteral("team")));
        // The first change already clears the count, so the 8 for the old choice isn't shown
        // against the new one.
        QCOMPARE(view->found(), std::nullopt);
        QTRY_COMPARE(view->found(), std::optional<qint64>(25));
        QCOMPARE(view->names(), (QStringList{"name", "team"}));
        QCOMPARE(view->asked(), 2);
    }

    // The wording is tested through static functions with numbers alone, which covers zero, one
    // and thousands without a file for each. "Among the rows on show" appears only with a filter
    // and a count above zero.
    void repeatsLine_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("action");
        // At zero the button's title has no number, the same as while the count is still unknown
        // (std::nullopt).
        QTest::newRow("none") << qint64(0) << false << "No row repeats another."
                              << "Remove";
        QTest::newRow("none on show") << qint64(0) << true << "No row repeats another."
                                      << "Remove";
        QTest::newRow("one") << qint64(1) << false
                             << "1 row repeats an earlier one. The first of each stays."
                             << "Remove 1 Row";
        QTest::newRow("one on show")
            << qint64(1) << true
            << "1 row repeats an earlier one, among the rows on show. The first of each stays."
            << "Remove 1 Row";
        // The thousands separator has to appear in both the line and the button's title.
        QTest::newRow("grouped") << qint64(1234) << false
                                 << "1,234 rows repeat an earlier one. The first of each stays."
                                 << "Remove 1,234 Rows";
        QTest::newRow("grouped on show")
            << qint64(1234) << true
            << "1,234 rows repeat an earlier one, among the rows on show. The first of each stays."
            << "Remove 1,234 Rows";
    }
    void repeatsLine()
    {
        QFETCH(qint64, count);
        QFETCH(bool, filtered);
        QFETCH(QString, line);
        QFETCH(QString, action);
        QCOMPARE(RepeatsView::repeatsLine(count, filtered), line);
        QCOMPARE(RepeatsView::actionTitle(count), action);
        QCOMPARE(RepeatsView::actionTitle(std::nullopt), QStringLiteral("Remove"));
    }

    void repeatsStart_data()
    {
        QTest::addColumn<std::optional<int>>("start");
        QTest::addColumn<std::optional<Sheet::Cells>>("cells");
        QTest::addColumn<QStringList>("ticked");
        using Block = std::optional<Sheet::Cells>;
        const QStringList all{"name", "city", "team"};
        // In the cells, the first pair is the first and last row and the second list holds column
        // positions. A start wins over the selection: column 1 is "city", though the block covers
        // columns 0 and 2.
        QTest::newRow("a column over a block")
            << std::optional(1) << Block(Sheet::Cells{{0, 4}, {0, 2}}) << QStringList{"city"};
        // Five rows of one column say which column is meant, unlike the single cell below, which
        // counts as no choice and leaves every column ticked.
        QTest::newRow("a block of one column")
            << std::optional<int>() << Block(Sheet::Cells{{0, 4}, {2}}) << QStringList{"team"};
        // One row is enough when the block spans two columns: rows 3 to 3, columns 0 and 1.
        QTest::newRow("a block of two columns")
            << std::optional<int>() << Block(Sheet::Cells{{3, 3}, {0, 1}})
            << QStringList{"name", "city"};
        QTest::newRow("a single cell")
            << std::optional<int>() << Block(Sheet::Cells{{2, 2}, {1}}) << all;
        QTest::newRow("no selection") << std::optional<int>() << Block() << all;
        // The table has positions 0 to 2, so 7 names no column, and the start falls back to all of
        // them.
        QTest::newRow("a position the table hasn't") << std::optional(7) << Block() << all;
    }
    void repeatsStart()
    {
        QFETCH(std::optional<int>, start);
        QFETCH(std::optional<Sheet::Cells>, cells);
        QFETCH(QStringList, ticked);
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        // The selection must be set before the request, because the first ticks are worked out
        // from it as the window opens.
        w.sheet->setCells(cells);
        // Opened as the heading menu and the palette open it, past the model's own check.
        w.m->setReworking(Rework{QUuid::createUuid(), w.sheet, {Rework::Tool::repeats, start}});
        // The main window presents the tool within setReworking, so the window can be fetched at
        // once without a wait.
        auto *view = qobject_cast<RepeatsView *>(w.window->reworkWindow());
        QVERIFY(view);
        QCOMPARE(view->names(), ticked);
        // The boxes and names() must agree both ways: a column left out has to have an unticked
        // box too.
        for (const char *name : {"name", "city", "team"})
            QCOMPARE(view->ticks()->box(name)->isChecked(), ticked.contains(name));
        // Every start must lead to a count, the position outside the table included.
        QTRY_VERIFY(view->found());
    }

    // A ticked hidden column takes no part: with only it ticked nothing is counted as a repeat,
    // and nothing can be removed (comparing on no column would keep one row of all).
    void onlyAHiddenColumnTicked()
    {
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        // Hidden before the window opens, so "team" gets no box; the start 2 still means "team",
        // since positions run over the hidden columns as well.
        w.sheet->setHidden({QStringLiteral("team")});
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, 2});
        QVERIFY(view);
        // picked() is the set of ticks and keeps the hidden column, while names() is what the rows
        // are compared on and leaves it out. The two differ only when a hidden column is ticked.
        QCOMPARE(view->picked(), QSet<QString>{QStringLiteral("team")});
        QVERIFY(!view->ticks()->box(QStringLiteral("team")));
        QCOMPARE(view->names(), QStringList());
        QTRY_COMPARE(view->found(), std::optional<qint64>(0));
        QCOMPARE(view->countLine()->text(), QStringLiteral("No row repeats another."));
        QCOMPARE(view->countLine()->color(), SystemColor::secondaryLabel());
        QVERIFY(!view->actionButton()->isEnabled());
        // Return must respect the disabled button: all 48 rows stay.
        press(Qt::Key_Return);
        QCOMPARE(w.sheet->base().rowCount, 48);
        // "All" ticks the shown columns, and the hidden one goes from the set.
        QCOMPARE(view->allButton()->text(), QStringLiteral("All"));
        toggle(view->allButton());
        QCOMPARE(view->picked(), (QSet<QString>{"name", "city"}));
        QCOMPARE(view->allButton()->text(), QStringLiteral("None"));
        // 20 is the count for name and city in the table of counts above, so "team" really has no
        // part in it.
        QTRY_COMPARE(view->found(), std::optional<qint64>(20));
    }

    void removeLooselyAndUndo()
    {
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, 0});
        QVERIFY(view);
        QCOMPARE(view->names(), QStringList{"name"});
        QCOMPARE(view->subject(), QStringLiteral("repeats.csv"));
        toggle(view->looseBox());
        QTRY_COMPARE(view->action(), QStringLiteral("Remove 42 Rows"));
        // The window is deleted after the removal, which leaves `view` dangling. The QPointer
        // turns null instead and tells when that has happened.
        QPointer<RepeatsView> gone = view;
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!gone, 30000);
        QVERIFY(!w.m->reworking());
        // 48 rows less the 42 repeats. The survivors keep their own spelling, such as "ann" and
        // "BO": comparing loosely doesn't rewrite values.
        QCOMPARE(w.sheet->base().rowCount, 6);
        // The first of each group stays, in the file's order.
        QCOMPARE(w.column(QStringLiteral("name")),
                 (QStringList{"Dev", "ann", "Fay", "Cleo", "BO", "Eli"}));
        undo(w, QStringLiteral("Remove Duplicates"));
        QTRY_COMPARE(w.sheet->base().rowCount, 48);
    }

    void amongTheRowsOnShow()
    {
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        // Keeping rows is a filter, not a removal: the table still holds 48 rows, of which ten are
        // on show.
        auto keeping = w.sheet->keepOnly({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        await(std::move(keeping));
        QTRY_VERIFY(w.sheet->isFiltered());
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, 0});
        QTRY_COMPARE(view->found(), std::optional<qint64>(3));
        QCOMPARE(view->countLine()->text(),
                 QStringLiteral("3 rows repeat an earlier one, among the rows on show. The first "
                                "of each stays."));
        press(Qt::Key_Return);
        // 48 less 3, not 10 less 3: rows outside the filter are neither compared nor removed.
        QTRY_COMPARE(w.sheet->base().rowCount, 45);
    }

    // Rows kept after the window opened are counted again, among the rows on show.
    void countFollowsTheRowsOnShow()
    {
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, 0});
        QTRY_COMPARE(view->found(), std::optional<qint64>(38));
        // The filter changes while the window is open and no tick is touched, so the new count can
        // only come from the window following the sheet.
        auto keeping = w.sheet->keepOnly({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        await(std::move(keeping));
        QTRY_COMPARE(view->found(), std::optional<qint64>(3));
        QCOMPARE(view->action(), QStringLiteral("Remove 3 Rows"));
    }

    // Closing the window while the removal runs leaves the removal to its end.
    void closedWhileRemoving()
    {
        ReworkWindowed w(QStringLiteral("repeats.csv"));
        RepeatsView *view = w.open<RepeatsView>({Rework::Tool::repeats, std::nullopt});
        QTRY_COMPARE(view->found(), std::optional<qint64>(8));
        QPointer<RepeatsView> gone = view;
        press(Qt::Key_Return);
        // The removal is under way as soon as Return is handled. Escape then has to arrive while
        // it runs, so nothing may wait between the two keys.
        QVERIFY(view->working());
        press(Qt::Key_Escape);
        QVERIFY(!w.m->reworking());
        QTRY_VERIFY_WITH_TIMEOUT(!gone, 30000);
        // 48 less the 8 repeats over every column. The undo step must be there as well, though the
        // window that asked for the removal has closed.
        QTRY_COMPARE(w.sheet->base().rowCount, 40);
        QTRY_COMPARE(w.window->undoManager()->undoTitle(),
                     QStringLiteral("Undo Remove Duplicates"));
    }

    void splitAtTheGuessedSpace()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 0});
        QVERIFY(view);
        QCOMPARE(view->subject(), QStringLiteral("drink"));
        QCOMPARE(view->action(), QStringLiteral("Split"));
        // most() is the largest number of parts in any cell and comes from the engine. The
        // separator and the number of columns are settled with it, so the checks after it need no
        // wait.
        QTRY_COMPARE(view->most(), 2);
        QCOMPARE(view->mark(), QStringLiteral(" "));
        QCOMPARE(view->separatorField()->choice()->currentText(), QStringLiteral("Space"));
        QCOMPARE(view->count(), 2);
        // Two is the least a split can make and also the most these values have, so there is
        // nothing to step through.
        QVERIFY(!view->stepper()->isEnabled());
        QCOMPARE(view->stepper()->maximum(), 2);
        QCOMPARE(view->stepper()->text(), QStringLiteral("2 columns"));
        QCOMPARE(view->stepper()->toolTip(),
                 QStringLiteral("The last column holds whatever is left"));
        QVERIFY(!view->note()->isVisible());
        // Each preview row is the original value followed by its parts.
        QTRY_COMPARE(view->glimpse()->shownTexts(),
                     (QList<QStringList>{{"black tea", "black", "tea"},
                                         {"green tea", "green", "tea"},
                                         {"white tea", "white", "tea"}}));
        QVERIFY(view->actionButton()->isEnabled());
        press(Qt::Key_Return);
        // The window stays until the split is in the table, so the names can be read right after
        // it has gone.
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.names().mid(0, 3), (QStringList{"drink", "drink 1", "drink 2"}));
        QCOMPARE(w.column(QStringLiteral("drink 2")), (QStringList{"tea", "tea", "tea"}));
        undo(w, QStringLiteral("Split Column"));
        QTRY_COMPARE(w.names().mid(0, 2), (QStringList{"drink", "tags"}));
    }

    void splitIntoFewerThanTheValuesHave()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 1});
        QTRY_COMPARE(view->mark(), QStringLiteral(","));
        QTRY_COMPARE(view->most(), 5);
        QCOMPARE(view->separatorField()->choice()->currentText(), QStringLiteral("Comma"));
        QCOMPARE(view->count(), 5);
        QVERIFY(view->stepper()->isEnabled());
        QCOMPARE(view->stepper()->minimum(), 2);
        QCOMPARE(view->stepper()->maximum(), 5);
        // The stepper starts at the five parts of "a,b,c,d,e"; two presses of Down take it to 3.
        view->stepper()->setFocus();
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(view->count(), 3);
        QCOMPARE(view->stepper()->text(), QStringLiteral("3 columns"));
        // The last of fewer columns keeps the rest with its separators: a, b and "c,d,e", so no
        // text is lost.
        QTRY_COMPARE(view->glimpse()->shownTexts().value(0),
                     (QStringList{"a,b,c,d,e", "a", "b", "c,d,e"}));
        // "x,y" has no third part. The preview shows a dash for it, while the table gets a missing
        // value, read back below as "∅".
        QCOMPARE(view->glimpse()->shownTexts().value(1), (QStringList{"x,y", "x", "y", "\u2013"}));
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.column(QStringLiteral("tags 3")), (QStringList{"c,d,e", "∅", "r"}));
    }

    void twentyPartsMakeTwelveColumns()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 2});
        QTRY_COMPARE(view->most(), 20);
        QCOMPARE(view->mark(), QStringLiteral("-"));
        // Twelve is the upper limit for the new columns, whatever the values hold; most() still
        // reports all 20 parts. Up at the limit changes nothing.
        QCOMPARE(view->count(), 12);
        QCOMPARE(view->stepper()->maximum(), 12);
        view->stepper()->setFocus();
        press(Qt::Key_Up);
        QCOMPARE(view->count(), 12);
        // The original and twelve parts make 13 texts; the twelfth part holds everything from 12
        // to 20.
        QTRY_COMPARE(view->glimpse()->shownTexts().value(0).size(), 13);
        QCOMPARE(view->glimpse()->shownTexts().value(0).last(),
                 QStringLiteral("12-13-14-15-16-17-18-19-20"));
    }

    void splitNamesAreMadeFree()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 3});
        QTRY_COMPARE(view->most(), 3);
        QCOMPARE(view->count(), 3);
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.window->reworkWindow());
        // Wanted are "city 1", "city 2" and "city 3". The first two are taken, "City 2" matching
        // regardless of case, so each gets a further " 2", while "city 3" is free. The new columns
        // stand right after the original.
        QCOMPARE(w.names(), (QStringList{"drink", "tags", "long", "city", "city 1 2", "city 2 2",
                                         "city 3", "city 1", "City 2"}));
        QCOMPARE(w.column(QStringLiteral("city 3")), (QStringList{"x", "y", "z"}));
    }

    void theOriginalDroppedIsReplacedInPlace()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 0});
        QTRY_COMPARE(view->most(), 2);
        // With the original dropped, its parts begin at its own position, and one undo brings back
        // the column along with its values.
        toggle(view->dropBox());
        QVERIFY(view->dropsOriginal());
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.names().mid(0, 3), (QStringList{"drink 1", "drink 2", "tags"}));
        undo(w, QStringLiteral("Split Column"));
        QTRY_COMPARE(w.names().mid(0, 2), (QStringList{"drink", "tags"}));
        QCOMPARE(w.column(QStringLiteral("drink")),
                 (QStringList{"black tea", "green tea", "white tea"}));
    }

    void aSeparatorNoCellHolds()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 0});
        QTRY_COMPARE(view->most(), 2);
        // The preview must have rows first; otherwise its being empty later would prove nothing.
        QTRY_VERIFY(!view->glimpse()->rows().empty());
        choose(view->separatorField()->choice(), QStringLiteral("At sign"));
        QCOMPARE(view->mark(), QStringLiteral("@"));
        // One part means the separator occurs in no cell. The note appears and splitting is off,
        // while the number of columns stays at its minimum of 2.
        QTRY_COMPARE(view->most(), 1);
        QVERIFY(view->note()->isVisible());
        QCOMPARE(view->note()->text(), QStringLiteral("No cell holds that separator."));
        QVERIFY(!view->stepper()->isEnabled());
        QCOMPARE(view->count(), 2);
        QVERIFY(!view->actionButton()->isEnabled());
        QTRY_VERIFY(view->glimpse()->rows().empty());
        // "Other" with nothing typed: no note, nothing to split at.
        choose(view->separatorField()->choice(), QStringLiteral("Other"));
        QCOMPARE(view->mark(), QString());
        QVERIFY(!view->note()->isVisible());
        QVERIFY(!view->actionButton()->isEnabled());
        // Choosing "Other" moves the focus to the field for typing, so the keys go there. The
        // leading space has to survive: " te" occurs in every drink, and splits "black tea" into
        // "black" and "a".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" te"));
        QCOMPARE(view->mark(), QStringLiteral(" te"));
        QTRY_VERIFY(view->actionButton()->isEnabled());
    }

    // Only the measure of the separator on screen sets the number of columns.
    void aStaleMeasureIsDropped()
    {
        ReworkWindowed w(QStringLiteral("s.csv"), splits());
        SplitView *view = w.open<SplitView>({Rework::Tool::split, 1});
        QTRY_COMPARE(view->most(), 5);
        // measured() counts the answers that have come in, which lets the test tell a fresh answer
        // from the value already there.
        const qint64 before = view->measured();
        // No tag holds a comma with a space or a semicolon, so an answer for either would make
        // most() 1 instead of 5. The keys also pass other entries on the way, so more than three
        // answers may come.
        choose(view->separatorField()->choice(), QStringLiteral("Comma and space"));
        choose(view->separatorField()->choice(), QStringLiteral("Semicolon"));
        choose(view->separatorField()->choice(), QStringLiteral("Comma"));
        // Whatever the answers in between, the last one holds; no earlier one is taken.
        QTRY_VERIFY(view->measured() > before);
        QCOMPARE(view->most(), 5);
        QTRY_VERIFY(view->measured() >= before + 3);
        QCOMPARE(view->most(), 5);
        QCOMPARE(view->count(), 5);
    }

    void joinStartsFromTheColumnAndTheNext()
    {
        ReworkWindowed w(QStringLiteral("j.csv"), "first,middle,last\nAnn,Marie,Lee\nBo,,Ng\n");
        JoinView *view = w.open<JoinView>({Rework::Tool::join, 1});
        QVERIFY(view);
        QCOMPARE(view->subject(), QStringLiteral("j.csv"));
        QCOMPARE(view->action(), QStringLiteral("Join"));
        QCOMPARE(view->picked(), (QSet<QString>{"middle", "last"}));
        QCOMPARE(view->name(), QStringLiteral("middle last"));
        QCOMPARE(view->nameField()->text(), QStringLiteral("middle last"));
        QCOMPARE(view->mark(), QStringLiteral(" "));
        // The left text shows the values apart, the right one the result. In the second row
        // "middle" is empty and is skipped along with its separator, giving "Ng" without a leading
        // space.
        QTRY_COMPARE(view->glimpse()->shownTexts(),
                     (QList<QStringList>{{"Marie · Lee", "Marie Lee"}, {"Ng", "Ng"}}));
        QVERIFY(view->actionButton()->isEnabled());
        // Ticking more doesn't rename.
        toggle(view->ticks()->box(QStringLiteral("first")));
        QCOMPARE(view->name(), QStringLiteral("middle last"));
        QTRY_COMPARE(view->glimpse()->shownTexts().value(0),
                     (QStringList{"Ann · Marie · Lee", "Ann Marie Lee"}));
    }

    void joinNames_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ready");
        QTest::newRow("a free name")
            << QByteArray("first,middle,last\n1,2,3\n") << 1 << "middle last" << true;
        // The suggested name is checked regardless of case, so "Middle Last" takes "middle last"
        // and a 2 is added.
        QTest::newRow("a taken name") << QByteArray("first,middle,last,Middle Last\n1,2,3,4\n") << 1
                                      << "middle last 2" << true;
        // No column follows the last one, so it alone is ticked. A join needs two columns, and the
        // name "last" is its own, hence "last 2" and a disabled button.
        QTest::newRow("the last column")
            << QByteArray("first,middle,last\n1,2,3\n") << 2 << "last 2" << false;
    }
    void joinNames()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, start);
        QFETCH(QString, name);
        QFETCH(bool, ready);
        ReworkWindowed w(QStringLiteral("j.csv"), file);
        JoinView *view = w.open<JoinView>({Rework::Tool::join, start});
        QCOMPARE(view->name(), name);
        QCOMPARE(view->actionButton()->isEnabled(), ready);
        // Two columns ticked show their joined rows once read; one shows none.
        QTRY_COMPARE(view->glimpse()->rows().empty(), !ready);
        // With one column ticked Return leaves the window open; a second tick enables the button
        // at once, before any preview is read.
        if (!ready) {
            press(Qt::Key_Return);
            QVERIFY(w.window->reworkWindow());
            toggle(view->ticks()->box(QStringLiteral("first")));
            QVERIFY(view->actionButton()->isEnabled());
        }
    }

    void joinStartsFromABlock_data()
    {
        QTest::addColumn<Sheet::Cells>("cells");
        QTest::addColumn<QStringList>("ticked");
        // The start is column 1 in each case. A block decides the ticks only if it covers the
        // start and has more than one column; otherwise the start and the next column, b and c,
        // are ticked.
        QTest::newRow("a block over the column")
            << Sheet::Cells{{0, 1}, {0, 1, 2}} << QStringList{"a", "b", "c"};
        QTest::newRow("a block beside it") << Sheet::Cells{{0, 1}, {2, 3}} << QStringList{"b", "c"};
        QTest::newRow("a block of one column")
            << Sheet::Cells{{0, 1}, {1}} << QStringList{"b", "c"};
    }
    void joinStartsFromABlock()
    {
        QFETCH(Sheet::Cells, cells);
        QFETCH(QStringList, ticked);
        ReworkWindowed w(QStringLiteral("j.csv"), "a,b,c,d\n1,2,3,4\n");
        w.sheet->setCells(cells);
        JoinView *view = w.open<JoinView>({Rework::Tool::join, 1});
        QCOMPARE(view->picked(), QSet<QString>(ticked.begin(), ticked.end()));
    }

    // The column after the start is ticked though hidden, and joined: on purpose, as it is.
    void aHiddenNextColumnIsJoined()
    {
        ReworkWindowed w(QStringLiteral("j.csv"), "a,b,c\nx,y,z\n");
        w.sheet->setHidden({QStringLiteral("b")});
        JoinView *view = w.open<JoinView>({Rework::Tool::join, 0});
        QCOMPARE(view->picked(), (QSet<QString>{"a", "b"}));
        QVERIFY(!view->ticks()->box(QStringLiteral("b")));
        // Only a and c have a box, so the ticks on screen don't show that b takes part; the
        // preview does.
        QCOMPARE(view->ticks()->columns().size(), 2);
        QTRY_COMPARE(view->glimpse()->shownTexts().value(0), (QStringList{"x · y", "x y"}));
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.column(QStringLiteral("a b")), QStringList{"x y"});
    }

    // Ticked in any order, the columns join in table order, the new one after the last.
    void joinInTableOrder()
    {
        ReworkWindowed w(QStringLiteral("j.csv"),
                         "a,b,c,d\n\" x \",y,z,1\n,,,2\n\"Oslo\",,\"Norway\",3\n");
        JoinView *view = w.open<JoinView>({Rework::Tool::join, 3});
        QCOMPARE(view->picked(), QSet<QString>{"d"});
        // The start is the last column and comes ticked alone; it is unticked so that only a, b
        // and c are joined.
        toggle(view->ticks()->box(QStringLiteral("d")));
        for (const char *name : {"c", "a", "b"})
            toggle(view->ticks()->box(name));
        // chosen() gives positions in ascending order although the ticks came as c, a, b.
        QCOMPARE(view->chosen(), (QList<int>{0, 1, 2}));
        choose(view->separatorField()->choice(), QStringLiteral("Comma and space"));
        // " x " is trimmed before joining, the missing middle value leaves no doubled comma, and
        // the row with nothing to join is left out of the preview.
        QTRY_COMPARE(
            view->glimpse()->shownTexts(),
            (QList<QStringList>{{"x · y · z", "x, y, z"}, {"Oslo · Norway", "Oslo, Norway"}}));
        view->nameField()->setFocus();
        view->nameField()->selectAll();
        // The spaces typed in front don't become part of the name: the column is called "place".
        QTest::keyClicks(view->nameField(), QStringLiteral("  place\t"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.names(), (QStringList{"a", "b", "c", "place", "d"}));
        // A row whose values are all missing joins to a missing value, not to an empty text or
        // bare separators.
        QCOMPARE(w.column(QStringLiteral("place")), (QStringList{"x, y, z", "∅", "Oslo, Norway"}));
        undo(w, QStringLiteral("Join Columns"));
        QTRY_COMPARE(w.names(), (QStringList{"a", "b", "c", "d"}));
    }

    void aNameTheTableRefuses()
    {
        ReworkWindowed w(QStringLiteral("j.csv"), "first,middle,last\nAnn,Marie,Lee\n");
        JoinView *view = w.open<JoinView>({Rework::Tool::join, 1});
        view->nameField()->setFocus();
        view->nameField()->selectAll();
        // "First" differs from "first" only in case, which is enough for a refusal. It comes after
        // Return: the window stays open with the reason, and the table is unchanged.
        QTest::keyClicks(view->nameField(), QStringLiteral("First"));
        press(Qt::Key_Return);
        QTRY_VERIFY(view->failure()->isVisible());
        QCOMPARE(view->failure()->fullText(),
                 QStringLiteral("There is already a column named “First”."));
        QVERIFY(w.window->reworkWindow());
        QCOMPARE(w.names(), (QStringList{"first", "middle", "last"}));
        // The name of a column that goes is free.
        view->nameField()->selectAll();
        QTest::keyClicks(view->nameField(), QStringLiteral("Middle"));
        // Dropping the originals removes "middle" and "last", so "Middle" no longer collides with
        // anything. The box now has the focus, and Return still runs the join.
        toggle(view->dropBox());
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.names(), (QStringList{"first", "Middle"}));
        QCOMPARE(w.column(QStringLiteral("Middle")), QStringList{"Marie Lee"});
    }
};

// The class carries Q_OBJECT and is defined in a source file, so its moc file has to be included
// below, after the full definition.
TESSARY_TEST(ReworkToolsTests);
#include "ReworkToolsTests.moc"
