#include "Platform/ScratchFile.h"

#include "Base/Log.h"

#include <QFile>

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace Platform {

ScratchFile::~ScratchFile()
{
    remove();
}

ScratchFile &ScratchFile::operator=(ScratchFile &&other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, std::nullopt);
    }
    return *this;
}

void ScratchFile::remove() noexcept
{
    if (!m_path)
        return;
    // A file that was never made, or was renamed away, is no failure.
    if (::unlink(QFile::encodeName(*m_path).constData()) != 0 && errno != ENOENT)
        qCWarning(lcPlatform) << "couldn't remove" << *m_path << "-"
                              << std::generic_category().message(errno).c_str();
    m_path.reset();
}

} // namespace Platform
