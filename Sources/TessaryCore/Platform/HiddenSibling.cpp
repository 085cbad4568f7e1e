#include "Platform/HiddenSibling.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

HiddenSibling::HiddenSibling(const QString &folder, const QString &stem, const QString &suffix)
    : m_six(QUuid::createUuid().toString(QUuid::WithoutBraces).left(6).toUpper())
{
    m_path = folder + QStringLiteral("/.") + stem + QStringLiteral(".tessary-") + m_six + suffix;
}

HiddenSibling::~HiddenSibling()
{
    if (!m_placed)
        QFile::remove(m_path);
}

void HiddenSibling::place(const QString &destination)
{
    // On disk before it takes the file's place, so a crash can't leave a short file there.
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fileError(FileAction::write, destination, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        throw fileError(FileAction::write, destination, error);
    replaceItem(destination, m_path);
    m_placed = true;
}

} // namespace Platform
