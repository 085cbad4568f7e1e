#pragma once

#include <QString>

// Crash reports of this program, one file per crash in $XDG_STATE_HOME/Tessary/CrashReports,
// named "Tessary-<date>.ips": a header line of JSON (version, build, time) and a body of JSON
// (exception, termination, the crashed thread's frames and the images they lie in).
namespace CrashReports {

QString folder();
// Files the crash log at path as a report; does nothing when it holds no crash block.
// Returns the report's path, or nothing.
QString file(const QString &crashLog);
// The two-part report text for a crash log's text, written at the given time.
QString fromLog(const QByteArray &log, const QString &timestamp);

} // namespace CrashReports
