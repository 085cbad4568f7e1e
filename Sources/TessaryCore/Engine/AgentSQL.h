#pragma once

#include "Engine/Connection.h"

#include <QString>

// SQL an agent wrote reaches only the database's own tables, never a file.
namespace AgentSQL {

// Throws EngineError when DuckDB's own parse of the statement calls a table function outside the
// few allowed, a function that reads files, or names a file as a table; unreadable is the refusal
// when DuckDB can't give its parse or the text isn't one statement. Run inside an Engine::run
// body.
void checkReach(const QString &statement, const Connection &on, const QString &unreadable);

} // namespace AgentSQL
