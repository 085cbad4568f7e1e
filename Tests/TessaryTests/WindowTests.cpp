/*
 * Runs the main window and its parts on a real model and engine, mostly by changing the model and
 * then reading what the widgets say. The engine answers later, so a test awaits the task, or waits
 * with until() or a QTRY check, before it reads; settle() and reconcile() bring a widget up to
 * date without that wait. Tests share no model: those that need one make their own TestModel first
 * and the window after it, so the window is gone before the model it refers to. Those that fix
 * Qt's default locale set it back at the end.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Descriptors.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Look/Look.h"
#include "LookSupport.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Window/ColumnLine.h"
#include "Window/CompactSearch.h"
#include "Window/FilterBar.h"
#include "Window/FilterLine.h"
#include "Window/MainToolbar.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/QueryPane.h"
#include "Window/RowPanel.h"
#include "Window/SheetArea.h"
#include "Window/Sidebar.h"
#include "Window/SidebarRow.h"
#include "Window/StatusBar.h"
#include "Window/TessaryApp.h"
#include "Window/Welcome.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// The main window offscreen over a real model and engine: titles, toolbar, the search pause,
// the sidebar's rows, menus and rename, the status line and the quit questions.
class WindowTests final : public QObject {
    Q_OBJECT

    static QByteArray csv(int count) { return numberedCsv(count); }

    // The counts expected by the search and filter tests rest on the names in these files: n1, n2
    // and so on, in the column called name at position 1.
    static Sheet *open(TestModel &m, const QString &name, int rows)
    {
        auto opening = m->openFile(m.file(name, csv(rows)), true, false);
        return await(std::move(opening));
    }

private Q_SLOTS:
    void titleWithoutTables()
    {
        TestModel m;
        MainWindow window(*m.model);
        QCOMPARE(MainWindow::title(*m.model), QStringLiteral("Tessary"));
        QCOMPARE(MainWindow::subtitle(*m.model), QString());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessary"));
        // With no table open there is no table area at all, so callers of sheetArea() must expect
        // null.
        QVERIFY(!window.sheetArea());
        QCOMPARE(window.toolbar()->items(), QStringList{QStringLiteral("Query")});
        m->setShowsAgents(true);
        QCOMPARE(MainWindow::title(*m.model), QStringLiteral("AI Agents"));
        // Brings the buttons in line with the model at once. With the agents on show even Query
        // goes, which leaves the list empty.
        window.toolbar()->reconcile();
        QCOMPARE(window.toolbar()->items(), QStringList{});
    }

    void subtitle_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        // One row takes the singular and none takes the plural; 12345 shows that thousands are
        // grouped.
        QTest::newRow("one") << 1 << QStringLiteral("1 row · 2 columns");
        QTest::newRow("none") << 0 << QStringLiteral("0 rows · 2 columns");
        QTest::newRow("grouped") << 12345 << QStringLiteral("12,345 rows · 2 columns");
    }
    void subtitle()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        // The comma in 12,345 comes from the default locale, so it is fixed here and not left to
        // the machine. It is set before the window exists, so that texts made early use it too.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestModel m;
        MainWindow window(*m.model);
        Sheet *sheet = open(m, QStringLiteral("t.csv"), rows);
        QVERIFY(sheet);
        QCOMPARE(MainWindow::title(*m.model), QStringLiteral("t.csv"));
        // The static subtitle() works its text out from the model at once, while the window takes
        // it over later, which is why the window's own is waited for.
        QCOMPARE(MainWindow::subtitle(*m.model), text);
        QTRY_COMPARE(window.windowSubtitle(), text);
        QLocale::setDefault(QLocale::system());
    }

    void toolbarOfATable()
    {
        TestModel m;
        MainWindow window(*m.model);
        open(m, QStringLiteral("t.csv"), 3);
        window.toolbar()->reconcile();
        // A "|" stands for a divider, so the grouping of the buttons is checked along with their
        // order.
        const QStringList bar = {QStringLiteral("Filter"), QStringLiteral("|"),
                                 QStringLiteral("Query"),  QStringLiteral("Summary"),
                                 QStringLiteral("Chart"),  QStringLiteral("|"),
                                 QStringLiteral("Export"), QStringLiteral("Inspector"),
                                 QStringLiteral("|"),      QStringLiteral("search")};
        QCOMPARE(window.toolbar()->items(), bar);
    }

    void toolbarOfAJsonFile()
    {
        TestModel m;
        MainWindow window(*m.model);
        // Two records as a JSON array.
        auto opening =
            m->openFile(m.file(QStringLiteral("t.JSON"), "[{\"a\": 1}, {\"a\": 2}]"), true, false);
        QVERIFY(await(std::move(opening)));
        window.toolbar()->reconcile();
        // A JSON file puts its three views ahead of the buttons a CSV has, and the first five
        // items are enough to show that. The file's name ends in upper case, so the kind has to be
        // recognised whatever the case.
        QCOMPARE(
            window.toolbar()->items().mid(0, 5),
            (QStringList{QStringLiteral("Table"), QStringLiteral("Tree"), QStringLiteral("Graph"),
                         QStringLiteral("|"), QStringLiteral("Filter")}));
    }

    void filterHelp_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("help");
        // The count is the number of conditions that hold. None leaves the plain text, one has a
        // wording of its own, and three show the plural with its number.
        QTest::newRow("hidden none")
            << false << 0 << QStringLiteral("Show the filter line (Ctrl+F)");
        QTest::newRow("hidden one")
            << false << 1
            << QStringLiteral("Show the filter line, where a condition holds (Ctrl+F)");
        QTest::newRow("hidden three")
            << false << 3
            << QStringLiteral("Show the filter line, where 3 conditions hold (Ctrl+F)");
        QTest::newRow("shown three")
            << true << 3 << QStringLiteral("Hide the filter line: its 3 conditions still hold");
        QTest::newRow("shown none") << true << 0 << QStringLiteral("Hide the filter line");
    }
    void filterHelp()
    {
        QFETCH(bool, shown);
        QFETCH(int, count);
        QFETCH(QString, help);
        QCOMPARE(MainToolbar::filterHelp(shown, count), help);
    }

    // Files handed over by the hundred cost what each adds, not what is already open: the
    // settings are written once per hand-over, the last file alone is selected (so the table
    // area is made once), the query pane keeps the chips it had, the database is written out
    // once (a checkpoint writes every table), and every file is watched through one inotify
    // instance (the system allows a user 128).
    void manyFilesHandedOver()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QSignalSpy selections(m.model.get(), &AppModel::selectionChanged);
        // Counted before the first file is opened, so that what the process already holds drops
        // out of the comparison at the end.
        const int instances = inotifyInstances();
        // What one hand-over costs, as differences between counters read before and after it.
        struct Costs {
            int saves = 0;
            qsizetype selections = 0;
            int checkpoints = 0;
        };
        // Runs on across hand-overs, so names don't repeat: the first makes f0 to f49 and the
        // second f50 to f199. It is also the number of tables the model should hold once the reads
        // are done.
        int made = 0;
        const auto handOver = [&](int count) {
            QStringList paths;
            for (int at = 0; at < count; ++at)
                paths.append(m.file(QStringLiteral("f%1.csv").arg(made++), csv(1)));
            const int saves = m.store->saves();
            const int checkpoints = Engine::checkpoints();
            // The spy has been listening since before the first hand-over, so it is emptied here
            // to count this one alone.
            selections.clear();
            m->open(paths);
            // An empty opening list would also come about if files had failed, so the number of
            // tables is checked with it.
            until([&] { return m->opening().isEmpty() && m->sheets().size() == made; });
            // Written out a while after the last read, and then not again.
            until([&] { return Engine::checkpoints() > checkpoints; });
            // Twice the delay gives a second write-out time to show itself; without this wait a
            // count of 1 would prove nothing.
            QTest::qWait(2 * Engine::writeOutDelay);
            return Costs{m.store->saves() - saves, selections.size(),
                         Engine::checkpoints() - checkpoints};
        };
        // Searched for in the widget tree on each call, because the pane adds buttons in between.
        const auto chips = [&] {
            return window.queryPane()->chips()->findChildren<QToolButton *>(
                QStringLiteral("tableChip"));
        };
        const auto chip = [&](const QString &name) -> QToolButton * {
            for (QToolButton *each : chips())
                if (each->text() == name)
                    return each;
            return nullptr;
        };

        // The smaller hand-over is the measure: the larger one, with three times the files, must
        // cost the same number of saves.
        const Costs few = handOver(50);
        QTRY_COMPARE(chips().size(), 50);
        // A QPointer turns null when the button is destroyed. The comparison after the second
        // hand-over therefore tells a button that was kept from a new one with the same text. The
        // chip carries the table's name without .csv.
        const QPointer<QToolButton> first = chip(QStringLiteral("f0"));
        QVERIFY(first);
        const Costs many = handOver(150);
        QCOMPARE(m->current()->title(), QStringLiteral("f199.csv"));
        QCOMPARE(window.sheetArea()->sheet(), m->current());
        QCOMPARE(many.saves, few.saves);
        QVERIFY2(many.saves <= 3, qPrintable(QString::number(many.saves)));
        QCOMPARE(many.selections, 1);
        QTRY_COMPARE(chips().size(), 200);
        QCOMPARE(chip(QStringLiteral("f0")), first.get());
        // What was held back during the reads is what the model holds.
        QCOMPARE(m.store->value(QStringLiteral("recentFiles")).toStringList(), m->recents());
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList().size(), 200);
        QCOMPARE(m.store->value(QStringLiteral("frontTable")),
                 QVariant(QStringLiteral("f199.csv")));
        QCOMPARE(few.checkpoints, 1);
        QCOMPARE(many.checkpoints, 1);
        // One instance more than at the start is allowed, however many of the 200 files are
        // watched.
        QVERIFY2(inotifyInstances() <= instances + 1,
                 qPrintable(QString::number(inotifyInstances() - instances)));
        for (const Sheet *sheet : m->sheets()) {
            QVERIFY(sheet->watch());
            QVERIFY2(sheet->watch()->attached(), qPrintable(sheet->title()));
        }
    }

    // A start shows the table that was on show at the last quit first: its grid holds its
    // first page before another file of the last run is open, and the sidebar keeps the last
    // run's order.
    void restoreShowsTheFrontTableFirst()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QStringList paths;
        // The tables have 300, 600, 900 and 1200 rows. The front one, f3.csv, is neither first nor
        // last in the list and neither smallest nor largest, so coming first can't be owed to its
        // place or size.
        for (int at = 1; at <= 4; ++at)
            paths.append(m.file(QStringLiteral("f%1.csv").arg(at), csv(300 * at)));
        m.store->setValue(QStringLiteral("openFiles"), paths);
        m.store->setValue(QStringLiteral("frontTable"), QStringLiteral("f3.csv"));
        // Has three states: unset if two tables were never seen open, and otherwise whether the
        // front table was on show at that moment. The comparison with true below fails for both of
        // the others.
        std::optional<bool> shownFirst;
        connect(m.model.get(), &AppModel::sheetsChanged, &window, [&] {
            // The signal that brings the count to two is the moment to look, since the front table
            // must be in place before its first neighbour arrives. Once the answer is set, later
            // signals are passed over.
            if (m->sheets().size() != 2 || shownFirst)
                return;
            const SheetArea *area = window.sheetArea();
            // The chain stops at the first missing piece, as neither the table area nor its grid
            // is certain to exist yet. Page 0 among the pages means that rows have arrived and the
            // grid isn't just an empty frame.
            shownFirst = area && area->sheet() && area->sheet()->title() == "f3.csv" &&
                         area->grid() && area->grid()->coordinator().pages().contains(0);
        });
        await(m->restore());
        QCOMPARE(shownFirst, std::optional(true));
        QStringList titles;
        for (const Sheet *sheet : m->sheets())
            titles.append(sheet->title());
        // f3.csv was opened first and is still listed third: the order of opening and the order of
        // the list are kept apart.
        QCOMPARE(titles, (QStringList{"f1.csv", "f2.csv", "f3.csv", "f4.csv"}));
        QCOMPARE(m->current()->title(), QStringLiteral("f3.csv"));
        QCOMPARE(window.sheetArea()->grid()->coordinator().value(0, 1),
                 std::optional<Cell>(QStringLiteral("n1")));
        // The stored list is the one put in at the start, so opening the front table early doesn't
        // reorder the next start.
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList(), paths);
    }

    // Closing with a hand-over still being read, as a quit does: the reads in flight end
    // without the window, model and engine they began on, and nothing of theirs runs later.
    void closedWhileOpening_data()
    {
        // The first figure is a time in milliseconds and the second a number of tables, and the
        // test goes on when both are reached. The rows close the window right after the open, a
        // little way into the reads, and with at least 20 tables already in the model.
        QTest::addColumn<int>("waited");
        QTest::addColumn<int>("opened");
        QTest::newRow("at once") << 0 << 0;
        QTest::newRow("after 50 ms") << 50 << 0;
        QTest::newRow("after some opened") << 0 << 20;
    }
    void closedWhileOpening()
    {
        QFETCH(int, waited);
        QFETCH(int, opened);
        // Held by pointer, so that the test can end both itself, in a chosen order and in the
        // middle of the reads.
        auto m = std::make_unique<TestModel>();
        auto window = std::make_unique<MainWindow>(*m->model);
        window->show();
        QStringList paths;
        for (int at = 0; at < 150; ++at)
            paths.append(m->file(QStringLiteral("f%1.csv").arg(at), csv(3)));
        (*m)->open(paths);
        QElapsedTimer clock;
        clock.start();
        until([&] { return clock.elapsed() >= waited && (*m)->sheets().size() >= opened; });
        // Keeps the test honest: if the reads had all ended by now, closing would show nothing.
        QVERIFY(!(*m)->opening().isEmpty());
        // The path is read now, because the engine can't be asked once the model is gone. The
        // count beside it is the value that must not move afterwards.
        const QString folder = (*m)->engine()->folder();
        const int checkpoints = Engine::checkpoints();
        // The window refers to the model, so it has to go first.
        window.reset();
        m.reset();
        // What the reads left waiting comes back now, to nothing.
        for (int round = 0; round < 20; ++round) {
            // A finished job can post an event, and handling that event can start another job or
            // ask for a deletion, so the three steps are repeated. Deferred deletions are sent by
            // hand, since processEvents() outside a running event loop may leave them waiting.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(Engine::checkpoints(), checkpoints);
        // The engine's folder is gone from disk, so no read that came back late has made it again.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A file read lays out the lines near it, not every line after it: with 360 files being
    // read, a read moves about as many sidebar lines as with 40 (ten times as many before).
    void aHandOverMovesTheLinesNearEachFile()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.resize(1180, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Moves of the lines themselves; a block of lines moved whole moves none of them.
        struct Moves final : QObject {
            qint64 count = 0;
            // Installed on the application, it is shown the events of other objects too and has to
            // pick out widgets whose parent is a sidebarBlock. The type is checked before the
            // cast, which would otherwise be wrong for an object that is no widget. Returning
            // false lets the event go on to its receiver, so counting doesn't change the layout
            // being measured.
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Move && watched->isWidgetType()) {
                    const QWidget *parent = static_cast<QWidget *>(watched)->parentWidget();
                    if (parent && parent->objectName() == QLatin1StringView("sidebarBlock"))
                        ++count;
                }
                return false;
            }
        } moves;
        qApp->installEventFilter(&moves);
        int made = 0;
        const auto perRead = [&](int count) {
            QStringList paths;
            for (int at = 0; at < count; ++at)
                paths.append(m.file(QStringLiteral("g%1.csv").arg(made++), csv(1)));
            // Set back after the files are written and just before they are opened, so the count
            // belongs to this hand-over.
            moves.count = 0;
            m->open(paths);
            const auto done = [&] { return m->opening().isEmpty() && m->sheets().size() == made; };
            // One until() may end before hundreds of files are read, so the wait is taken up
            // again, up to six times. If even that wasn't enough, the check for 400 tables below
            // fails.
            for (int round = 0; round < 6 && !done(); ++round)
                until(done);
            // The last lines are laid out and their moves delivered before the count is read, or
            // they would be missing from it.
            window.sidebar()->settle();
            QCoreApplication::processEvents();
            // Moves for each file, so that hand-overs of different sizes can be compared: 120
            // moves over 40 files give 3.
            return double(moves.count) / count;
        };
        const double few = perRead(40);
        const double many = perRead(360);
        qApp->removeEventFilter(&moves);
        QCOMPARE(m->sheets().size(), 400);
        // Every file has its line, shown, in the model's order, one below the other.
        int below = -1;
        for (const Sheet *sheet : m->sheets()) {
            SidebarRow *row = window.sidebar()->row(sheet->id());
            QVERIFY(row);
            QVERIFY(row->isVisible());
            // Mapped to the window, because a row's own position counts from its parent, and rows
            // in different blocks couldn't be compared by it.
            const QRect place(row->mapTo(&window, QPoint()), row->size());
            QVERIFY2(place.top() >= below, qPrintable(sheet->title()));
            QCOMPARE(row->height(), row->sizeHint().height());
            // The bottom of a QRect is the last pixel inside it: a row at 10 with a height of 24
            // ends at 33, so the next one may start at 34.
            below = place.bottom() + 1;
        }
        // The floor of 4 keeps a very small first figure from making the limit too tight: 1 move a
        // file in the small hand-over still allows 20 in the large one, while 6 allow 30.
        QVERIFY2(many <= 5 * std::max(few, 4.0),
                 qPrintable(QStringLiteral("%1 against %2").arg(many).arg(few)));
    }

    // The lines follow every kind of change, not only files added at the end: a result, a
    // table closed in the middle or first, the selection, the reading lines of two files of
    // one name.
    void sidebarFollowsEveryChange()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        Sidebar *sidebar = window.sidebar();
        QList<Sheet *> files;
        for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv"})
            files.append(open(m, QString::fromLatin1(name), 3));
        // The summary becomes a fifth table and is selected as soon as it is there, as the star in
        // the first list shows.
        m->summarize(files[1]);
        until([&] { return m->sheets().size() == 5; });
        QCOMPARE(m->sheets().size(), 5);
        // A heading that was never made and one that is hidden both give false, so the checks
        // don't depend on how the sidebar takes a heading away.
        const auto heading = [&](const QString &text) {
            for (QLabel *label : sidebar->findChildren<QLabel *>())
                if (label->text() == text)
                    return label->isVisible();
            return false;
        };
        // The titles of the rows shown, top to bottom, and the one drawn selected.
        const auto shown = [&] {
            sidebar->settle();
            // Keyed by the height in the window, so the map itself sorts the rows from top to
            // bottom. Two rows at one height would replace each other and leave the list one
            // short, so rows lying on top of each other fail the comparison too.
            QMap<int, QString> lines;
            for (SidebarRow *row : sidebar->findChildren<SidebarRow *>())
                if (row->isVisible())
                    lines.insert(row->mapTo(&window, QPoint()).y(),
                                 row->titleText() +
                                     (row->isSelected() ? QStringLiteral("*") : QString()));
            return QStringList(lines.cbegin(), lines.cend());
        };
        QTRY_COMPARE(shown(), (QStringList{"a.csv", "b.csv", "c.csv", "d.csv", "Summary b.csv*"}));
        QVERIFY(heading(QStringLiteral("Results")));
        m->setSelection(files[2]->id());
        QTRY_COMPARE(shown(), (QStringList{"a.csv", "b.csv", "c.csv*", "d.csv", "Summary b.csv"}));
        // This is b.csv, closed from the middle while c.csv is selected. The selection has to stay
        // where it is, and the summary has to outlast the table it was made from.
        await(m->close(files[1]));
        QTRY_COMPARE(shown(), (QStringList{"a.csv", "c.csv*", "d.csv", "Summary b.csv"}));
        await(m->close(m->sheets().last()));
        QTRY_COMPARE(shown(), (QStringList{"a.csv", "c.csv*", "d.csv"}));
        // The last result is closed, so the heading over the results goes with it.
        QVERIFY(!heading(QStringLiteral("Results")));
        await(m->close(files[0]));
        QTRY_COMPARE(shown(), (QStringList{"c.csv*", "d.csv"}));

        // Two files of one name in two folders being read have a line each.
        QDir(m.dir.path()).mkdir(QStringLiteral("other"));
        const QString one = m.file(QStringLiteral("e.csv"), csv(2));
        const QString two = m.file(QStringLiteral("other/e.csv"), csv(2));
        m->open({one, two});
        sidebar->settle();
        // A file being read has a label but no SidebarRow yet. Labels inside a SidebarRow are left
        // out, because those belong to tables that are already open.
        const auto reading = [&] {
            int count = 0;
            for (ElidedLabel *label : sidebar->findChildren<ElidedLabel *>())
                if (label->text() == QLatin1StringView("e.csv") &&
                    !qobject_cast<SidebarRow *>(label->parentWidget()) &&
                    label->parentWidget()->isVisible())
                    ++count;
            return count;
        };
        // Checked right after the open, while both reads are under way. Lines kept by file name
        // alone would come to 1 here.
        QCOMPARE(reading(), 2);
        // c.csv and d.csv are still open, so the two new files make four.
        until([&] { return m->opening().isEmpty() && m->sheets().size() == 4; });
        QTRY_COMPARE(shown().size(), 4);
        QCOMPARE(reading(), 0);
        QVERIFY(heading(QStringLiteral("Files")));
        await(m->closeAll());
        QTRY_COMPARE(shown(), QStringList());
    }

    void threeKeysMakeOneSearch()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 30);
        window.toolbar()->reconcile();
        CompactSearch *search = window.toolbar()->search();
        search->openSearch();
        QTest::keyClicks(search->field(), QStringLiteral("n12"));
        // The text follows the keys at once in search(), while searched() holds what has been
        // applied.
        QCOMPARE(sheet->search(), QStringLiteral("n12"));
        // Nothing is applied while the keys come; once after the pause.
        QCOMPARE(sheet->searched(), QString());
        QTRY_COMPARE(sheet->searched(), QStringLiteral("n12"));
        // Of n1 to n30 one name contains n12. A search applied too early, at n1, would show 11
        // rows: n1 and n10 to n19.
        QTRY_COMPARE(sheet->shown().rowCount, 1);
    }

    void aTableSwitchCancelsTheSearch()
    {
        TestModel m;
        MainWindow window(*m.model);
        Sheet *first = open(m, QStringLiteral("a.csv"), 5);
        Sheet *second = open(m, QStringLiteral("b.csv"), 5);
        m->setSelection(first->id());
        first->setSearch(QStringLiteral("n1"));
        // The switch comes before the pause has run out. Waiting twice the pause afterwards makes
        // sure that a search still pending would have been applied by the time of the check.
        m->setSelection(second->id());
        QTest::qWait(MainWindow::searchPause * 2);
        QCOMPARE(first->searched(), QString());
        // The typed text stayed with its table, so coming back to it applies the search after all.
        m->setSelection(first->id());
        QTRY_COMPARE(first->searched(), QStringLiteral("n1"));
    }

    void threeDropsMakeThreeOpens()
    {
        TestModel m;
        MainWindow window(*m.model);
        QMimeData data;
        // The path in the middle was never written to disk, so that read has to fail between two
        // that succeed.
        data.setUrls({QUrl::fromLocalFile(m.file(QStringLiteral("a.csv"), csv(2))),
                      QUrl::fromLocalFile(m.dir.filePath(QStringLiteral("gone.csv"))),
                      QUrl::fromLocalFile(m.file(QStringLiteral("c.csv"), csv(3)))});
        window.openDropped(data.urls());
        // The file that can't be read leaves the others opening.
        QTRY_COMPARE(m->sheets().size(), 2);
        // Two tables can be there before the failing read has ended, so the opening list is waited
        // for separately.
        QTRY_VERIFY(m->opening().isEmpty());
        // Now the missing file comes alone, and the notice has to begin with its name.
        window.openDropped({QUrl::fromLocalFile(m.dir.filePath(QStringLiteral("gone.csv")))});
        QTRY_VERIFY(m->notice().has_value());
        QVERIFY(m->notice()->startsWith(QStringLiteral("gone.csv")));
        QTRY_VERIFY(m->opening().isEmpty());
    }

    void sidebarSections()
    {
        TestModel m;
        MainWindow window(*m.model);
        Sidebar *sidebar = window.sidebar();
        // Without a table's id this is the menu of the sidebar itself, which has to work with
        // nothing open.
        QMenu *empty = sidebar->menu(std::nullopt);
        QStringList entries;
        for (QAction *item : empty->actions())
            entries.append(item->text());
        QCOMPARE(entries, (QStringList{QStringLiteral("Open…"), QStringLiteral("New Table…"),
                                       QStringLiteral("New Table from Clipboard"),
                                       QStringLiteral("New Query")}));
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 1500);
        sidebar->settle();
        SidebarRow *row = sidebar->row(sheet->id());
        QVERIFY(row);
        QCOMPARE(row->titleText(), QStringLiteral("t.csv"));
        QCOMPARE(row->detailText(), sheet->base().name);
        QCOMPARE(row->countText(), QStringLiteral("1.5K"));
        entries.clear();
        for (QAction *item : sidebar->menu(sheet->id())->actions())
            entries.append(item->text());
        // The empty text is the divider before Close.
        QCOMPARE(entries, (QStringList{QStringLiteral("Show in File Manager"),
                                       QStringLiteral("Rename"), QStringLiteral("Copy Table Name"),
                                       QString(), QStringLiteral("Close")}));
        // Entry 2 is Copy Table Name. It copies the name that the row shows as its detail, not the
        // title t.csv, and the test's dialogs keep what was copied.
        sidebar->menu(sheet->id())->actions().at(2)->trigger();
        QCOMPARE(m.dialogs.clipboard, sheet->base().name);
    }

    void shortCount_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // Below 1000 the number stands as it is. From there a figure under ten has one decimal,
        // dropped when it is zero: 1250 gives 1.2K and 1000000 gives 1M. 9999 goes up to 10K. A
        // figure over ten has no decimal and the rest is cut off: 45678 gives 45K, not 46K.
        QTest::newRow("999") << qint64(999) << QStringLiteral("999");
        QTest::newRow("1000") << qint64(1000) << QStringLiteral("1K");
        QTest::newRow("1250") << qint64(1250) << QStringLiteral("1.2K");
        QTest::newRow("9999") << qint64(9999) << QStringLiteral("10K");
        QTest::newRow("45678") << qint64(45678) << QStringLiteral("45K");
        QTest::newRow("1000000") << qint64(1000000) << QStringLiteral("1M");
        QTest::newRow("2540000") << qint64(2540000) << QStringLiteral("2.5M");
    }
    void shortCount()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(SidebarRow::shortCount(count), text);
    }

    void renameInPlace()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 2);
        window.sidebar()->settle();
        SidebarRow *row = window.sidebar()->row(sheet->id());
        // Renaming is a state of the model and not of the row: setting the id there opens the
        // field in the row, with the present title in it.
        m->setRenaming(sheet->id());
        QVERIFY(row->field()->isVisible());
        QCOMPARE(row->field()->text(), QStringLiteral("t.csv"));
        row->field()->setText(QStringLiteral("people"));
        // Model signals meanwhile keep the same row and field.
        Q_EMIT m->sheetsChanged();
        window.sidebar()->settle();
        // The same pointer means that the field and the text typed into it are still there; a row
        // made anew would have lost both.
        QCOMPARE(window.sidebar()->row(sheet->id()), row);
        QTest::keyClick(row->field(), Qt::Key_Return);
        // The edit ends at once, while the title follows when the rename is done. The typed people
        // becomes people.csv, so the extension needn't be typed.
        QCOMPARE(m->renaming(), std::nullopt);
        QTRY_COMPARE(sheet->title(), QStringLiteral("people.csv"));
        // Escape ends the edit without renaming.
        m->setRenaming(sheet->id());
        row->field()->setText(QStringLiteral("other"));
        QTest::keyClick(row->field(), Qt::Key_Escape);
        QCOMPARE(m->renaming(), std::nullopt);
        QCOMPARE(sheet->title(), QStringLiteral("people.csv"));
    }

    void statusTexts()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 12345);
        QCOMPARE(StatusBar::rows(*sheet), QStringLiteral("12,345 rows"));
        sheet->setSearch(QStringLiteral("n1234"));
        // There is no window here to apply the text after its pause, so the test does it itself.
        sheet->applySearch();
        until([&] { return sheet->shown().rowCount != 12345; });
        // The seven are n1234 and n12340 to n12345.
        QCOMPARE(StatusBar::rows(*sheet), QStringLiteral("7 of 12,345 rows"));
        QCOMPARE(StatusBar::seconds(0.012), QStringLiteral("12 ms"));
        // The unit is chosen before rounding: 0.9996 is below one second, and its 999.6 ms round
        // to 1000 ms instead of moving over to seconds.
        QCOMPARE(StatusBar::seconds(0.9996), QStringLiteral("1000 ms"));
        QCOMPARE(StatusBar::seconds(1.5), QStringLiteral("1.50 s"));
        QCOMPARE(StatusBar::about(*sheet, QStringLiteral("2 kB")), QStringLiteral("CSV · 2 kB"));
        // Without a size the kind stands alone, with no dot left behind it.
        QCOMPARE(StatusBar::about(*sheet, std::nullopt), QStringLiteral("CSV"));
        // True in a Sort is told as smallest first and false as largest first, and the sentence
        // names the columns in the order of this list.
        sheet->setSorts({Sort{QStringLiteral("id"), true}, Sort{QStringLiteral("name"), false}});
        QCOMPARE(StatusBar::sortHelp(*sheet),
                 QStringLiteral("Sorted by id, smallest first, then by name, largest first. "
                                "Click for the file's own order."));
        // Made after the search was applied, so a new status line has to pick up the state it
        // finds.
        StatusBar bar(sheet);
        QTRY_VERIFY(bar.texts().contains(QStringLiteral("“n1234”")));
        QVERIFY(bar.texts().contains(QStringLiteral("2 columns")));
        QLocale::setDefault(QLocale::system());
    }

    // While a question waits in its own event loop (Save before quitting?), the line shows
    // what changed since, with nothing of what it showed before left on screen.
    void statusLineRedrawnWhileAQuestionWaits()
    {
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 3);
        StatusBar bar(sheet);
        bar.resize(800, 30);
        bar.show();
        // The first edit puts "1 change" on the line, the text that must be gone later on.
        auto first = sheet->edit(0, 1, QStringLiteral("one"));
        await(std::move(first));
        QTRY_VERIFY(bar.texts().contains(QStringLiteral("1 change")));
        // Looks at the labels themselves and not at texts(), because a label that was let go of
        // but not yet destroyed is still a child of the bar and could still be seen.
        const auto shown = [&bar] {
            QStringList texts;
            for (const ElidedLabel *label : bar.findChildren<ElidedLabel *>())
                if (label->isVisible() && label->text().contains(QStringLiteral("change")))
                    texts.append(label->text());
            return texts;
        };
        // The line is laid out again in the application's own loop, and the question's loop
        // runs next: what that layout let go of must not wait for the application's loop.
        QStringList during;
        // Plays the part of the application's own loop, with the question's loop nested inside it
        // further down. Qt holds a deleteLater() back until control returns to the loop it was
        // called from, so labels let go of that way would stay for as long as the question does.
        QEventLoop application;
        auto second = sheet->edit(1, 1, QStringLiteral("two"));
        // Started but not awaited, so that the edit goes on inside the loop above; awaiting it
        // could let the line change before the poll is set up.
        QCoro::connect(std::move(second), &application, [] {});
        QTimer poll;
        // With an interval of 0 the poll runs whenever the loop has nothing else to do, so the
        // question opens soon after the new text is on the line.
        connect(&poll, &QTimer::timeout, &application, [&] {
            if (!bar.texts().contains(QStringLiteral("2 changes")))
                return;
            // Stopped before the nested loop begins, or the timer would fire in there as well and
            // open a second question.
            poll.stop();
            QEventLoop question;
            // The 300 ms give the line time to be drawn again within the question. What is visible
            // is then noted before control goes back to the outer loop, where a late deletion
            // would hide the difference.
            QTimer::singleShot(300, &question, &QEventLoop::quit);
            question.exec();
            during = shown();
            application.quit();
        });
        poll.start(0);
        // Ends the wait if the text never comes; the noted list is then empty and the comparison
        // fails.
        QTimer::singleShot(5000, &application, &QEventLoop::quit);
        application.exec();
        // An old label still on show would add "1 change" to this list.
        QCOMPARE(during, QStringList{QStringLiteral("2 changes")});
    }

    void oneRowSaysRow()
    {
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 1);
        QCOMPARE(StatusBar::rows(*sheet), QStringLiteral("1 row"));
        QCOMPARE(SheetArea::reloadTitle(*sheet), QStringLiteral("Reload"));

        // One column is one column too, in the status line.
        auto single = m->openFile(m.file(QStringLiteral("one.csv"), "name\nx\n"), true, false);
        Sheet *one = await(std::move(single));
        QVERIFY(one);
        StatusBar bar(one);
        QTRY_VERIFY(bar.texts().contains(QStringLiteral("1 column")));
        QVERIFY(bar.texts().contains(QStringLiteral("1 row")));
    }

    void quitQuestions_data()
    {
        // The answer is an index into the question's buttons, in the order checked at the end: 1
        // is Cancel and 2 is Don't Save.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("cancel") << 1 << false;
        QTest::newRow("don't save") << 2 << true;
    }
    void quitQuestions()
    {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 2);
        auto *clean = open(m, QStringLiteral("u.csv"), 2);
        QVERIFY(clean);
        auto editing = sheet->edit(1, 1, QStringLiteral("changed"));
        await(std::move(editing));
        QCOMPARE(sheet->changes().size(), 1);
        // Put in line before the question is asked, because the test's dialogs take their answer
        // from this list.
        m.dialogs.answers.push_back(answer);
        auto asking = TessaryApp::mayQuit(*m.model);
        QCOMPARE(await(std::move(asking)), quits);
        // Only the table with changes is asked about.
        QCOMPARE(m.dialogs.alerts.size(), 1);
        QCOMPARE(m.dialogs.alerts.at(0).message,
                 QStringLiteral("Do you want to save the changes to t.csv?"));
        QCOMPARE(m.dialogs.alerts.at(0).buttons,
                 (QStringList{QStringLiteral("Save"), QStringLiteral("Cancel"),
                              QStringLiteral("Don't Save")}));
    }

    void menusWithoutATable()
    {
        TestModel m;
        MainWindow window(*m.model);
        MenuBar *menus = window.menus();
        for (const char *title :
             {"Rename…", "Export As", "Copy Selected Rows As", "Export Selected Rows…",
              "Keep Only Selected Rows", "Hide Selected Rows", "Show All Rows", "Find and Replace…",
              "Remove Duplicates…", "Clean Up Column", "Show Hidden Columns", "Reading Options…",
              "Show Chart", "Show JSON Structure", "Undo", "Redo"}) {
            // Checked first, so that a title no longer in the menus is reported by name and the
            // next line doesn't follow a null pointer.
            QVERIFY2(menus->item(QString::fromUtf8(title)), title);
            QVERIFY2(!menus->item(QString::fromUtf8(title))->isEnabled(), title);
        }
        // Save, Close Table and Filter are among these, so what they trigger can be reached while
        // there is no table.
        for (const char *title : {"New Table…", "Open…", "Save", "Export as CSV…", "Close Table",
                                  "Filter", "Clear Filters", "Summarize Columns", "Quit",
                                  "Settings…", "About Tessary", "Search Every Column"})
            QVERIFY2(menus->item(QString::fromUtf8(title))->isEnabled(), title);
        QCOMPARE(menus->item(QStringLiteral("Open…"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
    }

    void menusOfACsv()
    {
        TestModel m;
        MainWindow window(*m.model);
        MenuBar *menus = window.menus();
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 3);
        // The menus catch up with the new table later, so one item is waited for before the others
        // are read directly.
        QTRY_VERIFY(menus->item(QStringLiteral("Rename…"))->isEnabled());
        for (const char *title : {"Export As", "Find and Replace…", "Remove Duplicates…",
                                  "Reading Options…", "Show Chart"})
            QVERIFY2(menus->item(QString::fromUtf8(title))->isEnabled(), title);
        // An open CSV isn't enough for these: they stay off until there are selected rows or
        // cells, hidden rows, a JSON structure or a step to take back.
        for (const char *title : {"Copy Selected Rows As", "Show All Rows", "Show JSON Structure",
                                  "Clean Up Column", "Undo"})
            QVERIFY2(!menus->item(QString::fromUtf8(title))->isEnabled(), title);
        // Enabling follows the sheet without a menu being opened.
        sheet->setSelection({0});
        QTRY_VERIFY(menus->item(QStringLiteral("Copy Selected Rows As"))->isEnabled());
        sheet->setShowsChart(true);
        // The item is still found by the title it began with, though its text has changed to Hide
        // Chart.
        QTRY_COMPARE(menus->item(QStringLiteral("Show Chart"))->text(),
                     QStringLiteral("Hide Chart"));
        sheet->setCells(Sheet::Cells{{0, 1}, {1}});
        // Off above, when no cells were selected; choosing some turns it on.
        QTRY_VERIFY(menus->cleanUp()->menuAction()->isEnabled());
        QCOMPARE(menus->cleanUp()->actions().size(), 8);
        // Its tidy items change the column as one step.
        QAction *upper = nullptr;
        for (QAction *action : menus->cleanUp()->actions())
            if (action->text() == QStringLiteral("Make Upper Case"))
                upper = action;
        QVERIFY(upper && upper->isEnabled());
        upper->trigger();
        QTRY_COMPARE(sheet->changes().size(), 1);
        // An edit is one step on the window's undo manager.
        auto editing = sheet->edit(1, 1, QStringLiteral("changed"));
        await(std::move(editing));
        QTRY_VERIFY(menus->item(QStringLiteral("Undo"))->isEnabled());
        // The text may go on after the word, so just its start is compared.
        QVERIFY(menus->item(QStringLiteral("Undo"))->text().startsWith(QStringLiteral("Undo")));
        // While the table saves, the step would find its change written: Undo waits.
        sheet->setSaving(true);
        QTRY_VERIFY(!menus->item(QStringLiteral("Undo"))->isEnabled());
        sheet->setSaving(false);
        QTRY_VERIFY(menus->item(QStringLiteral("Undo"))->isEnabled());
    }

    // The query pane opens above the table, at the height the handle keeps.
    void queryPaneOpens()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open(m, QStringLiteral("q.csv"), 3);
        // Closed first and waited for, so that the pane seen afterwards comes from the second
        // switch and wasn't open all along.
        m->setShowsEditor(false);
        QTRY_VERIFY(!window.queryPane()->isVisible());
        m->setShowsEditor(true);
        QTRY_VERIFY(window.queryPane()->isVisible());
        // Rules out a pane that counts as visible but has been squeezed to almost nothing.
        QVERIFY(window.queryPane()->height() >= 60);
    }

    // A query result can be exported and renamed, not edited or read again.
    void menusOfAQueryResult()
    {
        TestModel m;
        MainWindow window(*m.model);
        MenuBar *menus = window.menus();
        // The query selects constants, so it runs with no table open, and its result becomes the
        // current one.
        QVERIFY(await(m->run(QStringLiteral("select 1 as a, 'x' as b"))));
        QVERIFY(m->current() && m->current()->kind() == Sheet::Kind::query);
        QTRY_VERIFY(menus->item(QStringLiteral("Rename…"))->isEnabled());
        for (const char *title : {"Export As", "Save", "Close Table", "Show Chart"})
            QVERIFY2(menus->item(QString::fromUtf8(title))->isEnabled(), title);
        for (const char *title : {"Add Column", "Find and Replace…", "Remove Duplicates…",
                                  "Reading Options…", "Show JSON Structure", "Undo"})
            QVERIFY2(!menus->item(QString::fromUtf8(title))->isEnabled(), title);
    }

    void filterFolding()
    {
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 20);
        FilterBar bar(sheet);
        // With a bar on it the sheet has one condition line to fill in, and the bar stays unfolded
        // for that.
        QCOMPARE(sheet->filters().size(), 1);
        QVERIFY(!bar.folded());
        QVERIFY(!bar.doneButton()->isEnabled() || sheet->filters().size() < 2);
        // The first condition is complete and the second has no value. Setting them doesn't fold
        // the bar; that is left to the Done button.
        sheet->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::contains, QStringLiteral("n1")),
             Filter(QStringLiteral("id"), Filter::Operation::equals, QString())});
        bar.settle();
        QVERIFY(!bar.folded());
        QVERIFY(bar.doneButton()->isEnabled());
        bar.doneButton()->click();
        bar.settle();
        // Only the complete condition gets a chip.
        QVERIFY(bar.folded());
        QCOMPARE(bar.chips(),
                 QStringList{QStringLiteral("name ") + Filter::title(Filter::Operation::contains) +
                             QStringLiteral(" n1")});
        // n1 and n10 to n19 make 11 of the 20 rows. The condition without a value takes no part,
        // or no row would be left with an empty id.
        QTRY_COMPARE(sheet->shown().rowCount, 11);
        // Clearing doesn't take the bar away: one line stays open for the next condition, and the
        // 20 rows come back.
        FilterLine::clear(*sheet);
        bar.settle();
        QVERIFY(!bar.folded());
        QVERIFY(sheet->filtersOpen());
        QCOMPARE(sheet->filters().size(), 1);
        QTRY_COMPARE(sheet->shown().rowCount, 20);
    }

    void returnAppliesOnce()
    {
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("t.csv"), 20);
        FilterBar bar(sheet);
        bar.show();
        FilterLine *line = bar.line(sheet->filters().at(0).id);
        QVERIFY(line);
        // The entry is found by the operation it stands for, so the test doesn't depend on the
        // order of the list.
        line->operation()->setCurrentIndex(
            line->operation()->findData(int(Filter::Operation::contains)));
        // This is a copy, so the new column counts once it is handed back through setFilters().
        // The condition keeps its id, which is what ties it to the line found above.
        QList<Filter> filters = sheet->filters();
        filters[0].column = QStringLiteral("name");
        sheet->setFilters(filters);
        // Settled before the count is taken, so that what the setup asked of the engine isn't put
        // down to the typing.
        bar.settle();
        // Each refresh asks the engine once, under a new token.
        const qint64 before = sheet->asked();
        line->value()->setFocus();
        QTest::keyClicks(line->value(), QStringLiteral("n2"));
        bar.settle();
        // Typing stores the value and keeps the same line; nothing is applied yet.
        QCOMPARE(bar.line(sheet->filters().at(0).id), line);
        QCOMPARE(sheet->filters().at(0).value, QStringLiteral("n2"));
        QCOMPARE(sheet->asked(), before);
        QTest::keyClick(line->value(), Qt::Key_Return);
        // n2 and n20 are the two names that contain the text.
        QTRY_COMPARE(sheet->shown().rowCount, 2);
        QCOMPARE(sheet->asked(), before + 1);
    }

    // A table of one row over columns c1 … cN.
    static Sheet *wide(TestModel &m, int columns)
    {
        // For 3 columns the file is c1,c2,c3 over 1,2,3, so the number in a name is one more than
        // the position: c9 is at 8. This helper stands among the slots, but Qt Test doesn't run
        // it, since it takes arguments and returns a value.
        QStringList names;
        QStringList values;
        for (int at = 1; at <= columns; ++at) {
            names.append(QStringLiteral("c%1").arg(at));
            values.append(QString::number(at));
        }
        const QByteArray bytes = (names.join(u',') + u'\n' + values.join(u',') + u'\n').toUtf8();
        auto opening = m->openFile(m.file(QStringLiteral("w.csv"), bytes), true, false);
        return await(std::move(opening));
    }

    void inspectorSearchFrom_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("search");
        // Eight columns still do without the search field and nine have it, so these two rows pin
        // the limit from both sides.
        QTest::newRow("8") << 8 << false;
        QTest::newRow("9") << 9 << true;
    }
    void inspectorSearchFrom()
    {
        QFETCH(int, columns);
        QFETCH(bool, search);
        TestModel m;
        Sheet *sheet = wide(m, columns);
        RowInspector inspector(sheet, m.dialogs);
        // Asks whether the field would be seen if the inspector were. isVisible() would be false
        // in both cases, because the inspector itself is never shown here.
        QCOMPARE(inspector.find()->isVisibleTo(&inspector), search);
        QCOMPARE(inspector.heading(), QStringLiteral("w.csv %1 columns").arg(columns));
        QCOMPARE(inspector.shownColumns().size(), columns);
        if (search) {
            // Anywhere in the name, whatever the case; the positions stay.
            inspector.find()->setText(QStringLiteral(" C9 "));
            QCOMPARE(inspector.shownColumns(), QList<int>{8});
        }
    }

    void inspectorMenuThresholds()
    {
        TestModel m;
        Sheet *sheet = wide(m, 2);
        RowInspector inspector(sheet, m.dialogs);
        // Pairs the text of an entry with whether it is enabled, and leaves out the dividers,
        // which have no text. The menu is asked for again on each call, so the answer is that of
        // the moment.
        auto entries = [&](int offset) {
            QHash<QString, bool> found;
            for (QAction *item : inspector.menu(offset)->actions())
                if (!item->text().isEmpty())
                    found.insert(item->text(), item->isEnabled());
            return found;
        };
        QHash<QString, bool> menu = entries(0);
        QVERIFY(menu.value(QStringLiteral("Hide Column")));
        QVERIFY(menu.value(QStringLiteral("Delete Column")));
        QVERIFY(menu.contains(QStringLiteral("Show Insight")));
        // With c1 hidden, c2 is the last column on show. The next check on Hide Column takes true
        // for an entry that isn't there, so a missing entry fails just as an enabled one does.
        sheet->setHidden({QStringLiteral("c1")});
        inspector.settle();
        // One column left on show can't be hidden; the hidden one can be shown again.
        QVERIFY(!entries(1).value(QStringLiteral("Hide Column"), true));
        QVERIFY(entries(0).value(QStringLiteral("Show Column")));
        // An inspected row turns the heading from the table's columns to the row's place among the
        // rows.
        sheet->setInspected(Sheet::Inspected{1, {QStringLiteral("1"), QStringLiteral("2")}});
        inspector.settle();
        QCOMPARE(inspector.heading(), QStringLiteral("Row 1 of 1"));
    }

    // A click on a column line opens its insight and brings the column into the grid's view.
    void inspectorLineRevealsTheColumn()
    {
        TestModel m;
        Sheet *sheet = wide(m, 40);
        GridView grid(*sheet, m.dialogs);
        // Forty columns don't fit into 600 pixels, so c36 begins outside the view and the scroll
        // bar has to move to show it.
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QScrollBar *across = grid.table()->horizontalScrollBar();
        QCOMPARE(across->value(), 0);
        RowInspector inspector(sheet, m.dialogs);
        inspector.show();
        QVERIFY(inspector.line(35));
        QTest::mouseClick(inspector.line(35), Qt::LeftButton);
        QCOMPARE(sheet->insightColumn(), QStringLiteral("c36"));
        // The grid counts one further than the sheet: position 35 is 36 here, just as the heading
        // menu in the next test is asked for 2 to reach name at position 1. Mixing up the two
        // counts would light up the neighbour.
        QTRY_COMPARE(grid.coordinator().highlighted(), 36);
        QVERIFY(across->value() > 0);
        // The request is used up once the grid has answered it.
        QCOMPARE(sheet->revealed(), std::nullopt);
        // A second click closes the card and still asks for the scroll.
        const qint64 asked = sheet->revealing();
        QTest::mouseClick(inspector.line(35), Qt::LeftButton);
        QCOMPARE(sheet->insightColumn(), std::nullopt);
        // A count of requests rises even when the same column is asked for twice running, which
        // the column alone couldn't tell.
        QCOMPARE(sheet->revealing(), asked + 1);
    }

    // The grid's heading menu reaches the model: the inspector, find and replace, the tools.
    void gridMenusReachTheModel()
    {
        TestModel m;
        Sheet *sheet = open(m, QStringLiteral("g.csv"), 3);
        SheetArea area(*m.model, sheet);
        area.resize(700, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        GridView::Coordinator &c = area.grid()->coordinator();
        // Asks for a new heading menu of grid column 2, which is name, on each call. The title is
        // looked for in the menu itself or, when a second name is given, in the submenu of that
        // name.
        auto trigger = [&](const QString &title, const QString &within = {}) {
            QMenu *menu = c.menu(2, area.grid()->table());
            QVERIFY(menu);
            QList<QAction *> actions = menu->actions();
            if (!within.isEmpty())
                for (QAction *action : menu->actions())
                    if (action->menu() && action->text() == within)
                        actions = action->menu()->actions();
            for (QAction *action : actions)
                if (action->text() == title) {
                    // The action belongs to the menu, so it is triggered before the menu is
                    // deleted. The return must follow at once, because the list still points at
                    // actions that are gone by then.
                    action->trigger();
                    delete menu;
                    return;
                }
            delete menu;
            // Marks the test as failed but returns from the lambda alone, so the checks after the
            // call still run.
            QFAIL(qPrintable(title));
        };
        // Off to begin with, so that the next check shows the insight entry turning it on.
        m->setShowsInspector(false);
        trigger(QStringLiteral("Column Insight"));
        QVERIFY(m->showsInspector());
        QCOMPARE(sheet->insightColumn(), QStringLiteral("name"));
        trigger(QStringLiteral("Find and Replace…"));
        QVERIFY(m->replacing());
        QCOMPARE(m->replacing()->column, QStringLiteral("name"));
        trigger(QStringLiteral("Split…"), QStringLiteral("Clean Up"));
        QVERIFY(m->reworking());
        // The 1 is the sheet's own position of name, translated from the grid's 2.
        QCOMPARE(m->reworking()->kind, (Rework::Kind{Rework::Tool::split, 1}));
        trigger(QStringLiteral("Make Upper Case"), QStringLiteral("Clean Up"));
        QTRY_COMPARE(sheet->base().rowCount, 3);
        // Unlike Split…, which leaves a tool waiting in the model, this entry changes the cells
        // without a further step, and the three rows stay three.
        QTRY_VERIFY(!sheet->changes().isEmpty());
    }

    void terminalGround()
    {
        TestModel m;
        // The settings come before the look and the look before the window, so that each is
        // destroyed before what it uses.
        TestSettings test;
        Look look(*test.settings);
        MainWindow window(*m.model, &look);
        window.resize(600, 400);
        look.setTheme(Theme::terminal);
        look.setAppearance(Appearance::dark);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The second of the pair is compared because the appearance was set to dark above.
        const QColor ground(QRgb(Themes::ground(Theme::terminal)->second));
        QCOMPARE(window.palette().color(QPalette::Window), ground);
        // Goes back to the system's appearance and handles posted events while the window and the
        // look still exist.
        look.setAppearance(Appearance::system);
        QCoreApplication::processEvents();
    }

    void welcomeRecents()
    {
        TestModel m;
        Welcome welcome(*m.model);
        QCOMPARE(welcome.heading(), QStringLiteral("Drop files here"));
        QStringList made;
        for (int at = 1; at <= 8; ++at)
            made.append(m.file(QStringLiteral("r%1.csv").arg(at), csv(1)));
        // Opened and awaited one after the other, so that the order of the recent files is known:
        // r8.csv is the newest.
        for (const QString &path : made) {
            auto opening = m->openFile(path, false, true);
            await(std::move(opening));
        }
        // Index 7 is r8.csv, the file that would otherwise come first.
        QFile::remove(made.at(7));
        // Newest first, a file gone from disk left out, six at most.
        const QStringList shown = Welcome::recents(*m.model);
        // With r8.csv gone the list runs from r7.csv, at index 6, down to r2.csv; r1.csv is there
        // on disk but falls to the limit.
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown.first(), made.at(6));
        QVERIFY(!shown.contains(made.at(7)));
    }

    // A key always takes the next word, whatever it looks like; "--" ends the keys.
    void launchFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        // Relative names are made absolute against the current folder, so the expected path is
        // built from it and not written out.
        const QString here = QDir::current().absoluteFilePath(QStringLiteral("a.csv"));
        // The x is the value of -renderWindow and not a file. The last path is absolute already
        // and stays as it is.
        QTest::newRow("files around a key")
            << QStringList{"a.csv", "-renderWindow", "x", "/tmp/b.csv"}
            << QStringList{here, "/tmp/b.csv"};
        QTest::newRow("a person's key")
            << QStringList{"-theme", "paper", "a.csv"} << QStringList{here};
        // Here -city is the value of -renderSorts. Read as a key it would take a.csv for itself,
        // and no file would be left.
        QTest::newRow("a value that looks like a key")
            << QStringList{"-renderSorts", "-city", "a.csv"} << QStringList{here};
        // The b goes to -renderFront and the first -- ends the keys, so both words after it are
        // files, even the second --.
        QTest::newRow("a file after the end of the keys")
            << QStringList{"-renderFront", "b", "--", "-x", "--"}
            << QStringList{QDir::current().absoluteFilePath(QStringLiteral("-x")),
                           QDir::current().absoluteFilePath(QStringLiteral("--"))};
        // With no word after it the key takes nothing, and the file named before it stands.
        QTest::newRow("a key at the end")
            << QStringList{"a.csv", "-renderFront"} << QStringList{here};
    }
    void launchFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        // The words are handed over without the program's own name, so the first one can already
        // be a file.
        QCOMPARE(TessaryApp::files(arguments), files);
    }
};

// The slots above are found through the code in the .moc file included next, which needs the full
// class before it.
TESSARY_TEST(WindowTests);
#include "WindowTests.moc"
