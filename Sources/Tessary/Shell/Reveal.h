#pragma once

#include <QString>

// Shows a file in the file manager: the freedesktop FileManager1.ShowItems call with the
// file's URL, else the folder that holds it opened by the desktop. Never through a shell.
namespace Reveal {

void show(const QString &file);

} // namespace Reveal
