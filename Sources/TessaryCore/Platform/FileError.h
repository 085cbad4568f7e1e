#pragma once

#include "Base/EngineError.h"

#include <QString>

namespace Platform {

// What was being done to a file when the system refused.
enum class FileAction { read, write, create, remove, move, replace };

// The system's own sentence for a refused file operation, naming the file (for a save's hidden
// sibling, the file it stands for) and the reason that errno gives, as an EngineError so it
// reaches the caller the way the engine's errors do.
EngineError fileError(FileAction action, const QString &path, int error);

} // namespace Platform
