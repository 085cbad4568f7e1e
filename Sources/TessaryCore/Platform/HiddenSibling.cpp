#include "Platform/HiddenSibling.h"

#include "Base/Log.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

const QString marker = QStringLiteral(".tessary-");
constexpr qsizetype sixLength = 6;
// A save locks its siblings for as long as they live; the age only covers the moment between
// making one and locking it, and file systems whose locks other machines don't see.
constexpr time_t staleAfter = 60 * 60;
// Files holding at least this much on disk are freed behind a save that replaces them.
constexpr qint64 freedBehindFrom = qint64(64) << 20;

bool isSix(QStringView text)
{
    if (text.size() != sixLength)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// The pieces of a sibling's name: "." + stem + ".tessary-" + six + suffix.
struct Pieces {
    QString stem;
    QString suffix;
};

std::optional<Pieces> piecesOf(const QString &name)
{
    if (!name.startsWith(u'.'))
        return std::nullopt;
    // The stem is the file's own name and may hold the marker itself: the last one counts.
    const qsizetype at = name.lastIndexOf(marker);
    if (at <= 1)
        return std::nullopt;
    const qsizetype six = at + marker.size();
    if (!isSix(QStringView(name).mid(six, sixLength)))
        return std::nullopt;
    const QString suffix = name.mid(six + sixLength);
    if (!suffix.isEmpty() && (!suffix.startsWith(u'.') || suffix.size() < 2))
        return std::nullopt;
    return Pieces{name.mid(1, at - 1), suffix};
}

// The name a sibling stands for: its stem with a ".draft" or no suffix (a file's merged copy
// and its draft), else stem and suffix (the stem is then the name less its extension).
QString targetName(const Pieces &pieces)
{
    return pieces.suffix.isEmpty() || pieces.suffix == QLatin1StringView(".draft")
               ? pieces.stem
               : pieces.stem + pieces.suffix;
}

EngineError ownerRefused(const QString &target)
{
    //: A save would have given a file another owner or group; %1 is the file's name.
    return EngineError(QCoreApplication::translate(
                           "Platform", "Saving “%1” would change its owner or group, so it wasn't "
                                       "saved. Use Export to keep your edits in a new file.")
                           .arg(QFileInfo(target).fileName()));
}

EngineError notMade(const QString &target, int error)
{
    if (error != EACCES && error != EPERM && error != EROFS)
        return fileError(FileAction::write, target, error);
    const QFileInfo info(target);
    //: A file's folder can't take new files; %1 is the file's name, %2 the folder's.
    return EngineError(
        QCoreApplication::translate("Platform", "“%1” couldn't be saved: the folder “%2” can't be "
                                                "written to.")
            .arg(info.fileName(), QFileInfo(info.absolutePath()).fileName()));
}

// Gives fd the owner and group of a file described by like; a refusal of the system is the
// save's refusal.
void takeOwner(int fd, const struct stat &like, const QString &target)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        throw fileError(FileAction::write, target, errno);
    if (own.st_uid == like.st_uid && own.st_gid == like.st_gid)
        return;
    if (::fchown(fd, like.st_uid, like.st_gid) != 0) {
        qCInfo(lcPlatform) << "can't give a sibling the owner and group of" << target << "-"
                           << std::generic_category().message(errno).c_str();
        throw ownerRefused(target);
    }
}

// Gives a new sibling the group of a file described by like, and tries the owner: that is given
// only as the sibling takes the file's place, since until then its writers open it again, which
// the system refuses in shared folders for a file of another user's.
void tryOwner(int fd, const struct stat &like, const QString &target)
{
    const uid_t self = ::geteuid();
    if (like.st_uid != self) {
        if (::fchown(fd, like.st_uid, gid_t(-1)) != 0 || ::fchown(fd, self, gid_t(-1)) != 0) {
            qCInfo(lcPlatform) << "can't give a sibling the owner of" << target << "-"
                               << std::generic_category().message(errno).c_str();
            throw ownerRefused(target);
        }
    }
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        throw fileError(FileAction::write, target, errno);
    if (own.st_gid != like.st_gid && ::fchown(fd, uid_t(-1), like.st_gid) != 0) {
        qCInfo(lcPlatform) << "can't give a sibling the group of" << target << "-"
                           << std::generic_category().message(errno).c_str();
        throw ownerRefused(target);
    }
}

// Thousands of files of one folder opened at once would each list the whole folder: the hidden
// names a listing found are kept while the folder's change date stays as it was (every entry
// made, removed or renamed sets it, and nobody can set it back). Only a folder still for a few
// seconds is kept, as changes within one tick of the clock leave the date alone.
struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec changed {};
    QList<QByteArray> hidden;
};

std::mutex listingLock;
std::optional<Listing> lastListing;

