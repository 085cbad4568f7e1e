#include "Platform/FileError.h"

#include "Platform/HiddenSibling.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <system_error>

namespace Platform {

EngineError fileError(FileAction action, const QString &path, int error)
{
    const QString reason = QString::fromStdString(std::generic_category().message(error));
    // A hidden sibling is the file being saved, to the person: it is named, not the sibling.
    if (const std::optional<QString> target = HiddenSibling::standsFor(path))
        return fileError(action == FileAction::replace ? action : FileAction::write, *target,
                         error);
    const QString name = QFileInfo(path).fileName();
    QString sentence;
    switch (action) {
    case FileAction::read:
        //: A file couldn't be read; %1 is its name, %2 the system's reason.
        sentence = QCoreApplication::translate("Platform", "The file “%1” couldn't be opened: %2.");
        break;
    case FileAction::write:
        //: A file couldn't be written; %1 is its name, %2 the system's reason.
        sentence = QCoreApplication::translate("Platform", "The file “%1” couldn't be saved: %2.");
        break;
    case FileAction::create:
        //: A file couldn't be made; %1 is its name, %2 the system's reason.
        sentence =
            QCoreApplication::translate("Platform", "The file “%1” couldn't be created: %2.");
        break;
    case FileAction::remove:
        //: A file couldn't be removed; %1 is its name, %2 the system's reason.
        sentence = QCoreApplication::translate("Platform", "“%1” couldn't be removed: %2.");
        break;
    case FileAction::move:
        //: A file couldn't take its place; %1 is its name, %2 the system's reason.
        sentence =
            QCoreApplication::translate("Platform", "“%1” couldn't be moved into place: %2.");
        break;
    case FileAction::replace:
        //: A saved file couldn't take the old one's place; %1 is its name, %2 the system's reason.
        sentence =
            QCoreApplication::translate("Platform", "The file “%1” couldn't be replaced: %2.");
        break;
    }
    return EngineError(sentence.arg(name, reason));
}

} // namespace Platform
