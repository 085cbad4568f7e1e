/*
 * Returns text fixed at compile time: each TESSARY_ macro must expand to a string literal, because
 * QStringLiteral builds its data during compilation.
 */
#include "Model/App/AppInfo.h"

namespace AppInfo {

QString version()
{
    return QStringLiteral(TESSARY_VERSION);
}

QString build()
{
    return QStringLiteral(TESSARY_BUILD);
}

QString website()
{
    return QStringLiteral(TESSARY_WEBSITE);
}

QString changelog()
{
    return QStringLiteral(TESSARY_CHANGELOG);
}

QString privacy()
{
    return QStringLiteral(TESSARY_PRIVACY);
}

QString support()
{
    return QStringLiteral(TESSARY_SUPPORT);
}

} // namespace AppInfo