QList<QByteArray> hiddenEntries(int dir)
{
    struct stat folder {};
    const bool dated = ::fstat(dir, &folder) == 0;
    const auto same = [&folder](const Listing &listing) {
        return listing.device == folder.st_dev && listing.inode == folder.st_ino &&
               listing.changed.tv_sec == folder.st_ctim.tv_sec &&
               listing.changed.tv_nsec == folder.st_ctim.tv_nsec;
    };
    if (dated) {
        const std::lock_guard guard(listingLock);
        if (lastListing && same(*lastListing))
            return lastListing->hidden;
    }
    QList<QByteArray> hidden;
    const int listing = ::dup(dir);
    DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return hidden;
    }
    while (const dirent *entry = ::readdir(entries))
        if (entry->d_name[0] == '.' && std::strstr(entry->d_name, ".tessary-"))
            hidden.append(QByteArray(entry->d_name));
    ::closedir(entries);
    if (dated && ::time(nullptr) - folder.st_ctim.tv_sec >= 3) {
        const std::lock_guard guard(listingLock);
        lastListing = Listing{folder.st_dev, folder.st_ino, folder.st_ctim, hidden};
    }
    return hidden;
}

// The old bytes of files saved over, let go one at a time; waited for at exit.
QThreadPool &removals()
{
    static struct One : QThreadPool {
        One() { setMaxThreadCount(1); }
    } pool;
    return pool;
}

} // namespace

HiddenSibling::HiddenSibling(const QString &target, const QString &stem, const QString &suffix)
    : m_target(target)
{
    sweep(target);
    const QString folder = QFileInfo(target).absolutePath();
    struct stat info {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &info) == 0;
    // A name taken by chance (or by another save at the same moment) is passed over.
    for (int attempt = 0; !m_file.isOpen(); ++attempt) {
        m_six = QUuid::createUuid().toString(QUuid::WithoutBraces).left(sixLength).toUpper();
        m_path = folder + QStringLiteral("/.") + stem + marker + m_six + suffix;
        const QByteArray name = QFile::encodeName(m_path);
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST && attempt < 16)
            continue;
        if (fd < 0)
            throw notMade(target, errno);
        m_file = FileDescriptor(fd);
    }
    if (::flock(m_file.get(), LOCK_EX | LOCK_NB) != 0)
        qCWarning(lcPlatform) << "couldn't lock" << m_path << "-"
                              << std::generic_category().message(errno).c_str();
    // Refused now, ahead of the work, when the file's owner and group can't be kept.
    if (!exists)
        return;
    try {
        tryOwner(m_file.get(), info, target);
    } catch (const EngineError &) {
        // No destructor runs for what didn't finish being made.
        m_file = FileDescriptor();
        ::unlink(QFile::encodeName(m_path).constData());
        throw;
    }
}

HiddenSibling::~HiddenSibling()
{
    if (m_placed)
        return;
    m_file = FileDescriptor();
    // A writer that failed may have taken it away already.
    if (::unlink(QFile::encodeName(m_path).constData()) != 0 && errno != ENOENT)
        qCWarning(lcPlatform) << "couldn't remove" << m_path << "-"
                              << std::generic_category().message(errno).c_str();
}

namespace {

// The file at path, reopened when it is no longer the one fd holds: a writer that put a file of
// its own there (a draft of its own, renamed there) is followed. None when fd still is it.
FileDescriptor reopenedIfReplaced(int fd, const QByteArray &path, const QString &target)
{
    struct stat held {};
    struct stat there {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return FileDescriptor();
    FileDescriptor reopened(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!reopened.isOpen())
        throw fileError(FileAction::write, target, errno);
    return reopened;
}

// Gives fd the target's owner, group and mode, or fresh's mode when there is no target yet.
void takeTargetsMode(int fd, const QString &target, std::optional<mode_t> fresh)
{
    struct stat info {};
    if (::stat(QFile::encodeName(target).constData(), &info) == 0) {
        takeOwner(fd, info, target);
        // After the owner: a change of owner clears the set-id bits.
        if (::fchmod(fd, info.st_mode & 07777) != 0)
            throw fileError(FileAction::write, target, errno);
    } else if (::fchmod(fd, fresh.value_or(newFileMode())) != 0) {
        throw fileError(FileAction::write, target, errno);
    }
}

// Freeing a large file's blocks would take the rename a good part of a second: the old bytes
// keep a hidden name of this pattern until a thread lets them go behind the save (a crash
// leaves that name to a later sweep). That name, or none for a file small enough to go with the
// rename.
QByteArray keptAside(const QString &target)
{
    const QByteArray path = QFile::encodeName(target);
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1 ||
        qint64(named.st_blocks) * 512 < freedBehindFrom)
        return QByteArray();
    const QFileInfo file(target);
    const QString six =
        QUuid::createUuid().toString(QUuid::WithoutBraces).left(sixLength).toUpper();
    const QByteArray kept = QFile::encodeName(file.absolutePath() + QStringLiteral("/.") +
                                              file.fileName() + marker + six);
    return ::link(path.constData(), kept.constData()) == 0 ? kept : QByteArray();
}

// Lets the old bytes kept aside go, behind the save.
void removeBehind(const QByteArray &old)
{
    removals().start([old] {
        if (::unlink(old.constData()) != 0 && errno != ENOENT)
            qCWarning(lcPlatform) << "couldn't remove" << QFile::decodeName(old) << "-"
                                  << std::generic_category().message(errno).c_str();
    });
}

} // namespace

