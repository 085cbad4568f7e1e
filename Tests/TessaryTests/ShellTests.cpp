#include "Shell/RecentDocuments.h"
#include "Shell/SingleInstance.h"
#include "Shell/Termination.h"
#include "TestRegistry.h"
#include "Window/TessaryApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <cstring>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs a hand-over on a thread of its own while this thread's loop serves the socket.
bool handOverAside(const QString &socket, const QStringList &paths)
{
    QFuture<bool> done = QtConcurrent::run([socket, paths] {
        SingleInstance client(socket);
        return client.handOver(paths);
    });
    for (int waited = 0; !done.isFinished() && waited < 10000; waited += 10)
        QTest::qWait(10);
    return done.isFinished() && done.result();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ShellTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondLaunchHandsItsFilesOver()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("Tessary/instance.sock"));
        QVERIFY(!handOverAside(socket, {QStringLiteral("a.csv")})); // nobody serves yet

        SingleInstance first(socket);
        QVERIFY(first.listen());
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(socket).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        QCOMPARE(
            ::stat(QFile::encodeName(dir.filePath(QStringLiteral("Tessary"))).constData(), &status),
            0);
        QCOMPARE(status.st_mode & 0777, 0700u);

        QSignalSpy opened(&first, &SingleInstance::opened);
        const QString relative = QStringLiteral("some dir/../b.csv");
        QVERIFY(handOverAside(socket, {QStringLiteral("/data/a.csv"), relative}));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toStringList(),
                 (QStringList{QStringLiteral("/data/a.csv"),
                              QDir::current().absoluteFilePath(QStringLiteral("b.csv"))}));
        // A launch with no files hands over too, so the running window comes forward.
        QVERIFY(handOverAside(socket, {}));
        QTRY_COMPARE(opened.size(), 2);
    }

    // A person's launch hands its files to the running copy, or serves the socket itself; an
    // automation run does neither, so it neither ends on a running copy's word nor takes in a
    // person's files.
    void automationKeepsToItself_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("joins");
        QTest::newRow("a launch") << QStringList{"/data/a.csv"} << true;
        QTest::newRow("an automation run")
            << QStringList{"-renderWindow", "/tmp/shot.png", "/data/a.csv"} << false;
    }
    void automationKeepsToItself()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, joins);
        const QString socket = SingleInstance::socketPath();
        {
            SingleInstance running(socket);
            QVERIFY(running.listen());
            QSignalSpy opened(&running, &SingleInstance::opened);
            // Aside, since the hand-over waits for this thread's loop to answer it.
            QFuture<bool> launched = QtConcurrent::run([arguments] {
                TessaryApp launch;
                return launch.handsOver(arguments);
            });
            for (int waited = 0; !launched.isFinished() && waited < 10000; waited += 10)
                QTest::qWait(10);
            QVERIFY(launched.isFinished());
            QCOMPARE(launched.result(), joins);
            QTest::qWait(50);
            QCOMPARE(opened.size(), joins ? 1 : 0);
            if (joins)
                QCOMPARE(opened.first().first().toStringList(), QStringList{"/data/a.csv"});
        }
        QVERIFY(!QFileInfo::exists(socket));
        TessaryApp alone;
        QVERIFY(!alone.handsOver(arguments));
        QCOMPARE(QFileInfo::exists(socket), joins);
    }

    void aStaleSocketIsReplaced()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("Tessary/instance.sock"));
        {
            // A socket file left behind by a run that died: bound, never listening again.
            QDir().mkpath(dir.filePath(QStringLiteral("Tessary")));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(socket);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
        }
        QVERIFY(QFileInfo::exists(socket));
        QVERIFY(!handOverAside(socket, {QStringLiteral("/x.csv")}));
        SingleInstance next(socket);
        QVERIFY(next.listen());
        QSignalSpy opened(&next, &SingleInstance::opened);
        QVERIFY(handOverAside(socket, {QStringLiteral("/x.csv")}));
        QTRY_COMPARE(opened.size(), 1);
    }

    void aLiveInstanceIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("Tessary/instance.sock"));
        SingleInstance first(socket);
        QVERIFY(first.listen());
        SingleInstance second(socket);
        QVERIFY(!second.listen());
        QSignalSpy opened(&first, &SingleInstance::opened);
        QVERIFY(handOverAside(socket, {QStringLiteral("/x.csv")}));
        QTRY_COMPARE(opened.size(), 1);
    }

    void peersAreChecked()
    {
        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QVERIFY(peerIsThisUser(pair[0]));
        ::close(pair[0]);
        ::close(pair[1]);
        QVERIFY(!peerIsThisUser(-1));
    }

    void termArrivesAsASignal()
    {
        Termination termination;
        QSignalSpy requested(&termination, &Termination::requested);
        ::kill(::getpid(), SIGTERM);
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), SIGTERM);
    }

    void recentDocumentsKeepOtherProgramsEntries()
    {
        const QString list = RecentDocuments::path();
        QDir().mkpath(QFileInfo(list).absolutePath());
        const QByteArray theirs =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" "
            "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
            "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "<bookmark href=\"file:///home/me/letter.odt\" added=\"2026-01-01T00:00:00Z\" "
            "modified=\"2026-01-01T00:00:00Z\" visited=\"2026-01-01T00:00:00Z\"><info><metadata "
            "owner=\"http://freedesktop.org\"><mime:mime-type "
            "type=\"application/vnd.oasis.opendocument.text\"/>"
            "<bookmark:applications><bookmark:application name=\"Writer\" exec=\"'writer %u'\" "
            "modified=\"2026-01-01T00:00:00Z\" "
            "count=\"3\"/></bookmark:applications></metadata></info></bookmark>\n"
            "</xbel>\n";
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(theirs);
        file.close();

        QVERIFY(RecentDocuments::note(QStringLiteral("/data/b c.csv"), QStringLiteral("text/csv")));
        QTest::qWait(5);
        QVERIFY(RecentDocuments::note(QStringLiteral("/data/a.tsv"),
                                      QStringLiteral("text/tab-separated-values")));
        QVERIFY(RecentDocuments::note(QStringLiteral("/home/me/letter.odt"),
                                      QStringLiteral("text/csv")));
        QCOMPARE(RecentDocuments::list(),
                 (QStringList{QStringLiteral("/home/me/letter.odt"), QStringLiteral("/data/a.tsv"),
                              QStringLiteral("/data/b c.csv")}));
        QVERIFY(contents(list).contains("name=\"Writer\""));

        QVERIFY(RecentDocuments::clear());
        QVERIFY(RecentDocuments::list().isEmpty());
        const QByteArray after = contents(list);
        QVERIFY(after.contains("file:///home/me/letter.odt"));
        QVERIFY(after.contains("name=\"Writer\""));
        QVERIFY(after.contains("application/vnd.oasis.opendocument.text"));
        QVERIFY(!after.contains("b%20c.csv"));
        QVERIFY(!after.contains("name=\"Tessary\""));
    }

    // The list names the person's files: one we start is theirs alone, one that exists keeps
    // the permissions its owner gave it.
    void aListWeStartIsPrivate()
    {
        const QString list = RecentDocuments::path();
        QFile::remove(list);
        const QByteArray name = QFile::encodeName(list);
        struct stat status = {};
        QVERIFY(RecentDocuments::note(QStringLiteral("/data/a.csv"), QStringLiteral("text/csv")));
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        QCOMPARE(::chmod(name.constData(), 0644), 0);
        QVERIFY(RecentDocuments::note(QStringLiteral("/data/b.csv"), QStringLiteral("text/csv")));
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0644u);
        QFile::remove(list);
    }

    void anUnreadableListIsLeftAlone()
    {
        const QString list = RecentDocuments::path();
        QDir().mkpath(QFileInfo(list).absolutePath());
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<xbel><bookmark");
        file.close();
        QVERIFY(!RecentDocuments::note(QStringLiteral("/data/a.csv"), QStringLiteral("text/csv")));
        QVERIFY(!RecentDocuments::clear());
        QCOMPARE(contents(list), QByteArray("<xbel><bookmark"));
        QFile::remove(list);
    }
};

TESSARY_TEST(ShellTests);

#include "ShellTests.moc"
