#pragma once

#include "Await.h"
#include "EngineError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The message of the EngineError a task ends in, or "(no error)".
template <typename T>
QString failure(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const EngineError &error) {
        return error.message;
    }
    return QStringLiteral("(no error)");
}

// Writes bytes to a file in dir and returns its path.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

inline QString fixture(const QString &name)
{
    return QStringLiteral(TESSARY_FIXTURES) + u'/' + name;
}
