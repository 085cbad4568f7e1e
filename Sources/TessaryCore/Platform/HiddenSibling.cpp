#include "Platform/HiddenSibling.h"

#include "Base/Log.h"
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

const QString marker = QStringLiteral(".tessary-");
constexpr qsizetype sixLength = 6;

// The mode a new file of the user's gets: 0666 less the process's umask, read without
// changing it (umask() would, for every thread at once).
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool read = false;
            const uint value = line.mid(6).trimmed().toUInt(&read, 8);
            if (read)
                mask = mode_t(value);
            break;
        }
    }
    return 0666 & ~mask;
}

EngineError ownerRefused(const QString &target)
{
    //: A save would have given a file another owner or group; %1 is the file's name.
    return EngineError(QCoreApplication::translate(
                           "Platform", "Saving “%1” would change its owner or group, so it wasn't "
                                       "saved. Use Export to keep your edits in a new file.")
                           .arg(QFileInfo(target).fileName()));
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

} // namespace

HiddenSibling::HiddenSibling(const QString &target, const QString &stem, const QString &suffix)
    : m_target(target)
{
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
            throw fileError(FileAction::create, target, errno);
        m_file = FileDescriptor(fd);
    }
    // Refused now, ahead of the work, when the file's owner and group can't be kept.
    if (exists)
        takeOwner(m_file.get(), info, target);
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

void HiddenSibling::place(std::optional<mode_t> fresh)
{
    const QByteArray name = QFile::encodeName(m_path);
    // A writer that put a file of its own at the path (a draft of its own, renamed there) is
    // followed: the file at the path is the one that takes the target's place.
    FileDescriptor reopened;
    int fd = m_file.get();
    struct stat held {};
    struct stat there {};
    if (::fstat(fd, &held) != 0 || ::lstat(name.constData(), &there) != 0 ||
        held.st_dev != there.st_dev || held.st_ino != there.st_ino) {
        reopened = FileDescriptor(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!reopened.isOpen())
            throw fileError(FileAction::write, m_target, errno);
        fd = reopened.get();
    }

    const QByteArray target = QFile::encodeName(m_target);
    struct stat info {};
    if (::stat(target.constData(), &info) == 0) {
        takeOwner(fd, info, m_target);
        // After the owner: a change of owner clears the set-id bits.
        if (::fchmod(fd, info.st_mode & 07777) != 0)
            throw fileError(FileAction::write, m_target, errno);
    } else if (::fchmod(fd, fresh.value_or(newFileMode())) != 0) {
        throw fileError(FileAction::write, m_target, errno);
    }
    // On disk before it takes the file's place, so a crash can't leave a short file there.
    if (::fsync(fd) != 0)
        throw fileError(FileAction::write, m_target, errno);
    if (::rename(name.constData(), target.constData()) != 0)
        throw fileError(FileAction::replace, m_target, errno);
    m_placed = true;
    m_file = FileDescriptor();
}

} // namespace Platform
