// Times a start of the window: from making the model to the first painted page of a generated
// delimited file, and the same with eight files reopened from the settings of a last run.
//
//   startup_bench [rows]      default 1,000,000 rows; runs offscreen, in a folder of its own

#include "BenchSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/AppModel.h"
#include "Model/Settings.h"
#include "Model/Sheet.h"
#include "Platform/Defaults.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void write(const QString &path, qint64 rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("id,name,score,city\n");
    static const char *cities[] = {"Oslo", "Lima", "Bern", "Riga"};
    QByteArray block;
    for (qint64 at = 0; at < rows; ++at) {
        block += QByteArray::number(at) + ",name " + QByteArray::number(at % 100000) + ',' +
                 QByteArray::number(double((at * 7919) % 1000003) / 100.0) + ',' + cities[at % 4] +
                 '\n';
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}

// One start: model, window, the files opened or reopened, until the front table's first page is
// painted. Returns the milliseconds, or a negative number when it never came.
double start(Settings &settings, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    NoDialogs dialogs;
    auto model = std::make_unique<AppModel>(settings, dialogs, false);
    auto window = std::make_unique<MainWindow>(*model);
    window->resize(1200, 900);
    window->show();
    auto restoring = model->restore();
    bool restored = false;
    QCoro::connect(std::move(restoring), window.get(), [&] { restored = true; });
    until([&] { return restored; });
    if (!files.isEmpty())
        model->open(files);
    const qsizetype expected =
        files.isEmpty() ? settings.value(QStringLiteral("openFiles")).toStringList().size()
                        : files.size();
    const bool painted = until([&] {
        if (model->sheets().size() < expected || !window->sheetArea())
            return false;
        GridView *grid = window->sheetArea()->grid();
        return grid && grid->coordinator().pages().contains(0) && !model->current()->busy();
    });
    if (painted)
        window->sheetArea()->grid()->table()->viewport()->repaint();
    const double took = ms(timer);
    model->remember();
    window.reset();
    if (Engine *engine = model->engine())
        engine->discard();
    return painted ? took : -1;
}

// DuckDB alone doing a start's database work: each file read into a table, then the first page
// of the front one.
double direct(const QString &database, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    Direct duck(database);
    for (qsizetype at = 0; at < files.size(); ++at)
        duck.run(QStringLiteral("CREATE TABLE t%1 AS SELECT * FROM read_csv('%2')")
                     .arg(at)
                     .arg(files.at(at)));
    duck.rows(QStringLiteral("SELECT * FROM t0 LIMIT 200"));
    return ms(timer);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1'000'000;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    write(big, rows);
    Defaults store(dir.filePath(QStringLiteral("settings.json")));
    Settings settings(store);
    settings.setValue(QStringLiteral("reopenFiles"), false);
    std::printf("start to first painted page of %lld rows: %.0f ms (DuckDB alone: %.0f ms)\n",
                qlonglong(rows), start(settings, {big}),
                direct(dir.filePath(QStringLiteral("one.db")), {big}));

    QStringList eight;
    for (int at = 1; at <= 8; ++at) {
        const QString path = dir.filePath(QStringLiteral("part%1.csv").arg(at));
        write(path, rows / 8);
        eight.append(path);
    }
    settings.setValue(QStringLiteral("reopenFiles"), true);
    settings.setValue(QStringLiteral("openFiles"), eight);
    std::printf("start with 8 files of %lld rows reopened: %.0f ms (DuckDB alone: %.0f ms)\n",
                qlonglong(rows / 8), start(settings, {}),
                direct(dir.filePath(QStringLiteral("eight.db")), eight));
    return 0;
}
