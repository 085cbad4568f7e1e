#include "../TessaryModelTests/ModelSupport.h"
#include "ProcessSupport.h"
#include "Shell/SingleInstance.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/TessaryApp.h"
#include "Window/Welcome.h"

#include <QFuture>
#include <QScopeGuard>
#include <QSemaphore>
#include <QtConcurrent>

#include <utility>

namespace {

using HandOver = SingleInstance::HandOver;

// Runs a hand-over on a thread of its own while this thread's loop serves the socket.
HandOver handOverAside(const QString &socket, const QStringList &paths)
{
    QFuture<HandOver> done = QtConcurrent::run([socket, paths] {
        SingleInstance client(socket);
        return client.handOver(paths, TessaryApp::patience);
    });
    for (int waited = 0; !done.isFinished() && waited < 2 * TessaryApp::patience; waited += 10)
        QTest::qWait(10);
    return done.isFinished() ? done.result() : HandOver::busy;
}

} // namespace

// A launch beside a running Tessary: many files handed over at once, and a running copy that
// doesn't answer.
class LaunchTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The heading over files being read names a few and counts the rest.
    void readingHeading_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        QTest::newRow("one") << 1 << QStringLiteral("Reading f1.csv…");
        QTest::newRow("three") << 3 << QStringLiteral("Reading f1.csv, f2.csv, f3.csv…");
        QTest::newRow("four") << 4 << QStringLiteral("Reading f1.csv, f2.csv, f3.csv and 1 more…");
        QTest::newRow("4,000") << 4000
                               << QStringLiteral("Reading f1.csv, f2.csv, f3.csv and 3,997 more…");
    }
    void readingHeading()
    {
        QFETCH(int, count);
        QFETCH(QString, heading);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStringList names;
        for (int at = 1; at <= count; ++at)
            names.append(QStringLiteral("f%1.csv").arg(at));
        QCOMPARE(Welcome::reading(names), heading);
        QLocale::setDefault(QLocale::system());
    }

    // 4,000 files handed to the window at once are all tried, the heading stays short, and the
    // next launch is answered meanwhile.
    void manyFilesHandedOver()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        Welcome *welcome = window.findChild<Welcome *>();
        QVERIFY(welcome);
        const QString socket = m.dir.filePath(QStringLiteral("instance.sock"));
        SingleInstance running(socket);
        QVERIFY(running.listen());
        QString heading;
        connect(&running, &SingleInstance::opened, &window, [&](const QStringList &paths) {
            m->open(paths);
            if (heading.isEmpty())
                heading = welcome->heading();
        });
        QStringList paths;
        for (int at = 1; at <= 4000; ++at)
            paths.append(m.dir.filePath(QStringLiteral("gone%1.csv").arg(at)));
        // The engine is held busy until the heading is read, so every file is still being read
        // then; and every read ends before the model goes, whatever fails here.
        QSemaphore gate;
        bool opened = false;
        const auto open = [&] {
            if (!std::exchange(opened, true))
                gate.release();
        };
        m->engine()->run([&gate](Connection &) { gate.acquire(); });
        auto settle = qScopeGuard([&] {
            open();
            until([&] { return m->opening().isEmpty(); });
            QLocale::setDefault(QLocale::system());
        });
        QCOMPARE(handOverAside(socket, paths), HandOver::taken);
        QTRY_VERIFY(!heading.isEmpty());
        QCOMPARE(heading,
                 QStringLiteral("Reading gone1.csv, gone2.csv, gone3.csv and 3,997 more…"));
        QCOMPARE(welcome->heading(), heading);
        // A launch meanwhile is answered within its patience.
        QCOMPARE(handOverAside(socket, {}), HandOver::taken);
        open();
        QTRY_VERIFY_WITH_TIMEOUT(m->opening().isEmpty(), 60000);
        QCOMPARE(welcome->heading(), QStringLiteral("Drop files here"));
        QVERIFY(m->notice().has_value());
        QVERIFY2(m->notice()->startsWith(QStringLiteral("gone")), qPrintable(*m->notice()));
    }

    // A first copy that is stopped still holds the socket: the next launch waits for it, then
    // says so and ends, with no model, engine or window of its own.
    void aStoppedCopyIsNotDoubled()
    {
        ProgramHome home;
        const QString first = writeFile(home.dir, QStringLiteral("a.csv"), "x\n1\n");
        const QString second = writeFile(home.dir, QStringLiteral("b.csv"), "x\n2\n");
        QProcess running;
        home.start(running, {first});
        QVERIFY(home.waitUntilRunning(running));
        const QStringList before = home.engineFolders();
        QCOMPARE(before.size(), 1);
        ::kill(pid_t(running.processId()), SIGSTOP);

        QProcess launch;
        home.start(launch, {second});
        const bool ended = launch.waitForFinished(TessaryApp::patience + 15000);
        ::kill(pid_t(running.processId()), SIGCONT);
        QVERIFY(ended);
        QCOMPARE(launch.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launch.exitCode(), 1);
        const QString said = QString::fromUtf8(launch.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("Tessary is already running but busy: it didn't "
                                              "answer within 10 seconds.")),
                 qPrintable(said));
        QCOMPARE(home.engineFolders(), before);

        running.terminate();
        QVERIFY(running.waitForFinished(15000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
        QCOMPARE(home.engineFolders(), QStringList());
    }
};

TESSARY_TEST(LaunchTests);
#include "LaunchTests.moc"
