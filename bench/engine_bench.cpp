// Times the engine's main road on a generated delimited file, beside the same SQL run straight
// through DuckDB's C API on a fresh database ("duckdb": the engine's own statements, with the
// checkpoint the engine takes) and beside the statement a DuckDB user would type for the same
// result ("typed"; an open's runs in a database file of its own at DuckDB's defaults): the easy
// open, a Latin-1 open (DuckDB's own decoder and the UTF-8 copy), a file with one bad value on
// its last line beside a clean open, pages of the base table and of views, a heading click, a
// filter and a search of every column to their first page through a sheet, edits with their
// checkpoint, a replace refused past the cell limit, row edits through the map of positions
// beside DuckDB's own statements, the engine folder's size after each edit, and the first step
// after a row delete (for queries and rule edits also after a delete and a row added) beside
// the same step with no row edits.
//
//   engine_bench [rows] [runs] [part] [folder]   default 2,000,000 rows, 5 runs; prints medians
//                                                and ratios; part: all (default), or edits,
//                                                the steps after a row delete (after), views,
//                                                opens or open alone; folder: where the
//                                                generated files go (a temporary folder);
//                                                ENGINE_BENCH_STEP=text runs only the steps
//                                                after a row delete named with it

#include "BenchSupport.h"
#include "Engine/Engine.h"
#include "Engine/ViewQuery.h"
#include "Model/Sheet/Sheet.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Paired::Measure;
using Paired::timed;

