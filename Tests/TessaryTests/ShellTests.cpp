/*
 * Checks the shell code that deals with other processes: the local socket through which a second
 * launch passes its files to a running copy, the test of who is at a socket's other end, SIGTERM
 * arriving as a Qt signal, and the recent documents list shared with other programs. A hand-over
 * waits for an answer, and the servers here live on the test's thread, so their clients run
 * through QtConcurrent while the test keeps its event loop turning. Tests that use the default
 * socket path or the recent documents path share files on disk, so what one test leaves there can
 * reach the next.
 */
#include "Shell/RecentDocuments.h"
#include "Shell/SingleInstance.h"
#include "Shell/Termination.h"
#include "TessaryWire/Wire.h"
#include "TestRegistry.h"
#include "Window/TessaryApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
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

using HandOver = SingleInstance::HandOver;

// Runs a hand-over on a thread of its own while this thread's loop serves the socket.
HandOver handOverAside(const QString &socket, const QStringList &paths)
{
    // The arguments are captured by value because the thread can outlive this call when the wait
    // below gives up. The client is made inside the lambda so that it belongs to the thread that
    // uses it.
    QFuture<HandOver> done = QtConcurrent::run([socket, paths] {
        SingleInstance client(socket);
        return client.handOver(paths);
    });
    // qWait runs this thread's event loop, which lets a server living here accept and answer.
    // Going straight to done.result() would block that loop while the client waits for it.
    for (int waited = 0; !done.isFinished() && waited < 10000; waited += 10)
        QTest::qWait(10);
    // result() would block on an unfinished client, so after roughly ten seconds the hand-over is
    // reported as busy. A hang then fails a test that expects taken or nobody instead of freezing
    // the run.
    return done.isFinished() ? done.result() : HandOver::busy;
}

// The answer line to one line sent to the socket, read on a thread of its own.
QByteArray answerTo(const QString &socket, const QByteArray &line)
{
    QFuture<QByteArray> done = QtConcurrent::run([socket, line] {
        QLocalSocket client;
        client.connectToServer(socket);
        // Failures come back as text that begins with neither "ok" nor "error", so they match no
        // expected answer and show up in the failure message.
        if (!client.waitForConnected(3000))
            return QByteArray("not connected");
        client.write(line);
        client.flush();
        // One readyRead may bring only part of a line, so the wait repeats until a newline is in.
        // Each wait has its own three seconds.
        while (!client.canReadLine()) {
            if (!client.waitForReadyRead(3000))
                return QByteArray("no answer");
        }
        return client.readLine().trimmed();
    });
    for (int waited = 0; !done.isFinished() && waited < 10000; waited += 10)
        QTest::qWait(10);
    return done.isFinished() ? done.result() : QByteArray("no answer");
}

// A socket that listens and never takes a connection in: what a stopped or busy copy looks like
// from outside, since the kernel queues the connections for it.
int listenOnly(const QString &path)
{
    // bind creates the socket file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address was zeroed above, so the byte after the copied name is its terminating NUL.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor. Closing it doesn't remove the socket file, which has to be
    // deleted separately.
    return fd;
}

