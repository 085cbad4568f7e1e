#include "PlainCSV.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <algorithm>

// The steps a person takes after row edits: each reads or writes the rows where the person sees
// them, the table keeps its map of positions where the step can go through it, the step's undo
// puts everything back, and a save then writes the file the person sees, read back by a reader
// of its own.
class AfterRowEditsTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    int m_files = 0;

    static constexpr int generated = 30;
    static inline const QStringList cities = {QStringLiteral("Oslo"), QStringLiteral("Lima"),
                                              QStringLiteral("Bern")};

    // The sheet over a file of rows id, name, city, and the rows as the person sees them.
    struct Opened {
        QString path;
        OpenSheet s;
        QList<QStringList> rows;
    };

    std::unique_ptr<Opened> open()
    {
        QByteArray text = "id,name,city\n";
        QList<QStringList> rows;
        for (int id = 0; id < generated; ++id) {
            rows.append({QString::number(id), QStringLiteral("n%1").arg(id), cities[id % 3]});
            text += rows.back().join(u',').toUtf8() + '\n';
        }
        const QString path = writeFile(m_dir, QStringLiteral("rows%1.csv").arg(++m_files), text);
        auto opened = std::unique_ptr<Opened>(new Opened{
            path, OpenSheet(*m_engine, path, QStringLiteral("after_%1").arg(m_files)), rows});
        return opened;
    }

    // A row deleted and, when adding, one added after row 4 and typed into: the table reads
    // through its map from then on.
    void edit(Opened &o, bool adding)
    {
        QVERIFY(await(o.s->deleteRows(QList<qint64>{2})));
        o.rows.removeAt(2);
        if (adding) {
            o.s->setSelection({4});
            QVERIFY(await(o.s->addRow(false)));
            const QStringList cells = {QStringLiteral("99"), QStringLiteral("n99"),
                                       QStringLiteral("Oslo")};
            for (int column = 0; column < cells.size(); ++column)
                QCOMPARE(await(o.s->edit(5, column, cells[column])), std::optional(cells[column]));
            o.rows.insert(5, cells);
        }
        settle(*o.s.sheet);
        QVERIFY(mapped(o.s.table));
    }

    bool mapped(const QString &table)
    {
        return await(m_engine->runMapped([&views = m_engine->views(), table](Connection &) {
            const RowMap *map = Engine::mapOf(table, views);
            return map && !map->isIdentity();
        }));
    }

    // Rows of a statement, every table left as it stands.
    QList<QStringList> read(const QString &sql)
    {
        QList<QStringList> rows;
        for (const Row &row :
             await(m_engine->runMapped([sql](Connection &c) { return c.rows(sql); }))) {
            QStringList cells;
            for (const Cell &cell : row)
                cells.append(cell.value_or(none));
            rows.append(cells);
        }
        return rows;
    }

    // The rows the sheet shows, through its own paging.
    static QList<QStringList> shown(Sheet &sheet)
    {
        QList<QStringList> rows;
        for (const Row &row : await(sheet.page(0, 1000))) {
            QStringList cells;
            for (const Cell &cell : row)
                cells.append(cell.value_or(none));
            rows.append(cells);
        }
        return rows;
    }

    static QList<QStringList> without(QList<QStringList> rows, int column)
    {
        for (QStringList &row : rows)
            row.removeAt(column);
        return rows;
    }

    // The file as the plain reader finds it: the header, then the rows.
    static void compareFile(const QString &path, const QStringList &columns,
                            const QList<QStringList> &rows)
    {
        const Read read = readCSV(fileBytes(path));
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.columns, columns);
        QCOMPARE(read.rows, rows);
    }

    static void undo(OpenSheet &s)
    {
        s.undo->undo();
        settle(*s.sheet);
    }

    static void saved(Opened &o, const QStringList &columns)
    {
        QVERIFY(await(o.s->save({})));
        settle(*o.s.sheet);
        QVERIFY(!o.s->error());
        compareFile(o.path, columns, o.rows);
    }

    static const QStringList &header()
    {
        static const QStringList names = {QStringLiteral("id"), QStringLiteral("name"),
                                          QStringLiteral("city")};
        return names;
    }

    // A step's rows on show, the rows before it again on its undo, its rows on its redo, and
    // then the file saved from them.
    static void undoneRedoneSaved(Opened &o, const QList<QStringList> &before,
                                  const QList<QStringList> &after)
    {
        QCOMPARE(shown(*o.s.sheet), after);
        undo(o.s);
        QCOMPARE(shown(*o.s.sheet), before);
        o.s.undo->redo();
        settle(*o.s.sheet);
        QCOMPARE(shown(*o.s.sheet), after);
        o.rows = after;
        saved(o, header());
    }

