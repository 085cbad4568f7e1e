#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Platform {

// The folder of the program's logs and crash records: $XDG_STATE_HOME/Tessary (by default
// ~/.local/state/Tessary), made with mode 0700 when absent.
QString logsFolder();

// The program's own log: every message of Qt's logging becomes one line of a file readable by
// its owner only, written with one append per line, kept to a few MiB by moving the full file
// aside as "<name>.1". Lines name the launch that wrote them, so a report can read back its own.
class LogStore final {
public:
    struct Entry {
        QDateTime date; // UTC
        QtMsgType level = QtDebugMsg;
        QString category;
        QString message;
    };

    // Starts writing Qt's messages to path (by default tessary.log in logsFolder()); messages
    // still reach the handler installed before. Once per process.
    static void install(const QString &path = {});
    static QString path();
    // This launch's entries from the given date on, oldest first. Fails (false) when the log
    // cannot be read.
    static bool read(const QDateTime &since, std::vector<Entry> &entries);
    // Past this size the file moves aside.
    static constexpr qint64 limit = 4 * 1024 * 1024;
};

} // namespace Platform
