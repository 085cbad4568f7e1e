/*
 * Drives the query shelf through real widgets and checks what reaches the screen, the editor, the
 * settings and the stored history. The naming tests open a whole window and work against the
 * shared library, so they compare counts before and after. The other widget tests build a shelf
 * straight on a test model with a library of their own over that model's settings, which lets them
 * expect exact lists. Formatting of notes and previews is checked through static functions with
 * tables of inputs, without any widget. Where the shelf or the engine may answer later, the tests
 * poll; a plain compare means the result must be there at once.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "TestRegistry.h"

#include "Model/Queries/QueryLibrary.h"
#include "Window/MainWindow.h"
#include "Window/QueryPane.h"
#include "Workspace/QueryShelf.h"
#include "Workspace/ShelfRow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The window with its query pane shown, active, so keys reach the focused widget.
struct ShownWindow {
    // Declared before the window so that it is destroyed after it; the window is built on this
    // model and must not outlive it.
    TestModel m;
    std::unique_ptr<MainWindow> window;
    explicit ShownWindow(bool shelfOn)
    {
        // Both settings are written before the window is built, so the shelf starts open or closed
        // and on History whatever the defaults are.
        m.settings->setValue(QStringLiteral("showsQueryShelf"), shelfOn);
        m.settings->setValue(QStringLiteral("queryShelfTab"), QStringLiteral("history"));
        m->setShowsEditor(true);
        window = std::make_unique<MainWindow>(*m.model);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
    }
    QueryPane *pane() const { return window->queryPane(); }
    QueryShelf *shelf() const { return window->queryPane()->shelf(); }
};

// A C locale with digit groups, as the system's C locale has them.
QLocale localeNamed(const QString &name)
{
    // Any other name gives the locale unchanged, so "de_DE" keeps its own separators and month
    // names.
    if (name != QLatin1StringView("C"))
        return QLocale(name);
    QLocale c(QLocale::C);
    // QLocale::C leaves out group separators by default, which would print 1204; with the default
    // options it prints 1,204, as the "rows" case of notes expects.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c;
}

// The statements alone, in the library's order, so a test can compare a whole history without ids
// or dates.
QStringList texts(const QList<QueryLibrary::Run> &history)
{
    QStringList found;
    for (const QueryLibrary::Run &run : history)
        found.append(run.sql);
    return found;
}

// Separators are kept as "-", so a position in this list is also the index into actions() that
// rowMenus() triggers.
QStringList titles(const QMenu *menu)
{
    QStringList found;
    for (const QAction *action : menu->actions())
        found.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return found;
}

} // namespace

// The query shelf in the shown window: which tab is chosen as a name is proposed and the name
// row closes, the notes of history entries in two locales, the previews, the rows' menu and
// buttons, and Clear.
class QueryShelfTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and data row, so the default locale set by notes() doesn't
    // leak into the tests that follow, even when a compare fails and returns early.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // The tab highlighted depends on how the shelf came to be open. If it was already shown,
    // naming moves it to Saved and it stays there, open. If naming opened it, History stays
    // highlighted although saved queries are listed, and the shelf closes again with the name row.
    void tabOnNaming_data()
    {
        QTest::addColumn<bool>("shelfOn");
        QTest::addColumn<QString>("closing");       // escape, return or save
        QTest::addColumn<bool>("savedHighlighted"); // while naming and after
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("shown on History, escaped") << true << "escape" << true << true;
        QTest::newRow("shown on History, saved") << true << "save" << true << true;
        QTest::newRow("closed, opened by naming, escaped") << false << "escape" << false << false;
        QTest::newRow("closed, opened by naming, saved") << false << "save" << false << false;
        QTest::newRow("closed, opened by naming, returned") << false << "return" << false << false;
    }
    void tabOnNaming()
    {
        QFETCH(bool, shelfOn);
        QFETCH(QString, closing);
        QFETCH(bool, savedHighlighted);
        QFETCH(bool, openAfter);
        ShownWindow shown(shelfOn);
        QueryShelf *shelf = shown.shelf();
        QCOMPARE(shelf->isVisible(), shelfOn);
        QCOMPARE(shelf->tab(), QStringLiteral("history"));
        // The shared library may already hold queries from other tests, so only the difference is
        // checked at the end.
        const qsizetype before = QueryLibrary::shared().saved().size();

        shown.m->setSql(QStringLiteral("SELECT 42 AS answer"));
        shown.pane()->saveButton()->click();
        QVERIFY(shelf->isVisible());
        QVERIFY(shelf->nameRow()->isVisible());
        QVERIFY(shelf->showsSaved());
        // showsSaved() tells which list is displayed, the buttons which tab is highlighted; the
        // two differ when naming opened the shelf.
        QCOMPARE(shelf->savedTab()->isChecked(), savedHighlighted);
        QCOMPARE(shelf->historyTab()->isChecked(), !savedHighlighted);
        // Focus can arrive after the click returns, so this polls. The keys below go to the
        // focused widget and would miss the name field without this wait.
        QTRY_COMPARE(QApplication::focusWidget(), shelf->nameField());
        // The proposed name is selected in full, so typing replaces it.
        QCOMPARE(shelf->nameField()->selectedText(), *shown.pane()->naming());

        if (closing == QLatin1StringView("escape"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (closing == QLatin1StringView("return"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            shelf->saveButton()->click();
        QVERIFY(!shown.pane()->naming());
        QVERIFY(!shelf->nameRow()->isVisible());
        QCOMPARE(shown.pane()->shelfOpen(), openAfter);
        QCOMPARE(shelf->isVisible(), openAfter);
        QCOMPARE(shelf->savedTab()->isChecked(), savedHighlighted);
        // Escape adds nothing; Return and the Save button each add one query.
        QCOMPARE(QueryLibrary::shared().saved().size(),
                 before + (closing == QLatin1StringView("escape") ? 0 : 1));
        // A shelf opened just for naming leaves the stored tab at "history", so the temporary view
        // of saved queries isn't remembered.
        QCOMPARE(shown.m.settings->text(QStringLiteral("queryShelfTab")),
                 savedHighlighted ? QStringLiteral("saved") : QStringLiteral("history"));
    }

    // A blank name disables Save, and Return still closes the row, saving nothing.
    void blankNameClosesOnReturn()
    {
        ShownWindow shown(true);
        QueryShelf *shelf = shown.shelf();
        shown.m->setSql(QStringLiteral("SELECT 1"));
        shown.pane()->saveButton()->click();
        QTRY_COMPARE(QApplication::focusWidget(), shelf->nameField());
        const qsizetype before = QueryLibrary::shared().saved().size();
        // Selecting everything first makes the spaces replace the proposed name instead of adding
        // to it.
        QTest::keyClick(shelf->nameField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(shelf->nameField(), QStringLiteral("   "));
        // The name is held as typed, untrimmed. A blank name still counts as naming in progress,
        // which is different from an empty optional.
        QCOMPARE(shown.pane()->naming(), std::optional<QString>(QStringLiteral("   ")));
        QVERIFY(!shelf->saveButton()->isEnabled());
        QTest::keyClick(shelf->nameField(), Qt::Key_Return);
        QVERIFY(!shown.pane()->naming());
        QCOMPARE(QueryLibrary::shared().saved().size(), before);
    }

    // Automation mode chooses tabs without keeping the choice.
    void aScriptedRunKeepsNoTab()
    {
        // The arguments put the model in automation mode. The click still changes the tab in
        // memory, but the key must not appear in the store.
        TestModel m({QStringLiteral("-renderWindow"), QStringLiteral("x.png")});
        QueryLibrary library(*m.settings);
        QueryShelf shelf(*m.model, library);
        shelf.savedTab()->click();
        QCOMPARE(shelf.tab(), QStringLiteral("saved"));
        QVERIFY(!m.store->contains(QStringLiteral("queryShelfTab")));
    }

    // The cases sit on the edges of each unit: 59 s is "just now" and 60 s is "1 min ago", 3599 s
    // is still 59 min, 86399 s is still 23 h, and 86400 s turns into a date.
    void notes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<std::optional<qint64>>("rows");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<QString>("note");
        // A typed empty value, since the column holds std::optional<qint64> and QTest checks the
        // type of what is streamed; a bare std::nullopt would not match.
        const std::optional<qint64> none;
        for (const QString &locale : {QStringLiteral("C"), QStringLiteral("de_DE")}) {
            const bool german = locale == QLatin1StringView("de_DE");
            // Starts a row with its locale already filled in, so each use below streams the
            // remaining five columns, from failed to note.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(locale), name) << locale;
            };
            // 18000 s divided by 3600 gives 5 h, and 0.041 s gives 41 ms. Only the group separator
            // differs between the locales.
            row("rows") << false << std::optional<qint64>(1204) << 0.041 << qint64(18000)
                        << (german ? "1.204 rows · 41 ms · 5 h ago"
                                   : "1,204 rows · 41 ms · 5 h ago");
            row("failed") << true << none << 0.003 << qint64(360)
                          << QStringLiteral("Failed · 3 ms · 6 min ago");
            row("one row") << false << std::optional<qint64>(1) << 0.5 << qint64(0)
                           << QStringLiteral("1 row · 500 ms · just now");
            row("no rows") << false << std::optional<qint64>(0) << 0.012 << qint64(5)
                           << QStringLiteral("0 rows · 12 ms · just now");
            // Without a row count that part is left out together with its dot. 0.4 ms rounds down
            // to 0 ms.
            row("no row count") << false << none << 0.0004 << qint64(59)
                                << QStringLiteral("0 ms · just now");
            // The unit is chosen before rounding: 0.9996 s is below one second, so it stays in
            // milliseconds and 999.6 rounds to 1000 ms.
            row("just under a second")
                << false << none << 0.9996 << qint64(60) << QStringLiteral("1000 ms · 1 min ago");
            row("a second") << false << none << 1.0 << qint64(3599)
                            << QStringLiteral("1.00 s · 59 min ago");
            // Durations have no minutes: 61.25 s stays in seconds, with two decimals.
            row("a minute") << false << none << 61.25 << qint64(86399)
                            << QStringLiteral("61.25 s · 23 h ago");
            // A negative age puts the run two hours after now, as when the clock was set back; it
            // reads as "just now", not as a negative time.
            row("ahead of the clock")
                << false << none << 0.01 << qint64(-7200) << QStringLiteral("10 ms · just now");
            // One day before the fixed 6 March is 5 March, written in the order and language of
            // the locale.
            row("a day") << false << none << 0.01 << qint64(86400)
                         << (german ? "10 ms · 5. März" : "10 ms · 5 Mar");
        }
    }
    void notes()
    {
        QFETCH(QString, locale);
        QFETCH(bool, failed);
        QFETCH(std::optional<qint64>, rows);
        QFETCH(double, seconds);
        QFETCH(qint64, age);
        QFETCH(QString, note);
        QLocale::setDefault(localeNamed(locale));
        // Midday, so the day is the same in any time zone the machine may be in.
        const QDateTime now(QDate(2024, 3, 6), QTime(12, 0), Qt::UTC);
        // Filled by position, so the values must follow the order of the fields in Run. The start
        // is now less the age, which makes a negative age a later time.
        const QueryLibrary::Run run{QUuid::createUuid(),
                                    QStringLiteral("SELECT 1"),
                                    now.addSecs(-age),
                                    rows,
                                    seconds,
                                    failed};
        // The time is passed in, so the result doesn't depend on when the test runs.
        QCOMPARE(QueryShelf::note(run, now), note);
    }

    // Line breaks become one space and empty lines vanish, but spaces within a line are kept. In
    // the second case the break after "a," gives one space and the indent of "b" two more, hence
    // three.
    void previews_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("preview");
        QTest::newRow("one line") << "SELECT  1 "
                                  << "SELECT  1 ";
        QTest::newRow("line feeds, empty lines dropped") << "SELECT a,\n\n\n  b\nFROM t\n"
                                                         << "SELECT a,   b FROM t";
        // CR LF must count as one break and a CR alone as a break too; the empty line between the
        // last two pairs is dropped.
        QTest::newRow("CR LF once, lone CR") << "a\r\nb\rc\r\n\r\nd"
                                             << "a b c d";
        // The vertical tab, form feed and U+0085 break lines, while an ordinary tab is text and
        // stays: "a", one space, then the tab and "b".
        QTest::newRow("tab, form feed, next line")
            << QStringLiteral("a\v\tb\fc\u0085d") << QStringLiteral("a \tb c d");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029\u2029c") << "a b c";
    }
    void previews()
    {
        QFETCH(QString, sql);
        QFETCH(QString, preview);
        QCOMPARE(ShelfRow::preview(sql), preview);
    }

    // Both lists as rows: names and counts, previews cut to one line under a name and two
    // without, the whole statement as the tool tip, and a red note for a failed run.
    void listsShowTheLibrary()
    {
        TestModel m;
        QueryLibrary library(*m.settings);
        QueryShelf shelf(*m.model, library);
        shelf.resize(QueryShelf::fixedWidth, 500);
        shelf.show();
        QCOMPARE(shelf.savedTab()->count(), 0);
        QCOMPARE(shelf.rows().size(), 0);
        QVERIFY(shelf.emptyTitle());
        QCOMPARE(shelf.emptyTitle()->text(), QStringLiteral("Nothing run yet"));

        const QString longer = QStringLiteral("SELECT customer_id,\n       sum(total) AS revenue\n"
                                              "FROM orders\nGROUP BY customer_id\nORDER BY 2 "
                                              "DESC\nLIMIT 20");
        // Recorded as the statement, its row count, its seconds and whether it failed. The failed
        // run has no count.
        library.ran(longer, 20, 0.2, false);
        library.ran(QStringLiteral("SELECT nme FROM customers"), std::nullopt, 0.003, true);
        QCOMPARE(shelf.historyTab()->count(), 2);
        // Newest first: row 0 is the failed run recorded last, row 1 the long statement.
        QList<ShelfRow *> rows = shelf.rows();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0]->failed());
        // Only the start is compared, because the age at the end comes from the real clock.
        QVERIFY(rows[0]->note()->startsWith(QStringLiteral("Failed · 3 ms · ")));
        QCOMPARE(rows[1]->toolTip(), longer);
        QCOMPARE(rows[1]->previewLines().size(), 1);
        QVERIFY(rows[1]->previewLines().last().endsWith(QChar(0x2026)));

        library.save(longer, QStringLiteral("Revenue"));
        shelf.savedTab()->click();
        QCOMPARE(shelf.savedTab()->count(), 1);
        // Fetched again, since the pointers from before belong to the history list and not to the
        // saved one.
        rows = shelf.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->title(), std::optional<QString>(QStringLiteral("Revenue")));
        // Saved queries have a title and no note; the note describes a run.
        QCOMPARE(rows[0]->note(), std::nullopt);
        QCOMPARE(rows[0]->previewLines().size(), 1);
        // A click puts the statement in the editor.
        QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(m->sql(), longer);
    }

    // The menu's titles in order; Copy reaches the clipboard, the rest act on the entry.
    void rowMenus()
    {
        TestModel m;
        QueryLibrary library(*m.settings);
        library.ran(QStringLiteral("SELECT 1 AS a"), 1, 0.01, false);
        library.ran(QStringLiteral("SELECT 2 AS b"), 1, 0.01, false);
        library.save(QStringLiteral("SELECT 3 AS c"), QStringLiteral("third"));
        QueryShelf shelf(*m.model, library);
        shelf.show();

        // The last row is the oldest, so this is the first statement recorded.
        ShelfRow *row = shelf.rows().last();
        QCOMPARE(row->sql(), QStringLiteral("SELECT 1 AS a"));
        // Made without a parent, so the pointer here owns the menu and deletes it.
        std::unique_ptr<QMenu> menu(row->makeMenu(nullptr));
        QCOMPARE(titles(menu.get()),
                 (QStringList{"Put in the Editor", "Run", "Copy", "-", "Forget"}));
        // Known text goes in first, so the check below can't pass on something already on the
        // clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        menu->actions()[2]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("SELECT 1 AS a"));
        menu->actions()[0]->trigger();
        QCOMPARE(m->sql(), QStringLiteral("SELECT 1 AS a"));
        menu->actions()[4]->trigger();
        // The library changes at once, while the rows are polled for as they may follow later. The
        // old row pointer must not be used after this; it is assigned anew below.
        QCOMPARE(texts(library.history()), QStringList{QStringLiteral("SELECT 2 AS b")});
        QTRY_COMPARE(shelf.rows().size(), 1);

        shelf.savedTab()->click();
        row = shelf.rows().first();
        menu.reset(row->makeMenu(nullptr));
        QCOMPARE(titles(menu.get()),
                 (QStringList{"Put in the Editor", "Run", "Copy", "-", "Delete"}));
        // Run puts the statement in the editor and runs it.
        menu->actions()[1]->trigger();
        QCOMPARE(m->sql(), QStringLiteral("SELECT 3 AS c"));
        // Waiting for the engine to be idle is not enough, as that could hold before the run has
        // started; the note shows that a run has finished.
        until([&] { return !m->running() && m->queryNote().has_value(); });
        // The column name comes from the result, so this proves the statement was run and not
        // merely put in the editor.
        QCOMPARE(m->current()->base().columns.first().name, QStringLiteral("c"));
        menu->actions()[4]->trigger();
        QVERIFY(library.saved().isEmpty());
    }

    // Under the pointer a row shows Run and Delete or Forget over its corner.
    void hoverButtons()
    {
        TestModel m;
        QueryLibrary library(*m.settings);
        library.ran(QStringLiteral("SELECT 7 AS seven"), 1, 0.01, false);
        library.ran(QStringLiteral("SELECT 8 AS eight"), 1, 0.01, false);
        QueryShelf shelf(*m.model, library);
        shelf.resize(QueryShelf::fixedWidth, 400);
        shelf.show();
        // Pointer events need a window that is on screen, so the moves below wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(&shelf));
        ShelfRow *row = shelf.rows().last();
        QVERIFY(!row->runButton()->isVisible());
        QTest::mouseMove(row, QPoint(30, 10));
        QTRY_VERIFY(row->hovering());
        QVERIFY(row->runButton()->isVisible());
        QCOMPARE(row->runButton()->toolTip(), QStringLiteral("Run it"));
        QCOMPARE(row->removeButton()->toolTip(), QStringLiteral("Forget it"));
        // The buttons sit inside the row's top trailing corner.
        const QRect corner(row->runButton()->mapTo(row, QPoint(0, 0)), row->runButton()->size());
        QVERIFY(corner.top() >= 5 && corner.right() < row->width() - 5);
        row->runButton()->click();
        QCOMPARE(m->sql(), QStringLiteral("SELECT 7 AS seven"));
        until([&] { return !m->running() && m->queryNote().has_value(); });
        QCOMPARE(m->current()->base().columns.first().name, QStringLiteral("seven"));
        // Forgetting one entry leaves the other.
        row = shelf.rows().first();
        QTest::mouseMove(row, QPoint(30, 10));
        QTRY_VERIFY(row->hovering());
        row->removeButton()->click();
        QCOMPARE(texts(library.history()), QStringList{QStringLiteral("SELECT 7 AS seven")});
        QTRY_COMPARE(shelf.rows().size(), 1);
    }

    // The button needs both the History tab and at least one entry: it is hidden when the history
    // is empty, on Saved, and again right after clearing.
    void clearOnlyOnANonEmptyHistory()
    {
        TestModel m;
        QueryLibrary library(*m.settings);
        QueryShelf shelf(*m.model, library);
        shelf.show();
        QVERIFY(!shelf.clearButton()->isVisible());
        library.ran(QStringLiteral("SELECT 1"), 1, 0.01, false);
        QVERIFY(shelf.clearButton()->isVisible());
        QCOMPARE(shelf.clearButton()->toolTip(), QStringLiteral("Forget every statement run"));
        shelf.savedTab()->click();
        QVERIFY(!shelf.clearButton()->isVisible());
        shelf.historyTab()->click();
        // Counted after the tab clicks, which may store the chosen tab, so the increase checked
        // below comes from clearing.
        const int saves = m.store->saves();
        shelf.clearButton()->click();
        QVERIFY(library.history().isEmpty());
        QVERIFY(!shelf.clearButton()->isVisible());
        QCOMPARE(shelf.emptyTitle()->text(), QStringLiteral("Nothing run yet"));
        // Emptied, and stored so.
        QVERIFY(m.store->saves() > saves);
        // An emptied history is stored as an empty JSON array; the key is not removed.
        QCOMPARE(m.store->data(QStringLiteral("queryHistory")), std::optional<QByteArray>("[]"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output is included here, after
// the definition it needs.
TESSARY_TEST(QueryShelfTests);
#include "QueryShelfTests.moc"
