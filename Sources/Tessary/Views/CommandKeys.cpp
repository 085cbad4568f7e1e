/*
 * of() prefers a command's standard key and parses its portable text only when it has none; text()
 * writes the result the platform's way.
 */
#include "Views/CommandKeys.h"

#include "Model/App/Commands.h"

QKeySequence CommandKeys::of(const Command &command)
{
    switch (command.standard) {
    case StandardKey::none: break;
    // Where the platform binds several keys to a standard one, the conversion takes the first.
    case StandardKey::undo: return QKeySequence::Undo;
    case StandardKey::redo: return QKeySequence::Redo;
    case StandardKey::cut: return QKeySequence::Cut;
    case StandardKey::copy: return QKeySequence::Copy;
    case StandardKey::paste: return QKeySequence::Paste;
    case StandardKey::selectAll: return QKeySequence::SelectAll;
    case StandardKey::quit: return QKeySequence::Quit;
    }
    return QKeySequence::fromString(command.shortcut, QKeySequence::PortableText);
}

QString CommandKeys::text(QStringView id)
{
    return of(Commands::find(id)).toString(QKeySequence::NativeText);
}
