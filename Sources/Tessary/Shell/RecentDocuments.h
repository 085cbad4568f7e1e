#pragma once

#include <QString>
#include <QStringList>

// The desktop's list of recent documents, $XDG_DATA_HOME/recently-used.xbel, shared by every
// program of the user: Tessary adds, lists and clears only the entries it registered itself,
// and keeps everything else in the file as it was.
namespace RecentDocuments {

// The list file.
QString path();
// Notes that a file was opened now.
bool note(const QString &file, const QString &mimeType);
// The files Tessary noted, newest first.
QStringList list();
// Forgets Tessary's entries; other programs' stay.
bool clear();

} // namespace RecentDocuments
