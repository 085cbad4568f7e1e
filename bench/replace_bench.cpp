// Times find and replace on a generated table, beside the same SQL run straight through DuckDB's
// C API on a database of its own: the count the find panel takes at each keystroke, replaces
// under the sheet's cell limit, and a replace refused past it.
//
//   replace_bench [rows] [runs]      default 10,000,000 rows, 5 runs; prints medians and ratios

#include "BenchSupport.h"
#include "Engine/Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

const qint64 limit = 50000; // what the sheet passes

// The statements of a replace, as the engine runs them; false when refused at the limit.
bool replaceDirect(Direct &direct, const QString &to, const QString &where)
{
    direct.run(
        QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_replaced AS SELECT r, old, new "
                       "FROM (\n    SELECT rowid AS r, CAST(\"note\" AS VARCHAR) AS old, "
                       "NULLIF(%1, '') AS new\n    FROM \"t\" WHERE %2\n) WHERE old IS "
                       "DISTINCT FROM new")
            .arg(to, where));
    const qint64 count =
        direct.run(QStringLiteral("SELECT count(*) FROM _tessary_replaced")).toLongLong();
    const bool fits = count <= limit;
    if (fits && count > 0) {
        direct.run(QStringLiteral("UPDATE \"t\" SET \"note\" = CAST(x.\"new\" AS VARCHAR) FROM "
                                  "\"_tessary_replaced\" x WHERE \"t\".rowid = x.\"r\""));
        direct.run(
            QStringLiteral("SELECT x.r, x.r, x.old, x.new FROM _tessary_replaced x ORDER BY x.r"));
    }
    direct.run(QStringLiteral("DROP TABLE IF EXISTS _tessary_replaced"));
    return fits;
}

struct Replace {
    Engine::TextMatch match;
    QString with;
};

using Paired::Measure;

QCoro::Task<void> bench(qint64 rows, int runs)
{
    QTemporaryDir dir;
    Engine engine;
    Direct direct(dir.filePath(QStringLiteral("direct.duckdb")));
    const ColumnInfo note{QStringLiteral("note"), QStringLiteral("VARCHAR")};
    const QString x = QStringLiteral("CAST(\"note\" AS VARCHAR)");
    const QString make =
        QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS id, 'Note ' "
                       "|| (range % 977) AS note, 'Memo ' || hash(range) AS memo FROM "
                       "range(%1)")
            .arg(rows);
    std::printf("making %lld rows ... ", qlonglong(rows));
    std::fflush(stdout);
    {
        auto made = engine.execute(make);
        co_await std::move(made);
    }
    direct.run(make);
    // The engine works under this limit; so does the other side.
    direct.run(QStringLiteral("SET memory_limit = '%1MB'").arg(Engine::working()));
    std::printf("done\n");

    // Runs a replace on both sides; the engine's answer is checked against the direct one's.
    auto engineReplace = [&](Replace r, bool refused) -> QCoro::Task<void> {
        auto t = engine.replace({.match = r.match,
                                 .with = r.with,
                                 .in = QStringLiteral("t"),
                                 .column = note,
                                 .limit = limit});
        try {
            co_await std::move(t);
            if (refused)
                qFatal("the replace went through");
        } catch (const EngineError &) {
            if (!refused)
                throw;
        }
    };
    auto directReplace = [&](Replace r, bool refused) {
        if (replaceDirect(direct, r.match.replaced(x, r.with), r.match.condition(x)) == refused)
            qFatal("direct: the replace went the other way");
    };

    const Replace whole{{QStringLiteral("note 976"), false, true, false}, QStringLiteral("Gone")};
    const Replace wholeBack{{QStringLiteral("Gone"), true, true, false},
                            QStringLiteral("Note 976")};
    const Replace swap{{QStringLiteral("^Note 9(7[56])$"), true, false, true},
                       QStringLiteral("n-$1")};
    const Replace swapBack{{QStringLiteral("^n-(7[56])$"), true, false, true},
                           QStringLiteral("Note 9$1")};
    const Replace every{{QStringLiteral("note"), false, false, false}, QStringLiteral("Memo")};

    std::vector<Measure> measures;
    // The find panel counts again at each key typed: "n", "no", ... "note 97", in a column of
    // 977 distinct texts and in one whose every text differs.
    const ColumnInfo memo{QStringLiteral("memo"), QStringLiteral("VARCHAR")};
    for (const auto &[column, typed] :
         {std::pair{note, QStringLiteral("note 97")}, std::pair{memo, QStringLiteral("memo 12")}}) {
        const QString text = QStringLiteral("CAST(%1 AS VARCHAR)").arg(Engine::quote(column.name));
        for (qsizetype keys = 1; keys <= typed.size(); ++keys) {
            const Engine::TextMatch match{typed.left(keys), false, false, false};
            measures.push_back(
                {QStringLiteral("count %1 \"%2\"").arg(column.name, match.find).toUtf8(),
                 [&engine, match, column]() -> QCoro::Task<void> {
                     auto t = engine.count(match, QStringLiteral("t"), std::nullopt, column);
                     co_await std::move(t);
                 },
                 [&direct, match, text] {
                     direct.run(QStringLiteral("SELECT count(*) FROM \"t\" WHERE ") +
                                match.condition(text));
                 }});
        }
    }
    measures.push_back(
        {"replace whole cells, 1 in 977", [&]() { return engineReplace(whole, false); },
         [&] { directReplace(whole, false); }, [&]() { return engineReplace(wholeBack, false); },
         [&] { directReplace(wholeBack, false); }});
    measures.push_back({"replace pattern, 2 in 977", [&]() { return engineReplace(swap, false); },
                        [&] { directReplace(swap, false); },
                        [&]() { return engineReplace(swapBack, false); },
                        [&] { directReplace(swapBack, false); }});
    measures.push_back({"replace of every row",
                        [&]() { return engineReplace(every, rows > limit); },
                        [&] { directReplace(every, rows > limit); }});

    co_await Paired::timed(measures, runs);
    engine.discard();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10000000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    return runBench([rows, runs] { return bench(rows, runs); });
}
