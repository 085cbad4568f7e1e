#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What the targets share: a folder of their own for the files a reader wants a path to, and the
// fuzzer's bytes in the forms the readers take.
namespace Fuzz {

inline QByteArrayView bytes(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder under TMPDIR, removed when the process ends normally.
inline QString folder()
{
    static QTemporaryDir made;
    if (!made.isValid())
        std::abort();
    return made.path();
}

// The bytes written to a file of that name in the folder; its path.
inline QString write(QByteArrayView data, const QString &name)
{
    const QString path = folder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data.data(), data.size()) != data.size())
        std::abort();
    return path;
}

// An empty folder for what a reader writes, emptied again before each input.
inline QString outputs()
{
    QDir out(folder() + QStringLiteral("/out"));
    out.removeRecursively();
    if (!out.mkpath(QStringLiteral(".")))
        std::abort();
    return out.path();
}

} // namespace Fuzz
