// Times a start of the window, each beside DuckDB alone doing the start's database work in a
// database file of its own at its default settings: from making the model to the first painted
// page of a generated delimited file; the same with eight files reopened from the settings of a
// last run, to the front table's first painted page and to the last file open; and a launch of
// the window in a process of its own, from its start until the grid's first page is drawn,
// beside DuckDB launched in a process of its own too and beside it in this one.
//
//   startup_bench [rows] [runs] [folder]   default 1,000,000 rows, 3 runs, a temporary folder;
//                                          runs offscreen and prints medians
//   startup_bench --launch FILE            the launched window (started by the bench)
//   startup_bench --duckdb DATABASE FILE   the launched peer (started by the bench)

#include "Base/SQLText.h"
#include "BenchSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/Defaults.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"
#include "Window/TessaryApp.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <duckdb.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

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

// Whether the window shows the front table's first page, painted now if so.
bool painted(MainWindow &window, AppModel &model, const std::optional<QString> &front = {})
{
    Sheet *current = model.current();
    if (!current || (front && current->title() != *front) || !window.sheetArea())
        return false;
    GridView *grid = window.sheetArea()->grid();
    if (!grid || !grid->coordinator().pages().contains(0) || current->busy())
        return false;
    grid->table()->viewport()->repaint();
    return true;
}

struct Start {
    double painted = -1; // the front table's first page, or the file's
    double opened = -1;  // every file open
};

// One start, in the application's order: the model, the files opened or reopened while the
// window is made, until the front table's first page is painted and every file is open.
// Negative figures: they never came.
Start start(Settings &settings, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    NoDialogs dialogs;
    auto model = std::make_unique<AppModel>(settings, dialogs, false);
    // As the application starts: the files are read while the window is made.
    auto restoring = model->restore();
    bool restored = false;
    QCoro::connect(std::move(restoring), model.get(), [&] {
        restored = true;
        if (!files.isEmpty())
            model->open(files);
    });
    auto window = std::make_unique<MainWindow>(*model);
    window->resize(1200, 900);
    window->show();
    const qsizetype expected =
        files.isEmpty() ? settings.value(QStringLiteral("openFiles")).toStringList().size()
                        : files.size();
    const std::optional<QString> front =
        files.isEmpty() ? std::optional(settings.value(QStringLiteral("frontTable")).toString())
                        : std::nullopt;
    Start took;
    until([&] {
        if (took.painted < 0 && painted(*window, *model, front))
            took.painted = ms(timer);
        if (took.opened < 0 && restored && model->sheets().size() >= expected &&
            model->opening().isEmpty())
            took.opened = ms(timer);
        return took.painted >= 0 && took.opened >= 0;
    });
    model->remember();
    window.reset();
    if (Engine *engine = model->engine())
        engine->discard();
    return took;
}

// DuckDB alone doing a start's database work in a database file of its own at its defaults:
// each file read into a table, then the first page of the front one. The milliseconds from the
// database's opening to that page; the checkpoint of its closing comes after.
double direct(const QString &database, const QStringList &files, qsizetype front = 0)
{
    QFile::remove(database);
    QFile::remove(database + QStringLiteral(".wal"));
    double took = 0;
    {
        QElapsedTimer timer;
        timer.start();
        Direct duck(database);
        for (qsizetype at = 0; at < files.size(); ++at)
            duck.run(QStringLiteral("CREATE TABLE t%1 AS FROM read_csv(%2)")
                         .arg(at)
                         .arg(SQLText::literal(files.at(at))));
        duck.rows(QStringLiteral("SELECT * FROM t%1 LIMIT 200").arg(front));
        took = ms(timer);
    }
    QFile::remove(database);
    return took;
}

// The launch in a process of its own, in a home of its own: milliseconds from its start to the
// line it writes once the grid's first page is drawn, or a negative number. arguments: the
// window's launch or the peer's.
double launch(const QString &program, const QString &home, const QStringList &arguments)
{
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    for (const char *place : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                              "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(place),
                           home + u'/' + QString::fromLatin1(place).toLower());
    for (const char *place : {"xdg_config_home", "xdg_data_home", "xdg_cache_home",
                              "xdg_state_home", "xdg_runtime_dir"})
        QDir().mkpath(home + u'/' + QString::fromLatin1(place));
    QFile::setPermissions(home + QStringLiteral("/xdg_runtime_dir"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    double took = -1;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (!child.canReadLine() && !child.waitForReadyRead(120000))
            break;
        if (child.readLine().startsWith("drawn")) {
            took = ms(timer);
            break;
        }
    }
    if (!child.waitForFinished(60000))
        child.kill();
    return took;
}

// The launched side: the window as the program starts it, writing "drawn" when the grid's first
// page is. It waits in the event loop as the program does: a loop spun by hand would hold a core
// the import's threads want.
int launched(const QString &file)
{
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setOrganizationDomain(QStringLiteral("omvelstudio.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.omvelstudio.Tessary"));
    TessaryApp tessary;
    if (const std::optional<int> ended = tessary.start({file}))
        return *ended;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &tessary, [&] {
        const bool drawn = painted(*tessary.window(), *tessary.model());
        if (!drawn && waited.elapsed() < 120000)
            return;
        look.stop();
        std::printf(drawn ? "drawn\n" : "never drawn\n");
        std::fflush(stdout);
        tessary.quit();
    });
    look.start();
    return QApplication::exec();
}