// The rows in Latin-1 when latin is set (one city is "Zürich"), and with one value that breaks
// the id column's type on the last line when badLast is set.
void generate(const QString &path, qint64 rows, bool latin = false, bool badLast = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    std::mt19937_64 random(42);
    static const char *cities[] = {"Oslo",  "Lima",  "Quito", "Hanoi",
                                   "Accra", "Perth", "Riga",  "Bern"};
    static const char *latinCities[] = {"Oslo",  "Lima",  "Quito", "Hanoi",
                                        "Accra", "Perth", "Riga",  "Z\xfcrich"};
    QByteArray chunk = "id,city,amount,quantity,ratio,day,flag,code,note,score\n";
    for (qint64 i = 0; i < rows; ++i) {
        const auto r = random();
        chunk += (badLast && i == rows - 1 ? QByteArray("n/a") : QByteArray::number(i)) + ',' +
                 (latin ? latinCities : cities)[r % 8] + ',' +
                 QByteArray::number(double(r % 1000000) / 100, 'f', 2) + ',' +
                 QByteArray::number(qint64(r % 500)) + ',' +
                 QByteArray::number(double(r % 1000) / 999, 'f', 4) + ",2024-" +
                 QByteArray::number(1 + r % 12).rightJustified(2, '0') + '-' +
                 QByteArray::number(1 + (r >> 8) % 28).rightJustified(2, '0') + ',' +
                 ((r >> 3) % 2 ? "true" : "false") + ",C" +
                 QByteArray::number(qint64((r >> 5) % 100000)) + ",\"note " +
                 QByteArray::number(qint64(r % 977)) + "\"," +
                 QByteArray::number(qint64((r >> 11) % 100)) + '\n';
        if (chunk.size() > (4 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// The generated file of rows in the folder, its size said.
QString generatedFile(const QTemporaryDir &dir, qint64 rows)
{
    QTextStream out(stdout);
    const QString csv = dir.filePath(QStringLiteral("bench.csv"));
    out << "generating " << rows << " rows ... " << Qt::flush;
    generate(csv, rows);
    out << QFile(csv).size() / (1 << 20) << " MB" << Qt::endl;
    return csv;
}

// DuckDB at its default settings reading a file into a table of a database file of its own,
// as a person typing the statement waits for it: the statement's milliseconds.
double anchorOpen(const QString &database, const QString &expression)
{
    QFile::remove(database);
    QFile::remove(database + QStringLiteral(".wal"));
    double took = 0;
    {
        Direct own(database);
        QElapsedTimer timer;
        timer.start();
        own.rows(QStringLiteral("CREATE TABLE u AS FROM %1").arg(expression));
        took = timer.nsecsElapsed() / 1e6;
    }
    QFile::remove(database);
    return took;
}

// What a DuckDB user would type for the figure of the same name, on the DuckDB database beside
// the engine's, or for an open in a database of its own at its defaults (anchor); figures
// without one print "-".
QHash<QString, std::function<void()>> typed(Direct &direct, const QString &anchor,
                                            const QString &csv, const QString &latin,
                                            const QString &bad, qint64 rows)
{
    auto run = [&direct](QString sql) { return [&direct, sql] { direct.rows(sql); }; };
    auto read = [anchor](QString expression) {
        return [anchor, expression] { anchorOpen(anchor, expression); };
    };
    const QString opened = QStringLiteral("read_csv(%1%2)");
    const QString sorted = QStringLiteral("SELECT * FROM t ORDER BY amount DESC LIMIT 200");
    const QString filtered = QStringLiteral("SELECT * FROM t WHERE city = 'Lima' LIMIT 200");
    return {
        {QStringLiteral("Latin-1 open, own decoder"),
         read(opened.arg(Engine::literal(latin), QStringLiteral(", encoding = 'latin-1'")))},
        {QStringLiteral("Latin-1 open, UTF-8 copy"),
         read(opened.arg(Engine::literal(latin), QStringLiteral(", encoding = 'latin-1'")))},
        // As DuckDB's error on the first try advises.
        {QStringLiteral("bad value on the last line"),
         read(opened.arg(Engine::literal(bad), QStringLiteral(", types = {'id': 'VARCHAR'}")))},
        {QStringLiteral("open the file"), read(opened.arg(Engine::literal(csv), QString()))},
        {QStringLiteral("first page"), run(QStringLiteral("SELECT * FROM t LIMIT 200"))},
        {QStringLiteral("page at the last row"),
         run(QStringLiteral("SELECT * FROM t LIMIT 200 OFFSET %1").arg(rows - 200))},
        {QStringLiteral("sorted view"), run(sorted)},
        {QStringLiteral("sorted view, first page"), run(sorted)},
        {QStringLiteral("filtered view"), run(filtered)},
        {QStringLiteral("filtered view, first page"), run(filtered)},
        {QStringLiteral("cell edit"),
         run(QStringLiteral("UPDATE t SET note = 'edited' WHERE rowid = %1").arg(rows / 2))},
    };
}

void printRow(const char *what, const std::vector<double> &mine, const std::vector<double> &peer)
{
    const double a = median(mine), b = median(peer);
    std::printf("%-40s %12.2f %12.2f %8.2f\n", what, a, b, a / b);
    std::fflush(stdout);
}

// Until the sheet has no view in flight.
QCoro::Task<void> built(Sheet &sheet)
{
    while (sheet.busy())
        co_await qCoro(&sheet, &Sheet::busyChanged);
}

// Until the engine has written out what its imports read, which comes a while after them.
QCoro::Task<void> writtenOut(Engine &engine)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(Engine::writeOutDelay + 100));
    auto behind = engine.run([](Connection &) {});
    co_await behind;
}

// A heading click and a filter through a sheet over the opened table t, timed to their first
// page (and to the whole view built behind it), beside the statement a DuckDB user would type;
// after names what was done to t before.
QCoro::Task<void> firstPages(Engine &engine, Direct &direct, const QString &csv, int runs,
                             const char *after = nullptr)
{
    // Through the map, as the sheet reads it: t stays as its row edits left it.
    auto describing =
        engine.runMapped([](Connection &c) { return Engine::describe(QStringLiteral("t"), c); });
    const Relation base = co_await describing;
    Sheet sheet({.kind = Sheet::Kind::file,
                 .title = QStringLiteral("bench.csv"),
                 .url = csv,
                 .base = base,
                 .engine = engine});
    // An id no other value holds: a row of its own.
    const QString needle = QString::number(base.rowCount / 2 + 1234);
    QStringList texts;
    for (const ColumnInfo &column : base.columns)
        texts.append(QStringLiteral("CAST(%1 AS VARCHAR)").arg(Engine::quote(column.name)));
    struct Step {
        const char *what;
        const char *whole;
        std::function<void()> ask;
        QString typed;
        // The same rows kept as a table, as a DuckDB user would keep them.
        QString kept;
    };
    const std::vector<Step> steps = {
        {"heading click, first page", "heading click, view built",
         [&] {
             sheet.setSorts({{QStringLiteral("amount"), false}});
         },
         QStringLiteral("SELECT * FROM t ORDER BY amount DESC LIMIT 200"),
         QStringLiteral("CREATE OR REPLACE TABLE kept AS SELECT rowid AS r FROM t ORDER BY amount "
                        "DESC")},
        {"filter, first page", "filter, view built",
         [&] {
             sheet.setFilters({Filter(QStringLiteral("city"), Filter::Operation::equals,
                                      QStringLiteral("Lima"))});
             sheet.refresh();
         },
         QStringLiteral("SELECT * FROM t WHERE city = 'Lima' LIMIT 200"),
         QStringLiteral("CREATE OR REPLACE TABLE kept AS SELECT rowid AS r FROM t WHERE city = "
                        "'Lima'")},
        // Every column read as text, for a row or two.
        {"search of every column, few", "search, view built",
         [&] {
             sheet.setSearch(needle);
             sheet.applySearch();
         },
         QStringLiteral("SELECT * FROM t WHERE contains(lower(concat_ws(chr(31), %1)), %2)")
             .arg(texts.join(QStringLiteral(", ")), Engine::literal(needle)),
         QString()},
    };
    const QByteArray title = QByteArray("through a sheet, ") + (after ? after : "median of runs");
    std::printf("\n%-40s %12s %12s %8s\n", title.constData(), "engine ms", "typed ms", "ratio");
    for (const Step &step : steps) {
        std::vector<double> first, whole, users, keeping;
        for (int run = 0; run < runs; ++run) {
            sheet.setSorts({});
            sheet.setFilters({});
            sheet.setSearch(QString());
            sheet.refresh();
            co_await built(sheet);
            QElapsedTimer timer;
            timer.start();
            const qint64 version = sheet.version();
            step.ask();
            while (sheet.version() == version)
                co_await qCoro(&sheet, &Sheet::versionChanged);
            auto reading = sheet.page(0, 200);
            const Rows page = co_await std::move(reading);
            if (page.empty())
                qFatal("no first page");
            first.push_back(timer.nsecsElapsed() / 1e6);
            co_await built(sheet);
            whole.push_back(timer.nsecsElapsed() / 1e6);
            if (sheet.error())
                qFatal("%s", qPrintable(*sheet.error()));
            timer.restart();
            direct.rows(step.typed);
            users.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            direct.run(step.kept.isEmpty() ? step.typed : step.kept);
            keeping.push_back(timer.nsecsElapsed() / 1e6);
        }
        printRow(step.what, first, users);
        printRow(step.whole, whole, keeping);
    }
    // The sheet's tables stay: t is the benchmark's.
    sheet.setSorts({});
    sheet.setFilters({});
    sheet.refresh();
    co_await built(sheet);
}

// A replace that would change every row, refused past the cell limit, beside the count a
// DuckDB user would type.
QCoro::Task<void> refusedReplace(Engine &engine, Direct &direct, int runs)
{
    std::vector<double> mine, users;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        try {
            auto replacing =
                engine.replace({.match = {.find = QStringLiteral("note")},
                                .with = QStringLiteral("memo"),
                                .in = QStringLiteral("t"),
                                .column = {QStringLiteral("note"), QStringLiteral("VARCHAR")},
                                .limit = 50000});
            co_await std::move(replacing);
            qFatal("the replace went through");
        } catch (const EngineError &) {
        }
        mine.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        direct.rows(QStringLiteral("SELECT count(*) FROM t WHERE contains(note, 'note')"));
        users.push_back(timer.nsecsElapsed() / 1e6);
    }
    printRow("replace refused past the limit", mine, users);
}

// The file with one bad value on its last line beside the same file without it, both opened
// by the engine.
QCoro::Task<void> lastLineOpens(Engine &engine, const QString &clean, const QString &bad, int runs)
{
    std::vector<double> broken, whole;
    for (int run = 0; run < runs; ++run) {
        for (const bool faulty : {false, true}) {
            QElapsedTimer timer;
            timer.start();
            auto opening =
                engine.importFile(faulty ? bad : clean, QStringLiteral("opened"), ReadOptions());
            co_await std::move(opening);
            (faulty ? broken : whole).push_back(timer.nsecsElapsed() / 1e6);
            auto dropping = engine.drop(QStringLiteral("opened"));
            co_await std::move(dropping);
            auto writing = writtenOut(engine);
            co_await std::move(writing);
        }
    }
    std::printf("\n%-40s %12s %12s %8s\n", "opens, median of runs", "engine ms", "clean ms",
                "ratio");
    printRow("bad value on the last line", broken, whole);
}

// Opens, pages and views of a generated file, which leave the table t behind.
QCoro::Task<void> opens(Engine &engine, Direct &direct, const QTemporaryDir &dir, qint64 rows,
                        int runs)
{
    const QString csv = generatedFile(dir, rows);

    const QString latin = dir.filePath(QStringLiteral("latin.csv"));
    const QString bad = dir.filePath(QStringLiteral("bad last line.csv"));
    generate(latin, rows, true);
    generate(bad, rows, false, true);

    ReadOptions latinOptions;
    latinOptions.encoding = QStringLiteral("latin-1");
    ReadOptions copiedOptions; // the same bytes read through the UTF-8 copy
    copiedOptions.encoding = QStringLiteral("windows-1252");
    const QString reader = QStringLiteral("read_csv(") + Engine::literal(csv) +
                           QStringLiteral(", null_padding = true)");
    const QString sorted = *ViewQuery::select(
        {.from = QStringLiteral("t"), .sorts = {Sort{QStringLiteral("amount"), false}}});
    const QString filtered =
        *ViewQuery::select({.from = QStringLiteral("t"),
                            .filters = {Filter(QStringLiteral("city"), Filter::Operation::equals,
                                               QStringLiteral("Lima"))}});
    const qint64 last = rows - 200;
    auto basePage = [](qint64 offset) {
        return QStringLiteral("SELECT COLUMNS(c -> c <> '__tessary_ord')::VARCHAR FROM (SELECT "
                              "rowid AS __tessary_ord, * FROM t WHERE rowid >= %1 AND rowid < %2) "
                              "ORDER BY __tessary_ord")
            .arg(offset)
            .arg(offset + 200);
    };
    auto viewPage = [](const QString &view) {
        return QStringLiteral(
                   "SELECT COLUMNS(c -> c <> '__tessary_ord')::VARCHAR FROM (SELECT v.rowid AS "
                   "__tessary_ord, b.* FROM %1 v JOIN t b ON b.rowid = v.__tessary_row WHERE "
                   "v.rowid >= 0 AND v.rowid < 200) ORDER BY __tessary_ord")
            .arg(view);
    };

    // A replaced table, its checkpoint timed on its own.
    const std::function<QCoro::Task<void>()> engineReplace = [&]() -> QCoro::Task<void> {
        auto t = engine.run([](Connection &c) {
            c.execute(
                QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT * FROM t ORDER BY rowid"));
        });
        co_await std::move(t);
    };
    const std::function<void()> directReplace = [&] {
        direct.run(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT * FROM t ORDER BY rowid"));
    };
    // An open's statements up to its return; the checkpoint and the working limit come behind
    // the first page, untimed, on either side.
    auto openDirect = [&](const QString &expression) {
        direct.run(QStringLiteral("SET memory_limit = '%1MB'").arg(Engine::opening()));
        direct.run(QStringLiteral("CREATE OR REPLACE TABLE o AS SELECT * FROM ") + expression);
        direct.run(QStringLiteral("DESCRIBE o"));
        direct.run(QStringLiteral("SELECT count(*) FROM o"));
    };
    const std::function<void()> directWritten = [&] {
        direct.run(QStringLiteral("CHECKPOINT"));
        direct.run(QStringLiteral("SET memory_limit = '400MB'"));
    };
    const std::function<QCoro::Task<void>()> engineWritten = [&] { return writtenOut(engine); };

    const std::vector<Measure> measures = {
        {"Latin-1 open, own decoder",
         [&]() -> QCoro::Task<void> {
             auto t = engine.importFile(latin, QStringLiteral("o"), latinOptions);
             co_await std::move(t);
         },
         [&] {
             openDirect(QStringLiteral("read_csv(%1, encoding = 'latin-1', null_padding = true)")
                            .arg(Engine::literal(latin)));
         },
         {},
         {},
         engineWritten,
         directWritten},
        {"Latin-1 open, UTF-8 copy",
         [&]() -> QCoro::Task<void> {
             auto t = engine.importFile(latin, QStringLiteral("o"), copiedOptions);
             co_await std::move(t);
         },
         [&] {
             openDirect(QStringLiteral("read_csv(%1, encoding = 'latin-1', null_padding = true)")
                            .arg(Engine::literal(latin)));
         },
         {},
         {},
         engineWritten,
         directWritten},
        {"bad value on the last line",
         [&]() -> QCoro::Task<void> {
             auto t = engine.importFile(bad, QStringLiteral("o"), ReadOptions());
             co_await std::move(t);
         },
         [&] {
             // The try that reads it, alone.
             openDirect(QStringLiteral("read_csv(%1, null_padding = true, sample_size = -1, "
                                       "parallel = false)")
                            .arg(Engine::literal(bad)));
         },
         {},
         {},
         engineWritten,
         directWritten},
        {"open the file",
         [&]() -> QCoro::Task<void> {
             auto t = engine.importFile(csv, QStringLiteral("t"), ReadOptions());
             co_await std::move(t);
         },
         [&] {
             direct.run(QStringLiteral("SET memory_limit = '%1MB'").arg(Engine::opening()));
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT * FROM ") + reader);
             direct.run(QStringLiteral("DESCRIBE t"));
             direct.run(QStringLiteral("SELECT count(*) FROM t"));
         },
         {},
         {},
         engineWritten,
         directWritten},
        {"first page",
         [&]() -> QCoro::Task<void> {
             auto t = engine.page(QStringLiteral("t"), 0, 200);
             co_await std::move(t);
         },
         [&] { direct.run(basePage(0)); }},
        {"page at the last row",
         [&]() -> QCoro::Task<void> {
             auto t = engine.page(QStringLiteral("t"), last, 200);
             co_await std::move(t);
         },
         [&] { direct.run(basePage(last)); }},
        {"sorted view",
         [&]() -> QCoro::Task<void> {
             auto t = engine.materialize(QStringLiteral("vs"), sorted, QStringLiteral("t"));
             co_await std::move(t);
         },
         [&] {
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE vs AS ") + sorted);
             direct.run(QStringLiteral("SELECT count(*) FROM vs"));
         }},
        {"sorted view, first page",
         [&]() -> QCoro::Task<void> {
             auto t = engine.page(QStringLiteral("vs"), 0, 200);
             co_await std::move(t);
         },
         [&] { direct.run(viewPage(QStringLiteral("vs"))); }},
        {"filtered view",
         [&]() -> QCoro::Task<void> {
             auto t = engine.materialize(QStringLiteral("vf"), filtered, QStringLiteral("t"));
             co_await std::move(t);
         },
         [&] {
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE vf AS ") + filtered);
             direct.run(QStringLiteral("SELECT count(*) FROM vf"));
         }},
        {"filtered view, first page",
         [&]() -> QCoro::Task<void> {
             auto t = engine.page(QStringLiteral("vf"), 0, 200);
             co_await std::move(t);
         },
         [&] { direct.run(viewPage(QStringLiteral("vf"))); }},
        {"cell edit",
         [&]() -> QCoro::Task<void> {
             auto t = engine.setCell(QStringLiteral("t"), rows / 2, std::nullopt,
                                     {QStringLiteral("note"), QStringLiteral("VARCHAR")},
                                     QStringLiteral("edited"));
             co_await std::move(t);
         },
         [&] {
             const QString where = QStringLiteral(" WHERE rowid = %1").arg(rows / 2);
             direct.run(QStringLiteral("SELECT CAST(note AS VARCHAR) FROM t") + where);
             direct.run(QStringLiteral("UPDATE t SET note = CAST('edited' AS VARCHAR)") + where);
             direct.run(QStringLiteral("SELECT CAST(note AS VARCHAR) FROM t") + where);
         }},
        {"checkpoint after a replace",
         [&]() -> QCoro::Task<void> {
             auto t = engine.run([](Connection &c) { Engine::checkpoint(c); });
             co_await std::move(t);
         },
         [&] { direct.run(QStringLiteral("CHECKPOINT")); }, engineReplace, directReplace},
    };
    co_await timed(
        measures, runs,
        typed(direct, dir.filePath(QStringLiteral("anchor.duckdb")), csv, latin, bad, rows));

    auto paging = firstPages(engine, direct, csv, runs);
    co_await std::move(paging);
    auto replacing = refusedReplace(engine, direct, runs);
    co_await std::move(replacing);
    auto lastLine = lastLineOpens(engine, csv, bad, runs);
    co_await std::move(lastLine);
}

// Row edits through the map of positions, beside the statement a DuckDB user would type.
QCoro::Task<void> edits(Engine &engine, Direct &direct, qint64 rows, int runs)
{
    const QString t = QStringLiteral("t");
    const QString origin = QStringLiteral("t_origin");
    const qint64 at = rows / 2;
    qint64 added = 0;
    qint64 directAt = at;
    qint64 block = rows / 4;
    const QString keepRow =
        QStringLiteral("CREATE OR REPLACE TABLE kept AS SELECT * FROM t WHERE rowid = %1");
    const auto engineDelete = [&]() -> QCoro::Task<void> {
        auto d = engine.deleteRows(t, origin, QStringLiteral("bin"), {.ranges = {{at, at}}});
        co_await std::move(d);
    };
    const auto engineUndo = [&]() -> QCoro::Task<void> {
        auto r = engine.restoreRows(t, origin, QStringLiteral("bin"));
        co_await std::move(r);
    };
    const std::function<void()> directKeep = [&] { direct.run(keepRow.arg(++directAt)); };
    const std::function<void()> directDelete = [&] {
        direct.run(QStringLiteral("DELETE FROM t WHERE rowid = %1").arg(directAt));
    };
    const std::function<void()> directUndo = [&] {
        direct.run(QStringLiteral("INSERT INTO t SELECT * FROM kept"));
    };
    const auto engineBlock = [&]() -> QCoro::Task<void> {
        auto d = engine.deleteRows(t, origin, QStringLiteral("block"),
                                   {.ranges = {{rows / 4, rows / 4 + 49999}}});
        co_await std::move(d);
    };
    const auto engineBlockBack = [&]() -> QCoro::Task<void> {
        auto r = engine.restoreRows(t, origin, QStringLiteral("block"));
        co_await std::move(r);
    };
    const std::function<void()> directBlockKeep = [&] {
        block += 50000;
        direct.run(QStringLiteral("CREATE OR REPLACE TABLE kept AS SELECT * FROM t WHERE rowid "
                                  "BETWEEN %1 AND %2")
                       .arg(block)
                       .arg(block + 49999));
    };
    const std::function<void()> directBlock = [&] {
        direct.run(QStringLiteral("DELETE FROM t WHERE rowid BETWEEN %1 AND %2")
                       .arg(block)
                       .arg(block + 49999));
    };
    QList<Engine::CellText> cells;
    QStringList values;
    for (int i = 0; i < 200; ++i) {
        cells.append({qint64(i) * (rows / 200) + 7, QStringLiteral("undone %1").arg(i)});
        values.append(QStringLiteral("(%1, 'undone %2')").arg(qint64(i) * (rows / 200) + 7).arg(i));
    }

    // The sheet's file name, which outlives the coroutines given it.
    const QString csv = QStringLiteral("bench.csv");
    // The same heading click and filter on the table before any row edit: what the views
    // after one are held to.
    auto untouched = firstPages(engine, direct, csv, runs, "before any row edit");
    co_await std::move(untouched);
    // Its sheet pinned the table's rows a moment after it opened; a step that reads no map
    // lets them go, so the map below is made as after an open.
    auto unpinned = engine.run([](Connection &) {});
    co_await unpinned;

    // A large table's rowids are pinned and its origin table made a moment after it opens, so
    // the person's first row edit finds its map made.
    QElapsedTimer timer;
    timer.start();
    auto preparing = engine.prepareRows(t, origin);
    co_await std::move(preparing);
    const double made = timer.nsecsElapsed() / 1e6;
    std::printf("%-28s %12.2f %12s\n", "map made behind the open", made, "-");
    timer.start();
    auto first = engineDelete();
    co_await std::move(first);
    const double firstEdit = timer.nsecsElapsed() / 1e6;
    auto back = engineUndo();
    co_await std::move(back);
    std::printf("%-28s %12.2f %12s\n", "first row edit", firstEdit, "-");

    const std::vector<Measure> measures = {
        {"row delete", engineDelete, directDelete, {}, directKeep, engineUndo, directUndo},
        {"undo of the delete", engineUndo, directUndo, engineDelete,
         [&] {
             directKeep();
             directDelete();
         }},
        {"row inserted in the middle",
         [&]() -> QCoro::Task<void> {
             auto a = engine.addRow(t, origin, std::nullopt, at, -(++added));
             co_await std::move(a);
         },
         [&] { direct.run(QStringLiteral("INSERT INTO t DEFAULT VALUES")); },
         {},
         {},
         [&]() -> QCoro::Task<void> {
             auto d = engine.deleteRows(t, origin, std::nullopt, {.ranges = {{at + 1, at + 1}}});
             co_await std::move(d);
         },
         [&] {
             direct.run(QStringLiteral("DELETE FROM t WHERE rowid = (SELECT max(rowid) FROM t)"));
         }},
        {"50,000-row block delete",
         engineBlock,
         directBlock,
         {},
         directBlockKeep,
         engineBlockBack,
         directUndo},
        {"undo of the block delete", engineBlockBack, directUndo, engineBlock,
         [&] {
             directBlockKeep();
             directBlock();
         }},
        {"200 cell undos, one batch",
         [&]() -> QCoro::Task<void> {
             auto w =
                 engine.setCells(t, {QStringLiteral("note"), QStringLiteral("VARCHAR")}, cells);
             co_await std::move(w);
         },
         [&] {
             direct.run(QStringLiteral("UPDATE t SET note = v.x FROM (VALUES %1) v(k, x) WHERE "
                                       "t.rowid = v.k")
                            .arg(values.join(QStringLiteral(", "))));
         }},
    };
    co_await timed(measures, runs);

    // A heading click and a filter read through the map of a table with a row deleted, which
    // putting the table back in row order would cost seconds at tens of millions of rows.
    auto removed = engineDelete();
    co_await std::move(removed);
    // The write-out of the row edits above, which the first checkpoint after them takes, apart.
    timer.start();
    auto written = engine.runMapped([](Connection &c) { Engine::checkpoint(c); });
    co_await std::move(written);
    std::printf("\n%-28s %12.2f\n", "the row edits' write-out", timer.nsecsElapsed() / 1e6);
    auto paging = firstPages(engine, direct, csv, runs, "after a row delete");
    co_await std::move(paging);
    auto restored = engineUndo();
    co_await std::move(restored);

    // The folder over a run of edits: each replaces the table, and the checkpoint after it gives
    // the old blocks back.
    auto folder = [&](const char *after) {
        std::printf("%-36s %10.1f MB\n", after, engine.storageBytes() / 1e6);
        std::fflush(stdout);
    };
    std::printf("\nengine folder\n");
    folder("after the runs above");
    for (int pair = 1; pair <= 4; ++pair) {
        auto removing = engineDelete();
        co_await std::move(removing);
        folder(qPrintable(QStringLiteral("after delete %1").arg(pair)));
        auto restoring = engineUndo();
        co_await std::move(restoring);
        folder(qPrintable(QStringLiteral("after undo %1").arg(pair)));
    }
    for (int edit = 1; edit <= 2; ++edit) {
        auto editing = engine.setCell(QStringLiteral("t"), edit, std::nullopt,
                                      {QStringLiteral("note"), QStringLiteral("VARCHAR")},
                                      QStringLiteral("again"));
        co_await std::move(editing);
        folder(qPrintable(QStringLiteral("after cell edit %1").arg(edit)));
    }
    auto adding = engine.addRow(QStringLiteral("t"), QStringLiteral("t_origin"), std::nullopt,
                                qint64(rows / 3), -1);
    co_await std::move(adding);
    folder("after a row added in the middle");
}

// The first step after a row delete, beside the same step on the table with no row edits and
// beside DuckDB alone. Each run of either kind finds the table as a person would: in row order
// with no map, then (for the second) with one row deleted through its map, and for some steps
// one row added a third of the way down.
QCoro::Task<void> stepsAfterADelete(Engine &engine, Direct &direct, const QTemporaryDir &dir,
                                    qint64 rows, int runs)
{
    const QString t = QStringLiteral("t");
    const QString origin = QStringLiteral("t_origin");
    const QString file = dir.filePath(QStringLiteral("exported.csv"));
    const QString sorted =
        *ViewQuery::select({.from = t, .sorts = {Sort{QStringLiteral("amount"), false}}});
    struct Step {
        const char *what;
        std::function<QCoro::Task<void>()> engine;
        std::function<void()> direct;
        std::function<QCoro::Task<void>()> engineAfter = {};
        std::function<void()> directBefore = {};
        std::function<void()> directAfter = {};
        bool view = false; // the sorted view is built (untimed) before the step
        std::function<QCoro::Task<void>()> engineBefore = {}; // untimed, after the row edits
        bool adding = false; // a row is added a third of the way down after the delete
    };
    const auto noFile = [file] { QFile::remove(file); };
    const auto query = [&](QString select) {
        return [&engine, select]() -> QCoro::Task<void> {
            auto q = engine.materialize(QStringLiteral("_query_next"), select, std::nullopt);
            co_await std::move(q);
        };
    };
    const auto typed = [&](QString select) {
        return [&direct, select] {
            direct.run(QStringLiteral("CREATE OR REPLACE TABLE q AS ") + select);
        };
    };
    const auto preview = [&](QString where) {
        return [&engine, t, origin, where]() -> QCoro::Task<void> {
            auto a = engine.assign({.expression = QStringLiteral("upper(note)"),
                                    .where = where,
                                    .in = t,
                                    .origin = origin,
                                    .column = {QStringLiteral("note"), QStringLiteral("VARCHAR")},
                                    .limit = 50000,
                                    .sample = 30});
            co_await std::move(a);
        };
    };
    const auto previewed = [&](QString where) {
        return [&direct, where] {
            direct.rows(QStringLiteral("SELECT rowid, note, upper(note) FROM t WHERE %1 AND "
                                       "upper(note) IS DISTINCT FROM note ORDER BY rowid LIMIT 30")
                            .arg(where));
        };
    };
    const QString count = QStringLiteral("SELECT count(*) FROM t");
    const QString filter = QStringLiteral("SELECT * FROM t WHERE quantity = 7");
    const QString numbered =
        QStringLiteral("SELECT rowid AS r, quantity FROM t WHERE rowid % 1000 = 7");
    const QString lima = QStringLiteral("city = 'Lima' AND quantity = 7");
    const QString placed = QStringLiteral("city = 'Lima' AND rowid % 1000 = 7");
    const std::vector<Step> steps = {
        {"SQL count(*)", query(count), typed(count)},
        {.what = "SQL count(*), row added",
         .engine = query(count),
         .direct = typed(count),
         .adding = true},
        {"SQL filter", query(filter), typed(filter)},
        {.what = "SQL filter, row added",
         .engine = query(filter),
         .direct = typed(filter),
         .adding = true},
        {"SQL by rowid", query(numbered), typed(numbered)},
        {.what = "SQL by rowid, row added",
         .engine = query(numbered),
         .direct = typed(numbered),
         .adding = true},
        {"Delete Column",
         [&]() -> QCoro::Task<void> {
             auto d = engine.dropColumn(t, QStringLiteral("note"), QStringLiteral("column_bin"));
             co_await std::move(d);
         },
         [&] { direct.run(QStringLiteral("ALTER TABLE t2 DROP COLUMN note")); },
         [&]() -> QCoro::Task<void> {
             auto r =
                 engine.restoreColumn(t, QStringLiteral("note"), 8, QStringLiteral("column_bin"));
             co_await std::move(r);
         },
         [&] { direct.run(QStringLiteral("CREATE OR REPLACE TABLE t2 AS FROM t")); },
         [&] { direct.run(QStringLiteral("DROP TABLE t2")); }},
        {"undo of Delete Column",
         [&]() -> QCoro::Task<void> {
             auto r =
                 engine.restoreColumn(t, QStringLiteral("note"), 8, QStringLiteral("column_bin"));
             co_await std::move(r);
         },
         [&] {
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE t2 AS SELECT t2.* EXCLUDE (score), "
                                       "k.note, t2.score FROM t2 JOIN kept k ON k.r = t2.rowid "
                                       "ORDER BY t2.rowid"));
         },
         {},
         [&] {
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE t2 AS FROM t"));
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE kept AS SELECT rowid AS r, note "
                                       "FROM t2"));
             direct.run(QStringLiteral("ALTER TABLE t2 DROP COLUMN note"));
         },
         [&] { direct.run(QStringLiteral("DROP TABLE t2")); },
         false,
         [&]() -> QCoro::Task<void> {
             auto d = engine.dropColumn(t, QStringLiteral("note"), QStringLiteral("column_bin"));
             co_await std::move(d);
         }},
        {"an agent's row search",
         [&]() -> QCoro::Task<void> {
             auto m =
                 engine.matching(QStringLiteral("city = 'Lima' AND quantity = 7"), t, 50000, 30);
             co_await std::move(m);
         },
         [&] {
             direct.rows(QStringLiteral("SELECT rowid FROM t WHERE city = 'Lima' AND quantity = 7 "
                                        "ORDER BY rowid LIMIT 50001"));
         }},
        {"a rule edit, previewed", preview(lima), previewed(lima)},
        {.what = "a rule edit, row added",
         .engine = preview(lima),
         .direct = previewed(lima),
         .adding = true},
        {"a rule by position", preview(placed), previewed(placed)},
        {.what = "a rule by position, row added",
         .engine = preview(placed),
         .direct = previewed(placed),
         .adding = true},
        {"an agent's read",
         [&]() -> QCoro::Task<void> {
             auto r = engine.read(QStringLiteral("SELECT * FROM t WHERE quantity = 7"), 1000);
             co_await std::move(r);
         },
         [&] { direct.rows(QStringLiteral("SELECT * FROM t WHERE quantity = 7 LIMIT 1001")); }},
        {"Export of the table",
         [&]() -> QCoro::Task<void> {
             auto e = engine.exported(t, file, Engine::ExportFormat::csv, std::nullopt);
             co_await std::move(e);
         },
         [&] {
             direct.run(
                 QStringLiteral("COPY t TO %1 (FORMAT CSV, HEADER)").arg(Engine::literal(file)));
         },
         [&]() -> QCoro::Task<void> {
             noFile();
             co_return;
         },
         {},
         noFile},
        {"Export of a sorted view",
         [&]() -> QCoro::Task<void> {
             auto e = engine.exported(QStringLiteral("vs"), file, Engine::ExportFormat::csv,
                                      std::nullopt);
             co_await std::move(e);
         },
         [&] {
             direct.run(QStringLiteral("COPY (FROM t ORDER BY amount DESC) TO %1 (FORMAT CSV, "
                                       "HEADER)")
                            .arg(Engine::literal(file)));
         },
         [&]() -> QCoro::Task<void> {
             noFile();
             co_return;
         },
         {},
         noFile,
         true},
        {"Remove Duplicates, counted",
         [&]() -> QCoro::Task<void> {
             auto r = engine.repeats(t, t, {QStringLiteral("city"), QStringLiteral("code")}, false,
                                     std::nullopt);
             co_await std::move(r);
         },
         [&] {
             direct.run(QStringLiteral("SELECT sum(n - 1) FROM (SELECT count(*) AS n FROM t GROUP "
                                       "BY city, code HAVING count(*) > 1)"));
         }},
        {"a column made (split)",
         [&]() -> QCoro::Task<void> {
             auto a = engine.addColumns(
                 t, {{QStringLiteral("part"), QStringLiteral("upper(CAST(code AS VARCHAR))")}}, 8);
             co_await std::move(a);
         },
         [&] {
             direct.run(QStringLiteral("CREATE OR REPLACE TABLE t2 AS SELECT * EXCLUDE (note), "
                                       "upper(code) AS part, note FROM t"));
         },
         [&]() -> QCoro::Task<void> {
             auto d = engine.dropColumn(t, QStringLiteral("part"), QStringLiteral("column_bin"));
             co_await std::move(d);
         },
         {},
         [&] { direct.run(QStringLiteral("DROP TABLE t2")); }},
    };
    // Every table in row order, with no map.
    const auto inOrder = [&]() -> QCoro::Task<void> {
        auto o = engine.run([](Connection &) {});
        co_await std::move(o);
    };
    // What each step cost first before it read through the map: the table put back in row order.
    std::vector<double> back;
    for (int run = 0; run < runs; ++run) {
        auto ordering = inOrder();
        co_await std::move(ordering);
        auto d =
            engine.deleteRows(t, origin, QStringLiteral("bin"), {.ranges = {{rows / 2, rows / 2}}});
        co_await std::move(d);
        QElapsedTimer timer;
        timer.start();
        auto putting = inOrder();
        co_await std::move(putting);
        back.push_back(timer.nsecsElapsed() / 1e6);
        auto r = engine.restoreRows(t, origin, QStringLiteral("bin"));
        co_await std::move(r);
    }
    std::printf("\n%-32s %12.2f\n", "put back after a row delete", median(back));
    std::printf("\nthe first step after a row delete\n%-32s %12s %12s %8s %12s %8s\n",
                "median of runs", "no edit ms", "a delete ms", "ratio", "duckdb ms", "ratio");
    std::vector<double> writeOut;
    qint64 addedId = 0;
    for (const Step &step : steps) {
        if (const QString only = qEnvironmentVariable("ENGINE_BENCH_STEP");
            !only.isEmpty() && !QString::fromUtf8(step.what).contains(only))
            continue;
        std::vector<double> plain, edited, theirs;
        for (int run = 0; run < runs; ++run) {
            for (const bool deleting : {false, true}) {
                auto ordering = inOrder();
                co_await std::move(ordering);
                if (deleting) {
                    auto d = engine.deleteRows(t, origin, QStringLiteral("bin"),
                                               {.ranges = {{rows / 2, rows / 2}}});
                    co_await std::move(d);
                    if (step.adding) {
                        auto a = engine.addRow(t, origin, std::nullopt, rows / 3, -(++addedId));
                        co_await std::move(a);
                    }
                    // The edits' write-out, which the first checkpoint after them takes, apart.
                    QElapsedTimer timer;
                    timer.start();
                    auto w = engine.runMapped([](Connection &c) { Engine::checkpoint(c); });
                    co_await std::move(w);
                    writeOut.push_back(timer.nsecsElapsed() / 1e6);
                }
                if (step.view) {
                    auto v = engine.materialize(QStringLiteral("vs"), sorted, t);
                    co_await std::move(v);
                }
                if (step.engineBefore) {
                    auto before = step.engineBefore();
                    co_await std::move(before);
                }
                QElapsedTimer timer;
                timer.start();
                auto task = step.engine();
                co_await std::move(task);
                (deleting ? edited : plain).push_back(timer.nsecsElapsed() / 1e6);
                if (step.engineAfter) {
                    auto after = step.engineAfter();
                    co_await std::move(after);
                }
                if (deleting && step.adding) {
                    auto d = engine.deleteRows(t, origin, std::nullopt,
                                               {.ranges = {{rows / 3 + 1, rows / 3 + 1}}});
                    co_await std::move(d);
                }
                if (deleting) {
                    auto r = engine.restoreRows(t, origin, QStringLiteral("bin"));
                    co_await std::move(r);
                }
            }
            if (step.directBefore)
                step.directBefore();
            QElapsedTimer timer;
            timer.start();
            step.direct();
            theirs.push_back(timer.nsecsElapsed() / 1e6);
            if (step.directAfter)
                step.directAfter();
        }
        const double a = median(plain), b = median(edited), c = median(theirs);
        std::printf("%-32s %12.2f %12.2f %8.2f %12.2f %8.2f\n", step.what, a, b, b / a, c, b / c);
        std::fflush(stdout);
    }
    std::printf("%-32s %12s %12.2f\n", "a delete's write-out", "-", median(writeOut));
}

