#include "Platform/HiddenSibling.h"
#include "SaveWays.h"
#include "TestRegistry.h"

#include <QDateTime>

#include <mutex>
#include <thread>

#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SaveWays;

namespace {

struct stat statOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        qFatal("no %s", qPrintable(path));
    return info;
}

// Every file written in some folders while it lives, with the bits it had when its writer
// closed it (or, at the latest, when it went). As root the system hands over each such file
// itself (fanotify), so even one that lived a moment is seen; otherwise the files are looked up
// by name as they show up (inotify), which may miss the shortest-lived.
class Watch final {
public:
    struct Seen {
        QString path;
        mode_t mode;
    };

    explicit Watch(const QStringList &folders)
        : m_stop(::eventfd(0, EFD_CLOEXEC))
    {
        m_notify = ::fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC | FAN_NONBLOCK,
                                   O_RDONLY | O_LARGEFILE | O_CLOEXEC);
        m_handed = m_notify >= 0;
        if (!m_handed)
            m_notify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        for (const QString &folder : folders) {
            const QByteArray name = QFile::encodeName(folder);
            if (m_handed)
                ::fanotify_mark(m_notify, FAN_MARK_ADD, FAN_CLOSE_WRITE | FAN_EVENT_ON_CHILD,
                                AT_FDCWD, name.constData());
            else
                m_folders.insert(::inotify_add_watch(m_notify, name.constData(),
                                                     IN_CREATE | IN_MODIFY | IN_ATTRIB |
                                                         IN_CLOSE_WRITE | IN_MOVED_TO),
                                 folder);
        }
        m_thread = std::thread([this] { run(); });
    }
    ~Watch() { stop(); }

    QList<Seen> stop()
    {
        if (m_thread.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const auto written = ::write(m_stop, &one, sizeof one);
            m_thread.join();
            ::close(m_notify);
            ::close(m_stop);
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    void note(const QString &path, const struct stat &info)
    {
        if (!S_ISREG(info.st_mode))
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.append({path, mode_t(info.st_mode & 07777)});
    }

    // One batch of events; false when there were none.
    bool read()
    {
        alignas(fanotify_event_metadata) char buffer[1 << 16];
        const ssize_t got = ::read(m_notify, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        if (m_handed) {
            const auto *event = reinterpret_cast<const fanotify_event_metadata *>(buffer);
            for (ssize_t left = got; FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                char link[PATH_MAX];
                const QByteArray self = "/proc/self/fd/" + QByteArray::number(event->fd);
                const ssize_t size = ::readlink(self.constData(), link, sizeof link);
                struct stat info {};
                if (size > 0 && ::fstat(event->fd, &info) == 0)
                    note(QFile::decodeName(QByteArray(link, size))
                             .remove(QStringLiteral(" (deleted)")),
                         info);
                ::close(event->fd);
            }
            return true;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0 || !m_folders.contains(event->wd))
                continue;
            const QString path = m_folders[event->wd] + u'/' + QFile::decodeName(event->name);
            struct stat info {};
            if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
                note(path, info);
        }
        return true;
    }

    void run()
    {
        for (;;) {
            pollfd fds[2] = {{m_notify, POLLIN, 0}, {m_stop, POLLIN, 0}};
            ::poll(fds, 2, -1);
            // What is still queued is read before stopping.
            if (!read() && (fds[1].revents & POLLIN))
                return;
        }
    }

    int m_notify = -1;
    bool m_handed = false;
    int m_stop;
    QHash<int, QString> m_folders;
    std::thread m_thread;
    std::mutex m_mutex;
    QList<Seen> m_seen;
};

// Plants a file as a killed save would have left it, written a while ago.
void leave(const QString &path, qint64 secondsAgo = 2 * 24 * 3600)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("half a save") < 0)
        qFatal("can't write %s", qPrintable(path));
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0600);
    const struct timespec then = {::time(nullptr) - secondsAgo, 0};
    const struct timespec times[2] = {then, then};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// The hidden files a killed save of this way would leave beside the file.
QStringList leftBy(Way way)
{
    switch (way) {
    case Way::patched:
    case Way::whole:
    case Way::encoded:
        return {QStringLiteral(".p.csv.tessary-0A1B2C"),
                QStringLiteral(".p.csv.tessary-3D4E5F.draft")};
    case Way::json: return {QStringLiteral(".p.json.tessary-0A1B2C")};
    case Way::parquet: return {QStringLiteral(".p.tessary-0A1B2C.parquet")};
    case Way::workbook: return {QStringLiteral(".p.xlsx.tessary-0A1B2C")};
    }
    return {};
}

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

} // namespace

