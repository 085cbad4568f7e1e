/*
 * Converts a workbook on Qt's global thread pool and returns a future at once; the sheets or the
 * translated failure reach it through a promise shared with the worker.
 */
#include "Engine/Engine.h"

#include "Platform/FileError.h"

#include <QFile>
#include <QPromise>
#include <QThreadPool>

#include <cerrno>
#include <sys/stat.h>

QFuture<QList<Workbook::Sheet>> Engine::convertWorkbook(const QString &path) const
{
    auto promise = std::make_shared<QPromise<QList<Workbook::Sheet>>>();
    QFuture<QList<Workbook::Sheet>> future = promise->future();
    promise->start();
    const QString folder = m_folder + QStringLiteral("/workbooks");
    QThreadPool::globalInstance()->start([promise, path, folder] {
        try {
            // Converted sheets hold the user's data: the folder is the owner's alone.
            const QByteArray name = QFile::encodeName(folder);
            // A folder already there is accepted; mkdir creates no parents, so m_folder must exist
            // by now.
            if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
                throw Platform::fileError(Platform::FileAction::create, folder, errno);
            promise->addResult(Workbook::convert(path, folder));
        } catch (...) {
            promise->setException(translate(std::current_exception()));
        }
        // Needed after a failure too, or the future would never finish.
        promise->finish();
    });
    return future;
}
