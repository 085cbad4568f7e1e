#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QStringList>

#include <unistd.h>

// The inotify instances the process holds: the system allows a user only a few (128 on Debian),
// past which Qt watches files by polling.
inline int inotifyInstances()
{
    int count = 0;
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &descriptor : descriptors) {
        char target[64] = {};
        const QByteArray path = "/proc/self/fd/" + descriptor.toLatin1();
        const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
        if (length > 0 && QByteArrayView(target, length) == "anon_inode:inotify")
            ++count;
    }
    return count;
}
