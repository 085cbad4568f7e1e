/*
 * Opens the files named on the command line one after another inside a short-lived event loop,
 * then prints the model's sheets with their columns to standard output. The work is queued with a
 * zero timer so that it starts once the loop runs; the coroutine ends the loop itself with quit,
 * and the exit status comes back through a reference to a local of the waiting function.
 */
#include "Model/Launch.h"

#include "Base/EngineError.h"
#include "Model/AppModel.h"
#include "Model/LaunchArguments.h"
#include "Model/Sheet.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

void describe(QTextStream &out, const Sheet &sheet)
{
    const Relation relation = sheet.base();
    out << sheet.title() << " (" << relation.name << "): " << relation.rowCount
        << (relation.rowCount == 1 ? " row" : " rows") << Qt::endl;
    for (const ColumnInfo &column : relation.columns)
        out << "  " << column.name << "  " << column.type << Qt::endl;
}

QCoro::Task<int> openAll(AppModel &model, QStringList files)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    int failures = 0;
    for (const QString &file : files) {
        try {
            auto opening = model.openFile(file, true, true);
            co_await std::move(opening);
        } catch (const EngineError &error) {
            //: A file that couldn't be opened, then why
            err << AppModel::tr("%1: %2").arg(QFileInfo(file).fileName(), error.message)
                << Qt::endl;
            // A failure only raises the exit status: the remaining files are still tried, and
            // whatever did open is described below.
            ++failures;
        }
    }
    for (const Sheet *sheet : model.sheets())
        describe(out, *sheet);
    co_return failures == 0 ? 0 : 1;
}

} // namespace

int launch(const QStringList &arguments)
{
    QTextStream err(stderr);
    AppModel &model = AppModel::shared();
    if (!model.engine()) {
        err << model.notice().value_or(QString()) << Qt::endl;
        return 1;
    }
    int status = 0;
    QTimer::singleShot(0, [&] {
        // The lambda captures nothing because its closure is gone once the call first suspends;
        // its parameters live on in the coroutine's frame.
        [](AppModel &on, QStringList paths, int &result) -> QCoro::Task<void> {
            auto opening = openAll(on, paths);
            result = co_await std::move(opening);
            QCoreApplication::quit();
        }(model, LaunchArguments::read(arguments).files, status);
    });
    QCoreApplication::exec();
    model.engine()->discard();
    return status;
}