void HiddenSibling::place(std::optional<mode_t> fresh)
{
    const QByteArray name = QFile::encodeName(m_path);
    const FileDescriptor reopened = reopenedIfReplaced(m_file.get(), name, m_target);
    const int fd = reopened.isOpen() ? reopened.get() : m_file.get();
    takeTargetsMode(fd, m_target, fresh);
    // On disk before it takes the file's place, so a crash can't leave a short file there.
    if (::fsync(fd) != 0)
        throw fileError(FileAction::write, m_target, errno);
    const QByteArray old = keptAside(m_target);
    if (::rename(name.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        if (!old.isEmpty())
            ::unlink(old.constData());
        throw fileError(FileAction::replace, m_target, error);
    }
    m_placed = true;
    m_file = FileDescriptor();
    if (!old.isEmpty())
        removeBehind(old);
}

void HiddenSibling::waitForRemovals()
{
    removals().waitForDone();
}

namespace {

// Only what this program names so: a merged copy or draft of the file, or a whole file written
// for it under its name less the extension.
QList<QByteArray> siblingsNamedFor(int dir, const QFileInfo &info)
{
    const QString name = info.fileName();
    const QString base = info.completeBaseName();
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QList<QByteArray> candidates;
    for (const QByteArray &entry : hiddenEntries(dir)) {
        const std::optional<Pieces> pieces = piecesOf(QFile::decodeName(entry));
        if (!pieces)
            continue;
        const bool merged = pieces->stem == name && (pieces->suffix.isEmpty() ||
                                                     pieces->suffix == QLatin1StringView(".draft"));
        const bool whole =
            !extension.isEmpty() && pieces->stem == base && pieces->suffix == extension;
        if (merged || whole)
            candidates.append(entry);
    }
    return candidates;
}

// Who may have left a sibling behind: this user, or the owner of the file when it exists.
struct Leaver {
    uid_t self;
    std::optional<uid_t> owner;
};

// Removes a sibling that is a plain file of a leaver, older than a save takes and not locked by
// one: what a killed save left.
void removeIfLeftOver(int dir, const QByteArray &folder, const QByteArray &entry,
                      const Leaver &leaver, time_t now)
{
    struct stat seen {};
    if (::fstatat(dir, entry.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(seen.st_mode))
        return;
    if (seen.st_uid != leaver.self && seen.st_uid != leaver.owner)
        return;
    if (now - seen.st_mtim.tv_sec < staleAfter)
        return;
    const FileDescriptor opened(
        ::openat(dir, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // Locked: a save at work, here or in another process.
    if (!opened.isOpen() || ::flock(opened.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat locked {};
    if (::fstat(opened.get(), &locked) != 0 || locked.st_dev != seen.st_dev ||
        locked.st_ino != seen.st_ino)
        return;
    if (::unlinkat(dir, entry.constData(), 0) == 0)
        qCInfo(lcPlatform) << "removed what a killed save left:"
                           << QFile::decodeName(folder + '/' + entry);
    else
        qCWarning(lcPlatform) << "couldn't remove what a killed save left:"
                              << QFile::decodeName(folder + '/' + entry) << "-"
                              << std::generic_category().message(errno).c_str();
}

} // namespace

void HiddenSibling::sweep(const QString &target)
{
    // Through a link, the siblings lie beside the file it leads to.
    const QFileInfo named(target);
    const QFileInfo info(named.isSymLink() && !named.canonicalFilePath().isEmpty()
                             ? named.canonicalFilePath()
                             : named.absoluteFilePath());
    if (info.fileName().isEmpty())
        return;
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const FileDescriptor folderFile(dir);
    struct stat file {};
    Leaver leaver{::geteuid(), std::nullopt};
    if (::stat(QFile::encodeName(target).constData(), &file) == 0)
        leaver.owner = file.st_uid;
    const time_t now = ::time(nullptr);
    for (const QByteArray &entry : siblingsNamedFor(dir, info))
        removeIfLeftOver(dir, folder, entry, leaver, now);
}

std::optional<QString> HiddenSibling::standsFor(const QString &path)
{
    const QFileInfo info(path);
    const std::optional<Pieces> pieces = piecesOf(info.fileName());
    if (!pieces)
        return std::nullopt;
    return info.path() + u'/' + targetName(*pieces);
}

} // namespace Platform
