/*
 * Decides what a failed save reports: messages that don't look like the database's pass through
 * unchanged, and the rest are logged and replaced by a sentence about the file.
 */
#include "Engine/SaveError.h"

#include "Base/Log.h"
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <system_error>

EngineError saveError(const QString &file, const EngineError &error)
{
    // DuckDB leads its every message with the kind of its error.
    static const QRegularExpression database(QStringLiteral("^[A-Za-z][A-Za-z ]* Error: "));
    const QString failed = QCoreApplication::translate("Engine", "The statement failed.");
    // The generic text has no error prefix, so it is compared whole, in its translated form.
    if (!database.match(error.message).hasMatch() && error.message != failed)
        return error;
    qCWarning(lcEngine) << "saving" << file << "failed:" << error.message;
    // Looks for the system's wording of each code in the message; the first code found in this
    // order decides the error.
    for (const int reason : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, EIO, ENOENT}) {
        if (error.message.contains(QString::fromStdString(std::generic_category().message(reason))))
            return Platform::fileError(Platform::FileAction::write, file, reason);
    }
    //: A save failed inside the database; %1 is the file's name.
    return EngineError(QCoreApplication::translate("Engine", "“%1” couldn't be saved. Use Export "
                                                             "to keep your edits in a new file.")
                           .arg(QFileInfo(file).fileName()));
}
