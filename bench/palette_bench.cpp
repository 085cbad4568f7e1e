// Times the command palette over 20 open tables of 250 columns each, 8 recent files and 10
// saved queries: gathering its items at an opening (median of the runs), and the re-ranking of
// every item at each keystroke of typed queries (median, 90th percentile and slowest keystroke),
// beside the fuzzy matching of every item's title alone, which any palette does at a keystroke.
// The target: a keystroke's re-rank within one frame, 16 ms.
//
//   palette_bench [runs, default 200]
//
// It runs in a folder of its own: HOME and the XDG folders point there, so nothing of the
// person's is read or written.

#include "BenchSupport.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Queries/QueryLibrary.h"
#include "Model/Sheet/Sheet.h"
#include "Palette/PaletteModel.h"
#include "Platform/Defaults.h"
#include "Text/Fuzzy.h"
#include "Window/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int tables = 20;
constexpr int columns = 250;
constexpr int recents = 8;

double millisecondsOf(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-44s median %7.3f ms   p90 %7.3f ms   max %7.3f ms\n", what, median(times),
                times[times.size() * 9 / 10], times.back());
}

// Column names as data people write them: a word of a few, a number to tell them apart.
QString columnName(int table, int column)
{
    static const char *words[] = {"customer", "order",   "region", "amount",   "created_at",
                                  "status",   "product", "price",  "quantity", "discount",
                                  "email",    "city",    "notes",  "shipped",  "total"};
    return QStringLiteral("%1_%2_%3")
        .arg(QString::fromLatin1(words[(table * 7 + column) % 15]))
        .arg(column)
        .arg(table);
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("palette_bench: can't write %s", qPrintable(path));
}

QCoro::Task<void> bench(QString folder, int runs)
{
    Defaults store(folder + QStringLiteral("/settings.json"));
    Settings settings(store);
    WidgetDialogs dialogs;
    AppModel model(settings, dialogs, false);
    QueryLibrary library(settings);
    if (!model.engine())
        qFatal("palette_bench: the engine didn't start");
    for (int number = 0; number < 10; ++number)
        library.save(QStringLiteral("SELECT %1").arg(number),
                     QStringLiteral("Report %1").arg(number));
    for (int number = 0; number < recents; ++number) {
        const QString path = folder + QStringLiteral("/old %1.csv").arg(number);
        write(path, "a\n1\n");
        model.noteRecent(path);
    }
    Sheet *first = nullptr;
    for (int table = 0; table < tables; ++table) {
        QStringList names;
        QStringList values;
        for (int column = 0; column < columns; ++column) {
            names.append(columnName(table, column));
            values.append(QString::number(column));
        }
        const QString path = folder + QStringLiteral("/table %1.csv").arg(table);
        write(path, (names.join(u',') + u'\n' + values.join(u',') + u'\n').toUtf8());
        auto opening = model.openFile(path, true, false);
        Sheet *sheet = co_await std::move(opening);
        if (!sheet)
            qFatal("palette_bench: %s didn't open", qPrintable(path));
        if (!first)
            first = sheet;
    }
    // Every action applies: a current table with a picked column and selected rows.
    model.show(first);
    first->setCells(Sheet::Cells{{0, 0}, {1}});
    first->setSelection({0});

    qsizetype items = 0;
    std::vector<double> gathering;
    for (int run = 0; run < runs; ++run)
        gathering.push_back(
            millisecondsOf([&] { items = PaletteModel::gather(model, library).size(); }));

    PaletteModel palette(model, library);
    const QList<PaletteModel::Item> offered = PaletteModel::gather(model, library);
    const QStringList typed = {QStringLiteral("customer_1"), QStringLiteral("ordr 12"),
                               QStringLiteral("xport csv"), QStringLiteral("table 19"),
                               QStringLiteral("zzzz")};
    std::vector<double> ranking;
    std::vector<double> matching;
    for (int run = 0; run < std::max(1, runs / 10); ++run) {
        for (const QString &query : typed) {
            palette.open();
            for (qsizetype length = 1; length <= query.size(); ++length) {
                const QString text = query.left(length);
                ranking.push_back(millisecondsOf([&] { palette.setText(text); }));
                matching.push_back(millisecondsOf([&] {
                    int hits = 0;
                    for (const PaletteModel::Item &item : offered)
                        hits += Fuzzy::match(text, item.title).has_value();
                    if (hits < 0)
                        std::abort();
                }));
            }
            palette.close();
        }
    }
    std::printf("palette_bench: %d tables of %d columns, %d recent files: %lld items\n", tables,
                columns, recents, qlonglong(items));
    report("gather() at an opening", gathering);
    report("re-rank at a keystroke", ranking);
    report("peer: fuzzy match of every title alone", matching);
    std::printf("  re-rank / fuzzy match alone: %.2f; target: a keystroke under 16 ms: %s\n",
                median(ranking) / median(matching), median(ranking) < 16 ? "met" : "NOT MET");
    model.engine()->discard();
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    char made[] = "/tmp/palette-bench-XXXXXX";
    if (!::mkdtemp(made))
        return 1;
    const QString folder = QString::fromLocal8Bit(made);
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
        qputenv(name, made);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int code = runBench([folder, runs] { return bench(folder, runs); });
    QDir(folder).removeRecursively();
    return code;
}