// The generated table of the files, made by SQL.
QString generated(qint64 rows)
{
    return QStringLiteral(
               "CREATE OR REPLACE TABLE t AS SELECT range AS id, ['Oslo', 'Lima', 'Quito', "
               "'Hanoi', 'Accra', 'Perth', 'Riga', 'Bern'][range %% 8 + 1] AS city, (hash(range) "
               "%% 1000000) / 100.0 AS amount, hash(range) %% 500 AS quantity, (hash(range) %% "
               "1000) / 999.0 AS ratio, DATE '2024-01-01' + CAST(hash(range) %% 330 AS INTEGER) "
               "AS day, hash(range) %% 2 = 0 AS flag, 'C' || (hash(range) %% 100000) AS code, "
               "'note ' || (hash(range) %% 977) AS note, hash(range) %% 100 AS score FROM "
               "range(%1)")
        .arg(rows)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The open of the file, to the table on show, beside DuckDB's CTAS at its defaults into a
// database file of its own.
QCoro::Task<void> fileOpens(Engine &engine, QString csv, QString anchor, int runs)
{
    std::vector<double> mine, theirs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto opening = engine.importFile(csv, QStringLiteral("opened"), ReadOptions());
        co_await std::move(opening);
        mine.push_back(timer.nsecsElapsed() / 1e6);
        auto dropping = engine.drop(QStringLiteral("opened"));
        co_await std::move(dropping);
        auto writing = writtenOut(engine);
        co_await std::move(writing);
        theirs.push_back(
            anchorOpen(anchor, QStringLiteral("read_csv(%1)").arg(Engine::literal(csv))));
    }
    std::printf("\n%-40s %12s %12s %8s\n", "median of runs", "engine ms", "typed ms", "ratio");
    printRow("open the file", mine, theirs);
}

