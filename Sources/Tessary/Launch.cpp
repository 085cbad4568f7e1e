/*
 * Starts the engine, imports the given files one after another while the event loop runs, prints
 * what each import made, and returns the process exit status. The import is a coroutine begun by a
 * timer; it stores its status and quits the loop, after which the engine is discarded.
 */
#include "Launch.h"

#include "Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

QCoro::Task<int> openAll(Engine &engine, QStringList files)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QSet<QString> taken;
    int failures = 0;
    // Each import is awaited before the next begins, so the output keeps the order of the files.
    for (const QString &file : files) {
        const QString name = Engine::tableName(file, taken);
        taken.insert(name);
        try {
            auto importing = engine.importFile(QFileInfo(file).absoluteFilePath(), name, ReadOptions());
            const Relation relation = co_await std::move(importing);
            out << relation.name << ": " << relation.rowCount
                << (relation.rowCount == 1 ? " row" : " rows") << Qt::endl;
            for (const ColumnInfo &column : relation.columns)
                out << "  " << column.name << "  " << column.type << Qt::endl;
        } catch (const EngineError &error) {
            // A failed file is reported and skipped; the rest are still imported, and the status
            // becomes 1.
            err << QFileInfo(file).fileName() << ": " << error.message << Qt::endl;
            ++failures;
        }
    }
    co_return failures == 0 ? 0 : 1;
}

} // namespace

int launch(const QStringList &files)
{
    QTextStream err(stderr);
    Engine::sweep();
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>();
    } catch (const EngineError &error) {
        err << QCoreApplication::translate("Launch", "Tessary's database didn't start.") << ' '
            << error.message << Qt::endl;
        return 1;
    }
    int status = 0;
    // The zero timer fires once exec() is running; a quit() before that would have no effect. The
    // inner lambda captures nothing and takes parameters instead, since captures would die with
    // the timer's callback while the coroutine is still suspended.
    QTimer::singleShot(0, [&] {
        [](Engine &engine, QStringList files, int &status) -> QCoro::Task<void> {
            auto opening = openAll(engine, files);
            status = co_await std::move(opening);
            QCoreApplication::quit();
        }(*engine, files, status);
    });
    QCoreApplication::exec();
    engine->discard();
    return status;
}
