// Times Remove Duplicates' count on a generated table, beside sqlite3's GROUP BY over the same
// rows (through its C API, in process) and the same SQL straight through DuckDB's C API: exact
// and loose (sqlite3's lower(trim())), over one, two and three columns. Each figure is checked
// against sqlite3's count.
//
//   rework_bench [rows] [runs]      default 1,000,000 rows, 5 runs; prints medians and ratios

#include "BenchSupport.h"
#include "Engine/Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// sqlite3 on a database file of its own.
class Lite final {
public:
    // Opens the file, creating it if needed. A failure ends the program through qFatal, so the
    // other methods can rely on an open database.
    explicit Lite(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            qFatal("sqlite3 didn't open");
    }
    // sqlite3_close refuses to close while a prepared statement is left, which is why integer()
    // and insert() finalize theirs.
    ~Lite() { sqlite3_close(m_db); }
    // A copy would hold the same handle and close it a second time.
    Lite(const Lite &) = delete;
    Lite &operator=(const Lite &) = delete;

    // For statements whose rows don't matter: no callback is passed, so results are dropped. It
    // can take several statements in one string, as insert() does.
    void run(const char *sql)
    {
        char *failure = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &failure) != SQLITE_OK)
            qFatal("sqlite3: %s", failure);
    }
    // Returns the first column of the first row, or -1 when the query gives no row.
    qint64 integer(const QString &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) !=
            SQLITE_OK)
            qFatal("sqlite3: %s", sqlite3_errmsg(m_db));
        qint64 value = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }
    // Creates the table and fills it inside one transaction; without BEGIN and COMMIT each row
    // would be a transaction of its own, which is far slower. Call it once for a database, since
    // the table mustn't exist yet.
    void insert(const std::vector<std::array<QByteArray, 3>> &rows)
    {
        run("CREATE TABLE t (name TEXT, city TEXT, team TEXT); BEGIN");
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO t VALUES (?, ?, ?)", -1, &statement, nullptr);
        for (const auto &row : rows) {
            // Parameters count from 1, hence at + 1. SQLITE_STATIC makes sqlite3 use the bytes in
            // place without a copy, which holds because rows outlives the statement.
            for (int at = 0; at < 3; ++at)
                sqlite3_bind_text(statement, at + 1, row[at].constData(), int(row[at].size()),
                                  SQLITE_STATIC);
            sqlite3_step(statement);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        run("COMMIT");
    }

private:
    sqlite3 *m_db = nullptr;
};

// Names that differ in capitals and spaces at their ends, as a person's data does.
QByteArray variant(const QByteArray &base, quint64 pick)
{
    // For "Name5" the three forms are "Name5", "name5" and " Name5 ". An exact count sees three
    // different texts, a loose one sees a single key.
    switch (pick % 3) {
    case 0: return base;
    case 1: return base.toLower();
    default: return " " + base + " ";
    }
}

// The rows depend on their index alone, so each run of the program with the same count measures
// the same data. There are at most 200,000 names in three forms each, so a million rows are sure
// to hold repeats.
std::vector<std::array<QByteArray, 3>> generated(qint64 count)
{
    std::vector<std::array<QByteArray, 3>> rows;
    rows.reserve(size_t(count));
    for (qint64 at = 0; at < count; ++at) {
        // The product is computed in 64 bits. Row 1 gives h = 2654435761: h % 200000 is 35761 and
        // h / 200000 is 13272, a multiple of 3, so the name is "Name35761". The city is " City61 "
        // and the team "Team1".
        const quint64 h = quint64(at) * 2654435761u % 4294967291u;
        rows.push_back({variant("Name" + QByteArray::number(h % 200000), h / 200000),
                        variant("City" + QByteArray::number(h % 300), h / 7),
                        "Team" + QByteArray::number(h % 5)});
    }
    return rows;
}

// One line of the printed table: the columns that form the key, and whether they are compared
// loosely.
struct Measure {
    const char *what;
    QStringList columns;
    bool loosely;
};

