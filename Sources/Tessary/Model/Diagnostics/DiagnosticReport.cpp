/*
 * Collects facts about the machine, the process, the stored settings, past crashes and the log as
 * plain text lines for a diagnostic report. The crash section runs from recentCrashes() through
 * crashesSince(), which picks and sorts the files, to crashShown(), which checks a file's text and
 * hands it to summarizeCrash(). That one parses the two JSON parts and builds the version, ending,
 * thread and frame lines from them. Missing or odd data gives a "?", a shorter summary or a single
 * explaining line, so one bad file doesn't stop the rest. The functions share no state except the
 * first uptime, which launchUptime() keeps.
 */
#include "Model/Diagnostics/DiagnosticReport.h"

#include "Model/Diagnostics/CrashReports.h"
#include "Platform/Defaults.h"
#include "Platform/LogStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <time.h>
#include <unistd.h>

namespace DiagnosticReport {

namespace {

// A missing key and a value of another type both give an empty string, so callers that must tell
// these from an empty text test isString() first.
QString textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles, which hold whole numbers exactly up to 2^53, about 9.007e15.
    // The bound stays just below that and also keeps the cast in range: 3.0 gives 3, while 3.5 and
    // 1e300 give nothing.
    if (number != std::floor(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QString firstLine(const QString &path, const QByteArray &prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files of /proc and /sys say they are empty: they are read until a read brings nothing.
    for (;;) {
        // A blank line still holds its line break, so an empty result means the end or a read
        // error. A line longer than 4096 bytes comes in pieces, and the later pieces are tested
        // against the prefix as if they were lines.
        const QByteArray line = file.readLine(4096);
        if (line.isEmpty())
            return {};
        if (prefix.isEmpty() || line.startsWith(prefix)) {
            // "model name : Foo" gives "Foo" after trimming. Without a colon indexOf() returns -1,
            // the cut starts at 0 and the whole line is kept.
            QByteArray value = prefix.isEmpty() ? line : line.mid(line.indexOf(':') + 1);
            return QString::fromUtf8(value).trimmed();
        }
    }
}

double uptime()
{
    // The monotonic clock isn't moved when the wall clock is set, and on Linux it stands still
    // while the system is suspended.
    timespec now = {};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0;
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double launchUptime()
{
    // The first call fixes the value for the rest of the process, so it must come early in the
    // launch to mean the launch; later calls return the same figure.
    static const double first = uptime();
    return first;
}

QString span(double seconds)
{
    // A negative span counts as 0. The unit changes at two of the next one, so it is never "1 h"
    // or "1 days": 119 minutes stay "119 min", 120 become "2 h", 2879 become "47 h" and 2880
    // become "2 days".
    const qint64 minutes = qint64(std::floor(std::max(seconds, 0.0) / 60));
    if (minutes <= 119)
        return QString::number(minutes) + QStringLiteral(" min");
    if (minutes < 2880)
        return QString::number(minutes / 60) + QStringLiteral(" h");
    return QString::number(minutes / 1440) + QStringLiteral(" days");
}

QString sysctlString(const QString &name)
{
    if (name == QLatin1StringView("hw.model")) {
        const QString vendor = firstLine(QStringLiteral("/sys/class/dmi/id/sys_vendor"), {});
        const QString product = firstLine(QStringLiteral("/sys/class/dmi/id/product_name"), {});
        // Drops a part that is missing or blank, so a machine that gives just one of the two shows
        // no stray space.
        return QStringList{vendor, product}
            .filter(QRegularExpression(QStringLiteral("\\S")))
            .join(u' ');
    }
    // The file repeats this line for the processors it lists; the first is taken. Where the kernel
    // writes no such line the result is empty.
    if (name == QLatin1StringView("machdep.cpu.brand_string"))
        return firstLine(QStringLiteral("/proc/cpuinfo"), "model name");
    return {};
}

QString memoryInUse()
{
    // Resident pages of this process, as the kernel counts them.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool ok = false;
    // The second field is the resident size in pages. With fewer than two fields ok stays false,
    // so the answer is "?" and not a false 0 MB.
    const qint64 pages = fields.size() > 1 ? fields[1].toLongLong(&ok) : 0;
    if (!ok)
        return QStringLiteral("?");
    // The page size is asked for because it differs between machines. 5120 pages of 4096 bytes are
    // 20971520 bytes, and the shift by 20 bits gives 20 MB.
    const qint64 bytes = pages * qint64(sysconf(_SC_PAGESIZE));
    return QString::number(bytes >> 20) + QStringLiteral(" MB");
}

namespace {

// Settings of the platform's frameworks, not the program's own.
bool isForeign(const QString &key)
{
    // Case counts here, so the key must be passed as stored, not in lower case: "NSFoo" is left
    // out and "nsFoo" is listed.
    return key.startsWith(QLatin1StringView("NS")) || key.startsWith(QLatin1StringView("Apple")) ||
           key.startsWith(QLatin1StringView("com.apple")) ||
           key.startsWith(QLatin1StringView("SU"));
}

bool namesAny(const QString &lower, const QStringList &words)
{
    // Finds the words anywhere in the key, not as whole words, so "file" also matches "profile".
    // Both sides must already be in lower case. An empty word list matches nothing.
    return std::any_of(words.begin(), words.end(),
                       [&](const QString &word) { return lower.contains(word); });
}

// A text that may say what the person worked on is only measured.
QString textShown(const QString &string, bool isMasked)
{
    // A slash or a colon marks a likely path or address and hides the text whatever the key is
    // called. A text of 40 characters is still shown, one of 41 is only counted.
    const qsizetype length = string.size();
    if (isMasked || length > 40 || string.contains(u'/') || string.contains(u':'))
        return QStringLiteral("(text, %1 characters)").arg(length);
    return string;
}

QString counted(qsizetype count, const char *one, const char *many)
{
    // The singular text is used as it stands; the plural one must hold %1. A count of 0 takes the
    // plural, "(0 items)".
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

// Chooses the form by the type the value is stored with. Masking touches strings alone: numbers,
// switches and dates are printed even under a masked key, while bytes, lists and maps show their
// size whatever the key.
QString valueShown(const QVariant &value, bool isMasked)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("On") : QStringLiteral("Off");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    // 17 significant digits tell any two doubles apart, at the price of showing 0.1 as
    // 0.10000000000000001.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QString: return textShown(value.toString(), isMasked);
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    case QMetaType::QByteArray: return QStringLiteral("(%1 bytes)").arg(value.toByteArray().size());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: return counted(value.toList().size(), "(1 item)", "(%1 items)");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: return counted(value.toMap().size(), "(1 entry)", "(%1 entries)");
    // A type without a case of its own is reported as present, without its contents.
    default: return QStringLiteral("(set)");
    }
}

// Keys that end in a file's path ("readOptions:" + path) would print the path itself.
QString keyShown(const QString &key)
{
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return key;
    // The count starts at the slash: "readOptions:/home/a.csv" becomes "readOptions:(path, 11
    // characters)".
    return key.left(slash) + QStringLiteral("(path, %1 characters)").arg(key.size() - slash);
}

} // namespace

QStringList settings(const Defaults &store)
{
    // A key holding one of these words is left out altogether, name and value, so the report
    // doesn't even show that it exists. A new setting that holds a credential needs a key matched
    // here.
    static const QStringList hidden{QStringLiteral("token"), QStringLiteral("secret"),
                                    QStringLiteral("email"), QStringLiteral("password")};
    // Keys with these words stay listed, but a string under them is reduced to its length. A new
    // setting that stores user text under another word would be printed when it is short and has
    // no slash or colon.
    static const QStringList masked{
        QStringLiteral("sql"),    QStringLiteral("query"),   QStringLiteral("queries"),
        QStringLiteral("search"), QStringLiteral("history"), QStringLiteral("recent"),
        QStringLiteral("saved"),  QStringLiteral("folder"),  QStringLiteral("file"),
        QStringLiteral("path"),   QStringLiteral("name"),    QStringLiteral("column"),
        QStringLiteral("filter"), QStringLiteral("bookmark")};
    QStringList keys = store.keys();
    std::sort(keys.begin(), keys.end()); // by code point: upper case first
    QStringList lines;
    for (const QString &key : keys) {
        // Lower case for the word lists, so that "apiToken" is caught by "token"; isForeign()
        // below still gets the key as stored.
        const QString lower = key.toLower();
        if (isForeign(key) || namesAny(lower, hidden))
            continue;
        const QString text = valueShown(store.value(key), namesAny(lower, masked));
        lines.append(keyShown(key) + QStringLiteral(": ") + text);
    }
    // Also the answer when keys exist but all of them were left out.
    if (lines.isEmpty())
        return {QStringLiteral("None saved")};
    return lines;
}

namespace {

struct KeptCrash {
    QString path;
    QString name;
    QString extension;
    // In UTC, like the cutoff it is compared with.
    QDateTime date;
};

// The program's crash, hang and spin reports since cutoff, newest first.
std::vector<KeptCrash> crashesSince(const QDateTime &cutoff)
{
    std::vector<KeptCrash> kept;
    for (const QString &folder : {CrashReports::folder()}) {
        // Sorting by name here settles the order of reports that carry the same date, because the
        // sort below is stable. A missing folder gives an empty list.
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            const QString extension = entry.suffix();
            // The suffix is the part after the last dot and is compared with case, so
            // "Tessary-a.ips.tmp" is passed over.
            if (!name.startsWith(QLatin1StringView("Tessary")) ||
                (extension != QLatin1StringView("ips") && extension != QLatin1StringView("hang") &&
                 extension != QLatin1StringView("spin")))
                continue;
            QDateTime date = entry.lastModified().toUTC();
            // An unreadable date counts as 1970, which places the file before any recent cutoff
            // instead of among the newest.
            if (!date.isValid())
                date = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
            if (date >= cutoff)
                kept.push_back({entry.filePath(), name, extension, date});
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const KeptCrash &a, const KeptCrash &b) { return a.date > b.date; });
    return kept;
}

// A report's summary, its name alone for a hang or a spin, or that it can't be read.
QStringList crashShown(const KeptCrash &entry)
{
    QFile file(entry.path);
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        // Reading stops at 16 MiB. A longer report arrives cut off, its body no longer parses, and
        // the summary says it can't be read as a crash report.
        bytes = file.read(16 * 1024 * 1024);
        // Looks for signs of another encoding at the start of the data; when none is recognised,
        // UTF-8 is assumed and tested below.
        readable = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8) ==
                   QStringConverter::Utf8;
    }
    const QString text = QString::fromUtf8(bytes);
    // Bytes that aren't valid UTF-8 turn into replacement characters, so converting back gives
    // other bytes than were read. That exposes a damaged file before it is parsed.
    if (!readable || text.toUtf8() != bytes)
        return {entry.name + QStringLiteral(": could not be read")};
    if (entry.extension != QLatin1StringView("ips"))
        return {entry.name};
    return summarizeCrash(text, entry.name, 12);
}

} // namespace

QStringList recentCrashes(int days, int limit)
{
    // Whole days of 86400 seconds back from now, not from midnight: 3 days are 259200 seconds. The
    // widening to 64 bits comes before the multiplication, so a large day count doesn't overflow
    // an int.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-qint64(days) * 86400);
    const std::vector<KeptCrash> kept = crashesSince(cutoff);
    if (kept.empty())
        return {QStringLiteral("None in the last %1 days").arg(days)};
    // Counts all kept reports, not just those shown. With 7 reports, 14 days and a limit of 5 it
    // reads "7 in the last 14 days, newest 5 below".
    QString first = QStringLiteral("%1 in the last %2 days").arg(kept.size()).arg(days);
    if (qsizetype(kept.size()) > limit)
        first += QStringLiteral(", newest %1 below").arg(limit);
    QStringList lines{first};
    for (qsizetype i = 0; i < qsizetype(kept.size()) && i < limit; ++i) {
        // An empty line sets each summary off from what stands before it.
        lines.append(QString());
        lines.append(crashShown(kept[size_t(i)]));
    }
    return lines;
}

namespace {

// A report's first line is its header, the rest its body, each a JSON object.
struct CrashParts {
    QJsonObject header;
    QJsonObject body;
};

std::optional<CrashParts> crashParts(const QString &text)
{
    // Splits at the first line break, matching how CrashReports::fromLog() writes the two parts. A
    // text without one has no body and is refused.
    const qsizetype feed = text.indexOf(u'\n');
    if (feed < 0)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument header = QJsonDocument::fromJson(text.left(feed).toUtf8(), &error);
    // Valid JSON isn't enough: an array in either place is refused too, since the later steps look
    // up keys.
    if (error.error != QJsonParseError::NoError || !header.isObject())
        return std::nullopt;
    const QJsonDocument body = QJsonDocument::fromJson(text.mid(feed + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !body.isObject())
        return std::nullopt;
    return CrashParts{header.object(), body.object()};
}

// A text field, or "?" where the report lacks it.
QString textOr(const QJsonObject &object, const QString &key)
{
    // An empty string counts as present and is returned empty; "?" stands for a missing key or
    // another type.
    return object.value(key).isString() ? textOf(object, key) : QStringLiteral("?");
}

// "Tessary 1.2 (345), 2024-05-01 10:00:00": the capture time to the second, else the header's.
QString versionLine(const CrashParts &crash)
{
    // The first 19 characters of "2024-05-01 10:00:00.123 +0000" are the date and the time to the
    // second. The header's timestamp is the fallback and is used uncut.
    const QString time = crash.body.value(QStringLiteral("captureTime")).isString()
                             ? textOf(crash.body, QStringLiteral("captureTime")).left(19)
                             : textOr(crash.header, QStringLiteral("timestamp"));
    // Passing the three texts in one call fills the places in a single pass, so a "%2" inside a
    // version text isn't taken for a place.
    return QStringLiteral("Tessary %1 (%2), %3")
        .arg(textOr(crash.header, QStringLiteral("app_version")),
             textOr(crash.header, QStringLiteral("build_version")), time);
}

// What ended the process: the exception and its signal, the termination, the first frames of
// the exception's own backtrace.
QStringList endingLines(const QJsonObject &body)
{
    QStringList lines;
    if (body.value(QStringLiteral("exception")).isObject()) {
        const QJsonObject exception = body.value(QStringLiteral("exception")).toObject();
        QString line = QStringLiteral("Exception: ") + textOr(exception, QStringLiteral("type"));
        // Reports written by CrashReports carry the same name in both fields, so signal 11 reads
        // "Exception: SIGSEGV (SIGSEGV)".
        if (exception.value(QStringLiteral("signal")).isString())
            line += QStringLiteral(" (") + textOf(exception, QStringLiteral("signal")) + u')';
        lines.append(line);
    }
    if (body.value(QStringLiteral("termination")).isObject()) {
        const QJsonObject termination = body.value(QStringLiteral("termination")).toObject();
        if (termination.value(QStringLiteral("indicator")).isString())
            lines.append(QStringLiteral("Termination: ") +
                         textOf(termination, QStringLiteral("indicator")));
    }
    const QJsonValue backtraces = body.value(QStringLiteral("asiBacktraces"));
    if (backtraces.isArray() && !backtraces.toArray().isEmpty()) {
        const QJsonArray list = backtraces.toArray();
        // One entry that isn't a string drops the whole line, even if the first entry is text.
        const bool allTexts = std::all_of(list.begin(), list.end(),
                                          [](const QJsonValue &item) { return item.isString(); });
        if (allTexts) {
            // Takes the first six non-empty lines of the first text and joins them with bars, so a
            // long exception stays on one line of at most 600 characters after its label.
            const QStringList parts =
                list.first().toString().split(u'\n', Qt::SkipEmptyParts).mid(0, 6);
            lines.append(QStringLiteral("Exception backtrace: ") +
                         parts.join(QStringLiteral(" | ")).left(600));
        }
    }
    return lines;
}

// The thread that crashed: the one the report names, else the first marked as triggered,
// else the first.
qint64 crashedThread(const QJsonObject &body, const QJsonArray &threads)
{
    // The index is returned unchecked, even when negative or past the end; summarizeCrash() tests
    // the range before using it.
    if (const std::optional<qint64> faulting =
            integerOf(body.value(QStringLiteral("faultingThread"))))
        return *faulting;
    for (qsizetype i = 0; i < threads.size(); ++i) {
        const QJsonValue triggered = threads.at(i).toObject().value(QStringLiteral("triggered"));
        if (triggered.toBool(false) && triggered.isBool())
            return i;
    }
    // Also returned for an empty list, where 0 is out of range and the caller stops before the
    // thread lines.
    return 0;
}

// "  3 libfoo.so  symbol + 12": the frame's image, then its symbol or its offset in the image.
QString frameLine(qsizetype at, const QJsonObject &frame, const QJsonArray &images)
{
    QString image = QStringLiteral("?");
    if (const std::optional<qint64> index = integerOf(frame.value(QStringLiteral("imageIndex")))) {
        // The index comes from the file, so it is checked against the table before use; a bad one
        // leaves the "?" and the frame is still listed.
        if (*index >= 0 && *index < images.size() &&
            images.at(*index).toObject().value(QStringLiteral("name")).isString())
            image = images.at(*index).toObject().value(QStringLiteral("name")).toString();
    }
    QString line = QStringLiteral("  %1 %2").arg(at).arg(image);
    if (frame.value(QStringLiteral("symbol")).isString()) {
        // Demangled template names can be very long, so the symbol is cut at 160 characters. A
        // full line reads "  0 libfoo.so  bar() + 28".
        line += QStringLiteral("  ") + textOf(frame, QStringLiteral("symbol")).left(160);
        if (const std::optional<qint64> offset =
                integerOf(frame.value(QStringLiteral("symbolLocation"))))
            line += QStringLiteral(" + %1").arg(*offset);
    } else if (const std::optional<qint64> offset =
                   integerOf(frame.value(QStringLiteral("imageOffset")))) {
        // Without a symbol the offset follows the image directly, as in "  1 libfoo.so + 245712",
        // which can still be looked up in that image.
        line += QStringLiteral(" + %1").arg(*offset);
    }
    return line;
}

} // namespace

QStringList summarizeCrash(const QString &text, const QString &fileName, int frames)
{
    const std::optional<CrashParts> crash = crashParts(text);
    if (!crash)
        return {fileName + QStringLiteral(": not a crash report Tessary can read")};
    QStringList lines{fileName, versionLine(*crash)};
    lines += endingLines(crash->body);
    // A missing or wrongly typed list becomes an empty array, which the range check below handles
    // like a bad index.
    const QJsonArray threads = crash->body.value(QStringLiteral("threads")).toArray();
    const qint64 chosen = crashedThread(crash->body, threads);
    // Without a usable thread the summary ends here and keeps the name, version and ending lines.
    if (chosen < 0 || chosen >= threads.size())
        return lines;
    const QJsonObject thread = threads.at(chosen).toObject();
    QString threadLine = QStringLiteral("Thread %1").arg(chosen);
    // CrashReports writes no queue, so its own reports show the number alone.
    if (thread.value(QStringLiteral("queue")).isString())
        threadLine += QStringLiteral(", ") + textOf(thread, QStringLiteral("queue"));
    lines.append(threadLine);
    // Frames name their image by its position in this table, so it must come from the same body as
    // the thread.
    const QJsonArray images = crash->body.value(QStringLiteral("usedImages")).toArray();
    const QJsonArray list = thread.value(QStringLiteral("frames")).toArray();
    for (qsizetype i = 0; i < list.size() && i < frames; ++i)
        lines.append(frameLine(i, list.at(i).toObject(), images));
    return lines;
}

QStringList recentLog(int minutes, int limit)
{
    std::vector<Platform::LogStore::Entry> entries;
    // A failed read gets its own line, so it isn't mistaken for a log with nothing in it.
    if (!Platform::LogStore::read(QDateTime::currentDateTimeUtc().addSecs(-qint64(minutes) * 60),
                                  entries))
        return {QStringLiteral("The log could not be read.")};
    QStringList lines;
    for (const auto &entry : entries) {
        QString word;
        switch (entry.level) {
        // This continues the loop, not the switch, so debug entries are dropped before the limit
        // is applied and don't push out more serious ones.
        case QtDebugMsg: continue;
        case QtInfoMsg: word = QStringLiteral("info"); break;
        case QtWarningMsg: word = QStringLiteral("note"); break;
        case QtCriticalMsg: word = QStringLiteral("ERROR"); break;
        case QtFatalMsg: word = QStringLiteral("FAULT"); break;
        }
        // Shown in local time, while the crash reports give UTC; the two must be converted before
        // they are compared.
        lines.append(entry.date.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' ' +
                     word + QStringLiteral(" [") + entry.category + QStringLiteral("] ") +
                     entry.message);
    }
    if (lines.isEmpty())
        return {QStringLiteral("No entries")};
    // Keeps the end of the list in the order the store gave: 10 lines with a limit of 4 start at
    // index 6. With fewer lines than the limit the start is held at 0 and all are returned.
    return lines.mid(std::max<qsizetype>(0, lines.size() - limit));
}

} // namespace DiagnosticReport
