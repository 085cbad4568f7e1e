/*
 * Runs StructureModel over real files in a temporary directory and checks reading, rereading after
 * a change, searching, stepping and naming. Counted wraps the model's standard background jobs, so
 * tests can see how many reads and scans were started and can slow the first read down. Files come
 * from newFile and are changed by rewrite, or by a rename over them; waitReady and waitSearched
 * run the event loop until the model catches up. generation() counts the reads whose result was
 * taken, counted.reads the ones begun, and several tests turn on the difference between the two.
 */
#include "Model/Structure/StructureModel.h"
#include "SheetSupport.h"
#include "TestRegistry.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Path = StructureModel::Path;

// Gives a file a modification time of its own, so that a rewrite never shares its date.
void stamp(const QString &path, qint64 seconds)
{
    // The first entry is the access time, the second the modification time; both get the same
    // whole second.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Counts what the model runs in the background, reading and finding for real; the first
// delay milliseconds of the first read are spent after the file was read.
struct Counted {
    // The counters are shared and atomic because the jobs run on other threads and hold on to them
    // independently of this object.
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> scans = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<QStringList> queries = std::make_shared<QStringList>();
    // jobs() copies this number, so it has to be set before jobs() is called.
    int delay = 0;

    StructureModel::Jobs jobs() const
    {
        StructureModel::Jobs jobs = StructureModel::Jobs::standard();
        // Short enough that fixed waits, such as the 150 ms in blankQueriesStartNoScan, outlast
        // the pause before a scan.
        jobs.pause = std::chrono::milliseconds(60);
        // Captures copies and not this object, so a job still running in the background doesn't
        // depend on Counted being alive.
        jobs.read = [reads = reads, delay = delay](const QString &path) {
            // The call keeps its own number. Reading the counter again later could see a second
            // read's increment, and the first read would then skip its delay.
            const int made = ++*reads;
            // Read before the sleep, so a delayed read carries the old content when the file
            // changes meanwhile. slowOldReadNeverWins depends on this order.
            auto document = std::make_shared<JSONDocument>(path);
            if (made == 1 && delay > 0)
                QThread::msleep(ulong(delay));
            return document;
        };
        jobs.find = [scans = scans, queries = queries](const JSONDocument &document,
                                                       const QString &query, qsizetype limit,
                                                       const std::function<bool()> &stop) {
            // Counted at the start, so a scan that is stopped early is counted too.
            ++*scans;
            // Written on the pool, read by the test only once the scan has landed.
            queries->append(query);
            return document.find(query, limit, stop);
        };
        return jobs;
    }
};

bool ready(const StructureModel &model)
{
    return model.state().kind == StructureModel::State::Kind::ready;
}

// Gives -1 when the model isn't ready or its root has no count, which no test expects as a number
// of children. The root is looked at only once the state is ready.
qsizetype rootCount(const StructureModel &model)
{
    return ready(model) ? model.state().root->count().value_or(-1) : -1;
}

} // namespace

