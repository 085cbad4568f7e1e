#pragma once

#include <QString>

// The last record of how a run ended: a fatal signal or an uncaught exception writes a heading
// and the call stack to crash.log, through one descriptor opened at launch. Each launch moves a
// non-empty log aside as last-crash.log, files it as a crash report, and starts a fresh one.
namespace CrashLog {

// The default log: $XDG_STATE_HOME/Tessary/crash.log.
QString url();
// Prepares the folder, rotates the previous log, opens the new one and installs the handlers.
// Reports no failure: without a log the program runs on. Once per process.
void install(const QString &at);
// The descriptor the handlers write to; -1 until install opened it.
int file();

} // namespace CrashLog
