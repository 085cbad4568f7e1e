#include "ProcessSupport.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "Window/TessaryApp.h"

// A launch beside a running Tessary that doesn't answer.
class LaunchTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(home.engineFolders(), QStringList());
    }
};

TESSARY_TEST(LaunchTests);
#include "LaunchTests.moc"
