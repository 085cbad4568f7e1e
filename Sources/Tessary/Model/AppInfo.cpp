/*
 * Returns the version and build texts that the build defines as macros.
 */
#include "Model/AppInfo.h"

namespace AppInfo {

QString version()
{
    return QStringLiteral(TESSARY_VERSION);
}

QString build()
{
    return QStringLiteral(TESSARY_BUILD);
}

} // namespace AppInfo
