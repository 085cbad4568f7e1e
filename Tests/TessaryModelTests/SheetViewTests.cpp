/*
 * Opens sheets over a small CSV table in a real engine and checks what they show after sorts,
 * filters, searches and row lists. Most tests that read rows take a sheet from open(), change it,
 * call settle() so that the background refresh lands, and then read cells through the sheet's own
 * paging. Several end with broken(), which checks that the base table's rowids are still in order.
 * Tests about properties alone build a Sheet directly over a hand-made Relation. Stored defaults
 * and launch arguments live outside a sheet, so they have to be set before the sheet that reads
 * them is made.
 */
#include "Model/App/Settings.h"
#include "Platform/Defaults.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QSignalSpy>

// A sheet opened from a CSV file: its state, paging, filters, sorts, search and row lists,
// through the real engine.
class SheetViewTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    // Numbers the tables. Two sheets can be open on the one engine at once, as in newSheet, and
    // would collide under a shared table name.
    int m_tables = 0;

    // The OpenSheet constructor has already settled, so the sheet comes back at rest. The first
    // table is people_1, as the counter rises before use.
    OpenSheet open()
    {
        return OpenSheet(*m_engine, fixture(QStringLiteral("people.csv")),
                         QStringLiteral("people_%1").arg(++m_tables));
    }

