/*
 * Puts the engine through its public calls, from table naming and SQL quoting up to imports,
 * stopped builds, shutdown and folder cleanup. Most tests hand the engine a body that takes a
 * Connection; it runs on the engine's thread, and awaiting its future brings back the value or
 * rethrows the error. A function ending in _data supplies the rows for the test of the same name.
 * Destroying an engine keeps its folder, so tests that open one directly mostly end with discard.
 * XDG_CACHE_HOME and the checkpoint counter are process-wide: tests save the one and compare the
 * other by difference.
 */
#include "Engine/Engine.h"
#include "Engine/ReadOptions.h"
#include "Engine/Stop.h"
#include "Platform/TemporaryFolder.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Qt Test finds the private slots through the meta-object and runs them in the order declared, so
// a new slot needs no registration. With Q_OBJECT in a source file, the moc output has to be
// included at the end.
class EngineTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the naming rules: the last extension goes, letters become lower case, a run of
    // other characters becomes one underscore, and underscores at the ends are dropped. "Q1
    // (final).xlsx" loses ".xlsx", " (" turns into one underscore and ")" vanishes, giving
    // q1_final. A leading digit gets "t_" in front, and a name with nothing left becomes "table".
    void tableNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::newRow("words") << "Sales Report 2024.csv" << QStringList{} << "sales_report_2024";
        QTest::newRow("digits") << "2024.csv" << QStringList{} << "t_2024";
        QTest::newRow("brackets") << "Q1 (final).xlsx" << QStringList{} << "q1_final";
        QTest::newRow("dashes only") << "---.csv" << QStringList{} << "table";
        QTest::newRow("two extensions") << "data.tar.gz" << QStringList{} << "data_tar";
        QTest::newRow("accents") << "Résumé.csv" << QStringList{} << "résumé";
        // Here each accent is a separate combining mark after a plain e. The mark has to survive
        // as part of the word; treating it as punctuation would put an underscore inside the name.
        QTest::newRow("combining accent")
            << QString::fromUtf8("Re\xcc\x81sume\xcc\x81.csv") << QStringList{}
            << QString::fromUtf8("re\xcc\x81sume\xcc\x81");
        // Numbering starts at 2 and takes the first free number: sales and sales_2 are taken, so
        // the result is sales_3.
        QTest::newRow("taken twice") << "sales.csv" << QStringList{"sales", "sales_2"} << "sales_3";
        // A number is added only when the plain name is taken, so a taken sales_2 alone changes
        // nothing.
        QTest::newRow("only second taken") << "sales.csv" << QStringList{"sales_2"} << "sales";
        // The clash is looked for after the "t_" prefix is added, so the number follows the
        // finished name.
        QTest::newRow("digits taken") << "2024.csv" << QStringList{"t_2024"} << "t_2024_2";
        // Taken names are compared exactly, so SALES does not block sales. A caller that wants
        // case ignored has to fill the set with lower-case names.
        QTest::newRow("case counts") << "Sales.csv" << QStringList{"SALES"} << "sales";
    }
    void tableNames()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        const QSet<QString> set(taken.begin(), taken.end());
        // The folder in front of each file shows that only the last part of the path shapes the
        // name.
        QCOMPARE(Engine::tableName(QStringLiteral("/some/folder/") + file, set), name);
    }

    // Each form doubles only its own delimiter: a name doubles double quotes and leaves single
    // ones alone, a literal does the reverse. Mixing up the two functions would let a quote in the
    // text end the SQL token early.
    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "a"
                               << "\"a\""
                               << "'a'";
        QTest::newRow("double quote") << "a\"b"
                                      << "\"a\"\"b\""
                                      << "'a\"b'";
        QTest::newRow("two single quotes") << "it's Bob's"
                                           << "\"it's Bob's\""
                                           << "'it''s Bob''s'";
        QTest::newRow("empty") << ""
                               << "\"\""
                               << "''";
        // Backslash and line break pass through unchanged, because a plain SQL string has no
        // backslash escapes; doubling the backslash would change the value.
        QTest::newRow("backslash and line break") << "a\\\nb"
                                                  << "\"a\\\nb\""
                                                  << "'a\\\nb'";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, literal);
        QCOMPARE(Engine::quote(text), name);
        QCOMPARE(Engine::literal(text), literal);
    }

    // The expected values fit a quarter of the memory in MiB, but no less than 1024. 8 GiB is 8192
    // MiB, a quarter of which is 2048; for 2 GiB the quarter is 512, so the floor applies, and 4
    // GiB lands exactly on it.
    void limits_data()
    {
        QTest::addColumn<quint64>("gib");
        QTest::addColumn<int>("opening");
        QTest::newRow("2 GiB") << quint64(2) << 1024;
        QTest::newRow("4 GiB") << quint64(4) << 1024;
        QTest::newRow("8 GiB") << quint64(8) << 2048;
        QTest::newRow("16 GiB") << quint64(16) << 4096;
    }
    void limits()
    {
        QFETCH(quint64, gib);
        QFETCH(int, opening);
        // The shift turns GiB into bytes. It needs the 64-bit type of the column, since 2 << 30 no
        // longer fits a signed 32-bit int.
        QCOMPARE(Engine::openingLimit(gib << 30), opening);
    }

    void valuesAsText()
    {
        Engine engine;
        const Rows rows = await(engine.run([](Connection &c) {
            // The uuid is random, so the query asks only whether its text is there, which also
            // covers a boolean column.
            return c.rows(
                QStringLiteral("SELECT NULL, '', 42, 2.5::DOUBLE, uuid()::VARCHAR IS NOT NULL"));
        }));
        QCOMPARE(rows.size(), size_t(1));
        // NULL comes back as a cell without a value, while '' comes back as a cell holding an
        // empty text. Code that only looks for empty text would merge the two.
        QVERIFY(!rows[0][0].has_value());
        QCOMPARE(rows[0][1], QString());
        QVERIFY(rows[0][1].has_value());
        QCOMPARE(rows[0][2], QStringLiteral("42"));
        QCOMPARE(rows[0][3], QStringLiteral("2.5"));
        QCOMPARE(rows[0][4], QStringLiteral("true"));
        engine.discard();
    }

    // DuckDB gives no text for these types; reading one uncast would pass it off as NULL.
    void typesWithoutText_data()
    {
        QTest::addColumn<QString>("select");
        QTest::newRow("uuid") << "SELECT uuid()";
        QTest::newRow("enum") << "SELECT 'a'::ENUM('a', 'b')";
        QTest::newRow("timestamptz") << "SELECT now()";
        QTest::newRow("list") << "SELECT [1, 2]";
        QTest::newRow("struct") << "SELECT {'a': 1}";
        QTest::newRow("map") << "SELECT MAP {'k': 1}";
    }
    void typesWithoutText()
    {
        // Each select is read twice: as it stands, where it must throw, and then with its column
        // cast to text, where it must give a value. This shows that the type is what gets refused,
        // not the query.
        QFETCH(QString, select);
        Engine engine;
        try {
            await(engine.run([select](Connection &c) { return c.rows(select); }));
            QFAIL("an uncast column was read");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QLatin1StringView("VARCHAR")),
                     qPrintable(error.message));
        }
        const Rows cast = await(engine.run([select](Connection &c) {
            // COLUMNS(*)::VARCHAR casts each column of the inner query whatever its name, so the
            // same wrapper serves all the rows.
            return c.rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM (") + select + u')');
        }));
        QVERIFY(cast[0][0].has_value());
        engine.discard();
    }

    // Follows errors from the engine's thread to the awaiting caller. A failed statement and a
    // standard exception both arrive as EngineError with their message, while TooManyCells keeps
    // its own type and its count.
    void errorsThroughRun()
    {
        Engine engine;
        try {
            await(engine.run(
                [](Connection &c) { c.execute(QStringLiteral("SELECT * FROM nowhere")); }));
            QFAIL("no error");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QLatin1StringView("nowhere")),
                     qPrintable(error.message));
        }
        // The engine goes on after a failure.
        QCOMPARE(
            await(engine.run([](Connection &c) { return c.scalar(QStringLiteral("SELECT 1")); })),
            Cell(QStringLiteral("1")));

        try {
            // The explicit int is needed because a body that only throws would be deduced as void.
            // This way a future meant to carry a value is seen to carry an error too.
            await(
                engine.run([](Connection &) -> int { throw std::runtime_error("disk on fire"); }));
            QFAIL("no error");
        } catch (const EngineError &error) {
            QCOMPARE(error.message, QStringLiteral("disk on fire"));
        }
        try {
            await(engine.run([](Connection &) { throw Engine::TooManyCells{1234}; }));
            QFAIL("no error");
        } catch (const Engine::TooManyCells &error) {
            QCOMPARE(error.count, 1234);
        }
        engine.discard();
    }

    // Queues twenty bodies at once and checks that they run one at a time, in order and on the
    // engine's thread.
    void bodiesInSubmissionOrder()
    {
        Engine engine;
        std::vector<int> order;
        // These are atomic because bodies that did overlap would touch them from several threads.
        // The plain vector relies on the serial running under test and is read only after all the
        // work has been awaited.
        std::atomic<int> running = 0;
        std::atomic<bool> overlapped = false;
        std::atomic<bool> onEngineThread = true;
        QList<QFuture<void>> futures;
        for (int i = 0; i < 20; ++i) {
            // The number is captured by value since the loop moves on before the body runs. The
            // rest is captured by reference and has to live until the futures below are awaited.
            futures.append(engine.run([&, i](Connection &) {
                if (++running > 1)
                    overlapped = true;
                // Linux thread names hold at most 15 characters and a terminator, so 16 bytes are
                // enough; "tessary.engine" has 14.
                char name[16] = {};
                pthread_getname_np(pthread_self(), name, sizeof name);
                if (QByteArray(name) != "tessary.engine")
                    onEngineThread = false;
                // Bodies 0, 3, 6 and so on sleep for 2 ms, giving the quick ones after them a
                // chance to overtake if the engine ever ran them side by side.
                QThread::usleep(i % 3 == 0 ? 2000 : 0);
                order.push_back(i);
                --running;
            }));
        }
        // Awaited from another thread too: still one at a time, resumed where it was awaited.
        QThread *caller = QThread::create(
            [&] { await(engine.run([&](Connection &) { order.push_back(100); })); });
        caller->start();
        for (auto &future : futures)
            await(future);
        // The join comes before the vector is read, so the other thread's 100 is already in it.
        caller->wait();
        delete caller;
        QVERIFY(!overlapped);
        QVERIFY(onEngineThread);
        std::vector<int> firstTwenty;
        // The 100 is left out so that this check speaks only of the twenty; the size check below
        // still counts it.
        for (int value : order)
            if (value != 100)
                firstTwenty.push_back(value);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(firstTwenty[i], i);
        QCOMPARE(order.size(), size_t(21));
        engine.discard();
    }

    // A view's build stopped before it starts never runs; stopped while it runs, it is broken
    // off and leaves the table it would have replaced as it was.
    void viewBuildsStop_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("before it starts") << false;
        QTest::newRow("while it runs") << true;
    }
    void viewBuildsStop()
    {
        QFETCH(bool, running);
        Engine engine;
        await(
            engine.execute(QStringLiteral("CREATE TABLE base AS SELECT range AS x FROM range(5)")));
        // The result is dereferenced because a build can end without a relation, which is how a
        // stopped one reports itself further down. This first build gives v the five rows that a
        // stopped rebuild must leave alone.
        const Relation built = *await(engine.buildView(
            QStringLiteral("v"),
            QStringLiteral("SELECT rowid AS __tessary_row FROM base ORDER BY x DESC"),
            QStringLiteral("base"), std::make_shared<Stop>()));
        QCOMPARE(built.rowCount, 5);
        QCOMPARE(built.columns.size(), 1);
        QCOMPARE(engine.views().base.value(QStringLiteral("v")), QStringLiteral("base"));

        const auto stop = std::make_shared<Stop>();
        // Requested before the build is even submitted, so started() has to stay false to the end.
        if (!running)
            stop->request();
        // Far too long to end by itself while the test waits.
        auto building = engine.buildView(
            QStringLiteral("v"),
            QStringLiteral(
                "SELECT range AS __tessary_row FROM range(10000000000) ORDER BY hash(range)"),
            QStringLiteral("base"), stop);
        // Waiting for started() ensures that the request meets a build under way; without it this
        // row could end up testing the same path as the other.
        if (running) {
            QTRY_VERIFY_WITH_TIMEOUT(stop->started(), 20000);
            stop->request();
        }
        QVERIFY(!await(std::move(building)));
        QCOMPARE(stop->started(), running);
        // The rebuild has the same name but a far larger result, so a count of 5 shows that the
        // first table is still there.
        const Cell count = await(engine.run(
            [](Connection &c) { return c.scalar(QStringLiteral("SELECT count(*) FROM v")); }));
        QCOMPARE(count, Cell(QStringLiteral("5")));
        engine.discard();
    }

    // Closing breaks off the statement under way, even one its body tries after the first,
    // and refuses the work queued behind it and asked for later; its folder stays until
    // discarded.
    void closeBreaksOffTheWorkInFlight()
    {
        Engine engine;
        std::atomic<bool> started = false;
        std::atomic<int> tries = 0;
        // Far too long to end by itself while the test waits; a body that meets an error tries
        // again, as the readers of a file do.
        auto endless = engine.run([&](Connection &c) {
            started = true;
            // The first try is the statement that close interrupts; the later ones start on an
            // engine already closing. If one of them were let through, close would wait on a query
            // that takes far too long.
            for (int attempt = 0; attempt < 4; ++attempt) {
                ++tries;
                try {
                    return c.scalar(
                        QStringLiteral("SELECT sum(hash(range)) FROM range(1000000000000)"));
                } catch (const EngineError &) {
                }
            }
            return Cell();
        });
        auto queued = engine.run(
            [](Connection &c) { c.execute(QStringLiteral("CREATE TABLE t AS SELECT 1")); });
        // Closing before the body has started would only test the refusal of queued work.
        QTRY_VERIFY_WITH_TIMEOUT(started, 20000);
        await(engine.close());
        QVERIFY(engine.closing());
        // Checked without waiting: by the time close is done, the interrupted body and the queued
        // one must both have an outcome.
        QVERIFY(endless.isFinished() && queued.isFinished());
        // Every try was broken off or refused: the body ended.
        QCOMPARE(await(std::move(endless)), Cell());
        QCOMPARE(tries.load(), 4);
        // Asked again, the same end.
        QVERIFY(engine.close().isFinished());
        // Returns the error's message, or an empty string if the work went through, so a missing
        // refusal fails the comparison. The future is taken by value; copies of a QFuture share
        // one result.
        const auto refusal = [](QFuture<void> future) -> QString {
            try {
                await(future);
            } catch (const EngineError &error) {
                return error.message;
            }
            return QString();
        };
        const QString closed = QStringLiteral("Tessary's database closed during the work.");
        QCOMPARE(refusal(queued), closed);
        // Work asked for after closing comes back as a future holding the error. If run threw by
        // itself, that would happen before the lambda's try is entered and the test would break
        // off.
        QCOMPARE(refusal(engine.run([](Connection &) {})), closed);
        QVERIFY(QDir(engine.folder()).exists());
        // Kept in a local so that the path can still be checked once discard has removed the
        // folder.
        const QString folder = engine.folder();
        engine.discard();
        QVERIFY(!QDir(folder).exists());
    }

    // The body runs on the engine's thread; the caller goes on where it awaited, here and on a
    // thread of its own.
    void resumesWhereAwaited()
    {
        Engine engine;
        // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame,
        // so check has to outlive each task it returns. Here it is a named local and each task is
        // awaited at once.
        auto check = [&engine]() -> QCoro::Task<bool> {
            QThread *const caller = QThread::currentThread();
            auto future =
                engine.run([caller](Connection &) { return QThread::currentThread() != caller; });
            const bool elsewhere = co_await future;
            co_return elsewhere &&QThread::currentThread() == caller;
        };
        QVERIFY(await(check()));
        // A plain bool is enough, since it is read only after wait() has returned.
        bool fromThread = false;
        QThread *thread = QThread::create([&] { fromThread = await(check()); });
        thread->start();
        thread->wait();
        delete thread;
        QVERIFY(fromThread);
        engine.discard();
    }

    // The private temporary folder: made 0700, refused when it is a link or another user's.
    void temporaryFolder()
    {
        QTemporaryDir cache;
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const QString folder = Platform::temporaryDirectory();
        QCOMPARE(folder, cache.path() + QStringLiteral("/Tessary/tmp"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the file type bits that st_mode also carries, leaving just the
        // permissions.
        QCOMPARE(info.st_mode & 0777, mode_t(0700));

        // The folder has to go first, because a link cannot be created over an existing path.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(cache.path(), folder));
        QString refused;
        try {
            // The constructor itself must throw. If it doesn't, the message stays empty and the
            // check below fails.
            Engine engine;
        } catch (const EngineError &error) {
            refused = error.message;
        }
        QVERIFY2(refused.endsWith(QLatin1StringView("is a symbolic link.")), qPrintable(refused));
        // Removes the link itself, not the folder it points to.
        QFile::remove(folder);
        // Giving a folder to another user takes root's rights, so this part runs only there.
        if (::getuid() == 0) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
            try {
                Platform::temporaryDirectory();
                QFAIL("another user's folder was taken");
            } catch (const EngineError &error) {
                QVERIFY2(error.message.endsWith(QLatin1StringView("belongs to another user.")),
                         qPrintable(error.message));
            }
        }
        qputenv("XDG_CACHE_HOME", saved);
    }

    // Every folder on the way is checked: a link planted at "Tessary", or a cache folder others
    // may write into, would lead the engine's files into someone else's hands.
    void temporaryFolderOnTheWay_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("refusal"); // the end of the message; empty: taken
        QTest::newRow("a link at Tessary") << "link"
                                           << "/Tessary is a symbolic link.";
        QTest::newRow("another user's Tessary") << "theirs"
                                                << "/Tessary belongs to another user.";
        QTest::newRow("a cache open to everyone") << "open"
                                                  << " can be changed by another user.";
        // Only the cache folder itself may be a link. The empty refusal marks the one row where
        // the folder must be made, at the far end of that link.
        QTest::newRow("a cache that is a link of the person's") << "moved"
                                                                << "";
    }
    void temporaryFolderOnTheWay()
    {
        QFETCH(QString, planted);
        QFETCH(QString, refusal);
        if (planted == QLatin1StringView("theirs") && ::getuid() != 0)
            QSKIP("only root can give a folder to another user");
        QTemporaryDir home;
        const QString cache = home.filePath(QStringLiteral("cache"));
        const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
        // The target of each planted link. With Tessary linked here, a call that followed the link
        // would leave a tmp folder directly inside it, which is what the last check looks for.
        QVERIFY(QDir().mkpath(elsewhere));
        if (planted == QLatin1StringView("link")) {
            QVERIFY(QDir().mkpath(cache));
            QVERIFY(QFile::link(elsewhere, cache + QStringLiteral("/Tessary")));
        } else if (planted == QLatin1StringView("theirs")) {
            QVERIFY(QDir().mkpath(cache + QStringLiteral("/Tessary")));
            QCOMPARE(::chown(QFile::encodeName(cache + QStringLiteral("/Tessary")).constData(),
                             65534, 65534),
                     0);
        } else if (planted == QLatin1StringView("open")) {
            QVERIFY(QDir().mkpath(cache));
            // Set with chmod because the mode of a newly made folder is cut down by the umask.
            QCOMPARE(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
        } else {
            QVERIFY(QFile::link(elsewhere, cache));
        }
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        QString message;
        try {
            const QString folder = Platform::temporaryDirectory();
            // The path comes back as it was given, through the link, not resolved to its target.
            QCOMPARE(folder, cache + QStringLiteral("/Tessary/tmp"));
        } catch (const EngineError &error) {
            // Only noted here and judged after the variable has been set back, since a failing
            // check returns from the test at once.
            message = error.message;
        }
        qputenv("XDG_CACHE_HOME", saved);
        if (refusal.isEmpty()) {
            QCOMPARE(message, QString());
            QVERIFY(QDir(elsewhere + QStringLiteral("/Tessary/tmp")).exists());
        } else {
            QVERIFY2(message.endsWith(refusal), qPrintable(message));
            // Nothing was made where the link leads.
            QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("/tmp")));
        }
    }

    void discardRemovesFolder()
    {
        // Declared outside the block because the path is needed after the engine is gone.
        QString folder;
        {
            Engine engine;
            folder = engine.folder();
            await(engine.run(
                [](Connection &c) { c.execute(QStringLiteral("CREATE TABLE t AS SELECT 1")); }));
            QVERIFY(QFile::exists(folder + QStringLiteral("/tessary.duckdb")));
            QVERIFY(engine.storageBytes() > 0);
        }
        QVERIFY2(QDir(folder).exists(), "destroying without discard keeps the folder");
        {
            Engine engine;
            const QString other = engine.folder();
            engine.discard();
            QVERIFY(!QDir(other).exists());
        }
        // The first engine was never discarded, so its folder is removed by hand.
        QDir(folder).removeRecursively();
    }

    void sweep()
    {
        // Dropping the last part of an engine's folder gives the parent in which the engines'
        // folders lie and which sweep goes through.
        const QString root = Engine().folder().section(u'/', 0, -2);
        // A process that has ended, and one that runs.
        const pid_t ended = fork();
        // The child leaves with _exit, so it runs none of the exit handlers and flushes none of
        // the buffers it copied from the test process.
        if (ended == 0)
            _exit(0);
        // Until it is waited for, an ended child remains a zombie and its process id still counts
        // as in use, so sweep could take it for running.
        waitpid(ended, nullptr, 0);
        const QString self = QString::number(getpid());
        const QString gone = QString::number(ended);
        const QStringList removed = {QStringLiteral("tessary-%1-ABCDEF12").arg(gone)};
        // A folder goes only if its name is exactly tessary, a process id and one suffix, and that
        // process has ended. Each of these breaks one condition: a running owner, no suffix, an id
        // that is not a number, a part too many or another prefix. For process 1, being denied
        // permission to signal it must not be read as its having ended.
        const QStringList kept = {
            QStringLiteral("tessary-%1-ABCDEF12").arg(self),
            QStringLiteral("tessary-1-ABCDEF12"), // init runs and belongs to another user
            QStringLiteral("tessary-%1").arg(gone),
            QStringLiteral("tessary-x%1-ABCDEF12").arg(gone),
            QStringLiteral("tessary-%1-ABCDEF12-extra").arg(gone),
            QStringLiteral("other-%1-ABCDEF12").arg(gone),
        };
        for (const QString &name : removed + kept)
            QVERIFY(QDir(root).mkpath(name));
        Engine::sweep();
        for (const QString &name : removed)
            QVERIFY2(!QDir(root + u'/' + name).exists(), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QDir(root + u'/' + name).exists(), qPrintable(name));
    }

    // The settings the engine opens DuckDB with hold on its connection.
    void settingsHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // Compared as the text DuckDB reports, unit and rounding included, so a change in its
        // formatting shows up here as well.
        QTest::newRow("memory limit") << "memory_limit"
                                      << "381.4 MiB";
        // Only the end of the path; the test puts the engine's folder in front, as that differs
        // from one engine to the next.
        QTest::newRow("spill folder") << "temp_directory"
                                      << "/spill";
        QTest::newRow("no installs") << "autoinstall_known_extensions"
                                     << "false";
        QTest::newRow("no loads") << "autoload_known_extensions"
                                  << "false";
        QTest::newRow("rowid filter") << "dynamic_or_filter_threshold"
                                      << "1000";
    }
    void settingsHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        TestEngine engine;
        const QString statement =
            QStringLiteral("SELECT current_setting(%1)::VARCHAR").arg(Engine::literal(name));
        // A setting that is NULL turns into an empty string and so fails the comparison instead of
        // being dereferenced.
        const QString held = await(
            engine->run([&](Connection &c) { return c.scalar(statement).value_or(QString()); }));
        if (name == QLatin1StringView("temp_directory"))
            value = engine->folder() + value;
        QCOMPARE(held, value);
    }

    // Imports under way together write the database out once, a while after the last; a lone
    // one, and a file that isn't UTF-8 read twice, too. What is asked at once of the table read
    // (the window's first page) comes before it; then the log is empty.
    void aBurstOfImportsCheckpointsOnce()
    {
        TestEngine engine;
        QTemporaryDir dir;
        // DuckDB keeps its write-ahead log beside the database, under the same name with .wal
        // added.
        const QString log = engine->folder() + QStringLiteral("/tessary.duckdb.wal");
        // QFileInfo gives size 0 for a missing file too, so a log that was deleted and one that
        // was emptied both count as written out.
        const auto written = [&] { return QFileInfo(log).size() == 0; };
        // The checkpoints run when a job asked at once runs, and a while later.
        const auto writtenOnce = [&](int before) {
            // This job is queued straight after the import and reads the counter on the engine's
            // thread. A difference of 0 shows that no checkpoint got in ahead of work asked for at
            // once.
            const int first =
                await(engine->run([](Connection &) { return Engine::checkpoints(); }));
            QCOMPARE(first - before, 0);
            QTRY_COMPARE(Engine::checkpoints() - before, 1);
            // Waiting twice the delay gives a surplus second checkpoint time to show itself.
            QTest::qWait(2 * Engine::writeOutDelay);
            QCOMPARE(Engine::checkpoints() - before, 1);
            QVERIFY(written());
        };
        int before = Engine::checkpoints();
        await(engine->importFile(writeFile(dir, QStringLiteral("lone.csv"), "a,b\n1,2\n"),
                                 QStringLiteral("lone"), ReadOptions()));
        writtenOnce(before);
        // A failed check inside the lambda returns only from the lambda, so the test has to ask
        // and stop by itself.
        if (QTest::currentTestFailed())
            return;

        before = Engine::checkpoints();
        // QCoro tasks start when they are called, so gathering them first puts all the imports
        // under way before the first is awaited.
        std::vector<QCoro::Task<Relation>> burst;
        for (int at = 0; at < 12; ++at)
            burst.push_back(
                engine->importFile(writeFile(dir, QStringLiteral("f%1.csv").arg(at), "a,b\n1,2\n"),
                                   QStringLiteral("f%1").arg(at), ReadOptions()));
        // One that fails among them still lets the last one write out.
        burst.push_back(engine->importFile(dir.filePath(QStringLiteral("gone.csv")),
                                           QStringLiteral("gone"), ReadOptions()));
        // The outcome is dropped, since this part is only about the number of checkpoints; each
        // task still has to finish before counting.
        for (QCoro::Task<Relation> &task : burst)
            (void)failure(std::move(task));
        writtenOnce(before);
        if (QTest::currentTestFailed())
            return;

        before = Engine::checkpoints();
        // The byte E9 followed by a line break is not valid UTF-8, but it is é in windows-1252.
        // The file therefore needs a second read, and the two reads together may cause only one
        // checkpoint.
        const Engine::Imported western = await(
            engine->importGuessing(writeFile(dir, QStringLiteral("latin.csv"), "a,b\n1,caf\xe9\n"),
                                   QStringLiteral("latin"), ReadOptions()));
        QCOMPARE(western.options.encoding, QStringLiteral("windows-1252"));
        writtenOnce(before);
    }
};

TESSARY_TEST(EngineTests);
#include "EngineTests.moc"
