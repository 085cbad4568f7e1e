// Opens a generated JSON file of a gigabyte or more as a document and times what the structure
// viewer does first: opening, listing the top level, showing the first nodes, reaching the
// last one, and a search. Peak memory is read from /proc/self/status. Then the structure model
// reads the same file and searches it while a 10 ms timer on the GUI thread measures the
// longest the thread was held (the aim: under 50 ms), and the tree opens everything in a list
// of 50,000 numbers (the aim: under a second).
//
//   json_document_bench [--wrapped] [megabytes, default 1100] [path, default
//   /tmp/tessary-bench-<pid>.json]
//
// The records form a top-level list, or with --wrapped the list "rows" of an object beside a
// little "meta", whose records list is then indexed only when it is first asked for.
// Without a path the file is written afresh and removed at the end; a given path is kept, and
// written only when it doesn't exist yet.

#include "Base/EngineError.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Structure/StructureModel.h"
#include "Platform/Defaults.h"
#include "Structure/StructureOutline.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <charconv>
#include <cstdio>

namespace {

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            const QByteArray digits = line.mid(key.size()).trimmed().split(' ').value(0);
            qint64 value = 0;
            std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
            return value;
        }
    }
    return -1;
}

void appendNumber(QByteArray &into, qint64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    into.append(digits, result.ptr - digits);
}

// A list of records, one per line, as data tools export them.
qint64 generate(const QString &path, qint64 megabytes, bool wrapped)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("can't write %s", qPrintable(path));
    const qint64 target = megabytes << 20;
    static const char *const cities[] = {"London", "Paris",    "Zürich",  "São Paulo",
                                         "Tōkyō",  "New York", "Nairobi", "Oslo"};
    QByteArray chunk;
    chunk.reserve(1 << 22);
    chunk.append(wrapped ? "{\"meta\":{\"source\":\"bench\",\"version\":1},\"rows\":[\n" : "[\n");
    qint64 written = 0;
    qint64 id = 0;
    while (written + chunk.size() < target) {
        chunk.append(id == 0 ? "" : ",\n");
        chunk.append("{\"id\":");
        appendNumber(chunk, id);
        chunk.append(",\"name\":\"Person ");
        appendNumber(chunk, id);
        chunk.append("\",\"email\":\"person");
        appendNumber(chunk, id);
        chunk.append("@example.com\",\"age\":");
        appendNumber(chunk, 18 + id % 70);
        chunk.append(",\"score\":");
        appendNumber(chunk, id % 1000);
        chunk.append(".5,\"active\":");
        chunk.append(id % 3 ? "true" : "false");
        chunk.append(",\"city\":\"");
        chunk.append(cities[id % 8]);
        chunk.append("\",\"tags\":[\"a\",\"b\\u00e9\"],\"address\":{\"street\":\"");
        appendNumber(chunk, id % 500);
        chunk.append(" Main Street\",\"zip\":\"");
        appendNumber(chunk, 10000 + id % 89999);
        chunk.append("\"},\"note\":null}");
        ++id;
        if (chunk.size() >= (1 << 22)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    chunk.append(wrapped ? "\n]}\n" : "\n]\n");
    written += file.write(chunk);
    return id;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Runs the event loop until done answers true, ticking every 10 ms; gives the longest time
// between two ticks in milliseconds, what the GUI thread was held at worst.
double longestStall(const std::function<bool()> &done)
{
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    double longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
        since.restart();
        if (done())
            loop.quit();
    });
    probe.start(10);
    loop.exec();
    return longest;
}

void structure(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    StructureModel model(path);
    const double stall =
        longestStall([&] { return model.state().kind != StructureModel::State::Kind::reading; });
    std::printf("model: time to ready       %10.3f s   longest GUI stall %6.1f ms (aim < 50)\n",
                seconds(timer), stall);
    if (model.state().kind != StructureModel::State::Kind::ready) {
        std::printf("model: %s\n", qPrintable(model.state().failure));
        return;
    }
    timer.start();
    model.setFind(QStringLiteral("PERSON12345@"));
    const double searching = longestStall([&] { return !model.searching(); });
    std::printf("model: search, 0.2 s pause %10.3f s   longest GUI stall %6.1f ms (aim < 50), "
                "%lld found\n",
                seconds(timer), searching, static_cast<long long>(model.matches().size()));
}

