#include "TestRegistry.h"
#include "TestSupport.h"

#include <algorithm>

// A view table lists the rowids of its table's rows; when the table is put back in row order
// its rowids become positions, and the view's entries follow them, in the view's own order. A
// row deleted after the view was made points nowhere.
class ViewsPutBackTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

    bool mapped()
    {
        return await(m_engine->runMapped([&views = m_engine->views()](Connection &) {
            const RowMap *map = Engine::mapOf(QStringLiteral("t"), views);
            return map && !map->isIdentity();
        }));
    }

private Q_SLOTS:
    void entriesFollowTheRows_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("every"); // every so many rows one is deleted first
        QTest::newRow("a few runs") << 20 << 7;
        // A run for each row left: past what one expression places.
        QTest::newRow("a run for each row") << 3000 << 2;
    }
    void entriesFollowTheRows()
    {
        QFETCH(int, size);
        QFETCH(int, every);
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS k FROM range(%1)")
                .arg(size)));
        await(m_engine->drop(QStringLiteral("t_origin")));
        QList<qint64> rows; // k in position order; k is the row's first rowid
        QList<Engine::RowRange> deleted;
        for (qint64 k = 0; k < size; ++k) {
            if (k % every == 1)
                deleted.append({k, k});
            else
                rows.append(k);
        }
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                   {.ranges = deleted}));
        QVERIFY(mapped());
        await(m_engine->materialize(
            QStringLiteral("v"),
            QStringLiteral("SELECT rowid AS __tessary_row FROM t ORDER BY k DESC, rowid"),
            QStringLiteral("t")));
        QList<qint64> listed = rows;
        std::reverse(listed.begin(), listed.end());
        // Gone after the view was made: still listed there.
        const qint64 gone = rows.at(rows.size() / 2);
        await(m_engine->deleteRows(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                   {.ranges = {{rows.size() / 2, rows.size() / 2}}}));
        rows.removeAt(rows.size() / 2);
        QVERIFY(mapped());
        await(m_engine->runMapped([&views = m_engine->views()](Connection &c) {
            Engine::putBack(QStringLiteral("t"), c, views);
        }));
        QVERIFY(!mapped());
        QStringList expected;
        for (const qint64 k : listed)
            expected.append(QString::number(k == gone ? -1 : rows.indexOf(k)));
        const Rows found = await(m_engine->runMapped([](Connection &c) {
            return c.rows(QStringLiteral("SELECT __tessary_row::VARCHAR FROM v ORDER BY rowid"));
        }));
        QCOMPARE(firstColumn(found), expected);
        // The table in row order: each position holds its row.
        const Rows table = await(m_engine->runMapped([](Connection &c) {
            return c.rows(QStringLiteral("SELECT k::VARCHAR FROM t ORDER BY rowid"));
        }));
        QStringList ks;
        for (const qint64 k : rows)
            ks.append(QString::number(k));
        QCOMPARE(firstColumn(table), ks);
    }
};

TESSARY_TEST(ViewsPutBackTests);
#include "ViewsPutBackTests.moc"