// The launched peer: DuckDB alone in a process of its own, before any Qt object, as a program
// using it would start: a database file at its default settings, the file read into a table,
// its first 200 rows read as text, then "drawn". The database closes after the line.
int launchedDuckDB(const char *database, const char *file)
{
    ::unlink(database);
    ::unlink((std::string(database) + ".wal").c_str());
    duckdb_database db = nullptr;
    duckdb_connection link = nullptr;
    if (duckdb_open(database, &db) != DuckDBSuccess || duckdb_connect(db, &link) != DuckDBSuccess)
        return 1;
    std::string quoted = "'";
    for (const char *at = file; *at; ++at)
        quoted += *at == '\'' ? std::string("''") : std::string(1, *at);
    quoted += '\'';
    bool fine = true;
    for (const std::string &statement :
         {"CREATE TABLE t AS FROM read_csv(" + quoted + ")", std::string("FROM t LIMIT 200")}) {
        duckdb_result result;
        fine = fine && duckdb_query(link, statement.c_str(), &result) == DuckDBSuccess;
        if (fine) {
            const idx_t rows = duckdb_row_count(&result), columns = duckdb_column_count(&result);
            for (idx_t row = 0; row < rows; ++row)
                for (idx_t column = 0; column < columns; ++column)
                    duckdb_free(duckdb_value_varchar(&result, column, row));
        } else {
            std::fprintf(stderr, "duckdb: %s\n", duckdb_result_error(&result));
        }
        duckdb_destroy_result(&result);
    }
    std::printf(fine ? "drawn\n" : "never drawn\n");
    std::fflush(stdout);
    duckdb_disconnect(&link);
    duckdb_close(&db);
    ::unlink(database);
    ::unlink((std::string(database) + ".wal").c_str());
    return fine ? 0 : 1;
}

void print(const char *what, const std::vector<double> &mine, const std::vector<double> &peer,
           const std::vector<double> &inProcess = {})
{
    const double a = median(mine), b = median(peer);
    std::printf("%-44s %10.0f %10.0f %7.2f", what, a, b, a / b);
    if (!inProcess.empty())
        std::printf(" %10.0f %7.2f", median(inProcess), a / median(inProcess));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && std::string_view(argv[1]) == "--duckdb")
        return launchedDuckDB(argv[2], argv[3]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && QByteArrayView(argv[1]) == "--launch")
        return launched(QString::fromLocal8Bit(argv[2]));
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1'000'000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    QTemporaryDir temporary(argc > 3 ? QString::fromLocal8Bit(argv[3]) +
                                           QStringLiteral("/startup-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/startup-XXXXXX"));
    if (!temporary.isValid()) {
        std::fprintf(stderr, "startup_bench: no folder for the files: %s\n",
                     qPrintable(temporary.errorString()));
        return 1;
    }
    const QDir dir(temporary.path());
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    write(big, rows);
    QStringList eight;
    for (int at = 1; at <= 8; ++at) {
        const QString path = dir.filePath(QStringLiteral("part%1.csv").arg(at));
        write(path, rows / 8);
        eight.append(path);
    }
    Defaults store(dir.filePath(QStringLiteral("settings.json")));
    Settings settings(store);
    const QString database = dir.filePath(QStringLiteral("direct.duckdb"));

    std::printf("%lld rows, medians of %d runs; %-19s %10s %10s %7s %10s %7s\n", qlonglong(rows),
                runs, "", "ms", "duckdb ms", "ratio", "in-process", "ratio");
    std::vector<double> first, firstDirect, front, all, eightDirect, frontDirect, drawn,
        drawnDirect, drawnPeer;
    for (int run = 0; run < runs; ++run) {
        settings.setValue(QStringLiteral("reopenFiles"), false);
        first.push_back(start(settings, {big}).painted);
        firstDirect.push_back(direct(database, {big}));

        // The last file on show: a start that reopened them in order would show it last.
        settings.setValue(QStringLiteral("reopenFiles"), true);
        settings.setValue(QStringLiteral("openFiles"), eight);
        settings.setValue(QStringLiteral("frontTable"), QStringLiteral("part8.csv"));
        const Start reopened = start(settings, {});
        front.push_back(reopened.painted);
        all.push_back(reopened.opened);
        frontDirect.push_back(direct(database, eight.mid(7)));
        eightDirect.push_back(direct(database, eight, 7));

        const QString program = QCoreApplication::applicationFilePath();
        const QString home = dir.filePath(QStringLiteral("home"));
        drawn.push_back(launch(program, home, {QStringLiteral("--launch"), big}));
        drawnPeer.push_back(launch(program, home, {QStringLiteral("--duckdb"), database, big}));
        drawnDirect.push_back(direct(database, {big}));
    }
    print("start to the first painted page", first, firstDirect);
    print("8 files reopened: the front one painted", front, frontDirect);
    print("8 files reopened: all open", all, eightDirect);
    print("launch until the grid's first page drawn", drawn, drawnPeer, drawnDirect);
    return 0;
}
