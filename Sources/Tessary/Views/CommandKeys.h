#pragma once

#include <QKeySequence>
#include <QStringView>

struct Command;

// A command's keys as the window binds and names them.
namespace CommandKeys {

// The desktop's own keys for a standard command, else the command's portable text.
QKeySequence of(const Command &command);
// The keys of the command of this id as a person reads them ("Ctrl+E"), for help texts.
QString text(QStringView id);

} // namespace CommandKeys
