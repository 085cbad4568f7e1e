#include "Platform/Draft.h"

#include "Base/Log.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

Draft::Draft(const QString &target)
    : m_target(target)
{
    const QFileInfo place(target);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat info {};
    const bool exists = ::stat(targetName.constData(), &info) == 0;
    // A name taken by chance (or by another save at the same moment) is passed over.
    for (int attempt = 0; !m_file.isOpen(); ++attempt) {
        m_path = place.absolutePath() + QStringLiteral("/.") + place.fileName() +
                 QStringLiteral(".tessary-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(6);
        const QByteArray name = QFile::encodeName(m_path);
        // Private until it has the target's bits; a new file is an ordinary one of the user's.
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST && attempt < 16)
            continue;
        if (fd < 0)
            throw fileError(FileAction::create, target, errno);
        m_file = FileDescriptor(fd);
    }
    if (exists && ::fchmod(m_file.get(), info.st_mode & 07777) != 0) {
        const int error = errno;
        m_file = FileDescriptor();
        QFile::remove(m_path);
        throw fileError(FileAction::create, target, error);
    }
}

Draft::~Draft()
{
    if (m_committed)
        return;
    m_file = FileDescriptor();
    if (!QFile::remove(m_path))
        qCWarning(lcPlatform) << "couldn't remove the draft" << m_path;
}

void Draft::write(QByteArrayView bytes)
{
    writeAll(m_file.get(), bytes.data(), bytes.size(), m_target);
}

void Draft::commit()
{
    // On disk before it takes the file's place, so a crash can't leave an empty file.
    if (::fsync(m_file.get()) != 0)
        throw fileError(FileAction::write, m_target, errno);
    m_file.close(m_target);
    replaceItem(m_target, m_path);
    m_committed = true;
}

} // namespace Platform
