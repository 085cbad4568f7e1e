/*
 * Brings about failing saves and checks the sentence the user is given, for several ways of
 * writing a file. failures_data() pairs a Way with a Failure and the exact message expected;
 * failures() makes a file, causes the failure, saves, then compares the message, the file's bytes
 * and the folder. Failures that need a changed folder, process or thread come from scope guards,
 * which undo themselves at the end of their case, so the checks after the switch run under normal
 * conditions. The rows share one engine, so a counter gives each its own table name.
 */
#include "SaveWays.h"
#include "TestRegistry.h"

#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

using namespace SaveWays;

namespace {

// Any file that can't be opened reads as "(missing)", so a deleted file can be compared like one
// with contents.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

// A folder no file can be made in while this lives: for root, whom permission bits don't stop,
// marked immutable.
class Unwritable final {
public:
    explicit Unwritable(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        // Mode 0500 still lets the owner list and enter the folder but not create a file in it.
        if (::geteuid() != 0) {
            m_made = ::chmod(m_folder.constData(), 0500) == 0;
            return;
        }
        const int fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flag is added to those just read, as the second ioctl sets the whole word;
            // writing it alone would clear the folder's other flags.
            flags |= FS_IMMUTABLE_FL;
            m_made = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~Unwritable()
    {
        // The lock is lifted only if it was put on. In failures() the guard is declared after the
        // temporary folder and so ends first, which lets that folder be emptied and removed.
        if (!m_made)
            return;
        if (::geteuid() != 0) {
            ::chmod(m_folder.constData(), 0700);
            return;
        }
        const int fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    bool made() const { return m_made; }

private:
    QByteArray m_folder;
    bool m_made = false;
};

// No file of this process may grow past a small size while this lives, as on a full disk.
class Full final {
public:
    Full()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_kept);
        // By default SIGXFSZ ends the process. Ignored, it leaves the write to fail with EFBIG,
        // the error whose text failures_data() expects.
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        // 64 << 10 is 65,536 bytes. Only the soft limit drops; with the hard limit kept, the
        // destructor may raise it again without special rights.
        const rlimit small{64 << 10, m_kept.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~Full()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_kept);
        ::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_kept{};
    sighandler_t m_signal;
};

// This thread can't give files away while this lives, as a user other than root can't.
class NoChown final {
public:
    NoChown()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Process id 0 in the header means the calling thread. Version 3 of the call fills two
        // 32-bit halves, hence the arrays of two.
        if (::syscall(SYS_capget, &header, m_kept) != 0)
            return;
        __user_cap_data_struct less[2] = {m_kept[0], m_kept[1]};
        // Only the effective set loses the right. The permitted set keeps it, so the destructor
        // can put it back.
        less[0].effective &= ~(1u << CAP_CHOWN);
        m_dropped = ::syscall(SYS_capset, &header, less) == 0;
    }
    ~NoChown()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (m_dropped)
            ::syscall(SYS_capset, &header, m_kept);
    }
    bool dropped() const { return m_dropped; }

private:
    __user_cap_data_struct m_kept[2] = {};
    bool m_dropped = false;
};

enum class Failure { unwritableFolder, deleted, unreadable, owner, full };

const char *label(Way way)
{
    switch (way) {
    case Way::patched: return "cells patched";
    case Way::whole: return "the whole file";
    case Way::encoded: return "Latin-1";
    case Way::json: return "JSON";
    case Way::parquet: return "Parquet";
    case Way::workbook: return "workbook copy";
    }
    return "";
}

const QString useExport = QStringLiteral(" Use Export to keep your edits in a new file.");

} // namespace

// The words of a failed save: one plain sentence naming the person's file or folder, never a
// hidden sibling's name or the database's own text; the file as it was and nothing beside it.
class SaveMessageTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    int m_tables = 0;

