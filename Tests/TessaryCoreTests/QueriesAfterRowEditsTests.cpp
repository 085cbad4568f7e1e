#include "TestRegistry.h"
#include "TestSupport.h"

// A query over a table whose rows were deleted and added among its own ones reads the rows in
// the order the person sees them, on a table of several row groups, which DuckDB scans in
// parallel. Its result is checked beside the same query over a plain table holding the rows
// in that order, made with no row edits.
class QueriesAfterRowEditsTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

    static constexpr qint64 size = 300000;

    bool mapped()
    {
        return await(m_engine->runMapped([&views = m_engine->views()](Connection &) {
            const RowMap *map = Engine::mapOf(QStringLiteral("t"), views);
            return map && !map->isIdentity();
        }));
    }

    // t with k 0 to size - 1, some rows deleted and rows added after each position of after
    // (k -1, -2, ...); plain holds the same rows in the same order.
    void make(const QList<qint64> &after)
    {
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k, "
                                               "'n' || range AS name FROM range(%1)")
                                    .arg(size)));
        await(m_engine->drop(QStringLiteral("t_origin")));
        std::vector<qint64> rows(size);
        for (qint64 k = 0; k < size; ++k)
            rows[size_t(k)] = k;
        const QList<Engine::RowRange> deleted = {{10, 10}, {150000, 150009}};
        for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) {
            await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"),
                                       std::nullopt, {.ranges = {*it}}));
            rows.erase(rows.begin() + it->lo, rows.begin() + it->hi + 1);
        }
        for (qsizetype i = 0; i < after.size(); ++i) {
            const Engine::AddedRow added = await(m_engine->addRow(
                QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt, after[i], -1 - i));
            await(m_engine->setCell(QStringLiteral("t"), added.row, std::nullopt,
                                    {QStringLiteral("k"), QStringLiteral("BIGINT")},
                                    QString::number(-1 - i)));
            rows.insert(rows.begin() + added.row, -1 - i);
        }
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE plain (k BIGINT, name VARCHAR)")));
        for (size_t start = 0; start < rows.size(); start += 20000) {
            QStringList values;
            for (size_t i = start; i < std::min(rows.size(), start + 20000); ++i)
                values.append(QString::number(rows[i]));
            await(m_engine->execute(
                QStringLiteral("INSERT INTO plain SELECT k, CASE WHEN k >= 0 THEN 'n' || k END "
                               "FROM (SELECT unnest([%1]) AS k)")
                    .arg(values.join(u','))));
        }
    }

    // A query over t beside the same over plain: their rows, and how many of them differ, row
    // by row in their order; empty where they agree.
    QString differences(const QString &query)
    {
        await(m_engine->materialize(QStringLiteral("q_t"), query.arg(QStringLiteral("t")),
                                    std::nullopt));
        await(m_engine->materialize(QStringLiteral("q_plain"), query.arg(QStringLiteral("plain")),
                                    std::nullopt));
        // Read with every table as it stands.
        const Row found = await(m_engine->runMapped([](Connection &c) {
                              return c.rows(QStringLiteral(
                                  "SELECT (SELECT count(*) FROM q_t)::VARCHAR, (SELECT count(*) "
                                  "FROM q_plain)::VARCHAR, "
                                  "(SELECT count(*) FROM (SELECT q_t AS r FROM q_t) a POSITIONAL "
                                  "JOIN (SELECT q_plain "
                                  "AS r FROM q_plain) b WHERE a.r IS DISTINCT FROM b.r)::VARCHAR"));
                          })).at(0);
        if (found.at(0) == found.at(1) && found.at(2) == Cell(QStringLiteral("0")))
            return {};
        return QStringLiteral("%1: %2 rows, %3 expected, %4 apart")
            .arg(query, *found.at(0), *found.at(1), *found.at(2));
    }

