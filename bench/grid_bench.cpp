// Times the grid on a generated table: from a refresh's answer to the first painted page, the
// paint of a full frame of cells, and which pages going to the end and back reads.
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
    await(engine.execute(QStringLiteral("CREATE TABLE bench AS SELECT range AS id, 'name ' || "
                                        "(range % 100000) AS name, ((range * 7919) % 1000003) / "
                                        "100.0 AS score, ['Oslo', 'Lima', 'Bern', 'Riga'][range % "
                                        "4 + 1] AS city FROM range(") +
                         QString::number(rows) + u')'));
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

    // To the end and back: only the pages by the rows shown are read.
    until([&] { return c.pages().size() >= 1 && reads.size() >= 1; });
    QCoreApplication::processEvents();
    reads.clear();
    table->scrollToBottom();
    const qint64 lastPage = (c.tableRows() - 1) / GridView::Coordinator::pageSize;
    until([&] { return c.pages().contains(lastPage); });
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
