#include "Descriptors.h"
#include "Model/Sheet/FileWatch.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QProcess>

#include <memory>
#include <numeric>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Another program's change to a file: the file names the way it is changed.
void change(const QString &how, const QString &path)
{
    if (how == QLatin1StringView("append")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("7,Gus,Oslo,70\n");
        return;
    }
    QProcess process;
    if (how == QLatin1StringView("mv over, same date")) {
        // As cp -p, rsync -t or a restore leave it: another file of the same size and the
        // same modification time takes the name.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        const QString other = path + QStringLiteral(".new");
        QFile::remove(other);
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        bytes.replace("Bea", "Bee");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
        process.start(QStringLiteral("mv"), {other, path});
    } else if (how == QLatin1StringView("sed -i")) {
        process.start(QStringLiteral("sed"),
                      {QStringLiteral("-i"), QStringLiteral("s/Bea/Bee/"), path});
    } else {
        QVERIFY(how == QLatin1StringView("mv over"));
        const QString other = path + QStringLiteral(".new");
        QFile::remove(other);
        QVERIFY(QFile::copy(path, other));
        QFile file(other);
        QVERIFY(file.open(QIODevice::Append));
        file.write("7,Gus,Oslo,70\n");
        file.close();
        process.start(QStringLiteral("mv"), {other, path});
    }
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
}

// Gives a file a modification time of its own, to the nanosecond.
void stamp(const QString &path, qint64 seconds, long nanoseconds)
{
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

const QByteArray people = "id,name,city,score\n1,Ann,Rome,10\n2,Bea,Oslo,20\n3,Cy,Rome,30\n";

} // namespace

// The watch on a sheet's file: when it reports, and what the sheet does then, through real
// file changes and the real engine.
class FileWatchTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    int m_files = 0;

    QString newFile(const QByteArray &bytes = people)
    {
        return writeFile(m_dir, QStringLiteral("people_%1.csv").arg(++m_files), bytes);
    }

    OpenSheet open(const QString &path)
    {
        return OpenSheet(*m_engine, path, QStringLiteral("watched_%1").arg(m_files));
    }

    // Lets events settle: longer than the watch's pause, with room to spare.
    static void quiet() { QTest::qWait(1500); }

