#include "EngineHold.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QSignalSpy>

#include <algorithm>

// A sorted or filtered view shows its first rows before its table is built, and the table
// built behind them puts the rows at the same positions, through the real engine and sheet.
class ViewBuildTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    int m_tables = 0;

    static constexpr int generated = 1500;
    // The rows a sheet reads ahead of its view table.
    static constexpr int leading = 200;

    // id, k = id % 7 (ties everywhere), a label that is empty on every fifth row, and a
    // number on every tenth row only.
    OpenSheet open()
    {
        const QString path = writeFile(m_dir, QStringLiteral("rows.csv"), "id\n0\n");
        return OpenSheet(*m_engine, QStringLiteral("rows_%1").arg(++m_tables),
                         QStringLiteral("SELECT range AS id, range % 7 AS k, CASE WHEN range % 5 "
                                        "= 0 THEN NULL ELSE 'v' || (range % 11) END AS label, "
                                        "CASE WHEN range % 10 = 0 THEN range END AS sparse FROM "
                                        "range(%1)")
                             .arg(generated),
                         path);
    }

    static std::optional<QString> label(int id)
    {
        if (id % 5 == 0)
            return std::nullopt;
        return QStringLiteral("v") + QString::number(id % 11);
    }

    // The row edited in below: its cells as the generated rows would have them, k = 2 and
    // label v3, so it ties with the table's own rows.
    static constexpr int inserted = 5063;

    // The ids in row order: as generated, or after edits() removed three rows and put one in
    // the middle.
    static QList<int> rowOrder(bool edited)
    {
        QList<int> ids;
        for (int id = 0; id < generated; ++id)
            if (!edited || id < 3 || id > 5)
                ids.append(id);
        if (edited)
            ids.insert(11, inserted);
        return ids;
    }

    // Row edits through the sheet: the table keeps its rowids and reads through its map.
    static void edits(Sheet &sheet)
    {
        QVERIFY(await(sheet.deleteRows(QList<qint64>{3, 4, 5})));
        sheet.setSelection({10});
        QVERIFY(await(sheet.addRow(false)));
        const QStringList cells = {QString::number(inserted), QStringLiteral("2"),
                                   QStringLiteral("v3")};
        for (int column = 0; column < cells.size(); ++column)
            QCOMPARE(await(sheet.edit(11, column, cells[column])), std::optional(cells[column]));
        settle(sheet);
    }

    // Whether the table still reads through a map that differs from its rowids.
    bool mapped(const QString &table)
    {
        return await(m_engine->runMapped([&views = m_engine->views(), table](Connection &) {
            const RowMap *map = Engine::mapOf(table, views);
            return map && !map->isIdentity();
        }));
    }

    // The ids in the order a view of the sorts shows the rows the condition keeps: ties in
    // row order, empty labels last either way.
    static QStringList expected(const QList<Sort> &sorts,
                                const std::function<bool(int)> &keeps = {}, bool edited = false)
    {
        QList<int> ids;
        for (int id : rowOrder(edited))
            if (!keeps || keeps(id))
                ids.append(id);
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            for (const Sort &sort : sorts) {
                if (sort.column == QLatin1StringView("k")) {
                    if (a % 7 != b % 7)
                        return sort.ascending ? a % 7 < b % 7 : a % 7 > b % 7;
                    continue;
                }
                if (sort.column == QLatin1StringView("sparse")) {
                    if ((a % 10 == 0) != (b % 10 == 0))
                        return a % 10 == 0;
                    if (a % 10 == 0 && a != b)
                        return sort.ascending ? a < b : a > b;
                    continue;
                }
                const std::optional<QString> x = label(a), y = label(b);
                if (x == y)
                    continue;
                if (!x || !y)
                    return bool(x);
                return sort.ascending ? *x < *y : *x > *y;
            }
            return false;
        });
        QStringList texts;
        for (int id : ids)
            texts.append(QString::number(id));
        return texts;
    }

    // What the sheet shows when its first rows land, read as the grid reads a page.
    struct Landing {
        int versions = 0;
        bool busy = false;
        bool atOnce = false;
        Relation shown;
        Rows rows;
    };
    static void watch(Sheet &sheet, Landing &landing)
    {
        QObject::connect(&sheet, &Sheet::versionChanged, &sheet, [&sheet, &landing] {
            if (landing.versions++ > 0)
                return;
            landing.busy = sheet.busy();
            landing.shown = sheet.shown();
            auto reading = sheet.page(0, leading);
            landing.atOnce = reading.isReady();
            landing.rows = await(std::move(reading));
        });
    }

    bool exists(const QString &table)
    {
        return !await(m_engine->run([table](Connection &c) {
                    return c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                                 "table_name = ") +
                                  Engine::literal(table));
                })).empty();
    }

