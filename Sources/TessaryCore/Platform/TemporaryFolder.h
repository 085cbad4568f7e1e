#pragma once

#include <QString>

namespace Platform {

// The user's private temporary folder, $XDG_CACHE_HOME/Tessary/tmp: made with mode 0700 on
// first use. Throws EngineError when it cannot be made, when it or the "Tessary" folder above it
// is a symbolic link or another user's, or when the cache folder they live in is within another
// user's reach.
QString temporaryDirectory();

} // namespace Platform