private Q_SLOTS:
    void stepsAfterRowEdits_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("a row deleted") << false;
        QTest::newRow("a row deleted, one added") << true;
    }

    // Delete Column leaves every row where it is: the map stays, the column's undo puts its
    // values back on their rows, and the save writes the rows in the order shown.
    void aColumnDeleted_data() { stepsAfterRowEdits_data(); }
    void aColumnDeleted()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(await(o->s->deleteColumn(1)));
        settle(*o->s.sheet);
        QVERIFY(mapped(o->s.table));
        QCOMPARE(shown(*o->s.sheet), without(o->rows, 1));
        // Typed into after the drop, through the map.
        QCOMPARE(await(o->s->edit(6, 1, QStringLiteral("Rome"))),
                 std::optional(QStringLiteral("Rome")));
        QCOMPARE(shown(*o->s.sheet).at(6).at(1), QStringLiteral("Rome"));
        undo(o->s);
        undo(o->s);
        QCOMPARE(shown(*o->s.sheet), o->rows);
        QCOMPARE(o->s.broken(), QString());
        saved(*o, header());
    }

    // An export writes what the person sees, in the order shown: a table's rows by position, a
    // sorted view's in the view's order, with the table still reading through its map.
    void exports_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("the table, a row deleted") << false << false;
        QTest::newRow("the table, a row added") << true << false;
        QTest::newRow("a sorted view, a row deleted") << false << true;
        QTest::newRow("a sorted view, a row added") << true << true;
    }
    void exports()
    {
        QFETCH(bool, adding);
        QFETCH(bool, sorted);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        QList<QStringList> expected = o->rows;
        if (sorted) {
            o->s->setSorts({{QStringLiteral("city"), true}});
            o->s->refresh();
            settle(*o->s.sheet);
            std::stable_sort(
                expected.begin(), expected.end(),
                [](const QStringList &a, const QStringList &b) { return a[2] < b[2]; });
        }
        const QString to = m_dir.filePath(QStringLiteral("exported%1.csv").arg(m_files));
        await(m_engine->exported(o->s->shown().name, to, Engine::ExportFormat::csv, std::nullopt));
        compareFile(to, header(), expected);
        QVERIFY(mapped(o->s.table));
        o->s->setSorts({});
        o->s->refresh();
        settle(*o->s.sheet);
        undo(o->s);
        if (adding) {
            undo(o->s);
            undo(o->s);
            undo(o->s);
            undo(o->s);
            o->rows.removeAt(5);
        }
        o->rows.insert(2, {QStringLiteral("2"), QStringLiteral("n2"), cities[2]});
        QCOMPARE(shown(*o->s.sheet), o->rows);
        saved(*o, header());
    }

    // Cells changed by a clean-up, a rule edit or a replace after row edits land on the rows
    // shown, and their undo finds each of them again.
    void cellSteps_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("step");
        for (const char *step : {"tidy", "rule", "rule reading its table", "rule by position",
                                 "rule by position, a subquery", "replace"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, a row deleted").arg(step)))
                << false << QString::fromLatin1(step);
            QTest::newRow(qPrintable(QStringLiteral("%1, a row added").arg(step)))
                << true << QString::fromLatin1(step);
        }
    }
    void cellSteps()
    {
        QFETCH(bool, adding);
        QFETCH(QString, step);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QList<QStringList> before = o->rows;
        QList<QStringList> after = o->rows;
        if (step == QLatin1StringView("tidy")) {
            for (QStringList &row : after)
                row[1] = row[1].toUpper();
            QCOMPARE(await(o->s->tidy(TextChange::upper, 1)), std::optional<qint64>(after.size()));
        } else if (step == QLatin1StringView("rule")) {
            for (QStringList &row : after)
                if (row[2] == QLatin1StringView("Lima"))
                    row[1] = row[1] + QStringLiteral("!");
            const qint64 lima = std::count_if(after.begin(), after.end(), [](const QStringList &r) {
                return r[2] == QLatin1StringView("Lima");
            });
            QCOMPARE(
                await(o->s->assign(QStringLiteral("name || '!'"), QStringLiteral("city = 'Lima'"),
                                   1, QStringLiteral("Rule"))),
                lima);
        } else if (step == QLatin1StringView("rule reading its table")) {
            // Its count, the table's name before a column and in a string read through the map.
            const QString t = Engine::quote(o->s.table);
            qint64 lima = 0;
            for (QStringList &row : after)
                if (row[2] == QLatin1StringView("Lima")) {
                    row[1] += QStringLiteral("/") + QString::number(after.size());
                    ++lima;
                }
            QCOMPARE(await(o->s->assign(
                         QStringLiteral("name || '/' || (SELECT count(*) FROM %1)").arg(t),
                         QStringLiteral("%1.city = 'Lima' AND %2 <> ''")
                             .arg(t, Engine::literal(o->s.table)),
                         1, QStringLiteral("Rule"))),
                     lima);
        } else if (step.startsWith(QLatin1StringView("rule by position"))) {
            // The agent's rowid is the row's position, also beside a subquery.
            qint64 changed = 0;
            for (qsizetype p = 1; p < after.size(); p += 4, ++changed)
                after[p][1] += QStringLiteral("#") + QString::number(p);
            QString condition = QStringLiteral("rowid % 4 = 1");
            if (step.endsWith(QLatin1StringView("subquery")))
                condition += QStringLiteral(" AND rowid IN (SELECT range FROM range(1000))");
            QCOMPARE(await(o->s->assign(QStringLiteral("name || '#' || rowid"), condition, 1,
                                        QStringLiteral("Rule"))),
                     changed);
        } else {
            for (QStringList &row : after)
                row[2].replace(QStringLiteral("Oslo"), QStringLiteral("Turku"));
            const Engine::TextMatch match{.find = QStringLiteral("Oslo")};
            QVERIFY(await(o->s->replace(match, QStringLiteral("Turku"), 2)));
        }
        settle(*o->s.sheet);
        QVERIFY(!o->s->error());
        QVERIFY(mapped(o->s.table));
        undoneRedoneSaved(*o, before, after);
    }

    // A rule reading its own table in the order of its rows reads them as the person sees them,
    // the table put back in row order first.
    void aRuleReadingItsTableInOrder_data() { stepsAfterRowEdits_data(); }
    void aRuleReadingItsTableInOrder()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        QList<QStringList> after = o->rows;
        const QString sixth = after[5][1];
        qint64 lima = 0;
        for (QStringList &row : after)
            if (row[2] == QLatin1StringView("Lima")) {
                row[1] = sixth;
                ++lima;
            }
        QCOMPARE(
            await(o->s->assign(
                QStringLiteral("(SELECT list(name) FROM %1)[6]").arg(Engine::quote(o->s.table)),
                QStringLiteral("city = 'Lima'"), 1, QStringLiteral("Rule"))),
            lima);
        settle(*o->s.sheet);
        QVERIFY(!o->s->error());
        QVERIFY(!mapped(o->s.table));
        QCOMPARE(shown(*o->s.sheet), after);
    }

    // Remove Duplicates keeps the first of each on show, by position, and its undo brings the
    // others back where they were.
    void removeDuplicates_data() { stepsAfterRowEdits_data(); }
    void removeDuplicates()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QList<QStringList> before = o->rows;
        QList<QStringList> kept;
        QStringList seen;
        for (const QStringList &row : before)
            if (!seen.contains(row[2])) {
                seen.append(row[2]);
                kept.append(row);
            }
        QCOMPARE(await(o->s->removeRepeats({QStringLiteral("city")}, false)),
                 std::optional<qint64>(before.size() - kept.size()));
        settle(*o->s.sheet);
        undoneRedoneSaved(*o, before, kept);
    }

    // A split (new columns from an expression, the source dropped) writes the table once, in
    // the order shown.
    void aSplit_data() { stepsAfterRowEdits_data(); }
    void aSplit()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QList<QStringList> before = o->rows;
        QList<QStringList> after;
        for (const QStringList &row : before)
            after.append({row[0], row[1].mid(1), row[2]});
        QVERIFY(await(o->s->make(
            {{QStringLiteral("number"), QStringLiteral("substr(%1, 2)").arg(Engine::text("name"))}},
            1, {1}, QStringLiteral("Split"))));
        settle(*o->s.sheet);
        QVERIFY(!o->s->error());
        QCOMPARE(shown(*o->s.sheet), after);
        undo(o->s);
        QCOMPARE(shown(*o->s.sheet), before);
        QCOMPARE(o->s.broken(), QString());
        saved(*o, header());
    }

    // An agent's row search names the rows by the positions the person sees, with a sample in
    // that order, and the table keeps its map; the delete it asks for takes those rows.
    void rowsMatchingACondition_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("byPosition"); // the condition names rowid, the row's position
        QTest::newRow("a row deleted") << false << false;
        QTest::newRow("a row deleted, one added") << true << false;
        QTest::newRow("by position, a row deleted") << false << true;
        QTest::newRow("by position, a row deleted, one added") << true << true;
    }
    void rowsMatchingACondition()
    {
        QFETCH(bool, adding);
        QFETCH(bool, byPosition);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QList<QStringList> before = o->rows;
        QList<QStringList> kept;
        QList<QStringList> oslo;
        QList<Engine::RowRange> at;
        for (qint64 p = 0; p < before.size(); ++p) {
            if (byPosition ? p % 3 != 0 : before[p][2] != QLatin1StringView("Oslo")) {
                kept.append(before[p]);
                continue;
            }
            oslo.append(before[p]);
            if (!at.isEmpty() && at.back().hi == p - 1)
                at.back().hi = p;
            else
                at.append({p, p});
        }
        const Engine::Matching found = await(o->s->matching(
            byPosition ? QStringLiteral("rowid % 3 = 0") : QStringLiteral("city = 'Oslo'")));
        QCOMPARE(found.count, qint64(oslo.size()));
        QCOMPARE(found.ranges, at);
        QList<QStringList> sample;
        for (const Row &row : found.rows) {
            QStringList cells;
            for (const Cell &cell : row)
                cells.append(cell.value_or(none));
            sample.append(cells);
        }
        QCOMPARE(sample, oslo);
        QVERIFY(mapped(o->s.table));
        QVERIFY(await(o->s->deleteRows(found.ranges, true)));
        settle(*o->s.sheet);
        undoneRedoneSaved(*o, before, kept);
    }

    // An agent's read finds the rows in the order the person sees them, and only their columns;
    // the table keeps its map.
    void anAgentsRead_data() { stepsAfterRowEdits_data(); }
    void anAgentsRead()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QString t = Engine::quote(o->s.table);
        const Engine::ReadResult all =
            await(m_engine->read(QStringLiteral("SELECT * FROM ") + t, 1000));
        QCOMPARE(all.columns, header());
        QList<QStringList> rows;
        for (const Row &row : all.rows) {
            QStringList cells;
            for (const Cell &cell : row)
                cells.append(cell.value_or(none));
            rows.append(cells);
        }
        QCOMPARE(rows, o->rows);
        const Engine::ReadResult counted = await(m_engine->read(
            QStringLiteral("SELECT count(*) FROM %1 WHERE city = 'Oslo'").arg(t), 10));
        const qint64 oslo = std::count_if(o->rows.begin(), o->rows.end(), [](const QStringList &r) {
            return r[2] == QLatin1StringView("Oslo");
        });
        QCOMPARE(counted.rows.front().front(), std::optional(QString::number(oslo)));
        QVERIFY(mapped(o->s.table));
        QCOMPARE(shown(*o->s.sheet), o->rows);
        saved(*o, header());
    }

    // A query after row edits finds the rows in the order shown, whether it reads them in that
    // order or only counts them, and the table keeps its map; the edits' undo and redo then find
    // their rows, and the save writes them.
    void queries_data() { stepsAfterRowEdits_data(); }
    void queries()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QString t = Engine::quote(o->s.table);
        const auto query = [&](const QString &select) {
            await(
                m_engine->materialize(QStringLiteral("_query_next"), select.arg(t), std::nullopt));
            return read(QStringLiteral("SELECT * FROM _query_next ORDER BY rowid"));
        };
        QList<QStringList> first, oslo, perCity;
        for (const QStringList &row : o->rows) {
            if (first.size() < 6)
                first.append({row[1]});
            if (row[2] == QLatin1StringView("Oslo"))
                oslo.append({row[0]});
        }
        for (const QString &city :
             {QStringLiteral("Bern"), QStringLiteral("Lima"), QStringLiteral("Oslo")})
            perCity.append({city, QString::number(std::count_if(
                                      o->rows.begin(), o->rows.end(),
                                      [&](const QStringList &r) { return r[2] == city; }))});
        const QString every = QStringLiteral("SELECT id::VARCHAR, name, city FROM %1");
        QCOMPARE(query(every), o->rows);
        QCOMPARE(query(QStringLiteral("SELECT name FROM %1 LIMIT 6")), first);
        QCOMPARE(query(QStringLiteral("SELECT id::VARCHAR FROM %1 WHERE city = 'Oslo'")), oslo);
        QCOMPARE(query(QStringLiteral("SELECT city, count(*)::VARCHAR FROM %1 GROUP BY city "
                                      "ORDER BY city")),
                 perCity);
        QVERIFY(mapped(o->s.table));

        const QList<QStringList> edited = o->rows;
        const int edits = adding ? 5 : 1;
        for (int i = 0; i < edits; ++i)
            undo(o->s);
        QList<QStringList> before = edited;
        if (adding)
            before.removeAt(5);
        before.insert(2, {QStringLiteral("2"), QStringLiteral("n2"), cities[2]});
        QCOMPARE(shown(*o->s.sheet), before);
        QCOMPARE(query(every), before);
        for (int i = 0; i < edits; ++i)
            o->s.undo->redo();
        settle(*o->s.sheet);
        QCOMPARE(shown(*o->s.sheet), edited);
        QCOMPARE(query(every), edited);
        saved(*o, header());
        await(m_engine->drop(QStringLiteral("_query_next")));
    }

    // A statement that doesn't name a table leaves its map alone; one that names it finds it
    // in row order; a query reads it in row order without writing it again, a rowid it names
    // being the row's position.
    void statements_data() { stepsAfterRowEdits_data(); }
    void statements()
    {
        QFETCH(bool, adding);
        auto o = open();
        edit(*o, adding);
        if (QTest::currentTestFailed())
            return;
        const QString t = Engine::quote(o->s.table);
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE elsewhere AS SELECT 1 AS x")));
        QVERIFY(mapped(o->s.table));

        const Relation counted = await(
            m_engine->materialize(QStringLiteral("_query_next"),
                                  QStringLiteral("SELECT count(*) AS n FROM ") + t, std::nullopt));
        QCOMPARE(counted.columns.size(), 1);
        QCOMPARE(read(QStringLiteral("SELECT n::VARCHAR FROM _query_next")),
                 QList<QStringList>{{QString::number(o->rows.size())}});
        const Relation all = await(m_engine->materialize(
            QStringLiteral("_query_next"),
            QStringLiteral("SELECT id::VARCHAR, name, city FROM ") + t, std::nullopt));
        QCOMPARE(all.columns.size(), 3);
        QCOMPARE(all.rowCount, o->rows.size());
        QCOMPARE(read(QStringLiteral("SELECT * FROM _query_next ORDER BY rowid")), o->rows);
        QVERIFY(mapped(o->s.table));

        await(m_engine->materialize(QStringLiteral("_query_next"),
                                    QStringLiteral("SELECT rowid::VARCHAR AS p, name FROM ") + t,
                                    std::nullopt));
        QList<QStringList> numbered;
        for (qsizetype p = 0; p < o->rows.size(); ++p)
            numbered.append({QString::number(p), o->rows[p][1]});
        QCOMPARE(read(QStringLiteral("SELECT * FROM _query_next ORDER BY rowid")), numbered);
        QVERIFY(mapped(o->s.table));

        await(m_engine->execute(
            QStringLiteral("UPDATE %1 SET city = 'Rome' WHERE rowid = 3").arg(t)));
        QVERIFY(!mapped(o->s.table));
        o->rows[3][2] = QStringLiteral("Rome");
        QCOMPARE(shown(*o->s.sheet), o->rows);
        await(m_engine->drop(QStringLiteral("elsewhere")));
        await(m_engine->drop(QStringLiteral("_query_next")));
    }
};

TESSARY_TEST(AfterRowEditsTests);
#include "AfterRowEditsTests.moc"
