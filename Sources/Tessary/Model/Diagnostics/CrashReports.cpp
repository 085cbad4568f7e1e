/*
 * Turns the text of a crash log into a two-part JSON report and stores it as a file. Control
 * enters at file(), which reads the log and passes its text to fromLog(). There readLog() sorts
 * the lines into exception text, a signal number and parsed frames, and frameList() turns the
 * frames into JSON while filling the image table they point into. A log with neither a signal nor
 * an exception gives an empty text, which file() takes as nothing to store.
 */
#include "Model/Diagnostics/CrashReports.h"

#include "Model/App/AppInfo.h"
#include "Platform/LogStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cxxabi.h>
#include <signal.h>
#include <string.h>

namespace CrashReports {

namespace {

// A number outside the list keeps its digits, so 31 becomes "SIG31" and the report still tells
// which signal it was.
QString signalName(int number)
{
    switch (number) {
    case SIGTRAP: return QStringLiteral("SIGTRAP");
    case SIGILL: return QStringLiteral("SIGILL");
    case SIGABRT: return QStringLiteral("SIGABRT");
    case SIGSEGV: return QStringLiteral("SIGSEGV");
    case SIGBUS: return QStringLiteral("SIGBUS");
    case SIGFPE: return QStringLiteral("SIGFPE");
    default: return QStringLiteral("SIG%1").arg(number);
    }
}

QString demangled(const QString &symbol)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it must go back through free, which also
    // accepts the null of a failure. A name that isn't mangled, such as "main", gives a non-zero
    // status and is kept as it stands; "_Z3barv" becomes "bar()".
    char *readable = abi::__cxa_demangle(symbol.toUtf8().constData(), nullptr, nullptr, &status);
    const QString result = status == 0 && readable ? QString::fromUtf8(readable) : symbol;
    std::free(readable);
    return result;
}

// One line of backtrace_symbols: "/path/image(symbol+0x1c) [0x7f…]" or "/path/image(+0x3bfd0)".
struct Frame {
    QString image;
    QString symbol;
    // Stays -1 when the line gives no offset, since 0 is a real one.
    qint64 offset = -1;
};

Frame frame(const QString &line)
{
    // The parenthesis and the address are both optional. "/usr/lib/libfoo.so(_Z3barv+0x1c)
    // [0x7f00]" gives the image libfoo.so, the symbol bar() and the offset 28; "(+0x3bfd0)" leaves
    // the symbol empty and gives the offset 245712.
    static const QRegularExpression form(QStringLiteral(
        R"(^([^(\[]*)(?:\(([^+)]*)(?:\+0x([0-9a-fA-F]+))?\))?\s*(?:\[0x[0-9a-fA-F]+\])?\s*$)"));
    Frame result;
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) {
        // A line of another shape is kept whole as the symbol, so its text still reaches the
        // report.
        result.symbol = line;
        return result;
    }
    result.image = QFileInfo(match.captured(1).trimmed()).fileName();
    if (!match.captured(2).isEmpty())
        result.symbol = demangled(match.captured(2));
    bool ok = false;
    // An empty capture fails to convert, and the offset then keeps its -1.
    const qint64 offset = match.captured(3).toLongLong(&ok, 16);
    if (ok)
        result.offset = offset;
    return result;
}

// What a crash log tells: the uncaught exception's lines, the signal, the frames after it.
struct CrashLog {
    QStringList exception;
    // -1 until a signal line is met; fromLog() then leaves out the exception and termination
    // objects.
    int number = -1;
    QList<Frame> frames;
};

// Walks the log once as a small state machine: an exception heading opens the exception block, a
// signal line closes it, and the lines after the signal are frames. Lines before either heading
// are dropped.
CrashLog readLog(const QByteArray &log)
{
    static const QRegularExpression signalLine(
        QStringLiteral(R"(^Tessary crashed, signal (\d+)$)"));
    CrashLog read;
    bool inException = false;
    for (const QString &line : QString::fromUtf8(log).split(u'\n')) {
        if (line.startsWith(QLatin1StringView("Uncaught exception: "))) {
            // A later exception replaces the lines of an earlier one, so the last one is reported.
            read.exception = {line};
            inException = true;
            continue;
        }
        const QRegularExpressionMatch match = signalLine.match(line);
        if (match.hasMatch()) {
            // The first signal is the crash; a second one (the abort after an exception) only
            // repeats its ending.
            if (read.number < 0)
                read.number = match.captured(1).toInt();
            inException = false;
            continue;
        }
        if (line.isEmpty())
            continue;
        // Frames stop at 96, which bounds the report when a stack is very deep or a second signal
        // adds its own stack to the same list.
        if (inException)
            read.exception.append(line);
        else if (read.number >= 0 && read.frames.size() < 96)
            read.frames.append(frame(line));
    }
    return read;
}

