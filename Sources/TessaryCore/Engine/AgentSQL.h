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

// True when the text alone shows what checkReach would find: a SELECT of bare names, numbers,
// stars, commas and comparisons, with no bracket, string, dot, comment or second statement, can
// call no function and name no file. Such a text, an agent's commonest, is spared DuckDB's parse,
// which after an idle pause costs the read as much as a small read itself.
bool plainlyTables(QStringView statement);

} // namespace AgentSQL
