/*
 * Tests Platform::Draft, which builds a file's new contents in a hidden file beside the target and
 * puts them in place only on commit, along with Platform::FileDescriptor and copyPrivately. The
 * tests look at the target, the folder's names and the mode bits while a draft is being written,
 * after a commit, and after a draft is abandoned or its commit fails. The inner braces and try
 * blocks matter: destructors do the cleaning up, so the checks for it must come after the scope
 * ends.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Platform/Draft.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Files.h"
#include <QtTest>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The names in a folder, hidden ones included.
QStringList names(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The mask keeps the set-ID and sticky bits too, so comparing with 0640 also shows that none of
// those are set.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// F_GETFD changes nothing and fails on a closed number. Ask before anything else is opened, as the
// system may hand the same number out again.
bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

} // namespace

class DraftTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacesTheTargetKeepingItsBits()
    {
        QTemporaryDir dir;
        const QString target = writeFile(dir, QStringLiteral("data.json"), "old");
        ::chmod(QFile::encodeName(target).constData(), 0640);
        {
            Platform::Draft draft(target);
            QVERIFY(QFileInfo(draft.path())
                        .fileName()
                        .startsWith(QStringLiteral(".data.json.tessary-")));
            // The prefix above is 19 characters, which leaves 6 that differ from draft to draft.
            QCOMPARE(QFileInfo(draft.path()).fileName().size(), qsizetype(25));
            // The same folder means the same file system, without which a rename can't put the
            // file in place.
            QCOMPARE(QFileInfo(draft.path()).absolutePath(), QFileInfo(target).absolutePath());
            // The owner's alone while it is written; the target's bits once it is in place.
            QCOMPARE(modeOf(draft.path()), mode_t(0600));
            draft.write("new ");
            draft.write("text");
            QCOMPARE(contents(target), QByteArray("old"));
            draft.commit();
        }
        QCOMPARE(contents(target), QByteArray("new text"));
        QCOMPARE(modeOf(target), mode_t(0640));
        QCOMPARE(names(dir), QStringList{QStringLiteral("data.json")});
    }

    void aNewFileIsAnOrdinaryOne()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("new.xlsx"));
        // The mask belongs to the whole process, so it is set for a known result and put back
        // afterwards: 0666 without 022 gives 0644.
        const mode_t mask = ::umask(022);
        {
            Platform::Draft draft(target);
            draft.write("bytes");
            draft.commit();
        }
        ::umask(mask);
        QCOMPARE(contents(target), QByteArray("bytes"));
        QCOMPARE(modeOf(target), mode_t(0644));
    }

    void uncommittedDraftGoes()
    {
        QTemporaryDir dir;
        const QString target = writeFile(dir, QStringLiteral("data.json"), "old");
        // Kept outside the try block so that the number can still be checked once the draft is
        // gone.
        int fd = -1;
        try {
            Platform::Draft draft(target);
            fd = draft.descriptor();
            draft.write("half");
            // Leaves the scope by an exception, so the draft is destroyed without a commit.
            throw EngineError(QStringLiteral("stopped"));
        } catch (const EngineError &) {
        }
        QVERIFY(!isOpen(fd));
        QCOMPARE(contents(target), QByteArray("old"));
        QCOMPARE(names(dir), QStringList{QStringLiteral("data.json")});
    }

    void failedCommitLeavesTheTarget()
    {
        QTemporaryDir dir;
        const QString target = writeFile(dir, QStringLiteral("data.json"), "old");
        {
            Platform::Draft draft(target);
            draft.write("new");
            // A folder in the target's place can't be replaced by a file.
            QFile::remove(target);
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data.json")));
            QVERIFY_THROWS_EXCEPTION(EngineError, draft.commit());
        }
        // AllEntries is needed because data.json is now a folder, which names() wouldn't list. The
        // single name also shows that the draft's own file has gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("data.json")});
    }

    void unwritableFolder()
    {
        // Root isn't held back by the 0500 below, so the expected exception wouldn't come.
        if (::geteuid() == 0)
            QSKIP("root writes anywhere");
        QTemporaryDir dir;
        const QString target = writeFile(dir, QStringLiteral("data.json"), "old");
        ::chmod(QFile::encodeName(dir.path()).constData(), 0500);
        // Mode 0500 allows listing but not creating, and the draft creates its file on
        // construction, so that is where it throws. The write bit returns afterwards so that the
        // temporary folder can be removed.
        QVERIFY_THROWS_EXCEPTION(EngineError, Platform::Draft{target});
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QCOMPARE(names(dir), QStringList{QStringLiteral("data.json")});
    }

    void descriptorClosesOnEveryWayOut()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("a.txt"), "abc");
        int fd = -1;
        {
            const auto file = Platform::FileDescriptor::openForReading(path);
            fd = file.get();
            QVERIFY(isOpen(fd));
        }
        QVERIFY(!isOpen(fd));
        Platform::FileDescriptor moved;
        {
            auto file = Platform::FileDescriptor::openForReading(path);
            fd = file.get();
            moved = std::move(file);
            // The moved-from object no longer owns the number, so the end of this scope must leave
            // it open for the new owner.
            QVERIFY(!file.isOpen());
        }
        QVERIFY(isOpen(fd));
        moved.close(path);
        QVERIFY(!moved.isOpen());
        QVERIFY(!isOpen(fd));
        // A missing file throws rather than giving a descriptor that isn't open.
        QVERIFY_THROWS_EXCEPTION(EngineError, Platform::FileDescriptor::openForReading(
                                                  dir.filePath(QStringLiteral("none"))));
    }

    void privateCopy()
    {
        QTemporaryDir dir;
        QByteArray bytes(3 << 20, 'x');
        // One odd byte in 3 MiB of the same letter makes a shifted copy show up in the comparison.
        bytes[12345] = 'y';
        const QString from = writeFile(dir, QStringLiteral("from.bin"), bytes);
        const QString to = dir.filePath(QStringLiteral("to.bin"));
        Platform::copyPrivately(from, to);
        QCOMPARE(contents(to), bytes);
        QCOMPARE(modeOf(to), mode_t(0600));
        // A folder as the source has to throw.
        QVERIFY_THROWS_EXCEPTION(EngineError, Platform::copyPrivately(dir.path(), to));
    }
};

TESSARY_TEST(DraftTests);
#include "DraftTests.moc"
