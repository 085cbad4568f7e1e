#include "Model/Diagnostics/CrashLog.h"
#include "Model/Diagnostics/CrashReports.h"
#include "Model/Diagnostics/DiagnosticReport.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// How a forked child ends its run.
enum class Ending { NullWrite, StackOverflow, UncaughtException };

volatile int floor = 1;

// Recurses until the stack runs out; the volatile floor keeps the compiler from seeing an end.
[[gnu::noinline]] int deeper(int depth)
{
    volatile char room[1024];
    room[0] = char(depth);
    if (floor == 0)
        return room[0];
    return deeper(depth + 1) + room[0];
}

// The null write is the crash asked for: under UBSan's null check it would end the child
// before the signal the test waits for.
[[noreturn, gnu::no_sanitize("null")]] void end(Ending ending)
{
    switch (ending) {
    case Ending::NullWrite: {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
        break;
    }
    case Ending::StackOverflow: deeper(0); break;
    case Ending::UncaughtException:
        // On a thread of its own nothing can catch it (the test framework would).
        std::thread([] { throw std::runtime_error("the disk went away"); }).join();
        break;
    }
    _exit(0);
}

// Runs a child that installs the log at path and ends as asked; returns the signal it died of.
int crashChild(const QString &path, Ending ending)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(30); // a child that fails to crash must not hang the suite
        CrashLog::install(path);
        end(ending);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CrashLogTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void crashesLeaveTheirBlocks_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("heading");
        QTest::newRow("null write") << int(Ending::NullWrite) << SIGSEGV << QString();
        QTest::newRow("stack overflow") << int(Ending::StackOverflow) << SIGSEGV << QString();
        QTest::newRow("uncaught exception")
            << int(Ending::UncaughtException) << SIGABRT
            << QStringLiteral("Uncaught exception: std::runtime_error: the disk went away\n");
    }

    void crashesLeaveTheirBlocks()
    {
        QFETCH(int, ending);
        QFETCH(int, signal);
        QFETCH(QString, heading);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logs/crash.log"));
        QCOMPARE(crashChild(path, Ending(ending)), signal);

        const QString log = QString::fromUtf8(contents(path));
        if (!heading.isEmpty())
            QVERIFY2(log.startsWith(heading), qPrintable(log.left(200)));
        const QString block = QStringLiteral("Tessary crashed, signal %1\n").arg(signal);
        QVERIFY2(log.contains(block), qPrintable(log.left(300)));
        const QStringList frames =
            log.mid(log.indexOf(block) + block.size()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!frames.isEmpty());
        QVERIFY(frames.size() <= 96);

        // The next launch moves the log aside, files it as a report and starts afresh.
        CrashLog::install(path);
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(QString::fromUtf8(contents(dir.filePath(QStringLiteral("logs/last-crash.log")))),
                 log);
        const QStringList reports =
            QDir(CrashReports::folder()).entryList({QStringLiteral("Tessary-*.ips")});
        QVERIFY(!reports.isEmpty());
        const QStringList summary = DiagnosticReport::recentCrashes(14, 3);
        QVERIFY2(summary.first().startsWith(
                     QStringLiteral("%1 in the last 14 days").arg(reports.size())),
                 qPrintable(summary.join(u'\n')));
        QVERIFY(summary.contains(
            QStringLiteral("Exception: %1 (%1)")
                .arg(signal == SIGSEGV ? QStringLiteral("SIGSEGV") : QStringLiteral("SIGABRT"))));
        QVERIFY(summary.contains(QStringLiteral("Thread 0")));
        for (const QString &report : reports)
            QFile::remove(CrashReports::folder() + u'/' + report);
    }

    void rotationKeepsTheLastCrash()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crash.log"));
        const QString last = dir.filePath(QStringLiteral("last-crash.log"));
        QFile older(last);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("Tessary crashed, signal 11\n");
        older.close();
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // After a clean run the empty log is not moved and the last crash stays.
        const pid_t child = fork();
        if (child == 0) {
            CrashLog::install(path);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(contents(last), QByteArray("Tessary crashed, signal 11\n"));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void anUnwritableFolderInstallsNothing()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const pid_t child = fork();
        if (child == 0) {
            CrashLog::install(dir.filePath(QStringLiteral("blocked/crash.log")));
            _exit(CrashLog::file() < 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

TESSARY_TEST(CrashLogTests);

#include "CrashLogTests.moc"
