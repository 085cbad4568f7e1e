#include "Platform/TemporaryFolder.h"

#include "Base/EngineError.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString cacheHome()
{
    const QByteArray xdg = qgetenv("XDG_CACHE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg)))
        return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.cache");
}

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw EngineError(
        QCoreApplication::translate("Platform", "Tessary's temporary folder can't be used: %1 %2.")
            .arg(path, why));
}

[[noreturn]] void refuseWithError(const QString &path)
{
    const QString error = QString::fromLocal8Bit(std::strerror(errno));
    //: The end is what the system said, as in "Permission denied"
    throw EngineError(
        QCoreApplication::translate("Platform", "Tessary's temporary folder can't be used: %1: %2.")
            .arg(path, error));
}

// Whoever may write into a folder may put a link of theirs in place of what lies in it.
bool othersMayChange(const struct stat &info)
{
    const bool ownedBySomeoneElse = info.st_uid != ::getuid() && info.st_uid != 0;
    const bool writableByOthers = (info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0;
    return ownedBySomeoneElse || writableByOthers;
}

// A folder of ours: made 0700 when missing; refused when it is a link, not a folder, or
// another user's.
void prepareOwn(const QString &path, mode_t closedTo)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT)
            refuseWithError(path);
        // mkdir with 0700 directly, so the folder is never open to others, not even briefly.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            refuseWithError(path);
        if (::lstat(native.constData(), &info) != 0)
            refuseWithError(path);
    }
    if (S_ISLNK(info.st_mode))
        refuse(path, QCoreApplication::translate("Platform", "is a symbolic link"));
    if (!S_ISDIR(info.st_mode))
        refuse(path, QCoreApplication::translate("Platform", "is not a folder"));
    if (info.st_uid != ::getuid())
        refuse(path, QCoreApplication::translate("Platform", "belongs to another user"));
    if ((info.st_mode & closedTo) != 0 &&
        ::chmod(native.constData(), info.st_mode & 07777 & ~closedTo) != 0)
        refuseWithError(path);
}

// The cache folder is the person's choice and may be a link (to a larger disk, say); what it
// leads to must be out of other users' reach.
void checkCache(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        if (errno != ENOENT || !QDir().mkpath(path) || ::stat(native.constData(), &info) != 0)
            refuseWithError(path);
    }
    if (!S_ISDIR(info.st_mode))
        refuse(path, QCoreApplication::translate("Platform", "is not a folder"));
    if (othersMayChange(info))
        refuse(path, QCoreApplication::translate("Platform", "can be changed by another user"));
}

} // namespace

QString temporaryDirectory()
{
    const QString cache = cacheHome();
    const QString parent = cache + QStringLiteral("/Tessary");
    const QString path = parent + QStringLiteral("/tmp");
    // Each folder on the way is checked, not just the last: a link planted at any of them would
    // lead the engine's files into a folder someone else controls.
    checkCache(cache);
    prepareOwn(parent, 022);
    prepareOwn(path, 077);
    return path;
}

} // namespace Platform
