/*
 * Drives reads that run beside the engine's queue and compares what they see and return with fixed
 * expectations. The settings and rows tests go through Engine::read on the shared m_engine, with
 * the table counted that initTestCase makes once for them. The closing test builds a SideReads of
 * its own over a separate in-memory database, so shutting it down leaves m_engine usable. The
 * settings rows depend on their order, since a read may take over the connection an earlier one
 * used.
 */
#include "Engine/Connection.h"
#include "Engine/DuckHandles.h"
#include "Engine/EngineState.h"
#include "Engine/SideReads.h"
#include "Engine/Stop.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <duckdb.h>

#include <atomic>
#include <thread>

// Agents' reads beside the engine's queue, on connections kept from one read to the next: each
// read finds its connection set up as it asked, whatever read the connection served before, and
// the rows are those the statement gives; closing stops what runs and lets no read start.
class SideReadsTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

    // Asks whichever connection it is handed, so the same query serves for a side connection and
    // for the queue's. A missing value becomes empty text.
    static QString setting(const Connection &c)
    {
        return c.scalar(QStringLiteral("SELECT current_setting('late_materialization_max_rows')"))
            .value_or(QString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here, in initTestCase, skips the whole class, so none of the tests below runs
        // without the table counted.
        if (Engine::inMemory())
            QSKIP("Tables kept in memory are read in the engine's queue.");
        // Holds 0 to 299999, far more than the limits used below, so a plain scan is cut off by
        // the read's limit.
        await(m_engine->execute(
            QStringLiteral("CREATE TABLE counted AS SELECT range AS n FROM range(300000)")));
    }

    // In this order, so that each read may find the connection the one before it left.
    void aReadFindsItsOwnSettings_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("raised");
        // The statement reports the setting of the connection it runs on, so its own result shows
        // how that connection was prepared.
        const QString asked =
            QStringLiteral("SELECT current_setting('late_materialization_max_rows')::VARCHAR AS v");
        QTest::newRow("a scan") << asked << true;
        QTest::newRow("a sort") << asked + QStringLiteral(" ORDER BY v") << false;
        QTest::newRow("a scan after a sort") << asked << true;
        // An ORDER BY inside a window counts as a sort too, so the setting must stay as it was.
        QTest::newRow("a window's order") << asked + QStringLiteral(", row_number() OVER (ORDER "
                                                                    "BY 1) AS r")
                                          << false;
        // The word counts even inside a string, in any case, while the next row shows that it must
        // stand alone: orders doesn't match.
        QTest::newRow("the word in a text") << asked + QStringLiteral(", 'in Order' AS t") << false;
        QTest::newRow("a name holding the word") << asked + QStringLiteral(", 1 AS orders") << true;
    }
    void aReadFindsItsOwnSettings()
    {
        QFETCH(QString, statement);
        QFETCH(bool, raised);
        // Taken from the queue's connection first, so the expected value isn't tied to a number
        // written here.
        const QString own = await(m_engine->run([](Connection &c) { return setting(c); }));
        const Engine::ReadResult result = await(m_engine->read(statement, 200));
        QCOMPARE(result.rows.size(), std::size_t(1));
        const Cell value = result.rows.front().front();
        QVERIFY(value);
        // Raised means above the 200 rows asked for, not merely different from the default.
        if (raised)
            QVERIFY2(value->toLongLong() > 200, qPrintable(*value));
        else
            QCOMPARE(*value, own);
        // The queue's connection keeps DuckDB's own.
        QCOMPARE(await(m_engine->run([](Connection &c) { return setting(c); })), own);
    }

    void theRowsAsTheStatementGivesThem_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("the first rows of a scan")
            << "SELECT n FROM counted" << qint64(3) << QStringList{"0", "1", "2"} << true;
        QTest::newRow("a scan's own limit within the read's")
            << "SELECT n FROM counted LIMIT 2" << qint64(3) << QStringList{"0", "1"} << false;
        QTest::newRow("a scan's own limit past the read's")
            << "SELECT n FROM counted LIMIT 250" << qint64(3) << QStringList{"0", "1", "2"} << true;
        // Skipping 299998 of 300000 rows leaves two, fewer than the limit of 3, so nothing is cut
        // off.
        QTest::newRow("an offset") << "SELECT n FROM counted LIMIT 2 OFFSET 299998" << qint64(3)
                                   << QStringList{"299998", "299999"} << false;
        QTest::newRow("the top of a sort") << "SELECT n FROM counted ORDER BY n DESC" << qint64(2)
                                           << QStringList{"299999", "299998"} << true;
        // Exactly three rows match and three are asked for: a limit that is just met must not be
        // reported as truncated.
        QTest::newRow("a filter") << "SELECT n FROM counted WHERE n % 100000 = 7" << qint64(3)
                                  << QStringList{"7", "100007", "200007"} << false;
    }
    void theRowsAsTheStatementGivesThem()
    {
        QFETCH(QString, statement);
        QFETCH(qint64, limit);
        QFETCH(QStringList, values);
        QFETCH(bool, truncated);
        const Engine::ReadResult result = await(m_engine->read(statement, limit));
        QCOMPARE(firstColumn(result.rows), values);
        QCOMPARE(result.truncated, truncated);
    }

    // Closing stops the read under way and gives no read after it a connection, so the
    // database can close behind it.
    void closingStopsAndRefuses()
    {
        DuckDatabase database;
        QCOMPARE(duckdb_open(nullptr, database.out()), DuckDBSuccess);
        // Held by pointer so that it can be destroyed before the database it was built on is
        // closed.
        auto reads = std::make_unique<SideReads>(database.get());
        // One read first, so that a connection waits for the next as it closes.
        QString first;
        // The statements in the list run on the connection before the callback does, so the
        // callback already sees 77.
        await(reads->run(std::make_shared<Stop>(),
                         {QStringLiteral("SET SESSION late_materialization_max_rows = 77")},
                         [&](const Connection &c) { first = setting(c); }));
        QCOMPARE(first, QStringLiteral("77"));
        std::atomic<bool> started = false;
        std::atomic<bool> stopped = false;
        auto stop = std::make_shared<Stop>();
        // Summing hashes of four trillion numbers won't finish within the test, so the read can
        // end only by being stopped. The rows call then gives nothing, which sets stopped.
        QFuture<void> endless = reads->run(stop, {}, [&](const Connection &c) {
            started = true;
            stopped =
                !c.rows(QStringLiteral("SELECT sum(hash(range)) FROM range(4000000000000)"), *stop);
        });
        // started is set before the query is handed over, so it alone doesn't show that the query
        // is under way; the stop's own started() is awaited as well.
        QTRY_VERIFY_WITH_TIMEOUT(started && stop->started(), 60000);
        reads->close();
        await(endless);
        QVERIFY(stopped);
        // Stays false only if the refused read never calls its callback; the refusal must arrive
        // as an EngineError when the read is awaited.
        bool ran = false;
        QString error;
        try {
            await(
                reads->run(std::make_shared<Stop>(), {}, [&](const Connection &) { ran = true; }));
        } catch (const EngineError &refused) {
            error = refused.message;
        }
        QVERIFY(!ran);
        QCOMPARE(error, EngineState::closedMessage());
        reads.reset();
        database.close();
    }
};

TESSARY_TEST(SideReadsTests);
#include "SideReadsTests.moc"
