#pragma once

#include <QStringList>

class Defaults;

// The parts of the diagnostic report that need no window: the crash and log tail, the settings
// section and the small facts of the machine. The head that reads the open tables and screens
// is built beside the window.
namespace DiagnosticReport {

// Seconds the system has been awake, and that figure when it was first asked for.
double uptime();
double launchUptime();

// "N min", "N h" or "N days", rounded down.
QString span(double seconds);
// A machine fact by the name the report asks for ("hw.model", "machdep.cpu.brand_string"),
// read from /sys/class/dmi and /proc/cpuinfo; empty when it can't be had.
QString sysctlString(const QString &name);
// The text after the colon of the first line of a file that begins with prefix, or the whole
// first line for no prefix, trimmed; empty when there is none. Read to the end whatever size
// the file gives, as the kernel's files give none.
QString firstLine(const QString &path, const QByteArray &prefix);
// This process's resident memory in whole mebibytes, "123 MB", or "?".
QString memoryInUse();
// One line per stored setting, with every text that could carry a user's data masked.
QStringList settings(const Defaults &store);

// The crash reports of the last days: a count line, then up to limit summaries, newest first.
QStringList recentCrashes(int days, int limit);
// The lines of one two-part crash report, showing at most frames frames.
QStringList summarizeCrash(const QString &text, const QString &fileName, int frames);
// This launch's own log lines of the last minutes, at most limit, oldest first.
QStringList recentLog(int minutes, int limit);

} // namespace DiagnosticReport
