// Times the grid on a generated table: from a refresh's answer to the first painted page, the
// paint of a full frame of cells, a row deleted until its page is painted again (beside DuckDB
// alone deleting the row and reading the first page), and which pages going to the end and back
// reads.
//
//   grid_bench [rows] [frames]      default 10,000,000 rows, 20 frames; runs offscreen

#include "Await.h"
#include "BenchSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace {

QStringList reads;

void keepReads(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QStringLiteral("grid: reading page")))
        reads.append(message);
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 10'000'000;
    const int frames = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
    // In memory only: launch values are never written to the person's settings.
    Settings::shared().setLaunchArguments({QStringLiteral("-logGrid"), QStringLiteral("YES")});
    qInstallMessageHandler(keepReads);

    Engine engine;
    const QString made = QStringLiteral("CREATE TABLE bench AS SELECT range AS id, 'name ' || "
                                        "(range % 100000) AS name, ((range * 7919) % 1000003) / "
                                        "100.0 AS score, ['Oslo', 'Lima', 'Bern', 'Riga'][range % "
                                        "4 + 1] AS city FROM range(") +
                         QString::number(rows) + u')';
    await(engine.execute(made));
    const Relation relation = await(
        engine.run([](Connection &c) { return Engine::describe(QStringLiteral("bench"), c); }));
    Sheet sheet({.kind = Sheet::Kind::file,
                 .title = QStringLiteral("bench.csv"),
                 .url = QStringLiteral("/bench/bench.csv"),
                 .base = relation,
                 .engine = engine});
    UndoManager undo;
    sheet.setUndoManager(&undo);

    NoDialogs dialogs;
    GridView grid(sheet, dialogs);
    grid.resize(1200, 900);
    grid.show();
    GridView::Coordinator &c = grid.coordinator();
    GridTableView *table = grid.table();
    if (!until([&] { return c.pages().contains(0); })) {
        std::fprintf(stderr, "grid_bench: page 0 never came\n");
        return 1;
    }
    std::printf("table: %lld rows, %lld in the table view\n", qlonglong(c.rowCount()),
                qlonglong(c.tableRows()));

    // A refresh: from the sheet's answer (its version moving) to page 0 painted.
    QElapsedTimer answer;
    QObject::connect(&sheet, &Sheet::versionChanged, [&] { answer.restart(); });
    sheet.setSorts({Sort{QStringLiteral("score"), false}});
    until([&] { return answer.isValid() && c.pages().contains(0) && !sheet.busy(); });
    table->viewport()->repaint();
    std::printf("refresh answer to first painted page: %.1f ms\n", ms(answer));

    // Full frames of cells, every one cached.
    QElapsedTimer paint;
    paint.start();
    for (int frame = 0; frame < frames; ++frame)
        table->viewport()->repaint();
    const int shown = table->rowAt(table->viewport()->height() - 1) - table->rowAt(0) + 1;
    std::printf("full frame (%d rows × %lld columns): %.2f ms\n", shown,
                qlonglong(c.columns().size() + 1), ms(paint) / frames);

    // A row deleted on a sorted view: from the delete asked to its first page painted again, the
    // engine's part and the tables' own.
    sheet.setSorts({});
    until([&] { return !sheet.busy() && c.pages().contains(0); });
    // The first delete makes the rows' map, as an open does behind it; the second is timed.
    double deleted = 0;
    for (qint64 row : {7, 5}) {
        QElapsedTimer deleting;
        deleting.start();
        const qint64 before = c.rowCount();
        (void)await(sheet.deleteRows(QList<qint64>{row}));
        until([&] { return c.rowCount() == before - 1 && c.pages().contains(0) && !sheet.busy(); });
        table->viewport()->repaint();
        deleted = ms(deleting);
    }
    {
        Direct duck(QStringLiteral(":memory:"));
        duck.rows(made);
        QElapsedTimer direct;
        direct.start();
        duck.rows(QStringLiteral("DELETE FROM bench WHERE rowid = 5"));
        duck.rows(QStringLiteral("FROM bench LIMIT 200"));
        std::printf("a row deleted to its page painted: %.1f ms, DuckDB alone %.1f ms\n", deleted,
                    ms(direct));
    }

    // To the end and back: only the pages by the rows shown are read.
    until([&] { return c.pages().size() >= 1 && reads.size() >= 1; });
    QCoreApplication::processEvents();
    reads.clear();
    if (c.rowsBar && !c.rowsBar->isHidden())
        c.rowsBar->setValue(c.rowsBar->maximum());
    else
        table->scrollToBottom();
    const qint64 lastPage = (c.rowCount() - 1) / GridView::Coordinator::pageSize;
    until([&] { return c.pages().contains(lastPage); });
    if (c.rowsBar && !c.rowsBar->isHidden())
        c.rowsBar->setValue(0);
    table->scrollToTop();
    until([&] { return c.pages().contains(0); });
    QCoreApplication::processEvents();
    std::printf("end and back read %lld pages:\n", qlonglong(reads.size()));
    for (const QString &line : reads)
        std::printf("  %s\n", qPrintable(line));
    std::printf("pages cached: %zu\n", c.pages().size());
    engine.discard();
    return 0;
}