// What a save keeps of the file it replaces (its bits, owner and group), what it lets others
// see meanwhile, and what it leaves beside it, through the real engine and real files.
class SaveAttributesTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    int m_tables = 0;

    Saving made(const QTemporaryDir &dir, Way way)
    {
        return make(*m_engine, dir, way, QStringLiteral("a%1").arg(++m_tables));
    }

private Q_SLOTS:
    void bitsKept_data() { addRows(); }
    // A private file stays private: so does everything the save makes on the way, beside
    // it and in the engine's folder, until it takes the file's place.
    void bitsKept()
    {
        QFETCH(int, way);
        for (const mode_t mode : {mode_t(0600), mode_t(0664)}) {
            QTemporaryDir dir;
            const Saving saving = made(dir, Way(way));
            ::chmod(QFile::encodeName(saving.path).constData(), mode);
            Watch watch({dir.path(), m_engine->folder()});
            await(save(*m_engine, saving));
            const QList<Watch::Seen> seen = watch.stop();
            QCOMPARE(statOf(saving.path).st_mode & 07777, mode);
            QCOMPARE(hidden(dir.path()), QStringList());
            if (mode != 0600)
                continue;
            // The engine's own files are within folders no one else may enter.
            const QString engine = m_engine->folder();
            const bool folderPrivate =
                (statOf(engine).st_mode & 077) == 0 ||
                (statOf(QFileInfo(engine).absolutePath()).st_mode & 077) == 0;
            QVERIFY(!seen.isEmpty());
            for (const Watch::Seen &file : seen) {
                const bool inEngine = file.path.startsWith(engine + u'/');
                if (!(inEngine && folderPrivate))
                    QVERIFY2((file.mode & 077) == 0,
                             qPrintable(
                                 QStringLiteral("%1 was %2").arg(file.path).arg(file.mode, 0, 8)));
            }
        }
    }

    void ownerKept_data() { addRows(); }
    // Another user's file, in a group of theirs, stays theirs when root saves it.
    void ownerKept()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QFETCH(int, way);
        QTemporaryDir dir;
        const Saving saving = made(dir, Way(way));
        ::chmod(QFile::encodeName(saving.path).constData(), 0664);
        QCOMPARE(::chown(QFile::encodeName(saving.path).constData(), nobody, nogroup), 0);
        await(save(*m_engine, saving));
        const struct stat after = statOf(saving.path);
        QCOMPARE(after.st_uid, nobody);
        QCOMPARE(after.st_gid, nogroup);
        QCOMPARE(after.st_mode & 07777, mode_t(0664));
        QCOMPARE(hidden(dir.path()), QStringList());
    }

    void killedSaveLeavesNothing_data() { addRows(); }
    // What a killed save left goes when the file is next opened, and when it is saved.
    void killedSaveLeavesNothing()
    {
        QFETCH(int, way);
        QTemporaryDir dir;
        for (const QString &name : leftBy(Way(way)))
            leave(dir.filePath(name));
        const Saving saving = made(dir, Way(way));
        QCOMPARE(hidden(dir.path()), QStringList());
        for (const QString &name : leftBy(Way(way)))
            leave(dir.filePath(name));
        await(save(*m_engine, saving));
        QCOMPARE(hidden(dir.path()), QStringList());
    }

    // Only what a dead save of this very file left: not a save at work in another process,
    // not a file just made, not another user's, not a file of another name.
    void sweepKeepsTheRest()
    {
        QTemporaryDir dir;
        const QStringList kept = {
            QStringLiteral(".other.csv.tessary-0A1B2C"),
            QStringLiteral(".p.csv.tessary-0A1B2"),
            QStringLiteral(".p.csv.tessary-0a1b2c"),
            QStringLiteral(".p.csv.tessary-0A1B2C.bak"),
            QStringLiteral(".p.csv.tessary-0A1B2CD"),
            QStringLiteral(".p.csv.tessary-0A1B2G"),
        };
        for (const QString &name : kept)
            leave(dir.filePath(name));
        // Not hidden.
        leave(dir.filePath(QStringLiteral("p.csv.tessary-0A1B2C")));
        // The one to go, among them.
        leave(dir.filePath(QStringLiteral(".p.csv.tessary-EEEEEE")));
        // Just made: a save between making its sibling and locking it.
        leave(dir.filePath(QStringLiteral(".p.csv.tessary-AAAAAA")), 5);
        // Locked: a save at work, as another process's lock on it would show.
        const QString working = dir.filePath(QStringLiteral(".p.csv.tessary-BBBBBB"));
        leave(working);
        const int lock = ::open(QFile::encodeName(working).constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
        // A link of that name is no file of ours.
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        leave(target);
        QVERIFY(QFile::link(target, dir.filePath(QStringLiteral(".p.csv.tessary-CCCCCC"))));
        QStringList expected = kept;
        expected << QStringLiteral(".p.csv.tessary-AAAAAA")
                 << QStringLiteral(".p.csv.tessary-BBBBBB")
                 << QStringLiteral(".p.csv.tessary-CCCCCC");
        if (::geteuid() == 0) {
            // Another user's, who doesn't own the file either.
            const QString theirs = dir.filePath(QStringLiteral(".p.csv.tessary-DDDDDD"));
            leave(theirs);
            QCOMPARE(::lchown(QFile::encodeName(theirs).constData(), 4321, 4321), 0);
            expected << QStringLiteral(".p.csv.tessary-DDDDDD");
        }
        expected.sort();

        made(dir, Way::patched);
        QCOMPARE(hidden(dir.path()), expected);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("p.csv.tessary-0A1B2C"))));
        ::close(lock);
    }

    // A large file's old bytes are let go of behind its save, not in it: the new file is in
    // place at once, and afterwards nothing of the old one is left, not even a name. A file
    // with other links is replaced as before, its bytes kept for those.
    void largeFileLetGoBehindItsSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.csv"));
        const QString linked = dir.filePath(QStringLiteral("q.csv"));
        const QByteArray block(1 << 20, 'x');
        for (const QString &name : {path, linked}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < 65; ++i)
                QCOMPARE(file.write(block), block.size());
        }
        const QString other = dir.filePath(QStringLiteral("other link"));
        QVERIFY(::link(QFile::encodeName(linked).constData(),
                       QFile::encodeName(other).constData()) == 0);
        const int old = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(old >= 0);
        for (const QString &name : {path, linked}) {
            Platform::HiddenSibling sibling(name, QFileInfo(name).fileName());
            QCOMPARE(::write(sibling.descriptor(), "new\n", 4), 4);
            sibling.place();
            QFile placed(name);
            QVERIFY(placed.open(QIODevice::ReadOnly));
            QCOMPARE(placed.readAll(), QByteArray("new\n"));
        }
        Platform::HiddenSibling::waitForRemovals();
        QCOMPARE(hidden(dir.path()), QStringList());
        struct stat gone {};
        QCOMPARE(::fstat(old, &gone), 0);
        QCOMPARE(gone.st_nlink, nlink_t(0));
        ::close(old);
        QCOMPARE(statOf(other).st_size, off_t(65) << 20);
        QCOMPARE(statOf(other).st_nlink, nlink_t(1));
    }

    // Files of one folder opened by the thousand share a listing of it while it stays still;
    // what a killed save leaves there afterwards is still found.
    void sweepsOfAStillFolderSeeWhatComesLater()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.csv", "b.csv", "c.csv"})
            leave(dir.filePath(QString::fromLatin1(name)));
        leave(dir.filePath(QStringLiteral(".a.csv.tessary-EEEEEE")));
        // Still: no entry made for a few seconds.
        QTRY_VERIFY_WITH_TIMEOUT(::time(nullptr) - statOf(dir.path()).st_ctim.tv_sec >= 4, 10000);
        Platform::HiddenSibling::sweep(dir.filePath(QStringLiteral("b.csv")));
        QCOMPARE(hidden(dir.path()), QStringList{QStringLiteral(".a.csv.tessary-EEEEEE")});
        Platform::HiddenSibling::sweep(dir.filePath(QStringLiteral("a.csv")));
        QCOMPARE(hidden(dir.path()), QStringList());
        leave(dir.filePath(QStringLiteral(".b.csv.tessary-EEEEEE")));
        leave(dir.filePath(QStringLiteral(".c.csv.tessary-EEEEEE")));
        Platform::HiddenSibling::sweep(dir.filePath(QStringLiteral("b.csv")));
        QCOMPARE(hidden(dir.path()), QStringList{QStringLiteral(".c.csv.tessary-EEEEEE")});
        Platform::HiddenSibling::sweep(dir.filePath(QStringLiteral("c.csv")));
        QCOMPARE(hidden(dir.path()), QStringList());
    }
};

TESSARY_TEST(SaveAttributesTests);

#include "SaveAttributesTests.moc"
