#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Writes bytes to a file in dir and returns its path; a test can't go on without it.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
    return path;
}

// A CSV of rows id,name: "1,n1" … up to count.
inline QByteArray numberedCsv(int count)
{
    QByteArray bytes = "id,name\n";
    for (int at = 1; at <= count; ++at)
        bytes += QByteArray::number(at) + ",n" + QByteArray::number(at) + "\n";
    return bytes;
}

// A file's bytes, or "(missing)" when it can't be read, so a comparison shows why it failed.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

// A file of the test program's fixtures folder.
inline QString fixture(const QString &name)
{
    return QStringLiteral(TESSARY_FIXTURES) + u'/' + name;
}