// Loads the same rows into the engine, DuckDB and sqlite3, then times the three counts in turn for
// each measure. Loading isn't part of any figure.
QCoro::Task<void> bench(qint64 count, int runs)
{
    QTemporaryDir dir;
    std::printf("making %lld rows ... ", qlonglong(count));
    std::fflush(stdout);
    const auto rows = generated(count);
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    {
        // The block closes the file, and so writes out its buffer, before read_csv opens it. No
        // generated value holds a comma, quote or line break, so the fields need no quoting.
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("can't write %s", qPrintable(csv));
        file.write("name,city,team\n");
        for (const auto &row : rows)
            file.write(row[0] + ',' + row[1] + ',' + row[2] + '\n');
    }
    // all_varchar keeps each column as text, as in sqlite3's table, instead of letting DuckDB
    // guess types.
    const QString make =
        QStringLiteral("CREATE TABLE t AS SELECT * FROM read_csv(%1, all_varchar = true)")
            .arg(Engine::literal(csv));
    Engine engine;
    {
        auto made = engine.execute(make);
        co_await std::move(made);
    }
    Direct direct(dir.filePath(QStringLiteral("direct.duckdb")));
    direct.run(make);
    direct.run(QStringLiteral("SET memory_limit = '%1MB'").arg(Engine::working()));
    Lite lite(dir.filePath(QStringLiteral("lite.sqlite")));
    lite.insert(rows);
    std::printf("done\n");

    const std::vector<Measure> measures{
        {"exact, name", {"name"}, false},
        {"loose, name", {"name"}, true},
        {"exact, name and city", {"name", "city"}, false},
        {"loose, name and city", {"name", "city"}, true},
        {"exact, three columns", {"name", "city", "team"}, false},
        {"loose, three columns", {"name", "city", "team"}, true},
    };
    std::printf("%-24s %10s %10s %10s %12s %10s\n", "median of runs", "engine ms", "duckdb ms",
                "sqlite3 ms", "sqlite/engine", "repeats");
    for (const Measure &measure : measures) {
        QStringList liteKeys, duckKeys;
        for (const QString &column : measure.columns) {
            // sqlite3's trim() removes just spaces and its lower() folds ASCII, while the DuckDB
            // key also strips other white space and turns empty text into NULL. The generated
            // values are ASCII with plain spaces at most, so both group them alike.
            liteKeys.append(measure.loosely ? QStringLiteral("lower(trim(%1))").arg(column)
                                            : column);
            // The engine's own loose key, so the DuckDB figure is the same work.
            duckKeys.append(
                measure.loosely
                    ? QStringLiteral("NULLIF(lower(regexp_replace(CAST(%1 AS VARCHAR), "
                                     "'^[\\s\\x{00A0}]+|[\\s\\x{00A0}]+$', '', 'g')), '')")
                          .arg(Engine::quote(column))
                    : Engine::quote(column));
        }
        // Each group counts its rows beyond the first: keys a, a, a, b give 2 + 0 = 2. COALESCE
        // turns the NULL that SUM gives over no groups into 0.
        const QString liteSql =
            QStringLiteral("SELECT COALESCE(SUM(n - 1), 0) FROM (SELECT count(*) AS n FROM t "
                           "GROUP BY %1)")
                .arg(liteKeys.join(QStringLiteral(", ")));
        // HAVING drops the groups of one, which would add 0 anyway, so the total matches
        // sqlite3's. The cast is there because DuckDB sums a BIGINT column into a HUGEINT.
        const QString duckSql = QStringLiteral("SELECT COALESCE(sum(n - 1), 0)::BIGINT FROM "
                                               "(SELECT count(*) AS n FROM t GROUP BY %1 HAVING "
                                               "count(*) > 1)")
                                    .arg(duckKeys.join(QStringLiteral(", ")));
        std::vector<double> mine, duck, theirs;
        qint64 found = -1, expected = -1;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            auto counting = engine.repeats(QStringLiteral("t"), QStringLiteral("t"),
                                           measure.columns, measure.loosely, std::nullopt);
            found = co_await std::move(counting);
            mine.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            const qint64 alone = direct.run(duckSql).toLongLong();
            duck.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            expected = lite.integer(liteSql);
            theirs.push_back(timer.nsecsElapsed() / 1e6);
            // All three counts must agree in each run, or the program stops before printing a
            // figure for this measure. The check comes after the last timer reading, so it costs
            // none of them anything.
            if (found != expected || alone != expected)
                qFatal("%s: engine %lld, duckdb %lld, sqlite3 %lld", measure.what, qlonglong(found),
                       qlonglong(alone), qlonglong(expected));
        }
        const double a = median(mine), b = median(duck), c = median(theirs);
        // The ratio is sqlite3's median over the engine's, so a figure above 1 means that the
        // engine was faster.
        std::printf("%-24s %10.1f %10.1f %10.1f %12.1f %10lld\n", measure.what, a, b, c, c / a,
                    qlonglong(found));
        std::fflush(stdout);
    }
    engine.discard();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    // The lambda copies both numbers, and the result of runBench becomes the exit code.
    return runBench([rows, runs] { return bench(rows, runs); });
}
