/*
 * Bytes go straight to the sibling's descriptor while errors name the target; syncing, permissions
 * and the rename happen in place().
 */
#include "Platform/Draft.h"

#include "Platform/Files.h"

#include <QFileInfo>

namespace Platform {

Draft::Draft(const QString &target)
    : m_target(target)
    , m_sibling(target, QFileInfo(target).fileName())
{
}

void Draft::write(QByteArrayView bytes)
{
    writeAll(m_sibling.descriptor(), bytes.data(), bytes.size(), m_target);
}

void Draft::commit()
{
    m_sibling.place();
}

} // namespace Platform
