#include "Model/Launch.h"

#include "Engine/Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

void describe(QTextStream &out, const Relation &relation)
{
    out << relation.name << ": " << relation.rowCount << (relation.rowCount == 1 ? " row" : " rows")
        << Qt::endl;
    for (const ColumnInfo &column : relation.columns)
        out << "  " << column.name << "  " << column.type << Qt::endl;
}

bool isWorkbook(const QString &file)
{
    static const QStringList extensions = {QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                           QStringLiteral("xls")};
    return extensions.contains(QFileInfo(file).suffix().toLower());
}

QCoro::Task<int> openAll(Engine &engine, QStringList files)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QSet<QString> taken;
    int failures = 0;
    for (const QString &file : files) {
        try {
            const QString path = QFileInfo(file).absoluteFilePath();
            if (isWorkbook(path)) {
                // A workbook opens as one table per sheet.
                auto converting = engine.convertWorkbook(path);
                const QList<Workbook::Sheet> sheets = co_await converting;
                for (const Workbook::Sheet &sheet : sheets) {
                    const QString name =
                        Engine::tableName(sheet.name + QStringLiteral(".csv"), taken);
                    taken.insert(name);
                    auto importing = engine.importFile(sheet.csv, name, ReadOptions());
                    describe(out, co_await std::move(importing));
                }
            } else {
                const QString name = Engine::tableName(path, taken);
                taken.insert(name);
                auto importing = engine.importFile(path, name, ReadOptions());
                describe(out, co_await std::move(importing));
            }
        } catch (const EngineError &error) {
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
    QTimer::singleShot(0, [&] {
        [](Engine &on, QStringList paths, int &result) -> QCoro::Task<void> {
            auto opening = openAll(on, paths);
            result = co_await std::move(opening);
            QCoreApplication::quit();
        }(*engine, files, status);
    });
    QCoreApplication::exec();
    engine->discard();
    return status;
}