void openEverything()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("numbers.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    QByteArray bytes = "{\"numbers\":[";
    for (qint64 at = 0; at < 50000; ++at) {
        if (at)
            bytes += ',';
        appendNumber(bytes, at);
    }
    file.write(bytes + "]}");
    file.close();
    Defaults store(folder.filePath(QStringLiteral("settings.json")));
    Settings settings(store);
    NoDialogs dialogs;
    AppModel app(settings, dialogs, false);
    StructureModel model(path);
    longestStall([&] { return model.state().kind != StructureModel::State::Kind::reading; });
    StructureOutline tree(app, model, nullptr, model.state().root);
    tree.resize(900, 700);
    tree.show();
    QElapsedTimer timer;
    timer.start();
    model.setOpensAll(true);
    model.setOpens(model.opens() + 1);
    QCoreApplication::processEvents();
    std::printf("tree: open all of 50,000   %10.3f s   (aim < 1 s)\n", seconds(timer));
    timer.start();
    model.setOpensAll(false);
    model.setOpens(model.opens() + 1);
    QCoreApplication::processEvents();
    std::printf("tree: close all            %10.3f s\n", seconds(timer));
    if (Engine *engine = app.engine())
        engine->discard();
}

} // namespace

int main(int argc, char **argv)
{
    // The tree is drawn offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const bool wrapped = arguments.removeAll(QStringLiteral("--wrapped")) > 0;
    qint64 megabytes = 1100;
    if (arguments.size() > 1)
        megabytes = arguments.at(1).toLongLong();
    const bool given = arguments.size() > 2;
    const QString path =
        given
            ? arguments.at(2)
            : QStringLiteral("/tmp/tessary-bench-%1.json").arg(QCoreApplication::applicationPid());
    const bool keep = given;

    QElapsedTimer timer;
    if (!QFileInfo::exists(path)) {
        timer.start();
        const qint64 records = generate(path, megabytes, wrapped);
        std::printf("generated %s: %lld records, %.2f GB in %.1f s\n", qPrintable(path),
                    static_cast<long long>(records), double(QFileInfo(path).size()) / 1e9,
                    seconds(timer));
    }
    const qint64 size = QFileInfo(path).size();
    std::printf("file size                  %10.2f MB\n", double(size) / 1e6);
    std::printf("peak memory before opening %10.1f MB\n", double(statusKiB("VmHWM")) / 1024);

    try {
        timer.start();
        const JSONDocument document(path);
        const double opened = seconds(timer);
        std::printf("open (copy, map, validate) %10.3f s   peak %8.1f MB\n", opened,
                    double(statusKiB("VmHWM")) / 1024);

        const auto root = document.root();
        timer.start();
        const qsizetype top = root->count().value_or(0);
        const double listed = seconds(timer);
        std::printf("list the top level         %10.3f s   %lld children, peak %8.1f MB\n", listed,
                    static_cast<long long>(top), double(statusKiB("VmHWM")) / 1024);

        // The list the table is made of: the top level itself, or a list inside it.
        const auto records = document.tablePath() ? root->value(*document.tablePath()) : root;
        timer.start();
        const qsizetype count = records ? records->count().value_or(0) : 0;
        std::printf("list the records           %10.3f s   %lld records, peak %8.1f MB\n",
                    seconds(timer), static_cast<long long>(count),
                    double(statusKiB("VmHWM")) / 1024);

        timer.start();
        qsizetype shown = 0;
        for (qsizetype i = 0; i < std::min<qsizetype>(count, 100); ++i) {
            const auto child = records->child(i).node;
            for (qsizetype k = 0; k < child->count().value_or(0); ++k)
                shown += child->child(k).node->shallow().text.size();
        }
        std::printf("show the first 100 records %10.6f s\n", seconds(timer));

        timer.start();
        const auto last = records ? records->child(count - 1).node : nullptr;
        const QString lastText = last ? last->text(false) : QString();
        std::printf("the last record's text     %10.6f s   %lld characters\n", seconds(timer),
                    static_cast<long long>(lastText.size()));

        timer.start();
        const auto found = document.find(QStringLiteral("PERSON12345@"), 10, [] { return false; });
        std::printf("search, first 10 matches   %10.3f s   %lld found\n", seconds(timer),
                    static_cast<long long>(found.size()));

        std::printf("table path                 %10s\n",
                    document.tablePath() ? (document.tablePath()->isEmpty() ? "[]" : "nested")
                                         : "none");
        std::printf("peak memory (VmHWM)        %10.1f MB   (%.1f%% of the file)\n",
                    double(statusKiB("VmHWM")) / 1024,
                    100.0 * double(statusKiB("VmHWM")) * 1024 / double(size));
        std::printf("resident now (VmRSS)       %10.1f MB\n", double(statusKiB("VmRSS")) / 1024);
        Q_UNUSED(shown);
    } catch (const EngineError &error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        if (!keep)
            QFile::remove(path);
        return 1;
    }
    structure(path);
    openEverything();
    if (!keep)
        QFile::remove(path);
    return 0;
}