private Q_SLOTS:
    void firstRowsThenTheirTable_data()
    {
        QTest::addColumn<QList<Sort>>("sorts");
        QTest::addColumn<QList<Filter>>("filters");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("edited"); // rows deleted and one put in the middle first
        const auto has = [](const QString &part) {
            return [part](int id) { return label(id).value_or(QString()).contains(part); };
        };
        const QList<Sort> byK = {{QStringLiteral("k"), true}};
        QTest::newRow("ties, ascending")
            << byK << QList<Filter>() << QString() << expected(byK) << false;
        const QList<Sort> twoKeys = {{QStringLiteral("k"), false}, {QStringLiteral("label"), true}};
        QTest::newRow("two keys, the first descending")
            << twoKeys << QList<Filter>() << QString() << expected(twoKeys) << false;
        const QList<Sort> byLabel = {{QStringLiteral("label"), false}};
        QTest::newRow("empty values last")
            << byLabel << QList<Filter>() << QString() << expected(byLabel) << false;
        // Fewer than the first rows hold a value: the empty ones come into them.
        const QList<Sort> bySparse = {{QStringLiteral("sparse"), false}};
        QTest::newRow("empty values among the first rows")
            << bySparse << QList<Filter>() << QString() << expected(bySparse) << false;
        const QList<Filter> many = {
            Filter(QStringLiteral("label"), Filter::Operation::isNotEmpty, QString())};
        const auto labelled = [](int id) { return label(id).has_value(); };
        QTest::newRow("a filter past the first rows")
            << QList<Sort>() << many << QString() << expected({}, labelled) << false;
        QTest::newRow("a filter past the first rows, sorted")
            << byK << many << QString() << expected(byK, labelled) << false;
        const QList<Filter> few = {
            Filter(QStringLiteral("label"), Filter::Operation::equals, QStringLiteral("v3")),
            Filter(QStringLiteral("k"), Filter::Operation::equals, QStringLiteral("2"))};
        const auto v3AndTwo = [](int id) {
            return label(id) == QStringLiteral("v3") && id % 7 == 2;
        };
        QTest::newRow("a filter within the first rows")
            << QList<Sort>() << few << QString() << expected({}, v3AndTwo) << false;
        QTest::newRow("a search") << QList<Sort>() << QList<Filter>() << QStringLiteral("V10")
                                  << expected({}, has(QStringLiteral("v10"))) << false;
        // Ties and scans through the map of a table whose rows were edited in place.
        QTest::newRow("a sort after row edits")
            << byK << QList<Filter>() << QString() << expected(byK, {}, true) << true;
        QTest::newRow("a filter after row edits")
            << QList<Sort>() << few << QString() << expected({}, v3AndTwo, true) << true;
        // The row put in the middle comes among the first rows, which the table's own rows
        // fill past it.
        QTest::newRow("a filter past the first rows, after row edits")
            << QList<Sort>() << many << QString() << expected({}, labelled, true) << true;
        QTest::newRow("a filter past the first rows, sorted, after row edits")
            << byK << many << QString() << expected(byK, labelled, true) << true;
    }
    void firstRowsThenTheirTable()
    {
        QFETCH(QList<Sort>, sorts);
        QFETCH(QList<Filter>, filters);
        QFETCH(QString, search);
        QFETCH(QStringList, order);
        QFETCH(bool, edited);
        OpenSheet s = open();
        if (edited) {
            edits(*s.sheet);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(mapped(s.table));
        }
        const qint64 versions = s->version();
        Landing landing;
        watch(*s.sheet, landing);
        QSignalSpy counted(s.sheet.get(), &Sheet::counted);
        s->setFilters(filters);
        s->setSearch(search);
        if (sorts.isEmpty())
            s->refresh();
        else
            s->setSorts(sorts);
        settle(*s.sheet);

        // The first rows, answered before the table was there.
        QCOMPARE(landing.versions, 1);
        QVERIFY(landing.busy);
        QVERIFY(landing.atOnce);
        QCOMPARE(landing.shown.name, s->viewTable());
        QCOMPARE(firstColumn(landing.rows), order.mid(0, leading));
        // The table's own columns only, whatever it keeps hidden beside them.
        for (const Row &row : landing.rows)
            QCOMPARE(row.size(), size_t(4));
        const bool narrowed = !filters.isEmpty() || !search.isEmpty();
        const qint64 counting = narrowed && order.size() > leading ? leading : order.size();
        QCOMPARE(landing.shown.rowCount, counting);
        QCOMPARE(counted.size(), counting == order.size() ? 0 : 1);

        // The table built behind them: the same rows at the same positions, and all of them.
        QCOMPARE(s->version(), versions + 1);
        QCOMPARE(s->shown().rowCount, qint64(order.size()));
        QCOMPARE(firstColumn(await(s->page(0, generated))), order);
        QVERIFY(!s->error());
        // Neither read put the edited table back in row order.
        QCOMPARE(mapped(s.table), edited);
        QCOMPARE(s.broken(), QString());
    }

    // An edit at a position picked on the first rows lands on that row once the table is built.
    // A column added last or renamed moves no row, so the table keeps reading through its
    // map, and what is typed into it lands on the row typed into; a column added in the middle
    // writes the table again, in row order.
    // Rows pinned ahead of the first row edit: the map stands as the table's own order, the
    // edit then reads through it, and a table gone by then is no fault.
    void rowsPreparedAhead()
    {
        OpenSheet s = open();
        await(m_engine->prepareRows(s.table, s->originTable()));
        const bool made =
            await(m_engine->runMapped([&views = m_engine->views(), t = s.table](Connection &) {
                const RowMap *map = Engine::mapOf(t, views);
                return map && map->isIdentity();
            }));
        QVERIFY(made);
        QVERIFY(await(s->deleteRows(QList<qint64>{3})));
        settle(*s.sheet);
        QVERIFY(mapped(s.table));
        const QStringList ids = s.shownColumn(0);
        QCOMPARE(ids.mid(2, 3),
                 (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
        QCOMPARE(s.broken(), QString());
        await(m_engine->prepareRows(QStringLiteral("no_such_table"), QStringLiteral("no_origin")));
    }

    void columnsAddedLastOrRenamedKeepTheMap()
    {
        OpenSheet s = open();
        edits(*s.sheet);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(await(s->addColumn(3)));
        QVERIFY(mapped(s.table));
        QVERIFY(await(s->renameColumn(4, QStringLiteral("typed, \"here\""))));
        QVERIFY(await(s->renameColumn(0, QStringLiteral("ID"))));
        QVERIFY(mapped(s.table));
        // The pin is back, so no checkpoint moves a row.
        const Rows pins = await(m_engine->runMapped([table = s.table](Connection &c) {
            return c.rows(QStringLiteral("SELECT count(*)::VARCHAR FROM duckdb_indexes() WHERE "
                                         "table_name = %1")
                              .arg(Engine::literal(table)));
        }));
        QCOMPARE(pins.front().front(), std::optional(QStringLiteral("1")));
        QCOMPARE(await(s->edit(11, 4, QStringLiteral("typed"))),
                 std::optional(QStringLiteral("typed")));
        settle(*s.sheet);
        QVERIFY(mapped(s.table));
        const auto expect = [&](int typedAt) {
            const Rows rows = await(m_engine->page(s.table, 0, 20));
            QCOMPARE(rows.size(), size_t(20));
            QList<int> order = rowOrder(true);
            for (int r = 0; r < 20; ++r) {
                QCOMPARE(rows[r].size(), size_t(typedAt + 1));
                QCOMPARE(rows[r][0], std::optional(QString::number(order[r])));
                QCOMPARE(rows[r][typedAt],
                         r == 11 ? std::optional(QStringLiteral("typed")) : std::nullopt);
            }
        };
        expect(4);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(await(s->addColumn(0)));
        settle(*s.sheet);
        QVERIFY(!mapped(s.table));
        expect(5);
    }

    // A column moved after row edits writes the table again once, in row order with the
    // column in its new place: the rows and their cells stay where they were shown.
    void aColumnMovedAfterRowEdits()
    {
        OpenSheet s = open();
        edits(*s.sheet);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(await(s->moveColumn(0, 3)));
        settle(*s.sheet);
        QVERIFY(!mapped(s.table));
        const Rows rows = await(m_engine->page(s.table, 0, 20));
        QCOMPARE(rows.size(), size_t(20));
        const QList<int> order = rowOrder(true);
        for (int r = 0; r < 20; ++r) {
            QCOMPARE(rows[r].size(), size_t(4));
            QCOMPARE(rows[r][3], std::optional(QString::number(order[r])));
            QCOMPARE(rows[r][0], std::optional(QString::number(order[r] % 7)));
        }
        QCOMPARE(rows[11][1], std::optional(QStringLiteral("v3")));
    }

    void positionsPickedEarlyHold()
    {
        OpenSheet s = open();
        const QList<Sort> sorts = {{QStringLiteral("label"), true}};
        const QStringList order = expected(sorts);
        std::optional<QCoro::Task<Cell>> editing;
        connect(s.sheet.get(), &Sheet::versionChanged, s.sheet.get(), [&] {
            if (editing)
                return;
            s->setSelection({3, 4});
            editing.emplace(s->edit(3, 2, QStringLiteral("picked")));
        });
        s->setSorts(sorts);
        settle(*s.sheet);
        QVERIFY(editing);
        QCOMPARE(await(std::move(*editing)), std::optional(QStringLiteral("picked")));
        QCOMPARE(s->version(), 1);
        QCOMPARE(s->selection(), (QList<qint64>{3, 4}));
        const QStringList labels = s.column(QStringLiteral("label"));
        QCOMPARE(labels.indexOf(QStringLiteral("picked")), order.at(3).toInt());
        QCOMPARE(labels.count(QStringLiteral("picked")), 1);
    }

    // Changes asked while the view table is built take turns behind it, none refused for the
    // build: the cell edit lands on the row on show, the column move after it starts a view of
    // its own, and the delete asked on the rows before that move finds them shown anew.
    void changesTakeTurnsBehindTheBuild()
    {
        OpenSheet s = open();
        const QList<Sort> sorts = {{QStringLiteral("k"), false}};
        s->setSorts(sorts);
        auto hold = std::make_unique<EngineHold>(*m_engine);
        QTRY_COMPARE(s->shown().name, s->viewTable());
        QVERIFY(s->busy());
        QVERIFY(s->canChangeRows());
        const QStringList order = expected(sorts);
        auto editing = s->edit(0, 2, QStringLiteral("edited"));
        auto moving = s->moveColumn(0, 3);
        auto deleting = s->deleteRows(QList<qint64>{0});
        hold.reset();
        QCOMPARE(await(std::move(editing)), Cell(QStringLiteral("edited")));
        QVERIFY(await(std::move(moving)));
        QVERIFY(!await(std::move(deleting)));
        settle(*s.sheet);
        QCOMPARE(s->error(), std::optional(QStringLiteral("The rows on show changed before that "
                                                          "could be done. Nothing was changed.")));
        QCOMPARE(s->changes().size(), 2);
        QCOMPARE(s->base().rowCount, generated);
        QCOMPARE(s->base().columns.at(3).name, QStringLiteral("id"));
        QCOMPARE(s->sorts(), sorts);
        const Rows rows = await(s->page(0, generated));
        QStringList ids;
        for (const auto &row : rows)
            ids.append(row.at(3).value_or(QString()));
        QCOMPARE(ids, order);
        QCOMPARE(rows.front().at(1), Cell(QStringLiteral("edited")));
    }

    // A change asked on the first rows of a view whose table is still being built lands at
    // once: the build stops for it, and the view built again after it shows it in place. The
    // table is large enough that its build is still running when the change is asked, as its
    // first rows land.
    void changesLandAheadOfTheBuild_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change :
             {"cell typed", "sort key typed", "rows deleted", "row added", "row delete undone"})
            QTest::newRow(change) << QString::fromUtf8(change);
    }
    void changesLandAheadOfTheBuild()
    {
        QFETCH(QString, change);
        constexpr qint64 many = 1000000;
        const QString key = QStringLiteral("md5(range::VARCHAR)");
        const QString path = writeFile(m_dir, QStringLiteral("many.csv"), "id\n0\n");
        OpenSheet s(*m_engine, QStringLiteral("many_%1").arg(++m_tables),
                    QStringLiteral("SELECT range AS id, %1 AS key, 'n' || range AS note FROM "
                                   "range(%2)")
                        .arg(key)
                        .arg(many),
                    path);
        // The ids in key order, as the view must show them, without those gone.
        const auto sorted = [&](const QString &without, qint64 limit, bool last = false) {
            const QString order = last ? QStringLiteral("DESC") : QStringLiteral("ASC");
            return firstColumn(await(m_engine->run([=](Connection &c) {
                return c.rows(QStringLiteral("SELECT range::VARCHAR FROM range(%1) WHERE range NOT "
                                             "IN (%2) ORDER BY %3 %4 LIMIT %5")
                                  .arg(many)
                                  .arg(without, key, order)
                                  .arg(limit));
            })));
        };
        qint64 removed = 0;
        if (change == QStringLiteral("row delete undone")) {
            QVERIFY(await(s->deleteRows(QList<qint64>{7})));
            settle(*s.sheet);
            QCOMPARE(s->base().rowCount, many - 1);
        }
        const QStringList first = sorted(QStringLiteral("-1"), 3);
        // What happens from the first rows' landing on, in order.
        QStringList events;
        std::optional<QCoro::Task<bool>> changing;
        std::optional<QCoro::Task<Cell>> typing;
        connect(s.sheet.get(), &Sheet::busyChanged, s.sheet.get(), [&] {
            if (!events.isEmpty() && !s->busy())
                events.append(QStringLiteral("built"));
        });
        // An undo leaves the log at once; its rows are back when the sheet announces them.
        const bool undoing = change == QStringLiteral("row delete undone");
        connect(s.sheet.get(), undoing ? &Sheet::announced : &Sheet::changesChanged, s.sheet.get(),
                [&] { events.append(QStringLiteral("changed")); });
        connect(s.sheet.get(), &Sheet::versionChanged, s.sheet.get(), [&] {
            if (!events.isEmpty() || s->shown().name != s->viewTable())
                return;
            events.append(QStringLiteral("first rows"));
            QVERIFY(s->busy());
            if (change == QStringLiteral("cell typed"))
                typing.emplace(s->edit(1, 2, QStringLiteral("typed")));
            else if (change == QStringLiteral("sort key typed"))
                typing.emplace(s->edit(0, 1, QStringLiteral("zz")));
            else if (change == QStringLiteral("rows deleted"))
                changing.emplace(s->deleteRows(QList<qint64>{0, 2}));
            else if (change == QStringLiteral("row added"))
                changing.emplace(s->addRow(false));
            else
                s->undo();
        });
        s->setSorts({{QStringLiteral("key"), true}});
        QTRY_VERIFY(!events.isEmpty());
        if (typing)
            QVERIFY(await(std::move(*typing)));
        if (changing)
            QVERIFY(await(std::move(*changing)));
        settle(*s.sheet);
        QVERIFY(!s->error());
        // The change went in ahead of the view's table, whose build waited for it; a sort key
        // typed waits for the table, which keeps its row where it was typed into.
        const bool waits = change == QStringLiteral("sort key typed");
        QCOMPARE(events.mid(0, 2),
                 (QStringList{QStringLiteral("first rows"),
                              waits ? QStringLiteral("built") : QStringLiteral("changed")}));
        QCOMPARE(events.last(), waits ? QStringLiteral("changed") : QStringLiteral("built"));
        QCOMPARE(s->shown().name, s->viewTable());

        // The view built after it holds the change.
        QString gone = QStringLiteral("-1");
        QStringList top = sorted(gone, 3);
        if (change == QStringLiteral("rows deleted")) {
            gone = first.at(0) + QStringLiteral(", ") + first.at(2);
            top = sorted(gone, 3);
            removed = 2;
        }
        if (change == QStringLiteral("row added")) {
            // Last in the view, its empty key sorting after every other, and picked there.
            QCOMPARE(s->shown().rowCount, many + 1);
            QCOMPARE(firstColumn(await(s->page(many - 1, 2))),
                     (QStringList{sorted(gone, 1, true).at(0), QStringLiteral("∅")}));
            QCOMPARE(s->takeArrival(), std::optional<qint64>(many));
            removed = -1;
        }
        QCOMPARE(s->shown().rowCount, many - removed);
        QCOMPARE(s->base().rowCount, many - removed);
        const Rows rows = await(s->page(0, 3));
        QCOMPARE(firstColumn(rows), top);
        if (change == QStringLiteral("cell typed"))
            QCOMPARE(rows.at(1).at(2), Cell(QStringLiteral("typed")));
        if (waits)
            QCOMPARE(rows.at(0).at(1), Cell(QStringLiteral("zz")));
        const QStringList tail = sorted(gone, 2, true);
        const qint64 own = many - std::max<qint64>(removed, 0);
        QCOMPARE(firstColumn(await(s->page(own - 2, 2))), (QStringList{tail.at(1), tail.at(0)}));
        QCOMPARE(s.broken(), QString());
    }

    // A newer sort, or closing the sheet, stops the build of a view no one will see.
    void buildsStop_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("a newer sort") << false;
        QTest::newRow("the sheet closed") << true;
    }
    void buildsStop()
    {
        QFETCH(bool, closing);
        OpenSheet s = open();
        const QList<Sort> newer = {{QStringLiteral("k"), false}};
        std::optional<QFuture<bool>> probe;
        connect(s.sheet.get(), &Sheet::versionChanged, s.sheet.get(), [&] {
            if (probe)
                return;
            // Queued behind the first build: had it run, the view table would be there.
            probe = m_engine->run([table = s->viewTable()](Connection &c) {
                return !c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                              "table_name = ") +
                               Engine::literal(table))
                            .empty();
            });
            if (closing)
                s->discard();
            else
                s->setSorts(newer);
        });
        s->setSorts({{QStringLiteral("k"), true}});
        // Behind the first rows, ahead of the build they queue.
        auto hold = std::make_unique<EngineHold>(*m_engine);
        QTRY_VERIFY(probe);
        hold.reset();
        QVERIFY(!await(*probe));
        settle(*s.sheet);
        QVERIFY(!s->busy());
        QVERIFY(!s->error());
        if (closing) {
            QVERIFY(!exists(s->viewTable()));
            return;
        }
        QCOMPARE(s->version(), 2);
        QCOMPARE(firstColumn(await(s->page(0, generated))), expected(newer));
    }

    // A build that fails after its first rows were shown leaves the base rows on show, and
    // says why.
    void failedBuildShowsTheBase()
    {
        OpenSheet s = open();
        await(m_engine->execute(
            QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS x").arg(Engine::quote(s->viewTable()))));
        Landing landing;
        watch(*s.sheet, landing);
        s->setSorts({{QStringLiteral("k"), false}});
        settle(*s.sheet);
        QCOMPARE(landing.shown.name, s->viewTable());
        QCOMPARE(landing.versions, 2);
        QCOMPARE(s->shown(), s->base());
        QVERIFY(!s->busy());
        QVERIFY(s->error());
        QVERIFY2(s->error()->contains(QLatin1StringView("View")), qPrintable(*s->error()));
        QCOMPARE(firstColumn(await(s->page(0, 3))), (QStringList{"0", "1", "2"}));

        await(m_engine->execute(QStringLiteral("DROP VIEW %1").arg(Engine::quote(s->viewTable()))));
        s->refresh();
        settle(*s.sheet);
        QVERIFY(!s->error());
        QCOMPARE(firstColumn(await(s->page(0, generated))),
                 expected({{QStringLiteral("k"), false}}));
    }
};

TESSARY_TEST(ViewBuildTests);
#include "ViewBuildTests.moc"
