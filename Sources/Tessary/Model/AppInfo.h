#pragma once

#include <QString>

// What this build calls itself: the version people see and the build number beside it.
namespace AppInfo {

QString version();
QString build();

} // namespace AppInfo