// One part alone, for sizes where a whole run takes too long or too much disk.
QCoro::Task<void> only(qint64 rows, int runs, QString part, QString folder)
{
    QTemporaryDir dir(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/engine-XXXXXX")
                                       : folder + QStringLiteral("/engine-XXXXXX"));
    const QString csv = generatedFile(dir, rows);
    Engine engine;
    if (part == QLatin1StringView("open")) {
        auto opening = fileOpens(engine, csv, dir.filePath(QStringLiteral("anchor.duckdb")), runs);
        co_await std::move(opening);
        engine.discard();
        co_return;
    }
    if (part == QLatin1StringView("opens")) {
        const QString bad = dir.filePath(QStringLiteral("bad last line.csv"));
        generate(bad, rows, false, true);
        auto opening = lastLineOpens(engine, csv, bad, runs);
        co_await std::move(opening);
        engine.discard();
        co_return;
    }
    Direct direct(dir.filePath(QStringLiteral("direct.duckdb")));
    auto opening = engine.importFile(csv, QStringLiteral("t"), ReadOptions());
    co_await std::move(opening);
    auto writing = writtenOut(engine);
    co_await std::move(writing);
    direct.run(QStringLiteral("SET memory_limit = '%1MB'").arg(Engine::opening()));
    direct.run(QStringLiteral("CREATE TABLE t AS SELECT * FROM read_csv(%1, null_padding = true)")
                   .arg(Engine::literal(csv)));
    direct.run(QStringLiteral("CHECKPOINT"));
    direct.run(QStringLiteral("SET memory_limit = '400MB'"));
    auto paging = firstPages(engine, direct, csv, runs);
    co_await std::move(paging);
    auto replacing = refusedReplace(engine, direct, runs);
    co_await std::move(replacing);
    engine.discard();
}