private Q_SLOTS:
    void queries_data()
    {
        QTest::addColumn<QList<qint64>>("after");
        QTest::addColumn<bool>("kept"); // the map is still there after queries in row order
        QTest::newRow("one row added in the middle") << QList<qint64>{200000} << true;
        // The third right after the second: one run of two.
        QTest::newRow("rows added at four places")
            << QList<qint64>{5, 130001, 130002, 280003, 299004} << true;
        QTest::newRow("a row added last") << QList<qint64>{size} << true;
        QTest::newRow("rows added at five places, put back")
            << QList<qint64>{5, 1000, 130000, 200000, 280000} << false;
    }

    // Queries whose result doesn't depend on the order of the rows read them as they come, and
    // every other query in row order; either way the table keeps its map, unless reading it in
    // row order takes too many scans.
    void queries()
    {
        QFETCH(QList<qint64>, after);
        QFETCH(bool, kept);
        make(after);
        QVERIFY(mapped());
        for (const char *query : {"SELECT count(*) AS n, sum(k) AS s FROM %1",
                                  "SELECT k % 7 AS g, count(*) AS n, min(name) AS m FROM %1 "
                                  "GROUP BY g ORDER BY g",
                                  "SELECT count(*) AS n FROM %1 WHERE k < 0 OR k % 1000 = 3",
                                  "SELECT count(*) AS n, sum(rowid) AS s, max(rowid) AS m FROM "
                                  "%1 WHERE k < 0 OR rowid % 997 = 5"})
            QCOMPARE(differences(QString::fromLatin1(query)), QString());
        QVERIFY(mapped());
        for (const char *query :
             {"SELECT k, name FROM %1", "SELECT k FROM %1 LIMIT 7",
              "SELECT k FROM %1 WHERE k < 0 OR k % 1000 = 3",
              "SELECT count(*) AS n FROM (SELECT k FROM %1 LIMIT 10) WHERE "
              "k < 0",
              // A rowid is the row's position.
              "SELECT rowid AS r, k FROM %1 WHERE rowid < 30 OR rowid % "
              "1000 = 3 OR k < 0",
              "SELECT k, name FROM %1 ORDER BY rowid DESC LIMIT 20",
              "SELECT a.k, b.rowid AS r FROM %1 a JOIN %1 b ON a.rowid = "
              "b.rowid + 1 WHERE a.k < 0 OR b.k < 0 ORDER BY r",
              // Table functions that name no table read it in place.
              "SELECT k, (SELECT max(range) FROM range(3)) AS m FROM %1 "
              "WHERE k < 0 OR k % 50000 = 1",
              "SELECT k, (SELECT sum(u) FROM unnest([1, 2]) AS x(u)) AS s FROM %1 WHERE k < 3"})
            QCOMPARE(differences(QString::fromLatin1(query)), QString());
        QCOMPARE(mapped(), kept);
    }

    // A query listing columns by a star and naming a rowid reads the table put back in row
    // order: the position read in its place would be listed as a column too.
    void aStarWithARowidPutsBack()
    {
        make({200000});
        QCOMPARE(differences(QStringLiteral("SELECT *, rowid AS r FROM %1 WHERE rowid < 12 OR "
                                            "rowid > 299985")),
                 QString());
        QVERIFY(!mapped());
    }

    // A table read by a name given as text can't be read through its map: it is put back in
    // row order first.
    void aTableNamedAsTextPutsBack()
    {
        make({200000});
        QCOMPARE(differences(QStringLiteral("SELECT k FROM query_table('%1') WHERE k < 12 OR k > "
                                            "299985")),
                 QString());
        QVERIFY(!mapped());
    }

    // An agent's read asked behind a row added among the table's own, the table's first row edit,
    // reads it in its place, as the person sees it.
    void aReadBehindTheFirstRowAdded()
    {
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k "
                                               "FROM range(%1)")
                                    .arg(size)));
        await(m_engine->drop(QStringLiteral("t_origin")));
        QVERIFY(!mapped());
        auto adding =
            m_engine->addRow(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt, 5, -1);
        auto reading = m_engine->read(QStringLiteral("SELECT k FROM t LIMIT 8"), 8);
        const Engine::ReadResult read = await(std::move(reading));
        await(std::move(adding));
        QVERIFY(mapped());
        QStringList ks;
        for (const Row &row : read.rows)
            ks.append(row.at(0).value_or(QStringLiteral("-")));
        QCOMPARE(ks, QStringList({"0", "1", "2", "3", "4", "5", "-", "6"}));
    }
};

TESSARY_TEST(QueriesAfterRowEditsTests);
#include "QueriesAfterRowEditsTests.moc"