private Q_SLOTS:
    void datesToTheNanosecond()
    {
        const QString path = newFile();
        stamp(path, 1700000000, 1);
        const std::optional<FileDate> first = FileWatch::date(path);
        stamp(path, 1700000000, 2);
        const std::optional<FileDate> second = FileWatch::date(path);
        QVERIFY(first && second);
        QVERIFY(first != second);
        QCOMPARE((second->modified - first->modified).count(), 1);
        QVERIFY(!FileWatch::date(m_dir.filePath(QStringLiteral("missing.csv"))));
    }

    void reportsOnceAfterChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("in place") << "append";
        QTest::newRow("sed -i") << "sed -i";
        QTest::newRow("replaced") << "mv over";
    }
    void reportsOnceAfterChange()
    {
        QFETCH(QString, how);
        const QString path = newFile();
        int reports = 0;
        FileWatch watch(path, [&] { ++reports; });
        QVERIFY(watch.attached());
        change(how, path);
        QVERIFY(QTest::qWaitFor([&] { return reports > 0; }, 5000));
        quiet();
        QCOMPARE(reports, 1);
        // Still watching the file now at the path: a replacement drops the old file's watch.
        QVERIFY(watch.attached());
        change(QStringLiteral("append"), path);
        QVERIFY(QTest::qWaitFor([&] { return reports > 1; }, 5000));
        quiet();
        QCOMPARE(reports, 2);
    }

    // A file written without pause is reported every 5 seconds, and once more when it stops.
    void continuousWritingIsReportedOnTheWay()
    {
        const QString path = newFile();
        int reports = 0;
        FileWatch watch(path, [&] { ++reports; });
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append | QIODevice::Unbuffered));
        QElapsedTimer writing;
        writing.start();
        while (writing.elapsed() < 6500) {
            file.write("8,Hal,Rome,80\n");
            QTest::qWait(100);
        }
        file.close();
        QCOMPARE(reports, 1);
        QVERIFY(QTest::qWaitFor([&] { return reports > 1; }, 5000));
        quiet();
        QCOMPARE(reports, 2);
    }

    void followsFileThatComesBack()
    {
        const QString path = newFile();
        int reports = 0;
        FileWatch watch(path, [&] { ++reports; });
        QVERIFY(QFile::remove(path));
        QTest::qWait(700);
        QCOMPARE(reports, 0);
        writeFile(m_dir, QFileInfo(path).fileName(), people);
        QVERIFY(QTest::qWaitFor([&] { return reports > 0; }, 5000));
        QCOMPARE(reports, 1);
        QVERIFY(watch.attached());
    }

    void activationAttachesAndReports()
    {
        const QString path = m_dir.filePath(QStringLiteral("later.csv"));
        int reports = 0;
        FileWatch watch(path, [&] { ++reports; });
        QVERIFY(!watch.attached());
        watch.becameActive();
        QCOMPARE(reports, 1);
        QVERIFY(!watch.attached());
        writeFile(m_dir, QStringLiteral("later.csv"), people);
        watch.becameActive();
        QCOMPARE(reports, 2);
        QVERIFY(watch.attached());
    }

    // Hundreds of files watched through one system watcher, each still told of its own file.
    void manyWatchesShareOneWatcher()
    {
        const int before = inotifyInstances();
        std::vector<std::unique_ptr<FileWatch>> watches;
        QList<int> reports(300, 0);
        QStringList paths;
        for (int at = 0; at < 300; ++at) {
            paths.append(newFile());
            watches.push_back(
                std::make_unique<FileWatch>(paths.last(), [&, at] { ++reports[at]; }));
            QVERIFY(watches.back()->attached());
        }
        QVERIFY2(inotifyInstances() <= before + 1, qPrintable(QString::number(inotifyInstances())));

        // A file replaced by mv, late in the list: its own watch reports, no other, and it
        // follows the new file.
        change(QStringLiteral("mv over"), paths[250]);
        QVERIFY(QTest::qWaitFor([&] { return reports[250] > 0; }, 5000));
        quiet();
        QCOMPARE(reports[250], 1);
        QCOMPARE(std::accumulate(reports.cbegin(), reports.cend(), 0), 1);
        QVERIFY(watches[250]->attached());
        change(QStringLiteral("append"), paths[250]);
        QVERIFY(QTest::qWaitFor([&] { return reports[250] > 1; }, 5000));

        // Two watches of one path both report; the path stays watched while one is left.
        int second = 0;
        auto again = std::make_unique<FileWatch>(paths[7], [&] { ++second; });
        QVERIFY(again->attached());
        change(QStringLiteral("append"), paths[7]);
        QVERIFY(QTest::qWaitFor([&] { return reports[7] > 0 && second > 0; }, 5000));
        quiet();
        QCOMPARE(reports[7], 1);
        QCOMPARE(second, 1);
        watches[7].reset();
        QVERIFY(again->attached());
        change(QStringLiteral("sed -i"), paths[7]);
        QVERIFY(QTest::qWaitFor([&] { return second > 1; }, 5000));
        // Every watch let go: nothing is told of a change any more.
        again.reset();
        watches.clear();
        const QList<int> told = reports;
        change(QStringLiteral("append"), paths[3]);
        quiet();
        QCOMPARE(reports, told);
        QCOMPARE(second, 2);
        QVERIFY(inotifyInstances() <= before + 1);
    }

    // A file watched by its own path and through a link to it: Qt tells one path of a file of
    // its change, so both watches must share one.
    void aLinkAndItsFileBothReport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("in place") << "append";
        QTest::newRow("replaced") << "mv over";
    }
    void aLinkAndItsFileBothReport()
    {
        QFETCH(QString, how);
        const QString path = newFile();
        const QString link = path + QStringLiteral(" link.csv");
        QVERIFY(QFile::link(path, link));
        int own = 0;
        int linked = 0;
        FileWatch watch(path, [&] { ++own; });
        FileWatch through(link, [&] { ++linked; });
        QVERIFY(watch.attached() && through.attached());
        change(how, path);
        QVERIFY(QTest::qWaitFor([&] { return own > 0 && linked > 0; }, 5000));
        quiet();
        QCOMPARE(own, 1);
        QCOMPARE(linked, 1);
        // Both still follow the file at the path once one watch lets go.
        change(QStringLiteral("append"), path);
        QVERIFY(QTest::qWaitFor([&] { return own > 1 && linked > 1; }, 5000));
        quiet();
        QCOMPARE(linked, 2);
        {
            FileWatch other(path, [] {});
        }
        QVERIFY(through.attached());
        change(QStringLiteral("sed -i"), path);
        QVERIFY(QTest::qWaitFor([&] { return linked > 2; }, 5000));
    }

    void noWatchWithoutAFile()
    {
        const Relation relation =
            await(m_engine->importFile(newFile(), QStringLiteral("unwatched"), ReadOptions()));
        Sheet query({.kind = Sheet::Kind::query,
                     .title = QStringLiteral("Query"),
                     .base = relation,
                     .engine = *m_engine});
        QVERIFY(!query.watch());
        Sheet part({.kind = Sheet::Kind::file,
                    .title = QStringLiteral("list"),
                    .url = newFile(),
                    .base = relation,
                    .engine = *m_engine,
                    .isPart = true});
        QVERIFY(!part.watch());
        Sheet file({.kind = Sheet::Kind::file,
                    .title = QStringLiteral("file"),
                    .url = newFile(),
                    .base = relation,
                    .engine = *m_engine});
        QVERIFY(file.watch());
        QVERIFY(file.watch()->attached());
    }

    void uneditedSheetReloadsQuietly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("rows");
        QTest::newRow("append") << "append"
                                << "Bea" << 4;
        QTest::newRow("sed -i") << "sed -i"
                                << "Bee" << 3;
        QTest::newRow("mv over") << "mv over"
                                 << "Bea" << 4;
        QTest::newRow("mv over, same date") << "mv over, same date"
                                            << "Bee" << 3;
    }
    void uneditedSheetReloadsQuietly()
    {
        QFETCH(QString, how);
        QFETCH(QString, second);
        QFETCH(int, rows);
        const QString path = newFile();
        OpenSheet s = open(path);
        int reloads = 0;
        connect(s.sheet.get(), &Sheet::versionChanged, this, [&] { ++reloads; });
        change(how, path);
        QVERIFY(QTest::qWaitFor([&] { return reloads > 0; }, 5000));
        quiet();
        settle(*s.sheet);
        QCOMPARE(reloads, 1);
        QVERIFY(!s->changedOnDisk());
        QCOMPARE(s->base().rowCount, rows);
        QCOMPARE(s.column(QStringLiteral("name")).value(1), second);
        QCOMPARE(s->modified(), FileWatch::date(path));
        QCOMPARE(s->fileRows(), rows);
    }

    void editedSheetRaisesChangedOnDisk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("append") << "append";
        QTest::newRow("sed -i") << "sed -i";
        QTest::newRow("mv over") << "mv over";
        QTest::newRow("mv over, same date") << "mv over, same date";
    }
    void editedSheetRaisesChangedOnDisk()
    {
        QFETCH(QString, how);
        const QString path = newFile();
        OpenSheet s = open(path);
        await(s->edit(0, 1, QStringLiteral("Ada")));
        const qint64 version = s->version();
        change(how, path);
        QVERIFY(QTest::qWaitFor([&] { return s->changedOnDisk(); }, 5000));
        quiet();
        QCOMPARE(s->version(), version);
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s.column(QStringLiteral("name")).value(0), QStringLiteral("Ada"));
        QCOMPARE(s->base().rowCount, 3);

        // Keeping mine quiets this change, but not the next one.
        s->keepMine();
        QVERIFY(!s->changedOnDisk());
        QCOMPARE(s->passed(), FileWatch::date(path));
        s->watch()->becameActive();
        QVERIFY(!s->changedOnDisk());
        stamp(path, 1800000000, 5);
        s->watch()->becameActive();
        QVERIFY(s->changedOnDisk());
    }

    void openEditorRaisesChangedOnDisk()
    {
        const QString path = newFile();
        OpenSheet s = open(path);
        s->setTyping(true);
        const qint64 version = s->version();
        change(QStringLiteral("append"), path);
        QVERIFY(QTest::qWaitFor([&] { return s->changedOnDisk(); }, 5000));
        QCOMPARE(s->version(), version);
        QCOMPARE(s->base().rowCount, 3);
    }

    void ownSaveRaisesNothing()
    {
        const QString path = newFile();
        OpenSheet s = open(path);
        await(s->edit(1, 1, QStringLiteral("Bo")));
        const qint64 version = s->version();
        QVERIFY(await(s->save({})));
        quiet();
        settle(*s.sheet);
        QVERIFY(!s->changedOnDisk());
        QCOMPARE(s->version(), version);
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(s->modified(), FileWatch::date(path));
        QVERIFY(s->watch()->attached());
        // The save replaced the file: the watch is on the new one.
        change(QStringLiteral("append"), path);
        QVERIFY(QTest::qWaitFor([&] { return s->base().rowCount == 4; }, 5000));
    }

    // The quiet reload waits for the sheet's queued work; an editor opened meanwhile, or an
    // edit made meanwhile, must not be read over.
    void quietReloadChecksAgainAfterItsWait_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("editor opened") << true;
        QTest::newRow("edit made") << false;
    }
    void quietReloadChecksAgainAfterItsWait()
    {
        QFETCH(bool, typing);
        const QString path = newFile();
        OpenSheet s = open(path);
        await(s->edit(0, 1, QStringLiteral("Ada")));
        s.undo->undo(); // queued: the log is empty while the undo runs
        QVERIFY(s->changes().isEmpty());
        QVERIFY(!s->queued().isFinished());
        change(QStringLiteral("append"), path);
        s->watch()->becameActive(); // starts the quiet reload, which waits for the undo
        if (typing) {
            s->setTyping(true);
        } else {
            // A redo records its change at once and lands after the undo, as an edit would.
            s.undo->redo();
        }
        settle(*s.sheet);
        QVERIFY(s->changedOnDisk());
        QCOMPARE(s->base().rowCount, 3);
        QCOMPARE(s.column(QStringLiteral("name")).value(0),
                 typing ? QStringLiteral("Ann") : QStringLiteral("Ada"));
        QCOMPARE(s->changes().size(), typing ? 0 : 1);
    }
};

TESSARY_TEST(FileWatchTests);
#include "FileWatchTests.moc"