// A file that can't be opened reads as empty, which would satisfy a check that some text is
// absent. Pair such a check with one for text that must be present.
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
        // Nothing in the test creates the Tessary folder, so the folder whose mode is checked
        // below is one that SingleInstance made.
        const QString socket = dir.filePath(QStringLiteral("Tessary/instance.sock"));
        // Nobody serves yet.
        QCOMPARE(handOverAside(socket, {QStringLiteral("a.csv")}), HandOver::nobody);

        SingleInstance first(socket);
        QVERIFY(first.listen());
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(socket).constData(), &status), 0);
        // The mask drops the file type bits and leaves the permissions. Only the owner may use the
        // socket, and the folder's 0700 keeps other users from reaching it at all.
        QCOMPARE(status.st_mode & 0777, 0600u);
        QCOMPARE(
            ::stat(QFile::encodeName(dir.filePath(QStringLiteral("Tessary"))).constData(), &status),
            0);
        QCOMPARE(status.st_mode & 0777, 0700u);

        QSignalSpy opened(&first, &SingleInstance::opened);
        // The serving side refuses relative paths (see unreadableLinesGetAnError), so the client
        // has to resolve this one against its own working directory before sending. "some
        // dir/../b.csv" must arrive as b.csv in the current folder, with the ".." folded away.
        const QString relative = QStringLiteral("some dir/../b.csv");
        QCOMPARE(handOverAside(socket, {QStringLiteral("/data/a.csv"), relative}), HandOver::taken);
        // The client's answer and the signal need not come in the same turn of the loop, so the
        // count is waited for rather than read at once.
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toStringList(),
                 (QStringList{QStringLiteral("/data/a.csv"),
                              QDir::current().absoluteFilePath(QStringLiteral("b.csv"))}));
        // A launch with no files hands over too, so the running window comes forward.
        QCOMPARE(handOverAside(socket, {}), HandOver::taken);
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
        // handsOver() is given no socket path, so the running copy has to listen at the default
        // one to be found.
        const QString socket = SingleInstance::socketPath();
        {
            SingleInstance running(socket);
            QVERIFY(running.listen());
            QSignalSpy opened(&running, &SingleInstance::opened);
            // Aside, since the hand-over waits for this thread's loop to answer it.
            QFuture<HandOver> launched = QtConcurrent::run([arguments] {
                TessaryApp launch;
                return launch.handsOver(arguments);
            });
            for (int waited = 0; !launched.isFinished() && waited < 10000; waited += 10)
                QTest::qWait(10);
            QVERIFY(launched.isFinished());
            // The automation run reports nobody even though a copy is listening, which is how it
            // differs here from a person's launch.
            QCOMPARE(launched.result(), joins ? HandOver::taken : HandOver::nobody);
            // That no signal comes can't be waited for, so the loop gets 50 ms in which a stray
            // hand-over would show.
            QTest::qWait(50);
            QCOMPARE(opened.size(), joins ? 1 : 0);
            if (joins)
                QCOMPARE(opened.first().first().toStringList(), QStringList{"/data/a.csv"});
        }
        // The running copy has just gone out of scope and must have taken its socket file with it.
        // A leftover file would make the last check below pass or fail for the wrong reason.
        QVERIFY(!QFileInfo::exists(socket));
        TessaryApp alone;
        // With no copy running both rows answer nobody, so the answer alone can't tell them apart.
        // The socket file does: a person's launch now serves it, while an automation run creates
        // none.
        QCOMPARE(alone.handsOver(arguments), HandOver::nobody);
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
        // Closing a bound Unix socket leaves its file on disk. Without that file the checks below
        // would pass with nothing stale to deal with.
        QVERIFY(QFileInfo::exists(socket));
        // The file is there but a connection to it is refused, and that must count as nobody.
        // Compare aSilentInstanceIsBusyNotGone, where the connection succeeds and the answer is
        // busy.
        QCOMPARE(handOverAside(socket, {QStringLiteral("/x.csv")}), HandOver::nobody);
        SingleInstance next(socket);
        // bind fails on a path that already exists, so listen() can succeed only once the dead
        // file is out of the way.
        QVERIFY(next.listen());
        QSignalSpy opened(&next, &SingleInstance::opened);
        QCOMPARE(handOverAside(socket, {QStringLiteral("/x.csv")}), HandOver::taken);
        QTRY_COMPARE(opened.size(), 1);
    }

    void aLiveInstanceIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("Tessary/instance.sock"));
        SingleInstance first(socket);
        QVERIFY(first.listen());
        SingleInstance second(socket);
        // Besides failing, this call must leave the first copy's socket file in place. The
        // hand-over below shows that the first copy can still be reached.
        QVERIFY(!second.listen());
        QSignalSpy opened(&first, &SingleInstance::opened);
        QCOMPARE(handOverAside(socket, {QStringLiteral("/x.csv")}), HandOver::taken);
        QTRY_COMPARE(opened.size(), 1);
    }

    void theInstanceSocketSitsBesideTheAgentSocket()
    {
        // Even when a stripped environment has no HOME, both come from one folder.
        const QByteArray home = qgetenv("HOME");
        qunsetenv("HOME");
        const QString instance = SingleInstance::socketPath();
        const QString agent = QString::fromStdString(Wire::socketPath());
        // HOME is put back before the comparisons because a failing QCOMPARE returns from the
        // function at once, which would leave the later tests without it.
        qputenv("HOME", home);
        QCOMPARE(QFileInfo(instance).path(), QFileInfo(agent).path());
        QCOMPARE(QFileInfo(instance).fileName(), QStringLiteral("instance.sock"));
        // A path joined to a missing HOME could come out relative or with a doubled slash; both
        // are ruled out.
        QVERIFY(instance.startsWith(u'/') && !instance.startsWith(QStringLiteral("//")));
    }

    // A copy that is stopped or busy still holds the socket: a launch finds it busy, takes no
    // files over and never serves the socket in its place.
    void aSilentInstanceIsBusyNotGone()
    {
        const QString socket = SingleInstance::socketPath();
        const int silent = listenOnly(socket);
        QVERIFY(silent >= 0);
        SingleInstance client(socket);
        // Nothing on this thread is going to answer, so the hand-over can be called directly
        // instead of through handOverAside().
        QCOMPARE(client.handOver({QStringLiteral("/x.csv")}, 200), HandOver::busy);
        SingleInstance second(socket);
        QVERIFY(!second.listen());
        TessaryApp launch;
        QCOMPARE(launch.handsOver({QStringLiteral("/x.csv")}, 200), HandOver::busy);
        // Neither the failed listen() nor the launch may have deleted the socket file, since its
        // owner is still alive.
        QVERIFY(QFileInfo::exists(socket));
        ::close(silent);
        // This is the default path, which automationKeepsToItself uses too, and closing the
        // descriptor doesn't delete the file.
        QFile::remove(socket);
    }

    // Only a request it can read is taken; anything else gets an error, and is logged.
    void unreadableLinesGetAnError_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a request") << QByteArray(R"({"open":["/data/a.csv"]})") << QByteArray("ok");
        // An empty list is still a request: it gets "ok" and one opened signal, just as a list
        // with files does.
        QTest::newRow("no files") << QByteArray(R"({"open":[]})") << QByteArray("ok");
        QTest::newRow("not JSON") << QByteArray("open /data/a.csv") << QByteArray("error");
        QTest::newRow("a list alone") << QByteArray(R"(["/data/a.csv"])") << QByteArray("error");
        QTest::newRow("no list") << QByteArray(R"({"files":["/data/a.csv"]})")
                                 << QByteArray("error");
        QTest::newRow("a number") << QByteArray(R"({"open":[7]})") << QByteArray("error");
        // One bad path refuses the whole line. The absolute path before it isn't opened either,
        // since the test expects no signal at all.
        QTest::newRow("a relative path")
            << QByteArray(R"({"open":["/data/a.csv","b.csv"]})") << QByteArray("error");
    }
    void unreadableLinesGetAnError()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, answer);
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("Tessary/instance.sock"));
        SingleInstance first(socket);
        QVERIFY(first.listen());
        QSignalSpy opened(&first, &SingleInstance::opened);
        const bool refused = answer != "ok";
        // This has to be set before the line is sent. Qt Test fails the test when an expected
        // message never comes, so it checks the logging as well as silencing it.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("refused a hand-over")));
        const QByteArray got = answerTo(socket, line + '\n');
        // Only the start is compared, so an error may carry its reason after the word.
        QVERIFY2(got.startsWith(answer), got.constData());
        QTest::qWait(20);
        QCOMPARE(opened.size(), refused ? 0 : 1);
    }

    // A launch that gets an error for an answer says so, in words, rather than starting anew.
    void aRefusalIsHeard()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("instance.sock"));
        // A bare QLocalServer takes the place of a running copy, so the test decides exactly what
        // the client hears.
        QLocalServer refusing;
        QVERIFY(refusing.listen(socket));
        connect(&refusing, &QLocalServer::newConnection, &refusing, [&refusing] {
            QLocalSocket *peer = refusing.nextPendingConnection();
            connect(peer, &QLocalSocket::readyRead, peer, [peer] {
                // Part of a line stays in the socket's buffer, and the next readyRead looks again.
                if (!peer->canReadLine())
                    return;
                peer->write("error: unreadable\n");
                // disconnectFromServer() lets the pending answer go out before it closes; abort()
                // would drop it.
                peer->disconnectFromServer();
            });
        });
        QFuture<QPair<HandOver, QString>> launched = QtConcurrent::run([socket] {
            SingleInstance client(socket);
            const HandOver answer = client.handOver({QStringLiteral("/x.csv")});
            // The reason belongs to the client object, so it is read after handOver() and carried
            // out of the thread with the answer before the client is destroyed.
            return qMakePair(answer, client.refusal());
        });
        QTRY_VERIFY(launched.isFinished());
        QCOMPARE(launched.result().first, HandOver::refused);
        // The person gets a sentence, not the "error: unreadable" that came over the wire.
        QCOMPARE(launched.result().second,
                 QStringLiteral("it couldn't read what this launch sent"));
    }

    // An instance that hangs up without an answer and then goes (the last moments of a quit)
    // took nobody's files: the launch opens them itself. One that stays refused them.
    void anUnansweredHangUp_data()
    {
        QTest::addColumn<bool>("ends");
        QTest::addColumn<int>("outcome");
        QTest::newRow("the instance ends") << true << int(HandOver::nobody);
        QTest::newRow("the instance stays") << false << int(HandOver::refused);
    }
    void anUnansweredHangUp()
    {
        QFETCH(bool, ends);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("instance.sock"));
        QLocalServer ending;
        QVERIFY(ending.listen(socket));
        // This runs for each connection. If the instance ends, close() makes any later attempt to
        // connect fail; if it stays, a client that tries again is accepted and hung up on once
        // more.
        connect(&ending, &QLocalServer::newConnection, &ending, [&ending, ends] {
            ending.nextPendingConnection()->abort();
            if (ends)
                ending.close();
        });
        QFuture<QPair<HandOver, QString>> launched = QtConcurrent::run([socket] {
            SingleInstance client(socket);
            const HandOver answer = client.handOver({QStringLiteral("/x.csv")}, 1500);
            return qMakePair(answer, client.refusal());
        });
        QTRY_VERIFY_WITH_TIMEOUT(launched.isFinished(), 20000);
        QCOMPARE(int(launched.result().first), outcome);
        if (!ends)
            QCOMPARE(launched.result().second,
                     QStringLiteral("it closed the connection without an answer"));
    }

    void peersAreChecked()
    {
        int pair[2];
        // Both ends of the pair belong to this process, so the peer is certain to be this user.
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QVERIFY(peerIsThisUser(pair[0]));
        ::close(pair[0]);
        ::close(pair[1]);
        // When the peer can't be determined, as with an invalid descriptor, the answer must be no.
        QVERIFY(!peerIsThisUser(-1));
    }

    void termArrivesAsASignal()
    {
        // It must exist before the signal is sent, because the default action of SIGTERM would end
        // the whole test run.
        Termination termination;
        QSignalSpy requested(&termination, &Termination::requested);
        ::kill(::getpid(), SIGTERM);
        // Waiting here turns the event loop, so the request may be delivered some time after
        // kill() returns.
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), SIGTERM);
    }

    void recentDocumentsKeepOtherProgramsEntries()
    {
        const QString list = RecentDocuments::path();
        QDir().mkpath(QFileInfo(list).absolutePath());
        // A valid list with one bookmark that another program, Writer, has registered. The same
        // document is noted again below, so both programs end up with a claim on one entry.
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
        // Keeps the times of the first two entries apart, since list() is expected to give the
        // newest first.
        QTest::qWait(5);
        QVERIFY(RecentDocuments::note(QStringLiteral("/data/a.tsv"),
                                      QStringLiteral("text/tab-separated-values")));
        // Writer's bookmark for this path already exists. The document must appear once in the
        // list, and Writer's registration must survive.
        QVERIFY(RecentDocuments::note(QStringLiteral("/home/me/letter.odt"),
                                      QStringLiteral("text/csv")));
        QCOMPARE(RecentDocuments::list(),
                 (QStringList{QStringLiteral("/home/me/letter.odt"), QStringLiteral("/data/a.tsv"),
                              QStringLiteral("/data/b c.csv")}));
        QVERIFY(contents(list).contains("name=\"Writer\""));

        QVERIFY(RecentDocuments::clear());
        // The letter's bookmark is still in the file at this point, so list() has to go by this
        // program's own registrations and not by every bookmark present.
        QVERIFY(RecentDocuments::list().isEmpty());
        const QByteArray after = contents(list);
        QVERIFY(after.contains("file:///home/me/letter.odt"));
        QVERIFY(after.contains("name=\"Writer\""));
        // The letter was noted as text/csv above, yet the type Writer gave it has to remain.
        QVERIFY(after.contains("application/vnd.oasis.opendocument.text"));
        // Nobody else had registered this file, so its whole bookmark goes. The space in its name
        // is stored as %20 in the link, which is why the encoded form is looked for.
        QVERIFY(!after.contains("b%20c.csv"));
        QVERIFY(!after.contains("name=\"Tessary\""));
    }

    // The list names the person's files: one we start is theirs alone, one that exists keeps
    // the permissions its owner gave it.
    void aListWeStartIsPrivate()
    {
        const QString list = RecentDocuments::path();
        // An earlier test may have left a list here, and only a file that note() creates itself
        // shows which permissions it picks.
        QFile::remove(list);
        const QByteArray name = QFile::encodeName(list);
        struct stat status = {};
        QVERIFY(RecentDocuments::note(QStringLiteral("/data/a.csv"), QStringLiteral("text/csv")));
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        // 0644 differs from the 0600 a new list gets, so a note() that rewrote the file with its
        // own default would be caught.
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
        // The XML breaks off inside a tag. Both calls must report failure and write nothing,
        // because starting a fresh list would lose other programs' entries.
        QVERIFY(!RecentDocuments::note(QStringLiteral("/data/a.csv"), QStringLiteral("text/csv")));
        QVERIFY(!RecentDocuments::clear());
        QCOMPARE(contents(list), QByteArray("<xbel><bookmark"));
        QFile::remove(list);
    }
};

TESSARY_TEST(ShellTests);

#include "ShellTests.moc"