private Q_SLOTS:
    void failures_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("message");
        // Filled in two steps: arg() replaces the lowest marker, so here %1 takes the file's name
        // and %2 stays for failures(), where the temporary folder's name is first known.
        const QString folder = QStringLiteral("“%1” couldn't be saved: the folder “%2” can't be "
                                              "written to.");
        for (const Way way : {Way::patched, Way::whole, Way::json, Way::parquet, Way::workbook})
            QTest::addRow("folder not writable, %s", label(way))
                << int(way) << int(Failure::unwritableFolder) << folder.arg(fileName(way));
        const QString gone =
            QStringLiteral("“p.csv” is no longer there, so it wasn't saved.") + useExport;
        QTest::newRow("deleted while open, cells patched")
            << int(Way::patched) << int(Failure::deleted) << gone;
        QTest::newRow("deleted while open, the whole file")
            << int(Way::whole) << int(Failure::deleted) << gone;
        QTest::newRow("deleted while open, JSON")
            << int(Way::json) << int(Failure::deleted)
            << QStringLiteral("The file “p.json” couldn't be opened: %1.")
                   .arg(QString::fromStdString(std::generic_category().message(ENOENT)));
        QTest::newRow("the database can't read it again")
            << int(Way::whole) << int(Failure::unreadable)
            << QStringLiteral("“p.csv” couldn't be saved.") + useExport;
        const QString full = QStringLiteral("The file “%1” couldn't be saved: %2.");
        // Taken from the same system error text at run time, so the test doesn't depend on the
        // platform's wording.
        const QString tooLarge = QString::fromStdString(std::generic_category().message(EFBIG));
        for (const Way way : {Way::patched, Way::json, Way::parquet})
            QTest::addRow("disk full, %s", label(way))
                << int(way) << int(Failure::full) << full.arg(fileName(way), tooLarge);
        const QString owner = QStringLiteral("Saving “%1” would change its owner or group, so it "
                                             "wasn't saved.") +
                              useExport;
        for (const Way way : {Way::patched, Way::whole, Way::json, Way::parquet})
            QTest::addRow("owner not kept, %s", label(way))
                << int(way) << int(Failure::owner) << owner.arg(fileName(way));
    }
    void failures()
    {
        QFETCH(int, way);
        QFETCH(int, failing);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The saving is made before anything is broken, so what fails afterwards is the save and
        // not the reading of the file.
        Saving saving = make(*m_engine, dir, Way(way), QStringLiteral("m%1").arg(++m_tables));
        const QString name = fileName(Way(way));
        QByteArray before = contents(saving.path);
        QString said;
        switch (Failure(failing)) {
        case Failure::unwritableFolder: {
            // The guard lives to the end of this case. If the folder can't be locked the row is
            // skipped, since the save would then meet no obstacle.
            const Unwritable locked(dir.path());
            if (!locked.made())
                QSKIP("this file system can't lock a folder");
            said = failure(save(*m_engine, saving));
            message = message.arg(QFileInfo(dir.path()).fileName());
            break;
        }
        case Failure::deleted:
            QVERIFY(QFile::remove(saving.path));
            // The final comparison then proves that the failed save didn't create the file anew.
            before = QByteArrayLiteral("(missing)");
            said = failure(save(*m_engine, saving));
            break;
        case Failure::unreadable: {
            // Another program's bytes, as many rows, that the database won't read as text.
            QByteArray bytes = "id,name\n";
            // The bytes 377 376 (octal) can't occur in UTF-8. The row count matches the table's,
            // so a changed count can't be what stops the save.
            for (int i = 0; i < rows; ++i)
                bytes += QByteArray::number(i) + ",\377\376\n";
            writeFile(dir, name, bytes);
            before = bytes;
            ReadOptions options;
            options.delimiter = QStringLiteral(",");
            said = failure(
                m_engine->save({.file = saving.path,
                                .edits = {{0, 1, QStringLiteral("x")}},
                                .rows = saving.table.rowCount,
                                .columns = saving.table.columns.size(),
                                .table = saving.table.name,
                                .layout = QList<Engine::SaveColumn>{{QStringLiteral("id"), 0},
                                                                    {QStringLiteral("label"), 1}},
                                .options = options}));
            break;
        }
        case Failure::full: {
            // This comes before the limit, which holds for every file the process writes, not just
            // the one being saved.
            writtenOut(*m_engine);
            const Full full;
            said = failure(save(*m_engine, saving));
            break;
        }
        case Failure::owner: {
            if (::geteuid() != 0)
                QSKIP("only root can give the file to another user");
            // The order matters: once NoChown holds, this chown would be refused as well.
            QCOMPARE(::chown(QFile::encodeName(saving.path).constData(), 65534, 65534), 0);
            const NoChown refused;
            if (!refused.dropped())
                QSKIP("can't give up the right to change owners");
            said = failure(save(*m_engine, saving));
            break;
        }
        }
        QCOMPARE(said, message);
        QVERIFY(said.contains(u'“' + name + u'”'));
        QVERIFY(!said.contains(QStringLiteral(".tessary-")));
        // Matches a word followed by "Error: ", as in "Binder Error: ", the way the database opens
        // its own messages.
        static const QRegularExpression database(QStringLiteral("\\b[A-Za-z]+ Error: "));
        QVERIFY(!database.match(said).hasMatch());
        QCOMPARE(contents(saving.path), before);
        QCOMPARE(hidden(dir.path()), QStringList());
    }
};

TESSARY_TEST(SaveMessageTests);

#include "SaveMessageTests.moc"
