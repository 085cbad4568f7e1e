#pragma once

#include <QString>

// What this build calls itself: the version people see and the build number beside it, and
// the addresses it names (each empty when the build names none).
namespace AppInfo {

QString version();
QString build();

// The product's web site, its change log and privacy pages, and the support e-mail address.
QString website();
QString changelog();
QString privacy();
QString support();

} // namespace AppInfo