QCoro::Task<void> bench(qint64 rows, int runs, bool editsOnly, bool afterOnly = false,
                        QString folder = {})
{
    QTemporaryDir dir(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/engine-XXXXXX")
                                       : folder + QStringLiteral("/engine-XXXXXX"));
    Engine engine;
    Direct direct(dir.filePath(QStringLiteral("direct.duckdb")));
    if (editsOnly || afterOnly) {
        std::printf("making %lld rows by SQL ...\n", qlonglong(rows));
        std::fflush(stdout);
        auto making = engine.execute(generated(rows));
        co_await std::move(making);
        direct.run(generated(rows));
        direct.run(QStringLiteral("CHECKPOINT"));
    } else {
        auto opening = opens(engine, direct, dir, rows, runs);
        co_await std::move(opening);
    }
    if (!afterOnly) {
        auto editing = edits(engine, direct, rows, runs);
        co_await std::move(editing);
    }
    auto after = stepsAfterADelete(engine, direct, dir, rows, runs);
    co_await std::move(after);
    engine.discard();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=false"));
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 2000000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const QString part = argc > 3 ? QString::fromUtf8(argv[3]) : QStringLiteral("all");
    const QString folder = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const bool editsOnly = part == QLatin1StringView("edits");
    const bool afterOnly = part == QLatin1StringView("after");
    if (afterOnly)
        return runBench([rows, runs, folder] { return bench(rows, runs, false, true, folder); });
    if (part != QLatin1StringView("all") && !editsOnly)
        return runBench([rows, runs, part, folder] { return only(rows, runs, part, folder); });
    return runBench([rows, runs, editsOnly] { return bench(rows, runs, editsOnly); });
}
