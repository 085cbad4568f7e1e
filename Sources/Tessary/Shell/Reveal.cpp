/*
 * Asks the file manager over the session bus to show one file, and opens the enclosing folder when
 * there is no bus, an error comes back or no reply arrives in time.
 */
#include "Shell/Reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Reveal {

void show(const QString &file)
{
    const QFileInfo info(file);
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of URLs, then a startup identifier.
        call << QStringList{url} << QString();
        // Blocks the caller for up to three seconds.
        const QDBusMessage answer = bus.call(call, QDBus::Block, 3000);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace Reveal
