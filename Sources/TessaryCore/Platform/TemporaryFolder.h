#pragma once

#include <QString>

namespace Platform {

// The user's private temporary folder, $XDG_CACHE_HOME/Tessary/tmp: made with mode 0700 on
// first use. Throws EngineError when it cannot be made, is a symbolic link or is not ours.
QString temporaryDirectory();

} // namespace Platform
