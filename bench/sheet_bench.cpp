// Times a sheet's main road on a generated table: a refresh with a sort and a filter beside the
// same SQL run straight through DuckDB's C API on a database of its own, a 50,000-cell paste,
// 200 undos queued at once, the find panel's count per keystroke and replaces over every row.
//
//   sheet_bench [rows] [runs]      default 10,000,000 rows, 3 runs; prints medians and ratios

#include "Await.h"
#include "BenchSupport.h"
#include "Engine/Engine.h"
#include "Engine/ViewQuery.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The generated table: an id, a name of 100,000 values, a score and one of four cities.
QString generator(qint64 rows)
{
    // Ids start at 0 and DuckDB lists count from 1, hence the + 1 on the city: id 5 gives 'name
    // 5', 39595 / 100 = 395.95 and Lima. A name comes back every 100,000 ids and a city every 4,
    // so the filter on Oslo below keeps a quarter of the rows.
    return QStringLiteral("SELECT range AS id, 'name ' || (range % 100000) AS name, "
                          "((range * 7919) % 1000003) / 100.0 AS score, "
                          "['Oslo', 'Lima', 'Bern', 'Riga'][range % 4 + 1] AS city FROM range(") +
           QString::number(rows) + u')';
}

// Until the sheet has no refresh in flight and nothing queued.
void settle(Sheet &sheet)
{
    // The sheet comes in as a parameter, not a capture, because a coroutine copies its parameters
    // into its own frame, while captures stay in the lambda object.
    auto waiting = [](Sheet *s) -> QCoro::Task<void> {
        for (;;) {
            QFuture<void> queued = s->queued();
            co_await queued;
            if (!s->busy() && s->queued().isFinished())
                co_return;
            // Asked again just before waiting: the sheet may have become idle by now, and with no
            // change to come the wait for the signal would not end. After the signal the loop
            // starts over, since a refresh that ends may leave new work queued.
            if (s->busy())
                co_await qCoro(s, &Sheet::busyChanged);
        }
    };
    await(waiting(&sheet));
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The parts share one sheet and depend on their order: the last refresh run leaves the filter and
// sort on for the paste, and the undos take back the edits made just before them. The caller must
// pass at least one run and enough rows for the row numbers used here.
int bench(qint64 rows, int runs)
{
    Engine engine;
    QTemporaryDir folder;
    // Declared after the folder, so it is destroyed first and the database is closed before its
    // directory is removed.
    Direct direct(folder.filePath(QStringLiteral("direct.duckdb")));

    QElapsedTimer timer;
    timer.start();
    await(engine.execute(QStringLiteral("CREATE TABLE bench AS ") + generator(rows)));
    const double made = seconds(timer);
    direct.run(QStringLiteral("CREATE TABLE bench AS ") + generator(rows));
    const Relation relation = await(
        engine.run([](Connection &c) { return Engine::describe(QStringLiteral("bench"), c); }));
    std::printf("table: %lld rows made in %.2f s\n", qlonglong(relation.rowCount), made);

    // A file sheet, so edits are allowed; its path is never read or written.
    Sheet sheet({.kind = Sheet::Kind::file,
                 .title = QStringLiteral("bench.csv"),
                 .url = QStringLiteral("/bench/bench.csv"),
                 .base = relation,
                 .engine = engine});
    UndoManager undo;
    sheet.setUndoManager(&undo);
    settle(sheet);

    const QList<Filter> filters = {
        Filter(QStringLiteral("city"), Filter::Operation::equals, QStringLiteral("Oslo"))};
    const QList<Sort> sorts = {{QStringLiteral("score"), false}};
    // The dereference relies on these filters and sorts giving a query. It is built once and used
    // for each straight run.
    const QString select =
        *ViewQuery::select({.from = QStringLiteral("bench"),
                            .filters = filters,
                            .sorts = sorts,
                            .columns = {QStringLiteral("id"), QStringLiteral("name"),
                                        QStringLiteral("score"), QStringLiteral("city")}});
    std::vector<double> refreshes;
    std::vector<double> straight;
    for (int run = 0; run < runs; ++run) {
        // Back to the bare table, outside the clock, so that each run times the same change;
        // otherwise later runs would set a filter and sort already in place.
        sheet.setFilters({});
        sheet.setSorts({});
        settle(sheet);
        timer.restart();
        sheet.setFilters(filters);
        sheet.setSorts(sorts);
        settle(sheet);
        refreshes.push_back(seconds(timer));
        timer.restart();
        // The result is stored as a table, not just read, and OR REPLACE lets each run use the
        // same name again.
        direct.run(QStringLiteral("CREATE OR REPLACE TABLE shown AS ") + select);
        straight.push_back(seconds(timer));
    }
    const double refreshed = median(refreshes);
    const double bare = median(straight);
    std::printf("refresh, filter and sort: %.3f s; the same SQL straight on DuckDB: %.3f s; "
                "ratio %.2f (%lld rows on show)\n",
                refreshed, bare, refreshed / bare, qlonglong(sheet.shown().rowCount));

    // 12,500 rows by 4 columns through the sorted, filtered view.
    QStringList lines;
    for (int i = 0; i < 12500; ++i)
        lines.append(QStringLiteral("%1\tpasted %1\t%2\tQuito").arg(i).arg(i / 8.0));
    sheet.setCells(Sheet::Cells{{0, 12499}, {0, 1, 2, 3}});
    timer.restart();
    const auto block = await(sheet.paste(lines.join(u'\n')));
    settle(sheet);
    const double pasted = seconds(timer);
    std::printf("paste of 50,000 cells: %.3f s (%s)\n", pasted,
                block ? "written" : qPrintable(sheet.error().value_or(QStringLiteral("refused"))));

    // 200 edits on the table itself, then 200 undos asked at once.
    sheet.setFilters({});
    // With no filter or sort the row numbers below refer to the whole table and not to the quarter
    // on show before.
    sheet.setSorts({});
    settle(sheet);
    timer.restart();
    // Each edit is awaited before the next is asked, on rows 0, 1000 and so on up to 199,000,
    // which the table must hold.
    for (int i = 0; i < 200; ++i)
        await(sheet.edit(i * 1000, 1, QStringLiteral("edited %1").arg(i)));
    const double edited = seconds(timer);
    timer.restart();
    // Nothing is awaited between these calls, so the first reading tells how long asking holds up
    // the caller. The timer runs on through settle, so the second reading includes the first.
    for (int i = 0; i < 200; ++i)
        undo.undo();
    const double asked = seconds(timer);
    settle(sheet);
    const double undone = seconds(timer);
    std::printf("200 edits: %.3f s; 200 undos: asked in %.4f s, applied in %.3f s (%.2f ms each, "
                "%.2f of an edit)\n",
                edited, asked, undone, undone / 200 * 1000, undone / edited);

    // The find panel's count at each keystroke of "name 1234", then replaces over every row.
    const QString typed = QStringLiteral("name 1234");
    const QString text = QStringLiteral("CAST(\"name\" AS VARCHAR)");
    std::vector<double> counts;
    std::vector<double> countsStraight;
    // Nine counts, from "n" to the full text. The early prefixes match every generated name, the
    // last ones only a few.
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        const Engine::TextMatch match{typed.left(n), false, false, false};
        timer.restart();
        await(sheet.count(match, 1));
        counts.push_back(seconds(timer));
        timer.restart();
        direct.run(QStringLiteral("SELECT count(*) FROM bench WHERE ") + match.condition(text));
        countsStraight.push_back(seconds(timer));
    }
    std::printf("count per keystroke: %.3f s; the same SQL straight on DuckDB: %.3f s; ratio "
                "%.2f\n",
                median(counts), median(countsStraight), median(counts) / median(countsStraight));

    std::vector<double> replaces;
    std::vector<double> replacesStraight;
    qint64 changed = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run takes another name, as the run before has already replaced its own. The match
        // is on the whole cell: "name 1000" must not take in "name 10000". With 10,000,000 rows a
        // name stands in about 100 cells.
        const Engine::TextMatch match{QStringLiteral("name %1").arg(1000 + run), false, true,
                                      false};
        timer.restart();
        // A refused replace shows as -1. Only the last run's count is printed.
        changed = await(sheet.replace(match, QStringLiteral("replaced"), 1)).value_or(-1);
        replaces.push_back(seconds(timer));
        timer.restart();
        direct.run(
            QStringLiteral("UPDATE bench SET name = %1 WHERE %2")
                .arg(match.replaced(text, QStringLiteral("replaced")), match.condition(text)));
        replacesStraight.push_back(seconds(timer));
    }
    std::printf("replace of a whole cell (%lld cells): %.3f s; the same UPDATE straight on DuckDB: "
                "%.3f s; ratio %.2f\n",
                qlonglong(changed), median(replaces), median(replacesStraight),
                median(replaces) / median(replacesStraight));
    timer.restart();
    // "name" occurs within nearly every cell of the column, which is meant to exceed the limit, so
    // the time is that of the refusal.
    const auto refused =
        await(sheet.replace({QStringLiteral("name"), false, false, false}, QStringLiteral("n"), 1));
    std::printf("replace past the cell limit refused in %.3f s (%s)\n", seconds(timer),
                refused ? "not refused" : qPrintable(sheet.error().value_or(QString())));
    engine.discard();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10'000'000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    int status = 0;
    // Started from the running event loop, because a quit called before exec would have no effect
    // and exec would then not return.
    QTimer::singleShot(0, &app, [&] {
        // The floor of 210,000 covers the edit at row 199,000 and leaves 52,500 Oslo rows, enough
        // for the 12,500 pasted ones. Text that is no number reads as 0 and is raised too; at
        // least one run gives the medians a value.
        status = bench(std::max<qint64>(rows, 210'000), std::max(runs, 1));
        app.quit();
    });
    app.exec();
    return status;
}