// The frames as a report lists them, each naming its image by its place in images.
QJsonArray frameList(const QList<Frame> &frames, QJsonArray &images)
{
    QHash<QString, int> imageIndex;
    QJsonArray list;
    for (const Frame &each : frames) {
        QJsonObject item;
        if (!each.image.isEmpty()) {
            auto found = imageIndex.constFind(each.image);
            if (found == imageIndex.cend()) {
                // The index is the table's size before the append below, so the first image gets 0
                // and the next new one 1. Swapping the two steps would shift every index by one.
                found = imageIndex.insert(each.image, int(images.size()));
                images.append(QJsonObject{{QStringLiteral("name"), each.image}});
            }
            item.insert(QStringLiteral("imageIndex"), *found);
        }
        // The key tells what the offset is measured from: symbolLocation from the start of the
        // symbol, imageOffset from the start of the image.
        if (!each.symbol.isEmpty()) {
            item.insert(QStringLiteral("symbol"), each.symbol);
            if (each.offset >= 0)
                item.insert(QStringLiteral("symbolLocation"), each.offset);
        } else if (each.offset >= 0) {
            item.insert(QStringLiteral("imageOffset"), each.offset);
        }
        list.append(item);
    }
    return list;
}

} // namespace

QString folder()
{
    return Platform::logsFolder() + QStringLiteral("/CrashReports");
}

QString fromLog(const QByteArray &log, const QString &timestamp)
{
    // An exception without a signal is enough for a report, as is a signal without an exception.
    const CrashLog read = readLog(log);
    const int number = read.number;
    if (number < 0 && read.exception.isEmpty())
        return {};
    QJsonObject header{{QStringLiteral("app_name"), QStringLiteral("Tessary")},
                       {QStringLiteral("app_version"), AppInfo::version()},
                       {QStringLiteral("build_version"), AppInfo::build()},
                       {QStringLiteral("timestamp"), timestamp}};
    QJsonObject body;
    body.insert(QStringLiteral("captureTime"), timestamp);
    if (number >= 0) {
        body.insert(QStringLiteral("exception"),
                    QJsonObject{{QStringLiteral("type"), signalName(number)},
                                {QStringLiteral("signal"), signalName(number)}});
        // For signal 11 on Linux this reads "Segmentation fault: 11".
        body.insert(
            QStringLiteral("termination"),
            QJsonObject{
                {QStringLiteral("indicator"),
                 QStringLiteral("%1: %2").arg(QString::fromUtf8(strsignal(number))).arg(number)}});
    }
    // The whole exception block becomes one string with line breaks, which the summary in
    // DiagnosticReport splits again.
    if (!read.exception.isEmpty())
        body.insert(QStringLiteral("asiBacktraces"), QJsonArray{read.exception.join(u'\n')});
    QJsonArray images;
    // Must run before usedImages is inserted, because the call fills images and the body takes the
    // array as it is at that moment.
    const QJsonArray frames = frameList(read.frames, images);
    // The log holds the stack of one thread, so the list has a single entry and its index is 0.
    body.insert(QStringLiteral("faultingThread"), 0);
    body.insert(QStringLiteral("threads"),
                QJsonArray{QJsonObject{{QStringLiteral("triggered"), true},
                                       {QStringLiteral("frames"), frames}}});
    body.insert(QStringLiteral("usedImages"), images);
    // The header has to be compact: a reader splits the report at the first line break, and an
    // indented header would be cut in the middle.
    return QString::fromUtf8(QJsonDocument(header).toJson(QJsonDocument::Compact)) + u'\n' +
           QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Indented));
}

QString file(const QString &crashLog)
{
    QFile log(crashLog);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // The log's last change stands for the time of the crash, since the log text itself isn't
    // searched for a date.
    const QDateTime when = QFileInfo(crashLog).lastModified().toUTC();
    // At most 4 MiB are read, so an overgrown log can't fill the memory.
    const QString report = fromLog(log.read(4 * 1024 * 1024),
                                   when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz +0000")));
    if (report.isEmpty())
        return {};
    QDir().mkpath(folder());
    QString path = folder() + QStringLiteral("/Tessary-") +
                   when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".ips");
    // Two crashes within one second would share a name; the second becomes "-2", the third "-3",
    // and no earlier report is overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder() + QStringLiteral("/Tessary-") +
               when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
               QStringLiteral("-%1.ips").arg(n);
    // The text goes to a temporary file that commit() renames to path, so a failed write leaves no
    // half report behind.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // Set before the text is written, so the report's contents are at no time readable by other
    // users.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(report.toUtf8());
    // A write that failed earlier also shows up here, which is why the result of write() isn't
    // checked.
    if (!out.commit())
        return {};
    // The report keeps the log's date, so the crash sorts by when it happened.
    QFile stamped(path);
    // Failing to set the date doesn't lose the report: its path is still returned, with the time
    // of writing as its date.
    if (stamped.open(QIODevice::ReadWrite))
        stamped.setFileTime(QFileInfo(crashLog).lastModified(), QFileDevice::FileModificationTime);
    return path;
}

} // namespace CrashReports