private Q_SLOTS:
    void newSheet()
    {
        OpenSheet s = open();
        // With nothing sorted, filtered or hidden the sheet shows the base table itself and needs
        // no view table.
        QCOMPARE(s->shown(), s->base());
        QCOMPARE(s->version(), 0);
        QVERIFY(s->filtersOpen());
        QVERIFY(s->selection().isEmpty());
        QVERIFY(!s->error());
        QCOMPARE(s->base().rowCount, 6);
        QCOMPARE(s->slots(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(s->fileNames(), (QStringList{"id", "name", "city", "score"}));
        // This doesn't mean unsaved changes: it holds for an untouched file with "0 changes"
        // pending, and fails for a sheet without a path, as savingKinds checks.
        QVERIFY(s->modified());
        QCOMPARE(s->savingKind(), std::optional(Sheet::Saving::delimited));
        QCOMPARE(s->pending(), QStringLiteral("0 changes"));
        const QString id = s->identifier();
        // A UUID written with hyphens has 36 characters; without its four hyphens 32 are left.
        QCOMPARE(id.size(), 32);
        QVERIFY(!id.contains(u'-'));
        QCOMPARE(id, id.toLower());
        OpenSheet other = open();
        QVERIFY(other->identifier() != id);
        // The view table is named after the identifier, which keeps sheets on one engine from
        // writing over each other's views.
        QCOMPARE(other->viewTable(), QStringLiteral("_view_") + other->identifier());
    }

    void savingKinds_data()
    {
        // The kind and saving numbers stand for values of Sheet::Kind and Sheet::Saving.
        // Reordering either enum changes what these rows test, without a compile error.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isPart");
        QTest::addColumn<int>("saving"); // -1: none
        QTest::addColumn<bool>("json");
        QTest::newRow("CSV in capitals") << 0 << "/d/A.CSV" << false << 0 << false;
        QTest::newRow("compressed CSV") << 0 << "/d/a.csv.gz" << false << -1 << false;
        QTest::newRow("JSON Lines") << 0 << "/d/a.jsonl" << false << 1 << true;
        // Being part of a file rules out saving, while the path still makes the sheet JSON: isPart
        // touches the first answer and not the second.
        QTest::newRow("a list inside JSON") << 0 << "/d/a.json" << true << -1 << true;
        QTest::newRow("Parquet") << 0 << "/d/a.pq" << false << 2 << false;
        QTest::newRow("workbook") << 0 << "/d/a.xlsm" << false << 3 << false;
        QTest::newRow("query result") << 1 << "" << false << -1 << false;
        QTest::newRow("summary") << 2 << "" << false << -1 << false;
    }
    void savingKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(bool, isPart);
        QFETCH(int, saving);
        QFETCH(bool, json);
        // The relation names a table that isn't created here. That is enough because the checks
        // below read properties and no rows.
        Sheet sheet({.kind = Sheet::Kind(kind),
                     .title = QStringLiteral("t"),
                     .url = path.isEmpty() ? std::nullopt : std::optional(path),
                     .base = Relation{QStringLiteral("none"), {}, 0},
                     .engine = *m_engine,
                     .isPart = isPart});
        QCOMPARE(sheet.savingKind() ? int(*sheet.savingKind()) : -1, saving);
        QCOMPARE(sheet.isJSON(), json);
        // The relation has no columns, so column 0 can't be edited even where the file kind can be
        // saved.
        QVERIFY(!sheet.canEdit(0));
        // Without a path there is no file date to tell and no key to store a frozen count under.
        if (path.isEmpty()) {
            QVERIFY(!sheet.modified());
            QVERIFY(!sheet.frozenKey());
        }
    }

    void keptOptions()
    {
        const QString path = QStringLiteral("/data//two/a.csv");
        QCOMPARE(Sheet::keptOptions(path), ReadOptions());
        ReadOptions options;
        options.delimiter = QStringLiteral(";");
        options.header = false;
        Sheet::keep(options, path);
        QCOMPARE(Sheet::keptOptions(path), options);
        // The path is used as it is written: options kept under the double slash aren't found
        // under the cleaned path.
        QCOMPARE(Sheet::keptOptions(QStringLiteral("/data/two/a.csv")), ReadOptions());
        // A stored value that isn't readable JSON gives the default options instead of an error.
        Defaults::standard().setValue(QStringLiteral("readOptions:/x.csv"), QStringLiteral("{no"));
        QCOMPARE(Sheet::keptOptions(QStringLiteral("/x.csv")), ReadOptions());
        Defaults::standard().remove(QStringLiteral("readOptions:") + path);
    }

    void optionsOfAFileSheet()
    {
        const QString path = writeFile(m_dir, QStringLiteral("semi.csv"), "a;b\n1;2\n");
        ReadOptions options;
        options.delimiter = QStringLiteral(";");
        // Kept before the sheet is made, so that the sheet can find them under its path.
        Sheet::keep(options, path);
        const Relation relation =
            await(m_engine->importFile(path, QStringLiteral("semi"), options));
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = QStringLiteral("semi.csv"),
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        QCOMPARE(sheet.options(), options);
        // The same relation without a path has nothing to look options up by and reports the
        // defaults, not the semicolon its table was read with.
        Sheet query({.kind = Sheet::Kind::query,
                     .title = QStringLiteral("q"),
                     .base = relation,
                     .engine = *m_engine});
        QCOMPARE(query.options(), ReadOptions());
    }

    void frozenCounts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("frozen");
        QTest::addColumn<int>("after"); // the stored value afterwards
        // At least one column stays unfrozen: 5 stored with 3 columns gives 2, and the clamped 2
        // is written back.
        QTest::newRow("clamped to the columns") << "f.csv" << 5 << 3 << 2 << 2;
        // One column leaves nothing to freeze, so 0 is used, but the stored 5 isn't overwritten.
        QTest::newRow("one column leaves the store") << "f.csv" << 5 << 1 << 0 << 5;
        QTest::newRow("a workbook sheet's own key") << "f.csv › Two" << 1 << 3 << 1 << 1;
    }
    void frozenCounts()
    {
        QFETCH(QString, title);
        QFETCH(int, stored);
        QFETCH(int, columns);
        QFETCH(int, frozen);
        QFETCH(int, after);
        const QString path = m_dir.filePath(QStringLiteral("f.csv"));
        // A title equal to the file name uses the path alone. Another title is appended after "#",
        // here "#f.csv › Two", so sheets of one workbook keep separate counts.
        const QString key = QStringLiteral("frozen:") + path +
                            (title == QLatin1StringView("f.csv") ? QString() : u'#' + title);
        Defaults::standard().setValue(key, stored);
        Relation relation{QStringLiteral("f"), {}, 0};
        for (int i = 0; i < columns; ++i)
            relation.columns.append({QStringLiteral("c%1").arg(i), QStringLiteral("VARCHAR")});
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = title,
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        QCOMPARE(sheet.frozenKey(), std::optional(key));
        QCOMPARE(sheet.frozen(), frozen);
        QCOMPARE(Defaults::standard().integer(key), after);
        // The number is stored as given: 3 is written even in the rows with one or three columns.
        sheet.setFrozen(3);
        QCOMPARE(Defaults::standard().integer(key), 3);
        // Zero removes the entry instead of storing a 0.
        sheet.setFrozen(0);
        QVERIFY(!Defaults::standard().contains(key));
        Defaults::standard().remove(key);
    }

    void frozenUntouchedInAutomation()
    {
        const QString path = m_dir.filePath(QStringLiteral("g.csv"));
        const QString key = QStringLiteral("frozen:") + path;
        Defaults::standard().setValue(key, 2);
        // Set before the sheet is made. With this argument the stored 2 is neither applied, so
        // frozen() is 0, nor replaced by the setFrozen(1) below.
        Settings::shared().setLaunchArguments(
            {QStringLiteral("-renderWindow"), QStringLiteral("main")});
        Relation relation{QStringLiteral("g"),
                          {{QStringLiteral("a"), QStringLiteral("VARCHAR")},
                           {QStringLiteral("b"), QStringLiteral("VARCHAR")},
                           {QStringLiteral("c"), QStringLiteral("VARCHAR")}},
                          0};
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = QStringLiteral("g.csv"),
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        QCOMPARE(sheet.frozen(), 0);
        sheet.setFrozen(1);
        QCOMPARE(Defaults::standard().integer(key), 2);
        // Settings are shared by the whole process, so later sheets would go on ignoring their
        // stored counts without this.
        Settings::shared().setLaunchArguments({});
        Defaults::standard().remove(key);
    }

    void pagesFiltersSortsSearches()
    {
        OpenSheet s = open();
        QCOMPARE(s.shownColumn(1), (QStringList{"Ada", "Ben", "Cleo", "Dan", "Eve", "Finn"}));
        // Asking past the end gives a short page: from row 4 of six, 200 wanted rows yield two.
        QCOMPARE(await(s->page(4, 200)).size(), size_t(2));

        // The false means descending. Setting sorts starts a refresh by itself, which is why
        // busy() holds at once, before the event loop runs.
        s->setSorts({{QStringLiteral("score"), false}});
        QVERIFY(s->busy());
        settle(*s.sheet);
        QCOMPARE(s->version(), 1);
        QCOMPARE(s->shown().name, s->viewTable());
        QCOMPARE(s->shown().rowCount, 6);
        QVERIFY(s->seconds());
        QCOMPARE(s.shownColumn(1), (QStringList{"Cleo", "Ada", "Eve", "Ben", "Finn", "Dan"}));

        // setFilters replaces the whole list, so the new filter is added to a copy of the present
        // one.
        QList<Filter> filters = s->filters();
        filters.append(
            Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Paris")));
        s->setFilters(filters);
        s->refresh();
        settle(*s.sheet);
        // The sort still applies under the filter: file order would put Ada before Cleo.
        QCOMPARE(s.shownColumn(1), (QStringList{"Cleo", "Ada"}));
        QVERIFY(s->isFiltered());
        QCOMPARE(s->activeFilters(), 1);

        s->removeFilter(s->filters().first().id);
        QCOMPARE(s->filters().size(), 1); // a fresh empty row on the first column
        QCOMPARE(s->filters().first().column, QStringLiteral("id"));
        settle(*s.sheet);
        s->setSorts({});
        settle(*s.sheet);
        // With no filter or sort left the sheet goes back to the base table instead of keeping a
        // view of all six rows.
        QCOMPARE(s->shown(), s->base());
        const qint64 version = s->version();
        s->refresh();
        QCOMPARE(s->version(), version); // clearing again raises nothing

        s->setSearch(QStringLiteral("  oslo "));
        s->applySearch();
        settle(*s.sheet);
        QCOMPARE(s->searched(), QStringLiteral("oslo"));
        QCOMPARE(s.shownColumn(1), (QStringList{"Ben", "Eve"}));
        // asked() is compared, not version(), because it shows a request at once, while the
        // version moves when an answer lands. Both texts trim to "oslo", so no request is made.
        const qint64 asked = s->asked();
        s->setSearch(QStringLiteral("  oslo  "));
        s->applySearch();
        QCOMPARE(s->asked(), asked);
        QCOMPARE(s.broken(), QString());
    }

    void newerRefreshWins()
    {
        OpenSheet s = open();
        s->setSorts({{QStringLiteral("name"), false}});
        // Set without settling in between, so the first sort is still unanswered when the second
        // replaces it.
        s->setSorts({{QStringLiteral("name"), true}});
        settle(*s.sheet);
        QCOMPARE(s->version(), 1); // the older answer was dropped
        QVERIFY(!s->busy());
        QCOMPARE(s.shownColumn(1).first(), QStringLiteral("Ada"));
        QCOMPARE(s.broken(), QString());
    }

    void brokenPattern()
    {
        OpenSheet s = open();
        // An unclosed group can't be compiled as a regex. The failure ends up in error(), and the
        // rows on show stay those of the base table.
        s->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::matches, QStringLiteral("("))});
        s->refresh();
        settle(*s.sheet);
        QVERIFY(s->error());
        QVERIFY2(s->error()->startsWith(QStringLiteral("That regex can't be read: ")),
                 qPrintable(*s->error()));
        QCOMPARE(s->shown(), s->base());
        s->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::matches, QStringLiteral("^[AB]"))});
        s->refresh();
        settle(*s.sheet);
        QVERIFY(!s->error());
        // The good pattern clears the error and matches Ada and Ben.
        QCOMPARE(s->shown().rowCount, 2);
        QCOMPARE(s.broken(), QString());
    }

    void headerClicks()
    {
        OpenSheet s = open();
        s->sortAlso(QStringLiteral("city"));
        s->sortAlso(QStringLiteral("name"));
        QCOMPARE(s->sorts(), (QList<Sort>{{"city", true}, {"name", true}}));
        // Repeated clicks take a column from ascending to descending to unsorted. While it is
        // sorted it keeps its place, so city stays ahead of name when it flips.
        s->sortAlso(QStringLiteral("city"));
        QCOMPARE(s->sorts(), (QList<Sort>{{"city", false}, {"name", true}}));
        s->sortAlso(QStringLiteral("city"));
        QCOMPARE(s->sorts(), (QList<Sort>{{"name", true}}));
        // Lets any refresh the sorts started end while the sheet and its engine still exist.
        settle(*s.sheet);
    }

    void filterRows()
    {
        OpenSheet s = open();
        QSignalSpy wanted(s.sheet.get(), &Sheet::filtersWanted);
        s->focusFilter();
        QVERIFY(!wanted.isEmpty());
        QCOMPARE(s->filters().size(), 1);
        QCOMPARE(s->filterFocus(), std::optional(s->filters().first().id));
        s->addFilter(QStringLiteral("city"));
        QCOMPARE(s->filters().size(), 2);
        QCOMPARE(s->filters().last().column, QStringLiteral("city"));
        QCOMPARE(s->filterFocus(), std::optional(s->filters().last().id));
        Sheet empty({.kind = Sheet::Kind::query,
                     .title = QStringLiteral("q"),
                     .base = Relation{QStringLiteral("none"), {}, 0},
                     .engine = *m_engine});
        // A filter row needs a column to start on; this relation has none, so no row is added.
        empty.addFilter(std::nullopt);
        QVERIFY(empty.filters().isEmpty());
    }

    void keepAndHide()
    {
        OpenSheet s = open();
        // Neighbouring positions are joined into ranges that include both ends: 2, 3, 4 become 2
        // to 4, and a lone 7 becomes 7 to 7.
        QCOMPARE(Sheet::ranges({2, 3, 4, 7}), (QList<Engine::RowRange>{{2, 4}, {7, 7}}));
        await(s->keepOnly({1, 2, 3, 5}));
        settle(*s.sheet);
        QCOMPARE(s->keptRows(), std::optional<qint64>(4));
        QCOMPARE(s.shownColumn(1), (QStringList{"Ben", "Cleo", "Dan", "Finn"}));
        // Positions count in the rows now on show, not in the file: 0 and 3 of Ben, Cleo, Dan,
        // Finn are Ben and Finn.
        await(s->keepOnly({0, 3}));
        settle(*s.sheet);
        QCOMPARE(s->keptRows(), std::optional<qint64>(2));
        QCOMPARE(s.shownColumn(1), (QStringList{"Ben", "Finn"}));
        s->showAllRows();
        settle(*s.sheet);
        QCOMPARE(s->shown(), s->base());
        await(s->hide({0, 1, 2}));
        settle(*s.sheet);
        // Hiding adds up. The first call leaves Dan, Eve, Finn, so 0 and 1 are now Dan and Eve,
        // and 3 + 2 rows are hidden. Without the settle before it the positions would refer to the
        // earlier rows.
        await(s->hide({0, 1}));
        settle(*s.sheet);
        QCOMPARE(s->hiddenRows(), 5);
        QCOMPARE(s.shownColumn(1), (QStringList{"Finn"}));
        QCOMPARE(s.broken(), QString());
        s->showAllRows();
        settle(*s.sheet);
        const qint64 asked = s->asked();
        s->showAllRows();
        // Nothing is hidden or kept any more, so no new refresh is asked for.
        QCOMPARE(s->asked(), asked);
    }

    void keepWaitsForARefreshInFlight()
    {
        // Positions picked on the rows in file order; a sort lands before they are read.
        OpenSheet s = open();
        // Descending names put Finn at position 0, where Ada was picked. Keeping position 0 after
        // the sort would keep the wrong row.
        s->setSorts({{QStringLiteral("name"), false}});
        QVERIFY(s->busy());
        // Asked while the sort runs: the rows the positions were picked in are gone.
        auto keeping = s->keepOnly({0});
        // Waiting runs the event loop: the sort lands first, and keepOnly then finds other rows on
        // show and gives up with the error below.
        await(std::move(keeping));
        settle(*s.sheet);
        QVERIFY(!s->keptRows());
        QCOMPARE(s->error(), std::optional(QStringLiteral("The rows on show changed before that "
                                                          "could be done. Nothing was changed.")));
        QCOMPARE(s.broken(), QString());
    }
};

// The class is declared in a .cpp file, so its Q_OBJECT code comes from the .moc include that
// follows.
TESSARY_TEST(SheetViewTests);
#include "SheetViewTests.moc"