// The structure model of a JSON file on a short clock: reading and reading again, the search
// as the person types, stepping through the matches and naming places, through real files.
class StructureModelTests final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // Each call makes a new path, so no test sees another's file. The extension matters: names()
    // uses "jsonl" to have each line read as an item.
    QString newFile(const QByteArray &bytes, const QString &extension = QStringLiteral("json"))
    {
        return writeFile(m_dir, QStringLiteral("structure_%1.%2").arg(++m_files).arg(extension),
                         bytes);
    }

    // Another program writes the file anew, with a date of its own.
    static void rewrite(const QString &path, const QByteArray &bytes, qint64 date)
    {
        // Truncates and writes the same file in place. The tests that run mv cover the other way a
        // file changes, a different file taking over the name.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closed before stamping: bytes still buffered would be written afterwards and replace the
        // chosen date with the current time.
        file.close();
        stamp(path, date);
    }

    // Fits the first read or a recovery from failure. After a change to a file already read the
    // state is still ready, so those tests wait for generation() to rise instead.
    static void waitReady(const StructureModel &model)
    {
        QVERIFY(QTest::qWaitFor([&] { return ready(model); }, 5000));
    }

    static void waitSearched(const StructureModel &model)
    {
        QVERIFY(QTest::qWaitFor([&] { return !model.searching(); }, 5000));
    }

    // A list of count records, every one holding "match" in its name.
    static QByteArray records(int count)
    {
        // records(2) gives [{"id":0,"name":"match 0"},{"id":1,"name":"match 1"}]. The name is the
        // second member, so the match in record n has the path {n, 1}.
        QByteArray bytes = "[";
        for (int at = 0; at < count; ++at)
            bytes += (at ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(at) +
                     ",\"name\":\"match " + QByteArray::number(at) + "\"}";
        return bytes + "]";
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readsInTheBackground()
    {
        // The read waits until the model was seen reading, so a small file read fast can't
        // land before the first look.
        auto gate = std::make_shared<QSemaphore>();
        // Opens the gate also when a check fails and the test returns early; otherwise the
        // background read would wait on it for good.
        const auto opened = qScopeGuard([gate] { gate->release(); });
        StructureModel::Jobs jobs = StructureModel::Jobs::standard();
        // The standard read is copied into the lambda before jobs.read is replaced, so the call
        // inside reaches the original and not itself.
        jobs.read = [gate, read = jobs.read](const QString &path) {
            gate->acquire();
            return read(path);
        };
        StructureModel model(newFile("{\"meta\":{\"v\":1},\"rows\":[{\"a\":1},{\"a\":2}]}"), jobs);
        QCOMPARE(model.state().kind, StructureModel::State::Kind::reading);
        // While nothing is read the name is empty; the same empty path gives "the whole file" once
        // a document is there.
        QCOMPARE(model.name({}), QString());
        gate->release();
        waitReady(model);
        QCOMPARE(model.generation(), 1);
        // The path holds positions: "rows" is the second member of the root, hence {1}. "meta"
        // comes first but is an object, not a list of records.
        QCOMPARE(model.tablePath(), std::optional(Path{1}));
        QCOMPARE(rootCount(model), 2);
    }

    void readerFailuresShowTheirText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("The file is empty.");
        QTest::newRow("spaces") << QByteArray("  \n ") << QStringLiteral("The file is empty.");
        QTest::newRow("cut") << QByteArray("{\"a\": [1, 2") << QStringLiteral("JSON");
    }
    void readerFailuresShowTheirText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString path = newFile(bytes);
        StructureModel model(path);
        QVERIFY(QTest::qWaitFor(
            [&] { return model.state().kind == StructureModel::State::Kind::failed; }, 5000));
        // Compared with contains, so for the cut file it is enough that the message mentions JSON.
        QVERIFY2(model.state().failure.contains(text), qPrintable(model.state().failure));
        QVERIFY(!model.document());
        // A search asked for meanwhile finds nothing and runs nothing.
        model.setFind(QStringLiteral("a"));
        QVERIFY(!model.searching());
        QVERIFY(model.matches().isEmpty());
        // The watch stays: the file mended is read again.
        rewrite(path, "{\"a\": [1, 2]}", 1700000100);
        waitReady(model);
        // The failed read didn't count: the first one that succeeds is generation 1.
        QCOMPARE(model.generation(), 1);
    }

    void blankQueriesStartNoScan_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("scans");
        QTest::newRow("spaces") << QStringLiteral("   ") << 0;
        QTest::newRow("tab and space") << QStringLiteral("\t ") << 0;
        QTest::newRow("no-break space") << QStringLiteral("\u00a0\u2003") << 0;
        // Line breaks are not trimmed: they are searched for.
        QTest::newRow("line break") << QStringLiteral(" \n ") << 1;
    }
    void blankQueriesStartNoScan()
    {
        QFETCH(QString, find);
        QFETCH(int, scans);
        Counted counted;
        // The JSON escape makes the first string hold a real line break. The query " \n " trims to
        // that break and matches once, which is why the scans column also serves as the number of
        // matches.
        StructureModel model(newFile("[\"a\\nb\", \"c\"]"), counted.jobs());
        waitReady(model);
        model.setFind(find);
        // A query that isn't blank counts as searching at once, before the pause is over and the
        // scan begins.
        QCOMPARE(model.searching(), scans > 0);
        // Waits longer than the 60 ms pause, so a scan started for a blank query would show up in
        // the count.
        QTest::qWait(150);
        waitSearched(model);
        QCOMPARE(counted.scans->load(), scans);
        QCOMPARE(model.matches().size(), qsizetype(scans));
    }

    void queryTrimsSpacesAndTabsOnly()
    {
        // Both ends are trimmed, the no-break space included, and letters are lowered. The next
        // check shows that line breaks at the ends and spaces inside stay.
        QCOMPARE(StructureModel::query(QStringLiteral(" \tNorw\u00a0")), QStringLiteral("norw"));
        QCOMPARE(StructureModel::query(QStringLiteral("\nA b\r\n")), QStringLiteral("\na b\r\n"));
        QCOMPARE(StructureModel::query(QStringLiteral(" \t ")), QString());
    }

    void quickKeystrokesMakeOneScan()
    {
        Counted counted;
        StructureModel model(newFile("[{\"name\":\"n\"},{\"name\":\"no\"},{\"name\":\"nor\"}]"),
                             counted.jobs());
        waitReady(model);
        // Each new text restarts the pause, so the scans for "n" and "no" aren't begun.
        for (const QString &typed :
             {QStringLiteral("n"), QStringLiteral("no"), QStringLiteral("nor")}) {
            model.setFind(typed);
            // Typed faster than the pause, however loaded the machine: no wait on a clock.
            QCoreApplication::processEvents();
        }
        QVERIFY(model.searching());
        waitSearched(model);
        QCOMPARE(counted.scans->load(), 1);
        QCOMPARE(*counted.queries, QStringList{QStringLiteral("nor")});
        // Only the third record holds "nor", and its name is member 0 there, giving the path {2,
        // 0}.
        QCOMPARE(model.matches(), (QList<Path>{{2, 0}}));

        // The same text again starts nothing; another that trims to the same query does.
        model.setFind(QStringLiteral("nor"));
        QVERIFY(!model.searching());
        model.setFind(QStringLiteral("nor "));
        QVERIFY(model.searching());
        waitSearched(model);
        QCOMPARE(counted.scans->load(), 2);
    }

    void atMost1001Matches_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("matches");
        QTest::newRow("1000") << 1000 << 1000;
        QTest::newRow("1001") << 1001 << 1001;
        // The search stops at 1001 matches, so 1500 matching records still give 1001.
        QTest::newRow("1500") << 1500 << 1001;
    }
    void atMost1001Matches()
    {
        QFETCH(int, records);
        QFETCH(int, matches);
        Counted counted;
        // The class name is needed because the local number called records hides the function.
        StructureModel model(newFile(StructureModelTests::records(records)), counted.jobs());
        waitReady(model);
        // Typed in capitals and found in lower case, since the query is lowered before the scan.
        model.setFind(QStringLiteral("MATCH"));
        waitSearched(model);
        QCOMPARE(model.matches().size(), qsizetype(matches));
        QCOMPARE(model.matches().first(), (Path{0, 1}));
    }

    void steppingWraps()
    {
        Counted counted;
        StructureModel model(newFile(records(3)), counted.jobs());
        waitReady(model);
        // No matches: nothing moves and nothing is revealed.
        model.step(1);
        QCOMPARE(model.current(), 0);
        QCOMPARE(model.shows(), 0);
        QVERIFY(!model.target());

        model.setFind(QStringLiteral("match"));
        waitSearched(model);
        QCOMPARE(model.shows(), 1);
        QCOMPARE(model.target(), std::optional(Path{0, 1}));
        // Stepping back from the first of three matches wraps to the last, index 2, and stepping
        // on from there returns to 0.
        model.step(-1);
        QCOMPARE(model.current(), 2);
        QCOMPARE(model.target(), std::optional(Path{2, 1}));
        QCOMPARE(model.shows(), 2);
        model.step(1);
        QCOMPARE(model.current(), 0);
        model.step(1);
        model.step(1);
        QCOMPARE(model.current(), 2);
        // shows() rises each time a match is to be revealed, even one shown before: once for the
        // search and once for each of the four steps.
        QCOMPARE(model.shows(), 5);
    }

    void emptyResultLeavesShows()
    {
        Counted counted;
        StructureModel model(newFile(records(3)), counted.jobs());
        waitReady(model);
        model.setFind(QStringLiteral("match"));
        waitSearched(model);
        model.step(1);
        QCOMPARE(model.current(), 1);
        QCOMPARE(model.shows(), 2);
        model.setFind(QStringLiteral("nowhere"));
        waitSearched(model);
        QVERIFY(model.matches().isEmpty());
        // A search without matches resets the current match but reveals nothing, so the count
        // stays at the 2 reached by the first search and the step. The next search that finds
        // something makes it 3.
        QCOMPARE(model.shows(), 2);
        QCOMPARE(model.current(), 0);
        model.setFind(QStringLiteral("match 2"));
        waitSearched(model);
        QCOMPARE(model.matches(), (QList<Path>{{2, 1}}));
        QCOMPARE(model.shows(), 3);
    }

    void findTypedWhileReadingIsSearchedOnceRead()
    {
        Counted counted;
        // Keeps the first read going long enough for the find text to be set before the file is
        // there.
        counted.delay = 300;
        StructureModel model(newFile(records(2)), counted.jobs());
        model.setFind(QStringLiteral("match"));
        QVERIFY(!model.searching());
        QVERIFY(model.matches().isEmpty());
        waitReady(model);
        // Relies on the search being under way as soon as the state turns ready; otherwise this
        // wait would end before the scan.
        waitSearched(model);
        QCOMPARE(model.matches().size(), qsizetype(2));
        QCOMPARE(counted.scans->load(), 1);
    }

    void rereadKeepsOrClearsSelected_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("kept");
        QTest::newRow("still there") << QByteArray("[{\"a\":1,\"b\":2},{\"a\":3}]") << true;
        // Path {0, 1} is the member "b" of the first record. The shorter file has no such member,
        // so the selection is cleared.
        QTest::newRow("gone") << QByteArray("[{\"a\":1}]") << false;
    }
    void rereadKeepsOrClearsSelected()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, kept);
        Counted counted;
        const QString path = newFile("[{\"a\":1,\"b\":2}]");
        // Given an old date before the model reads it, so that the rewrite, dated 200 seconds
        // later, surely differs.
        stamp(path, 1700000000);
        StructureModel model(path, counted.jobs());
        waitReady(model);
        model.setSelected(Path{0, 1});
        model.setFind(QStringLiteral("a"));
        waitSearched(model);
        QCOMPARE(model.matches().size(), qsizetype(1));
        rewrite(path, after, 1700000200);
        QVERIFY(QTest::qWaitFor([&] { return model.generation() == 2; }, 5000));
        QCOMPARE(model.selected(), kept ? std::optional(Path{0, 1}) : std::nullopt);
        // The find text set is searched again in the new content.
        waitSearched(model);
        // The first file has the key "a" in two records, the second in one.
        QCOMPARE(model.matches().size(), qsizetype(kept ? 2 : 1));
    }

    void comingForwardReadsNothingNew()
    {
        Counted counted;
        const QString path = newFile(records(1));
        StructureModel model(path, counted.jobs());
        waitReady(model);
        // What the watch tells on each activation of the application.
        auto *watch = model.findChild<FileWatch *>();
        QVERIFY(watch);
        watch->becameActive();
        watch->becameActive();
        QTest::qWait(100);
        // The file hasn't changed, so two activations start no second read.
        QCOMPARE(counted.reads->load(), 1);
        QCOMPARE(model.generation(), 1);
    }

    void deletedFileIsNoLongerThere()
    {
        Counted counted;
        const QString path = newFile(records(1));
        StructureModel model(path, counted.jobs());
        waitReady(model);
        QVERIFY(QFile::remove(path));
        // A missing file isn't reported at once: after 200 ms the old content still shows, and the
        // failure follows within the next three seconds.
        QTest::qWait(200);
        QVERIFY(ready(model));
        QVERIFY(QTest::qWaitFor(
            [&] { return model.state().kind == StructureModel::State::Kind::failed; }, 3000));
        QCOMPARE(model.state().failure, QStringLiteral("The file is no longer there."));
        // Not watched any more: the file back at its place is not read.
        writeFile(m_dir, QFileInfo(path).fileName(), records(2));
        // Gives a watch that was still running time to notice the returned file; the read count
        // has to stay at 1.
        QTest::qWait(1200);
        QCOMPARE(counted.reads->load(), 1);
        QCOMPARE(model.state().kind, StructureModel::State::Kind::failed);
    }

    void fileRenamedOverItIsReadOnce()
    {
        Counted counted;
        const QString path = newFile(records(1));
        StructureModel model(path, counted.jobs());
        waitReady(model);
        // Placed in the same directory, so mv is a plain rename that swaps the file in one step
        // instead of copying.
        const QString other = path + QStringLiteral(".new");
        QFile::remove(other);
        writeFile(m_dir, QFileInfo(other).fileName(), records(3));
        QProcess mv;
        mv.start(QStringLiteral("mv"), {other, path});
        QVERIFY(mv.waitForFinished());
        QVERIFY(QTest::qWaitFor([&] { return model.generation() == 2; }, 5000));
        QCOMPARE(rootCount(model), 3);
        // Still watching the new file under the name.
        QTest::qWait(800);
        // A rename can raise more than one file event. The wait lets late ones arrive, and a total
        // of 2 means they led to a single reread.
        QCOMPARE(counted.reads->load(), 2);
        // Written in place this time, which shows that the watch moved on to the new file and
        // isn't left on the replaced one.
        rewrite(path, records(4), 1700000300);
        QVERIFY(QTest::qWaitFor([&] { return model.generation() == 3; }, 5000));
        QCOMPARE(rootCount(model), 4);
    }

    // Another file of the same size and modification time renamed over it (cp -p, rsync -t,
    // a restore) is another file: it is read.
    void sameDateReplacementIsRead()
    {
        Counted counted;
        const QString path = newFile("[1,2,3]");
        stamp(path, 1700000000);
        StructureModel model(path, counted.jobs());
        waitReady(model);
        QCOMPARE(rootCount(model), 3);
        const QString other = path + QStringLiteral(".new");
        // "[[1,2]]" has seven bytes, like "[1,2,3]", and gets the same date below, so size and
        // date can't tell the two apart. The root counts, 3 and 1, show which one was read.
        writeFile(m_dir, QFileInfo(other).fileName(), "[[1,2]]");
        stamp(other, 1700000000);
        QProcess mv;
        mv.start(QStringLiteral("mv"), {other, path});
        QVERIFY(mv.waitForFinished());
        QVERIFY(QTest::qWaitFor([&] { return model.generation() == 2; }, 5000));
        QCOMPARE(rootCount(model), 1);
        QCOMPARE(counted.reads->load(), 2);
    }

    // A read that began before a change and ends after the read the change started never
    // replaces what that newer read found.
    void slowOldReadNeverWins()
    {
        Counted counted;
        // Long enough that the change's read surely starts and ends inside it, on a busy machine.
        counted.delay = 4000;
        const QString path = newFile(records(1));
        stamp(path, 1700000000);
        StructureModel model(path, counted.jobs());
        QVERIFY(QTest::qWaitFor([&] { return counted.reads->load() == 1; }, 2000));
        // The counter rises just before the file is read, so this gives the first read time to
        // take in the old content before the rewrite.
        QTest::qWait(50);
        rewrite(path, records(5), 1700000400);
        // Generation 1 comes from the second read here: the first is still asleep, and the delay
        // applies to it alone.
        QVERIFY(QTest::qWaitFor([&] { return model.generation() == 1; }, 5000));
        QCOMPARE(counted.reads->load(), 2);
        QCOMPARE(rootCount(model), 5);
        // The first read ends now and is dropped.
        QTest::qWait(4300);
        // The wait outlasts the 4000 ms delay. Had the late result been taken, the generation
        // would be 2 and the root count 1.
        QCOMPARE(model.generation(), 1);
        QCOMPARE(rootCount(model), 5);
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("name");
        const QByteArray nested =
            "{\"items\":[{\"id\":1},{\"id\":2,\"name\":\"b\"}],\"a-b\":{\"c d\":1},\"\":2}";
        QTest::newRow("root") << nested << "json" << Path{} << "the whole file";
        // Each step is a position: member 0 is "items", then its item 1, then that record's member
        // 1, "name".
        QTest::newRow("member of an item") << nested << "json" << Path{0, 1, 1} << "items[1].name";
        // Keys that can't stand as a plain word after a dot, such as those with a hyphen or space
        // or the empty one, are written in brackets and quotes.
        QTest::newRow("hyphen") << nested << "json" << Path{1} << "[\"a-b\"]";
        QTest::newRow("space below") << nested << "json" << Path{1, 0} << "[\"a-b\"][\"c d\"]";
        QTest::newRow("empty key") << nested << "json" << Path{2} << "[\"\"]";
        QTest::newRow("first step missing") << nested << "json" << Path{7, 0} << "the whole file";
        // Naming stops at the last step that exists: {0, 1, 9} has no member 9 and gives items[1].
        // With the first step missing, nothing is left but the whole file.
        QTest::newRow("later step missing") << nested << "json" << Path{0, 1, 9} << "items[1]";
        QTest::newRow("quote in key")
            << QByteArray("{\"say \\\"hi\\\"\":1}") << "json" << Path{0} << "[\"say \\\"hi\\\"\"]";
        // Each line of a JSON Lines file is an item of the root, so the third line is [2].
        QTest::newRow("third line")
            << QByteArray("{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n") << "jsonl" << Path{2} << "[2]";
        QTest::newRow("first item's id")
            << QByteArray("[{\"id\":1}]") << "json" << Path{0, 0} << "[0].id";
    }
    void names()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QFETCH(Path, path);
        QFETCH(QString, name);
        StructureModel model(newFile(bytes, extension));
        waitReady(model);
        QCOMPARE(model.name(path), name);
    }

    void opensAndSelectedAreShared()
    {
        StructureModel model(newFile(records(1)));
        QSignalSpy opens(&model, &StructureModel::opensChanged);
        QSignalSpy selected(&model, &StructureModel::selectedChanged);
        model.setOpensAll(false);
        model.setOpens(model.opens() + 1);
        QCOMPARE(model.opens(), 1);
        QVERIFY(!model.opensAll());
        model.setSelected(Path{0});
        model.setSelected(Path{0});
        model.setSelected(std::nullopt);
        // The two calls above raise this signal once between them, for the count going from 0 to
        // 1.
        QCOMPARE(opens.size(), 1);
        // Three calls but two signals: selecting the same path again raises nothing.
        QCOMPARE(selected.size(), 2);
    }

    // The sheet makes its structure on the first showing, keeps it while hidden, and on a
    // new location replaces it while it shows and drops it otherwise.
    void sheetKeepsItsStructure()
    {
        TestEngine engine;
        const QString path = newFile(records(2));
        OpenSheet s(*engine, path, QStringLiteral("structured"));
        QVERIFY(!s->structure());
        QSignalSpy made(s.sheet.get(), &Sheet::structureChanged);
        s->setShowsStructure(true);
        const std::shared_ptr<StructureModel> first = s->structure();
        QVERIFY(first);
        QCOMPARE(first->url(), path);
        QCOMPARE(made.size(), 1);
        s->setShowsStructure(false);
        s->setShowsStructure(true);
        // The same object and not just an equal one, so what it holds outlasts hiding the
        // structure.
        QCOMPARE(s->structure(), first);

        const QString moved = m_dir.filePath(QStringLiteral("moved_structure.json"));
        // Renamed before adopt(), so the file is already in place when the new model starts
        // reading.
        QVERIFY(QFile::rename(path, moved));
        s->adopt(moved);
        QVERIFY(s->structure());
        // The test still holds the first model, so a new one can't have been given the same
        // address by chance.
        QVERIFY(s->structure() != first);
        QCOMPARE(s->structure()->url(), moved);
        s->setShowsStructure(false);
        const QString again = m_dir.filePath(QStringLiteral("again_structure.json"));
        QVERIFY(QFile::rename(moved, again));
        s->adopt(again);
        // Hidden while the location changed, so the old model is dropped and none is made until
        // the next showing, which uses the new path.
        QVERIFY(!s->structure());
        s->setShowsStructure(true);
        QCOMPARE(s->structure()->url(), again);
    }
};

TESSARY_TEST(StructureModelTests);
#include "StructureModelTests.moc"
