#pragma once

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QImage>
#include <QString>

// Which application opens a kind of file, and making Tessary that application: the freedesktop
// defaults read and written by xdg-mime, run with an argument list, never through a shell.
namespace DefaultApplication {

// The desktop entry Tessary is installed as.
QString desktopId();
// Where the desktop finds Tessary's entry: the first applications folder holding it, or empty.
QString installedEntry();
// The entry as this program's user folder holds it: the shipped entry, run by this executable.
QByteArray entryText(const QString &executable);
// Writes the entry into the person's own applications folder and the icon into their icon
// theme, for a build that was never installed; the entry's path, or empty when it couldn't be.
QString installEntry(const QImage &icon);
// The desktop entry xdg-mime names for a MIME type; empty when it names none, or when xdg-mime
// is missing or takes longer than a few seconds.
QString handler(const QString &mime);
// The same, without holding up the event loop.
QCoro::Task<QString> handlerLater(QString mime);
// Asks xdg-mime to make the entry the default for a MIME type; true when it said it did.
QCoro::Task<bool> make(QString mime, QString desktopId = DefaultApplication::desktopId());

} // namespace DefaultApplication
