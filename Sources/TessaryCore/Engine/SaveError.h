#pragma once

#include "Base/EngineError.h"

#include <QString>

// What a failed save of file says: an error of the program's own as it is; DuckDB's text, which
// names hidden files and speaks of its own workings, becomes one plain sentence naming the file
// (with the system's reason when DuckDB gave one), and goes to the log whole.
EngineError saveError(const QString &file, const EngineError &error);
