#include "Views/HomeFolder.h"

QString homeAbbreviated(const QString &path, const QString &home)
{
    // The root folder as home would turn every path into "~…".
    if (home.isEmpty() || home == QLatin1StringView("/"))
        return path;
    if (path == home || path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}
