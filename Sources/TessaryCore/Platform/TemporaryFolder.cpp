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
        QCoreApplication::translate("Platform", "The temporary folder %1 %2.").arg(path, why));
}

} // namespace

QString temporaryDirectory()
{
    const QString parent = cacheHome() + QStringLiteral("/Tessary");
    const QString path = parent + QStringLiteral("/tmp");
    const QByteArray native = QFile::encodeName(path);

    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || !QDir().mkpath(parent))
            refuse(path, QCoreApplication::translate("Platform", "can't be made"));
        // mkdir with 0700 directly, so the folder is never open to others, not even briefly.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (::lstat(native.constData(), &info) != 0)
            refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(info.st_mode))
        refuse(path, QCoreApplication::translate("Platform", "is a symbolic link"));
    if (!S_ISDIR(info.st_mode))
        refuse(path, QCoreApplication::translate("Platform", "is not a folder"));
    if (info.st_uid != ::getuid())
        refuse(path, QCoreApplication::translate("Platform", "belongs to another user"));
    if ((info.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    return path;
}

} // namespace Platform
