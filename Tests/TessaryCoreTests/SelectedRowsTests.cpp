/*
 * Checks that rows are read and exported by their shown position, using a ten-row table and a view
 * that sorts it by k descending. Ranges count from zero and include both ends. The tests share one
 * engine, and the ones that touch it call make() first, so none relies on rows another left
 * behind.
 */
#include "EditSupport.h"
#include "TestRegistry.h"

Q_DECLARE_METATYPE(QList<Engine::RowRange>)

// Rows at shown positions, as text and as a CSV file.
class SelectedRowsTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Built from m_engine, so it has to be declared after it; members are also destroyed in
    // reverse order.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});
    QTemporaryDir m_dir;

    void make()
    {
        // The table comes first because the view's SELECT reads it.
        m_fix->make(QStringLiteral("t"), 10);
        // Shown k descending: position p shows k = 9 - p.
        await(m_engine->materialize(QStringLiteral("t_view"),
                                    QStringLiteral("SELECT rowid AS __tessary_row FROM t ORDER BY "
                                                   "k DESC"),
                                    QStringLiteral("t")));
    }

    // Nulls become ∅, so a missing value can't pass for an empty string.
    QStringList firsts(const Rows &rows)
    {
        QStringList values;
        for (const Row &row : rows)
            values.append(row.at(0).value_or(QStringLiteral("∅")));
        return values;
    }

private Q_SLOTS:
    void rowsAtPositions_data()
    {
        QTest::addColumn<QList<Engine::RowRange>>("at");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("no ranges") << QList<Engine::RowRange>{} << 100 << QStringList{};
        // Positions 1 and 2 lie in both ranges but come back once: 0 to 3 give 9, 8, 7, 6.
        QTest::newRow("overlapping")
            << QList<Engine::RowRange>{{0, 2}, {1, 3}} << 100 << QStringList{"9", "8", "7", "6"};
        // Only positions 8 and 9 exist; the rest of the range adds nothing and is no error.
        QTest::newRow("past the end")
            << QList<Engine::RowRange>{{8, 20}} << 100 << QStringList{"1", "0"};
        QTest::newRow("out of order, in shown order")
            << QList<Engine::RowRange>{{5, 5}, {0, 0}} << 100 << QStringList{"9", "4"};
        QTest::newRow("the limit")
            << QList<Engine::RowRange>{{0, 9}} << 3 << QStringList{"9", "8", "7"};
    }
    void rowsAtPositions()
    {
        QFETCH(QList<Engine::RowRange>, at);
        QFETCH(int, limit);
        QFETCH(QStringList, keys);
        make();
        const Rows rows = await(m_engine->rows(
            QStringLiteral("t_view"), at, {QStringLiteral("k"), QStringLiteral("tags")}, limit));
        QCOMPARE(firsts(rows), keys);
        // firsts() looks at the first column only, so the width is checked here.
        for (const Row &row : rows)
            QCOMPARE(row.size(), size_t(2));
    }

    void rowsOfAPlainTable()
    {
        make();
        // Unsorted, position 2 is n2; in the view it would be k = 7.
        const Rows rows =
            await(m_engine->rows(QStringLiteral("t"), {{2, 3}}, {QStringLiteral("name")}, 10));
        QCOMPARE(firsts(rows), (QStringList{"n2", "n3"}));
    }

    void exportedInShownOrder()
    {
        make();
        // The apostrophe would end an SQL string literal early if left unescaped.
        const QString path = m_dir.filePath(QStringLiteral("it's.csv"));
        await(m_engine->exported(QStringLiteral("t_view"), {{7, 9}, {0, 0}},
                                 {QStringLiteral("name"), QStringLiteral("k")}, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("name,k\nn9,9\nn2,2\nn1,1\nn0,0\n"));
    }

    void exportFailureIsAnEngineError()
    {
        make();
        // The folders are not created in m_dir, so the file can't be opened.
        const QString message =
            failure(m_engine->exported(QStringLiteral("t"), {{0, 1}}, {QStringLiteral("name")},
                                       m_dir.filePath(QStringLiteral("missing/folder/x.csv"))));
        QVERIFY(message != QStringLiteral("(no error)"));
    }
};

TESSARY_TEST(SelectedRowsTests);
#include "SelectedRowsTests.moc"
