/*
 * Turns each message of Qt's logging into one tab-separated line of an append-only file, and reads
 * back the lines that this launch wrote. Once install has opened the file and set handle as Qt's
 * message handler, a message goes through append and then to the handler that was there before.
 * The lock guards the descriptor, the path and the size; a line is put together before the lock is
 * taken, and read holds it just long enough to copy the path. append and readFile share the layout
 * of five fields, so both must change together.
 */
#include "Platform/LogStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::mutex lock;
// Below 0 while no log is open: append then drops its line and read fails.
int descriptor = -1;
qint64 written = 0;
QString logPath;
// Process id and start time in milliseconds, as in "4211-1700000000000"; the time tells apart
// launches that were given the same id.
QByteArray launch;
QtMessageHandler previous = nullptr;

char letter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'E';
    case QtFatalMsg: return 'F';
    }
    return 'D';
}

std::optional<QtMsgType> level(char c)
{
    switch (c) {
    case 'D': return QtDebugMsg;
    case 'I': return QtInfoMsg;
    case 'W': return QtWarningMsg;
    case 'E': return QtCriticalMsg;
    case 'F': return QtFatalMsg;
    default: return std::nullopt;
    }
}

// One entry, one line: tabs and line breaks inside a message are escaped.
QByteArray escaped(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The backslash goes first, or those added for line breaks and tabs would be doubled in turn.
    bytes.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
    return bytes;
}

QString unescaped(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // A lone backslash at the end is kept. After a backslash, a character other than n, r or t
        // stands for itself, which also turns a doubled backslash into one.
        if (c == '\\' && i + 1 < bytes.size()) {
            const char next = bytes[++i];
            c = next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

int openLog()
{
    return ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                  0600);
}

void append(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    line += '\t';
    line += launch;
    line += '\t';
    line += letter(type);
    line += '\t';
    line += context.category ? context.category : "default";
    line += '\t';
    line += escaped(message);
    line += '\n';
    // The mutex isn't recursive: code below that logged through Qt on this thread would come back
    // here and wait for itself.
    const std::lock_guard<std::mutex> hold(lock);
    if (descriptor < 0)
        return;
    // With 4194200 bytes written, a line of 104 still fits the limit of 4194304; one of 105 moves
    // the file aside first.
    if (written + line.size() > LogStore::limit) {
        ::close(descriptor);
        // QFile::rename doesn't replace an existing file, so the older log has to go first.
        QFile::remove(logPath + QStringLiteral(".1"));
        QFile::rename(logPath, logPath + QStringLiteral(".1"));
        descriptor = openLog();
        written = 0;
        if (descriptor < 0)
            return;
    }
    if (::write(descriptor, line.constData(), size_t(line.size())) == line.size())
        written += line.size();
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    append(type, context, message);
    if (previous)
        previous(type, context, message);
}

void readFile(const QString &path, const QDateTime &since, std::vector<LogStore::Entry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        const QList<QByteArray> fields = line.split('\t');
        // Tabs in a message are escaped, so a whole line splits into exactly five fields.
        if (fields.size() != 5 || fields[1] != launch || fields[2].size() != 1)
            continue;
        const QDateTime date =
            QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODateWithMs);
        const std::optional<QtMsgType> type = level(fields[2][0]);
        if (!date.isValid() || !type || date < since)
            continue;
        entries.push_back({date, *type, QString::fromUtf8(fields[3]), unescaped(fields[4])});
    }
}

} // namespace

QString logsFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path would depend on the folder the program was started from, so it counts as
    // unset.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/Tessary");
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return folder;
}

void LogStore::install(const QString &path)
{
    {
        const std::lock_guard<std::mutex> hold(lock);
        // A second call must stop here: previous would become handle itself, which would then call
        // itself without end.
        if (descriptor >= 0)
            return;
        logPath = path.isEmpty() ? logsFolder() + QStringLiteral("/tessary.log") : path;
        launch = QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                 QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        descriptor = openLog();
        if (descriptor < 0)
            return;
        struct stat status = {};
        // What earlier launches left in the file counts towards the limit too.
        written = ::fstat(descriptor, &status) == 0 ? status.st_size : 0;
    }
    // Other threads' messages may arrive as soon as this returns, so launch and the descriptor are
    // set before it.
    previous = qInstallMessageHandler(handle);
}

QString LogStore::path()
{
    const std::lock_guard<std::mutex> hold(lock);
    return logPath;
}

bool LogStore::read(const QDateTime &since, std::vector<Entry> &entries)
{
    QString current;
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (descriptor < 0)
            return false;
        current = logPath;
    }
    if (!QFileInfo(current).isReadable())
        return false;
    // The file moved aside holds the older lines, so it is read first to keep the entries in
    // order; when absent, it adds none.
    readFile(current + QStringLiteral(".1"), since, entries);
    readFile(current, since, entries);
    return true;
}

} // namespace Platform
