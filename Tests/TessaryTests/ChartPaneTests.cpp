/*
 * Opens chart panes over tables made in a real engine and checks what they ask for, show and save.
 * A test makes a sheet, gives it a setup with byRegion() or choose(), opens a pane with shown()
 * and waits in settled() for the first answer; later answers are awaited through the pane's loaded
 * signal. The tests share one engine, and also the process-wide Settings and Look, so arguments
 * and themes that a test sets are put back in it. Sheets are declared before their panes, so that
 * a pane goes before the sheet it draws.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "ChartSupport.h"
#include "Charts/ChartBars.h"
#include "Charts/ChartHeading.h"
#include "Charts/ChartPane.h"
#include "Charts/ChartReadOut.h"
#include "Charts/ChartRing.h"
#include "Charts/ChartWords.h"
#include "Look/Look.h"
#include "Model/App/Settings.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"
#include "Window/WidgetDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QToolButton>

using Kind = ChartSetup::Kind;
using Measure = Engine::ChartSpec::Measure;

// The chart pane offscreen over real sheets: one engine request per load key, stale answers
// dropped, its states, the picture and its file, the heading's menus, pointing at groups and
// the hover sweep.
class ChartPaneTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Counts the tables made so far. They all live in the one engine, so each needs a name of its
    // own.
    int m_tables = 0;
    // Optional so that the locale holds from initTestCase() to cleanupTestCase() and not for the
    // life of the object.
    std::optional<LocaleScope> m_locale;
    NoDialogs m_none;

    // Nine regions holding 1 to 9 rows each, amounts and a channel per row.
    ChartSheet regions(const QString &title = QStringLiteral("orders.csv"))
    {
        // Group n has n rows with amounts from n * 10 up, as range() leaves out its upper end: r7
        // holds 70 to 76, which add up to 511. All nine sums together are 2970. Lists count from
        // 1, so even values of i are "web" and odd ones "shop".
        return ChartSheet(*m_engine, QStringLiteral("pane_%1").arg(++m_tables),
                          QStringLiteral("SELECT 'r' || n AS region, n * 10.0 + i AS amount, "
                                         "['web', 'shop'][1 + i % 2] AS channel "
                                         "FROM range(1, 10) a(n), range(9) b(i) WHERE i < n"),
                          Sheet::Kind::file, title);
    }

    // Sum of amount by region, whatever the sheet's labels make its starting chart.
    static void byRegion(Sheet &sheet)
    {
        ChartSetup setup;
        setup.group = QStringLiteral("region");
        setup.value = QStringLiteral("amount");
        sheet.setChart(setup);
    }

    // The pane keeps its own fixed height and is given a width of 1000, so places on the plot
    // don't depend on the platform's default size.
    static std::unique_ptr<ChartPane> shown(Sheet &sheet, Dialogs &dialogs)
    {
        auto pane = std::make_unique<ChartPane>(sheet, dialogs);
        pane->resize(1000, ChartPane::height);
        pane->show();
        return pane;
    }
    // True once the pane has an answer, a failure included. A pane that already holds data passes
    // at once, so this can't be used to wait for a reload.
    static bool settled(ChartPane &pane)
    {
        return QTest::qWaitFor([&] { return pane.data() || pane.failed(); }, 10000);
    }
    // Edits the setup in effect and stores the result whole. On a sheet without a stored chart the
    // edit thus starts from its starting chart and not from an empty setup.
    static void choose(Sheet &sheet, const std::function<void(ChartSetup &)> &edit)
    {
        ChartSetup setup = Chart::effective(sheet);
        edit(setup);
        sheet.setChart(setup);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
        // No launch arguments, so that no pane takes a picture or sweeps unless a test asks for
        // it.
        Settings::shared().setLaunchArguments({});
    }
    void cleanupTestCase() { m_locale.reset(); }

    void oneRequestPerLoadKey()
    {
        // Counts the engine's chart requests. Made before the pane, so that the very first one is
        // included.
        EngineAsked asked(QStringLiteral("chart of"));
        ChartSheet s = regions();
        byRegion(*s);
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        QTRY_COMPARE(EngineAsked::count, 1);
        QVERIFY(qobject_cast<BarsPlot *>(pane->plot()));

        // Column to line: the same request, drawn anew.
        choose(*s, [](ChartSetup &setup) { setup.kind = Kind::line; });
        // That nothing is asked can't be waited for, so a wrong request is given some time to turn
        // up before the count is read.
        linger();
        QCOMPARE(EngineAsked::count, 1);
        QCOMPARE(pane->plot()->input().kind, Kind::line);
        // Order, theme and pointer ask nothing either.
        choose(*s, [](ChartSetup &setup) { setup.byName = true; });
        Look::shared().setTheme(Theme::amber);
        pane->setPointed(QStringLiteral("r3"));
        linger();
        QCOMPARE(EngineAsked::count, 1);
        // The theme belongs to the whole process, so it is put back for the tests that follow.
        Look::shared().setTheme(Theme::tessary);

        // Column to bar asks for fewer groups: a new request.
        QSignalSpy loaded(pane.get(), &ChartPane::loaded);
        choose(*s, [](ChartSetup &setup) { setup.kind = Kind::bar; });
        QVERIFY(loaded.wait(10000));
        QCOMPARE(EngineAsked::count, 2);
        // So do other rows on show.
        s->setFilters(
            {Filter(QStringLiteral("region"), Filter::Operation::notEquals, QStringLiteral("r9"))});
        s->refresh();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(EngineAsked::count, 3);
        // Nine regions less the r9 that was filtered out.
        QCOMPARE(pane->data()->points.size(), 8);
        // The pointed group outlives the reloads.
        QCOMPARE(pane->pointed(), QStringLiteral("r3"));
    }

    void staleAnswersAreDropped()
    {
        ChartSheet s = regions();
        byRegion(*s);
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        QStringList seen;
        // Notes what the pane holds at the moment of each loaded signal, so an old answer that was
        // shown briefly would be seen too.
        connect(pane.get(), &ChartPane::loaded, pane.get(), [&] {
            seen.append(pane->data() ? pane->data()->grouping.value_or(QStringLiteral("none"))
                                     : QString());
        });
        // Made after the first load, so the count starts from 0 and the two changes below bring it
        // to 1 and 2.
        EngineAsked asked(QStringLiteral("chart of"));
        // Hold the engine until both requests wait behind it, however long asking takes.
        const auto gate = std::make_shared<QSemaphore>();
        // If a check below fails the test returns early, and the engine would stay blocked for
        // good. The guard opens the gate in that case; it is dismissed just before the gate is
        // opened by hand, so there is one release either way.
        auto opening = qScopeGuard([gate] { gate->release(); });
        QFuture<void> held = m_engine->run([gate](Connection &) { gate->acquire(); });
        choose(*s, [](ChartSetup &setup) { setup.group = QStringLiteral("channel"); });
        // Waits until the first request has really been made. Two changes in quick succession
        // might otherwise end in one request, with no stale answer to drop.
        QTRY_COMPARE(EngineAsked::count, 1);
        choose(*s, [](ChartSetup &setup) { setup.group = QStringLiteral("amount"); });
        QTRY_COMPARE(EngineAsked::count, 2);
        opening.dismiss();
        gate->release();
        QTRY_COMPARE(seen.size(), 1);
        linger();
        // Only the newest answer landed: the amounts in ranges, never the two channels.
        QCOMPARE(seen, QStringList{QStringLiteral("in ranges")});
        // Sees the blocking job through to its end before the test is left.
        await(held);
    }

    void states()
    {
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, QStringLiteral("cities.csv"), "city,amount\nParis,3\nOslo,4\nParis,5\n");
        OpenSheet s(*m_engine, path, QStringLiteral("cities_%1").arg(++m_tables));
        // Stores the starting chart as the sheet's own, so it still names the city column after
        // that column is deleted.
        s->setChart(Chart::effective(*s.sheet));
        // Made but not shown yet, so the state before any answer can be looked at without racing
        // the engine.
        auto pane = std::make_unique<ChartPane>(*s.sheet, m_none);
        // Before any answer: the progress bar, an empty second line, no order, no picture.
        QCOMPARE(pane->stateText(), QString());
        QCOMPARE(pane->heading()->sentence()->text(), QStringLiteral(" "));
        QVERIFY(!pane->heading()->pictureButton()->isEnabled());
        pane->resize(1000, ChartPane::height);
        pane->show();
        QVERIFY(settled(*pane));
        QVERIFY(pane->plot());
        QVERIFY(pane->heading()->pictureButton()->isEnabled());
        QVERIFY(pane->heading()->orderButton()->isVisible());
        QCOMPARE(pane->heading()->title()->text(), QStringLiteral("Sum of amount by city"));

        // No rows on show: nothing to chart.
        QSignalSpy loaded(pane.get(), &ChartPane::loaded);
        // No row has Rome, so the answer comes back without groups. That is no failure, but a
        // state with its own words and with nothing to make a picture of.
        s->setFilters(
            {Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Rome"))});
        s->refresh();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(pane->stateText(), QStringLiteral("Nothing to chart in the rows on show"));
        QVERIFY(!pane->heading()->pictureButton()->isEnabled());
        QVERIFY(!pane->picture());
        s->setFilters({});
        s->refresh();
        // The full rows must be back before the column is deleted, so that the empty state isn't
        // mistaken for the one looked for next.
        QVERIFY(loaded.wait(10000));

        // The group column deleted: the pane says so until a column that is there is chosen.
        QVERIFY(await(s->deleteColumn(0)));
        QTRY_COMPARE(pane->stateText(), QStringLiteral("That column is no longer there."));
        // The button goes on naming the lost column, so the person can see which one is meant.
        QCOMPARE(pane->heading()->groupButton()->text(), QStringLiteral("by city"));
        choose(*s.sheet, [](ChartSetup &setup) { setup.group = QStringLiteral("amount"); });
        QTRY_VERIFY(pane->plot() && pane->plot()->isVisible());
        QVERIFY(!pane->failed());
    }

    void picture_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("light") << false << QColor(Qt::white);
        // The expected dark ground, a grey of 31 in all three channels. It is compared exactly
        // with a corner pixel.
        QTest::newRow("dark") << true << QColor(31, 31, 31);
    }
    void picture()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, ground);
        ChartSheet s = regions(QStringLiteral("report.final.csv"));
        byRegion(*s);
        auto pane = shown(*s, m_none);
        // Set before the answer arrives. The picture takes its ground from the pane's palette.
        pane->setPalette(dark ? darkPalette() : lightPalette());
        QVERIFY(settled(*pane));
        const std::optional<QImage> image = pane->picture();
        QVERIFY(image);
        // The picture has a fixed size, whatever the pane's own, which is 1000 wide here.
        QCOMPARE(image->size(), QSize(1920, 1080));
        // A pixel this close to the corner lies in the margin, where nothing but the ground is
        // painted.
        QCOMPARE(image->pixelColor(4, 4), ground);
        // The title is drawn in the appearance's own label colour near the top left.
        bool inked = false;
        // Looks for a first pixel that isn't ground in the box where the title stands, and stops
        // both loops as soon as there is one.
        for (int x = 52; x < 400 && !inked; ++x)
            for (int y = 52; y < 100 && !inked; ++y)
                inked = image->pixelColor(x, y) != ground;
        QVERIFY(inked);
        const std::optional<QByteArray> png = ChartPane::png(*image);
        QVERIFY(png);
        QCOMPARE(QImage::fromData(*png).size(), QSize(1920, 1080));
        // Just the last extension is taken off, so the dot within "report.final" stays.
        QCOMPARE(pane->suggestedName(), QStringLiteral("report.final sum of amount by region.png"));
    }

    void savingAndCopying()
    {
        TestModel m;
        // A slash in the title would read as a folder in a file name, so the suggested name has a
        // space in its place.
        ChartSheet s = regions(QStringLiteral("a/b.csv"));
        byRegion(*s);
        auto pane = shown(*s, m.dialogs);
        QVERIFY(settled(*pane));
        QCOMPARE(pane->suggestedName(), QStringLiteral("a b sum of amount by region.png"));

        const QString file = m.dir.filePath(QStringLiteral("chart.png"));
        // The test's dialogs answer a save panel with the next path in saves and note what was
        // asked for in savePanels.
        m.dialogs.saves.push_back(file);
        await(pane->save());
        QCOMPARE(m.dialogs.savePanels.size(), 1);
        QCOMPARE(m.dialogs.savePanels.first().extensions, QStringList{QStringLiteral("png")});
        QCOMPARE(WidgetDialogs::saveFilter(m.dialogs.savePanels.first()),
                 QStringLiteral("PNG Images (*.png)"));
        QCOMPARE(QImage(file).size(), QSize(1920, 1080));

        // The folder doesn't exist, so writing fails. The failure has to reach the sheet as an
        // error the person can read, with the reason after the colon.
        m.dialogs.saves.push_back(m.dir.filePath(QStringLiteral("no/such/folder/chart.png")));
        await(pane->save());
        QVERIFY(s->error());
        QVERIFY2(s->error()->startsWith(QStringLiteral("The chart couldn't be saved: ")),
                 qPrintable(*s->error()));

        pane->copyPicture();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1920, 1080));
    }

    void headingChangesTheSetup()
    {
        ChartSheet s = regions();
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        ChartHeading *heading = pane->heading();
        QVERIFY(!s->chart());
        // Triggers the item with this title, as choosing it would, without opening the menu. An
        // item one level down is named "menu>item", such as "Average of>amount". False when there
        // is none, so a renamed item fails the check and doesn't pass unnoticed.
        auto pick = [](QMenu *menu, const QString &title) {
            for (QAction *action : menu->actions()) {
                if (action->text() == title) {
                    action->trigger();
                    return true;
                }
                if (action->menu())
                    for (QAction *inner : action->menu()->actions())
                        if (action->text() + u'>' + inner->text() == title) {
                            inner->trigger();
                            return true;
                        }
            }
            return false;
        };
        // The first change stores the whole starting setup with it.
        QVERIFY(pick(heading->measureMenu(), QStringLiteral("Average of>amount")));
        QCOMPARE(s->chart()->measure, Measure::average);
        QCOMPARE(s->chart()->group, s->startingChart().group);
        QVERIFY(pick(heading->measureMenu(), QStringLiteral("Rows: how many")));
        // Counting rows clears the value column but leaves the measure stored, so average is still
        // there though the button reads "Rows".
        QCOMPARE(s->chart()->value, std::nullopt);
        QCOMPARE(s->chart()->measure, Measure::average);
        QTRY_COMPARE(heading->measureButton()->text(), QStringLiteral("Rows"));

        // A stored donut goes back to automatic with a split; the split menu never offers
        // the group column.
        heading->shapeButton(Kind::donut)->click();
        QCOMPARE(s->chart()->kind, Kind::donut);
        QMenu *splits = heading->splitMenu();
        QStringList offered;
        for (QAction *action : splits->actions())
            offered.append(action->text());
        // The empty text is the separator under "Not Split". After it come the sheet's columns in
        // their own order, less the one that is the group.
        QStringList others{QStringLiteral("Not Split"), QString()};
        for (const ColumnInfo &column : s->base().columns)
            if (column.name != s->chart()->group)
                others.append(column.name);
        QCOMPARE(offered, others);
        QVERIFY(pick(splits, QStringLiteral("amount")));
        // An empty kind means the automatic shape. The split took the place of the stored donut.
        QCOMPARE(s->chart()->kind, std::nullopt);
        QCOMPARE(s->chart()->split, QStringLiteral("amount"));
        // The other way round nothing is lost: choosing the donut leaves the stored split as it
        // is.
        heading->shapeButton(Kind::donut)->click();
        QCOMPARE(s->chart()->split, QStringLiteral("amount"));

        // Choosing a group, even the same one, goes back to the automatic shape.
        QVERIFY(pick(heading->groupMenu(), QStringLiteral("region")));
        QCOMPARE(s->chart()->kind, std::nullopt);
        // The automatic shape is the one shown as chosen; clicking it stores it.
        QTRY_VERIFY(pane->data() && pane->data()->points.size() == 9);
        heading->refresh();
        QVERIFY(heading->shapeButton(Kind::bar)->isEnabled());
        heading->shapeButton(Kind::bar)->click();
        QCOMPARE(s->chart()->kind, Kind::bar);

        heading->orderButton()->click();
        QVERIFY(s->chart()->byName);
        // Closing hides the chart and keeps its setup, so it opens again as it was left.
        heading->closeButton()->click();
        QVERIFY(!s->showsChart());
        QCOMPARE(s->chart()->kind, Kind::bar);
    }

    // The group, split and measure menus of a table of 3,000 columns stay on the screen,
    // scroll, and take typed letters to the column named by them: the last one can be picked.
    void longColumnMenusReachTheirLastColumn_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("group") << "group";
        QTest::newRow("split") << "split";
        QTest::newRow("sum of") << "sum";
    }
    void longColumnMenusReachTheirLastColumn()
    {
        QFETCH(QString, menu);
        // 3,001 columns in all: "name" and then c0000 to c2999. The numbers are filled up to four
        // digits, so no name is the beginning of another.
        QStringList columns{QStringLiteral("'x' AS name")};
        for (int at = 0; at < 3000; ++at)
            columns.append(QStringLiteral("%1 AS c%2").arg(at).arg(at, 4, 10, QChar(u'0')));
        ChartSheet s(*m_engine, QStringLiteral("pane_%1").arg(++m_tables),
                     QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        const int interval = QApplication::keyboardInputInterval();
        // Typed letters add up to one search as long as they follow each other within this
        // interval. Ten seconds keep "c2999" together on a slow machine, where a pause would start
        // the search afresh. The interval is application-wide, so it is put back.
        QApplication::setKeyboardInputInterval(10000);
        auto restore =
            qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });

        ChartHeading *heading = pane->heading();
        QMenu *list = menu == QLatin1StringView("group")   ? heading->groupMenu()
                      : menu == QLatin1StringView("split") ? heading->splitMenu()
                                                           : nullptr;
        // The measure menu has its columns one level down, so the list to test is the menu under
        // "Sum of".
        if (!list) {
            QMenu *measures = heading->measureMenu();
            for (QAction *action : measures->actions())
                if (action->text() == QStringLiteral("Sum of"))
                    list = action->menu();
        }
        QVERIFY(list);
        // popup() returns at once, where exec() would hold the test until the menu was closed.
        list->popup(pane->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(list->isVisible());
        const QRect room = list->screen()->availableGeometry();
        QVERIFY2(room.contains(list->geometry()),
                 qPrintable(QStringLiteral("%1 x %2").arg(list->width()).arg(list->height())));
        QTest::keyClicks(list, QStringLiteral("c2999"));
        QVERIFY(list->activeAction());
        QCOMPARE(list->activeAction()->text(), QStringLiteral("c2999"));
        // The item picked is on show, past the first screenful.
        QVERIFY(list->actionGeometry(list->activeAction()).intersects(list->rect()));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        // With the menu closed by Return, the choice must be in the setup, in the field that
        // belongs to this menu.
        const ChartSetup setup = *s->chart();
        if (menu == QLatin1StringView("group"))
            QCOMPARE(setup.group, QStringLiteral("c2999"));
        else if (menu == QLatin1StringView("split"))
            QCOMPARE(setup.split, QStringLiteral("c2999"));
        else
            QCOMPARE(setup.value, QStringLiteral("c2999"));
    }

    // In the window as it first opens, with the inspector on, the chart's title and the
    // sentence under it read whole: the controls go under them when they leave too little room.
    void theHeadingReadsWholeInTheWindow()
    {
        TestModel m;
        // The inspector takes its width from the sheet, which leaves the chart's heading less
        // room.
        m->setShowsInspector(true);
        MainWindow window{*m.model};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1180, 720));
        QByteArray bytes = "name,latitude,longitude,elevation\n";
        // Sixty rows over twenty names, so each airport comes three times. Row 23, for example,
        // reads "Airport 3,43.5,-73.25,161".
        for (int at = 0; at < 60; ++at)
            bytes += "Airport " + QByteArray::number(at % 20) + ",4" + QByteArray::number(at % 10) +
                     ".5,-7" + QByteArray::number(at % 10) + ".25," + QByteArray::number(at * 7) +
                     '\n';
        auto opening = m->openFile(m.file(QStringLiteral("airports.csv"), bytes), true, false);
        Sheet *sheet = await(std::move(opening));
        QVERIFY(sheet);
        ChartSetup setup;
        setup.group = QStringLiteral("name");
        setup.value = QStringLiteral("latitude");
        setup.kind = Kind::bar;
        sheet->setChart(setup);
        sheet->setShowsChart(true);
        QTRY_VERIFY(window.sheetArea()->chartPane());
        ChartPane *pane = window.sheetArea()->chartPane();
        QVERIFY(settled(*pane));
        QTRY_VERIFY(pane->data());
        ChartHeading *heading = pane->heading();
        // Before the answer the sentence is a single space, so more than one character means the
        // real text is in place.
        QTRY_VERIFY(heading->sentence()->text().size() > 1);
        // Lets the layout catch up with the new text before widths are read.
        QCoreApplication::processEvents();
        const QLabel *title = heading->title();
        QCOMPARE(title->text(), QStringLiteral("Sum of latitude by name"));
        // A label narrower than its text would cut it.
        QVERIFY2(title->width() >= QFontMetricsF(title->font()).horizontalAdvance(title->text()),
                 qPrintable(QString::number(title->width())));
        const QLabel *sentence = heading->sentence();
        // Works out how high the sentence gets when wrapped at the label's own width. The height
        // of 10000 is there so as not to limit it.
        const QRect needed = QFontMetrics(sentence->font())
                                 .boundingRect(QRect(0, 0, sentence->width(), 10000),
                                               Qt::TextWordWrap, sentence->text());
        QVERIFY2(needed.height() <= sentence->height(),
                 qPrintable(QStringLiteral("%1 wide, %2 of %3 tall")
                                .arg(sentence->width())
                                .arg(needed.height())
                                .arg(sentence->height())));
        // Every control is still on the pane.
        for (QToolButton *button : {heading->measureButton(), heading->groupButton(),
                                    heading->splitButton(), heading->closeButton()})
            QVERIFY(
                pane->rect().contains(QRect(button->mapTo(pane, QPoint(0, 0)), button->size())));
    }

    // Charting a column of names counts its rows by them, whatever number column the default
    // would measure.
    void chartingATextColumnCountsRows()
    {
        ChartSheet s(*m_engine, QStringLiteral("pane_%1").arg(++m_tables),
                     QStringLiteral("SELECT 'airport ' || i AS name, 40.0 + i AS latitude "
                                    "FROM range(5) t(i)"));
        // Passing a column charts the sheet by it. The latitude is there as a number column that
        // could be summed, and must not be.
        s->chart(s->base().columns.first());
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        QCOMPARE(Chart::title(*s, pane->data()), QStringLiteral("Rows by name"));
        QCOMPARE(pane->heading()->measureButton()->text(), QStringLiteral("Rows"));
    }

    void summaryHeading()
    {
        // One row for each column described, as a summary sheet has it. max is a number column
        // too, yet the measure menu checked below doesn't offer it.
        ChartSheet s(*m_engine, QStringLiteral("pane_%1").arg(++m_tables),
                     QStringLiteral("SELECT * FROM (VALUES ('a', 3, 10.0, 4), ('b', 5, 0.0, 4)) "
                                    "t(column_name, approx_unique, null_percentage, max)"),
                     Sheet::Kind::summary, QStringLiteral("Summary of t"));
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        ChartHeading *heading = pane->heading();
        QVERIFY(!heading->splitButton()->isVisible());
        QCOMPARE(heading->groupButton()->text(), QStringLiteral("by column"));
        QCOMPARE(heading->measureButton()->text(), QStringLiteral("Different values"));
        QStringList entries;
        for (QAction *action : heading->measureMenu()->actions())
            entries.append(action->text());
        QCOMPARE(entries, (QStringList{QStringLiteral("Rows: how many"), QString(),
                                       QStringLiteral("Different values"),
                                       QStringLiteral("Empty cells, %")}));
        heading->measureMenu()->actions().last()->trigger();
        QCOMPARE(s->chart()->value, QStringLiteral("null_percentage"));
        // Each name has a single row here, so the sum is just the value itself.
        QCOMPARE(s->chart()->measure, Measure::sum);
        QTRY_COMPARE(heading->title()->text(), QStringLiteral("Empty cells, % in each column"));
    }

    void shotAfterALoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        ChartSheet s = regions();
        byRegion(*s);
        // Set before the pane is made, so the first load finds it and writes the picture to the
        // path.
        Settings::shared().setLaunchArguments({QStringLiteral("-renderChartShot"), path});
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        Settings::shared().setLaunchArguments({});
        // Read straight after settling: the picture is written along with the load, at the same
        // size as a saved one.
        QCOMPARE(QImage(path).size(), QSize(1920, 1080));
    }

    void pointingAtGroups()
    {
        ChartSheet s = regions();
        byRegion(*s);
        // A fixed shape, so the bands run from left to right whatever the automatic choice would
        // be.
        choose(*s, [](ChartSetup &setup) { setup.kind = Kind::column; });
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        auto *plot = qobject_cast<BarsPlot *>(pane->plot());
        QVERIFY(plot);
        // The plot area is empty until the chart has been laid out, and the places below are
        // reckoned from it.
        QTRY_VERIFY(!plot->plotArea().isEmpty());
        const QRectF area = plot->plotArea();
        const double band = area.width() / 9;
        // A QChartView is a scroll area, and mouse moves reach it through its viewport.
        QWidget *view = plot->findChild<QChartView *>()->viewport();
        // The third band from the left: the engine puts the largest first, r9 … r1.
        const QPointF third(area.left() + band * 2.5, area.center().y());
        // The event is made by hand and sent straight to the view, so the real pointer plays no
        // part.
        QMouseEvent move(QEvent::MouseMove, third, view->mapToGlobal(third), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QCOMPARE(pane->pointed(), QStringLiteral("r7"));
        QVERIFY(plot->readOut());
        // r7 adds up to 511, and 511 of the total 2970 is 17.2%.
        QCOMPARE(plot->readOut()->texts(), (QStringList{QStringLiteral("r7"), QStringLiteral("511"),
                                                        QStringLiteral("17.2%")}));
        // Out past the plot's leading edge: nothing.
        QCOMPARE(plot->labelAt(QPointF(area.left() - 1, area.center().y())), std::nullopt);
        // Half a pixel inside the right edge is still the ninth band. r1 has the smallest sum by
        // far, yet a point high above its column names it: the band counts, not the column drawn
        // in it.
        QCOMPARE(plot->labelAt(QPointF(area.right() - 0.5, 10)), QStringLiteral("r1"));
        // Leaving has to clear both the pointed group and its read-out, or they would stay on show
        // with no pointer there.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(plot->findChild<QChartView *>(), &leave);
        QCOMPARE(pane->pointed(), std::nullopt);
        QVERIFY(!plot->readOut());
    }

    void sweep()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sweep.txt"));
        ChartSheet s = regions();
        byRegion(*s);
        choose(*s, [](ChartSetup &setup) { setup.kind = Kind::column; });
        {
            // Without the setting nothing is swept or written.
            auto pane = shown(*s, m_none);
            QVERIFY(settled(*pane));
            // Longer than the usual wait, to give a sweep that shouldn't start the time to write
            // its file.
            linger(700);
            QVERIFY(!QFile::exists(path));
        }
        Settings::shared().setLaunchArguments({QStringLiteral("-renderChartSweep"), path});
        auto pane = shown(*s, m_none);
        QVERIFY(settled(*pane));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
        Settings::shared().setLaunchArguments({});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The sweep went over the column chart, and each of the nine regions was named at least
        // once along the way.
        QCOMPARE(file.readAll(), QByteArray("column places 122 named 9 of 9\n"));
        // The sweep leaves no group pointed at when it is over.
        QCOMPARE(pane->pointed(), std::nullopt);
    }
};

TESSARY_TEST(ChartPaneTests);
#include "ChartPaneTests.moc"
